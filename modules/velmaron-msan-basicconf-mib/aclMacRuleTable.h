// The rules of the MAC access lists of VELMARON-MSAN-BASICCONF-MIB (lists of type 0, named
// freely) on the rule frame (aclRuleFrame.h), keyed by the list's name and the rule's number:
// the accept flag, the actions, then the MAC conditions.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "aclRuleActions.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

struct aclMacRules : aclRuleActions<aclMacRules>, aclRule::MacLists<aclMacRules> {
    static constexpr const char* kTableName = "aclMacRuleTable";
    static constexpr const char* kEntryName = "aclMacRuleEntry";
    static constexpr const char* kDisplayName = "ACL MAC Rule";
    static constexpr const char* kListKey = "aclMacName";
    static constexpr const char* kRuleKey = "aclMacRuleIndex";
    static constexpr const char* kAction = "aclMacRuleAction";
    static constexpr const char* kLogging = "aclMacRuleLogging";
    static constexpr const char* kRedirect = "aclMacRuleRedirectIntf";
    static constexpr const char* kMirror = "aclMacRuleMirrorIntf";
    static constexpr bool kRuleInUrl = true;
    static constexpr bool kReplacesCondition = false;
    // The condition leaves renderCondition shows.
    static constexpr const char* kConditionLeaves[] = {
        "aclMacRuleMatchEvery",  "aclMacRuleSrcMacAddr", "aclMacRuleSrcMacMask",
        "aclMacRuleDestMacAddr", "aclMacRuleDestMacMask", "aclMacRuleEtypeKey",
        "aclMacRuleEtypeValue",  "aclMacRuleCos",         "aclMacRuleCos2"};
    // One condition's leaves (fields without a leaf here are passed over).
    static void renderCondition(const rpcAclCondition& c, aclRule::Render& out);
    static int readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items);
};

class aclMacRuleTable {
public:
    static constexpr const char* sHxModuleName = "aclMacRuleTable";
    using aclMacRuleEntry = aclRule::Entry<aclMacRules>;
    static hxResult_t aclMacRuleTable_(uriParameters p, request_rec* r);
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
