// The entry class of every access list rule table of both MIB modules: the bridge daemon keeps a
// rule as an accept flag, a list of conditions and a list of actions, keyed by the list's name
// and the rule's number.
//
// GET shows one rule, or walks the table's lists and the rules of each: the key, then the
// rule's actions and conditions in the bridge's order as the table's leaves. A body is one
// object under the URL's key, or the entries under the entry name; every entry is read and
// checked before the bridge is asked anything. POST creates a rule for each entry (the bridge
// numbers it) and adds its actions and conditions; a rule the request created and could not
// complete is removed again. PATCH adds actions and conditions to rules that exist. DELETE
// removes one rule by its key.
//
// A table states its variation points in its parameter set P:
//   names       kTableName, kEntryName, kDisplayName, kListKey, kRuleKey, kModuleMember, kModuleName
//   codes       kMethods (GET with POST and DELETE, or with PATCH), kListKeyCode, kRuleKeyCode (a
//               key part missing), kMissingKeyCode, kRuleMax (the largest rule number a body gives)
//   lists       readLists(CLIENT*), walks(type): the lists the GET walks; renderList (false: 20
//               naming the list's key), readList: the list's key leaf (IpLists or MacLists below)
//   leaves      renderHead(data, out) before the actions; renderAction(action, out, res) (false:
//               res answers); renderCondition(condition, out); readMembers(in, data) after the key
//               (1: the reader's result answers); shownLeaves(): every leaf those render besides
//               the key's, whether a rule holds it or not
//   writes      kNamesSteps (a daemon call's result names its step), kReplacesCondition (a
//               condition replaces the stored one of its code), kRestoresCondition (and puts it
//               back when the new one is refused)
//   POST        kRuleInUrl (a single entry needs the rule's number in the URL too)
//   PATCH       kMergesWhenRead (an entry's half-given pairs take the stored rule's values as the
//               body is read; else the URL's rule is the entry's), kRemoveSVlan (the leaf that
//               removes the S VLAN removal action)
#pragma once

#include <syslog.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "aclRuleRecords.h"
#include "bridge.h"
#include "hxBll.h"
#include "hxNodeMib.h"
#include "hxNodeReplace.h"
#include "hxRpcCall.h"

namespace aclRule {

// The walks and reads of a rule table: C is the entry class (its display name and client
// handle), L says which lists the walk takes (readLists, walks).
template <class C, class L>
struct Lookups {
    static hxResult_t fail(int code) { return hxResult(C::sHxModuleName, code); }

    // The list's rules, each handed to `visit` while the reply is held.
    static hxResult_t readRules(const std::string& name, const std::function<void(const rpcAclRule&)>& visit) {
        return hxRpcCall(
            hxResult(C::sHxModuleName), BRIDGE_PROG, C::rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_get_rules_1(const_cast<char*>(name.c_str()), c); },
            [](const rpcResultAclRulesList* reply) { return static_cast<int>(reply->result); }, 182,
            [&](const rpcResultAclRulesList* reply) {
                for (u_int i = 0; i < reply->rules.rules_len; ++i) visit(reply->rules.rules_val[i]);
            });
    }

    // The rule of that number, copied out of the reply; none is 182.
    static hxResult_t getRule(const std::string& name, unsigned number, Data& data) {
        bool found = false;
        hxResult_t res = readRules(name, [&](const rpcAclRule& rule) {
            if (found || rule.ruleId != number) return;
            found = true;
            data.accept = rule.permit;
            data.conditions.assign(rule.conditions.conditions_val,
                                   rule.conditions.conditions_val + rule.conditions.conditions_len);
            data.actions.assign(rule.actions.actions_val, rule.actions.actions_val + rule.actions.actions_len);
        });
        if (res.code == 0 && !found) return fail(182);
        return res;
    }

    // The walk's lists are read at its first step and kept for its later steps. A walk runs on
    // its request's thread, so the reading is the thread's, and a walk never sees another's.
    static hxResult_t nextList(const hxNode::Key& previous, hxNode::Key& next) {
        thread_local std::vector<std::string> names;
        thread_local size_t position = 0;
        if (!previous.has(0)) {
            names.clear();
            position = 0;
            // A refused reading is a failure, never an empty table. A list without a name
            // cannot be addressed.
            hxResult_t res = hxRpcCall(
                hxResult(C::sHxModuleName), BRIDGE_PROG, C::rpcVxbridgeRoutine, [](CLIENT* c) { return L::readLists(c); },
                [](const rpcResultAclInfoList* reply) { return static_cast<int>(reply->result); }, 182,
                [&](const rpcResultAclInfoList* reply) {
                    for (u_int i = 0; i < reply->acls.acls_len; ++i) {
                        const rpcAclInfo& acl = reply->acls.acls_val[i];
                        std::string name = yrpc::textOfField(acl.name);
                        if (L::walks(acl.type) && !name.empty()) names.push_back(name);
                    }
                });
            if (res.code != 0) return res;
        } else if (position < names.size() && names[position] == previous.part(0)) {
            ++position;
        } else {
            position = names.size();
        }
        if (position >= names.size()) {
            names.clear();
            return fail(180);
        }
        next.set(0, names[position]);
        return hxResult(C::sHxModuleName);
    }

    // The rule after the previous one in the bridge's order (the first when there is none).
    static hxResult_t nextRule(const hxNode::Key& previous, hxNode::Key& next) {
        bool take = !previous.has(1);
        bool found = false;
        unsigned number = 0;
        hxResult_t res = readRules(previous.part(0), [&](const rpcAclRule& rule) {
            if (found) return;
            if (take) {
                found = true;
                number = rule.ruleId;
            } else if (rule.ruleId == previous.numberOf(1)) {
                take = true;
            }
        });
        if (res.code != 0) return res;
        if (!found) return fail(180);
        next.set(0, previous.part(0));
        next.set(1, std::to_string(number), number);
        return res;
    }
};

// The two kinds of lists a table walks, the same in both MIBs, with the key leaf (P::kListKey)
// that names one. IP lists: the bridge's lists of types 1 to 3, named by their number; a GET
// shows the number the name's digits form (with P::kListWithin32Bits, false above 32 signed
// bits), a body names the list by a number.
template <class P>
struct IpLists {
    static rpcResultAclInfoList* readLists(CLIENT* c) { return rpc_acl_get_acl_all_1(c); }
    static bool walks(rpcAclType type) {
        return type == BRIDGE_ACL_TYPE_IP_1_99 || type == BRIDGE_ACL_TYPE_IP_100_199 ||
               type == BRIDGE_ACL_TYPE_IP_200_299;
    }
    static bool renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
        const int64_t number = listNumber(name);
        if (P::kListWithin32Bits && number > std::numeric_limits<int32_t>::max()) return false;
        out.AddMember(rapidjson::StringRef(P::kListKey), rapidjson::Value(number), a);
        return true;
    }
    static int readList(Reader& in, std::string& name) {
        long number = 0;
        const int answer = in.number(P::kListKey, number);
        if (answer == 0) name = std::to_string(number);
        return answer;
    }
};

// MAC lists: the bridge's lists of type 0, taken as the reply gives them, named freely.
template <class P>
struct MacLists {
    static rpcResultAclInfoList* readLists(CLIENT* c) { return rpc_acl_get_acl_by_type_1(BRIDGE_ACL_TYPE_MAC, c); }
    static bool walks(rpcAclType) { return true; }
    static bool renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
        out.AddMember(rapidjson::StringRef(P::kListKey), hxNode::jsonText(name, a), a);
        return true;
    }
    static int readList(Reader& in, std::string& name) { return in.text(P::kListKey, name); }
};

inline const auto kAclReason = [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); };

template <class P>
class Entry : public hxNode::Mib<Entry<P>> {
    using Base = hxNode::Mib<Entry<P>>;

public:
    static constexpr const char* sHxModuleName = P::kDisplayName;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr unsigned kMethods = P::kMethods;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = P::kEntryName;
    // The entries may come under the entry's name as an array, on every write, DELETE included.
    static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
    static constexpr const char* kKeyName = P::kListKey;
    static constexpr const char* kWrappers[] = {P::kModuleMember, P::kModuleName, P::kTableName};
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Nested;
    static constexpr int kEndCode = 180;
    static constexpr int kNotFoundCode = 182;
    static constexpr int kMissingKeyCode = P::kMissingKeyCode;
    // A query walks, kept to the URL's list and rule.
    static constexpr bool kQueryReadsKeyEntry = false;

    using st_BllData = Data;
    using st_Rule = Item;

    static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts() {
        static const std::vector<hxNode::KeyPart<st_BllData>> parts = {
            hxNode::namePart(P::kListKey, &st_BllData::name, P::kListKeyCode),
            hxNode::numberPart(P::kRuleKey, &st_BllData::number, P::kRuleKeyCode),
        };
        return parts;
    }

    // The template's leaves are the key's two, with the mask bits an entry's key takes as it is
    // read (kListBit, kRuleBit): the frame renders and reads the members itself.
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves() {
        static const std::vector<hxNode::Leaf<st_BllData>> table = {hxNode::keyLeaf(P::kListKey, &Data::name),
                                                                    hxNode::keyLeaf(P::kRuleKey, &Data::number)};
        return table;
    }

    // The leaves of the head, the actions and the conditions, which a rule shows only where it
    // holds them.
    static const std::vector<std::string>& shownLeaves() { return P::shownLeaves(); }

    // A body's key members as an entry's key is read (a list's number or name, the rule's number).
    static hxResult_t parseBodyKey(st_BllData& data, rapidjson::Value& body) {
        hxResult_t res = Base::result();
        Reader in{body, res};
        data.mask = 0;
        if (readKey(in, data) != 0) return res;
        return Base::result();
    }

    static CLIENT* rpcVxbridgeRoutine() { return Base::template programClient<BRIDGE_PROG>(); }

    // ---- GET ---------------------------------------------------------------------------------

    static hxResult_t _getData(const hxNode::Key& key, st_BllData& data) {
        return Lookups::getRule(key.part(0), key.numberOf(1), data);
    }
    static hxResult_t _getNextOuter(const hxNode::Key& previous, hxNode::Key& next) {
        return Lookups::nextList(previous, next);
    }
    static hxResult_t _getNextInner(const hxNode::Key& previous, hxNode::Key& next) {
        return Lookups::nextRule(previous, next);
    }

    // The key, then the rule's actions and conditions; a code above the known ones is 20.
    static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& entry) {
        Render out{leaf, all, entry, a};
        if (out.wanted(P::kListKey) && !P::renderList(data.name, entry, a)) return Base::fail(20, __LINE__, P::kListKey);
        out.number(P::kRuleKey, data.number);
        P::renderHead(data, out);
        for (const rpcAclActionData& item : data.actions) {
            if (static_cast<unsigned>(item.action.action) > kLastAction) return Base::fail(20, __LINE__);
            hxResult_t res = Base::result();
            if (!P::renderAction(item.action, out, res)) return res;
        }
        for (const rpcAclConditionData& item : data.conditions) {
            if (static_cast<unsigned>(item.condition.fieldCode) > kLastField) return Base::fail(20, __LINE__);
            P::renderCondition(item.condition, out);
        }
        return Base::result();
    }

    // ---- POST and PATCH ------------------------------------------------------------------------

    static hxResult_t http_POST_PATCH(bool, uriParameters p, request_rec* r) {
        if constexpr ((kMethods & hxNode::kPost) != 0) return createRules(p, r);
        else return changeRules(p, r);
    }

    // POST: a single entry under the URL's key, or the entries under the entry name.
    static hxResult_t parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& multiple) {
        entries.clear();
        return Base::readBodyItems(body, multiple, [&](rapidjson::Value& object) {
            st_BllData data;
            hxResult_t res = Base::result();
            parseEntry(object, res, data);
            if (res.code == 0) entries.push_back(data);
            return res;
        });
    }

    // PATCH: the body as one object under the URL's whole key, or as the entries under the
    // entry name, each naming its rule (a list the URL names as well must be the URL's). The
    // rule of each entry is read before its members.
    static hxResult_t parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& isArray,
                                const hxNode::Key& urlKey, const st_BllData& urlRule) {
        entries.clear();
        return Base::readBodyItems(body, isArray, [&](rapidjson::Value& object) {
            if (!isArray && !(urlKey.has(0) && urlKey.has(1))) return Base::fail(14, __LINE__);
            st_BllData data;
            hxResult_t res = Base::result();
            Reader in{object, res};
            if (readKey(in, data) != 0) return res;
            if (isArray && (data.mask & Data::kListBit) == 0) return Base::fail(163, __LINE__, P::kListKey);
            if (isArray && (data.mask & Data::kRuleBit) == 0) return Base::fail(163, __LINE__, P::kRuleKey);
            res = Base::refuseOtherBodyKey(urlKey, data);
            if (res.code != 0) return res;
            if (!isArray) {
                data.name = urlKey.part(0);
                data.number = urlKey.numberOf(1);
            }
            if (isArray || P::kMergesWhenRead) {
                res = Lookups::getRule(data.name, data.number, data);
                if (res.code != 0) return res;
            } else {
                data.conditions = urlRule.conditions;
                data.actions = urlRule.actions;
            }
            res = Base::result();
            if (P::readMembers(in, data) != 0) return res;
            entries.push_back(data);
            return Base::result();
        });
    }

    // Each entry's rule, numbered by the bridge; a refusal removes the rules created before it.
    static hxResult_t _createNew(std::vector<st_BllData>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            st_BllData& entry = entries[i];
            hxResult_t res = hxRpcCallWithText(
                step("Create rule"), BRIDGE_PROG, rpcVxbridgeRoutine,
                [&](CLIENT* c) {
                    return rpc_acl_create_rule_1(const_cast<char*>(entry.name.c_str()), entry.accept, 0, 0, c);
                },
                [](const rpcResultAclNumber* reply) { return static_cast<int>(reply->result); },
                [](const rpcResultAclNumber* reply) { return hxBll::acl::errorCodeToString(reply->result); }, 186,
                [&](const rpcResultAclNumber* reply) { entry.number = reply->number; });
            if (res.code != 0) {
                removeIncomplete(entries, 0, i, res);
                return res;
            }
        }
        return Base::result();
    }

    // Entry after entry, each change in its order; the first failure ends the request. What a
    // PATCH applied before stays; a POST removes the rules of that entry and the ones after it.
    static hxResult_t _setValues(std::vector<st_BllData>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            for (const st_Rule& item : entries[i].items) {
                hxResult_t res = applyItem(entries[i], item);
                if (res.code == 0) continue;
                if constexpr ((kMethods & hxNode::kPost) != 0) removeIncomplete(entries, i, entries.size(), res);
                return res;
            }
        }
        return Base::result();
    }

    static hxResult_t set_condition(const std::string& name, unsigned rule, const rpcAclConditionData& condition) {
        return hxRpcCallWithText(
            step("Add condition"), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_add_condition_1(const_cast<char*>(name.c_str()), rule, condition, c); },
            hxReplyIsStatus, kAclReason, 181, hxNoCopy);
    }

    static hxResult_t set_action(const std::string& name, unsigned rule, const rpcAclActionData& action) {
        return hxRpcCallWithText(
            step("Add action"), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_add_action_1(const_cast<char*>(name.c_str()), rule, action, c); },
            hxReplyIsStatus, kAclReason, 181, hxNoCopy);
    }

    static hxResult_t del_condition(const std::string& name, unsigned rule, unsigned sequence) {
        return hxRpcCallWithText(
            step("Delete condition"), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_del_condition_1(const_cast<char*>(name.c_str()), rule, sequence, c); },
            hxReplyIsStatus, kAclReason, 187, hxNoCopy);
    }

    // The rule's S VLAN removal action goes by its sequence number; a rule without one is 188.
    static hxResult_t del_action(const std::string& name, unsigned rule) {
        st_BllData stored;
        hxResult_t res = Lookups::getRule(name, rule, stored);
        if (res.code != 0) return res;
        const rpcAclActionData* held = stored.storedAction(BRIDGE_ACL_ACTION_REMOVE_SVLAN);
        if (held == nullptr || held->seqNumber == 0) return Base::fail(188, __LINE__, P::kRemoveSVlan);
        const unsigned sequence = held->seqNumber;
        return hxRpcCallWithText(
            Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_del_action_1(const_cast<char*>(name.c_str()), rule, sequence, c); },
            hxReplyIsStatus, kAclReason, 181, hxNoCopy);
    }

    // The rule's stored condition of that field (the first), found false when it has none.
    static hxResult_t _getConditionSeqNo(const std::string& name, unsigned rule, rpcAclFieldCode field,
                                         rpcAclConditionData& stored, bool& found) {
        found = false;
        return hxRpcCallWithText(
            step("Get rule"), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_get_rule_1(const_cast<char*>(name.c_str()), rule, c); },
            [](const rpcResultAclRule* reply) { return static_cast<int>(reply->result); },
            [](const rpcResultAclRule* reply) { return hxBll::acl::errorCodeToString(reply->result); }, 181,
            [&](const rpcResultAclRule* reply) {
                const auto& conditions = reply->rule.conditions;
                for (u_int i = 0; i < conditions.conditions_len && !found; ++i) {
                    if (conditions.conditions_val[i].condition.fieldCode != field) continue;
                    found = true;
                    stored = conditions.conditions_val[i];
                }
            });
    }

    // ---- DELETE ------------------------------------------------------------------------------

    // By key only: the list (kMissingKeyCode) and the rule (kRuleKeyCode). No body is read
    // without the whole key; with it, a body may only repeat it.
    static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        if (p[1].empty()) return Base::fail(kMissingKeyCode, __LINE__, P::kListKey);
        return Base::http_DELETE(p, r);
    }

    static hxResult_t _delete(const hxNode::Key& key) {
        const std::string& name = key.part(0);
        const unsigned rule = key.numberOf(1);
        return hxRpcCallWithText(
            Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_delete_rule_by_id_1(const_cast<char*>(name.c_str()), rule, c); },
            hxReplyIsStatus, kAclReason, 187, hxNoCopy);
    }

private:
    using Lookups = aclRule::Lookups<Entry<P>, P>;

    static hxResult_t step(const char* detail) { return Base::result(P::kNamesSteps ? detail : ""); }

    static hxResult_t splitKey(const std::string& text, hxNode::Key& key) {
        if (text.empty()) return Base::result();
        const hxNode::PartKind kinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
        if (!hxNode::splitCompositeKey(text, kinds, 2, key)) return Base::fail(17, __LINE__);
        return Base::result();
    }

    // An entry's key members: the list's and the rule's, each recorded in the mask when given.
    static int readKey(Reader& in, st_BllData& data) {
        int answer = P::readList(in, data.name);
        if (answer == 1) return 1;
        if (answer == 0) data.mask |= Data::kListBit;
        long number = 0;
        answer = in.bounded(P::kRuleKey, P::kRuleMax, number);
        if (answer == 1) return 1;
        if (answer == 0) {
            data.mask |= Data::kRuleBit;
            data.number = static_cast<unsigned>(number);
        }
        return 0;
    }

    // One POST entry's members in the leaf order: the key, then the table's members.
    static hxResult_t parseEntry(rapidjson::Value& object, hxResult_t& res, st_BllData& data) {
        Reader in{object, res};
        if (readKey(in, data) == 0) P::readMembers(in, data);
        return res;
    }

    // Every entry is read and checked before the bridge is asked anything.
    static hxResult_t createRules(uriParameters p, request_rec* r) {
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
        if (res.code != 0 || !given) return res;
        std::vector<st_BllData> entries;
        bool multiple = false;
        res = parseJson(entries, body, multiple);
        if (res.code != 0) return res;
        hxNode::Key key;
        res = splitKey(p[1], key);
        if (res.code != 0) return res;
        if (!multiple) {
            // The URL names the rule's list (and, where the table says, a rule number too).
            if (!key.has(0) || (P::kRuleInUrl && !key.has(1))) return Base::fail(14, __LINE__);
            st_BllData& entry = entries[0];
            hxResult_t named = Base::refuseOtherBodyKey(key, entry);
            if (named.code != 0) return named;
            entry.name = key.part(0);
            entry.number = key.has(1) ? key.numberOf(1) : 0;
        } else {
            for (const st_BllData& entry : entries) {
                if ((entry.mask & Data::kListBit) == 0) return Base::fail(163, __LINE__, P::kListKey);
                if ((entry.mask & Data::kRuleBit) == 0) return Base::fail(163, __LINE__, P::kRuleKey);
                // Under a list's URL every entry belongs to that list (and rule).
                hxResult_t named = Base::refuseOtherBodyKey(key, entry);
                if (named.code != 0) return named;
            }
        }
        res = _createNew(entries);
        if (res.code != 0) return res;
        return _setValues(entries);
    }

    static hxResult_t changeRules(uriParameters p, request_rec* r) {
        auto held = replacement().serialise();
        hxNode::Key key;
        hxResult_t res = splitKey(p[1], key);
        if (res.code != 0) return res;
        // Under a whole key the rule must be there before the body counts.
        st_BllData urlRule;
        if (key.has(0) && key.has(1)) {
            res = Lookups::getRule(key.part(0), key.numberOf(1), urlRule);
            if (res.code != 0) return res;
        }
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        res = hxNode::readBody(sHxModuleName, r, given, doc, body);
        if (res.code != 0 || !given) return res;
        std::vector<st_BllData> entries;
        bool isArray = false;
        res = parseJson(entries, body, isArray, key, urlRule);
        if (res.code != 0) return res;
        return _setValues(entries);
    }

    static hxNode::RemoveAndAdd& replacement() {
        static hxNode::RemoveAndAdd r;
        return r;
    }

    // Removes the rules of entries [from, to) again, which were created and not completed.
    static void removeIncomplete(const std::vector<st_BllData>& entries, size_t from, size_t to, hxResult_t& res) {
        for (size_t i = from; i < to; ++i) {
            hxNode::Key key;
            key.set(0, entries[i].name);
            key.set(1, std::to_string(entries[i].number), entries[i].number);
            if (_delete(key).code == 0) continue;
            res.info += res.info.empty() ? "incomplete rule not removed" : " (incomplete rule not removed)";
            hxSyslog(LOG_ERR, "%s: rule %u of ACL '%s' left incomplete\n", sHxModuleName, entries[i].number,
                     hxNode::printable(entries[i].name).c_str());
        }
    }

    static hxResult_t applyItem(const st_BllData& entry, const st_Rule& item) {
        if (item.action) {
            rpcAclActionData act = item.act;
            if constexpr ((kMethods & hxNode::kPatch) != 0) {
                if (item.remove) return del_action(entry.name, entry.number);
                const unsigned code = static_cast<unsigned>(act.action.action);
                const bool assign = code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN || code == BRIDGE_ACL_ACTION_ASSIGN_CVLAN;
                if (assign && !P::kMergesWhenRead && item.given != 3) {
                    // A half-given assignment takes the other value from the stored action, as it is now.
                    st_BllData stored;
                    hxResult_t res = Lookups::getRule(entry.name, entry.number, stored);
                    if (res.code != 0) return res;
                    const rpcAclActionData* held = stored.storedAction(code);
                    if ((item.given & 1) == 0) act.action.vlanId = held != nullptr ? held->action.vlanId : 0;
                    if ((item.given & 2) == 0) act.action.priority = held != nullptr ? held->action.priority : 0;
                }
            }
            return set_action(entry.name, entry.number, act);
        }
        if constexpr (P::kReplacesCondition) {
            rpcAclConditionData stored{};
            bool found = false;
            hxResult_t res =
                _getConditionSeqNo(entry.name, entry.number, item.condition.condition.fieldCode, stored, found);
            if (res.code != 0) return res;
            if (found && !P::kRestoresCondition) {
                res = del_condition(entry.name, entry.number, stored.seqNumber);
                if (res.code != 0) return res;
            } else if (found) {
                // The stored condition goes, the new one comes; a refused one puts the stored one back.
                rpcAclConditionData previous = stored;
                previous.seqNumber = 0;
                return replacement().run([&] { return del_condition(entry.name, entry.number, stored.seqNumber); },
                                         [&] { return set_condition(entry.name, entry.number, item.condition); },
                                         [&] { return set_condition(entry.name, entry.number, previous); });
            }
        }
        return set_condition(entry.name, entry.number, item.condition);
    }
};

}  // namespace aclRule
