// What the OLT tables of VELMARON-MSAN-MIB share: calls of the OLT manager, whose replies are,
// or begin with, a result carrying the daemon's text, and the refresh of a port's blacklist.
#pragma once

#include "hxRpcCall.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

inline const rpcGponResult& gponResult(const rpcGponResult& reply) { return reply; }
template <class Reply>
const rpcGponResult& gponResult(const Reply& reply) {
    return reply.result;
}

// One OLT manager call: no reply 30; a non-zero status `code`, the status as back-end code and
// the daemon's text as info. `copy` runs on success only.
template <class Stub, class Copy>
hxResult_t oltManagerCall(hxResult_t result, CLIENT* (*creator)(), Stub stub, int code, Copy copy) {
    return hxRpcCallWithText(
        std::move(result), OLT_PROG, creator, stub,
        [](const auto* reply) { return static_cast<int>(gponResult(*reply).code); },
        [](const auto* reply) { return yrpc::textOfField(gponResult(*reply).message); }, code, copy);
}
template <class Stub>
hxResult_t oltManagerCall(hxResult_t result, CLIENT* (*creator)(), Stub stub, int code) {
    return oltManagerCall(std::move(result), creator, stub, code, hxNoCopy);
}

// Lets the unknown ONUs of an OLT port (an interface id, or a number from 1 to the port count)
// try again: the OLT manager is asked to activate them. A refusal is `code`.
hxResult_t activateUnknownOnus(hxResult_t result, CLIENT* (*creator)(), unsigned port, int code);

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
