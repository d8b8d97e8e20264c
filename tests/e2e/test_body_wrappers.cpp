// Write bodies wrapped in the node they are sent to, a node above it on the path or the module:
// each is refused with 21 naming the member before any daemon call, where the class's readers
// do not take that name; the same bodies unwrapped, and the wrappers the readers take, keep
// their replies.
#include <string>

#include <gtest/gtest.h>

#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::kDone;

// Path prefixes shared by the rows below. kMsan ends in a slash so a node name can be appended
// directly; kBasic does not.
const std::string kMsan = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB";
const std::string kTcont = kMsan + "msanOnuTcontProfileTable";
// A VLAN entry and the port map under vlan-registration-entry=1,2003. kPortMap stops at
// "port-map=" so each row appends its own key.
const std::string kVlans = "ieee802-dot1q-bridge:bridges/bridge=Bridge/component=Component/bridge-vlan/vlan=2003";
const std::string kPortMap =
    "ieee802-dot1q-bridge:bridges/bridge=Bridge/component=Component/filtering-database/"
    "vlan-registration-entry=1,2003/port-map=";
// The ring entry whose instances list the later rows address.
const std::string kRing = "ietf-erp:erp-config/rings/ring=ring1";

// The class's 21 naming the member.
Reply wrapped(const std::string& name, const std::string& member) {
    // Every refusal has the same shape: HTTP 500 with code 21, and a message of the class's name
    // followed by the member it would not take. For example, wrapped("ring", "ring") expects
    // "ring: JSON - parsing error 'ring'; ".
    return error(500, 21, 0, name + ": JSON - parsing error '" + member + "'; ");
}

// Runs on the default stack. The daemons' state is taken once for the suite and put back before
// each test, so entries that one test makes or removes never reach another test.
class BodyWrapperTest : public e2e::RestconfSuite<> {
protected:
    static void SetUpTestSuite() {
        RestconfSuite::SetUpTestSuite();
        // Taken after the stack is up and before any test writes.
        saved = sim().lockedSnapshot();
    }
    void SetUp() override {
        // Restores first and then logs in through ietf-system:system, so each test starts from the
        // same daemon state.
        sim().lockedRestore(saved);
        logIn("ietf-system:system");
    }
    // Each row's reply, and no daemon asked for anything.
    template <size_t N>
    static void expectRefused(const Exchange (&rows)[N]) {
        // The call log is cleared for each row, so an empty log shows that this row alone reached
        // no daemon, whatever earlier rows did.
        for (const auto& c : rows) {
            sim().clearCalls();
            // The method, path and body are streamed into each failure so that a failing row can
            // be found in the output.
            EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
            EXPECT_TRUE(sim().calls().empty()) << c.method << " " << c.path << " " << c.body;
        }
    }
    template <size_t N>
    static void expectReplies(const Exchange (&rows)[N]) {
        // Used for rows expected to succeed or to create state. Daemon calls are expected there,
        // so the call log is not checked.
        for (const auto& c : rows)
            EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
    }
    static inline nodesim::Snapshot saved;
};

// Container and leaf writes whose bodies wrap the content in the node's own name, its
// module-qualified name, the bare module prefix or a level above. Each row must be refused before
// any daemon call.
TEST_F(BodyWrapperTest, ContainersWrappedInTheirOwnOrTheModulesName) {
    const Exchange refused[] = {
        {"PATCH", kMsan + "msanIgmpSnoopingGlobal", R"({"msanIgmpSnoopingGlobal":{"msanIgmpSnoopingMaxResponseTime":5}})",
         wrapped("IGMP Snooping Global", "msanIgmpSnoopingGlobal")},
        {"PATCH", kMsan + "msanIgmpSnoopingGlobal",
         R"({"VELMARON-MSAN-MIB:msanIgmpSnoopingGlobal":{"msanIgmpSnoopingMaxResponseTime":5}})",
         wrapped("IGMP Snooping Global", "VELMARON-MSAN-MIB:msanIgmpSnoopingGlobal")},
        {"PATCH", kMsan + "msanIgmpSnoopingGlobal", R"({"VELMARON-MSAN-MIB:":{"msanIgmpSnoopingMaxResponseTime":5}})",
         wrapped("IGMP Snooping Global", "VELMARON-MSAN-MIB:")},
        {"PATCH", "ietf-system:system", R"({"ietf-system:system":{"contact":"zz"}})",
         wrapped("System_", "ietf-system:system")},
        {"PATCH", "ietf-system:system", R"({"ietf-system:":{"system":{"contact":"zz"}}})",
         wrapped("System_", "ietf-system:")},
        {"PATCH", "ietf-system:system/contact", R"({"system":{"contact":"zz"}})", wrapped("System_", "system")},
        {"PATCH", kBasic + "/agentSerialGroup", R"({"agentSerialGroup":{"agentSerialTimeout":601}})",
         wrapped("Agent Serial Group", "agentSerialGroup")},
        {"PATCH", kBasic + "/agentSerialGroup",
         R"({"VELMARON-MSAN-BASICCONF-MIB:agentSerialGroup":{"agentSerialTimeout":601}})",
         wrapped("Agent Serial Group", "VELMARON-MSAN-BASICCONF-MIB:agentSerialGroup")},
        {"PATCH", kBasic, R"({"VELMARON-MSAN-BASICCONF-MIB":{"agentNetworkMgmtVlan":8}})",
         wrapped("Agent Network Config Group", "VELMARON-MSAN-BASICCONF-MIB")},
        {"PATCH", kMsan + "msanSntpGlobal/msanSntpTzName", R"({"msanSntpGlobal":{"msanSntpTzName":"EET"}})",
         wrapped("SNTP Global", "msanSntpGlobal")},
        {"PATCH", kMsan + "msanOltGlobal", R"({"msanOltGlobal":{}})", wrapped("OLT global", "msanOltGlobal")},
        {"PATCH", kMsan + "msanOnuGlobal", R"({"msanOnuGlobal":{"msanOnuAuthAutoLearning":1}})",
         wrapped("ONU Global", "msanOnuGlobal")},
        {"PATCH", kMsan + "msanErrorDisableGlobal", R"({"msanErrorDisableGlobal":{"msanErrorDisableInterval":10}})",
         wrapped("Error-disable Global", "msanErrorDisableGlobal")},
        {"PATCH", kMsan + "msanDhcpRaGlobal", R"({"msanDhcpRaGlobal":{"msanDhcpRaMode":1}})",
         wrapped("DHCP RA Global", "msanDhcpRaGlobal")},
        {"PATCH", "ietf-interfaces:interfaces/interface=ge0%2F3",
         R"({"ietf-interfaces:interfaces":{"interface":[{"enabled":true}]}})",
         wrapped("interfaces - interface", "ietf-interfaces:interfaces")},
        {"PATCH", "storm-control:storm-config/storm-control/action", R"({"storm-control":{"action":"action-drop"}})",
         wrapped("Action", "storm-control")},
        // The container's URL names the list of thresholds as well as the switch.
        {"PATCH", "storm-control:storm-config/storm-control", R"({"thresholds":{"action":"action-drop"}})",
         wrapped("Action", "thresholds")},
        {"PATCH", "storm-control:storm-config/storm-control", R"({"storm-control:thresholds":[{"action":"action-drop"}]})",
         wrapped("Action", "storm-control:thresholds")},
        // A value in the URL, a body naming the node: nothing the write reads.
        {"POST", "ietf-access-control-list:acls/acl-stats-report-interval=300", R"({"acl-stats-report-interval":300})",
         wrapped("ACL Statistics Report Interval", "acl-stats-report-interval")},
        {"PATCH", "ietf-ptp:ptp/enabled", R"({"enabled":true})", wrapped("enabled", "enabled")},
        // Levels that read no body.
        {"PATCH", "ietf-access-control-list:acls", R"({"acls":{"acl-stats-report-interval":300}})",
         wrapped("acls", "acls")},
        {"PATCH", "ietf-ptp:ptp", R"({"ptp":{"enabled":true}})", wrapped("ptp", "ptp")},
        {"PATCH", "ietf-erp:erp-config", R"({"erp-config":{}})", wrapped("erp-config", "erp-config")},
        {"PATCH", kRing, R"({"ring":{"name":"ring1"}})", wrapped("ring", "ring")},
        {"PATCH", "ietf-cfm:", R"({"ietf-cfm:":{}})", wrapped("ietf-cfm", "ietf-cfm:")},
        {"PATCH", "VELMARON-MSAN-MIB:", R"({"VELMARON-MSAN-MIB:":{}})", wrapped("VELMARON-MSAN-MIB", "VELMARON-MSAN-MIB:")},
        {"PATCH", "ietf-system:", R"({"ietf-system:":{"system":{"contact":"zz"}}})", wrapped("ietf_system", "ietf-system:")},
        {"PATCH", "ieee8023-lag:", R"({"ieee8023-lag":{}})", wrapped("ieee8023-lag", "ieee8023-lag")},
        // Already refused, and still.
        {"PATCH", "ietf-interfaces:interfaces/interface=ge0%2F3", R"({"interface":{"enabled":true}})",
         wrapped("interfaces - interface", "interface")},
        {"PATCH", "storm-control:storm-config/storm-control/thresholds=ge0%2F1,broadcast", R"({"thresholds":{"value":500}})",
         wrapped("Thresholds", "thresholds")},
    };
    expectRefused(refused);
    // Unwrapped, and in the members the readers take.
    const Exchange kept[] = {
        {"PATCH", kMsan + "msanIgmpSnoopingGlobal", R"({"msanIgmpSnoopingMaxResponseTime":5})", kDone},
        {"PATCH", "ietf-system:system", R"({"contact":"zz"})", kDone},
        {"PATCH", "ietf-system:system/contact", R"({"contact":"yy"})", kDone},
        {"PATCH", kBasic, R"({"agentNetworkMgmtVlan":8})", kDone},
        {"PATCH", kMsan + "msanSntpGlobal/msanSntpTzName", R"({"msanSntpTzName":"EET"})", kDone},
        {"PATCH", "storm-control:storm-config/storm-control/action", R"({"action":"action-drop"})", kDone},
        {"PATCH", "storm-control:storm-config/storm-control", R"({"action":"action-drop"})", kDone},
        {"PATCH", "ietf-interfaces:interfaces/interface=ge0%2F3", R"({"enabled":true})", kDone},
    };
    // The same writes unwrapped, or in a member the readers take, all succeed. This shows that the
    // refusals above came from the wrapper alone, not from the values.
    expectReplies(kept);
    // The unwrapped PATCH reached the daemon: the leaf now reads back 5 inside the module's
    // container.
    EXPECT_EQ(get(kMsan + "msanIgmpSnoopingGlobal/msanIgmpSnoopingMaxResponseTime"),
              e2e::mibContainer("VELMARON-MSAN-MIB", "msanIgmpSnoopingGlobal", R"("msanIgmpSnoopingMaxResponseTime":5)"));
}

TEST_F(BodyWrapperTest, BodiesWrappedInAParentsOrTheModulesName) {
    // The entries that the refused rows name are made first, so a refusal cannot be put down to a
    // missing entry.
    const Exchange made[] = {
        {"POST", kVlans, R"({"name":"v3"})", kDone},
        {"POST", kPortMap + "5", "", kDone},
        {"POST", kPortMap + "1", "", kDone},
        {"POST", "ietf-access-control-list:acls/acl=x",
         R"({"name":"x","aces":{"ace":[{"name":"r1","actions":{"forwarding":"drop"}}]}})", kDone},
        {"POST", "ietf-ptp:ptp/instance-list", R"({"instance-number":3})", kDone},
        {"POST", kTcont + "/msanOnuTcontProfileEntry=x4", "", kDone},
    };
    expectReplies(made);
    // Bodies wrapped in a parent's or the module's name, some naming another entry inside (vid
    // 2002, acl "other", instance 1). All are refused, so nothing named inside a wrapper is
    // touched.
    const Exchange refused[] = {
        {"DELETE", kPortMap + "1", R"({"vlan-registration-entry":{"vids":3841,"port-ref":2}})",
         wrapped("vlan-registration-entry", "vlan-registration-entry")},
        {"DELETE", kPortMap + "5", R"({"ieee802-dot1q-bridge:port-map":[{"port-ref":6}]})",
         wrapped("vlan-registration-entry", "ieee802-dot1q-bridge:port-map")},
        {"DELETE", kVlans, R"({"bridge-vlan":{"vlan":[{"vid":2002}]}})", wrapped("vlan", "bridge-vlan")},
        {"DELETE", "ietf-access-control-list:acls/acl=x", R"({"acls":{"acl":[{"name":"other"}]}})",
         wrapped("ACL", "acls")},
        {"DELETE", "ietf-access-control-list:acls/acl=x",
         R"({"ietf-access-control-list":{"acls":{"acl":[{"name":"other"}]}}})", wrapped("ACL", "ietf-access-control-list")},
        {"DELETE", "ietf-ptp:ptp/instance-list=3", R"({"ptp":{"instance-list":[{"instance-number":1}]}})",
         wrapped("instance-list", "ptp")},
        {"DELETE", "ietf-ptp:ptp/instance-list=3", R"({"ietf-ptp":{"ptp":{"instance-list":[{"instance-number":1}]}}})",
         wrapped("instance-list", "ietf-ptp")},
        {"DELETE", "ietf-cfm:dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"ietf-cfm:":{"dot1agCfmMaNetName":"x"}})",
         wrapped("dot1agCfmMaNetEntry", "ietf-cfm:")},
        {"PATCH", "ietf-cfm:dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMa":{"dot1agCfmMaNetName":"x"}})",
         wrapped("dot1agCfmMaNetEntry", "dot1agCfmMa")},
        {"DELETE", kTcont + "/msanOnuTcontProfileEntry=x4", R"({"msanOnuTcontProfileTable":{"msanOnuTcontProfileName":"other"}})",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileTable")},
        {"PATCH", kTcont + "/msanOnuTcontProfileEntry=x4",
         R"({"VELMARON-MSAN-MIB:msanOnuTcontProfileEntry":{"msanOnuTcontProfileFixedBw":5}})",
         wrapped("ONU TCONT profile", "VELMARON-MSAN-MIB:msanOnuTcontProfileEntry")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"instances":{"instance":[{"vlan-ids":"102"}]}})",
         wrapped("instance", "instances")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"ietf-erp:instance":{"vlan-ids":"102"}})",
         wrapped("instance", "ietf-erp:instance")},
        {"PATCH", "ieee8023-lag:dot3adAggPort/dot3adAggPortEntry=1", R"({"dot3adAggPort":{"dot3adAggPortAttachedAggID":16}})",
         wrapped("dot3adAggPort - dot3adAggPortEntry", "dot3adAggPort")},
        // Already refused, and still.
        {"PATCH", kTcont + "/msanOnuTcontProfileEntry=x4", R"({"msanOnuTcontProfileEntry":{"msanOnuTcontProfileFixedBw":5}})",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileEntry")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"instance":{"vlan-ids":"102"}})", wrapped("instance", "instance")},
        {"PATCH", "ietf-cfm:dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdEntry":[{"dot1agCfmMdName":"x"}]})",
         wrapped("dot1agCfmMdEntry", "dot1agCfmMdEntry")},
    };
    expectRefused(refused);
    // Unwrapped, and in the port map's own member: each removes what its URL names.
    const Exchange kept[] = {
        {"DELETE", kPortMap + "5", R"({"port-map":[{"port-ref":5}]})", kDone},
        {"DELETE", kPortMap + "1", R"({"vids":2003,"port-ref":1})", kDone},
        {"DELETE", kVlans, R"({"vid":2003})", kDone},
        {"DELETE", "ietf-access-control-list:acls/acl=x", R"({"name":"x"})", kDone},
        {"DELETE", "ietf-ptp:ptp/instance-list=3", R"({"instance-number":3})", kDone},
        {"DELETE", kTcont + "/msanOnuTcontProfileEntry=x4", R"({"msanOnuTcontProfileName":"x4"})", kDone},
    };
    // Each DELETE body names the same entry as its URL, for example port-ref 5 for port-map=5, and
    // removes it. These run last, so the refused rows above still found their entries in place.
    expectReplies(kept);
}

TEST_F(BodyWrapperTest, ArrayElementsWrappingTheEntry) {
    // Makes the entry first, so the kept DELETE through the table has one to remove and the
    // refused rows cannot be refused for its absence.
    ASSERT_EQ(request("POST", kTcont + "/msanOnuTcontProfileEntry=x4"), kDone);
    // Array bodies whose elements wrap the entry, either as an object or as a one-element array,
    // module-qualified, or in the table's name, across DELETE, POST and PATCH. Each is refused
    // with the wrapping member named.
    const Exchange refused[] = {
        {"DELETE", kTcont, R"([{"msanOnuTcontProfileEntry":{"msanOnuTcontProfileName":"x4"}}])",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileEntry")},
        {"DELETE", kTcont, R"([{"msanOnuTcontProfileEntry":[{"msanOnuTcontProfileName":"x4"}]}])",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileEntry")},
        {"DELETE", kTcont, R"([{"VELMARON-MSAN-MIB:msanOnuTcontProfileEntry":{"msanOnuTcontProfileName":"x4"}}])",
         wrapped("ONU TCONT profile", "VELMARON-MSAN-MIB:msanOnuTcontProfileEntry")},
        {"DELETE", kTcont, R"([{"msanOnuTcontProfileTable":{"msanOnuTcontProfileName":"x4"}}])",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileTable")},
        {"POST", kBasic + "/agentUserConfigTable", R"([{"agentUserConfigEntry":{"agentUserName":"u9"}}])",
         wrapped("Agent User Config", "agentUserConfigEntry")},
        {"POST", kMsan + "msanServicePortProfileTable",
         R"([{"msanServicePortProfileEntry":{"ifName":"gpon0/1/2","msanServiceProfileName":"reach"}}])",
         wrapped("Service Port profile", "msanServicePortProfileEntry")},
        {"PATCH", kRing + "/instances/instance=1,100", R"([{"instance":{"vlan-ids":"102"}}])",
         wrapped("instance", "instance")},
        // The object form stays refused by the table's forms.
        {"DELETE", kTcont, R"({"msanOnuTcontProfileEntry":{"msanOnuTcontProfileName":"x4"}})",
         wrapped("ONU TCONT profile", "msanOnuTcontProfileEntry")},
    };
    expectRefused(refused);
    const Exchange kept[] = {
        {"DELETE", kTcont, R"([{"msanOnuTcontProfileName":"x4"}])", kDone},
        {"POST", kBasic + "/agentUserConfigTable", R"([{"agentUserName":"u9"}])", kDone},
    };
    // Bare elements are taken: the DELETE removes x4 and the POST makes user u9.
    expectReplies(kept);
}

}  // namespace
