// What the access list rule tables of both MIB modules share: the record of one rule, the
// reader of one body entry and the readers of its members, and the writer of an entry's
// leaves. The rules of the two MIBs differ only in the leaves they show and write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>
#include <rapidjson/document.h>

#include "bridge.h"
#include "hxNodeCore.h"
#include "hxResult.h"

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

// An action or condition of that code, to send.
Item actionItem(unsigned code);
Item conditionItem(unsigned field);

// Two members that only together make a condition (readers' answers): both read (true),
// neither (false), or one alone, which is 189 naming the group.
int pairGiven(Reader& in, int first, int second, const char* group, bool& both);

// A one-value condition (unsigned 32-bit, or one byte when `max` is 255).
int readValue(Reader& in, const char* name, long max, unsigned field, std::vector<Item>& items);

// The leaves of one entry object as a GET renders them: all, or the one the URL names.
struct Render {
    const std::string& leaf;
    bool all;
    rapidjson::Value& entry;
    hxNode::Allocator& a;
    bool wanted(const char* name) const { return all || leaf == name; }
    void number(const char* name, int64_t value);
    void text(const char* name, const std::string& value);
    void flag(const char* name, bool value);
};

}  // namespace aclRule
