// What the access list rule tests share: bridge records to seed, and the bridge's rule calls
// and rules as text.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bridge.h"
#include "progs/bridge_state.h"
#include "sim.h"

namespace acl_rules {

// Builds a condition record from a field code and a sequence number. The optional fill callback
// sets whichever union member matches the field; without a callback the value stays as `c{}`
// zeroed it.
inline rpcAclConditionData condition(unsigned field, unsigned sequence, const std::function<void(rpcAclCondition&)>& fill = {}) {
    rpcAclConditionData c{};
    c.condition.fieldCode = static_cast<rpcAclFieldCode>(field);
    if (fill) fill(c.condition);
    c.seqNumber = sequence;
    return c;
}
// Sets the ipv4 member. describe prints it as eight hex digits each for address and mask, so
// address 0x0a000001 with mask 0xffffff00 shows as "0a000001/ffffff00".
inline rpcAclConditionData ipv4(unsigned field, unsigned address, unsigned mask, unsigned sequence) {
    return condition(field, sequence, [&](rpcAclCondition& c) {
        c.rpcAclCondition_u.ipv4.address = address;
        c.rpcAclCondition_u.ipv4.mask = mask;
    });
}
// Stores v in the generic value member, which describe prints for every field code that has no
// named case of its own.
inline rpcAclConditionData value(unsigned field, unsigned v, unsigned sequence) {
    return condition(field, sequence, [&](rpcAclCondition& c) { c.rpcAclCondition_u.value = v; });
}
// describe shows this range as "low-high", for example "80-443".
inline rpcAclConditionData ports(unsigned field, unsigned low, unsigned high, unsigned sequence) {
    return condition(field, sequence, [&](rpcAclCondition& c) {
        c.rpcAclCondition_u.portRange.lower = low;
        c.rpcAclCondition_u.portRange.upper = high;
    });
}
// Vlan and priority stay zero from `a{}`, so held prints such an action as only code/interface.
inline rpcAclActionData action(unsigned code, unsigned interface, unsigned sequence) {
    rpcAclActionData a{};
    a.action.action = static_cast<rpcAclActionCode>(code);
    a.action.intfId = interface;
    a.seqNumber = sequence;
    return a;
}
// The interface is fixed at 0. Because vlan or pcp is usually nonzero here, held appends
// "/vlan/pcp" to this action.
inline rpcAclActionData assign(unsigned code, unsigned vlan, unsigned char pcp, unsigned sequence) {
    rpcAclActionData a = action(code, 0, sequence);
    a.action.vlanId = vlan;
    a.action.priority = pcp;
    return a;
}
// describe shows this range as "first..last", for example "100..200".
inline rpcAclConditionData vids(unsigned field, unsigned first, unsigned last, unsigned sequence) {
    return condition(field, sequence, [&](rpcAclCondition& c) {
        c.rpcAclCondition_u.vidRange.first = first;
        c.rpcAclCondition_u.vidRange.last = last;
    });
}
// nextSequence is set to 20 whatever sequence numbers the given actions and conditions already
// carry.
inline nodesim::AclRule rule(unsigned number, bool accept, std::vector<rpcAclActionData> actions,
                      std::vector<rpcAclConditionData> conditions) {
    nodesim::AclRule r;
    r.number = number;
    r.accept = accept;
    r.actions = std::move(actions);
    r.conditions = std::move(conditions);
    r.nextSequence = 20;
    return r;
}
// next is stored as nextRule unchanged; it is not derived from the numbers of the rules passed in.
inline nodesim::Acl list(const std::string& name, rpcAclType type, std::vector<nodesim::AclRule> rules, unsigned next) {
    nodesim::Acl a;
    a.name = name;
    a.type = type;
    a.rules = std::move(rules);
    a.nextRule = next;
    return a;
}

// A condition as the call log shows it: field, then its value.
inline std::string describe(const rpcAclCondition& c) {
    const auto& v = c.rpcAclCondition_u;
    // The buffer starts empty, so a case that writes nothing leaves the result as just "field N"
    // with no trailing space.
    char text[96] = "";
    switch (c.fieldCode) {
    case BRIDGE_ACL_FIELD_SRC_MAC:
    case BRIDGE_ACL_FIELD_DST_MAC:
        // Each MAC and each mask is printed as twelve hex digits with no separators, which fits
        // well within the 96-byte buffer.
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x/%02x%02x%02x%02x%02x%02x", v.mac.mac[0], v.mac.mac[1],
                      v.mac.mac[2], v.mac.mac[3], v.mac.mac[4], v.mac.mac[5], v.mac.mask[0], v.mac.mask[1],
                      v.mac.mask[2], v.mac.mask[3], v.mac.mask[4], v.mac.mask[5]);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV4:
    case BRIDGE_ACL_FIELD_DST_IPV4:
        std::snprintf(text, sizeof text, "%08x/%08x", v.ipv4.address, v.ipv4.mask);
        break;
    case BRIDGE_ACL_FIELD_IPV4_TOS:
        std::snprintf(text, sizeof text, "%u/%u", v.tos.tos, v.tos.mask);
        break;
    case BRIDGE_ACL_FIELD_IPV4_PROTOCOL:
        std::snprintf(text, sizeof text, "%u", v.byteValue);
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_RANGE:
    case BRIDGE_ACL_FIELD_DST_PORT_RANGE:
        std::snprintf(text, sizeof text, "%u-%u", v.portRange.lower, v.portRange.upper);
        break;
    case BRIDGE_ACL_FIELD_SVLAN_RANGE:
    case BRIDGE_ACL_FIELD_CVLAN_RANGE:
        std::snprintf(text, sizeof text, "%u..%u", v.vidRange.first, v.vidRange.last);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV6:
    case BRIDGE_ACL_FIELD_DST_IPV6: {
        // The address's first and last bytes and the mask's one bits.
        unsigned ones = 0;
        // Counts every set bit of the 16-byte mask, whether or not the bits are contiguous; eight
        // 0xff bytes followed by zeros give 64.
        for (unsigned char b : v.ipv6.mask)
            for (int bit = 7; bit >= 0; --bit) ones += (b >> bit) & 1u;
        std::snprintf(text, sizeof text, "%02x..%02x/%u", v.ipv6.address[0], v.ipv6.address[15], ones);
        break;
    }
    // This field carries no value, so nothing is written.
    case BRIDGE_ACL_FIELD_ANY:
        break;
    // Any field code without a named case prints the union's value member as an unsigned number.
    default:
        std::snprintf(text, sizeof text, "%u", v.value);
    }
    // For a source IPv4 condition built by ipv4 above, this yields "field <code>
    // 0a000001/ffffff00".
    return "field " + std::to_string(c.fieldCode) + (text[0] != '\0' ? " " + std::string(text) : "");
}

// One call of the bridge's access list procedures, with its arguments.
inline std::string callText(const nodesim::CallRecord& c) {
    // Each case decodes the recorded arguments with the XDR routine that matches the procedure,
    // then formats them. Procedures not listed here come out as "procedure N".
    switch (c.procedure) {
    case RPC_ACL_GET_ACL_ALL:
        return "lists";
    case RPC_ACL_GET_ACL_BY_TYPE:
        return "lists of type " + std::to_string(*c.decode<rpcAclType>((xdrproc_t)xdr_rpcAclType));
    case RPC_ACL_GET_RULES:
        return "rules " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring));
    case RPC_ACL_GET_RULE: {
        auto a = c.decode<rpc_acl_get_rule_1_argument>((xdrproc_t)xdr_rpc_acl_get_rule_1_argument);
        return "rule " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_ACL_CREATE_RULE: {
        auto a = c.decode<rpc_acl_create_rule_1_argument>((xdrproc_t)xdr_rpc_acl_create_rule_1_argument);
        // arg2 chooses permit or deny, and arg3 and arg4 follow as plain numbers in that order.
        return "create " + std::string(a->arg1) + (a->arg2 ? " permit " : " deny ") + std::to_string(a->arg3) + " " +
               std::to_string(a->arg4);
    }
    case RPC_ACL_DELETE_RULE_BY_ID: {
        auto a = c.decode<rpc_acl_delete_rule_by_id_1_argument>((xdrproc_t)xdr_rpc_acl_delete_rule_by_id_1_argument);
        return "delete " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_ACL_ADD_CONDITION: {
        auto a = c.decode<rpc_acl_add_condition_1_argument>((xdrproc_t)xdr_rpc_acl_add_condition_1_argument);
        return "condition " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + describe(a->arg3.condition) +
               " seq " + std::to_string(a->arg3.seqNumber);
    }
    case RPC_ACL_DEL_CONDITION: {
        auto a = c.decode<rpc_acl_del_condition_1_argument>((xdrproc_t)xdr_rpc_acl_del_condition_1_argument);
        return "remove condition " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " seq " +
               std::to_string(a->arg3);
    }
    case RPC_ACL_ADD_ACTION: {
        auto a = c.decode<rpc_acl_add_action_1_argument>((xdrproc_t)xdr_rpc_acl_add_action_1_argument);
        const rpcAclAction& act = a->arg3.action;
        // Unlike held, this line always prints the vlan and the priority, even when both are zero.
        return "action " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " code " + std::to_string(act.action) +
               " " + std::to_string(act.intfId) + " " + std::to_string(act.vlanId) + " " +
               std::to_string(act.priority) + " seq " + std::to_string(a->arg3.seqNumber);
    }
    case RPC_ACL_DEL_ACTION: {
        auto a = c.decode<rpc_acl_del_action_1_argument>((xdrproc_t)xdr_rpc_acl_del_action_1_argument);
        return "remove action " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " seq " +
               std::to_string(a->arg3);
    }
    default:
        return "procedure " + std::to_string(c.procedure);
    }
}

// The rules a list holds now: "number permit|deny: conditions, actions code/interface[/vlan/pcp]".
inline std::vector<std::string> held(nodesim::Simulator& sim, const std::string& name) {
    // The simulator lock is held for the whole walk over the bridge state and released when the
    // function returns.
    auto lock = sim.lock();
    std::vector<std::string> out;
    const nodesim::Acl* acl = sim.state<nodesim::Bridge>().acls.find(name);
    // An unknown list name gives an empty vector, the same as a list with no rules.
    if (acl == nullptr) return out;
    for (const auto& r : acl->rules) {
        // For example, rule 10, permit, with a port range condition and action code 1 on interface
        // 3 gives "10 permit: field N 80-443, actions 1/3".
        std::string text = std::to_string(r.number) + (r.accept ? " permit:" : " deny:");
        for (const auto& c : r.conditions) text += " " + describe(c.condition) + ",";
        text += " actions";
        for (const auto& a : r.actions) {
            text += " " + std::to_string(a.action.action) + "/" + std::to_string(a.action.intfId);
            // The vlan and pcp are added only when either is nonzero, so plain actions stay
            // "code/interface".
            if (a.action.vlanId != 0 || a.action.priority != 0)
                text += "/" + std::to_string(a.action.vlanId) + "/" + std::to_string(a.action.priority);
        }
        out.push_back(text);
    }
    return out;
}

// A write sent through one leaf of a rule: the rule's URL, the leaf, the body, and the list
// whose rules it changes.
struct LeafWrite {
    std::string entry;
    std::string leaf;
    std::string body;
    std::string list;
};

}  // namespace acl_rules
