// The security profile table: only its variation points, its daemon calls and its writes.
#include "msanSecurityProfileTable.h"

#include "hxRpcCall.h"
#include "securityProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace sec_profile {

// Gives code that includes only securityProfiles.h the entry's name check. res is moved through,
// and the verdict comes back in the returned result.
hxResult_t checkName(hxResult_t res, const std::string& name) {
    return msanSecurityProfileTable::msanSecurityProfileEntry::checkName(std::move(res), name);
}

}  // namespace sec_profile

using Profile = msanSecurityProfileTable::msanSecurityProfileEntry;

namespace {

// The mask bit of the filtering mode (leaf 8).
constexpr uint32_t kFilteringModeBit = 0x100;
// Leaf 8 counts from the name at position 0 in leaves(), where filteringMode is the ninth element,
// so its mask bit is 1 << 8 = 0x100.
constexpr const char* kFilteringModeLeaf = "msanSecurityProfileIpSgFilteringMode";

// What every refusal of the daemon carries: its status and its text.
constexpr auto kStatus = [](const auto* reply) { return static_cast<int>(reply->code); };
// These are generic lambdas, so one pair serves every reply type. _getData wraps them to reach the
// nested result member, while create, delete and setProfile pass them straight in.
constexpr auto kText = [](const auto* reply) { return yrpc::textOfField(reply->message); };

}  // namespace

// The table level has no handling of its own and answers with the entry's list level.
hxResult_t msanSecurityProfileTable::msanSecurityProfileTable_(uriParameters p, request_rec* r) {
    return Profile::listLevel(p, r);
}

// This is the client getter handed to every daemon call in this file, tied to SECPROFILE_PROG.
CLIENT* Profile::rpcSecurityProfileRoutine() { return programClient<SECPROFILE_PROG>(); }

const std::vector<hxNode::Leaf<Profile::st_BllData>>& Profile::leaves() {
    using R = st_BllData;
    // The vector is built once, on the first call, by the immediately invoked lambda. Its order
    // differs from kSetterOrder: ARP inspection comes sixth here but last there, and storm control
    // and rate limits appear only here.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // A stored 1 is shown as 1, anything else as 2; parseJson stores a body's value.
        hxNode::Leaf<R> filteringMode =
            hxNode::writable(kFilteringModeLeaf, &R::ipSgFilteringMode, "", securityProfile_setIpsgFilteringMode);
        // parseJson turns a body's 2 (or 7) into 0, which renders back as 2. A daemon value of 0
        // also shows as 2, so a client never sees 0.
        filteringMode.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
            v.SetInt(d.ipSgFilteringMode == 1 ? 1 : 2);
        };
        // The name leaf has no setter, because _createNew sends it. Storm control and rate limit
        // leaves go through setStorm<T> and setArlOf<T>, which fix the daemon type at compile
        // time.
        return std::vector<hxNode::Leaf<R>>{
            hxNode::writable(kSecProfileNameLeaf, &R::name),
            hxNode::writable("msanSecurityProfileProtectedPort", &R::protectedPort, "", securityProfile_setProtectedPort),
            hxNode::writable("msanSecurityProfileMacSg", &R::macSg, "", securityProfile_setMacSg),
            hxNode::writable("msanSecurityProfileMacLimit", &R::macLimit, "", securityProfile_setMacLimit),
            hxNode::writable("msanSecurityProfilePortSecurity", &R::portSecurity, "", securityProfile_setPortSecurity),
            hxNode::writable("msanSecurityProfileArpInspec", &R::arpInspection, "", securityProfile_setArpInspect),
            hxNode::writable("msanSecurityProfileIpSg", &R::ipSg, "", securityProfile_setIpsg),
            hxNode::writable("msanSecurityProfileIpSgIpv6", &R::ipSgIpv6, "", securityProfile_setIpsgIpv6),
            filteringMode,
            hxNode::writable("msanSecurityProfileIpSgBindingLimit", &R::ipSgBindingLimit, "",
                             securityProfile_setIpsgBindingLimit),
            hxNode::writable("msanSecurityProfileIpSgBindingLimitDhcpv6", &R::ipSgBindingLimitDhcpv6, "",
                             securityProfile_setIpsgBindingLimitIpv6),
            hxNode::writable("msanSecurityProfileIpSgBindingLimitND", &R::ipSgBindingLimitNd, "",
                             securityProfile_setIpsgBindingLimitNd),
            hxNode::writable("msanSecurityProfileStormControlBroadcast", &R::stormControlBroadcast, "",
                             setStorm<SECPROFILE_STORM_BROADCAST>),
            hxNode::writable("msanSecurityProfileStormControlMulticast", &R::stormControlMulticast, "",
                             setStorm<SECPROFILE_STORM_MULTICAST>),
            hxNode::writable("msanSecurityProfileStormControlUnicast", &R::stormControlUnicast, "",
                             setStorm<SECPROFILE_STORM_UNICAST>),
            hxNode::writable("msanSecurityProfileAppRateLimitDhcp", &R::appRateLimitDhcp, "", setArlOf<SECPROFILE_ARL_DHCP>),
            hxNode::writable("msanSecurityProfileAppRateLimitIgmp", &R::appRateLimitIgmp, "", setArlOf<SECPROFILE_ARL_IGMP>),
            hxNode::writable("msanSecurityProfileAppRateLimitPppoe", &R::appRateLimitPppoe, "",
                             setArlOf<SECPROFILE_ARL_PPPOE>),
            hxNode::writable("msanSecurityProfileAppRateLimitStp", &R::appRateLimitStp, "", setArlOf<SECPROFILE_ARL_STP>),
            hxNode::writable("msanSecurityProfileAppRateLimitMn", &R::appRateLimitMn, "", setArlOf<SECPROFILE_ARL_MN>),
            // Read only: a body's member of this name is passed over.
            hxNode::truthValue("msanSecurityProfileUsage", &R::applied),
        };
    }();
    // A reference to the function-local static is returned, so callers may keep it for the
    // program's life.
    return table;
}

hxResult_t Profile::parseJson(st_BllData& data, rapidjson::Value& body) {
    // The base parse runs first and sets data.mask, and any error it finds is returned before the
    // normalisation below.
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    // The mask test limits the change to a value the body actually gave. Body 1 stays 1, and 2 or
    // 7 become 0, so securityProfile_setIpsgFilteringMode only ever sends 0 or 1.
    if ((data.mask & kFilteringModeBit) != 0) data.ipSgFilteringMode = data.ipSgFilteringMode == 1 ? 1 : 0;
    return result();
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Profile::_getData(const std::string& name, st_BllData& data) {
    // key points into name's buffer and serves both daemon calls below, so name must stay
    // unchanged until they return.
    char* key = const_cast<char*>(name.c_str());
    // The profile record is read first with detail "Get data". A refusal is 47 carrying the
    // daemon's status and text, and only a successful reply reaches the copy lambda.
    hxResult_t res = hxRpcCallWithText(
        result("Get data"), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_get_sec_profile_1(key, c); },
        [](const rpcResultSecProf* r) { return kStatus(&r->result); },
        [](const rpcResultSecProf* r) { return kText(&r->result); }, 47,
        [&](const rpcResultSecProf* r) {
            // Every member of the record is copied, including flag, arpSg and macForcedForwarding,
            // which no leaf shows. mask and applied are left as they were, and applied is filled
            // by the second call.
            const rpcSecProf& p = r->profile;
            data.name = yrpc::textOfField(p.name);
            data.flag = p.flag;
            data.macSg = p.macSg;
            data.protectedPort = p.protectedPort;
            data.portSecurity = p.portSecurity;
            data.macLimit = p.macLimit;
            data.ipSg = p.ipSg;
            data.ipSgIpv6 = p.ipSgIpv6;
            data.ipSgBindingLimit = p.ipSgBindingLimit;
            data.ipSgBindingLimitDhcpv6 = p.ipSgBindingLimitDhcpv6;
            data.ipSgBindingLimitNd = p.ipSgBindingLimitNd;
            data.ipSgFilteringMode = p.ipSgFilteringMode;
            data.arpSg = p.arpSg;
            data.arpInspection = p.arpInspection;
            data.macForcedForwarding = p.macForcedForwarding;
            data.stormControlBroadcast = p.stormControlBroadcast;
            data.stormControlMulticast = p.stormControlMulticast;
            data.stormControlUnicast = p.stormControlUnicast;
            data.appRateLimitDhcp = p.appRateLimitDhcp;
            data.appRateLimitIgmp = p.appRateLimitIgmp;
            data.appRateLimitPppoe = p.appRateLimitPppoe;
            data.appRateLimitStp = p.appRateLimitStp;
            data.appRateLimitMn = p.appRateLimitMn;
        });
    // The method stops at the first failure, so whether the profile is applied is never asked
    // about a profile the daemon could not return. The second call starts from res, keeping the
    // "Get data" detail for its own refusal.
    if (res.code != 0) return res;
    // A refused query is no answer: taken as "not applied" it would let a PATCH through.
    return hxRpcCallWithText(
        res, SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_sec_profile_is_applied_on_intf_1(key, c); },
        [](const rpcSecProfAppliedResult* r) { return kStatus(&r->result); },
        [](const rpcSecProfAppliedResult* r) { return kText(&r->result); }, 47,
        [&](const rpcSecProfAppliedResult* r) { data.applied = r->applied; });
}

// A refusal here is reported with kEndCode rather than a read error, so a walk stops at the last
// profile. The daemon's text is not collected.
hxResult_t Profile::_getNext(const std::string& name, std::string& next) {
    return hxRpcCall(
        result("Get next"), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_sec_profile_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcResultSecProf* r) { return kStatus(&r->result); }, kEndCode,
        [&](const rpcResultSecProf* r) { next = yrpc::textOfField(r->profile.name); });
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Profile::_createNew(st_BllData& data) {
    // Only the name is sent; a refusal is 42 with the daemon's text. Nothing is copied from the
    // reply, and the settings follow through their own setters.
    return hxRpcCallWithText(
        result(), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_create_sec_profile_1(const_cast<char*>(data.name.c_str()), c); }, kStatus, kText,
        42, hxNoCopy);
}

// Deletion needs only the name; a refusal is 44 with the daemon's text.
hxResult_t Profile::_delete(const std::string& name) {
    return hxRpcCallWithText(
        result(), SECPROFILE_PROG, rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return rpc_delete_sec_profile_1(const_cast<char*>(name.c_str()), c); }, kStatus, kText, 44,
        hxNoCopy);
}

namespace {

// One setter of the profile: the name and one value; a refusal is 46 with the daemon's text.
template <class Stub>
hxResult_t setProfile(const Profile::st_BllData& data, Stub stub) {
    // name points into data.name, which the caller's const reference keeps alive for the
    // synchronous call.
    char* name = const_cast<char*>(data.name.c_str());
    // setProfile is a free function, not a member, so it builds its base result from sHxModuleName
    // instead of calling result(). Every setter therefore shares code 46 and the daemon's text.
    return hxRpcCallWithText(
        hxResult(Profile::sHxModuleName), SECPROFILE_PROG, Profile::rpcSecurityProfileRoutine,
        [&](CLIENT* c) { return stub(name, c); }, kStatus, kText, 46, hxNoCopy);
}

}  // namespace

// Each setter sends its own member of d together with the profile name. The leaves() table ties
// each setter to its leaf.
hxResult_t Profile::securityProfile_setProtectedPort(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_protectedport_1(n, d.protectedPort, c); });
}
hxResult_t Profile::securityProfile_setMacSg(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_macsg_1(n, d.macSg, c); });
}
hxResult_t Profile::securityProfile_setMacLimit(const st_BllData& d) {
    // The MacLimit leaf travels through the portsecuritymax procedure.
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_portsecuritymax_1(n, d.macLimit, c); });
}
hxResult_t Profile::securityProfile_setPortSecurity(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_portsecurity_1(n, d.portSecurity, c); });
}
hxResult_t Profile::securityProfile_setIpsg(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_ipsg_1(n, d.ipSg, c); });
}
hxResult_t Profile::securityProfile_setIpsgIpv6(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_ipsg_ipv6_1(n, d.ipSgIpv6, c); });
}
// The value sent is the one parseJson normalised to 1 or 0.
hxResult_t Profile::securityProfile_setIpsgFilteringMode(const st_BllData& d) {
    return setProfile(
        d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_ipsgfiltermode_1(n, d.ipSgFilteringMode, c); });
}
hxResult_t Profile::securityProfile_setIpsgBindingLimit(const st_BllData& d) {
    return setProfile(
        d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_ipsgmaxbinding_1(n, d.ipSgBindingLimit, c); });
}
hxResult_t Profile::securityProfile_setIpsgBindingLimitIpv6(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) {
        // The Dhcpv6 binding limit goes through the ipv6 procedure.
        return rpc_set_sec_profile_ipsgmaxbinding_ipv6_1(n, d.ipSgBindingLimitDhcpv6, c);
    });
}
hxResult_t Profile::securityProfile_setIpsgBindingLimitNd(const st_BllData& d) {
    return setProfile(
        d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_ipsgmaxbinding_nd_1(n, d.ipSgBindingLimitNd, c); });
}
hxResult_t Profile::securityProfile_setArpInspect(const st_BllData& d) {
    // The ARP inspection leaf travels through the dynamicarpinsp procedure.
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_dynamicarpinsp_1(n, d.arpInspection, c); });
}

// setStorm<T> supplies type, so the switch picks the matching member. For example,
// SECPROFILE_STORM_MULTICAST sends stormControlMulticast.
hxResult_t Profile::securityProfile_setStrormControl(const st_BllData& d, rpcSecProfStormType type) {
    int value = 0;
    switch (type) {
    case SECPROFILE_STORM_BROADCAST: value = d.stormControlBroadcast; break;
    case SECPROFILE_STORM_MULTICAST: value = d.stormControlMulticast; break;
    case SECPROFILE_STORM_UNICAST: value = d.stormControlUnicast; break;
    // Only a type outside the three cases reaches this line, and it returns 110 before any daemon
    // call.
    default: return fail(110, __LINE__);
    }
    // value is captured by reference, which holds because setProfile calls the stub before
    // returning.
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_storm_control_1(n, type, value, c); });
}

// setArlOf<T> supplies type. For example, SECPROFILE_ARL_STP sends appRateLimitStp.
hxResult_t Profile::securityProfile_setArl(const st_BllData& d, rpcSecProfArlType type) {
    int value = 0;
    switch (type) {
    case SECPROFILE_ARL_DHCP: value = d.appRateLimitDhcp; break;
    case SECPROFILE_ARL_IGMP: value = d.appRateLimitIgmp; break;
    case SECPROFILE_ARL_PPPOE: value = d.appRateLimitPppoe; break;
    case SECPROFILE_ARL_STP: value = d.appRateLimitStp; break;
    case SECPROFILE_ARL_MN: value = d.appRateLimitMn; break;
    // A type outside the five cases returns 111 before any call is made.
    default: return fail(111, __LINE__);
    }
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_sec_profile_arl_1(n, type, value, c); });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
