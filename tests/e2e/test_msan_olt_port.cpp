// VELMARON-MSAN-MIB OLT port table and OLT global settings end to end: the OLT ports of the
// stand-in OLT manager and ONU QoS daemon as GET shows them, and the calls each request makes,
// in their order and with their arguments.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "olt.h"
#include "onuqos.h"
#include "progs/olt_state.h"
#include "progs/onuqos_cac_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;

// Sends requests through the RESTCONF stack to the OLT port table and the OLT global container of
// a simulated node with four OLT ports, interface ids 7 to 10. entry and global build the expected
// replies, and describe turns OLT manager, ONU QoS and interface daemon calls into text. readPort
// and walk build the call sequences a read should cause: a keyed read looks up one id, while a
// keyless read walks every interface by position and reads only the OLT ports. The fixture's
// calls() reads and clears the record, and refuse() injects a status for one procedure, either for
// all ports or for one.
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kTable = kTop + "msanOltPortTable";
const std::string kEntry = kTable + "/msanOltPortEntry";
// The key's slash must be written as %2F. On GET, keys in another case or without the encoded
// slash fall back to the whole table, as EveryPortAndOne shows.
const std::string kPort1 = kEntry + "=gpon0%2F1";  // interface ids 7 to 10 of the default node
const std::string kPort2 = kEntry + "=gpon0%2F2";
const std::string kGlobal = kTop + "msanOltGlobal";
// The text every injected refusal carries; it comes back after "; " in the error replies.
const char* const kRefused = "refused by the OLT manager";

// One OLT port as GET shows it; the default node's ports have the factory settings.
struct Shown {
    std::string name;
    int mode = 2;
    unsigned interval = 10;
    int cycle = 2;
    unsigned min = 0, max = 20, los = 4, lof = 4;
    // The four bandwidth figures come from the ONU QoS admission-control reply, not from the port
    // configuration; EveryPortAndOne traces which figure lands where.
    unsigned estTotal = 1244160, estFixed = 1000000, actTotal = 1244160, actFixed = 1000000;
    int keyExchange = 1;
    unsigned keyInterval = 3600;
    // Comes from the port configuration's transceiver part number field.
    std::string partNumber = "OPT-GPON-C+01";
    int rogue = 2;
    int power = 1;
};
// Emits the members in GET's order. BlackListRefresh always shows 2, whatever was written to it.
std::string entry(const Shown& s) {
    auto n = [](auto v) { return std::to_string(v); };
    return R"({"msanOltPortIfName":")" + s.name + R"(","msanOltPortOnuDiscoveryMode":)" + n(s.mode) +
           R"(,"msanOltPortOnuDiscoveryInterval":)" + n(s.interval) + R"(,"msanOltPortDbaCycleTime":)" + n(s.cycle) +
           R"(,"msanOltPortLinkMinDistance":)" + n(s.min) + R"(,"msanOltPortLinkMaxDistance":)" + n(s.max) +
           R"(,"msanOltPortLosThreshold":)" + n(s.los) + R"(,"msanOltPortLofThreshold":)" + n(s.lof) +
           R"(,"msanOltPortBlackListRefresh":2,"msanOltPortUsEstAvailTotalBw":)" + n(s.estTotal) +
           R"(,"msanOltPortUsEstAvailFixedBw":)" + n(s.estFixed) + R"(,"msanOltPortUsActAvailTotalBw":)" +
           n(s.actTotal) + R"(,"msanOltPortUsActAvailFixedBw":)" + n(s.actFixed) +
           R"(,"msanOltPortEncryptKeyExchange":)" + n(s.keyExchange) +
           R"(,"msanOltPortEncryptKeyExchangeInterval":)" + n(s.keyInterval) +
           R"(,"msanOltPortTransciverVendorPN":")" + s.partNumber + R"(","msanOltPortRogueOnuDetection":)" +
           n(s.rogue) + R"(,"msanOltPortOnuPhyPowerLevel":)" + n(s.power) + "}";
}
// A port with the factory settings under the given name.
Shown port(const std::string& name) {
    Shown s;
    s.name = name;
    return s;
}

Reply ports(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOltPortTable", "msanOltPortEntry", entries);
}
// Wraps a comma-joined member list in the container reply; "" gives an empty container.
Reply global(const std::string& members) { return e2e::mibContainer("VELMARON-MSAN-MIB", "msanOltGlobal", members); }

// The calls of the OLT manager, the ONU QoS daemon and the interface daemon, in order, with
// their arguments.
std::string describe(const nodesim::CallRecord& c) {
    // Decoding runs only when the lambda is called, so a procedure whose argument is not an
    // unsigned int never runs this decoder.
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    auto hex = [](u_int v) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", v);
        return std::string(text);
    };
    if (c.program == INTERFACE_PROG) {
        if (c.procedure == RPC_INTERFACE_ID_GET)
            return "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
        if (c.procedure == RPC_INTERFACE_LIST_ITERATE) return "ifc-list(" + number() + ")";
        return "ifc " + std::to_string(c.procedure);
    }
    // Only the admission-control read is decoded; any other ONU QoS call shows as "onuqos", so it
    // still shows up as a mismatch.
    if (c.program == ONUQOS_PROG) return c.procedure == RPC_CAC_OLT_GET ? "cac(" + number() + ")" : "onuqos";
    switch (c.procedure) {
    case RPC_OLTPORT_GETNUMPORTS:
        return "count";
    case RPC_OLTPORT_GETCFG:
        return "cfg(" + number() + ")";
    case RPC_GPONPORTPROFILE_GET:
        return "profile(" + number() + ")";
    case RPCOLTPSREADHEARTBEATDATA:
        return "heartbeat";
    case RPCOLTPSHEARTBEATINTERVAL:
        return "interval(" + number() + ")";
    case RPCOLTPSHEARTBEATMISSEDBEATS:
        return "missed(" + number() + ")";
    // The set text is the port id and both mask words in hex, then discovery mode, discovery
    // interval, cycle time, min and max distance, rogue detection, key exchange and key interval.
    case RPC_OLTPORT_SET: {
        auto a = c.decode<rpc_oltport_set_1_argument>((xdrproc_t)xdr_rpc_oltport_set_1_argument);
        const rpcOltPort& p = a->arg2;
        // The members the table sets, then a sum of those it never sets, which must be 0.
        const unsigned others = p.text[0] + p.admState + p.value7 + p.value8 + p.flag9 + p.xcvrType + p.ponType +
                                p.losThreshold + p.lofThreshold + p.value14 + p.value17 + p.flag18 + p.value21 +
                                p.xcvrVendorPartNumber[0] + p.value24 + p.srDbaMode;
        return "set(" + std::to_string(a->arg1) + "," + hex(p.mask[0]) + "," + hex(p.mask[1]) + ": " +
               std::to_string(p.onuDiscoveryMode) + "," + std::to_string(p.onuDiscoveryInterval) + "," +
               std::to_string(p.usBndwCycleTime) + "," + std::to_string(p.linkMinDistance) + "," +
               std::to_string(p.linkMaxDistance) + "," + std::to_string(p.rogueOnuDetect) + "," +
               std::to_string(p.keyExchange) + "," + std::to_string(p.keyExchangeInterval) +
               (others == 0 ? "" : " and more") + ")";
    }
    // The activate text is the port, the serial number up to its first NUL or its full length, and
    // the state. A refresh sends sixteen '0' characters and state 1.
    case RPC_OLTPORT_ACTIVATE_UNKN_ONU: {
        auto a = c.decode<rpc_oltport_activate_unkn_onu_1_argument>(
            (xdrproc_t)xdr_rpc_oltport_activate_unkn_onu_1_argument);
        return "activate(" + std::to_string(a->arg1) + "," +
               std::string(a->arg2.serialNumber, strnlen(a->arg2.serialNumber, sizeof a->arg2.serialNumber)) + "," +
               std::to_string(a->arg2.state) + ")";
    }
    case RPC_GPONPORTPROFILE_SET: {
        auto a = c.decode<rpcGponPortProfile>((xdrproc_t)xdr_rpcGponPortProfile);
        // The profile-set text is the port, the power level mode and the value that goes with it.
        return "profile-set(" + std::to_string(a->port) + "," + std::to_string(a->powerLevelMode) + "," +
               std::to_string(a->value) + ")";
    }
    default:
        return "olt " + std::to_string(c.procedure);
    }
}

using Calls = std::vector<std::string>;

// What reading one OLT port asks, once its id is known.
Calls readPort(unsigned id) {
    // A port read asks for the configuration, then the admission-control figures, then the
    // profile, in that order.
    const std::string n = std::to_string(id);
    return {"cfg(" + n + ")", "cac(" + n + ")", "profile(" + n + ")"};
}
// The walk of the default node's 17 interfaces, reading the OLT ports among them (ids 7 to 10 at
// positions 6 to 9) that `read` keeps.
Calls walk(const std::vector<unsigned>& read) {
    Calls out;
    // Positions 0 to 17 make 18 list calls for 17 interfaces, so the walk asks once past the last
    // one. The id is the position plus one, and a port's reads follow the list call that found it.
    for (unsigned position = 0; position <= 17; ++position) {
        out.push_back("ifc-list(" + std::to_string(position) + ")");
        const unsigned id = position + 1;
        if (std::find(read.begin(), read.end(), id) != read.end())
            for (const auto& c : readPort(id)) out.push_back(c);
    }
    return out;
}
const Calls kNone;

class OltTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Unlike the pair suite, nothing is seeded here: the reset node already has the four OLT ports
    // with factory settings.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearFaults();
        sim().clearCalls();
    }


    // Keeps OLT manager, ONU QoS and interface daemon calls. Clearing after the read makes
    // consecutive calls() results disjoint.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == OLT_PROG || c.program == ONUQOS_PROG || c.program == INTERFACE_PROG)
                out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    static nodesim::OltManager& olt() { return sim().state<nodesim::OltManager>(); }
    // Returns the port configuration by interface id; the tests only pass ids 7 to 10, the OLT
    // ports of the default node.
    static rpcOltPort& config(unsigned id) { return olt().ports.find(id)->config; }
    // The OLT manager refuses `procedure` (for one port argument, or for all) with `status`.
    static void refuse(unsigned long procedure, int status, unsigned port = 0) {
        // port 0 refuses the procedure for every port. The refusal stays in the manager's state
        // until its refusals map is cleared, so later steps in the same test meet it too.
        auto lock = sim().lock();
        olt().refusals[procedure] = {status, kRefused, port};
    }
};

// ---- msanOltPortTable: reading ------------------------------------------------------------

TEST_F(OltTest, EveryPortAndOne) {
    // The whole table with all four ports at their factory settings.
    const Reply all = ports({entry(port("gpon0/1")), entry(port("gpon0/2")), entry(port("gpon0/3")),
                             entry(port("gpon0/4"))});
    // The table, the entry without a key, and keys that do not fit the expression (another
    // case, no encoded separator, nothing): every OLT port, and only those.
    for (const std::string& path : {kTable, kTable + "/", kEntry, kEntry + "=GPON0%2F1", kEntry + "=gpon0",
                                    kEntry + "="}) {
        // Each of these paths walks all interfaces and reads all four OLT ports.
        EXPECT_EQ(get(path), all) << path;
        EXPECT_EQ(calls(), walk({7, 8, 9, 10})) << path;
    }

    // Each member from its own field; figures above 2^31 shown unsigned.
    {
        auto lock = sim().lock();
        // Every change goes to port 8, gpon0/2, so the other ports keep their factory values in
        // the member-path read below.
        rpcOltPort& c = config(8);
        c.onuDiscoveryMode = OLT_ONU_DISCOVERY_MODE_0;
        c.onuDiscoveryInterval = 25;
        c.usBndwCycleTime = OLT_US_BNDW_CYCLE_8;
        c.linkMinDistance = 3;
        c.linkMaxDistance = 40;
        c.losThreshold = 6;
        c.lofThreshold = 7;
        c.keyExchange = OLT_KEY_EXCHANGE_OFF;
        c.keyExchangeInterval = 600;
        c.rogueOnuDetect = OLT_ROGUE_DETECT_ON;
        nodesim::putText(c.xcvrVendorPartNumber, std::string(32, 'P'));  // the whole field, no NUL
        olt().ports.find(8)->profile.powerLevelMode = OLT_POWER_LEVEL_3;
        // The record's figures land as follows: first becomes UsEstAvailFixedBw, second
        // UsEstAvailTotalBw, third UsActAvailFixedBw, fourth UsActAvailTotalBw. So 4000000000
        // shows unsigned as the estimated fixed figure.
        sim().state<nodesim::OnuQosCac>().ports[8] = {4000000000u, 11, 12, 13, true};
    }
    // Mode 1 comes from OLT_ONU_DISCOVERY_MODE_0, cycle 8 from OLT_US_BNDW_CYCLE_8, key exchange 2
    // from OFF, rogue detection 1 from ON, and power level 3 from OLT_POWER_LEVEL_3.
    const Shown changed{"gpon0/2", 1, 25, 8, 3, 40, 6, 7, 11, 4000000000u, 13, 12, 2, 600, std::string(32, 'P'), 1, 3};
    EXPECT_EQ(get(kPort2), ports({entry(changed)}));
    // A valid key reads its port alone, after one id lookup instead of the walk.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2)", "cfg(8)", "cac(8)", "profile(8)"}));
    // A key with a second encoded separator is read as its first two parts.
    EXPECT_EQ(get(kPort2 + "%2F1"), ports({entry(changed)}));

    // A member path: that member of each port; a member the table does not know, nothing.
    EXPECT_EQ(get(kEntry + "/msanOltPortOnuPhyPowerLevel"),
              ports({R"({"msanOltPortOnuPhyPowerLevel":1})", R"({"msanOltPortOnuPhyPowerLevel":3})",
                     R"({"msanOltPortOnuPhyPowerLevel":1})", R"({"msanOltPortOnuPhyPowerLevel":1})"}));
    EXPECT_EQ(get(kPort2 + "/msanOltPortUsEstAvailFixedBw"), ports({R"({"msanOltPortUsEstAvailFixedBw":4000000000})"}));
    // A member the table does not have yields an empty object.
    EXPECT_EQ(get(kPort2 + "/msanOltPortOnuCount"), ports({"{}"}));
}

TEST_F(OltTest, QueriesWalkEveryPortAndKeepTheKeysPort) {
    // "fields": the members in the query's order for each port; "fields" alone, whole entries.
    const std::string distanceThenName = "?fields=msanOltPortLinkMaxDistance;msanOltPortIfName";
    EXPECT_EQ(get(kEntry + distanceThenName),
              ports({R"({"msanOltPortLinkMaxDistance":20,"msanOltPortIfName":"gpon0/1"})",
                     R"({"msanOltPortLinkMaxDistance":20,"msanOltPortIfName":"gpon0/2"})",
                     R"({"msanOltPortLinkMaxDistance":20,"msanOltPortIfName":"gpon0/3"})",
                     R"({"msanOltPortLinkMaxDistance":20,"msanOltPortIfName":"gpon0/4"})"}));
    // With "fields" and no key, every port is read through the walk.
    EXPECT_EQ(calls(), walk({7, 8, 9, 10}));
    // Under a key the walk reads only the key's port; the path's member plays no part.
    EXPECT_EQ(get(kEntry + "=gpon0%2F3/msanOltPortLosThreshold" + distanceThenName),
              ports({R"({"msanOltPortLinkMaxDistance":20,"msanOltPortIfName":"gpon0/3"})"}));
    // Only port 9 is read, but the walk still makes all 18 list calls.
    EXPECT_EQ(calls(), walk({9}));
    // "fields" with no member list gives whole entries.
    EXPECT_EQ(get(kPort1 + "?fields"), ports({entry(port("gpon0/1"))}));
    calls();
    // A key with a second encoded separator is read as its first two parts.
    EXPECT_EQ(get(kEntry + "=gpon0%2F2%2F1?fields=msanOltPortIfName"), ports({R"({"msanOltPortIfName":"gpon0/2"})"}));
    EXPECT_EQ(calls(), walk({8}));
    // A key that names no OLT port (another interface type among them) selects nothing, unread.
    for (const char* key : {"gpon0%2F9", "ge0%2F1"}) {
        // gpon0/9 does not exist and ge0/1 is not an OLT port; either way the walk reads no port
        // and the table is empty.
        EXPECT_EQ(get(kEntry + "=" + key + "?fields=msanOltPortIfName"), ports({})) << key;
        EXPECT_EQ(calls(), walk({})) << key;
    }

    // A first token other than "fields" fails once a port is read, and only then.
    const Reply refused = error(500, 13, 0, "OLT Port: Invalid HTTP URL query filter; ");
    // A "depth" query fails only once a port has been read.
    EXPECT_EQ(get(kEntry + "?depth=1"), refused);
    // walk({7}) starts with list calls 0 to 6 and then cfg(7), cac(7) and profile(7). Keeping the
    // first ten entries shows the read stops right after the first port.
    Calls firstPort = walk({7});
    firstPort.resize(10);
    EXPECT_EQ(calls(), firstPort);
    // With a key that names no OLT port, no port is read, so the same query gives an empty table
    // instead of the error.
    EXPECT_EQ(get(kEntry + "=gpon0%2F9?depth=1"), ports({}));
}

TEST_F(OltTest, ReadsThatFail) {
    // The port configuration refused: its status and text, no later read.
    refuse(RPC_OLTPORT_GETCFG, 3);
    EXPECT_EQ(get(kPort1), error(400, 131, 3, std::string("OLT Port: Interface: Invalid interface; ") + kRefused));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1)", "cfg(7)"}));
    // The table read meets the same refusal at its first port.
    EXPECT_EQ(get(kTable), error(400, 131, 3, std::string("OLT Port: Interface: Invalid interface; ") + kRefused));
    // The refusals live in the manager's state, so they are cleared on their own under the lock.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        olt().refusals.clear();
    }
    // The admission control figures refused: the status, no text, no profile read.
    sim().onReply<rpcCacOltRes>(ONUQOS_PROG, RPC_CAC_OLT_GET, [](rpcCacOltRes& r) { r.status = ONUQOS_TCONT_INVALID_VALUE; });
    calls();
    EXPECT_EQ(get(kPort1), error(400, 131, ONUQOS_TCONT_INVALID_VALUE, "OLT Port: Interface: Invalid interface; "));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1)", "cfg(7)", "cac(7)"}));
    sim().clearFaults();
    // Only port 8's profile read is refused, so the walk fails at the second port and the whole
    // table read fails with it.
    refuse(RPC_GPONPORTPROFILE_GET, 1, 8);
    EXPECT_EQ(get(kEntry + "?fields=msanOltPortIfName"),
              error(400, 131, 1, std::string("OLT Port: Interface: Invalid interface; ") + kRefused));

    // Keys the interface daemon does not know.
    EXPECT_EQ(get(kEntry + "=gpon7%2F1"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "));

    // Daemons that do not answer.
    sim().stopProgram(ONUQOS_PROG);
    // With ONU QoS stopped, a keyed read fails at its admission-control call.
    EXPECT_EQ(get(kPort1), error(500, 30, 0, "OLT Port: RPC call not successful; "));
    sim().startProgram(ONUQOS_PROG);
    sim().stopProgram(OLT_PROG);
    EXPECT_EQ(get(kPort1), error(500, 30, 0, "OLT Port: RPC call not successful; "));
    sim().startProgram(OLT_PROG);
    sim().stopProgram(INTERFACE_PROG);
    // With the interface daemon stopped, the walk's first list call fails, and the error carries
    // the interface module's text.
    EXPECT_EQ(get(kTable), error(500, 30, 0, "BLL interfaces: RPC call not successful 'Next interface'; "));
    sim().startProgram(INTERFACE_PROG);
}

TEST_F(OltTest, StoredValuesOutsideTheirMaps) {
    // Each case stores one value outside its member's map, in port 9 (gpon0/3).
    const struct {
        const char* member;
        void (*store)(nodesim::OltPort&);
        const char* detail;
    } cases[] = {
        {"msanOltPortOnuDiscoveryMode",
         [](nodesim::OltPort& p) { p.config.onuDiscoveryMode = static_cast<rpcOnuDiscoveryMode>(3); }, "Discovery Mode"},
        {"msanOltPortDbaCycleTime",
         [](nodesim::OltPort& p) { p.config.usBndwCycleTime = static_cast<rpcUsBndwCycleTime>(3); }, "DBA Cycle Mode"},
        {"msanOltPortEncryptKeyExchange",
         [](nodesim::OltPort& p) { p.config.keyExchange = static_cast<rpcKeyExchange>(2); }, "Encrypt Key Exchange"},
        {"msanOltPortRogueOnuDetection",
         [](nodesim::OltPort& p) { p.config.rogueOnuDetect = static_cast<rpcRogueOnuDetectState>(5); },
         "Rogue ONU Detect"},
        {"msanOltPortOnuPhyPowerLevel",
         [](nodesim::OltPort& p) { p.profile.powerLevelMode = static_cast<rpcPowerLevelMode>(0); }, "Power level mode"},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            // Resetting per case keeps a single bad value in place at a time.
            sim().reset();
            c.store(*olt().ports.find(9));
        }
        // The detail names the member as the error text spells it, not the JSON member name.
        const Reply failed = error(500, 20, 0, std::string("OLT Port: JSON - creating error '") + c.detail + "'; ");
        EXPECT_EQ(get(kTable), failed) << c.member;
        EXPECT_EQ(get(kEntry + "=gpon0%2F3/" + c.member), failed) << c.member;
        // A "fields" list that includes the member fails too, since port 9 must be rendered.
        EXPECT_EQ(get(kEntry + "?fields=msanOltPortIfName;" + c.member), failed) << c.member;
        // Reads that do not show it are not hurt.
        EXPECT_EQ(get(kEntry + "=gpon0%2F3/msanOltPortIfName"), ports({R"({"msanOltPortIfName":"gpon0/3"})"}))
            << c.member;
    }
}

// ---- msanOltPortTable: PATCH --------------------------------------------------------------

TEST_F(OltTest, PortMembersGoInOneSetWithTheirMasks) {
    // The body names its own port in IfName, which is accepted. LosThreshold, UsActAvailFixedBw
    // and "other" are ignored.
    const std::string body =
        R"({"msanOltPortRogueOnuDetection":1,"msanOltPortEncryptKeyExchangeInterval":900,)"
        R"("msanOltPortEncryptKeyExchange":2,"msanOltPortLinkMaxDistance":60,"msanOltPortLinkMinDistance":5,)"
        R"("msanOltPortDbaCycleTime":8,"msanOltPortOnuDiscoveryInterval":30,"msanOltPortOnuDiscoveryMode":3,)"
        R"("msanOltPortIfName":"gpon0/2","msanOltPortLosThreshold":9,"msanOltPortUsActAvailFixedBw":1,"other":[]})";
    EXPECT_EQ(patch(kPort2, body), kDone);
    // All eight members go in one set, with masks 0x38 and 0x1f. Mode 3 goes as 2 and key exchange
    // 2 as 0. Interval, cycle 8, the distances, rogue detection 1 and key interval go as written.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2)", "set(8,38,1f: 2,30,8,5,60,1,0,900)"}));
    // The first six members of Shown are filled here; the rest keep their factory values until set
    // below.
    Shown changed{"gpon0/2", 3, 30, 8, 5, 60};
    changed.keyExchange = 2;
    changed.keyInterval = 900;
    changed.rogue = 1;
    EXPECT_EQ(get(kPort2), ports({entry(changed)}));

    // Members the body leaves out go as zero with their bits clear, and the daemon keeps them.
    calls();
    EXPECT_EQ(patch(kPort2, R"({"msanOltPortOnuDiscoveryInterval":45})"), kDone);
    // The interval alone sets 0x10 in the first mask word and nothing in the second.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2)", "set(8,10,0: 0,45,0,0,0,0,0,0)"}));
    EXPECT_EQ(patch(kPort2, R"({"msanOltPortEncryptKeyExchange":1,"msanOltPortOnuDiscoveryMode":1})"), kDone);
    // Mode 1 goes as 0 and key exchange 1 as 1; each member sets bit 8 in one of the two mask
    // words.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2)", "set(8,8,8: 0,0,0,0,0,0,1,0)"}));
    changed.interval = 45;
    changed.mode = 1;
    changed.keyExchange = 1;
    // The members set by the first PATCH keep their values.
    EXPECT_EQ(get(kPort2), ports({entry(changed)}));
}

TEST_F(OltTest, RefreshAndPowerLevelCallsOfTheirOwn) {
    const struct {
        std::string body;
        Calls calls;
    } cases[] = {
        // Either value asks for the refresh.
        {R"({"msanOltPortBlackListRefresh":1})", {"activate(7,0000000000000000,1)"}},
        {R"({"msanOltPortBlackListRefresh":2})", {"activate(7,0000000000000000,1)"}},
        {R"({"msanOltPortOnuPhyPowerLevel":3})", {"profile-set(7,3,120)"}},
        // The port set first, then the refresh, then the power level, whatever the body's order.
        {R"({"msanOltPortOnuPhyPowerLevel":2,"msanOltPortBlackListRefresh":1,"msanOltPortRogueOnuDetection":2})",
         {"set(7,0,4: 0,0,0,0,0,0,0,0)", "activate(7,0000000000000000,1)", "profile-set(7,2,120)"}},
        // Nothing the table sends.
        {"", {}},
        {"{}", {}},
        {R"({"msanOltPortLosThreshold":1,"msanOltPortLofThreshold":1,"msanOltPortUsEstAvailTotalBw":1,)"
         R"("msanOltPortTransciverVendorPN":"x","msanOltPortIfName":"gpon0/1"})",
         {}},
    };
    // Each case costs the key's id lookup first, then its own calls.
    for (const auto& c : cases) {
        EXPECT_EQ(patch(kPort1, c.body), kDone) << c.body;
        Calls expected{"ifc-id(gpon0/1)"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls(), expected) << c.body;
    }
    // The last power level written, 2, is what GET shows.
    EXPECT_EQ(get(kPort1 + "/msanOltPortOnuPhyPowerLevel"), ports({R"({"msanOltPortOnuPhyPowerLevel":2})"}));
}

TEST_F(OltTest, RefusedBodiesSendNothing) {
    auto invalid = [](int code, const std::string& text, const std::string& detail) {
        // Codes 133 and 43 map to 400 and 409; every other code here is a 500.
        const int status = code == 133 ? 400 : code == 43 ? 409 : 500;
        return error(status, code, 0, "OLT Port: " + text + " '" + detail + "'; ");
    };
    const std::string badData = "LOGGING - JSON parsing: setting invalid data";
    // Discovery modes 0 and 4 fail with 133, while other members outside their maps fail with 28.
    // Wrong JSON types and out-of-range numbers get codes of their own.
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        {R"({"msanOltPortOnuDiscoveryMode":4})", invalid(133, "Error setting interface data.", "ONU Discovery mode")},
        {R"({"msanOltPortOnuDiscoveryMode":0})", invalid(133, "Error setting interface data.", "ONU Discovery mode")},
        {R"({"msanOltPortDbaCycleTime":3})", invalid(28, badData, "DBA Cycle Mode")},
        {R"({"msanOltPortBlackListRefresh":3})", invalid(28, badData, "Black List Refresh")},
        {R"({"msanOltPortEncryptKeyExchange":0})", invalid(28, badData, "Encrypt Key Exchange")},
        {R"({"msanOltPortRogueOnuDetection":3})", invalid(28, badData, "Rogue ONU Detection")},
        {R"({"msanOltPortOnuPhyPowerLevel":4})", invalid(28, badData, "ONU Physical Power Level")},
        {R"({"msanOltPortLinkMinDistance":"5"})",
         invalid(25, "LOGGING - JSON parsing: invalid data type (unsigned int) in", "Link Min Distance")},
        {R"({"msanOltPortOnuDiscoveryMode":"2"})",
         invalid(24, "LOGGING - JSON parsing: invalid data type (long) in", "ONU Discovery mode")},
        {R"({"msanOltPortEncryptKeyExchangeInterval":-1})",
         error(500, 32, 0, "OLT Port: LOGGING - JSON parsing: value is out of range! 'Encrypt Key Exchange Interval'; ")},
        {R"({"msanOltPortLinkMaxDistance":4294967296})", error(500, 32, 0, "OLT Port: LOGGING - JSON parsing: value is out of range! 'Link Max Distance'; ")},
        {R"({"msanOltPortIfName":"gpon0/2","msanOltPortOnuPhyPowerLevel":2})",
         invalid(43, "Different profile name", "msanOltPortIfName")},
        // A refused member ends the reading before anything is sent.
        {R"({"msanOltPortOnuDiscoveryInterval":30,"msanOltPortDbaCycleTime":3})", invalid(28, badData, "DBA Cycle Mode")},
        {"[1]", error(500, 21, 0, "OLT Port: JSON - parsing error; ")},
        {"{", error(500, 21, 0, "OLT Port: JSON - parsing error; ")},
    };
    // Each refused body still costs the key's id lookup, and nothing after it.
    for (const auto& c : cases) {
        EXPECT_EQ(patch(kPort1, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/1)"}) << c.body;
    }
}

TEST_F(OltTest, KeysAndMethodsOfWrites) {
    // No key, or one the expression takes only in part.
    EXPECT_EQ(patch(kEntry, R"({"msanOltPortOnuPhyPowerLevel":2})"), error(400, 136, 0, "OLT Port: No interface specified; "));
    // A key in another case counts as no interface on PATCH, while GET treats it as the whole
    // table.
    EXPECT_EQ(patch(kEntry + "=GPON0%2F1", R"({"msanOltPortOnuPhyPowerLevel":2})"),
              error(400, 136, 0, "OLT Port: No interface specified 'msanOltPortIfName'; "));
    // A second encoded separator, which GET reads as its first two parts, fails a PATCH with code
    // 17 before any call.
    EXPECT_EQ(patch(kPort1 + "%2F1", R"({"msanOltPortOnuPhyPowerLevel":2})"),
              error(500, 17, 0, "msanOltPortTable: Invalid HTTP URL parameter; "));
    EXPECT_EQ(patch(kEntry + "=gpon7%2F1", R"({"msanOltPortOnuPhyPowerLevel":2})"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "));
    // Only the lookup of the unknown key reached a daemon.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon7/1)"});
    // POST, DELETE and PUT are 501 with code 12 for this table.
    for (const char* method : {"POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kPort1, "{}"), error(501, 12, 0, "OLT Port: HTTP method not supported; ")) << method;
    // A misspelt entry name is 400 with code 14.
    EXPECT_EQ(get(kTable + "/msanOltPortEntr"), error(400, 14, 0, "msanOltPortTable: URL has invalid file path; "));
    EXPECT_EQ(calls(), kNone);
}

TEST_F(OltTest, RefusedSettersKeepWhatWasSentBefore) {
    refuse(RPC_OLTPORT_SET, 1);
    EXPECT_EQ(patch(kPort1, R"({"msanOltPortLinkMaxDistance":30,"msanOltPortOnuPhyPowerLevel":2})"),
              error(400, 161, 1, std::string("OLT Port: Error: Setting value. 'OLT Port'; ") + kRefused));
    // The refused set ends the PATCH, so the power level is never sent.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1)", "set(7,0,2: 0,0,0,0,30,0,0,0)"}));

    {
        auto lock = sim().lock();
        olt().refusals.clear();
    }
    refuse(RPC_GPONPORTPROFILE_SET, 1);
    // This time the set succeeds and the profile-set is refused. The read below shows max distance
    // 30 kept and the power level still 1.
    EXPECT_EQ(patch(kPort1, R"({"msanOltPortLinkMaxDistance":30,"msanOltPortOnuPhyPowerLevel":2})"),
              error(400, 161, 1, std::string("OLT Port: Error: Setting value. 'OLT Port - Physical Power Level'; ") +
                                     kRefused));
    EXPECT_EQ(get(kPort1 + "?fields=msanOltPortLinkMaxDistance;msanOltPortOnuPhyPowerLevel"),
              ports({R"({"msanOltPortLinkMaxDistance":30,"msanOltPortOnuPhyPowerLevel":1})"}));

    // The activate is refused only for port 7, the one kPort1 names.
    refuse(RPC_OLTPORT_ACTIVATE_UNKN_ONU, 1, 7);
    EXPECT_EQ(patch(kPort1, R"({"msanOltPortBlackListRefresh":2})"),
              error(400, 161, 1, std::string("OLT Port: Error: Setting value. 'OLT Port - Black list refresh'; ") +
                                     kRefused));
    sim().stopProgram(OLT_PROG);
    // The body holds only the power level, so the stopped manager's failure names the power level
    // step.
    EXPECT_EQ(patch(kPort1, R"({"msanOltPortOnuPhyPowerLevel":2})"),
              error(500, 30, 0, "OLT Port: RPC call not successful 'OLT Port - Physical Power Level'; "));
    sim().startProgram(OLT_PROG);
}

// ---- msanOltGlobal ------------------------------------------------------------------------

TEST_F(OltTest, GlobalReads) {
    {
        auto lock = sim().lock();
        olt().heartbeatInterval = 5;
        // 4000000000 checks that the threshold shows as unsigned.
        olt().heartbeatMissedBeats = 4000000000u;
    }
    const std::string refresh = R"("msanOltBlackListRefresh":2)";
    const std::string delay = R"("msanOltProtectSwitchHeartbeatRepetitionDelay":5)";
    const std::string threshold = R"("msanOltProtectSwitchHeartbeatLossThreshold":4000000000)";
    const struct {
        std::string path;
        Reply reply;
        unsigned reads;
    } cases[] = {
        {kGlobal, global(refresh + "," + delay + "," + threshold), 1},
        {kGlobal + "/msanOltProtectSwitchHeartbeatLossThreshold", global(threshold), 1},
        {kGlobal + "/msanOltPortIfName", global(""), 1},
        // A member in the path wins over a query.
        {kGlobal + "/msanOltBlackListRefresh?fields=msanOltPortIfName", global(refresh), 1},
        // "fields": one read per token, "fields" included, in the client's order.
        {kGlobal + "?fields=msanOltProtectSwitchHeartbeatLossThreshold;msanOltBlackListRefresh",
         global(threshold + "," + refresh), 3},
        {kGlobal + "?fields", global(refresh + "," + delay + "," + threshold), 1},
        {kGlobal + "?depth=1", error(500, 13, 0, "OLT global: Invalid HTTP URL query filter; "), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        // Each case costs the heartbeat read the given number of times. With "fields", every token
        // costs one read, "fields" itself included, so two members make 3. "depth" fails before
        // any read.
        EXPECT_EQ(calls(), Calls(c.reads, "heartbeat")) << c.path;
    }

    refuse(RPCOLTPSREADHEARTBEATDATA, 1);
    // A refused heartbeat read names the repetition-delay member in the error.
    EXPECT_EQ(get(kGlobal), error(500, 160, 1, std::string("OLT global: Error: Getting value. "
                                                            "'msanOltProtectSwitchHeartbeatRepetitionDelay'; ") +
                                                    kRefused));
    sim().stopProgram(OLT_PROG);
    EXPECT_EQ(get(kGlobal), error(500, 30, 0, "OLT global: RPC call not successful "
                                              "'msanOltProtectSwitchHeartbeatRepetitionDelay'; "));
    sim().startProgram(OLT_PROG);
    // POST on the container is 501 with code 12.
    EXPECT_EQ(request("POST", kGlobal, "{}"), error(501, 12, 0, "OLT global: HTTP method not supported; "));
}

TEST_F(OltTest, GlobalPatchSetsHeartbeatThenRefreshesEveryPort) {
    EXPECT_EQ(patch(kGlobal, R"({"msanOltBlackListRefresh":1,"msanOltProtectSwitchHeartbeatLossThreshold":6,)"
                             R"("msanOltProtectSwitchHeartbeatRepetitionDelay":2})"),
              kDone);
    // The interval and missed beats go first, then the port count, then one activate per port. The
    // ports are numbered 1 to the count, not by interface id.
    EXPECT_EQ(calls(), Calls({"interval(2)", "missed(6)", "count", "activate(1,0000000000000000,1)",
                              "activate(2,0000000000000000,1)", "activate(3,0000000000000000,1)",
                              "activate(4,0000000000000000,1)"}));
    // The refresh still shows 2 after the write.
    EXPECT_EQ(get(kGlobal), global(R"("msanOltBlackListRefresh":2,"msanOltProtectSwitchHeartbeatRepetitionDelay":2,)"
                                   R"("msanOltProtectSwitchHeartbeatLossThreshold":6)"));
    calls();

    // Nothing to send.
    for (const char* body : {"", "{}", R"({"msanOltBlackListRefresh":2})", R"({"msanOltPortIfName":1})"}) {
        // Refresh 2, an empty body and unknown members send nothing.
        EXPECT_EQ(patch(kGlobal, body), kDone) << body;
        EXPECT_EQ(calls(), kNone) << body;
    }

    // No OLT port: the count alone.
    sim().onReply<rpcOltPortNumGet>(OLT_PROG, RPC_OLTPORT_GETNUMPORTS, [](rpcOltPortNumGet& r) { r.numPorts = 0; });
    // With a count of 0, nothing follows the count.
    EXPECT_EQ(patch(kGlobal, R"({"msanOltBlackListRefresh":1})"), kDone);
    EXPECT_EQ(calls(), Calls{"count"});
    // A count no node has is no count to walk.
    sim().onReply<rpcOltPortNumGet>(OLT_PROG, RPC_OLTPORT_GETNUMPORTS, [](rpcOltPortNumGet& r) { r.numPorts = 5001; });
    // That count fails as a value error with status 0, and no activate follows.
    EXPECT_EQ(patch(kGlobal, R"({"msanOltBlackListRefresh":1})"),
              error(500, 160, 0, "OLT global: Error: Getting value.; "));
    EXPECT_EQ(calls(), Calls{"count"});
    sim().clearFaults();
    // The count refused: no port is refreshed.
    refuse(RPC_OLTPORT_GETNUMPORTS, 1);
    // A refused count fails with its status, and no port is refreshed.
    EXPECT_EQ(patch(kGlobal, R"({"msanOltBlackListRefresh":1})"),
              error(500, 160, 1, std::string("OLT global: Error: Getting value.; ") + kRefused));
    EXPECT_EQ(calls(), Calls{"count"});
}

TEST_F(OltTest, GlobalRefusalsStopWhereTheyHappen) {
    // Port 3 refused: ports 1 and 2 stay refreshed, 4 is not asked.
    refuse(RPC_OLTPORT_ACTIVATE_UNKN_ONU, 1, 3);
    // The loop stops at the refused port: ports 1 and 2 are already refreshed, and port 4 is never
    // asked.
    EXPECT_EQ(patch(kGlobal, R"({"msanOltBlackListRefresh":1})"),
              error(400, 161, 1, std::string("OLT global: Error: Setting value. 'msanOltBlackListRefresh'; ") + kRefused));
    EXPECT_EQ(calls(), Calls({"count", "activate(1,0000000000000000,1)", "activate(2,0000000000000000,1)",
                              "activate(3,0000000000000000,1)"}));

    // The repetition delay refused: the threshold is not sent.
    refuse(RPCOLTPSHEARTBEATINTERVAL, 1);
    // A refused interval stops the write before the missed beats are sent. The activate refusal
    // from above still stands, but this body has no refresh.
    EXPECT_EQ(patch(kGlobal, R"({"msanOltProtectSwitchHeartbeatRepetitionDelay":2,)"
                             R"("msanOltProtectSwitchHeartbeatLossThreshold":6})"),
              error(400, 161, 1, std::string("OLT global: Error: Setting value. "
                                             "'msanOltProtectSwitchHeartbeatRepetitionDelay'; ") +
                                     kRefused));
    EXPECT_EQ(calls(), Calls{"interval(2)"});

    // Bodies refused before anything is sent.
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        {R"({"msanOltBlackListRefresh":3})", error(500, 21, 0, "OLT global: JSON - parsing error 'OLT Blacklist Refresh'; ")},
        {R"({"msanOltBlackListRefresh":"1"})",
         error(500, 24, 0, "OLT global: LOGGING - JSON parsing: invalid data type (long) in 'OLT Blacklist Refresh'; ")},
        {R"({"msanOltProtectSwitchHeartbeatRepetitionDelay":-1})",
         error(500, 32, 0, "OLT global: LOGGING - JSON parsing: value is out of range! 'HB Repetition Delay'; ")},
        {R"({"msanOltProtectSwitchHeartbeatLossThreshold":2.5})",
         error(500, 24, 0, "OLT global: LOGGING - JSON parsing: invalid data type (long) in 'HB Loss Threshold'; ")},
        {R"({"msanOltProtectSwitchHeartbeatLossThreshold":4294967296})",
         error(500, 32, 0, "OLT global: LOGGING - JSON parsing: value is out of range! 'HB Loss Threshold'; ")},
        {R"({"msanOltProtectSwitchHeartbeatLossThreshold":6,"msanOltBlackListRefresh":0})",
         error(500, 21, 0, "OLT global: JSON - parsing error 'OLT Blacklist Refresh'; ")},
        {"[]", error(500, 21, 0, "OLT global: JSON - parsing error; ")},
    };
    // Refresh values 3 and 0 fail even when a valid threshold comes first, so the whole body is
    // parsed before anything is sent.
    for (const auto& c : cases) {
        EXPECT_EQ(patch(kGlobal, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), kNone) << c.body;
    }
}

}  // namespace
