// Targets of the VELMARON-MSAN-MIB router that are not built yet. Each keeps the name and
// signature of the class the router calls and answers "URL currently not supported" under
// its node's name: the node exists, only its class does not yet. The change that builds a
// class deletes its line here.
#pragma once

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

HX_MIB_PLACEHOLDER_TABLE(msanUplinkPortVlanTable)

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
