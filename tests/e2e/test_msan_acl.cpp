// The IP and MAC access list tables of VELMARON-MSAN-BASICCONF-MIB end to end, against the
// stand-in bridge daemon: what each request answers, which bridge calls it made with what,
// and which lists the bridge holds afterwards.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "bridge.h"
#include "http.h"
#include "progs/bridge_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::kDone;
using e2e::ok;
using Calls = std::vector<std::string>;

// Every URL in this file is this module-qualified container plus a table name. The cases then add
// "/entry" and may add "=key", "/leaf" or a "?query".
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kIp = kBasic + "aclTable";
const std::string kIpEntry = kIp + "/aclEntry";
const std::string kMac = kBasic + "aclMacTable";
const std::string kMacEntry = kMac + "/aclMacEntry";

// Builds the expected reply for one of this module's tables from entry JSON texts through
// e2e::mibTable. An empty vector is the reply for a table with no rows to show.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", name, entry, entries);
}
// ipLists and macLists fix the table and entry names, so each case lists only its rows.
Reply ipLists(const std::vector<std::string>& entries) { return table("aclTable", "aclEntry", entries); }
Reply macLists(const std::vector<std::string>& entries) { return table("aclMacTable", "aclMacEntry", entries); }
// One IP row with its leaves in GET order, index then usage: ip(7, 2) is
// {"aclIndex":7,"aclUsage":2}.
std::string ip(int index, int usage) {
    return R"({"aclIndex":)" + std::to_string(index) + R"(,"aclUsage":)" + std::to_string(usage) + "}";
}
// One MAC row with the name quoted as a JSON string: mac("lab", 2) is
// {"aclMacName":"lab","aclMacUsage":2}.
std::string mac(const std::string& name, int usage) {
    return R"({"aclMacName":")" + name + R"(","aclMacUsage":)" + std::to_string(usage) + "}";
}

// The bridge's lists of every test, in creation order: the two types mixed, some applied.
const std::vector<nodesim::Acl> kSeed = {
    {"7", BRIDGE_ACL_TYPE_IP_1_99, false},      {"office-1", BRIDGE_ACL_TYPE_MAC, true},
    {"150", BRIDGE_ACL_TYPE_IP_100_199, true},  {"lab", BRIDGE_ACL_TYPE_MAC, false},
    {"250", BRIDGE_ACL_TYPE_IP_200_299, false}, {"12", BRIDGE_ACL_TYPE_IP_1_99, false},
};
// The IP rows the seed gives, in seed order with the MAC lists left out. Usage is 1 for the
// applied list 150 and 2 for the unapplied lists 7, 250 and 12.
const std::vector<std::string> kAllIp = {ip(7, 2), ip(150, 1), ip(250, 2), ip(12, 2)};
// A whole-table read makes one all-lists call, then one usage call per IP list in the same order.
// The MAC lists office-1 and lab get no usage call from the IP table.
const Calls kAllIpCalls = {"all", "applied 7", "applied 150", "applied 250", "applied 12"};

class AclTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Every test starts from the same bridge. sim() is reset and seeded while its lock is held.
    // Then reply overrides and recorded calls from earlier tests are dropped, so calls() sees only
    // this test's requests.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            bridge().acls = kSeed;
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // The bridge's state kept by sim(). Code that reads or writes its acls takes sim().lock()
    // first, as SetUp and held() do.
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }

    // The bridge's access list calls, in order, with their arguments.
    static Calls calls() {
        // Each recorded call becomes one text, so a whole sequence compares with one EXPECT_EQ.
        // Each argument is decoded with the XDR routine of that procedure's argument type.
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) {
            switch (c.procedure) {
            case RPC_ACL_GET_ACL_ALL:
                out.push_back("all");
                break;
            case RPC_ACL_IS_APPLIED_ON_INTF:
                // The usage and delete procedures take a single string, which is decoded as a
                // char* and copied into the text, e.g. "applied 150".
                out.push_back("applied " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)));
                break;
            case RPC_ACL_CREATE: {
                // A creation carries the name in arg1 and the type in arg2, so POSTing list 99
                // records "create 99 1".
                auto a = c.decode<rpc_acl_create_1_argument>((xdrproc_t)xdr_rpc_acl_create_1_argument);
                out.push_back("create " + std::string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_ACL_DELETE:
                out.push_back("delete " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)));
                break;
            default:
                // Any other procedure is still recorded by its number, so a call the tables should
                // not make shows as a mismatch instead of being skipped.
                out.push_back("procedure " + std::to_string(c.procedure));
            }
        }
        return out;
    }
    // The bridge's lists now, as "name type".
    static std::vector<std::string> held() {
        // The lock keeps the vector from being read while the bridge program changes it.
        auto lock = sim().lock();
        std::vector<std::string> out;
        // One "name type" text per list, in the bridge's order, e.g. "99 1" after list 99 is
        // created with type 1.
        for (const auto& acl : bridge().acls) out.push_back(acl.name + " " + std::to_string(acl.type));
        return out;
    }
    // The seed's lists, as held() shows them, without those named.
    static std::vector<std::string> seededWithout(const std::vector<std::string>& gone) {
        // Built in kSeed order, so comparing it with held() also checks that deletions leave the
        // remaining lists in creation order. seededWithout({}) is the untouched seed.
        std::vector<std::string> out;
        for (const auto& acl : kSeed) {
            bool deleted = false;
            // A seed name counts as deleted if any entry of gone equals it. Names in gone that the
            // seed lacks change nothing.
            for (const auto& g : gone) deleted = deleted || g == acl.name;
            if (!deleted) out.push_back(acl.name + " " + std::to_string(acl.type));
        }
        return out;
    }
};

// One GET case: the URL after the RESTCONF root, the expected reply, and the bridge calls the
// request must make, in order.
struct Case {
    std::string path;
    Reply reply;
    Calls calls;
};

TEST_F(AclTest, GetShowsOnlyTheTablesTypeInTheBridgesOrderWithOneUsageCallPerListShown) {
    // The same refusal answers a bad query on any IP URL. It comes only once a list has been found
    // to show, so it follows that list's usage call.
    const Reply badQuery = error(500, 13, 0, "ACL: Invalid HTTP URL query filter; ");
    const std::vector<Case> cases = {
        {kIp, ipLists(kAllIp), kAllIpCalls},
        {kIp + "/", ipLists(kAllIp), kAllIpCalls},
        {kIpEntry, ipLists(kAllIp), kAllIpCalls},
        {kIpEntry + "=150", ipLists({ip(150, 1)}), {"all", "applied 150"}},
        // The usage is asked whether it is shown or not.
        {kIpEntry + "=7/aclUsage", ipLists({R"({"aclUsage":2})"}), {"all", "applied 7"}},
        {kIpEntry + "=12/aclIndex", ipLists({R"({"aclIndex":12})"}), {"all", "applied 12"}},
        {kIpEntry + "=7/aclName", ipLists({"{}"}), {"all", "applied 7"}},
        // A number no list has, and a MAC list's name: no list of this table.
        {kIpEntry + "=99", ipLists({}), {"all"}},
        {kIpEntry + "=office-1", ipLists({}), {"all"}},
        {kIp + "?fields=aclUsage;aclIndex",
         ipLists({R"({"aclUsage":2,"aclIndex":7})", R"({"aclUsage":1,"aclIndex":150})", R"({"aclUsage":2,"aclIndex":250})",
                  R"({"aclUsage":2,"aclIndex":12})"}),
         kAllIpCalls},
        {kIpEntry + "=150?fields=aclUsage,aclIndex", ipLists({R"({"aclUsage":1,"aclIndex":150})"}), {"all", "applied 150"}},
        {kIpEntry + "=250?fields", ipLists({ip(250, 2)}), {"all", "applied 250"}},
        // The first token is checked for each list shown: after the first list's usage call.
        {kIp + "?select=aclIndex", badQuery, {"all", "applied 7"}},
        {kIpEntry + "=99?select=aclIndex", ipLists({}), {"all"}},
        {kIp + "/aclRow", error(400, 14, 0, "aclTable: URL has invalid file path; "), {}},

        {kMac, macLists({mac("office-1", 1), mac("lab", 2)}), {"all", "applied office-1", "applied lab"}},
        {kMacEntry + "=lab", macLists({mac("lab", 2)}), {"all", "applied lab"}},
        {kMacEntry + "=office%2D1/aclMacName", macLists({R"({"aclMacName":"office-1"})"}), {"all", "applied office-1"}},
        {kMacEntry + "=7", macLists({}), {"all"}},
        {kMac + "?fields=aclMacUsage;aclMacName",
         macLists({R"({"aclMacUsage":1,"aclMacName":"office-1"})", R"({"aclMacUsage":2,"aclMacName":"lab"})"}),
         {"all", "applied office-1", "applied lab"}},
        {kMac + "?select=aclMacName", error(500, 13, 0, "ACL MAC: Invalid HTTP URL query filter; "),
         {"all", "applied office-1"}},
        {kMac + "/aclEntry", error(400, 14, 0, "aclMacTable: URL has invalid file path; "), {}},
    };
    // Calls are cleared per case so each comparison holds only that request's calls. The path is
    // streamed into each failure to name the case.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // Without lists a bad first token shows nothing to refuse; a list's name is read only up to
    // the 16 characters of the bridge's field.
    {
        auto lock = sim().lock();
        // With every list removed, the bad ?select query has no row to be checked against, so both
        // tables answer empty instead of refusing.
        bridge().acls = std::vector<nodesim::Acl>{};
    }
    EXPECT_EQ(get(kIp + "?select=aclIndex"), ipLists({}));
    EXPECT_EQ(get(kMac + "?select=aclMacName"), macLists({}));
    {
        // A name that fills the bridge's field, without a terminator.
        auto lock = sim().lock();
        // This writes the 16-character name straight into the bridge's lists. The last test shows
        // that creation through the bridge refuses a name of that length.
        bridge().acls.put(nodesim::Acl{std::string(16, 'm'), BRIDGE_ACL_TYPE_MAC, false});
    }
    // Every returned entry's restName is overwritten with other text. If the name were read past
    // its 16 characters, that text would appear in the reply; the expected row carries just the
    // sixteen 'm's.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL, [](rpcResultAclInfoList& r) {
        for (u_int i = 0; i < r.acls.acls_len; ++i) std::strcpy(r.acls.acls_val[i].restName, "next-field");
    });
    // Usage 2, because the list was put in unapplied.
    EXPECT_EQ(get(kMac), macLists({mac(std::string(16, 'm'), 2)}));
}

TEST_F(AclTest, RefusedAndUnansweredReadsAreFailuresWithTheBridgesStatus) {
    // Every all-lists reply now reports a kernel error. The override stays until clearFaults.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    // Each table has its own refusal text. The bridge's status travels as the third argument of
    // the expected error.
    const Reply ipRefused = error(400, 182, BRIDGE_ACL_KERNEL_ERROR, "ACL: Error: Getting value.; ");
    const Reply macRefused = error(400, 47, BRIDGE_ACL_KERNEL_ERROR, "ACL MAC: Error getting value; ");
    // GET and DELETE, by key or by body, all start with the all-lists read. Its refusal therefore
    // ends each request after that one call, before any delete call.
    const Exchange refusedRead[] = {
        {"GET", kIp, "", ipRefused},
        {"GET", kIpEntry + "=7", "", ipRefused},
        {"DELETE", kIpEntry + "=7", "", ipRefused},
        {"DELETE", kIp, R"([{"aclIndex":"7"}])", ipRefused},
        {"GET", kMac, "", macRefused},
        {"DELETE", kMacEntry + "=lab", "", macRefused},
    };
    for (const auto& c : refusedRead) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), Calls{"all"}) << c.method << " " << c.path;
    }
    // No refused request removed a list.
    EXPECT_EQ(held(), seededWithout({}));

    // A usage reply with a refusal is no usage.
    sim().clearFaults();
    // The usage call reports a bridge error but sets applied to 1. The expected replies are errors
    // rather than a usage of 1, so applied is not taken from a reply that is not a success.
    sim().onReply<rpcAclAppliedResult>(BRIDGE_PROG, RPC_ACL_IS_APPLIED_ON_INTF, [](rpcAclAppliedResult& r) {
        r.result = BRIDGE_ERROR;
        r.applied = 1;
    });
    EXPECT_EQ(get(kIpEntry + "=150"), error(400, 182, BRIDGE_ERROR, "ACL: Error: Getting value.; "));
    EXPECT_EQ(get(kMac), error(400, 47, BRIDGE_ERROR, "ACL MAC: Error getting value; "));
    sim().clearFaults();

    // A bridge that is down.
    sim().stopProgram(BRIDGE_PROG);
    // Both replies are captured while the program is stopped and compared after it restarts. A
    // POST, which makes no read first, fails the same way as a GET.
    const Reply ipGet = get(kIp);
    const Reply macPost = request("POST", kMacEntry + "=new");
    sim().startProgram(BRIDGE_PROG);
    EXPECT_EQ(ipGet, error(500, 30, 0, "ACL: RPC call not successful; "));
    EXPECT_EQ(macPost, error(500, 30, 0, "ACL MAC: RPC call not successful; "));
    // Once restarted, lab is listed again with its seeded usage, so the failed requests left the
    // bridge unchanged.
    EXPECT_EQ(get(kMacEntry + "=lab"), macLists({mac("lab", 2)}));
}

TEST_F(AclTest, PostCreatesTheUrlsListWithTheTypeOfItsNumberOrAsMac) {
    // The IP key is refused with this reply before any call when it is not a plain number from 1
    // to 299.
    const Reply badType = error(400, 183, 0, "BLL ACL: Error: Invalid ACL type. 'IP ACL Type'; ");
    // Cases are not reseeded between POSTs. Creations accumulate, and the seeded names 7 and lab
    // are refused by the bridge as existing.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kIpEntry + "=99", kDone, {"create 99 1"}},
        {kIpEntry + "=100", kDone, {"create 100 2"}},
        {kIpEntry + "=299", kDone, {"create 299 3"}},
        // Only a number 1 to 299 written plainly; no call for anything else.
        {kIpEntry + "=0", badType, {}},
        {kIpEntry + "=300", badType, {}},
        {kIpEntry + "=5abc", badType, {}},
        {kIpEntry + "=abc", badType, {}},
        {kIpEntry + "=05", badType, {}},
        {kIp, error(400, 184, 0, "ACL: Missing ACL name. 'aclIndex'; "), {}},
        {kIpEntry, error(400, 184, 0, "ACL: Missing ACL name. 'aclIndex'; "), {}},
        // The type wrapper's result is the creation's.
        {kIpEntry + "=7", error(409, 186, BRIDGE_ACL_EXISTS, "BLL ACL: Cannot create. 'IP ACL Type'; ACL exists."),
         {"create 7 1"}},

        {kMacEntry + "=office-2", kDone, {"create office-2 0"}},
        {kMacEntry + "=a.b_c~d", kDone, {"create a.b_c~d 0"}},
        // The whole name goes to the bridge, which judges it.
        {kMacEntry + "=" + std::string(20, 'x'),
         error(409, 186, BRIDGE_ACL_NAME_TOO_LONG, "ACL MAC: Cannot create.; ACL name is too long."),
         {"create " + std::string(20, 'x') + " 0"}},
        {kMacEntry + "=lab", error(409, 186, BRIDGE_ACL_EXISTS, "ACL MAC: Cannot create.; ACL exists."),
         {"create lab 0"}},
        {kMac, error(400, 184, 0, "ACL MAC: Missing ACL name. 'aclMacName'; "), {}},
    };
    // Each POST is checked for its reply and for the exact creation call, or for no call at all.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // The seed, followed by the five lists the cases created, in creation order with their types.
    // The three IP ranges give 99→1, 100→2 and 299→3, MAC lists get 0, and refused POSTs add
    // nothing.
    std::vector<std::string> expected = seededWithout({});
    for (const char* made : {"99 1", "100 2", "299 3", "office-2 0", "a.b_c~d 0"}) expected.push_back(made);
    EXPECT_EQ(held(), expected);

    // No body is read; the new list is listed; PATCH is not served.
    EXPECT_EQ(request("POST", kIpEntry + "=42", "{not json"), kDone);
    // List 42 falls in the 1–99 range and is not applied, so it shows usage 2.
    EXPECT_EQ(get(kIpEntry + "=42"), ipLists({ip(42, 2)}));
    sim().clearCalls();
    // PATCH is refused by both tables, and the empty call list confirms that neither refusal
    // reached the bridge.
    EXPECT_EQ(request("PATCH", kIpEntry + "=7", "{}"), error(501, 12, 0, "ACL: HTTP method not supported; "));
    EXPECT_EQ(request("PATCH", kMacEntry + "=lab", "{}"), error(501, 12, 0, "ACL MAC: HTTP method not supported; "));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(AclTest, DeleteByKeyOrBodyActsOnlyOnListsOfTheTable) {
    // The bridge has no list of that name in this table; the status argument is 0 because the
    // decision is made from the all-lists read.
    const Reply noList = error(409, 187, 0, "ACL: Cannot delete; ACL does not exist.");
    const Reply noMacList = error(409, 187, 0, "ACL MAC: Cannot delete; ACL does not exist.");
    // The bridge's own refusal, used for the applied list 150, passes its status through.
    const Reply assigned = error(409, 187, BRIDGE_ACL_ASSIGNED, "ACL: Cannot delete; ACL assigned.");
    // Each delete first reads all lists, then deletes by name. A body array is worked element by
    // element, each with its own read. [7, {"x":1}, 250] deletes 7 and 250 and skips the keyless
    // element. A bridge refusal (150 assigned) or a name of the other table (office-1) ends the
    // request, and deletions already made stay.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        std::vector<std::string> gone;
    } cases[] = {
        {kIpEntry + "=12", "", kDone, {"all", "delete 12"}, {"12"}},
        // A body may only repeat the URL's key: another list is refused before any call.
        {kIpEntry + "=12", R"({"aclIndex":"7"})", error(409, 43, 0, "ACL: Different profile name 'aclIndex'; "), {},
         {}},
        {kIpEntry + "=12", R"({"aclIndex":"12","aclUsage":1})", kDone, {"all", "delete 12"}, {"12"}},
        {kMacEntry + "=lab", R"({"aclMacName":"office-1"})",
         error(409, 43, 0, "ACL MAC: Different profile name 'aclMacName'; "), {}, {}},
        {kMacEntry + "=lab", "{}", kDone, {"all", "delete lab"}, {"lab"}},
        // The number as the GET shows it, or the name's text; the table reads no entry wrapper.
        {kIpEntry + "=12", R"({"aclIndex":12})", kDone, {"all", "delete 12"}, {"12"}},
        {kIpEntry + "=12", R"({"aclIndex":7})", error(409, 43, 0, "ACL: Different profile name 'aclIndex'; "), {}, {}},
        {kIpEntry + "=12", R"({"aclIndex":-12})",
         error(500, 22, 0, "ACL: LOGGING - JSON parsing: invalid data type (String) in 'aclIndex'; "), {}, {}},
        {kIpEntry + "=12", R"({"aclEntry":{"aclIndex":12}})", error(500, 21, 0, "ACL: JSON - parsing error 'aclEntry'; "),
         {}, {}},
        {kMacEntry + "=lab", R"({"aclMacEntry":[{"aclMacName":"lab"}]})",
         error(500, 21, 0, "ACL MAC: JSON - parsing error 'aclMacEntry'; "), {}, {}},
        {kMacEntry + "=lab", R"({"aclMacName":7})",
         error(500, 22, 0, "ACL MAC: LOGGING - JSON parsing: invalid data type (String) in 'ACL MAC Name'; "), {}, {}},
        {kIp, R"([{"aclIndex":"7"},{"x":1},{"aclIndex":"250"}])", kDone,
         {"all", "delete 7", "all", "delete 250"}, {"7", "250"}},
        {kIp, R"({"aclIndex":"250","aclUsage":1})", kDone, {"all", "delete 250"}, {"250"}},
        {kIp, "[]", kDone, {}, {}},
        // The bridge refuses the second: the first stays deleted, the third is not tried.
        {kIp, R"([{"aclIndex":"7"},{"aclIndex":"150"},{"aclIndex":"250"}])", assigned,
         {"all", "delete 7", "all", "delete 150"}, {"7"}},
        {kIpEntry + "=150", "", assigned, {"all", "delete 150"}, {}},
        // A MAC list, or no list, through the IP table deletes nothing; nor the other way round.
        {kIpEntry + "=lab", "", noList, {"all"}, {}},
        {kIpEntry + "=99", "", noList, {"all"}, {}},
        {kIp, R"([{"aclIndex":"12"},{"aclIndex":"office-1"},{"aclIndex":"250"}])", noList,
         {"all", "delete 12", "all"}, {"12"}},
        {kMacEntry + "=7", "", noMacList, {"all"}, {}},
        {kMac, R"([{"aclMacName":"lab"},{"aclIndex":"7"}])", kDone, {"all", "delete lab"}, {"lab"}},
        {kMac, R"({"aclMacName":"lab"})", kDone, {"all", "delete lab"}, {"lab"}},

        // Refused before any call: the whole body is checked first.
        {kIp, R"({"name":"7"})", error(500, 20, 0, "ACL: JSON - creating error; "), {}, {}},
        {kMac, R"({"aclIndex":"7"})", error(500, 20, 0, "ACL MAC: JSON - creating error; "), {}, {}},
        {kIp, "", error(500, 16, 0, "ACL: HTTP: No data; "), {}, {}},
        {kIp, R"([{"aclIndex":"7"})", error(500, 21, 0, "ACL: JSON - parsing error; "), {}, {}},
        {kIp, R"([{"aclIndex":"7"},{"aclIndex":250}])",
         error(500, 22, 0, "ACL: LOGGING - JSON parsing: invalid data type (String) in 'aclIndex'; "), {}, {}},
        {kMac, R"({"aclMacName":["lab"]})",
         error(500, 22, 0, "ACL MAC: LOGGING - JSON parsing: invalid data type (String) in 'aclMacName'; "), {}, {}},
        {kIp, R"([{"aclIndex":"7"},"250"])", error(500, 21, 0, "ACL: JSON - parsing error 'aclEntry'; "), {}, {}},
        {kIp, R"("7")", error(500, 21, 0, "ACL: JSON - parsing error; "), {}, {}},
        // A leaf is no list.
        {kIpEntry + "=7/aclUsage", "", error(501, 12, 0, "ACL: HTTP method not supported 'aclUsage'; "), {}, {}},
    };
    // Every case restarts from the seed, because the earlier cases delete lists.
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            bridge().acls = kSeed;
        }
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
        // gone names exactly the lists this request removed, so the held lists are checked case by
        // case.
        EXPECT_EQ(held(), seededWithout(c.gone)) << c.path << " " << c.body;
    }
}

// The stand-in bridge's own refusals and the procedures the tables do not use.
TEST_F(AclTest, StandInBridgeKeepsItsListsAsItsReadmeSays) {
    // A direct ONC RPC client to version 1 of the bridge program over TCP. The deleter skips null,
    // so a failed clnt_create is reported by the ASSERT below instead of being destroyed.
    std::unique_ptr<CLIENT, void (*)(CLIENT*)> client(clnt_create("localhost", BRIDGE_PROG, 1, "tcp"),
                                                       [](CLIENT* c) {
                                                           if (c != nullptr) clnt_destroy(c);
                                                       });
    ASSERT_NE(client, nullptr);
    CLIENT* c = client.get();
    // The generated client stubs take char*, so string literals are passed through this cast.
    auto text = [](const char* t) { return const_cast<char*>(t); };

    // Asked by type, the bridge returns only the MAC lists, in seed order.
    const rpcResultAclInfoList* macs = rpc_acl_get_acl_by_type_1(BRIDGE_ACL_TYPE_MAC, c);
    ASSERT_NE(macs, nullptr);
    std::vector<std::string> names;
    for (u_int i = 0; i < macs->acls.acls_len; ++i) names.push_back(macs->acls.acls_val[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"office-1", "lab"}));

    // 150 is seeded as applied and 7 is not. A name no list has is answered with BRIDGE_NO_ENTRY
    // and applied false.
    const struct {
        const char* name;
        rpcVxbridgeResult result;
        bool applied;
    } usage[] = {{"150", BRIDGE_OK, true}, {"7", BRIDGE_OK, false}, {"nope", BRIDGE_NO_ENTRY, false}};
    for (const auto& u : usage) {
        const rpcAclAppliedResult* r = rpc_acl_is_applied_on_intf_1(text(u.name), c);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->result, u.result) << u.name;
        EXPECT_EQ(bool(r->applied), u.applied) << u.name;
    }

    // One name space for both types: "7" exists as an IP list, so a MAC list of that name is
    // refused. A 16-character name is too long, while 15 characters are accepted.
    const struct {
        const char* name;
        rpcAclType type;
        rpcAclResult result;
    } creations[] = {
        {"7", BRIDGE_ACL_TYPE_MAC, BRIDGE_ACL_EXISTS},  // one name space for both types
        {"0123456789abcdef", BRIDGE_ACL_TYPE_MAC, BRIDGE_ACL_NAME_TOO_LONG},
        {"0123456789abcde", BRIDGE_ACL_TYPE_MAC, BRIDGE_ACL_OK},
    };
    for (const auto& k : creations) {
        const rpcAclResult* r = rpc_acl_create_1(text(k.name), k.type, c);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, k.result) << k.name;
    }
    // "nope" does not exist, and 150 is refused because it is applied, so neither delete removes a
    // list.
    for (const char* name : {"nope", "150"}) {
        const rpcAclResult* r = rpc_acl_delete_1(text(name), c);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, std::string(name) == "nope" ? BRIDGE_ACL_NOT_EXISTS : BRIDGE_ACL_ASSIGNED) << name;
    }
    // Only the 15-character MAC list, type 0, is added to the seed.
    std::vector<std::string> expected = seededWithout({});
    expected.push_back("0123456789abcde 0");
    EXPECT_EQ(held(), expected);
}

}  // namespace
