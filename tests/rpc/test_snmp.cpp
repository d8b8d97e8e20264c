// SNMP program: the ONU counters the node MIB reads, code-last records, the trap logging
// array, record sizes and one call of every procedure.
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "rpc_fixture.h"
#include "snmp.h"
#include "wire.h"

namespace {

// Shared empty text passed as every string argument in the procedure table; as an array it decays
// to a non-const char*.
char e[] = "";

// Four words: the code, then three unsigned counters. The word 0 must map to SNMP_RES_OK, and
// 0xFFFFFFFF must decode as 4294967295, not a negative number.
TEST(SnmpWire, OnuCountersCodeFirstThenThreeUnsignedUnits) {
    rpcSnmptrapOnuLoggingCountersResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcSnmptrapOnuLoggingCountersResult, words({0, 1, 0xFFFFFFFFu, 7}), r));
    EXPECT_EQ(r.code, SNMP_RES_OK);
    EXPECT_EQ(r.counters.eventCnt, 1ul);
    EXPECT_EQ(r.counters.onuBlackListChangeCnt, 4294967295ul);
    EXPECT_EQ(r.counters.onuIfOperStatusChangeCnt, 7ul);
    // Re-encoding gives 16 bytes, four words, so the record has no optional or variable part. With
    // only three words the last counter is missing and decoding fails.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcSnmptrapOnuLoggingCountersResult, r).size(), 16u);
    // The short form decodes to nothing.
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcSnmptrapOnuLoggingCountersResult, words({0, 1, 2}), r));
}

// The engine id record puts its 65-word text first and the code in the last word, 66 words in all;
// SNMP_RES_ERROR must encode as 1.
TEST(SnmpWire, EngineIdCarriesItsCodeAfterTheText) {
    rpcSnmpv3EngineId id{};
    id.engineId[0] = '8';
    id.code = SNMP_RES_ERROR;
    std::string wire = encode((xdrproc_t)xdr_rpcSnmpv3EngineId, id);
    ASSERT_EQ(wire.size(), 66u * 4);
    EXPECT_EQ(wire.substr(0, 4), words({'8'}));
    EXPECT_EQ(wire.substr(65 * 4), words({1}));
}

// Each record is static and zero, so its size is its fixed minimum. The rows keep the record's
// name beside its measured and expected sizes.
TEST(SnmpWire, RecordSizes) {
    static rpcSnmpv3User user;
    static rpcSnmpv3Target target;
    static rpcSnmpv3TargetParams params;
    static rpcSnmpv3NotifyType notify;
    static rpcSnmpv3Group group;
    static rpcSnmpv3Access access;
    static rpcSnmpv3View view;
    static rpcSnmpv3ViewRes viewRes;
    static rpcSnmptrapLoggings logging;
    static rpcSnmptrapLoggingMsgResult msg;
    // With no entries, the variable-length array contributes only its zero count word, so this
    // record is two words.
    rpcSnmptrapLoggingResult none{};
    // Sizes are measured when the array is built; expected values are word counts times 4, except
    // the two short records given in bytes.
    struct Case {
        const char* name;
        size_t bytes;
        size_t expected;
    } cases[] = {
        {"rpcSnmpv3User", encode((xdrproc_t)xdr_rpcSnmpv3User, user).size(), 166 * 4},
        {"rpcSnmpv3Target", encode((xdrproc_t)xdr_rpcSnmpv3Target, target).size(), 135 * 4},
        {"rpcSnmpv3TargetParams", encode((xdrproc_t)xdr_rpcSnmpv3TargetParams, params).size(), 69 * 4},
        {"rpcSnmpv3NotifyType", encode((xdrproc_t)xdr_rpcSnmpv3NotifyType, notify).size(), 67 * 4},
        {"rpcSnmpv3Group", encode((xdrproc_t)xdr_rpcSnmpv3Group, group).size(), 67 * 4},
        {"rpcSnmpv3Access", encode((xdrproc_t)xdr_rpcSnmpv3Access, access).size(), 135 * 4},
        {"rpcSnmpv3View", encode((xdrproc_t)xdr_rpcSnmpv3View, view).size(), 291 * 4},
        {"rpcSnmpv3ViewRes", encode((xdrproc_t)xdr_rpcSnmpv3ViewRes, viewRes).size(), 292 * 4},
        {"rpcSnmptrapLoggings", encode((xdrproc_t)xdr_rpcSnmptrapLoggings, logging).size(), 36 * 4},
        {"rpcSnmptrapLoggingMsgResult", encode((xdrproc_t)xdr_rpcSnmptrapLoggingMsgResult, msg).size(), 16},
        {"rpcSnmptrapLoggingResult", encode((xdrproc_t)xdr_rpcSnmptrapLoggingResult, none).size(), 8},
    };
    // The name is streamed after a failing check, so the report says which record has the wrong
    // size.
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

// Clears call logs and installed replies before each test, and the replies again afterwards, so
// one test's replacement reply does not change another's answers.
class SnmpStubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
    void TearDown() override { simulator().clearFaults(); }
};

// As many entries as the daemon sends; the next call of the stub starts from a clean record.
TEST_F(SnmpStubs, TrapLoggingEntriesAsSent) {
    simulator().onReply<rpcSnmptrapLoggingResult>(SNMP_PROG, RPC_SNMPTRAP_LOGGING_DATA_GET,
                                                  [](rpcSnmptrapLoggingResult& r) {
        // entries_len and entries_val form the XDR variable array. calloc zeroes all three
        // entries, so the first two go out as empty records and only the third carries port 162
        // and host "h".
        r.entries.entries_len = 3;
        r.entries.entries_val =
            static_cast<rpcSnmptrapLoggings*>(std::calloc(3, sizeof(rpcSnmptrapLoggings)));
        r.entries.entries_val[2].port = 162;
        r.entries.entries_val[2].host[0] = 'h';
    });
    TestClient c(SNMP_PROG);
    rpcSnmptrapLoggingResult* r = rpc_snmptrap_logging_data_get_1(c.get());
    ASSERT_NE(r, nullptr);
    // All three entries arrive, including the two zero ones, so the count is the number sent and
    // not the number of non-empty entries.
    ASSERT_EQ(r->entries.entries_len, 3u);
    EXPECT_EQ(r->entries.entries_val[2].port, 162);
    EXPECT_EQ(yrpc::textOfField(r->entries.entries_val[2].host), "h");

    // With the installed reply removed, the stub's own answer has zero entries, showing that the
    // earlier array does not persist into the next reply.
    simulator().clearFaults();
    r = rpc_snmptrap_logging_data_get_1(c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->entries.entries_len, 0u);
}

// A table row pairs the expected procedure number with a captureless lambda; the lambda returns
// true when the stub yields a non-null result.
struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

// Procedures 1, 2, 10 to 44, 50 and 100 to 104. Strings are the shared empty text and records or
// numbers are {}; several getters take no argument besides the client.
const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_get_engineid_1(c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_set_engineid_1(e, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_snmpv3_user_get_1(e, e, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_snmpv3_user_get_next_1(e, e, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_snmpv3_user_update_1({}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_snmpv3_user_add_1({}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_snmpv3_user_del_1(e, e, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_snmpv3_target_get_1(e, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_snmpv3_target_get_next_1(e, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_snmpv3_target_update_1({}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_snmpv3_target_add_1({}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_snmpv3_target_del_1(e, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_snmpv3_target_params_get_1(e, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_snmpv3_target_params_get_next_1(e, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_snmpv3_target_params_update_1({}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_snmpv3_target_params_add_1({}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_snmpv3_target_params_del_1(e, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_snmpv3_notify_type_get_1(e, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_snmpv3_notify_type_get_next_1(e, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_snmpv3_notify_type_update_1({}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_snmpv3_notify_type_add_1({}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_snmpv3_notify_type_del_1(e, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_snmpv3_group_get_1({}, e, c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_snmpv3_group_get_next_1({}, e, c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_snmpv3_group_update_1({}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_snmpv3_group_add_1({}, c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_snmpv3_group_del_1({}, e, c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_snmpv3_access_get_1(e, e, {}, {}, c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_snmpv3_access_get_next_1(e, e, {}, {}, c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_snmpv3_access_update_1({}, c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_snmpv3_access_add_1({}, c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_snmpv3_access_del_1(e, e, {}, {}, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_snmpv3_view_get_1(e, e, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_snmpv3_view_get_next_1(e, e, c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_snmpv3_view_update_1({}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_snmpv3_view_add_1({}, c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_snmpv3_view_del_1(e, e, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_snmpv3_data_changed_1({}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_snmptrap_logging_host_ip_port_set_1({}, {}, e, {}, {}, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_snmptrap_logging_messages_set_1({}, {}, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_snmptrap_logging_messages_get_1(c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_snmptrap_logging_data_get_1(c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_snmptrap_onu_logging_counters_get_1(c) != nullptr; }},
};

// Each row runs with the call log cleared, so exactly one recorded call carrying the row's number
// is expected.
TEST_F(SnmpStubs, EveryProcedureAnswers) {
    TestClient c(SNMP_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(SNMP_PROG);
        // ASSERT stops the test so calls[0] is never read when the log is empty.
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    // 1, 2, 10 to 44, 50 and 100 to 104.
    std::set<unsigned long> expected{1, 2, 50, 100, 101, 102, 103, 104};
    // The loop adds 10 to 44; the set comparison then catches any expected number that no row
    // covers.
    for (unsigned long n = 10; n <= 44; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
