// What the access list rule tables of both MIB modules share: the record of one rule, the
// reader of one body entry, and the reads of the bridge daemon's lists and rules that their
// GETs walk. The rules of the two MIBs differ only in the leaves they show and write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <rpc/rpc.h>
#include <rapidjson/document.h>

#include "bridge.h"
#include "hxNodeKey.h"
#include "hxResult.h"
#include "hxRpcCall.h"

namespace aclRule {

// One condition or action to send, in the order the body gave it.
struct Item {
    bool action = false;
    rpcAclConditionData condition{};  // sequence number 0: the bridge gives it
    rpcAclActionData act{};
    bool remove = false;   // an action to remove from the rule instead of adding
    unsigned given = 0;    // of a pair, the members the body gave (1 the first, 2 the second)
};

// One rule: its key, its bridge record (GET, and the rule a write merges with) or what a body
// entry asks for.
struct Data {
    std::string name;     // the access list
    unsigned number = 0;  // the rule
    bool accept = false;  // a new rule denies unless the body says 1
    std::vector<rpcAclConditionData> conditions;
    std::vector<rpcAclActionData> actions;
    std::vector<Item> items;
    uint32_t mask = 0;  // key members a body entry gave (kListBit, kRuleBit)
    static constexpr uint32_t kListBit = 1, kRuleBit = 2;

    // The first stored action or condition of a code, or none.
    const rpcAclActionData* storedAction(unsigned code) const;
    const rpcAclConditionData* storedCondition(unsigned code) const;
};

// Codes the bridge knows: an action above 8 or a field above 36 is none a table can show.
constexpr unsigned kLastAction = BRIDGE_ACL_ACTION_ASSIGN_CVLAN;
constexpr unsigned kLastField = BRIDGE_ACL_FIELD_CVLAN_RANGE;

// The leaves of one entry object as a parse reads them; the readers' result (detail: the
// member, or its label) is the one the parse answers.
struct Reader {
    rapidjson::Value& object;
    hxResult_t& res;
    // 0 read, 1 refused (res set), 2 absent.
    int text(const char* name, std::string& out, const char* label = "");
    int flag(const char* name, bool& out);
    int number(const char* name, long& out, const char* label = "");
    // A whole number from 0 to `max` (above it, or negative: 32 naming the member or label).
    int bounded(const char* name, long max, long& out, const char* label = "");
    int fail(int code, const char* detail);
};

constexpr long kAnyUnsigned = 0x7FFFFFFFL;

// Six two-digit hexadecimal bytes separated by ":", nothing else.
bool macLiteral(const std::string& text);
// The number the leading digits of a list's name form (none: 0).
int64_t listNumber(const std::string& name);
std::string macText(const unsigned char* bytes);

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

}  // namespace aclRule
