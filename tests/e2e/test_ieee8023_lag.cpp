// ieee8023-lag end to end: the aggregator table (the interface daemon's state and the bridge
// daemon's counters), the port lists and the port membership, through Apache with the module.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge.h"
#include "http.h"
#include "interface.h"
#include "progs/bridge_state.h"
#include "reply.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kAdmin;
using e2e::ok;

// Reply every successful PATCH is expected to give: status 200, type text/html and an empty body,
// compared as a whole Reply value.
const Reply kEmpty{200, "text/html", ""};

// Interface ids of the fixture: ports of slot 1 (1/1 and 1/3 in aggregator 201), an OLT port,
// two aggregators (202 down, without members), and ports whose texts mark no bit of a mask.
constexpr unsigned kPort11 = 101, kOlt = 102, kPort13 = 103, kPort12 = 104, kPort21 = 105, kPort117 = 106,
                   kPort103 = 107, kAggA = 201, kAggB = 202;

// Builds one simulated interface with its link up. A lag of 0 means it is in no aggregator. Only
// adminUp is left unset here, so Stack clears it by hand for aggregator B. kPort103 passes subPort
// 3 and is the fixture's sub-interface.
nodesim::Interface interface(const char* slot, unsigned port, unsigned id, int type, unsigned lag = 0,
                             unsigned subPort = 0) {
    nodesim::Interface i;
    i.slot = slot;
    i.port = port;
    i.subPort = subPort;
    i.id = id;
    i.type = type;
    i.linkUp = true;
    i.lagId = lag;
    return i;
}

// The whole aggregator entries of the fixture.
const std::string kEntryA =
    R"({"dot3adAggIndex":201,"dot3adAggAdminState":"up","dot3adAggOperState":"up",)"
    R"("dot3adAggOctetsTxOK":5000000000,"dot3adAggOctetsRxOK":4294967303,"dot3adAggFramesTxOK":4294967295,)"
    R"("dot3adAggFramesRxOK":6000000000,"dot3adAggMulticastFramesTxOK":7000000000,)"
    R"("dot3adAggMulticastFramesRxOK":8000000000,"dot3adAggBroadcastFramesTxOK":9000000000,)"
    R"("dot3adAggBroadcastFramesRxOK":10000000000,"dot3adAggFramesDiscardedOnTx":3000000000,)"
    R"("dot3adAggFramesDiscardedOnRx":1,"dot3adAggFramesWithTxErrors":2,"dot3adAggFramesWithRxErrors":3,)"
    R"("dot3adAggUnknownProtocolFrames":0,"portchannel-admin-mode":"disable"})";
// Aggregator B's counters are all zero because Stack seeds an empty statistics record for 202.
// Both of its states read down, although its interface has linkUp set and only adminUp cleared.
const std::string kEntryB =
    R"({"dot3adAggIndex":202,"dot3adAggAdminState":"down","dot3adAggOperState":"down",)"
    R"("dot3adAggOctetsTxOK":0,"dot3adAggOctetsRxOK":0,"dot3adAggFramesTxOK":0,"dot3adAggFramesRxOK":0,)"
    R"("dot3adAggMulticastFramesTxOK":0,"dot3adAggMulticastFramesRxOK":0,"dot3adAggBroadcastFramesTxOK":0,)"
    R"("dot3adAggBroadcastFramesRxOK":0,"dot3adAggFramesDiscardedOnTx":0,"dot3adAggFramesDiscardedOnRx":0,)"
    R"("dot3adAggFramesWithTxErrors":0,"dot3adAggFramesWithRxErrors":0,"dot3adAggUnknownProtocolFrames":0,)"
    R"("portchannel-admin-mode":"disable"})";

// Splices the entries raw into the module's envelope, so callers pass comma-joined JSON objects.
// An empty string gives an empty entry list, as NoAggregator expects.
Reply aggregators(const std::string& entries) {
    return ok(R"({"ieee8023-lag:":{"dot3adAgg":{"dot3adAggEntry":[)" + entries + "]}}}");
}
// Same envelope as aggregators, but for the port-list entries under dot3adAgg.
Reply portLists(const std::string& entries) {
    return ok(R"({"ieee8023-lag:":{"dot3adAgg":{"dot3adAggPortListEntry":[)" + entries + "]}}}");
}
// The mask text is placed between quotes as given, without escaping. Tests pass encoded masks
// exactly as the module must print them.
std::string portList(unsigned id, const char* mask) {
    return R"({"dot3adAggIndex":)" + std::to_string(id) + R"(,"dot3adAggPortListPorts":")" + mask + "\"}";
}
// Membership entries live under the dot3adAggPort container, unlike the two lists above.
Reply ports(const std::string& entries) {
    return ok(R"({"ieee8023-lag:":{"dot3adAggPort":{"dot3adAggPortEntry":[)" + entries + "]}}}");
}
// An attached id of 0 is how an entry says the port is in no aggregator.
std::string port(unsigned id, unsigned aggregator) {
    return R"({"dot3adAggPortIndex":)" + std::to_string(id) + R"(,"dot3adAggPortAttachedAggID":)" +
           std::to_string(aggregator) + "}";
}


// Fills the simulated node and the bridge counters while holding the sim lock, then captures seed.
// SetUp restores seed, so changes one test makes to memberships or admin state do not reach the
// next.
struct Stack : e2e::Stack {
    nodesim::Snapshot seed;
    Stack() {
        auto lock = sim.lock();
        // B is a LAG interface with admin state down. No interface has lagId kAggB, so B starts
        // with no members.
        nodesim::Interface down = interface("lag0", 2, kAggB, RPC_IFC_TYPE_LAG);
        down.adminUp = false;
        // List order matters. The walk tests expect A, at the third position, to be read before B,
        // at the sixth. They also expect the bridge counters for each aggregator to be read where
        // it sits in this list.
        sim.node().interfaces = std::vector<nodesim::Interface>{
            interface("1", 1, kPort11, RPC_IFC_TYPE_ETHERNET, kAggA),
            interface("gpon0", 1, kOlt, RPC_IFC_TYPE_GPON_OLT),
            interface("lag0", 1, kAggA, RPC_IFC_TYPE_LAG),
            interface("1", 3, kPort13, RPC_IFC_TYPE_ETHERNET, kAggA),
            interface("1", 2, kPort12, RPC_IFC_TYPE_ETHERNET),
            down,
            interface("2", 1, kPort21, RPC_IFC_TYPE_ETHERNET),
            interface("1", 17, kPort117, RPC_IFC_TYPE_ETHERNET),
            interface("1", 0, kPort103, RPC_IFC_TYPE_ETHERNET, 0, 3),
        };
        // Several values exceed 32 bits, for example 5000000000 and 4294967303 = 2^32 + 7. kEntryA
        // must show them unchanged, which shows the counters travel as 64-bit values. outFrames is
        // 2^32 - 1, the largest 32-bit value.
        rpcPortStatistics s{};
        s.outOctets = 5000000000ull;
        s.inOctets = 4294967303ull;
        s.outFrames = 4294967295ul;
        s.inFrames = 6000000000ull;
        s.outMulticast = 7000000000ull;
        s.inMulticast = 8000000000ull;
        s.outBroadcast = 9000000000ull;
        s.inBroadcast = 10000000000ull;
        s.outDiscards = 3000000000ul;
        s.inDiscards = 1;
        s.outErrors = 2;
        s.inErrors = 3;
        s.inUnknownProtos = 97;  // not shown: the module has no such count
        // The unicast counts 98 and 99 are also absent from kEntryA. If 97, 98 or 99 appeared in a
        // reply, a counter was mapped to the wrong field.
        s.inUnicast = 98;
        s.outUnicast = 99;
        // Counters are keyed by interface id. B gets a zeroed record so that reading its
        // statistics succeeds and yields zeros rather than a failure.
        auto& counters = sim.state<nodesim::Bridge>().portCounters;
        counters[kAggA] = s;
        counters[kAggB] = rpcPortStatistics{};
        // The snapshot is taken last, after both the node's interfaces and the bridge counters are
        // set.
        seed = sim.snapshot();
    }
};

// Requests go under /restconf/data/ with the module's prefix. An empty path addresses the module
// root.
const e2e::Route kLagModule{"/restconf/data/", "ieee8023-lag:"};

class LagTest : public e2e::RestconfSuite<Stack, kLagModule> {
protected:
    // Restores the seeded state under the lock, then drops the reply hooks, injected failures and
    // recorded calls that earlier tests left behind. PatchMovesAPort calls this again before each
    // case to get the same reset.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(stack->seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // The interface and bridge daemons' calls in order: "<procedure> <argument words>", the
    // bridge's with "bridge " before, texts quoted.
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const auto& c : sim().calls()) {
            if (c.program != INTERFACE_PROG && c.program != BRIDGE_PROG) continue;
            std::string text = (c.program == BRIDGE_PROG ? "bridge " : "") + std::to_string(c.procedure);
            // Procedure 4 of the interface daemon carries a name, which is decoded through XDR and
            // quoted, as in 4 "1/1". Every other call's arguments are printed as 32-bit words.
            if (c.program == INTERFACE_PROG && c.procedure == 4) {
                text += " \"" + std::string(*c.decode<interfaceName_t>((xdrproc_t)xdr_interfaceName_t)) + "\"";
            } else {
                // Arguments are read in whole 4-byte units, and any trailing bytes short of four
                // are dropped.
                for (size_t i = 0; i + 4 <= c.args.size(); i += 4) {
                    const auto* b = reinterpret_cast<const unsigned char*>(c.args.data() + i);
                    // XDR sends integers big-endian. The bytes 00 00 00 C9, for example, print as
                    // 201.
                    text += " " + std::to_string(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
                }
            }
            out.push_back(text);
        }
        return out;
    }
    // Only the calls of these procedures of the interface daemon.
    static std::vector<std::string> callsOf(const std::vector<unsigned long>& procedures) {
        // Keeps the chronological order of calls(), not the order of the procedures asked for. A
        // call's text before its first space must equal the procedure number. Bridge calls begin
        // with "bridge", so they never match.
        std::vector<std::string> out;
        for (const std::string& c : calls())
            for (unsigned long p : procedures)
                if (c.compare(0, c.find(' '), std::to_string(p)) == 0) out.push_back(c);
        return out;
    }

    // Reads membership straight from the simulated node under its lock. It is only used with
    // fixture ids that exist.
    static unsigned groupOf(unsigned id) {
        auto lock = sim().lock();
        return sim().node().interfaceById(id)->lagId;
    }
    static void setGroup(unsigned id, unsigned group) {
        auto lock = sim().lock();
        sim().node().interfaceById(id)->lagId = group;
    }
    // Member lists of aggregator B name these texts too.
    static void listAlsoInB(std::vector<std::string> names) {
        // The hook changes only the reply for lag0/2 and appends the names after its real members.
        // It stays active until clearFaults, which is why the tests clear faults before installing
        // another hook.
        sim().onReply<rpcIfcResultLagList>(INTERFACE_PROG, 15, [names](rpcIfcResultLagList& r) {
            if (std::string(r.name) != "lag0/2") return;
            for (const std::string& n : names) nodesim::putText(r.members[r.memberCount++].member.name, n);
        });
    }
};

// ---- paths ----------------------------------------------------------------------------

TEST_F(LagTest, ModuleRootAndContainers) {
    // Both entries, A before B, in the order of the interface list.
    const Reply all = aggregators(kEntryA + "," + kEntryB);
    const struct {
        const char* method;
        const char* path;
        Reply reply;
    } cases[] = {
        // The root answers the aggregator table whatever the method, and ignores a query.
        {"GET", "", all},
        {"POST", "", all},
        {"PATCH", "", all},
        {"DELETE", "", all},
        {"GET", "?fields=dot3adAggIndex", all},
        {"GET", "?depth=1", all},
        {"GET", "dot3adAgg", all},
        {"GET", "dot3adAgg/dot3adAggEntry", all},
        {"GET", "dot3adAggPort", ports(port(kPort11, kAggA) + "," + port(kPort13, kAggA) + "," + port(kPort12, 0) +
                                      "," + port(kPort21, 0) + "," + port(kPort117, 0) + "," + port(kPort103, 0))},
        {"GET", "lacp", error(400, 14, 0, "ieee8023-lag: URL has invalid file path; ")},
        {"GET", "dot3adAgg/dot3adAggPortEntry", error(400, 14, 0, "dot3adAgg: URL has invalid file path; ")},
        {"GET", "dot3adAggPort/dot3adAggEntry", error(400, 14, 0, "dot3adAggPort: URL has invalid file path; ")},
        {"POST", "dot3adAgg/dot3adAggEntry=201",
         error(501, 12, 0, "dot3adAgg - dot3adAggEntry: HTTP method not supported; ")},
        {"DELETE", "dot3adAgg", error(501, 12, 0, "dot3adAgg - dot3adAggEntry: HTTP method not supported; ")},
        {"POST", "dot3adAgg/dot3adAggPortListEntry=201",
         error(501, 12, 0, "dot3adAgg - dot3adAggPortListEntry: HTTP method not supported; ")},
        {"DELETE", "dot3adAggPort/dot3adAggPortEntry=101",
         error(501, 12, 0, "dot3adAggPort - dot3adAggPortEntry: HTTP method not supported; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(request(c.method, c.path), c.reply) << c.method << " " << c.path;
    // The same GET, with the extra argument from route().operations(), still answers the full
    // table.
    EXPECT_EQ(request("GET", "dot3adAgg", "", route().operations()), all);
    // The POST, PATCH and DELETE sent to the root changed nothing: port 1/1 is still in A.
    EXPECT_EQ(groupOf(kPort11), kAggA);
}

TEST_F(LagTest, WalkReadsTheAggregatorsOnlyInListOrder) {
    // The walk issues procedure 9 with indexes 0 to 9. Each aggregator's four reads follow the
    // step that found it: index 2 for 201, index 5 for 202. Ports cause no reads beyond the list
    // step.
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry"), aggregators(kEntryA + "," + kEntryB));
    EXPECT_EQ(calls(), (std::vector<std::string>{"9 0", "9 1", "9 2", "6 201", "17 201", "13 201", "bridge 70 201",
                                                 "9 3", "9 4", "9 5", "6 202", "17 202", "13 202", "bridge 70 202",
                                                 "9 6", "9 7", "9 8", "9 9"}));
}

TEST_F(LagTest, OneAggregatorWithEveryMember) {
    // A key skips the walk. One call with the key precedes the same four reads the walk makes for
    // each aggregator.
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry=201"), aggregators(kEntryA));
    EXPECT_EQ(calls(), (std::vector<std::string>{"20 201", "6 201", "17 201", "13 201", "bridge 70 201"}));
}

TEST_F(LagTest, OneLeafByKeyAndForAll) {
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"dot3adAgg/dot3adAggEntry=201/dot3adAggOperState", aggregators(R"({"dot3adAggOperState":"up"})")},
        {"dot3adAgg/dot3adAggEntry=201/dot3adAggFramesDiscardedOnTx",
         aggregators(R"({"dot3adAggFramesDiscardedOnTx":3000000000})")},
        {"dot3adAgg/dot3adAggEntry/dot3adAggOperState",
         aggregators(R"({"dot3adAggOperState":"up"},{"dot3adAggOperState":"down"})")},
        {"dot3adAgg/dot3adAggEntry/dot3adAggIndex", aggregators(R"({"dot3adAggIndex":201},{"dot3adAggIndex":202})")},
        // A name no member has: empty entries.
        {"dot3adAgg/dot3adAggEntry=202/operState", aggregators("{}")},
    };
    // The URL names a single member, so each entry carries only that member. A name no member has
    // yields {}, not an error.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// Every key the module refuses to parse fails with the same 500/17 error. This covers letters,
// trailing characters, an empty key and 4294967297 = 2^32 + 1, which does not fit 32 bits.
TEST_F(LagTest, Keys) {
    const Reply invalid = error(500, 17, 0, "dot3adAgg: Invalid HTTP URL parameter; ");
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"dot3adAgg/dot3adAggEntry=abc", invalid},
        {"dot3adAgg/dot3adAggEntry=12ab", invalid},
        {"dot3adAgg/dot3adAggEntry=201x/dot3adAggIndex", invalid},
        {"dot3adAgg/dot3adAggEntry=", invalid},
        {"dot3adAgg/dot3adAggEntry=4294967297", invalid},
        {"dot3adAggPort/dot3adAggPortEntry=1x", error(500, 17, 0, "dot3adAggPort: Invalid HTTP URL parameter; ")},
        {"dot3adAgg/dot3adAggEntry=00202/dot3adAggIndex", aggregators(R"({"dot3adAggIndex":202})")},
        // An Ethernet port, and an interface the daemon does not know.
        {"dot3adAgg/dot3adAggEntry=101", error(400, 131, 0, "dot3adAgg - dot3adAggEntry: Interface: Invalid interface; ")},
        {"dot3adAgg/dot3adAggEntry=999",
         error(400, 131, RPC_IFC_NOT_FOUND, "BLL interfaces: Interface: Invalid interface 'Interface'; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    // A bad key on PATCH fails the same way. No write (procedure 8) is sent.
    EXPECT_EQ(patch("dot3adAgg/dot3adAggEntry=201x", R"({"dot3adAggAdminState": "down"})"), invalid);
    EXPECT_TRUE(callsOf({8}).empty());
}

TEST_F(LagTest, Queries) {
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        // Token order, not member order.
        {"dot3adAgg/dot3adAggEntry?fields=dot3adAggOperState;dot3adAggIndex",
         aggregators(R"({"dot3adAggOperState":"up","dot3adAggIndex":201},)"
                     R"({"dot3adAggOperState":"down","dot3adAggIndex":202})")},
        {"dot3adAgg/dot3adAggEntry?fields", aggregators(kEntryA + "," + kEntryB)},
        {"dot3adAgg/dot3adAggEntry?depth=1",
         error(500, 13, 0, "dot3adAgg - dot3adAggEntry: Invalid HTTP URL query filter; ")},
        // A key keeps its aggregator; key 0 keeps every one; a key matching none is 131.
        {"dot3adAgg/dot3adAggEntry=202?fields=dot3adAggIndex", aggregators(R"({"dot3adAggIndex":202})")},
        {"dot3adAgg/dot3adAggEntry=0?fields=dot3adAggIndex",
         aggregators(R"({"dot3adAggIndex":201},{"dot3adAggIndex":202})")},
        {"dot3adAgg/dot3adAggEntry=101?fields=dot3adAggIndex",
         error(400, 131, 0, "dot3adAgg - dot3adAggEntry: Interface: Invalid interface; ")},
        {"dot3adAggPort/dot3adAggPortEntry=103?fields=dot3adAggPortAttachedAggID",
         ports(R"({"dot3adAggPortAttachedAggID":201})")},
        {"dot3adAgg/dot3adAggPortListEntry?fields=dot3adAggPortListPorts",
         portLists(R"({"dot3adAggPortListPorts":"oAA="},{"dot3adAggPortListPorts":"AAA="})")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

TEST_F(LagTest, NoAggregator) {
    {
        // Removes every LAG interface and clears all memberships, so neither list has anything to
        // report.
        auto lock = sim().lock();
        std::vector<nodesim::Interface> keep;
        for (const auto& i : sim().node().interfaces)
            if (i.type != RPC_IFC_TYPE_LAG) keep.push_back(i);
        for (auto& i : keep) i.lagId = 0;
        sim().node().interfaces = keep;
    }
    // Even depth=1, refused when aggregators exist, answers an empty list here.
    for (const char* path : {"", "dot3adAgg", "dot3adAgg/dot3adAggEntry?depth=1", "dot3adAgg/dot3adAggEntry?fields"})
        EXPECT_EQ(get(path), aggregators("")) << path;
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry"), portLists(""));
}

TEST_F(LagTest, ReadFailures) {
    // A bridge statistics failure fails the whole read, both by key and in the walk, with error
    // 440 carrying the bridge's code.
    sim().onReply<rpcResultPortStatistics>(BRIDGE_PROG, 70, [](rpcResultPortStatistics& r) { r.result = BRIDGE_ERROR; });
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry=201"),
              error(400, 440, BRIDGE_ERROR, "dot3adAgg - dot3adAggEntry: Error: Port statistics.; "));
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry"),
              error(400, 440, BRIDGE_ERROR, "dot3adAgg - dot3adAggEntry: Error: Port statistics.; "));
    // Clears the bridge hook first, so the next failure comes from procedure 17 alone.
    sim().clearFaults();
    sim().onReply<rpcIfcResultIntfParameters>(INTERFACE_PROG, 17,
                                              [](rpcIfcResultIntfParameters& r) { r.code = RPC_IFC_ERROR; });
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry=202"),
              error(400, 131, RPC_IFC_ERROR, "dot3adAgg - dot3adAggEntry: Interface: Invalid interface 'admin-status'; "));
}

// ---- admin state ----------------------------------------------------------------------

TEST_F(LagTest, PatchAdminState) {
    // Unknown members such as "other" are ignored. The write sends 0 for down, and the next PATCH
    // shows 1 for up.
    EXPECT_EQ(patch("dot3adAgg/dot3adAggEntry=201", R"({"dot3adAggAdminState": "down", "other": 1})"), kEmpty);
    EXPECT_EQ(calls(), (std::vector<std::string>{"6 201", "20 201", "8 201 0"}));
    EXPECT_EQ(get("dot3adAgg/dot3adAggEntry=201/dot3adAggAdminState"),
              aggregators(R"({"dot3adAggAdminState":"down"})"));
    // The body may repeat the URL's key.
    EXPECT_EQ(patch("dot3adAgg/dot3adAggEntry=201", R"({"dot3adAggIndex": 201, "dot3adAggAdminState": "up"})"), kEmpty);
    EXPECT_EQ(callsOf({8}), (std::vector<std::string>{"8 201 0", "8 201 1"}));

    // Clears the calls so that the check after the cases sees only their calls.
    sim().clearCalls();
    const std::string entry = "dot3adAgg/dot3adAggEntry=201";
    const struct {
        std::string path;
        const char* body;
        Reply reply;
    } cases[] = {
        {entry, R"({"dot3adAggAdminState": "Down"})",
         error(500, 21, 0, "dot3adAgg - dot3adAggEntry: JSON - parsing error 'dot3adAggAdminState'; ")},
        {entry, R"({"dot3adAggAdminState": 1})",
         error(500, 22, 0,
               "dot3adAgg - dot3adAggEntry: LOGGING - JSON parsing: invalid data type (String) in "
               "'dot3adAggAdminState'; ")},
        {entry, "", kEmpty},
        {entry, "{}", kEmpty},
        // Another aggregator's key: nothing is set on either.
        {entry, R"({"dot3adAggIndex": 202, "dot3adAggAdminState": "down"})",
         error(409, 43, 0, "dot3adAgg - dot3adAggEntry: Different profile name 'dot3adAggIndex'; ")},
        {entry, R"({"dot3adAggIndex": 99, "dot3adAggAdminState": "up"})",
         error(409, 43, 0, "dot3adAgg - dot3adAggEntry: Different profile name 'dot3adAggIndex'; ")},
        {entry, R"({"dot3adAggIndex": "201", "dot3adAggAdminState": "down"})",
         error(500, 25, 0,
               "dot3adAgg - dot3adAggEntry: LOGGING - JSON parsing: invalid data type (unsigned int) in "
               "'dot3adAggIndex'; ")},
        {entry, R"(["down"])", error(500, 21, 0, "dot3adAgg - dot3adAggEntry: JSON - parsing error; ")},
        {entry, R"({"dot3adAggAdminState": )", error(500, 21, 0, "dot3adAgg - dot3adAggEntry: JSON - parsing error; ")},
        {"dot3adAgg/dot3adAggEntry=101", R"({"dot3adAggAdminState": "down"})",
         error(400, 131, 0, "dot3adAgg - dot3adAggEntry: Interface: Invalid interface; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(patch(c.path, c.body), c.reply) << c.body;
    EXPECT_TRUE(callsOf({8}).empty());

    // A refused write turns the daemon's code into a 133 error.
    sim().onReply<rpcIfcResultCode>(INTERFACE_PROG, 8, [](rpcIfcResultCode& r) { r = RPC_IFC_ERROR; });
    EXPECT_EQ(patch(entry, R"({"dot3adAggAdminState": "down"})"),
              error(400, 133, RPC_IFC_ERROR, "BLL interfaces: Error setting interface data. 'Admin state'; "));
}

// A body sent in chunks is read once, whole, by the request core, and the class reads it.
TEST_F(LagTest, ChunkedBodyIsReadWhole) {
    const std::string request =
        "PATCH /restconf/data/ieee8023-lag:dot3adAgg/dot3adAggEntry=201 HTTP/1.1\r\nHost: localhost\r\n"
        "Cookie: session=" + kAdmin + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // Chunk sizes are hex. 1b is 27 bytes, which ends mid-value at "do"; the 4-byte chunk wn"}
    // completes it. Only the joined body parses as down.
    std::string reply = rawRequest(stack->apache.port(),
                                   request + "1b\r\n{\"dot3adAggAdminState\": \"do\r\n4\r\nwn\"}\r\n0\r\n\r\n");
    // Only the status line is compared, because the raw reply also carries headers.
    EXPECT_EQ(reply.substr(0, reply.find("\r\n")), "HTTP/1.1 200 OK") << reply;
    // Exactly one write proves the split body was read as a single PATCH.
    EXPECT_EQ(callsOf({8}).size(), 1u);
}

// ---- port lists -----------------------------------------------------------------------

TEST_F(LagTest, PortMasks) {
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry"), portLists(portList(kAggA, "oAA=") + "," + portList(kAggB, "AAA=")));
    // The port-list walk reads each aggregator with procedure 15 (its member list) instead of the
    // counter reads the entry walk makes.
    EXPECT_EQ(calls(), (std::vector<std::string>{"9 0", "9 1", "9 2", "6 201", "15 201", "9 3", "9 4", "9 5",
                                                 "6 202", "15 202", "9 6", "9 7", "9 8", "9 9"}));
    // Members of slot 1 mark their port; other slots, ports beyond 16 and sub-interfaces nothing.
    const struct {
        std::vector<unsigned> members;
        const char* mask;
    } cases[] = {
        {{kPort12}, "QAA="},
        {{kPort21}, "AAA="},
        {{kPort117}, "AAA="},
        {{kPort103}, "AAA="},
        {{kPort12, kPort21, kPort117, kPort103}, "QAA="},
    };
    for (const auto& c : cases) {
        // Every case clears the four candidate ports before putting its own members into B, so
        // masks do not build up across cases.
        for (unsigned id : {kPort12, kPort21, kPort117, kPort103}) setGroup(id, 0);
        for (unsigned id : c.members) setGroup(id, kAggB);
        EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=202"), portLists(portList(kAggB, c.mask))) << c.mask;
    }
    // A count beyond the 36 members the reply holds, and a text filling its whole field.
    sim().onReply<rpcIfcResultLagList>(INTERFACE_PROG, 15, [](rpcIfcResultLagList& r) {
        // Fakes a count of 1000 and fills entries 2 to 35 with a slot-2 name. The last entry's
        // text fills its whole field with no terminator. The mask for A must stay as before.
        if (std::string(r.name) != "lag0/1") return;
        r.memberCount = 1000;
        for (unsigned i = 2; i < 36; ++i) nodesim::putText(r.members[i].member.name, "2/1");
        std::fill(std::begin(r.members[35].member.name), std::end(r.members[35].member.name), '1');
    });
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=201"), portLists(portList(kAggA, "oAA=")));
    sim().clearFaults();
    // Port 16 is the last bit of the mask.
    listAlsoInB({"1/16", "1/9", "xe0/1"});
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=202/dot3adAggPortListPorts"),
              portLists(R"({"dot3adAggPortListPorts":"QIE="})"));
}

TEST_F(LagTest, PortListErrorsAndPatch) {
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=101"),
              error(400, 131, 0, "dot3adAgg - dot3adAggPortListEntry: Interface: Invalid interface; "));
    sim().clearCalls();
    // The port list cannot be written. The PATCH answers 200, but no call reaches either daemon
    // and memberships stay unchanged.
    EXPECT_EQ(patch("dot3adAgg/dot3adAggPortListEntry=201", R"({"dot3adAggPortListPorts": "AAA="})"), kEmpty);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(groupOf(kPort11), kAggA);
    // A failed member list is reported as 131 naming 'lag', with the daemon's code.
    sim().onReply<rpcIfcResultLagList>(INTERFACE_PROG, 15, [](rpcIfcResultLagList& r) { r.code = RPC_IFC_ERROR; });
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=201"),
              error(400, 131, RPC_IFC_ERROR, "dot3adAgg - dot3adAggPortListEntry: Interface: Invalid interface 'lag'; "));
}

// ---- port membership ------------------------------------------------------------------

TEST_F(LagTest, MembershipSearch) {
    EXPECT_EQ(get("dot3adAggPort/dot3adAggPortEntry=103"), ports(port(kPort13, kAggA)));
    // The search checks the port first (20 and 6), then walks the aggregators. It resolves each of
    // A's member names with procedure 4 and keeps going through B and to the end of the list, even
    // after finding 1/3 in A.
    EXPECT_EQ(calls(), (std::vector<std::string>{"20 103", "6 103", "9 0", "9 1", "9 2", "15 201", "4 \"1/1\"",
                                                 "4 \"1/3\"", "9 3", "9 4", "9 5", "15 202", "9 6", "9 7", "9 8",
                                                 "9 9"}));
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"dot3adAggPort/dot3adAggPortEntry=104", ports(port(kPort12, 0))},
        {"dot3adAggPort/dot3adAggPortEntry=101/dot3adAggPortAttachedAggID",
         ports(R"({"dot3adAggPortAttachedAggID":201})")},
        {"dot3adAggPort/dot3adAggPortEntry=201",
         error(400, 131, 0, "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // A port two aggregators list belongs to the later one.
    listAlsoInB({"1/1"});
    // 1/1 is now listed by both A and B. The search keeps the last match, so the answer is 202.
    EXPECT_EQ(get("dot3adAggPort/dot3adAggPortEntry=101"), ports(port(kPort11, kAggB)));
    // A member text the interface daemon does not know ends the search with its answer.
    sim().clearFaults();
    listAlsoInB({"9/9"});
    // A member name the daemon cannot resolve stops the search with 132 and the daemon's not-found
    // code.
    EXPECT_EQ(get("dot3adAggPort/dot3adAggPortEntry=104"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "));
    sim().clearFaults();
    sim().onReply<rpcIfcResultLagList>(INTERFACE_PROG, 15, [](rpcIfcResultLagList& r) { r.code = RPC_IFC_INVALID; });
    EXPECT_EQ(get("dot3adAggPort/dot3adAggPortEntry=104"),
              error(400, 131, RPC_IFC_INVALID, "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface 'lag'; "));
    // A member list the daemon fails to give ends the search too: no port passes for unattached.
    sim().clearFaults();
    // A transport failure on the member list gives 500/30, and no port is reported as unattached.
    sim().failCall(INTERFACE_PROG, 15);
    EXPECT_EQ(get("dot3adAggPort/dot3adAggPortEntry=104"),
              error(500, 30, 0, "dot3adAggPort - dot3adAggPortEntry: RPC call not successful 'lag'; "));
}

TEST_F(LagTest, PatchMovesAPort) {
    // Only these interface-daemon procedures are compared; the reads of the search are left out.
    const std::vector<unsigned long> kWrites = {6, 17, 22, 23};
    const struct {
        const char* name;
        unsigned id;
        const char* body;
        Reply reply;
        std::vector<std::string> calls;
        unsigned group;  // the port's aggregator afterwards
    } cases[] = {
        {"to another aggregator", kPort11, R"({"dot3adAggPortAttachedAggID": 202})", kEmpty,
         {"6 101", "6 202", "17 101", "23 101 201", "22 101 202 0"}, kAggB},
        {"to none", kPort13, R"({"dot3adAggPortAttachedAggID": 0})", kEmpty, {"6 103", "17 103", "23 103 201"}, 0},
        {"into one", kPort12, R"({"dot3adAggPortAttachedAggID": 201})", kEmpty,
         {"6 104", "6 201", "17 104", "22 104 201 0"}, kAggA},
        {"not a member, to none", kPort12, R"({"dot3adAggPortAttachedAggID": 0})", kEmpty, {"6 104", "17 104"}, 0},
        {"to its own", kPort11, R"({"dot3adAggPortAttachedAggID": 201})", kEmpty, {"6 101", "6 201", "17 101"}, kAggA},
        {"to a port", kPort11, R"({"dot3adAggPortAttachedAggID": 104})",
         error(400, 131, 0,
               "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface 'dot3adAggPortAttachedAggID'; "),
         {"6 101", "6 104"}, kAggA},
        {"to an unknown interface", kPort11, R"({"dot3adAggPortAttachedAggID": 999})",
         error(400, 131, RPC_IFC_NOT_FOUND,
               "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface 'dot3adAggPortAttachedAggID'; "),
         {"6 101", "6 999"}, kAggA},
        {"as text", kPort11, R"({"dot3adAggPortAttachedAggID": "202"})",
         error(500, 23, 0,
               "dot3adAggPort - dot3adAggPortEntry: LOGGING - JSON parsing: invalid data type (int) in "
               "'dot3adAggPortAttachedAggID'; "),
         {"6 101"}, kAggA},
        {"negative", kPort11, R"({"dot3adAggPortAttachedAggID": -1})",
         error(500, 32, 0,
               "dot3adAggPort - dot3adAggPortEntry: LOGGING - JSON parsing: value is out of range! "
               "'dot3adAggPortAttachedAggID'; "),
         {"6 101"}, kAggA},
        {"no body", kPort11, "", kEmpty, {"6 101"}, kAggA},
        // The body may repeat the URL's port, never name another one; the key alone moves nothing.
        {"its own key", kPort12, R"({"dot3adAggPortIndex": 104, "dot3adAggPortAttachedAggID": 201})", kEmpty,
         {"6 104", "6 201", "17 104", "22 104 201 0"}, kAggA},
        {"its key alone", kPort11, R"({"dot3adAggPortIndex": 101})", kEmpty, {"6 101"}, kAggA},
        {"another port's key", kPort11, R"({"dot3adAggPortIndex": 104, "dot3adAggPortAttachedAggID": 202})",
         error(409, 43, 0, "dot3adAggPort - dot3adAggPortEntry: Different profile name 'dot3adAggPortIndex'; "),
         {"6 101"}, kAggA},
        {"no member", kPort11, R"({"other": 0})", kEmpty, {"6 101"}, kAggA},
        {"not an object", kPort11, "[0]", error(500, 21, 0, "dot3adAggPort - dot3adAggPortEntry: JSON - parsing error; "),
         {"6 101"}, kAggA},
        {"on an aggregator", kAggA, R"({"dot3adAggPortAttachedAggID": 0})",
         error(400, 131, 0, "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface; "), {"6 201"}, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the seeded state with no recorded calls, so its calls and
        // resulting group stand alone.
        SetUp();
        EXPECT_EQ(patch("dot3adAggPort/dot3adAggPortEntry=" + std::to_string(c.id), c.body), c.reply) << c.name;
        EXPECT_EQ(callsOf(kWrites), c.calls) << c.name;
        EXPECT_EQ(groupOf(c.id), c.group) << c.name;
    }
}

TEST_F(LagTest, PatchRoleDecidesWhetherThePortIsSearched) {
    // A port whose role is not 3 is in no aggregator as far as the move goes: no removal.
    sim().onReply<rpcIfcResultIntfParameters>(INTERFACE_PROG, 17,
                                              [](rpcIfcResultIntfParameters& r) { r.role = INTF_ROLE_PORT; });
    // With the role changed, no member list is read and no removal is sent. 1/3 stays in A even
    // though the PATCH answers 200.
    EXPECT_EQ(patch("dot3adAggPort/dot3adAggPortEntry=103", R"({"dot3adAggPortAttachedAggID": 0})"), kEmpty);
    EXPECT_EQ(callsOf({15, 22, 23}), std::vector<std::string>{});
    EXPECT_EQ(groupOf(kPort13), kAggA);
}

TEST_F(LagTest, RefusedAddPutsThePortBack) {
    // The daemon refuses the first add and keeps nothing of it.
    auto adds = std::make_shared<int>(0);
    sim().onReply<rpcIfcResultCode>(INTERFACE_PROG, 22, [adds](rpcIfcResultCode& r) {
        if (++*adds != 1) return;
        // Simulates the daemon dropping the port on refusal, so the module must add it back to 201
        // itself.
        nodesim::state<nodesim::Node>().interfaceById(kPort11)->lagId = 0;
        r = RPC_IFC_ERROR;
    });
    EXPECT_EQ(patch("dot3adAggPort/dot3adAggPortEntry=101", R"({"dot3adAggPortAttachedAggID": 202})"),
              error(400, 131, RPC_IFC_ERROR, "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface 'lag'; "));
    // After the refused add to 202, the module re-adds the port to its old aggregator, 201.
    EXPECT_EQ(callsOf({22, 23}), (std::vector<std::string>{"23 101 201", "22 101 202 0", "22 101 201 0"}));
    EXPECT_EQ(groupOf(kPort11), kAggA);
    // A's port mask matches the seeded one, confirming the restored membership.
    EXPECT_EQ(get("dot3adAgg/dot3adAggPortListEntry=201"), portLists(portList(kAggA, "oAA=")));
}

TEST_F(LagTest, RefusedRemovalChangesNothing) {
    sim().onReply<rpcIfcResultCode>(INTERFACE_PROG, 23, [](rpcIfcResultCode& r) {
        // The hook keeps the port in A while refusing the removal.
        nodesim::state<nodesim::Node>().interfaceById(kPort11)->lagId = kAggA;
        r = RPC_IFC_NOT_FOUND;
    });
    EXPECT_EQ(patch("dot3adAggPort/dot3adAggPortEntry=101", R"({"dot3adAggPortAttachedAggID": 202})"),
              error(400, 131, RPC_IFC_NOT_FOUND,
                    "dot3adAggPort - dot3adAggPortEntry: Interface: Invalid interface 'lag'; "));
    // A refused removal stops the move before any add is sent.
    EXPECT_EQ(callsOf({22, 23}), (std::vector<std::string>{"23 101 201"}));
    EXPECT_EQ(groupOf(kPort11), kAggA);
}

}  // namespace
