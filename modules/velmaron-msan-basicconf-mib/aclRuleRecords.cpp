// What the access list rule tables share: the record of a rule, the readers of a body entry and
// the writer of an entry's leaves.
#include "aclRuleRecords.h"

#include "hxJson.h"
#include "hxYang.h"

namespace aclRule {

// Scans the stored actions in order and returns the first whose code matches, so for duplicate
// codes the earlier one wins; with no match it returns null.
const rpcAclActionData* Data::storedAction(unsigned code) const {
    for (const rpcAclActionData& a : actions)
        if (static_cast<unsigned>(a.action.action) == code) return &a;
    return nullptr;
}

const rpcAclConditionData* Data::storedCondition(unsigned code) const {
    for (const rpcAclConditionData& c : conditions)
        if (static_cast<unsigned>(c.condition.fieldCode) == code) return &c;
    return nullptr;
}

int Reader::text(const char* name, std::string& out, const char* label) {
    return hxJson::checkRead_String(name, object, out, res, label);
}

int Reader::flag(const char* name, bool& out) { return hxJson::checkRead_Bool(name, object, out, res, ""); }

int Reader::number(const char* name, long& out, const char* label) {
    int answer = hxJson::checkRead_Number(name, object, out, res, label);
    // On a refusal with code 32, the detail becomes the label when one is given, otherwise the
    // member name.
    if (answer == 1 && res.code == 32) res.detail = label[0] != '\0' ? label : name;
    return answer;
}

int Reader::bounded(const char* name, long max, long& out, const char* label) {
    int answer = number(name, out, label);
    // The range check runs only when the member was read (0); an absent member (2) passes through
    // with `out` unchanged. For example, with max 255 a value of 300, or -1, is refused as 32.
    if (answer == 0 && (out < 0 || out > max)) return fail(32, label[0] != '\0' ? label : name);
    return answer;
}

// Always returns 1, so a caller can write `return in.fail(...)`.
int Reader::fail(int code, const char* detail) {
    res.code = code;
    res.detail = detail;
    return 1;
}

Item actionItem(unsigned code) {
    Item item;
    item.action = true;
    // Only action items set `action`; a condition item keeps the default false.
    item.act.action.action = static_cast<rpcAclActionCode>(code);
    return item;
}

Item conditionItem(unsigned field) {
    Item item;
    item.condition.condition.fieldCode = static_cast<rpcAclFieldCode>(field);
    return item;
}

// Example: the first member was read (0) and the second is absent (2), giving 189. Both absent
// gives `both` false and returns 0.
int pairGiven(Reader& in, int first, int second, const char* group, bool& both) {
    both = first == 0 && second == 0;
    if ((first == 0) != (second == 0)) return in.fail(189, group);
    return 0;
}

// An absent member adds no item and still answers 0; only a refusal answers 1.
int readValue(Reader& in, const char* name, long max, unsigned field, std::vector<Item>& items) {
    long value = 0;
    int answer = in.bounded(name, max, value);
    if (answer == 1) return 1;
    if (answer == 0) {
        Item item = conditionItem(field);
        // A max of 255 selects the one-byte union member; any other max fills the 32-bit value.
        if (max == 255) item.condition.condition.rpcAclCondition_u.byteValue = static_cast<unsigned char>(value);
        else item.condition.condition.rpcAclCondition_u.value = static_cast<unsigned>(value);
        items.push_back(item);
    }
    return 0;
}

void Render::number(const char* name, int64_t value) {
    // The member is added only when every leaf is wanted or its name matches the requested leaf.
    if (wanted(name)) entry.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), a);
}

void Render::text(const char* name, const std::string& value) {
    if (wanted(name)) entry.AddMember(rapidjson::StringRef(name), hxNode::jsonText(value, a), a);
}

void Render::flag(const char* name, bool value) {
    if (wanted(name)) entry.AddMember(rapidjson::StringRef(name), value, a);
}

namespace {
bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}  // namespace

bool macLiteral(const std::string& text) {
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // In the 17 characters, positions 2, 5, 8, 11 and 14 must be ':', and every other position
        // must be a hex digit.
        if (i % 3 == 2 ? text[i] != ':' : !hexDigit(text[i])) return false;
    }
    return true;
}

// A bridge name holds at most 16 characters, far within 64 bits.
int64_t listNumber(const std::string& name) {
    int64_t number = 0;
    // Stops at the first non-digit or after 18 digits, so "12ab" gives 12 and "ab" gives 0.
    // Eighteen digits stay below 10^18, which fits in int64_t.
    for (size_t i = 0; i < name.size() && i < 18 && name[i] >= '0' && name[i] <= '9'; ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

std::string macText(const unsigned char* bytes) {
    std::string text;
    yang::mac_arrayToString(bytes, text);
    return text;
}

}  // namespace aclRule
