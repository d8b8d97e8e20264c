// ONU QoS daemon: the named ONU flow profiles (procedures 1, 2, 5, 8, 10 to 12) and T-CONT
// profiles (100, 101, 104, 105, 107, 108, 115), walked in name order. The bandwidth figures of
// OLT ports are in onuqos_cac.cpp; everything else answers the plain default.
#include <cstring>
#include <string>

#include "onuqos.h"
#include "onuqos_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::OnuFlowProfile;
using nodesim::OnuQosProfiles;
using nodesim::OnuTcontProfile;

const nodesim::RegisterSection<OnuQosProfiles> registered(nullptr);

OnuQosProfiles& daemon() { return nodesim::state<OnuQosProfiles>(); }

std::string text(const char* s) { return s != nullptr ? s : ""; }

// What a flow profile holds until it is given values: any C-PCP, no VLAN, no rule or action
// type, the action set.
rpcOnuFlowProfileInfo flowDefaults() {
    rpcOnuFlowProfileInfo info{};
    info.rule.pcp = -1;
    info.rule.ruleType = ONUQOS_RULE_TYPE_NONE;
    info.action.actionType = ONUQOS_ACTION_TYPE_NONE;
    info.action.operation = ONUQOS_OPERATION_SET;
    return info;
}

rpcTContProfileInfo tcontDefaults() {
    rpcTContProfileInfo info{};
    info.tcontType = ONUQOS_TCONT_TYPE_1;
    return info;
}

// The values a create-and-set's mask names, over what the profile holds (bit 0x01, the name,
// comes from the argument).
void applyFlow(rpcOnuFlowProfileInfo& to, const rpcOnuFlowProfileInfo& from, unsigned mask) {
    if (mask & ONUQOS_FLOW_PARM_CVLAN) std::memcpy(to.rule.vlanBitmap, from.rule.vlanBitmap, sizeof to.rule.vlanBitmap);
    if (mask & ONUQOS_FLOW_PARM_CPCP) to.rule.pcp = from.rule.pcp;
    if (mask & ONUQOS_FLOW_PARM_US_CDR) to.action.usCdr = from.action.usCdr;
    if (mask & ONUQOS_FLOW_PARM_US_PDR) to.action.usPdr = from.action.usPdr;
    if (mask & ONUQOS_FLOW_PARM_US_PRIORITY) to.action.usFlowPriority = from.action.usFlowPriority;
    if (mask & ONUQOS_FLOW_PARM_DS_PRIORITY) to.action.dsFlowPriority = from.action.dsFlowPriority;
}

void applyTcont(rpcTContProfileInfo& to, const rpcTContProfileInfo& from, unsigned mask) {
    if (mask & ONUQOS_TCONT_PARM_ID) to.tcontId = from.tcontId;
    if (mask & ONUQOS_TCONT_PARM_TYPE) to.tcontType = from.tcontType;
    if (mask & ONUQOS_TCONT_PARM_FIXED_RATE) to.fixedDataRate = from.fixedDataRate;
    if (mask & ONUQOS_TCONT_PARM_ASSURED_RATE) to.assuredDataRate = from.assuredDataRate;
    if (mask & ONUQOS_TCONT_PARM_MAX_RATE) to.maxDataRate = from.maxDataRate;
}

// A C-PCP is -1 (any) or 0 to 7; the guaranteed upstream rate may not pass the peak rate.
rpcOnuFlowProfileRes checkFlow(const rpcOnuFlowProfileInfo& info) {
    if (info.rule.pcp < -1 || info.rule.pcp > 7) return ONUQOS_FLOW_INVALID_VALUE;
    if (info.action.usCdr > info.action.usPdr) return ONUQOS_FLOW_US_GUARANTEED_ABOVE_PEAK;
    return ONUQOS_FLOW_OK;
}

rpcTContProfileRes checkTcont(const rpcTContProfileInfo& info) {
    const int type = info.tcontType;
    return type < ONUQOS_TCONT_TYPE_1 || type > ONUQOS_TCONT_TYPE_5 ? ONUQOS_TCONT_INVALID_VALUE : ONUQOS_TCONT_OK;
}

// The shared steps of both kinds of profile, over the kind's table, record and codes.
template <class Table, class Info, class Code>
struct Profiles {
    Table& table;
    Code missing;  // no name, or a name the daemon does not hold
    Code inUse;
    Code tooLong;

    Code create(const char* name, const Info& defaults) {
        if (text(name).empty()) return missing;
        typename Table::Record p;
        p.name = text(name);
        p.info = defaults;
        return table.create(p).code;
    }

    // Creates the profile from the defaults and the masked values, or changes the masked values
    // of the one it holds; values the daemon refuses change nothing.
    template <class Apply, class Check>
    Code createAndSet(const char* name, const Info& given, unsigned mask, const Info& defaults, Apply apply,
                      Check check) {
        if (text(name).empty()) return missing;
        typename Table::Record p;
        p.name = text(name);
        auto* held = table.find({p.name});
        if (held == nullptr && !table.fits(p)) return tooLong;
        p.info = held != nullptr ? held->info : defaults;
        apply(p.info, given, mask);
        const Code refused = check(p.info);
        if (refused != 0) return refused;
        if (held != nullptr) {
            held->info = p.info;
            return Code(0);
        }
        return table.create(p).code;
    }

    Code remove(const char* name) {
        auto* held = table.find({text(name)});
        if (held == nullptr) return missing;
        if (held->attached) return inUse;
        return table.remove({text(name)});
    }
};

Profiles<decltype(OnuQosProfiles::flows), rpcOnuFlowProfileInfo, rpcOnuFlowProfileRes> flows() {
    return {daemon().flows, ONUQOS_FLOW_NO_NAME, ONUQOS_FLOW_IN_USE, ONUQOS_FLOW_NAME_TOO_LONG};
}
Profiles<decltype(OnuQosProfiles::tconts), rpcTContProfileInfo, rpcTContProfileRes> tconts() {
    return {daemon().tconts, ONUQOS_TCONT_NO_NAME, ONUQOS_TCONT_IN_USE, ONUQOS_TCONT_NAME_TOO_LONG};
}

// A profile's record with its name in the record's field; `code` when there is none.
template <class Res, class Found>
Res* infoReply(Res& r, xdrproc_t filter, const Found& found) {
    nodesim::freshReply(r, filter);
    r.status = found.code;
    if (found) {
        r.info = found->info;
        nodesim::putText(r.info.name, found->name);
    }
    return &r;
}

}  // namespace

// ---- flow profiles ----------------------------------------------------------------------

rpcOnuFlowProfileRes* rpc_onuflowprofile_create_1_svc(char* name, struct svc_req*) {
    static rpcOnuFlowProfileRes r;
    r = flows().create(name, flowDefaults());
    return &r;
}

rpcOnuFlowProfileRes* rpc_onuflowprofile_delete_1_svc(char* name, struct svc_req*) {
    static rpcOnuFlowProfileRes r;
    r = flows().remove(name);
    return &r;
}

rpcOnuFlowProfileInfoRes* rpc_onuflowprofile_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuFlowProfileInfoRes r;
    return infoReply(r, (xdrproc_t)xdr_rpcOnuFlowProfileInfoRes, daemon().flows.get({text(name)}));
}

rpcOnuFlowProfileAttachedRes* rpc_onuflowprofile_attached_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuFlowProfileAttachedRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuFlowProfileAttachedRes);
    const auto* p = daemon().flows.find({text(name)});
    r.status = p != nullptr ? ONUQOS_FLOW_OK : ONUQOS_FLOW_NO_NAME;
    r.attached = p != nullptr && p->attached;
    return &r;
}

rpcOnuFlowProfileInfoRes* rpc_onuflowprofile_first_get_1_svc(struct svc_req*) {
    static rpcOnuFlowProfileInfoRes r;
    return infoReply(r, (xdrproc_t)xdr_rpcOnuFlowProfileInfoRes, daemon().flows.next({""}));
}

rpcOnuFlowProfileInfoRes* rpc_onuflowprofile_next_get_1_svc(char* name, struct svc_req*) {
    static rpcOnuFlowProfileInfoRes r;
    const std::string previous = text(name);
    // An empty name follows no profile: the walk is over.
    if (previous.empty()) {
        nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuFlowProfileInfoRes);
        r.status = ONUQOS_FLOW_NO_MORE;
        return &r;
    }
    return infoReply(r, (xdrproc_t)xdr_rpcOnuFlowProfileInfoRes, daemon().flows.next({previous}));
}

rpcOnuFlowProfileRes* rpc_onuflowprofile_create_and_set_1_svc(char* name, rpcOnuFlowProfileInfo info,
                                                               rpcOnuFlowProfileParmsMask mask, struct svc_req*) {
    static rpcOnuFlowProfileRes r;
    r = flows().createAndSet(name, info, mask, flowDefaults(), applyFlow, checkFlow);
    return &r;
}

// ---- T-CONT profiles --------------------------------------------------------------------

rpcTContProfileRes* rpc_tcontprofile_create_1_svc(char* name, struct svc_req*) {
    static rpcTContProfileRes r;
    r = tconts().create(name, tcontDefaults());
    return &r;
}

rpcTContProfileRes* rpc_tcontprofile_delete_1_svc(char* name, struct svc_req*) {
    static rpcTContProfileRes r;
    r = tconts().remove(name);
    return &r;
}

rpcTContProfileInfoRes* rpc_tcontprofile_get_1_svc(char* name, struct svc_req*) {
    static rpcTContProfileInfoRes r;
    return infoReply(r, (xdrproc_t)xdr_rpcTContProfileInfoRes, daemon().tconts.get({text(name)}));
}

rpcTContProfileAttachedRes* rpc_tcontprofile_attached_get_1_svc(char* name, struct svc_req*) {
    static rpcTContProfileAttachedRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcTContProfileAttachedRes);
    const auto* p = daemon().tconts.find({text(name)});
    r.status = p != nullptr ? ONUQOS_TCONT_OK : ONUQOS_TCONT_NO_NAME;
    r.attached = p != nullptr && p->attached;
    return &r;
}

rpcTContProfileInfoRes* rpc_tcontprofile_first_get_1_svc(struct svc_req*) {
    static rpcTContProfileInfoRes r;
    return infoReply(r, (xdrproc_t)xdr_rpcTContProfileInfoRes, daemon().tconts.next({""}));
}

rpcTContProfileInfoRes* rpc_tcontprofile_next_get_1_svc(char* name, struct svc_req*) {
    static rpcTContProfileInfoRes r;
    const std::string previous = text(name);
    if (previous.empty()) {
        nodesim::freshReply(r, (xdrproc_t)xdr_rpcTContProfileInfoRes);
        r.status = ONUQOS_TCONT_NO_MORE;
        return &r;
    }
    return infoReply(r, (xdrproc_t)xdr_rpcTContProfileInfoRes, daemon().tconts.next({previous}));
}

rpcTContProfileRes* rpc_tcontprofile_create_and_set_1_svc(char* name, rpcTContProfileInfo info,
                                                           rpcTContProfileParmsMask mask, struct svc_req*) {
    static rpcTContProfileRes r;
    r = tconts().createAndSet(name, info, mask, tcontDefaults(), applyTcont, checkTcont);
    return &r;
}
