// ietf-access-control-list end to end, attachment points: reading the ACLs attached to each
// interface with their counters, attaching and removing, against the stand-in bridge daemon.
// Each test checks the whole reply and the bridge calls it made, with their arguments, in order.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge.h"
#include "http.h"
#include "progs/bridge_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::ok;
using Calls = std::vector<std::string>;

// The reply every successful write in these tests must equal exactly: status 200, content type
// text/html and an empty body.
const Reply kEmpty{200, "text/html", ""};
// With no key, a GET walks every interface; a POST or DELETE on this path has to take its
// interface from the body's "interface-id".
const std::string kPoints = "acls/attachment-points/interface";
// "%2F" is the URL encoding of "/", so this key names the interface "ge0/1" once decoded.
const std::string kGe01 = kPoints + "=ge0%2F1";

// Only the number and the REST name are set; every other field keeps its default. A counter
// belongs to the rule whose number it carries, so a counter with an unused number (such as 99
// below) belongs to no ACE.
nodesim::AclRule rule(unsigned number, const std::string& name) {
    nodesim::AclRule r;
    r.number = number;
    r.restName = name;
    return r;
}

// The backend name is what the bridge calls take ("117", "128", "112", "114" in calls()); the REST
// name is what the lookup "312" takes and what replies show.
nodesim::Acl acl(const std::string& backend, const std::string& rest, std::vector<nodesim::AclRule> rules = {},
                 std::vector<nodesim::AclAssignment> assignments = {}, std::vector<nodesim::AclCounter> counters = {}) {
    nodesim::Acl a;
    a.name = backend;
    a.restName = rest;
    a.rules = std::move(rules);
    a.assignments = std::move(assignments);
    a.counters = std::move(counters);
    return a;
}

// ---- replies -------------------------------------------------------------------------------

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    // A comma goes only between items, so an empty vector gives "" and {"a","b"} gives "a,b".
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}
// Counters default to 0, which is what an ACE with no counter for that side reads as.
// std::to_string writes a uint64_t whole and unquoted, so values above 32 bits can be checked.
std::string aceStats(const std::string& name, uint64_t packets = 0, uint64_t octets = 0) {
    return R"({"name":")" + name + R"(","matched-packets":)" + std::to_string(packets) + R"(,"matched-octets":)" +
           std::to_string(octets) + "}";
}
// With no ACEs given, "ace-statistics" is an empty array; this is how an ACL with no rules reads.
std::string set(const std::string& name, const std::vector<std::string>& aces = {}) {
    return R"({"name":")" + name + R"(","ace-statistics":[)" + joined(aces) + "]}";
}
// Wraps the given sets in "acl-sets"/"acl-set". body() also uses it, with name-only sets.
std::string side(const std::vector<std::string>& sets) { return R"({"acl-sets":{"acl-set":[)" + joined(sets) + "]}}"; }
// A side that has no sets gets no key at all. An interface with nothing attached reads as just
// {"interface-id":...}.
std::string entry(const std::string& name, const std::vector<std::string>& ingress = {},
                  const std::vector<std::string>& egress = {}) {
    std::string out = R"({"interface-id":")" + name + R"(")";
    if (!ingress.empty()) out += R"(,"ingress":)" + side(ingress);
    if (!egress.empty()) out += R"(,"egress":)" + side(egress);
    return out + "}";
}
// Has no outer braces, so it can be spliced after an "acl" list inside the same "acls" object, as
// the whole-container tests do.
std::string pointsJson(const std::vector<std::string>& entries) {
    return R"("attachment-points":{"interface":[)" + joined(entries) + "]}";
}
// The full GET reply for the attachment-points node, wrapped in the module and "acls" containers.
Reply pointsDoc(const std::vector<std::string>& entries) {
    return ok(R"({"ietf-access-control-list":{"acls":{)" + pointsJson(entries) + "}}}");
}

// A body naming ACLs by direction, with an "interface-id" when one is given.
std::string body(const std::string& interface, const std::vector<std::string>& ingress,
                 const std::vector<std::string>& egress = {}) {
    // Each name becomes an object holding only "name", the only member a write needs to pick an
    // ACL.
    auto names = [](const std::vector<std::string>& list) {
        std::vector<std::string> sets;
        for (const auto& n : list) sets.push_back(R"({"name":")" + n + R"("})");
        return side(sets);
    };
    // out.size() > 1 means something already follows the "{". For example, body("", {"one"}) gives
    // {"ingress":...} with no leading comma, and body("", {}, {}) gives "{}".
    std::string out = "{";
    if (!interface.empty()) out += R"("interface-id":")" + interface + R"(")";
    if (!ingress.empty()) out += std::string(out.size() > 1 ? "," : "") + R"("ingress":)" + names(ingress);
    if (!egress.empty()) out += std::string(out.size() > 1 ? "," : "") + R"("egress":)" + names(egress);
    return out + "}";
}

// Writes two upper-case hex digits per byte. Iterating as unsigned char keeps bytes of 0x80 and
// above from sign-extending. The 3-byte buffer holds two digits plus the NUL.
std::string hex(const std::string& bytes) {
    std::string out;
    char b[3];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

// The route the suite is parameterised with. Paths such as kPoints and "acls" are written relative
// to it.
const e2e::Route kAclModule{"/restconf/data/", "ietf-access-control-list:"};

class IetfAclAttachTest : public e2e::RestconfSuite<e2e::Stack, kAclModule> {
protected:
    // The reset runs under the simulator lock. The interface ids are read again after each reset
    // and stored in the static members below. Faults and recorded calls are cleared last, so that
    // calls() shows only what the test itself causes.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            ge01 = sim().node().interfaceByName("ge0/1")->id;
            ge02 = sim().node().interfaceByName("ge0/2")->id;
            eth01 = sim().node().interfaceByName("eth0/1")->id;
            lag01 = sim().node().interfaceByName("lag0/1")->id;
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // The simulated bridge's state. Every access below takes sim().lock() first, as seed and
    // attachments do.
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }
    // Replaces the whole ACL table, including each ACL's assignments and counters. Earlier
    // attachments do not survive a seed.
    static void seed(std::vector<nodesim::Acl> acls) {
        auto lock = sim().lock();
        bridge().acls = acls;
    }
    // Each list's attachments as "backend:interface:i|e".
    static std::vector<std::string> attachments() {
        // Order follows the table: ACLs in seed order, and each ACL's assignments in its own
        // order. Tests comparing whole vectors rely on this.
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const nodesim::Acl& a : bridge().acls)
            for (const nodesim::AclAssignment& s : a.assignments)
                out.push_back(a.name + ":" + std::to_string(s.interfaceId) + ":" + (s.ingress ? "i" : "e"));
        return out;
    }

    // The bridge calls with their arguments: "330 <interface> <direction>", "312 <rest name>",
    // "117 <acl>", "128 <acl> <interface> <direction> <number>", "121",
    // "112 <acl> <interface> <ingress> <number>", "114 <acl> <interface> <ingress>".
    static Calls calls() {
        // Each call starts with its procedure number. Procedures without a case below show only
        // the number, such as "121". Boolean and direction fields print as integers, so true shows
        // as 1.
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) {
            std::string line = std::to_string(c.procedure);
            switch (c.procedure) {
            // The two arguments are the interface id and the direction flag, printed as in the
            // "330 <interface> <direction>" form above.
            case RPC_ACL_GET_ALL_ACL_NAMER_ON_INTF: {
                auto a = c.decode<rpc_acl_get_all_acl_namer_on_intf_1_argument>(
                    (xdrproc_t)xdr_rpc_acl_get_all_acl_namer_on_intf_1_argument);
                line += " " + std::to_string(a->arg1) + " " + std::to_string(a->arg2);
                break;
            }
            // Both procedures take a single XDR string: the REST name for the lookup, the backend
            // name for the rules read.
            case RPC_ACL_GET_NAME_BY_NAMER_REST:
            case RPC_ACL_GET_RULES:
                line += " " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring));
                break;
            case RPC_ACL_GET_COUNTER_DETAILS: {
                auto a = c.decode<rpc_acl_get_counter_details_1_argument>(
                    (xdrproc_t)xdr_rpc_acl_get_counter_details_1_argument);
                line += " " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3) +
                        " " + std::to_string(a->arg4);
                break;
            }
            case RPC_ACL_ASSIGN: {
                auto a = c.decode<rpc_acl_assign_1_argument>((xdrproc_t)xdr_rpc_acl_assign_1_argument);
                line += " " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3) +
                        " " + std::to_string(a->arg4);
                break;
            }
            // A detach carries three arguments, with no trailing number as the assign has.
            case RPC_ACL_DEASSIGN: {
                auto a = c.decode<rpc_acl_deassign_1_argument>((xdrproc_t)xdr_rpc_acl_deassign_1_argument);
                line += " " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
                break;
            }
            default:
                break;
            }
            out.push_back(line);
        }
        return out;
    }
    // The calls that read one side of an interface with the ACLs it lists.
    static Calls sideRead(unsigned id, bool ingress, const std::vector<std::pair<std::string, std::string>>& acls) {
        // Example: sideRead(7, true, {{"in","b1"}}) gives {"330 7 1", "312 in", "117 b1", "128 b1
        // 7 0 1000"}. Note that the listing's flag for ingress is 1 while the counter read's is 0.
        // An empty list gives the listing call alone.
        const std::string i = std::to_string(id);
        Calls out{"330 " + i + (ingress ? " 1" : " 0")};
        for (const auto& [rest, backend] : acls) {
            out.push_back("312 " + rest);
            out.push_back("117 " + backend);
            out.push_back("128 " + backend + " " + i + (ingress ? " 0" : " 1") + " 1000");
        }
        return out;
    }

    // Static so that the static helpers and the test bodies share them. They are refilled by every
    // SetUp.
    static inline unsigned ge01 = 0, ge02 = 0, eth01 = 0, lag01 = 0;
};

// Takes the left side by value, so an expression like expected + sideRead(...) leaves the operands
// unchanged.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string id(unsigned n) { return std::to_string(n); }

// ---- reading -------------------------------------------------------------------------------

TEST_F(IetfAclAttachTest, OneInterfaceWithCountersAndNames) {
    // 3 * 2^32 + 5 = 12884901893, a count that does not fit in 32 bits, so a truncated counter
    // would show up.
    const uint64_t big = (uint64_t(1) << 32) * 3 + 5;
    // Exactly 16 characters. It is seeded directly as a REST name rather than attached through a
    // POST.
    const std::string sixteen = "sixteen-chars-16";
    // Rule 2 has two ingress counters. The expected reply shows big, big + 1 and not their sum, so
    // the first one listed wins. Rule 3 has none and reads 0. b5 sits on ge0/2 and must not
    // appear.
    seed({acl("b1", "counted", {rule(1, "r1"), rule(2, "r2"), rule(3, "r3")}, {{ge01, true}, {ge01, false}},
              {{2, int(ge01), BRIDGE_DIRECTION_INGRESS, big, big + 1}, {1, int(ge01), BRIDGE_DIRECTION_INGRESS, 7, 448},
               {1, int(ge01), BRIDGE_DIRECTION_EGRESS, 9, 900}, {2, int(ge01), BRIDGE_DIRECTION_INGRESS, 1, 1},
               // a rule id no rule has belongs to no ACE
               {99, int(ge01), BRIDGE_DIRECTION_INGRESS, 5, 5}}),
          acl("b2", "uncounted", {rule(1, "only")}, {{ge01, true}}),
          acl("b3", "empty", {}, {{ge01, true}}),
          acl("b4", sixteen, {rule(1, "x")}, {{ge01, false}}),
          acl("b5", "elsewhere", {rule(1, "y")}, {{ge02, true}})});
    // ACEs come out in rule order (r1, r2, r3), not in counter order, and one side's counters
    // never leak into the other.
    const Reply doc = pointsDoc({entry(
        "ge0/1",
        {set("counted", {aceStats("r1", 7, 448), aceStats("r2", big, big + 1), aceStats("r3")}),
         set("uncounted", {aceStats("only")}), set("empty")},
        {set("counted", {aceStats("r1", 9, 900), aceStats("r2"), aceStats("r3")}), set(sixteen, {aceStats("x")})})});
    EXPECT_EQ(get(kGe01), doc);
    // Ingress is read first, then egress, each in seed order. b5 causes no lookup, since the
    // listing for ge0/1 does not name it.
    EXPECT_EQ(calls(), sideRead(ge01, true, {{"counted", "b1"}, {"uncounted", "b2"}, {"empty", "b3"}}) +
                           sideRead(ge01, false, {{"counted", "b1"}, {sixteen, "b4"}}));
    // The query and a name after the key change nothing.
    EXPECT_EQ(get(kGe01 + "?fields=interface-id"), doc);
    EXPECT_EQ(get(kGe01 + "/ingress"), doc);
}

TEST_F(IetfAclAttachTest, WalkListsEthernetOtherAndLagInterfacesOnly) {
    // b3 is attached to an id no walked interface has, so it appears in no entry and causes no
    // lookup.
    seed({acl("b1", "in", {rule(1, "r")}, {{eth01, true}}), acl("b2", "out", {}, {{lag01, false}}),
          acl("b3", "pon", {}, {{ge02 + 1000, true}})});
    std::vector<std::string> entries;
    Calls expected;
    // The walk's expected order. Each interface costs an ingress listing and then an egress
    // listing, even when both are empty.
    for (const char* name : {"ge0/1", "ge0/2", "ge0/3", "ge0/4", "xe0/1", "xe0/2", "eth0/1", "lag0/1"}) {
        unsigned n = 0;
        {
            auto lock = sim().lock();
            // Ids are read under the lock because the interface table belongs to the simulator
            // state.
            n = sim().node().interfaceByName(name)->id;
        }
        const bool eth = std::string(name) == "eth0/1", lag = std::string(name) == "lag0/1";
        // Only eth0/1 has an ingress set and only lag0/1 an egress set. Every other interface is a
        // bare entry.
        entries.push_back(entry(name, eth ? std::vector<std::string>{set("in", {aceStats("r")})} : std::vector<std::string>{},
                                lag ? std::vector<std::string>{set("out")} : std::vector<std::string>{}));
        expected = expected + sideRead(n, true, eth ? std::vector<std::pair<std::string, std::string>>{{"in", "b1"}}
                                                   : std::vector<std::pair<std::string, std::string>>{}) +
                   sideRead(n, false, lag ? std::vector<std::pair<std::string, std::string>>{{"out", "b2"}}
                                          : std::vector<std::pair<std::string, std::string>>{});
    }
    EXPECT_EQ(get(kPoints), pointsDoc(entries));
    EXPECT_EQ(calls(), expected);
    // A key of another form reads as no key on a GET.
    for (const std::string& path : {kPoints + "=GE0%2F1", kPoints + "=ge0", kPoints + "="})
        EXPECT_EQ(get(path), pointsDoc(entries)) << path;
}

TEST_F(IetfAclAttachTest, TheAclsContainerShowsAclsThenAttachmentPoints) {
    seed({acl("b1", "in", {}, {{lag01, true}})});
    // An ACL with no rules lists an empty "type" and an empty "ace" array.
    const std::string aclJson = R"({"name":"in","type":"","aces":{"ace":[]}})";
    std::vector<std::string> entries;
    for (const char* name : {"ge0/1", "ge0/2", "ge0/3", "ge0/4", "xe0/1", "xe0/2", "eth0/1"}) entries.push_back(entry(name));
    entries.push_back(entry("lag0/1", {set("in")}));
    // The "acl" list comes before "attachment-points" in the same "acls" object.
    const Reply doc = ok(R"({"ietf-access-control-list":{"acls":{"acl":[)" + aclJson + "]," + pointsJson(entries) + "}}}");
    EXPECT_EQ(get("acls"), doc);
    EXPECT_EQ(get("acls=x"), doc);

    // Either child's failure is the answer, with no document.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    // Clears the calls of the successful reads above, so that only the failing read's calls are
    // compared.
    sim().clearCalls();
    EXPECT_EQ(get("acls"), error(400, 182, 8, "ACL: Error: Getting value. 'ACL list'; "));
    // The failed ACL list read is the only call. The attachment points are not read after it.
    EXPECT_EQ(calls(), Calls{"121"});
    // Drops the reply override installed above before installing the next one.
    sim().clearFaults();
    // The shared counter persists across invocations of the handler. Even-numbered rules reads
    // pass and odd-numbered ones fail, so the ACL list's read of "in" succeeds and the attachment
    // read of lag0/1 is the one that fails.
    auto rulesRead = std::make_shared<int>(0);
    sim().onReply<rpcResultAclRulesList>(BRIDGE_PROG, RPC_ACL_GET_RULES, [rulesRead](rpcResultAclRulesList& r) {
        if ((*rulesRead)++ % 2 == 1) r.result = BRIDGE_ACL_ERROR;  // the ACL list reads, the attachments do not
    });
    // The failure is named after the side being read, here ingress.
    EXPECT_EQ(get("acls"), error(400, 182, 2, "BLL ACL: Error: Getting value. 'Ingress'; "));
}

TEST_F(IetfAclAttachTest, PathsKeysAndMethods) {
    const Reply invalidPath = error(400, 14, 0, "Attachment points: URL has invalid file path; ");
    const Reply invalidKey = error(500, 17, 0, "Attachment points: Invalid HTTP URL parameter; ");
    const Reply notSupported = error(501, 12, 0, "Interface: HTTP method not supported; ");
    const auto leaf = [](const std::string& name) {
        return error(501, 12, 0, "Interface: HTTP method not supported '" + name + "'; ");
    };
    // A named flag so that the case table reads "noBody" rather than a bare true.
    const bool noBody = true;
    // The expected calls are not a column: every case here must be refused before any bridge call.
    const struct {
        const char* method;
        std::string path;
        Reply reply;
        bool bodyless = false;  // else the body names the attached ACL
    } cases[] = {
        {"GET", "acls/attachment-points", invalidPath},
        {"GET", "acls/attachment-points/other=ge0%2F1", invalidPath},
        {"POST", "acls/attachment-points", invalidPath},
        // A sub-interface is no shorter interface.
        {"GET", kPoints + "=gpon0%2F1%2F1", invalidKey},
        {"DELETE", kPoints + "=gpon0%2F1%2F1", invalidKey},
        {"GET", kPoints + "=ge0%2F1x", invalidKey},
        // Writes take no key of another form.
        {"POST", kPoints + "=GE0%2F1", invalidKey},
        {"DELETE", kPoints + "=GE0%2F1", invalidKey},
        {"POST", kPoints + "=ge0", invalidKey},
        {"PATCH", kGe01, notSupported},
        {"PUT", kGe01, notSupported},
        // A DELETE naming a node below the interface detaches nothing, with a body or without
        // (which would detach every ACL of the interface), whatever the name.
        {"DELETE", kGe01 + "/ingress", leaf("ingress"), noBody},
        {"DELETE", kGe01 + "/egress", leaf("egress"), noBody},
        {"DELETE", kGe01 + "/ingress", leaf("ingress")},
        {"DELETE", kGe01 + "/interface-id?depth=1", leaf("interface-id"), noBody},
        {"DELETE", kGe01 + "/nosuch", leaf("nosuch"), noBody},
        {"DELETE", kGe01 + "/ingress/acl-sets", leaf("ingress")},
        {"DELETE", kGe01 + "/_x", leaf("_x"), noBody},
        {"DELETE", kPoints + "/egress", leaf("egress")},
        // An interface the node does not have.
        {"GET", kPoints + "=ge9%2F9", error(400, 132, 2, "BLL interfaces: Error getting interface data. 'Interface'; ")},
    };
    // b1 starts attached on ge0/1 ingress. The last check shows that no case, DELETEs included,
    // changed that.
    seed({acl("b1", "in", {}, {{ge01, true}})});
    for (const auto& c : cases) {
        sim().clearCalls();
        // Bodyless cases send an empty body. All others name "in" on ge0/1, which would match the
        // existing attachment.
        EXPECT_EQ(request(c.method, c.path, c.bodyless ? "" : body("ge0/1", {"in"})), c.reply)
            << c.method << " " << c.path;
        EXPECT_EQ(calls(), Calls{}) << c.method << " " << c.path;
    }
    EXPECT_EQ(attachments(), std::vector<std::string>{"b1:" + id(ge01) + ":i"});
}

TEST_F(IetfAclAttachTest, ReadFailures) {
    // One ACL on each side of ge0/1, each with one rule, so each side reads as a single set with
    // one ACE.
    seed({acl("b1", "in", {rule(1, "r")}, {{ge01, true}}), acl("b2", "out", {rule(1, "s")}, {{ge01, false}})});
    // A side the daemon refuses to list is absent.
    auto listings = std::make_shared<int>(0);
    sim().onReply<rpcResultAclsPerIntf>(BRIDGE_PROG, RPC_ACL_GET_ALL_ACL_NAMER_ON_INTF,
                                        [listings](rpcResultAclsPerIntf& r) {
                                            if ((*listings)++ == 0) r.result = BRIDGE_ACL_KERNEL_ERROR;
                                        });
    // The refused side is left out of the entry while the other side reads normally. The reply is
    // still a success.
    EXPECT_EQ(get(kGe01), pointsDoc({entry("ge0/1", {}, {set("out", {aceStats("s")})})}));
    // The failed ingress listing is followed by no lookups, only by the full egress read.
    EXPECT_EQ(calls(), Calls{"330 " + id(ge01) + " 1"} + sideRead(ge01, false, {{"out", "b2"}}));

    // A REST name longer than the listing's field is looked up as listed, and not found.
    const std::string longName = "seventeen-chars-x";
    {
        // The table is edited in place under the lock so that b2's assignment stays. The new REST
        // name has 17 characters.
        auto lock = sim().lock();
        bridge().acls.findIf([](const nodesim::Acl& a) { return a.name == "b2"; })->restName = longName;
    }
    sim().clearCalls();
    // One side's lookup failing fails the whole read, named after the side, here egress.
    EXPECT_EQ(get(kGe01), error(409, 193, 6, "BLL ACL: No such ACL name 'Egress'; "));
    // The lookup takes the first 16 characters of the name, as the listing's field holds them.
    // After the failed lookup there is no rules or counter call for the egress side.
    const Calls listed{"330 " + id(ge01) + " 0", "312 " + longName.substr(0, 16)};
    EXPECT_EQ(calls(), sideRead(ge01, true, {{"in", "b1"}}) + listed);
}

// ---- attaching -----------------------------------------------------------------------------

TEST_F(IetfAclAttachTest, PostAttachesFromAnObjectOrAnArray) {
    // No assignments are seeded, so every attachment checked below comes from these POSTs.
    seed({acl("b1", "one"), acl("b2", "two"), acl("b3", "three")});
    // The URL key supplies the interface. Ingress names attach before egress names, each in body
    // order.
    EXPECT_EQ(request("POST", kGe01, body("", {"one"}, {"two", "three"})), kEmpty);
    // Each attach follows its own lookup. An attach carries the backend name, the interface id,
    // the ingress flag and 0.
    EXPECT_EQ(calls(), (Calls{"312 one", "112 b1 " + id(ge01) + " 1 0", "312 two", "112 b2 " + id(ge01) + " 0 0",
                              "312 three", "112 b3 " + id(ge01) + " 0 0"}));
    // The wire form of the first attach: the name, the interface id, true, 0.
    const std::string raw = sim().calls(BRIDGE_PROG)[1].args;
    // Nine bytes hold eight hex digits plus the NUL. The id is expected as a 4-byte big-endian XDR
    // integer.
    char idHex[9];
    std::snprintf(idHex, sizeof idHex, "%08X", ge01);
    // The name is an XDR string: a 4-byte length, its bytes, then zero padding to a 4-byte
    // boundary. The "0000" after "b1" is that padding.
    EXPECT_EQ(hex(raw), "00000002" + hex("b1") + "0000" + idHex + "00000001" + "00000000");
    EXPECT_EQ(attachments(), (std::vector<std::string>{"b1:" + id(ge01) + ":i", "b2:" + id(ge01) + ":e",
                                                       "b3:" + id(ge01) + ":e"}));

    // An array: element by element, the body's interface where the URL has none; the second
    // element fails and the first stays attached.
    sim().clearCalls();
    const std::string array = "[" + body("eth0/1", {"two"}) + "," + body("eth0/1", {"one"}) + "]";
    // Each element uses its own "interface-id", since the URL has no key.
    EXPECT_EQ(request("POST", kPoints, array), kEmpty);
    // The second "one" on lag0/1 duplicates the first element's attach and is refused. "two" is
    // never looked up, and the first element's attach stays.
    EXPECT_EQ(request("POST", kPoints, "[" + body("lag0/1", {"one"}) + "," + body("lag0/1", {"one"}) + "," +
                                           body("lag0/1", {"two"}) + "]"),
              error(409, 196, 13, "Interface: ACL does not exist; "));
    EXPECT_EQ(calls(), (Calls{"312 two", "112 b2 " + id(eth01) + " 1 0", "312 one", "112 b1 " + id(eth01) + " 1 0",
                              "312 one", "112 b1 " + id(lag01) + " 1 0", "312 one", "112 b1 " + id(lag01) + " 1 0"}));
    // An empty array is a success that attaches nothing.
    EXPECT_EQ(request("POST", kPoints, "[]"), kEmpty);
    // 3 from the first POST, 2 on eth0/1 and 1 on lag0/1.
    EXPECT_EQ(attachments().size(), 6u);
}

TEST_F(IetfAclAttachTest, PostRefusals) {
    seed({acl("b1", "one"), acl("b2", "two")});
    // The member's name is quoted in the error message.
    const auto wrongType = [](const std::string& member) {
        return error(500, 21, 0, "Interface: JSON - parsing error '" + member + "'; ");
    };
    const Reply conflict = error(400, 1042, 0, "Interface: Specified conflicting interface. 'Attachement point'; ");
    const Reply missing = error(400, 1041, 0, "Interface: Missing interface. 'Attachement point'; ");
    // calls lists the bridge calls each case may make. An empty list means the case is refused
    // before reaching the bridge.
    const struct {
        std::string path;
        std::string text;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kGe01, body("ge0/2", {"one"}), conflict, {}},
        {kPoints, body("", {"one"}), missing, {}},
        // An array's interfaces are held against the URL's before its first element attaches.
        {kGe01, "[" + body("", {"one"}) + "," + body("ge0/2", {}, {"one"}) + "]", conflict, {}},
        {kPoints, "[" + body("ge0/1", {"one"}) + "," + body("", {}, {"one"}) + "]", missing, {}},
        {kPoints, "", error(400, 136, 0, "Interface: No interface specified; "), {}},
        {kGe01, "", error(400, 184, 0, "Interface: Missing ACL name.; "), {}},
        {kGe01 + "/one", "", error(409, 1203, 0, "Interface: ACL direction is not specified.; "), {}},
        // With a body, a name below the interface is none of its nodes: nothing attaches for it.
        {kGe01 + "/noSuchLeaf", body("", {"one"}), error(400, 14, 0, "Interface: URL has invalid file path; "), {}},
        {kPoints + "/noSuchLeaf", body("ge0/1", {"one"}), error(400, 14, 0, "Interface: URL has invalid file path; "),
         {}},
        {kPoints + "/interface", "[" + body("ge0/1", {"one"}) + "]",
         error(400, 14, 0, "Interface: URL has invalid file path; "), {}},
        // An unknown ACL stops before any attach; so does a refused attach, with its code.
        {kGe01, body("", {"nosuch", "one"}), error(409, 193, 6, "BLL ACL: No such ACL name; "), {"312 nosuch"}},
        {kGe01, body("", {"two"}), error(409, 196, 13, "Interface: ACL does not exist; "),
         {"312 two", "112 b2 " + id(ge01) + " 1 0"}},
        // Bodies of the wrong shape.
        {kGe01, R"({"interface-id":5})", error(500, 22, 0, "Interface: LOGGING - JSON parsing: invalid data type (String) in 'interface-id'; "), {}},
        {kGe01, R"({"egress":{"acl-sets":{"acl-set":[{"name":1}]}}})",
         error(500, 22, 0, "Interface: LOGGING - JSON parsing: invalid data type (String) in 'egress'; "), {}},
        {kGe01, R"({"ingress":{"acl-sets":{}}})", error(500, 21, 0, "Interface: JSON - parsing error 'ingress'; "), {}},
        {kGe01, R"({"ingress":{"acl-sets":{"acl-set":[5]}}})", error(500, 21, 0, "Interface: JSON - parsing error 'ingress'; "), {}},
        {kGe01, R"({"ingress":[]})", error(500, 21, 0, "Interface: JSON - parsing error 'ingress'; "), {}},
        {kGe01, "[5]", error(500, 21, 0, "Interface: JSON - parsing error; "), {}},
        {kGe01, "5", error(500, 21, 0, "Interface: JSON - parsing error; "), {}},
        {kGe01, "{", error(500, 21, 0, "Interface: JSON - parsing error; "), {}},
        // "acl-sets" and "acl-set" of another type are refused under their own names, before
        // anything attaches, also after a direction that names an ACL.
        {kGe01, R"({"ingress":{"acl-sets":[]},"egress":{"acl-sets":{"acl-set":{}}}})", wrongType("acl-sets"), {}},
        {kGe01, R"({"egress":{"acl-sets":{"acl-set":{"name":"one"}}}})", wrongType("acl-set"), {}},
        {kGe01, R"({"ingress":{"acl-sets":"one"}})", wrongType("acl-sets"), {}},
        {kGe01, R"({"ingress":{"acl-sets":{"acl-set":"one"}}})", wrongType("acl-set"), {}},
        {kGe01, R"({"ingress":{"acl-sets":{"acl-set":[{"name":"one"}]}},"egress":{"acl-sets":null}})",
         wrongType("acl-sets"), {}},
        {kPoints, "[" + body("ge0/1", {"one"}) + R"(,{"interface-id":"ge0/1","egress":{"acl-sets":{"acl-set":"one"}}}])",
         wrongType("acl-set"), {}},
        // An element without a name names no ACL and attaches nothing.
        {kGe01, R"({"ingress":{"acl-sets":{"acl-set":[{"other":"one"}]}}})", kEmpty, {}},
    };
    for (const auto& c : cases) {
        // Reseeded for every case. b2 is already on ge0/1 ingress, which is why attaching "two" is
        // refused, and why that one attachment must be all that remains after each case.
        seed({acl("b1", "one"), acl("b2", "two", {}, {{ge01, true}})});
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.text), c.reply) << c.path << " " << c.text;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.text;
        EXPECT_EQ(attachments(), std::vector<std::string>{"b2:" + id(ge01) + ":i"}) << c.path << " " << c.text;
    }
}

// With a body, a POST may name the interface's one leaf after its key, with or without a
// trailing "/": it attaches as the interface's URL does. Its sides hold objects: children, no
// leaves, and nothing attaches for them.
TEST_F(IetfAclAttachTest, PostThroughTheInterfacesLeafAttachesAsTheInterface) {
    // One ACL per side, so the baseline makes two lookups and two attaches.
    const std::string text = body("", {"one"}, {"two"});
    seed({acl("b1", "one"), acl("b2", "two")});
    sim().clearCalls();
    // ASSERT stops the test here, since the loop below is meaningless without this baseline.
    ASSERT_EQ(request("POST", kGe01, text), kEmpty);
    const Calls made = calls();
    const std::vector<std::string> after = attachments();
    ASSERT_EQ(after.size(), 2u);
    // Each suffix is checked from a fresh seed, and must give exactly the baseline's calls and
    // attachments.
    for (const char* suffix : {"/interface-id", "/interface-id/"}) {
        seed({acl("b1", "one"), acl("b2", "two")});
        sim().clearCalls();
        EXPECT_EQ(request("POST", kGe01 + suffix, text), kEmpty) << suffix;
        EXPECT_EQ(calls(), made) << suffix;
        EXPECT_EQ(attachments(), after) << suffix;
    }
    // Seeded once for all four suffixes. Since nothing may attach, the empty attachment list holds
    // across the whole loop.
    seed({acl("b1", "one"), acl("b2", "two")});
    sim().clearCalls();
    for (const char* suffix : {"/ingress", "/egress", "/ingress/", "/interface-id/x"})
        EXPECT_EQ(request("POST", kGe01 + suffix, text), error(400, 14, 0, "Interface: URL has invalid file path; "))
            << suffix;
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(attachments(), std::vector<std::string>{});
}

// The daemon lists an interface's ACLs in fields of 16 bytes that end in a NUL: a name of 16
// bytes or more would come back cut, and the interface could not be read while it stayed
// attached. Such a name is never attached; one of 15 is, and reads back whole.
TEST_F(IetfAclAttachTest, AnAclNameTheListingCannotHoldIsNeverAttached) {
    // Names one short of, equal to, and one past the 16-byte field.
    const std::string fifteen(15, 'f'), sixteen(16, 's'), seventeen(17, 'v');
    // The error names the "name" member, however deep in the body the long name sits.
    const Reply tooLong = error(500, 27, 0, "Interface: LOGGING - JSON parsing: string too long 'name'; ");
    const struct {
        const char* method;
        std::string path;
        std::string text;
        Reply reply;
    } cases[] = {
        {"POST", kGe01, body("", {seventeen}), tooLong},
        {"POST", kGe01, body("", {}, {seventeen}), tooLong},
        // Named after an ACL that could be attached: that one is not attached either.
        {"POST", kPoints, body("ge0/1", {"one", seventeen}), tooLong},
        // An array is checked whole before its first element attaches.
        {"POST", kPoints, "[" + body("ge0/2", {"one"}) + "," + body("ge0/1", {}, {seventeen}) + "]", tooLong},
        {"PATCH", kGe01, body("", {seventeen}), error(501, 12, 0, "Interface: HTTP method not supported; ")},
    };
    // One ACL per name length. b3 carries the 16-character name and b4 the 17-character one.
    const std::vector<nodesim::Acl> acls{acl("b1", "one"), acl("b2", fifteen), acl("b3", sixteen), acl("b4", seventeen)};
    // Every reader answers after each refusal.
    std::string aclList;
    // Built in seed order, which is the order the "acl" list is expected to read in.
    for (const auto& a : acls)
        aclList += std::string(aclList.empty() ? "" : ",") + R"({"name":")" + a.restName + R"(","type":"","aces":{"ace":[]}})";
    std::vector<std::string> entries;
    // Nothing is attached after a refusal, so every interface is a bare entry.
    for (const char* name : {"ge0/1", "ge0/2", "ge0/3", "ge0/4", "xe0/1", "xe0/2", "eth0/1", "lag0/1"})
        entries.push_back(entry(name));
    const Reply whole = ok(R"({"ietf-access-control-list":{"acls":{"acl":[)" + aclList + "]," + pointsJson(entries) + "}}}");
    for (const auto& c : cases) {
        // Reseeded per case, so each refusal starts from the same table with no attachments.
        seed(acls);
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.text), c.reply) << c.method << " " << c.text;
        EXPECT_EQ(calls(), Calls{}) << c.method << " " << c.text;
        EXPECT_EQ(attachments(), std::vector<std::string>{}) << c.method << " " << c.text;
        // The whole container, the walk and the single interface must all still read after each
        // refusal.
        EXPECT_EQ(get("acls"), whole) << c.method << " " << c.text;
        EXPECT_EQ(get(kPoints), pointsDoc(entries)) << c.method << " " << c.text;
        EXPECT_EQ(get(kGe01), pointsDoc({entry("ge0/1")})) << c.method << " " << c.text;
    }

    // A name that fills the field whole is listed whole.
    sim().clearCalls();
    // The table from the last case is still seeded, so "sixteen" resolves to b3.
    EXPECT_EQ(request("POST", kGe01, body("", {sixteen})), kEmpty);
    // The lookup carries the full 16-character name.
    EXPECT_EQ(calls(), (Calls{"312 " + sixteen, "112 b3 " + id(ge01) + " 1 0"}));
    EXPECT_EQ(get(kGe01), pointsDoc({entry("ge0/1", {set(sixteen)})}));
}

// ---- removing ------------------------------------------------------------------------------

TEST_F(IetfAclAttachTest, DeleteWithoutBodyRemovesEveryAclOfBothSides) {
    // b1 is on both sides of ge0/1 and on ge0/2 ingress; b2 is on ge0/1 ingress only.
    seed({acl("b1", "one", {rule(1, "r")}, {{ge01, true}, {ge01, false}, {ge02, true}}),
          acl("b2", "two", {}, {{ge01, true}})});
    EXPECT_EQ(request("DELETE", kGe01), kEmpty);
    // Detaches follow the listings: ingress in listed order (b1, then b2), then egress. Each
    // detach repeats the REST name lookup, and its flag is 1 for ingress and 0 for egress.
    const Calls removals{"312 one", "114 b1 " + id(ge01) + " 1", "312 two", "114 b2 " + id(ge01) + " 1",
                         "312 one", "114 b1 " + id(ge01) + " 0"};
    // Both sides are read whole, counters included, before any detach.
    EXPECT_EQ(calls(), sideRead(ge01, true, {{"one", "b1"}, {"two", "b2"}}) + sideRead(ge01, false, {{"one", "b1"}}) +
                           removals);
    // Only ge0/1's attachments go. b1's assignment on ge0/2 stays.
    EXPECT_EQ(attachments(), std::vector<std::string>{"b1:" + id(ge02) + ":i"});
    sim().clearCalls();
    // With nothing attached, the DELETE still succeeds, and makes only the two listings.
    EXPECT_EQ(request("DELETE", kGe01), kEmpty);
    EXPECT_EQ(calls(), sideRead(ge01, true, {}) + sideRead(ge01, false, {}));
    // Without a key and without a body there is no interface to remove from.
    EXPECT_EQ(request("DELETE", kPoints), error(400, 136, 0, "Interface: No interface specified; "));
}

TEST_F(IetfAclAttachTest, DeleteWithBodyRemovesTheAclsItNames) {
    // left holds the attachments expected afterwards.
    const struct {
        std::string path;
        std::string text;
        Reply reply;
        Calls calls;
        std::vector<std::string> left;
    } cases[] = {
        {kGe01, body("", {}, {"one"}), kEmpty, {"312 one", "114 b1 " + id(ge01) + " 0"},
         {"b1:" + id(ge01) + ":i", "b2:" + id(ge01) + ":i"}},
        {kPoints, body("ge0/1", {"two", "one"}), kEmpty,
         {"312 two", "114 b2 " + id(ge01) + " 1", "312 one", "114 b1 " + id(ge01) + " 1"}, {"b1:" + id(ge01) + ":e"}},
        {kGe01, body("ge0/2", {"one"}), error(400, 1042, 0, "Interface: Specified conflicting interface. 'Attachement point'; "),
         {}, {}},
        {kPoints, body("", {"one"}), error(400, 1041, 0, "Interface: Missing interface. 'Attachement point'; "), {}, {}},
        {kGe01, "[" + body("", {"one"}) + "]", error(500, 18, 0, "Interface: Multiple entry not supported; "), {}, {}},
        // "acl-sets" and "acl-set" of another type name no ACL: refused before any removal.
        {kGe01, R"({"ingress":{"acl-sets":{"acl-set":{"name":"one"}}}})",
         error(500, 21, 0, "Interface: JSON - parsing error 'acl-set'; "), {}, {}},
        {kGe01,
         R"({"ingress":{"acl-sets":{"acl-set":[{"name":"two"}]}},"egress":{"acl-sets":[{"acl-set":[{"name":"one"}]}]}})",
         error(500, 21, 0, "Interface: JSON - parsing error 'acl-sets'; "), {}, {}},
        {kGe01, R"({"egress":{"acl-sets":"one"}})", error(500, 21, 0, "Interface: JSON - parsing error 'acl-sets'; "),
         {}, {}},
        // The first failure stops; what went before stays removed.
        {kGe01, body("", {"two", "nosuch", "one"}), error(409, 193, 6, "BLL ACL: No such ACL name; "),
         {"312 two", "114 b2 " + id(ge01) + " 1", "312 nosuch"}, {"b1:" + id(ge01) + ":i", "b1:" + id(ge01) + ":e"}},
        {kGe01, body("", {"one"}, {"two"}), error(409, 196, 7, "Interface: ACL does not exist; "),
         {"312 one", "114 b1 " + id(ge01) + " 1", "312 two", "114 b2 " + id(ge01) + " 0"},
         {"b1:" + id(ge01) + ":e", "b2:" + id(ge01) + ":i"}},
    };
    for (const auto& c : cases) {
        // Reseeded per case: b1 on both sides of ge0/1, b2 on ingress.
        seed({acl("b1", "one", {}, {{ge01, true}, {ge01, false}}), acl("b2", "two", {}, {{ge01, true}})});
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.text), c.reply) << c.path << " " << c.text;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.text;
        // Every seeded attachment, in the order attachments() reads them.
        const std::vector<std::string> all{"b1:" + id(ge01) + ":i", "b1:" + id(ge01) + ":e", "b2:" + id(ge01) + ":i"};
        // An empty left, together with an error status and no calls, means the table must be
        // unchanged. For the conflict case this gives all three attachments; a successful case
        // compares against its own left.
        EXPECT_EQ(attachments(), c.left.empty() && c.reply.status != 200 && c.calls.empty() ? all : c.left)
            << c.path << " " << c.text;
    }
}

// A procedure the daemon fails: the read and the attachment answer 30. (A suite of its own: the
// classes' handles are not used again by the other tests.)
class IetfAclAttachNoReplyTest : public IetfAclAttachTest {};

TEST_F(IetfAclAttachNoReplyTest, NoReplyIsAFailure) {
    // b1 is on ge0/1 ingress only, so the read lists ingress first.
    seed({acl("b1", "one", {}, {{ge01, true}})});
    // The ingress listing gets no reply.
    sim().failCall(BRIDGE_PROG, RPC_ACL_GET_ALL_ACL_NAMER_ON_INTF);
    // The reply is captured before the fault is cleared and compared at the end.
    const Reply read = get(kGe01);
    sim().clearFaults();
    sim().failCall(BRIDGE_PROG, RPC_ACL_ASSIGN);
    // The body has no interface, so the URL key supplies ge0/2.
    const Reply attach = request("POST", kPoints + "=ge0%2F2", body("", {"one"}));
    sim().clearFaults();
    // The failure is named after the side, with further text after the separator.
    EXPECT_EQ(read, error(500, 30, 0, "Interface: RPC call not successful 'Ingress'; Get all ACL names"));
    EXPECT_EQ(attach, error(500, 30, 0, "Interface: RPC call not successful 'ACL assign'; "));
    // There is a single listing: the read stops after the ingress failure and never lists egress.
    // The attach is looked up before its call fails.
    EXPECT_EQ(calls(), (Calls{"330 " + id(ge01) + " 1", "312 one", "112 b1 " + id(ge02) + " 1 0"}));
    // The failed attach leaves only the seeded assignment.
    EXPECT_EQ(attachments(), std::vector<std::string>{"b1:" + id(ge01) + ":i"});
}

}  // namespace
