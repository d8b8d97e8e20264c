// ietf-access-control-list end to end, writing: POST of a whole ACL with its ACEs and DELETE,
// against the stand-in bridge daemon. Each test checks the whole reply and the bridge calls,
// with their decoded arguments, in order.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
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

const Reply kEmpty{200, "text/html", ""};
const std::string kAcl = "acls/acl";

// Writes each byte as two uppercase hex digits with no separator, so n bytes give 2n characters;
// for example the bytes 0x0A 0x01 give "0A01". The three-char buffer holds the two digits and
// snprintf's terminator.
std::string hex(const unsigned char* bytes, size_t n) {
    std::string out;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        out += b;
    }
    return out;
}

// A condition as "[code value...]".
std::string conditionText(const rpcAclConditionData& d) {
    // The union member read depends on fieldCode, so each case must match the member the bridge
    // arguments fill for that code. The resulting text is compared character for character with
    // the expected call lists.
    const rpcAclCondition& c = d.condition;
    const auto& u = c.rpcAclCondition_u;
    std::string out = "[" + std::to_string(c.fieldCode);
    switch (c.fieldCode) {
    case BRIDGE_ACL_FIELD_SRC_MAC:
    case BRIDGE_ACL_FIELD_DST_MAC:
        out += " " + hex(u.mac.mac, 6) + "/" + hex(u.mac.mask, 6);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV4:
    case BRIDGE_ACL_FIELD_DST_IPV4: {
        const unsigned char a[4] = {uint8_t(u.ipv4.address >> 24), uint8_t(u.ipv4.address >> 16),
                                    uint8_t(u.ipv4.address >> 8), uint8_t(u.ipv4.address)};
        const unsigned char m[4] = {uint8_t(u.ipv4.mask >> 24), uint8_t(u.ipv4.mask >> 16), uint8_t(u.ipv4.mask >> 8),
                                    uint8_t(u.ipv4.mask)};
        out += " " + hex(a, 4) + "/" + hex(m, 4);
        break;
    }
    case BRIDGE_ACL_FIELD_SRC_IPV6:
    case BRIDGE_ACL_FIELD_DST_IPV6:
        out += " " + hex(u.ipv6.address, 16) + "/" + hex(u.ipv6.mask, 16);
        break;
    case BRIDGE_ACL_FIELD_IPV4_PROTOCOL:
    case BRIDGE_ACL_FIELD_IPV6_PROTOCOL:
        out += " " + std::to_string(u.byteValue);
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_RANGE:
    case BRIDGE_ACL_FIELD_DST_PORT_RANGE:
        out += " " + std::to_string(u.portRange.lower) + "-" + std::to_string(u.portRange.upper);
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_COMPARE:
    case BRIDGE_ACL_FIELD_DST_PORT_COMPARE:
        out += " cmp" + std::to_string(u.portCompare.cmp) + " " + std::to_string(u.portCompare.port);
        break;
    // For these codes only the code is printed. That is why some expected entries are a bare code
    // such as "[17]" or "[21]", even though the body gave a value for that leaf.
    case BRIDGE_ACL_FIELD_IPV4_FLAGS:
    case BRIDGE_ACL_FIELD_IPV6_DSCP:
        break;
    // Any code not listed above prints the generic integer member in decimal, as in "[31 100]" or
    // "[14 4294967295]".
    default:
        out += " " + std::to_string(u.value);
        break;
    }
    // A zero sequence number adds nothing, and any other value appends " seq<n>". No expected
    // entry in these tests carries that suffix, so every condition checked here is sent with
    // sequence number 0.
    return out + "]" + (d.seqNumber != 0 ? " seq" + std::to_string(d.seqNumber) : "");
}

// An ACE's JSON as the module reads it back.
std::string ace(const std::string& name, const std::string& matches, const char* forwarding = "accept") {
    // Builds an ACE as GET returns it. The matches text is inserted verbatim, the forwarding
    // action defaults to "accept", and both statistics counters are zero.
    return R"({"name":")" + name + R"(","matches":)" + matches + R"(,"actions":{"forwarding":")" + forwarding +
           R"("},"statistics":{"matched-packets":0,"matched-octets":0}})";
}
// Wraps one ACL in the module's full GET document. An empty ACE list gives "ace":[].
Reply aclDoc(const std::string& name, const std::string& type, const std::vector<std::string>& aces) {
    std::string list;
    // The comma goes only between entries: the first entry is appended while list is still empty.
    for (const auto& a : aces) list += (list.empty() ? "" : ",") + a;
    return ok(R"({"ietf-access-control-list":{"acls":{"acl":[{"name":")" + name + R"(","type":")" + type +
              R"(","aces":{"ace":[)" + list + "]}}]}}}");
}

// A body of one ACL: "name" (when given), "type" (when given) and the ACEs.
std::string body(const std::string& name, const std::string& type, const std::vector<std::string>& aces) {
    // Builds a POST body. An empty name or type leaves that member out entirely, which lets the
    // cases test a name taken from the URL key alone. "aces" is always written, so even a body
    // with no ACEs carries an empty list.
    std::string out = "{";
    if (!name.empty()) out += R"("name":")" + name + R"(",)";
    if (!type.empty()) out += R"("type":")" + type + R"(",)";
    std::string list;
    for (const auto& a : aces) list += (list.empty() ? "" : ",") + a;
    return out + R"("aces":{"ace":[)" + list + "]}}";
}
// One ACE of a body.
std::string aceBody(const std::string& name, const std::string& matches, const char* forwarding = "accept") {
    // An empty matches string leaves "matches" out, as in AcceptedShapes' "no-matches" case. The
    // forwarding action is always written.
    std::string out = R"({"name":")" + name + R"(")";
    if (!matches.empty()) out += R"(,"matches":)" + matches;
    return out + R"(,"actions":{"forwarding":")" + forwarding + R"("}})";
}

// The route every request of this suite goes through; the tests pass only the part of the path
// below the module, such as "acls/acl=web".
const e2e::Route kAclModule{"/restconf/data/", "ietf-access-control-list:"};

class IetfAclWriteTest : public e2e::RestconfSuite<e2e::Stack, kAclModule> {
protected:
    // The inner block releases the sim lock before faults and calls are cleared. Faults include
    // the reply hooks set through onReply, so no mutation from an earlier test survives. After
    // reset the rest names start again at rest1, which the expected lists rely on.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // Direct access to the simulated bridge state. Readers take sim().lock() first, as restNames
    // and Delete do.
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }

    // The bridge's write calls with their arguments, in order.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) {
            const std::string p = std::to_string(c.procedure);
            switch (c.procedure) {
            case RPC_ACL_CREATE_REST:
            case RPC_ACL_GET_NAME_BY_NAMER_REST:
            case RPC_ACL_DELETE:
                // The wrapstring decoder yields a char*; dereferencing the decoded result gives
                // the C string that is appended.
                out.push_back(p + " " + *c.decode<char*>((xdrproc_t)xdr_wrapstring));
                break;
            case RPC_ACL_CREATE_RULE_REST: {
                auto a = c.decode<rpc_acl_create_rule_rest_1_argument>(
                    (xdrproc_t)xdr_rpc_acl_create_rule_rest_1_argument);
                // Prints the five arguments in order, as in "321 web every 0 0 0". In every
                // expected list here the third number is 0 for the ACE sent with "drop" and 1 for
                // those sent with "accept".
                out.push_back(p + " " + a->arg1 + " " + a->arg2 + " " + std::to_string(a->arg3) + " " +
                              std::to_string(a->arg4) + " " + std::to_string(a->arg5));
                break;
            }
            case RPC_ACL_ADD_CONDITION: {
                auto a = c.decode<rpc_acl_add_condition_1_argument>((xdrproc_t)xdr_rpc_acl_add_condition_1_argument);
                // The first argument is the rest name the lookup returned (rest1, or "ghost" when
                // the reply is altered), not the URL key. The second is the number the rule
                // creation replied with, so it reads 1, 2, … or 99 when that reply is mutated.
                out.push_back(p + " " + a->arg1 + " " + std::to_string(a->arg2) + " " + conditionText(a->arg3));
                break;
            }
            default:
                break;  // reads
            }
        }
        return out;
    }
    // Pairs each ACL's name with its rest name, under the lock, in the container's iteration
    // order; in these tests that order matches creation order (rest1, rest2, …).
    static std::vector<std::string> restNames() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& acl : bridge().acls) out.push_back(acl.name + "=" + acl.restName);
        return out;
    }
    // The n-th reply (from 1) of a procedure gets the mutation.
    template <class R>
    static void onNthReply(unsigned long procedure, int n, std::function<void(R&)> mutate) {
        // The counter is shared so that every copy of the hook advances one count. It is
        // incremented before the compare, so the first reply makes it 1 and n counts from 1. Only
        // the n-th reply is changed; the others pass as the daemon produced them.
        auto count = std::make_shared<int>(0);
        sim().onReply<R>(BRIDGE_PROG, procedure, [count, n, mutate](R& r) {
            if (++*count == n) mutate(r);
        });
    }
};

// Fills every group a mixed ACL allows. MACs mix lowercase and uppercase, and they read back
// uppercase. The IPv4 DSCP is 4294967295, the largest 32-bit value; 4294967296 is refused further
// down. Within each group the condition calls follow the members as written here, for example
// destination MAC before source MAC.
const char* kEveryGroup = R"({"eth":{"destination-mac-address":"01:00:5e:00:00:01","destination-mac-mask":"ff:ff:ff:ff:ff:ff",)"
                          R"("source-mac-address":"00:11:22:AA:BB:CC","source-mac-mask":"FF:FF:FF:00:00:00",)"
                          R"("ethertype":34525,"s-vlan":100,"c-vlan":200,"s-pcp":3,"c-pcp":5},)"
                          R"("ipv4":{"dscp":4294967295,"protocol":6,"flags":0,"source-ipv4-network":"10.1.2.0/24",)"
                          R"("destination-ipv4-network":"192.168.0.1/32"},)"
                          R"("ipv6":{"dscp":0,"protocol":58,"destination-ipv6-network":"fe80::1/128",)"
                          R"("source-ipv6-network":"2001:db8::/32"},)"
                          R"("tcp":{"source-port":{"lower-port":1000,"upper-port":2000},)"
                          R"("destination-port":{"operator":"gte","port":1024}}})";

// The name comes only from the key. The ACL is created and looked up once, then each ACE is
// created as a rule and immediately followed by its conditions, addressed by rest name and rule
// number. In the second ACE the empty "eth" and "ipv6" groups and the UDP "length" send nothing. A
// lone "port" becomes operator eq, shown as cmp0, which GET reads back as "eq".
TEST_F(IetfAclWriteTest, PostCreatesTheAclThenEachRuleWithItsConditionsInGroupOrder) {
    const std::string text =
        body("web", "mixed-eth-ipv4-ipv6-acl-type",
             {aceBody("every", kEveryGroup, "drop"),
              aceBody("udp", R"({"eth":{},"ipv4":{"protocol":17},"ipv6":{},)"
                             R"("udp":{"length":8,"source-port":{"port":53},)"
                             R"("destination-port":{"operator":"neq","port":67}}})")});
    EXPECT_EQ(post(kAcl + "=web", text), kEmpty);
    // "neq" shows as cmp1 and "gte" as cmp5 in the port-compare entries. The range 1000–2000
    // prints as "1000-2000".
    const Calls expected = {
        "311 web",
        "312 web",
        "321 web every 0 0 0",
        "108 rest1 1 [2 01005E000001/FFFFFFFFFFFF]",
        "108 rest1 1 [1 001122AABBCC/FFFFFF000000]",
        "108 rest1 1 [3 34525]",
        "108 rest1 1 [31 100]",
        "108 rest1 1 [33 200]",
        "108 rest1 1 [32 3]",
        "108 rest1 1 [34 5]",
        "108 rest1 1 [14 4294967295]",
        "108 rest1 1 [18 6]",
        "108 rest1 1 [17]",
        "108 rest1 1 [12 0A010200/FFFFFF00]",
        "108 rest1 1 [13 C0A80001/FFFFFFFF]",
        "108 rest1 1 [21]",
        "108 rest1 1 [24 58]",
        "108 rest1 1 [20 FE800000000000000000000000000001/FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF]",
        "108 rest1 1 [19 20010DB8000000000000000000000000/FFFFFFFF000000000000000000000000]",
        "108 rest1 1 [25 1000-2000]",
        "108 rest1 1 [28 cmp5 1024]",
        "321 web udp 1 0 0",
        "108 rest1 2 [18 17]",
        "108 rest1 2 [27 cmp0 53]",
        "108 rest1 2 [28 cmp1 67]",
    };
    EXPECT_EQ(calls(), expected);

    // GET reads back uppercase MACs, IPv4 destination before source, and IPv6 networks expanded to
    // eight four-digit uppercase groups. Empty groups are left out of "matches".
    EXPECT_EQ(
        request("GET", kAcl + "=web"),
        aclDoc("web", "mixed-eth-ipv4-ipv6-acl-type",
               {ace("every",
                    R"({"eth":{"destination-mac-address":"01:00:5E:00:00:01","destination-mac-mask":"FF:FF:FF:FF:FF:FF",)"
                    R"("source-mac-address":"00:11:22:AA:BB:CC","source-mac-mask":"FF:FF:FF:00:00:00","ethertype":34525,)"
                    R"("s-vlan":100,"c-vlan":200,"s-pcp":3,"c-pcp":5},)"
                    R"("ipv4":{"dscp":4294967295,"protocol":6,"flags":0,"destination-ipv4-network":"192.168.0.1/32",)"
                    R"("source-ipv4-network":"10.1.2.0/24"},)"
                    R"("ipv6":{"dscp":0,"protocol":58,)"
                    R"("destination-ipv6-network":"FE80:0000:0000:0000:0000:0000:0000:0001/128",)"
                    R"("source-ipv6-network":"2001:0DB8:0000:0000:0000:0000:0000:0000/32"},)"
                    R"("tcp":{"source-port":{"lower-port":1000,"upper-port":2000},)"
                    R"("destination-port":{"operator":"gte","port":1024}}})",
                    "drop"),
                ace("udp", R"({"ipv4":{"protocol":17},"udp":{"source-port":{"operator":"eq","port":53},)"
                           R"("destination-port":{"operator":"neq","port":67}}})")}));
}

TEST_F(IetfAclWriteTest, NamesFromTheKeyOrTheBody) {
    // 65 characters exceed the name limit in every case below: for the ACL key, the body name and
    // an ACE name alike.
    const std::string long65(65, 'x');
    const Reply tooLong = error(500, 27, 0, "ACL: LOGGING - JSON parsing: string too long 'ACL name'; ");
    const struct {
        std::string path;
        std::string text;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kAcl + "=a", body("a", "", {}), kEmpty, {"311 a", "312 a"}},
        {kAcl + "=b", body("", "", {}), kEmpty, {"311 b", "312 b"}},
        {kAcl + "=c", R"({"name":"","aces":{"ace":[]}})", kEmpty, {"311 c", "312 c"}},
        {kAcl, body("d", "", {}), kEmpty, {"311 d", "312 d"}},
        {kAcl + "=my%20acl", "{}", kEmpty, {"311 my acl", "312 my acl"}},
        {kAcl + "=e", body("f", "", {}), error(409, 1206, 0, "ACL: Specified conflicting ACL name.; "), {}},
        {kAcl, body("", "", {}), error(400, 184, 0, "ACL: Missing ACL name.; "), {}},
        {kAcl + "=" + long65, body(long65, "", {}), tooLong, {}},
        {kAcl + "=" + long65, "{}", tooLong, {}},
        {kAcl + "=g", body("", "", {aceBody(long65, "")}), tooLong, {}},
        // Below the entry only its own members are named; nothing else is created for.
        {kAcl + "=i/zz/yy", body("i", "", {}), error(400, 14, 0, "ACL: URL has invalid file path; "), {}},
        {kAcl + "=i/x", body("i", "", {}), error(400, 14, 0, "ACL: URL has invalid file path; "), {}},
        {kAcl + "=i/aces/x", body("i", "", {}), error(400, 14, 0, "ACL: URL has invalid file path; "), {}},
        // A name in use.
        {kAcl + "=a", "{}", error(409, 195, 1, "ACL: ACL name exists 'ACL'; "), {"311 a"}},
        // No body creates nothing; an array is refused.
        {kAcl + "=h", "", kEmpty, {}},
        {kAcl + "=h", "[" + body("h", "", {}) + "]", error(500, 18, 0, "ACL: Multiple entry not supported; "), {}},
        {kAcl + "=h", "10", error(500, 21, 0, "ACL: JSON - parsing error; "), {}},
    };
    // Calls are cleared per case but ACLs accumulate, so the order of cases matters. The "name in
    // use" case is refused only because the first case already created "a". It still makes the
    // create call, whose refusal produces the 409.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(post(c.path, c.text), c.reply) << c.path << " " << c.text;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.text;
    }
    // Only the five accepted cases left an ACL, numbered rest1..rest5 in order. The "%20" key is
    // stored decoded as "my acl".
    EXPECT_EQ(restNames(), (std::vector<std::string>{"rest1=a", "rest2=b", "rest3=c", "rest4=d", "rest5=my acl"}));
}

TEST_F(IetfAclWriteTest, GroupsPortsAndValuesRefusedBeforeAnyCall) {
    // Builds a body with one ACE "r" of the given type and matches. The tcp helper leaves the type
    // out, while eth, ipv4 and ipv6 set the type that allows their group, so each case isolates
    // one leaf check.
    const auto one = [](const std::string& type, const std::string& matches) {
        return body("", type, {aceBody("r", matches)});
    };
    const auto tcp = [&](const std::string& port) { return one("", R"({"tcp":{"source-port":)" + port + "}}"); };
    const auto eth = [&](const std::string& leaves) { return one("eth-acl-type", R"({"eth":{)" + leaves + "}}"); };
    const auto ipv4 = [&](const std::string& leaves) { return one("ipv4-acl-type", R"({"ipv4":{)" + leaves + "}}"); };
    const auto ipv6 = [&](const std::string& leaves) { return one("ipv6-acl-type", R"({"ipv6":{)" + leaves + "}}"); };
    // Every refusal here has 0 as the third error field and the "ACL: " prefix and "; " suffix.
    const auto fail = [](int status, int code, const std::string& text) {
        return error(status, code, 0, "ACL: " + text + "; ");
    };
    const struct {
        std::string text;
        Reply reply;
    } cases[] = {
        {one("ipv4-acl-type", R"({"eth":{},"ipv4":{}})"),
         fail(409, 1202, "Specified invalid protocol for ACL. 'eth'")},
        {one("ipv4-acl-type", R"({"tcp":{}})"), fail(409, 1205, "Missing protocol. 'ipv4'")},
        {one("mixed-eth-ipv6-acl-type", R"({"eth":{}})"), fail(409, 1205, "Missing protocol. 'ipv6'")},
        {one("", R"({"ipv6":{}})"), fail(409, 1202, "Specified invalid protocol for ACL. 'ipv6'")},
        {one("any-acl-type", "{}"), fail(409, 199, "Invalid value 'ACL type'")},
        {one("", R"({"tcp":{},"udp":{}})"), fail(409, 1204, "Specified conflicting protocol. 'UDP'")},
        {one("", R"({"tcp":{},"icmp":{}})"), fail(409, 1204, "Specified conflicting protocol. 'ICMP'")},
        {one("", R"({"udp":{"length":"8"}})"),
         fail(500, 24, "LOGGING - JSON parsing: invalid data type (long) in 'ACL UDP length'")},
        {tcp(R"({"operator":"eq"})"), fail(409, 189, "Missing values in 'Too few port settings'")},
        {tcp(R"({"lower-port":1})"), fail(409, 189, "Missing values in 'Too few port settings'")},
        {tcp(R"({"lower-port":1,"upper-port":2,"port":3})"), fail(409, 189, "Missing values in 'Too many port settings'")},
        {tcp(R"({"operator":"eq","port":3,"upper-port":2})"),
         fail(409, 189, "Missing values in 'Too many port settings'")},
        {tcp(R"({"operator":"lt","port":3})"), fail(409, 198, "Invalid operator 'Operator port'")},
        {tcp(R"({"port":0})"), fail(409, 199, "Invalid value 'port'")},
        {tcp(R"({"lower-port":1,"upper-port":65536})"), fail(409, 199, "Invalid value 'upper-port'")},
        {tcp(R"({"port":"80"})"), fail(500, 23, "LOGGING - JSON parsing: invalid data type (int) in 'TCP port port'")},
        {tcp("80"), fail(500, 21, "JSON - parsing error 'TCP port source-port'")},
        {eth(R"("source-mac-address":"00:11:22:33:44:55")"),
         fail(409, 189, "Missing values in 'Source MAC (Address, Mask)'")},
        {eth(R"("destination-mac-mask":"FF:FF:FF:FF:FF:FF")"),
         fail(409, 189, "Missing values in 'Destination MAC (Address, Mask)'")},
        {eth(R"("source-mac-address":"00:11:22:33:44","source-mac-mask":"FF:FF:FF:FF:FF:FF")"),
         fail(500, 21, "JSON - parsing error 'ACL Source MAC address'")},
        {eth(R"("ethertype":65536)"), fail(409, 199, "Invalid value 'ethertype'")},
        {eth(R"("ethertype":1099511627776)"), fail(500, 32, "LOGGING - JSON parsing: value is out of range! 'ACL Ethertype'")},
        {eth(R"("s-vlan":0)"), fail(409, 199, "Invalid value 's-vlan'")},
        {eth(R"("c-vlan":4096)"), fail(409, 199, "Invalid value 'c-vlan'")},
        {eth(R"("s-pcp":0)"), fail(409, 199, "Invalid value 's-pcp'")},
        {eth(R"("c-pcp":8)"), fail(409, 199, "Invalid value 'c-pcp'")},
        {ipv4(R"("protocol":256)"), fail(409, 199, "Invalid value 'protocol'")},
        {ipv4(R"("flags":1)"), fail(409, 199, "Invalid value 'flags'")},
        {ipv4(R"("dscp":-1)"), fail(500, 32, "LOGGING - JSON parsing: value is out of range! 'ACL IPv4 DSCP'")},
        {ipv4(R"("dscp":4294967296)"), fail(500, 32, "LOGGING - JSON parsing: value is out of range! 'ACL IPv4 DSCP'")},
        {ipv4(R"("source-ipv4-network":"10.1.2.256/24")"), fail(500, 21, "JSON - parsing error 'ACL Source IPv4 address'")},
        {ipv4(R"("destination-ipv4-network":"10.1.2.0/33")"),
         fail(500, 21, "JSON - parsing error 'ACL Destination IPv4 address'")},
        {ipv4(R"("destination-ipv4-network":"10.1.2.0")"),
         fail(500, 21, "JSON - parsing error 'ACL Destination IPv4 address'")},
        {ipv6(R"("dscp":5)"), fail(409, 199, "Invalid value 'dscp'")},
        {ipv6(R"("protocol":300)"), fail(409, 199, "Invalid value 'protocol'")},
        {ipv6(R"("source-ipv6-network":"localhost/128")"), fail(500, 21, "JSON - parsing error 'ACL Source IPv6 address'")},
        {ipv6(R"("destination-ipv6-network":"fe80::1/129")"),
         fail(500, 21, "JSON - parsing error 'ACL Destination IPv6 address'")},
        {ipv6(R"("destination-ipv6-network":"fe80::1")"),
         fail(500, 21, "JSON - parsing error 'ACL Destination IPv6 address'")},
        {one("eth-acl-type", R"({"eth":5})"), fail(500, 21, "JSON - parsing error 'eth'")},
        {one("", "[]"), fail(500, 21, "JSON - parsing error 'matches'")},
        // ACEs: each needs a name and a forwarding action.
        {body("", "", {R"({"actions":{"forwarding":"drop"}})"}), fail(409, 189, "Missing values in 'ACE name'")},
        {body("", "", {R"({"name":"r"})"}), fail(409, 189, "Missing values in 'Actions'")},
        {body("", "", {R"({"name":"r","actions":{}})"}), fail(409, 189, "Missing values in 'Actions'")},
        {body("", "", {R"({"name":"r","actions":"accept"})"}), fail(500, 21, "JSON - parsing error 'actions'")},
        {body("", "", {aceBody("r", "", "reject")}), fail(409, 199, "Invalid value 'Actions'")},
        {body("", "", {"5"}), fail(500, 21, "JSON - parsing error 'ace'")},
        // An "ace" that is no list would create the ACL without the ACEs sent.
        {R"({"aces":{"ace":{"name":"r","actions":{"forwarding":"accept"}}}})", fail(500, 21, "JSON - parsing error 'ace'")},
        {R"({"aces":{"ace":"r"}})", fail(500, 21, "JSON - parsing error 'ace'")},
        {R"({"aces":{"ace":null}})", fail(500, 21, "JSON - parsing error 'ace'")},
        {R"({"name":"x","aces":{"ace":7}})", fail(500, 21, "JSON - parsing error 'ace'")},
        {R"({"type":"eth-acl-type","aces":{}})", fail(500, 21, "JSON - parsing error 'ACL type'")},
        // Nor may "aces" be anything but an object.
        {R"({"aces":[{"name":"r","actions":{"forwarding":"accept"}}]})", fail(500, 21, "JSON - parsing error 'aces'")},
        {R"({"aces":"r1"})", fail(500, 21, "JSON - parsing error 'aces'")},
        {R"({"name":"x","type":"eth-acl-type","aces":null})", fail(500, 21, "JSON - parsing error 'aces'")},
        {R"({"name":5})", fail(500, 22, "LOGGING - JSON parsing: invalid data type (String) in 'ACL name'")},
    };
    // Every case posts to the same key "x". No case may make any bridge call, and the empty
    // restNames at the end shows none created an ACL either.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(post(kAcl + "=x", c.text), c.reply) << c.text;
        EXPECT_EQ(calls(), Calls{}) << c.text;
    }
    EXPECT_EQ(restNames(), std::vector<std::string>{});
}

TEST_F(IetfAclWriteTest, AcceptedShapes) {
    const struct {
        std::string name;
        std::string text;
        Calls conditions;
    } cases[] = {
        // Without "type" only transport groups; "icmp" sends nothing.
        {"tcp-only", body("", "", {aceBody("r", R"({"tcp":{"destination-port":{"port":80}}})")}),
         {"108 rest1 1 [28 cmp0 80]"}},
        {"icmp", body("", "", {aceBody("r", R"({"icmp":{}})")}), {}},
        // An ACE without "matches" passes the group checks of its type.
        {"no-matches", body("", "eth-acl-type", {aceBody("r", "", "drop")}), {}},
        {"udp-gte", body("", "", {aceBody("r", R"({"udp":{"source-port":{"operator":"gte","port":1024}}})")}),
         {"108 rest1 1 [27 cmp5 1024]"}},
    };
    for (const auto& c : cases) {
        // Resetting per case gives each case rest1 and rule 1, so the expected calls can be built
        // from the name alone.
        SetUp();
        EXPECT_EQ(post(kAcl + "=" + c.name, c.text), kEmpty) << c.name;
        // The ternary keys on the name because "no-matches" is the only case sent with "drop",
        // which the rule creation shows as 0 in its third argument.
        Calls expected = {"311 " + c.name, "312 " + c.name,
                          "321 " + c.name + " r " + (c.name == "no-matches" ? "0" : "1") + " 0 0"};
        expected.insert(expected.end(), c.conditions.begin(), c.conditions.end());
        EXPECT_EQ(calls(), expected) << c.name;
    }
}

TEST_F(IetfAclWriteTest, FailuresAfterCreationLeaveWhatWasCreated) {
    const std::string three = body("", "", {aceBody("one", R"({"tcp":{"source-port":{"port":1}}})"),
                                            aceBody("two", R"({"tcp":{"source-port":{"port":2}}})"),
                                            aceBody("three", R"({"tcp":{"source-port":{"port":3}}})")});
    // The third rule comes back under a number the daemon does not have: its condition is refused.
    onNthReply<rpcResultAclNumber>(RPC_ACL_CREATE_RULE_REST, 3, [](rpcResultAclNumber& r) { r.number = 99; });
    EXPECT_EQ(post(kAcl + "=t", three),
              error(409, 197, 9, "ACL: ACL rule does not exist; Rule does not exist."));
    EXPECT_EQ(calls(), (Calls{"311 t", "312 t", "321 t one 1 0 0", "108 rest1 1 [27 cmp0 1]", "321 t two 1 0 0",
                              "108 rest1 2 [27 cmp0 2]", "321 t three 1 0 0", "108 rest1 99 [27 cmp0 3]"}));
    // Clearing faults removes the installed reply hooks before the GET and the next posts. The GET
    // shows all three ACEs still present after the failed request.
    sim().clearFaults();
    EXPECT_EQ(request("GET", kAcl + "=t"),
              aclDoc("t", "", {ace("one", "{}"), ace("two", "{}"), ace("three", "{}")}));

    // Conditions under a name the daemon does not know: refused with its status as text.
    sim().onReply<rpcResultAclNameType>(BRIDGE_PROG, RPC_ACL_GET_NAME_BY_NAMER_REST,
                                        [](rpcResultAclNameType& r) { std::strcpy(r.name, "ghost"); });
    sim().clearCalls();
    EXPECT_EQ(post(kAcl + "=u", three), error(400, 181, 6, "ACL: Error: Setting value.; ACL does not exist."));
    EXPECT_EQ(calls(), (Calls{"311 u", "312 u", "321 u one 1 0 0", "108 ghost 1 [27 cmp0 1]"}));
    sim().clearFaults();

    // A refused rule and a refused look-up end the request.
    onNthReply<rpcResultAclNumber>(RPC_ACL_CREATE_RULE_REST, 1,
                                   [](rpcResultAclNumber& r) { r.result = BRIDGE_ACL_MAX_RULES; });
    sim().clearCalls();
    EXPECT_EQ(post(kAcl + "=v", three), error(409, 186, 4, "ACL: Cannot create. 'ACL rule'; "));
    EXPECT_EQ(calls(), (Calls{"311 v", "312 v", "321 v one 1 0 0"}));
    sim().clearFaults();
    // With the lookup refused, the request ends after the create and lookup calls, before any
    // rule.
    sim().onReply<rpcResultAclNameType>(BRIDGE_PROG, RPC_ACL_GET_NAME_BY_NAMER_REST,
                                        [](rpcResultAclNameType& r) { r.result = BRIDGE_ACL_NOT_EXISTS; });
    sim().clearCalls();
    EXPECT_EQ(post(kAcl + "=w", three), error(409, 193, 6, "BLL ACL: No such ACL name; "));
    EXPECT_EQ(calls(), (Calls{"311 w", "312 w"}));
    sim().clearFaults();
    // Calls are not cleared here, and only the reply is checked: the refused ACL create yields 186
    // with the object named 'ACL'.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_CREATE_REST, [](rpcAclResult& r) { r = BRIDGE_ACL_MAX_ACLS; });
    EXPECT_EQ(post(kAcl + "=z", "{}"), error(409, 186, 3, "ACL: Cannot create. 'ACL'; "));
}

TEST_F(IetfAclWriteTest, Delete) {
    // The first ACL gets rest1 and the second rest2, which the find below and the expected delete
    // calls rely on.
    ASSERT_EQ(post(kAcl + "=web", body("", "", {aceBody("r", "")})), kEmpty);
    ASSERT_EQ(post(kAcl + "=kept", "{}"), kEmpty);
    {
        auto lock = sim().lock();
        // The container is searched by rest name. Marking "kept" as applied makes its later delete
        // fail after the bridge call.
        bridge().acls.find("rest2")->applied = true;
    }
    const std::string kKeptBody = R"({"name":"kept"})";
    const Reply kOtherName = error(409, 1206, 0, "ACL: Specified conflicting ACL name.; ");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kAcl + "=web/aces", kKeptBody, error(501, 12, 0, "ACL: HTTP method not supported 'aces'; "), {}},
        // A body may only repeat the URL's name; without a name it would have named the ACL.
        {kAcl + "=web", kKeptBody, kOtherName, {}},
        {kAcl, kKeptBody, error(500, 21, 0, "ACL: JSON - parsing error 'acl'; "), {}},
        {kAcl + "=web", R"({"name":"web"})", kEmpty, {"312 web", "101 rest1"}},
        {kAcl, "", error(400, 184, 0, "ACL: Missing ACL name.; "), {}},
        {kAcl + "=web", kKeptBody, kOtherName, {}},
        {kAcl + "=web", "", error(409, 193, 6, "BLL ACL: No such ACL name; "), {"312 web"}},
        {kAcl + "=kept", kKeptBody, error(409, 196, 13, "ACL: ACL does not exist; "), {"312 kept", "101 rest2"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only the applied ACL survives. Its refused delete left it in place.
    EXPECT_EQ(restNames(), std::vector<std::string>{"rest2=kept"});
    EXPECT_EQ(request("GET", kAcl + "=web"), error(409, 193, 0, "ACL: No such ACL name; "));
}

}  // namespace
