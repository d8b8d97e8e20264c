// VELMARON-MSAN-MIB external alarm sensor table end to end: the seven inputs read from the
// stand-in diagnostics daemon, and PATCH writing all seven with one input's flags changed.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics.h"
#include "progs/diagnostics_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;
using nodesim::Diagnostics;

// kTable addresses the sensor table under the module; kEntry adds the list name, so a key is
// appended as "=name" and a leaf as "=name/leaf".
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDiagnosticsExtAlrSensorTable";
const std::string kEntry = kTable + "/msanDiagnosticsExtAlrSensorEntry";
// The seven input names in position order, the same order that setFlags, flags and sent use for
// sensors[0..6]; the concurrent test gives each thread one of them.
const char* const kNames[] = {"power", "mains", "door", "user1", "user2", "user3", "user4"};

// Builds the whole expected reply by wrapping the given entry objects, joined with commas, in the
// module, table and list members; an empty vector gives an empty list, which is the answer for a
// key that matches no input.
Reply inputs(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanDiagnosticsExtAlrSensorTable":)"
              R"({"msanDiagnosticsExtAlrSensorEntry":[)" +
              list + "]}}}}");
}

// One input's object; flags as MIB truth values.
std::string input(const std::string& name, int alarm, int logic) {
    // The flags go into the JSON as the numbers passed in; the tests pass 1 for a set flag and 2
    // for a clear one, so power seeded as "10" is input("power", 1, 2).
    return R"({"msanDiagnosticsExtAlrSensorName":")" + name + R"(","msanDiagnosticsExtAlrSensorAlarm":)" +
           std::to_string(alarm) + R"(,"msanDiagnosticsExtAlrSensorLogic":)" + std::to_string(logic) + "}";
}

// Each test starts from the daemon state seeded by SetUp and talks to it only through RESTCONF
// requests, checking the daemon's call log and flags afterwards.
class SensorTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Flags as "alarm logic" digit pairs, in position order.
    static constexpr const char* kSeeded = "10 11 01 00 11 00 01";

    // Reset and seeding run under one lock, so no request can see a half-seeded table; the call
    // log and faults are cleared afterwards, so called() and sent() show only this test's
    // requests.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            setFlags(kSeeded);
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // Sends PATCH to the entry keyed by the raw input name; nothing is escaped, so keys with
    // characters that need escaping must be escaped by the caller.
    static Reply patch(const std::string& key, const std::string& body) {
        return request("PATCH", kEntry + "=" + key, body);
    }

    // The caller must hold the sim lock while using the returned state, as setFlags, flags and
    // seed do.
    static Diagnostics& diagnostics() { return sim().state<Diagnostics>(); }
    // Hold the lock.
    static void setFlags(const std::string& pairs) {
        // Reads pairs by fixed offsets: input i's alarm digit is at 3*i and its logic digit at
        // 3*i+1, with a space between pairs; for "10 11 ..." input 1 reads '1' at 3 and '1' at 4.
        // Only '1' sets a flag; any other character clears it.
        for (size_t i = 0; i < 7; ++i) {
            diagnostics().sensors[i].alarm = pairs[3 * i] == '1';
            diagnostics().sensors[i].logic = pairs[3 * i + 1] == '1';
        }
    }
    // The inverse of setFlags, producing the same "alarm logic" pair format; it takes the lock
    // itself, so it must not be called from inside a seed lambda.
    static std::string flags() {
        auto lock = sim().lock();
        std::string out;
        for (const auto& s : diagnostics().sensors)
            out += std::string(out.empty() ? "" : " ") + (s.alarm ? "1" : "0") + (s.logic ? "1" : "0");
        return out;
    }
    // Runs a change on the daemon state under the sim lock, which lets a test call setFlags (which
    // needs the lock held) from a lambda.
    template <class Change>
    static void seed(Change change) {
        auto lock = sim().lock();
        change(diagnostics());
    }
    // The procedures called, in order.
    static std::vector<unsigned long> called() {
        // Procedure numbers of the diagnostics program's calls since the last clearCalls, in the
        // order they were made.
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(DIAGNOSTICS_PROG)) out.push_back(c.procedure);
        return out;
    }
    // What each set call sent, as flag pairs.
    static std::vector<std::string> sent() {
        // Decodes the argument of each set call and renders its seven inputs in the flags()
        // format, so one string compares everything a set wrote; read calls are skipped.
        std::vector<std::string> out;
        for (const auto& c : sim().calls(DIAGNOSTICS_PROG)) {
            if (c.procedure != RPCSETSENSORDATA) continue;
            auto data = c.decode<rpcSensorData>((xdrproc_t)xdr_rpcSensorData);
            std::string pairs;
            for (const auto& s : data->sensors)
                pairs += std::string(pairs.empty() ? "" : " ") + (s.alarm ? "1" : "0") + (s.logic ? "1" : "0");
            out.push_back(pairs);
        }
        return out;
    }
};

// A GET answers from a single read; a PATCH reads all seven inputs and then writes them back in
// one set.
const std::vector<unsigned long> kRead{RPCGETSENSORDATA};
const std::vector<unsigned long> kReadAndSet{RPCGETSENSORDATA, RPCSETSENSORDATA};

// Checks every input as read, the filters applied by a key, and the request shapes that are
// refused.
TEST_F(SensorTest, TheSevenInPositionOrderAndKeysThatFilterThem) {
    const std::vector<std::string> all = {input("power", 1, 2), input("mains", 1, 1), input("door", 2, 1),
                                          input("user1", 2, 2), input("user2", 1, 1), input("user3", 2, 2),
                                          input("user4", 2, 1)};
    // Four ways of naming the whole table each answer all seven with one read; the log is cleared
    // each round so every path is checked on its own.
    for (const std::string& path : {kTable, kTable + "/", kEntry, kEntry + "?fields"}) {
        sim().clearCalls();
        EXPECT_EQ(get(path), inputs(all)) << path;
        EXPECT_EQ(called(), kRead) << path;
    }
    // A key keeps the input of exactly that name; another case or an unknown name keeps none.
    EXPECT_EQ(get(kEntry + "=door"), inputs({input("door", 2, 1)}));
    // Key matching is case-sensitive: "Door" matches no input and gives an empty list, not an
    // error.
    EXPECT_EQ(get(kEntry + "=Door"), inputs({}));
    EXPECT_EQ(get(kEntry + "=user5"), inputs({}));
    // A leaf path keeps only that member; door is seeded "01", so its logic flag shows as 1.
    EXPECT_EQ(get(kEntry + "=door/msanDiagnosticsExtAlrSensorLogic"),
              inputs({R"({"msanDiagnosticsExtAlrSensorLogic":1})"}));
    // The selected members come back in the order the fields query lists them, Alarm before Name;
    // mains is seeded "11".
    EXPECT_EQ(get(kEntry + "=mains?fields=msanDiagnosticsExtAlrSensorAlarm;msanDiagnosticsExtAlrSensorName"),
              inputs({R"({"msanDiagnosticsExtAlrSensorAlarm":1,"msanDiagnosticsExtAlrSensorName":"mains"})"}));
    // An unknown leaf is not refused: the matching input shows as an empty object.
    EXPECT_EQ(get(kEntry + "=door/colour"), inputs({"{}"}));

    // An unknown query parameter is refused with 500 and code 13; an unknown list under the table
    // is refused with 400 and code 14.
    EXPECT_EQ(get(kEntry + "?select=msanDiagnosticsExtAlrSensorName"),
              error(500, 13, 0, "Port: Invalid HTTP URL query filter; "));
    EXPECT_EQ(get(kTable + "/msanDiagnosticsExtAlrSensorRow"),
              error(400, 14, 0, "msanDiagnosticsExtAlrSensorTable: URL has invalid file path; "));
}

// Each case PATCHes one input and expects the whole table of seven to go to the daemon, with only
// that input's flags taken from the body.
TEST_F(SensorTest, PatchSendsAllSevenWithTheBodysFlagsAtTheUrlsInput) {
    // written is both the flag pairs that the single set call carries and what the daemon holds
    // afterwards.
    const struct {
        const char* key;
        const char* body;
        const char* written;
    } cases[] = {
        // Only the alarm flag of mains changes; its logic flag and the six others go as read.
        {"mains", R"({"msanDiagnosticsExtAlrSensorAlarm":2})", "10 01 01 00 11 00 01"},
        {"user4", R"({"msanDiagnosticsExtAlrSensorLogic":2,"msanDiagnosticsExtAlrSensorAlarm":1})",
         "10 11 01 00 11 00 10"},
        {"user1", R"({"msanDiagnosticsExtAlrSensorName":"user1","msanDiagnosticsExtAlrSensorLogic":1})",
         "10 11 01 01 11 00 01"},
        // Neither flag: the seven go back unchanged.
        {"power", R"({"msanDiagnosticsExtAlrSensorName":"power"})", kSeeded},
        {"door", "{}", kSeeded},
    };
    // Each case re-seeds because the previous one changed the daemon; seed holds the lock that
    // setFlags needs.
    for (const auto& c : cases) {
        seed([](Diagnostics&) { setFlags(kSeeded); });
        sim().clearCalls();
        // For mains (seeded "11"), an alarm value of 2 clears the alarm flag and keeps logic, so
        // position 2 becomes "01" and the six others go as read.
        EXPECT_EQ(patch(c.key, c.body), kDone) << c.key << " " << c.body;
        EXPECT_EQ(called(), kReadAndSet) << c.body;
        EXPECT_EQ(sent(), std::vector<std::string>{c.written}) << c.body;
        EXPECT_EQ(flags(), c.written) << c.body;
    }
}

// Each bad request is refused with a code and message and makes only the daemon calls listed, and
// the seeded flags stay as they were.
TEST_F(SensorTest, RefusedPatchesWriteNothing) {
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        // Only user5 reaches the daemon, because an unknown name is found only in the reading;
        // every other refusal comes before any call.
        std::vector<unsigned long> calls;  // diagnostics procedures asked
    } cases[] = {
        {kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorAlarm":0})",
         error(400, 163, 0, "Port: Error: Invalid value. 'Sensor Alarm'; "), {}},
        {kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorLogic":3})",
         error(400, 163, 0, "Port: Error: Invalid value. 'Sensor Logic'; "), {}},
        {kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorAlarm":"1"})",
         error(500, 24, 0, "Port: LOGGING - JSON parsing: invalid data type (long) in 'Sensor Alarm'; "), {}},
        {kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorAlarm":1.5})",
         error(500, 24, 0, "Port: LOGGING - JSON parsing: invalid data type (long) in 'Sensor Alarm'; "), {}},
        {kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorName":7})",
         error(500, 22, 0,
               "Port: LOGGING - JSON parsing: invalid data type (String) in 'msanDiagnosticsExtAlrSensorName'; "),
         {}},
        // The body names another input than the URL.
        {kEntry + "=power", R"({"msanDiagnosticsExtAlrSensorName":"door"})",
         error(409, 43, 0, "Port: Different profile name 'msanDiagnosticsExtAlrSensorName'; "), {}},
        {kEntry + "=door", "", error(500, 16, 0, "Port: HTTP: No data; "), {}},
        {kEntry + "=door", "[{}]", error(500, 18, 0, "Port: Multiple entry not supported; "), {}},
        {kEntry + "=door", "1", error(500, 21, 0, "Port: JSON - parsing error; "), {}},
        {kEntry + "=door", "{", error(500, 21, 0, "Port: JSON - parsing error; "), {}},
        // The URL names no input; a name in the body does not stand in for it.
        {kTable, R"({"msanDiagnosticsExtAlrSensorAlarm":1})", error(404, 6002, 0, "Port: Error: No sensor name.; "),
         {}},
        {kEntry, R"({"msanDiagnosticsExtAlrSensorName":"door"})",
         error(404, 6002, 0, "Port: Error: No sensor name.; "), {}},
        // An input the daemon does not have: found so after reading.
        {kEntry + "=user5", R"({"msanDiagnosticsExtAlrSensorAlarm":1})",
         error(404, 6001, 0, "Port: Error: Not supported sensor.; "), kRead},
        {kEntry + "=door_1", R"({"msanDiagnosticsExtAlrSensorAlarm":1})",
         error(500, 17, 0, "msanDiagnosticsExtAlrSensorTable: Invalid HTTP URL parameter; "), {}},
    };
    // The log is cleared per case so called() shows exactly that request's calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(called(), c.calls) << c.path << " " << c.body;
    }
    // POST and DELETE are refused with 501 whatever the body is.
    for (const char* method : {"POST", "DELETE"})
        EXPECT_EQ(request(method, kEntry + "=door", R"({"msanDiagnosticsExtAlrSensorAlarm":1})"),
                  error(501, 12, 0, "Port: HTTP method not supported; "))
            << method;
    // The last case cleared the log and made no call, so an empty log here shows that POST and
    // DELETE reached no program either.
    EXPECT_TRUE(sim().calls().empty());
    // Proves that no refused request, including user5 after its read, wrote anything.
    EXPECT_EQ(flags(), kSeeded);
}

// Each refusal from the daemon is turned into an error reply and never shown as sensor data.
TEST_F(SensorTest, DaemonRefusalsAreAnsweredNeverTakenAsData) {
    const std::string body = R"({"msanDiagnosticsExtAlrSensorAlarm":2})";
    // A read refused by its status: every GET and PATCH, with the status as back-end code.
    seed([](Diagnostics& d) { d.sensorStatus = DIAG_SENSOR_ERROR; });
    // The refusing status becomes the back-end code of the reply (1 here, and 2 for not
    // supported).
    const Reply sensorError = error(404, 6000, 1, "Port: Sensor error.; ");
    EXPECT_EQ(get(kTable), sensorError);
    EXPECT_EQ(get(kEntry + "=door"), sensorError);
    // The PATCH's read is refused, so it stops before any set.
    EXPECT_EQ(patch("door", body), sensorError);
    seed([](Diagnostics& d) { d.sensorStatus = DIAG_SENSOR_NOT_SUPPORTED; });
    EXPECT_EQ(get(kTable), error(404, 6001, 2, "Port: Error: Not supported sensor.; "));
    EXPECT_EQ(patch("door", body), error(404, 6001, 2, "Port: Error: Not supported sensor.; "));
    // The log has not been cleared since SetUp, so this covers every PATCH above: none reached a
    // set.
    EXPECT_TRUE(sent().empty());
    // Any other status is a reading.
    seed([](Diagnostics& d) { d.sensorStatus = 3; });
    EXPECT_EQ(get(kEntry + "=power/msanDiagnosticsExtAlrSensorAlarm"),
              inputs({R"({"msanDiagnosticsExtAlrSensorAlarm":1})"}));

    // A set the daemon refuses is a failure with its status, and changed nothing.
    seed([](Diagnostics& d) {
        // The read now succeeds but the set is refused, which gives 400 and code 161 with the
        // daemon's status as back-end code.
        d.sensorStatus = 0;
        d.sensorSetStatus = DIAG_ERROR;
    });
    sim().clearCalls();
    EXPECT_EQ(patch("power", body), error(400, 161, DIAG_ERROR, "Port: Error: Setting value.; "));
    EXPECT_EQ(called(), kReadAndSet);
    // The refused set left the daemon's flags as seeded.
    EXPECT_EQ(flags(), kSeeded);

    // A daemon that does not answer.
    seed([](Diagnostics& d) { d.sensorSetStatus = 0; });
    // With the program stopped, both GET and PATCH fail with 500 and code 30, with no back-end
    // status.
    sim().stopProgram(DIAGNOSTICS_PROG);
    const Reply noReply = error(500, 30, 0, "Port: RPC call not successful; ");
    EXPECT_EQ(get(kTable), noReply);
    EXPECT_EQ(patch("power", body), noReply);
    sim().startProgram(DIAGNOSTICS_PROG);
    // Once the program is started again, the PATCH works: power "10" with alarm value 2 becomes
    // "00", and no earlier failure left a trace.
    EXPECT_EQ(patch("power", body), kDone);
    EXPECT_EQ(flags(), "00 11 01 00 11 00 01");
}

// Seven threads PATCH seven different inputs at the same time; each one reads all seven and writes
// all seven, so a PATCH running between another's read and write would undo it.
TEST_F(SensorTest, PatchesOfDifferentInputsAtOnceAllTakeEffect) {
    // Reads that take a while keep each PATCH's reading and writing apart in time, so that the
    // others' readings fall between them unless the PATCHes take turns.
    seed([](Diagnostics& d) {
        // All flags start clear, and every read takes 40 ms, so the read-then-write windows of the
        // threads overlap unless the PATCHes are serialized.
        setFlags("00 00 00 00 00 00 00");
        d.sensorReadDelayMs = 40;
    });
    // Each thread writes only its own slot, and all threads are joined before the slots are read,
    // so the replies need no lock.
    std::vector<Reply> replies(7);
    std::vector<std::thread> clients;
    for (size_t i = 0; i < 7; ++i)
        clients.emplace_back([&, i] { replies[i] = patch(kNames[i], R"({"msanDiagnosticsExtAlrSensorAlarm":1})"); });
    for (auto& t : clients) t.join();
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(replies[i], kDone) << kNames[i];
    // Every alarm set means no write carried a stale clear alarm over another input's change.
    EXPECT_EQ(flags(), "10 10 10 10 10 10 10");
}

}  // namespace
