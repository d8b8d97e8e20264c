// L2CP program: wire form of its records and every stub against the daemon.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "l2cp.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// The bool goes first, then the counted name "bpdu", then the MAC as a counted array of 6 with
// each octet widened to its own word, then 0x8809, 3, 0 and the status L2CP_OK, which encodes as
// 0.
TEST(L2cpWire, Protocol) {
    char name[] = "bpdu";
    u_char mac[6] = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x00};
    rpc_l2cp_proto p{TRUE, name, {6, mac}, 0x8809, 3, 0, L2CP_OK};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_l2cp_proto, p)),
              "00000001" "00000004" "62706475"
              "00000006" "00000001" "00000080" "000000C2" "00000000" "00000000" "00000000"
              "00008809" "00000003" "00000000" "00000000");

    // A 7-byte MAC exceeds the array's bound of 6, so encoding fails and the helper returns its
    // failure marker.
    u_char seven[7] = {};
    p.mac = {7, seven};
    EXPECT_EQ(encode((xdrproc_t)xdr_rpc_l2cp_proto, p), "<does not encode>");
}

// Names are at most 33 characters: a longer one never leaves the client.
TEST(L2cpWire, NameBound) {
    // 33 characters is the bound for names; 34 is one past it.
    std::string longest(33, 'n'), tooLong(34, 'n');
    char* name = longest.data();
    // A 33-character name encodes as its 4-byte length plus 33 bytes padded up to 36.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpc_l2cp_proto_name_t, name).size(), 4u + 36);
    name = tooLong.data();
    EXPECT_EQ(encode((xdrproc_t)xdr_rpc_l2cp_proto_name_t, name), "<does not encode>");

    // Clearing the recorded calls means the count checked below covers only these two deletions.
    simulator().clearCalls();
    TestClient l2cp(L2CP_PROG);
    EXPECT_NE(rpc_l2cp_proto_del_1(longest.data(), l2cp.get()), nullptr);
    // The 34-character name fails to encode on the client, so the stub returns null and nothing
    // reaches the daemon.
    EXPECT_EQ(rpc_l2cp_proto_del_1(tooLong.data(), l2cp.get()), nullptr);
    // Only the 33-character deletion was sent, so the daemon saw exactly one call.
    EXPECT_EQ(simulator().calls(L2CP_PROG).size(), 1u);

    // Procedure 104 sends the bare name: the bytes of its one-member argument record.
    rpc_l2cp_profile_proto_del_all_1_argument arg{longest.data()};
    // Procedure 104's argument record encodes byte for byte as a bare profile name.
    name = longest.data();
    EXPECT_EQ(encode((xdrproc_t)xdr_rpc_l2cp_profile_proto_del_all_1_argument, arg),
              encode((xdrproc_t)xdr_rpc_l2cp_profile_name_t, name));
}

// Lists: a count, the entries, then the status of the whole list.
TEST(L2cpWire, Lists) {
    rpc_l2cp_profile_all empty{};
    empty.status = L2CP_PROFILE_NOT_FOUND;
    // An empty list is a zero count followed by the status, with L2CP_PROFILE_NOT_FOUND as 0x0B.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_l2cp_profile_all, empty)), "00000000" "0000000B");

    rpc_l2cp_profile_proto_all list{};
    // Count 1; a name of length 3, "lac" padded to 4 bytes; then the words 2, 0, 0, which give the
    // entry's rule as L2CP_RULE_2 and the list status L2CP_OK.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpc_l2cp_profile_proto_all,
                       words({1, 3}) + std::string("lac\0", 4) + words({2, 0, 0}), list));
    ASSERT_EQ(list.protos.protos_len, 1u);
    EXPECT_STREQ(list.protos.protos_val[0].name, "lac");
    EXPECT_EQ(list.protos.protos_val[0].rule, L2CP_RULE_2);
    EXPECT_EQ(list.status, L2CP_OK);
    // The decoded name and entry array were allocated by the decoder and are released through the
    // same routine.
    xdr_free((xdrproc_t)xdr_rpc_l2cp_profile_proto_all, reinterpret_cast<char*>(&list));
}


TEST(L2cpStubs, EveryProcedureAnswers) {
    // Each entry pairs a procedure number with a call to its stub using empty or zeroed arguments;
    // the call counts as answered when the stub returns a non-null reply.
    expectEveryStubAnswers(L2CP_PROG, {
        {1, [](CLIENT* c) { return rpc_l2cp_proto_add_1(rpc_l2cp_proto{FALSE, kEmpty, {}, 0, 0, 0, L2CP_OK}, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_l2cp_proto_del_1(kEmpty, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_l2cp_proto_ren_1(kEmpty, kEmpty, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_l2cp_proto_get_1({}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_l2cp_proto_get_all_1(c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_l2cp_proto_set_protect_1(kEmpty, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_l2cp_proto_set_mac_1(kEmpty, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_l2cp_proto_set_ether_type_1(kEmpty, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_l2cp_proto_set_sub_type_1(kEmpty, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_l2cp_proto_stat_1(kEmpty, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_l2cp_profile_add_1(rpc_l2cp_profile{FALSE, FALSE, kEmpty, 0, L2CP_OK}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_l2cp_profile_del_1(kEmpty, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_l2cp_profile_ren_1(kEmpty, kEmpty, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_l2cp_profile_get_1({}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_l2cp_profile_get_all_1(c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_l2cp_profile_get_ports_1(kEmpty, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_l2cp_profile_set_dynamic_1(kEmpty, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_l2cp_profile_set_protect_1(kEmpty, {}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_l2cp_profile_stat_1(kEmpty, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_l2cp_profile_get_use_1(kEmpty, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_l2cp_profile_proto_add_1(kEmpty, kEmpty, {}, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_l2cp_profile_proto_del_1(kEmpty, kEmpty, c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_l2cp_profile_proto_get_1(kEmpty, {}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_l2cp_profile_proto_get_all_1(kEmpty, c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_l2cp_profile_proto_set_1(kEmpty, kEmpty, {}, c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_l2cp_profile_port_attach_1(kEmpty, {}, {}, c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_l2cp_profile_port_detach_1(kEmpty, {}, {}, c) != nullptr; }},
        {62, [](CLIENT* c) { return rpc_l2cp_profile_port_get_1({}, {}, c) != nullptr; }},
        {63, [](CLIENT* c) { return rpc_l2cp_profile_port_get_all_1({}, c) != nullptr; }},
        {90, [](CLIENT* c) { return rpc_l2cp_port_stat_1({}, c) != nullptr; }},
        {91, [](CLIENT* c) { return rpc_l2cp_vlan_stat_1({}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_l2cp_profile_edit_1(kEmpty, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_l2cp_profile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_l2cp_profile_on_exit_1(kEmpty, kEmpty, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_l2cp_profile_status_1(kEmpty, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_l2cp_profile_proto_del_all_1(kEmpty, c) != nullptr; }},
    }, 36);
}

}  // namespace
