// The node class template end to end: the example tree (tests/e2e/example) in a module of its
// own beside yangsrv, the interface and user accounting daemons behind it.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "apache.h"
#include "example_stack.h"
#include "http.h"
#include "interface.h"
#include "progs/useraccounting_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"
#include "useraccounting.h"

namespace {

// Test stack built on the example stack, which records a snapshot of the simulator once, at
// construction, before any test has changed it; every test later rolls back to this snapshot, so
// the seeded auth lists, settings and interfaces are the same at the start of each test.
struct Stack : e2e::ExampleStack {
    // Simulator state taken at start-up; SetUp restores it before each test.
    nodesim::Snapshot seed;
    Stack() {
        // The snapshot is taken while holding the simulator lock, as every read and write of
        // simulator state in this file is.
        auto lock = sim.lock();
        seed = sim.snapshot();
    }
};

using e2e::error;


// Fixture whose helpers are static and reach the one shared stack, so every test talks to the same
// Apache front end and daemons; isolation comes only from what SetUp resets.
class NodeTemplateTest : public e2e::Suite<Stack> {
protected:
    // Resets in a fixed order: the seed data comes back first, then the recorded calls, injected
    // faults and captured syslog lines are dropped. Without this, a POST in one test (for example
    // the "fresh" list) would still be there for the next test's listNames check.
    void SetUp() override {
        {
            // The inner block ends the lock before the clear calls run.
            auto lock = sim().lock();
            sim().restore(stack->seed);
        }
        sim().clearCalls();
        sim().clearFaults();
        stack->syslog.clear();
    }

    // Sends one request through the Apache front end under /example/data/ and keeps only the
    // reply. The path is appended as written, so escapes such as ge0%2F1 reach the server
    // undecoded.
    static Reply request(const std::string& method, const std::string& path, const std::string& body = "") {
        return httpRequest(stack->apache.url("/example/data/" + path), method, "", body).reply;
    }
    // GET with no body, the form most reads in this file use.
    static Reply get(const std::string& path) { return request("GET", path); }
    // Procedure numbers the simulator recorded for one program, in the recorded order; tests
    // filter them or compare the whole list to check that no daemon was asked.
    static std::vector<unsigned long> calls(unsigned long program) {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(program)) out.push_back(c.procedure);
        return out;
    }
    // Three interfaces, the middle one of a type the port list passes over.
    static void threePorts() {
        // Keeps the matching interfaces in the order the node already holds them, not in the order
        // the names are tested here.
        auto lock = sim().lock();
        auto& all = sim().node().interfaces;
        std::vector<nodesim::Interface> keep;
        for (const auto& i : all)
            if (i.name() == "ge0/1" || i.name() == "eth0/1" || i.name() == "gpon0/2") keep.push_back(i);
        all = keep;
    }
    // Auth list names in stored order; read under the lock and returned as a copy, so callers can
    // compare without holding it.
    static std::vector<std::string> listNames() {
        auto lock = sim().lock();
        std::vector<std::string> names;
        for (const auto& a : sim().state<nodesim::UserAccounting>().authLists) names.push_back(a.name);
        return names;
    }

};

// The full reply for the two seeded auth lists. It is reused wherever a test expects the untouched
// seed, including after a daemon restart.
const char* const kAuthLists = R"({
    "example:": {
        "auth-lists": {
            "auth-list": [
                {
                    "name": "default",
                    "method1": "local",
                    "method2": "none",
                    "method3": "none"
                },
                {
                    "name": "radiusFirst",
                    "method1": "radius",
                    "method2": "local",
                    "method3": "none"
                }
            ]
        }
    }
})";

// Reads of the auth list: whole entries, selected leaves, a single entry by its key, and an
// unknown key.
TEST_F(NodeTemplateTest, GetWalksByKeyAndSelectsLeaves) {
    EXPECT_EQ(get("example:auth-lists"), (Reply{200, "text/html", kAuthLists}));
    // An empty fields query selects nothing less than no query at all does: both give every leaf.
    EXPECT_EQ(get("example:auth-lists?fields"), (Reply{200, "text/html", kAuthLists}));

    // Fields are separated by semicolons. The key leaf "name" appears only because it is asked
    // for; each entry keeps exactly the leaves listed.
    EXPECT_EQ(get("example:auth-lists?fields=name;method2"), (Reply{200, "text/html", R"({
    "example:": {
        "auth-lists": {
            "auth-list": [
                {
                    "name": "default",
                    "method2": "none"
                },
                {
                    "name": "radiusFirst",
                    "method2": "local"
                }
            ]
        }
    }
})"}));

    // A key in the URL: that entry alone, inside an array; with a leaf, that leaf alone.
    EXPECT_EQ(get("example:auth-lists/auth-list=radiusFirst/method1"), (Reply{200, "text/html", R"({
    "example:": {
        "auth-lists": {
            "auth-list": [
                {
                    "method1": "radius"
                }
            ]
        }
    }
})"}));
    // A keyed query walks the list and keeps the URL's entry; an unknown name adds nothing.
    EXPECT_EQ(get("example:auth-lists/auth-list=default?fields=method1;nothing"), (Reply{200, "text/html", R"({
    "example:": {
        "auth-lists": {
            "auth-list": [
                {
                    "method1": "local"
                }
            ]
        }
    }
})"}));
    // An unknown key is a 404 that carries the user accounting daemon's code for a missing list,
    // so the lookup reached the daemon.
    EXPECT_EQ(get("example:auth-lists/auth-list=missing"),
              error(404, 40, RPC_UA_NO_SUCH_LIST, "Example auth list: No such profile name; "));
}

// With no entries, the list is still present as an empty array rather than being left out.
TEST_F(NodeTemplateTest, EmptyListIsAnEmptyArray) {
    {
        auto lock = sim().lock();
        // Cleared under the lock; SetUp restores the lists for the next test.
        sim().state<nodesim::UserAccounting>().authLists.clear();
    }
    EXPECT_EQ(get("example:auth-lists"), (Reply{200, "text/html", R"({
    "example:": {
        "auth-lists": {
            "auth-list": []
        }
    }
})"}));
}

// Listing ports asks the interface daemon position by position and leaves out interfaces of a type
// the port list does not show.
TEST_F(NodeTemplateTest, PositionWalkPassesOverSkippedTypesToTheEnd) {
    // Leaves ge0/1, eth0/1 and gpon0/2; only the ge and gpon entries are expected in the reply
    // below.
    threePorts();
    EXPECT_EQ(get("example:ports"), (Reply{200, "text/html", R"({
    "example:": {
        "ports": {
            "port": [
                {
                    "name": "ge0/1",
                    "description": "subscriber aggregation 1",
                    "enabled": true,
                    "type": "ethernet"
                },
                {
                    "name": "gpon0/2",
                    "description": "PON tree south",
                    "enabled": true,
                    "type": "gpon"
                }
            ]
        }
    }
})"}));
    // Positions 0 to 3 were asked: the third interface, then the end of the list.
    std::vector<unsigned long> iterate;
    // Three positions return an interface, and the fourth reports the end of the list: 3 + 1 = 4
    // iterate calls, eth0/1 included even though it is not returned.
    for (unsigned long p : calls(INTERFACE_PROG))
        if (p == RPC_INTERFACE_LIST_ITERATE) iterate.push_back(p);
    EXPECT_EQ(iterate.size(), 4u);

    // A failure inside the walk answers the failure alone.
    sim().onReply<rpcIfcResultDescription>(INTERFACE_PROG, RPC_INTERFACE_DESCRIPTION_GET,
                                           [](rpcIfcResultDescription& r) { r.code = RPC_IFC_ERROR; });
    // The whole reply is the error, with no array of the ports read before the failure.
    EXPECT_EQ(get("example:ports"),
              error(400, 132, RPC_IFC_ERROR, "BLL interfaces: Error getting interface data. 'Description'; "));
}

// A container answers all its leaves, or the one named after it, and takes a PATCH of a single
// leaf.
TEST_F(NodeTemplateTest, ContainerAnswersItsLeavesOrOne) {
    EXPECT_EQ(get("example:settings"), (Reply{200, "text/html", R"({
    "example:": {
        "settings": {
            "default-auth-list": "default",
            "max-users": 10
        }
    }
})"}));
    EXPECT_EQ(get("example:settings/max-users"), (Reply{200, "text/html", R"({
    "example:": {
        "settings": {
            "max-users": 10
        }
    }
})"}));
    // The PATCH body names only default-auth-list; success is 200 with an empty body.
    EXPECT_EQ(request("PATCH", "example:settings", R"({"default-auth-list": "radiusFirst"})"),
              (Reply{200, "text/html", ""}));
    // The lock is held to the end of the test while the stored value is read.
    auto lock = sim().lock();
    EXPECT_EQ(sim().state<nodesim::UserAccounting>().defaultAuthList, "radiusFirst");
}

// Path, method and query errors, each reported with the name of the level where the walk stopped.
TEST_F(NodeTemplateTest, RoutingMethodAndQueryErrors) {
    // A misspelled list name under auth-lists is refused by the auth list level itself, not by its
    // parent.
    const Reply badPath = error(400, 14, 0, "Example auth list: URL has invalid file path; ");
    EXPECT_EQ(get("example:auth-lists/auth-lis=default"), badPath);
    EXPECT_EQ(get("example:settings/colour"), error(400, 14, 0, "Example settings: URL has invalid file path; "));
    EXPECT_EQ(get("example:nothing"), error(400, 14, 0, "Example: URL has invalid file path; "));

    // PUT is not served on the auth lists, nor DELETE on a port entry; both give 501 with code 12.
    EXPECT_EQ(request("PUT", "example:auth-lists"), error(501, 12, 0, "Example auth list: HTTP method not supported; "));
    EXPECT_EQ(request("DELETE", "example:ports/port=ge0%2F1"),
              error(501, 12, 0, "Example port: HTTP method not supported; "));
    // Only the fields query is understood; any other query name gives 500 with code 13.
    EXPECT_EQ(get("example:auth-lists?select=name"),
              error(500, 13, 0, "Example auth list: Invalid HTTP URL query filter; "));
}

// Debug verbs can appear where a list entry would, and are answered whatever the HTTP method,
// always through the error reply form.
TEST_F(NodeTemplateTest, DebugVerbsWithAnyMethod) {
    // Sends the verb as the last path segment under the auth lists with the given method.
    auto debug = [](const std::string& method, const std::string& verb) {
        return request(method, "example:auth-lists/" + verb);
    };
    // The reply for a disabled switch, checked both at the start and after the switch is turned
    // off again.
    const Reply disabled = error(500, 10, 0, "Example auth list: Invalid HTTP request; Debug disabled");
    EXPECT_EQ(debug("GET", "debugGet"), disabled);
    // Turning the switch on is logged as a level change from 0 to 1.
    EXPECT_EQ(debug("PUT", "debugEnable"), error(500, 10, 0, "Example auth list: Invalid HTTP request; Debug enable"));
    EXPECT_FALSE(stack->syslog.waitFor("debug=from 0 to 1").empty());
    // A DELETE reads the switch just as a GET does.
    EXPECT_EQ(debug("DELETE", "debugGet"), error(500, 10, 0, "Example auth list: Invalid HTTP request; Debug enabled"));
    // Traces follow the switch: the level logs its slots.
    get("example:auth-lists/auth-list=default");
    // With debug on, reading one entry logs its path slots: the list name and key fill the first
    // two, and the unused ones are empty.
    EXPECT_FALSE(stack->syslog.waitFor("elem1='auth-list', elem2='default', elem3='', elem4=''").empty());
    EXPECT_EQ(debug("POST", "debugDisable"),
              error(500, 10, 0, "Example auth list: Invalid HTTP request; Debug disable"));
    // After debugDisable, a read gives the same reply as at the start of the test.
    EXPECT_EQ(debug("PATCH", "debugGet"), disabled);
    // Other classes keep their own switch.
    EXPECT_EQ(request("GET", "example:settings/debugGet"),
              error(500, 10, 0, "Example settings: Invalid HTTP request; Debug disabled"));
}

// A PATCH naming only description must not also set the admin state.
TEST_F(NodeTemplateTest, PatchOfOneMemberCallsOneSetter) {
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F2", R"({"description": "spare"})"),
              (Reply{200, "text/html", ""}));
    std::vector<unsigned long> sets;
    // Only the two setter procedures are kept; the reads done for the PATCH are ignored.
    for (unsigned long p : calls(INTERFACE_PROG))
        if (p == RPC_INTERFACE_DESCRIPTION_SET || p == RPC_INTERFACE_STATE_SET) sets.push_back(p);
    // Exactly one description set and no state set, because the body has no "enabled" member.
    EXPECT_EQ(sets, (std::vector<unsigned long>{RPC_INTERFACE_DESCRIPTION_SET}));
    auto lock = sim().lock();
    EXPECT_EQ(sim().node().interfaceByName("ge0/2")->description, "spare");
    // The admin state keeps the value it had in the seed, because it was never written.
    EXPECT_TRUE(sim().node().interfaceByName("ge0/2")->adminUp);
}

// Members the body omits keep the entry's current values in a create-and-set call.
TEST_F(NodeTemplateTest, PatchKeepsOmittedMembersAndPostStartsFromDefaults) {
    // Changes method2 only; method1 and method3 must keep radiusFirst's current values.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=radiusFirst", R"({"method2": "tacacs"})"),
              (Reply{200, "text/html", ""}));
    // A POST of a new name: members missing from the body start from defaults, not from another
    // entry.
    EXPECT_EQ(request("POST", "example:auth-lists", R"({"name": "fresh", "method2": "reject"})"),
              (Reply{200, "text/html", ""}));
    // The entry named by the body alone: its values stay as well.
    EXPECT_EQ(request("PATCH", "example:auth-lists", R"({"name": "radiusFirst", "method3": "tacacs"})"),
              (Reply{200, "text/html", ""}));
    auto lock = sim().lock();
    const auto& lists = sim().state<nodesim::UserAccounting>().authLists;
    // The two seeded lists plus "fresh"; radiusFirst stays second.
    ASSERT_EQ(lists.size(), 3u);
    // method1 keeps its seeded value, while method2 and method3 hold the two patched values, so
    // neither PATCH reset the members it left out.
    EXPECT_EQ((std::vector<int>(lists[1].methods, lists[1].methods + 3)), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(lists[2].name, "fresh");
    // method2 comes from the POST body; method1 and method3 hold the defaults a new entry starts
    // from.
    EXPECT_EQ((std::vector<int>(lists[2].methods, lists[2].methods + 3)), (std::vector<int>{1, 4, 0}));
}

// How a key in the URL and a key in the body are checked against each other and against existing
// entries.
TEST_F(NodeTemplateTest, KeyReconciliation) {
    // A POST to the collection must carry the key in its body; a missing key gives 404 with code
    // 41, with or without other members.
    EXPECT_EQ(request("POST", "example:auth-lists", R"({"method1": "local"})"),
              error(404, 41, 0, "Example auth list: Missing profile name 'name'; "));
    EXPECT_EQ(request("POST", "example:auth-lists"), error(404, 41, 0, "Example auth list: Missing profile name 'name'; "));
    // A body key that differs from the URL key is a conflict, 409 with code 43, and nothing is
    // written.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default", R"({"name": "radiusFirst", "method1": "reject"})"),
              error(409, 43, 0, "Example auth list: Different profile name 'name'; "));
    // A POST under a key that already exists is 409 with code 49.
    EXPECT_EQ(request("POST", "example:auth-lists/auth-list=default", "{}"),
              error(409, 49, 0, "Example auth list: Profile already exists 'name'; "));
    // A failed look-up is no "absent": nothing is created.
    sim().onReply<rpcUaAplResult>(USERACCOUNTING_PROG, RPC_UA_GET_APL,
                                  [](rpcUaAplResult& r) { r.code = RPC_UA_ERROR; });
    // The lookup error (400, code 47, carrying the daemon code) is returned and no create follows.
    EXPECT_EQ(request("POST", "example:auth-lists/auth-list=new", "{}"),
              error(400, 47, RPC_UA_ERROR, "Example auth list: Error getting value; "));
    // Faults are cleared here, because the port check below needs normal lookups.
    sim().clearFaults();
    // The same key conflict on a port entry, even though "enabled" would be a valid change.
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F1", R"({"name": "ge0/2", "enabled": false})"),
              error(409, 43, 0, "Example port: Different profile name 'name'; "));
    // None of the refused requests above reached a create or a state setter.
    for (unsigned long p : calls(USERACCOUNTING_PROG)) EXPECT_NE(p, RPC_UA_CREATE_APL);
    for (unsigned long p : calls(INTERFACE_PROG)) EXPECT_NE(p, RPC_INTERFACE_STATE_SET);
}

// A write acts only on the entry the URL names, or on none.
TEST_F(NodeTemplateTest, KeysThatDoNotDecodeAreRefused) {
    // Keys the URL expression cannot take in full are refused with 500 and code 17, before any
    // entry is looked up.
    const Reply bad = error(500, 17, 0, "Example auth list: Invalid HTTP URL parameter; ");
    // Trailing characters after an otherwise valid key make the key invalid; it is not cut short.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default$x", R"({"method1": "reject"})"), bad);
    EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=default!"), bad);
    // Keys that the expression does not take at all name no entry, never the whole list.
    EXPECT_EQ(get("example:auth-lists/auth-list=$x"), bad);
    // An unescaped slash splits the key into two segments, so ge0/1 must be sent as ge0%2F1.
    EXPECT_EQ(get("example:ports/port=ge0/1"), error(500, 17, 0, "Example port: Invalid HTTP URL parameter; "));
    // A numeric key that does not fit its field.
    EXPECT_EQ(get("example-a:lists/list=4294967296"), error(500, 17, 0, "Example A list: Invalid HTTP URL parameter; "));
    // The refused writes changed no list.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst"}));
    for (unsigned long p : calls(USERACCOUNTING_PROG)) EXPECT_NE(p, RPC_UA_CREATE_APL);
}

// Bodies that are not a JSON object of the expected members and types.
TEST_F(NodeTemplateTest, BodiesOfTheWrongShapeOrType) {
    const Reply parse = error(500, 21, 0, "Example auth list: JSON - parsing error; ");
    // An array, a number, a string, a truncated object and trailing text all give the same parse
    // error; the body is streamed into the failure message.
    for (const char* body : {"[1, 2]", "5", "\"name\"", "{\"method1\": ", "{\"a\":1} x"})
        EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default", body), parse) << body;
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F1", "5"),
              error(500, 21, 0, "Example port: JSON - parsing error; "));
    // Even on the collection path, an array whose element is not an object is a parse error.
    EXPECT_EQ(request("PATCH", "example:ports", "[3]"), error(500, 21, 0, "Example port: JSON - parsing error; "));

    // A wrong JSON type for a string member gives code 22, with the member named.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default", R"({"method1": 5})"),
              error(500, 22, 0, "Example auth list: LOGGING - JSON parsing: invalid data type (String) in 'method1'; "));
    // A string that is not an allowed method value gives 400 with code 48.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default", R"({"method1": "carrier pigeon"})"),
              error(400, 48, 0, "Example auth list: Invalid value 'method1'; "));
    // A valid description next to a wrongly typed "enabled" still sets nothing, so the whole body
    // is checked before the first setter runs.
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F1", R"({"description": "x", "enabled": "yes"})"),
              error(500, 29, 0, "Example port: LOGGING - JSON parsing: invalid data type (bool) in 'enabled'; "));
    // No create or description set happened for any refused body.
    for (unsigned long p : calls(USERACCOUNTING_PROG)) EXPECT_NE(p, RPC_UA_CREATE_APL);
    for (unsigned long p : calls(INTERFACE_PROG)) EXPECT_NE(p, RPC_INTERFACE_DESCRIPTION_SET);

    // Deeply nested bodies are refused, not recursed into.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 100000 nested brackets give the ordinary parse error, and the next GET shows the server
    // still answers.
    EXPECT_EQ(request("PATCH", "example:auth-lists/auth-list=default", deep), parse);
    EXPECT_EQ(get("example:settings").status, 200);
}

// Large bodies reach the class whole, up to a limit enforced by the request core.
TEST_F(NodeTemplateTest, BodiesAreReadWholeUpToTheirLimit) {
    // Read in pieces, handed over whole.
    const std::string text(20000, 'd');
    // A 20000-character description is stored intact, not cut at a read buffer size.
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F4", R"({"description": ")" + text + R"("})"),
              (Reply{200, "text/html", ""}));
    {
        auto lock = sim().lock();
        EXPECT_EQ(sim().node().interfaceByName("ge0/4")->description, text);
    }
    // Over 1 MiB: refused by the request core before any class, whether it comes with its
    // length or in chunks (read up to one byte more than a body may hold).
    const Reply unreadable = error(500, 11, 0, "HX Main: HTTP cannot read body; ");
    // (1 << 20) + 1 = 1048577 characters, plus the JSON around them, is over the 1 MiB a body may
    // hold.
    const std::string big = R"({"description": ")" + std::string((1 << 20) + 1, 'b') + R"("})";
    EXPECT_EQ(request("PATCH", "example:ports/port=ge0%2F4", big), unreadable);
    // Sends the body as one chunk whose size line is the length in hex (a 30-byte body gives
    // "1e"), followed by the zero chunk that ends it.
    const auto chunked = [](const std::string& body) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx", body.size());
        return rawRequest(stack->apache.port(), "PATCH /example/data/example:ports/port=ge0%2F4 HTTP/1.1\r\n"
                                                "Host: localhost\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                                    std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
    };
    const std::string refused = chunked(big);
    // Only the status line is compared, since this raw reply also carries headers.
    EXPECT_EQ(refused.substr(0, refused.find("\r\n")), "HTTP/1.1 500 Internal Server Error");
    // If the check fails, the first 400 characters of the raw reply are printed.
    EXPECT_NE(refused.find("HX Main: HTTP cannot read body; "), std::string::npos) << refused.substr(0, 400);
    {
        auto lock = sim().lock();
        // The description still holds the 20000 'd's, so neither refused body wrote anything.
        EXPECT_EQ(sim().node().interfaceByName("ge0/4")->description, text);
    }
    // Within the limit, the class reads the bytes the core read.
    const std::string taken = chunked(R"({"description": "in chunks"})");
    // A chunked body within the limit is applied like one sent with a length.
    EXPECT_EQ(taken.substr(0, taken.find("\r\n")), "HTTP/1.1 200 OK") << taken;
    auto lock = sim().lock();
    EXPECT_EQ(sim().node().interfaceByName("ge0/4")->description, "in chunks");
}

// PATCH with an array body: every element is checked first, then the elements are applied in order
// until one fails.
TEST_F(NodeTemplateTest, ArrayBodyWritesElementByElementUntilTheFirstFailure) {
    // Every element is read before the first is applied: one refused without asking a daemon
    // (its shape, a member, its key) applies nothing.
    const struct {
        std::string path, body;
        Reply reply;
    } refused[] = {
        {"example:ports", R"([{"name": "ge0/1", "description": "one"}, {"name": "ge0/3", "enabled": "yes"}])",
         error(500, 29, 0, "Example port: LOGGING - JSON parsing: invalid data type (bool) in 'enabled'; ")},
        {"example:ports", R"([{"name": "ge0/1", "description": "one"}, {"description": "two"}])",
         error(400, 136, 0, "Example port: No interface specified; ")},
        {"example:ports", R"([{"name": "ge0/1", "description": "one"}, "ge0/3"])",
         error(500, 21, 0, "Example port: JSON - parsing error; ")},
        {"example:ports/port=ge0%2F1", R"([{"description": "one"}, {"name": "ge0/3", "description": "three"}])",
         error(409, 43, 0, "Example port: Different profile name 'name'; ")},
    };
    // Calls are cleared before each case, so the empty-call check covers only that request: no
    // interface daemon call at all, not even for the valid first element.
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(INTERFACE_PROG), std::vector<unsigned long>{}) << c.body;
    }

    // The daemon's refusal ends the array there, the elements before it applied.
    EXPECT_EQ(request("PATCH", "example:ports", R"([
        {"name": "ge0/1", "description": "one"},
        {"name": "nope/9", "description": "two"},
        {"name": "ge0/3", "description": "three"}])"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "));
    auto lock = sim().lock();
    EXPECT_EQ(sim().node().interfaceByName("ge0/1")->description, "one");
    // ge0/3 keeps its empty description because the array stopped before it.
    EXPECT_EQ(sim().node().interfaceByName("ge0/3")->description, "");
}

// DELETE by URL key, by an object body or by an array body, and what each refuses.
TEST_F(NodeTemplateTest, DeleteByKeyAndByBody) {
    // Anything named below an entry is no entry: a leaf, a name no leaf has, one the level's
    // expression does not take. Nothing is asked of the daemon.
    const struct {
        std::string below;
        Reply reply;
    } belowEntry[] = {
        {"method1", error(501, 12, 0, "Example auth list: HTTP method not supported 'method1'; ")},
        {"name", error(501, 12, 0, "Example auth list: HTTP method not supported 'name'; ")},
        {"nosuch", error(501, 12, 0, "Example auth list: HTTP method not supported 'nosuch'; ")},
        {"%ff", error(500, 17, 0, "HX Main: Invalid HTTP URL parameter; ")},
        {"/method1", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {"/", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {"_x", error(501, 12, 0, "Example auth list: HTTP method not supported '_x'; ")},
        {"method1/x", error(501, 12, 0, "Example auth list: HTTP method not supported 'method1'; ")},
        {"method1?fields=name", error(501, 12, 0, "Example auth list: HTTP method not supported 'method1'; ")},
    };
    // Each case must leave both seeded lists in place and make no user accounting call; the bad
    // escape and the empty segments are refused by the request core, before the class.
    for (const auto& c : belowEntry) {
        EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=radiusFirst/" + c.below), c.reply) << c.below;
        EXPECT_EQ(calls(USERACCOUNTING_PROG), std::vector<unsigned long>{}) << c.below;
        EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst"})) << c.below;
    }

    // A DELETE on the collection needs a body that names a key: no body gives code 16, an object
    // without the key gives code 20, and JSON that does not parse gives code 21.
    EXPECT_EQ(request("DELETE", "example:auth-lists"), error(500, 16, 0, "Example auth list: HTTP: No data; "));
    EXPECT_EQ(request("DELETE", "example:auth-lists", R"({"other": "x"})"),
              error(500, 20, 0, "Example auth list: JSON - creating error; "));
    EXPECT_EQ(request("DELETE", "example:auth-lists", "[1"), error(500, 21, 0, "Example auth list: JSON - parsing error; "));
    // The daemon refuses to delete "default" as in use, and its code is passed through.
    EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=default"),
              error(400, 44, RPC_UA_IN_USE, "Example auth list: Cannot delete profile; "));

    // POST under a key with no body creates an entry; a, b and c are added after the seeded two.
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(request("POST", std::string("example:auth-lists/auth-list=") + name).status, 200);
    EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=c"), (Reply{200, "text/html", ""}));
    // Under a key a body may repeat it, or name nothing, but name no other entry; the key
    // member is read by its reader, other members not at all.
    const struct {
        std::string body;
        Reply reply;
    } keyedBodies[] = {
        {R"({"name": "b"})", error(409, 43, 0, "Example auth list: Different profile name 'name'; ")},
        {R"({"name": 5})", error(500, 22, 0, "Example auth list: LOGGING - JSON parsing: invalid data type (String) in 'name'; ")},
        {"{", error(500, 21, 0, "Example auth list: JSON - parsing error; ")},
        {R"([{"name": "a"}])", error(500, 21, 0, "Example auth list: JSON - parsing error; ")},
    };
    // None of the keyed bodies above may reach the daemon: each is refused while the body is read.
    sim().clearCalls();
    for (const auto& c : keyedBodies)
        EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=a", c.body), c.reply) << c.body;
    EXPECT_EQ(calls(USERACCOUNTING_PROG), std::vector<unsigned long>{});
    ASSERT_EQ(request("POST", "example:auth-lists/auth-list=c").status, 200);
    ASSERT_EQ(request("POST", "example:auth-lists/auth-list=d").status, 200);
    // Under a key, members other than the key are not read, so "x" is no error here.
    EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=c", R"({"name": "c", "method1": "x"})"),
              (Reply{200, "text/html", ""}));
    // An empty object names no key and deletes the URL's entry.
    EXPECT_EQ(request("DELETE", "example:auth-lists/auth-list=d", "{}"), (Reply{200, "text/html", ""}));
    // An array is read whole before its first entry goes: an element refused on its own deletes
    // nothing; an element without the key is passed over; the daemon's refusal ends it there.
    EXPECT_EQ(request("DELETE", "example:auth-lists", R"([{"name": "a"}, {"x": 1}, {"name": 5}])"),
              error(500, 22, 0, "Example auth list: LOGGING - JSON parsing: invalid data type (String) in 'name'; "));
    // A non-object element is refused before any element is applied.
    EXPECT_EQ(request("DELETE", "example:auth-lists", R"([{"name": "a"}, 7])"),
              error(500, 21, 0, "Example auth list: JSON - parsing error; "));
    // Both failed arrays left a and b in place.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst", "a", "b"}));
    // a goes, {"x": 1} is passed over, "missing" is refused by the daemon, and b is never reached.
    EXPECT_EQ(request("DELETE", "example:auth-lists", R"([{"name": "a"}, {"x": 1}, {"name": "missing"}, {"name": "b"}])"),
              error(400, 44, RPC_UA_NO_SUCH_LIST, "Example auth list: Cannot delete profile; "));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst", "b"}));
    // A single object body deletes the entry it names.
    EXPECT_EQ(request("DELETE", "example:auth-lists", R"({"name": "b"})"), (Reply{200, "text/html", ""}));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst"}));
}

// A stopped daemon gives 500 with code 30; once it is started again, the next request is answered
// normally without restarting the server.
TEST_F(NodeTemplateTest, DaemonDownIsCode30AndFoundAgain) {
    sim().stopProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(get("example:auth-lists"), error(500, 30, 0, "Example auth list: RPC call not successful; "));
    sim().startProgram(USERACCOUNTING_PROG);
    // The reply after the restart equals the seeded one, as no state was lost.
    EXPECT_EQ(get("example:auth-lists"), (Reply{200, "text/html", kAuthLists}));
}

// The example-a module lists the same auth lists under a numeric key.
TEST_F(NodeTemplateTest, GenAFillsTheParentAndTheEntryWrites) {
    // The two seeded lists get numbers 0 and 1, in stored order.
    EXPECT_EQ(get("example-a:lists"), (Reply{200, "text/html", R"({
    "example-a:": {
        "lists": {
            "list": [
                {
                    "number": 0,
                    "name": "default"
                },
                {
                    "number": 1,
                    "name": "radiusFirst"
                }
            ]
        }
    }
})"}));
    // list=1 selects radiusFirst, the second stored entry.
    EXPECT_EQ(get("example-a:lists/list=1/name"), (Reply{200, "text/html", R"({
    "example-a:": {
        "lists": {
            "list": [
                {
                    "name": "radiusFirst"
                }
            ]
        }
    }
})"}));
    // An entry here takes POST and DELETE but not PATCH.
    EXPECT_EQ(request("PATCH", "example-a:lists/list=1", "{}"),
              error(501, 12, 0, "Example A list: HTTP method not supported; "));
    // Number 1 exists, so a POST under it is a conflict, reported against the key "number".
    EXPECT_EQ(request("POST", "example-a:lists/list=1", R"({"name": "x"})"),
              error(409, 49, 0, "Example A list: Profile already exists 'number'; "));
    // The key is no member to set, but a body repeating it must repeat the URL's.
    EXPECT_EQ(request("POST", "example-a:lists/list=2", R"({"number": 3, "name": "x"})"),
              error(409, 43, 0, "Example A list: Different profile name 'number'; "));
    // A quoted number is the wrong JSON type for an unsigned int key and gives code 25.
    EXPECT_EQ(request("POST", "example-a:lists/list=2", R"({"number": "2", "name": "x"})"),
              error(500, 25, 0,
                    "Example A list: LOGGING - JSON parsing: invalid data type (unsigned int) in 'number'; "));
    // Creates an entry under number 2 with name x.
    EXPECT_EQ(request("POST", "example-a:lists/list=2", R"({"name": "x"})"), (Reply{200, "text/html", ""}));
    // Without a key the entry cannot be named, and a key that is not a number is an invalid value
    // rather than an undecodable parameter.
    EXPECT_EQ(request("DELETE", "example-a:lists/list"), error(404, 41, 0, "Example A list: Missing profile name 'number'; "));
    EXPECT_EQ(request("DELETE", "example-a:lists/list=two"), error(400, 48, 0, "Example A list: Invalid value 'number'; "));
    // A leaf of the entry is no entry: the entry stays for the DELETE that names it.
    EXPECT_EQ(request("DELETE", "example-a:lists/list=2/name"),
              error(501, 12, 0, "Example A list: HTTP method not supported 'name'; "));
    // The new entry appears in the auth lists, since example-a reads and writes the same user
    // accounting state.
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst", "x"}));
    EXPECT_EQ(request("DELETE", "example-a:lists/list=2"), (Reply{200, "text/html", ""}));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"default", "radiusFirst"}));
    // The module root answers debug verbs with its own switch, still off.
    EXPECT_EQ(get("example-a:debugGet"), error(500, 10, 0, "Example A: Invalid HTTP request; Debug disabled"));
}

}  // namespace
