// Back-end wrappers against the stand-in daemons, and the board features with the node's
// files at their real paths. The board type is process-wide, so the board tests run first.
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hxBll.h"
#include "client.h"
#include "hxBoard.h"
#include "hxRangeNumber.h"
#include "ports.h"
#include "progs/acs_state.h"
#include "progs/bridge_state.h"
#include "progs/network_state.h"
#include "sim.h"

namespace {

// A file of the node at its real path: created (with its folders) for the test, and what was
// there before is put back afterwards.
class NodeFile {
public:
    // saved_ stays null only when no file was there, so an absent file and an empty one are
    // restored differently.
    explicit NodeFile(std::string path) : path_(std::move(path)) {
        std::ifstream in(path_, std::ios::binary);
        if (in) {
            std::stringstream s;
            s << in.rdbuf();
            saved_ = std::make_unique<std::string>(s.str());
        }
    }
    // An earlier file gets its bytes back. Otherwise the file is deleted and the folders write()
    // made are removed deepest first; rmdir leaves any folder that is not empty.
    ~NodeFile() {
        if (saved_) {
            std::ofstream(path_, std::ios::binary | std::ios::trunc) << *saved_;
        } else {
            unlink(path_.c_str());
            for (auto it = made_.rbegin(); it != made_.rend(); ++it) rmdir(it->c_str());
        }
    }
    NodeFile(const NodeFile&) = delete;
    NodeFile& operator=(const NodeFile&) = delete;

    void write(const std::string& text) {
        // Searching from index 1 skips the leading slash. For "/home/admin/config/debug" this
        // makes "/home", "/home/admin" and "/home/admin/config". Only folders that mkdir really
        // created are recorded, so folders that existed are never removed.
        for (size_t slash = path_.find('/', 1); slash != std::string::npos; slash = path_.find('/', slash + 1)) {
            std::string dir = path_.substr(0, slash);
            if (mkdir(dir.c_str(), 0755) == 0) made_.push_back(dir);
        }
        std::ofstream(path_, std::ios::trunc) << text;
    }
    // saved_ is kept, so the destructor still puts back what was there before the test.
    void remove() { unlink(path_.c_str()); }

private:
    std::string path_;
    std::unique_ptr<std::string> saved_;
    std::vector<std::string> made_;
};

const char* const kBoardId = "/tmp/get_board_id";
const char* const kDebug = "/home/admin/config/debug";
const char* const kFakeBoard = "/home/admin/config/fake_board_type";
const char* const kOpenOlt = "/opt/qn4751/neroot/active/openolt_agent/bin/openolt";

// Set by Environment before any test runs and deleted after the last one.
nodesim::Simulator* sim = nullptr;

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        sim = new nodesim::Simulator();
        sim->start();
    }
    void TearDown() override {
        delete sim;
        sim = nullptr;
    }
};
// gtest runs SetUp before the first test and owns the environment it is given.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// ---- board type and features ------------------------------------------------------------

TEST(Board, IdentityFileNamesTheBoardByItsFirstThreeCharacters) {
    NodeFile id(kBoardId);
    // With the file absent the board type is 0.
    id.remove();
    EXPECT_EQ(vxGetBoardType(), 0);
    struct {
        const char* text;
        int board;
    } cases[] = {{"KQM-rev3 serial 55\n", 12}, {"  \n KQ2", 20}, {"KQA", 1}, {"KQ", 0},
                 {"kqm", 0},                   {"", 0},         {"Undefined", 0}, {"XKQA", 0}};
    // Each case rewrites the file. Leading blanks and newlines are skipped ("  \n KQ2" gives 20),
    // case matters ("kqm" gives 0), and the three characters must come first ("XKQA" gives 0).
    for (const auto& c : cases) {
        id.write(c.text);
        EXPECT_EQ(vxGetBoardType(), c.board) << c.text;
    }
}

TEST(Board, FeatureRules) {
    NodeFile agent(kOpenOlt), fake(kFakeBoard);
    // Neither the agent nor the fake-board file exists at first, so the rules start from board
    // type alone.
    agent.remove();
    fake.remove();
    EXPECT_TRUE(featureRule(5, 12));   // GPON
    EXPECT_TRUE(featureRule(8, 12));   // COMBO
    EXPECT_FALSE(featureRule(13, 12)); // XGSPON
    EXPECT_FALSE(featureRule(12, 12)); // CORD2 needs the agent
    // Only the file's presence counts; its text is empty.
    agent.write("");
    EXPECT_TRUE(featureRule(12, 12));
    EXPECT_FALSE(featureRule(12, 20));
    EXPECT_FALSE(featureRule(5, 5));
    // With the fake-board file present, feature 5 holds on board 5 and feature 8 on board 20.
    fake.write("");
    EXPECT_TRUE(featureRule(5, 5));
    EXPECT_TRUE(featureRule(8, 20));
    EXPECT_FALSE(featureRule(5, 20));
    EXPECT_FALSE(featureRule(9, 12));
    EXPECT_TRUE(featureRule(15, 18));

    // Only the exact lowercase "true" turns feature 6 on. The variable is removed afterwards so
    // later tests see it unset.
    setenv("ECFM_WANTED", "True", 1);
    EXPECT_FALSE(featureRule(6, 0));
    setenv("ECFM_WANTED", "true", 1);
    EXPECT_TRUE(featureRule(6, 0));
    unsetenv("ECFM_WANTED");
}

// One process-wide sequence: unknown board (nothing kept), a ports daemon that answers only
// later, then every answer fixed.
TEST(Board, AnswersAreKeptOnlyOnceTheBoardIsKnown) {
    NodeFile id(kBoardId), debug(kDebug);
    // No identity file and no debug file, so the board is unknown and debug is off.
    id.remove();
    debug.remove();
    // Features -1 and 16 are refused.
    EXPECT_FALSE(isActive(-1));
    EXPECT_FALSE(isActive(16));

    // With the ports daemon stopped, the board query fails and reads as 0.
    sim->stopProgram(PORTS_PROG);
    EXPECT_EQ(getBoardType(), 0u);
    EXPECT_FALSE(isActive(0));
    // The debug file now turns feature 0 on. The false answer given before was not kept because
    // the board was unknown.
    debug.write("");
    EXPECT_TRUE(isActive(0)) << "nothing is kept while the board type is unknown";
    EXPECT_FALSE(isActive(5));

    {
        // The node is changed under the simulator's lock, held only for the change in its own
        // block.
        auto lock = sim->lock();
        sim->node().boardType = 12;
    }
    sim->startProgram(PORTS_PROG);
    // Once the daemon runs again, the earlier failure does not stop a new query.
    EXPECT_EQ(getBoardType(), 12u) << "a failed first query is asked again";
    {
        auto lock = sim->lock();
        sim->node().boardType = 5;
    }
    // After a successful answer the board type is not asked again, so the node's new value 5 is
    // not seen.
    EXPECT_EQ(getBoardType(), 12u) << "an answer is kept";

    EXPECT_TRUE(isActive(5));
    EXPECT_FALSE(isActive(13));
    EXPECT_TRUE(isActive(0));
    // Removing the debug file and naming another board change nothing now.
    debug.remove();
    id.write("KQA\n");
    EXPECT_TRUE(isActive(0)) << "answers are fixed once the board is known";
    EXPECT_TRUE(isActive(5));
}

// ---- interface wrappers -----------------------------------------------------------------

unsigned idOf(const std::string& name) {
    // The name must be one the node holds: the lookup's result is used without a check.
    auto lock = sim->lock();
    return sim->node().interfaceByName(name)->id;
}

TEST(BllInterfaces, TextsAndNumbers) {
    std::string text;
    // Ids and texts convert both ways for ONU and uplink names.
    EXPECT_EQ(hxBll::interfaces::interface_idToString(idOf("gpon0/1/1/1"), text).code, 0);
    EXPECT_EQ(text, "gpon0/1/1/1");
    EXPECT_EQ(hxBll::interfaces::interface_idToString(idOf("xe0/2"), text).code, 0);
    EXPECT_EQ(text, "xe0/2");

    unsigned id = 0;
    hxResult_t r = hxBll::interfaces::interface_stringToId("gpon0/2", id);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.detail, "Interface");
    EXPECT_EQ(id, idOf("gpon0/2"));

    // An empty name gives 136 before any call reaches the interface daemon, which the cleared call
    // log shows.
    sim->clearCalls();
    r = hxBll::interfaces::interface_stringToId("", id);
    EXPECT_EQ(r.code, 136);
    EXPECT_TRUE(sim->calls(INTERFACE_PROG).empty());
    // A name the daemon does not know gives 132, carrying the daemon's own code and the module
    // name.
    r = hxBll::interfaces::interface_stringToId("ge9/9", id);
    EXPECT_EQ(r.code, 132);
    EXPECT_EQ(r.backendCode, RPC_IFC_NOT_FOUND);
    EXPECT_EQ(r.moduleName, "BLL interfaces");

    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    EXPECT_EQ(hxBll::interfaces::get_InterfaceType("lag0/1", type).code, 0);
    EXPECT_EQ(type, RPC_IFC_TYPE_LAG);
    // An unknown id gives 131 with "type" as its detail.
    r = hxBll::interfaces::get_Type(99999, type);
    EXPECT_EQ(r.code, 131);
    EXPECT_EQ(r.detail, "type");
}

TEST(BllInterfaces, DaemonDownIs30AndFoundAgain) {
    // With the daemon stopped, the call answers 30. After the restart the client handle is made
    // again, so the next call succeeds.
    sim->stopProgram(INTERFACE_PROG);
    std::string text;
    EXPECT_EQ(hxBll::interfaces::get_Description(idOf("ge0/1"), text).code, 30);
    sim->startProgram(INTERFACE_PROG);
    EXPECT_EQ(hxBll::interfaces::get_Description(idOf("ge0/1"), text).code, 0);
    EXPECT_EQ(text, "subscriber aggregation 1");
}

TEST(BllVxBridge, BridgePortsAndMacCounters) {
    // Ports are added to the set given, and its earlier member stays.
    std::set<std::string> ports{"kept"};
    EXPECT_EQ(hxBll::vxBridge::getBridgePorts(ports).code, 0);
    EXPECT_EQ(ports, (std::set<std::string>{"kept", "ge0/1", "ge0/2", "ge0/3", "ge0/4", "xe0/1", "xe0/2",
                                            "eth0/1", "lag0/1"}));
    {
        auto lock = sim->lock();
        // The daemon's four counters come back reordered: info holds counts[2], counts[0],
        // counts[1], counts[3].
        unsigned counts[4] = {11, 22, 33, 44};
        std::copy(counts, counts + 4, sim->state<nodesim::Bridge>().macCounts);
    }
    hxBll::vxBridge::macTableInfo_t info = {0, 0, 0, 0};
    EXPECT_EQ(hxBll::vxBridge::getMacTableInfo(info).code, 0);
    EXPECT_EQ((std::vector<unsigned>(info, info + 4)), (std::vector<unsigned>{33, 11, 22, 44}));

    unsigned char mac[6] = {0};
    EXPECT_EQ(hxBll::vxBridge::getDeviceMacAddress(mac).code, 0);
    std::string text;
    hxBll::network::convert_mac_StructToString(mac, text);
    // Each byte is two upper-case hex digits joined by colons, so 0 gives "00" and 1 gives "01".
    EXPECT_EQ(text, "00:1A:2B:3C:4D:5E");
    const unsigned char bytes[6] = {0, 17, 171, 205, 239, 1};
    hxBll::network::convert_mac_StructToString(bytes, text);
    EXPECT_EQ(text, "00:11:AB:CD:EF:01");
}

TEST(BllAcl, TypesTextsAndRefusals) {
    struct {
        const char* name;
        int code;
        rpcAclType type;
    } cases[] = {{"99", 0, BRIDGE_ACL_TYPE_IP_1_99},      {"100", 0, BRIDGE_ACL_TYPE_IP_100_199},
                 {"299", 0, BRIDGE_ACL_TYPE_IP_200_299},  {"0099x", 0, BRIDGE_ACL_TYPE_IP_1_99},
                 {"300", 183, BRIDGE_ACL_TYPE_MAC},       {"0", 183, BRIDGE_ACL_TYPE_MAC},
                 {"acl-7", 183, BRIDGE_ACL_TYPE_MAC},     {"99999999999999999999", 183, BRIDGE_ACL_TYPE_MAC}};
    // type starts as MAC, and every refused name leaves it unchanged. Leading digits are read
    // ("0099x" gives 99, type 1..99), while 0, 300, text and an overlong number give 183. The
    // detail is the same in both outcomes.
    for (const auto& c : cases) {
        rpcAclType type = BRIDGE_ACL_TYPE_MAC;
        hxResult_t r = hxBll::acl::get_IpAclType(c.name, type);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(r.detail, "IP ACL Type");
    }
    // Codes beyond the known ones give a fixed fallback text.
    EXPECT_EQ(hxBll::acl::errorCodeToString(static_cast<rpcAclResult>(17)), "Wrong error code");
    EXPECT_EQ(hxBll::acl::errorCodeToString(static_cast<rpcAclResult>(16)), "ACL name all digits");

    sim->onReply<rpcResultAclNameType>(BRIDGE_PROG, RPC_ACL_GET_NAME_BY_NAMER_REST,
                                       [](rpcResultAclNameType& r) { r.result = BRIDGE_ACL_NOT_EXISTS; });
    std::string name = "before";
    hxResult_t r = hxBll::acl::acl_getAclNameByAclNameRest("web-acl", name);
    EXPECT_EQ(r.code, 193);
    EXPECT_EQ(r.backendCode, BRIDGE_ACL_NOT_EXISTS);
    EXPECT_EQ(name, "before");
    // Removing the changed reply keeps later tests on normal answers.
    sim->clearFaults();
}

TEST(BllNetwork, SettingsReadAndWritten) {
    rpcNetworkDnsInfo dns{};
    EXPECT_EQ(hxBll::network::getDnsServers(dns).code, 0);
    EXPECT_EQ(dns.primary, 0xC0A80A02u);
    dns.primary = 0x01010101;
    // Only the primary server was changed; the secondary keeps the node's value.
    hxResult_t r = hxBll::network::setDnsIpAddresses(dns);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.detail, "DNS IP Addresses (primary, secondary)");
    {
        auto lock = sim->lock();
        EXPECT_EQ(sim->state<nodesim::Network>().dnsPrimary, 0x01010101u);
        EXPECT_EQ(sim->state<nodesim::Network>().dnsSecondary, 0x09090909u);
    }

    rpcStringResult domain{};
    // 99 of the 120 characters are copied. domain{} zeroes the rest of the field, so the text read
    // back ends at the first zero byte.
    std::string longName(120, 'd');
    std::copy(longName.begin(), longName.begin() + 99, domain.text);
    r = hxBll::network::setDomainName(domain);
    EXPECT_EQ(r.code, 0);
    rpcStringResult back{};
    EXPECT_EQ(hxBll::network::getDomainName(back).code, 0);
    EXPECT_EQ(yrpc::textOfField(back.text), longName.substr(0, 99));

    // Only mode and the first server are set; every other field stays zero.
    rpcSntpConfigHost sntp{};
    sntp.mode = 1;
    std::string server = "ntp.example.net";
    std::copy(server.begin(), server.end(), sntp.servers[0].server);
    EXPECT_EQ(hxBll::network::sntp_update(sntp).code, 0);
    rpcSntpConfigWSHost got{};
    EXPECT_EQ(hxBll::network::sntp_get(got).code, 0);
    EXPECT_EQ(got.config.mode, 1);
    EXPECT_EQ(yrpc::textOfField(got.config.servers[0].server), server);

    // A replaced NETWORK_ERROR reply gives 161, with the daemon's code and the module name.
    sim->onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SET_DNS_SERVERS,
                                   [](rpcNetworkResult& r) { r = NETWORK_ERROR; });
    r = hxBll::network::setDnsServers(dns);
    EXPECT_EQ(r.code, 161);
    EXPECT_EQ(r.backendCode, NETWORK_ERROR);
    EXPECT_EQ(r.moduleName, "BLL Network");
    sim->clearFaults();
}

TEST(BllAcs, ClientSwitchAndUrl) {
    rpcAcsInfoWS info{};
    info.enabled = 1;
    // The switch and the URL are set by separate calls, and getCurrentInfo reads both back.
    EXPECT_EQ(hxBll::acs::setAcsClientStatus(info).code, 0);
    EXPECT_EQ(hxBll::acs::setAcsUrl("http://acs.example.net:7547/").code, 0);
    rpcAcsInfoWS got{};
    hxResult_t r = hxBll::acs::getCurrentInfo(got);
    EXPECT_EQ(r.detail, "Curernt Info");
    EXPECT_TRUE(got.enabled);
    EXPECT_EQ(yrpc::textOfField(got.url), "http://acs.example.net:7547/");
    info.enabled = 0;
    EXPECT_EQ(hxBll::acs::setAcsClientStatus(info).code, 0);
    // The lock is held to the end of the test, after its last call to a daemon.
    auto lock = sim->lock();
    EXPECT_FALSE(sim->state<nodesim::Acs>().enabled);
}

TEST(BllSfp, ModulesByInterface) {
    rpcSfpModuleInfo info{};
    // Of the node's cages, ge0/1 holds a module, while ge0/2 and ge0/3 give the daemon's other
    // answers 6200 and 340.
    hxResult_t r = hxBll::sfp::getSfpModuleInfo(idOf("ge0/1"), info);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(yrpc::textOfField(info.vendorName), "OPTIMOD");
    EXPECT_EQ(hxBll::sfp::getSfpModuleInfo(idOf("ge0/2"), info).code, 6200);
    EXPECT_EQ(hxBll::sfp::getSfpModuleInfo(idOf("ge0/3"), info).code, 340);
    EXPECT_EQ(hxBll::sfp::getSfpModuleInfo(idOf("gpon0/1/1"), info).code, 131);  // an ONU has no cage
    // Board 12 (left by the board tests) numbers slot 1's cages from 17; other boards have
    // cages on slot 0 only.
    unsigned sfpId = 0;
    hxResult_t slot1 = hxBll::sfp::mappingFromIntfToSfpid(idOf("gpon0/2"), sfpId);
    // The expected mapping depends on the board type that earlier tests left.
    if (getBoardType() == 12) {
        EXPECT_EQ(slot1.code, 0);
        EXPECT_EQ(sfpId, 18u);
    } else {
        EXPECT_EQ(slot1.code, 131);
    }

    // An id that names no interface gives 131.
    EXPECT_EQ(hxBll::sfp::mappingFromIntfToSfpid(99999, sfpId).code, 131);
}

TEST(BllServices, UserDataVendorIdAndServiceProfile) {
    rpcUaUserDataResult data{};
    // User 0 is "admin"; user 50 does not exist and gives 160.
    EXPECT_EQ(hxBll::userAccounting::getUserData(0, data).code, 0);
    EXPECT_EQ(yrpc::textOfField(data.userName), "admin");
    hxResult_t r = hxBll::userAccounting::getUserData(50, data);
    EXPECT_EQ(r.code, 160);
    EXPECT_EQ(r.detail, "User Data");
    EXPECT_EQ(hxBll::userAccounting::internal_ZRT_user, "_-eup__bkygg-_");

    std::string text = "x";
    // An empty id answers 0 and replaces the earlier text with an empty one.
    EXPECT_EQ(hxBll::onuEquipment::convertVendorIdToChars("", text).code, 0);
    EXPECT_EQ(text, "");
    hxBll::onuEquipment::convertVendorIdToChars("41424344", text);
    EXPECT_EQ(text, "ABCD");
    // A malformed id still gives a text, with zero bytes after the valid leading pair.
    hxBll::onuEquipment::convertVendorIdToChars("41zz4", text);
    EXPECT_EQ(text, std::string("A\0\0\0", 4));

    EXPECT_EQ(hxBll::servProfile::reconfigureUplinkPorts("triple-play", 3).code, 0);
    // An empty profile name gives 161, carrying the daemon's not-found code and its text.
    r = hxBll::servProfile::reconfigureUplinkPorts("", 3);
    EXPECT_EQ(r.code, 161);
    EXPECT_EQ(r.backendCode, SERVPROFILE_NOT_FOUND);
    EXPECT_EQ(r.info, "Profile not found");
}

}  // namespace

// Interface ranges read ports through the board features: board 12 (set by the board tests
// above) has no cPON feature, so the prefix is "0".
TEST(RangeInterfaceNumber, OnuNumbersOfPortsAndRanges) {
    // The test stops if the cPON feature is on, since that changes the prefix the ranges need.
    ASSERT_FALSE(isActive(15));
    CRangeInterfaceNumber range;
    // With 4 ONUs per port, ONU o of port p is number (p−1)×4+o.
    range.onusPerPort = 4;
    range.upperBound = 64;
    // "0/1/3" gives 3, and "0/2-0/3/1" runs from 5 (port 2's first ONU) to 9 (port 3's ONU 1). A
    // repeated 9 is kept in numbers.
    EXPECT_TRUE(range.parseRange("0/1/3, 0/2-0/3/1 9"));
    EXPECT_EQ(range.numbers, (std::vector<unsigned>{3, 5, 6, 7, 8, 9, 9}));
    EXPECT_EQ(range.mask.substr(0, 2), std::string("\x2f\x80", 2));  // bits 3, 5 to 8, and 9

    unsigned port = 0;
    // The port is the middle part of the text.
    EXPECT_TRUE(CRangeNumber::getPort("0/7/2", port));
    EXPECT_EQ(port, 7u);
    EXPECT_FALSE(CRangeNumber::getPort("gp/7/2", port));
    // A text prefix and a range with two dashes are both refused.
    EXPECT_FALSE(range.parseRange("xgs/1/1"));
    EXPECT_FALSE(range.parseRange("0/1/1-0/2-0/3"));

    // With bounds checked, an ONU above onusPerPort is refused.
    range.checkBounds = true;
    EXPECT_FALSE(range.parseRange("0/2/5")) << "ONU 5 is beyond a port of 4";
    EXPECT_TRUE(range.parseRange("0/3-0/2"));  // an upper end below the lower ends the reading
    EXPECT_TRUE(range.numbers.empty());
}
