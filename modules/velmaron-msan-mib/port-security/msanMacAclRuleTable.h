// VELMARON-MSAN-MIB: the rules of the bridge daemon's MAC ACLs (type 0, named freely) on the rule
// frame, each rule one flat entry keyed by the ACL's name and the rule's index.
//
//   msanMacAclRuleTable/msanMacAclRuleEntry[=<acl>[,<rule>]][/<leaf>]
//
// The VLAN leaves only. PATCH merges a half-given VLAN assignment with the stored one when it
// applies it and can remove the S VLAN removal action; a stored PCP of 255 is not shown.
#pragma once

#include <string>

#include <rpc/rpc.h>

#include "aclVlanLeaves.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

struct msanMacAclRules : msanAclRules<msanMacAclRules>, aclRule::MacLists<msanMacAclRules> {
    static constexpr const char* kTableName = "msanMacAclRuleTable";
    static constexpr const char* kEntryName = "msanMacAclRuleEntry";
    static constexpr const char* kDisplayName = "MAC ACL Rule";
    static constexpr const char* kListKey = "msanMacAclName";
    static constexpr const char* kRuleKey = "msanMacAclRuleIndex";
    static constexpr const char* kRemoveSVlan = "msanMacAclRuleRemoveSVlanId";
    static constexpr msanAclPair kAssignS = {"msanMacAclRuleAssignSVlanId", "", "msanMacAclRuleAssignSPcp", ""};
    static constexpr msanAclPair kAssignC = {"msanMacAclRuleAssignCVlanId", "", "msanMacAclRuleAssignCPcp", ""};
    static constexpr const char* kSVlan = "msanMacAclRuleSVlanId";
    static constexpr const char* kCVlan = "msanMacAclRuleCVlanId";
    static constexpr msanAclPair kSRange = {"msanMacAclRuleSVlanIdRangeStart", "", "msanMacAclRuleSVlanIdRangeEnd", ""};
    static constexpr msanAclPair kCRange = {"msanMacAclRuleCVlanIdRangeStart", "", "msanMacAclRuleCVlanIdRangeEnd", ""};
    static constexpr bool kMergesWhenRead = false;
    static constexpr bool kReplacesCondition = false;
    static constexpr bool kHidesPcp255 = true;

    static int readMembers(aclRule::Reader& in, aclRule::Data& data);
};

class msanMacAclRuleTable {
public:
    static constexpr const char* sHxModuleName = "msanMacAclRuleTable";
    using msanMacAclRuleEntry = aclRule::Entry<msanMacAclRules>;
    static hxResult_t msanMacAclRuleTable_(uriParameters p, request_rec* r);
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
