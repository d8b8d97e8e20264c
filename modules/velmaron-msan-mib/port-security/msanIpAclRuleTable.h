// VELMARON-MSAN-MIB: the rules of the bridge daemon's IP and MAC ACLs, each rule one flat entry
// keyed by the ACL's name and the rule's index.
//
//   msanIpAclRuleTable/msanIpAclRuleEntry[=<acl>[,<rule>]][/<leaf>]
//   msanMacAclRuleTable/msanMacAclRuleEntry[=<acl>[,<rule>]][/<leaf>]
//
// One entry class serves both tables; each table's parameter set gives its names and the leaves
// it shows and writes. GET shows one rule, or walks the ACLs of the table's types and the rules
// of each; the leaves follow the rule's actions, then its conditions, in the daemon's order.
// PATCH adds actions and conditions to rules that exist: the IP table replaces a stored
// condition of the same code (putting it back when the new one is refused) and merges a
// half-given pair with the stored values as it reads the body; the MAC table merges a
// half-given VLAN assignment when it applies it and can remove the S VLAN removal action.
// Every entry of a body is read and checked before the first change.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "../../velmaron-msan-basicconf-mib/aclRuleRecords.h"
#include "bridge.h"
#include "hxNodeMib.h"
#include "hxNodeReplace.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

// The two members of an action or condition that the body may give together, with their labels
// (empty: the member names itself).
struct msanAclPair {
    const char* first;
    const char* firstLabel;
    const char* second;
    const char* secondLabel;
};

// IP ACL rules: ACLs of types 1 to 3, named by their number.
struct msanIpAclRules {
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
    // MAC, IPv6 and CoS conditions; pairs merged with the stored rule as the body is read; a
    // condition replaces the stored one of its code; a stored PCP of 255 is shown.
    static constexpr bool kIpLeaves = true;
    static constexpr bool kMergesWhenRead = true;
    static constexpr bool kReplacesCondition = true;
    static constexpr bool kHidesPcp255 = false;

    static rpcResultAclInfoList* readLists(CLIENT* c);
    static bool walks(rpcAclType type);
    // The ACL's key leaf: its number (GET: 20 when the digits do not fit), or the number that
    // names it (bodies).
    static bool renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a);
    static int readList(aclRule::Reader& in, std::string& name);
};

// MAC ACL rules: ACLs of type 0, named freely.
struct msanMacAclRules {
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
    static constexpr bool kIpLeaves = false;
    static constexpr bool kMergesWhenRead = false;
    static constexpr bool kReplacesCondition = false;
    static constexpr bool kHidesPcp255 = true;

    static rpcResultAclInfoList* readLists(CLIENT* c);
    static bool walks(rpcAclType type);
    static bool renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a);
    static int readList(aclRule::Reader& in, std::string& name);
};

template <class P>
class msanAclRuleEntryOf : public hxNode::Mib<msanAclRuleEntryOf<P>> {
    using Base = hxNode::Mib<msanAclRuleEntryOf<P>>;

public:
    static constexpr const char* sHxModuleName = P::kDisplayName;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = P::kEntryName;
    static constexpr const char* kKeyName = P::kListKey;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", P::kTableName};
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Nested;
    static constexpr int kEndCode = 180;
    static constexpr int kNotFoundCode = 182;
    // A query walks, kept to the URL's ACL and rule.
    static constexpr bool kQueryReadsKeyEntry = false;

    using st_BllData = aclRule::Data;
    using st_Rule = aclRule::Item;

    static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
    static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
    static hxResult_t _getNextOuter(const hxNode::Key& previous, hxNode::Key& next);
    static hxResult_t _getNextInner(const hxNode::Key& previous, hxNode::Key& next);
    static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& entry);

    // PATCH: one object under the URL's whole key, or the entries under the entry name.
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& isArray,
                                const hxNode::Key& urlKey, const st_BllData& urlRule);
    static hxResult_t _setValues(std::vector<st_BllData>& entries);
    static hxResult_t set_condition(const std::string& name, unsigned rule, const rpcAclConditionData& condition);
    static hxResult_t set_action(const std::string& name, unsigned rule, const rpcAclActionData& action);
    static hxResult_t del_condition(const std::string& name, unsigned rule, unsigned sequence);
    static hxResult_t del_action(const std::string& name, unsigned rule);
    // The rule's stored condition of that field (the first), found false when it has none.
    static hxResult_t _getConditionSeqNo(const std::string& name, unsigned rule, rpcAclFieldCode field,
                                         rpcAclConditionData& stored, bool& found);

    static CLIENT* rpcVxbridgeRoutine();

private:
    using Lookups = aclRule::Lookups<msanAclRuleEntryOf<P>, P>;
    static hxNode::RemoveAndAdd& replacement();
    static int readEntry(aclRule::Reader& in, st_BllData& data);
    static hxResult_t applyItem(const st_BllData& entry, const st_Rule& item);
};

class msanIpAclRuleTable {
public:
    static constexpr const char* sHxModuleName = "msanIpAclRuleTable";
    using msanIpAclRuleEntry = msanAclRuleEntryOf<msanIpAclRules>;
    static hxResult_t msanIpAclRuleTable_(uriParameters p, request_rec* r);
};

class msanMacAclRuleTable {
public:
    static constexpr const char* sHxModuleName = "msanMacAclRuleTable";
    using msanMacAclRuleEntry = msanAclRuleEntryOf<msanMacAclRules>;
    static hxResult_t msanMacAclRuleTable_(uriParameters p, request_rec* r);
};

extern template class msanAclRuleEntryOf<msanIpAclRules>;
extern template class msanAclRuleEntryOf<msanMacAclRules>;

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
