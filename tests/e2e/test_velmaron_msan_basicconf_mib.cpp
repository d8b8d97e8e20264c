// VELMARON-MSAN-BASICCONF-MIB end to end: the module entry and group router, the management
// network group and the serial port group, against the stand-in network, ACS and system
// information daemons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acs.h"
#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/acs_state.h"
#include "progs/network_state.h"
#include "progs/sysinfo_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "sysinfo.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

// The module name is both the bare-module path and, doubled around a colon in kTop, the top
// container path that every group path below starts from.
const std::string kModule = "VELMARON-MSAN-BASICCONF-MIB";
const std::string kTop = kModule + ":" + kModule;

// member joins a name and an already encoded value without escaping, and text only adds quotes; so
// member("a", text("b")) gives "a":"b", while member("a", "1") keeps a number bare.
std::string member(const std::string& name, const std::string& value) { return "\"" + name + "\":" + value; }
std::string text(const std::string& value) { return "\"" + value + "\""; }

// The reply nests the group's members under the module name with a trailing colon, then the
// container, then the group; leaves "" yields an empty group object, which is what an unknown leaf
// answers below.
Reply inModule(const std::string& group, const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-BASICCONF-MIB:":{"VELMARON-MSAN-BASICCONF-MIB":{")" + group + "\":{" + leaves + "}}}}");
}
// Fixing the group name lets each expected reply below name only its leaves.
Reply network(const std::string& leaves) { return inModule("agentNetworkConfigGroup", leaves); }
Reply serial(const std::string& leaves) { return inModule("agentSerialGroup", leaves); }

// The node file's management network, with an ACS URL.
const std::string kNetwork = member("agentNetworkIPAddress", text("192.168.10.20")) + "," +
                             member("agentNetworkSubnetMask", text("255.255.255.0")) + "," +
                             member("agentNetworkDefaultGateway", text("192.168.10.1")) + "," +
                             member("agentNetworkBurnedInMacAddress", text("00:1A:2B:3C:4D:5E")) + "," +
                             member("agentNetworkConfigProtocol", "1") + "," + member("agentNetworkMgmtVlan", "1") +
                             "," + member("agentNetworkAcsServerUrl", text("https://acs.example.net:7547/")) + "," +
                             member("agentNetworkPrimaryDnsIpAddress", text("192.168.10.2")) + "," +
                             member("agentNetworkSecondaryDnsIpAddress", text("9.9.9.9")) + "," +
                             member("agentNetworkDomainName", text("access.example.net"));

class BasicconfMibTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Every test starts from the reset simulator with the ACS URL set, so a whole network read
    // equals kNetwork; clearing calls and faults afterwards keeps setup's own calls out of
    // procedures().
    void SetUp() override {
        {
            // The lock is held only for reset and the state write; the inner scope releases it
            // before clearCalls and clearFaults run.
            auto lock = sim().lock();
            sim().reset();
            // This is the value kNetwork expects for agentNetworkAcsServerUrl.
            sim().state<nodesim::Acs>().url = "https://acs.example.net:7547/";
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // Procedure numbers come in recorded order, so EXPECT_EQ on the vector checks both which calls
    // were made and their sequence.
    static std::vector<unsigned long> procedures(unsigned long program) {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(program)) out.push_back(c.procedure);
        return out;
    }
    // Callers take sim().lock() before using the returned reference, as each use in this file
    // does.
    template <class T>
    static T& state() {
        return sim().state<T>();
    }
};

TEST_F(BasicconfMibTest, ModuleEntryAndRouter) {
    const Reply whole = network(kNetwork);
    // Both route roots must treat the module entry identically.
    for (const e2e::Route& tree : {route().data(), route().operations()}) {
        // The bare module is the management network group, whatever the method.
        for (const char* method : {"GET", "PATCH"}) {
            EXPECT_EQ(request(method, kModule, "", tree), whole) << tree.root << method;
            EXPECT_EQ(request(method, kModule + ":", "", tree), whole) << tree.root << method;
        }
        // The top container with or without a trailing "/" also falls through to the management
        // network group.
        EXPECT_EQ(request("GET", kTop, "", tree), whole) << tree.root;
        EXPECT_EQ(request("GET", kTop + "/", "", tree), whole) << tree.root;
    }
    // The bare module honours the group's leaf and query.
    EXPECT_EQ(get(kModule + ":/agentNetworkMgmtVlan"), network(member("agentNetworkMgmtVlan", "1")));
    // A fields query on the bare module trims the group to that one member, just as it would on
    // the group path.
    EXPECT_EQ(get(kModule + ":?fields=agentNetworkSubnetMask"),
              network(member("agentNetworkSubnetMask", text("255.255.255.0"))));
    // The top container alone takes the group's PATCH.
    EXPECT_EQ(patch(kTop, R"({"agentNetworkMgmtVlan":7})"), kDone);
    // Reading back through the full group path shows that the PATCH on the top container changed
    // the management VLAN from 1 to 7.
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup/agentNetworkMgmtVlan"), network(member("agentNetworkMgmtVlan", "7")));

    // Which name the error carries tells the failures apart: an unknown top container is reported
    // under the module name written with underscores, an unknown group under that name with "2"
    // appended.
    const Reply unknownTop = error(400, 14, 0, "VELMARON_MSAN_BASICCONF_MIB: URL has invalid file path; ");
    const Reply unknownGroup = error(400, 14, 0, "VELMARON_MSAN_BASICCONF_MIB2: URL has invalid file path; ");
    // The top container name must match exactly and in the same case.
    EXPECT_EQ(get(kModule + ":" + kModule + "2"), unknownTop);
    EXPECT_EQ(get(kModule + ":velmaron-msan-basicconf-mib"), unknownTop);
    // Two of these names are prefixes of real groups, one extends a group name and one changes its
    // case; each is an unknown group.
    for (const char* name : {"agentSntp", "agentSerialGroupX", "AGENTSERIALGROUP", "agentNetworkConfig"})
        EXPECT_EQ(get(kTop + "/" + name), unknownGroup) << name;

    // Names are whole: the two SNTP groups are told apart, each class answering PUT under its
    // own name.
    for (const auto& [group, name] : {std::pair{"agentSntpClient", "Agent SNTP Client"},
                                      std::pair{"agentSntpClientUnicast", "Agent SNTP Client Unicast"}})
        EXPECT_EQ(request("PUT", kTop + "/" + group), error(501, 12, 0, std::string(name) + ": HTTP method not supported; "))
            << group;
    // "=" after a table name is no separator, so the table gets an empty rest: the whole
    // table, here without lists. A rule of a list the bridge does not hold is refused.
    EXPECT_EQ(get(kTop + "/aclMacRuleTable=public"), e2e::mibTable(kModule, "aclMacRuleTable", "aclMacRuleEntry", {}));
    EXPECT_EQ(get(kTop + "/aclRuleTable/aclRuleEntry=a,1"), error(400, 182, 6, "ACL Rule: Error: Getting value.; "));
}

TEST_F(BasicconfMibTest, NetworkGroupReadsFiveDaemonsForEachToken) {
    // The whole group comes from the reset network state plus the ACS URL set in SetUp.
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup"), network(kNetwork));
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup/agentNetworkDefaultGateway"),
              network(member("agentNetworkDefaultGateway", text("192.168.10.1"))));
    // An unknown leaf under a known group is no error: the reply is the group wrapper with no
    // members.
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup/colour"), network(""));

    // Clearing here leaves only the fields query's calls for the checks below.
    sim().clearCalls();
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup?fields=agentNetworkDomainName;agentNetworkMgmtVlan"),
              network(member("agentNetworkDomainName", text("access.example.net")) + "," +
                      member("agentNetworkMgmtVlan", "1")));
    // Five reads, once for each of the three tokens.
    const std::vector<unsigned long> reads = {RPC_NETWORK_GET_NETWORK_INFO, RPC_NETWORK_GET_GATEWAY,
                                              RPC_NETWORK_GET_DNS_SERVERS, RPC_NETWORK_GET_DOMAINNAME};
    std::vector<unsigned long> expected;
    // Four network reads plus the one ACS read make the five; repeating them for three tokens
    // gives twelve network calls in this fixed order and three ACS calls.
    for (int token = 0; token < 3; ++token) expected.insert(expected.end(), reads.begin(), reads.end());
    EXPECT_EQ(procedures(NETWORK_PROG), expected);
    EXPECT_EQ(procedures(ACS_PROG), std::vector<unsigned long>(3, RPC_ACS_GET_CURRENT_INFO));
    // An unrecognised query key is a 500 with code 13 rather than being ignored.
    EXPECT_EQ(get(kTop + "/agentNetworkConfigGroup?select=agentNetworkMgmtVlan"),
              error(500, 13, 0, "Agent Network Config Group: Invalid HTTP URL query filter; "));

    // Even a single network leaf needs the ACS read, so with ACS stopped it fails with code 30;
    // the reply is kept so ACS restarts before any check runs.
    sim().stopProgram(ACS_PROG);
    Reply down = get(kTop + "/agentNetworkConfigGroup/agentNetworkMgmtVlan");
    sim().startProgram(ACS_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "BLL ACS: RPC call not successful 'Curernt Info'; "));
    // The group serves no POST, so it answers 501 with code 12 under its own name.
    EXPECT_EQ(post(kTop + "/agentNetworkConfigGroup", "{}"),
              error(501, 12, 0, "Agent Network Config Group: HTTP method not supported; "));
}

TEST_F(BasicconfMibTest, NetworkGroupPatchesVlanThenProtocol) {
    const std::string group = kTop + "/agentNetworkConfigGroup";
    // The flag is read under the simulator lock, as every state access here is.
    auto dhcp = [] {
        auto lock = sim().lock();
        return state<nodesim::Network>().dhcp;
    };
    // The body names the protocol first, yet the last two calls set the VLAN and then the
    // protocol, so the class's order wins over the body's.
    EXPECT_EQ(patch(group, R"({"agentNetworkConfigProtocol":3,"agentNetworkMgmtVlan":10})"), kDone);
    const std::vector<unsigned long> sets = {RPC_NETWORK_SET_VLAN, RPC_NETWORK_SET_PROTOCOL};
    auto calls = procedures(NETWORK_PROG);
    EXPECT_EQ(std::vector<unsigned long>(calls.end() - 2, calls.end()), sets);
    // Protocol 3 turns the daemon's dhcp flag on and protocol 1 turns it off.
    EXPECT_TRUE(dhcp());
    EXPECT_EQ(get(group + "/agentNetworkConfigProtocol"), network(member("agentNetworkConfigProtocol", "3")));
    EXPECT_EQ(patch(group, R"({"agentNetworkConfigProtocol":1})"), kDone);
    EXPECT_FALSE(dhcp());
    EXPECT_EQ(get(group + "/agentNetworkConfigProtocol"), network(member("agentNetworkConfigProtocol", "1")));

    // Refusals and bodies without a writable member set nothing; an empty body asks no daemon.
    const struct {
        const char* body;
        Reply reply;
    } cases[] = {
        {R"({"agentNetworkConfigProtocol":2})",
         error(500, 21, 0, "Agent Network Config Group: JSON - parsing error 'Config Protocol'; ")},
        {R"({"agentNetworkConfigProtocol":"3"})",
         error(500, 24, 0,
               "Agent Network Config Group: LOGGING - JSON parsing: invalid data type (long) in 'Config Protocol'; ")},
        {R"({"agentNetworkMgmtVlan":-1})",
         error(500, 32, 0, "Agent Network Config Group: LOGGING - JSON parsing: value is out of range! 'Management VLAN'; ")},
        {R"({"agentNetworkMgmtVlan":"7"})",
         error(500, 25, 0,
               "Agent Network Config Group: LOGGING - JSON parsing: invalid data type (unsigned int) in "
               "'Management VLAN'; ")},
        {R"({"agentNetworkIPAddress":"10.0.0.1"})", kDone},
        {"[1]", error(500, 21, 0, "Agent Network Config Group: JSON - parsing error; ")},
    };
    // Calls are cleared per case, so a set VLAN or set protocol can only come from that case; even
    // the IP address body, which answers kDone, triggers neither.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(patch(group, c.body), c.reply) << c.body;
        for (unsigned long p : procedures(NETWORK_PROG))
            EXPECT_TRUE(p != RPC_NETWORK_SET_VLAN && p != RPC_NETWORK_SET_PROTOCOL) << c.body;
    }
    sim().clearCalls();
    // Unlike the bodies above, an empty body causes no call to any program at all, not even a
    // read.
    EXPECT_EQ(patch(group, ""), kDone);
    EXPECT_TRUE(sim().calls().empty());

    // A refused VLAN stops before the protocol.
    EXPECT_EQ(patch(group, R"({"agentNetworkMgmtVlan":5000,"agentNetworkConfigProtocol":3})"),
              error(400, 161, 1, "Agent Network Config Group: Error: Setting value. 'VLAN'; "));
    // VLAN 5000 fails at the set with backend code 1; protocol 3 would have switched dhcp on, so
    // dhcp still being false shows the protocol step never ran.
    EXPECT_FALSE(dhcp());
}

TEST_F(BasicconfMibTest, SerialGroupConvertsTheDaemonsCodes) {
    // The four fields are the daemon's codes and shown lists the values expected in the reply; by
    // the cases, char size codes 1 to 4 show 5 to 8 and 9 shows 0, flow control true shows 1 and
    // false 2, two stop bits show 2, and parity 0 and 7 show 3, 1 shows 2 and 2 shows 1.
    const struct {
        int charSize;
        bool flow, twoStop;
        int parity;
        const char* shown;  // character size, flow control, stop bits, parity
    } cases[] = {
        {4, false, true, 0, "8,2,2,3"},
        {1, true, false, 1, "5,1,1,2"},
        {2, false, false, 2, "6,2,1,1"},
        {3, true, true, 7, "7,1,2,3"},
        {9, false, false, 0, "0,2,1,3"},
    };
    // Each case overwrites all four fields; the timeout and baud rate stay at 600 and 5, so those
    // members are fixed in the expected reply.
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            auto& s = state<nodesim::SystemInfo>();
            s.serialCharSize = c.charSize;
            s.serialFlowControl = c.flow;
            s.serialTwoStopBits = c.twoStop;
            s.serialParity = c.parity;
        }
        std::string shown = c.shown;
        std::vector<std::string> v;
        // The loop runs while at is at most the size, so the text after the last comma is pushed
        // too; "8,2,2,3" ends at 6 with no comma left, pushes "3", and stops at 8.
        for (size_t at = 0; at <= shown.size();) {
            size_t comma = shown.find(',', at);
            if (comma == std::string::npos) comma = shown.size();
            v.push_back(shown.substr(at, comma - at));
            at = comma + 1;
        }
        EXPECT_EQ(get(kTop + "/agentSerialGroup"),
                  serial(member("agentSerialTimeout", "600") + "," + member("agentSerialBaudrate", "5") + "," +
                         member("agentSerialCharacterSize", v[0]) + "," +
                         member("agentSerialHWFlowControlMode", v[1]) + "," + member("agentSerialStopBits", v[2]) +
                         "," + member("agentSerialParityType", v[3])))
            << c.shown;
    }

    // A baud-rate code the port does not know fails every read that shows it, and no other.
    {
        auto lock = sim().lock();
        // Rate code 0 is unknown to the class; the timeout is set to the largest 32-bit unsigned
        // value.
        state<nodesim::SystemInfo>().serialBaudRate = 0;
        state<nodesim::SystemInfo>().serialTimeout = 4294967295u;
    }
    const Reply noRate = error(500, 20, 0, "Agent Serial Group: JSON - creating error 'Serial Baud Rate'; ");
    // The whole group and a fields query naming the rate both fail while building the JSON, with
    // code 20.
    EXPECT_EQ(get(kTop + "/agentSerialGroup"), noRate);
    EXPECT_EQ(get(kTop + "/agentSerialGroup?fields=agentSerialBaudrate"), noRate);
    // A read that leaves out the rate still succeeds and shows 4294967295 unchanged.
    EXPECT_EQ(get(kTop + "/agentSerialGroup/agentSerialTimeout"), serial(member("agentSerialTimeout", "4294967295")));
}

TEST_F(BasicconfMibTest, SerialGroupPatchesTimeoutThenBaudRate) {
    const std::string group = kTop + "/agentSerialGroup";
    // port returns the daemon's timeout and baud rate, read under the lock.
    auto port = [] {
        auto lock = sim().lock();
        const auto& s = state<nodesim::SystemInfo>();
        return std::make_pair(s.serialTimeout, s.serialBaudRate);
    };
    // Rate code 9 is rejected while parsing, with nothing set; code 8 is accepted below.
    EXPECT_EQ(patch(group, R"({"agentSerialBaudrate":9})"),
              error(500, 21, 0, "Agent Serial Group: JSON - parsing error 'Serial Baud Rate'; "));
    // A parity-only body answers kDone yet leaves the timeout and rate at 600 and 5.
    EXPECT_EQ(patch(group, R"({"agentSerialParityType":1})"), kDone);
    EXPECT_EQ(port(), std::make_pair(600u, 5));
    EXPECT_EQ(patch(group, R"({"agentSerialBaudrate":8})"), kDone);
    EXPECT_EQ(port(), std::make_pair(600u, 8));

    sim().clearCalls();
    // The body names the rate first, but the daemon sees a port info read, then the timeout set,
    // then the rate set.
    EXPECT_EQ(patch(group, R"({"agentSerialBaudrate":4,"agentSerialTimeout":5})"), kDone);
    EXPECT_EQ(procedures(SYSINFO_PROG), (std::vector<unsigned long>{RPC_GET_SERIAL_PORT_INFO,
                                                                    RPC_SET_SERIAL_PORT_TIMEOUT,
                                                                    RPC_SET_SERIAL_PORT_BAUDRATE}));
    EXPECT_EQ(port(), std::make_pair(5u, 4));

    // The port is read before the body is parsed: its failure is the answer, nothing is set.
    {
        auto lock = sim().lock();
        // A read status of 3 fails the port read; the 3 returns as the error's backend code.
        state<nodesim::SystemInfo>().serialReadStatus = 3;
    }
    // Even a truncated body gets the read error and not a parse error, so the read comes before
    // parsing; the port stays at 5 and 4.
    EXPECT_EQ(patch(group, R"({"agentSerialTimeout":)"),
              error(500, 160, 3, "Agent Serial Group: Error: Getting value. 'Serial Port Info'; "));
    EXPECT_EQ(patch(group, R"({"agentSerialTimeout":9})"),
              error(500, 160, 3, "Agent Serial Group: Error: Getting value. 'Serial Port Info'; "));
    EXPECT_EQ(port(), std::make_pair(5u, 4));
}

}  // namespace
