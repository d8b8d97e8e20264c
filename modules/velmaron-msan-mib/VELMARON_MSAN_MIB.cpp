// VELMARON-MSAN-MIB: the module entry, the data and operations roots and the table router.
#include "VELMARON_MSAN_MIB.h"

#include <iterator>

#include "hxMain.h"
#include "multicast/msanIgmpSnoopingGlobal.h"
#include "multicast/msanMulticastAccessListGroupTable.h"
#include "multicast/msanMulticastAccessListIntfTable.h"
#include "multicast/msanMulticastAccessListTable.h"
#include "multicast/msanMulticastGroupTable.h"
#include "multicast/msanMulticastProfileStaticGroupTable.h"
#include "multicast/msanMulticastProfileTable.h"
#include "olt/msanOltGlobal.h"
#include "olt/msanOltOnuPortStatTable.h"
#include "olt/msanOltPortStatTable.h"
#include "olt/msanOltPortSumStatTable.h"
#include "olt/msanOltPortTable.h"
#include "olt/msanOltProtectSwitchPairTable.h"
#include "olt/msanOnuBlackListTable.h"
#include "onu-profiles/msanOnuFlowProfileTable.h"
#include "onu-profiles/msanOnuMulticastProfileTable.h"
#include "onu-profiles/msanOnuTcontProfileTable.h"
#include "onu-profiles/msanOnuVlanProfileRuleTable.h"
#include "onu-profiles/msanOnuVlanProfileTable.h"
#include "onu/msanOnuCfgAttributeTable.h"
#include "onu/msanOnuCfgTable.h"
#include "onu/msanOnuDefaultConfigFileTable.h"
#include "onu/msanOnuGlobal.h"
#include "onu/msanOnuInfoTable.h"
#include "onu/msanOnuUpgradeHwTypeTable.h"
#include "onu/msanOnuUpgradeServerTable.h"
#include "onu/msanOnuUpgradeTable.h"
#include "onu/msanOnuVideoAniPortTable.h"
#include "onu/msanOnuVideoUniPortTable.h"
#include "onu/msanOnuVirtGemPortStatTable.h"
#include "operations.h"
#include "port-security/msanDhcpRaGlobal.h"
#include "port-security/msanErrorDisableGlobal.h"
#include "port-security/msanErrorDisablePortTable.h"
#include "port-security/msanIpAclRuleTable.h"
#include "port-security/msanL2cpProfileProtocolTable.h"
#include "port-security/msanL2cpProfileTable.h"
#include "port-security/msanL2cpProtocolTable.h"
#include "port-security/msanMacAclRuleTable.h"
#include "port-security/msanPortStormControlTable.h"
#include "port-security/msanPortTable.h"
#include "port-security/msanQosPortTable.h"
#include "port-security/msanSecurityAclProfileTable.h"
#include "port-security/msanSecurityProfileTable.h"
#include "service-profiles/msanProfilePortDataTable.h"
#include "service-profiles/msanServiceFlowProfileTable.h"
#include "service-profiles/msanServicePortProfileTable.h"
#include "service-profiles/msanServiceProfileTable.h"
#include "service-profiles/msanUplinkPortVlanTable.h"
#include "service-profiles/msanVlanPortProfileTable.h"
#include "service-profiles/msanVlanProfileTable.h"
#include "system/msanAcsGlobal.h"
#include "system/msanAuthenticationListTable.h"
#include "system/msanBoardConfTable.h"
#include "system/msanCpu.h"
#include "system/msanCpuDetailTable.h"
#include "system/msanDiagnosticsExtAlrSensorTable.h"
#include "system/msanDiagnosticsTempTable.h"
#include "system/msanDiskTable.h"
#include "system/msanFtpServerGlobal.h"
#include "system/msanMemory.h"
#include "system/msanNetworkGlobal.h"
#include "system/msanSfpDiagnosticsTable.h"
#include "system/msanSfpInfoTable.h"
#include "system/msanSnmpGlobal.h"
#include "system/msanSntpGlobal.h"
#include "system/msanSwComponentTable.h"
#include "system/msanSwInfo.h"
#include "system/msanSystem.h"

namespace VELMARON_MSAN_MIB {

// The name every result of the outer namespace carries, as in the refusals of VELMARON_MSAN_MIB_
// below. The inner namespace has its own name, so the module name on a result tells which of the
// two levels produced it.
const char* const sHxModuleName = "VELMARON-MSAN-MIB";

namespace {

// Passed to hxNode::mibModuleEntry as the top container's name. Its text equals sHxModuleName, but
// the two are separate constants, so one can change without touching the other.
constexpr const char* kTopContainer = "VELMARON-MSAN-MIB";
// Given to writeWrapped in this order, with the count taken by std::size. A name added here is
// written with no other change to VELMARON_MSAN_MIB_all.
constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB"};

}  // namespace

// The child resource kind picks either the data tree or the operations. No other kind is served.
hxResult_t VELMARON_MSAN_MIB_(uriParameters params, restconfChildResource kind, request_rec* r) {
    // A missing request is refused with code 10 before the kind is looked at, so neither handler
    // below is ever called without a request.
    if (r == nullptr) return hxResult(sHxModuleName, 10);
    if (kind == RESTCONF_DATA) return restconfData(params, r);
    if (kind == RESTCONF_OPERATIONS) return restconfOperations(params, r);
    // Any kind that is neither RESTCONF_DATA nor RESTCONF_OPERATIONS is code 14, with the detail
    // naming which input was wrong.
    return hxResult(sHxModuleName, 14, "Restconf child resource");
}

// mibModuleEntry is given the top container's name and the module name for its results. It also
// gets VELMARON_MSAN_MIB_all, which answers the bare module, and velmaronMsanMib, which routes the
// node names below the container.
hxResult_t restconfData(uriParameters in, request_rec* r) {
    return hxNode::mibModuleEntry(in, r, kTopContainer, sHxModuleName, VELMARON_MSAN_MIB_all,
                                  VELMARON_MSAN_MIB2::velmaronMsanMib);
}

// Every operation goes to _operations_::operations, with the parameters and the request passed on
// unchanged.
hxResult_t restconfOperations(uriParameters p, request_rec* r) { return _operations_::operations(p, r); }

// The callback fills the value inside the wrappers. Its work is velmaronMsanMib_all, which adds no
// member and succeeds, so the answer holds no node of any table, whatever the method.
hxResult_t VELMARON_MSAN_MIB_all(uriParameters& p, request_rec* r) {
    return hxNode::writeWrapped(r, std::begin(kWrappers), std::size(kWrappers),
                                [&](rapidjson::Value& value, hxNode::Allocator& a) {
                                    // This receives the value and allocator that writeWrapped
                                    // supplies. Any member added to that value would have to use
                                    // this allocator.
                                    return VELMARON_MSAN_MIB2::velmaronMsanMib_all(p, value, a, r);
                                });
}

namespace VELMARON_MSAN_MIB2 {

// The module name carried by the results of the router, the whole-module call and the top
// container.
const char* const sHxModuleName = "VELMARON-MSAN-MIB2";

namespace {

// Node names and their classes. Names are matched whole, so the order only decides how many
// comparisons a name costs (alphabetical, but for msanErrorDisableGlobal).
const hxNode::NodeRoute kNodes[] = {
    {"", http_methods},
    {"msanAcsGlobal", msanAcsGlobal::http_methods},
    {"msanAuthenticationListTable", msanAuthenticationListTable::msanAuthenticationListTable_},
    {"msanBoardConfTable", msanBoardConfTable::msanBoardConfTable_},
    {"msanCpu", msanCpu::http_methods},
    {"msanCpuDetailTable", msanCpuDetailTable::msanCpuDetailTable_},
    {"msanDhcpRaGlobal", msanDhcpRaGlobal::http_methods},
    {"msanDiagnosticsExtAlrSensorTable", msanDiagnosticsExtAlrSensorTable::msanDiagnosticsExtAlrSensorTable_},
    {"msanDiagnosticsTempTable", msanDiagnosticsTempTable::msanDiagnosticsTempTable_},
    {"msanErrorDisableGlobal", msanErrorDisableGlobal::http_methods},
    {"msanDiskTable", msanDiskTable::msanDiskTable_},
    {"msanErrorDisablePortTable", msanErrorDisablePortTable::msanErrorDisablePortTable_},
    {"msanFtpServerGlobal", msanFtpServerGlobal::http_methods},
    {"msanIgmpSnoopingGlobal", msanIgmpSnoopingGlobal::http_methods},
    {"msanIpAclRuleTable", msanIpAclRuleTable::msanIpAclRuleTable_},
    {"msanL2cpProfileProtocolTable", msanL2cpProfileProtocolTable::msanL2cpProfileProtocolTable_},
    {"msanL2cpProfileTable", msanL2cpProfileTable::msanL2cpProfileTable_},
    {"msanL2cpProtocolTable", msanL2cpProtocolTable::msanL2cpProtocolTable_},
    {"msanMacAclRuleTable", msanMacAclRuleTable::msanMacAclRuleTable_},
    {"msanMemory", msanMemory::http_methods},
    {"msanMulticastAccessListGroupTable", msanMulticastAccessListGroupTable::msanMulticastAccessListGroupTable_},
    {"msanMulticastAccessListIntfTable", msanMulticastAccessListIntfTable::msanMulticastAccessListIntfTable_},
    {"msanMulticastAccessListTable", msanMulticastAccessListTable::msanMulticastAccessListTable_},
    {"msanMulticastGroupTable", msanMulticastGroupTable::msanMulticastGroupTable_},
    {"msanMulticastProfileStaticGroupTable", msanMulticastProfileStaticGroupTable::msanMulticastProfileStaticGroupTable_},
    {"msanMulticastProfileTable", msanMulticastProfileTable::msanMulticastProfileTable_},
    {"msanNetworkGlobal", msanNetworkGlobal::http_methods},
    {"msanOltGlobal", msanOltGlobal::http_methods},
    {"msanOltOnuPortStatTable", msanOltOnuPortStatTable::msanOltOnuPortStatTable_},
    {"msanOltPortStatTable", msanOltPortStatTable::msanOltPortStatTable_},
    {"msanOltPortSumStatTable", msanOltPortSumStatTable::msanOltPortSumStatTable_},
    {"msanOltPortTable", msanOltPortTable::msanOltPortTable_},
    {"msanOltProtectSwitchPairTable", msanOltProtectSwitchPairTable::msanOltProtectSwitchPairTable_},
    {"msanOnuBlackListTable", msanOnuBlackListTable::msanOnuBlackListTable_},
    {"msanOnuCfgAttributeTable", msanOnuCfgAttributeTable::msanOnuCfgAttributeTable_},
    {"msanOnuCfgTable", msanOnuCfgTable::msanOnuCfgTable_},
    {"msanOnuDefaultConfigFileTable", msanOnuDefaultConfigFileTable::msanOnuDefaultConfigFileTable_},
    {"msanOnuFlowProfileTable", msanOnuFlowProfileTable::msanOnuFlowProfileTable_},
    {"msanOnuGlobal", msanOnuGlobal::http_methods},
    {"msanOnuInfoTable", msanOnuInfoTable::msanOnuInfoTable_},
    {"msanOnuMulticastProfileTable", msanOnuMulticastProfileTable::msanOnuMulticastProfileTable_},
    {"msanOnuTcontProfileTable", msanOnuTcontProfileTable::msanOnuTcontProfileTable_},
    {"msanOnuUpgradeHwTypeTable", msanOnuUpgradeHwTypeTable::msanOnuUpgradeHwTypeTable_},
    {"msanOnuUpgradeServerTable", msanOnuUpgradeServerTable::msanOnuUpgradeServerTable_},
    {"msanOnuUpgradeTable", msanOnuUpgradeTable::msanOnuUpgradeTable_},
    {"msanOnuVideoAniPortTable", msanOnuVideoAniPortTable::msanOnuVideoAniPortTable_},
    {"msanOnuVideoUniPortTable", msanOnuVideoUniPortTable::msanOnuVideoUniPortTable_},
    {"msanOnuVirtGemPortStatTable", msanOnuVirtGemPortStatTable::msanOnuVirtGemPortStatTable_},
    {"msanOnuVlanProfileRuleTable", msanOnuVlanProfileRuleTable::msanOnuVlanProfileRuleTable_},
    {"msanOnuVlanProfileTable", msanOnuVlanProfileTable::msanOnuVlanProfileTable_},
    {"msanPortStormControlTable", msanPortStormControlTable::msanPortStormControlTable_},
    {"msanPortTable", msanPortTable::msanPortTable_},
    {"msanProfilePortDataTable", msanProfilePortDataTable::msanProfilePortDataTable_},
    {"msanQosPortTable", msanQosPortTable::msanQosPortTable_},
    {"msanSecurityAclProfileTable", msanSecurityAclProfileTable::msanSecurityAclProfileTable_},
    {"msanSecurityProfileTable", msanSecurityProfileTable::msanSecurityProfileTable_},
    {"msanServiceFlowProfileTable", msanServiceFlowProfileTable::msanServiceFlowProfileTable_},
    {"msanServicePortProfileTable", msanServicePortProfileTable::msanServicePortProfileTable_},
    {"msanServiceProfileTable", msanServiceProfileTable::msanServiceProfileTable_},
    {"msanSfpDiagnosticsTable", msanSfpDiagnosticsTable::msanSfpDiagnosticsTable_},
    {"msanSfpInfoTable", msanSfpInfoTable::msanSfpInfoTable_},
    {"msanSnmpGlobal", msanSnmpGlobal::http_methods},
    {"msanSntpGlobal", msanSntpGlobal::http_methods},
    {"msanSwComponentTable", msanSwComponentTable::msanSwComponentTable_},
    {"msanSwInfo", msanSwInfo::http_methods},
    {"msanSystem", msanSystem::http_methods},
    {"msanUplinkPortVlanTable", msanUplinkPortVlanTable::msanUplinkPortVlanTable_},
    {"msanVlanPortProfileTable", msanVlanPortProfileTable::msanVlanPortProfileTable_},
    {"msanVlanProfileTable", msanVlanProfileTable::msanVlanProfileTable_},
};

}  // namespace

// Each name goes to its row of kNodes. For example, "msanPortTable=..." ends at "=", so
// msanPortTable_ takes the request with its key still in the parameters. An empty name takes the
// "" row, the container's own http_methods. std::size keeps the count in step with the table, so a
// new node needs only its row and its include.
hxResult_t velmaronMsanMib(uriParameters in, request_rec* r) {
    // Unanchored: a doubled "/" before the name is skipped; the name ends at "/", "=" or "?".
    return hxNode::routeByName(in, r, hxNode::kRouterLevel, kNodes, std::size(kNodes), sHxModuleName);
}

// Every parameter is ignored and the value is left as it came, so the bare module is answered with
// its wrappers alone. The result is success under the inner module's name.
hxResult_t velmaronMsanMib_all(uriParameters, rapidjson::Value&, hxNode::Allocator&, request_rec*) {
    return hxResult(sHxModuleName);
}

// Reached through the "" row of kNodes. It reads neither the parameters nor the request, so every
// method routed here gets the same success and nothing is added to the answer.
hxResult_t http_methods(uriParameters, request_rec*) { return hxResult(sHxModuleName); }

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
