// The rules of the IP access lists of VELMARON-MSAN-BASICCONF-MIB (lists of types 1 to 3, named
// by their number) on the rule frame (aclRuleFrame.h), keyed by the list's number and the
// rule's: the accept flag, the actions, then the IP conditions.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "aclRuleActions.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

struct aclIpRules : aclRuleActions<aclIpRules>, aclRule::IpLists<aclIpRules> {
    static constexpr const char* kTableName = "aclRuleTable";
    static constexpr const char* kEntryName = "aclRuleEntry";
    static constexpr const char* kDisplayName = "ACL Rule";
    static constexpr const char* kListKey = "aclIndex";
    static constexpr const char* kRuleKey = "aclRuleIndex";
    static constexpr const char* kAction = "aclRuleAction";
    static constexpr const char* kLogging = "aclRuleLogging";
    static constexpr const char* kRedirect = "aclRuleRedirectIntf";
    static constexpr const char* kMirror = "aclRuleMirrorIntf";
    // A single-entry POST needs only the list in the URL; a condition replaces a stored one of
    // its field.
    static constexpr bool kRuleInUrl = false;
    static constexpr bool kReplacesCondition = true;
    // The condition leaves renderCondition shows.
    static constexpr const char* kConditionLeaves[] = {
        "aclRuleMatchEvery",          "aclRuleSrcIpAddress",        "aclRuleSrcIpMask",
        "aclRuleDestIpAddress",       "aclRuleDestIpMask",          "aclRuleIPDSCP",
        "aclRuleIpTosBits",           "aclRuleIpTosMask",           "aclRuleIpPrecedence",
        "aclRuleProtocol",            "aclRuleSrcL4PortRangeStart", "aclRuleSrcL4PortRangeEnd",
        "aclRuleDestL4PortRangeStart", "aclRuleDestL4PortRangeEnd"};
    // One condition's leaves (fields without a leaf here are passed over).
    static void renderCondition(const rpcAclCondition& c, aclRule::Render& out);
    static int readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items);
};

class aclRuleTable {
public:
    static constexpr const char* sHxModuleName = "aclRuleTable";
    using aclRuleEntry = aclRule::Entry<aclIpRules>;
    static hxResult_t aclRuleTable_(uriParameters p, request_rec* r);
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
