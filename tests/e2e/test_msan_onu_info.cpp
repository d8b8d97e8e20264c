// VELMARON-MSAN-MIB ONU information table end to end: the ONUs of the stand-in ONU manager as
// GET shows them, with the ONU manager and interface daemon calls each read makes.
#include <syslog.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "onu.h"
#include "progs/onu_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kMonitor;
using nodesim::Onu;
using Calls = std::vector<std::string>;

// Requests go to the ONU info table and each whole reply is compared with one built from Members
// lists: blank() gives an ONU's values, with() overrides some of them, entry() turns them into
// JSON and onus() wraps the entries as a table reply. The calls the ONU manager and the interface
// daemon recorded are compared too, using describe(), readOne() and walk(). SetUpTestSuite takes
// one snapshot of the seeded state. SetUp restores it before each test, so ONU edits, refusals and
// interface changes never leak between tests. calls() empties the call log, so each check sees
// only the calls made since the one before.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuInfoTable";
// Keys follow "=" and encode each "/" as %2F; the keys with a raw "/" or no key at all are tested
// as forms that read the whole table.
const std::string kEntry = kTable + "/msanOnuInfoEntry";
const std::string kOnu11 = kEntry + "=gpon0%2F1%2F1";  // interface ids 11, 12 and 13 of the default node
const std::string kOnu13 = kEntry + "=gpon0%2F2%2F1";

// An empty entry list gives the reply expected when the ONU manager holds no ONU at all.
Reply onus(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuInfoTable", "msanOnuInfoEntry", entries);
}

// One entry's members in their order, each with its JSON value.
using Members = std::vector<std::pair<std::string, std::string>>;

// No escaping is done, so text must hold no quote or backslash for the result to stay valid JSON.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// An ONU whose record the ONU manager holds zeroed but for what the node file always sets.
Members blank(const std::string& name, const std::string& serial, const std::string& password) {
    // Order matters: entry() writes members in vector order and replies are compared as whole
    // strings. Even a zeroed record shows some non-zero members here (OperState 1, the image flags
    // and DHCP mode 2) and the unknown-version text for the OMCC version.
    return {
        {"msanOnuInfoIfName", quoted(name)},
        {"msanOnuInfoOnuInfoPrimaryStatus", "0"},
        {"msanOnuInfoEqualizationDelay", "0"},
        {"msanOnuInfoPowerLevel", "0"},
        {"msanOnuInfoVendorId", quoted("")},
        {"msanOnuInfoVersion", quoted("")},
        {"msanOnuInfoTrafficManagementOption", "0"},
        {"msanOnuInfoOperState", "1"},
        {"msanOnuInfoEquipmentId", quoted("")},
        {"msanOnuInfoOmccVersion", quoted("Error: No such version!")},
        {"msanOnuInfoOnuHardwareType", "0"},
        {"msanOnuInfoHardwareRevision", "0"},
        {"msanOnuInfoSecurityCapability", "0"},
        {"msanOnuInfoTotalPriorityQueueNumber", "0"},
        {"msanOnuInfoTotalTrafficSchedulerNumber", "0"},
        {"msanOnuInfoTotalGemPortNumber", "0"},
        {"msanOnuInfoTotalTcontNumber", "0"},
        {"msanOnuInfoTotalEthernetUniNumber", "0"},
        {"msanOnuInfoTotalPotsUniNumber", "0"},
        {"msanOnuInfoSysUpTime", "0"},
        {"msanOnuInfoOnuImageInstance0Version", quoted("")},
        {"msanOnuInfoOnuImageInstance0Valid", "2"},
        {"msanOnuInfoOnuImageInstance0Activate", "2"},
        {"msanOnuInfoOnuImageInstance0Commit", "2"},
        {"msanOnuInfoOnuImageInstance1Version", quoted("")},
        {"msanOnuInfoOnuImageInstance1Valid", "2"},
        {"msanOnuInfoOnuImageInstance1Activate", "2"},
        {"msanOnuInfoOnuImageInstance1Commit", "2"},
        {"msanOnuInfoOnuMacAddress", quoted("")},
        {"msanOnuInfoOnuDhcpMode", "2"},
        {"msanOnuInfoOnuIpAddress", quoted("")},
        {"msanOnuInfoOnuIpMask", quoted("")},
        {"msanOnuInfoOnuDefaultGateway", quoted("")},
        {"msanOnuInfoOnuFastLeaveCapability", "0"},
        {"msanOnuInfoSerialNumber", quoted(serial)},
        {"msanOnuInfoPassword", quoted(password)},
        {"msanOnuInfoRxPower", "0"},
        {"msanOnuInfoTxPower", "0"},
        {"msanOnuInfoOltRxPower", "0"},
        {"msanOnuInfoTemp", "0"},
    };
}

// Each change replaces a value in place, so the member keeps its position. A change naming no
// member fails the EXPECT_TRUE with that name, which catches a misspelt member in the fixtures. If
// a name occurred twice, every copy would be set.
Members with(Members m, const Members& changes) {
    for (const auto& c : changes) {
        bool found = false;
        for (auto& member : m)
            if (member.first == c.first) {
                member.second = c.second;
                found = true;
            }
        EXPECT_TRUE(found) << c.first;
    }
    return m;
}

// The size check adds a comma before every member but the first, because out holds only "{" until
// the first member is written. Values are inserted as given, so strings must already be quoted:
// {{"a","1"},{"b","\"x\""}} becomes {"a":1,"b":"x"}.
std::string entry(const Members& m) {
    std::string out = "{";
    for (const auto& member : m) out += (out.size() > 1 ? "," : "") + quoted(member.first) + ":" + member.second;
    return out + "}";
}

// The default node's ONUs, as its file describes them.
const Members kFlat12 = with(blank("gpon0/1/1", "VLMN0A1B2C3D", "flat12-pw"),
                             {{"msanOnuInfoOnuInfoPrimaryStatus", "3"},
                              {"msanOnuInfoEqualizationDelay", "4182"},
                              {"msanOnuInfoPowerLevel", "2"},
                              {"msanOnuInfoVendorId", quoted("VLMN")},
                              {"msanOnuInfoVersion", quoted("HGU-4GE-R2")},
                              {"msanOnuInfoTrafficManagementOption", "1"},
                              {"msanOnuInfoEquipmentId", quoted("VLMN-HGU-4GE-2P")},
                              {"msanOnuInfoOmccVersion", quoted("g-984-4-2009-amd2-base")},
                              {"msanOnuInfoOnuHardwareType", "1"},
                              {"msanOnuInfoHardwareRevision", "3"},
                              {"msanOnuInfoSecurityCapability", "1"},
                              {"msanOnuInfoTotalPriorityQueueNumber", "32"},
                              {"msanOnuInfoTotalTrafficSchedulerNumber", "8"},
                              {"msanOnuInfoTotalGemPortNumber", "32"},
                              {"msanOnuInfoTotalTcontNumber", "8"},
                              {"msanOnuInfoTotalEthernetUniNumber", "4"},
                              {"msanOnuInfoTotalPotsUniNumber", "2"},
                              {"msanOnuInfoSysUpTime", "86400"},
                              {"msanOnuInfoOnuImageInstance0Version", quoted("V1.2.0")},
                              {"msanOnuInfoOnuImageInstance0Valid", "1"},
                              {"msanOnuInfoOnuImageInstance0Activate", "1"},
                              {"msanOnuInfoOnuImageInstance0Commit", "1"},
                              {"msanOnuInfoOnuImageInstance1Version", quoted("V1.1.7")},
                              {"msanOnuInfoOnuImageInstance1Valid", "1"},
                              {"msanOnuInfoOnuMacAddress", quoted("00:1A:2B:10:20:01")},
                              {"msanOnuInfoOnuIpAddress", quoted("10.20.1.11")},
                              {"msanOnuInfoOnuIpMask", quoted("255.255.255.0")},
                              {"msanOnuInfoOnuDefaultGateway", quoted("10.20.1.1")},
                              {"msanOnuInfoOnuFastLeaveCapability", "1"},
                              {"msanOnuInfoRxPower", "-18"},
                              {"msanOnuInfoTxPower", "2"},
                              {"msanOnuInfoOltRxPower", "-20"},
                              {"msanOnuInfoTemp", "41"}});
// Members not listed keep blank()'s values, for example EqualizationDelay 0 and OperState 1.
const Members kFlat14 = with(blank("gpon0/1/2", "VLMN0A1B2C3E", "flat14"),
                             {{"msanOnuInfoOnuInfoPrimaryStatus", "3"},
                              {"msanOnuInfoVendorId", quoted("VLMN")},
                              {"msanOnuInfoVersion", quoted("SFU-1GE-R1")},
                              {"msanOnuInfoEquipmentId", quoted("VLMN-SFU-1GE")},
                              {"msanOnuInfoOmccVersion", quoted("g-984-4")},
                              {"msanOnuInfoTotalEthernetUniNumber", "1"},
                              {"msanOnuInfoOnuImageInstance0Version", quoted("V0.9.3")},
                              {"msanOnuInfoOnuImageInstance0Valid", "1"},
                              {"msanOnuInfoOnuImageInstance0Activate", "1"},
                              {"msanOnuInfoOnuDhcpMode", "1"},
                              {"msanOnuInfoRxPower", "-22"},
                              {"msanOnuInfoOltRxPower", "-24"},
                              {"msanOnuInfoTemp", "38"}});
// Registered, but it has reported nothing of itself yet.
const Members kShop = blank("gpon0/2/1", "VLMN00B00001", "shop0001");

// The calls of the ONU manager and the interface daemon, in order, with their arguments.
std::string describe(const nodesim::CallRecord& c) {
    // Decodes the call's argument as one XDR unsigned int. It is used only for procedures whose
    // argument is an ONU or interface id.
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    const std::string p = std::to_string(c.procedure);
    // Interface daemon calls show as ifc-id(name) or ifc-name(id). Its other procedures show only
    // their number.
    if (c.program == INTERFACE_PROG) {
        switch (c.procedure) {
        case RPC_INTERFACE_ID_GET:
            return "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
        case RPC_INTERFACE_NAME_GET:
            return "ifc-name(" + number() + ")";
        default:
            return "ifc " + p;
        }
    }
    // Every other program's call shows its procedure number. Only GET and NEXT_GET also show the
    // id they carried, which is what the literals in readOne() and walk() must match.
    switch (c.procedure) {
    case RPC_ONUCONFIG_GET:
    case RPC_ONUCONFIG_NEXT_GET:
        return p + "(" + number() + ")";
    default:
        return p;
    }
}

// A keyed read first turns the key name into an interface id. It then fetches that one ONU with
// procedure 19 and that id.
Calls readOne(const std::string& name, unsigned id) { return {"ifc-id(" + name + ")", "19(" + std::to_string(id) + ")"}; }
// A walk starts with a bare procedure 20. For each ONU the name lookup comes before procedure 21
// with the same id, so walk({11}) is {"20","ifc-name(11)","21(11)"}.
Calls walk(const std::vector<unsigned>& ids) {
    Calls out{"20"};
    for (unsigned id : ids) {
        const std::string n = std::to_string(id);
        out.insert(out.end(), {"ifc-name(" + n + ")", "21(" + n + ")"});
    }
    return out;
}

class OnuInfo : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The base setup runs first so that the stack and sim() exist. seed is static, so this one
    // snapshot serves every test in the suite.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        seed = sim().snapshot();
    }
    // The restore runs in its own scope, so the lock is released before faults, calls and syslog
    // lines are cleared.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        sim().clearCalls();
        stack->syslog.clear();
    }

    // Calls of other programs are dropped. Because the log is then cleared, a bare calls()
    // statement discards earlier calls before the next check.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG || c.program == INTERFACE_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    // The ONU record is looked up and dereferenced without a check, so id must be one the ONU
    // manager holds, which after a restore means 11, 12 or 13.
    static void onu(unsigned id, const std::function<void(rpcOnuConfigTable&)>& edit) {
        auto lock = sim().lock();
        edit(sim().state<nodesim::OnuManager>().onus.find(id)->config);
    }
    // The message given here comes back as the text of the error reply, as the check after the
    // first-read refusal shows.
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[procedure] = {status, "refused by the ONU manager"};
    }

    static inline nodesim::Snapshot seed;
};

// Each form with no usable key falls back to the whole table and a full walk. A valid key reads
// only its own ONU. "?fields" with no list returns every member.
TEST_F(OnuInfo, EveryOnuAndOne) {
    const Reply all = onus({entry(kFlat12), entry(kFlat14), entry(kShop)});
    EXPECT_EQ(get(kTable), all);
    EXPECT_EQ(calls(), walk({11, 12, 13}));
    // No key, an empty one and one with unescaped "/" (which the key pattern does not take).
    for (const std::string& path : {kEntry, kEntry + "=", kEntry + "=gpon0/1/1", kEntry + "=gpon0%2F1"}) {
        EXPECT_EQ(get(path), all) << path;
        EXPECT_EQ(calls(), walk({11, 12, 13})) << path;
    }
    // A keyed read makes no name lookup by id, because the key already gives the name.
    EXPECT_EQ(get(kOnu11), onus({entry(kFlat12)}));
    EXPECT_EQ(calls(), readOne("gpon0/1/1", 11));
    EXPECT_EQ(get(kOnu13 + "?fields"), onus({entry(kShop)}));
    EXPECT_EQ(calls(), readOne("gpon0/2/1", 13));
}

// An unknown member gives an empty object, not an error. A member path under the entry without a
// key applies to every ONU, one object each.
TEST_F(OnuInfo, MembersByPathAndQuery) {
    EXPECT_EQ(get(kOnu11 + "/msanOnuInfoTemp"), onus({R"({"msanOnuInfoTemp":41})"}));
    EXPECT_EQ(get(kOnu11 + "/msanOnuInfoNoSuchMember"), onus({"{}"}));
    EXPECT_EQ(get(kEntry + "/msanOnuInfoOnuInfoPrimaryStatus"),
              onus({R"({"msanOnuInfoOnuInfoPrimaryStatus":3})", R"({"msanOnuInfoOnuInfoPrimaryStatus":3})",
                    R"({"msanOnuInfoOnuInfoPrimaryStatus":0})"}));
    // "fields": the members in the query's order; the path's member plays no part.
    EXPECT_EQ(get(kEntry + "?fields=msanOnuInfoSerialNumber;msanOnuInfoOperState"),
              onus({R"({"msanOnuInfoSerialNumber":"VLMN0A1B2C3D","msanOnuInfoOperState":1})",
                    R"({"msanOnuInfoSerialNumber":"VLMN0A1B2C3E","msanOnuInfoOperState":1})",
                    R"({"msanOnuInfoSerialNumber":"VLMN00B00001","msanOnuInfoOperState":1})"}));
    // When a path member and a fields query are both present, the reply follows the query.
    EXPECT_EQ(get(kOnu11 + "/msanOnuInfoTemp?fields=msanOnuInfoOnuInfoPrimaryStatus"),
              onus({R"({"msanOnuInfoOnuInfoPrimaryStatus":3})"}));
    EXPECT_EQ(get(kTable + "?fields"), onus({entry(kFlat12), entry(kFlat14), entry(kShop)}));

    // The depth query, a depth query with a member, and a bare member name as a query are all
    // refused in the same way, on the table and on a keyed entry.
    const Reply refused = error(500, 13, 0, "ONU info: Invalid HTTP URL query filter; ");
    for (const char* query : {"?depth=1", "?depth=1;msanOnuInfoTemp", "?msanOnuInfoTemp"}) {
        EXPECT_EQ(get(kTable + query), refused) << query;
        EXPECT_EQ(get(kOnu11 + query), refused) << query;
    }
    // Over no ONU nothing is refused.
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().onus.clear();
    }
    EXPECT_EQ(get(kTable + "?depth=1"), onus({}));
}

TEST_F(OnuInfo, NoOnuAndRefusedWalks) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().onus.clear();
    }
    EXPECT_EQ(get(kTable), onus({}));
    // With no ONU held, the walk makes only its opening call and no name lookup.
    EXPECT_EQ(calls(), Calls{"20"});
    {
        auto lock = sim().lock();
        // Restoring brings the ONUs back within the same test.
        sim().restore(seed);
    }
    // Another refusal of the first read is a failed read; a refusal after an ONU ends the list.
    refuse(RPC_ONUCONFIG_FIRST_GET, ONU_EQ_ERROR);
    EXPECT_EQ(get(kTable), error(500, 160, ONU_EQ_ERROR, "ONU info: Error: Getting value.; refused by the ONU manager"));
    {
        auto lock = sim().lock();
        // Clearing here makes the next refusal apply to NEXT_GET alone.
        sim().state<nodesim::OnuManager>().refusals.clear();
    }
    refuse(RPC_ONUCONFIG_NEXT_GET, ONU_EQ_ERROR);
    // Discards the calls of the failed read above.
    calls();
    EXPECT_EQ(get(kTable), onus({entry(kFlat12)}));
    // The refused call 21(11) is still recorded, and no name lookup for ONU 12 follows it.
    EXPECT_EQ(calls(), walk({11}));
}

// An unknown interface name stops at the id lookup with 400, before any ONU manager call, and a
// fields query does not change that.
TEST_F(OnuInfo, KeysThatNameNoOnu) {
    // An interface the interface daemon does not know.
    EXPECT_EQ(get(kEntry + "=gpon0%2F9%2F9"),
              error(400, 265, RPC_IFC_NOT_FOUND, "ONU info: Error: Wrong interface. 'msanIfName'; "));
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9)"});
    EXPECT_EQ(get(kEntry + "=gpon0%2F9%2F9?fields=msanOnuInfoTemp"),
              error(400, 265, RPC_IFC_NOT_FOUND, "ONU info: Error: Wrong interface. 'msanIfName'; "));
    // An interface the ONU manager does not hold.
    {
        auto lock = sim().lock();
        // The key eth0/1/1 used below resolves to id 40, a record the ONU manager does not have.
        nodesim::Interface port;
        port.slot = "eth0";
        port.slotNumber = 2;
        port.port = 1;
        port.subPort = 1;
        port.type = RPC_IFC_TYPE_ETHERNET_OTHER;
        port.id = 40;
        sim().node().interfaces.put(port);
    }
    // Drops the calls made while the interface was added.
    calls();
    // The interface lookup succeeds, so the manager's "not found" is reported as 500 carrying its
    // own status.
    EXPECT_EQ(get(kEntry + "=eth0%2F1%2F1"), error(500, 160, ONU_EQ_NOT_FOUND, "ONU info: Error: Getting value.; No such ONU"));
    EXPECT_EQ(calls(), readOne("eth0/1/1", 40));
}

// With the interface daemon stopped, the keyed read names 'msanIfName' because the key lookup is
// the call that fails. With the ONU manager stopped, both reads fail without a member name.
TEST_F(OnuInfo, SilentDaemons) {
    const Reply silent = error(500, 30, 0, "ONU info: RPC call not successful; ");
    sim().stopProgram(INTERFACE_PROG);
    EXPECT_EQ(get(kTable), silent);
    EXPECT_EQ(get(kOnu11), error(500, 30, 0, "ONU info: RPC call not successful 'msanIfName'; "));
    sim().startProgram(INTERFACE_PROG);
    sim().stopProgram(ONU_PROG);
    EXPECT_EQ(get(kTable), silent);
    EXPECT_EQ(get(kOnu11), silent);
    sim().startProgram(ONU_PROG);
    EXPECT_EQ(get(kOnu11), onus({entry(kFlat12)}));

    // The walk's name lookup refused: the whole read fails.
    {
        auto lock = sim().lock();
        // With ONU 12's interface removed, the walk's name lookup for id 12 fails.
        sim().node().interfaces.remove(12u);
    }
    calls();
    EXPECT_EQ(get(kTable), error(400, 131, RPC_IFC_NOT_FOUND, "ONU info: Interface: Invalid interface; "));
    // The walk stops at the failed lookup, so no 21(12) call follows.
    EXPECT_EQ(calls(), Calls({"20", "ifc-name(11)", "21(11)", "ifc-name(12)"}));
}

// The ONU manager stops answering after the first ONU: no list cut short passes for the whole.
TEST_F(OnuInfo, ManagerSilentMidWalk) {
    // A refused NEXT_GET ends the list, but an unanswered one fails the whole read.
    sim().noReply(ONU_PROG, RPC_ONUCONFIG_NEXT_GET);
    EXPECT_EQ(get(kTable), error(500, 30, 0, "ONU info: RPC call not successful; "));
}

TEST_F(OnuInfo, Conversions) {
    // Each case is checked both through a member path and through a fields query, and both must
    // give the same one-member entry. The expectations show float powers and temperature cut
    // toward zero (-21.7 to -21, -0.4 to 0, 45.9 to 45), unsigned values over 2^31 shown unsigned,
    // zero addresses and MAC shown as empty strings, and a 13-character serial shown empty.
    const struct {
        const char* what;
        std::function<void(rpcOnuConfigTable&)> edit;
        const char* member;
        const char* shown;
    } cases[] = {
        {"OMCI 127", [](rpcOnuConfigTable& c) { c.omccVersion = static_cast<rpcOnuCfgOmccVersion>(127); },
         "msanOnuInfoOmccVersion", R"("Error: No such version!")"},
        {"OMCI 146", [](rpcOnuConfigTable& c) { c.omccVersion = static_cast<rpcOnuCfgOmccVersion>(146); },
         "msanOnuInfoOmccVersion", R"("Error: No such version!")"},
        {"OMCI 145", [](rpcOnuConfigTable& c) { c.omccVersion = static_cast<rpcOnuCfgOmccVersion>(145); },
         "msanOnuInfoOmccVersion", R"("g-988-8-2014-base-and-ext")"},
        {"OMCI 137", [](rpcOnuConfigTable& c) { c.omccVersion = static_cast<rpcOnuCfgOmccVersion>(137); },
         "msanOnuInfoOmccVersion", R"("g-988-8-amd1-2011")"},
        {"zero MAC", [](rpcOnuConfigTable& c) { std::memset(c.macAddress, 0, sizeof c.macAddress); },
         "msanOnuInfoOnuMacAddress", R"("")"},
        {"MAC high bytes", [](rpcOnuConfigTable& c) { std::memset(c.macAddress, 0xFE, sizeof c.macAddress); },
         "msanOnuInfoOnuMacAddress", R"("FE:FE:FE:FE:FE:FE")"},
        {"zero address", [](rpcOnuConfigTable& c) { c.ipAddress = 0; }, "msanOnuInfoOnuIpAddress", R"("")"},
        {"zero gateway", [](rpcOnuConfigTable& c) { c.gateway = 0; }, "msanOnuInfoOnuDefaultGateway", R"("")"},
        {"13-character serial", [](rpcOnuConfigTable& c) { nodesim::putText(c.serialNumber, "564C4D4E0A1B2"); },
         "msanOnuInfoSerialNumber", R"("")"},
        {"12-character serial", [](rpcOnuConfigTable& c) { nodesim::putText(c.serialNumber, "ABCD12345678"); },
         "msanOnuInfoSerialNumber", R"("ABCD12345678")"},
        {"rx -21.7", [](rpcOnuConfigTable& c) { c.rxOpticalPower = -21.7f; }, "msanOnuInfoRxPower", "-21"},
        {"tx -0.4", [](rpcOnuConfigTable& c) { c.txOpticalPower = -0.4f; }, "msanOnuInfoTxPower", "0"},
        {"temperature 45.9", [](rpcOnuConfigTable& c) { c.temperature = 45.9f; }, "msanOnuInfoTemp", "45"},
        {"password with zero bytes", [](rpcOnuConfigTable& c) { nodesim::putText(c.password, "6162630000"); },
         "msanOnuInfoPassword", R"("abc**")"},
        {"password of zero bytes", [](rpcOnuConfigTable& c) { nodesim::putText(c.password, "0000"); },
         "msanOnuInfoPassword", R"("")"},
        {"unsigned above 2^31", [](rpcOnuConfigTable& c) { c.sysUpTime = 3000000000u; }, "msanOnuInfoSysUpTime",
         "3000000000"},
        {"equalization delay 2^32-1", [](rpcOnuConfigTable& c) { c.equalizationDelay = 0xFFFFFFFFu; },
         "msanOnuInfoEqualizationDelay", "4294967295"},
        {"negative power level", [](rpcOnuConfigTable& c) { c.powerLevel = -3; }, "msanOnuInfoPowerLevel", "-3"},
        {"vendor id with a zero pair", [](rpcOnuConfigTable& c) { nodesim::putText(c.vendorId, "56004D4E"); },
         "msanOnuInfoVendorId", R"("V")"},
        {"vendor id not hexadecimal", [](rpcOnuConfigTable& c) { nodesim::putText(c.vendorId, "zz4C4D4E"); },
         "msanOnuInfoVendorId", R"("")"},
        {"short vendor id", [](rpcOnuConfigTable& c) { nodesim::putText(c.vendorId, "564C4"); },
         "msanOnuInfoVendorId", R"("VL")"},
        {"image 1 committed only", [](rpcOnuConfigTable& c) { c.image1Committed = true; },
         "msanOnuInfoOnuImageInstance1Commit", "1"},
        {"primary status 6", [](rpcOnuConfigTable& c) { c.primaryStatus = ONU_PRIMARY_STATUS_6; },
         "msanOnuInfoOnuInfoPrimaryStatus", "6"},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            // Restored for every case, so each case's edit is checked on its own.
            sim().restore(seed);
        }
        onu(11, c.edit);
        const Reply shown = onus({"{" + quoted(c.member) + ":" + c.shown + "}"});
        EXPECT_EQ(get(kOnu11 + "/" + c.member), shown) << c.what;
        EXPECT_EQ(get(kOnu11 + "?fields=" + c.member), shown) << c.what;
    }
}

// A value outside its member's map fails every read that shows it, and only those.
TEST_F(OnuInfo, ValuesWithoutAMemberNumber) {
    const struct {
        std::function<void(rpcOnuConfigTable&)> edit;
        const char* member;
    } cases[] = {
        {[](rpcOnuConfigTable& c) { c.primaryStatus = static_cast<rpcOnuCfgPrimaryStatus>(7); },
         "msanOnuInfoOnuInfoPrimaryStatus"},
        {[](rpcOnuConfigTable& c) { c.trafficManagementOption = static_cast<rpcOnuCfgTrafficManagementOption>(2); },
         "msanOnuInfoTrafficManagementOption"},
        {[](rpcOnuConfigTable& c) { c.operationalState = static_cast<rpcOnuCfgOperationalState>(0); },
         "msanOnuInfoOperState"},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        // ONU 12 is gpon0/1/2, the entry keyed in the checks below.
        onu(12, c.edit);
        const Reply failed = error(500, 20, 0, std::string("ONU info: JSON - creating error '") + c.member + "'; ");
        EXPECT_EQ(get(kEntry + "=gpon0%2F1%2F2"), failed) << c.member;
        EXPECT_EQ(get(kTable), failed) << c.member;
        // A member path with no key walks every ONU, so one bad ONU fails it, and so does a fields
        // list that names the member.
        EXPECT_EQ(get(kEntry + "/" + c.member), failed) << c.member;
        EXPECT_EQ(get(kTable + "?fields=msanOnuInfoIfName;" + c.member), failed) << c.member;
        // The same ONU still serves a member that holds a valid value.
        EXPECT_EQ(get(kEntry + "=gpon0%2F1%2F2/msanOnuInfoTemp"), onus({R"({"msanOnuInfoTemp":38})"})) << c.member;
        EXPECT_EQ(get(kTable + "?fields=msanOnuInfoTemp"),
                  onus({R"({"msanOnuInfoTemp":41})", R"({"msanOnuInfoTemp":38})", R"({"msanOnuInfoTemp":0})"}))
            << c.member;
    }
}

// Every non-GET method, on every path form, is refused before any daemon call is made.
TEST_F(OnuInfo, OnlyGetIsServed) {
    const Reply refused = error(501, 12, 0, "ONU info: HTTP method not supported; ");
    for (const char* method : {"POST", "PATCH", "DELETE", "PUT"})
        for (const std::string& path : {kTable, kOnu11, kEntry + "=gpon0/1/1", kOnu11 + "/msanOnuInfoTemp"})
            EXPECT_EQ(request(method, path), refused) << method << " " << path;
    EXPECT_EQ(calls(), Calls{});
    // An unknown child of the table fails at the path check, with the table's name as the prefix
    // instead of the "ONU info" label.
    EXPECT_EQ(get(kTable + "/msanOnuInfo"), error(400, 14, 0, "msanOnuInfoTable: URL has invalid file path; "));
}

TEST_F(OnuInfo, DebugChildren) {
    const std::string debugGet = kTable + "/debugGet";
    // debugGet answers with an error-shaped reply that states the debug setting.
    const Reply disabled = error(500, 10, 0, "msanOnuInfoTable: Invalid HTTP request; Debug disabled");
    EXPECT_EQ(get(debugGet), disabled);
    get(kOnu11 + "/msanOnuInfoTemp");
    // With debug off, a read writes no trace line within the wait.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    // A read-only user may read the switch, not change it, whatever the method.
    for (const char* method : {"GET", "DELETE"}) EXPECT_EQ(request(method, kTable + "/debugEnable", "", route().as(kMonitor)).status, 403);
    // A read-only user may still query debugGet.
    EXPECT_EQ(request("GET", debugGet, "", route().as(kMonitor)), disabled);

    // A PATCH to debugEnable turns debug on, and its reply is also error-shaped.
    EXPECT_EQ(request("PATCH", kTable + "/debugEnable"), error(500, 10, 0, "ONU info: Invalid HTTP request; Debug enable"));
    // Exactly one syslog line records the switch from 0 to 1.
    const auto set = stack->syslog.waitFor("msanOnuInfoDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(request("GET", debugGet, "", route().as(kMonitor)), error(500, 10, 0, "msanOnuInfoTable: Invalid HTTP request; Debug enabled"));

    stack->syslog.clear();
    get(kOnu11 + "/msanOnuInfoTemp");
    // With debug on, the trace shows each path element separately: the entry, the decoded key and
    // the member.
    const auto traced = stack->syslog.waitFor("elem1='msanOnuInfoEntry', elem2='gpon0/1/1', elem3='msanOnuInfoTemp' ");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].level, LOG_ERR);
    EXPECT_EQ(traced[0].text.rfind("HALDIX: msanOnuInfoTable_:", 0), 0u) << traced[0].text;
    // A failure traces its place; the registration password never reaches syslog.
    get(kOnu11);
    get(kEntry + "=gpon0%2F9%2F9");
    EXPECT_FALSE(stack->syslog.waitFor("_getData:").empty());
    for (const auto& line : stack->syslog.lines()) EXPECT_EQ(line.text.find("flat12-pw"), std::string::npos) << line.text;

    // Disabling uses DELETE, and after it reads leave no trace again.
    EXPECT_EQ(request("DELETE", kTable + "/debugDisable"), error(500, 10, 0, "ONU info: Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(debugGet), disabled);
    stack->syslog.clear();
    get(kOnu11);
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

}  // namespace
