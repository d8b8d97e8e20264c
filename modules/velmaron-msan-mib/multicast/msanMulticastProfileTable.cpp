// The multicast profile table: only its variation points, its daemon calls and its setters.
#include "msanMulticastProfileTable.h"

#include "hxRpcCall.h"
#include "hxYang.h"
#include "multicastProfiles.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using McastProfile = msanMulticastProfileTable::msanMulticastProfileEntry;

namespace {

// One constant names the address leaf in leaves() and is the test in createJson for whether the
// management address must be resolved, so the two always agree.
constexpr const char* kProxyAddressLeaf = "msanMulticastProfileIgmpProxyIpAddress";
// A stored proxy address of all ones stands for the node's management address: only this value
// makes the getter ask the network daemon, and createJson replaces it before rendering.
constexpr unsigned kManagementAddress = 0xFFFFFFFFu;

// Daemon value and the MIB's number for it.
constexpr hxNode::ValueMap kSnoopingModes[] = {{0, 0}, {1, 3}, {2, 1}, {3, 2}};
// Each pair is a daemon value and its MIB number, so daemon 2 is shown as 0 and MIB 1 means daemon
// 0; multicastProfile_setIgmpFiltering indexes kFilteringTexts with the record's filtering value.
constexpr hxNode::ValueMap kFilterings[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}};
// Daemon 1 and 2 are shown as 2 and 3, and daemon -1 as 1; these three pairs are the only ones in
// the map.
constexpr hxNode::ValueMap kProxyVersions[] = {{1, 2}, {2, 3}, {-1, 1}};
// The daemon's filtering values as the texts its setter takes.
constexpr const char* kFilteringTexts[] = {"allow-reports", "allow-queries", "allow-all", "none"};

// Generic over the reply type, so it reads the plain replies of the setters and the nested
// `result` of the profile replies, which _getData and _getNext pass as &r->result.
constexpr auto kStatus = [](const auto* reply) { return static_cast<int>(reply->status); };
// Like kStatus, it reads the daemon's message from whichever reply or nested result it is given.
constexpr auto kText = [](const auto* reply) { return yrpc::textOfField(reply->message); };

// A switch: shown 1 when on (any value but 0), else 0; a body's number is sent as it is.
template <int McastProfile::st_BllData::*M>
void renderSwitch(const McastProfile::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    // For example, a fastLeave of 5 is rendered as 1 and a fastLeave of 0 as 0.
    v.SetInt(d.*M != 0 ? 1 : 0);
}

// The empty text is 0.0.0.0; anything else must be a dotted IPv4 literal.
bool readProxyAddress(McastProfile::st_BllData& d, const std::string& text) {
    if (text.empty()) {
        d.proxyIpAddress = 0;
        return true;
    }
    // On success the parsed number goes straight into the record; on failure the function returns
    // false.
    return yang::ipv4_stringToUnsigned(text, d.proxyIpAddress) == 0;
}

// One setter of the profile: the name and one value; a refusal is 46 with the daemon's text.
template <class Stub>
hxResult_t setProfile(const McastProfile::st_BllData& data, Stub stub) {
    // The RPC stubs take a non-const char*; the pointer refers to data.name, which outlives the
    // call made inside this function.
    char* name = const_cast<char*>(data.name.c_str());
    // Results carry the module name; a refusal becomes 46 with the daemon's text, and nothing is
    // copied from a successful reply.
    return hxRpcCallWithText(hxResult(McastProfile::sHxModuleName), MCASTPROFILE_PROG,
                             McastProfile::rpcMulticastProfileRoutine, [&](CLIENT* c) { return stub(name, c); },
                             kStatus, kText, 46, hxNoCopy);
}

}  // namespace

// The table level only forwards the request to the entry's list handling.
hxResult_t msanMulticastProfileTable::msanMulticastProfileTable_(uriParameters p, request_rec* r) {
    return McastProfile::listLevel(p, r);
}

// The profile daemon's client; every profile read, create, delete and setter call goes through it.
CLIENT* McastProfile::rpcMulticastProfileRoutine() { return programClient<MCASTPROFILE_PROG>(); }

// The network daemon's client, used only to resolve the management address.
CLIENT* McastProfile::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

// The leaf table is built once, on the first call, as a function-local static, and each later call
// returns that same vector.
const std::vector<hxNode::Leaf<McastProfile::st_BllData>>& McastProfile::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // Builds a writable integer leaf and replaces its render with renderSwitch, so any
        // non-zero value is shown as 1.
        auto onOff = [](const char* name, int R::*member, const char* label, hxResult_t (*setter)(const R&),
                        void (*render)(const R&, rapidjson::Value&, hxNode::Allocator&)) {
            hxNode::Leaf<R> l = hxNode::mib::writable(name, member, label, setter);
            l.render = render;
            return l;
        };
        // The address leaf is built separately because it needs its own text parser and error
        // code.
        hxNode::Leaf<R> address =
            hxNode::mib::ipv4Address<&R::proxyIpAddress>(kProxyAddressLeaf, "IGMP Proxy IP Address",
                                                         multicastProfile_setIgmpProxyIpAddress);
        address.fromText = readProxyAddress;
        // A body address that does not parse is reported as 21.
        address.badValueCode = 21;
        // The name leaf has no setter because _createNew sends the name; the usage leaf is filled
        // from `applied` by the second call in _getData.
        return std::vector<hxNode::Leaf<R>>{
            hxNode::mib::writable(kMcastProfileNameLeaf, &R::name, "Profile Name"),
            hxNode::mib::mapped("msanMulticastProfileIgmpSnooping", &R::multicastMode, kSnoopingModes, "IGMP Snooping",
                                multicastProfile_setMulticastMode),
            onOff("msanMulticastProfileIgmpSnoopingFastLeave", &R::fastLeave, "IGMP Snooping Fast Leave",
                  multicastProfile_setIgmpSnoopingFastLeave, renderSwitch<&R::fastLeave>),
            onOff("msanMulticastProfileIgmpSnoopingSuppression", &R::suppression, "IGMP Snooping Suppression",
                  multicastProfile_setIgmpSnoopingSuppression, renderSwitch<&R::suppression>),
            onOff("msanMulticastProfileIgmpProxy", &R::igmpProxy, "IGMP Proxy", multicastProfile_setIgmpProxy,
                  renderSwitch<&R::igmpProxy>),
            address,
            hxNode::mib::mapped("msanMulticastProfileIgmpFiltering", &R::filtering, kFilterings, "IGMP Filtering",
                                multicastProfile_setIgmpFiltering),
            hxNode::mib::writable("msanMulticastProfileMulticastGroupLimit", &R::groupLimit, "Multicast Group Limit",
                                  multicastProfile_setMulticastGroupLimit),
            onOff("msanMulticastProfileMvr", &R::mvr, "MVR", multicastProfile_setMvr, renderSwitch<&R::mvr>),
            hxNode::mib::mapped("msanMulticastProfileIgmpProxyProtocolVersion", &R::proxyProtocolVersion,
                                kProxyVersions, "IGMP Proxy Protocol Version",
                                multicastProfile_setIgmpProxyProtocolVersion),
            // Read only: a body's member of this name is passed over.
            hxNode::truthValue("msanMulticastProfileUsage", &R::applied),
        };
    }();
    // Every caller shares this one table; nothing here changes it.
    return table;
}

hxResult_t McastProfile::multicastProfile_getIgmpProxyIpAddress(const st_BllData& data, std::string& address) {
    unsigned shown = data.proxyIpAddress;
    hxResult_t res = result();
    if (shown == kManagementAddress)
        res = hxRpcCall(
            res, NETWORK_PROG, rpcNetworkRoutine, [](CLIENT* c) { return rpc_network_get_network_info_1(c); },
            hxNoStatus, 0, [&](const rpcNetworkInfo* reply) { shown = reply->ipAddress; });
    // If the network call fails, `address` is left untouched and its failure is returned.
    if (res.code == 0) yang::ipv4_unsignedToString(shown, address);
    return res;
}

// The record is taken by value, so the resolved address changes only this render and not the
// caller's record.
hxResult_t McastProfile::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                    rapidjson::Value& out) {
    // Resolution happens only when the whole entry or the address leaf is asked for and the stored
    // value is all ones.
    if ((all || leaf == kProxyAddressLeaf) && data.proxyIpAddress == kManagementAddress) {
        std::string address;
        hxResult_t res = multicastProfile_getIgmpProxyIpAddress(data, address);
        // A failed lookup returns before any JSON is built.
        if (res.code != 0) return res;
        // The resolved text is turned back into a number so the shared rendering shows it like any
        // stored address.
        yang::ipv4_stringToUnsigned(address, data.proxyIpAddress);
    }
    return Mib::createJson(leaf, data, all, a, out);
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t McastProfile::_getData(const std::string& name, st_BllData& data) {
    // One key pointer serves both daemon calls below.
    char* key = const_cast<char*>(name.c_str());
    // The first call reads the profile record; a refusal is 40 with the daemon's status and text.
    hxResult_t res = hxRpcCallWithText(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine, [&](CLIENT* c) { return rpc_get_mcast_profile_1(key, c); },
        [](const rpcResultMcastProf* r) { return kStatus(&r->result); },
        [](const rpcResultMcastProf* r) { return kText(&r->result); }, 40,
        [&](const rpcResultMcastProf* r) {
            // Every member of rpcMcastProf is copied, including those no leaf shows, so the record
            // mirrors the daemon's.
            const rpcMcastProf& p = r->profile;
            data.name = yrpc::textOfField(p.name);
            data.mark = p.mark;
            data.multicastMode = p.multicastMode;
            data.value4 = p.value4;
            data.suppression = p.suppression;
            data.fastLeave = p.fastLeave;
            data.igmpProxy = p.igmpProxy;
            data.proxyIpAddress = p.proxyIpAddress;
            data.value9 = p.value9;
            data.proxyProtocolVersion = p.proxyProtocolVersion;
            data.filtering = p.filtering;
            data.value12 = p.value12;
            data.groupLimit = p.groupLimit;
            data.mvr = p.mvr;
        });
    // The applied query runs only once the profile itself has been read.
    if (res.code != 0) return res;
    // A refused query is no answer: taken as "not applied" it would let a PATCH through.
    return hxRpcCallWithText(
        res, MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_mcast_profile_is_applied_on_intf_1(key, c); },
        [](const rpcMcastProfileAppliedResult* r) { return kStatus(&r->result); },
        [](const rpcMcastProfileAppliedResult* r) { return kText(&r->result); }, 40,
        [&](const rpcMcastProfileAppliedResult* r) { data.applied = r->applied; });
}

// An empty name asks for the first profile; the daemon's end status (kEndCode) marks the walk's
// end rather than an error.
hxResult_t McastProfile::_getNext(const std::string& name, std::string& next) {
    return hxRpcCall(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_mcast_profile_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcResultMcastProf* r) { return kStatus(&r->result); }, kEndCode,
        [&](const rpcResultMcastProf* r) { next = yrpc::textOfField(r->profile.name); });
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t McastProfile::_createNew(st_BllData& data) {
    // Only the name is sent; the body's other settings reach the daemon through the leaf setters
    // afterwards. A refusal is 42.
    return hxRpcCallWithText(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_create_mcast_profile_1(const_cast<char*>(data.name.c_str()), c); }, kStatus, kText,
        42, hxNoCopy);
}

hxResult_t McastProfile::_delete(const std::string& name) {
    // A refusal is 44 with the daemon's text.
    return hxRpcCallWithText(
        result(), MCASTPROFILE_PROG, rpcMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_delete_mcast_profile_1(const_cast<char*>(name.c_str()), c); }, kStatus, kText, 44,
        hxNoCopy);
}

// Each setter sends the profile name and one record field through setProfile, so all of them share
// its 46 refusal code.
hxResult_t McastProfile::multicastProfile_setMulticastMode(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_multicast_mode_1(n, d.multicastMode, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpSnoopingFastLeave(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_igmpsfastleave_1(n, d.fastLeave, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpSnoopingSuppression(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_igmpsuppresion_1(n, d.suppression, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpProxy(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_1(n, d.igmpProxy, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpProxyIpAddress(const st_BllData& d) {
    return setProfile(
        d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_ipaddr_1(n, d.proxyIpAddress, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpFiltering(const st_BllData& d) {
    // The bounds match the four entries of kFilteringTexts; for example, 2 is sent as "allow-all",
    // and 4 would index past the array.
    if (d.filtering < 0 || d.filtering > 3) return fail(46, __LINE__);
    // The stub takes a non-const char*; the text is a static literal that is only passed to the
    // call.
    char* text = const_cast<char*>(kFilteringTexts[d.filtering]);
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_igmpfiltering_1(n, text, c); });
}
hxResult_t McastProfile::multicastProfile_setMulticastGroupLimit(const st_BllData& d) {
    return setProfile(
        d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_multicastgrouplimit_1(n, d.groupLimit, c); });
}
hxResult_t McastProfile::multicastProfile_setMvr(const st_BllData& d) {
    return setProfile(d, [&](char* n, CLIENT* c) { return rpc_set_mcast_profile_mvr_1(n, d.mvr, c); });
}
hxResult_t McastProfile::multicastProfile_setIgmpProxyProtocolVersion(const st_BllData& d) {
    // As with the other setters, the record's value goes to the daemon unconverted.
    return setProfile(d, [&](char* n, CLIENT* c) {
        return rpc_set_mcast_profile_igmpproxy_protocol_version_1(n, d.proxyProtocolVersion, c);
    });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
