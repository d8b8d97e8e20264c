// Targets of the VELMARON-MSAN-MIB router that are not built yet. Each keeps the name and
// signature of the class the router calls and answers "URL currently not supported" under
// its node's name: the node exists, only its class does not yet. The change that builds a
// class deletes its line here.
#pragma once

#include "hxNodeCore.h"

namespace VELMARON_MSAN_MIB {

// Code 19 with the node's name as module name.
hxResult_t placeholderResult(const char* nodeName);

// A list's target is its table class's URL function, a container's its http_methods.
#define MSAN_PLACEHOLDER_TABLE(table)                                                                   \
    class table {                                                                                       \
    public:                                                                                             \
        static hxResult_t table##_(uriParameters, request_rec*) { return placeholderResult(#table); } \
    };
#define MSAN_PLACEHOLDER_CONTAINER(container)                                                                  \
    class container {                                                                                          \
    public:                                                                                                    \
        static hxResult_t http_methods(uriParameters, request_rec*) { return placeholderResult(#container); } \
    };

// The operations dispatcher; its own module name is "operations".
class _operations_ {
public:
    static hxResult_t operations(uriParameters, request_rec*) { return placeholderResult("operations"); }
};

namespace VELMARON_MSAN_MIB2 {

MSAN_PLACEHOLDER_CONTAINER(msanAcsGlobal)
MSAN_PLACEHOLDER_TABLE(msanAuthenticationListTable)
MSAN_PLACEHOLDER_TABLE(msanBoardConfTable)
MSAN_PLACEHOLDER_CONTAINER(msanCpu)
MSAN_PLACEHOLDER_TABLE(msanCpuDetailTable)
MSAN_PLACEHOLDER_CONTAINER(msanDhcpRaGlobal)
MSAN_PLACEHOLDER_TABLE(msanDiagnosticsExtAlrSensorTable)
MSAN_PLACEHOLDER_TABLE(msanDiagnosticsTempTable)
MSAN_PLACEHOLDER_CONTAINER(msanErrorDisableGlobal)
MSAN_PLACEHOLDER_TABLE(msanDiskTable)
MSAN_PLACEHOLDER_TABLE(msanErrorDisablePortTable)
MSAN_PLACEHOLDER_CONTAINER(msanFtpServerGlobal)
MSAN_PLACEHOLDER_CONTAINER(msanIgmpSnoopingGlobal)
MSAN_PLACEHOLDER_TABLE(msanIpAclRuleTable)
MSAN_PLACEHOLDER_TABLE(msanL2cpProfileProtocolTable)
MSAN_PLACEHOLDER_TABLE(msanL2cpProfileTable)
MSAN_PLACEHOLDER_TABLE(msanL2cpProtocolTable)
MSAN_PLACEHOLDER_TABLE(msanMacAclRuleTable)
MSAN_PLACEHOLDER_CONTAINER(msanMemory)
MSAN_PLACEHOLDER_TABLE(msanMulticastAccessListGroupTable)
MSAN_PLACEHOLDER_TABLE(msanMulticastAccessListIntfTable)
MSAN_PLACEHOLDER_TABLE(msanMulticastAccessListTable)
MSAN_PLACEHOLDER_TABLE(msanMulticastGroupTable)
MSAN_PLACEHOLDER_TABLE(msanMulticastProfileStaticGroupTable)
MSAN_PLACEHOLDER_TABLE(msanMulticastProfileTable)
MSAN_PLACEHOLDER_CONTAINER(msanNetworkGlobal)
MSAN_PLACEHOLDER_CONTAINER(msanOltGlobal)
MSAN_PLACEHOLDER_TABLE(msanOltOnuPortStatTable)
MSAN_PLACEHOLDER_TABLE(msanOltPortStatTable)
MSAN_PLACEHOLDER_TABLE(msanOltPortSumStatTable)
MSAN_PLACEHOLDER_TABLE(msanOltPortTable)
MSAN_PLACEHOLDER_TABLE(msanOltProtectSwitchPairTable)
MSAN_PLACEHOLDER_TABLE(msanOnuBlackListTable)
MSAN_PLACEHOLDER_TABLE(msanOnuCfgAttributeTable)
MSAN_PLACEHOLDER_TABLE(msanOnuCfgTable)
MSAN_PLACEHOLDER_TABLE(msanOnuDefaultConfigFileTable)
MSAN_PLACEHOLDER_TABLE(msanOnuFlowProfileTable)
MSAN_PLACEHOLDER_CONTAINER(msanOnuGlobal)
MSAN_PLACEHOLDER_TABLE(msanOnuInfoTable)
MSAN_PLACEHOLDER_TABLE(msanOnuMulticastProfileTable)
MSAN_PLACEHOLDER_TABLE(msanOnuTcontProfileTable)
MSAN_PLACEHOLDER_TABLE(msanOnuUpgradeHwTypeTable)
MSAN_PLACEHOLDER_TABLE(msanOnuUpgradeServerTable)
MSAN_PLACEHOLDER_TABLE(msanOnuUpgradeTable)
MSAN_PLACEHOLDER_TABLE(msanOnuVideoAniPortTable)
MSAN_PLACEHOLDER_TABLE(msanOnuVideoUniPortTable)
MSAN_PLACEHOLDER_TABLE(msanOnuVirtGemPortStatTable)
MSAN_PLACEHOLDER_TABLE(msanOnuVlanProfileRuleTable)
MSAN_PLACEHOLDER_TABLE(msanOnuVlanProfileTable)
MSAN_PLACEHOLDER_TABLE(msanPortStormControlTable)
MSAN_PLACEHOLDER_TABLE(msanPortTable)
MSAN_PLACEHOLDER_TABLE(msanProfilePortDataTable)
MSAN_PLACEHOLDER_TABLE(msanQosPortTable)
MSAN_PLACEHOLDER_TABLE(msanSecurityAclProfileTable)
MSAN_PLACEHOLDER_TABLE(msanSecurityProfileTable)
MSAN_PLACEHOLDER_TABLE(msanServiceFlowProfileTable)
MSAN_PLACEHOLDER_TABLE(msanServicePortProfileTable)
MSAN_PLACEHOLDER_TABLE(msanServiceProfileTable)
MSAN_PLACEHOLDER_TABLE(msanSfpDiagnosticsTable)
MSAN_PLACEHOLDER_TABLE(msanSfpInfoTable)
MSAN_PLACEHOLDER_CONTAINER(msanSnmpGlobal)
MSAN_PLACEHOLDER_CONTAINER(msanSntpGlobal)
MSAN_PLACEHOLDER_TABLE(msanSwComponentTable)
MSAN_PLACEHOLDER_CONTAINER(msanSwInfo)
MSAN_PLACEHOLDER_CONTAINER(msanSystem)
MSAN_PLACEHOLDER_TABLE(msanUplinkPortVlanTable)
MSAN_PLACEHOLDER_TABLE(msanVlanPortProfileTable)
MSAN_PLACEHOLDER_TABLE(msanVlanProfileTable)

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB

#undef MSAN_PLACEHOLDER_TABLE
#undef MSAN_PLACEHOLDER_CONTAINER
