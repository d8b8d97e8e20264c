// storm-control end to end: the module's paths, the rate thresholds and the drop action (the
// storm control daemon) and the drop counters (the bridge daemon's port counters), through
// Apache with the module.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge.h"
#include "http.h"
#include "interface.h"
#include "progs/bridge_state.h"
#include "progs/stormcontrol_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "stormcontrol.h"

namespace {

using e2e::error;
using e2e::ok;

// Reply to a request that succeeds with no body. ModulePaths also expects it for paths that name
// only a container, such as "" or "storm-config".
const Reply kEmpty{200, "text/html", ""};

// One daemon call: its procedure and its arguments as the XDR words on the wire.
struct Call {
    // The procedure number as the simulator recorded it. It is compared against the RPC_STORM_*
    // and RPC_GET_PORT_STAT constants.
    unsigned long procedure = 0;
    // The call's argument bytes read as 32-bit big-endian words by calls(). For a threshold write
    // this is the interface id, the class index and the rate.
    std::vector<uint32_t> words;
    // Both the procedure and every word must match, so EXPECT_EQ on vectors of Call checks the
    // order of calls as well as their arguments.
    bool operator==(const Call& o) const { return procedure == o.procedure && words == o.words; }
};
// Lets gtest print a Call in a failed expectation as "{procedure: word word ...}". For example,
// procedure 3 with words 1 and 500 prints "{3: 1 500}".
std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << "{" << c.procedure << ":";
    for (uint32_t w : c.words) os << " " << w;
    return os << "}";
}

// Interface ids of the default node.
constexpr uint32_t kGe01 = 1, kOnu = 11, kVgem = 14, kLag = 16;

// An element of the thresholds list, and the whole reply of one.
std::string threshold(const char* interface, const char* trafficClass, unsigned value) {
    // One thresholds element in the key order the module writes: interface-id, traffic-class,
    // value, unit. The unit is fixed to "pps". threshold("ge0/1", "multicast", 2000) gives
    // {"interface-id":"ge0/1","traffic-class":"multicast","value":2000,"unit":"pps"}.
    return std::string(R"({"interface-id":")") + interface + R"(","traffic-class":")" + trafficClass +
           R"(","value":)" + std::to_string(value) + R"(,"unit":"pps"})";
}
// Wraps comma-joined elements in the module's nesting and marks the reply as ok. An empty string
// gives an empty thresholds list, which is what a walk over no covered interface returns.
Reply thresholdsDoc(const std::string& elements) {
    return ok(R"({"storm-control":{"storm-config":{"storm-control":{"thresholds":[)" + elements + "]}}}}");
}
// x is the object under the inner storm-control node. It is "{}" when no action is shown, or
// {"action":"action-drop"} when ge0/1's broadcast setting is enabled.
Reply actionDoc(const std::string& x) { return ok(R"({"storm-control":{"storm-config":{"storm-control":)" + x + "}}}"); }
// One drop-counter element: interface, class and packet-drops, with no unit.
std::string drop(const char* interface, const char* trafficClass, unsigned drops) {
    return std::string(R"({"interface-id":")") + interface + R"(","traffic-class":")" + trafficClass +
           R"(","packet-drops":)" + std::to_string(drops) + "}";
}
// The drop-counter counterpart of thresholdsDoc. It uses "drop-counter" for the container and for
// the list.
Reply dropsDoc(const std::string& elements) {
    return ok(R"({"storm-control":{"drop-counter":{"storm-control":{"drop-counter":[)" + elements + "]}}}}");
}

// The seeded node for this suite. The constructor runs once, and each test returns to seed in
// SetUp instead of rebuilding it.
struct Stack : e2e::Stack {
    nodesim::Snapshot seed;
    // The walks list the virtual GEM port (type 5), ge0/1 and the group, in this order; an OLT
    // port, an ONU and the out-of-band port (types 3, 4, 6) are passed over. The drop action
    // covers ge0/1 and the group (types 0 and 7).
    Stack() {
        // Interfaces and daemon state are edited only under the simulator's lock, as in every
        // block below that touches state.
        auto lock = sim.lock();
        std::vector<nodesim::Interface> keep;
        // Each name must exist on the default node, since the looked-up interface is copied by
        // dereference. The list's order is the node's interface order, which the walks follow.
        for (const char* name : {"gpon0/1", "gpon0/1/1/1", "ge0/1", "gpon0/1/1", "eth0/1", "lag0/1"})
            keep.push_back(*sim.node().interfaceByName(name));
        // Replaces the node's interfaces with these six, so the walks meet exactly one interface
        // of each type named in the comment above.
        sim.node().interfaces = keep;
        auto& storm = sim.state<nodesim::StormControl>();
        // Settings are indexed by class: 0 broadcast, 1 multicast, 2 unknown-unicast, each as
        // {enabled, rate}. This matches the class words of the RPC_STORM_SET_RATE calls below. The
        // virtual GEM port has broadcast enabled at 100 pps; ge0/1 has multicast enabled.
        storm.ports[kVgem] = {{{true, 100}, {false, 200}, {false, 300}}};
        storm.ports[kGe01] = {{{false, 1000}, {true, 2000}, {false, 3000}}};
        // Builds port statistics with only the three storm drop counters set. The
        // value-initialised rest stays zero.
        auto counters = [](unsigned long broadcast, unsigned long multicast, unsigned long unicast) {
            rpcPortStatistics s{};
            s.stormBroadcastDrops = broadcast;
            s.stormMulticastDrops = multicast;
            s.stormUnknownUnicastDrops = unicast;
            return s;
        };
        auto& ports = sim.state<nodesim::Bridge>().portCounters;
        ports[kVgem] = counters(1, 2, 3);
        // 3000000000 does not fit a signed 32-bit integer but fits an unsigned one. DropCounters
        // checks that it is shown unchanged.
        ports[kGe01] = counters(3000000000ul, 20, 30);
        // No storm setting is seeded for the group, so its thresholds read as 0. Only its
        // unknown-unicast drops are non-zero.
        ports[kLag] = counters(0, 0, 7);
        // The ONU is passed over by the drop-counter walk. Its counters (4 broadcast, 5 multicast,
        // 6 unknown-unicast) show only when it is asked for by its key gpon0/1/1.
        ports[kOnu] = counters(4, 5, 6);
        // Taken last, so restore() brings back both the trimmed interface list and all the seeded
        // settings and counters.
        seed = sim.snapshot();
    }
};

// The route this suite's requests take: the data root and the module's prefix, so a test's path
// starts at the module's top node.
const e2e::Route kStormModule{"/restconf/data/", "storm-control:"};

// Every test runs against the trimmed Stack above and the storm-control route.
class StormControlTest : public e2e::RestconfSuite<Stack, kStormModule> {
protected:
    // Restoring under the lock resets state that tests change, such as statuses, settings and
    // interface lists. Clearing faults removes reply hooks such as onNthReply's. Clearing calls
    // makes each test's call lists start empty.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(stack->seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // Turns each recorded call to a program into a Call, splitting the argument bytes into XDR
    // words. The bytes 00 00 01 F4 give the word 500.
    static std::vector<Call> calls(unsigned long program) {
        std::vector<Call> out;
        for (const auto& c : sim().calls(program)) {
            Call call{c.procedure, {}};
            // The test i + 4 <= size keeps only whole words. A trailing group of fewer than four
            // bytes is not read.
            for (size_t i = 0; i + 4 <= c.args.size(); i += 4) {
                // Reading through unsigned char keeps bytes above 0x7F from sign-extending before
                // they are shifted.
                const auto* b = reinterpret_cast<const unsigned char*>(c.args.data() + i);
                // Most significant byte first, as XDR puts integers on the wire.
                call.words.push_back(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
            }
            out.push_back(call);
        }
        return out;
    }
    // The storm control daemon's calls, which hold state reads, rate writes and enables.
    static std::vector<Call> stormCalls() { return calls(STORMCONTROL_PROG); }
    // Drop counters come from the bridge daemon's port statistics, so this lists the
    // RPC_GET_PORT_STAT calls.
    static std::vector<Call> statisticsCalls() { return calls(BRIDGE_PROG); }

    // Reads one stored setting under the lock. trafficClass uses the same index as the seed: 0
    // broadcast, 1 multicast, 2 unknown-unicast.
    static nodesim::StormControl::Setting setting(unsigned id, int trafficClass) {
        auto lock = sim().lock();
        return sim().state<nodesim::StormControl>().ports[id][trafficClass];
    }
    // The n-th reply (from 1) of a procedure gets the mutation.
    template <class R>
    static void onNthReply(unsigned long program, unsigned long procedure, int n, std::function<void(R&)> mutate) {
        // The counter is shared so every copy of the hook counts on one value. With n = 2, the
        // first reply passes (count 1), the second is mutated (count 2), and later ones pass
        // again.
        auto count = std::make_shared<int>(0);
        sim().onReply<R>(program, procedure, [count, n, mutate](R& r) {
            if (++*count == n) mutate(r);
        });
    }
};

// Classes are listed as multicast, broadcast, unknown-unicast, that is indexes 1, 0, 2, not in
// index order. The values are the seeded rates 200, 100, 300.
const std::string kVgemThresholds = threshold("gpon0/1/1/1", "multicast", 200) + "," +
                                    threshold("gpon0/1/1/1", "broadcast", 100) + "," +
                                    threshold("gpon0/1/1/1", "unknown-unicast", 300);
const std::string kGe01Thresholds = threshold("ge0/1", "multicast", 2000) + "," +
                                    threshold("ge0/1", "broadcast", 1000) + "," +
                                    threshold("ge0/1", "unknown-unicast", 3000);
// All zero, because the seed sets no storm setting for the group.
const std::string kLagThresholds = threshold("lag0/1", "multicast", 0) + "," + threshold("lag0/1", "broadcast", 0) +
                                   "," + threshold("lag0/1", "unknown-unicast", 0);
// The full walk in interface order: virtual GEM port, ge0/1, group.
const std::string kAllThresholds = kVgemThresholds + "," + kGe01Thresholds + "," + kLagThresholds;

// ---- paths ----------------------------------------------------------------------------

TEST_F(StormControlTest, ModulePaths) {
    // Each path is read with GET and compared with the whole reply, status and body included.
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"", kEmpty},
        {"storm-config", kEmpty},
        {"storm-stats", kEmpty},
        // The module splits at "/" only.
        {"storm-config=storm-control/thresholds", kEmpty},
        // No child: the drop action (ge0/1 drops no broadcast).
        {"storm-config/storm-control", actionDoc("{}")},
        // "=" after the container's node name, as "/".
        {"storm-config/storm-control=thresholds=ge0%2F1,multicast", thresholdsDoc(threshold("ge0/1", "multicast", 2000))},
        // The key stands on the child segment: here the level reads "ge0" as its child.
        {"storm-config/storm-control=ge0%2F1,broadcast/thresholds",
         error(400, 14, 0, "Storm Control: URL has invalid file path; ")},
        {"storm-statistics", error(400, 14, 0, "Storm Control: URL has invalid file path; ")},
        {"storm-config/other", error(400, 14, 0, "storm_config: URL has invalid file path; ")},
        {"storm-config/storm-control/other", error(400, 14, 0, "Storm Control: URL has invalid file path; ")},
        {"storm-stats/other", error(400, 14, 0, "storm_stats: URL has invalid file path; ")},
        {"storm-stats/storm-control/other", error(400, 14, 0, "Storm Control: URL has invalid file path; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    // The same paths sent through the route's operations root must answer exactly as GET through
    // the data root.
    for (const char* path : {"", "storm-config/storm-control/thresholds=ge0%2F1,broadcast/value",
                             "storm-stats/storm-control/drop-counter=ge0%2F1"})
        EXPECT_EQ(request("GET", path, "", route().operations()), get(path)) << path;
}

TEST_F(StormControlTest, InterfaceKeys) {
    // A key that fills nothing reads as no key at all, so it returns the whole list.
    const Reply all = thresholdsDoc(kAllThresholds);
    // The refusal for a key that names no interface of the node: status 500, code 17.
    const Reply refused = error(500, 17, 0, "Storm Control: Invalid HTTP URL parameter; ");
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        // A class without an interface, or upper-case letters, fill no key.
        {"storm-config/storm-control/thresholds=,broadcast", all},
        {"storm-config/storm-control/thresholds=GE0%2F1", all},
        // A further number is no shorter interface.
        {"storm-config/storm-control/thresholds=gpon0%2F1%2F1", refused},
        {"storm-config/storm-control/thresholds=gpon0%2F1%2F1,broadcast", refused},
        {"storm-stats/storm-control/drop-counter=gpon0%2F1%2F1%2F1%2F1", refused},
    };
    // Each case is read on its own. None of them changes state.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// ---- thresholds: GET ------------------------------------------------------------------

TEST_F(StormControlTest, ThresholdsWalkInClassOrderPassingTypesOver) {
    // One list over the three walked interfaces, in the node's order.
    EXPECT_EQ(get("storm-config/storm-control/thresholds"), thresholdsDoc(kAllThresholds));
    // One state read per walked interface, with the interface id as its only word. No read is made
    // for the OLT port, the ONU or the out-of-band port.
    const std::vector<Call> reads{{RPC_STORM_GET_STATE, {kVgem}}, {RPC_STORM_GET_STATE, {kGe01}},
                                  {RPC_STORM_GET_STATE, {kLag}}};
    EXPECT_EQ(stormCalls(), reads);

    {
        auto lock = sim().lock();
        std::vector<nodesim::Interface> keep;
        // Leaves only the passed-over types: OLT port, ONU, out-of-band port.
        for (const char* name : {"gpon0/1", "gpon0/1/1", "eth0/1"}) keep.push_back(*sim().node().interfaceByName(name));
        sim().node().interfaces = keep;
    }
    sim().clearCalls();
    // With nothing to walk, the list is empty and no state read is made.
    EXPECT_EQ(get("storm-config/storm-control/thresholds"), thresholdsDoc(""));
    EXPECT_TRUE(stormCalls().empty());
}

TEST_F(StormControlTest, ThresholdsByKeyLeafAndQuery) {
    const std::string prefix = "storm-config/storm-control/thresholds";
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {prefix + "=ge0%2F1", thresholdsDoc(kGe01Thresholds)},
        // Interfaces by their key whatever their type; the name is the key as written.
        {prefix + "=gpon0%2F1,unknown-unicast", thresholdsDoc(threshold("gpon0/1", "unknown-unicast", 0))},
        {prefix + "=ge0%2F1,broadcast", thresholdsDoc(threshold("ge0/1", "broadcast", 1000))},
        {prefix + "=ge0%2F1,multicast/value", thresholdsDoc(R"({"value":2000})")},
        {prefix + "/unit", thresholdsDoc(R"({"unit":"pps"},{"unit":"pps"},{"unit":"pps"},)"
                                        R"({"unit":"pps"},{"unit":"pps"},{"unit":"pps"},)"
                                        R"({"unit":"pps"},{"unit":"pps"},{"unit":"pps"})")},
        {prefix + "=ge0%2F1/mtu", thresholdsDoc("{},{},{}")},
        {prefix + "=ge0%2F1?fields", thresholdsDoc(kGe01Thresholds)},
        {prefix + "=ge0%2F1,broadcast?fields=value;unit", thresholdsDoc(R"({"value":1000,"unit":"pps"})")},
        // The leaf in the path gives way to the query.
        {prefix + "=ge0%2F1,broadcast/value?fields=traffic-class", thresholdsDoc(R"({"traffic-class":"broadcast"})")},
        {prefix + "=ge0%2F1?;;", thresholdsDoc("{},{},{}")},
        {prefix + "=ge0%2F1?unit", error(500, 13, 0, "Thresholds: Invalid HTTP URL query filter; ")},
        {prefix + "=ge9%2F9", error(400, 132, 2, "BLL interfaces: Error getting interface data. 'Interface'; ")},
    };
    // Key, leaf and query cases compared against the exact body.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // An unknown class is answered after the state was read.
    sim().clearCalls();
    // The class is checked only after ge0/1's state was read, which is what the single GET_STATE
    // below shows.
    EXPECT_EQ(get(prefix + "=ge0%2F1,anycast"), error(404, 6301, 0, "Thresholds: Error: Invalid traffic class.; "));
    EXPECT_EQ(stormCalls(), (std::vector<Call>{{RPC_STORM_GET_STATE, {kGe01}}}));
}

TEST_F(StormControlTest, RefusedOrMissingStateIsNoThreshold) {
    {
        auto lock = sim().lock();
        // Every later state read answers STORMCONTROL_ERROR. The reply's third field carries that
        // status.
        sim().state<nodesim::StormControl>().getStateStatus = STORMCONTROL_ERROR;
    }
    EXPECT_EQ(get("storm-config/storm-control/thresholds"),
              error(500, 160, STORMCONTROL_ERROR, "Thresholds: Error: Getting value.; "));
    EXPECT_EQ(get("storm-config/storm-control/action"),
              error(500, 160, STORMCONTROL_ERROR, "Action: Error: Getting value.; "));
    // A PATCH reads the state before it writes, so the refused read stops it and no rate is set.
    EXPECT_EQ(patch("storm-config/storm-control/thresholds=ge0%2F1,broadcast", R"({"value":5})"),
              error(500, 160, STORMCONTROL_ERROR, "Thresholds: Error: Getting value.; "));
    // ge0/1's broadcast rate stays at the seeded 1000.
    EXPECT_EQ(setting(kGe01, 0).rate, 1000u);

    // A daemon that is down answers no state: both classes keep a handle of their own.
    sim().stopProgram(STORMCONTROL_PROG);
    Reply thresholds = get("storm-config/storm-control/thresholds=ge0%2F1");
    Reply action = get("storm-config/storm-control/action");
    // Restarted right after the two reads, before any expectation, so the daemon is down only for
    // them.
    sim().startProgram(STORMCONTROL_PROG);
    EXPECT_EQ(thresholds, error(500, 30, 0, "Thresholds: RPC call not successful; "));
    EXPECT_EQ(action, error(500, 30, 0, "Action: RPC call not successful; "));
}

// ---- thresholds: PATCH ----------------------------------------------------------------

TEST_F(StormControlTest, PatchSetsOneRate) {
    // The unit in the body does not change the reply, which still shows "pps" below.
    EXPECT_EQ(patch("storm-config/storm-control/thresholds=ge0%2F1,multicast", R"({"value":500,"unit":"kbps"})"),
              kEmpty);
    // A state read, then one rate write with the words {interface, class index, rate}. Multicast
    // is index 1.
    EXPECT_EQ(stormCalls(), (std::vector<Call>{{RPC_STORM_GET_STATE, {kGe01}}, {RPC_STORM_SET_RATE, {kGe01, 1, 500}}}));
    EXPECT_EQ(get("storm-config/storm-control/thresholds=ge0%2F1,multicast"),
              thresholdsDoc(threshold("ge0/1", "multicast", 500)));

    // The class from the body where the URL has none; the body may repeat the URL's key.
    sim().clearCalls();
    // With no class in the URL it comes from the body, as unknown-unicast (index 2). 4294967295 is
    // the largest unsigned 32-bit value and is taken, while 4294967296 is refused below.
    EXPECT_EQ(patch("storm-config/storm-control/thresholds=lag0%2F1",
                    R"({"interface-id":"lag0/1","traffic-class":"unknown-unicast","value":4294967295})"),
              kEmpty);
    EXPECT_EQ(stormCalls(),
              (std::vector<Call>{{RPC_STORM_GET_STATE, {kLag}}, {RPC_STORM_SET_RATE, {kLag, 2, 4294967295u}}}));
    EXPECT_EQ(get("storm-config/storm-control/thresholds=lag0%2F1,unknown-unicast/value"),
              thresholdsDoc(R"({"value":4294967295})"));
}

TEST_F(StormControlTest, PatchRefusalsSetNothing) {
    const std::string key = "storm-config/storm-control/thresholds=ge0%2F1,multicast";
    // Only the empty body gets as far as the state read.
    const std::vector<Call> read{{RPC_STORM_GET_STATE, {kGe01}}};
    // Every other case is refused before any daemon call.
    const std::vector<Call> none;
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        std::vector<Call> calls;
    } cases[] = {
        // Nothing to set: the state is still read.
        {key, "{}", kEmpty, read},
        {key, R"({"interface-id":"ge0/2","value":10})",
         error(400, 1042, 0, "Thresholds: Specified conflicting interface. 'interface-id'; "), none},
        {key, R"({"traffic-class":"broadcast","value":10})",
         error(404, 6301, 0, "Thresholds: Error: Invalid traffic class. 'Traffic class'; "), none},
        {key, "", error(404, 6300, 0, "Thresholds: Error: Parameter missing. 'Storm control'; "), none},
        {"storm-config/storm-control/thresholds=ge0%2F1", R"({"value":10})",
         error(404, 6300, 0, "Thresholds: Error: Parameter missing. 'Traffic class'; "), none},
        {"storm-config/storm-control/thresholds=ge0%2F1,anycast", R"({"value":10})",
         error(404, 6301, 0, "Thresholds: Error: Invalid traffic class. 'Traffic class'; "), none},
        {"storm-config/storm-control/thresholds", R"({"interface-id":"ge0/1","value":10})",
         error(400, 136, 0, "BLL interfaces: No interface specified 'Interface'; "), none},
        {key, R"({"value":"10"})",
         error(500, 25, 0, "Thresholds: LOGGING - JSON parsing: invalid data type (unsigned int) in 'value'; "), none},
        {key, R"({"value":-1})",
         error(500, 32, 0, "Thresholds: LOGGING - JSON parsing: value is out of range! 'value'; "), none},
        {key, R"({"value":4294967296})",
         error(500, 32, 0, "Thresholds: LOGGING - JSON parsing: value is out of range! 'value'; "), none},
        {key, R"({"value":10.5})",
         error(500, 32, 0, "Thresholds: LOGGING - JSON parsing: value is out of range! 'value'; "), none},
        {key, R"({"traffic-class":"all"})", error(500, 21, 0, "Thresholds: JSON - parsing error 'traffic-class'; "),
         none},
        {key, R"({"interface-id":1})",
         error(500, 22, 0, "Thresholds: LOGGING - JSON parsing: invalid data type (String) in 'interface-id'; "), none},
        {key, R"([{"value":10}])", error(500, 18, 0, "Thresholds: Multiple entry not supported; "), none},
        {key, "10", error(500, 21, 0, "Thresholds: JSON - parsing error; "), none},
        {key, "{", error(500, 21, 0, "Thresholds: JSON - parsing error; "), none},
        // A key the expression takes only in part names no interface to write.
        {"storm-config/storm-control/thresholds=ge0%2F1x,multicast", R"({"value":10})",
         error(500, 17, 0, "Storm Control: Invalid HTTP URL parameter; "), none},
    };
    // Calls are cleared per case so each case's list stands alone.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(patch(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(stormCalls(), c.calls) << c.path << " " << c.body;
    }
    // After all the refusals, ge0/1's multicast rate is still the seeded 2000.
    EXPECT_EQ(get(key), thresholdsDoc(threshold("ge0/1", "multicast", 2000)));

    // The daemon's refusal, with its status.
    {
        auto lock = sim().lock();
        // The rate write itself is refused, and its status is passed on in the reply with code
        // 110.
        sim().state<nodesim::StormControl>().setRateStatus = STORMCONTROL_INVALID;
    }
    EXPECT_EQ(patch(key, R"({"value":10})"),
              error(400, 110, STORMCONTROL_INVALID, "Thresholds: Error setting Storm control. 'Thresholds - rate'; "));
}

// ---- drop action ----------------------------------------------------------------------

TEST_F(StormControlTest, ActionReadsTheFirstCoveredInterface) {
    const std::string action = "storm-config/storm-control/action";
    // The virtual GEM port, listed first, drops broadcast; the switch covers ge0/1 and the group.
    EXPECT_EQ(get(action), actionDoc("{}"));
    EXPECT_EQ(stormCalls(), (std::vector<Call>{{RPC_STORM_GET_STATE, {kGe01}}}));
    {
        auto lock = sim().lock();
        // Turning on ge0/1's broadcast setting alone makes the action show as action-drop.
        sim().state<nodesim::StormControl>().ports[kGe01][0].enabled = true;
    }
    const Reply on = actionDoc(R"({"action":"action-drop"})");
    // On GET, a query, a key with a leaf, and the parent path all give the same action reply.
    for (const std::string& path : {action, action + "?fields=x", action + "=lag0%2F1,multicast/action",
                                   std::string("storm-config/storm-control")})
        EXPECT_EQ(get(path), on) << path;
    // An unknown name below the action is no error on GET; it only selects nothing.
    EXPECT_EQ(get(action + "/other"), actionDoc("{}"));

    // Nothing covered: nothing shown.
    {
        auto lock = sim().lock();
        // The virtual GEM port alone is not covered, so nothing is read and nothing is shown.
        std::vector<nodesim::Interface> keep{*sim().node().interfaceByName("gpon0/1/1/1")};
        sim().node().interfaces = keep;
    }
    EXPECT_EQ(get(action), actionDoc("{}"));
}

TEST_F(StormControlTest, ActionPatchSwitchesEveryCoveredInterface) {
    // The expected writes: ge0/1 then the group, classes 0, 1, 2 on each, six calls with the same
    // on word.
    auto enables = [](uint32_t on) {
        std::vector<Call> out;
        for (uint32_t id : {kGe01, kLag})
            for (uint32_t c : {0u, 1u, 2u}) out.push_back(Call{RPC_STORM_ENABLE, {id, c, on}});
        return out;
    };
    // "action-drop" switches all three classes on for each covered interface.
    EXPECT_EQ(patch("storm-config/storm-control/action", R"({"action":"action-drop"})"), kEmpty);
    EXPECT_EQ(stormCalls(), enables(1));
    // The group's unknown-unicast setting is now on, while the virtual GEM port's multicast
    // setting is untouched.
    EXPECT_TRUE(setting(kLag, 2).enabled);
    EXPECT_FALSE(setting(kVgem, 1).enabled);
    EXPECT_EQ(get("storm-config/storm-control/action"), actionDoc(R"({"action":"action-drop"})"));

    sim().clearCalls();
    // An empty action text switches them off again. The parent path is taken as well.
    EXPECT_EQ(patch("storm-config/storm-control", R"({"action":""})"), kEmpty);
    EXPECT_EQ(stormCalls(), enables(0));
    EXPECT_FALSE(setting(kGe01, 1).enabled);
    // The virtual GEM port's seeded broadcast enable is untouched by the switch.
    EXPECT_TRUE(setting(kVgem, 0).enabled);
}

TEST_F(StormControlTest, ActionPatchRefusals) {
    const std::string action = "storm-config/storm-control/action";
    // The reply for a path below the action that names nothing, with status 400 and code 14.
    const Reply notThere = error(400, 14, 0, "Storm Control: URL has invalid file path; ");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {action, "{}", kEmpty},
        {action, R"({"unit":"pps"})", kEmpty},
        {action + "=ge0%2F1", R"({"action":"action-drop"})", error(500, 17, 0, "Action: Invalid HTTP URL parameter; ")},
        {action + "=ge0%2F1,broadcast", R"({"action":"action-drop"})",
         error(500, 17, 0, "Action: Invalid HTTP URL parameter; ")},
        // Text after "=" that is no interface key, and any name below the action, name nothing.
        {action + "=x", R"({"action":"action-drop"})", notThere},
        {action + "=ge0", R"({"action":"action-drop"})", notThere},
        {action + "=x,y", R"({"action":"action-drop"})", notThere},
        {action + "=,broadcast", R"({"action":"action-drop"})", notThere},
        {action + "/x", R"({"action":"action-drop"})", notThere},
        {action + "/action", R"({"action":"action-drop"})", notThere},
        {action + "=ge0%2F1/action", R"({"action":"action-drop"})", notThere},
        {action, "", error(404, 6300, 0, "Action: Error: Parameter missing. 'Storm control'; ")},
        {action, R"({"action":"drop"})", error(500, 21, 0, "Action: JSON - parsing error 'action'; ")},
        {action, R"({"action":true})",
         error(500, 22, 0, "Action: LOGGING - JSON parsing: invalid data type (String) in 'action'; ")},
        {action, R"([{"action":"action-drop"}])", error(500, 18, 0, "Action: Multiple entry not supported; ")},
        {action, R"("action-drop")", error(500, 21, 0, "Action: JSON - parsing error; ")},
    };
    // No case may reach the daemon, including the two that answer kEmpty.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(patch(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_TRUE(stormCalls().empty()) << c.path << " " << c.body;
    }

    // A refusal stops the walk at the call refused.
    {
        auto lock = sim().lock();
        // Every enable call now answers STORMCONTROL_ERROR.
        sim().state<nodesim::StormControl>().enableStatus = STORMCONTROL_ERROR;
    }
    sim().clearCalls();
    // The first write, ge0/1 class 0, is refused. No later interface or class is tried.
    EXPECT_EQ(patch(action, R"({"action":"action-drop"})"),
              error(400, 110, STORMCONTROL_ERROR, "Action: Error setting Storm control. 'Thresholds - state'; "));
    EXPECT_EQ(stormCalls(), (std::vector<Call>{{RPC_STORM_ENABLE, {kGe01, 0, 1}}}));
}

TEST_F(StormControlTest, MethodsNotServedCallNoDaemon) {
    const struct {
        const char* method;
        const char* path;
        const char* module;
    } cases[] = {
        {"POST", "storm-config/storm-control/thresholds=ge0%2F1,broadcast", "Thresholds"},
        {"DELETE", "storm-config/storm-control/thresholds=ge0%2F1,broadcast", "Thresholds"},
        {"PUT", "storm-config/storm-control/thresholds", "Thresholds"},
        {"POST", "storm-config/storm-control/action", "Action"},
        {"DELETE", "storm-config/storm-control", "Action"},
        {"POST", "storm-stats/storm-control/drop-counter=ge0%2F1", "Drop Counter"},
        {"PATCH", "storm-stats/storm-control/drop-counter=ge0%2F1,broadcast", "Drop Counter"},
        {"DELETE", "storm-stats/storm-control", "Drop Counter"},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        // Each method is refused with 501 even though a body is sent.
        EXPECT_EQ(request(c.method, c.path, R"({"value":1})"),
                  error(501, 12, 0, std::string(c.module) + ": HTTP method not supported; "))
            << c.method << " " << c.path;
        // Neither the storm control, the bridge nor the interface program is called.
        for (unsigned long program : {STORMCONTROL_PROG, BRIDGE_PROG, INTERFACE_PROG})
            EXPECT_TRUE(sim().calls(program).empty()) << c.method << " " << c.path;
    }
}

// ---- drop counters --------------------------------------------------------------------

TEST_F(StormControlTest, DropCounters) {
    const std::string ge01 = drop("ge0/1", "multicast", 20) + "," + drop("ge0/1", "broadcast", 3000000000u) + "," +
                             drop("ge0/1", "unknown-unicast", 30);
    const std::string all = drop("gpon0/1/1/1", "multicast", 2) + "," + drop("gpon0/1/1/1", "broadcast", 1) + "," +
                            drop("gpon0/1/1/1", "unknown-unicast", 3) + "," + ge01 + "," +
                            drop("lag0/1", "multicast", 0) + "," + drop("lag0/1", "broadcast", 0) + "," +
                            drop("lag0/1", "unknown-unicast", 7);
    // The nesting clients read, written out once.
    EXPECT_EQ(get("storm-stats/storm-control/drop-counter=ge0%2F1,unknown-unicast"), (Reply{200, "text/html", R"({
    "storm-control": {
        "drop-counter": {
            "storm-control": {
                "drop-counter": [
                    {
                        "interface-id": "ge0/1",
                        "traffic-class": "unknown-unicast",
                        "packet-drops": 30
                    }
                ]
            }
        }
    }
})"}));

    // Keys, leaves and queries on the drop-counter list.
    const std::string prefix = "storm-stats/storm-control/drop-counter";
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {"storm-stats/storm-control", dropsDoc(all)},
        {prefix, dropsDoc(all)},
        {prefix + "=ge0%2F1", dropsDoc(ge01)},
        {prefix + "=gpon0%2F1%2F1", dropsDoc(drop("gpon0/1/1", "multicast", 5) + "," +
                                             drop("gpon0/1/1", "broadcast", 4) + "," +
                                             drop("gpon0/1/1", "unknown-unicast", 6))},
        {prefix + "=gpon0%2F1%2F1%2F1,multicast", dropsDoc(drop("gpon0/1/1/1", "multicast", 2))},
        {prefix + "=ge0%2F1,broadcast/packet-drops", dropsDoc(R"({"packet-drops":3000000000})")},
        {prefix + "=ge0%2F1/name", dropsDoc("{},{},{}")},
        {prefix + "=lag0%2F1?fields=traffic-class;packet-drops",
         dropsDoc(R"({"traffic-class":"multicast","packet-drops":0},{"traffic-class":"broadcast","packet-drops":0},)"
                  R"({"traffic-class":"unknown-unicast","packet-drops":7})")},
        {prefix + "=lag0%2F1,broadcast?fields", dropsDoc(drop("lag0/1", "broadcast", 0))},
        {prefix + "=lag0%2F1?-", error(500, 13, 0, "Drop Counter: Invalid HTTP URL query filter; ")},
        {prefix + "?name=x", error(500, 13, 0, "Drop Counter: Invalid HTTP URL query filter; ")},
        {prefix + "?", dropsDoc("{},{},{},{},{},{},{},{},{}")},
        {prefix + "=ge9%2F9,broadcast",
         error(400, 132, 2, "BLL interfaces: Error getting interface data. 'Interface'; ")},
    };
    // Each reply is compared in full.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // Calls are cleared so only the next request's port reads are counted.
    sim().clearCalls();
    EXPECT_EQ(get(prefix + "=ge0%2F1,anycast"), error(404, 6301, 0, "Drop Counter: Error: Invalid traffic class.; "));
    // As for thresholds, the class is checked after ge0/1's port statistics were read.
    EXPECT_EQ(statisticsCalls(), (std::vector<Call>{{RPC_GET_PORT_STAT, {kGe01}}}));
}

TEST_F(StormControlTest, DropCounterWalkFailures) {
    const std::string walk = "storm-stats/storm-control/drop-counter";
    // The second port-statistics reply of the walk, for ge0/1, is changed to BRIDGE_ERROR. The
    // first, for the virtual GEM port, passes.
    onNthReply<rpcResultPortStatistics>(BRIDGE_PROG, RPC_GET_PORT_STAT, 2,
                                        [](rpcResultPortStatistics& r) { r.result = BRIDGE_ERROR; });
    // The failure ends the request with status 400, code 440, and the bridge status in the third
    // field.
    EXPECT_EQ(get(walk), error(400, 440, BRIDGE_ERROR, "Drop Counter: Error: Port statistics.; "));
    // Two reads: the walk stops at the refused one, so the group is not read.
    EXPECT_EQ(statisticsCalls().size(), 2u);

    // No interface to show: a refused query has nothing to refuse.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        // Only the out-of-band port is left, which the walk passes over.
        std::vector<nodesim::Interface> keep{*sim().node().interfaceByName("eth0/1")};
        sim().node().interfaces = keep;
    }
    // With no interface to show, the bad query "?name=x" returns an empty list, not the 500 it
    // gets when there are interfaces.
    EXPECT_EQ(get(walk + "?name=x"), dropsDoc(""));
}

}  // namespace
