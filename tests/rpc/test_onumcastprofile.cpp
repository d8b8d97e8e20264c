// ONU multicast profile program: wire form of its records, every stub against the daemon, and
// the names the stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onumcastprofile.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// Each getter result is 416 bytes, four more than the 412-byte base result, which matches the
// getter value word that AppliedFlagAndGetterValue finds after the whole embedded result.
TEST(OnuMcastProfileWire, RecordSizes) {
    const Size sizes[] = {
        SIZE_OF(rpcOnuMcastProfileResult, 412),                 SIZE_OF(rpcOnuMcastProfileAllNamesResult, 416),
        SIZE_OF(rpcOnuMcastProfileMcastModeResult, 416),        SIZE_OF(rpcOnuMcastProfileIgmpSnoopingFastLeaveResult, 416),
        SIZE_OF(rpcOnuMcastProfileIgmpProxyResult, 416),        SIZE_OF(rpcOnuMcastProfileIgmpTciVlanResult, 416),
        SIZE_OF(rpcOnuMcastProfileIgmpTciPcpResult, 416),       SIZE_OF(rpcOnuMcastProfileIgmpTciCtrlResult, 416),
        SIZE_OF(rpcOnuMcastProfileMcastVlanTaggingResult, 416), SIZE_OF(rpcOnuMcastProfileMcastGemPortResult, 416),
    };
    // Every entry is checked even after a mismatch, and the record name streamed into the failure
    // message tells which one differs.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// Whether a profile is applied is the int after the optional character, not the code; a
// getter's value follows the whole result record.
TEST(OnuMcastProfileWire, AppliedFlagAndGetterValue) {
    // The code word 0 and 400 zero bytes make the 404 bytes that come before the optional
    // character in both records decoded below.
    const std::string head = words({0}) + std::string(400, '\0');
    rpcOnuMcastProfileResult applied{};
    // After the head, 1 marks the optional character present, 0x41 is that character sent as a
    // full word, and 2 is the int that lands in value.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuMcastProfileResult, head + words({1, 0x41, 2}), applied));
    ASSERT_NE(applied.optChar, nullptr);
    EXPECT_EQ(*applied.optChar, 'A');
    EXPECT_EQ(applied.value, 2);
    // The decode allocated the optional character, so the record is freed through its own XDR
    // routine.
    xdr_free((xdrproc_t)xdr_rpcOnuMcastProfileResult, reinterpret_cast<char*>(&applied));

    rpcOnuMcastProfileMcastGemPortResult gem{};
    // Here 0 marks the optional character absent, the next 0 is the embedded result's own value,
    // and only the third word, 3999, reaches the getter's value field.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuMcastProfileMcastGemPortResult, head + words({0, 0, 3999}), gem));
    EXPECT_EQ(gem.value, 3999u);
    // With the character absent nothing is allocated, so this record is not passed to xdr_free.
    EXPECT_EQ(gem.result.optChar, nullptr);
}

TEST(OnuMcastProfileWire, SetterArguments) {
    char name[] = "iptv";
    rpc_onu_mcast_profile_mcast_gem_port_set_1_argument gem{name, 3800, TRUE};
    // The name goes out as its length 4 followed by the four bytes of iptv, with no padding since
    // 4 is a multiple of four, then 3800 as 0x00000ED8 and TRUE as 1.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_onu_mcast_profile_mcast_gem_port_set_1_argument, gem)),
              "00000004" "69707476" "00000ED8" "00000001");
}


TEST(OnuMcastProfileStubs, EveryProcedureAnswers) {
    // Each entry pairs a procedure number with a call that passes empty names and
    // value-initialised arguments, and counts as answered when the stub returns a non-null reply;
    // 25 is the number of entries listed.
    expectEveryStubAnswers(ONUMCASTPROFILE_PROG, {
        {5, [](CLIENT* c) { return rpc_onu_mcast_profile_applied_1(kEmpty, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_onu_mcast_profile_create_1(kEmpty, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_onu_mcast_profile_delete_1(kEmpty, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_onu_mcast_profile_rename_1(kEmpty, kEmpty, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_onu_mcast_profile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_onu_mcast_profile_on_exit_1(kEmpty, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_onu_mcast_profile_cancel_1(kEmpty, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_onu_mcast_profile_get_1(kEmpty, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_onu_mcast_profile_all_names_get_1(c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_mode_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_mode_get_1(kEmpty, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_snooping_fast_leave_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_snooping_fast_leave_get_1(kEmpty, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_proxy_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_proxy_get_1(kEmpty, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_vlanid_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_vlanid_get_1(kEmpty, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_pcp_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_pcp_get_1(kEmpty, c) != nullptr; }},
        {54, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_ctrl_mode_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {55, [](CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_ctrl_mode_get_1(kEmpty, c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_vlan_tagging_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_vlan_tagging_get_1(kEmpty, c) != nullptr; }},
        {70, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_gem_port_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {71, [](CLIENT* c) { return rpc_onu_mcast_profile_mcast_gem_port_get_1(kEmpty, c) != nullptr; }},
    }, 25);
}

TEST(OnuMcastProfileDaemon, NamesLongerThanTheListCarriesAreRefused) {
    TestClient mcast(ONUMCASTPROFILE_PROG);
    // 65 characters is the longest name accepted and 66 the shortest refused, so the boundary sits
    // exactly between the two.
    std::string fits(65, 'm'), tooLong(66, 'm');
    // Both calls pass TRUE as the second argument, so only the name length differs between them.
    rpcOnuMcastProfileResult* r = rpc_onu_mcast_profile_create_1(fits.data(), TRUE, mcast.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, ONUMCASTPROFILE_OK);
    r = rpc_onu_mcast_profile_create_1(tooLong.data(), TRUE, mcast.get());
    ASSERT_NE(r, nullptr);
    // A refusal still arrives as a reply, so the failure shows in the code and a non-empty message
    // rather than as a null pointer.
    EXPECT_EQ(r->code, ONUMCASTPROFILE_ERROR);
    EXPECT_STRNE(r->message, "");
}

}  // namespace
