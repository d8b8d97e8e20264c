// The DHCP relay agent container of VELMARON-MSAN-MIB end to end, against the stand-in DHCP
// relay daemon: what each request answers, which daemon calls it made with what, and what the
// daemon holds afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "dhcprelay.h"
#include "http.h"
#include "progs/dhcprelay_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::DhcpRelay;

const std::string kGlobal = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDhcpRaGlobal";

// Builds the expected reply for the msanDhcpRaGlobal container of VELMARON-MSAN-MIB from the given
// member text, which may be empty, as the "/debugEnable" case shows.
Reply global(const std::string& leaves) { return e2e::mibContainer("VELMARON-MSAN-MIB", "msanDhcpRaGlobal", leaves); }
// The refusal shape for this container; each call fills in the status and codes that the case
// expects.
const e2e::Refusal globalError{"DHCP RA Global", "; "};
// Joins the four members in the order a whole-container GET shows them: mode, server, circuit,
// remote. Strings go in verbatim, so callers pass values that need no JSON escaping.
std::string leaves(int mode, const std::string& server, const std::string& circuitId, const std::string& remoteId) {
    return R"("msanDhcpRaMode":)" + std::to_string(mode) + R"(,"msanDhcpRaFullModeSrvIpAddr":")" + server +
           R"(","msanDhcpRaCircuitIdCustomFormat":")" + circuitId + R"(","msanDhcpRaRemoteIdCustomFormat":")" +
           remoteId + R"(")";
}

// Matches the daemon state that SetUp seeds: fullMode true reads as mode 1, and 0xC0000201 reads
// as 192.0.2.1.
const std::string kSeeded = leaves(1, "192.0.2.1", "%h:%p", "rid-%m");
// The reads of one GET, in order.
const Calls kReads = {"mode?", "circuit?", "remote?", "server?"};

class DhcpRaTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Seeds the relay state under the simulator lock, then releases the lock before clearing
    // faults and logging in, so each test starts from the same daemon state.
    void SetUp() override {
        {
            auto lock = sim().lock();
            // Resetting first drops whatever an earlier test left; the fields below then override
            // the defaults.
            sim().reset();
            auto& d = relay();
            d.fullMode = true;
            d.defaultServer = 0xC0000201;  // 192.0.2.1
            d.circuitIdFormat = "%h:%p";
            d.remoteIdFormat = "rid-%m";
        }
        sim().clearFaults();
        logIn(kGlobal);
    }

    static DhcpRelay& relay() { return sim().state<DhcpRelay>(); }

    static std::string dotted(unsigned a) {
        return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
               std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
    }
    // The DHCP relay daemon's calls, in order, with their arguments.
    static Calls calls() {
        // Turns the recorded RPC calls into short tags so tests can compare whole sequences.
        // Setters also decode their XDR argument, so the tag shows the value that was sent.
        Calls out;
        for (const auto& c : sim().calls(DHCPRELAY_PROG)) {
            switch (c.procedure) {
            case RPC_DRA_IS_FULL_MODE: out.push_back("mode?"); break;
            case RPC_DRA_CID_FORMAT_GET: out.push_back("circuit?"); break;
            case RPC_DRA_RID_FORMAT_GET: out.push_back("remote?"); break;
            case RPC_DRA_GET_DEFAULT_SERVER: out.push_back("server?"); break;
            case RPC_DRA_SET_FULL_MODE:
                out.push_back("mode " + std::to_string(*c.decode<int>((xdrproc_t)xdr_int)));
                break;
            case RPC_DRA_SET_DEFAULT_SERVER:
                out.push_back("server " + dotted(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                break;
            case RPC_DRA_CID_FORMAT_SET:
            case RPC_DRA_RID_FORMAT_SET:
                // Both format setters carry one string argument and differ only in the tag prefix.
                out.push_back(std::string(c.procedure == RPC_DRA_CID_FORMAT_SET ? "circuit '" : "remote '") +
                              *c.decode<char*>((xdrproc_t)xdr_wrapstring) + "'");
                break;
            // An unexpected procedure still shows up by number, so it makes the comparison fail
            // instead of being dropped.
            default: out.push_back("procedure " + std::to_string(c.procedure));
            }
        }
        return out;
    }
    // What the daemon holds: "mode server circuit remote".
    static std::string held() {
        // Reads all four fields under one lock so the snapshot is consistent; the mode shows as 1
        // or 0 for fullMode, not as the MIB value.
        auto lock = sim().lock();
        return std::string(relay().fullMode ? "1 " : "0 ") + dotted(relay().defaultServer) + " '" +
               relay().circuitIdFormat + "' '" + relay().remoteIdFormat + "'";
    }
};

TEST_F(DhcpRaTest, LeavesAreReadInTheDaemonsOrderAndShownInTheirOwn) {
    const struct {
        std::string rest;
        Reply reply;
        // Each whole GET costs one pass of kReads, whatever the path or fields select.
        size_t reads;  // whole GETs
    } cases[] = {
        {"", global(kSeeded), 1},
        {"/msanDhcpRaFullModeSrvIpAddr", global(R"("msanDhcpRaFullModeSrvIpAddr":"192.0.2.1")"), 1},
        {"/msanDhcpRaMode?fields=msanDhcpRaRemoteIdCustomFormat", global(R"("msanDhcpRaMode":1)"), 1},
        // No debug verbs: a leaf name no leaf has.
        {"/debugEnable", global(""), 1},
        // Read again for every token, "fields" included.
        {"?fields=msanDhcpRaRemoteIdCustomFormat;msanDhcpRaMode",
         global(R"("msanDhcpRaRemoteIdCustomFormat":"rid-%m","msanDhcpRaMode":1)"), 3},
        {"?fields", global(kSeeded), 1},
        {"?depth=1", globalError(500, 13, 0, "Invalid HTTP URL query filter"), 0},
    };
    for (const auto& c : cases) {
        // Calls are cleared per case, so each expectation sees only that request's daemon traffic.
        sim().clearCalls();
        EXPECT_EQ(get(kGlobal + c.rest), c.reply) << c.rest;
        Calls expected;
        // Repeats the four reads once per GET, so the two-token "fields" case expects twelve
        // calls.
        for (size_t i = 0; i < c.reads; ++i) expected.insert(expected.end(), kReads.begin(), kReads.end());
        EXPECT_EQ(calls(), expected) << c.rest;
    }

    // No server reads as 0.0.0.0; a format that fills the daemon's field has no NUL.
    const std::string full(129, 'f');
    {
        auto lock = sim().lock();
        // fullMode false should read as mode 2. The circuit format is 129 characters long and
        // should come back whole.
        relay().fullMode = false;
        relay().defaultServer = 0;
        relay().circuitIdFormat = full;
        relay().remoteIdFormat = "";
    }
    EXPECT_EQ(get(kGlobal), global(leaves(2, "0.0.0.0", full, "")));
}

TEST_F(DhcpRaTest, AFailedReadNamesItsGetterAndStopsTheReads) {
    // Makes the circuit-format getter answer DRA_INVALID, which the handler reports by the
    // getter's name.
    sim().onReply<rpcDraResultIdFormat>(DHCPRELAY_PROG, RPC_DRA_CID_FORMAT_GET,
                                        [](rpcDraResultIdFormat& r) { r.code = DRA_INVALID; });
    EXPECT_EQ(get(kGlobal + "/msanDhcpRaMode"), globalError(500, 160, 2, "Error: Getting value. 'Circuit ID Custom Format'"));
    // The mode read succeeds and the failing circuit read ends the pass, so server and remote are
    // never asked.
    EXPECT_EQ(calls(), (Calls{"mode?", "circuit?"}));
    // Removes the reply hook before failing a different call, so the next GET sees only the
    // transport failure.
    sim().clearFaults();
    sim().failCall(DHCPRELAY_PROG, RPC_DRA_GET_DEFAULT_SERVER);
    // A failed call, as opposed to a daemon error code, gives its own message and numbers.
    EXPECT_EQ(get(kGlobal), globalError(500, 30, 0, "RPC call not successful 'Server IP Full'"));
}

TEST_F(DhcpRaTest, EachMemberCallsItsOwnSetterAndBadValuesSendNothing) {
    // 129 characters is accepted, while one more is refused as too long before any setter runs.
    const std::string longest(129, 'c'), tooLong(130, 'c');
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {R"({"msanDhcpRaRemoteIdCustomFormat":"r-%p"})", kDone, {"remote 'r-%p'"}},
        {R"({"msanDhcpRaCircuitIdCustomFormat":")" + longest + R"("})", kDone, {"circuit '" + longest + "'"}},
        {R"({"msanDhcpRaFullModeSrvIpAddr":""})", kDone, {"server 0.0.0.0"}},
        {R"({"msanDhcpRaFullModeSrvIpAddr":"198.51.100.7"})", kDone, {"server 198.51.100.7"}},
        {R"({"msanDhcpRaMode":2})", kDone, {"mode 0"}},
        {"", kDone, {}},
        {"{}", kDone, {}},
        // Refused before any setter.
        {R"({"msanDhcpRaMode":0})", globalError(400, 340, 0, "Invalid value. 'msanDhcpRaMode'"), {}},
        {R"({"msanDhcpRaMode":"1"})",
         globalError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'Full Mode'"), {}},
        {R"({"msanDhcpRaMode":1.5})",
         globalError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'Full Mode'"), {}},
        {R"({"msanDhcpRaMode":1,"msanDhcpRaFullModeSrvIpAddr":"192.0.2.256"})",
         globalError(400, 340, 0, "Invalid value. 'msanDhcpRaFullModeSrvIpAddr'"), {}},
        {R"({"msanDhcpRaFullModeSrvIpAddr":"192.0.2"})",
         globalError(400, 340, 0, "Invalid value. 'msanDhcpRaFullModeSrvIpAddr'"), {}},
        {R"({"msanDhcpRaFullModeSrvIpAddr":3221225985})",
         globalError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Server IP Address Full Mode'"),
         {}},
        {R"({"msanDhcpRaMode":1,"msanDhcpRaCircuitIdCustomFormat":")" + tooLong + R"("})",
         globalError(500, 27, 0, "LOGGING - JSON parsing: string too long 'Circuit ID Custom Format'"), {}},
        {R"({"msanDhcpRaRemoteIdCustomFormat":7})",
         globalError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Remote ID Custom Format'"), {}},
        {"[]", globalError(500, 21, 0, "JSON - parsing error"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kGlobal, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    EXPECT_EQ(held(), "0 198.51.100.7 '" + longest + "' 'r-%p'");
}

TEST_F(DhcpRaTest, SettersRunInTheirOrderAndARefusalKeepsTheEarlierOnes) {
    // The body lists the members in reverse of the setter order, to show that the body's order is
    // not followed.
    const std::string all = R"({"msanDhcpRaRemoteIdCustomFormat":"r","msanDhcpRaCircuitIdCustomFormat":"c",)"
                            R"("msanDhcpRaFullModeSrvIpAddr":"10.0.0.1","msanDhcpRaMode":2})";
    EXPECT_EQ(request("PATCH", kGlobal, all), kDone);
    // Setters run mode, server, circuit, remote, whatever order the body uses.
    EXPECT_EQ(calls(), (Calls{"mode 0", "server 10.0.0.1", "circuit 'c'", "remote 'r'"}));
    EXPECT_EQ(held(), "0 10.0.0.1 'c' 'r'");

    {
        auto lock = sim().lock();
        // Resets only the relay state, so the later checks compare against its zero and empty
        // defaults.
        sim().reset<DhcpRelay>();
    }
    // The server setter now answers DRA_ERROR, so the PATCH stops at that setter.
    sim().refuseReply<rpcDraResultCode>(DHCPRELAY_PROG, RPC_DRA_SET_DEFAULT_SERVER, [](rpcDraResultCode& r) {
        r = DRA_ERROR;
        return true;
    });
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kGlobal, R"({"msanDhcpRaMode":1,"msanDhcpRaFullModeSrvIpAddr":"10.0.0.2",)"
                                        R"("msanDhcpRaCircuitIdCustomFormat":"x"})"),
              globalError(400, 161, 1, "Error: Setting value. 'Server IP Full'"));
    // The mode setter already ran and the circuit setter is never reached, because a refusal does
    // not undo earlier setters.
    EXPECT_EQ(calls(), (Calls{"mode 1", "server 10.0.0.2"}));
    auto lock = sim().lock();
    EXPECT_TRUE(relay().fullMode);           // set before the refusal, and kept
    EXPECT_EQ(relay().defaultServer, 0u);    // refused
    EXPECT_EQ(relay().circuitIdFormat, "");  // never sent
}

// Each of these methods is refused before any daemon call, which the empty call list below checks.
TEST_F(DhcpRaTest, PostDeleteAndOtherMethodsAreRefused) {
    for (const char* method : {"POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kGlobal, R"({"msanDhcpRaMode":2})"), globalError(501, 12, 0, "HTTP method not supported"))
            << method;
    EXPECT_EQ(calls(), Calls{});
    // A leaf in the path is not consulted by a PATCH: the body applies. A name that is no leaf
    // (no verb is taken here) names nothing, and nothing is set.
    EXPECT_EQ(request("PATCH", kGlobal + "/debugEnable", R"({"msanDhcpRaMode":2})"),
              globalError(400, 14, 0, "URL has invalid file path"));
    EXPECT_EQ(calls(), Calls{});
    // A real leaf in the PATCH path is ignored and the body's mode 2 is set. Only a name that is
    // no leaf is refused.
    EXPECT_EQ(request("PATCH", kGlobal + "/msanDhcpRaCircuitIdCustomFormat", R"({"msanDhcpRaMode":2})"), kDone);
    EXPECT_EQ(calls(), Calls{"mode 0"});
}

}  // namespace
