// The MAC source guard error-disable container and port table of VELMARON-MSAN-MIB end to end,
// against the stand-in MAC security and interface daemons: what each request answers, which
// daemon calls it made with what, and what the MAC security daemon holds afterwards.
#include <syslog.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "interface.h"
#include "macsecurity.h"
#include "progs/macsecurity_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::MacSecurity;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kGlobal = kMib + "msanErrorDisableGlobal";
const std::string kPorts = kMib + "msanErrorDisablePortTable";
// An entry path takes its key after "=", with the slash in an interface name written as %2F:
// "=ge0%2F1" selects "ge0/1".
const std::string kPort = kPorts + "/msanErrorDisablePortEntry";

// The expected container reply: `leaves` is a list of JSON members without braces, wrapped in the
// module's document. An empty string gives the container with no leaves, which is what an unknown
// leaf such as "/colour" answers.
Reply global(const std::string& leaves) { return e2e::mibContainer("VELMARON-MSAN-MIB", "msanErrorDisableGlobal", leaves); }
// The expected refusal of the container. Called with the HTTP status, the error code, the daemon's
// status and the message, it builds the error reply carrying this name and separator.
const e2e::Refusal globalError{"Error-disable Global", "; "};
// The three leaves in the order a full read returns them. For example, leaves(1, 1, 2) is
// "msanErrorDisableInterval":1,"msanErrorDisableMacSgDetectionStatus":1,"msanErrorDisableMacSgRecoveryStatus":2.
std::string leaves(int interval, int detection, int recovery) {
    return R"("msanErrorDisableInterval":)" + std::to_string(interval) + R"(,"msanErrorDisableMacSgDetectionStatus":)" +
           std::to_string(detection) + R"(,"msanErrorDisableMacSgRecoveryStatus":)" + std::to_string(recovery);
}
// The expected table reply, holding the given entry objects in the given order. An empty vector is
// the table with no entries.
Reply ports(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanErrorDisablePortTable", "msanErrorDisablePortEntry", entries);
}
// One entry object in the table's leaf order. The time left and the counter are unsigned, so a
// counter past the int range, such as 3000000000, prints without a sign.
std::string port(const std::string& name, int status, const std::string& cause, unsigned timeLeft, unsigned counter) {
    return R"({"ifName":")" + name + R"(","msanErrorDisablePortStatus":)" + std::to_string(status) +
           R"(,"msanErrorDisablePortCause":")" + cause + R"(","msanErrorDisablePortTimeLeft":)" +
           std::to_string(timeLeft) + R"(,"msanErrorDisablePortCounter":)" + std::to_string(counter) + "}";
}
// The port table's refusals carry this name. The debugGet answer is tagged with the table's own
// name instead, as the debug test shows.
const e2e::Refusal portError{"Error disable port", "; "};

// The seeded ports: "ge0/1" error-disabled, waiting 55 and counted 3000000000 times; an
// unnamed record; "ge0/2" up and counted 4 times; "gpon0/1" (a type a keyed read refuses)
// error-disabled; "lag0/1" error-disabled with its recovery record only.
const std::string kGe1 = port("ge0/1", 2, "mac-source-guard", 55, 3000000000u);
// ge0/2 is up and has no recovery record, so its cause is empty and its time left is 0. Its
// counter comes from its statistics record.
const std::string kGe2 = port("ge0/2", 1, "", 0, 4);
// gpon0/1 has neither a recovery record nor statistics, so both of its numbers read as 0.
const std::string kGpon = port("gpon0/1", 2, "mac-source-guard", 0, 0);
// lag0/1 takes 9 from its single recovery record and, having no statistics record, counts 0.
const std::string kLag = port("lag0/1", 2, "mac-source-guard", 9, 0);

// Each test starts from a freshly seeded MAC security state, cleared faults and a logged-in
// session whose log lines have been dropped.
class ErrorDisableTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            // The lock guards the simulator's state. The block releases it before any request is
            // sent.
            auto lock = sim().lock();
            sim().reset();
            auto& d = macsg();
            // 119 seconds, which the container shows in whole minutes as 1.
            d.recoveryInterval = 119;
            // Cause bit 1 is set, so MAC source guard detection reads as 1.
            d.detectCauses = 1;
            d.recoveryCauses = 2;  // another cause only
            // The last number of each record is the port status: 2 is error-disabled and 1 is up.
            // The record with the empty name checks that unnamed records are passed over.
            d.interfaces = {{"ge0/1", 0, 2}, {"", 0, 2}, {"ge0/2", 0, 1}, {"gpon0/1", 3, 2}, {"lag0/1", 7, 2}};
            // ge0/1 has two recovery records. The table shows 55, from the first, so the later 77
            // is never used.
            d.recoveries = {{"ge0/1", 0, 1, 55}, {"lag0/1", 7, 1, 9}, {"ge0/1", 0, 1, 77}};
            // xe0/1 has only a statistics record, so no listing shows it. A keyed read still does,
            // as an up port counted 8 times.
            d.stats = {{"ge0/1", 0, 3000000000u}, {"ge0/2", 0, 4}, {"xe0/1", 0, 8}};
        }
        // Drops failures injected by an earlier test, so every daemon call is answered normally.
        sim().clearFaults();
        // Clearing the syslog after the login keeps its lines out of the trace checks.
        logIn(kGlobal);
        stack->syslog.clear();
    }

    // The MAC security daemon's state inside the simulator. Callers hold sim().lock() while
    // touching it.
    static MacSecurity& macsg() { return sim().state<MacSecurity>(); }
    // The number the node gives an interface name, used to predict the arguments of keyed calls.
    // The name must be one the node knows, since the lookup result is dereferenced.
    static unsigned id(const std::string& name) {
        auto lock = sim().lock();
        return sim().node().interfaceByName(name)->id;
    }

    // The MAC security and interface daemons' calls, in order, with their arguments.
    static Calls calls() {
        Calls out;
        // Walks every recorded call of every program, in the order the calls were made.
        for (const auto& c : sim().calls()) {
            auto number = [&](auto value) { return std::to_string(value); };
            // Decodes the call's single unsigned int argument, which is the interface number or
            // the interval.
            auto idArgument = [&] { return number(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
            // Interface daemon calls print as "id <name>" and "type <number>". Any other call to
            // that daemon falls through to the program check and is skipped.
            if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_ID_GET) {
                out.push_back("id " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)));
            } else if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_TYPE_GET) {
                out.push_back("type " + idArgument());
            } else if (c.program != MACSECURITY_PROG) {
                // Calls to programs other than the two daemons are left out of the list.
                continue;
            } else if (c.procedure == RPC_MACSG_GET_RECOVERY_INTERVAL) {
                out.push_back("interval?");
            } else if (c.procedure == RPC_MACSG_GET_DETECT_DATA) {
                out.push_back("detect?");
            } else if (c.procedure == RPC_MACSG_GET_RECOVERY_DATA) {
                out.push_back("recovery?");
            } else if (c.procedure == RPC_MACSG_SET_RECOVERY_INTERVAL) {
                out.push_back("interval " + idArgument());
            } else if (c.procedure == RPC_MACSG_SET_DETECT_CAUSE || c.procedure == RPC_MACSG_SET_RECOVERY_CAUSE) {
                // Both cause setters are decoded with the detect-cause argument routine. arg1 and
                // arg2 print in that order, as in "detect 1 0".
                auto a = c.decode<rpc_macsg_set_detect_cause_1_argument>(
                    (xdrproc_t)xdr_rpc_macsg_set_detect_cause_1_argument);
                out.push_back(std::string(c.procedure == RPC_MACSG_SET_DETECT_CAUSE ? "detect " : "recovery ") +
                              number(a->arg1) + " " + number(a->arg2));
            } else if (c.procedure == RPC_MACSG_GET_INTERFACE_DATA) {
                out.push_back("data " + idArgument());
            } else if (c.procedure == RPC_MACSG_GET_INTERFACE_DATA_ALL) {
                out.push_back("data all");
            } else if (c.procedure == RPC_MACSG_GET_RECOVERY_INTERFACE_DATA) {
                out.push_back("recoveries");
            } else if (c.procedure == RPC_MACSG_GET_ERRORDISABLE_STAT) {
                out.push_back("stats " + idArgument());
            } else if (c.procedure == RPC_MACSG_GET_ERRORDISABLE_STAT_ALL) {
                out.push_back("stats all");
            } else {
                // An unexpected MAC security procedure prints as its number, so a comparison
                // against the expected list still fails readably.
                out.push_back("procedure " + number(c.procedure));
            }
        }
        return out;
    }

    // The daemon's settings as "interval detection-causes recovery-causes".
    static std::string settings() {
        // Reads all three settings under one lock so they come from one state.
        auto lock = sim().lock();
        return std::to_string(macsg().recoveryInterval) + " " + std::to_string(macsg().detectCauses) + " " +
               std::to_string(macsg().recoveryCauses);
    }
    // Makes the MAC security daemon answer this procedure with the given status. The tests pass 0
    // to restore a normal answer.
    static void answer(unsigned long procedure, int status) {
        auto lock = sim().lock();
        macsg().statuses[procedure] = status;
    }
};

// A container read makes these three getter calls, in this order, whatever leaf or query it asks
// for.
const Calls kGlobalReads = {"interval?", "detect?", "recovery?"};
// A table read without a key makes these three calls: all interface data, the recovery list and
// all statistics.
const Calls kAllReads = {"data all", "recoveries", "stats all"};

// ---- the container ----------------------------------------------------------------------------

TEST_F(ErrorDisableTest, GlobalsAreReadOnceAndShownByTheUrlsLeafOrTheQuerysTokens) {
    // The URL's leaf wins over a query: "/msanErrorDisableInterval?fields=...Recovery..." shows
    // only the interval. A bare "fields" is a full read. "?depth=1" is refused, but only after all
    // three reads, because the loop expects kGlobalReads for every case.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        // 119 seconds are 1 minute; only the MAC source guard's bit counts.
        {"", global(leaves(1, 1, 2))},
        {"/msanErrorDisableMacSgRecoveryStatus", global(R"("msanErrorDisableMacSgRecoveryStatus":2)")},
        {"/msanErrorDisableInterval?fields=msanErrorDisableMacSgRecoveryStatus", global(R"("msanErrorDisableInterval":1)")},
        {"/colour", global("")},
        {"?fields=msanErrorDisableMacSgRecoveryStatus;msanErrorDisableInterval",
         global(R"("msanErrorDisableMacSgRecoveryStatus":2,"msanErrorDisableInterval":1)")},
        {"?fields", global(leaves(1, 1, 2))},
        {"?depth=1", globalError(500, 13, 0, "Invalid HTTP URL query filter")},
    };
    for (const auto& c : cases) {
        // Clearing the call log per case makes each comparison see one request's calls.
        sim().clearCalls();
        EXPECT_EQ(get(kGlobal + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), kGlobalReads) << c.rest;
    }
    {
        auto lock = sim().lock();
        // 4294967295 seconds / 60 = 71582788.25, shown as 71582788 minutes. Causes 6 has bit 1
        // clear, so detection reads 2. Causes 3 has it set, so recovery reads 1.
        macsg().recoveryInterval = 4294967295u;
        macsg().detectCauses = 6;
        macsg().recoveryCauses = 3;
    }
    EXPECT_EQ(get(kGlobal), global(leaves(71582788, 2, 1)));
}

TEST_F(ErrorDisableTest, AFailedGlobalReadNamesItsLeafAndStopsTheReads) {
    // A status of 1 from the detection getter is a refusal. The reply names the detection leaf
    // even though the URL asks for the interval.
    answer(RPC_MACSG_GET_DETECT_DATA, 1);
    EXPECT_EQ(get(kGlobal + "/msanErrorDisableInterval"),
              globalError(500, 160, 1, "Error: Getting value. 'msanErrorDisableMacSgDetectionStatus'"));
    // The interval is read first and the failed detection read ends the sequence, so the recovery
    // getter is never called.
    EXPECT_EQ(calls(), (Calls{"interval?", "detect?"}));
    answer(RPC_MACSG_GET_DETECT_DATA, 0);
    // An unanswered call gives code 30 with status 0, whereas a status refusal gives 160 carrying
    // the daemon's status.
    sim().failCall(MACSECURITY_PROG, RPC_MACSG_GET_RECOVERY_INTERVAL);
    EXPECT_EQ(get(kGlobal), globalError(500, 30, 0, "RPC call not successful"));
}

TEST_F(ErrorDisableTest, EachGlobalMemberReachesTheDaemonAsItsSetterTakesIt) {
    // Shared by the three out-of-range interval cases: 71582789, -1 and 2^32.
    const std::string outOfRange = "LOGGING - JSON parsing: value is out of range! 'msanErrorDisableInterval'";
    // The interval is taken in minutes and sent in seconds: 5 sends 300, and 71582788 sends
    // 4294967280. 71582789 would be 4294967340, above 2^32 - 1, so it is refused with no call.
    // Detection 2 sends "detect 1 0", and recovery 1 sends "recovery 1 1".
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {R"({"msanErrorDisableInterval":5})", kDone, {"interval 300"}},
        {R"({"msanErrorDisableInterval":0})", kDone, {"interval 0"}},
        {R"({"msanErrorDisableInterval":71582788})", kDone, {"interval 4294967280"}},
        {R"({"msanErrorDisableMacSgDetectionStatus":2})", kDone, {"detect 1 0"}},
        {R"({"msanErrorDisableMacSgRecoveryStatus":1})", kDone, {"recovery 1 1"}},
        {"{}", kDone, {}},
        {"", kDone, {}},
        // Refused before any call, even beside a valid member.
        {R"({"msanErrorDisableInterval":7,"msanErrorDisableMacSgDetectionStatus":3})",
         globalError(500, 21, 0, "JSON - parsing error 'msanErrorDisableMacSgDetectionStatus'"), {}},
        {R"({"msanErrorDisableInterval":71582789})", globalError(500, 32, 0, outOfRange), {}},
        {R"({"msanErrorDisableInterval":-1})", globalError(500, 32, 0, outOfRange), {}},
        {R"({"msanErrorDisableInterval":4294967296})", globalError(500, 32, 0, outOfRange), {}},
        {R"({"msanErrorDisableInterval":"5"})",
         globalError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanErrorDisableInterval'"), {}},
        {R"({"msanErrorDisableMacSgRecoveryStatus":true})",
         globalError(500, 23, 0,
                     "LOGGING - JSON parsing: invalid data type (int) in 'msanErrorDisableMacSgRecoveryStatus'"),
         {}},
        {"[]", globalError(500, 21, 0, "JSON - parsing error"), {}},
    };
    // The cases run in order on one daemon state, so the accepted ones accumulate into the final
    // settings.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kGlobal, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // The last accepted interval is 4294967280. Detection cleared bit 1, taking 1 to 0. Recovery
    // added bit 1 to 2, giving 3.
    EXPECT_EQ(settings(), "4294967280 0 3");
}

TEST_F(ErrorDisableTest, GlobalSettersRunInOrderAndARefusalKeepsTheEarlierOnes) {
    // The members are listed in reverse of the order the setters run.
    const std::string all = R"({"msanErrorDisableMacSgRecoveryStatus":1,"msanErrorDisableMacSgDetectionStatus":2,)"
                            R"("msanErrorDisableInterval":3})";
    EXPECT_EQ(request("PATCH", kGlobal, all), kDone);
    // The setters run as interval, detection, recovery whatever the body's order. 3 minutes is
    // sent as 180 seconds.
    EXPECT_EQ(calls(), (Calls{"interval 180", "detect 1 0", "recovery 1 1"}));
    EXPECT_EQ(settings(), "180 0 3");

    {
        auto lock = sim().lock();
        // Restores the MAC security state to what reset gives, so the second run starts from a
        // known state.
        sim().reset<MacSecurity>();
    }
    // The detection setter now refuses with status 1.
    answer(RPC_MACSG_SET_DETECT_CAUSE, 1);
    sim().clearCalls();
    // A refused setter answers 400 with code 161, where a refused getter answered 500 with code
    // 160.
    EXPECT_EQ(request("PATCH", kGlobal, all),
              globalError(400, 161, 1, "Error: Setting value. 'msanErrorDisableMacSgDetectionStatus'"));
    EXPECT_EQ(calls(), (Calls{"interval 180", "detect 1 0"}));
    // The interval setter ran before the refusal and is kept. Detection is unchanged and recovery
    // was never called.
    EXPECT_EQ(settings(), "180 1 0");

    // With the first setter unanswered, the reply is code 30.
    sim().failCall(MACSECURITY_PROG, RPC_MACSG_SET_RECOVERY_INTERVAL);
    EXPECT_EQ(request("PATCH", kGlobal, all), globalError(500, 30, 0, "RPC call not successful"));
}

TEST_F(ErrorDisableTest, GlobalRefusesOtherMethodsAndAnswersItsDebugVerbsForAnyMethod) {
    // Each of these methods is refused without touching the daemon; the call and settings checks
    // below cover all three.
    for (const char* method : {"POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kGlobal, R"({"msanErrorDisableInterval":1})"),
                  globalError(501, 12, 0, "HTTP method not supported"))
            << method;
    // A debug verb answers as an error document whatever the method. The body is not applied.
    EXPECT_EQ(request("PATCH", kGlobal + "/debugGet", R"({"msanErrorDisableInterval":1})"),
              error(500, 10, 0, "Error-disable Global: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(calls(), Calls{});
    // The seeded settings, untouched by the refused methods and the debug query.
    EXPECT_EQ(settings(), "119 1 2");

    // A monitor-role session is forbidden from the debug verbs.
    EXPECT_EQ(request("GET", kGlobal + "/debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("POST", kGlobal + "/debugEnable"),
              error(500, 10, 0, "Error-disable Global: Invalid HTTP request; Debug enable"));
    // Enabling debug logs exactly one line naming the global's debug setter.
    EXPECT_EQ(stack->syslog.waitFor("msanErrorDisableGlobalDebugSet:").size(), 1u);
    stack->syslog.clear();
    get(kGlobal + "/msanErrorDisableInterval");
    // With debug on, a read traces its URL elements.
    EXPECT_EQ(stack->syslog.waitFor("elem1='msanErrorDisableGlobal', elem2='msanErrorDisableInterval'").size(), 1u);
    EXPECT_EQ(request("PATCH", kGlobal + "/debugDisable"),
              error(500, 10, 0, "Error-disable Global: Invalid HTTP request; Debug disable"));
}

// ---- the port table ---------------------------------------------------------------------------

TEST_F(ErrorDisableTest, PortsWithoutKeyJoinTheThreeListsByName) {
    // Every listing, including the refused "?depth=1", makes the three reads. A leaf path gives
    // that leaf for each entry in list order: 3000000000, 4, 0, 0.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        // Unnamed records passed over; no interface type is checked.
        {"", ports({kGe1, kGe2, kGpon, kLag})},
        {"/msanErrorDisablePortEntry", ports({kGe1, kGe2, kGpon, kLag})},
        {"/msanErrorDisablePortEntry/msanErrorDisablePortCounter",
         ports({R"({"msanErrorDisablePortCounter":3000000000})", R"({"msanErrorDisablePortCounter":4})",
                R"({"msanErrorDisablePortCounter":0})", R"({"msanErrorDisablePortCounter":0})"})},
        {"?fields=msanErrorDisablePortCounter;ifName",
         ports({R"({"msanErrorDisablePortCounter":3000000000,"ifName":"ge0/1"})",
                R"({"msanErrorDisablePortCounter":4,"ifName":"ge0/2"})",
                R"({"msanErrorDisablePortCounter":0,"ifName":"gpon0/1"})",
                R"({"msanErrorDisablePortCounter":0,"ifName":"lag0/1"})"})},
        {"?fields", ports({kGe1, kGe2, kGpon, kLag})},
        {"?depth=1", portError(500, 13, 0, "Invalid HTTP URL query filter")},
    };
    for (const auto& c : cases) {
        // Clearing the call log per case makes each comparison see one request's calls.
        sim().clearCalls();
        EXPECT_EQ(get(kPorts + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), kAllReads) << c.rest;
    }
    {
        auto lock = sim().lock();
        // With no interface records the table is empty, and "?depth=1" is no longer refused. The
        // query is only checked against entries that exist.
        macsg().interfaces = {};
    }
    EXPECT_EQ(get(kPorts), ports({}));
    EXPECT_EQ(get(kPorts + "?depth=1"), ports({}));
}

TEST_F(ErrorDisableTest, APortIsReadByKeyInFiveCalls) {
    // The interface numbers are looked up before the cases, because the expected call lists need
    // them.
    const unsigned ge1 = id("ge0/1"), ge2 = id("ge0/2"), lag = id("lag0/1"), xe1 = id("xe0/1");
    const std::string invalid = "Interface: Invalid interface 'ifName'";
    // A keyed read makes five calls: the name lookup, the type check, the data for that number,
    // the whole recovery list and the statistics for that number. A refused type stops after the
    // type check. An unknown name such as ge0/9 stops after the lookup.
    const struct {
        std::string key;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"ge0%2F1", ports({kGe1}),
         {"id ge0/1", "type " + std::to_string(ge1), "data " + std::to_string(ge1), "recoveries",
          "stats " + std::to_string(ge1)}},
        {"ge0%2F2/msanErrorDisablePortStatus", ports({R"({"msanErrorDisablePortStatus":1})"}),
         {"id ge0/2", "type " + std::to_string(ge2), "data " + std::to_string(ge2), "recoveries",
          "stats " + std::to_string(ge2)}},
        {"lag0%2F1?fields=msanErrorDisablePortTimeLeft;msanErrorDisablePortCause",
         ports({R"({"msanErrorDisablePortTimeLeft":9,"msanErrorDisablePortCause":"mac-source-guard"})"}),
         {"id lag0/1", "type " + std::to_string(lag), "data " + std::to_string(lag), "recoveries",
          "stats " + std::to_string(lag)}},
        // An interface in none of the lists: up, nothing to recover, never counted.
        {"xe0%2F1", ports({port("xe0/1", 1, "", 0, 8)}),
         {"id xe0/1", "type " + std::to_string(xe1), "data " + std::to_string(xe1), "recoveries",
          "stats " + std::to_string(xe1)}},
        // Types 3, 4 and 6 are refused, and a name the interface daemon does not know.
        {"gpon0%2F1", portError(400, 131, 0, invalid), {"id gpon0/1", "type " + std::to_string(id("gpon0/1"))}},
        {"gpon0%2F1%2F1", portError(400, 131, 0, invalid), {"id gpon0/1/1", "type " + std::to_string(id("gpon0/1/1"))}},
        {"eth0%2F1", portError(400, 131, 0, invalid), {"id eth0/1", "type " + std::to_string(id("eth0/1"))}},
        {"ge0%2F9", portError(400, 131, 0, invalid), {"id ge0/9"}},
    };
    for (const auto& c : cases) {
        // Clearing the call log per case makes each comparison see one request's calls.
        sim().clearCalls();
        EXPECT_EQ(get(kPort + "=" + c.key), c.reply) << c.key;
        EXPECT_EQ(calls(), c.calls) << c.key;
    }
}

TEST_F(ErrorDisableTest, PortReadsAnswerTheDaemonsRefusals) {
    // A keyed read of ge0/1, shared by the keyed cases.
    const std::string keyed = kPort + "=ge0%2F1";
    // Each case injects one fault and checks the reply. The refusal's third number is the daemon's
    // status: 5 from the data call, 6 from the statistics call, and 3 from the type code.
    const struct {
        const char* what;
        std::function<void()> fault;
        std::string path;
        Reply reply;
    } cases[] = {
        // Only a recovery list status of exactly 1 is a refusal.
        {"recoveries 2", [] { answer(RPC_MACSG_GET_RECOVERY_INTERFACE_DATA, 2); }, kPorts,
         ports({kGe1, kGe2, kGpon, kLag})},
        {"recoveries 2 keyed", [] { answer(RPC_MACSG_GET_RECOVERY_INTERFACE_DATA, 2); }, keyed, ports({kGe1})},
        {"recoveries 1", [] { answer(RPC_MACSG_GET_RECOVERY_INTERFACE_DATA, 1); }, kPorts,
         portError(500, 160, 1, "Error: Getting value. 'msanErrorDisablePortTimeLeft'")},
        {"data all", [] { answer(RPC_MACSG_GET_INTERFACE_DATA_ALL, 5); }, kPorts,
         portError(500, 160, 5, "Error: Getting value. 'msanErrorDisablePortStatus'")},
        {"stats keyed", [] { answer(RPC_MACSG_GET_ERRORDISABLE_STAT, 6); }, keyed,
         portError(500, 160, 6, "Error: Getting value. 'msanErrorDisablePortCounter'")},
        {"type refused",
         [] { sim().onReply<rpcIfcResultType>(INTERFACE_PROG, RPC_INTERFACE_TYPE_GET, [](rpcIfcResultType& r) {
                  // Overwrites the interface daemon's type answer with result code 3, which the
                  // reply carries as its status.
                  r.code = static_cast<rpcIfcResultCode>(3);
              }); },
         keyed, portError(400, 131, 3, "Interface: Invalid interface 'ifName'")},
        {"data unanswered", [] { sim().failCall(MACSECURITY_PROG, RPC_MACSG_GET_INTERFACE_DATA); }, keyed,
         portError(500, 30, 0, "RPC call not successful")},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            macsg().statuses.clear();
        }
        sim().clearFaults();
        c.fault();
        EXPECT_EQ(get(c.path), c.reply) << c.what;
    }

    // The interface daemon down: no answer is no interface's answer.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        macsg().statuses.clear();
    }
    // Stops the interface daemon; it is started again at the end, since the EXPECT checks above do
    // not abort the test.
    sim().stopProgram(INTERFACE_PROG);
    sim().clearCalls();
    EXPECT_EQ(get(keyed), portError(500, 30, 0, "RPC call not successful"));
    // The keyed read fails at its first call, the name lookup, and no call is recorded.
    EXPECT_EQ(calls(), Calls{});
    // A read without a key never asks the interface daemon, so it still succeeds.
    EXPECT_EQ(get(kPorts), ports({kGe1, kGe2, kGpon, kLag}));
    sim().startProgram(INTERFACE_PROG);
}

TEST_F(ErrorDisableTest, PortWritesAreRefusedWithoutACall) {
    // Every write method is refused on both the table and the entry path.
    for (const char* method : {"POST", "PATCH", "DELETE"}) {
        for (const std::string& path : {kPorts, kPort + "=ge0%2F1"}) {
            EXPECT_EQ(request(method, path, R"({"ifName":"ge0/1"})"), portError(501, 12, 0, "HTTP method not supported"))
                << method << " " << path;
        }
    }
    // The call log of both daemons stays empty across all six refused requests.
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(ErrorDisableTest, PortDebugVerbsSwitchOneFlagForTableAndEntry) {
    get(kPort + "=ge0%2F1/x");
    // With debug off, the URL line is not traced. The wait of 300 bounds how long the test looks
    // for it.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // debugGet is tagged with the table's name, while the enable and disable verbs carry the
    // refusal name "Error disable port".
    EXPECT_EQ(get(kPorts + "/debugGet"), error(500, 10, 0, "msanErrorDisablePortTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(request("DELETE", kPorts + "/debugEnable", "", route().as(kMonitor)).status, 403);
    // DELETE switches debug on here too, because the verbs answer for any method.
    EXPECT_EQ(request("DELETE", kPorts + "/debugEnable"),
              error(500, 10, 0, "Error disable port: Invalid HTTP request; Debug enable"));
    const auto set = stack->syslog.waitFor("msanErrorDisablePortDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    // The debug-set line records the flag moving from 0 to 1.
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get(kPorts + "/debugGet"), error(500, 10, 0, "msanErrorDisablePortTable: Invalid HTTP request; Debug enabled"));

    stack->syslog.clear();
    get(kPort + "=ge0%2F1/x");
    // The trace shows the entry name, the key decoded from "ge0%2F1" to "ge0/1", and the trailing
    // leaf "x".
    const auto traced = stack->syslog.waitFor("elem1='msanErrorDisablePortEntry', elem2='ge0/1', elem3='x' ");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].level, LOG_ERR);
    // rfind from position 0 tests that the text starts with this prefix.
    EXPECT_EQ(traced[0].text.rfind("HALDIX: msanErrorDisablePortTable_:", 0), 0u) << traced[0].text;

    EXPECT_EQ(request("PATCH", kPorts + "/debugDisable"),
              error(500, 10, 0, "Error disable port: Invalid HTTP request; Debug disable"));
    stack->syslog.clear();
    get(kPort + "=ge0%2F1/x");
    // After debugDisable the entry read traces nothing, so one flag serves both the table and the
    // entry.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // "debugSet" is not a verb, so it falls to the invalid-path refusal.
    EXPECT_EQ(get(kPorts + "/debugSet"), error(400, 14, 0, "msanErrorDisablePortTable: URL has invalid file path; "));
}

}  // namespace
