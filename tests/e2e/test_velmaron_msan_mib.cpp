// VELMARON-MSAN-MIB end to end: the module entry, the top container and the table router.
// Each node's class answers a method it does not serve under its own name, which shows the
// router reached the node's class and no other.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::ok;

using Stack = e2e::Stack;

// kEmptyModule is the bare module's reply: the module wrapper around an empty container.
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB";
const std::string kEmptyModule = R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{}}})";
// Status 200, type text/html and an empty body are what the top container and accepted writes
// answer, as opposed to the JSON replies built by ok.
const Reply kEmptySuccess{200, "text/html", ""};

// Every node name below the top container.
const char* const kNodeNames[] = {
    "msanAcsGlobal",
    "msanAuthenticationListTable",
    "msanBoardConfTable",
    "msanCpu",
    "msanCpuDetailTable",
    "msanDhcpRaGlobal",
    "msanDiagnosticsExtAlrSensorTable",
    "msanDiagnosticsTempTable",
    "msanErrorDisableGlobal",
    "msanDiskTable",
    "msanErrorDisablePortTable",
    "msanFtpServerGlobal",
    "msanIgmpSnoopingGlobal",
    "msanIpAclRuleTable",
    "msanL2cpProfileProtocolTable",
    "msanL2cpProfileTable",
    "msanL2cpProtocolTable",
    "msanMacAclRuleTable",
    "msanMemory",
    "msanMulticastAccessListGroupTable",
    "msanMulticastAccessListIntfTable",
    "msanMulticastAccessListTable",
    "msanMulticastGroupTable",
    "msanMulticastProfileStaticGroupTable",
    "msanMulticastProfileTable",
    "msanNetworkGlobal",
    "msanOltGlobal",
    "msanOltOnuPortStatTable",
    "msanOltPortStatTable",
    "msanOltPortSumStatTable",
    "msanOltPortTable",
    "msanOltProtectSwitchPairTable",
    "msanOnuBlackListTable",
    "msanOnuCfgAttributeTable",
    "msanOnuCfgTable",
    "msanOnuDefaultConfigFileTable",
    "msanOnuFlowProfileTable",
    "msanOnuGlobal",
    "msanOnuInfoTable",
    "msanOnuMulticastProfileTable",
    "msanOnuTcontProfileTable",
    "msanOnuUpgradeHwTypeTable",
    "msanOnuUpgradeServerTable",
    "msanOnuUpgradeTable",
    "msanOnuVideoAniPortTable",
    "msanOnuVideoUniPortTable",
    "msanOnuVirtGemPortStatTable",
    "msanOnuVlanProfileRuleTable",
    "msanOnuVlanProfileTable",
    "msanPortStormControlTable",
    "msanPortTable",
    "msanProfilePortDataTable",
    "msanQosPortTable",
    "msanSecurityAclProfileTable",
    "msanSecurityProfileTable",
    "msanServiceFlowProfileTable",
    "msanServicePortProfileTable",
    "msanServiceProfileTable",
    "msanSfpDiagnosticsTable",
    "msanSfpInfoTable",
    "msanSnmpGlobal",
    "msanSntpGlobal",
    "msanSwComponentTable",
    "msanSwInfo",
    "msanSystem",
    "msanUplinkPortVlanTable",
    "msanVlanPortProfileTable",
    "msanVlanProfileTable",
};

// Every node's class, by the name it answers a method it does not serve under.
const std::map<std::string, std::string> kBuilt = {
    {"msanAcsGlobal", "ACS Global"},
    {"msanAuthenticationListTable", "Port"},
    {"msanBoardConfTable", "Board Configuration"},
    {"msanCpu", "CPU"},
    {"msanCpuDetailTable", "CPU Detail"},
    {"msanDhcpRaGlobal", "DHCP RA Global"},
    {"msanDiagnosticsExtAlrSensorTable", "Port"},
    {"msanDiagnosticsTempTable", "Diagnostic Temp"},
    {"msanDiskTable", "Disk"},
    {"msanErrorDisableGlobal", "Error-disable Global"},
    {"msanErrorDisablePortTable", "Error disable port"},
    {"msanFtpServerGlobal", "FTP Server Global"},
    {"msanIgmpSnoopingGlobal", "IGMP Snooping Global"},
    {"msanIpAclRuleTable", "IP ACL Rule"},
    {"msanL2cpProfileProtocolTable", "L2CP profile protocol"},
    {"msanL2cpProfileTable", "L2CP profile"},
    {"msanL2cpProtocolTable", "L2CP protocol"},
    {"msanMacAclRuleTable", "MAC ACL Rule"},
    {"msanMemory", "Memory"},
    {"msanMulticastAccessListGroupTable", "Multicast ACL Group"},
    {"msanMulticastAccessListIntfTable", "Multicast ACL Intf"},
    {"msanMulticastAccessListTable", "Multicast Access List"},
    {"msanMulticastGroupTable", "Multicast ACL Group"},
    {"msanMulticastProfileStaticGroupTable", "Multicast profile static group"},
    {"msanMulticastProfileTable", "Multicast profile"},
    {"msanNetworkGlobal", "Agent Network Config Group"},
    {"msanOltGlobal", "OLT global"},
    {"msanOltOnuPortStatTable", "ONU port statistics"},
    {"msanOltPortTable", "OLT Port"},
    {"msanOltPortStatTable", "OLT Port Statistics"},
    {"msanOltPortSumStatTable", "OLT Port Sum Statistics"},
    {"msanOltProtectSwitchPairTable", "OLT Protection Switching"},
    {"msanOnuBlackListTable", "OnuBlackList"},
    {"msanOnuCfgAttributeTable", "ONU Cfg Attribute"},
    {"msanOnuCfgTable", "Onu Config"},
    {"msanOnuDefaultConfigFileTable", "ONU Default Config File"},
    {"msanOnuFlowProfileTable", "ONU FLOW profile"},
    {"msanOnuGlobal", "ONU Global"},
    {"msanOnuInfoTable", "ONU info"},
    {"msanOnuMulticastProfileTable", "ONU Multicast Profile"},
    {"msanOnuTcontProfileTable", "ONU TCONT profile"},
    {"msanOnuUpgradeHwTypeTable", "ONU upgrade HW type"},
    {"msanOnuUpgradeServerTable", "ONU upgrade server"},
    {"msanOnuUpgradeTable", "ONU upgrade"},
    {"msanOnuVideoAniPortTable", "ONU Video ANI Port"},
    {"msanOnuVideoUniPortTable", "ONU Video uni Port"},
    {"msanOnuVirtGemPortStatTable", "ONU Virt Gem Port Stat"},
    {"msanOnuVlanProfileRuleTable", "ONU VLAN profile rule"},
    {"msanOnuVlanProfileTable", "ONU VLAN profile"},
    {"msanPortStormControlTable", "Port Storm Control"},
    {"msanPortTable", "Port"},
    {"msanProfilePortDataTable", "Port profile data"},
    {"msanQosPortTable", "QoS Port"},
    {"msanSecurityAclProfileTable", "Security ACL"},
    {"msanSecurityProfileTable", "Security profile"},
    {"msanServiceFlowProfileTable", "Service Flow profile"},
    {"msanServicePortProfileTable", "Service Port profile"},
    {"msanServiceProfileTable", "Service profile"},
    {"msanSfpDiagnosticsTable", "SFP Info"},
    {"msanSfpInfoTable", "SFP Info"},
    {"msanSnmpGlobal", "SNMP Global"},
    {"msanSntpGlobal", "SNTP Global"},
    {"msanSwComponentTable", "SW Component Version"},
    {"msanSwInfo", "SwInfo"},
    {"msanSystem", "System"},
    {"msanUplinkPortVlanTable", "Uplink Port VLAN"},
    {"msanVlanPortProfileTable", "VLAN Port profile"},
    {"msanVlanProfileTable", "Vlan profile"},
};

// Built tables whose class refuses the bare table, whatever the method, under the table's name.
const std::map<std::string, Reply> kBuiltBareRefused = {
    {"msanSfpDiagnosticsTable", error(400, 136, 0, "msanSfpDiagnosticsTable: No interface specified; ")},
    {"msanSfpInfoTable", error(400, 136, 0, "msanSfpInfoTable: No interface specified; ")},
};

// An unknown node below the top container is reported under the module name with "2" appended; an
// unknown top container is reported under the plain module name.
const Reply kUnknownNode = error(400, 14, 0, "VELMARON-MSAN-MIB2: URL has invalid file path; ");
const Reply kUnknownTop = error(400, 14, 0, "VELMARON-MSAN-MIB: URL has invalid file path; ");

// The suite sends each request through e2e::RestconfSuite over the full stack, and its checks rely
// on kBuilt, kBuiltBareRefused and the shared error shapes above.
class MsanMibTest : public e2e::RestconfSuite<Stack> {
protected:
    // The node's class answers 12 for PUT.
    static void expectReaches(const std::string& rest, const std::string& node) {
        // Three outcomes: an exact bare path to a table in kBuiltBareRefused expects that table's
        // own refusal; a node missing from kBuilt is reported as a failure; any other node must
        // answer PUT with 501 code 12 under its kBuilt name.
        auto built = kBuilt.find(node);
        auto bare = kBuiltBareRefused.find(node);
        // Only a rest equal to the node takes the table-specific refusal; a longer rest for those
        // tables falls through to the generic 501 check.
        if (bare != kBuiltBareRefused.end() && rest == node)
            EXPECT_EQ(request("PUT", kTop + "/" + rest), bare->second) << rest;
        else if (built == kBuilt.end())
            ADD_FAILURE() << node << ": no class is known for it";
        else
            EXPECT_EQ(request("PUT", kTop + "/" + rest), error(501, 12, 0, built->second + ": HTTP method not supported; "))
                << rest;
    }
};

TEST_F(MsanMibTest, EveryNodeNameReachesItsOwnClass) {
    // The count catches a name added to or dropped from kNodeNames; kBuilt itself is not counted,
    // but each listed name must be found in it.
    EXPECT_EQ(std::size(kNodeNames), 68u);
    // Here rest equals the name, so the two SFP tables take their "No interface specified" reply
    // and every other node the 501.
    for (const char* name : kNodeNames) expectReaches(name, name);
    // The empty name is the top container itself.
    EXPECT_EQ(get(kTop + "/"), kEmptySuccess);
}

TEST_F(MsanMibTest, NodeNamesAreMatchedWhole) {
    // Several class names in kBuilt are shared, such as Port for three nodes, so these near misses
    // are checked against the router's unknown node error and not against a class reply.
    const char* const names[] = {
        "msanCpuDetail",         // a prefix of a longer name only
        "msanCpuDetailTableX",   // a longer name's suffix
        "msanSystemX",           // a listed name with a letter appended
        "MSANSYSTEM",            // another case
        "msanCpu-",              // "-" belongs to the name
        "msan",
    };
    // Each near miss fails both bare and with a further segment, so the router matches the whole
    // first segment and never a prefix of it.
    for (const char* name : names) {
        EXPECT_EQ(get(kTop + "/" + name), kUnknownNode) << name;
        EXPECT_EQ(get(kTop + "/" + name + "/x"), kUnknownNode) << name;
    }
}

TEST_F(MsanMibTest, TheNameEndsAtTheFirstSeparator) {
    // rest is the path after kTop, and node is whose class must answer the PUT.
    const struct {
        std::string rest;
        std::string node;
    } cases[] = {
        // "=" and "/" after the name alike.
        {"msanSystem/msanSystemName", "msanSystem"},
        {"msanSystem=msanSystemName", "msanSystem"},
        {"msanCpuDetailTable/msanCpuDetailEntry=1", "msanCpuDetailTable"},
        {"msanCpuDetailTable=msanCpuDetailEntry=1", "msanCpuDetailTable"},
        // A shorter name followed by a separator is still the shorter node.
        {"msanCpu/msanCpuDetailTable", "msanCpu"},
        {"msanCpu=DetailTable", "msanCpu"},
        // A query right after the name.
        {"msanSystem?fields=msanSystemName", "msanSystem"},
        {"msanCpuDetailTable?fields", "msanCpuDetailTable"},
        // A doubled "/" before the name.
        {"/msanCpu", "msanCpu"},
        {"/msanSwInfo/x", "msanSwInfo"},
    };
    // Every case reuses the same PUT check, so only the router's cut of the first segment decides
    // which class answers.
    for (const auto& c : cases) expectReaches(c.rest, c.node);
    // A query does not rescue a name that is only a prefix: the cut at "?" still leaves an unknown
    // whole name.
    EXPECT_EQ(get(kTop + "/msanCpuDetail?fields=x"), kUnknownNode);
}

// A write names an entry's leaf, or nothing below the entry or container: any other name, and
// anything after a leaf, is the level's 14 with no daemon called. The forms the classes read
// (a leaf of the entry or container, the trap port as a value, debug verbs) stay.
TEST_F(MsanMibTest, WritesNamingNothingOfAnEntryOrContainer) {
    // Entry "a" is created first and deleted at the end; ASSERT_EQ stops the test if the create
    // fails, since every later write needs the entry.
    const std::string tcont = kTop + "/msanOnuTcontProfileTable/msanOnuTcontProfileEntry=a";
    const std::string rate = R"({"msanOnuTcontProfileFixedDataRate":128})";
    ASSERT_EQ(post(tcont, "{}"), kEmptySuccess);
    // These refusals carry the class's own name, unlike kUnknownNode, which carries the module
    // name.
    auto notThere = [](const char* module) {
        return error(400, 14, 0, std::string(module) + ": URL has invalid file path; ");
    };
    const Exchange refused[] = {
        {"PATCH", tcont + "/noSuchLeaf", rate, notThere("ONU TCONT profile")},
        {"PATCH", tcont + "/msanOnuTcontProfileFixedDataRate/x", rate, notThere("ONU TCONT profile")},
        {"POST", kTop + "/msanOnuTcontProfileTable/msanOnuTcontProfileEntry=b/x", "{}",
         notThere("ONU TCONT profile")},
        {"PATCH", kTop + "/msanPortTable/msanPortEntry=ge0%2F2/x", R"({"msanPortUsageType":2})", notThere("Port")},
        {"POST", kTop + "/msanMulticastAccessListTable/msanMulticastAccessListEntry=e/x", "",
         notThere("Multicast Access List")},
        {"PATCH", kTop + "/msanOltGlobal/x/y", "{}", notThere("OLT global")},
        {"PATCH", kTop + "/msanIgmpSnoopingGlobal/x/y", "{}", notThere("IGMP Snooping Global")},
        {"PATCH", kTop + "/msanSnmpGlobal/x", R"({"msanSnmpTrapRecvUdpPort":172})", notThere("SNMP Global")},
        {"PATCH", kTop + "/msanSnmpGlobal/msanSnmpTrapRecvUdpPort/x", R"({"msanSnmpTrapRecvUdpPort":172})",
         notThere("SNMP Global")},
    };
    // Calls are cleared per case, so an empty call list shows each refusal is decided from the
    // path before any daemon is asked.
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path;
        EXPECT_TRUE(sim().calls().empty()) << c.method << " " << c.path;
    }
    const struct {
        std::string path;
        std::string body;
    } kept[] = {
        {tcont + "/msanOnuTcontProfileFixedDataRate", rate},
        {kTop + "/msanSnmpGlobal=170", ""},
        {kTop + "/msanSnmpGlobal/171", ""},
        {kTop + "/msanSnmpGlobal/msanSnmpTrapRecvUdpPort", R"({"msanSnmpTrapRecvUdpPort":172})"},
    };
    // Each kept form, including the trap port given as a value after "=" or "/" with an empty
    // body, answers the empty 200.
    for (const auto& c : kept) EXPECT_EQ(patch(c.path, c.body), kEmptySuccess) << c.path;
    // Reading the leaf back shows the kept PATCH stored 128 in entry "a".
    EXPECT_NE(get(tcont + "/msanOnuTcontProfileFixedDataRate").body.find("128"), std::string::npos);
    // The debug verb after "=" on the IGMP snooping group is still routed, and its reply reports
    // the debug state.
    EXPECT_NE(request("PATCH", kTop + "/msanIgmpSnoopingGlobal=debugGet").body.find("Debug disabled"),
              std::string::npos);
    EXPECT_EQ(del(tcont), kEmptySuccess);
}

TEST_F(MsanMibTest, ModuleAndTopContainer) {
    // The bare module and the top container give the same reply whatever the method, even with a
    // "{}" body.
    for (const char* method : {"GET", "PATCH", "POST", "DELETE"}) {
        // The bare module, with and without colon: the empty wrapper whatever the method.
        EXPECT_EQ(request(method, "VELMARON-MSAN-MIB", "{}"), ok(kEmptyModule)) << method;
        EXPECT_EQ(request(method, "VELMARON-MSAN-MIB:", "{}"), ok(kEmptyModule)) << method;
        // The top container: success without a body, with or without trailing "/".
        EXPECT_EQ(request(method, kTop, "{}"), kEmptySuccess) << method;
        EXPECT_EQ(request(method, kTop + "/", "{}"), kEmptySuccess) << method;
    }
    // A suffixed, lower-case or truncated container name, or a bare node name, is an unknown top
    // container even when a valid node follows it.
    const char* const tops[] = {"VELMARON-MSAN-MIB2", "VELMARON-MSAN-MIB2/msanCpu", "velmaron-msan-mib/msanCpu",
                                "VELMARON-MSAN", "msanCpu"};
    for (const char* top : tops) EXPECT_EQ(get(std::string("VELMARON-MSAN-MIB:") + top), kUnknownTop) << top;
}

TEST_F(MsanMibTest, OperationsGoToTheOperationsDispatcher) {
    // On the operations route, a container path or an empty name fails under the name "operations"
    // and not the module's.
    const Reply unknown = error(400, 14, 0, "operations: URL has invalid file path; ");
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"VELMARON-MSAN-MIB:saveConfig", kEmptySuccess},
        {"VELMARON-MSAN-MIB:systemSwUpgrade", error(400, 421, 0, "System: Missing URL parameter. 'Protocol'; ")},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanCpu", unknown},
        {"VELMARON-MSAN-MIB:", unknown},
    };
    // saveConfig succeeds with the empty 200, while systemSwUpgrade reaches the System class,
    // which requires a Protocol URL parameter.
    for (const auto& c : cases) EXPECT_EQ(request("POST", c.path, "{}", route().operations()), c.reply) << c.path;
}

}  // namespace
