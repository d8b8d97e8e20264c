// The MAC ACL rule table of VELMARON-MSAN-MIB: its ACLs and the order of its VLAN leaves.
#include "msanMacAclRuleTable.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// One entry's changes, in the order the rule's leaves are applied.
int msanMacAclRules::readMembers(aclRule::Reader& in, aclRule::Data& data) {
    if (readAssignments(in, data, false) != 0) return 1;
    if (aclRule::readValue(in, kSVlan, aclRule::kAnyUnsigned, BRIDGE_ACL_FIELD_SVLAN_ID, data.items) != 0) return 1;
    if (aclRule::readValue(in, kCVlan, aclRule::kAnyUnsigned, BRIDGE_ACL_FIELD_CVLAN_ID, data.items) != 0) return 1;
    return readRanges(in, data);
}

hxResult_t msanMacAclRuleTable::msanMacAclRuleTable_(uriParameters p, request_rec* r) {
    return msanMacAclRuleEntry::listLevel(p, r);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
