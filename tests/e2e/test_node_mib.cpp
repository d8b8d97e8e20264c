// The MIB classes' variation points end to end, on the example MIB module: a list read by a
// cursor, a container doing its own GET, truth values, and the debug traces.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acs.h"
#include "apache.h"
#include "example_stack.h"
#include "http.h"
#include "progs/acs_state.h"
#include "progs/useraccounting_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "useraccounting.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

// Each user record as a GET returns it, members in the order the reply writes them: name,
// read-write, auth list. The four records together, in this order, are the whole table the
// simulated daemon holds after a reset.
const std::string kAdmin = R"({"exampleUserName":"admin","exampleUserReadWrite":1,"exampleUserAuthList":"default"})";
const std::string kOperator =
    R"({"exampleUserName":"operator","exampleUserReadWrite":1,"exampleUserAuthList":"radiusFirst"})";
const std::string kMonitor =
    R"({"exampleUserName":"monitor","exampleUserReadWrite":2,"exampleUserAuthList":"default"})";
// The node's internal management account: the example lists every user.
const std::string kInternal =
    R"({"exampleUserName":"_-eup__bkygg-_","exampleUserReadWrite":1,"exampleUserAuthList":"default"})";

// Wraps the entries in the user table's reply document. They are joined by commas with none before
// the first, so users({}) gives an empty list and users({"{}"}) a list holding one empty object.
Reply users(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok(R"({"example-mib:":{"example-mib":{"exampleUserTable":{"exampleUserEntry":[)" + list + "]}}}}");
}
// Wraps leaf text, already comma-joined by the caller, in the ACS group's reply document; an empty
// string gives an empty group object.
Reply acs(const std::string& leaves) {
    return ok(R"({"example-mib:":{"example-mib":{"exampleAcsGroup":{)" + leaves + "}}}}");
}

class NodeMibTest : public e2e::Suite<e2e::ExampleStack> {
protected:
    // Each test starts from the simulator's default state, with no recorded calls, no reply
    // overrides and an empty syslog capture. The call counts and trace checks below therefore see
    // only their own test's traffic.
    void SetUp() override {
        sim().reset();
        sim().clearCalls();
        sim().clearFaults();
        stack->syslog.clear();
    }

    // Every path is relative to the example-mib module, and the whole reply (status and body) is
    // returned for comparison.
    static Reply request(const std::string& method, const std::string& path, const std::string& body = "") {
        return httpRequest(stack->apache.url("/example/data/example-mib:" + path), method, "", body).reply;
    }
    static Reply get(const std::string& path) { return request("GET", path); }
    // Counts the recorded calls of one procedure of one program since the last clearCalls; each
    // match adds the comparison's bool as 0 or 1.
    static size_t callsOf(unsigned long program, unsigned long procedure) {
        size_t n = 0;
        for (const auto& c : sim().calls(program)) n += c.procedure == procedure;
        return n;
    }
    static size_t userReads() { return callsOf(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA); }
    static size_t acsReads() { return callsOf(ACS_PROG, RPC_ACS_GET_CURRENT_INFO); }
};

TEST_F(NodeMibTest, ListFollowsTheCursorAndAKeyReadsItsEntryWithOrWithoutAQuery) {
    // The table, the table with a trailing slash, and its entry list are three spellings of the
    // same walk.
    for (const char* path : {"exampleUserTable", "exampleUserTable/", "exampleUserTable/exampleUserEntry"})
        EXPECT_EQ(get(path), users({kAdmin, kOperator, kMonitor, kInternal})) << path;
    // Three walks of four users each make 4 × 3 = 12 reads: the cursor hands out each next user,
    // and the fourth read of each walk returns -1.
    EXPECT_EQ(userReads(), 12u);  // one call per user and walk, the last one's cursor is -1

    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=monitor/exampleUserReadWrite"),
              users({R"({"exampleUserReadWrite":2})"}));
    // A leaf name the entry does not have gives an empty object inside the one-entry list, not an
    // error.
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=monitor/colour"), users({"{}"}));
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=operator?fields=exampleUserAuthList;exampleUserName"),
              users({R"({"exampleUserAuthList":"radiusFirst","exampleUserName":"operator"})"}));
    // "fields" with no value selects nothing away, so the reply is the full table.
    EXPECT_EQ(get("exampleUserTable?fields"), users({kAdmin, kOperator, kMonitor, kInternal}));

    // A key no user has is the entry's own failure, with a query as without: the key's entry is
    // read, not the list filtered.
    const Reply missing = error(404, 40, 0, "Example User: No such profile name 'User Name'; ");
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=nobody"), missing);
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=nobody?fields=exampleUserName"), missing);
    // A query not led by "fields" is refused under the entry's label, with 500 and code 13.
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=admin?select=exampleUserName"),
              error(500, 13, 0, "Example User: Invalid HTTP URL query filter; "));

    // The table's own level answers under the table's name; the entry under its label.
    EXPECT_EQ(get("exampleUserTable/exampleUserRow"),
              error(400, 14, 0, "exampleUserTable: URL has invalid file path; "));
    // The entry refuses POST under its own label, while the bad-segment case above answered under
    // the table's name.
    EXPECT_EQ(request("POST", "exampleUserTable/exampleUserEntry=admin"),
              error(501, 12, 0, "Example User: HTTP method not supported; "));
    // Text after what the key expression takes is not read; a write refuses such a key.
    EXPECT_EQ(get("exampleUserTable/exampleUserEntry=admin.x"), users({kAdmin}));
    // The same key that the GET above read as "admin" makes a PATCH fail, under the table's name
    // and with code 17.
    EXPECT_EQ(request("PATCH", "exampleUserTable/exampleUserEntry=admin.x"),
              error(500, 17, 0, "exampleUserTable: Invalid HTTP URL parameter; "));
}

TEST_F(NodeMibTest, CursorWalkEndsAtMinusOneOrAfter5000StepsAndAnEmptyListIgnoresItsQuery) {
    // A daemon whose cursor never ends: the walk stops after 5000 records and succeeds.
    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA,
                                       [](rpcUaUserDataResult& r) { r.nextIndex = 0; });
    // The override sets every reply's next index back to 0, so each read returns the first user
    // again; 5000 copies of kAdmin are exactly what the capped walk collects.
    std::vector<std::string> looped(5000, kAdmin);
    EXPECT_EQ(get("exampleUserTable"), users(looped));
    EXPECT_EQ(userReads(), 5000u);

    // Removing the override lets the emptied user list below be walked normally.
    sim().clearFaults();
    {
        // The simulator's state is changed only while its lock is held.
        auto lock = sim().lock();
        sim().state<nodesim::UserAccounting>().users = std::vector<nodesim::User>{};
    }
    EXPECT_EQ(get("exampleUserTable"), users({}));
    // The first token is checked per entry shown: over no entry nothing is refused.
    EXPECT_EQ(get("exampleUserTable?select=exampleUserName"), users({}));
}

TEST_F(NodeMibTest, ContainerReadsOncePerTokenAndItsUrlLeafWinsOverAQuery) {
    {
        auto lock = sim().lock();
        // The URL set here is what every read of exampleAcsUrl below returns.
        sim().state<nodesim::Acs>().url = "http://acs.example:7547";
    }
    const std::string url = R"("exampleAcsUrl":"http://acs.example:7547")";
    EXPECT_EQ(get("exampleAcsGroup"), acs(R"("exampleAcsEnable":2,)" + url));
    // A GET of the whole group costs one daemon read.
    EXPECT_EQ(acsReads(), 1u);

    sim().clearCalls();
    // The leaves come out in the query's order, URL first, unlike the unqueried group, which gives
    // the enable flag first.
    EXPECT_EQ(get("exampleAcsGroup?fields=exampleAcsUrl;exampleAcsEnable"), acs(url + R"(,"exampleAcsEnable":2)"));
    EXPECT_EQ(acsReads(), 3u);  // "fields" and each leaf
    sim().clearCalls();
    // "fields" without a value behaves like no query: one read, and the default leaf order.
    EXPECT_EQ(get("exampleAcsGroup?fields"), acs(R"("exampleAcsEnable":2,)" + url));
    EXPECT_EQ(acsReads(), 1u);

    sim().clearCalls();
    // Reached by its path, the URL leaf is the whole reply and the query naming another leaf is
    // ignored.
    EXPECT_EQ(get("exampleAcsGroup/exampleAcsUrl?fields=exampleAcsEnable"), acs(url));
    EXPECT_EQ(get("exampleAcsGroup/colour"), acs(""));
    // One read for each of the two GETs above: the leaf read and the read that found no such leaf.
    EXPECT_EQ(acsReads(), 2u);

    // This container answers 14 for a query not led by "fields", before reading anything.
    sim().clearCalls();
    EXPECT_EQ(get("exampleAcsGroup?select=exampleAcsUrl"),
              error(400, 14, 0, "Example ACS Group: URL has invalid file path; "));
    EXPECT_EQ(acsReads(), 0u);
    // The group refuses DELETE under its label with 501, code 12.
    EXPECT_EQ(request("DELETE", "exampleAcsGroup"), error(501, 12, 0, "Example ACS Group: HTTP method not supported; "));
}

TEST_F(NodeMibTest, TruthValuesAreOneAndTwoInRepliesAndBodies) {
    // Reads the daemon's flag under the simulator lock; the lock is released when the lambda
    // returns.
    auto enabled = [] {
        auto lock = sim().lock();
        return sim().state<nodesim::Acs>().enabled;
    };
    // 1 switches the flag on and 2 switches it off, and each write answers kDone.
    EXPECT_EQ(request("PATCH", "exampleAcsGroup", R"({"exampleAcsEnable":1})"), kDone);
    EXPECT_TRUE(enabled());
    EXPECT_EQ(get("exampleAcsGroup/exampleAcsEnable"), acs(R"("exampleAcsEnable":1)"));
    EXPECT_EQ(request("PATCH", "exampleAcsGroup", R"({"exampleAcsEnable":2})"), kDone);
    EXPECT_FALSE(enabled());

    // Both bodies are refused, with different codes: 0 as a parse error (21), and JSON true as the
    // wrong type (24).
    struct {
        const char* body;
        Reply reply;
    } refused[] = {
        {R"({"exampleAcsEnable":0})", error(500, 21, 0, "Example ACS Group: JSON - parsing error 'ACS Enable'; ")},
        {R"({"exampleAcsEnable":true})",
         error(500, 24, 0, "Example ACS Group: LOGGING - JSON parsing: invalid data type (long) in 'ACS Enable'; ")},
    };
    sim().clearCalls();
    for (const auto& c : refused) EXPECT_EQ(request("PATCH", "exampleAcsGroup", c.body), c.reply) << c.body;
    // Neither refused body reached the daemon: no enable or disable call was recorded, and the
    // flag stays off from the earlier PATCH with 2.
    EXPECT_EQ(callsOf(ACS_PROG, RPC_ACS_ENABLE) + callsOf(ACS_PROG, RPC_ACS_DISABLE), 0u);
    EXPECT_FALSE(enabled());
}

TEST_F(NodeMibTest, SlotTracesAreLoggedOnlyWhileTheDebugFlagIsSet) {
    const std::string tableTrace = "elem1='exampleUserEntry', elem2='admin', elem3='exampleUserName' ";
    const std::string groupTrace = "elem1='exampleAcsGroup', elem2='exampleAcsUrl'";
    // One read of a table entry's leaf and one of a group leaf, the two kinds of node whose traces
    // are checked.
    auto read = [&] {
        EXPECT_EQ(get("exampleUserTable/exampleUserEntry=admin/exampleUserName").status, 200);
        EXPECT_EQ(get("exampleAcsGroup/exampleAcsUrl").status, 200);
    };
    read();
    // With the flag never set, nothing containing "elem1=" appears in the capture within the wait.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    // The debug switches are reached by GET on a path segment, and each answers with an error
    // reply whose text names what it did.
    EXPECT_EQ(get("exampleUserTable/debugEnable"),
              error(500, 10, 0, "Example User: Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get("exampleAcsGroup/debugEnable"),
              error(500, 10, 0, "Example ACS Group: Invalid HTTP request; Debug enable"));
    // debugGet answers "Debug enabled" here because the two requests above have just set the flag.
    EXPECT_EQ(get("exampleAcsGroup/debugGet"), error(500, 10, 0, "Example ACS Group: Invalid HTTP request; Debug enabled"));
    read();
    auto table = stack->syslog.waitFor(tableTrace);
    auto group = stack->syslog.waitFor(groupTrace);
    // The table read logs its three-element trace exactly once, at level 3.
    ASSERT_EQ(table.size(), 1u);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(table[0].level, 3);
    // The group's path has two segments below the module, so its trace names only elem1 and elem2.
    EXPECT_EQ(group[0].text.find("elem3"), std::string::npos);

    EXPECT_EQ(get("exampleUserTable/debugDisable"),
              error(500, 10, 0, "Example User: Invalid HTTP request; Debug disable"));
    // Only the status of the group's disable answer is checked.
    EXPECT_EQ(get("exampleAcsGroup/debugDisable").status, 500);
    // The capture is cleared so traces from the enabled reads above cannot match the final check.
    stack->syslog.clear();
    read();
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

}  // namespace
