// What the access list rule tables share: the record of a rule and the reader of a body entry.
#include "aclRuleRecords.h"

#include "hxJson.h"
#include "hxYang.h"

namespace aclRule {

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
    if (answer == 1 && res.code == 32) res.detail = label[0] != '\0' ? label : name;
    return answer;
}

int Reader::bounded(const char* name, long max, long& out, const char* label) {
    int answer = number(name, out, label);
    if (answer == 0 && (out < 0 || out > max)) return fail(32, label[0] != '\0' ? label : name);
    return answer;
}

int Reader::fail(int code, const char* detail) {
    res.code = code;
    res.detail = detail;
    return 1;
}

namespace {
bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}  // namespace

bool macLiteral(const std::string& text) {
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % 3 == 2 ? text[i] != ':' : !hexDigit(text[i])) return false;
    }
    return true;
}

// A bridge name holds at most 16 characters, far within 64 bits.
int64_t listNumber(const std::string& name) {
    int64_t number = 0;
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
