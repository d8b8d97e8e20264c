// VELMARON-MSAN-MIB: the rules of the bridge daemon's IP ACLs (types 1 to 3, named by their
// number) on the rule frame, each rule one flat entry keyed by the ACL's number and the rule's.
//
//   msanIpAclRuleTable/msanIpAclRuleEntry[=<acl>[,<rule>]][/<leaf>]
//
// Beside the VLAN leaves: MAC, IPv6 and CoS conditions. PATCH replaces a stored condition of
// the same code (putting it back when the new one is refused) and merges a half-given pair with
// the stored values as it reads the body.
#pragma once

#include <string>

#include <rpc/rpc.h>

#include "aclVlanLeaves.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

struct msanIpAclRules : msanAclRules<msanIpAclRules>, aclRule::IpLists<msanIpAclRules> {
    static constexpr const char* kTableName = "msanIpAclRuleTable";
    static constexpr const char* kEntryName = "msanIpAclRuleEntry";
    static constexpr const char* kDisplayName = "IP ACL Rule";
    static constexpr const char* kListKey = "msanIpAclIndex";
    static constexpr const char* kRuleKey = "msanIpAclRuleIndex";
    static constexpr const char* kRemoveSVlan = "msanIpAclRuleRemoveSVlanId";
    static constexpr msanAclPair kAssignS = {"msanIpAclRuleAssignSVlanId", "S VLAN ID", "msanIpAclRuleAssignSPcp",
                                             "S VLAN PCP"};
    static constexpr msanAclPair kAssignC = {"msanIpAclRuleAssignCVlanId", "C VLAN ID", "msanIpAclRuleAssignCPcp",
                                             "C VLAN PCP"};
    static constexpr const char* kSVlan = "msanIpAclRuleSVlanId";
    static constexpr const char* kCVlan = "msanIpAclRuleCVlanId";
    static constexpr msanAclPair kSRange = {"msanIpAclRuleSVlanIdRangeStart", "S VLAN Range Start",
                                            "msanIpAclRuleSVlanIdRangeEnd", "S VLAN Range End"};
    static constexpr msanAclPair kCRange = {"msanIpAclRuleCVlanIdRangeStart", "C VLAN Range Start",
                                            "msanIpAclRuleCVlanIdRangeEnd", "C VLAN Range End"};
    // Pairs merged with the stored rule as the body is read; a condition replaces the stored
    // one of its code; a stored PCP of 255 is shown.
    static constexpr bool kMergesWhenRead = true;
    static constexpr bool kReplacesCondition = true;
    static constexpr bool kHidesPcp255 = false;

    // The MAC, IPv6 and CoS conditions, and their leaves.
    static void renderOther(const rpcAclCondition& c, aclRule::Render& out);
    static constexpr const char* kOtherLeaves[] = {
        "msanIpAclRuleSrcMacAddr",     "msanIpAclRuleSrcMacMask",
        "msanIpAclRuleDestMacAddr",    "msanIpAclRuleDestMacMask",
        "msanIpAclRuleSrcIpv6Address", "msanIpAclRuleSrcIpv6AddressMaskLen",
        "msanIpAclRuleDestIpv6Address", "msanIpAclRuleDestIpv6AddressMaskLen",
        "msanIpAclRuleCos",            "msanIpAclRuleCos2"};
    static int readMembers(aclRule::Reader& in, aclRule::Data& data);
};

class msanIpAclRuleTable {
public:
    static constexpr const char* sHxModuleName = "msanIpAclRuleTable";
    using msanIpAclRuleEntry = aclRule::Entry<msanIpAclRules>;
    static hxResult_t msanIpAclRuleTable_(uriParameters p, request_rec* r);
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
