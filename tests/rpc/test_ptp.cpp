// PTP program: the 8- and 16-bit types in 4-byte units, the record sizes, the big
// configuration replies over TCP, and one call of every procedure.
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "ptp.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// A writable empty array is passed for each char* string argument, since a string literal cannot
// bind to char*.
char e[] = "";

// Every 8- and 16-bit field goes out as a full 4-byte word. Signed fields are sign-extended and
// unsigned ones are zero-filled.
TEST(PtpWire, SmallIntegersTakeFourBytesWithTheirSign) {
    // Instance -1, 200 ports, slave-only, G.8275.1, domain with the bit pattern of 200.
    rpcptpconfigureclockdataset_1_argument dataset{-1, 200, PTP_CLOCK_ROLE_SLAVE_ONLY, PTP_PROFILE_G8275_1,
                                                   static_cast<RpcPtpSint8T>(200)};
    // The domain is a signed 8-bit value, so 200 is stored as its bit pattern 0xC8 = -56 and goes
    // out as FFFFFFC8. The 200 ports go out as 000000C8 and -1 as FFFFFFFF.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcptpconfigureclockdataset_1_argument, dataset)),
              "FFFFFFFF" "000000C8" "00000002" "00000003" "FFFFFFC8");

    char address[] = "10.1.1.1";
    // The 255 in the second field comes out as 000000FF, not sign-extended. The address is sent as
    // length 8 and its 8 bytes, with no padding because 8 is a multiple of 4. The last field, -2,
    // becomes FFFFFFFE.
    rpcptpconfigurestream_1_argument stream{2, 255, PTP_TRANSPORT_IPV4, address, PTP_TRUE, PTP_FALSE, -2};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcptpconfigurestream_1_argument, stream)),
              "00000002" "000000FF" "00000000" "00000008" "31302E312E312E31" "00000001" "00000000"
              "FFFFFFFE");

    RpcPtpClockQualityS quality{248, 0xFE, 0xFFFF};
    // 0xFE and 0xFFFF stay zero-extended: the upper bytes of each word are zero.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_RpcPtpClockQualityS, quality)), "000000F8" "000000FE" "0000FFFF");

    RpcPtpClockQualityS back{};
    // Decoding reads each value from the low bits of its word, so 200 and 65535 come back
    // unchanged.
    ASSERT_TRUE(decode((xdrproc_t)xdr_RpcPtpClockQualityS, words({200, 0x21, 0xFFFF}), back));
    EXPECT_EQ(back.clockClass, 200);
    EXPECT_EQ(back.offsetScaledLogVariance, 65535);

    rpcptpclearclockstats_1_argument pair{};
    // A word whose low byte is 0xC8 decodes to -56 (200 - 256) in the first field, which is
    // signed.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcptpclearclockstats_1_argument, words({0xFFFFFFC8u, 3}), pair));
    EXPECT_EQ(pair.arg1, -56);
    EXPECT_EQ(pair.arg2, 3);
}

TEST(PtpWire, PortDataSetCarriesCharsInUnitsAndTimeIntervalInEightBytes) {
    RpcPtpPortDataSetS ds{};
    ds.inUse = PTP_TRUE;
    ds.portNumber = 0x1234;
    // The char holds -4 and goes out below as 000000FC, zero-filled rather than sign-extended like
    // the signed 8-bit type.
    ds.logMinDelayReqInterval = static_cast<char>(-4);
    ds.peerMeanPathDelay = -2;
    ds.logAnnounceInterval = 1;
    ds.announceReceiptTimeout = 3;
    ds.versionNumber = 2;
    std::string wire = encode((xdrproc_t)xdr_RpcPtpPortDataSetS, ds);
    // 688 bytes is 656 up to the char, plus 4 for the char, 8 for peerMeanPathDelay and five more
    // words. versionNumber is therefore the last word.
    ASSERT_EQ(wire.size(), 688u);
    // inUse and portNumber are the first two words.
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000001" "00001234");
    // After state (4) and the interface record (644): the char, the 8-byte interval, ...
    EXPECT_EQ(hex(wire.substr(656)), "000000FC" "FFFFFFFFFFFFFFFE" "00000001" "00000003" "00000000"
                                     "00000000" "00000002");
}

TEST(PtpWire, RecordSizes) {
    // Static storage zero-initializes each record and keeps these records, several of which encode
    // to tens of kilobytes, off the test's stack.
    static RpcPtpResultS result;
    static RpcPtpInterfaceS intf;
    static RpcPtpIntfNameAddrS nameAddr;
    static RpcPtpPortStreamS stream;
    static RpcPtpPortConfigS portConfig;
    static RpcPtpClockPortConfigS clockPortConfig;
    static RpcPtpDefaultDataSetS defaultDs;
    static RpcPtpCurrentDataSetS currentDs;
    static RpcPtpParentIdS parentId;
    static RpcPtpParentDataSetS parentDs;
    static RpcPtpTimePropertyDataSetS timeDs;
    static RpcPtpAllDataSetS allDs;
    static RpcPtpClockDatasetValueS datasetValue;
    static RpcGetPtpDatasetResultS datasetResult;
    static RpcPtpPortStatS portStat;
    static RpcPtpClockStatS clockStat;
    static RpcGetPtpClockStatsResultS statsResult;
    static RpcPtpLockoutSelectionS lockout;
    static RpcPtpClockConfigS clockConfig;
    static RpcGetPtpClockConfigResultS clockConfigResult;
    static RpcGetPtpPortConfigResultS portConfigResult;
    static RpcGetPtpCheckConfigResultS checkResult;
    static RpcGetPtpLogDebugResultS logResult;
    static RpcGetPtpToDResultS todResult;
    // Several totals are a multiple of another record plus the 516-byte RpcPtpResultS: 3332 = 4 ×
    // 704 + 516, 12452 = 4 × 2984 + 516, 79556 = 16 × 4940 + 516 and 79972 = 4 × 19864 + 516.
    // 159016 is 16 × 4940 + 4 × 19864 + 516 plus one word.
    struct Case {
        const char* name;
        size_t bytes;
        size_t expected;
    } cases[] = {
        {"RpcPtpResultS", encode((xdrproc_t)xdr_RpcPtpResultS, result).size(), 516},
        {"RpcPtpInterfaceS", encode((xdrproc_t)xdr_RpcPtpInterfaceS, intf).size(), 644},
        {"RpcPtpIntfNameAddrS", encode((xdrproc_t)xdr_RpcPtpIntfNameAddrS, nameAddr).size(), 968},
        {"RpcPtpPortStreamS", encode((xdrproc_t)xdr_RpcPtpPortStreamS, stream).size(), 348},
        {"RpcPtpPortConfigS", encode((xdrproc_t)xdr_RpcPtpPortConfigS, portConfig).size(), 4940},
        {"RpcPtpClockPortConfigS", encode((xdrproc_t)xdr_RpcPtpClockPortConfigS, clockPortConfig).size(), 79560},
        {"RpcPtpDefaultDataSetS", encode((xdrproc_t)xdr_RpcPtpDefaultDataSetS, defaultDs).size(), 68},
        {"RpcPtpCurrentDataSetS", encode((xdrproc_t)xdr_RpcPtpCurrentDataSetS, currentDs).size(), 20},
        {"RpcPtpParentIdS", encode((xdrproc_t)xdr_RpcPtpParentIdS, parentId).size(), 36},
        {"RpcPtpParentDataSetS", encode((xdrproc_t)xdr_RpcPtpParentDataSetS, parentDs).size(), 100},
        {"RpcPtpTimePropertyDataSetS", encode((xdrproc_t)xdr_RpcPtpTimePropertyDataSetS, timeDs).size(), 32},
        {"RpcPtpAllDataSetS", encode((xdrproc_t)xdr_RpcPtpAllDataSetS, allDs).size(), 2972},
        {"RpcPtpClockDatasetValueS", encode((xdrproc_t)xdr_RpcPtpClockDatasetValueS, datasetValue).size(), 2984},
        {"RpcGetPtpDatasetResultS", encode((xdrproc_t)xdr_RpcGetPtpDatasetResultS, datasetResult).size(), 12452},
        {"RpcPtpPortStatS", encode((xdrproc_t)xdr_RpcPtpPortStatS, portStat).size(), 172},
        {"RpcPtpClockStatS", encode((xdrproc_t)xdr_RpcPtpClockStatS, clockStat).size(), 704},
        {"RpcGetPtpClockStatsResultS", encode((xdrproc_t)xdr_RpcGetPtpClockStatsResultS, statsResult).size(), 3332},
        {"RpcPtpLockoutSelectionS", encode((xdrproc_t)xdr_RpcPtpLockoutSelectionS, lockout).size(), 328},
        {"RpcPtpClockConfigS", encode((xdrproc_t)xdr_RpcPtpClockConfigS, clockConfig).size(), 19864},
        {"RpcGetPtpClockConfigResultS", encode((xdrproc_t)xdr_RpcGetPtpClockConfigResultS, clockConfigResult).size(), 79972},
        {"RpcGetPtpPortConfigResultS", encode((xdrproc_t)xdr_RpcGetPtpPortConfigResultS, portConfigResult).size(), 79556},
        {"RpcGetPtpCheckConfigResultS", encode((xdrproc_t)xdr_RpcGetPtpCheckConfigResultS, checkResult).size(), 159016},
        {"RpcGetPtpLogDebugResultS", encode((xdrproc_t)xdr_RpcGetPtpLogDebugResultS, logResult).size(), 33284},
        {"RpcGetPtpToDResultS", encode((xdrproc_t)xdr_RpcGetPtpToDResultS, todResult).size(), 524},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

class PtpStubs : public ::testing::Test {
protected:
    // Each test starts with no recorded calls, so calls() returns only its own, and with no
    // injected faults.
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
    // Clears faults again so that none set during a test reaches the next one.
    void TearDown() override { simulator().clearFaults(); }
};

// 159016 bytes, the biggest reply of any program, and the 79972 bytes that the PTP instance
// list reads: both come whole through a TCP handle with the default buffer sizes.
TEST_F(PtpStubs, BiggestRepliesDecodeOverTcp) {
    // The reply sets fields near the far end of each array, such as ports[15], clocks[3] and the
    // last text character, so a reply cut short would lose them.
    simulator().onReply<RpcGetPtpCheckConfigResultS>(
        PTP_PROG, RPCPTPCHECKCONFIGURATION, [](RpcGetPtpCheckConfigResultS& r) {
            r.instance = 4;
            r.ports[15].streams[1].priority = 200;
            std::memcpy(r.ports[15].streams[1].address, "192.0.2.7", 9);
            // Every bit is set, so the unsigned 32-bit field must arrive whole.
            r.clocks[3].localTimer.holdOffTime = 0xFFFFFFFFu;
            r.clocks[3].ports[3].portDs.peerMeanPathDelay = -5;
            r.result.code = PTP_RET_ERROR;
            // text is filled with no terminator, so the check below reads one character instead of
            // comparing strings.
            std::memset(r.result.text, 'z', sizeof r.result.text);
        });
    // Only clocks[1] is filled. clocks[0] and result.code are left alone and are expected back as
    // PTP_FALSE and PTP_RET_OK.
    simulator().onReply<RpcGetPtpClockConfigResultS>(
        PTP_PROG, RPCPTPSHOWCLOCKINFO, [](RpcGetPtpClockConfigResultS& r) {
            RpcPtpClockConfigS& clock = r.clocks[1];
            clock.inUse = PTP_TRUE;
            clock.domainNumber = 24;
            clock.clockType = PTP_CLOCK_TYPE_BOUNDARY;
            clock.defaultDs.slaveOnly = PTP_TRUE;
            clock.profile = PTP_PROFILE_G8275_2;
            clock.localTimer = {3, 300};
            clock.ports[2].inUse = PTP_TRUE;
            std::memcpy(clock.ports[2].intfNameAddr.interface.name, "ge0/4", 5);
            clock.ports[2].streams[0].inUse = PTP_TRUE;
            clock.ports[2].streams[0].negotiation = PTP_TRUE;
        });

    TestClient c(PTP_PROG);
    ASSERT_NE(c.get(), nullptr);
    RpcGetPtpCheckConfigResultS* check = rpcptpcheckconfiguration_1(1, c.get());
    // On failure, the message shows the RPC status text of the last call.
    ASSERT_NE(check, nullptr) << clnt_sperrno(yrpc_last_status());
    EXPECT_EQ(check->instance, 4);
    EXPECT_EQ(check->ports[15].streams[1].priority, 200);
    EXPECT_STREQ(reinterpret_cast<char*>(check->ports[15].streams[1].address), "192.0.2.7");
    EXPECT_EQ(check->clocks[3].localTimer.holdOffTime, 0xFFFFFFFFu);
    EXPECT_EQ(check->clocks[3].ports[3].portDs.peerMeanPathDelay, -5);
    EXPECT_EQ(check->result.code, PTP_RET_ERROR);
    EXPECT_EQ(check->result.text[127], 'z');

    RpcGetPtpClockConfigResultS* info = rpcptpshowclockinfo_1(2, c.get());
    ASSERT_NE(info, nullptr) << clnt_sperrno(yrpc_last_status());
    EXPECT_EQ(info->clocks[0].inUse, PTP_FALSE);
    const RpcPtpClockConfigS& clock = info->clocks[1];
    EXPECT_EQ(clock.inUse, PTP_TRUE);
    EXPECT_EQ(clock.domainNumber, 24);
    EXPECT_EQ(clock.clockType, PTP_CLOCK_TYPE_BOUNDARY);
    EXPECT_EQ(clock.defaultDs.slaveOnly, PTP_TRUE);
    EXPECT_EQ(clock.profile, PTP_PROFILE_G8275_2);
    EXPECT_EQ(clock.localTimer.announceTimeout, 3u);
    EXPECT_EQ(clock.localTimer.holdOffTime, 300u);
    EXPECT_STREQ(reinterpret_cast<const char*>(clock.ports[2].intfNameAddr.interface.name), "ge0/4");
    EXPECT_EQ(clock.ports[2].streams[0].negotiation, PTP_TRUE);
    EXPECT_EQ(info->result.code, PTP_RET_OK);

    // The instance went out sign-extended as one unit.
    auto calls = simulator().calls(PTP_PROG);
    // Both calls were recorded in order, with check configuration first, so calls[0] carries
    // instance 1.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(hex(calls[0].args), "00000001");
}

TEST_F(PtpStubs, StatisticsAskedForEveryInstanceSendMinusOne) {
    simulator().onReply<RpcGetPtpClockStatsResultS>(
        PTP_PROG, RPCPTPSHOWCLOCKSTATS, [](RpcGetPtpClockStatsResultS& r) { r.result.code = PTP_RET_PTP_OFF; });
    TestClient c(PTP_PROG);
    // -1 asks for every instance and is sent as the single word FFFFFFFF.
    RpcGetPtpClockStatsResultS* r = rpcptpshowclockstats_1(-1, c.get());
    ASSERT_NE(r, nullptr);
    // The reply code set to PTP_RET_PTP_OFF is expected back as -1001.
    EXPECT_EQ(r->result.code, -1001);
    auto calls = simulator().calls(PTP_PROG);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(hex(calls[0].args), "FFFFFFFF");
}

// Pairs a procedure number with a function that calls that stub once and returns true when a reply
// came back. The captureless lambdas below convert to this function pointer.
struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

// There are 28 entries, procedures 1 to 28. Each passes zero-valued arguments and e for every
// string.
const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpcptpstartapp_1(c) != nullptr; }},
        {2, [](CLIENT* c) { return rpcptpstopapp_1(c) != nullptr; }},
        {3, [](CLIENT* c) { return rpcptpconfigureclockinstance_1({}, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpcptpdeleteclockinstance_1({}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpcptpconfigureclocktype_1({}, {}, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpcptpconfigureclockdataset_1({}, {}, {}, {}, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpcptpconfigureport_1({}, {}, e, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpcptpdeleteport_1({}, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpcptpconfigurestream_1({}, {}, {}, e, {}, {}, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpcptpdeletestream_1({}, {}, {}, e, {}, {}, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpcptpconfigureclocklockout_1({}, e, {}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpcptpannouncetimeout_1({}, {}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpcptpholdofftime_1({}, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpcptpapplyconfiguration_1({}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpcptpcheckconfiguration_1({}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpcptpconfigureloglevel_1({}, {}, e, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpcptpclockforceswitch_1({}, e, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpcptpclockclearforceswitch_1(c) != nullptr; }},
        {19, [](CLIENT* c) { return rpcptpclockmanualswitch_1({}, e, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpcptpclockclearmanualswitch_1(c) != nullptr; }},
        {21, [](CLIENT* c) { return rpcptpconfiguretodformat_1({}, {}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpcptpshowclockdataset_1({}, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpcptpshowclockstats_1({}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpcptpclearclockstats_1({}, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpcptpshowclockinfo_1({}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpcptpshowportinfo_1({}, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpcptpremoveclocklockout_1({}, e, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpcptpshowtod_1(c) != nullptr; }},
};

// Each stub is called once with the recorded calls cleared first. Exactly one call must then
// appear, and it must carry the procedure number the table gives.
TEST_F(PtpStubs, EveryProcedureAnswers) {
    TestClient c(PTP_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(PTP_PROG);
        // ASSERT ends the test at the first stub that records no call or more than one.
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    // 28 distinct numbers whose smallest is 1 and largest is 28 can only be 1 to 28, each
    // appearing once.
    EXPECT_EQ(numbers.size(), 28u);
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), 28u);
}

}  // namespace
