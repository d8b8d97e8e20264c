// One daemon call, the way every class and wrapper makes it.
//
//     return hxRpcCall(result, INTERFACE_PROG, rpcInterfacesClient,
//                      [&](CLIENT* c) { return rpc_interface_state_set_1(id, state, c); },
//                      [](auto* reply) { return int(reply->code); }, 133,
//                      [&](auto* reply) { ... copy what is needed ... });
//
// The program's lock is held from taking the handle until `copy` has run: the handle and the
// stub's result are process-wide. No handle or no reply gives 30; a reply whose status is not
// 0 gives failCode with the status as back-end code (failCode 0: the status is the caller's to
// look at, and `copy` runs anyway).
#pragma once

#include <syslog.h>

#include <string>
#include <utility>

#include "client.h"
#include "hxResult.h"

constexpr int kRpcCallNotSuccessful = 30;

// The same, for replies whose refusal carries the daemon's text: it goes into the result's
// info, which the error message shows behind "; ".
template <class Stub, class Status, class Text, class Copy>
hxResult_t hxRpcCallWithText(hxResult_t result, unsigned long program, CLIENT* (*creator)(), Stub stub,
                             Status status, Text text, int failCode, Copy copy) {
    yrpc::ProgramLock lock(program);
    CLIENT* client = creator();
    if (client == nullptr) {
        result.code = kRpcCallNotSuccessful;
        return result;
    }
    auto* reply = stub(client);
    if (reply == nullptr) {
        result.code = kRpcCallNotSuccessful;
        return result;
    }
    int s = status(reply);
    if (s != 0 && failCode != 0) {
        result.code = failCode;
        result.backendCode = s;
        result.info = text(reply);
        return result;
    }
    copy(reply);
    return result;
}

template <class Stub, class Status, class Copy>
hxResult_t hxRpcCall(hxResult_t result, unsigned long program, CLIENT* (*creator)(), Stub stub, Status status,
                     int failCode, Copy copy) {
    return hxRpcCallWithText(
        std::move(result), program, creator, stub, status, [](const void*) { return std::string(); }, failCode,
        copy);
}

// For replies without a status member.
constexpr auto hxNoStatus = [](const void*) { return 0; };
// For replies that are the status itself (an enumeration of the daemon's results).
constexpr auto hxReplyIsStatus = [](const auto* reply) { return static_cast<int>(*reply); };
// For replies whose status is their `code` member.
constexpr auto hxReplyCode = [](const auto* reply) { return static_cast<int>(reply->code); };
constexpr auto hxNoCopy = [](const void*) {};

// A deep copy of a decoded record through its XDR filter, for results that hold arrays or
// texts of their own: the stub's result is shared by every thread and replaced by its next
// call. `to` must be zeroed; release it with xdr_free(filter, ...).
bool hxXdrCopy(xdrproc_t filter, void* from, void* to);
