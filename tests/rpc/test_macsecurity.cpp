// MAC security program: wire form of its records and every stub against the daemon.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macsecurity.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

TEST(MacSecurityWire, InterfaceDataByName) {
    char name[] = "ge0/3";
    rpcMacsgInterfaceData d{};
    d.name = name;
    d.type = RPC_IFC_TYPE_ETHERNET;
    d.flag1 = TRUE;
    d.linkState = MACSG_LINK_ERROR_DISABLED;
    // The counted name "ge0/3" takes 4 + 8 bytes, then the fixed words follow, ending in an
    // 800-byte tail.
    std::string wire = encode((xdrproc_t)xdr_rpcMacsgInterfaceData, d);
    ASSERT_EQ(wire.size(), 12u + 20 + 4 + 800);
    EXPECT_EQ(hex(wire.substr(0, 32)),
              "00000005" "6765302F33000000" "00000000" "00000001" "00000000" "00000002" "00000000");
}

// Lists: a count, the entries, then the status; an empty list is a valid answer.
TEST(MacSecurityWire, ListsEndWithTheirStatus) {
    rpcResultMacsgErrDisableStat empty{};
    // An empty list is a valid answer: a zero count, then the status 0.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcResultMacsgErrDisableStat, empty)), "00000000" "00000000");

    rpcResultMacsgRecoveryData list{};
    // Two entries, each a counted name and three words: "ge0/1" padded to 8 with 0, 1, 290, then
    // "lag0" with no padding and 7, 1, 3; the last word, 1, is the list status.
    std::string wire = words({2}) + words({5}) + std::string("ge0/1\0\0\0", 8) + words({0, 1, 290}) +
                       words({4}) + "lag0" + words({7, 1, 3}) + words({1});
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultMacsgRecoveryData, wire, list));
    ASSERT_EQ(list.interfaces.interfaces_len, 2u);
    EXPECT_STREQ(list.interfaces.interfaces_val[0].name, "ge0/1");
    // The third word of the first entry is its timeLeft, 290.
    EXPECT_EQ(list.interfaces.interfaces_val[0].timeLeft, 290u);
    EXPECT_EQ(list.interfaces.interfaces_val[1].type, RPC_IFC_TYPE_LAG);
    EXPECT_EQ(list.interfaces.interfaces_val[1].cause, MACSG_CAUSE_MAC_SOURCE_GUARD);
    // The trailing 1 decodes as MACSG_ERROR.
    EXPECT_EQ(list.status, MACSG_ERROR);
    // The interface array and names are allocated by the decoder and released through the same
    // routine.
    xdr_free((xdrproc_t)xdr_rpcResultMacsgRecoveryData, reinterpret_cast<char*>(&list));
}


TEST(MacSecurityStubs, EveryProcedureAnswers) {
    // Procedures 1 to 19 are contiguous, and the final 19 equals the number of entries.
    expectEveryStubAnswers(MACSECURITY_PROG, {
        {1, [](CLIENT* c) { return rpc_macsg_set_state_1({}, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_macsg_set_interface_state_1({}, {}, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_macsg_get_state_1(c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_macsg_get_interface_state_1({}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_macsg_get_interface_data_1({}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_macsg_get_interface_data_all_1(c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_macsg_set_recovery_interval_1({}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_macsg_get_recovery_interval_1(c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_macsg_set_detect_cause_1({}, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_macsg_set_recovery_cause_1({}, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_macsg_get_detect_data_1(c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_macsg_get_recovery_data_1(c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_macsg_get_recovery_interface_data_1(c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_macsg_get_errordisable_stat_1({}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_macsg_get_errordisable_stat_all_1(c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_macsg_clear_errordisable_stat_1({}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_macsg_clear_errordisable_stat_all_1(c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_macsg_clear_violation_stat_1({}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_macsg_clear_violation_stat_all_1(c) != nullptr; }},
    }, 19);
}

}  // namespace
