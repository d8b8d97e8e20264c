// VELMARON-MSAN-MIB: the module entry, the data and operations roots and the table router.
#include "VELMARON_MSAN_MIB.h"

#include <iterator>

#include "hxMain.h"
#include "msan_acl_rule.h"
#include "msan_authlist.h"
#include "msan_dhcp_ra.h"
#include "msan_error_disable.h"
#include "msan_hardware.h"
#include "msan_igmp_snooping.h"
#include "msan_l2cp.h"
#include "msan_mcast_acl.h"
#include "msan_mcast_group.h"
#include "msan_mcast_profile.h"
#include "msan_network.h"
#include "msan_olt_global.h"
#include "msan_olt_pair.h"
#include "msan_olt_port.h"
#include "msan_olt_stats.h"
#include "msan_onu_blacklist.h"
#include "msan_onu_cfg.h"
#include "msan_onu_cfg_attribute.h"
#include "msan_onu_default_cfg_file.h"
#include "msan_onu_gem_stats.h"
#include "msan_onu_global.h"
#include "msan_onu_info.h"
#include "msan_onu_upgrade.h"
#include "msan_onu_upgrade_hwtype.h"
#include "msan_onu_upgrade_server.h"
#include "msan_onu_video.h"
#include "msanOnuFlowProfileTable/msanOnuFlowProfileEntry.h"
#include "msanOnuMulticastProfileTable/msanOnuMulticastProfileEntry.h"
#include "msanOnuTcontProfileTable/msanOnuTcontProfileEntry.h"
#include "msanOnuVlanProfileRuleTable/msanOnuVlanProfileRuleEntry.h"
#include "msanOnuVlanProfileTable/msanOnuVlanProfileEntry.h"
#include "msanProfilePortDataTable/msanProfilePortDataEntry.h"
#include "msanUplinkPortVlanTable/msanUplinkPortVlanEntry.h"
#include "msanServiceFlowProfileTable/msanServiceFlowProfileEntry.h"
#include "msanServicePortProfileTable/msanServicePortProfileEntry.h"
#include "msanServiceProfileTable/msanServiceProfileEntry.h"
#include "msanVlanPortProfileTable/msanVlanPortProfileEntry.h"
#include "msanVlanProfileTable/msanVlanProfileEntry.h"
#include "msan_operations.h"
#include "msan_port_tables.h"
#include "msan_sec_profile.h"
#include "msan_sensors.h"
#include "msan_sfp.h"
#include "msan_snmp.h"
#include "msan_software.h"
#include "msan_sntp.h"
#include "msan_system.h"

namespace VELMARON_MSAN_MIB {

const char* const sHxModuleName = "VELMARON-MSAN-MIB";

namespace {

constexpr const char* kTopContainer = "VELMARON-MSAN-MIB";
constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB"};

}  // namespace

hxResult_t VELMARON_MSAN_MIB_(uriParameters params, restconfChildResource kind, request_rec* r) {
    if (r == nullptr) return hxResult(sHxModuleName, 10);
    if (kind == RESTCONF_DATA) return restconfData(params, r);
    if (kind == RESTCONF_OPERATIONS) return restconfOperations(params, r);
    return hxResult(sHxModuleName, 14, "Restconf child resource");
}

hxResult_t restconfData(uriParameters in, request_rec* r) {
    return hxNode::mibModuleEntry(in, r, kTopContainer, sHxModuleName, VELMARON_MSAN_MIB_all,
                                  VELMARON_MSAN_MIB2::velmaronMsanMib);
}

hxResult_t restconfOperations(uriParameters p, request_rec* r) { return _operations_::operations(p, r); }

hxResult_t VELMARON_MSAN_MIB_all(uriParameters& p, request_rec* r) {
    return hxNode::writeWrapped(r, std::begin(kWrappers), std::size(kWrappers),
                                [&](rapidjson::Value& value, hxNode::Allocator& a) {
                                    return VELMARON_MSAN_MIB2::velmaronMsanMib_all(p, value, a, r);
                                });
}

namespace VELMARON_MSAN_MIB2 {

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

hxResult_t velmaronMsanMib(uriParameters in, request_rec* r) {
    // Unanchored: a doubled "/" before the name is skipped; the name ends at "/", "=" or "?".
    return hxNode::routeByName(in, r, hxNode::kRouterLevel, kNodes, std::size(kNodes), sHxModuleName);
}

hxResult_t velmaronMsanMib_all(uriParameters, rapidjson::Value&, hxNode::Allocator&, request_rec*) {
    return hxResult(sHxModuleName);
}

hxResult_t http_methods(uriParameters, request_rec*) { return hxResult(sHxModuleName); }

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
