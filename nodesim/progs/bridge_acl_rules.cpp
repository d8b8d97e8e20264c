// Bridge daemon: the rules of the access lists, with their conditions and actions. An unknown
// list answers 6, an unknown rule 9, a sequence number no condition has 11, no action 12. An
// add of a field or action code the rule holds replaces that entry in its place, under a new
// sequence number.
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

AclRule* Acl::rule(unsigned number) {
    for (AclRule& r : rules)
        if (r.number == number) return &r;
    return nullptr;
}

namespace {

Acl* aclNamed(const char* name) { return state<Bridge>().acls.find(name ? name : ""); }

// The list's rule, or the status that says which one is missing.
rpcAclResult findRule(const char* name, unsigned number, AclRule*& found) {
    found = nullptr;
    Acl* acl = aclNamed(name);
    if (acl == nullptr) return BRIDGE_ACL_NOT_EXISTS;
    found = acl->rule(number);
    return found != nullptr ? BRIDGE_ACL_OK : BRIDGE_ACL_RULE_NOT_EXISTS;
}

// One rule into a reply record, its arrays owned by the reply until it is freed.
void fillRule(rpcAclRule& out, const AclRule& rule) {
    out.ruleId = rule.number;
    out.permit = rule.accept;
    putText(out.restName, rule.restName);
    if (!rule.conditions.empty()) {
        out.conditions.conditions_val =
            static_cast<rpcAclConditionData*>(std::calloc(rule.conditions.size(), sizeof(rpcAclConditionData)));
        for (const rpcAclConditionData& c : rule.conditions) out.conditions.conditions_val[out.conditions.conditions_len++] = c;
    }
    if (!rule.actions.empty()) {
        out.actions.actions_val =
            static_cast<rpcAclActionData*>(std::calloc(rule.actions.size(), sizeof(rpcAclActionData)));
        for (const rpcAclActionData& a : rule.actions) out.actions.actions_val[out.actions.actions_len++] = a;
    }
}

// An entry of the code the rule holds is replaced in its place; another is appended.
template <class T, class Same>
void addOrReplace(std::vector<T>& entries, const T& entry, Same same) {
    for (T& held : entries) {
        if (!same(held)) continue;
        held = entry;
        return;
    }
    entries.push_back(entry);
}

}  // namespace
}  // namespace nodesim

// The new rule takes the list's next number; the two numbers of the call are not kept.
rpcResultAclNumber* rpc_acl_create_rule_1_svc(char* name, bool_t accept, u_int, u_int, struct svc_req*) {
    static rpcResultAclNumber r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclNumber);
    nodesim::Acl* acl = nodesim::aclNamed(name);
    if (acl == nullptr) {
        r.result = BRIDGE_ACL_NOT_EXISTS;
        return &r;
    }
    nodesim::AclRule rule;
    rule.number = acl->nextRule++;
    rule.accept = accept != 0;
    acl->rules.push_back(rule);
    r.number = rule.number;
    r.result = BRIDGE_ACL_OK;
    return &r;
}

rpcAclResult* rpc_acl_delete_rule_by_id_1_svc(char* name, u_int number, struct svc_req*) {
    static rpcAclResult r;
    nodesim::Acl* acl = nodesim::aclNamed(name);
    if (acl == nullptr) {
        r = BRIDGE_ACL_NOT_EXISTS;
        return &r;
    }
    r = BRIDGE_ACL_RULE_NOT_EXISTS;
    for (auto it = acl->rules.begin(); it != acl->rules.end(); ++it) {
        if (it->number != number) continue;
        acl->rules.erase(it);
        r = BRIDGE_ACL_OK;
        break;
    }
    return &r;
}

rpcAclResult* rpc_acl_add_condition_1_svc(char* name, u_int number, rpcAclConditionData condition, struct svc_req*) {
    static rpcAclResult r;
    nodesim::AclRule* rule = nullptr;
    r = nodesim::findRule(name, number, rule);
    if (rule != nullptr) {
        condition.seqNumber = rule->nextSequence++;
        nodesim::addOrReplace(rule->conditions, condition, [&](const rpcAclConditionData& held) {
            return held.condition.fieldCode == condition.condition.fieldCode;
        });
    }
    return &r;
}

rpcAclResult* rpc_acl_del_condition_1_svc(char* name, u_int number, u_int sequence, struct svc_req*) {
    static rpcAclResult r;
    nodesim::AclRule* rule = nullptr;
    r = nodesim::findRule(name, number, rule);
    if (rule == nullptr) return &r;
    r = BRIDGE_ACL_CONDITION_NOT_EXISTS;
    for (auto it = rule->conditions.begin(); it != rule->conditions.end(); ++it) {
        if (it->seqNumber != sequence) continue;
        rule->conditions.erase(it);
        r = BRIDGE_ACL_OK;
        break;
    }
    return &r;
}

rpcAclResult* rpc_acl_add_action_1_svc(char* name, u_int number, rpcAclActionData action, struct svc_req*) {
    static rpcAclResult r;
    nodesim::AclRule* rule = nullptr;
    r = nodesim::findRule(name, number, rule);
    if (rule != nullptr) {
        action.seqNumber = rule->nextSequence++;
        nodesim::addOrReplace(rule->actions, action, [&](const rpcAclActionData& held) {
            return held.action.action == action.action.action;
        });
    }
    return &r;
}

rpcAclResult* rpc_acl_del_action_1_svc(char* name, u_int number, u_int sequence, struct svc_req*) {
    static rpcAclResult r;
    nodesim::AclRule* rule = nullptr;
    r = nodesim::findRule(name, number, rule);
    if (rule == nullptr) return &r;
    r = BRIDGE_ACL_ACTION_NOT_EXISTS;
    for (auto it = rule->actions.begin(); it != rule->actions.end(); ++it) {
        if (it->seqNumber != sequence) continue;
        rule->actions.erase(it);
        r = BRIDGE_ACL_OK;
        break;
    }
    return &r;
}

rpcResultAclRule* rpc_acl_get_rule_1_svc(char* name, u_int number, struct svc_req*) {
    static rpcResultAclRule r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclRule);
    nodesim::AclRule* rule = nullptr;
    r.result = nodesim::findRule(name, number, rule);
    if (rule != nullptr) nodesim::fillRule(r.rule, *rule);
    return &r;
}

rpcResultAclRulesList* rpc_acl_get_rules_1_svc(char* name, struct svc_req*) {
    static rpcResultAclRulesList r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclRulesList);
    nodesim::Acl* acl = nodesim::aclNamed(name);
    if (acl == nullptr) {
        r.result = BRIDGE_ACL_NOT_EXISTS;
        return &r;
    }
    if (!acl->rules.empty())
        r.rules.rules_val = static_cast<rpcAclRule*>(std::calloc(acl->rules.size(), sizeof(rpcAclRule)));
    for (const nodesim::AclRule& rule : acl->rules) nodesim::fillRule(r.rules.rules_val[r.rules.rules_len++], rule);
    r.result = BRIDGE_ACL_OK;
    return &r;
}
