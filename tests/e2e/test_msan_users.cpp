// The user accounting daemon's tables end to end: the user table and the default
// authentication list of VELMARON-MSAN-BASICCONF-MIB, and the authentication lists of
// VELMARON-MSAN-MIB. What each request answers, and which calls reached the daemon with what.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "hxBll.h"
#include "progs/useraccounting_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "useraccounting.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::kDone;
using e2e::ok;

// Every path in this file is this module prefix joined with node names, so the table, entry and
// group paths all share the "module:module/" form the RESTCONF routes expect.
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kUsers = kBasic + "agentUserConfigTable";
const std::string kEntry = kUsers + "/agentUserConfigEntry";
const std::string kGroup = kBasic + "agentAuthenticationGroup";
const std::string kLists = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanAuthenticationListTable";
const std::string kList = kLists + "/msanAuthenticationListEntry";

// Builds the expected GET reply of the user table from entry objects kept in the given order; an
// empty vector gives the table with no entries, as a read of an unknown or hidden name answers.
Reply users(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", "agentUserConfigTable", "agentUserConfigEntry", entries);
}
// One user entry as the GET writes it, members in this order with the mode unquoted; user("admin",
// 2, "default") gives
// {"agentUserName":"admin","agentUserAccessMode":2,"agentUserAuthenticationListName":"default"}.
std::string user(const std::string& name, int mode, const std::string& list) {
    return R"({"agentUserName":")" + name + R"(","agentUserAccessMode":)" + std::to_string(mode) +
           R"(,"agentUserAuthenticationListName":")" + list + "\"}";
}
// Wraps group leaves in the module's nested objects; group("") is the empty group that a path
// naming no shown leaf answers.
Reply group(const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-BASICCONF-MIB:":{"VELMARON-MSAN-BASICCONF-MIB":{"agentAuthenticationGroup":{)" +
              leaves + "}}}}");
}
// Expected GET reply of the authentication list table, entries in the given order, as the daemon's
// cursor walk returns them.
Reply lists(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanAuthenticationListTable", "msanAuthenticationListEntry", entries);
}
// One list entry with its three methods given as the MIB numbers the GET shows, which are not the
// daemon's own codes.
std::string list(const std::string& name, int m1, int m2, int m3) {
    return R"({"msanAuthenticationListName":")" + name + R"(","msanAuthenticationListMethod1":)" +
           std::to_string(m1) + R"(,"msanAuthenticationListMethod2":)" + std::to_string(m2) +
           R"(,"msanAuthenticationListMethod3":)" + std::to_string(m3) + "}";
}

// The three users of the reset node in the order the daemon's records hold them; mode 2 marks the
// two read-write users and 1 the read-only one.
const std::string kAdminUser = user("admin", 2, "default");
const std::string kOperatorUser = user("operator", 2, "radiusFirst");
const std::string kMonitorUser = user("monitor", 1, "default");

// Each test starts from the simulator's default node, with no faults and a logged-in session, so
// no recorded call or hook carries over from an earlier test.
class UaTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            // The simulator lock is held only for the reset; it is released at the end of the
            // block, before clearFaults and logIn run.
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearFaults();
        logIn(kGroup);
    }

    // The daemon's state lives in the simulator, so any read or write through this reference must
    // run while sim().lock() is held, as every caller here does.
    static nodesim::UserAccounting& ua() { return sim().state<nodesim::UserAccounting>(); }
    // A user straight into the daemon's table (no capacity check); hold the lock.
    static void putUser(unsigned id, const std::string& name, const std::string& password = "",
                        bool readWrite = false) {
        // Users put here always get the list "default" and, by default, an empty password and
        // read-only access; their ids are chosen by the caller, so later "delete" entries show
        // these ids.
        ua().users.put(nodesim::User{id, name, password, "default", readWrite});
    }

    // The user accounting calls of the module, in order, with their arguments; the login
    // checks (procedure 20) are left out.
    static std::vector<std::string> calls() {
        // Decodes a call's single string argument with the given XDR filter and copies it, so the
        // log entry does not depend on the decoded buffer's lifetime.
        auto text = [](const nodesim::CallRecord& c, xdrproc_t filter) {
            return std::string(*c.decode<char*>(filter));
        };
        std::vector<std::string> out;
        // The simulator records the calls of this program in the order they arrived, so the
        // returned log keeps that order and tests can compare whole sequences.
        for (const auto& c : sim().calls(USERACCOUNTING_PROG)) {
            switch (c.procedure) {
            case RPC_UA_GET_USER_ID_BY_NAME:
                out.push_back("id " + text(c, (xdrproc_t)xdr_wrapstring));
                break;
            case RPC_UA_ADD_USER:
                out.push_back("add " + text(c, (xdrproc_t)xdr_wrapstring));
                break;
            case RPC_UA_DELETE_USER:
                // A delete is logged by numeric user id, not by name, so "delete 3" means the id
                // returned by the preceding "id" lookup.
                out.push_back("delete " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                break;
            case RPC_UA_SET_PASSWORD: {
                auto a = c.decode<rpc_ua_set_password_1_argument>((xdrproc_t)xdr_rpc_ua_set_password_1_argument);
                // The password call carries the user id and the plain password; the log shows both
                // so tests can check which user received which password.
                out.push_back("password " + std::to_string(a->arg1) + " " + a->arg2);
                break;
            }
            case RPC_UA_SET_ACCESSMODE: {
                auto a = c.decode<rpc_ua_set_accessmode_1_argument>((xdrproc_t)xdr_rpc_ua_set_accessmode_1_argument);
                // The second argument is logged as a number; the PATCH tests expect 1 for
                // read-write and 0 for read-only, since they format a bool with std::to_string.
                out.push_back("mode " + std::to_string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_UA_GET_USER_DATA:
                // The record index is signed: 0 and up walk the user records, while the group
                // tests read index -1 for the defaults.
                out.push_back("data " + std::to_string(*c.decode<int>((xdrproc_t)xdr_int)));
                break;
            case RPC_UA_CREATE_APL: {
                auto a = c.decode<rpc_ua_create_apl_1_argument>((xdrproc_t)xdr_rpc_ua_create_apl_1_argument);
                // A list is created with its name and the daemon's three method codes, which the
                // list tests compare with the MIB numbers sent.
                out.push_back("create " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " +
                              std::to_string(a->arg3) + " " + std::to_string(a->arg4));
                break;
            }
            case RPC_UA_DELETE_APL:
                out.push_back("remove " + text(c, (xdrproc_t)xdr_wrapstring));
                break;
            case RPC_UA_ASSIGN_APL_TO_USER: {
                auto a = c.decode<rpc_ua_assign_apl_to_user_1_argument>(
                    (xdrproc_t)xdr_rpc_ua_assign_apl_to_user_1_argument);
                out.push_back("assign " + std::string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_UA_SET_DEFAULT_APL:
                out.push_back("default " + text(c, (xdrproc_t)xdr_wrapstring));
                break;
            case RPC_UA_GET_NEXT_APL:
                out.push_back("next " + text(c, (xdrproc_t)xdr_wrapstring));
                break;
            // Session authentication runs on every request, so logging it would add entries to
            // every sequence; it is dropped here.
            case RPC_UA_REST_AUTHENTICATE:
                break;
            default:
                // Any procedure not named above is still logged, by its number, so an unexpected
                // call makes a sequence comparison fail instead of passing unseen.
                out.push_back("procedure " + std::to_string(c.procedure));
            }
        }
        return out;
    }
    // The calls of `calls()` without the reads (procedures 7 and 12).
    static std::vector<std::string> changes() {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.compare(0, 5, "data ") != 0 && c.compare(0, 5, "next ") != 0) out.push_back(c);
        return out;
    }
    static size_t count(const std::vector<std::string>& log, const std::string& prefix) {
        size_t n = 0;
        // The bool result of the prefix test adds 0 or 1, so n counts the log entries that start
        // with the prefix.
        for (const auto& c : log) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

using Calls = std::vector<std::string>;

// ---- the user table -----------------------------------------------------------------------

class UserTableTest : public UaTest {};

TEST_F(UserTableTest, ListsUsersInTheDaemonsOrderWithoutTheInternalUserOrAnyPassword) {
    {
        auto lock = sim().lock();
        // The hidden-user checks below mean something only if the reset node holds that user, so
        // the test stops here if it is missing.
        ASSERT_NE(ua().userByName(hxBll::userAccounting::internal_ZRT_user), nullptr)
            << "the default node holds the internal management user";
    }
    // The daemon's records carry the passwords; nothing of them reaches a reply.
    std::vector<std::string> handedOut;
    // The hook collects the password field of every user record the daemon returns, so the test
    // can show the reads do carry passwords that the reply then leaves out.
    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA,
                                       [&](rpcUaUserDataResult& r) { handedOut.push_back(r.password); });
    // Four records are read but three users are shown: the internal user's record is read and
    // dropped.
    EXPECT_EQ(get(kUsers), users({kAdminUser, kOperatorUser, kMonitorUser}));
    EXPECT_EQ(handedOut, (std::vector<std::string>{"Gp0n-admin!", "0per@tor-42", "m0nitor-only", "Qr7-int3rnal-mgmt"}));
    // One record read per index, 0 through 3, in order; the walk ends after the fourth record.
    EXPECT_EQ(calls(), (Calls{"data 0", "data 1", "data 2", "data 3"}));
    sim().clearFaults();

    const std::string internal = hxBll::userAccounting::internal_ZRT_user;
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kEntry, users({kAdminUser, kOperatorUser, kMonitorUser})},
        {kEntry + "=operator", users({kOperatorUser})},
        {kEntry + "=monitor/agentUserAccessMode", users({R"({"agentUserAccessMode":1})"})},
        {kEntry + "=admin/agentUserAccessMode", users({R"({"agentUserAccessMode":2})"})},
        {kEntry + "/agentUserPassword", users({"{}", "{}", "{}"})},
        {kEntry + "=admin?fields=agentUserPassword;agentUserName", users({R"({"agentUserName":"admin"})"})},
        {kUsers + "?fields=agentUserAuthenticationListName",
         users({R"({"agentUserAuthenticationListName":"default"})",
                R"({"agentUserAuthenticationListName":"radiusFirst"})",
                R"({"agentUserAuthenticationListName":"default"})"})},
        // A name no user has, and the internal user's, name nobody.
        {kEntry + "=nobody", users({})},
        {kEntry + "=" + internal, users({})},
        // The query's first token is checked for each user shown.
        {kUsers + "?select=agentUserName", error(500, 13, 0, "Agent User Config: Invalid HTTP URL query filter; ")},
        {kEntry + "=nobody?select=agentUserName", users({})},
        {kUsers + "/agentUserConfigRow", error(400, 14, 0, "agentUserConfigTable: URL has invalid file path; ")},
        {kEntry + "=admin", users({kAdminUser})},
    };
    // Each path gets a fresh GET and is compared with its reply; the path labels any mismatch.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

TEST_F(UserTableTest, ReadsEndAtARefusalOrAfter5000Records) {
    // The hook turns the last record's reply (the one with a negative next index) into an error,
    // so the walk fails only after reading every user.
    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA, [](rpcUaUserDataResult& r) {
        if (r.nextIndex < 0) r.code = RPC_UA_ERROR;
    });
    // A failure late in the walk fails the whole GET; no partial table is returned.
    EXPECT_EQ(get(kUsers), error(500, 160, RPC_UA_ERROR, "BLL User Accounting: Error: Getting value. 'User Data'; "));

    // A daemon whose next index never ends.
    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA,
                                       [](rpcUaUserDataResult& r) { r.nextIndex = 0; });
    sim().clearCalls();
    // Every record read is record 0, the admin user with mode 2, so the reply holds 5000 copies of
    // that mode.
    EXPECT_EQ(get(kEntry + "/agentUserAccessMode"), users(std::vector<std::string>(5000, R"({"agentUserAccessMode":2})")));
    // The cap counts records read, not users shown: exactly 5000 data calls are made.
    EXPECT_EQ(count(calls(), "data "), 5000u);
}

TEST_F(UserTableTest, PostSendsEveryMemberInOrderAndTheNewUserLogsIn) {
    // The members are sent in a different order from the one the GET shows, yet the calls below
    // follow a fixed order.
    EXPECT_EQ(request("POST", kUsers,
                      R"({"agentUserAuthenticationListName":"radiusFirst","agentUserAccessMode":2,)"
                      R"("agentUserPassword":"D4ve-pass","agentUserName":"dave"})"),
              kDone);
    // Each setter after a lookup of its own: password, access mode, list.
    EXPECT_EQ(calls(), (Calls{"id dave", "add dave", "id dave", "password 5 D4ve-pass", "id dave", "mode 5 1",
                              "id dave", "assign radiusFirst 5"}));
    // The cookie is made from dave's own name and new password, so a successful GET shows the
    // password reached the daemon, and the PATCH shows the read-write mode did.
    const std::string dave = sessionCookie("dave", "D4ve-pass");
    EXPECT_EQ(request("GET", kEntry + "=dave", "", route().as(dave)), users({user("dave", 2, "radiusFirst")}));
    EXPECT_EQ(request("PATCH", kEntry + "=dave", R"({"agentUserAccessMode":1})", route().as(dave)), kDone);

    // Without a body the URL's user is added and nothing else is set.
    sim().clearCalls();
    EXPECT_EQ(request("POST", kEntry + "=erin"), kDone);
    // With no body only the lookup and the add run; no password, mode or list call follows.
    EXPECT_EQ(calls(), (Calls{"id erin", "add erin"}));
    // A user added with nothing else set reads back read-only with the list "default".
    EXPECT_EQ(get(kEntry + "=erin"), users({user("erin", 1, "default")}));

    // An existing name: nothing added, whatever the lookup's status.
    sim().clearCalls();
    EXPECT_EQ(request("POST", kEntry + "=admin", R"({"agentUserAccessMode":1})"),
              error(400, 282, 0, "Agent User Config: Error: Name exists. 'User ID by name'; "));
    // Only the lookup is made; it finds admin, so no add call follows.
    EXPECT_EQ(calls(), (Calls{"id admin"}));

    // An array stops at its first failure; the elements before it stay done.
    sim().clearCalls();
    EXPECT_EQ(request("POST", kUsers, R"([{"agentUserName":"f1"},{"agentUserName":"f1"},{"agentUserName":"f2"}])"),
              error(400, 282, 0, "Agent User Config: Error: Name exists. 'User ID by name'; "));
    // f1 is added, the duplicate f1 fails at its lookup, and f2 is never looked up.
    EXPECT_EQ(calls(), (Calls{"id f1", "add f1", "id f1"}));
    // An empty array applies nothing and succeeds.
    EXPECT_EQ(request("POST", kUsers, "[]"), kDone);

    // The daemon refuses the new name; no key anywhere.
    {
        auto lock = sim().lock();
        // The three users put here are the ones after which the daemon answers the add with
        // RPC_UA_TABLE_FULL.
        putUser(90, "u6");
        putUser(91, "u7");
        putUser(92, "u8");
    }
    EXPECT_EQ(request("POST", kEntry + "=g1"),
              error(400, 161, RPC_UA_TABLE_FULL, "Agent User Config: Error: Setting value. 'User Name'; "));
    // Neither method has a key in the URL or a body, so the missing-name check refuses both.
    for (const char* method : {"POST", "PATCH"})
        EXPECT_EQ(request(method, kUsers), error(404, 41, 0, "Agent User Config: Missing profile name 'agentUserName'; "))
            << method;
}

// A stack of its own: the handles that saw the daemon go find it again only after a failed call.
class UserDaemonDownTest : public UaTest {};

TEST_F(UserDaemonDownTest, PostWhoseLookupIsNotAnsweredIsNoCreation) {
    // The daemon stops after the session was set up, so the login still succeeds and only the
    // module's own call meets the stopped program.
    sim().stopProgram(USERACCOUNTING_PROG);
    // The session is still in the login cache; the module's lookup finds no daemon.
    Reply reply = request("POST", kEntry + "=gina");
    // The daemon is started again right after the request, before any expectation is checked.
    sim().startProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(reply, error(500, 30, 0, "Agent User Config: RPC call not successful 'User ID by name'; "));
    // No add or setter was attempted; reads, if any, are filtered out.
    EXPECT_EQ(changes(), Calls{});
    auto lock = sim().lock();
    // The simulator state shows no user named gina.
    EXPECT_EQ(ua().userByName("gina"), nullptr);
}

TEST_F(UserTableTest, PatchOfTheAccessModeSetsReadWriteFor2AndReadOnlyFor1) {
    const struct {
        const char* mode;
        bool readWrite;
    } cases[] = {{"2", true}, {"1", false}, {"2", true}, {"1", false}};
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kEntry + "=monitor", std::string(R"({"agentUserAccessMode":)") + c.mode + "}"),
                  kDone)
            << c.mode;
        // The user's records are read first, then the lookup and the setter.
        EXPECT_EQ(calls(), (Calls{"data 0", "data 1", "data 2", "id monitor", "mode 3 " + std::to_string(c.readWrite)}))
            << c.mode;
        auto lock = sim().lock();
        // The flag in the daemon state matches the mode sent: 2 gives true, 1 gives false.
        EXPECT_EQ(ua().userByName("monitor")->readWrite, c.readWrite) << c.mode;
    }
    // The body may name the URL's user; a PATCH without a body reads and sets nothing.
    EXPECT_EQ(request("PATCH", kEntry + "=monitor", R"({"agentUserName":"monitor","agentUserAccessMode":2})"), kDone);
    sim().clearCalls();
    // Even an empty PATCH reads monitor's records before finding it has nothing to set.
    EXPECT_EQ(request("PATCH", kEntry + "=monitor"), kDone);
    // Only the three record reads appear: no lookup and no setter.
    EXPECT_EQ(calls(), (Calls{"data 0", "data 1", "data 2"}));
}

// The GET shows the flag as 2 or 1; any other number would read back changed.
TEST_F(UserTableTest, AccessModesOtherThan1And2AreRefusedWithNothingChanged) {
    const Reply outOfRange =
        error(500, 32, 0, "Agent User Config: LOGGING - JSON parsing: value is out of range! 'Access Mode'; ");
    for (const char* user : {"monitor", "admin"}) {
        // Negative values, zero, numbers just above 2 and numbers past 8 and 16 bits are all
        // refused the same way.
        for (const char* mode : {"-1", "0", "3", "-7", "256", "65536"}) {
            for (const char* method : {"PATCH", "POST"}) {
                sim().clearCalls();
                const std::string body = std::string(R"({"agentUserAccessMode":)") + mode + "}";
                // POST targets a name that does not exist yet, so a refused POST must also leave
                // no new user behind.
                const std::string path = std::string(method) == "POST" ? kEntry + "=hank" : kEntry + "=" + user;
                EXPECT_EQ(request(method, path, body), outOfRange) << method << " " << user << " " << mode;
                // Reads may run, but no lookup, add or setter reaches the daemon for any refused
                // mode.
                EXPECT_EQ(changes(), Calls{}) << method << " " << user << " " << mode;
            }
        }
    }
    // After all refusals, both users keep their starting flags and hank was never created.
    auto lock = sim().lock();
    EXPECT_FALSE(ua().userByName("monitor")->readWrite);
    EXPECT_TRUE(ua().userByName("admin")->readWrite);
    EXPECT_EQ(ua().userByName("hank"), nullptr);
}

TEST_F(UserTableTest, PatchOfAUserThatDoesNotExist) {
    const struct {
        const char* body;
        Reply reply;
        Calls changes;
    } cases[] = {
        {R"({"agentUserPassword":"Gh0st-pw"})",
         error(400, 281, RPC_UA_NO_SUCH_USER, "Agent User Config: Error: No such name. 'User ID by name'; "),
         {"id ghost"}},
        {R"({"agentUserAccessMode":2})",
         error(400, 281, RPC_UA_NO_SUCH_USER, "Agent User Config: Error: No such name. 'User ID by name'; "),
         {"id ghost"}},
        // The lookup made for the list assignment names nothing.
        {R"({"agentUserAuthenticationListName":"default"})",
         error(400, 161, RPC_UA_NO_SUCH_USER, "Agent User Config: Error: Setting value.; "), {"id ghost"}},
        {"{}", kDone, {}},
    };
    // Each body goes to a missing user; only the lookup reaches the daemon, and the empty object
    // causes no call and succeeds.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kEntry + "=ghost", c.body), c.reply) << c.body;
        EXPECT_EQ(changes(), c.changes) << c.body;
    }
    // The refusals are logged, and nothing of the password with them.
    EXPECT_FALSE(stack->syslog.waitFor("No such name").empty());
    for (const auto& line : stack->syslog.lines())
        EXPECT_EQ(line.text.find("Gh0st-pw"), std::string::npos) << line.text;

    // A list the daemon does not hold, for a user it does.
    EXPECT_EQ(request("PATCH", kEntry + "=operator", R"({"agentUserAuthenticationListName":"nolist"})"),
              error(400, 161, RPC_UA_NO_SUCH_LIST, "Agent User Config: Error: Setting value. 'Authentication List Name'; "));
}

TEST_F(UserTableTest, MismatchedNamesWrongTypesAndOverlongMembersAreRefusedBeforeAnyCall) {
    // Names of 17 characters are refused and names of 16 are accepted at the end of the test, so
    // 16 is the longest user name.
    const std::string seventeen(17, 'n');
    const Reply tooLong = error(500, 27, 0, "Agent User Config: LOGGING - JSON parsing: string too long 'User name'; ");
    const Reply mismatch = error(409, 43, 0, "Agent User Config: Different profile name 'agentUserName'; ");
    const Reply notObject = error(500, 21, 0, "Agent User Config: JSON - parsing error; ");
    const Exchange cases[] = {
        {"PATCH", kEntry + "=monitor", R"({"agentUserName":"operator","agentUserAccessMode":2})", mismatch},
        {"POST", kEntry + "=hank", R"({"agentUserName":"ivan"})", mismatch},
        {"PATCH", kEntry + "=monitor", R"([{"agentUserName":"admin","agentUserAccessMode":1}])", mismatch},
        {"DELETE", kEntry + "=monitor", R"({"agentUserName":"operator"})", mismatch},
        {"POST", kUsers, R"({"agentUserName":")" + seventeen + "\"}", tooLong},
        {"POST", kEntry + "=" + seventeen, "", tooLong},
        {"PATCH", kEntry + "=" + seventeen, R"({"agentUserAccessMode":2})", tooLong},
        {"DELETE", kEntry + "=" + seventeen, "", tooLong},
        {"PATCH", kEntry + "=monitor", R"({"agentUserPassword":")" + std::string(33, 'p') + "\"}",
         error(500, 27, 0, "Agent User Config: LOGGING - JSON parsing: string too long 'Password'; ")},
        {"PATCH", kEntry + "=monitor", R"({"agentUserAuthenticationListName":")" + std::string(16, 'l') + "\"}",
         error(500, 27, 0, "Agent User Config: LOGGING - JSON parsing: string too long 'Authentication List Name'; ")},
        {"PATCH", kEntry + "=monitor", R"({"agentUserAccessMode":"2"})",
         error(500, 24, 0, "Agent User Config: LOGGING - JSON parsing: invalid data type (long) in 'Access Mode'; ")},
        {"POST", kEntry + "=hank", R"({"agentUserPassword":1234})",
         error(500, 22, 0, "Agent User Config: LOGGING - JSON parsing: invalid data type (String) in 'Password'; ")},
        {"POST", kEntry + "=hank", "\"hank\"", notObject},
        {"POST", kEntry + "=hank", "[7]", notObject},
        {"DELETE", kUsers, "[7]", notObject},
        {"DELETE", kUsers, "{", notObject},
        // An array is checked whole before its first element is applied.
        {"POST", kUsers, R"([{"agentUserName":"u7"},7])", notObject},
        {"POST", kUsers, R"([{"agentUserName":"u7"},{"agentUserName":")" + seventeen + R"("}])", tooLong},
        {"POST", kUsers, R"([{"agentUserName":"u7"},{"agentUserAccessMode":2}])",
         error(404, 41, 0, "Agent User Config: Missing profile name 'agentUserName'; ")},
        {"PATCH", kEntry + "=monitor", R"([{"agentUserAccessMode":2},{"agentUserName":"admin"}])", mismatch},
        {"PATCH", kEntry + "=monitor", R"([{"agentUserAccessMode":2},{"agentUserPassword":1234}])",
         error(500, 22, 0, "Agent User Config: LOGGING - JSON parsing: invalid data type (String) in 'Password'; ")},
        {"DELETE", kUsers, R"([{"agentUserName":"operator"},7])", notObject},
        {"DELETE", kEntry + "=operator", R"([{"agentUserName":"operator"},{"agentUserName":"monitor"}])", mismatch},
    };
    // Every case must be refused before any lookup, add, setter or delete reaches the daemon,
    // including the arrays whose early elements are valid.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(changes(), Calls{}) << c.method << " " << c.path << " " << c.body;
    }
    // Sixteen characters are a name the daemon can hold.
    EXPECT_EQ(request("POST", kEntry + "=" + std::string(16, 'n')), kDone);
}

TEST_F(UserTableTest, DeleteByKeyByBodyAndByArray) {
    EXPECT_EQ(request("DELETE", kEntry + "=monitor"), kDone);
    // The delete uses the id the lookup returned for monitor, 3.
    EXPECT_EQ(calls(), (Calls{"id monitor", "delete 3"}));
    // A body without the name deletes the URL's user.
    {
        auto lock = sim().lock();
        // x3 is given id 22 so the delete below can be told apart from the name.
        putUser(22, "x3");
    }
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", kEntry + "=x3", R"({"agentUserAccessMode":1})"), kDone);
    EXPECT_EQ(calls(), (Calls{"id x3", "delete 22"}));
    // A password in a DELETE body does not stop the delete; only the name is used.
    EXPECT_EQ(request("DELETE", kUsers, R"({"agentUserName":"operator","agentUserPassword":"ignored"})"), kDone);
    // The internal user is deleted like any other.
    const std::string internal = hxBll::userAccounting::internal_ZRT_user;
    EXPECT_EQ(request("DELETE", kEntry + "=" + internal, R"({"agentUserName":")" + internal + "\"}"), kDone);
    {
        auto lock = sim().lock();
        // Four users were deleted (monitor, x3, operator and the internal user) from the four
        // default users plus x3, leaving admin alone: 5 - 4 = 1.
        EXPECT_EQ(ua().users.size(), 1u);
        putUser(20, "x1");
        putUser(21, "x2");
    }
    // An element without a name refuses the whole array before any user is deleted.
    sim().clearCalls();
    // The element without a name is found before anything is applied, so the array's first user is
    // not even looked up.
    EXPECT_EQ(request("DELETE", kUsers, R"([{"agentUserName":"x1"},{},{"agentUserName":"x2"}])"),
              error(404, 41, 0, "Agent User Config: Missing profile name 'agentUserName'; "));
    EXPECT_EQ(calls(), Calls{});
    // The daemon's refusal ends the array there; the users before it stay deleted.
    EXPECT_EQ(request("DELETE", kUsers, R"([{"agentUserName":"x1"},{"agentUserName":"nobody"},{"agentUserName":"x2"}])"),
              error(400, 281, RPC_UA_NO_SUCH_USER, "Agent User Config: Error: No such name. 'User ID by name'; "));
    // x1 (id 20) is deleted, the lookup of nobody fails, and x2 is never looked up.
    EXPECT_EQ(calls(), (Calls{"id x1", "delete 20", "id nobody"}));

    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } refused[] = {
        {kEntry + "=nobody", "",
         error(400, 281, RPC_UA_NO_SUCH_USER, "Agent User Config: Error: No such name. 'User ID by name'; ")},
        {kUsers, "", error(404, 41, 0, "Agent User Config: Missing profile name 'agentUserName'; ")},
        {kEntry + "=x2/agentUserPassword", "", error(501, 12, 0, "Agent User Config: HTTP method not supported 'agentUserPassword'; ")},
        {kEntry + "=x2//agentUserPassword", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kEntry + "=x2//", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kEntry + "=x2/_x", "", error(501, 12, 0, "Agent User Config: HTTP method not supported '_x'; ")},
        {kEntry + "/_x", R"({"agentUserName":"x2"})", error(501, 12, 0, "Agent User Config: HTTP method not supported '_x'; ")},
        // The table reads its entries flat or as an array, never under the entry's name.
        {kEntry + "=x2", R"({"agentUserConfigEntry":{"agentUserName":"x2"}})",
         error(500, 21, 0, "Agent User Config: JSON - parsing error 'agentUserConfigEntry'; ")},
        {kUsers, R"({"agentUserConfigEntry":[{"agentUserName":"x2"}]})",
         error(500, 21, 0, "Agent User Config: JSON - parsing error 'agentUserConfigEntry'; ")},
    };
    // Each path and body is refused: unknown names, no key, nodes below the entry that take no
    // DELETE, empty path segments, and bodies that wrap the entry under its own name.
    for (const auto& c : refused) EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path;
    // The hook replaces the daemon's delete result with RPC_UA_IN_USE, so the refusal happens
    // after a successful lookup.
    sim().refuseReply<rpcUaResult>(USERACCOUNTING_PROG, RPC_UA_DELETE_USER, [](rpcUaResult& r) {
        r = RPC_UA_IN_USE;
        return true;
    });
    // The refusal text still names the lookup, even though it was the delete call that failed.
    EXPECT_EQ(request("DELETE", kEntry + "=x2"),
              error(400, 283, RPC_UA_IN_USE, "Agent User Config: Error: Cannot delete. 'User ID by name'; "));
    EXPECT_EQ(request("GET", kEntry + "=x2/agentUserName").status, 200);  // still there
}

// Without leaving the login cache, a changed password, access mode or deleted user would keep
// its old session for up to two minutes.
TEST_F(UserTableTest, ChangesOfAUserTakeEffectOnItsLoginAtOnce) {
    {
        auto lock = sim().lock();
        // carol is read-write with a known password and id 30, so her own session can read and
        // write before the changes.
        putUser(30, "carol", "c4rol-old", true);
    }
    // Both cookies are made before anything changes; only the one matching the daemon's current
    // password may be accepted.
    const std::string oldCookie = sessionCookie("carol", "c4rol-old");
    const std::string newCookie = sessionCookie("carol", "c4rol-new");
    EXPECT_EQ(request("GET", kEntry + "=carol", "", route().as(oldCookie)).status, 200);

    EXPECT_EQ(request("PATCH", kEntry + "=carol", R"({"agentUserPassword":"c4rol-new"})"), kDone);
    // The old password is refused on the very next request after the PATCH.
    EXPECT_EQ(request("GET", kEntry + "=carol", "", route().as(oldCookie)).status, 403);
    EXPECT_EQ(request("GET", kEntry + "=carol", "", route().as(newCookie)).status, 200);

    // Read-only now: its next write is refused.
    EXPECT_EQ(request("PATCH", kEntry + "=carol", R"({"agentUserAccessMode":1})"), kDone);
    // After the mode becomes 1, carol's own write is refused with 403 at once.
    EXPECT_EQ(request("PATCH", kEntry + "=carol", R"({"agentUserAccessMode":2})", route().as(newCookie)).status, 403);

    EXPECT_EQ(request("DELETE", kEntry + "=carol"), kDone);
    // Once carol is deleted, even the cookie with her current password is refused.
    EXPECT_EQ(request("GET", kEntry + "=carol", "", route().as(newCookie)).status, 403);
}

// ---- the default authentication list --------------------------------------------------------

class AuthenticationGroupTest : public UaTest {};

TEST_F(AuthenticationGroupTest, ShowsTheDefaultsRecordsListReadOncePerToken) {
    // The group shows only the default list, taken from the defaults record.
    const Reply whole = group(R"("agentUserConfigDefaultAuthenticationList":"default")");
    EXPECT_EQ(get(kGroup), whole);
    // The group is read from the daemon's record at index -1, once per plain GET.
    EXPECT_EQ(calls(), (Calls{"data -1"}));
    EXPECT_EQ(get(kGroup + "/agentUserConfigDefaultAuthenticationList"), whole);
    // A path naming a node the group does not show answers an empty group, not an error.
    EXPECT_EQ(get(kGroup + "/agentUserName"), group(""));
    EXPECT_EQ(get(kGroup + "/agentUserConfigDefaultAuthenticationList/x"), group(""));

    sim().clearCalls();
    EXPECT_EQ(get(kGroup + "?fields=agentUserConfigDefaultAuthenticationList"), whole);
    // The fields query makes two reads of the defaults record where the plain GET makes one.
    EXPECT_EQ(calls(), (Calls{"data -1", "data -1"}));
    sim().clearCalls();
    EXPECT_EQ(get(kGroup + "?select=agentUserConfigDefaultAuthenticationList"),
              error(500, 13, 0, "Agent Authentication Group: Invalid HTTP URL query filter; "));
    // The select query is refused before the defaults are read.
    EXPECT_EQ(calls(), Calls{});

    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA,
                                       [](rpcUaUserDataResult& r) { r.code = RPC_UA_ERROR; });
    // A refused read fails the group GET with the module's read error.
    EXPECT_EQ(get(kGroup), error(500, 160, RPC_UA_ERROR, "BLL User Accounting: Error: Getting value. 'User Data'; "));
}

TEST_F(AuthenticationGroupTest, PatchReadsTheDefaultsThenSetsTheList) {
    EXPECT_EQ(request("PATCH", kGroup, R"({"agentUserConfigDefaultAuthenticationList":"radiusFirst"})"), kDone);
    // The defaults are read first, then the new default list is set by name.
    EXPECT_EQ(calls(), (Calls{"data -1", "default radiusFirst"}));
    // The next GET shows the list that was set.
    EXPECT_EQ(get(kGroup), group(R"("agentUserConfigDefaultAuthenticationList":"radiusFirst")"));

    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {R"({"agentUserConfigDefaultAuthenticationList":"nolist"})",
         error(400, 161, RPC_UA_NO_SUCH_LIST, "Agent Authentication Group: Error: Setting value. 'Default APL'; "),
         {"data -1", "default nolist"}},
        {R"({"agentUserConfigDefaultAuthenticationList":7})",
         error(500, 22, 0,
               "Agent Authentication Group: LOGGING - JSON parsing: invalid data type (String) in 'Default "
               "Authentication List'; "),
         {"data -1"}},
        {R"({"agentUserConfigDefaultAuthenticationList":")" + std::string(16, 'd') + "\"}",
         error(500, 27, 0,
               "Agent Authentication Group: LOGGING - JSON parsing: string too long 'Default Authentication List'; "),
         {"data -1"}},
        {"[1]", error(500, 21, 0, "Agent Authentication Group: JSON - parsing error; "), {"data -1"}},
        {"{", error(500, 21, 0, "Agent Authentication Group: JSON - parsing error; "), {"data -1"}},
        {"{}", kDone, {"data -1"}},
        // No body: nothing read, nothing set.
        {"", kDone, {}},
    };
    // Every case with a body reads the defaults first, whether or not the body is then refused;
    // sixteen characters are already too long for a list name, and an empty object sets nothing.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kGroup, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }

    // The defaults are read before the body is parsed: a refused read wins over bad JSON.
    sim().onReply<rpcUaUserDataResult>(USERACCOUNTING_PROG, RPC_UA_GET_USER_DATA,
                                       [](rpcUaUserDataResult& r) { r.code = RPC_UA_ERROR; });
    // With the read failing, even a broken body gets the read error, which shows the read comes
    // before parsing.
    EXPECT_EQ(request("PATCH", kGroup, "{"),
              error(500, 160, RPC_UA_ERROR, "BLL User Accounting: Error: Getting value. 'User Data'; "));
    // The group takes only GET and PATCH; other methods are refused whatever the body.
    for (const char* method : {"POST", "DELETE"})
        EXPECT_EQ(request(method, kGroup, "{}"),
                  error(501, 12, 0, "Agent Authentication Group: HTTP method not supported; "))
            << method;
}

// ---- the authentication lists ---------------------------------------------------------------

class AuthenticationListTest : public UaTest {
protected:
    // Puts a list with the daemon's method codes under the lock; putting the same name again
    // replaces it, as the repeated seeding of "shown" below relies on.
    static void seedList(const std::string& name, int m1, int m2, int m3) {
        auto lock = sim().lock();
        nodesim::AuthList a{name, {m1, m2, m3}};
        ua().authLists.put(a);
    }
};

TEST_F(AuthenticationListTest, MethodCodesTranslateBothWays) {
    // The daemon's codes and the MIB's numbers; method 1 takes no "no method" from a body.
    const struct {
        int codes[3];
        int shown[3];
    } cases[] = {
        {{1, 0, 0}, {1, 1, 1}}, {{2, 1, 2}, {2, 2, 3}}, {{4, 3, 4}, {3, 5, 4}},
        {{3, 4, 3}, {4, 4, 5}}, {{0, 2, 1}, {0, 3, 2}},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.codes[0]) + std::to_string(c.codes[1]) + std::to_string(c.codes[2]);
        seedList("shown", c.codes[0], c.codes[1], c.codes[2]);
        EXPECT_EQ(get(kList + "=shown"), lists({list("shown", c.shown[0], c.shown[1], c.shown[2])})) << label;
        // A shown 0 in method 1 can only come from the daemon; a body may not send it, so that
        // case is read but not posted.
        if (c.shown[0] == 0) continue;
        sim().clearCalls();
        // Posting the shown numbers to a new list must produce the original codes; for the case
        // labelled 212 the body sends 2, 2, 3 and the create carries 2 1 2.
        EXPECT_EQ(request("POST", kList + "=sent" + label,
                          R"({"msanAuthenticationListMethod1":)" + std::to_string(c.shown[0]) +
                              R"(,"msanAuthenticationListMethod2":)" + std::to_string(c.shown[1]) +
                              R"(,"msanAuthenticationListMethod3":)" + std::to_string(c.shown[2]) + "}"),
                  kDone)
            << label;
        EXPECT_EQ(changes(), (Calls{"create sent" + label + " " + std::to_string(c.codes[0]) + " " +
                                    std::to_string(c.codes[1]) + " " + std::to_string(c.codes[2])}))
            << label;
    }

    // A code the table does not know fails the whole read, naming its method.
    seedList("odd", 1, 0, 9);
    // Method 3 of "odd" holds 9, which maps to no number, so the walk of the whole table fails; a
    // read by another list's key still succeeds because only the matching list is converted.
    EXPECT_EQ(get(kLists), error(500, 20, 0, "Port: JSON - creating error 'Method 3'; "));
    EXPECT_EQ(get(kList + "=radiusFirst"), lists({list("radiusFirst", 2, 2, 1)}));
}

TEST_F(AuthenticationListTest, ReadsTheListsByTheDaemonsCursor) {
    const std::string kDefault = list("default", 1, 1, 1);
    const std::string kRadius = list("radiusFirst", 2, 2, 1);
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kLists, lists({kDefault, kRadius})},
        {kList + "=radiusFirst", lists({kRadius})},
        {kList + "=nolist", lists({})},
        {kList + "=default/msanAuthenticationListMethod1", lists({R"({"msanAuthenticationListMethod1":1})"})},
        {kLists + "?fields=msanAuthenticationListName", lists({R"({"msanAuthenticationListName":"default"})",
                                                                R"({"msanAuthenticationListName":"radiusFirst"})"})},
        {kLists + "?select=x", error(500, 13, 0, "Port: Invalid HTTP URL query filter; ")},
        {kList + "=nolist?select=x", lists({})},
        {kLists + "/msanAuthenticationListRow", error(400, 14, 0, "msanAuthenticationListTable: URL has invalid file path; ")},
    };
    // Each path is read with a fresh GET; the select query is refused for the whole table but not
    // when the key matches no list.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    sim().clearCalls();
    EXPECT_EQ(get(kLists).status, 200);
    // The walk starts from an empty name and asks for the next list after each name returned; the
    // third call returns no list and ends the walk, so two lists take three calls.
    EXPECT_EQ(calls(), (Calls{"next ", "next default", "next radiusFirst"}));

    // A daemon that never ends the walk: 5000 lists are read.
    sim().onReply<rpcUaAplResult>(USERACCOUNTING_PROG, RPC_UA_GET_NEXT_APL, [](rpcUaAplResult& r) {
        // Every answer succeeds with the same name "loop", method 1 RPC_UA_METHOD_LOCAL and no
        // second or third method, so the walk never reaches its end.
        r.code = RPC_UA_OK;
        std::snprintf(r.aplName, sizeof r.aplName, "loop");
        r.methods[0] = RPC_UA_METHOD_LOCAL;
        r.methods[1] = r.methods[2] = RPC_UA_METHOD_NONE;
    });
    sim().clearCalls();
    EXPECT_EQ(get(kLists + "?fields=msanAuthenticationListMethod1"),
              lists(std::vector<std::string>(5000, R"({"msanAuthenticationListMethod1":1})")));
    EXPECT_EQ(count(calls(), "next "), 5000u);
}

TEST_F(AuthenticationListTest, PostAndPatchSendTheListWithTheMethodsItKeeps) {
    // A new list takes no method where the body gives none.
    EXPECT_EQ(request("POST", kList + "=fresh", R"({"msanAuthenticationListMethod1":3})"), kDone);
    // The module walks every list to find whether fresh exists, then creates it; method 1 of 3
    // goes out as code 4, and the missing methods as 0.
    EXPECT_EQ(calls(), (Calls{"next ", "next default", "next radiusFirst", "create fresh 4 0 0"}));
    // Codes 4, 0, 0 read back as 3, 1, 1.
    EXPECT_EQ(get(kList + "=fresh"), lists({list("fresh", 3, 1, 1)}));

    // An existing list keeps the methods the body leaves out, by PATCH and by POST.
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kList + "=radiusFirst", R"({"msanAuthenticationListMethod3":3})"), kDone);
    // radiusFirst holds codes 2, 1, 0 (shown 2, 2, 1); only method 3 changes, 3 becoming code 2,
    // so the list is sent as 2 1 2.
    EXPECT_EQ(changes(), (Calls{"create radiusFirst 2 1 2"}));
    sim().clearCalls();
    EXPECT_EQ(request("POST", kList + "=radiusFirst", R"({"msanAuthenticationListMethod1":1})"), kDone);
    // POST on an existing list behaves like PATCH: method 1 of 1 becomes code 1, and the others
    // keep their codes.
    EXPECT_EQ(changes(), (Calls{"create radiusFirst 1 1 2"}));
    EXPECT_EQ(get(kList + "=radiusFirst"), lists({list("radiusFirst", 1, 2, 3)}));

    // The body may name the URL's list, or name it where the URL does not.
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kList + "=fresh",
                      R"({"msanAuthenticationListName":"fresh","msanAuthenticationListMethod2":2})"),
              kDone);
    EXPECT_EQ(request("PATCH", kLists, R"({"msanAuthenticationListName":"fresh","msanAuthenticationListMethod3":5})"),
              kDone);
    // Method 2 of 2 goes out as code 1 and method 3 of 5 as code 3, each time keeping the other
    // methods fresh already had.
    EXPECT_EQ(changes(), (Calls{"create fresh 4 1 0", "create fresh 4 1 3"}));

    // Nothing to send: no call at all.
    for (const char* body : {"", "{}", R"({"msanAuthenticationListName":"fresh"})"})
        for (const char* method : {"POST", "PATCH"}) {
            sim().clearCalls();
            // Bodies that change no method send nothing, and since no call at all is made, not
            // even the walk runs.
            EXPECT_EQ(request(method, kList + "=fresh", body), kDone) << method << body;
            EXPECT_EQ(calls(), Calls{}) << method << body;
        }

    // The daemon refuses a new list without a first method.
    EXPECT_EQ(request("POST", kList + "=second", R"({"msanAuthenticationListMethod2":2})"),
              error(400, 284, RPC_UA_INVALID, "Port: Error: Cannot create. 'Authentication List'; "));
}

TEST_F(AuthenticationListTest, RefusalsBeforeAnyCallAndDeletes) {
    const std::string sixteen(16, 'k');
    const Reply tooLong = error(500, 27, 0, "Port: LOGGING - JSON parsing: string too long 'Authentication List'; ");
    const Exchange refused[] = {
        {"POST", kList + "=l1", R"({"msanAuthenticationListMethod1":5})",
         error(500, 21, 0, "Port: JSON - parsing error 'Method 1'; ")},
        {"POST", kList + "=l1", R"({"msanAuthenticationListMethod1":0})",
         error(500, 21, 0, "Port: JSON - parsing error 'Method 1'; ")},
        {"PATCH", kList + "=default", R"({"msanAuthenticationListMethod2":6})",
         error(500, 21, 0, "Port: JSON - parsing error 'Method 2'; ")},
        {"PATCH", kList + "=default", R"({"msanAuthenticationListMethod3":0})",
         error(500, 21, 0, "Port: JSON - parsing error 'Method 3'; ")},
        {"POST", kList + "=l1", R"({"msanAuthenticationListMethod1":"1"})",
         error(500, 24, 0, "Port: LOGGING - JSON parsing: invalid data type (long) in 'Method 1'; ")},
        {"POST", kList + "=l1", "[{}]", error(500, 21, 0, "Port: JSON - parsing error; ")},
        // The table takes no arrays: one is refused whole, its valid element with it.
        {"POST", kLists, R"([{"msanAuthenticationListName":"l9","msanAuthenticationListMethod1":1},7])",
         error(500, 21, 0, "Port: JSON - parsing error; ")},
        {"POST", kList + "=l1", R"({"msanAuthenticationListName":"l2","msanAuthenticationListMethod1":1})",
         error(409, 43, 0, "Port: Different profile name 'msanAuthenticationListName'; ")},
        {"POST", kLists, R"({"msanAuthenticationListMethod1":1})",
         error(404, 41, 0, "Port: Missing profile name 'msanAuthenticationListName'; ")},
        {"POST", kList + "=" + sixteen, R"({"msanAuthenticationListMethod1":1})", tooLong},
        {"PATCH", kList + "=" + sixteen, "", tooLong},
        {"DELETE", kList + "=" + sixteen, "", tooLong},
        // A DELETE body names no other list than the URL's, and none without a key.
        {"DELETE", kLists, R"({"msanAuthenticationListName":"radiusFirst"})",
         error(500, 21, 0, "Port: JSON - parsing error 'msanAuthenticationListEntry'; ")},
        {"DELETE", kLists, "", error(400, 280, 0, "Port: Error: Missing filter name.; ")},
        {"DELETE", kList + "=radiusFirst", R"({"msanAuthenticationListName":"default"})",
         error(409, 43, 0, "Port: Different profile name 'msanAuthenticationListName'; ")},
        {"DELETE", kList + "=radiusFirst", R"({"msanAuthenticationListName":1})",
         error(500, 22, 0, "Port: LOGGING - JSON parsing: invalid data type (String) in 'Authentication List'; ")},
        {"DELETE", kList + "=radiusFirst", "{", error(500, 21, 0, "Port: JSON - parsing error; ")},
        // Below the list, as the URL writes it, and a node name written with something before it.
        {"DELETE", kList + "=radiusFirst//msanAuthenticationListMethod1", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {"DELETE", kList + "=radiusFirst//", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {"DELETE", kList + "=radiusFirst/_x", "", error(501, 12, 0, "Port: HTTP method not supported '_x'; ")},
        {"DELETE", kList + "/_x", R"({"msanAuthenticationListName":"radiusFirst"})",
         error(501, 12, 0, "Port: HTTP method not supported '_x'; ")},
        {"DELETE", kLists + "/_msanAuthenticationListEntry=radiusFirst", "",
         error(400, 14, 0, "msanAuthenticationListTable: URL has invalid file path; ")},
        {"PATCH", kLists + "/_msanAuthenticationListEntry=radiusFirst", R"({"msanAuthenticationListMethod1":1})",
         error(400, 14, 0, "msanAuthenticationListTable: URL has invalid file path; ")},
    };
    // Every case is refused before any call, the list walk included.
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.method << " " << c.path << " " << c.body;
    }

    // Fifteen characters make a list that DELETE finds again by the same key.
    const std::string fifteen(15, 'k');
    // Fifteen characters are accepted, so fifteen is the longest list name, one shorter than the
    // longest user name.
    EXPECT_EQ(request("POST", kList + "=" + fifteen, R"({"msanAuthenticationListMethod1":1})"), kDone);
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", kList + "=" + fifteen, R"({"msanAuthenticationListName":")" + fifteen + "\"}"), kDone);
    // The DELETE sends the name straight to the daemon; no walk runs before it.
    EXPECT_EQ(calls(), (Calls{"remove " + fifteen}));
    // The daemon refuses to delete a list in use, and the module reports its result code.
    EXPECT_EQ(request("DELETE", kList + "=default"),
              error(400, 283, RPC_UA_IN_USE, "Port: Error: Cannot delete. 'Authentication List'; "));
    // An unknown name is refused by the daemon, not found beforehand, since a delete makes no
    // walk.
    EXPECT_EQ(request("DELETE", kList + "=nolist"),
              error(400, 283, RPC_UA_NO_SUCH_LIST, "Port: Error: Cannot delete. 'Authentication List'; "));
    // After the refusals the table still holds the two starting lists, and the fifteen-character
    // list is gone.
    EXPECT_EQ(get(kLists), lists({list("default", 1, 1, 1), list("radiusFirst", 2, 2, 1)}));
}

}  // namespace
