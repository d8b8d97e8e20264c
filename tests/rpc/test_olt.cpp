// OLT manager program: wire form of its records, every stub against the daemon, and what the
// stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "olt.h"
#include "onuqos.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// Each entry pairs a record with the byte count it must encode to. Sums show nesting: 1204 is the
// rpcGponResult heading the replies, so the blacklist dump is that result plus 1024 entries of
// 300, the statistics reply adds 98 entries of 280 and one more unit, and protection switching
// adds 32 statuses of 136.
TEST(OltWire, RecordSizes) {
    const Size sizes[] = {
        SIZE_OF(rpcGponResult, 1204),          SIZE_OF(rpcGponProtoProfile, 220),
        SIZE_OF(rpcGponPortProfile, 12),       SIZE_OF(rpcGponPortProfileGet, 1216),
        SIZE_OF(rpcOltPort, 352),              SIZE_OF(rpcOltPortCfgGet, 1556),
        SIZE_OF(rpcPonLinkActivateUnknownOnu, 72),
        SIZE_OF(rpcBlackListEntry, 300),       SIZE_OF(rpcBlackListGetAll, 1204 + 1024 * 300),
        SIZE_OF(rpcXOltBurstProfile, 44),      SIZE_OF(rpcXOltBurstProfileGetInfoRes, 92),
        SIZE_OF(rpcOltChannelProfileListInfo, 60), SIZE_OF(rpcOltChannelProfile, 552),
        SIZE_OF(rpcOltStatistics, 280),        SIZE_OF(rpcOltStatisticsResult, 1204 + 98 * 280 + 4),
        SIZE_OF(rpcOltPerOnuStatistics, 132),  SIZE_OF(rpcXOltStatistics, 276),
        SIZE_OF(rpcOltStats, 320),             SIZE_OF(rpcOltOnuStats, 192),
        SIZE_OF(rpcOltProtectionSwitchingCfg, 28), SIZE_OF(rpcOltProtectionSwitchingStatus, 136),
        SIZE_OF(rpcOltProtectionSwitching, 1204 + 32 * 136), SIZE_OF(rpcOltHeartBeatData, 1212),
        SIZE_OF(rpcOltTodControl, 2072),       SIZE_OF(rpcOltTodGetResult, 2076),
    };
    // On a mismatch the failing record's name is printed.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// A change of the discovery interval alone: the whole record, only its mask bit set.
TEST(OltWire, PortChangeSendsWholeRecordWithItsMask) {
    // The port number goes as arg1, ahead of the 352-byte port record.
    rpc_oltport_set_1_argument arg{};
    arg.arg1 = 7;
    arg.arg2.mask[0] = 0x10;
    arg.arg2.onuDiscoveryInterval = 30;
    std::string wire = encode((xdrproc_t)xdr_rpc_oltport_set_1_argument, arg);
    ASSERT_EQ(wire.size(), 4u + 352);
    // Port 7, then the first mask unit carrying bit 0x10, then a zero second mask unit.
    EXPECT_EQ(hex(wire.substr(0, 12)), "00000007" "00000010" "00000000");
    // Every field between the mask and the interval, 136 bytes, goes as zeros, since only the
    // masked field was set.
    EXPECT_EQ(wire.substr(12, 128 + 8), std::string(136, '\0'));
    // 30 is 0x1E; at byte 148 of the argument it sits at offset 144 within the port record.
    EXPECT_EQ(hex(wire.substr(148, 4)), "0000001E");
}

// Builds one encoded 300-byte blacklist entry by hand: the port, 17 serial units with zeros after
// the given half-bytes, 20 password units, 36 zero units and the cause, 1 + 17 + 20 + 36 + 1 = 75
// units.
std::string blacklistEntry(uint32_t port, const std::string& nibbles, const std::string& password, uint32_t cause) {
    std::string out = words({port});
    for (size_t k = 0; k < 17; ++k) out += words({k < nibbles.size() ? static_cast<uint32_t>(nibbles[k]) : 0u});
    for (size_t k = 0; k < 20; ++k)
        out += words({k < password.size() ? static_cast<uint32_t>(static_cast<unsigned char>(password[k])) : 0u});
    out += std::string(36 * 4, '\0');
    return out + words({cause});
}

// A dump of three ONUs still carries 1024 entries; the fourth has port 0. Serial numbers
// arrive as half-byte values: vendor "ABCD" is 4,1,4,2,4,3,4,4.
TEST(OltWire, BlacklistDumpCarriesAllEntries) {
    // Sixteen half-byte values; blacklistEntry adds the seventeenth serial unit as zero.
    const std::string serial = {4, 1, 4, 2, 4, 3, 4, 4, 0, 0, 0, 0, 0xF, 0xE, 0, 1};
    // A zero result code and 1200 zero bytes make the 1204-byte result that heads the dump.
    std::string wire = words({0}) + std::string(300 * 4, '\0');
    wire += blacklistEntry(1, serial, "31323334", 6);
    wire += blacklistEntry(2, serial, "", 9);  // a cause outside 0..6 still decodes
    wire += blacklistEntry(4, serial, "", 0);
    // Three built entries plus 1021 empty ones give the 1024 the record holds.
    wire += std::string(1021 * 300, '\0');

    // The 1024-entry record is allocated on the heap.
    auto dump = std::make_unique<rpcBlackListGetAll>();
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcBlackListGetAll, wire, *dump));
    EXPECT_EQ(dump->entries[0].port, 1u);
    // Serial numbers stay as half-byte values after decoding; no conversion to characters takes
    // place.
    EXPECT_EQ(std::string(dump->entries[0].serialNumber, 16), serial);
    EXPECT_STREQ(dump->entries[0].password, "31323334");
    EXPECT_EQ(dump->entries[0].cause, 6);
    EXPECT_EQ(dump->entries[1].cause, 9);
    EXPECT_EQ(dump->entries[2].port, 4u);
    EXPECT_EQ(dump->entries[3].port, 0u);

    // A dump one entry short does not decode: the call fails as a whole.
    auto shortDump = std::make_unique<rpcBlackListGetAll>();
    // With 1023 entries instead of 1024 the fixed array cannot be filled, so decoding reports
    // failure.
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcBlackListGetAll, wire.substr(0, wire.size() - 300), *shortDump));
}

TEST(OltWire, CountersTravelInEightBytes) {
    rpcOltStatistics stats{};
    stats.intervalId = 96;
    stats.flag = TRUE;
    stats.inFecCodewords = (1ull << 32) + 5;
    stats.counter36 = 0xFFFFFFFFFFFFFFFFull;
    std::string wire = encode((xdrproc_t)xdr_rpcOltStatistics, stats);
    ASSERT_EQ(wire.size(), 280u);
    // 2^32 + 5 travels high half first as the units 00000001 and 00000005, after the interval 96
    // (0x60) and the flag.
    EXPECT_EQ(hex(wire.substr(0, 16)), "00000060" "00000001" "00000001" "00000005");
    // The record's last eight bytes hold counter36 at all ones: 8 bytes of interval and flag plus
    // 34 counters of 8 make 280.
    EXPECT_EQ(hex(wire.substr(272)), "FFFFFFFFFFFFFFFF");

    // The other counter records put the flag first.
    rpcOltStats other{};
    // Flag 1 then interval 7, then 39 zero counters of eight bytes: 8 + 312 = 320, the rpcOltStats
    // size.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOltStats, words({1, 7}) + std::string(39 * 8, '\0'), other));
    EXPECT_TRUE(other.flag);
    EXPECT_EQ(other.intervalId, 7u);
}

TEST(OltWire, ProtectionPairChangeAndRefusal) {
    char name[] = "pair1";
    rpcoltpsmodifypair_1_argument arg{};
    arg.arg1 = name;
    arg.arg2.mask = 0x8;
    arg.arg2.secondaryIp = 0xFFFFFFFFu;  // the primary's address
    // The name travels as length 5 and its bytes padded to eight; the change record follows as
    // seven units, mask 0x8 first and the secondary address in the fifth.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcoltpsmodifypair_1_argument, arg)),
              "00000005" "7061697231000000"
              "00000008" "00000000" "00000000" "00000000" "FFFFFFFF" "00000000" "00000000");

    rpcGponResult r{};
    // 0xFFFFFFF4 is -12 as a signed unit; with 1200 zero message bytes after it, it decodes to
    // OLT_PS_SAME_INTERFACES.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcGponResult, words({0xFFFFFFF4u}) + std::string(1200, '\0'), r));
    EXPECT_EQ(r.code, OLT_PS_SAME_INTERFACES);
}


TEST(OltStubs, EveryProcedureAnswers) {
    // Each entry pairs a procedure number with a call of its stub on empty or default arguments
    // that reports whether a reply came back; 57 is the number of entries listed, and the
    // numbering has gaps such as 45 to 49.
    expectEveryStubAnswers(OLT_PROG, {
        {1, [](CLIENT* c) { return rpc_gpon_get_version_1(c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_gponprotoprof_get_1(kEmpty, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_gponprotoprof_get_all_1(c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_gponprotoprof_create_1(kEmpty, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_gponprotoprof_delete_1(kEmpty, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_gponprotoprof_set_1({}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_oltport_getnumports_1(c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_oltport_set_1({}, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_oltport_getcfg_1({}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_oltport_getcfg_all_1(c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_oltport_getstatus_1({}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_oltport_getstatus_all_1(c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_oltport_activate_unkn_onu_1({}, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_blacklist_dump_1(c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_blacklist_getcause_1({}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_olt_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_gponportprofile_set_1({}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_gponportprofile_get_1({}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_olt_per_onu_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpcoltpscreatepair_1(kEmpty, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpcoltpsdeletepair_1(kEmpty, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpcoltpsmodifypair_1(kEmpty, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpcoltpsapplypaircfg_1(kEmpty, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpcoltpspairswitchover_1(kEmpty, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpcoltpsreadpairsdata_1(c) != nullptr; }},
        {26, [](CLIENT* c) { return rpcoltpsheartbeatinterval_1({}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpcoltpsheartbeatmissedbeats_1({}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpcoltpsreadheartbeatdata_1(c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_olt_ps_statistics_get_1(kEmpty, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_olt_ps_statistics_clear_1(kEmpty, c) != nullptr; }},
        {31, [](CLIENT* c) { return rpcoltpspairswitchoverforce_1(kEmpty, c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_xolt_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_xolt_statistics_daily_get_1({}, c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_olt_onu_stats_get_1({}, {}, c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_olt_stats_get_1({}, {}, {}, c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_olt_stats_daily_get_1({}, c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_xolt_stats_get_1({}, {}, {}, c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_xolt_stats_daily_get_1({}, c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_olt_per_onu_intf_statistics_get_1({}, {}, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_olt_trace_messages_1({}, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_olt_trace_messages_get_1({}, c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_xolt_burst_profile_create_1({}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_xolt_burst_profile_get_1({}, {}, c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_xolt_burst_profile_set_1({}, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_set_trace_level_1(kEmpty, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_set_debug_module_1({}, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_show_debug_info_1({}, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_set_show_filter_log_1({}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpcoltchannelprofilecreate_1({}, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpcoltchannelprofileset_1({}, {}, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpcoltchannelprofileget_1({}, c) != nullptr; }},
        {161, [](CLIENT* c) { return rpc_olt_statistics_daily_get_1({}, c) != nullptr; }},
        {200, [](CLIENT* c) { return rpcolttodoperationset_1({}, {}, c) != nullptr; }},
        {201, [](CLIENT* c) { return rpcolttodonulistset_1({}, c) != nullptr; }},
        {202, [](CLIENT* c) { return rpcolttodonulistget_1({}, c) != nullptr; }},
        {203, [](CLIENT* c) { return rpcolttodoperationget_1({}, c) != nullptr; }},
        {300, [](CLIENT* c) { return rpc_set_srbad_mode_1({}, c) != nullptr; }},
    }, 57);
}

// Sorts the simulated node's interfaces into GPON OLT ids and all others before each test, with
// faults cleared first.
class OltDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearFaults();
        // The guard lives until SetUp returns, covering the whole read of the node's interfaces.
        auto lock = simulator().lock();
        for (const auto& i : simulator().node().interfaces) {
            if (i.type == RPC_IFC_TYPE_GPON_OLT) oltIds.push_back(i.id);
            else others.push_back(i.id);
        }
    }
    // Both lists keep the node's interface order.
    std::vector<u_int> oltIds, others;
};

TEST_F(OltDaemon, PortCountIsTheNodesOltPorts) {
    TestClient olt(OLT_PROG);
    rpcOltPortNumGet* r = rpc_oltport_getnumports_1(olt.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->result.code, OLT_GPON_OK);
    // The reported port count matches the OLT interfaces, and the node is expected to have four of
    // them.
    EXPECT_EQ(r->numPorts, oltIds.size());
    EXPECT_EQ(oltIds.size(), 4u);
}

// The blacklist refresh and the bandwidth figures accept an OLT port by its interface id or by
// its number from 1 to the port count, and nothing else.
TEST_F(OltDaemon, OltPortsByIdOrNumber) {
    // Accepted ports are every OLT interface id and each port number 1..N; refused ones are 0 and
    // the ids of other interfaces.
    std::vector<u_int> accepted = oltIds, refused = {0};
    for (u_int n = 1; n <= oltIds.size(); ++n) accepted.push_back(n);
    // Other ids from 1 to N are left out because they would be read as port numbers: with four OLT
    // ports, a non-OLT interface with id 3 is also port 3.
    for (u_int id : others)
        if (id > oltIds.size()) refused.push_back(id);
    // At least two refused ids besides 0 are required, so the refusal loop checks more than the
    // zero port.
    ASSERT_GT(refused.size(), 2u);

    TestClient olt(OLT_PROG), qos(ONUQOS_PROG);
    rpcPonLinkActivateUnknownOnu refresh{};
    // Sixteen zero characters and the NUL, 17 bytes.
    std::memcpy(refresh.serialNumber, "0000000000000000", 17);
    refresh.state = OLT_PORT_ADM_UP;
    // Each accepted port must succeed both in the OLT program's refresh and in the ONU QoS
    // program's bandwidth query.
    for (u_int port : accepted) {
        rpcGponResult* r = rpc_oltport_activate_unkn_onu_1(port, refresh, olt.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->code, OLT_GPON_OK) << port;
        rpcCacOltRes* cac = rpc_cac_olt_get_1(port, qos.get());
        ASSERT_NE(cac, nullptr);
        EXPECT_EQ(cac->status, ONUQOS_TCONT_OK) << port;
    }
    // Each refused port must fail in both programs, while each call still returns a reply.
    for (u_int port : refused) {
        rpcGponResult* r = rpc_oltport_activate_unkn_onu_1(port, refresh, olt.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->code, OLT_GPON_OK) << port;
        rpcCacOltRes* cac = rpc_cac_olt_get_1(port, qos.get());
        ASSERT_NE(cac, nullptr);
        EXPECT_NE(cac->status, ONUQOS_TCONT_OK) << port;
    }
}

// Names longer than the record that lists them are refused; a name that just fits is not.
TEST_F(OltDaemon, CreateRefusesNamesThatDoNotFit) {
    TestClient olt(OLT_PROG);
    // A creating stub and the longest name it must accept.
    struct Case {
        rpcGponResult* (*create)(char*, CLIENT*);
        size_t longest;
    } cases[] = {{rpcoltpscreatepair_1, 20}, {rpc_gponprotoprof_create_1, 47}};
    for (const auto& c : cases) {
        // For the pair stub this is 20 'p's against 21.
        std::string fits(c.longest, 'p'), tooLong(c.longest + 1, 'p');
        rpcGponResult* r = c.create(fits.data(), olt.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->code, OLT_GPON_OK) << c.longest;
        r = c.create(tooLong.data(), olt.get());
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->code, OLT_GPON_OK) << c.longest;
        // A refusal comes with a non-empty message.
        EXPECT_STRNE(r->message, "");
    }
}

}  // namespace
