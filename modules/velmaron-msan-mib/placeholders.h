// Targets of the VELMARON-MSAN-MIB router that are not built yet. Each keeps the name and
// signature of the class the router calls and answers "URL currently not supported" under
// its node's name: the node exists, only its class does not yet. The change that builds a
// class deletes its line here.
#pragma once

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

HX_MIB_PLACEHOLDER_CONTAINER(msanDhcpRaGlobal)
HX_MIB_PLACEHOLDER_CONTAINER(msanErrorDisableGlobal)
HX_MIB_PLACEHOLDER_TABLE(msanErrorDisablePortTable)
HX_MIB_PLACEHOLDER_CONTAINER(msanIgmpSnoopingGlobal)
HX_MIB_PLACEHOLDER_TABLE(msanMulticastGroupTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuCfgAttributeTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuFlowProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuMulticastProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuTcontProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuVlanProfileRuleTable)
HX_MIB_PLACEHOLDER_TABLE(msanOnuVlanProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanProfilePortDataTable)
HX_MIB_PLACEHOLDER_TABLE(msanServiceFlowProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanServicePortProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanServiceProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanUplinkPortVlanTable)
HX_MIB_PLACEHOLDER_TABLE(msanVlanPortProfileTable)
HX_MIB_PLACEHOLDER_TABLE(msanVlanProfileTable)

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
