// Storm control program: record sizes and layouts, one call of every procedure.
#include <set>

#include <gtest/gtest.h>

#include "rpc_fixture.h"
#include "stormcontrol.h"
#include "wire.h"

namespace {

TEST(StormControlWire, InfoInBroadcastMulticastUnicastOrderCodeLast) {
    rpcStormInfoRes r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcStormInfoRes, words({1, 100, 0, 200, 2, 0xFFFFFFFFu, 3}), r));
    EXPECT_TRUE(r.broadcastEnabled);
    EXPECT_EQ(r.broadcastRate, 100u);
    EXPECT_FALSE(r.multicastEnabled);
    EXPECT_EQ(r.multicastRate, 200u);
    EXPECT_TRUE(r.unicastEnabled);
    EXPECT_EQ(r.unicastRate, 0xFFFFFFFFu);
    EXPECT_EQ(r.code, 3);

    rpc_storm_enable_1_argument enable{7, STORMCONTROL_MULTICAST, TRUE};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_storm_enable_1_argument, enable)), "00000007" "00000001" "00000001");
    rpc_storm_set_rate_1_argument rate{7, STORMCONTROL_UNICAST, 5000};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_storm_set_rate_1_argument, rate)), "00000007" "00000002" "00001388");
}

TEST(StormControlWire, RecordSizes) {
    rpcStormStatisticsRes stats{};
    rpcStormStateRes state{};
    rpcStormInfoRes info{};
    rpc_storm_set_protected_1_argument prot{};
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcStormInfoRes, info).size(), 28u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcStormStatisticsRes, stats).size(), 16u);
    // The text always takes 20 units, also when empty.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcStormStateRes, state).size(), 88u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpc_storm_set_protected_1_argument, prot).size(), 8u);
}

struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_storm_enable_1({}, {}, {}, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_storm_set_rate_1({}, {}, {}, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_storm_get_state_1({}, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_storm_get_statistics_1({}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_storm_set_protected_1({}, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_storm_set_mn_1({}, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_storm_get_protected_1({}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_storm_get_mnport_1({}, c) != nullptr; }},
};

TEST(StormControlStubs, EveryProcedureAnswers) {
    simulator().clearFaults();
    TestClient c(STORMCONTROL_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(STORMCONTROL_PROG);
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    EXPECT_EQ(numbers, (std::set<unsigned long>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
