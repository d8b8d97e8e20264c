// ietf-erp end to end: the module entry, the erp-config and erp-state containers and the ring
// operations, through Apache in front of the ERPS daemon.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cfm.h"
#include "daemon_calls.h"
#include "erps.h"
#include "http.h"
#include "interface.h"
#include "progs/cfm_state.h"
#include "progs/erps_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Call;
using e2e::Calls;
using e2e::Exchange;
using e2e::error;
using e2e::failure;
using e2e::kDone;
using e2e::kMonitor;
using e2e::ok;
using e2e::xdrText;
using e2e::xdrWords;
using nodesim::erps::Instance;

// ---- daemon calls ---------------------------------------------------------------------

// Every request names the ring "INVALID": the daemon selects by instance number alone.
Call getConfig(uint32_t instance) { return {ERPS_PROG, RPC_GET_RING_CONFIG, xdrText("INVALID") + xdrWords({instance})}; }
Call getState(uint32_t instance) { return {ERPS_PROG, RPC_GET_RING_STATE, xdrText("INVALID") + xdrWords({instance})}; }
Call clearStatistics(uint32_t instance) { return {ERPS_PROG, RPC_ERPS_CLEAR_STATISTICS, xdrWords({instance})}; }
Call clearSwitch(uint32_t instance, uint32_t vlan) {
    return {ERPS_PROG, RPC_ERPS_CLEAR_SWITCH, xdrText("INVALID") + xdrWords({instance, vlan})};
}
Call manualSwitch(uint32_t instance, uint32_t port) { return {ERPS_PROG, RPC_ERPS_MANUAL_SWITCH, xdrWords({instance, port})}; }
Call forceSwitch(uint32_t instance, uint32_t port) { return {ERPS_PROG, RPC_ERPS_FORCE_SWITCH, xdrWords({instance, port})}; }

// ---- expected documents ---------------------------------------------------------------

Reply doc(const std::string& value) { return ok(R"({"ietf-erp:":)" + value + "}"); }
Reply output(const std::string& operation, const std::string& errstr) {
    return doc(R"({")" + operation + R"(":{"output":{"errstr":")" + errstr + R"("}}})");
}
const Reply kNotServed12 = failure(501, 12, "operations", "HTTP method not supported");
// A write whose path has an empty segment, refused by the request core.
const Reply kEmptySegment = failure(400, 14, "HX Main", "URL has invalid file path");

const std::string kCapacities =
    R"({"max-rings-supported":1,"max-instances-supported":4,"max-instances-per-ring-supported":4})";

Call ringIndex() { return {ERPS_PROG, RPC_ERPS_GET_RING_INDEX, ""}; }
// The walk over the daemon's instances: their numbers, then each instance's record.
Calls indexWalk(std::initializer_list<uint32_t> ids) {
    Calls out{ringIndex()};
    for (uint32_t id : ids) out.push_back(getConfig(id));
    return out;
}

// One instance's own leaves as a whole entry lists them.
std::string instanceLeaves(unsigned id, unsigned vlan, const std::string& vlans = "", unsigned level = 0) {
    return R"({"ring-id":)" + std::to_string(id) + R"(,"aps-vlan":)" + std::to_string(vlan) + R"(,"vlan-ids":")" +
           vlans + R"(","aps-level":)" + std::to_string(level) + "}";
}
// An instance's ports as the daemon starts them.
const std::string kPorts0 = R"({"port":[{"port-id":"port0","rpl-port-role":"normal","Linked-MepId":0},)"
                            R"({"port-id":"port1","rpl-port-role":"normal","Linked-MepId":0}]})";
// An instance's profile as the daemon starts it: revertive, guard 500, wtr 5, hold-off 0.
const std::string kProfile = R"({"mode":"revertive","timers":{"guard":500,"wtr":5,"hold-off":0}})";
// One instance read whole: its own leaves, then its containers.
std::string instanceWhole(unsigned id, unsigned vlan, const std::string& vlans = "", unsigned level = 0) {
    const std::string leaves = instanceLeaves(id, vlan, vlans, level);
    return leaves.substr(0, leaves.size() - 1) + R"(,"profile-parameters":)" + kProfile + R"(,"ports":)" +
           kPorts0 + "}";
}
// A whole entry reads its instance once for each of its parts.
Calls wholeReads(std::initializer_list<uint32_t> ids) {
    Calls out;
    for (uint32_t id : ids)
        for (int part = 0; part < 3; ++part) out.push_back(getConfig(id));
    return out;
}
const std::string kRingLeaves = R"("name":"ring1","description":"major ring","ring-type":"major-ring")";
// The ring of the fixture read whole: no port bound, three instances.
const std::string kRingWhole = R"({"ring":[{)" + kRingLeaves + R"(,"instances":{"instance":[)" +
                               instanceWhole(1, 100) + "," + instanceWhole(2, 200) + "," + instanceWhole(3, 100) +
                               "]}}]}";
const Calls kRingWholeCalls = Calls{getConfig(0)} + indexWalk({1, 2, 3}) + wholeReads({1, 2, 3});

Instance instance(unsigned id, unsigned vlan, const std::string& text) {
    Instance i;
    i.id = id;
    i.rapsVlan = vlan;
    i.commandText = text;
    return i;
}

struct Stack : e2e::Stack {};

const e2e::Route kErp{"/restconf/data/", "ietf-erp:"};

class ErpTest : public e2e::RestconfSuite<Stack, kErp> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            sim().state<nodesim::Erps>().instances =
                std::vector<Instance>{instance(1, 100, "done 1"), instance(2, 200, "done 2"), instance(3, 100, "")};
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    static Reply operation(const std::string& name, const std::string& body, const std::string& method = "POST") {
        return request(method, name, body, route().operations());
    }

    static Calls calls() { return e2e::callsTo(sim(), {ERPS_PROG}); }
    static Calls ifCalls() { return e2e::callsTo(sim(), {INTERFACE_PROG}); }
    static Instance held(unsigned id) {
        auto lock = sim().lock();
        return *sim().state<nodesim::Erps>().instances.find({id});
    }
};

// ---- the module and its containers ---------------------------------------------------------

TEST_F(ErpTest, WholeModuleFollowsErpState) {
    // erp-config with its ring, erp-state with its capacities, its ring's state and the summary
    // (the fixture's instances are idle, their ports as the daemon starts them).
    const std::string ports =
        R"({"port":[{"port-id":"port0","port-state":"normal","remote":{"node-id":"00:00:00:00:00:00","bpr":0},)"
        R"("aps-statistics":{"tx-raps":0,"rx-raps":0}},{"port-id":"port1","port-state":"normal","remote":)"
        R"({"node-id":"00:00:00:00:00:00","bpr":0},"aps-statistics":{"tx-raps":0,"rx-raps":0}}]})";
    const auto state = [&](unsigned id, unsigned vlan) {
        return R"({"ring-id":)" + std::to_string(id) + R"(,"aps-vlan":)" + std::to_string(vlan) +
               R"(,"state":"idle","ports":)" + ports + "}";
    };
    const std::string stateTree = kCapacities.substr(0, kCapacities.size() - 1) +
                                  R"(,"rings":{"ring":[{"name":"ring1","instances":{"instance":[)" + state(1, 100) +
                                  "," + state(2, 200) + "," + state(3, 100) +
                                  R"(]}}]},"summary":{"ring-counters":[{"state":"idle","count":3}]}})";
    EXPECT_EQ(get(""), doc(R"({"erp-config":{"notification-enabled":true,"rings":)" + kRingWhole +
                           R"(},"erp-state":)" + stateTree + "}"));
    const Calls stateCalls = {getState(0), ringIndex(), getState(1), getState(2), getState(3), getState(1),
                              getState(1), getState(2), getState(2), getState(3), getState(3), getState(0)};
    EXPECT_EQ(calls(), kRingWholeCalls + stateCalls);

    // "fields" visits no list: both containers keep their own leaves.
    EXPECT_EQ(get("?fields"),
              doc(R"({"erp-config":{"notification-enabled":true},"erp-state":)" + kCapacities + "}"));

    // The whole module answers as erp-state does, erp-config read or not: with the state reads
    // refused only the ring's name is left of it, and under "fields" nothing (the last child's code).
    sim().onReply<rpcErpsStateS>(ERPS_PROG, RPC_GET_RING_STATE, [](rpcErpsStateS& r) { r.result = ERPS_ERROR; });
    EXPECT_EQ(get(""), doc(R"({"erp-config":{"notification-enabled":true,"rings":)" + kRingWhole +
                           R"(},"erp-state":{"rings":{"ring":[{"name":"ring1"}]}}})"));
    EXPECT_EQ(get("?fields"), failure(400, 6501, "state", "Error: Invalid instance.", "", 1));

    // Writes on the module or a container alone change nothing.
    sim().clearCalls();
    for (const char* method : {"POST", "PATCH", "DELETE"})
        for (const char* path : {"", "erp-config", "erp-state"})
            EXPECT_EQ(request(method, path, "{}"), (Reply{200, "text/html", ""})) << method << " " << path;
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(ErpTest, ErpConfig) {
    const Reply leaf = doc(R"({"erp-config":{"notification-enabled":true}})");
    EXPECT_EQ(get("erp-config"), doc(R"({"erp-config":{"notification-enabled":true,"rings":)" + kRingWhole + "}}"));
    EXPECT_EQ(get("erp-config/notification-enabled"), leaf);
    EXPECT_EQ(get("erp-config?fields=notification-enabled"), leaf);
    EXPECT_EQ(get("erp-config?fields"), leaf);
    // The ring list is left out and the container has no leaf of that name.
    EXPECT_EQ(get("erp-config?fields=rings"), doc(R"({"erp-config":{}})"));
    EXPECT_EQ(get("erp-config/notification-enabled?select=x"),
              failure(500, 13, "component", "Invalid HTTP URL query filter"));
    // Without a read mark the ring list, read last, answers for the container: its last part,
    // the instances, of which nothing could be read.
    EXPECT_EQ(get("erp-config?select=x"), failure(404, 6503, "instance", "Error: Instance index does not exist."));
    sim().clearCalls();
    for (const char* method : {"PATCH", "POST", "DELETE"})
        EXPECT_EQ(request(method, "erp-config/notification-enabled", R"({"notification-enabled":false})"),
                  failure(501, 12, "component", "HTTP method not supported"))
            << method;
    // Names are compared whole and exactly.
    for (const char* path : {"erp-config/profiles", "Erp-config", "erp-configs", "erp-config/notification-enabled2"})
        EXPECT_EQ(get(path).status, 400) << path;
    EXPECT_EQ(get("erp-config/profiles"), failure(400, 14, "erp-config", "URL has invalid file path"));
    EXPECT_EQ(get("erp-configs"), failure(400, 14, "ietf-erp", "URL has invalid file path"));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(ErpTest, Capacities) {
    {
        auto lock = sim().lock();
        auto& erps = sim().state<nodesim::Erps>();
        erps.maxRings = 4294967295u;  // unsigned, as the daemon holds it
        erps.maxInstances = 7;
        erps.maxInstancesPerRing = 2;
    }
    sim().clearCalls();
    EXPECT_EQ(get("erp-state/max-rings-supported"), doc(R"({"erp-state":{"max-rings-supported":4294967295}})"));
    EXPECT_EQ(get("erp-state/max-instances-supported"), doc(R"({"erp-state":{"max-instances-supported":7}})"));
    EXPECT_EQ(get("erp-state/max-instances-per-ring-supported"),
              doc(R"({"erp-state":{"max-instances-per-ring-supported":2}})"));
    EXPECT_EQ(calls(), (Calls{getState(0), getState(0), getState(0)}));

    const std::string all =
        R"({"max-rings-supported":4294967295,"max-instances-supported":7,"max-instances-per-ring-supported":2})";
    // Read whatever the number of instances: the reply carries them either way (with none the
    // ring is left with its name and the summary out).
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.clear();
    }
    EXPECT_EQ(get("erp-state"), doc(R"({"erp-state":)" + all.substr(0, all.size() - 1) +
                                    R"(,"rings":{"ring":[{"name":"ring1"}]}})" + "}"));
    // A query lists its tokens in order; the lists are not visited.
    sim().clearCalls();
    EXPECT_EQ(get("erp-state?fields=max-instances-supported,max-rings-supported"),
              doc(R"({"erp-state":{"max-instances-supported":7,"max-rings-supported":4294967295}})"));
    EXPECT_EQ(get("erp-state/max-rings-supported?fields=max-instances-supported"),
              doc(R"({"erp-state":{"max-instances-supported":7}})"));
    EXPECT_EQ(calls(), (Calls{getState(0), getState(0)}));
    EXPECT_EQ(get("erp-state?fields=rings"), doc(R"({"erp-state":{}})"));

    for (const char* method : {"PATCH", "POST", "DELETE"})
        EXPECT_EQ(request(method, "erp-state/max-rings-supported", "{}"),
                  failure(501, 12, "state", "HTTP method not supported"))
            << method;
    EXPECT_EQ(get("erp-state/max-rings"), failure(400, 14, "erp-state", "URL has invalid file path"));

    // A refused state read: the capacities fail, and with them the container's last list.
    sim().onReply<rpcErpsStateS>(ERPS_PROG, RPC_GET_RING_STATE, [](rpcErpsStateS& r) { r.result = ERPS_ERROR; });
    EXPECT_EQ(get("erp-state/max-instances-supported"), failure(400, 6501, "state", "Error: Invalid instance.", "", 1));
    EXPECT_EQ(get("erp-state"), doc(R"({"erp-state":{"rings":{"ring":[{"name":"ring1"}]}}})"));
}

// ---- the operations ----------------------------------------------------------------------

TEST_F(ErpTest, InstanceSelection) {
    const struct {
        const char* body;
        Calls calls;
        const char* errstr;
    } cases[] = {
        // Neither given: every instance, in the daemon's order; the last text stays ("" for
        // instance 3 is "succedded").
        {"", {getConfig(0), clearStatistics(1), clearStatistics(2), clearStatistics(3)}, "succedded"},
        {R"({"ring-name":"ring7"})", {getConfig(0), clearStatistics(1), clearStatistics(2), clearStatistics(3)},
         "succedded"},
        {R"({"ring-id":2})", {getConfig(0), clearStatistics(2)}, "done 2"},
        {R"({"aps-vlan":100})", {getConfig(0), clearStatistics(1), clearStatistics(3)}, "succedded"},
        {R"({"aps-vlan":200,"ring-id":0})", {getConfig(0), clearStatistics(2)}, "done 2"},
        // Both: that instance alone, read by its number.
        {R"({"ring-id":1,"aps-vlan":100})", {getConfig(1), clearStatistics(1)}, "done 1"},
        // No instance matches: nothing done, and nothing to tell.
        {R"({"ring-id":9})", {getConfig(0)}, ""},
        {R"({"aps-vlan":4094})", {getConfig(0)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sim().clearCalls();
        EXPECT_EQ(operation("clear-statistics", c.body), output("clear-statistics", c.errstr));
        EXPECT_EQ(calls(), c.calls);
    }

    // The reply holds four instances at most, whatever count it carries.
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.put(instance(4, 300, "done 4"));
    }
    sim().onReply<rpcErpsRingS>(ERPS_PROG, RPC_GET_RING_CONFIG, [](rpcErpsRingS& r) { r.ring.instanceCount = 9; });
    sim().clearCalls();
    EXPECT_EQ(operation("clear-statistics", ""), output("clear-statistics", "done 4"));
    EXPECT_EQ(calls(), (Calls{getConfig(0), clearStatistics(1), clearStatistics(2), clearStatistics(3),
                              clearStatistics(4)}));
}

TEST_F(ErpTest, EachOperationCallsItsCommand) {
    const struct {
        const char* name;
        const char* body;
        Calls calls;
        const char* errstr;
    } cases[] = {
        {"clear-ring", "", {getConfig(0), clearSwitch(1, 100), clearSwitch(2, 200), clearSwitch(3, 100)}, "succedded"},
        {"clear-ring", R"({"aps-vlan":200})", {getConfig(0), clearSwitch(2, 200)}, "done 2"},
        {"clear-ring", R"({"ring-id":3})", {getConfig(0), clearSwitch(3, 100)}, "succedded"},
        {"clear-ring", R"({"ring-id":1,"aps-vlan":100})", {getConfig(1), clearSwitch(1, 100)}, "done 1"},
        // The switch commands number the ring ports 1 and 2.
        {"switch-ring", R"({"ring-id":2,"port-id":"port1","operation":"manual"})", {getConfig(0), manualSwitch(2, 2)},
         "done 2"},
        {"switch-ring", R"({"aps-vlan":100,"port-id":"port0","operation":"forced"})",
         {getConfig(0), forceSwitch(1, 1), forceSwitch(3, 1)}, "succedded"},
        {"switch-ring", R"({"port-id":"port0","operation":"manual"})",
         {getConfig(0), manualSwitch(1, 1), manualSwitch(2, 1), manualSwitch(3, 1)}, "succedded"},
        {"switch-ring", R"({"ring-id":1,"aps-vlan":100,"port-id":"port1","operation":"forced"})",
         {getConfig(1), forceSwitch(1, 2)}, "done 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.body);
        sim().clearCalls();
        EXPECT_EQ(operation(c.name, c.body), output(c.name, c.errstr));
        EXPECT_EQ(calls(), c.calls);
    }
    // The daemon acted on what it was sent.
    EXPECT_EQ(held(1).ringState, ERPS_RING_STATE_FORCED_SWITCH);
    EXPECT_EQ(held(1).ports[1].state, ERPS_PORT_STATE_LOCAL_FORCED_SWITCH);
    EXPECT_EQ(held(2).ports[0].state, ERPS_PORT_STATE_LOCAL_MANUAL_SWITCH);
}

TEST_F(ErpTest, RefusedOperations) {
    const Reply instanceGone = failure(400, 6501, "operation", "Error: Invalid instance.");
    const struct {
        const char* name;
        const char* body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // One named instance: an absent one is 6501 whatever VLAN was given, one on another VLAN 6502.
        {"clear-statistics", R"({"ring-id":9,"aps-vlan":100})", instanceGone, {getConfig(9)}},
        {"clear-ring", R"({"ring-id":1,"aps-vlan":200})",
         failure(400, 6502, "operation", "Error: Wrong instance vlan index."), {getConfig(1)}},
        // The kind of switch and the port are checked before any daemon is asked.
        {"switch-ring", "", failure(400, 6516, "operation", "Error: Switch ring error.", "operation"), {}},
        {"switch-ring", R"({"ring-id":1,"port-id":"port0","operation":"Manual"})",
         failure(400, 6516, "operation", "Error: Switch ring error.", "operation"), {}},
        {"switch-ring", R"({"ring-id":1,"port-id":"port2","operation":"manual"})",
         failure(400, 6516, "operation", "Error: Switch ring error.", "port id"), {}},
        // Bodies: a member of the wrong type fails even beside one that was read; a number
        // beyond what the daemon takes is refused, never cut.
        {"clear-statistics", "{}", failure(500, 21, "operation", "JSON - parsing error"), {}},
        // A text holding a NUL names its member, not the operation.
        {"switch-ring", R"({"ring-id":1,"port-id":"port\u00000","operation":"manual"})",
         failure(500, 27, "operation", "LOGGING - JSON parsing: string too long", "port-id"), {}},
        {"clear-ring", R"({"ring-name":"r\u0000"})",
         failure(500, 27, "operation", "LOGGING - JSON parsing: string too long", "ring-name"), {}},
        {"clear-statistics", R"({"aps-vlan":100,"ring-name":"\u0000"})",
         failure(500, 27, "operation", "LOGGING - JSON parsing: string too long", "ring-name"), {}},
        {"clear-statistics", R"({"ring":1})", failure(500, 21, "operation", "JSON - parsing error"), {}},
        {"clear-statistics", "[1]", failure(500, 21, "operation", "JSON - parsing error"), {}},
        {"clear-ring", R"({"ring-id":)",
         failure(500, 21, "operation", "JSON - parsing error", "clear ring"), {}},
        {"clear-statistics", R"({"ring-id":"1","aps-vlan":100})",
         failure(500, 25, "operation", "LOGGING - JSON parsing: invalid data type (unsigned int) in", "ring id"), {}},
        {"clear-statistics", R"({"ring-id":"1"})",
         failure(500, 25, "operation", "LOGGING - JSON parsing: invalid data type (unsigned int) in", "ring id"), {}},
        {"switch-ring", R"({"ring-id":1,"operation":true})",
         failure(500, 22, "operation", "LOGGING - JSON parsing: invalid data type (String) in", "operation"), {}},
        {"clear-statistics", R"({"ring-id":256})",
         failure(500, 32, "operation", "LOGGING - JSON parsing: value is out of range!", "ring id"), {}},
        {"clear-ring", R"({"aps-vlan":4095})",
         failure(500, 32, "operation", "LOGGING - JSON parsing: value is out of range!", "aps vlan"), {}},
        {"clear-ring", R"({"aps-vlan":-1})",
         failure(500, 32, "operation", "LOGGING - JSON parsing: value is out of range!", "aps vlan"), {}},
        // Operation names are compared whole and exactly; only POST runs one.
        {"clear-Ring", "", failure(400, 14, "operations", "URL has invalid file path"), {}},
        {"clear-ring.x", "", failure(400, 14, "operations", "URL has invalid file path"), {}},
        {"", "", failure(400, 14, "operations", "URL has invalid file path"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.body);
        sim().clearCalls();
        EXPECT_EQ(operation(c.name, c.body), c.reply);
        EXPECT_EQ(calls(), c.calls);
    }

    sim().clearCalls();
    for (const char* method : {"GET", "PATCH", "DELETE"})
        EXPECT_EQ(operation("clear-ring", "", method), kNotServed12) << method;
    EXPECT_EQ(calls(), Calls{});
    // Operations change the node: a read-only user may not run them.
    EXPECT_EQ(request("POST", "clear-ring", "", route().operations().as(kMonitor)).status, 403);
    // The data tree holds no operation.
    EXPECT_EQ(request("POST", "clear-ring", ""), failure(400, 14, "ietf-erp", "URL has invalid file path"));
}

TEST_F(ErpTest, RefusedCommandEndsTheWalk) {
    {
        auto lock = sim().lock();
        Instance* second = sim().state<nodesim::Erps>().instances.find({2u});
        second->commandStatus = 7;
        second->commandText = "Instance busy";
        second->rapsSent = 5;
    }
    // Instance 1 was cleared, instance 3 never asked; the reply is the error document alone.
    const struct {
        const char* name;
        const char* body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"clear-statistics", "", failure(400, 6514, "operation", "Error: Clear statistics error.", "", 7),
         {getConfig(0), clearStatistics(1), clearStatistics(2)}},
        {"clear-ring", R"({"ring-id":2,"aps-vlan":200})",
         failure(400, 6515, "operation", "Error: Clear ring error.", "", 7),
         {getConfig(2), clearSwitch(2, 200)}},
        {"switch-ring", R"({"ring-id":2,"port-id":"port0","operation":"manual"})",
         failure(400, 6516, "operation", "Error: Switch ring error.", "", 7), {getConfig(0), manualSwitch(2, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().clearCalls();
        EXPECT_EQ(operation(c.name, c.body), c.reply);
        EXPECT_EQ(calls(), c.calls);
    }
    EXPECT_EQ(held(2).rapsSent, 5u);

    // A refused configuration read: nothing is acted on.
    sim().onReply<rpcErpsRingS>(ERPS_PROG, RPC_GET_RING_CONFIG, [](rpcErpsRingS& r) { r.result = ERPS_ERROR; });
    sim().clearCalls();
    EXPECT_EQ(operation("clear-ring", ""), failure(400, 6501, "operation", "Error: Invalid instance.", "", 1));
    EXPECT_EQ(calls(), (Calls{getConfig(0)}));
    sim().clearFaults();

    // A ring without instances has nothing to act on.
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.clear();
    }
    EXPECT_EQ(operation("clear-ring", ""), failure(400, 6501, "operation", "Error: Invalid instance."));
}

// ---- the daemon down, the debug switch ----------------------------------------------------

TEST_F(ErpTest, DaemonDown) {
    sim().stopProgram(ERPS_PROG);
    const Reply capacity = get("erp-state/max-rings-supported");
    const Reply cleared = operation("clear-statistics", R"({"ring-id":1})");
    const Reply named = operation("clear-ring", R"({"ring-id":1,"aps-vlan":100})");
    sim().startProgram(ERPS_PROG);
    EXPECT_EQ(capacity, failure(500, 30, "state", "RPC call not successful"));
    EXPECT_EQ(cleared, failure(500, 30, "operation", "RPC call not successful"));
    EXPECT_EQ(named, failure(500, 30, "operation", "RPC call not successful"));
    EXPECT_EQ(get("erp-state/max-rings-supported"), doc(R"({"erp-state":{"max-rings-supported":1}})"));
}

TEST_F(ErpTest, DebugVerbs) {
    const auto answer = [](const std::string& info) {
        return error(500, 10, 0, "ietf-erp: Invalid HTTP request; " + info);
    };
    EXPECT_EQ(get("debugGet"), answer("Debug disabled"));
    EXPECT_EQ(request("GET", "debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("POST", "debugDisable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("GET", "debugGet", "", route().as(kMonitor)), answer("Debug disabled"));

    stack->syslog.clear();
    EXPECT_EQ(request("POST", "debugEnable"), answer("Debug enable"));
    const auto set = stack->syslog.waitFor("erpDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get("debugEnable"), answer("Debug enable"));
    EXPECT_EQ(get("debugGet"), answer("Debug enabled"));

    // The levels trace their slots, a refusal its code.
    EXPECT_EQ(operation("switch-ring", R"({"port-id":"port9","operation":"forced"})").status, 400);
    const auto level = stack->syslog.waitFor(" operations:");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].level, 3);
    EXPECT_NE(level[0].text.find("elem1=switch-ring, elem2=, elem3=, elem4=,"), std::string::npos) << level[0].text;
    EXPECT_FALSE(stack->syslog.waitFor("data.portId=port9, data.operation=forced").empty());
    EXPECT_FALSE(stack->syslog.waitFor("resHxCode=6516").empty());

    EXPECT_EQ(request("DELETE", "debugDisable"), answer("Debug disable"));
    // Lines of the traced request may still be on their way: the untraced one is told apart by its port.
    EXPECT_EQ(operation("switch-ring", R"({"port-id":"port7","operation":"forced"})").status, 400);
    EXPECT_TRUE(stack->syslog.waitFor("port7", 300).empty());
}

// ---- the ring ----------------------------------------------------------------------------------

const std::string kRings = "erp-config/rings";
const std::string kRing = "erp-config/rings/ring=ring1";
const std::string kPorts = kRing + "/ring-ports";
const std::string kInstances = kRing + "/instances";

Reply rings(const std::string& value) { return doc(R"({"erp-config":{"rings":)" + value + "}}"); }
Reply ringEntry(const std::string& members) { return rings(R"({"ring":[{)" + members + "}]}"); }
Reply instanceList(const std::string& entries) { return ringEntry(R"("instances":{"instance":[)" + entries + "]}"); }

Call ifName(uint32_t id) { return {INTERFACE_PROG, RPC_INTERFACE_NAME_GET, xdrWords({id})}; }
Call ifId(const std::string& name) { return {INTERFACE_PROG, RPC_INTERFACE_ID_GET, xdrText(name)}; }
Call portMonitor(uint32_t port, uint32_t id) { return {ERPS_PROG, RPC_ERPS_CONFIGURE_RING_PORT_MONITOR, xdrWords({port, id})}; }
Call portRemove(uint32_t port) { return {ERPS_PROG, RPC_ERPS_DELETE_RING_PORT_MONITOR, xdrWords({port})}; }
Call create(uint32_t id) { return {ERPS_PROG, RPC_ERPS_CREATE_INSTANCE, xdrWords({id})}; }
Call remove(uint32_t id) { return {ERPS_PROG, RPC_ERPS_DELETE_INSTANCE, xdrWords({id})}; }
Call rapsVlan(uint32_t id, uint32_t vlan) { return {ERPS_PROG, RPC_ERPS_CONFIGURE_RAPS_VLAN, xdrWords({id, vlan})}; }
Call protect(uint32_t id, const std::string& list) {
    return {ERPS_PROG, RPC_ERPS_CONFIGURE_PROTECT_VLAN, xdrWords({id}) + xdrText(list)};
}
Call erpsOn() { return {ERPS_PROG, RPC_ERPS_ENABLE, xdrWords({1})}; }
Call instanceOn(uint32_t id) { return {ERPS_PROG, RPC_ERPS_ENABLE_INSTANCE, xdrWords({id, 1})}; }

TEST_F(ErpTest, Ring) {
    // The list and its one entry are one document, members in order; the key is decoded.
    for (const std::string& path : {kRings, kRing, kRings + "/ring", kRings + "/ring=ring%31"}) {
        sim().clearCalls();
        EXPECT_EQ(get(path), rings(kRingWhole)) << path;
        EXPECT_EQ(calls(), kRingWholeCalls) << path;
    }

    // The ring's own leaves are constants: no daemon call.
    sim().clearCalls();
    const struct {
        std::string path;
        std::string members;
    } leaves[] = {
        {kRing + "/name", R"("name":"ring1")"},
        {kRing + "/description", R"("description":"major ring")"},
        {kRing + "/ring-type", R"("ring-type":"major-ring")"},
        {kRing + "?fields=ring-type", R"("ring-type":"major-ring")"},
        {kRing + "/name?fields=description,name", R"("description":"major ring","name":"ring1")"},
        {kRings + "?fields=port", ""},
    };
    for (const auto& c : leaves) EXPECT_EQ(get(c.path), ringEntry(c.members)) << c.path;
    EXPECT_EQ(calls(), Calls{});

    // Another ring: every class below it refuses it before any daemon call, reads and writes.
    const auto noRing = [](const char* name) { return failure(404, 6500, name, "Error: Ring does not exist."); };
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } others[] = {
        {"GET", kRings + "/ring=ring2", noRing("instances")},  // the last part read answers
        {"GET", kRings + "/ring=ring2/name", noRing("rings - ring")},
        {"GET", kRings + "/ring=x/description", noRing("rings - ring")},  // one character is a key
        {"GET", kRings + "/ring=ring2/ring-ports", noRing("ring-ports - port")},
        {"GET", kRings + "/ring=ring2/instances", noRing("instances")},
        {"GET", kRings + "/ring=ring2/instances/instance=1,100/vlan-ids", noRing("instances")},
        {"POST", kRings + "/ring=ring2/ring-ports/port=port0", noRing("ring-ports - port")},
        {"PATCH", kRings + "/ring=ring2/ring-ports/port=port1", noRing("ring-ports - port")},
        {"POST", kRings + "/ring=ring2/instances/instance=5,500", noRing("instances")},
        {"DELETE", kRings + "/ring=ring2/instances/instance=1", noRing("instances")},
    };
    sim().clearCalls();
    for (const auto& c : others)
        EXPECT_EQ(request(c.method, c.path, R"({"interface":"ge0/1"})"), c.reply) << c.method << " " << c.path;
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(ifCalls(), Calls{});

    // The list and the entry take no write; their leaves are read only; names are exact.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        for (const std::string& path : {kRings, kRing})
            EXPECT_EQ(request(method, path, "{}"), kDone) << method << " " << path;
    EXPECT_EQ(request("PATCH", kRing + "/name", R"({"name":"ring9"})"),
              failure(501, 12, "rings - ring", "HTTP method not supported"));
    EXPECT_EQ(get(kRings + "/ringx"), failure(400, 14, "rings", "URL has invalid file path"));
    EXPECT_EQ(get(kRing + "/foo"), failure(400, 14, "ring", "URL has invalid file path"));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(ErpTest, RingPorts) {
    int ge01 = 0, ge02 = 0;
    {
        auto lock = sim().lock();
        ge01 = sim().node().interfaceByName("ge0/1")->id;
        ge02 = sim().node().interfaceByName("ge0/2")->id;
        // port0 is unbound (65535), port1 monitors ge0/1.
        sim().state<nodesim::Erps>().ringPortInterfaces = {65535, ge01};
    }
    const auto ringPorts = [] { return sim().state<nodesim::Erps>().ringPortInterfaces; };
    const std::string port1 = R"({"port-id":"port1","interface":"ge0/1"})";
    const Reply list1 = ringEntry(R"("ring-ports":{"port":[)" + port1 + "]}");
    sim().clearCalls();
    for (const std::string& path : {kPorts, kPorts + "/port", kPorts + "/port=port1", kPorts + "/port=port%31"})
        EXPECT_EQ(get(path), list1) << path;
    EXPECT_EQ(calls(), (Calls{getConfig(0), getConfig(0), getConfig(0), getConfig(0)}));
    EXPECT_EQ(ifCalls(), (Calls{ifName(ge01), ifName(ge01), ifName(ge01), ifName(ge01)}));
    EXPECT_EQ(get(kPorts + "/port=port1/interface"), ringEntry(R"("ring-ports":{"port":[{"interface":"ge0/1"}]})"));
    EXPECT_EQ(get(kPorts + "/port?fields=port-id"), ringEntry(R"("ring-ports":{"port":[{"port-id":"port1"}]})"));
    // The ring entry lists its ports before its instances.
    EXPECT_EQ(get(kRing).body.find(R"("ring-type": "major-ring",
                        "ring-ports": {)") != std::string::npos,
              true);

    const Reply noPort = failure(404, 6507, "ring-ports - port", "Error: Ring port not exist.");
    const Reply noPortId = failure(404, 6509, "ring-ports - port", "Error: Ring port index does not exist.");
    sim().clearCalls();
    EXPECT_EQ(get(kPorts + "/port=port0"), noPort);
    EXPECT_EQ(calls(), Calls{getConfig(0)});

    // Refused before any daemon call.
    sim().clearCalls();
    const Exchange refused[] = {
        {"GET", kPorts + "/port=port7", "", noPort},
        {"POST", kPorts + "/port=port7", R"({"interface":"ge0/2"})", noPort},
        {"DELETE", kPorts + "/port=port2", "", noPort},
        {"DELETE", kPorts, "", noPortId},
        {"DELETE", kPorts + "/port", "", noPortId},
        // Without a port id a body would have named the port.
        {"DELETE", kPorts, "{}", failure(500, 21, "ring-ports - port", "JSON - parsing error", "port")},
        {"DELETE", kPorts + "/port", R"({"port-id":"port1"})",
         failure(500, 21, "ring-ports - port", "JSON - parsing error", "port")},
        {"POST", kPorts, R"({"interface":"ge0/2"})", noPortId},
        {"PATCH", kPorts + "/port", R"({"interface":"ge0/2"})", noPortId},
        {"GET", kPorts + "/ports", "", failure(400, 14, "ring-ports", "URL has invalid file path")},
        // A leaf of a port is no port: port1 stays bound.
        {"DELETE", kPorts + "/port=port1/interface", "",
         failure(501, 12, "ring-ports - port", "HTTP method not supported", "interface")},
    };
    for (const auto& c : refused) EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path;
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(ifCalls(), Calls{});
    EXPECT_EQ(ringPorts()[1], ge01);
    EXPECT_EQ(get(kPorts + "/port=port1"), list1);

    // Bind port0, refuse port1 (bound), rebind port1, unbind port0.
    sim().clearCalls();
    EXPECT_EQ(request("POST", kPorts + "/port=port0", R"({"interface":"ge0/2","port-id":"port0"})"), kDone);
    EXPECT_EQ(calls(), (Calls{getConfig(0), getConfig(0), portMonitor(0, ge02)}));
    EXPECT_EQ(ifCalls(), Calls{ifId("ge0/2")});
    EXPECT_EQ(ringPorts()[0], ge02);

    sim().clearCalls();
    EXPECT_EQ(request("POST", kPorts + "/port=port1", R"({"interface":"ge0/2"})"),
              failure(400, 6508, "ring-ports - port", "Error: Ring port already exist."));
    EXPECT_EQ(calls(), Calls{getConfig(0)});

    const struct {
        std::string body;
        Calls calls;
        Calls ifcCalls;
        int bound;
    } rebinds[] = {
        {R"({"interface":"ge0/2"})", {getConfig(0), getConfig(0), portMonitor(1, ge02)}, {ifName(ge01), ifId("ge0/2")}, ge02},
        // No body, or none naming the interface: the bound one is sent again.
        {"", {getConfig(0), getConfig(0), portMonitor(1, ge02)}, {ifName(ge02), ifId("ge0/2")}, ge02},
        {"{}", {getConfig(0), getConfig(0), portMonitor(1, ge02)}, {ifName(ge02), ifId("ge0/2")}, ge02},
        // An empty name binds no interface.
        {R"({"interface":""})", {getConfig(0), getConfig(0), portMonitor(1, 0)}, {ifName(ge02)}, 0},
    };
    for (const auto& c : rebinds) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kPorts + "/port=port1", c.body), kDone) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
        EXPECT_EQ(ifCalls(), c.ifcCalls) << c.body;
        EXPECT_EQ(ringPorts()[1], c.bound) << c.body;
    }
    // port1 now has no interface: it no longer exists.
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", R"({"interface":"ge0/1"})"), noPort);

    sim().clearCalls();
    EXPECT_EQ(request("DELETE", kPorts + "/port=port0"), kDone);
    EXPECT_EQ(calls(), (Calls{getConfig(0), portRemove(0)}));
    EXPECT_EQ(ringPorts()[0], 0);
    EXPECT_EQ(get(kPorts), noPort);  // no port bound
    EXPECT_EQ(get(kRing).body.find("ring-ports"), std::string::npos);

    // Bodies: a wrong type, no JSON, another port's id; nothing is sent.
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().ringPortInterfaces = {0, ge01};
    }
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", R"({"interface":5})"),
              failure(500, 22, "ring-ports - port", "LOGGING - JSON parsing: invalid data type (String) in", "interface"));
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", "{"),
              failure(500, 21, "ring-ports - port", "JSON - parsing error"));
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", R"({"port-id":"port0","interface":"ge0/2"})"),
              failure(409, 43, "ring-ports - port", "Different profile name", "port-id"));
    // Bodies are read flat: the port wrapped under its node's name is refused, its own id too.
    EXPECT_EQ(request("DELETE", kPorts + "/port=port1", R"({"port":[{"port-id":"port1"}]})"),
              failure(500, 21, "ring-ports - port", "JSON - parsing error", "port"));
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", R"({"port":{"port-id":"port1","interface":"ge0/2"}})"),
              failure(500, 21, "ring-ports - port", "JSON - parsing error", "port"));
    EXPECT_EQ(ringPorts()[1], ge01);
    for (const Call& c : calls()) EXPECT_EQ(c.procedure, static_cast<unsigned long>(RPC_GET_RING_CONFIG));

    // The interface daemon refusing a name or an id, or failing.
    const Reply refusedName = failure(400, 131, "ring-ports - port", "Interface: Invalid interface", "",
                                      static_cast<int>(RPC_IFC_NOT_FOUND));
    sim().clearCalls();
    EXPECT_EQ(request("POST", kPorts + "/port=port0", R"({"interface":"ge9/9"})"), refusedName);
    EXPECT_EQ(calls(), (Calls{getConfig(0), getConfig(0)}));
    EXPECT_EQ(ringPorts()[0], 0);
    sim().onReply<rpcIfcResultName>(INTERFACE_PROG, RPC_INTERFACE_NAME_GET,
                                    [](rpcIfcResultName& r) { r.code = RPC_IFC_NOT_FOUND; });
    EXPECT_EQ(get(kPorts + "/port=port1"), refusedName);
    sim().clearFaults();
    sim().failCall(INTERFACE_PROG, RPC_INTERFACE_NAME_GET);
    EXPECT_EQ(get(kPorts), failure(500, 30, "ring-ports - port", "RPC call not successful"));
    sim().clearFaults();
    sim().failCall(ERPS_PROG, RPC_ERPS_CONFIGURE_RING_PORT_MONITOR);
    EXPECT_EQ(request("PATCH", kPorts + "/port=port1", R"({"interface":"ge0/2"})"),
              failure(500, 30, "ring-ports - port", "RPC call not successful"));
    EXPECT_EQ(ringPorts()[1], ge01);
}

// ---- the ring's instances ------------------------------------------------------------------------

TEST_F(ErpTest, InstanceReads) {
    {
        auto lock = sim().lock();
        Instance& one = *sim().state<nodesim::Erps>().instances.find({1u});
        one.dataVlans = {20, 10, 11, 12};
        one.apsLevel = 3;
    }
    const std::string one = instanceWhole(1, 100, "10-12,20", 3);
    const std::string two = instanceWhole(2, 200), three = instanceWhole(3, 100);
    const std::string at = kInstances + "/instance";
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kInstances, instanceList(one + "," + two + "," + three), indexWalk({1, 2, 3}) + wholeReads({1, 2, 3})},
        {at, instanceList(one + "," + two + "," + three), indexWalk({1, 2, 3}) + wholeReads({1, 2, 3})},
        {at + "=1,100", instanceList(one), wholeReads({1})},
        {at + "=1", instanceList(one), indexWalk({1, 2, 3}) + wholeReads({1})},
        {at + "=0,100", instanceList(one + "," + three), indexWalk({1, 2, 3}) + wholeReads({1, 3})},
        {at + "=1,100/ring-id", instanceList(R"({"ring-id":1})"), {getConfig(1)}},
        {at + "=1,100/aps-vlan", instanceList(R"({"aps-vlan":100})"), {getConfig(1)}},
        {at + "=1,100/vlan-ids", instanceList(R"({"vlan-ids":"10-12,20"})"), {getConfig(1)}},
        {at + "/aps-vlan", instanceList(R"({"aps-vlan":100},{"aps-vlan":200},{"aps-vlan":100})"),
         indexWalk({1, 2, 3}) + Calls{getConfig(1), getConfig(2), getConfig(3)}},
        {at + "=0,200/ring-id", instanceList(R"({"ring-id":2})"), indexWalk({1, 2, 3}) + Calls{getConfig(2)}},
        {at + "=1,100?fields=aps-level", instanceList(R"({"aps-level":3})"), {getConfig(1)}},
        {kInstances + "?fields=ring-id", instanceList(R"({"ring-id":1},{"ring-id":2},{"ring-id":3})"),
         indexWalk({1, 2, 3}) + Calls{getConfig(1), getConfig(2), getConfig(3)}},
        // aps-level is read through the whole entry or a query only.
        {at + "=1,100/aps-level", failure(400, 14, "instance", "URL has invalid file path"), {}},
        {at + "=1,100/profile", failure(400, 14, "instance", "URL has invalid file path"), {}},
        {kInstances + "/instances", failure(400, 14, "instances", "URL has invalid file path"), {}},
        // Instance 1 runs on APS VLAN 100: nothing of it can be read; its leaf tells why.
        {at + "=1,200", failure(404, 6503, "instance", "Error: Instance index does not exist."), wholeReads({1})},
        {at + "=1,200/aps-vlan", failure(400, 6502, "instance", "Error: Wrong instance vlan index."), {getConfig(1)}},
        {at + "=9,900/aps-vlan", failure(400, 6501, "instance", "Error: Invalid instance."), {getConfig(9)}},
        {at + "=0,300", failure(404, 6503, "instance", "Error: Instance index does not exist."), indexWalk({1, 2, 3})},
        // Keys beyond what the daemon takes, or no number at all.
        {at + "=256,100", failure(500, 17, "instance", "Invalid HTTP URL parameter", "ring-id"), {}},
        {at + "=1,4095", failure(500, 17, "instance", "Invalid HTTP URL parameter", "aps-vlan"), {}},
        {at + "=abc", failure(500, 17, "instances", "Invalid HTTP URL parameter"), {}},
        {at + "=abc/ring-id", failure(500, 17, "instances", "Invalid HTTP URL parameter"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // An instance listed by the walk but then not read fails the whole list, wherever it
    // stands; its leaf alone answers with the daemon's refusal.
    const auto secondReadOf2Fails = [] {
        auto reads = std::make_shared<int>(0);
        sim().onReply<rpcErpsRingS>(ERPS_PROG, RPC_GET_RING_CONFIG, [reads](rpcErpsRingS& r) {
            if (r.ring.instanceCount == 1 && r.ring.instances[0].instanceId == 2 && ++*reads >= 2)
                r.result = ERPS_ERROR;
        });
    };
    secondReadOf2Fails();
    EXPECT_EQ(get(kInstances), failure(404, 6503, "instance", "Error: Instance index does not exist."));
    sim().clearFaults();
    secondReadOf2Fails();
    EXPECT_EQ(get(kInstances + "?fields=ring-id"), failure(404, 6503, "instance", "Error: Instance index does not exist."));
    sim().clearFaults();
    // A walk over leaves answers as its last instance: one failing before it is left out.
    secondReadOf2Fails();
    EXPECT_EQ(get(kInstances + "/instance/ring-id"), instanceList(R"({"ring-id":1},{"ring-id":3})"));
    sim().clearFaults();
    // The daemon's list failing fails the walk.
    sim().failCall(ERPS_PROG, RPC_ERPS_GET_RING_INDEX);
    EXPECT_EQ(get(kInstances + "/instance/ring-id"), failure(404, 6503, "instance", "Error: Instance index does not exist."));
    sim().clearFaults();

    // A container walked over every instance.
    const std::string profile = R"({"profile-parameters":)" + kProfile + "}";
    sim().clearCalls();
    EXPECT_EQ(get(at + "/profile-parameters"), instanceList(profile + "," + profile + "," + profile));
    EXPECT_EQ(calls(), (indexWalk({1, 2, 3}) + Calls{getConfig(1), getConfig(2), getConfig(3)}));
    EXPECT_EQ(get(at + "=1,100/ports"), instanceList(R"({"ports":)" + kPorts0 + "}"));

    // None at all.
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.clear();
    }
    sim().clearCalls();
    EXPECT_EQ(get(kInstances), failure(404, 6503, "instance", "Error: Instance index does not exist."));
    EXPECT_EQ(calls(), Calls{ringIndex()});
    // The ring entry is still read: its leaves.
    EXPECT_EQ(get(kRing), ringEntry(kRingLeaves));
}

TEST_F(ErpTest, InstanceCreateAndDelete) {
    const std::string at = kInstances + "/instance=";
    const auto holds = [](unsigned id) {
        auto lock = sim().lock();
        return sim().state<nodesim::Erps>().instances.find({id}) != nullptr;
    };

    // DELETE names the instance by its ring id alone; it is not read first.
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", at + "3"), kDone);
    EXPECT_EQ(calls(), Calls{remove(3)});
    EXPECT_FALSE(holds(3));

    // A create with a VLAN list: the list follows the clearing one after a second, during
    // which other requests are answered.
    sim().clearCalls();
    const auto start = std::chrono::steady_clock::now();
    auto post = std::async(std::launch::async,
                           [&] { return request("POST", at + "5,500", R"({"vlan-ids":"10-12,20","aps-vlan":500})"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(get(at + "2,200/aps-vlan"), instanceList(R"({"aps-vlan":200})"));
    const auto answered = std::chrono::steady_clock::now();
    EXPECT_EQ(post.get(), kDone);
    EXPECT_LT(answered - start, std::chrono::milliseconds(900));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(calls(), (Calls{getConfig(5), create(5), rapsVlan(5, 500), protect(5, "4096"), getConfig(2),
                              protect(5, "10-12,20"), erpsOn(), instanceOn(5)}));
    const Instance five = held(5);
    EXPECT_EQ(five.rapsVlan, 500u);
    EXPECT_EQ(five.dataVlans, (std::vector<unsigned>{10, 11, 12, 20}));
    EXPECT_TRUE(five.enabled);

    // An instance of that ring id exists, on this APS VLAN or another: nothing is changed.
    for (const char* key : {"1,100", "1,300"}) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", at + key), failure(400, 6504, "instance", "Error: Instance already exist.")) << key;
        EXPECT_EQ(calls(), Calls{getConfig(1)}) << key;
    }

    // Bodies refused before any change.
    const struct {
        std::string body;
        Reply reply;
    } bodies[] = {
        {R"({"vlan-ids":5})",
         failure(500, 22, "instance", "LOGGING - JSON parsing: invalid data type (String) in", "vlan-ids")},
        {R"({"ring-id":7})", failure(409, 43, "instance", "Different profile name", "ring-id")},
        {R"({"aps-vlan":601})", failure(409, 43, "instance", "Different profile name", "aps-vlan")},
        {"[1]", failure(500, 21, "instance", "JSON - parsing error")},
        {R"({"vlan-ids":"8","ports":5})", failure(500, 21, "instance", "JSON - parsing error", "ports")},
    };
    for (const auto& c : bodies) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", at + "6,600", c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), Calls{getConfig(6)}) << c.body;
    }

    // A refused list undoes the create: only the new instance is deleted.
    sim().clearCalls();
    EXPECT_EQ(request("POST", at + "6,600", R"({"vlan-ids":"ten"})"),
              failure(400, 6506, "instance", "Error: Instance error.", "", ERPS_ERROR));
    EXPECT_EQ(calls(), (Calls{getConfig(6), create(6), rapsVlan(6, 600), protect(6, "4096"), protect(6, "ten"),
                              remove(6)}));
    EXPECT_FALSE(holds(6));
    EXPECT_TRUE(holds(1) && holds(2) && holds(5));

    // Without a body no list is sent.
    sim().clearCalls();
    EXPECT_EQ(request("POST", at + "6,600"), kDone);
    EXPECT_EQ(calls(), (Calls{getConfig(6), create(6), rapsVlan(6, 600), erpsOn(), instanceOn(6)}));

    // A fifth instance: the daemon's refusal is answered.
    sim().clearCalls();
    EXPECT_EQ(request("POST", at + "7,700"), failure(400, 6504, "instance", "Error: Instance already exist.", "", ERPS_ERROR));
    EXPECT_EQ(calls(), (Calls{getConfig(7), create(7)}));

    // Writes that do not name one instance whole change nothing.
    sim().clearCalls();
    const Reply noKey = failure(404, 6503, "instance", "Error: Instance index does not exist.");
    const Reply noKeyHere = failure(404, 6503, "instances", "Error: Instance index does not exist.");
    // A DELETE without the whole key reads no body: one would have named the instance.
    const Reply bodyRefused = failure(500, 21, "instance", "JSON - parsing error", "instance");
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } partial[] = {
        {"POST", at + "8", noKey},
        {"PATCH", at + "0,100", noKey},
        {"DELETE", at + "0,100", bodyRefused},
        {"DELETE", kInstances + "/instance", bodyRefused},
        {"DELETE", kInstances, noKeyHere},
        {"POST", kInstances, noKeyHere},
        {"PATCH", at + "1/profile-parameters", failure(404, 6503, "instance", "Error: Instance index does not exist.")},
    };
    for (const auto& c : partial) EXPECT_EQ(request(c.method, c.path, "{}"), c.reply) << c.method << " " << c.path;
    EXPECT_EQ(request("DELETE", at + "0,100"), noKey);
    EXPECT_EQ(request("DELETE", kInstances + "/instance"), noKey);
    EXPECT_EQ(calls(), Calls{});
}

// A DELETE acts on the instance its URL names and nothing else: not on one that runs on
// another APS VLAN, and not on the entry when the URL names one of its leaves.
TEST_F(ErpTest, InstanceDeleteActsOnTheNamedInstanceOnly) {
    const std::string at = kInstances + "/instance=";
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.find({3u})->dataVlans = {30, 31};
    }
    // Each instance as "id:APS VLAN:VLANs".
    const auto instances = [] {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const Instance& i : sim().state<nodesim::Erps>().instances) {
            std::string vlans;
            for (unsigned v : i.dataVlans) vlans += std::to_string(v) + " ";
            out.push_back(std::to_string(i.id) + ":" + std::to_string(i.rapsVlan) + ":" + vlans);
        }
        return out;
    };
    const std::vector<std::string> seeded = {"1:100:", "2:200:", "3:100:30 31 "};
    ASSERT_EQ(instances(), seeded);

    const auto leaf = [](const std::string& name) {
        return failure(501, 12, "instance", "HTTP method not supported", name);
    };
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } refused[] = {
        // Instance 3 runs on APS VLAN 100: read, and left alone.
        {at + "3,301", failure(400, 6502, "instance", "Error: Wrong instance vlan index."), {getConfig(3)}},
        {at + "3,4094", failure(400, 6502, "instance", "Error: Wrong instance vlan index."), {getConfig(3)}},
        // A leaf is no entry, whatever the key says; nothing is asked.
        {at + "3,100/vlan-ids", leaf("vlan-ids"), {}},
        {at + "3,100/aps-vlan", leaf("aps-vlan"), {}},
        {at + "3/ring-id", leaf("ring-id"), {}},
        {at + "3,301/vlan-ids", leaf("vlan-ids"), {}},
        {at + "3,100/vlan-ids?depth=1", leaf("vlan-ids"), {}},
        // Below a leaf, the leaf is named, whatever the key says.
        {at + "3,300/vlan-ids/x", leaf("vlan-ids"), {}},
        {at + "3,300/ring-id/x", leaf("ring-id"), {}},
        {at + "3,300/aps-vlan/x", leaf("aps-vlan"), {}},
        {at + "3,100/vlan-ids/x/y", leaf("vlan-ids"), {}},
        {kInstances + "/instance/vlan-ids", leaf("vlan-ids"), {}},
        // Whatever the URL writes below the instance, as it writes it.
        {at + "3,100//x", kEmptySegment, {}},
        {at + "3,100//vlan-ids", kEmptySegment, {}},
        {at + "3,100//", kEmptySegment, {}},
        {at + "3//", kEmptySegment, {}},
    };
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
        EXPECT_EQ(instances(), seeded) << c.path;
    }
    // The entry is still there, whole.
    EXPECT_EQ(get(at + "3,100"), instanceList(instanceWhole(3, 100, "30-31")));

    // Its own APS VLAN, or the ring id alone (not read first), deletes it.
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", at + "3,100"), kDone);
    EXPECT_EQ(calls(), (Calls{getConfig(3), remove(3)}));
    EXPECT_EQ(instances(), (std::vector<std::string>{"1:100:", "2:200:"}));
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", at + "2"), kDone);
    EXPECT_EQ(calls(), Calls{remove(2)});
    EXPECT_EQ(instances(), std::vector<std::string>{"1:100:"});

    // An instance the daemon does not hold is the daemon's to refuse, as without the APS VLAN;
    // a read that fails deletes nothing.
    sim().clearCalls();
    const Reply absent = failure(400, 6505, "instance", "Error: Instance not exist.", "", ERPS_ERROR);
    EXPECT_EQ(request("DELETE", at + "9"), absent);
    EXPECT_EQ(request("DELETE", at + "9,900"), absent);
    EXPECT_EQ(calls(), (Calls{remove(9), getConfig(9), remove(9)}));
    sim().clearCalls();
    sim().failCall(ERPS_PROG, RPC_GET_RING_CONFIG);
    EXPECT_EQ(request("DELETE", at + "1,100"), failure(500, 30, "instance", "RPC call not successful"));
    EXPECT_EQ(calls(), Calls{getConfig(1)});
    EXPECT_EQ(instances(), std::vector<std::string>{"1:100:"});
}

TEST_F(ErpTest, InstanceVlanList) {
    const std::string at = kInstances + "/instance=";
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.find({1u})->dataVlans = {30, 31};
    }
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
        std::vector<unsigned> after;
    } cases[] = {
        // Sent as the body gives it; other members are passed over.
        {R"({"vlan-ids":"40,41-42","description":"x"})", kDone,
         {getConfig(1), protect(1, "4096"), protect(1, "40,41-42"), instanceOn(1)}, {40, 41, 42}},
        // Without "vlan-ids" the list stays.
        {R"({"description":"x"})", kDone, {getConfig(1), instanceOn(1)}, {40, 41, 42}},
        {"", kDone, {getConfig(1), instanceOn(1)}, {40, 41, 42}},
        // The entry's containers are passed over too, but only when they are containers: one of
        // another type fails the body, and the list beside it is not sent.
        {R"({"vlan-ids":"40-42","profile-parameters":{"mode":"x"},"ports":{"port":[]}})", kDone,
         {getConfig(1), protect(1, "4096"), protect(1, "40-42"), instanceOn(1)}, {40, 41, 42}},
        {R"({"vlan-ids":"8","ports":"x","profile-parameters":[1]})",
         failure(500, 21, "instance", "JSON - parsing error", "profile-parameters"), {getConfig(1)}, {40, 41, 42}},
        {R"({"vlan-ids":"8","ports":[{"port-id":"port0"}]})", failure(500, 21, "instance", "JSON - parsing error", "ports"),
         {getConfig(1)}, {40, 41, 42}},
        {R"({"vlan-ids":"8","profile-parameters":null})",
         failure(500, 21, "instance", "JSON - parsing error", "profile-parameters"), {getConfig(1)}, {40, 41, 42}},
        {R"({"vlan-ids":5})",
         failure(500, 22, "instance", "LOGGING - JSON parsing: invalid data type (String) in", "vlan-ids"),
         {getConfig(1)}, {40, 41, 42}},
        // A refused list: the previous one is sent again.
        {R"({"vlan-ids":"x-y"})", failure(400, 6506, "instance", "Error: Instance error.", "", ERPS_ERROR),
         {getConfig(1), protect(1, "4096"), protect(1, "x-y"), protect(1, "4096"), protect(1, "40-42")},
         {40, 41, 42}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", at + "1,100/vlan-ids", c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
        EXPECT_EQ(held(1).dataVlans, c.after) << c.body;
    }

    // An instance missing, or on another APS VLAN.
    sim().clearCalls();
    for (const char* key : {"1,200", "9,900"})
        EXPECT_EQ(request("PATCH", at + key, R"({"vlan-ids":"5"})"),
                  failure(400, 6505, "instance", "Error: Instance not exist."))
            << key;
    EXPECT_EQ(calls(), (Calls{getConfig(1), getConfig(9)}));

    // 32 VLANs read whole and written back unchanged.
    std::vector<unsigned> many;
    std::string text;
    for (unsigned v = 1000; many.size() < 32; v += 2) {
        many.push_back(v);
        text += (text.empty() ? "" : ",") + std::to_string(v);
    }
    ASSERT_GT(text.size(), 100u);
    {
        auto lock = sim().lock();
        sim().state<nodesim::Erps>().instances.find({2u})->dataVlans = many;
    }
    const Reply read = get(at + "2,200/vlan-ids");
    EXPECT_EQ(read, instanceList(R"({"vlan-ids":")" + text + R"("})"));
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", at + "2,200", R"({"vlan-ids":")" + text + R"("})"), kDone);
    EXPECT_EQ(calls(), (Calls{getConfig(2), protect(2, "4096"), protect(2, text), instanceOn(2)}));
    EXPECT_EQ(held(2).dataVlans, many);

    // The instance enable failing after the change: answered, the change stays.
    sim().failCall(ERPS_PROG, RPC_ERPS_ENABLE_INSTANCE);
    EXPECT_EQ(request("PATCH", at + "1,100", R"({"vlan-ids":"7"})"),
              failure(500, 30, "instance", "RPC call not successful"));
    EXPECT_EQ(held(1).dataVlans, std::vector<unsigned>{7});
}

// ---- instance profile parameters -------------------------------------------------------------

Call mode(uint32_t id, uint32_t value) { return {ERPS_PROG, RPC_ERPS_CONFIGURE_MODE, xdrWords({id, value})}; }
Call timer(uint32_t id, uint32_t type, uint32_t value) {
    return {ERPS_PROG, RPC_ERPS_CONFIGURE_RING_TIMER, xdrWords({id, type, value})};
}

class ErpProfileTest : public ErpTest {
protected:
    void SetUp() override {
        ErpTest::SetUp();
        auto lock = sim().lock();
        auto& instances = sim().state<nodesim::Erps>().instances;
        // Timers in any slot order; slot 3 carries a type that is no timer.
        instances.find({1u})->timers = {nodesim::erps::Timer{ERPS_TIMER_GUARD, 5},
                                         nodesim::erps::Timer{ERPS_TIMER_WAIT_TO_RESTORE, 300},
                                         nodesim::erps::Timer{ERPS_TIMER_HOLD_OFF, 0}, nodesim::erps::Timer{3, 9}};
        // No wait-to-restore slot, and a mode value outside the table.
        Instance& two = *instances.find({2u});
        two.timers = {nodesim::erps::Timer{ERPS_TIMER_HOLD_OFF, 7}, nodesim::erps::Timer{ERPS_TIMER_GUARD, 8},
                      nodesim::erps::Timer{3, 1}, nodesim::erps::Timer{3, 2}};
        two.revertMode = 7;
    }
    static Reply profileOf(const std::string& value) {
        return instanceList(R"({"profile-parameters":)" + value + "}");
    }
};

const std::string kProfile1 = R"({"mode":"revertive","timers":{"guard":5,"wtr":300,"hold-off":0}})";

TEST_F(ErpProfileTest, Reads) {
    const std::string at = kInstances + "/instance=1,100/profile-parameters";
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {at, profileOf(kProfile1), {getConfig(1)}},
        {at + "/mode", profileOf(R"({"mode":"revertive"})"), {getConfig(1)}},
        {at + "/timers", profileOf(R"({"timers":{"guard":5,"wtr":300,"hold-off":0}})"), {getConfig(1)}},
        {at + "/timers/wtr", profileOf(R"({"timers":{"wtr":300}})"), {getConfig(1)}},
        {at + "/timers/hold%2Doff", profileOf(R"({"timers":{"hold-off":0}})"), {getConfig(1)}},
        {at + "/timers/holdoff", profileOf("{}"), {getConfig(1)}},
        // A timer name that does not decode names no timer, never every one.
        {at + "/timers/w%ffr", failure(500, 17, "HX Main", "Invalid HTTP URL parameter"), {}},
        {at + "/timers/%ff", failure(500, 17, "HX Main", "Invalid HTTP URL parameter"), {}},
        {at + "/timers/wtr%ff", failure(500, 17, "HX Main", "Invalid HTTP URL parameter"), {}},
        {at + "?fields=mode", profileOf(R"({"mode":"revertive"})"), {getConfig(1)}},
        {at + "?fields=guard", profileOf("{}"), {getConfig(1)}},
        {at + "?fields=timers", profileOf(R"({"timers":{"guard":5,"wtr":300,"hold-off":0}})"), {getConfig(1)}},
        // Each token under "timers" adds the member once.
        {at + "/timers?fields=guard;wtr", profileOf(R"({"timers":{"guard":5},"timers":{"wtr":300}})"),
         {getConfig(1)}},
        {at + "?depth=1", failure(500, 13, "instance - profile-parameters", "Invalid HTTP URL query filter"),
         {getConfig(1)}},
        // A timer the daemon does not report reads -1; an unknown mode value non-revertive.
        {kInstances + "/instance=2,200/profile-parameters",
         profileOf(R"({"mode":"non-revertive","timers":{"guard":8,"wtr":-1,"hold-off":7}})"), {getConfig(2)}},
        {kInstances + "/instance=1,200/profile-parameters",
         failure(400, 6502, "instance - profile-parameters", "Error: Wrong instance vlan index."), {getConfig(1)}},
        {kInstances + "/instance=9,900/profile-parameters",
         failure(400, 6501, "instance - profile-parameters", "Error: Invalid instance."), {getConfig(9)}},
        {kRings + "/ring=ring2/instances/instance=1,100/profile-parameters",
         failure(404, 6500, "instances", "Error: Ring does not exist."), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // The whole entry carries it.
    EXPECT_EQ(get(kInstances + "/instance=1,100"),
              instanceList(instanceLeaves(1, 100).substr(0, instanceLeaves(1, 100).size() - 1) +
                           R"(,"profile-parameters":)" + kProfile1 + R"(,"ports":)" + kPorts0 + "}"));
}

TEST_F(ErpProfileTest, Writes) {
    const auto at = [](const std::string& key) { return kInstances + "/instance=" + key + "/profile-parameters"; };
    const std::string one = at("1,100");
    const auto timersOf = [](unsigned id) {
        std::vector<std::pair<int, int>> out;
        for (const auto& t : held(id).timers) out.emplace_back(t.type, t.value);
        return out;
    };
    const std::vector<std::pair<int, int>> timers1 = {{1, 5}, {2, 300}, {0, 0}, {3, 9}};
    const std::string module = "instance - profile-parameters";
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        int modeAfter;
        std::vector<std::pair<int, int>> timersAfter;  // of the instance the path names
    } cases[] = {
        // The mode and every reported timer, in order, then the instance enabled.
        {"PATCH", one, R"({"wtr":120})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 120), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 5}, {2, 120}, {0, 0}, {3, 9}}},
        {"PATCH", one, "", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 0), instanceOn(1)}, 0, timers1},
        // A negative timer is not sent: the -1 a GET shows changes nothing.
        {"PATCH", one, R"({"mode":"non-revertive","guard":-1,"hold-off":2})", kDone,
         {getConfig(1), mode(1, 1), timer(1, 2, 300), timer(1, 0, 2), instanceOn(1)}, 1,
         {{1, 5}, {2, 300}, {0, 2}, {3, 9}}},
        // A timer the daemon does not report is not sent back.
        {"PATCH", at("2,200"), R"({"guard":1})", kDone, {getConfig(2), mode(2, 1), timer(2, 1, 1), timer(2, 0, 7),
                                                          instanceOn(2)}, 1, {{0, 7}, {1, 1}, {3, 1}, {3, 2}}},
        // A refused timer stops the sequence: what was sent stays, no enable.
        {"PATCH", at("2,200"), R"({"wtr":60,"guard":3})",
         failure(400, 6511, module, "Error: Instance timer error.", "", ERPS_ERROR),
         {getConfig(2), mode(2, 1), timer(2, 1, 3), timer(2, 2, 60)}, 1, {{0, 7}, {1, 3}, {3, 1}, {3, 2}}},
        // The timers nested as a GET shows them, so that what was read can be written back.
        {"PATCH", one, R"({"mode":"revertive","timers":{"guard":5,"wtr":100,"hold-off":0}})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 100), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 5}, {2, 100}, {0, 0}, {3, 9}}},
        {"PATCH", one, R"({"timers":{"hold-off":4}})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 4), instanceOn(1)}, 0,
         {{1, 5}, {2, 300}, {0, 4}, {3, 9}}},
        // Flat and nested together: each timer given one way.
        {"PATCH", one, R"({"guard":6,"timers":{"wtr":7}})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 6), timer(1, 2, 7), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 6}, {2, 7}, {0, 0}, {3, 9}}},
        // Refused before anything is sent.
        {"PATCH", one, "{}", failure(500, 21, module, "JSON - parsing error"), {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"timers":{}})", failure(500, 21, module, "JSON - parsing error"), {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"wtr":1,"timers":{"wtr":2}})", failure(500, 21, module, "JSON - parsing error", "wtr"),
         {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"timers":"x","wtr":301})", failure(500, 21, module, "JSON - parsing error", "timers"),
         {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"mode":"revertive","timers":[5,300,0]})",
         failure(500, 21, module, "JSON - parsing error", "timers"), {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"wtr":1,"timers":{"guard":"5"}})",
         failure(500, 23, module, "LOGGING - JSON parsing: invalid data type (int) in", "guard"), {getConfig(1)}, 0,
         timers1},
        {"PATCH", one, R"({"mode":"fast"})", failure(400, 6510, module, "Error: Instance mode error.", "mode"),
         {getConfig(1)}, 0, timers1},
        {"PATCH", one, R"({"mode":1})",
         failure(500, 22, module, "LOGGING - JSON parsing: invalid data type (String) in", "mode"), {getConfig(1)},
         0, timers1},
        // A wrongly typed member fails beside one taken.
        {"PATCH", one, R"({"guard":3,"wtr":"x"})",
         failure(500, 23, module, "LOGGING - JSON parsing: invalid data type (int) in", "wtr"), {getConfig(1)}, 0,
         timers1},
        {"PATCH", one, R"({"hold-off":4294967296})",
         failure(500, 32, module, "LOGGING - JSON parsing: value is out of range!", "hold-off"), {getConfig(1)}, 0,
         timers1},
        {"PATCH", one, R"({"wtr":1,"ring-id":2})", failure(409, 43, module, "Different profile name", "ring-id"),
         {getConfig(1)}, 0, timers1},
        {"PATCH", at("1,200"), R"({"wtr":1})",
         failure(400, 6502, module, "Error: Wrong instance vlan index."), {getConfig(1)}, 0, timers1},
        {"PATCH", kRings + "/ring=ring2/instances/instance=1,100/profile-parameters", R"({"wtr":1})",
         failure(404, 6500, "instances", "Error: Ring does not exist."), {}, 0, timers1},
        {"POST", one, R"({"wtr":1})", failure(501, 12, module, "HTTP method not supported"), {}, 0, timers1},
        {"DELETE", one, "", failure(501, 12, module, "HTTP method not supported"), {}, 0, timers1},
        {"DELETE", one + "/timers/wtr", "", failure(501, 12, module, "HTTP method not supported"), {}, 0, timers1},
        // A name below the container is one of its nodes, whole; anything else writes nothing.
        {"PATCH", one + "/timers/wtr", R"({"wtr":120})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 120), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 5}, {2, 120}, {0, 0}, {3, 9}}},
        {"PATCH", one + "/timers", R"({"timers":{"hold-off":4}})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 4), instanceOn(1)}, 0,
         {{1, 5}, {2, 300}, {0, 4}, {3, 9}}},
        {"PATCH", one + "/_timers", R"({"wtr":120})", failure(400, 14, module, "URL has invalid file path"), {}, 0,
         timers1},
        {"PATCH", one + "/timersx", R"({"wtr":120})", failure(400, 14, module, "URL has invalid file path"), {}, 0,
         timers1},
        {"PATCH", one + "/timers=x", R"({"wtr":120})", failure(400, 14, module, "URL has invalid file path"), {}, 0,
         timers1},
        {"PATCH", one + "/timers/zz", R"({"wtr":120})", failure(400, 14, module, "URL has invalid file path"), {}, 0,
         timers1},
        {"PATCH", one + "/timers/wtr/x", R"({"wtr":120})", failure(400, 14, module, "URL has invalid file path"), {},
         0, timers1},
        // A trailing "/" after a node keeps its reading.
        {"PATCH", one + "/timers/wtr/", R"({"wtr":120})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 120), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 5}, {2, 120}, {0, 0}, {3, 9}}},
        {"PATCH", one + "/timers/guard/", R"({"guard":630})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 630), timer(1, 2, 300), timer(1, 0, 0), instanceOn(1)}, 0,
         {{1, 630}, {2, 300}, {0, 0}, {3, 9}}},
        {"PATCH", one + "/timers/hold-off/", R"({"hold-off":4})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 4), instanceOn(1)}, 0,
         {{1, 5}, {2, 300}, {0, 4}, {3, 9}}},
        {"PATCH", one + "/timers/", R"({"timers":{"hold-off":4}})", kDone,
         {getConfig(1), mode(1, 0), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 4), instanceOn(1)}, 0,
         {{1, 5}, {2, 300}, {0, 4}, {3, 9}}},
        {"PATCH", one + "/mode/", R"({"mode":"non-revertive"})", kDone,
         {getConfig(1), mode(1, 1), timer(1, 1, 5), timer(1, 2, 300), timer(1, 0, 0), instanceOn(1)}, 1, timers1},
        {"PATCH", one + "/timers/guard//", R"({"guard":630})", kEmptySegment, {}, 0, timers1},
        {"PATCH", kInstances + "/instance=1,100/vlan-ids/x", R"({"vlan-ids":"102"})",
         failure(400, 14, "instance", "URL has invalid file path"), {}, 0, timers1},
    };
    for (const auto& c : cases) {
        SetUp();
        const unsigned id = c.path.find("instance=2,") != std::string::npos ? 2 : 1;
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.body;
        EXPECT_EQ(held(id).revertMode, id == 2 && c.calls.size() <= 1 ? 7 : c.modeAfter) << c.body;
        EXPECT_EQ(timersOf(id), c.timersAfter) << c.body;
    }

    // The instance enable failing after the change: answered, the change stays.
    SetUp();
    sim().failCall(ERPS_PROG, RPC_ERPS_ENABLE_INSTANCE);
    EXPECT_EQ(request("PATCH", one, R"({"wtr":9})"), failure(500, 30, module, "RPC call not successful"));
    EXPECT_EQ(timersOf(1)[1], (std::pair<int, int>{2, 9}));
    sim().clearFaults();
    sim().onReply<rpcErpsResult>(ERPS_PROG, RPC_ERPS_ENABLE_INSTANCE, [](rpcErpsResult& r) { r = ERPS_ERROR; });
    EXPECT_EQ(request("PATCH", one, R"({"wtr":8})"),
              failure(400, 6506, module, "Error: Instance error.", "", ERPS_ERROR));
    EXPECT_EQ(timersOf(1)[1], (std::pair<int, int>{2, 8}));
}

// ---- instance ports ----------------------------------------------------------------------

Call portRole(uint32_t id, uint32_t role, uint32_t port, uint32_t mep, uint32_t ma) {
    return {ERPS_PROG, RPC_ERPS_CONFIGURE_PORT_ROLE, xdrWords({id, role, port, mep, ma})};
}
const Call kMepList{CFM_PROG, RPC_CFM_GET_MEP_CONFIGURATION, xdrWords({0, 0})};

class ErpPortsTest : public ErpTest {
protected:
    void SetUp() override {
        ErpTest::SetUp();
        auto lock = sim().lock();
        // MEP 10 in MA 3; MEP 20 with no MA.
        auto& cfm = sim().state<nodesim::Cfm>();
        cfm.meps.clear();
        for (const auto& [mep, meg] : {std::pair<unsigned, unsigned>{10, 3}, {20, 0}}) {
            nodesim::cfm::Mep m;
            m.mepId = mep;
            m.megIndex = meg;
            cfm.meps.push_back(m);
        }
        // Port 0 an owner watched by MEP 10, port 1 a role outside the table with MEP 20.
        sim().state<nodesim::Erps>().instances.find({1u})->portRoles = {nodesim::erps::PortRole{1, 10, 3},
                                                                          nodesim::erps::PortRole{6, 20, 0}};
    }
    static Calls cfmCalls() { return e2e::callsTo(sim(), {CFM_PROG}); }
    static std::vector<std::vector<int>> rolesOf(unsigned id) {
        std::vector<std::vector<int>> out;
        for (const auto& p : held(id).portRoles) out.push_back({p.role, p.mepId, p.megIndex});
        return out;
    }
    static Reply portsOf(const std::string& ports) { return instanceList(R"({"ports":{"port":[)" + ports + "]}}"); }
};

const std::string kPort0 = R"({"port-id":"port0","rpl-port-role":"owner","Linked-MepId":10})";
const std::string kPort1 = R"({"port-id":"port1","rpl-port-role":"","Linked-MepId":20})";

TEST_F(ErpPortsTest, Reads) {
    const std::string at = kInstances + "/instance=1,100/ports";
    const std::string module = "instance - ports";
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {at, portsOf(kPort0 + "," + kPort1), {getConfig(1)}},
        {at + "/port", portsOf(kPort0 + "," + kPort1), {getConfig(1)}},
        {at + "/port=port1", portsOf(kPort1), {getConfig(1)}},
        {at + "/port=port%31/Linked-MepId", portsOf(R"({"Linked-MepId":20})"), {getConfig(1)}},
        {at + "/port=port0?fields=rpl-port-role", portsOf(R"({"rpl-port-role":"owner"})"), {getConfig(1)}},
        {at + "/port?fields=port-id", portsOf(R"({"port-id":"port0"},{"port-id":"port1"})"), {getConfig(1)}},
        {at + "/port=port9", failure(404, 6507, module, "Error: Ring port not exist."), {}},
        {at + "/ports", failure(400, 14, module, "URL has invalid file path"), {}},
        {kInstances + "/instance=1,200/ports", failure(400, 6502, module, "Error: Wrong instance vlan index."),
         {getConfig(1)}},
        {kInstances + "/instance=9,900/ports/port=port0", failure(400, 6501, module, "Error: Invalid instance."),
         {getConfig(9)}},
        {kRings + "/ring=ring2/instances/instance=1,100/ports", failure(404, 6500, "instances", "Error: Ring does not exist."),
         {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // Walked over the instances whose APS VLAN is 100.
    EXPECT_EQ(get(kInstances + "/instance=0,100/ports/port=port0"),
              instanceList(R"({"ports":{"port":[)" + kPort0 + R"(]}},{"ports":{"port":[{"port-id":"port0",)"
                           R"("rpl-port-role":"normal","Linked-MepId":0}]}})"));
}

TEST_F(ErpPortsTest, Writes) {
    const std::string at = kInstances + "/instance=1,100/ports/port=";
    const std::string module = "instance - ports";
    const std::vector<std::vector<int>> before = {{1, 10, 3}, {6, 20, 0}};
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        Calls cfm;
        std::vector<std::vector<int>> after;
    } cases[] = {
        // The role alone: the port's current MEP with its MA index, then the instance enabled.
        {"PATCH", at + "port0", R"({"rpl-port-role":"next-neighbour"})", kDone,
         {getConfig(1), portRole(1, 3, 0, 10, 3), instanceOn(1)}, {kMepList}, {{3, 10, 3}, {6, 20, 0}}},
        {"PATCH", at + "port1", R"({"rpl-port-role":"neighbour","Linked-MepId":10,"port-id":"port1"})", kDone,
         {getConfig(1), portRole(1, 2, 1, 10, 3), instanceOn(1)}, {kMepList}, {{1, 10, 3}, {2, 10, 3}}},
        // A MEP the CFM daemon lacks, or one without an MA: nothing written.
        {"PATCH", at + "port1", R"({"Linked-MepId":77})", failure(400, 6605, module, "Error: Invalid MA."),
         {getConfig(1)}, {kMepList}, before},
        {"PATCH", at + "port1", R"({"rpl-port-role":"owner"})", failure(400, 6605, module, "Error: Invalid MA."),
         {getConfig(1)}, {kMepList}, before},
        // Refused before any write.
        {"PATCH", at + "port0", R"({"rpl-port-role":"boss"})",
         failure(400, 6512, module, "Error: Instance port role error.", "rpl-port-role"), {getConfig(1)}, {}, before},
        {"PATCH", at + "port0", R"({"rpl-port-role":1,"Linked-MepId":10})",
         failure(500, 22, module, "LOGGING - JSON parsing: invalid data type (String) in", "rpl-port-role"),
         {getConfig(1)}, {}, before},
        {"PATCH", at + "port0", "{}", failure(500, 21, module, "JSON - parsing error"), {getConfig(1)}, {}, before},
        {"PATCH", at + "port0", R"({"port-id":"port1","rpl-port-role":"owner"})",
         failure(409, 43, module, "Different profile name", "port-id"), {getConfig(1)}, {}, before},
        {"PATCH", kInstances + "/instance=1,200/ports/port=port0", R"({"rpl-port-role":"owner"})",
         failure(400, 6502, module, "Error: Wrong instance vlan index."), {getConfig(1)}, {}, before},
        {"PATCH", kInstances + "/instance=9,900/ports/port=port0", R"({"rpl-port-role":"owner"})",
         failure(404, 6507, module, "Error: Ring port not exist."), {getConfig(9)}, {}, before},
        {"PATCH", at + "port9", R"({"rpl-port-role":"owner"})", failure(404, 6507, module, "Error: Ring port not exist."),
         {}, {}, before},
        {"PATCH", kRings + "/ring=ring2/instances/instance=1,100/ports/port=port0", R"({"rpl-port-role":"owner"})",
         failure(404, 6500, "instances", "Error: Ring does not exist."), {}, {}, before},
        // DELETE resets a port: role normal, MEP 4096, MA 0.
        {"DELETE", at + "port0", "", kDone, {getConfig(1), portRole(1, 0, 0, 4096, 0), instanceOn(1)}, {},
         {{0, 0, 0}, {6, 20, 0}}},
        {"DELETE", at + "port1", "", kDone, {getConfig(1), portRole(1, 0, 1, 4096, 0), instanceOn(1)}, {},
         {{1, 10, 3}, {0, 0, 0}}},
        {"DELETE", at + "port9", "", failure(404, 6507, module, "Error: Ring port not exist."), {}, {}, before},
        {"DELETE", kInstances + "/instance=1,200/ports/port=port0", "",
         failure(400, 6502, module, "Error: Wrong instance vlan index."), {getConfig(1)}, {}, before},
        {"DELETE", kInstances + "/instance=1,100/ports", "",
         failure(404, 6509, module, "Error: Ring port index does not exist."), {}, {}, before},
        {"DELETE", kInstances + "/instance=1,100/ports", "{}", failure(500, 21, module, "JSON - parsing error", "port"),
         {}, {}, before},
        {"DELETE", kInstances + "/instance=1,100/ports/port", R"({"port-id":"port0"})",
         failure(500, 21, module, "JSON - parsing error", "port"), {}, {}, before},
        // A leaf of a port is no port: its role stays.
        {"DELETE", at + "port0/rpl-port-role", "",
         failure(501, 12, module, "HTTP method not supported", "rpl-port-role"), {}, {}, before},
        {"DELETE", at + "port1/Linked-MepId", "", failure(501, 12, module, "HTTP method not supported", "Linked-MepId"),
         {}, {}, before},
        {"DELETE", at + "port0//rpl-port-role", "", kEmptySegment, {}, {}, before},
        {"DELETE", at + "port0/_x", "", failure(501, 12, module, "HTTP method not supported", "_x"), {}, {}, before},
        {"DELETE", at + "port0/x=1", "", failure(501, 12, module, "HTTP method not supported", "x=1"), {}, {}, before},
        // The ports always exist: POST finds them, or answers as its read.
        {"POST", at + "port0", R"({"rpl-port-role":"owner"})",
         failure(400, 6508, module, "Error: Ring port already exist."), {getConfig(1)}, {}, before},
        {"POST", kInstances + "/instance=9,900/ports/port=port0", R"({"rpl-port-role":"owner"})",
         failure(400, 6501, module, "Error: Invalid instance."), {getConfig(9)}, {}, before},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(cfmCalls(), c.cfm) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(rolesOf(1), c.after) << c.method << " " << c.path << " " << c.body;
    }

    // The CFM daemon refusing its MEP list.
    SetUp();
    sim().onReply<rpcMepConfigurationS>(CFM_PROG, RPC_CFM_GET_MEP_CONFIGURATION,
                                        [](rpcMepConfigurationS& r) { r.result = CFM_ERROR; });
    EXPECT_EQ(request("PATCH", at + "port0", R"({"rpl-port-role":"owner"})"),
              failure(400, 6620, module, "Error: Invalid MEP.", "", CFM_ERROR));
    EXPECT_EQ(calls(), Calls{getConfig(1)});
    EXPECT_EQ(rolesOf(1), before);

    // A count beyond the entries the reply holds: only those are searched.
    SetUp();
    sim().onReply<rpcMepConfigurationS>(CFM_PROG, RPC_CFM_GET_MEP_CONFIGURATION,
                                        [](rpcMepConfigurationS& r) { r.config.count = 100000; });
    EXPECT_EQ(request("PATCH", at + "port0", R"({"Linked-MepId":77})"), failure(400, 6605, module, "Error: Invalid MA."));
    EXPECT_EQ(request("PATCH", at + "port1", R"({"Linked-MepId":10})"), kDone);
    EXPECT_EQ(rolesOf(1)[1], (std::vector<int>{0, 10, 3}));

    // The instance enable refused after the change: answered, the change stays.
    SetUp();
    sim().onReply<rpcErpsResult>(ERPS_PROG, RPC_ERPS_ENABLE_INSTANCE, [](rpcErpsResult& r) { r = ERPS_ERROR; });
    EXPECT_EQ(request("PATCH", at + "port0", R"({"rpl-port-role":"neighbour"})"),
              failure(400, 6506, module, "Error: Instance error.", "", ERPS_ERROR));
    EXPECT_EQ(rolesOf(1)[0], (std::vector<int>{2, 10, 3}));
}

// MEP walks of ietf-cfm and port writes of ietf-erp read the CFM daemon's MEP list at once;
// every reply is its own request's.
TEST_F(ErpPortsTest, CfmReadsFromBothModules) {
    const Reply walk = request("GET", "ietf-cfm:dot1agCfmMep", "", e2e::kData);
    ASSERT_EQ(walk.status, 200);
    ASSERT_NE(walk.body.find(R"("dot1agCfmMepIdentifier": 10,)"), std::string::npos);
    const std::string mepEntries = walk.body;
    std::vector<std::future<bool>> runs;
    for (int t = 0; t < 4; ++t) {
        runs.push_back(std::async(std::launch::async, [t, mepEntries] {
            for (int i = 0; i < 15; ++i) {
                if (t % 2 == 0) {
                    const Reply r =
                        request("GET", "ietf-cfm:dot1agCfmMep", "", e2e::kData);
                    if (r.body != mepEntries) return false;
                } else {
                    const std::string role = i % 2 == 0 ? "owner" : "neighbour";
                    const Reply r = request("PATCH", kInstances + "/instance=1,100/ports/port=port0",
                                            R"({"rpl-port-role":")" + role + R"("})");
                    if (!(r == kDone)) return false;
                }
            }
            return true;
        }));
    }
    for (auto& run : runs) EXPECT_TRUE(run.get());
    EXPECT_EQ(rolesOf(1)[0][1], 10);
    EXPECT_EQ(rolesOf(1)[0][2], 3);
}

}  // namespace
