// ietf-interfaces end to end: the configuration list and the state list with counters, Apache
// with the module in front of the interface and bridge daemons.
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "apache.h"
#include "bridge.h"
#include "http.h"
#include "interface.h"
#include "progs/bridge_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"

namespace {

using e2e::error;
using e2e::ok;
using e2e::pretty;

// Holds the node as seeded, so each test can restore it.
struct Stack : e2e::Stack {
    nodesim::Snapshot seed;
    // boardType: the node's board type as the ports daemon tells it, 0 for the node file's.
    // Seeded before the first request: the module asks once per process.
    explicit Stack(int boardType = 0) {
        // The board type is set before the snapshot is taken, so restoring the snapshot keeps it.
        auto lock = sim.lock();
        if (boardType != 0) sim.node().boardType = boardType;
        seed = sim.snapshot();
    }
};


// Each test restores the seeded node and then keeps five interfaces.
class InterfacesTest : public e2e::RestconfSuite<Stack> {
protected:
    // Five interfaces: two Ethernet ports (one disabled), an ONU, the out-of-band port (type 6)
    // and the link aggregation group.
    void SetUp() override {
        {
            // Interfaces are kept in the node's own order, because the outer loop runs over the
            // node's list. The lists expected below follow that order.
            auto lock = sim().lock();
            sim().restore(stack->seed);
            std::vector<nodesim::Interface> keep;
            for (const auto& i : sim().node().interfaces)
                for (const char* name : {"ge0/1", "ge0/3", "gpon0/1/1", "eth0/1", "lag0/1"})
                    if (i.name() == name) keep.push_back(i);
            sim().node().interfaces = keep;
        }
        // Clearing the logs after seeding leaves only the test's own calls and faults.
        sim().clearCalls();
        sim().clearFaults();
    }

    // Returns the procedure numbers of one program's calls in the order they were made, so tests
    // can compare sequences or count one procedure.
    static std::vector<unsigned long> procedures(unsigned long program) {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(program)) out.push_back(c.procedure);
        return out;
    }
    // The n-th reply (from 1) of a procedure gets the mutation.
    template <class R>
    static void onNthReply(unsigned long program, unsigned long procedure, int n, std::function<void(R&)> mutate) {
        // The counter is shared, so every copy of the callback counts the same replies. With n =
        // 3, the first two replies pass unchanged, the third is mutated and later ones pass again.
        auto count = std::make_shared<int>(0);
        sim().onReply<R>(program, procedure, [count, n, mutate](R& r) {
            if (++*count == n) mutate(r);
        });
    }

};

// eth0/1 has no constant here: the configuration walk leaves it out, and it is read only by its
// key.
const char* const kGe01 = R"({"name":"ge0/1","description":"subscriber aggregation 1","enabled":true,"type":"ethernetCsmacd"})";
const char* const kGe03 = R"({"name":"ge0/3","description":"","enabled":false,"type":"ethernetCsmacd"})";
const char* const kOnu = R"({"name":"gpon0/1/1","description":"flat 12","enabled":true,"type":"gpon"})";
const char* const kLag = R"({"name":"lag0/1","description":"uplink group","enabled":true,"type":"ieee8023adLag"})";

// Joins entries with commas. An empty vector gives an empty "interface" array.
std::string interfaceList(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"({"ietf-interfaces:":{"interfaces":{"interface":[)" + list + "]}}}";
}

// Reads the configuration list, either whole or by key, field or leaf.
TEST_F(InterfacesTest, ConfigurationListAndOneInterfaceByKey) {
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        // The out-of-band port (type 6) is left out of the walk but read by its key.
        {"ietf-interfaces:interfaces/interface", interfaceList({kGe01, kGe03, kOnu, kLag})},
        {"ietf-interfaces:interfaces/interface=eth0%2F1",
         interfaceList({R"({"name":"eth0/1","description":"out-of-band","enabled":true,"type":"ethernet"})"})},
        {"ietf-interfaces:interfaces/interface=gpon0%2F1%2F1", interfaceList({kOnu})},
        {"ietf-interfaces:interfaces/interface=gpon0%2F1%2F1/enabled", interfaceList({R"({"enabled":true})"})},
        {"ietf-interfaces:interfaces/interface=ge0%2F1/mtu", interfaceList({"{}"})},
        // A key that does not fit the key shape is no key: the whole list.
        {"ietf-interfaces:interfaces/interface=GE0%2F1", interfaceList({kGe01, kGe03, kOnu, kLag})},
        {"ietf-interfaces:interfaces/interface?fields=type;name",
         interfaceList({R"({"type":"ethernetCsmacd","name":"ge0/1"})", R"({"type":"ethernetCsmacd","name":"ge0/3"})",
                        R"({"type":"gpon","name":"gpon0/1/1"})", R"({"type":"ieee8023adLag","name":"lag0/1"})"})},
        {"ietf-interfaces:interfaces/interface?fields", interfaceList({kGe01, kGe03, kOnu, kLag})},
        {"ietf-interfaces:interfaces/interface=ge0%2F3?fields=enabled;description",
         interfaceList({R"({"enabled":false,"description":""})"})},
        // Queries walk the list: a key of the skipped type, or of no interface, selects nothing.
        {"ietf-interfaces:interfaces/interface=eth0%2F1?fields=name", interfaceList({})},
        {"ietf-interfaces:interfaces/interface=ge9%2F9?fields=name", interfaceList({})},
    };
    // Each case must answer 200 with exactly its body.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), ok(c.body)) << c.path;

    // A query without "fields=" is refused with 500/13.
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface?name;type"),
              error(500, 13, 0, "interfaces - interface: Invalid HTTP URL query filter; "));
    // A refused query reads no interface: a daemon that refuses the read does not hide the 13.
    sim().clearCalls();
    // The description read is set to fail, yet the reply stays 13, and no description read is
    // made. The query is therefore checked before any interface is read.
    sim().onReply<rpcIfcResultDescription>(INTERFACE_PROG, RPC_INTERFACE_DESCRIPTION_GET,
                                           [](rpcIfcResultDescription& d) { d.code = RPC_IFC_NOT_FOUND; });
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface?name"),
              error(500, 13, 0, "interfaces - interface: Invalid HTTP URL query filter; "));
    const auto read = procedures(INTERFACE_PROG);
    EXPECT_EQ(std::count(read.begin(), read.end(), RPC_INTERFACE_DESCRIPTION_GET), 0);
    sim().clearFaults();
    // An unknown key that does fit the key shape reaches the daemon and fails with 132 and daemon
    // code 2.
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface=ge9%2F9"),
              error(400, 132, 2, "BLL interfaces: Error getting interface data. 'Interface'; "));
    // An unknown child under the container uses the context "interfaces", while one under the
    // module root uses "ietf_interfaces".
    EXPECT_EQ(get("ietf-interfaces:interfaces/port"), error(400, 14, 0, "interfaces: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-interfaces:vlans"), error(400, 14, 0, "ietf_interfaces: URL has invalid file path; "));
}

TEST_F(InterfacesTest, ContainerAloneModuleRootAndMethods) {
    // The container by itself answers any of these methods with an empty 200 page.
    for (const char* method : {"GET", "POST", "DELETE"})
        EXPECT_EQ(request(method, "ietf-interfaces:interfaces"), (Reply{200, "text/html", ""})) << method;
    for (const char* method : {"POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, "ietf-interfaces:interfaces/interface=ge0%2F1"),
                  error(501, 12, 0, "interfaces - interface: HTTP method not supported; "))
            << method;
    // The module root is the state list without counters.
    Reply root = get("ietf-interfaces:");
    // The module root reads the same as the state list without its counters. The two find checks
    // confirm which list it is.
    EXPECT_EQ(root, get("ietf-interfaces:interfaces-state/interface"));
    EXPECT_NE(root.body.find("\"interfaces-state\""), std::string::npos);
    EXPECT_EQ(root.body.find("statistics"), std::string::npos);
}

TEST_F(InterfacesTest, PatchSendsStateBeforeDescription) {
    // The name matches the key and is accepted. The "type" member does not stop the change.
    EXPECT_EQ(request("PATCH", "ietf-interfaces:interfaces/interface=ge0%2F3",
                      R"({"description":"spare port","enabled":true,"name":"ge0/3","type":"x"})"),
              (Reply{200, "text/html", ""}));
    auto calls = sim().calls(INTERFACE_PROG);
    // The id is looked up first, then the admin state is set before the description.
    ASSERT_EQ(procedures(INTERFACE_PROG), (std::vector<unsigned long>{RPC_INTERFACE_ID_GET, RPC_INTERFACE_STATE_SET,
                                                                      RPC_INTERFACE_DESCRIPTION_SET}));
    // The second call is the state set. Its first argument is the id used for ge0/3, and its
    // second is 1 for enabled.
    auto state = calls[1].decode<rpc_interface_state_set_1_argument>(
        (xdrproc_t)xdr_rpc_interface_state_set_1_argument);
    EXPECT_EQ(state->arg1, 3u);
    EXPECT_EQ(state->arg2, 1);
    // The description set carries the same id as the state set.
    auto description = calls[2].decode<rpc_interface_description_set_1_argument>(
        (xdrproc_t)xdr_rpc_interface_description_set_1_argument);
    EXPECT_EQ(description->arg1, 3u);
    EXPECT_STREQ(description->arg2, "spare port");
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface=ge0%2F3"),
              ok(interfaceList({R"({"name":"ge0/3","description":"spare port","enabled":true,"type":"ethernetCsmacd"})"})));

    // Any number but 1 disables; only the given member is sent.
    sim().clearCalls();
    // An "enabled" of 2 disables the port. With no description in the body, no description set is
    // sent.
    EXPECT_EQ(request("PATCH", "ietf-interfaces:interfaces/interface=ge0%2F3", R"({"enabled":2})").status, 200);
    EXPECT_EQ(procedures(INTERFACE_PROG),
              (std::vector<unsigned long>{RPC_INTERFACE_ID_GET, RPC_INTERFACE_STATE_SET}));
    // The lock guards the direct read of the node's interface.
    auto lock = sim().lock();
    EXPECT_FALSE(sim().node().interfaceByName("ge0/3")->adminUp);
    EXPECT_EQ(sim().node().interfaceByName("ge0/3")->description, "spare port");
}

TEST_F(InterfacesTest, PatchRefusals) {
    const std::string key = "ietf-interfaces:interfaces/interface=ge0%2F1";
    // A "name" that is not a string fails with 22 and names the member.
    const Reply notAText =
        error(500, 22, 0, "interfaces - interface: LOGGING - JSON parsing: invalid data type (String) in 'name'; ");
    // Each case pairs a PATCH body with its reply. None of them may change the interface.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {key, "", Reply{200, "text/html", ""}},
        {key, "{}", Reply{200, "text/html", ""}},
        {key, R"({"enabled":"yes"})", error(500, 21, 0, "interfaces - interface: JSON - parsing error 'enabled'; ")},
        {key, R"({"enabled":1.5})", error(500, 21, 0, "interfaces - interface: JSON - parsing error 'enabled'; ")},
        {key, R"({"description":7,"enabled":false})",
         error(500, 22, 0,
               "interfaces - interface: LOGGING - JSON parsing: invalid data type (String) in 'description'; ")},
        {key, R"([{"enabled":false}])", error(500, 21, 0, "interfaces - interface: JSON - parsing error; ")},
        {key, "{", error(500, 21, 0, "interfaces - interface: JSON - parsing error; ")},
        // The body acts only on the URL's interface.
        {key, R"({"name":"ge0/3","enabled":false})",
         error(409, 43, 0, "interfaces - interface: Different profile name 'name'; ")},
        // A name of another type is refused, not passed over beside the members it comes with.
        {key, R"({"name":5,"description":"x"})", notAText},
        {key, R"({"name":null,"description":"x"})", notAText},
        {key, R"({"name":["ge0/1"],"description":"x"})", notAText},
        {key, R"({"name":true,"enabled":false})", notAText},
        {"ietf-interfaces:interfaces/interface", R"({"name":"ge0/1","enabled":false})",
         error(400, 136, 0, "BLL interfaces: No interface specified 'Interface'; ")},
        {"ietf-interfaces:interfaces/interface=ge9%2F9", R"({"enabled":false})",
         error(400, 132, 2, "BLL interfaces: Error getting interface data. 'Interface'; ")},
        // A key the expression takes only in part is refused, not shortened.
        {"ietf-interfaces:interfaces/interface=ge0%2F1x", R"({"enabled":false})",
         error(500, 17, 0, "interfaces: Invalid HTTP URL parameter; ")},
    };
    // For every case, including the empty bodies that succeed, neither setter may appear among the
    // calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        for (unsigned long p : procedures(INTERFACE_PROG))
            EXPECT_TRUE(p != RPC_INTERFACE_STATE_SET && p != RPC_INTERFACE_DESCRIPTION_SET) << c.body;
    }

    // A refused change reports the daemon's status and stops the request there.
    sim().clearCalls();
    // The state set is refused, so the request stops with 133 and the daemon's code, and the
    // description set never follows.
    sim().onReply<rpcIfcResultCode>(INTERFACE_PROG, RPC_INTERFACE_STATE_SET,
                                    [](rpcIfcResultCode& r) { r = RPC_IFC_INVALID; });
    EXPECT_EQ(request("PATCH", key, R"({"enabled":false,"description":"x"})"),
              error(400, 133, RPC_IFC_INVALID, "BLL interfaces: Error setting interface data. 'Admin state'; "));
    EXPECT_EQ(procedures(INTERFACE_PROG),
              (std::vector<unsigned long>{RPC_INTERFACE_ID_GET, RPC_INTERFACE_STATE_SET}));
}

TEST_F(InterfacesTest, RefusalInTheMiddleOfTheWalkAnswersNoList) {
    // The third description read fails, and the whole list answers 132 rather than showing the
    // first two entries.
    onNthReply<rpcIfcResultDescription>(INTERFACE_PROG, RPC_INTERFACE_DESCRIPTION_GET, 3,
                                        [](rpcIfcResultDescription& r) { r.code = RPC_IFC_NOT_FOUND; });
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Description'; "));

    sim().clearFaults();
    // The same holds for the state container's counter reads: the third fails, and the reply is
    // the daemon's 440, not a partial list.
    onNthReply<rpcResultPortStatistics>(BRIDGE_PROG, RPC_GET_PORT_STAT, 3,
                                        [](rpcResultPortStatistics& r) { r.result = BRIDGE_ERROR; });
    EXPECT_EQ(get("ietf-interfaces:interfaces-state"),
              error(400, 440, BRIDGE_ERROR, "interface-state - interface: Error: Port statistics.; "));

    // A daemon that is down is no empty list.
    sim().clearFaults();
    // The reply is taken while the bridge daemon is down, and the daemon is restarted before the
    // check, so the final read sees it running again.
    sim().stopProgram(BRIDGE_PROG);
    Reply down = get("ietf-interfaces:interfaces-state");
    sim().startProgram(BRIDGE_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "interface-state - interface: RPC call not successful; "));
    EXPECT_EQ(get("ietf-interfaces:interfaces-state").status, 200);
}

// ---- state list -----------------------------------------------------------------------

class InterfacesStateTest : public InterfacesTest {
protected:
    // ge0/1 with counters past 32 bits and a discontinuity mark with its top bit set.
    void SetUp() override {
        // Narrows the five interfaces to ge0/1, eth0/1 and lag0/1.
        InterfacesTest::SetUp();
        auto lock = sim().lock();
        std::vector<nodesim::Interface> keep;
        for (const auto& i : sim().node().interfaces)
            if (i.name() == "ge0/1" || i.name() == "eth0/1" || i.name() == "lag0/1") keep.push_back(i);
        sim().node().interfaces = keep;
        // phyMode 16 gives lag0/1 the speed 10737418240, which SpeedCodes also checks.
        sim().node().interfaceByName("lag0/1")->phyMode = 16;
        rpcPortStatistics s{};
        // 0x80000001 is 2147483649. Read as a signed 32-bit value it is 2147483649 - 2^32 =
        // -2147483647, which kGe01Statistics expects.
        s.discontinuityTime = 0x80000001ul;
        s.inDiscards = 4000000000ul;
        s.inErrors = 2;
        s.inUnknownProtos = 3;
        s.inOctets = 6000000000123ull;
        s.inUnicast = 4294967296ull;
        s.inMulticast = 16;
        s.inBroadcast = 17;
        s.outDiscards = 24;
        s.outErrors = 25;
        // The largest 64-bit value, which must print in full. inUnicast above it is exactly 2^32.
        s.outOctets = 18446744073709551615ull;
        s.outUnicast = 28;
        s.outMulticast = 29;
        s.outBroadcast = 30;
        // The counters are indexed by if-index: 1 for ge0/1 and 16 for lag0/1, as in the expected
        // state entries. lag0/1 gets all zeros.
        sim().state<nodesim::Bridge>().portCounters[1] = s;
        sim().state<nodesim::Bridge>().portCounters[16] = rpcPortStatistics{};
    }
};

// Broadcast comes before multicast in each direction, which is not the order the counters were
// seeded in.
const char* const kGe01Statistics =
    R"({"discontinuity-time":-2147483647,"in-octets":6000000000123,"in-unicast-pkts":4294967296,)"
    R"("in-broadcast-pkts":17,"in-multicast-pkts":16,"in-discards":4000000000,"in-errors":2,"in-unknown-protos":3,)"
    R"("out-octets":18446744073709551615,"out-unicast-pkts":28,"out-broadcast-pkts":30,"out-multicast-pkts":29,)"
    R"("out-discards":24,"out-errors":25})";
const char* const kZeroStatistics =
    R"({"discontinuity-time":0,"in-octets":0,"in-unicast-pkts":0,"in-broadcast-pkts":0,"in-multicast-pkts":0,)"
    R"("in-discards":0,"in-errors":0,"in-unknown-protos":0,"out-octets":0,"out-unicast-pkts":0,)"
    R"("out-broadcast-pkts":0,"out-multicast-pkts":0,"out-discards":0,"out-errors":0})";
// The leaves of ge0/1 as the state list shows them, without the braces, so that statistics can be
// appended.
const char* const kGe01State =
    R"("name":"ge0/1","description":"subscriber aggregation 1","type":"ethernetCsmacd","admin-status":"up",)"
    R"("oper-status":"up","if-index":1,"speed":1073741824)";
const char* const kLagState =
    R"("name":"lag0/1","description":"uplink group","type":"ieee8023adLag","admin-status":"up",)"
    R"("oper-status":"up","if-index":16,"speed":10737418240)";

// Builds the same envelope as interfaceList, but around the state list.
std::string stateList(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"({"ietf-interfaces:":{"interfaces-state":{"interface":[)" + list + "]}}}";
}

// eth0/1 is absent from every state walk, although it can still be read by key.
TEST_F(InterfacesStateTest, ContainerShowsCountersListDoesNot) {
    const std::string withCounters = stateList({std::string("{") + kGe01State + R"(,"statistics":)" + kGe01Statistics +
                                                    "}",
                                                std::string("{") + kLagState + R"(,"statistics":)" + kZeroStatistics +
                                                    "}"});
    const std::string without = stateList({std::string("{") + kGe01State + "}", std::string("{") + kLagState + "}"});
    EXPECT_EQ(get("ietf-interfaces:interfaces-state"), ok(withCounters));
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface"), ok(without));
    EXPECT_EQ(get("ietf-interfaces:"), ok(R"({"ietf-interfaces:":{"interfaces-state":{"interface":[{)" +
                                          std::string(kGe01State) + "},{" + kLagState + "}]}}}"));
    // The container walk asks the bridge daemon for the counters of each shown interface.
    auto calls = sim().calls(BRIDGE_PROG);
    // One counter read per entry shown: ge0/1 and lag0/1.
    ASSERT_EQ(calls.size(), 2u);
}

// Reads the state list by key, leaf and fields.
TEST_F(InterfacesStateTest, KeysLeavesAndFields) {
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"ietf-interfaces:interfaces-state/interface=ge0%2F1", stateList({std::string("{") + kGe01State + "}"})},
        {"ietf-interfaces:interfaces-state/interface=ge0%2F1/statistics",
         stateList({std::string(R"({"name":"ge0/1","statistics":)") + kGe01Statistics + "}"})},
        {"ietf-interfaces:interfaces-state/interface=eth0%2F1/oper-status", stateList({R"({"oper-status":"up"})"})},
        {"ietf-interfaces:interfaces-state/interface=eth0%2F1/speed", stateList({R"({"speed":104857600})"})},
        {"ietf-interfaces:interfaces-state/interface?fields=speed;statistics",
         stateList({std::string(R"({"name":"ge0/1","speed":1073741824,"statistics":)") + kGe01Statistics + "}",
                    std::string(R"({"name":"lag0/1","speed":10737418240,"statistics":)") + kZeroStatistics + "}"})},
        {"ietf-interfaces:interfaces-state/interface=lag0%2F1?fields=statistics",
         stateList({std::string(R"({"name":"lag0/1","statistics":)") + kZeroStatistics + "}"})},
        {"ietf-interfaces:interfaces-state/interface?fields=if-index;admin-status",
         stateList({R"({"if-index":1,"admin-status":"up"})", R"({"if-index":16,"admin-status":"up"})"})},
        {"ietf-interfaces:interfaces-state/interface?fields", stateList({"{}", "{}"})},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), ok(c.body)) << c.path;

    // In the state list, a query without "fields=" is a 400/14 path error, unlike the 500/13 of
    // the configuration list.
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface?statistics;speed"),
              error(400, 14, 0, "interface-state - interface: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface=ge9%2F9"),
              error(400, 131, 2, "interface-state - interface: Interface: Invalid interface 'name'; "));
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/ports"),
              error(400, 14, 0, "interfaces_state: URL has invalid file path; "));
    EXPECT_EQ(request("PATCH", "ietf-interfaces:interfaces-state/interface=ge0%2F1", "{}"),
              error(501, 12, 0, "interface-state - interface: HTTP method not supported; "));
}

// Each phyMode code gives a speed. The codes 1, 9 and 17 give 0, and code 12 gives 1073741824,
// which is 2^30.
TEST_F(InterfacesStateTest, SpeedCodes) {
    const struct {
        int code;
        const char* speed;
    } cases[] = {{1, "0"},          {3, "10485760"},   {7, "104857600"},  {9, "0"},
                 {12, "1073741824"}, {13, "2147483648"}, {14, "3221225472"}, {15, "4294967296"},
                 {16, "10737418240"}, {17, "0"}};
    for (const auto& c : cases) {
        {
            // The lock is held only while phyMode is changed, not during the request.
            auto lock = sim().lock();
            sim().node().interfaceByName("ge0/1")->phyMode = c.code;
        }
        EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface=ge0%2F1/speed"),
                  ok(stateList({std::string(R"({"speed":)") + c.speed + "}"})))
            << c.code;
    }
}

// ---- board features -------------------------------------------------------------------

// A board of type 12 with the OpenOLT agent installed: "COMBO" and "CORD2" are on. The board
// type is fixed for the life of Apache's process, so the suite has a server of its own; the
// node's fixed paths are moved aside and restored.
class BoardFeaturesTest : public e2e::RestconfSuite<Stack> {
protected:
    // The board-id file at a fixed path. It is moved aside for the suite and put back afterwards.
    static constexpr const char* kBoardIdFile = "/tmp/get_board_id";
    static constexpr const char* kAgent = "/opt/qn4751/neroot/active/openolt_agent/bin/openolt";

    // Prepares the fixed paths before the server starts, then builds a stack with board type 12.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // The file counts as moved only if it existed and the rename reported no error, so
        // teardown renames back only what was really moved.
        boardFileMoved = fs::exists(kBoardIdFile) && (fs::rename(kBoardIdFile, std::string(kBoardIdFile) + ".h-test", ec), !ec);
        agentCreated = !fs::exists(kAgent);
        if (agentCreated) {
            // The outermost folder made here goes again with the agent.
            for (fs::path p = kAgent; !p.empty() && p != p.root_path() && !fs::exists(p); p = p.parent_path())
                createdRoot = p;
            fs::create_directories(fs::path(kAgent).parent_path(), ec);
            std::ofstream(kAgent) << "";
        }
        // The board type is set before any request, since the module reads it once per process.
        stack = new Stack(12);
    }
    // The base suite is torn down before the created files are removed and the board file is
    // restored.
    static void TearDownTestSuite() {
        e2e::RestconfSuite<Stack>::TearDownTestSuite();
        namespace fs = std::filesystem;
        std::error_code ec;
        if (agentCreated) fs::remove_all(createdRoot, ec);
        if (boardFileMoved) fs::rename(std::string(kBoardIdFile) + ".h-test", kBoardIdFile, ec);
    }
    // Keeps four interfaces, in the node's order, without restoring the snapshot.
    void SetUp() override {
        auto lock = stack->sim.lock();
        auto& list = stack->sim.node().interfaces;
        std::vector<nodesim::Interface> keep;
        for (const auto& i : list)
            if (i.name() == "ge0/1" || i.name() == "gpon0/1" || i.name() == "eth0/1" || i.name() == "lag0/1")
                keep.push_back(i);
        list = keep;
        // Relies on ge0/1 being first after the filter.
        list[0].type = 1;  // a combo port
    }
    // Set by the suite setup and read by teardown, so only what setup changed is undone.
    static bool boardFileMoved;
    static bool agentCreated;
    static std::filesystem::path createdRoot;
};
bool BoardFeaturesTest::boardFileMoved = false;
bool BoardFeaturesTest::agentCreated = false;
std::filesystem::path BoardFeaturesTest::createdRoot;

// Checks how board type 12 with the agent file present changes the interface lists.
TEST_F(BoardFeaturesTest, ComboPortsAndTheCord2Walk) {
    ASSERT_TRUE(std::filesystem::exists(kAgent));
    // The configuration list passes over type 6 only; a combo port is Ethernet here.
    EXPECT_EQ(get("ietf-interfaces:interfaces/interface?fields=name;type"),
              ok(interfaceList({R"({"name":"ge0/1","type":"ethernetCsmacd"})", R"({"name":"gpon0/1","type":"gpon"})",
                                R"({"name":"lag0/1","type":"ieee8023adLag"})"})));
    // The state list shows Ethernet ports of the first kind and groups only.
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface?fields=name"),
              ok(stateList({R"({"name":"lag0/1"})"})));
    // Reading a gpon interface by key fails on its type with code 0, not on its name.
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface=gpon0%2F1"),
              error(400, 131, 0, "interface-state - interface: Interface: Invalid interface 'type'; "));
    EXPECT_EQ(get("ietf-interfaces:interfaces-state/interface=lag0%2F1/if-index"), ok(stateList({R"({"if-index":16})"})));
}

}  // namespace
