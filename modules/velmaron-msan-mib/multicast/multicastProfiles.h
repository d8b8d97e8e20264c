// What the multicast profile tables (the profiles and their static groups) share: the profile
// name leaf. Profile names are percent-decoded; the daemon holds 32 characters of a name, and a
// longer one is refused (27) before any call.
#pragma once

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

constexpr const char* kMcastProfileNameLeaf = "msanMulticastProfileName";

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
