// The leaves of a profile kept as rows of its daemon's record (msanServiceFlowProfileTable,
// msanServiceProfileTable): what the classes' createJson and parseJson do around their rows.
// `E` is the entry class: kKeyName, result(), traced() and a record with `name`, `mask` and
// `usage`. Failures are traced under the calling function's name.
#pragma once

#include <cstddef>
#include <string>

#include "hxJson.h"
#include "hxNodeMibProfile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace profileRecords {

// The key, the rows' leaves, then whether the profile is used (1, 2): the URL's leaf or every
// leaf. `rows(wanted, add)` adds the rows' leaves and answers false for a stored value no leaf
// shows (20).
template <class E, class Rows>
hxResult_t render(const std::string& leaf, const typename E::st_BllData& data, bool all, const char* usageName,
                  hxNode::Allocator& a, rapidjson::Value& out, Rows rows,
                  const char* function = __builtin_FUNCTION()) {
    auto wanted = [&](const char* name) { return all || leaf == name; };
    auto add = [&](const char* name, rapidjson::Value& v) { out.AddMember(rapidjson::StringRef(name), v, a); };
    rapidjson::Value v;
    if (wanted(E::kKeyName)) add(E::kKeyName, v = hxNode::jsonText(data.name, a));
    if (!rows(wanted, add)) {
        hxResult_t res = E::result();
        res.code = 20;
        return E::traced(res, function, __LINE__);
    }
    if (wanted(usageName)) add(usageName, v.SetInt(data.usage ? 1 : 2));
    return E::result();
}

// The body's name, when it gives one, over the record's (mask bit 0x1): its reader's refusal
// as it is, a name over `nameMax` (0: any) 27.
template <class E>
hxResult_t readName(typename E::st_BllData& data, rapidjson::Value& body, size_t nameMax,
                    const char* function = __builtin_FUNCTION()) {
    hxResult_t res = E::result();
    std::string name;
    const int answer = hxJson::checkRead_String(E::kKeyName, body, name, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        if (nameMax != 0 && name.size() > nameMax) {
            res = E::result(E::kKeyName);
            res.code = 27;
            return E::traced(res, function, __LINE__);
        }
        data.name = name;
        data.mask |= 0x1;
    }
    return E::result();
}

}  // namespace profileRecords
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
