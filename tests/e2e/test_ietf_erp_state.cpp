// ietf-erp end to end: the state tree's summary counters, its ring, the instances' state and
// their ring ports, through Apache in front of the ERPS daemon.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "daemon_calls.h"
#include "erps.h"
#include "http.h"
#include "progs/erps_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Call;
using e2e::Calls;
using e2e::error;
using e2e::failure;
using e2e::kDone;
using e2e::ok;
using e2e::xdrWords;
using nodesim::erps::Instance;
using nodesim::erps::PortState;

// Every state read names the ring "INVALID" and selects by instance number alone.
Call getState(uint32_t instance) {
    // The ring name goes out as an XDR string: the length word 7 for the seven letters of
    // "INVALID", then the letters, then one zero byte to pad them to eight, a multiple of four.
    // The instance number follows as its own word.
    return {ERPS_PROG, RPC_GET_RING_STATE, xdrWords({7}) + "INVALID" + std::string(1, '\0') + xdrWords({instance})};
}
// The index read takes no argument, so its payload is empty.
Call ringIndex() { return {ERPS_PROG, RPC_ERPS_GET_RING_INDEX, ""}; }
// The instance list: the numbers, then each instance's state record.
Calls indexWalk(std::initializer_list<uint32_t> ids) {
    // The index read comes first, then one state read per id in the order given. Expected call
    // lists compare in order, so the ids must be listed as the module walks them.
    Calls out{ringIndex()};
    for (uint32_t id : ids) out.push_back(getState(id));
    return out;
}

// Wraps an erp-state body in the module root and the container, as a successful reply. Only the
// inner JSON differs between cases.
Reply doc(const std::string& state) { return ok(R"({"ietf-erp:":{"erp-state":)" + state + "}}"); }

// ---- the fixture ----------------------------------------------------------------------------

PortState port(int type, std::array<unsigned char, 6> node, int bpr, int state) {
    // Fields not set here keep their defaults from PortState.
    PortState p;
    p.type = type;
    p.nodeId = node;
    p.blockedPortRef = bpr;
    p.state = state;
    return p;
}

// Builds an instance with no ports. The expected kPorts2 shows that such an instance still answers
// with port0 and port1, both normal, with a zero node id and zero counters.
Instance instance(unsigned id, unsigned vlan, int ringState) {
    Instance i;
    i.id = id;
    i.rapsVlan = vlan;
    i.ringState = ringState;
    return i;
}

// Instance 1 lists its ports as port1, port0 and has sent more R-APS messages than 2^31.
Instance first() {
    // The ports are seeded as port1 then port0, and kPorts1 expects that same order back, so the
    // reply follows the seeded order rather than the port type. 3000000000 is above 2^31 =
    // 2147483648 but fits an unsigned 32-bit word, so it must print without a sign.
    Instance i = instance(1, 100, ERPS_RING_STATE_IDLE);
    i.ports = {port(ERPS_RING_PORT_1, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, 1, ERPS_PORT_STATE_BLOCKED),
               port(ERPS_RING_PORT_0, {0xaa, 0xbb, 0xcc, 0x00, 0x00, 0x01}, 0, ERPS_PORT_STATE_NORMAL)};
    i.rapsSent = 3000000000u;
    i.rapsReceived = 12;
    return i;
}
Instance second() { return instance(2, 200, ERPS_RING_STATE_PROTECTION); }

// The node id bytes print as upper-case hex pairs joined by colons, so 0x1a shows as "1A". Both
// ports carry the instance's R-APS counters, not counters of their own.
const std::string kPort1 =
    R"({"port-id":"port1","port-state":"blocked","remote":{"node-id":"00:1A:2B:3C:4D:5E","bpr":1},)"
    R"("aps-statistics":{"tx-raps":3000000000,"rx-raps":12}})";
const std::string kPort0 =
    R"({"port-id":"port0","port-state":"normal","remote":{"node-id":"AA:BB:CC:00:00:01","bpr":0},)"
    R"("aps-statistics":{"tx-raps":3000000000,"rx-raps":12}})";
// The port list of instance 1, in the order it was seeded.
const std::string kPorts1 = R"({"port":[)" + kPort1 + "," + kPort0 + "]}";
// The ports of instance 2, which was seeded without any ports.
const std::string kPorts2 =
    R"({"port":[{"port-id":"port0","port-state":"normal","remote":{"node-id":"00:00:00:00:00:00","bpr":0},)"
    R"("aps-statistics":{"tx-raps":0,"rx-raps":0}},)"
    R"({"port-id":"port1","port-state":"normal","remote":{"node-id":"00:00:00:00:00:00","bpr":0},)"
    R"("aps-statistics":{"tx-raps":0,"rx-raps":0}}]})";
// A full instance entry: its keys, the state text and then its ports.
const std::string kEntry1 = R"({"ring-id":1,"aps-vlan":100,"state":"idle","ports":)" + kPorts1 + "}";
const std::string kEntry2 = R"({"ring-id":2,"aps-vlan":200,"state":"protection","ports":)" + kPorts2 + "}";

// The value of "rings" holding instance entries below the ring.
std::string ringOf(const std::string& instances) {
    // Holds no "name" member. Paths below a ring key answer with instance entries only, while the
    // whole-ring reads in WholeRing add the name.
    return R"({"rings":{"ring":[{"instances":{"instance":[)" + instances + "]}}]}}";
}

// Uses the base stack unchanged. It is named so that the suite template gets a type of its own.
struct Stack : e2e::Stack {};

// Every relative path in these tests, such as "summary", is resolved below the erp-state container
// of the RESTCONF data root.
const e2e::Route kErpState{"/restconf/data/", "ietf-erp:erp-state/"};

class ErpStateTest : public e2e::RestconfSuite<Stack, kErpState> {
protected:
    void SetUp() override {
        // Each test starts from the two instances that the ring tests expect: instance 1 idle with
        // two ports, and instance 2 in protection with none.
        seed({first(), second()});
    }

    // The simulator is locked only while its state is replaced. The fault and call logs are
    // cleared afterwards, so calls() sees only the requests a test makes after seeding.
    static void seed(std::vector<Instance> instances) {
        {
            auto lock = sim().lock();
            sim().reset();
            sim().state<nodesim::Erps>().instances = std::move(instances);
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // Only calls to the ERPS program count. Other daemons the request might touch are ignored.
    static Calls calls() { return e2e::callsTo(sim(), {ERPS_PROG}); }
};

// One request: the path, the exact reply expected, and the ERPS calls it must make, in order.
struct Case {
    std::string path;
    Reply reply;
    Calls calls;
};

// ---- summary ----------------------------------------------------------------------------------

const std::string kCounters = "summary/ring-counters";
// A counter key that is not one of the state texts is refused with 404 before any daemon call.
const Reply kUnknownState = failure(404, 6513, "summary - ring-counters", "Error: Wrong ring state index.");

// Every summary read makes a single state read for instance 0. The counts come from it: instances
// 1 and 3 are idle (2), instance 2 is pending (1) and instance 4 is in protection (1). The records
// follow the order of the states, not of the instances.
TEST_F(ErpStateTest, SummaryCounters) {
    // Two idle instances, one pending, one protecting: "pending" third, absent states left out.
    seed({instance(1, 100, ERPS_RING_STATE_IDLE), instance(2, 200, ERPS_RING_STATE_PENDING),
          instance(3, 300, ERPS_RING_STATE_IDLE), instance(4, 400, ERPS_RING_STATE_PROTECTION)});
    const std::string all =
        R"({"summary":{"ring-counters":[{"state":"idle","count":2},{"state":"pending","count":1},)"
        R"({"state":"protection","count":1}]}})";
    const Case cases[] = {
        {"summary", doc(all), {getState(0)}},
        {kCounters, doc(all), {getState(0)}},
        {kCounters + "=idle", doc(R"({"summary":{"ring-counters":[{"state":"idle","count":2}]}})"), {getState(0)}},
        // A state no instance is in is shown with count 0.
        {kCounters + "=force-switch", doc(R"({"summary":{"ring-counters":[{"state":"force-switch","count":0}]}})"),
         {getState(0)}},
        {kCounters + "=pending/count", doc(R"({"summary":{"ring-counters":[{"count":1}]}})"), {getState(0)}},
        {kCounters + "/state", doc(R"({"summary":{"ring-counters":[{"state":"idle"},{"state":"pending"},)"
                                   R"({"state":"protection"}]}})"),
         {getState(0)}},
        {"summary?fields=count", doc(R"({"summary":{"ring-counters":[{"count":2},{"count":1},{"count":1}]}})"),
         {getState(0)}},
        {kCounters + "=idle?fields=state", doc(R"({"summary":{"ring-counters":[{"state":"idle"}]}})"), {getState(0)}},
        // Only the six state texts, exactly cased, are keys; one character is a key too.
        {kCounters + "=Idle", kUnknownState, {}},
        {kCounters + "=normal", kUnknownState, {}},
        {kCounters + "=x", kUnknownState, {}},
        {kCounters + "=x?fields=count", kUnknownState, {}},
        {"summary/counters", failure(400, 14, "summary", "URL has invalid file path"), {}},
    };
    // The call log is cleared before each case, so each expected call list covers that one request
    // only.
    for (const Case& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// State 6 has no text, as StateTexts shows. Of the three instances, the idle one and the
// initializing one are counted once each, and the instance in state 6 appears in no record.
TEST_F(ErpStateTest, SummaryStatesWithoutText) {
    // A state number without text is counted nowhere; the reply holds four records at most.
    seed({instance(1, 100, ERPS_RING_STATE_IDLE), instance(2, 200, 6), instance(3, 300, ERPS_RING_STATE_INIT)});
    EXPECT_EQ(get("summary"), doc(R"({"summary":{"ring-counters":[{"state":"initializing","count":1},)"
                                  R"({"state":"idle","count":1}]}})"));
    // Even when the daemon's reply claims 9 instances, the idle count stays 1. The count therefore
    // comes from the instances whose state is idle, not from instanceCount.
    sim().onReply<rpcErpsStateS>(ERPS_PROG, RPC_GET_RING_STATE, [](rpcErpsStateS& r) { r.state.instanceCount = 9; });
    EXPECT_EQ(get(kCounters + "=idle/count"), doc(R"({"summary":{"ring-counters":[{"count":1}]}})"));
    // Nothing but states without text: no entry, as with no instance at all.
    seed({instance(1, 100, 6)});
    // With only textless states there is no record at all, and the reply is the same 6501 as with
    // no instance.
    EXPECT_EQ(get("summary"), failure(400, 6501, "summary - ring-counters", "Error: Invalid instance."));
}

// The three failure shapes of the summary: no instance gives 6501, a daemon result of ERPS_ERROR
// gives 6501 carrying that result, and a failed transport gives 500/30.
TEST_F(ErpStateTest, SummaryFailures) {
    seed({});
    const Reply none = failure(400, 6501, "summary - ring-counters", "Error: Invalid instance.");
    EXPECT_EQ(get("summary"), none);
    EXPECT_EQ(get(kCounters + "=idle"), none);
    seed({first()});
    sim().onReply<rpcErpsStateS>(ERPS_PROG, RPC_GET_RING_STATE, [](rpcErpsStateS& r) { r.result = ERPS_ERROR; });
    EXPECT_EQ(get(kCounters), failure(400, 6501, "summary - ring-counters", "Error: Invalid instance.", "", ERPS_ERROR));
    // Removes the result mutation, so the transport failure below is the only fault in play.
    sim().clearFaults();
    sim().failCall(ERPS_PROG, RPC_GET_RING_STATE);
    EXPECT_EQ(get("summary"), failure(500, 30, "summary - ring-counters", "RPC call not successful"));
}

// ---- the ring and its instances ----------------------------------------------------------------

const std::string kRing = "rings/ring=ring1";
const std::string kAt = kRing + "/instances/instance";
// An instance that cannot be found answers 404/6503.
const Reply kNoInstance = failure(404, 6503, "instance", "Error: Instance index does not exist.");

// A whole-ring read shows the name and every instance with its ports.
TEST_F(ErpStateTest, WholeRing) {
    const Reply whole =
        doc(R"({"rings":{"ring":[{"name":"ring1","instances":{"instance":[)" + kEntry1 + "," + kEntry2 + "]}}]}}");
    // The instance list, then per instance its leaves and its ports.
    const Calls read = indexWalk({1, 2}) + Calls{getState(1), getState(1), getState(2), getState(2)};
    // "ring%31" is "ring1" percent-encoded, so the key is decoded before it is compared.
    for (const std::string& path : std::vector<std::string>{"rings", "rings/ring", kRing, "rings/ring=ring%31"}) {
        sim().clearCalls();
        EXPECT_EQ(get(path), whole) << path;
        EXPECT_EQ(calls(), read) << path;
    }
    sim().clearCalls();
    // The name alone, by field or by leaf, needs no daemon call, which the empty call list checks.
    EXPECT_EQ(get("rings?fields=name"), doc(R"({"rings":{"ring":[{"name":"ring1"}]}})"));
    EXPECT_EQ(get(kRing + "/name"), doc(R"({"rings":{"ring":[{"name":"ring1"}]}})"));
    EXPECT_EQ(calls(), Calls{});
    // "fields" on the instances reads their leaves, not their ports.
    EXPECT_EQ(get(kRing + "/instances?fields=state"),
              doc(ringOf(R"({"state":"idle"},{"state":"protection"})")));
    // An unknown leaf under the ring is a 400/14 path error, not an empty entry.
    EXPECT_EQ(get(kRing + "/description"), failure(400, 14, "ring", "URL has invalid file path"));
}

TEST_F(ErpStateTest, Instances) {
    // A full key reads the instance directly, without the index walk. A partial key walks the list
    // first. A zero ring id with VLAN 200 picks instance 2 by its APS VLAN. A key of 256 and a
    // non-numeric key are refused before any call, with different contexts.
    const Case cases[] = {
        {kAt + "=1,100", doc(ringOf(kEntry1)), {getState(1), getState(1)}},
        // A partial key selects from the instance list; the entry shows the list's APS VLAN.
        {kAt + "=1", doc(ringOf(kEntry1)), indexWalk({1, 2}) + Calls{getState(1), getState(1)}},
        {kAt + "=0,200", doc(ringOf(kEntry2)), indexWalk({1, 2}) + Calls{getState(2), getState(2)}},
        {kAt + "=2,200/ring-id", doc(ringOf(R"({"ring-id":2})")), {getState(2)}},
        {kAt + "=2,200/aps-vlan", doc(ringOf(R"({"aps-vlan":200})")), {getState(2)}},
        {kAt + "=2,200/state", doc(ringOf(R"({"state":"protection"})")), {getState(2)}},
        {kAt + "/state", doc(ringOf(R"({"state":"idle"},{"state":"protection"})")),
         indexWalk({1, 2}) + Calls{getState(1), getState(2)}},
        {kAt + "=1,100?fields=state;ring-id", doc(ringOf(R"({"state":"idle","ring-id":1})")), {getState(1)}},
        // Nothing of an instance on another APS VLAN is read.
        {kAt + "=1,101", kNoInstance, {getState(1), getState(1)}},
        {kAt + "=1,101/state", failure(400, 6502, "instance", "Error: Wrong instance vlan index."), {getState(1)}},
        {kAt + "=9", kNoInstance, indexWalk({1, 2})},
        {kAt + "=9,100/state", failure(400, 6501, "instance", "Error: Invalid instance."), {getState(9)}},
        {kAt + "=256,100", failure(500, 17, "instance", "Invalid HTTP URL parameter", "ring-id"), {}},
        {kAt + "=abc", failure(500, 17, "instances", "Invalid HTTP URL parameter"), {}},
        {kAt + "=1,100/vlan-ids", failure(400, 14, "instance", "URL has invalid file path"), {}},
        {kRing + "/instance", failure(400, 14, "ring", "URL has invalid file path"), {}},
    };
    // Each case runs on a cleared call log and checks its reply and its calls together.
    for (const Case& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// Each state number is matched to its text. State 6 gives an empty string, not an error.
TEST_F(ErpStateTest, StateTexts) {
    const struct {
        int state;
        const char* text;
    } table[] = {{ERPS_RING_STATE_INIT, "initializing"},          {ERPS_RING_STATE_MANUAL_SWITCH, "manual-switch"},
                 {ERPS_RING_STATE_FORCED_SWITCH, "force-switch"}, {ERPS_RING_STATE_PENDING, "pending"},
                 {6, ""}};
    for (const auto& t : table) {
        // Seeding is repeated for each row, so every read sees exactly one instance, number 5 on
        // VLAN 500.
        seed({instance(5, 500, t.state)});
        EXPECT_EQ(get(kAt + "=5,500/state"), doc(ringOf(R"({"state":")" + std::string(t.text) + R"("})"))) << t.state;
    }
}

// Any ring name other than ring1 fails with 6500 before any daemon call. The context names "rings
// - ring" for the name leaf and "instances" for everything else.
TEST_F(ErpStateTest, OtherRingsAndNoInstance) {
    // Another ring's instances are not ring1's: 6500 before any daemon call.
    const Case cases[] = {
        {"rings/ring=ring2", failure(404, 6500, "instances", "Error: Ring does not exist."), {}},
        {"rings/ring=x", failure(404, 6500, "instances", "Error: Ring does not exist."), {}},
        {"rings/ring=ring2/name", failure(404, 6500, "rings - ring", "Error: Ring does not exist."), {}},
        {"rings/ring=ring2/instances/instance=1,100/ports",
         failure(404, 6500, "instances", "Error: Ring does not exist."), {}},
    };
    for (const Case& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // No instance at all: the ring still answers with its name.
    seed({});
    // With no instance, the ring list still shows ring1's name, but its instances answer 6503.
    EXPECT_EQ(get("rings"), doc(R"({"rings":{"ring":[{"name":"ring1"}]}})"));
    EXPECT_EQ(get(kRing + "/instances"), kNoInstance);
}

// ---- the ports -----------------------------------------------------------------------------------

TEST_F(ErpStateTest, Ports) {
    // Each port read makes one state read of instance 1. An unknown port name still costs that
    // read, because the name is matched against the reply.
    const std::string at = kAt + "=1,100/ports";
    // Wraps a port list in an instance entry and the ring, for paths below instance 1,100.
    const auto ports = [](const std::string& list) { return doc(ringOf(R"({"ports":{"port":[)" + list + "]}}")); };
    const Case cases[] = {
        {at, ports(kPort1 + "," + kPort0), {getState(1)}},
        {at + "/port", ports(kPort1 + "," + kPort0), {getState(1)}},
        {at + "/port=port0", ports(kPort0), {getState(1)}},
        {at + "/port=port1/port-state", ports(R"({"port-state":"blocked"})"), {getState(1)}},
        {at + "/port=port1/remote", ports(R"({"remote":{"node-id":"00:1A:2B:3C:4D:5E","bpr":1}})"), {getState(1)}},
        {at + "/port=port1/remote/bpr", ports(R"({"remote":{"bpr":1}})"), {getState(1)}},
        {at + "/port=port1/remote/foo", ports("{}"), {getState(1)}},
        {at + "/port=port1/remote?fields=node-id", ports(R"({"remote":{"node-id":"00:1A:2B:3C:4D:5E"}})"),
         {getState(1)}},
        {at + "/port=port0?fields=port-state;remote",
         ports(R"({"port-state":"normal","remote":{"node-id":"AA:BB:CC:00:00:01","bpr":0}})"), {getState(1)}},
        {at + "/port/aps-statistics/tx-raps",
         ports(R"({"aps-statistics":{"tx-raps":3000000000}},{"aps-statistics":{"tx-raps":3000000000}})"),
         {getState(1)}},
        {at + "/port=port2", failure(404, 6507, "instance - ports", "Error: Ring port not exist."), {getState(1)}},
        {at + "/port=p", failure(404, 6507, "instance - ports", "Error: Ring port not exist."), {getState(1)}},
        {at + "/ring-ports", failure(400, 14, "instance", "URL has invalid file path"), {}},
        // The ports of every instance, walked.
        {kAt + "/ports/port=port1/port-state",
         doc(ringOf(R"({"ports":{"port":[{"port-state":"blocked"}]}},{"ports":{"port":[{"port-state":"normal"}]}})")),
         indexWalk({1, 2}) + Calls{getState(1), getState(2)}},
        {kAt + "=1,101/ports", failure(400, 6502, "instance - ports", "Error: Wrong instance vlan index."), {getState(1)}},
    };
    // Each case starts from an empty call log, so a case that makes no call really made none.
    for (const Case& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// Port type 5 has no name, so the first port lists with an empty port-id. As no port is port1 any
// more, selecting port1 fails with 6507, while port0 is still found.
TEST_F(ErpStateTest, UnnamedPortType) {
    Instance odd = first();
    odd.ports[0].type = 5;
    seed({odd});
    const std::string at = kAt + "=1,100/ports";
    EXPECT_EQ(get(at + "/port/port-id"), doc(ringOf(R"({"ports":{"port":[{"port-id":""},{"port-id":"port0"}]}})")));
    EXPECT_EQ(get(at + "/port=port0/port-id"), doc(ringOf(R"({"ports":{"port":[{"port-id":"port0"}]}})")));
    EXPECT_EQ(get(at + "/port=port1"), failure(404, 6507, "instance - ports", "Error: Ring port not exist."));
}

// ---- read only, the daemon away ----------------------------------------------------------------

TEST_F(ErpStateTest, ReadOnly) {
    // Writes are refused below the ring entry and on the summary, all with 501/12. The ring list
    // and the ring entry accept the write and answer kDone.
    for (const char* method : {"PATCH", "POST", "DELETE"}) {
        // The ring list and a ring entry change nothing and succeed.
        for (const std::string& path : std::vector<std::string>{"rings", "rings/ring", kRing})
            EXPECT_EQ(request(method, path, "{}"), kDone) << method << " " << path;
        for (const std::string& path : std::vector<std::string>{kRing + "/name", kRing + "/instances", kAt, kAt + "=1,100", kAt + "=1,100/state",
                                       kAt + "=1,100/ports/port=port0", kAt + "=1/ports"})
            EXPECT_EQ(request(method, path, "{}"), failure(501, 12, "ring", "HTTP method not supported"))
                << method << " " << path;
        for (const std::string& path : std::vector<std::string>{"summary", kCounters, kCounters + "=idle"})
            EXPECT_EQ(request(method, path, "{}"),
                      failure(501, 12, "summary - ring-counters", "HTTP method not supported"))
                << method << " " << path;
    }
    // No write, whether accepted or refused, reaches the ERPS daemon.
    EXPECT_EQ(calls(), Calls{});
}

// The four replies are collected while the daemon is down, and the daemon is started again before
// anything is checked, so the last read runs against a live daemon.
TEST_F(ErpStateTest, DaemonStopped) {
    sim().stopProgram(ERPS_PROG);
    const Reply counters = get("summary");
    const Reply state = get(kAt + "=1,100/state");
    const Reply ports = get(kAt + "=1,100/ports");
    const Reply list = get(kRing + "/instances");
    sim().startProgram(ERPS_PROG);
    EXPECT_EQ(counters, failure(500, 30, "summary - ring-counters", "RPC call not successful"));
    EXPECT_EQ(state, failure(500, 30, "instance", "RPC call not successful"));
    EXPECT_EQ(ports, failure(500, 30, "instance - ports", "RPC call not successful"));
    // The instance list that cannot be read names no instance.
    EXPECT_EQ(list, kNoInstance);
    EXPECT_EQ(get(kAt + "=1,100/state"), doc(ringOf(R"({"state":"idle"})")));
}

}  // namespace
