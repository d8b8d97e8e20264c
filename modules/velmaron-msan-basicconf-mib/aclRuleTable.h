// The rules of the IP and MAC access lists of VELMARON-MSAN-BASICCONF-MIB, kept by the bridge
// daemon as an accept flag, a list of conditions and a list of actions.
//
// One entry class serves both tables, keyed by the list's name and the rule's number; each
// table's parameter set gives its names, the lists it walks and its condition leaves. GET shows
// one rule, or walks the lists and the rules of each: the accept flag, then the rule's actions
// and conditions in the bridge's order as leaves. POST creates a rule for each body entry (the
// bridge numbers it) and adds its actions and conditions to it; a rule the request created and
// could not complete is removed again. DELETE removes one rule by its key. PATCH is not served.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "aclRuleRecords.h"
#include "agentNetworkConfigGroup.h"
#include "bridge.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

using aclRuleItem = aclRule::Item;
using aclRuleData = aclRule::Data;
using aclRuleReader = aclRule::Reader;

// IP rules: lists of types 1 to 3, named by their number.
struct aclIpRules {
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
    // The walk's lists: every list of the bridge, of the IP types.
    static rpcResultAclInfoList* readLists(CLIENT* c);
    static bool walks(rpcAclType type);
    // The list's key leaf: its number (GET), or the number that names it (bodies).
    static void renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a);
    static int readList(aclRuleReader& in, std::string& name);
    // One condition's leaves; 20 for a field above the known ones.
    static int renderCondition(const rpcAclCondition& c, const std::function<bool(const char*)>& wanted,
                               rapidjson::Value& out, hxNode::Allocator& a);
    static int readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items);
};

// MAC rules: lists of type 0, named freely.
struct aclMacRules {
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
    // The walk's lists: the bridge's MAC lists.
    static rpcResultAclInfoList* readLists(CLIENT* c);
    static bool walks(rpcAclType type);
    static void renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a);
    static int readList(aclRuleReader& in, std::string& name);
    static int renderCondition(const rpcAclCondition& c, const std::function<bool(const char*)>& wanted,
                               rapidjson::Value& out, hxNode::Allocator& a);
    static int readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items);
};

template <class P>
class aclRuleEntryOf : public hxNode::Mib<aclRuleEntryOf<P>> {
    using Base = hxNode::Mib<aclRuleEntryOf<P>>;

public:
    static constexpr const char* sHxModuleName = P::kDisplayName;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = P::kEntryName;
    static constexpr const char* kKeyName = P::kListKey;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, P::kTableName};
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Nested;
    static constexpr int kEndCode = 180;
    static constexpr int kNotFoundCode = 182;
    static constexpr int kMissingKeyCode = 184;
    // A query walks, kept to the URL's list and rule.
    static constexpr bool kQueryReadsKeyEntry = false;

    using st_BllData = aclRuleData;
    using st_Rule = aclRuleItem;

    static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();

    static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
    static hxResult_t _getNextOuter(const hxNode::Key& previous, hxNode::Key& next);
    static hxResult_t _getNextInner(const hxNode::Key& previous, hxNode::Key& next);
    static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& entry);

    // POST: a single entry under the URL's key, or the entries under the entry name.
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& multiple);
    static hxResult_t _createNew(std::vector<st_BllData>& entries);
    static hxResult_t _setValues(std::vector<st_BllData>& entries);
    static hxResult_t set_condition(const std::string& name, unsigned rule, const st_Rule& item);
    static hxResult_t set_action(const std::string& name, unsigned rule, const st_Rule& item);
    static hxResult_t del_condition(const std::string& name, unsigned rule, unsigned sequence);
    // The sequence number of the rule's condition of that field; found false when it has none.
    static hxResult_t _getConditionSeqNo(const std::string& name, unsigned rule, rpcAclFieldCode field,
                                         unsigned& sequence, bool& found);

    // DELETE by key only: the list (184) and the rule (188).
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    static hxResult_t _delete(const hxNode::Key& key);

    static CLIENT* rpcVxbridgeRoutine();

private:
    using Lookups = aclRule::Lookups<aclRuleEntryOf<P>, P>;
    static hxResult_t parseEntry(rapidjson::Value& object, hxResult_t& res, st_BllData& data);
    // Removes the rules of entries [from, to) again, which were created and not completed.
    static void removeIncomplete(const std::vector<st_BllData>& entries, size_t from, size_t to, hxResult_t& res);
    static hxResult_t step(const char* detail);
};

class aclRuleTable {
public:
    static constexpr const char* sHxModuleName = "aclRuleTable";
    using aclRuleEntry = aclRuleEntryOf<aclIpRules>;
    static hxResult_t aclRuleTable_(uriParameters p, request_rec* r);
};

class aclMacRuleTable {
public:
    static constexpr const char* sHxModuleName = "aclMacRuleTable";
    using aclMacRuleEntry = aclRuleEntryOf<aclMacRules>;
    static hxResult_t aclMacRuleTable_(uriParameters p, request_rec* r);
};

extern template class aclRuleEntryOf<aclIpRules>;
extern template class aclRuleEntryOf<aclMacRules>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
