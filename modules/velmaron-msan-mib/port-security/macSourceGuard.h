// What the error-disable container and port table share of the MAC security daemon's calls.
#pragma once

#include "hxResult.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace macSourceGuard {

// The status of a reply of the daemon.
inline constexpr auto macsgStatus = [](const auto* reply) { return static_cast<int>(reply->status); };

// A daemon's refusal (`code`) names the leaf it concerns; a missing reply names nothing.
inline hxResult_t naming(hxResult_t res, int code, const char* leaf) {
    if (res.code == code) res.detail = leaf;
    return res;
}

}  // namespace macSourceGuard
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
