// ONU multicast profile daemon: the profiles (procedures 5, 10, 11, 17) and their eight values,
// each with its setter and getter (20 to 71). Every answer carries a text in its 100-character
// field ("OK" for 0); everything else answers the plain default.
#include <string>

#include "onumcastprofile.h"
#include "onumcastprofile_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::OnuMcastProfile;
using nodesim::OnuMcastProfiles;

// Registers the profile set as a simulator section, so that nodesim::state<OnuMcastProfiles>() in
// daemon() has an object to return.
const nodesim::RegisterSection<OnuMcastProfiles> registered(nullptr);

// Every procedure reaches the profiles through this one shared reference; the state header asks
// callers to hold Simulator::lock() while they read or change it.
OnuMcastProfiles& daemon() { return nodesim::state<OnuMcastProfiles>(); }

// A null name argument becomes the empty string, which create never stores, so lookups answer no
// such profile and create answers missing name instead of reading through null.
std::string text(const char* s) { return s != nullptr ? s : ""; }

// Sets the status of any of the daemon's result records and copies the message into its
// 100-character field through putText; the plain answers and each getter's nested result share it.
void fill(rpcOnuMcastProfileResult& r, rpcOnuMcastProfileResultCode code, const char* message) {
    r.code = code;
    nodesim::putText(r.message, message);
}

// The answer lives in one static record because the RPC layer encodes what the returned pointer
// points at after the call ends; freshReply resets it with its XDR filter first, and each call
// overwrites what the previous one returned.
rpcOnuMcastProfileResult* answer(rpcOnuMcastProfileResultCode code, const char* message) {
    static rpcOnuMcastProfileResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuMcastProfileResult);
    fill(r, code, message);
    return &r;
}

const char* const kNoSuchProfile = "No such ONU multicast profile";

// The value a setter stores, when the daemon takes it: an empty message.
template <class T>
rpcOnuMcastProfileResult* set(const char* name, T OnuMcastProfile::*field, T value, const char* refused) {
    // The name is looked up before the caller's refusal is looked at, so GEM port 5000 for a
    // missing profile gives NO_SUCH_PROFILE, while for a held one it gives ERROR with Invalid GEM
    // port and the stored port stays unchanged.
    OnuMcastProfile* p = daemon().profiles.find({text(name)});
    if (p == nullptr) return answer(ONUMCASTPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    if (refused != nullptr) return answer(ONUMCASTPROFILE_ERROR, refused);
    // Writes through the member pointer the setter passed, so one template serves all eight
    // setters; nothing is written unless both checks pass.
    p->*field = value;
    return answer(ONUMCASTPROFILE_OK, "OK");
}

// One value of a profile in its getter's record.
template <class Res, class T>
Res* get(Res& r, xdrproc_t filter, const char* name, T OnuMcastProfile::*field) {
    // Resets the getter's own static record before either path, so for an unknown profile only the
    // status and message are filled and value stays as freshReply left it.
    nodesim::freshReply(r, filter);
    const OnuMcastProfile* p = daemon().profiles.find({text(name)});
    if (p == nullptr) {
        fill(r.result, ONUMCASTPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
        return &r;
    }
    fill(r.result, ONUMCASTPROFILE_OK, "OK");
    r.value = p->*field;
    return &r;
}

}  // namespace

// Reports whether a service profile uses the profile as 1 or 0 in the plain result's value.
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_applied_1_svc(char* name, struct svc_req*) {
    const OnuMcastProfile* p = daemon().profiles.find({text(name)});
    if (p == nullptr) return answer(ONUMCASTPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // answer returns the shared static record, so value is written onto the very object that goes
    // back to the caller.
    rpcOnuMcastProfileResult* r = answer(ONUMCASTPROFILE_OK, "OK");
    r->value = p->applied ? 1 : 0;
    return r;
}

// Checks run in order: empty or null name, a name too long for the table's key, then a duplicate;
// all three answer ERROR, each with its own text.
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_create_1_svc(char* name, bool_t, struct svc_req*) {
    OnuMcastProfile p;
    p.name = text(name);
    if (p.name.empty()) return answer(ONUMCASTPROFILE_ERROR, "Missing profile name");
    if (!daemon().profiles.fits(p)) return answer(ONUMCASTPROFILE_ERROR, "profile name too long");
    if (!daemon().profiles.create(p)) return answer(ONUMCASTPROFILE_ERROR, "Profile already exists");
    return answer(ONUMCASTPROFILE_OK, "OK");
}

rpcOnuMcastProfileResult* rpc_onu_mcast_profile_delete_1_svc(char* name, struct svc_req*) {
    const OnuMcastProfile* p = daemon().profiles.find({text(name)});
    if (p == nullptr) return answer(ONUMCASTPROFILE_NO_SUCH_PROFILE, kNoSuchProfile);
    // A profile marked applied is refused with ERROR and kept; the flag has to be cleared before
    // it can be deleted.
    if (p->applied) return answer(ONUMCASTPROFILE_ERROR, "Profile is in use");
    daemon().profiles.remove({text(name)});
    return answer(ONUMCASTPROFILE_OK, "OK");
}

rpcOnuMcastProfileAllNamesResult* rpc_onu_mcast_profile_all_names_get_1_svc(struct svc_req*) {
    static rpcOnuMcastProfileAllNamesResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuMcastProfileAllNamesResult);
    fill(r.result, ONUMCASTPROFILE_OK, "OK");
    const auto& profiles = daemon().profiles;
    // The length counts every profile, while calloc is asked for one extra zeroed entry, so an
    // empty table still requests one entry rather than zero.
    r.names.onuMcastProfileNamesArray_len = static_cast<u_int>(profiles.size());
    r.names.onuMcastProfileNamesArray_val =
        static_cast<rpcOnuMcastProfileNames*>(calloc(profiles.size() + 1, sizeof(rpcOnuMcastProfileNames)));
    size_t i = 0;
    // Names are copied in the table's walk, which the state header gives as name order; ownedText
    // gives each entry its own string for the reply.
    for (const OnuMcastProfile& p : profiles) r.names.onuMcastProfileNamesArray_val[i++] = nodesim::ownedText(p.name);
    return &r;
}

rpcOnuMcastProfileResult* rpc_onu_mcast_profile_mcast_mode_set_1_svc(char* name, bool_t value, bool_t,
                                                                     struct svc_req*) {
    // Any nonzero bool_t counts as true; the trailing bool_t is ignored here, as in every setter.
    return set(name, &OnuMcastProfile::mcastMode, value != 0, nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_igmp_snooping_fast_leave_set_1_svc(char* name, bool_t value, bool_t,
                                                                                   struct svc_req*) {
    return set(name, &OnuMcastProfile::fastLeave, value != 0, nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_igmp_proxy_set_1_svc(char* name, bool_t value, bool_t,
                                                                     struct svc_req*) {
    return set(name, &OnuMcastProfile::igmpProxy, value != 0, nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_igmp_tci_vlanid_set_1_svc(char* name, int value, bool_t,
                                                                          struct svc_req*) {
    // VLAN ids run 0 to 4095; a negative value wraps when cast to unsigned, but set never stores
    // it because the refusal text is then non-null.
    return set(name, &OnuMcastProfile::tciVlanId, static_cast<unsigned>(value),
               value < 0 || value > 4095 ? "Invalid VLAN id" : nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_igmp_tci_pcp_set_1_svc(char* name, int value, bool_t,
                                                                       struct svc_req*) {
    // PCP runs 0 to 7; 8 is refused with Invalid PCP.
    return set(name, &OnuMcastProfile::tciPcp, static_cast<unsigned>(value),
               value < 0 || value > 7 ? "Invalid PCP" : nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_igmp_tci_ctrl_mode_set_1_svc(char* name, int value, bool_t,
                                                                             struct svc_req*) {
    // Control modes 0 to 4 are taken; 5 is refused.
    return set(name, &OnuMcastProfile::tciCtrlMode, static_cast<unsigned>(value),
               value < 0 || value > 4 ? "Invalid control mode" : nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_mcast_vlan_tagging_set_1_svc(char* name, bool_t value, bool_t,
                                                                             struct svc_req*) {
    return set(name, &OnuMcastProfile::vlanTagging, value != 0, nullptr);
}
rpcOnuMcastProfileResult* rpc_onu_mcast_profile_mcast_gem_port_set_1_svc(char* name, int value, bool_t,
                                                                         struct svc_req*) {
    // 0 means no GEM port, otherwise 3800 to 3999: 3799 and 4000 are refused, 3800 is stored.
    const bool valid = value == 0 || (value >= 3800 && value <= 3999);
    return set(name, &OnuMcastProfile::gemPort, static_cast<unsigned>(value), valid ? nullptr : "Invalid GEM port");
}

// Each getter keeps its own static record and passes its own XDR filter, so freshReply resets the
// right type; the member pointer picks the field.
rpcOnuMcastProfileMcastModeResult* rpc_onu_mcast_profile_mcast_mode_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuMcastProfileMcastModeResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileMcastModeResult, name, &OnuMcastProfile::mcastMode);
}
rpcOnuMcastProfileIgmpSnoopingFastLeaveResult* rpc_onu_mcast_profile_igmp_snooping_fast_leave_get_1_svc(
    char* name, struct svc_req*) {
    static rpcOnuMcastProfileIgmpSnoopingFastLeaveResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileIgmpSnoopingFastLeaveResult, name, &OnuMcastProfile::fastLeave);
}
rpcOnuMcastProfileIgmpProxyResult* rpc_onu_mcast_profile_igmp_proxy_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuMcastProfileIgmpProxyResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileIgmpProxyResult, name, &OnuMcastProfile::igmpProxy);
}
rpcOnuMcastProfileIgmpTciVlanResult* rpc_onu_mcast_profile_igmp_tci_vlanid_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuMcastProfileIgmpTciVlanResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileIgmpTciVlanResult, name, &OnuMcastProfile::tciVlanId);
}
rpcOnuMcastProfileIgmpTciPcpResult* rpc_onu_mcast_profile_igmp_tci_pcp_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuMcastProfileIgmpTciPcpResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileIgmpTciPcpResult, name, &OnuMcastProfile::tciPcp);
}
rpcOnuMcastProfileIgmpTciCtrlResult* rpc_onu_mcast_profile_igmp_tci_ctrl_mode_get_1_svc(char* name,
                                                                                        struct svc_req*) {
    static rpcOnuMcastProfileIgmpTciCtrlResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileIgmpTciCtrlResult, name, &OnuMcastProfile::tciCtrlMode);
}
rpcOnuMcastProfileMcastVlanTaggingResult* rpc_onu_mcast_profile_mcast_vlan_tagging_get_1_svc(char* name,
                                                                                             struct svc_req*) {
    static rpcOnuMcastProfileMcastVlanTaggingResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileMcastVlanTaggingResult, name, &OnuMcastProfile::vlanTagging);
}
rpcOnuMcastProfileMcastGemPortResult* rpc_onu_mcast_profile_mcast_gem_port_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuMcastProfileMcastGemPortResult r;
    return get(r, (xdrproc_t)xdr_rpcOnuMcastProfileMcastGemPortResult, name, &OnuMcastProfile::gemPort);
}
