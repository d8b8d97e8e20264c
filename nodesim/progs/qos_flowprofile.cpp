// QoS daemon, service flow profiles (procedures 78, 82, 83, 93, 95 to 97): walked in name order,
// created or replaced whole by create-and-set, reset to the default parameters.
#include <string>

#include "qos.h"
#include "qos_flowprofile_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

// Both rules match any traffic and set cPcp, sPcp and vlanProfile to -1. Fields not set here stay
// zero from the value-initialisation, including the rates and a downstream queuing priority of 0.
// So the defaults pass check().
rpcFlowProfileInfo qosFlowProfileDefaults() {
    rpcFlowProfileInfo info{};
    for (rpcFlowProfileRule* rule : {&info.usRule, &info.dsRule}) {
        rule->matchAny = 1;
        rule->cPcp = -1;
        rule->sPcp = -1;
        rule->vlanProfile = -1;
        rule->ruleType = FLOWPROFILE_RULE_NONE;
    }
    info.usRule.direction = FLOWPROFILE_DIRECTION_UPSTREAM;
    info.dsRule.direction = FLOWPROFILE_DIRECTION_DOWNSTREAM;
    rpcFlowProfileAction& a = info.action;
    a.usCdrBurstSize = a.dsCdrBurstSize = 32;
    a.usPdrBurstSize = a.dsPdrBurstSize = 64;
    a.usMarkPcp.type = a.dsMarkPcp.type = FLOWPROFILE_MARK_COS_NONE;
    a.usMarkDscp.type = a.dsMarkDscp.type = FLOWPROFILE_MARK_DSCP_NONE;
    a.dsSchedulingMode = FLOWPROFILE_SCHED_STRICT;
    a.actionType = FLOWPROFILE_ACTION_NONE;
    return info;
}

}  // namespace nodesim

namespace {

using nodesim::QosFlowProfile;
using nodesim::QosFlowProfiles;

const nodesim::RegisterSection<QosFlowProfiles> registered(nullptr);

// Shortcut to this daemon's section of the simulator state.
QosFlowProfiles& daemon() { return nodesim::state<QosFlowProfiles>(); }

// A null name is treated as the empty string, so lookups never see a null.
std::string text(const char* s) { return s != nullptr ? s : ""; }

struct Refusal {
    rpcFlowProfileRes code;
    const char* text;
};

// What the daemon refuses in a profile: a rule matching any traffic that also names an
// Ethertype or IP protocol (7), an upstream committed rate above the peak rate (10), a
// downstream queuing priority outside 0 to 7 (22).
Refusal check(const rpcFlowProfileInfo& info) {
    // Checks run in order, and the first failure is answered. A match-any rule with a nonzero
    // Ethertype is refused before the rates are looked at. An upstream CDR of 2000 against a PDR
    // of 1000 gives the rate violation. A downstream queuing priority of 8 gives the queue
    // violation.
    for (const rpcFlowProfileRule* rule : {&info.usRule, &info.dsRule})
        if (rule->matchAny == 1 && (rule->ethertype != 0 || rule->ipProtocol != 0))
            return {FLOWPROFILE_RES_INCOMPATIBLE_RULE, "Match any cannot be combined with other rules"};
    if (info.action.usCdr > info.action.usPdr)
        return {FLOWPROFILE_RES_US_RATE_VIOLATION, "Upstream CDR is higher than PDR"};
    if (info.action.dsQueuingPriority < 0 || info.action.dsQueuingPriority > 7)
        return {FLOWPROFILE_RES_HIGH_PRIORITY_QUEUE_VIOLATION, "Queuing priority out of range"};
    return {FLOWPROFILE_RES_OK, ""};
}

// A shared static reply, refilled on each call.
rpcFlowProfileStrRes* textReply(rpcFlowProfileRes code, const char* message) {
    static rpcFlowProfileStrRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcFlowProfileStrRes);
    r.code = code;
    nodesim::putText(r.text, message);
    return &r;
}

template <class Found>
rpcFlowProfileInfoRes* infoReply(const Found& found) {
    static rpcFlowProfileInfoRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcFlowProfileInfoRes);
    // The lookup's code is copied in any case. The record is copied only when it was found.
    r.code = found.code;
    if (found) {
        r.info = found->info;
        // The name field is overwritten from the table key, so a profile answers with its own name
        // even if the stored record carries another.
        nodesim::putText(r.info.name, found->name);
    }
    return &r;
}

}  // namespace

rpcFlowProfileInfoRes* rpc_flowprofile_get_1_svc(char* name, struct svc_req*) {
    return infoReply(daemon().profiles.get({text(name)}));
}

// "" asks for the first profile; an absent name is followed by the next greater one.
rpcFlowProfileInfoRes* rpc_flowprofile_next_get_1_svc(char* name, struct svc_req*) {
    return infoReply(daemon().profiles.next({text(name)}));
}

rpcFlowProfileAttachedRes* rpc_flowprofile_attached_get_1_svc(char* name, struct svc_req*) {
    static rpcFlowProfileAttachedRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcFlowProfileAttachedRes);
    const auto* p = daemon().profiles.find({text(name)});
    r.code = p != nullptr ? FLOWPROFILE_RES_OK : FLOWPROFILE_RES_NOT_FOUND;
    // An unknown profile answers not-found with attached false.
    r.attached = p != nullptr && p->attached;
    return &r;
}

// Creates the profile, or replaces the whole record of the one held.
rpcFlowProfileStrRes* rpc_flowprofile_create_and_set_1_svc(char* name, rpcFlowProfileInfo info, struct svc_req*) {
    QosFlowProfile p;
    p.name = text(name);
    // The empty name is refused before the record is checked.
    if (p.name.empty()) return textReply(FLOWPROFILE_RES_INVALID, "Profile name is empty");
    // The record is checked before the lookup, so replacing a held profile must pass the same
    // rules as creating one.
    const Refusal refused = check(info);
    if (refused.code != FLOWPROFILE_RES_OK) return textReply(refused.code, refused.text);
    if (auto* held = daemon().profiles.find({p.name})) {
        // Only the record is replaced. The profile's name and attached flag stay as they were.
        held->info = info;
        return textReply(FLOWPROFILE_RES_OK, "");
    }
    p.info = info;
    // Creation can fail once the table's 512 profiles are reached. That is the only case with its
    // own message; any other failure code gets the generic text.
    const auto created = daemon().profiles.create(p);
    if (created.code == FLOWPROFILE_RES_CANNOT_CREATE)
        return textReply(created.code, "Maximum number of profiles reached");
    return textReply(created.code, created.code == FLOWPROFILE_RES_OK ? "" : "Cannot create profile");
}

rpcFlowProfileInfoRes* rpc_flowprofile_default_parms_get_1_svc(struct svc_req*) {
    static rpcFlowProfileInfoRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcFlowProfileInfoRes);
    r.code = FLOWPROFILE_RES_OK;
    // A copy of the section's defaults record; its name field comes with it unchanged.
    r.info = daemon().defaults;
    return &r;
}

// The profile takes the default parameters; its name stays.
rpcFlowProfileStrRes* rpc_flowprofile_default_parms_set_1_svc(char* name, struct svc_req*) {
    auto* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return textReply(FLOWPROFILE_RES_NOT_FOUND, "Profile not found");
    // A profile that a service profile names is not reset.
    if (held->attached) return textReply(FLOWPROFILE_RES_IN_USE, "Profile is in use");
    held->info = daemon().defaults;
    return textReply(FLOWPROFILE_RES_OK, "");
}

// The numeric argument is not used. The reply is a bare code, so no freshReply is needed.
rpcFlowProfileRes* rpc_flowprofile_delete_1_svc(char* name, u_int, struct svc_req*) {
    static rpcFlowProfileRes r;
    const auto* held = daemon().profiles.find({text(name)});
    if (held == nullptr) r = FLOWPROFILE_RES_NOT_FOUND;
    else if (held->attached) r = FLOWPROFILE_RES_IN_USE;
    else r = daemon().profiles.remove({text(name)});
    return &r;
}
