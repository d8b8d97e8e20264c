// QN4751-NGN-PROXY-MIB end to end: the active alarm table read from the diagnostics daemon.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "apache.h"
#include "diagnostics.h"
#include "http.h"
#include "progs/diagnostics_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"

namespace {

using e2e::error;
using e2e::ok;
using e2e::pretty;

using Stack = e2e::Stack;


nodesim::Alarm alarm(uint32_t problem, const char* entity, const char* description, const char* severity) {
    nodesim::Alarm a;
    a.specificProblem = problem;
    a.entity = entity;
    a.description = description;
    a.severity = severity;
    return a;
}

// Every test starts from the four alarms that SetUp loads. The one at index 1 ("fan tray") carries
// a marker and is absent from kEntries. So the expected table numbers the three shown entries 1 to
// 3 by position.
class AlarmTableTest : public e2e::RestconfSuite<Stack> {
protected:
    // Three alarms, the middle one a record the table passes over.
    void SetUp() override {
        setAlarms({alarm(4101, "gpon0/4", "Loss of signal on OLT port", "major"),
                   alarm(9, "fan tray", "internal", "critical"), alarm(0xFFFFFFFFu, "ge0/2", "Link down", "cleared"),
                   alarm(77, "slot 1", "Temperature high", "warning")});
        // The lock is held to the end of SetUp, guarding the write to the simulator state below.
        auto lock = sim().lock();
        // Setting marker on this record makes the table skip it. The daemon is still asked for it,
        // as the call count of 4 in the first test shows.
        sim().state<nodesim::Diagnostics>().alarms[1].marker = 1;
    }
    void setAlarms(const std::vector<nodesim::Alarm>& list) {
        {
            // The inner scope releases the lock before the calls and faults are cleared.
            auto lock = sim().lock();
            sim().state<nodesim::Diagnostics>().alarms = list;
        }
        // Clearing the calls means alarmCalls() counts only the RPCs caused by the test's own
        // requests. Clearing the faults keeps an earlier reply hook or failure from carrying into
        // the new list.
        sim().clearCalls();
        sim().clearFaults();
    }

    // Counts the RPCs made to the diagnostics program since the last clearCalls().
    static size_t alarmCalls() { return sim().calls(DIAGNOSTICS_PROG).size(); }

};

const char* const kTable = "QN4751-NGN-PROXY-MIB:QN4751-NGN-PROXY-MIB/alarmTable";

// Wraps entry objects in the module and table envelope. An empty string gives an empty alarmEntry
// array.
std::string table(const std::string& entries) {
    return R"({"QN4751-NGN-PROXY-MIB:":{"QN4751-NGN-PROXY-MIB":{"alarmTable":{"alarmEntry":[)" + entries + "]}}}}";
}

// Severity texts map to their position in the list in SeverityOutsideItsTextsFailsOnlyWhenShown:
// major→2, cleared→5, warning→4. The problem 0xFFFFFFFF comes back as -1, so it is read as a
// signed 32-bit value.
const char* const kEntries =
    R"({"alarmEntPhysicalIndex":851969,"alarmIndex":1,"alarmPerceivedSeverity":2,"alarmSpecificProblem":4101,)"
    R"("alarmEntPhysicalDescr":"gpon0/4","alarmDescr":"Loss of signal on OLT port"},)"
    R"({"alarmEntPhysicalIndex":851969,"alarmIndex":2,"alarmPerceivedSeverity":5,"alarmSpecificProblem":-1,)"
    R"("alarmEntPhysicalDescr":"ge0/2","alarmDescr":"Link down"},)"
    R"({"alarmEntPhysicalIndex":851969,"alarmIndex":3,"alarmPerceivedSeverity":4,"alarmSpecificProblem":77,)"
    R"("alarmEntPhysicalDescr":"slot 1","alarmDescr":"Temperature high"})";

// A path to the list, a trailing key or a bare "?fields" all give the full table. A leaf path
// keeps only that leaf, and an unknown leaf leaves every entry empty. A fields query writes keys
// in the order listed.
TEST_F(AlarmTableTest, TablePassesOverMarkedRecords) {
    const struct {
        std::string path;
        std::string body;
    } cases[] = {
        {kTable, table(kEntries)},
        {std::string(kTable) + "/alarmEntry", table(kEntries)},
        // A key is not part of the grammar: the whole table.
        {std::string(kTable) + "/alarmEntry=2", table(kEntries)},
        {std::string(kTable) + "/alarmEntry/alarmDescr",
         table(R"({"alarmDescr":"Loss of signal on OLT port"},{"alarmDescr":"Link down"},{"alarmDescr":"Temperature high"})")},
        {std::string(kTable) + "/alarmEntry/alarmColour", table("{},{},{}")},
        {std::string(kTable) + "?fields=alarmIndex;alarmDescr",
         table(R"({"alarmIndex":1,"alarmDescr":"Loss of signal on OLT port"},{"alarmIndex":2,"alarmDescr":"Link down"},)"
               R"({"alarmIndex":3,"alarmDescr":"Temperature high"})")},
        {std::string(kTable) + "?fields=alarmPerceivedSeverity;alarmIndex",
         table(R"({"alarmPerceivedSeverity":2,"alarmIndex":1},{"alarmPerceivedSeverity":5,"alarmIndex":2},)"
               R"({"alarmPerceivedSeverity":4,"alarmIndex":3})")},
        {std::string(kTable) + "?fields", table(kEntries)},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), ok(c.body)) << c.path;
    // Four records asked for, one each.
    sim().clearCalls();
    get(kTable);
    // Four calls for three shown entries: the marked record is fetched and then dropped.
    EXPECT_EQ(alarmCalls(), 4u);

    // A query other than fields fails the request with status 500 and code 13, once an entry is
    // built.
    EXPECT_EQ(get(std::string(kTable) + "?alarmIndex"), error(500, 13, 0, "Alarm: Invalid HTTP URL query filter; "));
}

TEST_F(AlarmTableTest, EmptyTablesAndTheFirstRecordPassedOver) {
    setAlarms({});
    EXPECT_EQ(get(kTable), ok(table("")));
    // No entry is built, so the query is never looked at.
    EXPECT_EQ(get(std::string(kTable) + "?alarmIndex"), ok(table("")));

    setAlarms({alarm(1, "a", "b", "major"), alarm(2, "c", "d", "minor")});
    {
        auto lock = sim().lock();
        // marker2 on the first record ends the walk. Nothing is shown and only one RPC is made, so
        // the second record is never fetched.
        sim().state<nodesim::Diagnostics>().alarms[0].marker2 = 1;
    }
    EXPECT_EQ(get(kTable), ok(table("")));
    EXPECT_EQ(alarmCalls(), 1u);
}

TEST_F(AlarmTableTest, SeverityOutsideItsTextsFailsOnlyWhenShown) {
    // The upper-case "MAJOR" matches none of the severity texts, so text matching is
    // case-sensitive.
    setAlarms({alarm(1, "ge0/1", "Link down", "MAJOR")});
    EXPECT_EQ(get(kTable), error(500, 20, 0, "Alarm: JSON - creating error 'Perceived Severity'; "));
    // When the severity is not among the requested fields it is never converted, so the request
    // succeeds.
    EXPECT_EQ(get(std::string(kTable) + "/alarmEntry/alarmDescr"), ok(table(R"({"alarmDescr":"Link down"})")));
    const char* severities[] = {"indeterminate", "critical", "major", "minor", "warning", "cleared"};
    // Each text's index k, 0 to 5, is the number it is shown as.
    for (int k = 0; k < 6; ++k) {
        setAlarms({alarm(1, "ge0/1", "Link down", severities[k])});
        EXPECT_EQ(get(std::string(kTable) + "/alarmEntry/alarmPerceivedSeverity"),
                  ok(table(R"({"alarmPerceivedSeverity":)" + std::to_string(k) + "}")))
            << severities[k];
    }
}

TEST_F(AlarmTableTest, DaemonRefusalsAndMissingReplies) {
    // The code of a record passed over is not looked at; that of the next one fails the table.
    auto count = std::make_shared<int>(0);
    sim().onReply<drhMngAlarmData_t>(DIAGNOSTICS_PROG, RPCALARMDATAGET, [count](drhMngAlarmData_t& r) {
        // Replies 2 and 3 get code 7. Reply 2 belongs to the marked record and is ignored. Reply 3
        // fails the table, its code appears as the error's third value, and no fourth call
        // follows.
        if (++*count == 2 || *count == 3) r.code = 7;
    });
    EXPECT_EQ(get(kTable), error(500, 160, 7, "Alarm: Error: Getting value.; "));
    EXPECT_EQ(alarmCalls(), 3u);

    sim().clearFaults();
    // With the program stopped the RPC itself fails, giving code 30 and not a daemon code.
    sim().stopProgram(DIAGNOSTICS_PROG);
    Reply down = get(kTable);
    // The program is restarted before the check, so a failed expectation still leaves the daemon
    // running for the next request.
    sim().startProgram(DIAGNOSTICS_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "Alarm: RPC call not successful; "));
    // After the restart the full table comes back, with the SetUp marker still applied.
    EXPECT_EQ(get(kTable), ok(table(kEntries)));
}

TEST_F(AlarmTableTest, LevelsAndMethods) {
    const std::string root = R"({"QN4751-NGN-PROXY-MIB:":{"QN4751-NGN-PROXY-MIB":{}}})";
    for (const char* method : {"GET", "POST", "DELETE"}) {
        // The module root returns an empty container for each of these methods. The level below it
        // returns 200 with an empty text/html body.
        EXPECT_EQ(request(method, "QN4751-NGN-PROXY-MIB:"), ok(root)) << method;
        EXPECT_EQ(request(method, "QN4751-NGN-PROXY-MIB:QN4751-NGN-PROXY-MIB"), (Reply{200, "text/html", ""}))
            << method;
    }
    // The table accepts only GET, so each write method gets 501 with code 12.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, kTable, "{}"), error(501, 12, 0, "Alarm: HTTP method not supported; ")) << method;
    // Each bad path is rejected with 400 and code 14, and the message prefix names the level that
    // rejected it.
    EXPECT_EQ(get("QN4751-NGN-PROXY-MIB:alarmTable"),
              error(400, 14, 0, "QN4751_NGN_PROXY_MIB: URL has invalid file path; "));
    EXPECT_EQ(get("QN4751-NGN-PROXY-MIB:QN4751-NGN-PROXY-MIB/eventTable"),
              error(400, 14, 0, "QN4751_NGN_PROXY_MIB2: URL has invalid file path; "));
    EXPECT_EQ(get(std::string(kTable) + "/alarmRow"), error(400, 14, 0, "alarmTable: URL has invalid file path; "));
    // None of these requests reached the diagnostics daemon.
    EXPECT_EQ(alarmCalls(), 0u);
}

}  // namespace
