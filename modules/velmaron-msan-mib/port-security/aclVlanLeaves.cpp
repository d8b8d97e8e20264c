// The readers of the VLAN leaves both ACL rule tables of VELMARON-MSAN-MIB share.
#include "aclVlanLeaves.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using aclRule::kAnyUnsigned;

int readAssign(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned code, bool merge) {
    long vlan = 0, pcp = 0;
    // bounded answers 1 for a refused value and 2 for an absent member. A refusal is passed up at
    // once, before the second member is read.
    const int v = in.bounded(pair.first, kAnyUnsigned, vlan, pair.firstLabel);
    if (v == 1) return 1;
    const int p = in.bounded(pair.second, 255, pcp, pair.secondLabel);
    if (p == 1) return 1;
    // Neither member given: no item is added and the read still succeeds.
    if (v == 2 && p == 2) return 0;
    aclRule::Item item = aclRule::actionItem(code);
    // Bit 1 marks the VLAN ID as given and bit 2 the PCP. For example, a body with only the PCP
    // gives 2.
    item.given = (v == 0 ? 1u : 0u) | (p == 0 ? 2u : 0u);
    const rpcAclActionData* stored = merge ? data.storedAction(code) : nullptr;
    rpcAclAction& act = item.act.action;
    // Each field takes the body's value first, then the stored action's when merging, then 0.
    // Merging with a stored VLAN of 100 and only PCP 5 given yields VLAN 100, PCP 5.
    act.vlanId = v == 0 ? static_cast<unsigned>(vlan) : stored != nullptr ? stored->action.vlanId : 0;
    act.priority = p == 0 ? static_cast<unsigned char>(pcp) : stored != nullptr ? stored->action.priority : 0;
    data.items.push_back(item);
    return 0;
}

int readRange(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field, bool merge,
              const char* group) {
    long first = 0, last = 0;
    const int f = in.bounded(pair.first, kAnyUnsigned, first, pair.firstLabel);
    if (f == 1) return 1;
    const int l = in.bounded(pair.second, kAnyUnsigned, last, pair.secondLabel);
    if (l == 1) return 1;
    if (f == 2 && l == 2) return 0;
    // Without merging, both bounds must come together. A lone start or end fails with 189 naming
    // the group.
    if (!merge && (f == 2 || l == 2)) return in.fail(189, group);
    aclRule::Item item = aclRule::conditionItem(field);
    const rpcAclConditionData* stored = merge ? data.storedCondition(field) : nullptr;
    rpcAclVidRange& range = item.condition.condition.rpcAclCondition_u.vidRange;
    // The same fallback as for an assignment: the given bound, else the stored range's bound when
    // merging, else 0.
    range.first = f == 0 ? static_cast<unsigned>(first) : stored != nullptr ? stored->condition.rpcAclCondition_u.vidRange.first : 0;
    range.last = l == 0 ? static_cast<unsigned>(last) : stored != nullptr ? stored->condition.rpcAclCondition_u.vidRange.last : 0;
    data.items.push_back(item);
    return 0;
}

int readRemoval(aclRule::Reader& in, aclRule::Data& data, const char* name, bool removable) {
    long remove = 0;
    const int answer = in.number(name, remove);
    // An absent member and a refused value both return here without adding an item.
    if (answer != 0) return answer;
    aclRule::Item item = aclRule::actionItem(BRIDGE_ACL_ACTION_REMOVE_SVLAN);
    item.act.action.vlanId = 1;
    // Without removable, values other than 1 add nothing.
    if (remove == 1) {
        data.items.push_back(item);
    } else if (removable) {
        // 2 removes the stored action, anything else is no value.
        if (remove != 2) return in.fail(192, name);
        item.remove = true;
        data.items.push_back(item);
    }
    return 0;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
