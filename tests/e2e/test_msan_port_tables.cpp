// The port tables of VELMARON-MSAN-MIB end to end (storm control, usage type, shaping and
// policing), against the stand-in interface, storm control and QoS daemons on a node that mixes
// interface types: what each request answers, which daemon calls it made with what, and what
// the daemons hold afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "interface.h"
#include "progs/interface_combo_state.h"
#include "progs/qos_port_state.h"
#include "progs/stormcontrol_state.h"
#include "qos.h"
#include "restconf_client.h"
#include "sim.h"
#include "stormcontrol.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kStorms = kMib + "msanPortStormControlTable";
const std::string kStorm = kStorms + "/msanPortStormControlEntry";
const std::string kPorts = kMib + "msanPortTable";
const std::string kPort = kPorts + "/msanPortEntry";
const std::string kQosTable = kMib + "msanQosPortTable";
const std::string kQos = kQosTable + "/msanQosPortEntry";

// The node: an Ethernet port of each kind, a GPON OLT port, two ONUs, an out-of-band port and a
// link aggregation group, with ids 1 to 7 in list order.
nodesim::Interface interface(const std::string& slot, unsigned port, unsigned subPort, unsigned id, int type) {
    nodesim::Interface i;
    i.slot = slot;
    i.port = port;
    i.subPort = subPort;
    i.id = id;
    i.type = type;
    return i;
}
const std::vector<nodesim::Interface> kMixedNode = {
    interface("ge0", 1, 0, 1, RPC_IFC_TYPE_ETHERNET),   interface("ge0", 2, 0, 2, RPC_IFC_TYPE_ETHERNET_2),
    interface("gpon0", 1, 0, 3, RPC_IFC_TYPE_GPON_OLT), interface("gpon0", 1, 1, 4, RPC_IFC_TYPE_ONU),
    interface("gpon0", 1, 2, 5, RPC_IFC_TYPE_ONU),      interface("eth0", 1, 0, 6, RPC_IFC_TYPE_ETHERNET_OTHER),
    interface("lag0", 1, 0, 7, RPC_IFC_TYPE_LAG),
};
// Every position of the interface walk over that node, the end included.
const Calls kWalk = {"next 0", "next 1", "next 2", "next 3", "next 4", "next 5", "next 6", "next 7"};

// The walk's calls with `reads` after the position that delivered each interface.
Calls walkWith(const std::vector<std::pair<unsigned, Calls>>& reads) {
    Calls out;
    for (unsigned position = 0; position <= 7; ++position) {
        out.push_back("next " + std::to_string(position));
        for (const auto& r : reads)
            if (r.first == position) out.insert(out.end(), r.second.begin(), r.second.end());
    }
    return out;
}

Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", name, entry, entries);
}
Reply storms(const std::vector<std::string>& entries) {
    return table("msanPortStormControlTable", "msanPortStormControlEntry", entries);
}
Reply ports(const std::vector<std::string>& entries) { return table("msanPortTable", "msanPortEntry", entries); }
Reply qosEntries(const std::vector<std::string>& entries) {
    return table("msanQosPortTable", "msanQosPortEntry", entries);
}

std::string storm(const std::string& name, bool bOn, unsigned bRate, bool mOn, unsigned mRate, bool uOn,
                  unsigned uRate) {
    auto mode = [](bool on) { return on ? std::string("\"enable\"") : std::string("\"disable\""); };
    return R"({"ifIndex":")" + name + R"(","msanPortBroadcastControlMode":)" + mode(bOn) +
           R"(,"msanPortBroadcastControlThreshold":)" + std::to_string(bRate) +
           R"(,"msanPortMulticastControlMode":)" + mode(mOn) + R"(,"msanPortMulticastControlThreshold":)" +
           std::to_string(mRate) + R"(,"msanPortUnicastControlMode":)" + mode(uOn) +
           R"(,"msanPortUnicastControlThreshold":)" + std::to_string(uRate) + "}";
}
std::string port(const std::string& name, int usageType) {
    return R"({"ifName":")" + name + R"(","msanPortUsageType":)" + std::to_string(usageType) + "}";
}
std::string qos(const std::string& name, int direction, unsigned rate, unsigned burst, unsigned dropped) {
    return R"({"msanQosPortIfName":")" + name + R"(","msanQosPortDirection":)" + std::to_string(direction) +
           R"(,"msanQosPortPeakDataRate":)" + std::to_string(rate) + R"(,"msanQosPortPeakBurstSize":)" +
           std::to_string(burst) + R"(,"msanQosPortPeakDroppedFrames":)" + std::to_string(dropped) + "}";
}

const e2e::Refusal stormError{"Port Storm Control", "; "};
const e2e::Refusal portError{"Port", "; "};
const e2e::Refusal qosError{"QoS Port", "; "};
const e2e::Refusal bllError{"BLL interfaces", "; "};
const Reply kUnknownInterface = bllError(400, 132, RPC_IFC_NOT_FOUND, "Error getting interface data. 'Interface'");
const Reply kNoInterface = bllError(400, 136, 0, "No interface specified 'Interface'");

class PortTablesTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            sim().node().interfaces = kMixedNode;
            auto& s = sim().state<nodesim::StormControl>();
            s.ports[1] = {{{true, 100}, {false, 2500}, {true, 3000000000u}}};
            s.ports[4] = {{{false, 10}, {true, 20}, {false, 30}}};
            s.ports[7] = {{{false, 0}, {true, 64}, {false, 0}}};
            sim().state<nodesim::InterfaceCombo>().ports[2] = {2, true};
            auto& q = sim().state<nodesim::QosPorts>();
            q.ports[4].shaping = {1000, 64};
            q.ports[4].policing = {500, 32};
            q.ports[4].upstreamDropped = 7;
            q.ports[4].downstreamDropped = 9;
            q.ports[5].shaping = {2000, 128};
            q.ports[5].policing = {4000000000u, 16};
            q.ports[5].upstreamDropped = 3000000000u;
            seed = sim().snapshot();
        }
        sim().clearFaults();
        logIn(kPort + "=ge0%2F1");
    }

    static void restoreSeed() {
        auto lock = sim().lock();
        sim().restore(seed);
    }

    // The interface, storm control and QoS daemons' calls, in order, with their arguments.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls()) {
            const std::string p = std::to_string(c.procedure);
            if (c.program == INTERFACE_PROG) {
                if (c.procedure == RPC_INTERFACE_ID_GET) {
                    out.push_back("id " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)));
                } else if (c.procedure == RPC_INTERFACE_LIST_ITERATE) {
                    out.push_back("next " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                } else if (c.procedure == RPC_INTERFACE_COMBO_MODE_GET) {
                    out.push_back("combo? " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                } else if (c.procedure == RPC_INTERFACE_COMBO_MODE_SET) {
                    auto a = c.decode<rpc_interface_combo_mode_set_1_argument>(
                        (xdrproc_t)xdr_rpc_interface_combo_mode_set_1_argument);
                    out.push_back("combo " + std::to_string(a->arg1) + " " + std::to_string(a->arg2));
                } else {
                    out.push_back("interface " + p);
                }
            } else if (c.program == STORMCONTROL_PROG) {
                if (c.procedure == RPC_STORM_GET_STATE) {
                    out.push_back("state " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                } else if (c.procedure == RPC_STORM_ENABLE) {
                    auto a = c.decode<rpc_storm_enable_1_argument>((xdrproc_t)xdr_rpc_storm_enable_1_argument);
                    out.push_back("enable " + std::to_string(a->arg1) + " " + std::to_string(a->arg2) + " " +
                                  std::to_string(a->arg3));
                } else if (c.procedure == RPC_STORM_SET_RATE) {
                    auto a = c.decode<rpc_storm_set_rate_1_argument>((xdrproc_t)xdr_rpc_storm_set_rate_1_argument);
                    out.push_back("rate " + std::to_string(a->arg1) + " " + std::to_string(a->arg2) + " " +
                                  std::to_string(a->arg3));
                } else {
                    out.push_back("storm " + p);
                }
            } else if (c.program == QOS_PROG) {
                if (c.procedure == RPC_TRAFFIC_POLICE_GET || c.procedure == RPC_TRAFFIC_SHAPE_GET ||
                    c.procedure == RPC_QOSPROFILE_PORT_STATISTICS_GET) {
                    const char* what = c.procedure == RPC_TRAFFIC_POLICE_GET  ? "police? "
                                       : c.procedure == RPC_TRAFFIC_SHAPE_GET ? "shape? "
                                                                              : "stats ";
                    out.push_back(what + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                } else if (c.procedure == RPC_TRAFFIC_POLICE_SET || c.procedure == RPC_TRAFFIC_SHAPE_SET) {
                    auto a = c.decode<rpc_traffic_shape_set_1_argument>((xdrproc_t)xdr_rpc_traffic_shape_set_1_argument);
                    out.push_back(std::string(c.procedure == RPC_TRAFFIC_POLICE_SET ? "police " : "shape ") +
                                  std::to_string(a->arg1) + " " + std::to_string(a->arg2) + " " +
                                  std::to_string(a->arg3));
                } else {
                    out.push_back("qos " + p);
                }
            }
        }
        return out;
    }

    // What the daemons hold for one interface.
    static std::string heldStorm(unsigned id) {
        auto lock = sim().lock();
        const auto& ports = sim().state<nodesim::StormControl>().ports;
        auto found = ports.find(id);
        if (found == ports.end()) return "none";
        std::string out;
        for (const auto& s : found->second) out += (s.enabled ? " on " : " off ") + std::to_string(s.rate);
        return out;
    }
    static std::string heldQos(unsigned id) {
        auto lock = sim().lock();
        const auto& p = sim().state<nodesim::QosPorts>().ports[id];
        return "shape " + std::to_string(p.shaping.rate) + "/" + std::to_string(p.shaping.burst) + " police " +
               std::to_string(p.policing.rate) + "/" + std::to_string(p.policing.burst);
    }
    static int heldCombo(unsigned id) {
        auto lock = sim().lock();
        const auto& c = sim().state<nodesim::InterfaceCombo>();
        return c.portFor(id, sim().node().interfaceById(id)->type).mode;
    }

    static inline nodesim::Snapshot seed;
};

const std::string kGe1Storm = storm("ge0/1", true, 100, false, 2500, true, 3000000000u);
const std::string kLagStorm = storm("lag0/1", false, 0, true, 64, false, 0);
const std::string kOnuStorm = storm("gpon0/1/1", false, 10, true, 20, false, 30);

// ---- storm control -------------------------------------------------------------------------

TEST_F(PortTablesTest, StormControlListsPortsAndGroupsAndReadsAnyKeyedInterface) {
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Only types 0 and 7; thresholds above 2^31 shown unsigned.
        {kStorms, storms({kGe1Storm, kLagStorm}), walkWith({{0, {"state 1"}}, {6, {"state 7"}}})},
        {kStorm + "/msanPortMulticastControlMode", storms({R"({"msanPortMulticastControlMode":"disable"})",
                                                           R"({"msanPortMulticastControlMode":"enable"})"}),
         walkWith({{0, {"state 1"}}, {6, {"state 7"}}})},
        // A key reads its interface whatever its type.
        {kStorm + "=gpon0%2F1%2F1", storms({kOnuStorm}), {"id gpon0/1/1", "state 4"}},
        {kStorm + "=ge0%2F1/msanPortUnicastControlThreshold",
         storms({R"({"msanPortUnicastControlThreshold":3000000000})"}), {"id ge0/1", "state 1"}},
        {kStorm + "=xe9%2F9", kUnknownInterface, {"id xe9/9"}},
        // A query walks: the key keeps the interface of exactly that name among those listed.
        {kStorm + "=lag0%2F1?fields", storms({kLagStorm}), walkWith({{6, {"state 7"}}})},
        {kStorm + "=ge0%2F1?fields=ifIndex&fields=msanPortBroadcastControlThreshold",
         storms({R"({"ifIndex":"ge0/1","msanPortBroadcastControlThreshold":100})"}), walkWith({{0, {"state 1"}}})},
        {kStorm + "=gpon0%2F1%2F1?fields", storms({}), kWalk},
        {kStorm + "=ge0%2F?fields", storms({}), kWalk},
        // A wrong first token refuses the entries it would show, and only them.
        {kStorm + "?depth=1", stormError(500, 13, 0, "Invalid HTTP URL query filter"), {"next 0", "state 1"}},
        {kStorm + "=gpon0%2F1%2F1?depth=1", storms({}), kWalk},
        {kStorms + "/debugEnable", error(400, 14, 0, "msanPortStormControlTable: URL has invalid file path; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A refused read is no entry with made-up values: the whole request fails.
    {
        auto lock = sim().lock();
        sim().state<nodesim::StormControl>().getStateStatus = STORMCONTROL_ERROR;
    }
    const Reply refused = stormError(500, 160, STORMCONTROL_ERROR, "Error: Getting value.");
    EXPECT_EQ(get(kStorms), refused);
    EXPECT_EQ(get(kStorm + "=gpon0%2F1%2F1"), refused);
}

TEST_F(PortTablesTest, StormControlWritesSendOnlyTheGivenMembersInOrderToTheKeysInterface) {
    const std::string all = R"({"msanPortUnicastControlThreshold":4294967295,"msanPortBroadcastControlMode":"disable",)"
                            R"("msanPortMulticastControlThreshold":6,"msanPortBroadcastControlThreshold":5,)"
                            R"("msanPortUnicastControlMode":"enable","msanPortMulticastControlMode":"enable"})";
    const Calls allSix = {"enable 1 0 0", "rate 1 0 5", "enable 1 1 1", "rate 1 1 6", "enable 1 2 1", "rate 1 2 4294967295"};
    auto then = [](Calls first, const Calls& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    const std::string seeded = " on 100 off 2500 on 3000000000";
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        std::string held;  // storm control of ge0/1 afterwards
    } cases[] = {
        {"PATCH", kStorm + "=ge0%2F1", R"({"msanPortMulticastControlThreshold":100})", kDone,
         {"id ge0/1", "state 1", "id ge0/1", "rate 1 1 100"}, " on 100 off 100 on 3000000000"},
        {"POST", kStorm + "=ge0%2F1", all, kDone, then({"id ge0/1", "id ge0/1"}, allSix),
         " off 5 on 6 on 4294967295"},
        {"PATCH", kStorm + "=ge0%2F1", R"({"ifIndex":"ge0/1","msanPortUnicastControlMode":"disable"})", kDone,
         {"id ge0/1", "state 1", "id ge0/1", "enable 1 2 0"}, " on 100 off 2500 off 3000000000"},
        // Without a body: POST names nothing to set, PATCH reads and sets nothing.
        {"POST", kStorm + "=ge0%2F1", "", kNoInterface, {"id ge0/1"}, seeded},
        {"PATCH", kStorm + "=ge0%2F1", "", kDone, {"id ge0/1", "state 1", "id ge0/1"}, seeded},
        // An array under a key: every element is checked before the first is applied, then
        // each in turn.
        {"PATCH", kStorm + "=ge0%2F1",
         R"([{"msanPortBroadcastControlThreshold":1},{"msanPortMulticastControlMode":"enable"}])", kDone,
         {"id ge0/1", "state 1", "id ge0/1", "rate 1 0 1", "id ge0/1", "state 1", "id ge0/1", "enable 1 1 1"},
         " on 1 on 2500 on 3000000000"},
        {"PATCH", kStorm + "=ge0%2F1",
         R"([{"msanPortBroadcastControlThreshold":1},{"msanPortMulticastControlMode":"on"},)"
         R"({"msanPortUnicastControlThreshold":3}])",
         stormError(500, 21, 0, "JSON - parsing error 'msanPortMulticastControlMode'"), {}, seeded},
        {"POST", kStorm + "=ge0%2F1", R"([{"msanPortBroadcastControlMode":"disable"},{"ifIndex":"lag0/1"}])",
         stormError(409, 43, 0, "Different profile name 'ifIndex'"), {}, seeded},
        {"POST", kStorm + "=ge0%2F1",
         R"([{"msanPortBroadcastControlMode":"disable"},{"msanPortUnicastControlThreshold":-1}])",
         stormError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanPortUnicastControlThreshold'"), {},
         seeded},
        {"PATCH", kStorm + "=ge0%2F1", "[]", kDone, {}, seeded},
        // The body's interface must be the key's.
        {"PATCH", kStorm + "=ge0%2F1", R"({"ifIndex":"lag0/1","msanPortBroadcastControlThreshold":1})",
         stormError(409, 43, 0, "Different profile name 'ifIndex'"), {"id ge0/1"}, seeded},
        // An empty one names none: the key's interface is set.
        {"POST", kStorm + "=ge0%2F1", R"({"ifIndex":"","msanPortBroadcastControlThreshold":1})", kDone,
         {"id ge0/1", "id ge0/1", "rate 1 0 1"}, " on 1 off 2500 on 3000000000"},
        // No key: nothing is set, whatever the body names.
        {"POST", kStorm, R"({"ifIndex":"ge0/1","msanPortBroadcastControlThreshold":1})", kNoInterface, {}, seeded},
        {"PATCH", kStorms, R"([{"ifIndex":"ge0/1","msanPortBroadcastControlThreshold":1}])", kNoInterface, {}, seeded},
        // Bodies refused before any call.
        {"PATCH", kStorm + "=ge0%2F1", R"([{"msanPortBroadcastControlThreshold":1},5])",
         stormError(500, 21, 0, "JSON - parsing error 'msanPortStormControlEntry'"), {}, seeded},
        {"POST", kStorm + "=ge0%2F1", "5", stormError(500, 21, 0, "JSON - parsing error"), {}, seeded},
        {"PATCH", kStorm + "=ge0%2F1", "{not json", stormError(500, 21, 0, "JSON - parsing error"), {}, seeded},
        // Members of the wrong type or value.
        {"PATCH", kStorm + "=ge0%2F1", R"({"msanPortBroadcastControlMode":"Enable"})",
         stormError(500, 21, 0, "JSON - parsing error 'msanPortBroadcastControlMode'"), {"id ge0/1"}, seeded},
        {"PATCH", kStorm + "=ge0%2F1", R"({"msanPortUnicastControlMode":1})",
         stormError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanPortUnicastControlMode'"),
         {"id ge0/1"}, seeded},
        {"PATCH", kStorm + "=ge0%2F1", R"({"msanPortBroadcastControlThreshold":"100"})",
         stormError(500, 25, 0,
                    "LOGGING - JSON parsing: invalid data type (unsigned int) in 'msanPortBroadcastControlThreshold'"),
         {"id ge0/1"}, seeded},
        {"PATCH", kStorm + "=ge0%2F1", R"({"msanPortBroadcastControlThreshold":4294967296})",
         stormError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanPortBroadcastControlThreshold'"), {"id ge0/1"}, seeded},
        // Keys that name no interface, or name it only in part.
        {"PATCH", kStorm + "=xe9%2F9", R"({"msanPortBroadcastControlThreshold":1})", kUnknownInterface, {"id xe9/9"},
         seeded},
        {"PATCH", kStorm + "=ge0%2F1!", R"({"msanPortBroadcastControlThreshold":1})",
         error(500, 17, 0, "msanPortStormControlTable: Invalid HTTP URL parameter; "), {}, seeded},
        {"DELETE", kStorm + "=ge0%2F1", "", stormError(501, 12, 0, "HTTP method not supported"), {}, seeded},
    };
    for (const auto& c : cases) {
        restoreSeed();
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.body;
        EXPECT_EQ(heldStorm(1), c.held) << c.method << " " << c.body;
    }
}

TEST_F(PortTablesTest, StormControlRefusalsStopTheSequenceWithTheDaemonsStatus) {
    const std::string two = R"({"msanPortBroadcastControlMode":"disable","msanPortBroadcastControlThreshold":5})";
    const struct {
        int nodesim::StormControl::*status;
        const char* method;
        Reply reply;
        Calls calls;
        std::string held;
    } cases[] = {
        {&nodesim::StormControl::enableStatus, "POST",
         stormError(400, 161, STORMCONTROL_ERROR, "Error: Setting value. 'Storm Control - state'"),
         {"id ge0/1", "id ge0/1", "enable 1 0 0"}, " on 100 off 2500 on 3000000000"},
        {&nodesim::StormControl::setRateStatus, "POST",
         stormError(400, 161, STORMCONTROL_ERROR, "Error: Setting value. 'Storm Control - rate'"),
         {"id ge0/1", "id ge0/1", "enable 1 0 0", "rate 1 0 5"}, " off 100 off 2500 on 3000000000"},
        {&nodesim::StormControl::getStateStatus, "PATCH",
         stormError(500, 160, STORMCONTROL_ERROR, "Error: Getting value."), {"id ge0/1", "state 1"},
         " on 100 off 2500 on 3000000000"},
    };
    for (const auto& c : cases) {
        restoreSeed();
        {
            auto lock = sim().lock();
            sim().state<nodesim::StormControl>().*c.status = STORMCONTROL_ERROR;
        }
        sim().clearCalls();
        EXPECT_EQ(request(c.method, kStorm + "=ge0%2F1", two), c.reply) << c.method;
        EXPECT_EQ(calls(), c.calls) << c.method;
        EXPECT_EQ(heldStorm(1), c.held) << c.method;
    }
}

// ---- port usage type -------------------------------------------------------------------------

TEST_F(PortTablesTest, UsageTypeListsEthernetPortsOfBothKinds) {
    const Reply both = ports({port("ge0/1", 1), port("ge0/2", 2)});
    const Calls bothCalls = walkWith({{0, {"combo? 1"}}, {1, {"combo? 2"}}});
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kPorts, both, bothCalls},
        {kPort + "/ifName", ports({R"({"ifName":"ge0/1"})", R"({"ifName":"ge0/2"})"}), bothCalls},
        // A key reads its port whatever its type.
        {kPort + "=gpon0%2F1", ports({port("gpon0/1", 1)}), {"id gpon0/1", "combo? 3"}},
        {kPort + "=ge0%2F2/msanPortUsageType", ports({R"({"msanPortUsageType":2})"}), {"id ge0/2", "combo? 2"}},
        {kPort + "=ge9%2F9", kUnknownInterface, {"id ge9/9"}},
        // A query lists every port the walk keeps, whatever the key.
        {kPort + "=ge0%2F2?fields=msanPortUsageType",
         ports({R"({"msanPortUsageType":1})", R"({"msanPortUsageType":2})"}), bothCalls},
        {kPort + "=gpon0%2F1?fields", both, bothCalls},
        {kPort + "?depth", portError(500, 13, 0, "Invalid HTTP URL query filter"), {"next 0", "combo? 1"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A stored mode without a usage type fails every read that reaches it.
    {
        auto lock = sim().lock();
        sim().state<nodesim::InterfaceCombo>().ports[2].mode = 0;
    }
    const Reply noUsageType = portError(500, 20, 0, "JSON - creating error 'Usage type'");
    EXPECT_EQ(get(kPorts), noUsageType);
    EXPECT_EQ(get(kPort + "=ge0%2F2"), noUsageType);
    EXPECT_EQ(get(kPort + "=ge0%2F1"), ports({port("ge0/1", 1)}));
    {
        auto lock = sim().lock();
        sim().state<nodesim::InterfaceCombo>().getStatus = RPC_IFC_ERROR;
    }
    EXPECT_EQ(get(kPorts), portError(400, 131, RPC_IFC_ERROR, "Interface: Invalid interface"));
}

TEST_F(PortTablesTest, UsageTypeIsWrittenAsGiven) {
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        int held;  // the combo mode of ge0/1 afterwards
    } cases[] = {
        {"PATCH", kPort + "=ge0%2F1", R"({"msanPortUsageType":2})", kDone, {"id ge0/1", "combo 1 2"}, 2},
        {"PATCH", kPort + "=ge0%2F1", R"({"msanPortUsageType":1})",
         portError(400, 138, RPC_IFC_ALREADY_SET, "Combo mode already exists. 'Combo mode'"), {"id ge0/1", "combo 1 1"},
         1},
        // The OLT port cannot change its mode.
        {"PATCH", kPort + "=gpon0%2F1", R"({"msanPortUsageType":2})",
         portError(400, 139, 4, "Combo mode is not supported. 'Combo mode'"), {"id gpon0/1", "combo 3 2"}, 1},
        // Without the member the port is looked up, nothing is set.
        {"PATCH", kPort + "=ge0%2F1", "", kDone, {"id ge0/1"}, 1},
        // The body may repeat the URL's port, never name another one.
        {"PATCH", kPort + "=ge0%2F1", R"({"ifName":"ge0/1","msanPortUsageType":2})", kDone, {"id ge0/1", "combo 1 2"},
         2},
        {"PATCH", kPort + "=ge0%2F1", R"({"ifName":"ge0/2"})", portError(409, 43, 0, "Different profile name 'ifName'"),
         {}, 1},
        {"PATCH", kPort + "=ge0%2F1", R"({"ifName":"ge0/2","msanPortUsageType":2})",
         portError(409, 43, 0, "Different profile name 'ifName'"), {}, 1},
        {"PATCH", kPort + "=ge0%2F1", R"({"ifName":1,"msanPortUsageType":2})",
         portError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'ifName'"), {}, 1},
        {"PATCH", kPort + "=ge9%2F9", R"({"msanPortUsageType":2})", kUnknownInterface, {"id ge9/9"}, 1},
        // Refused before any call.
        {"PATCH", kPort + "=ge0%2F1", R"({"msanPortUsageType":3})", portError(500, 21, 0, "JSON - parsing error 'Usage type'"),
         {}, 1},
        {"PATCH", kPort + "=ge0%2F1", R"({"msanPortUsageType":"1"})",
         portError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'Usage Type'"), {}, 1},
        {"PATCH", kPort + "=ge0%2F1", R"([{"msanPortUsageType":2}])", portError(500, 21, 0, "JSON - parsing error"), {}, 1},
        {"PATCH", kPort, R"({"msanPortUsageType":2})", portError(404, 41, 0, "Missing profile name"), {}, 1},
        {"PATCH", kPort + "=ge0%2F1%2F1", R"({"msanPortUsageType":2})",
         error(500, 17, 0, "msanPortTable: Invalid HTTP URL parameter; "), {}, 1},
        {"POST", kPort + "=ge0%2F1", R"({"msanPortUsageType":2})", portError(501, 12, 0, "HTTP method not supported"),
         {}, 1},
        {"DELETE", kPort + "=ge0%2F1", "", portError(501, 12, 0, "HTTP method not supported"), {}, 1},
    };
    for (const auto& c : cases) {
        restoreSeed();
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(heldCombo(1), c.held) << c.method << " " << c.path << " " << c.body;
    }

    restoreSeed();
    {
        auto lock = sim().lock();
        sim().state<nodesim::InterfaceCombo>().setStatus = RPC_IFC_ERROR;
    }
    EXPECT_EQ(request("PATCH", kPort + "=ge0%2F1", R"({"msanPortUsageType":2})"),
              portError(400, 139, RPC_IFC_ERROR, "Combo mode is not supported. 'Combo mode'"));
    EXPECT_EQ(heldCombo(1), 1);
}

// ---- QoS per port ----------------------------------------------------------------------------

const std::string kOnu1Down = qos("gpon0/1/1", 1, 1000, 64, 9);
const std::string kOnu1Up = qos("gpon0/1/1", 2, 500, 32, 7);
const std::string kOnu2Down = qos("gpon0/1/2", 1, 2000, 128, 0);
const std::string kOnu2Up = qos("gpon0/1/2", 2, 4000000000u, 16, 3000000000u);
const Calls kReads4 = {"police? 4", "shape? 4", "stats 4"};
const Calls kReads5 = {"police? 5", "shape? 5", "stats 5"};

TEST_F(PortTablesTest, QosListsTwoDirectionsOfEachOnu) {
    auto keyed = [](const std::string& name, const Calls& reads) {
        Calls out{"id " + name};
        out.insert(out.end(), reads.begin(), reads.end());
        return out;
    };
    const Calls walk = walkWith({{3, kReads4}, {4, kReads5}});
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Shaping and the second counter downstream, policing and the first upstream.
        {kQosTable, qosEntries({kOnu1Down, kOnu1Up, kOnu2Down, kOnu2Up}), walk},
        {kQos + "=gpon0%2F1%2F1", qosEntries({kOnu1Down, kOnu1Up}), keyed("gpon0/1/1", kReads4)},
        {kQos + "=gpon0%2F1%2F2,2", qosEntries({kOnu2Up}), keyed("gpon0/1/2", kReads5)},
        {kQos + "=,1", qosEntries({kOnu1Down, kOnu2Down}), walk},
        {kQos + "=,2/msanQosPortPeakDroppedFrames",
         qosEntries({R"({"msanQosPortPeakDroppedFrames":7})", R"({"msanQosPortPeakDroppedFrames":3000000000})"}), walk},
        {kQos + "=gpon0%2F1%2F1,1?fields=msanQosPortPeakBurstSize&fields=msanQosPortDirection",
         qosEntries({R"({"msanQosPortPeakBurstSize":64,"msanQosPortDirection":1})"}), keyed("gpon0/1/1", kReads4)},
        {kQos + "=gpon9%2F9%2F9", kUnknownInterface, {"id gpon9/9/9"}},
        // Directions: 1 or 2, whole decimal numbers.
        {kQos + "=,3", qosError(500, 17, 0, "Invalid HTTP URL parameter"), {}},
        {kQos + "=gpon0%2F1%2F1,0", qosError(500, 17, 0, "Invalid HTTP URL parameter"), {}},
        {kQos + "=gpon0%2F1%2F1,x", error(500, 17, 0, "msanQosPortTable: Invalid HTTP URL parameter; "), {}},
        {kQos + "=,1x", error(500, 17, 0, "msanQosPortTable: Invalid HTTP URL parameter; "), {}},
        {kQos + "=gpon0%2F1%2F1,", error(500, 17, 0, "msanQosPortTable: Invalid HTTP URL parameter; "), {}},
        {kQos + "=,99999999999", error(500, 17, 0, "msanQosPortTable: Invalid HTTP URL parameter; "), {}},
        {kQos + "?fields=x", qosEntries({"{}", "{}", "{}", "{}"}), walk},
        {kQos + "=,2?depth=1", qosError(500, 13, 0, "Invalid HTTP URL query filter"), walk},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

TEST_F(PortTablesTest, QosFailsTheWholeReadWhenOneInterfaceIsRefused) {
    const struct {
        unsigned procedure;
        const char* detail;
        Calls calls;
    } cases[] = {
        {RPC_TRAFFIC_POLICE_GET, "Upstream - policing", {"police? 5"}},
        {RPC_TRAFFIC_SHAPE_GET, "Downstream - shaping", {"police? 5", "shape? 5"}},
        {RPC_QOSPROFILE_PORT_STATISTICS_GET, "Statistics", {"police? 5", "shape? 5", "stats 5"}},
    };
    for (const auto& c : cases) {
        restoreSeed();
        {
            auto lock = sim().lock();
            sim().state<nodesim::QosPorts>().ports[5].refusals[c.procedure] = 3;
        }
        sim().clearCalls();
        const Reply refused = qosError(500, 160, 3, std::string("Error: Getting value. '") + c.detail + "'");
        EXPECT_EQ(get(kQosTable), refused) << c.detail;
        Calls expected = {"next 0", "next 1", "next 2", "next 3"};
        expected.insert(expected.end(), kReads4.begin(), kReads4.end());
        expected.push_back("next 4");
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls(), expected) << c.detail;
        // The other ONU still reads.
        EXPECT_EQ(get(kQos + "=gpon0%2F1%2F1,2"), qosEntries({kOnu1Up})) << c.detail;
    }
}

TEST_F(PortTablesTest, QosWritesMergeRateAndBurstOverTheCurrentValues) {
    const Calls readOnu1 = {"id gpon0/1/1", "police? 4", "shape? 4", "stats 4"};
    auto then = [&](const Calls& more) {
        Calls out = readOnu1;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const std::string seeded = "shape 1000/64 police 500/32";
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        std::string held;  // gpon0/1/1 afterwards
    } cases[] = {
        // A rate alone goes with the burst size read.
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortPeakDataRate":1000})", kDone,
         then({"id gpon0/1/1", "police 4 1000 32"}), "shape 1000/64 police 1000/32"},
        {"PATCH", kQos + "=gpon0%2F1%2F1,1", R"({"msanQosPortPeakBurstSize":256,"msanQosPortPeakDataRate":4294967295})",
         kDone, then({"id gpon0/1/1", "shape 4 4294967295 256"}), "shape 4294967295/256 police 500/32"},
        // A burst size alone is refused.
        {"PATCH", kQos + "=gpon0%2F1%2F1,1", R"({"msanQosPortPeakBurstSize":64})",
         qosError(404, 6100, 0, "Error: Mandatory parameter missing. 'Downstream - shaping'"), then({"id gpon0/1/1"}),
         seeded},
        // Nothing to set.
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", "", kDone, then({"id gpon0/1/1"}), seeded},
        // The body may repeat the URL's key parts; another interface or direction is refused
        // once the current values are read, before anything is set.
        {"PATCH", kQos + "=gpon0%2F1%2F1,2",
         R"({"msanQosPortIfName":"gpon0/1/1","msanQosPortDirection":2,"msanQosPortPeakDataRate":77})", kDone,
         then({"id gpon0/1/1", "police 4 77 32"}), "shape 1000/64 police 77/32"},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortIfName":"gpon0/1/2"})",
         qosError(409, 43, 0, "Different profile name 'msanQosPortIfName'"), readOnu1, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2",
         R"({"msanQosPortIfName":"gpon0/1/2","msanQosPortDirection":1,"msanQosPortPeakDataRate":77})",
         qosError(409, 43, 0, "Different profile name 'msanQosPortIfName'"), readOnu1, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortDirection":1,"msanQosPortPeakDataRate":77})",
         qosError(409, 43, 0, "Different profile name 'msanQosPortDirection'"), readOnu1, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortDirection":3,"msanQosPortPeakDataRate":77})",
         qosError(500, 21, 0, "JSON - parsing error 'QoS Port Direction'"), readOnu1, seeded},
        // A direction the key does not give, after the reads.
        {"PATCH", kQos + "=gpon0%2F1%2F1", R"({"msanQosPortPeakDataRate":1})",
         qosError(404, 6100, 0, "Error: Mandatory parameter missing."), readOnu1, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,3", R"({"msanQosPortPeakDataRate":1})",
         qosError(404, 6100, 0, "Error: Mandatory parameter missing."), readOnu1, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortPeakDataRate":"fast"})",
         qosError(500, 25, 0, "LOGGING - JSON parsing: invalid data type (unsigned int) in 'Peak data rate'"), readOnu1,
         seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortPeakBurstSize":-1})",
         qosError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'Peak burst size'"), readOnu1, seeded},
        // Refused before any QoS call, or before any call.
        {"PATCH", kQos + "=gpon9%2F9%2F9,1", R"({"msanQosPortPeakDataRate":1})", kUnknownInterface, {"id gpon9/9/9"},
         seeded},
        {"PATCH", kQos + "=,1", R"({"msanQosPortPeakDataRate":1})", qosError(400, 136, 0, "No interface specified"), {},
         seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", "[1]", qosError(500, 21, 0, "JSON - parsing error"), {}, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2", "{rate", qosError(500, 21, 0, "JSON - parsing error"), {}, seeded},
        {"PATCH", kQos + "=gpon0%2F1%2F1,2x", R"({"msanQosPortPeakDataRate":1})",
         error(500, 17, 0, "msanQosPortTable: Invalid HTTP URL parameter; "), {}, seeded},
        {"POST", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortPeakDataRate":1})",
         qosError(501, 12, 0, "HTTP method not supported"), {}, seeded},
        {"DELETE", kQos + "=gpon0%2F1%2F1,2", "", qosError(501, 12, 0, "HTTP method not supported"), {}, seeded},
    };
    for (const auto& c : cases) {
        restoreSeed();
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(heldQos(4), c.held) << c.method << " " << c.path << " " << c.body;
    }

    restoreSeed();
    {
        auto lock = sim().lock();
        sim().state<nodesim::QosPorts>().ports[4].refusals[RPC_TRAFFIC_POLICE_SET] = QOS_RES_INVALID;
    }
    EXPECT_EQ(request("PATCH", kQos + "=gpon0%2F1%2F1,2", R"({"msanQosPortPeakDataRate":9})"),
              qosError(400, 161, QOS_RES_INVALID, "Error: Setting value. 'Upstream - policing'"));
    EXPECT_EQ(heldQos(4), seeded);
}

// ---- a node without the interfaces the tables list --------------------------------------------

TEST_F(PortTablesTest, WalksOverNoListedInterfaceAnswerEmptyListsForAnyQuery) {
    {
        auto lock = sim().lock();
        sim().node().interfaces = std::vector<nodesim::Interface>{
            interface("gpon0", 1, 0, 3, RPC_IFC_TYPE_GPON_OLT),
            interface("eth0", 1, 0, 6, RPC_IFC_TYPE_ETHERNET_OTHER),
        };
    }
    EXPECT_EQ(get(kStorms), storms({}));
    EXPECT_EQ(get(kStorm + "?depth=1"), storms({}));
    EXPECT_EQ(get(kPorts), ports({}));
    EXPECT_EQ(get(kPort + "?depth=1"), ports({}));
    EXPECT_EQ(get(kQosTable), qosEntries({}));
    EXPECT_EQ(get(kQos + "=,1?depth=1"), qosEntries({}));
}

}  // namespace
