// VELMARON-MSAN-MIB counters of the OLT manager end to end: an OLT port's interval and daily
// counters and the counters per ONU, as GET shows them, with the daemon calls each read makes.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "node.h"
#include "olt.h"
#include "progs/olt_state.h"
#include "progs/olt_stats_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using Calls = std::vector<std::string>;

// Every resource path below is built on this prefix, so each request addresses the same MIB
// container and each expected reply names it.
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kStat = kTop + "msanOltPortStatTable";
const std::string kStatEntry = kStat + "/msanOltPortStatEntry";
const std::string kSum = kTop + "msanOltPortSumStatTable";
const std::string kSumEntry = kSum + "/msanOltPortSumStatEntry";
const std::string kOnuTable = kTop + "msanOltOnuPortStatTable";
const std::string kOnuEntry = kOnuTable + "/msanOltOnuPortStatEntry";
// The id that ifc-id(gpon0/1) resolves to; it keys the seeded port state and is the first argument
// of calls 16 and 161 in the expected call lists.
constexpr unsigned kPort1 = 7;  // gpon0/1 of the default node

// Counter k of a record (0 to 33, in wire order) holds base + k.
rpcOltStatistics record(unsigned interval, u_quad_t base) {
    // The loop below treats the 34 counters as one array starting at inFecCodewords. This
    // assertion ties that to the struct layout, so a member inserted between them stops the build
    // instead of shifting every expected value.
    static_assert(offsetof(rpcOltStatistics, counter36) - offsetof(rpcOltStatistics, inFecCodewords) ==
                  33 * sizeof(u_quad_t));
    // Value initialisation zeroes every field that is not set below.
    rpcOltStatistics r{};
    r.intervalId = interval;
    u_quad_t* counters = &r.inFecCodewords;
    // For example, record(3, 100) puts 100 in inFecCodewords and 117 in counter 17, the 117 that
    // MemberPathAndFieldsQuery expects for InOmciPkts.
    for (unsigned k = 0; k < 34; ++k) counters[k] = base + k;
    return r;
}

// The members of both port tables after their prefix, each with the counter it shows.
const std::vector<std::pair<std::string, unsigned>> kIn = {
    {"InOmciPkts", 17}, {"InCpuPkts", 16}, {"InDiscardedPkts", 24}, {"InUndersizePkts", 19},
    {"InOversizePkts", 20}, {"InCrcErrorPkts", 21}, {"InKeyErrorPkts", 22}};
// Only the sum table shows these two members. counters() places them between kIn and kRest, and
// only when daily is set. Counters 18, 27 and 30 appear in none of these lists, so they are never
// expected in a reply.
const std::vector<std::pair<std::string, unsigned>> kDailyOnly = {{"InTpidErrorPkts", 32}, {"InVidErrorPkts", 33}};
const std::vector<std::pair<std::string, unsigned>> kRest = {
    {"InFragmentErrorPkts", 23}, {"InGemFrames", 4}, {"InDiscardedGemFrames", 5}, {"InIdleGemFrames", 6},
    {"InCorrectedGemFrames", 7}, {"InIllegalGemFrames", 8}, {"InValidAllocations", 9},
    {"InInvalidAllocations", 10}, {"InDisabledAllocations", 11}, {"InPloamMsgs", 12},
    {"InNonIdlePloamMsgs", 13}, {"InErrorPloamMsgs", 14}, {"InDiscardedPloamMsgs", 15}, {"InFecCodewords", 0},
    {"InUncorrectedFecCodewords", 1}, {"InBip8ProtectedBytes", 2}, {"InBip8ErrorBytes", 3}, {"OutOmciPkts", 29},
    {"OutCpuPkts", 28}, {"OutDiscardedPkts", 31}, {"OutGemFrames", 25}, {"OutPloamMsgs", 26}};

// Builds the counter members of one expected entry in reply order: kIn, then the daily-only pair,
// then kRest. Each member is written as base plus its counter index. For example, prefix
// "msanOltPortStat" with base 100 begins with ,"msanOltPortStatInOmciPkts":117.
std::string counters(const std::string& prefix, bool daily, u_quad_t base) {
    std::string out;
    auto add = [&](const std::vector<std::pair<std::string, unsigned>>& members) {
        // Each member starts with a comma because the callers open the object with the key members
        // and close it themselves.
        for (const auto& [name, k] : members) out += ",\"" + prefix + name + "\":" + std::to_string(base + k);
    };
    add(kIn);
    if (daily) add(kDailyOnly);
    add(kRest);
    return out;
}
// The expected object for one interval record: name, then the interval id as a bare number, then
// the counters without the daily-only members.
std::string statEntry(const std::string& port, unsigned interval, u_quad_t base) {
    return R"({"msanOltPortStatIfName":")" + port + R"(","msanOltPortStatIntervalId":)" + std::to_string(interval) +
           counters("msanOltPortStat", false, base) + "}";
}
// The expected daily entry has no interval id and includes InTpidErrorPkts and InVidErrorPkts.
// With base 1000 these are 1032 and 1033.
std::string sumEntry(const std::string& port, u_quad_t base) {
    return R"({"msanOltPortSumStatIfName":")" + port + "\"" + counters("msanOltPortSumStat", true, base) + "}";
}
// Wraps expected entries as the list reply of msanOltPortStatTable; sums and onus below do the
// same for their tables.
Reply stats(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOltPortStatTable", "msanOltPortStatEntry", entries);
}
Reply sums(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOltPortSumStatTable", "msanOltPortSumStatEntry", entries);
}

// ONU counter k (0 to 15, wire order) holds base + k.
rpcOltPerOnuStatistics onuCounters(u_quad_t base) {
    // Value-initialised like record(), so fields after the 16 counters stay zero.
    rpcOltPerOnuStatistics r{};
    u_quad_t* c = &r.inFecCodewords;
    // For example, onuCounters(20) gives counter 13 the value 33 and counter 14 the value 34.
    // Those are the UnreceivedBurst and InLcdgErrors values that OneOnuByItsName expects for
    // gpon0/1/2.
    for (unsigned k = 0; k < 16; ++k) c[k] = base + k;
    return r;
}
// The reply order differs from wire order: UnreceivedBurst (counter 13) comes last, after
// InLcdgErrors (14) and InRdiErrors (15).
const std::vector<std::pair<std::string, unsigned>> kOnuMembers = {
    {"InFecCodewords", 0}, {"InFecBytesCorrected", 1}, {"InFecCodewordsCorrected", 2},
    {"InFecCodewordsUncorrected", 3}, {"InBip8Bytes", 4}, {"InBip8Errors", 5}, {"InPloamMsgsCrcError", 6},
    {"InPloamMsgsNonIdle", 7}, {"InDriftPositive", 8}, {"InDriftNegative", 9}, {"InOmciPkts", 10},
    {"InOmciPktsCrcError", 11}, {"InBerReported", 12}, {"InLcdgErrors", 14}, {"InRdiErrors", 15},
    {"UnreceivedBurst", 13}};
// The expected ONU object: its name, then every member of kOnuMembers as base plus its counter
// index.
std::string onuEntry(const std::string& name, u_quad_t base) {
    std::string out = R"({"msanOltOnuPortStatIfName":")" + name + "\"";
    for (const auto& [member, k] : kOnuMembers)
        out += ",\"msanOltOnuPortStat" + member + "\":" + std::to_string(base + k);
    return out + "}";
}
Reply onus(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOltOnuPortStatTable", "msanOltOnuPortStatEntry", entries);
}

// Turns one recorded call into short text, so a test compares whole call sequences as string
// lists. Interface calls become ifc-id(name), ifc-spi(n) and ifc-list(position). OLT statistics
// calls become 16(...), 161(port) and 19(...) with their decoded arguments. Anything else is shown
// by program and procedure number.
std::string describe(const nodesim::CallRecord& c) {
    // Decodes the call's argument as one u_int; only the procedures whose argument is a single
    // unsigned number use it.
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    if (c.program == INTERFACE_PROG) {
        switch (c.procedure) {
        case RPC_INTERFACE_ID_GET:
            return "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
        case RPC_INTERFACE_SLOT_PORT_INTF_GET:
            return "ifc-spi(" + number() + ")";
        case RPC_INTERFACE_LIST_ITERATE:
            return "ifc-list(" + number() + ")";
        default:
            return "ifc " + std::to_string(c.procedure);
        }
    }
    // Any program other than the interface daemon reaches here, but calls() passes only OLT and
    // interface calls to this function.
    switch (c.procedure) {
    case RPC_OLT_STATISTICS_GET: {
        auto a = c.decode<rpc_olt_statistics_get_1_argument>((xdrproc_t)xdr_rpc_olt_statistics_get_1_argument);
        // Arguments are printed in order; for example, a read of interval 3 on gpon0/1 shows as
        // 16(7,3,3).
        return "16(" + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + "," + std::to_string(a->arg3) + ")";
    }
    case RPC_OLT_STATISTICS_DAILY_GET:
        return "161(" + number() + ")";
    case RPC_OLT_PER_ONU_STATISTICS_GET: {
        auto a = c.decode<rpc_olt_per_onu_statistics_get_1_argument>(
            (xdrproc_t)xdr_rpc_olt_per_onu_statistics_get_1_argument);
        return "19(" + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + "," + std::to_string(a->arg3) + ")";
    }
    default:
        return "olt " + std::to_string(c.procedure);
    }
}

// Seeds the simulator once per suite and snapshots that state. Each test restores the snapshot, so
// counts, refusals and retyped interfaces set by one test do not reach the next.
class OltStats : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        // The base suite's setup runs before any simulator state is touched here.
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        // The lock is held for as long as the shared simulator state is edited.
        auto lock = sim().lock();
        auto& s = sim().state<nodesim::OltStatistics>();
        // Port gpon0/1: two records of interval 3 and one of interval 4.
        s.ports[kPort1].intervals = {record(3, 100), record(3, 200), record(4, 300)};
        s.ports[kPort1].daily = record(0, 1000);
        // ONUs are keyed by {port, onu}; {1, 2} is the ONU read as 19(1,2,0) for gpon0/1/2.
        s.onus[{1, 1}] = onuCounters(10);
        s.onus[{1, 2}] = onuCounters(20);
        s.onus[{2, 1}] = onuCounters(30);
        // A static heap copy of the seeded state; TearDownTestSuite frees it and resets the
        // pointer.
        seed = new nodesim::Snapshot(sim().snapshot());
    }
    static void TearDownTestSuite() {
        delete seed;
        seed = nullptr;
        e2e::Suite<e2e::Stack>::TearDownTestSuite();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            // Restores under the lock and before clearing calls, so anything the restore records
            // is also dropped.
            sim().restore(*seed);
        }
        sim().clearFaults();
        // Each test begins with no injected call failures and an empty call log.
        sim().clearCalls();
    }

    // Returns the OLT and interface calls made since the last read, then clears the log. Each call
    // of calls() therefore shows only the requests sent after the previous one.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == OLT_PROG || c.program == INTERFACE_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    static nodesim::OltStatistics& state() { return sim().state<nodesim::OltStatistics>(); }

    // Inline static, so the pointer needs no definition outside the class.
    static inline nodesim::Snapshot* seed = nullptr;
};

// ---- interval counters -----------------------------------------------------------------------

TEST_F(OltStats, IntervalRecordsAreTheEntriesUpToTheCount) {
    // Both interval-3 records come back in stored order, after one name conversion and one
    // statistics call.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3"), stats({statEntry("gpon0/1", 3, 100), statEntry("gpon0/1", 3, 200)}));
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1)", "16(7,3,3)"}));
    // No record of the interval: count 0, an empty list, also for a query.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,9"), stats({}));
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,9?fields=msanOltPortStatInCpuPkts"), stats({}));
    // A count beyond the records that carry data is read no further than the 98 places.
    {
        auto lock = sim().lock();
        state().ports[kPort1].count = 1;
    }
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3"), stats({statEntry("gpon0/1", 3, 100)}));
    {
        auto lock = sim().lock();
        state().ports[kPort1].count = 0;
    }
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3"), stats({}));
}

TEST_F(OltStats, MemberPathAndFieldsQuery) {
    // A member path gives one object per record holding just that member: 117 from base 100 and
    // 217 from base 200.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3/msanOltPortStatInOmciPkts"),
              stats({R"({"msanOltPortStatInOmciPkts":117})", R"({"msanOltPortStatInOmciPkts":217})"}));
    // An unknown member is not an error; each record answers an empty object.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3/msanOltPortStatNoSuchMember"), stats({"{}", "{}"}));
    // The query shows the first record only, its members in the order asked.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3?fields=msanOltPortStatOutCpuPkts;msanOltPortStatInCpuPkts"),
              stats({R"({"msanOltPortStatOutCpuPkts":128,"msanOltPortStatInCpuPkts":116})"}));
    // A fields query with no value returns the first record whole.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3?fields"), stats({statEntry("gpon0/1", 3, 100)}));
    // A query name other than fields is refused with 500 and code 13.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3?other=msanOltPortStatInCpuPkts"),
              error(500, 13, 0, "OLT Port Statistics: Invalid HTTP URL query filter; "));
}

TEST_F(OltStats, CountersAndIntervalsAreUnsigned) {
    {
        auto lock = sim().lock();
        rpcOltStatistics r = record(4000000000u, 0);
        // 0x8000000000000001 is 9223372036854775809. A signed 64-bit read would show it as
        // negative.
        r.inOmciPkts = 0x8000000000000001ull;
        state().ports[kPort1].intervals = {r};
    }
    // The interval 4000000000 is above 2147483647, so it must pass through the path as unsigned
    // 32-bit.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,4000000000/msanOltPortStatInOmciPkts"),
              stats({R"({"msanOltPortStatInOmciPkts":9223372036854775809})"}));
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,4000000000/msanOltPortStatIntervalId"),
              stats({R"({"msanOltPortStatIntervalId":4000000000})"}));
}

// Every case is refused before any daemon call; the empty call list checked after each request
// proves it.
TEST_F(OltStats, KeysAndMethodsRefusedBeforeAnyCall) {
    const Reply noPort = error(400, 136, 0, "OLT Port Statistics: No interface specified; ");
    const Reply noInterval = error(400, 460, 0, "OLT Port Statistics: OLT Port - Missing Interval.; ");
    const struct {
        std::string method, path;
        Reply expected;
    } cases[] = {
        {"GET", kStat, noPort},
        {"GET", kStatEntry, noPort},
        {"GET", kStatEntry + "=gpon0", noPort},
        {"GET", kStatEntry + "?fields", noPort},
        {"GET", kStatEntry + "=gpon0%2F1", noInterval},
        {"GET", kStatEntry + "=gpon0%2F1,", noInterval},
        {"GET", kStatEntry + "=gpon0%2F1?fields", noInterval},
        {"GET", kStatEntry + "=gpon0%2F1,4294967296", error(500, 17, 0, "msanOltPortStatTable: Invalid HTTP URL parameter; ")},
        {"GET", kStat + "/msanOltPortSumStatEntry=gpon0%2F1,3",
         error(400, 14, 0, "msanOltPortStatTable: URL has invalid file path; ")},
        {"POST", kStatEntry + "=gpon0%2F1,3", error(501, 12, 0, "OLT Port Statistics: HTTP method not supported; ")},
        {"DELETE", kStatEntry + "=gpon0%2F1,3", error(501, 12, 0, "OLT Port Statistics: HTTP method not supported; ")},
        {"GET", kSum, error(400, 136, 0, "OLT Port Sum Statistics: No interface specified; ")},
        {"GET", kSumEntry + "?fields", error(400, 136, 0, "OLT Port Sum Statistics: No interface specified; ")},
        {"GET", kSumEntry + "=x", error(400, 136, 0, "OLT Port Sum Statistics: No interface specified; ")},
        {"GET", kSum + "/msanOltPortStatEntry=gpon0%2F1",
         error(400, 14, 0, "msanOltPortSumStatTable: URL has invalid file path; ")},
        {"PATCH", kSumEntry + "=gpon0%2F1",
         error(501, 12, 0, "OLT Port Sum Statistics: HTTP method not supported; ")},
    };
    for (const auto& c : cases) {
        // The method and path are streamed into the failure message, so a failing case can be told
        // apart from the others.
        EXPECT_EQ(request(c.method, c.path), c.expected) << c.method << " " << c.path;
        EXPECT_EQ(calls(), Calls{}) << c.path;
    }
}

TEST_F(OltStats, UnknownPortAndRefusals) {
    // The name conversion's failure is the answer; the OLT manager is not asked.
    const Reply unknown = error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; ");
    // Both tables give the same reply for an unknown port, and only the ifc-id call is made.
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F9,3"), unknown);
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9)"});
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F9"), unknown);
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9)"});

    // A refusal carries the daemon's status and text, under the conversion's name and detail.
    {
        auto lock = sim().lock();
        auto& refusals = sim().state<nodesim::OltManager>().refusals;
        // With a refusal set, the daemon's status becomes the reply's detail and its text ends the
        // message.
        refusals[RPC_OLT_STATISTICS_GET] = {OLT_GPON_ERROR, "statistics not ready"};
        refusals[RPC_OLT_STATISTICS_DAILY_GET] = {OLT_GPON_ERROR, "day not over"};
    }
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3"),
              error(500, 160, OLT_GPON_ERROR, "BLL interfaces: Error: Getting value. 'Interface'; statistics not ready"));
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1)", "16(7,3,3)"}));
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1"),
              error(500, 160, OLT_GPON_ERROR, "BLL interfaces: Error: Getting value. 'Interface'; day not over"));
    // Drops the sum request's calls, which this test does not check.
    sim().clearCalls();
    // A failed transport call gives code 30 with status 0 and no daemon text, unlike a refusal.
    sim().failCall(OLT_PROG, RPC_OLT_STATISTICS_GET);
    EXPECT_EQ(get(kStatEntry + "=gpon0%2F1,3"),
              error(500, 30, 0, "BLL interfaces: RPC call not successful 'Interface'; "));
}

// ---- daily counters ---------------------------------------------------------------------------

TEST_F(OltStats, DailyRecordPlainAndQueryForms) {
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1"), sums({sumEntry("gpon0/1", 1000)}));
    // A daily read is one conversion and one 161 call with the port id only; it carries no
    // interval.
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1)", "161(7)"}));
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1/msanOltPortSumStatInVidErrorPkts"),
              sums({R"({"msanOltPortSumStatInVidErrorPkts":1033})"}));
    // The query form answers the entry object itself.
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1?fields=msanOltPortSumStatInTpidErrorPkts;msanOltPortSumStatIfName"),
              e2e::mibContainer("VELMARON-MSAN-MIB", "msanOltPortSumStatTable",
                                R"("msanOltPortSumStatEntry":{"msanOltPortSumStatInTpidErrorPkts":1032,)"
                                R"("msanOltPortSumStatIfName":"gpon0/1"})"));
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1?fields"),
              e2e::mibContainer("VELMARON-MSAN-MIB", "msanOltPortSumStatTable",
                                R"("msanOltPortSumStatEntry":)" + sumEntry("gpon0/1", 1000)));
    // An unknown query name is refused here as well, with code 13.
    EXPECT_EQ(get(kSumEntry + "=gpon0%2F1?bad"),
              error(500, 13, 0, "OLT Port Sum Statistics: Invalid HTTP URL query filter; "));
}

// ---- counters per ONU -------------------------------------------------------------------------

TEST_F(OltStats, EveryOnuOfTheInterfaceList) {
    // The plain table walks the whole interface list.
    EXPECT_EQ(get(kOnuTable), onus({onuEntry("gpon0/1/1", 10), onuEntry("gpon0/1/2", 20), onuEntry("gpon0/2/1", 30)}));
    Calls expected;
    // The walk reads positions 0 to 17. Positions 10 to 12 hold the ONUs, with ids 11 to 13. After
    // each of those, the name conversion, the slot-port-interface lookup and a 19 call run before
    // the next list position is read.
    for (unsigned position = 0; position <= 17; ++position) {
        expected.push_back("ifc-list(" + std::to_string(position) + ")");
        const struct {
            unsigned position, id, port, onu;
            const char* name;
        } onuAt[] = {{10, 11, 1, 1, "gpon0/1/1"}, {11, 12, 1, 2, "gpon0/1/2"}, {12, 13, 2, 1, "gpon0/2/1"}};
        for (const auto& o : onuAt)
            if (o.position == position)
                expected.insert(expected.end(),
                                {std::string("ifc-id(") + o.name + ")", "ifc-spi(" + std::to_string(o.id) + ")",
                                 "19(" + std::to_string(o.port) + "," + std::to_string(o.onu) + ",0)"});
    }
    EXPECT_EQ(calls(), expected);
    // The entry path without a key answers the same three ONUs.
    EXPECT_EQ(get(kOnuEntry), onus({onuEntry("gpon0/1/1", 10), onuEntry("gpon0/1/2", 20), onuEntry("gpon0/2/1", 30)}));
    // An OLT port key is no ONU key: the whole table.
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1"),
              onus({onuEntry("gpon0/1/1", 10), onuEntry("gpon0/1/2", 20), onuEntry("gpon0/2/1", 30)}));
}

TEST_F(OltStats, OneOnuByItsName) {
    // A named ONU needs no list walk: three calls, with the port and ONU taken from the
    // slot-port-interface lookup.
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F2"), onus({onuEntry("gpon0/1/2", 20)}));
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1/2)", "ifc-spi(12)", "19(1,2,0)"}));
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F2/msanOltOnuPortStatInLcdgErrors"),
              onus({R"({"msanOltOnuPortStatInLcdgErrors":34})"}));
    // A member path on the keyless entry gives one object per ONU. The values are 23, 33 and 43,
    // that is, bases 10, 20 and 30 plus counter 13.
    EXPECT_EQ(get(kOnuTable + "/msanOltOnuPortStatEntry/msanOltOnuPortStatUnreceivedBurst"),
              onus({R"({"msanOltOnuPortStatUnreceivedBurst":23})", R"({"msanOltOnuPortStatUnreceivedBurst":33})",
                    R"({"msanOltOnuPortStatUnreceivedBurst":43})"}));
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F2?fields=msanOltOnuPortStatInRdiErrors;msanOltOnuPortStatIfName"),
              onus({R"({"msanOltOnuPortStatInRdiErrors":35,"msanOltOnuPortStatIfName":"gpon0/1/2"})"}));
    {
        auto lock = sim().lock();
        // 0xFFFFFFFFFFFFFFFF is 18446744073709551615, the largest u_quad_t, which must come back
        // unchanged.
        state().onus[{1, 2}].inFecCodewords = 0xFFFFFFFFFFFFFFFFull;
    }
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F2/msanOltOnuPortStatInFecCodewords"),
              onus({R"({"msanOltOnuPortStatInFecCodewords":18446744073709551615})"}));
}

TEST_F(OltStats, OnuFailures) {
    const Reply wrong = error(400, 265, RPC_IFC_NOT_FOUND, "ONU port statistics: Error: Wrong interface. 'msanOltOnuPortStatIfName'; ");
    // An unknown ONU name fails at the conversion with code 265 and the not-found status; no OLT
    // call follows.
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F3%2F9"), wrong);
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/3/9)"});

    // The interface daemon failing: 30, both for one ONU and for the walk.
    sim().failCall(INTERFACE_PROG, RPC_INTERFACE_ID_GET);
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F2"), error(500, 30, 0, "ONU port statistics: RPC call not successful; "));
    // Faults are cleared between the two cases, so only the list iteration fails in the second.
    sim().clearFaults();
    sim().failCall(INTERFACE_PROG, RPC_INTERFACE_LIST_ITERATE);
    EXPECT_EQ(get(kOnuTable), error(500, 30, 0, "ONU port statistics: RPC call not successful; "));
    sim().clearFaults();

    // A refusal of any ONU fails the request, with the daemon's status.
    {
        auto lock = sim().lock();
        // With this refusal, gpon0/2/1 and the whole walk fail while gpon0/1/1 still succeeds, so
        // one refused ONU fails the table reply.
        sim().state<nodesim::OltManager>().refusals[RPC_OLT_PER_ONU_STATISTICS_GET] = {OLT_GPON_ERROR, "busy", 2};
    }
    const Reply refused =
        error(500, 160, OLT_GPON_ERROR, "ONU port statistics: Error: Getting value. 'msanOltOnuPortStatIfName'; ");
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F2%2F1"), refused);
    EXPECT_EQ(get(kOnuTable), refused);
    EXPECT_EQ(get(kOnuEntry + "=gpon0%2F1%2F1"), onus({onuEntry("gpon0/1/1", 10)}));
}

TEST_F(OltStats, OnuQueryWithoutFieldsAndOtherTypes) {
    EXPECT_EQ(get(kOnuTable + "?bad=msanOltOnuPortStatIfName"),
              error(500, 13, 0, "ONU port statistics: Invalid HTTP URL query filter; "));
    // Discards the calls of the refused request, so the check at the end sees only the two later
    // GETs.
    sim().clearCalls();
    // Without ONUs in the interface list: an empty list, whatever the query.
    {
        auto lock = sim().lock();
        // Retyping every ONU interface leaves the list walk with no ONU to read.
        for (auto& i : sim().node().interfaces)
            if (i.type == RPC_IFC_TYPE_ONU) i.type = RPC_IFC_TYPE_ETHERNET_OTHER;
    }
    // With no ONUs the bad query is not refused; the same request failed above while ONUs were
    // listed.
    EXPECT_EQ(get(kOnuTable + "?bad=msanOltOnuPortStatIfName"), onus({}));
    EXPECT_EQ(get(kOnuTable), onus({}));
    // Every remaining call is a list iteration: no conversion or per-ONU statistics call happens.
    for (const auto& c : calls()) EXPECT_EQ(c.rfind("ifc-list(", 0), 0u) << c;
}

TEST_F(OltStats, OnuMethodsAndDebugChildren) {
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, kOnuEntry + "=gpon0%2F1%2F1"),
                  error(501, 12, 0, "ONU port statistics: HTTP method not supported; "))
            << method;
    // The method refusals make no daemon call.
    EXPECT_EQ(calls(), Calls{});

    // The debug children answer through a 500 error reply with code 10 whose text carries the
    // state or action.
    EXPECT_EQ(get(kOnuTable + "/debugGet"), error(500, 10, 0, "msanOltOnuPortStatTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(get(kOnuTable + "/debugEnable"), error(500, 10, 0, "ONU port statistics: Invalid HTTP request; Debug enable"));
    // Enabling debug logs one DebugSet line that records the change from 0 to 1.
    const auto set = stack->syslog.waitFor("msanOltOnuPortStatDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get(kOnuTable + "/debugGet"), error(500, 10, 0, "msanOltOnuPortStatTable: Invalid HTTP request; Debug enabled"));
    // Clearing the log makes the next wait match only the line written for the following GET.
    stack->syslog.clear();
    get(kOnuEntry + "=gpon0%2F1%2F1/msanOltOnuPortStatInBip8Errors");
    // While debug is enabled, a GET logs its path elements; this reply itself is not checked.
    EXPECT_EQ(stack->syslog.waitFor("elem1='msanOltOnuPortStatEntry', elem2='gpon0/1/1', elem3='msanOltOnuPortStatInBip8Errors' ").size(), 1u);
    EXPECT_EQ(get(kOnuTable + "/debugDisable"), error(500, 10, 0, "ONU port statistics: Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(kOnuTable + "/debugGet"), error(500, 10, 0, "msanOltOnuPortStatTable: Invalid HTTP request; Debug disabled"));
}

}  // namespace
