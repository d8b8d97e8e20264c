// What the OLT and ONU tables of VELMARON-MSAN-MIB share: the fragments of their interface
// keys, the ONU manager's status table and its first/next walks.
#pragma once

#include <string>

#include "hxNodeCore.h"
#include "hxResult.h"
#include "hxRpcCall.h"
#include "interface.h"
#include "onu.h"

// Interface keys in URLs: the slot name, then one to three percent-encoded separators each
// followed by a number ("gpon0%2F1" an OLT port, "gpon0%2F1%2F3" an ONU, one more for a
// virtual GEM port). Each fragment is one group per part; a table puts its own groups round
// them. They are literals, so that an expression is written as one string.
#define MSAN_IFKEY_NAME "([0-9a-z]+)"
#define MSAN_IFKEY_SEPARATOR "(%[0-9a-fA-F][0-9a-fA-F][0-9]+)"
#define MSAN_IFKEY_OLT_PORT MSAN_IFKEY_NAME MSAN_IFKEY_SEPARATOR                       // 2 groups
#define MSAN_IFKEY_ONU MSAN_IFKEY_NAME MSAN_IFKEY_SEPARATOR MSAN_IFKEY_SEPARATOR        // 3 groups
#define MSAN_IFKEY_GEM_PORT MSAN_IFKEY_ONU MSAN_IFKEY_SEPARATOR                         // 4 groups

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The level of the lists keyed by one ONU: entry name; an ONU key with exactly two encoded
// separators (another form is no key); a member name.
inline constexpr hxNode::Expression kOnuListLevel = {
    "([a-zA-Z0-9\\-]+)(=(" MSAN_IFKEY_ONU "))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 8}, 3};

// The ONU manager's answer to the first step of a walk over an empty list: an empty table,
// answered 200 with an empty array.
constexpr int kOnuEmptyList = ONU_EQ_NOT_FOUND;

// What each table answers for a status the shared table does not name (2 among them).
constexpr int kOnuMapReadCode = 160;   // reads, walks and deletes
constexpr int kOnuMapWriteCode = 161;  // settings and resets

// The ONU manager's status as a code: 0 success, 1 and 3 to 9 by the shared table, any other
// status `otherCode`.
int onuManagerCode(int status, int otherCode);

// The reply's own result, for replies that are one or begin with one.
inline const rpcOnuEquipmentResult& equipmentResult(const rpcOnuEquipmentResult& reply) { return reply; }
template <class Reply>
const rpcOnuEquipmentResult& equipmentResult(const Reply& reply) {
    return reply.result;
}

// One ONU manager call: no reply 30; a non-zero status `code` (or, with `mapped`, the shared
// table with `code` for the statuses it does not name), the status as back-end code and the
// daemon's text as info. `copy` runs on success only.
template <class Stub, class Copy>
hxResult_t onuManagerCall(hxResult_t result, CLIENT* (*creator)(), Stub stub, int code, bool mapped, Copy copy) {
    hxResult_t res = hxRpcCallWithText(
        std::move(result), ONU_PROG, creator, stub,
        [](const auto* reply) { return static_cast<int>(equipmentResult(*reply).code); },
        [](const auto* reply) { return yrpc::textOfField(equipmentResult(*reply).message); }, code, copy);
    if (mapped && res.backendCode != 0) res.code = onuManagerCode(res.backendCode, code);
    return res;
}
template <class Stub>
hxResult_t onuManagerCall(hxResult_t result, CLIENT* (*creator)(), Stub stub, int code, bool mapped = false) {
    return onuManagerCall(std::move(result), creator, stub, code, mapped, hxNoCopy);
}

// A first/next walk of the ONU manager. `first(found)` reads the first entry and `next(found)`
// the one after the entry last read, each setting `found` when there was one (a status that
// ends the list is theirs to tell); `visit()` takes the entry last read. A walk stops at
// hxNode::kMaxWalkSteps entries: one more fails the whole read with 160, since a list cut
// short would pass for the whole.
template <class First, class Visit, class Next>
hxResult_t onuManagerWalk(const char* moduleName, First first, Visit visit, Next next) {
    bool found = false;
    hxResult_t res = first(found);
    for (unsigned n = 0; res.code == 0 && found; ++n) {
        if (n == hxNode::kMaxWalkSteps) return hxResult(moduleName, kOnuMapReadCode);
        res = visit();
        if (res.code != 0) return res;
        found = false;
        res = next(found);
    }
    return res;
}

// A walk over the ONU manager's ONU records: `first(keep)` reads the first, `next(onu, keep)`
// the one after ONU `onu`, each an onuManagerCall with `keep` as its copy; `visit(onu, config)`
// takes each record, copied before the next call replaces it. No ONU at all is an empty table
// (`ok`); after the first, any status but a missing reply ends the list.
template <class First, class Next, class Visit>
hxResult_t onuConfigWalk(const char* moduleName, const hxResult_t& ok, First first, Next next, Visit visit) {
    unsigned onu = 0;
    rpcOnuConfigTable config{};
    auto keep = [&](const rpcOnuConfigTableGet* reply) {
        onu = reply->onu;
        config = reply->config;
    };
    return onuManagerWalk(
        moduleName,
        [&](bool& found) {
            hxResult_t res = first(keep);
            found = res.code == 0;
            return res.backendCode == kOnuEmptyList ? ok : res;
        },
        [&]() { return visit(onu, config); },
        [&](bool& found) {
            hxResult_t res = next(onu, keep);
            found = res.code == 0;
            return res.code == kRpcCallNotSuccessful ? res : ok;
        });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
