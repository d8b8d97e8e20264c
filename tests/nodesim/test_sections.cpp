// Sections: each program's state loaded from its member of the node file, copied and put
// back by the simulator. No program is registered: the simulator is never started.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "progs/acs_state.h"
#include "progs/bridge_fdb_state.h"
#include "progs/diagnostics_state.h"
#include "progs/network_state.h"
#include "progs/onu_state.h"
#include "progs/ptp_state.h"
#include "progs/snmpsystem_state.h"
#include "progs/useraccounting_state.h"
#include "sim.h"

namespace {

// A node file of its own for one test, removed afterwards.
class NodeFile {
public:
    // mkstemp reserves a unique name. The file is closed and then rewritten by path, so the
    // simulator reads it like any other node file.
    explicit NodeFile(const std::string& text) {
        char name[] = "/tmp/nodesim-test-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path_ = name;
        // The temporary stream is flushed and closed at the end of this statement, before any
        // simulator opens the path.
        std::ofstream(path_) << text;
    }
    // Runs on the early return of a failed ASSERT as well, so no file is left behind.
    ~NodeFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What the default node's sections hold after loading: each member reached its section.
TEST(Sections, DefaultNodeFile) {
    // A default-constructed simulator loads the default node file, so the expected values below
    // are that file's.
    nodesim::Simulator sim;
    auto& node = sim.node();
    EXPECT_EQ(node.boardType, 1);
    ASSERT_EQ(node.interfaces.size(), 17u);
    EXPECT_EQ(node.interfaces[0].name(), "ge0/1");
    // An interface in a group holds the group interface's id in lagId.
    EXPECT_EQ(node.interfaceByName("xe0/2")->lagId, node.interfaceByName("lag0/1")->id);

    auto& ua = sim.state<nodesim::UserAccounting>();
    ASSERT_EQ(ua.users.size(), 4u);
    EXPECT_EQ(ua.users[1].name, "operator");
    EXPECT_EQ(ua.users[1].authList, "radiusFirst");
    EXPECT_EQ(ua.userByName("monitor")->authList, "default") << "the default list unless one is named";
    EXPECT_EQ(ua.userByName("monitor")->id, 3u);
    EXPECT_EQ(ua.nextUserId, 5u);
    EXPECT_EQ(ua.authLists.size(), 2u);
    EXPECT_EQ(ua.enablePassword, "en4ble-node");

    EXPECT_EQ(sim.state<nodesim::Network>().ipAddress, 0xC0A80A14u);
    EXPECT_EQ(sim.state<nodesim::Network>().mac[5], 0x5E);
    EXPECT_EQ(sim.state<nodesim::SnmpSystem>().name, "gpon-olt-01");
    EXPECT_FALSE(sim.state<nodesim::Acs>().enabled);
    EXPECT_EQ(sim.state<nodesim::Diagnostics>().alarms.size(), 2u);
    // ONUs are named by their interface; the store keys them by its id.
    auto& onus = sim.state<nodesim::OnuManager>().onus;
    ASSERT_EQ(onus.size(), 3u);
    EXPECT_EQ(onus[0].id, node.interfaceByName("gpon0/1/1")->id);
    // config.password is compared as a C string, not as a std::string.
    EXPECT_STREQ(onus[0].config.password, "663f9aee2aac1e0a11");
    EXPECT_TRUE(onus[0].configData);
    EXPECT_FALSE(onus[1].configData);
    EXPECT_FALSE(sim.state<nodesim::Ptp>().running);
    EXPECT_TRUE(sim.state<nodesim::Ptp>().clocks.empty());
    const auto& macs = sim.state<nodesim::MacTable>().rows;
    ASSERT_EQ(macs.size(), 4u);
    // Compares the table row's address byte by byte with the node's own address array.
    EXPECT_TRUE(std::equal(macs[0].mac.begin(), macs[0].mac.end(), sim.state<nodesim::Network>().mac))
        << "the node's own address";
    EXPECT_EQ(macs[2].interface, "gpon0/1/1");
    EXPECT_EQ(macs[2].vlan, 300u);
    EXPECT_FALSE(macs[3].flag);
}

TEST(Sections, MembersLeftOutGiveEmptySections) {
    // Only boardType and acs are given. Every other member is absent, and absent members must load
    // as empty sections rather than fail.
    NodeFile file(R"({"boardType": 7, "acs": {"enabled": true, "url": "http://acs"}})");
    nodesim::Simulator sim(file.path());
    EXPECT_EQ(sim.node().boardType, 7);
    EXPECT_TRUE(sim.node().interfaces.empty());
    EXPECT_TRUE(sim.state<nodesim::UserAccounting>().users.empty());
    EXPECT_TRUE(sim.state<nodesim::Diagnostics>().alarms.empty());
    EXPECT_TRUE(sim.state<nodesim::Acs>().enabled);
    EXPECT_EQ(sim.state<nodesim::Acs>().url, "http://acs");
}

TEST(Sections, RestoreAndReset) {
    nodesim::Simulator sim;
    auto& ua = sim.state<nodesim::UserAccounting>();
    auto& ptp = sim.state<nodesim::Ptp>();
    // Adds clock 2, so that restore has something to bring back after the clocks are cleared.
    ptp.configure(2).holdOffTime = 9;
    // The snapshot copies every section, the node included, so the changes that follow do not
    // reach it.
    nodesim::Snapshot seed = sim.snapshot();

    ua.userByName("admin")->password = "changed";
    ASSERT_EQ(ua.authLists.remove("radiusFirst"), RPC_UA_OK);
    ptp.clocks.clear();
    sim.node().boardType = 99;

    // Undoes all four changes at once: the password, the removed list, the cleared clocks and the
    // board type.
    sim.restore(seed);
    // The references taken before still show the section: restoring copies into it.
    EXPECT_EQ(ua.userByName("admin")->password, "Gp0n-admin!");
    EXPECT_EQ(ua.authLists.size(), 2u);
    ASSERT_NE(ptp.clocks.find(2), nullptr);
    EXPECT_EQ(ptp.clocks.find(2)->holdOffTime, 9u);
    EXPECT_EQ(sim.node().boardType, 1);

    // Back to the node file, one section: the others keep their changes.
    sim.node().boardType = 99;
    // Reloads only the Ptp section from the node file, which gives no clocks; the board type set
    // just before stays 99.
    sim.reset<nodesim::Ptp>();
    EXPECT_TRUE(ptp.clocks.empty());
    EXPECT_EQ(sim.node().boardType, 99);
    // The full reset reloads every section, the node included.
    sim.reset();
    EXPECT_EQ(sim.node().boardType, 1);
}

TEST(Sections, NodeFilesRefused) {
    const struct {
        const char* text;
        // Limits shown by the cases: a 17-letter user name and a 16-letter list name are too long,
        // and a MAC of five octets is not an address.
        const char* message;  // after "node file <path>: "
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"interfaces": [{"slot": "ge0", "port": 1, "id": 4}, {"slot": "ge0", "port": 2, "id": 4}]})",
         "interface id used twice: 4"},
        {R"({"interfaces": [{"slot": "ge0", "port": 1, "lag": "lag9/9"}]})", "unknown group lag9/9"},
        {R"({"interfaces": [{"port": 1}]})", R"(missing "slot")"},
        {R"({"userAccounting": []})", R"(userAccounting: "userAccounting" is not an object)"},
        {R"({"userAccounting": {"users": [{"name": "seventeen-letters", "password": "x"}]}})",
         "userAccounting: user seventeen-letters: name longer than the daemon keeps"},
        {R"({"userAccounting": {"users": [{"name": "a", "password": "x"}, {"name": "a", "password": "y"}]}})",
         "userAccounting: user a: given twice"},
        {R"({"userAccounting": {"authLists": [{"name": "sixteen-letters!", "methods": [1, 0, 0]}]}})",
         "userAccounting: authentication list sixteen-letters!: name longer than the daemon keeps"},
        {R"({"network": {"ipAddress": "10.0.0.256"}})", R"(network: "ipAddress" is not an IPv4 address)"},
        {R"({"sfps": [{"number": 1}, {"number": 1}]})", "sfps: an SFP cage number given twice"},
        {R"({"diagnostics": {"alarms": [3]}})", "diagnostics: an alarm is not an object"},
        {R"({"macTable": [{"mac": "00:1A:2B:3C:4D", "interface": "ge0/1"}]})",
         R"(macTable: "00:1A:2B:3C:4D" is not a MAC address)"},
        {R"({"macTable": [{"mac": "00:1A:2B:3C:4D:5E", "interface": "seventeen-letters"}]})",
         "macTable: interface seventeen-letters longer than the daemon keeps"},
    };
    // Each case gets its own file, so the path in the expected message differs per case.
    for (const auto& c : cases) {
        NodeFile file(c.text);
        try {
            nodesim::Simulator sim(file.path());
            // Reached only if the constructor accepted the file.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const std::runtime_error& e) {
            // Only runtime_error is caught; any other exception escapes and fails the test.
            EXPECT_EQ(std::string(e.what()), "node file " + file.path() + ": " + c.message);
        }
    }
}

}  // namespace
