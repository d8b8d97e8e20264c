// Bridge daemon: the access lists made by REST name, their rules made by REST name, the hit
// counters and the statistics notification interval (the rules' conditions:
// bridge_acl_rules.cpp).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {
namespace {

void putCounter(rpcCounter64& out, uint64_t value) {
    out.high = static_cast<unsigned long>(value >> 32);
    out.low = static_cast<unsigned long>(value & 0xFFFFFFFFu);
}

// REST names fill the record's 65 characters at most.
constexpr size_t kMaxRestName = 65;

// The first list with that REST name; an empty name names none (the lists made otherwise have it).
Acl* byRestName(const char* name) {
    const std::string rest = name ? name : "";
    if (rest.empty()) return nullptr;
    return state<Bridge>().acls.findIf([&](const Acl& acl) { return acl.restName == rest; });
}

// The backend name of a list made by REST name: "rest" and the smallest number from 1 that no
// list's name has.
std::string freeBackendName() {
    auto& acls = state<Bridge>().acls;
    for (unsigned n = 1;; ++n) {
        std::string name = "rest" + std::to_string(n);
        if (acls.find(name) == nullptr) return name;
    }
}

}  // namespace
}  // namespace nodesim

// The counters of one attachment, or with interface -1 those of every interface and with
// direction 2 those of both directions. A list no list has reports no counters (the reply has
// no outcome field). The trailing number is not looked at.
rpcAclCounterDetailsResult* rpc_acl_get_counter_details_1_svc(char* name, int interfaceId,
                                                               rpcVxbridgeDirection direction, u_int,
                                                               struct svc_req*) {
    static rpcAclCounterDetailsResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcAclCounterDetailsResult);
    const nodesim::Acl* acl = nodesim::state<nodesim::Bridge>().acls.find(name ? name : "");
    if (acl == nullptr || acl->counters.empty()) return &r;
    r.details.details_val = static_cast<rpcAclrpcAclCounterDetail*>(
        std::calloc(acl->counters.size(), sizeof(rpcAclrpcAclCounterDetail)));
    for (const nodesim::AclCounter& c : acl->counters) {
        if (interfaceId != -1 && c.interfaceId != interfaceId) continue;
        if (direction != BRIDGE_DIRECTION_BOTH && c.direction != direction) continue;
        rpcAclrpcAclCounterDetail& d = r.details.details_val[r.details.details_len++];
        nodesim::putText(d.name, acl->name);
        d.ruleId = c.ruleId;
        d.value = c.interfaceId;
        d.direction = c.direction;
        nodesim::putCounter(d.packets, c.packets);
        nodesim::putCounter(d.octets, c.octets);
    }
    return &r;
}

rpcResultAclInterval* rpc_acl_get_statistics_notification_interval_1_svc(struct svc_req*) {
    static rpcResultAclInterval r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclInterval);
    const nodesim::AclStatisticsInterval& s = nodesim::state<nodesim::Bridge>().aclInterval;
    r.result = s.getStatus;
    if (s.getStatus == BRIDGE_ACL_OK) r.interval = s.interval;
    return &r;
}

// Any value is taken: its unit and range are the daemon's own.
rpcAclResult* rpc_acl_set_statistics_notification_interval_1_svc(u_int interval, struct svc_req*) {
    static rpcAclResult r;
    nodesim::AclStatisticsInterval& s = nodesim::state<nodesim::Bridge>().aclInterval;
    r = s.setStatus;
    if (s.setStatus == BRIDGE_ACL_OK) s.interval = interval;
    return &r;
}

// ---- lists and rules by REST name ----

// 1 for a REST name a list has, 14 for one longer than the record holds, 15 for an empty one.
rpcAclResult* rpc_acl_create_rest_1_svc(char* name, struct svc_req*) {
    static rpcAclResult r;
    const std::string rest = name ? name : "";
    if (rest.empty()) r = BRIDGE_ACL_NAME_WRONG_SYMBOL;
    else if (rest.size() > nodesim::kMaxRestName) r = BRIDGE_ACL_NAME_TOO_LONG;
    else if (nodesim::byRestName(name) != nullptr) r = BRIDGE_ACL_EXISTS;
    else {
        nodesim::Acl acl;
        acl.name = nodesim::freeBackendName();
        acl.restName = rest;
        r = nodesim::state<nodesim::Bridge>().acls.create(acl).code;
    }
    return &r;
}

// 6 for a REST name no list has.
rpcResultAclNameType* rpc_acl_get_name_by_namer_rest_1_svc(char* name, struct svc_req*) {
    static rpcResultAclNameType r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclNameType);
    const nodesim::Acl* acl = nodesim::byRestName(name);
    r.result = acl != nullptr ? BRIDGE_ACL_OK : BRIDGE_ACL_NOT_EXISTS;
    if (acl != nullptr) {
        nodesim::putText(r.name, acl->name);
        r.type = acl->type;
    }
    return &r;
}

// The new rule takes the list's next number; 6 for a list no REST name names, 14 for a rule
// name longer than the record holds. The two numbers of the call are not kept.
rpcResultAclNumber* rpc_acl_create_rule_rest_1_svc(char* aclName, char* ruleName, bool_t permit, u_int, u_int,
                                                  struct svc_req*) {
    static rpcResultAclNumber r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclNumber);
    nodesim::Acl* acl = nodesim::byRestName(aclName);
    const std::string rest = ruleName ? ruleName : "";
    if (acl == nullptr) {
        r.result = BRIDGE_ACL_NOT_EXISTS;
    } else if (rest.size() > nodesim::kMaxRestName) {
        r.result = BRIDGE_ACL_NAME_TOO_LONG;
    } else {
        nodesim::AclRule rule;
        rule.number = acl->nextRule++;
        rule.accept = permit != 0;
        rule.restName = rest;
        acl->rules.push_back(rule);
        r.number = rule.number;
        r.result = BRIDGE_ACL_OK;
    }
    return &r;
}
