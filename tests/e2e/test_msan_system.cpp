// VELMARON-MSAN-MIB msanSystem end to end: date and time, shelf and chassis identifiers read
// from three daemons for every GET, the "fields" query, and the date and time set by PATCH.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "cliconfig.h"
#include "http.h"
#include "network.h"
#include "progs/cliconfig_state.h"
#include "progs/network_state.h"
#include "progs/sysinfo_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "sysinfo.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

// Checks msanSystem requests through the REST front end against three simulated daemons. The
// network daemon holds the date and time, the system information daemon the shelf id, and the CLI
// configuration daemon the chassis id. SetUp seeds one value in each daemon under the simulator
// lock and empties the call and fault records. daemonCalls() filters recorded calls to those three
// programs, and reads(n) builds the sequence n GETs are expected to make. clock() reads the
// network daemon's time back, so PATCH tests can see what was written.
const std::string kDate = R"("msanDateTime":"2024-06-11 08:30:00")";
const std::string kShelf = R"("msanShelfIdConf":"shelf-7")";
const std::string kChassis = R"("msanChassisId":3)";

// Wraps leaf text in the msanSystem envelope; an empty string is the empty object an unknown leaf
// gets.
Reply msanSystem(const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanSystem":{)" + leaves + "}}}}");
}

using Call = std::pair<unsigned long, unsigned long>;
// Each call is a (program, procedure) pair, so sequences across several daemons can be compared
// directly.
const Call kReadDate{NETWORK_PROG, RPC_NETWORK_GET_TIME_INFO};
const Call kSetDate{NETWORK_PROG, RPC_NETWORK_SET_TIME_INFO};
const Call kReadShelf{SYSINFO_PROG, RPC_GET_SHELFID};
const Call kReadChassis{CLICONFIG_PROG, CLICONFIG_RPC_GET_CHASSIS_ID};
// The order of one GET's reads: date, shelf, chassis. A failed read ends the sequence, so the
// later pairs are then missing.
const std::vector<Call> kOneRead{kReadDate, kReadShelf, kReadChassis};

class MsanSystemTest : public e2e::RestconfSuite<e2e::Stack, e2e::kMsanMib> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            sim().state<nodesim::Network>().timeInfo = "2024-06-11 08:30:00";
            sim().state<nodesim::SystemInfo>().shelfId = "shelf-7";
            sim().state<nodesim::CliConfig>().chassisId = 3;
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // The calls msanSystem's three daemons received, in order.
    static std::vector<Call> daemonCalls() {
        std::vector<Call> out;
        // Calls to other programs are left out, so only the order among the three daemons is
        // compared.
        for (const auto& c : sim().calls())
            if (c.program == NETWORK_PROG || c.program == SYSINFO_PROG || c.program == CLICONFIG_PROG)
                out.emplace_back(c.program, c.procedure);
        return out;
    }
    // n copies of the one-GET read sequence, back to back.
    static std::vector<Call> reads(size_t n) {
        std::vector<Call> out;
        for (size_t i = 0; i < n; ++i) out.insert(out.end(), kOneRead.begin(), kOneRead.end());
        return out;
    }
    // Reads the clock text while holding the simulator lock, as every access to daemon state here
    // does.
    static std::string clock() {
        auto lock = sim().lock();
        return sim().state<nodesim::Network>().timeInfo;
    }
};

TEST_F(MsanSystemTest, EveryGetReadsTheThreeDaemonsAndShowsTheLeavesAsked) {
    // A trailing "/" gives the whole object, "=leaf" selects one leaf as "/leaf" does, and an
    // unknown leaf gives an empty object after the reads.
    const struct {
        const char* path;
        Reply reply;
    } cases[] = {
        {"msanSystem", msanSystem(kDate + "," + kShelf + "," + kChassis)},
        {"msanSystem/", msanSystem(kDate + "," + kShelf + "," + kChassis)},
        {"msanSystem/msanChassisId", msanSystem(kChassis)},
        {"msanSystem=msanShelfIdConf", msanSystem(kShelf)},
        {"msanSystem/msanDateTime", msanSystem(kDate)},
        {"msanSystem/unknownLeaf", msanSystem("")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    // Six GETs make 18 calls, the three reads six times over, whatever leaf each one named.
    EXPECT_EQ(daemonCalls(), reads(std::size(cases)));

    // A clock text that fills the daemon's whole field is shown whole, and no further.
    {
        auto lock = sim().lock();
        // Thirty characters are expected back whole, with nothing after them.
        sim().state<nodesim::Network>().timeInfo = std::string(30, '9');
    }
    EXPECT_EQ(get("msanSystem/msanDateTime"), msanSystem(R"("msanDateTime":")" + std::string(30, '9') + "\""));
}

TEST_F(MsanSystemTest, FieldsQueryShowsItsTokensInOrderAfterReading) {
    // Tokens after fields are shown in the order given, chassis before date; a bare fields shows
    // all three in the default order.
    EXPECT_EQ(get("msanSystem?fields=msanChassisId;msanDateTime"), msanSystem(kChassis + "," + kDate));
    EXPECT_EQ(get("msanSystem?fields"), msanSystem(kDate + "," + kShelf + "," + kChassis));
    EXPECT_EQ(daemonCalls(), reads(2));

    // A first token other than "fields" is 14, after the daemons were read.
    sim().clearCalls();
    // Both refusals below still make the full three reads each, as reads(2) checks.
    const Reply refused = error(400, 14, 0, "System: URL has invalid file path; ");
    EXPECT_EQ(get("msanSystem?select=msanChassisId"), refused);
    // Refused because the first token is not "fields", even though "fields" appears later.
    EXPECT_EQ(get("msanSystem?msanChassisId;fields"), refused);
    EXPECT_EQ(daemonCalls(), reads(2));
}

TEST_F(MsanSystemTest, AFailedReadFailsEveryGetAndEndsTheReads) {
    // The shelf read reports an error; this shows as 160, and the third number differs by fault: 1
    // here and 2 for the busy chassis read below.
    sim().onReply<rpcResultShelfId>(SYSINFO_PROG, RPC_GET_SHELFID, [](rpcResultShelfId& r) { r.code = SYSINFO_ERROR; });
    const Reply shelfRefused = error(500, 160, 1, "System: Error: Getting value. 'Shelf ID'; ");
    EXPECT_EQ(get("msanSystem/msanDateTime"), shelfRefused);
    // A failed read wins over a refused query.
    EXPECT_EQ(get("msanSystem?select=msanDateTime"), shelfRefused);
    // Each failing GET read the date, then the shelf, and stopped; the chassis is not read after
    // the shelf read fails.
    EXPECT_EQ(daemonCalls(), (std::vector<Call>{kReadDate, kReadShelf, kReadDate, kReadShelf}));

    sim().clearFaults();
    // A failed date read fails a GET for a leaf from another daemon too, since every GET needs all
    // three reads.
    sim().onReply<rpcNetworkTimeResult>(NETWORK_PROG, RPC_NETWORK_GET_TIME_INFO,
                                        [](rpcNetworkTimeResult& r) { r.code = NETWORK_ERROR; });
    EXPECT_EQ(get("msanSystem/msanChassisId"), error(500, 160, 1, "System: Error: Getting value. 'Date Time'; "));
    sim().clearFaults();
    // The chassis read reports a busy status, which gives a third number of 2.
    sim().onReply<CliConfigRpcChassisRet>(CLICONFIG_PROG, CLICONFIG_RPC_GET_CHASSIS_ID,
                                          [](CliConfigRpcChassisRet& r) { r.status = CLICONFIG_BUSY; });
    EXPECT_EQ(get("msanSystem"), error(500, 160, 2, "System: Error: Getting value. 'Chassis ID'; "));
    sim().clearFaults();

    // A stopped daemon gives 500/30 naming the item, not 500/160; once restarted, the same
    // daemon's leaf reads again.
    sim().stopProgram(SYSINFO_PROG);
    EXPECT_EQ(get("msanSystem/msanDateTime"), error(500, 30, 0, "System: RPC call not successful 'Shelf ID'; "));
    sim().startProgram(SYSINFO_PROG);
    EXPECT_EQ(get("msanSystem/msanShelfIdConf"), msanSystem(kShelf));
}

// PATCH sends only msanDateTime; the chassis id in the body is ignored and nothing is read first,
// so the one set call is the only daemon call.
TEST_F(MsanSystemTest, PatchSetsTheDateAndTimeOnly) {
    EXPECT_EQ(request("PATCH", "msanSystem", R"({"msanDateTime":"2030-01-02 03:04:05","msanChassisId":9})"), kDone);
    EXPECT_EQ(daemonCalls(), std::vector<Call>{kSetDate});
    EXPECT_EQ(clock(), "2030-01-02 03:04:05");
    // Passed through as given.
    EXPECT_EQ(request("PATCH", "msanSystem", R"({"msanDateTime":"not a date"})"), kDone);
    // The text is stored as given, with no check that it is a date.
    EXPECT_EQ(clock(), "not a date");

    sim().clearCalls();
    // Bodies without msanDateTime, including an empty one, succeed without any daemon call.
    for (const char* body : {"", "{}", R"({"msanChassisId":5,"msanShelfIdConf":"shelf-9","colour":"red"})"})
        EXPECT_EQ(request("PATCH", "msanSystem", body), kDone) << body;
    // A non-string date gives 22, while malformed JSON and a top-level array give 21; none of them
    // reach the daemon.
    const struct {
        const char* body;
        Reply reply;
    } refused[] = {
        {R"({"msanDateTime":20})",
         error(500, 22, 0, "System: LOGGING - JSON parsing: invalid data type (String) in 'Date Time'; ")},
        {R"({"msanDateTime":)", error(500, 21, 0, "System: JSON - parsing error; ")},
        {R"(["2030-01-02 03:04:05"])", error(500, 21, 0, "System: JSON - parsing error; ")},
    };
    for (const auto& c : refused) EXPECT_EQ(request("PATCH", "msanSystem", c.body), c.reply) << c.body;
    // The record was cleared before the accepted bodies, so this covers the three accepted bodies
    // and the three refused ones.
    EXPECT_TRUE(daemonCalls().empty());
    // The clock still holds the last text written.
    EXPECT_EQ(clock(), "not a date");

    // The daemon's refusal: a text longer than its clock field.
    EXPECT_EQ(request("PATCH", "msanSystem", R"({"msanDateTime":")" + std::string(31, '1') + "\"}"),
              error(400, 161, 1, "System: Error: Setting value. 'Date Time'; "));
    // Thirty-one characters, one more than the field the GET test fills, make the daemon refuse
    // the set with 400/161; the clock is unchanged.
    EXPECT_EQ(clock(), "not a date");
}

// POST and DELETE, on the object or on a leaf, are refused with 501 before any daemon is called.
TEST_F(MsanSystemTest, PostAndDeleteAreNotServed) {
    const Reply notServed = error(501, 12, 0, "System: HTTP method not supported; ");
    EXPECT_EQ(request("POST", "msanSystem", R"({"msanDateTime":"2030-01-02 03:04:05"})"), notServed);
    EXPECT_EQ(request("DELETE", "msanSystem"), notServed);
    EXPECT_EQ(request("DELETE", "msanSystem/msanDateTime"), notServed);
    EXPECT_TRUE(daemonCalls().empty());
}

}  // namespace
