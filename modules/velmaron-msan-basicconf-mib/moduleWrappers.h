// The outer wrappers every group and table of VELMARON-MSAN-BASICCONF-MIB answers in.
#pragma once

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

constexpr const char* kModuleMember = "VELMARON-MSAN-BASICCONF-MIB:";
constexpr const char* kModuleName = "VELMARON-MSAN-BASICCONF-MIB";

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
