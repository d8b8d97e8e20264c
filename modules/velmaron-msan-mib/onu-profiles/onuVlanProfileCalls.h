// The calls of the ONU VLAN profile daemon that its two lists (msanOnuVlanProfileTable,
// msanOnuVlanProfileRuleTable) make alike. `E` is the entry class: its result() and
// rpcOnuVlanProfileRoutine.
#pragma once

#include <string>
#include <vector>

#include "hxRpcCall.h"
#include "onuvlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace onuVlanProfiles {

// A bare status record, and one nested in a reply as `result`.
constexpr auto kStatus = [](const rpcOnuVlanProfileResult* r) { return static_cast<int>(r->code); };
constexpr auto kText = [](const rpcOnuVlanProfileResult* r) { return yrpc::textOfField(r->message); };
constexpr auto kNestedStatus = [](const auto* r) { return kStatus(&r->result); };
constexpr auto kNestedText = [](const auto* r) { return kText(&r->result); };

// One call naming a profile, its result carrying `detail`: a refusal is `failCode` with the
// daemon's status and text.
template <class E, class Stub, class Status, class Text, class Copy>
hxResult_t call(const char* detail, const std::string& name, int failCode, Stub stub, Status status, Text text,
                Copy copy) {
    char* key = const_cast<char*>(name.c_str());
    return hxRpcCallWithText(E::result(detail), ONUVLANPROFILE_PROG, E::rpcOnuVlanProfileRoutine,
                             [&](CLIENT* c) { return stub(key, c); }, status, text, failCode, copy);
}

// Every profile name of one all-names call (47 with the daemon's text when it refuses).
template <class E>
hxResult_t allNames(std::vector<std::string>& names) {
    return hxRpcCallWithText(
        E::result(), ONUVLANPROFILE_PROG, E::rpcOnuVlanProfileRoutine,
        [](CLIENT* c) { return rpc_onu_vlan_profile_all_names_get_1(c); }, kNestedStatus, kNestedText, 47,
        [&](const rpcOnuVlanProfileAllNamesResult* r) {
            for (u_int i = 0; i < r->names.profileNamesArray_len; ++i) {
                const char* n = r->names.profileNamesArray_val[i];
                names.push_back(n != nullptr ? n : "");
            }
        });
}

}  // namespace onuVlanProfiles
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
