// VELMARON-MSAN-MIB: what the security profile tables (msanSecurityProfileTable,
// msanSecurityAclProfileTable) share: the profile name's leaf and the daemon's limit on it.
//
// The daemon holds 32 characters of a profile name; a longer one is refused (27) before any
// call.
#pragma once

#include <string>

#include "hxResult.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

constexpr const char* kSecProfileNameLeaf = "msanSecurityProfileName";

namespace sec_profile {

// A profile name the daemon cannot hold: 27, the name leaf as detail.
hxResult_t checkName(hxResult_t res, const std::string& name);

}  // namespace sec_profile

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
