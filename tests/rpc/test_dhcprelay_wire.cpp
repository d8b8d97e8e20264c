// Wire form of the DHCP relay agent program (DHCPv4 and DHCPv6 procedures): counter vectors
// without count, argument orders, the opaque local MAC, and fixed format texts.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "client.h"
#include "dhcprelay.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// A counters result is a code word, then a fixed array of unsigned values with no length word: 20
// words, 80 bytes.
TEST(DhcpRelayWire, CounterVectorsHaveNoCountAndReadUnsigned) {
    std::string wire = words({0, 0xFFFFFFFF});
    // Words 2 to 19 fill counters[1] to counters[18], so the last counter reads 19.
    for (uint32_t i = 2; i <= 19; ++i) wire += words({i});
    ASSERT_EQ(wire.size(), 80u);
    rpcDraCountersResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcDraCountersResult, wire, r));
    // The word FFFFFFFF reads as unsigned 4294967295, not -1.
    EXPECT_EQ(r.counters[0], 4294967295ul);
    EXPECT_EQ(r.counters[18], 19ul);
    // One word short (76 bytes) fails, because the fixed array needs every element.
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcDraCountersResult, wire.substr(0, 76), r));

    rpcDra6NdpCountersResult ndp{};
    // The NDP counters are the code word, then two counters.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcDra6NdpCountersResult, words({0, 7, 8}), ndp));
    EXPECT_EQ(ndp.counters[1], 8ul);

    // An empty list is the code, then a count of 0.
    rpcDraVlanListResult empty{};
    empty.code = DRA_NOT_FOUND;
    // The code (3 on the wire) is followed by a zero count and no entries.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcDraVlanListResult, empty)), "0000000300000000");
}

// In the per-VLAN remote-id and enterprise-number arguments the VLAN comes last, after the text or
// number; in the circuit-id format argument it follows the interface, and the text comes last.
TEST(DhcpRelayWire, VlanFollowsTheInterfaceExceptAfterATextOrNumber) {
    char rid[] = "r1";
    // Interface 3, then "r1" as length 2 with two bytes and two pad bytes, then VLAN 100 as 0x64.
    rpc_dra_intf_set_remote_id_per_vlan_1_argument perVlan{3, rid, 100};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_dra_intf_set_remote_id_per_vlan_1_argument, perVlan)),
              "00000003" "00000002" "72310000" "00000064");
    rpc_dra6_intf_set_remoteid_val_per_vlan_1_argument perVlan6{3, rid, 100};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_dra6_intf_set_remoteid_val_per_vlan_1_argument, perVlan6)),
              "00000003" "00000002" "72310000" "00000064");
    // The enterprise number passes through as an unsigned word, unchanged.
    rpc_dra6_intf_set_enterprise_num_per_vlan_1_argument enterprise{3, 0xDEADBEEF, 100};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_dra6_intf_set_enterprise_num_per_vlan_1_argument, enterprise)),
              "00000003" "DEADBEEF" "00000064");
    char fmt[] = "%p";
    // VLAN 100 follows interface 3 directly, then "%p" as length 2 with bytes 0x25 0x70 and
    // padding.
    rpc_dra_cid_format_intf_vlan_set_1_argument cid{3, 100, fmt};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_dra_cid_format_intf_vlan_set_1_argument, cid)),
              "00000003" "00000064" "00000002" "25700000");
    // 4094 is 0FFE and -1 travels as FFFFFFFF, in the order the record declares them.
    rpc_dra_set_server_vlan_1_argument server{0xC0A80001, 4094, -1};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_dra_set_server_vlan_1_argument, server)),
              "C0A80001" "00000FFE" "FFFFFFFF");
}

TEST(DhcpRelayWire, FormatTextsFillTheirFields) {
    rpcDraResultIdFormat f{};
    std::memset(f.format, 'x', sizeof f.format);  // 129 characters, no NUL
    // 129 characters at one word each is 516 bytes, plus the code word: 520.
    std::string wire = encode((xdrproc_t)xdr_rpcDraResultIdFormat, f);
    ASSERT_EQ(wire.size(), 520u);
    rpcDraResultIdFormat back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcDraResultIdFormat, wire, back));
    // textOfField returns all 129 characters even though the field has no NUL.
    EXPECT_EQ(yrpc::textOfField(back.format), std::string(129, 'x'));

    rpcDraIdIntfVlan entry{};
    entry.intf = 5;
    entry.vlanId = 7;
    entry.cidMode = DRA_CID_MODE_CUSTOM;
    std::strcpy(entry.cidFormat, "c\xE9");
    std::strcpy(entry.ridFormat, "r");
    wire = encode((xdrproc_t)xdr_rpcDraIdIntfVlan, entry);
    // Three header words plus two 129-character formats at four bytes per character: 12 + 1032 =
    // 1044.
    ASSERT_EQ(wire.size(), 1044u);
    // The first six words are intf, vlanId and cidMode (1 for custom), then 'c', the high byte as
    // 000000E9, and the NUL's word.
    EXPECT_EQ(hex(wire.substr(0, 24)), hex(words({5, 7, 1, 'c', 0xE9, 0})));
    // ridFormat starts after the three header words and the 129 cidFormat words, at offset 528.
    EXPECT_EQ(hex(wire.substr(12 + 129 * 4, 8)), hex(words({'r', 0})));
}

TEST(DhcpRelayWire, RecordSizes) {
    // Each SIZE_OF entry pairs a record with its expected encoded length; a mismatch is reported
    // with the record's name.
    const Size sizes[] = {
        SIZE_OF(rpcDraSetInterface, 744),
        SIZE_OF(rpcDraVlanEntry, 28),
        SIZE_OF(rpcDra6VlanEntry, 16),
        SIZE_OF(rpcDra6IntfVlan, 1044),
        SIZE_OF(rpcDraSubOptionResult, 2052),
        SIZE_OF(rpcDraInterfaceSubOptionResult, 2052),
        SIZE_OF(rpcDra6CountersResult, 72),
        SIZE_OF(rpcDraCountersInOutResult, 156),
        SIZE_OF(rpcDraMacAddr, 24),
    };
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// Same reset as in the other stub tests: no earlier call or fault leaks in.
class DhcpRelayStubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

TEST_F(DhcpRelayStubs, MacAddressesAsOpaqueAndAsSixUnits) {
    TestClient dra(DHCPRELAY_PROG);
    // A 17-byte buffer with the first six bytes set and the rest zero, so one buffer serves both
    // the valid and the too-long request.
    char bytes[17] = {'\xAA', '\xBB', '\xCC', '\xDD', '\xEE', '\xFF'};
    // The local MAC is opaque data with its own length, 6 here.
    rpcDraSetLocalMac local{6, bytes};
    ASSERT_NE(rpc_dra_set_local_mac_1(local, dra.get()), nullptr);
    rpcDraMacAddr cpe{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE}};
    ASSERT_NE(rpc_dra_set_cpe_mac_1(1, cpe, dra.get()), nullptr);
    auto calls = simulator().calls(DHCPRELAY_PROG);
    ASSERT_EQ(calls.size(), 2u);
    // Local MAC setting is procedure 102 on the wire.
    EXPECT_EQ(calls[0].procedure, 102u);
    // The opaque bytes go as a length word of 6, the six bytes, then two pad bytes.
    EXPECT_EQ(hex(calls[0].args), "00000006" "AABBCCDDEEFF0000");
    // The CPE MAC instead sends each of its six units as a full word, after interface 1.
    EXPECT_EQ(hex(calls[1].args), hex(words({1, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE})));

    // Longer than 16 bytes: refused before anything is sent.
    rpcDraSetLocalMac tooLong{17, bytes};
    EXPECT_EQ(rpc_dra_set_local_mac_1(tooLong, dra.get()), nullptr);
    EXPECT_EQ(yrpc_last_status(), RPC_CANTENCODEARGS);
    EXPECT_EQ(simulator().calls(DHCPRELAY_PROG).size(), 2u);
    EXPECT_NE(rpc_dra_ping_1(dra.get()), nullptr);  // the connection is still in step
}

}  // namespace
