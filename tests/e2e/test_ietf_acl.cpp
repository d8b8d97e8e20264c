// ietf-access-control-list end to end, reading: the module's paths, the ACL statistics report
// interval and the ACL list, against the stand-in bridge daemon's lists, rules and counters.
// Each test checks the whole reply and the bridge calls it made, with their arguments.
#include <array>
#include <cstdint>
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
using Mac = std::array<uint8_t, 6>;

const Reply kEmpty{200, "text/html", ""};
const std::string kAcl = "acls/acl";
const std::string kInterval = "acls/acl-stats-report-interval";

// ---- daemon records ------------------------------------------------------------------------

rpcAclCondition bare(rpcAclFieldCode code) {
    // Value-initialising the condition zeroes every union member, so a field built with bare() has
    // all-zero data, and the later builders only overwrite the member they set. The reply tests
    // rely on this: a bare IPv4 flags field reads back as "flags":0 and a bare IPv6 DSCP as
    // "dscp":0.
    rpcAclCondition c{};
    c.fieldCode = code;
    return c;
}
rpcAclCondition number(rpcAclFieldCode code, unsigned value) {
    rpcAclCondition c = bare(code);
    // The plain number sits in the union's value member and is used for the ethertype, VLAN ids
    // and priorities, and DSCP.
    c.rpcAclCondition_u.value = value;
    return c;
}
rpcAclCondition byte(rpcAclFieldCode code, uint8_t value) {
    rpcAclCondition c = bare(code);
    // Protocol numbers go into the one-byte member, not the value member. The reply's "protocol"
    // leaf is read from there.
    c.rpcAclCondition_u.byteValue = value;
    return c;
}
rpcAclCondition mac(rpcAclFieldCode code, Mac address, Mac mask) {
    rpcAclCondition c = bare(code);
    // Both copies fill all six bytes. The reply prints them upper-case and colon-separated, so
    // kMacA appears as "00:11:22:AA:BB:CC".
    std::copy(address.begin(), address.end(), c.rpcAclCondition_u.mac.mac);
    std::copy(mask.begin(), mask.end(), c.rpcAclCondition_u.mac.mask);
    return c;
}
rpcAclCondition ipv4(rpcAclFieldCode code, uint32_t address, uint32_t mask) {
    rpcAclCondition c = bare(code);
    c.rpcAclCondition_u.ipv4 = {address, mask};
    return c;
}
// An IPv6 network: the leading bytes of the address, and a prefix length in whole bytes.
rpcAclCondition ipv6(rpcAclFieldCode code, std::vector<uint8_t> leading, unsigned prefixBytes) {
    rpcAclCondition c = bare(code);
    // Address bytes past the given leading ones stay zero from bare().
    std::copy(leading.begin(), leading.end(), c.rpcAclCondition_u.ipv6.address);
    // Only the first prefixBytes mask bytes are set, and the rest stay zero. So 4 gives a /32
    // network and 16 a /128 network in the reply, which prints 8 bits per byte.
    for (unsigned i = 0; i < prefixBytes; ++i) c.rpcAclCondition_u.ipv6.mask[i] = 0xFF;
    return c;
}
rpcAclCondition range(rpcAclFieldCode code, unsigned lower, unsigned upper) {
    rpcAclCondition c = bare(code);
    // Lower and upper ports come back as "lower-port" and "upper-port" under the port container.
    c.rpcAclCondition_u.portRange = {lower, upper};
    return c;
}
rpcAclCondition compare(rpcAclFieldCode code, int cmp, unsigned port) {
    rpcAclCondition c = bare(code);
    // The comparison is taken as a plain int and cast, so the failure tests can pass operator
    // values that have no named constant.
    c.rpcAclCondition_u.portCompare = {static_cast<rpcVxbridgeCmp>(cmp), port};
    return c;
}

// Builds a rule with conditions in the given order. Each condition takes the rule's current
// nextSequence and then advances it, so the sequence numbers run consecutively in list order.
// accept=false reads back as forwarding "drop".
nodesim::AclRule rule(unsigned number, const std::string& name, bool accept, std::vector<rpcAclCondition> conditions) {
    nodesim::AclRule r;
    r.number = number;
    r.accept = accept;
    r.restName = name;
    for (const rpcAclCondition& c : conditions) {
        rpcAclConditionData d{};
        d.condition = c;
        d.seqNumber = r.nextSequence++;
        r.conditions.push_back(d);
    }
    return r;
}

// backend is the name the bridge calls use ("117 <acl>"), and rest is the key and "name" shown
// over REST. The two are deliberately different so each test can tell which one appears where.
nodesim::Acl acl(const std::string& backend, const std::string& rest, std::vector<nodesim::AclRule> rules,
                 std::vector<nodesim::AclCounter> counters = {}) {
    nodesim::Acl a;
    a.name = backend;
    a.restName = rest;
    a.rules = std::move(rules);
    a.counters = std::move(counters);
    return a;
}

nodesim::AclCounter counter(unsigned ruleId, int interfaceId, rpcVxbridgeDirection direction, uint64_t packets,
                            uint64_t octets) {
    // ruleId ties the counter to a rule's number, and a counter whose id matches no rule is
    // dropped from the reply.
    return nodesim::AclCounter{ruleId, interfaceId, direction, packets, octets};
}

// ---- replies -----------------------------------------------------------------------------

std::string ace(const std::string& name, const std::string& matches, const char* forwarding = "accept",
                uint64_t packets = 0, uint64_t octets = 0) {
    // Builds the JSON text of one ACE with its keys in a fixed order: name, matches, actions,
    // statistics. Statistics are always present, zero by default, so the comparison with the reply
    // is an exact string match.
    return R"({"name":")" + name + R"(","matches":)" + matches + R"(,"actions":{"forwarding":")" + forwarding +
           R"("},"statistics":{"matched-packets":)" + std::to_string(packets) + R"(,"matched-octets":)" +
           std::to_string(octets) + "}}";
}
std::string aclJson(const std::string& name, const std::string& type, const std::vector<std::string>& aces) {
    std::string list;
    // The separator is added only once the list is non-empty, so no leading comma appears. An
    // empty aces vector gives "ace":[].
    for (const auto& a : aces) list += (list.empty() ? "" : ",") + a;
    return R"({"name":")" + name + R"(","type":")" + type + R"(","aces":{"ace":[)" + list + "]}}";
}
Reply aclDoc(const std::vector<std::string>& acls) {
    std::string list;
    for (const auto& a : acls) list += (list.empty() ? "" : ",") + a;
    // The list is wrapped in the module's top-level object. An empty vector gives the empty-list
    // reply that the walk without ACLs expects.
    return ok(R"({"ietf-access-control-list":{"acls":{"acl":[)" + list + "]}}}");
}
Reply intervalDoc(unsigned long long interval) {
    // Converting through unsigned long long keeps 4294967295 printed as unsigned rather than as
    // -1.
    return ok(R"({"ietf-access-control-list":{"acls":{"acl-stats-report-interval":)" + std::to_string(interval) + "}}}");
}

// Every request path in these tests is relative to this route, so "acls/acl" becomes the module's
// acls/acl node under /restconf/data/.
const e2e::Route kAclModule{"/restconf/data/", "ietf-access-control-list:"};

class IetfAclTest : public e2e::RestconfSuite<e2e::Stack, kAclModule> {
protected:
    // The reset is done under the sim lock, like every other access to bridge state in this class.
    // Clearing faults and recorded calls afterwards means no reply hook or call record carries
    // over from an earlier test.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // Returns the simulator's bridge state by reference. Callers must hold sim().lock() while
    // touching it, as seed() and interval() do.
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }
    static void seed(std::vector<nodesim::Acl> acls) {
        auto lock = sim().lock();
        bridge().acls = acls;
    }
    static unsigned interval() {
        auto lock = sim().lock();
        return bridge().aclInterval.interval;
    }

    // The bridge calls with their arguments: "121", "117 <acl>", "128 <acl> <interface>
    // <direction> <number>", "340", "341 <interval>".
    static Calls calls() {
        // Each recorded call becomes its procedure number, followed by its decoded arguments for
        // the three procedures that take any. This makes whole call sequences comparable with
        // simple string vectors.
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) {
            std::string line = std::to_string(c.procedure);
            if (c.procedure == RPC_ACL_GET_RULES) {
                line += " " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring));
            } else if (c.procedure == RPC_ACL_GET_COUNTER_DETAILS) {
                auto a = c.decode<rpc_acl_get_counter_details_1_argument>(
                    (xdrproc_t)xdr_rpc_acl_get_counter_details_1_argument);
                line += " " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3) +
                        " " + std::to_string(a->arg4);
            } else if (c.procedure == RPC_ACL_SET_STATISTICS_NOTIFICATION_INTERVAL) {
                line += " " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int));
            }
            out.push_back(line);
        }
        return out;
    }
    static Calls readOf(const std::string& backend) {
        // Reading one list makes two calls: its rules, then its counters with fixed arguments -1,
        // 2 and 1000. Both carry the backend name, never the REST name.
        return {"117 " + backend, "128 " + backend + " -1 2 1000"};
    }
};

Calls operator+(Calls a, const Calls& b) {
    // a is taken by value and returned, so a chain such as Calls{"121"} + readOf("b1") builds a
    // new vector without changing its operands.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- module paths ------------------------------------------------------------------------

TEST_F(IetfAclTest, ModulePathsAndTheAclsContainer) {
    // "acls" reads the ACL list, then both sides of every interface of types 0, 6 and 7.
    std::string entries;
    // The container read starts with one ACL list call, then adds two "330" calls per interface.
    // With 8 interfaces the expected sequence is 1 + 16 = 17 calls.
    Calls read{"121"};
    for (const char* name : {"ge0/1", "ge0/2", "ge0/3", "ge0/4", "xe0/1", "xe0/2", "eth0/1", "lag0/1"}) {
        entries += std::string(entries.empty() ? "" : ",") + R"({"interface-id":")" + name + R"("})";
        read = read + Calls{"330", "330"};
    }
    // "acl" is empty here because SetUp leaves no lists, while attachment-points lists each
    // interface id.
    const Reply container =
        ok(R"({"ietf-access-control-list":{"acls":{"acl":[],"attachment-points":{"interface":[)" + entries + "]}}}}");
    // Each row gives a path, the exact reply and the exact bridge calls it must cause. An empty
    // path or one with "*" returns the empty 200 reply and makes no call.
    const struct {
        const char* path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"", kEmpty, {}},
        {"*/acls", kEmpty, {}},
        {"foo", error(400, 14, 0, "IETF Access Control List: URL has invalid file path; "), {}},
        {"acls/foo", error(400, 14, 0, "acls: URL has invalid file path; "), {}},
        {"acls", container, read},
        {"acls=x", container, read},
        {"acls/attachment-points", error(400, 14, 0, "Attachment points: URL has invalid file path; "), {}},
    };
    // Calls are cleared before each row, so every row's call list is checked on its own.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // Every other method on the container does nothing.
    sim().clearCalls();
    // The body names a list, but the container ignores it for these methods: the reply is empty
    // and no call is made.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, "acls", R"({"acl":[{"name":"x"}]})"), kEmpty) << method;
    EXPECT_EQ(calls(), Calls{});
    // The operations tree is served as the data tree.
    for (const std::string& path : {std::string(""), std::string("foo"), kInterval, kAcl})
        EXPECT_EQ(request("GET", path, "", route().operations()), get(path)) << path;
}

// ---- statistics report interval -----------------------------------------------------------

TEST_F(IetfAclTest, IntervalReadIgnoresTheQueryAndShowsItUnsigned) {
    // Reads the SetUp default of 100 before any write.
    EXPECT_EQ(get(kInterval), intervalDoc(100));
    {
        auto lock = sim().lock();
        // Sets the largest 32-bit unsigned value directly in the bridge state, so the read path is
        // tested without a write.
        bridge().aclInterval.interval = 4294967295u;
    }
    // A query string and a trailing segment are both ignored, and both reads still return the full
    // value.
    EXPECT_EQ(get(kInterval + "?fields=anything"), intervalDoc(4294967295u));
    EXPECT_EQ(get(kInterval + "/other"), intervalDoc(4294967295u));
    // Each of the three reads made exactly one interval get call.
    EXPECT_EQ(calls(), (Calls{"340", "340", "340"}));
}

// The rows run in order against the same bridge state, so "after" depends on the earlier rows. The
// refusals expect 100 only because the DELETE row has already restored the default.
TEST_F(IetfAclTest, IntervalWrites) {
    const Reply invalid = error(400, 340, 0, "ACL Statistics Report Interval: Invalid value. 'acl-stats-report-interval'; ");
    const struct {
        const char* method;
        std::string path;
        Reply reply;
        Calls calls;
        unsigned after;
    } cases[] = {
        {"POST", kInterval + "=300", kEmpty, {"341 300"}, 300},
        {"POST", kInterval + "/301", kEmpty, {"341 301"}, 301},
        {"POST", kInterval + "=4294967295", kEmpty, {"341 4294967295"}, 4294967295u},
        // No value sets 0; the body is not read.
        {"POST", kInterval, kEmpty, {"341 0"}, 0},
        {"DELETE", kInterval + "=5", kEmpty, {"341 100"}, 100},
        // A value that is no whole 32-bit number sets nothing.
        {"POST", kInterval + "=12s", invalid, {}, 100},
        {"POST", kInterval + "=-5", invalid, {}, 100},
        {"POST", kInterval + "=4294967296", invalid, {}, 100},
        {"PATCH", kInterval + "=7", error(501, 12, 0, "ACL Statistics Report Interval: HTTP method not supported; "),
         {}, 100},
    };
    // The value is the URL's: a body's members are not read.
    for (const auto& c : cases) {
        sim().clearCalls();
        // Every row sends the same body with an "interval" member. Because the result follows the
        // URL in every case, this shows the body is not used for the value.
        EXPECT_EQ(request(c.method, c.path, R"({"interval":9})"), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path;
        EXPECT_EQ(interval(), c.after) << c.method << " " << c.path;
    }
    // A body naming the node would have meant its value: refused, nothing set.
    sim().clearCalls();
    // The node's own name inside the body is refused with a parse error before any bridge call, so
    // the interval stays at 100.
    EXPECT_EQ(request("POST", kInterval + "=300", R"({"acl-stats-report-interval":9})"),
              error(500, 21, 0, "ACL Statistics Report Interval: JSON - parsing error 'acl-stats-report-interval'; "));
    EXPECT_EQ(calls(), Calls{});
}

// Returns the 501 reply naming the first segment that is treated as lying below the interval.
TEST_F(IetfAclTest, IntervalDeleteReadsOneValueAtMostAfterTheName) {
    const auto below = [](const std::string& name) {
        return error(501, 12, 0, "ACL Statistics Report Interval: HTTP method not supported '" + name + "'; ");
    };
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        // The name alone, or with one value as a POST gives it, sets the default.
        {kInterval, kEmpty},
        {kInterval + "/5", kEmpty},
        {kInterval + "=5", kEmpty},
        {kInterval + "=4294967295", kEmpty},
        {kInterval + "=5/", kEmpty},
        // Anything else after the name names something below the interval: nothing is set.
        {kInterval + "/5/x", below("x")},
        {kInterval + "=5/x", below("x")},
        {kInterval + "/5/6", below("6")},
        {kInterval + "/x/y/z", below("x")},
        {kInterval + "/_x", below("_x")},
        {kInterval + "=x=y", below("x=y")},
        {kInterval + "=5=6", below("5=6")},
        {kInterval + "=12s", below("12s")},
        {kInterval + "=-5", below("-5")},
        {kInterval + "=4294967296", below("4294967296")},
    };
    // Each row starts from 300, so a successful delete shows as 300 → 100 and a refused one leaves
    // 300.
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            bridge().aclInterval.interval = 300;
        }
        sim().clearCalls();
        // Whether a row expects a set is derived from its reply, so the rows list only the reply,
        // not the expected calls.
        const bool sets = c.reply == kEmpty;
        EXPECT_EQ(request("DELETE", c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), sets ? Calls{"341 100"} : Calls{}) << c.path;
        EXPECT_EQ(interval(), sets ? 100u : 300u) << c.path;
    }
}

// Makes the bridge refuse both get and set, with different statuses. The third error field differs
// between the read (2) and the writes (8).
TEST_F(IetfAclTest, IntervalRefusedOrUnanswered) {
    {
        auto lock = sim().lock();
        bridge().aclInterval.getStatus = BRIDGE_ACL_ERROR;
        bridge().aclInterval.setStatus = BRIDGE_ACL_KERNEL_ERROR;
    }
    EXPECT_EQ(get(kInterval), error(409, 199, 2, "ACL Statistics Report Interval: Invalid value; "));
    EXPECT_EQ(request("POST", kInterval + "=5"), error(409, 199, 8, "ACL Statistics Report Interval: Invalid value; "));
    EXPECT_EQ(request("DELETE", kInterval), error(409, 199, 8, "ACL Statistics Report Interval: Invalid value; "));
    // The refused POST and DELETE changed nothing, so the value is still the SetUp default.
    EXPECT_EQ(interval(), 100u);
}

// ---- the ACL list: mapping of every condition --------------------------------------------------

const Mac kMacA{0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC}, kMaskA{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00};
// kMaskB is all ones, an exact-address mask, while kMaskA keeps only the first three bytes.
const Mac kMacB{0x01, 0x00, 0x5E, 0x00, 0x00, 0x01}, kMaskB{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// One ACL whose rules hold every condition the tree shows, and one field it does not (15).
nodesim::Acl everyCondition() {
    // Five rules cover Ethernet, IPv4 with TCP ports, IPv6, and UDP with both port forms. The
    // counters give rule 1 two entries and rule 4 one. The unshown field 15 sits in rule 3 beside
    // real IPv6 leaves.
    return acl(
        "b1", "every",
        {rule(1, "l2", false,
              {mac(BRIDGE_ACL_FIELD_SRC_MAC, kMacA, kMaskA), mac(BRIDGE_ACL_FIELD_DST_MAC, kMacB, kMaskB),
               number(BRIDGE_ACL_FIELD_ETHERTYPE, 0x86DD), number(BRIDGE_ACL_FIELD_SVLAN_ID, 100),
               number(BRIDGE_ACL_FIELD_SVLAN_PRIORITY, 3), number(BRIDGE_ACL_FIELD_CVLAN_ID, 4095),
               number(BRIDGE_ACL_FIELD_CVLAN_PRIORITY, 7)}),
         rule(2, "tcp", true,
              {ipv4(BRIDGE_ACL_FIELD_SRC_IPV4, 0x0A010200, 0xFFFFFF00), ipv4(BRIDGE_ACL_FIELD_DST_IPV4, 0xC0A80001, 0xFFFFFFFF),
               number(BRIDGE_ACL_FIELD_IPV4_DSCP, 46), bare(BRIDGE_ACL_FIELD_IPV4_FLAGS),
               byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 6), range(BRIDGE_ACL_FIELD_SRC_PORT_RANGE, 1000, 2000),
               compare(BRIDGE_ACL_FIELD_DST_PORT_COMPARE, BRIDGE_CMP_GTE, 1024)}),
         rule(3, "v6", true,
              {ipv6(BRIDGE_ACL_FIELD_SRC_IPV6, {0x20, 0x01, 0x0D, 0xB8}, 4),
               ipv6(BRIDGE_ACL_FIELD_DST_IPV6, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 16),
               bare(BRIDGE_ACL_FIELD_IPV6_DSCP), byte(BRIDGE_ACL_FIELD_IPV6_PROTOCOL, 58), bare(BRIDGE_ACL_FIELD_IPV4_TOS)}),
         rule(4, "udp", false,
              {byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 17), compare(BRIDGE_ACL_FIELD_SRC_PORT_COMPARE, BRIDGE_CMP_EQ, 53),
               compare(BRIDGE_ACL_FIELD_DST_PORT_COMPARE, BRIDGE_CMP_LTE, 1023)}),
         rule(5, "udp-neq", true,
              {byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 17), compare(BRIDGE_ACL_FIELD_SRC_PORT_COMPARE, BRIDGE_CMP_NEQ, 7),
               range(BRIDGE_ACL_FIELD_DST_PORT_RANGE, 5000, 6000)})},
        {counter(1, 1, BRIDGE_DIRECTION_INGRESS, 5, 320), counter(1, 2, BRIDGE_DIRECTION_EGRESS, 7, 448),
         counter(4, 1, BRIDGE_DIRECTION_INGRESS, 1, 64)});
}

// The leaf order here is the reply's order, not the build order: destination before source, and
// s-vlan and c-vlan before the priorities. The "l2" statistics are rule 1's counters summed: 5+7 =
// 12 packets and 320+448 = 768 octets. IPv6 networks print all eight groups in full.
const std::string kEveryCondition = aclJson(
    "every", "mixed-eth-ipv4-ipv6-acl-type",
    {ace("l2",
         R"({"eth":{"destination-mac-address":"01:00:5E:00:00:01","destination-mac-mask":"FF:FF:FF:FF:FF:FF",)"
         R"("source-mac-address":"00:11:22:AA:BB:CC","source-mac-mask":"FF:FF:FF:00:00:00","ethertype":34525,)"
         R"("s-vlan":100,"c-vlan":4095,"s-pcp":3,"c-pcp":7}})",
         "drop", 12, 768),
     ace("tcp",
         R"({"ipv4":{"dscp":46,"protocol":6,"flags":0,"destination-ipv4-network":"192.168.0.1/32",)"
         R"("source-ipv4-network":"10.1.2.0/24"},"tcp":{"source-port":{"lower-port":1000,"upper-port":2000},)"
         R"("destination-port":{"operator":"gte","port":1024}}})"),
     ace("v6",
         R"({"ipv6":{"dscp":0,"protocol":58,)"
         R"("destination-ipv6-network":"FE80:0000:0000:0000:0000:0000:0000:0001/128",)"
         R"("source-ipv6-network":"2001:0DB8:0000:0000:0000:0000:0000:0000/32"}})"),
     ace("udp",
         R"({"ipv4":{"protocol":17},"udp":{"source-port":{"operator":"eq","port":53},)"
         R"("destination-port":{"operator":"lte","port":1023}}})",
         "drop", 1, 64),
     ace("udp-neq",
         R"({"ipv4":{"protocol":17},"udp":{"source-port":{"operator":"neq","port":7},)"
         R"("destination-port":{"lower-port":5000,"upper-port":6000}}})")});

// Reading by key still lists all ACLs first ("121"), then reads only the matching list's rules and
// counters.
TEST_F(IetfAclTest, EveryConditionReadsBackIntoItsLeaves) {
    seed({everyCondition()});
    EXPECT_EQ(get(kAcl + "=every"), aclDoc({kEveryCondition}));
    EXPECT_EQ(calls(), Calls{"121"} + readOf("b1"));
}

// With no lists the walk makes just the list call and returns an empty array.
TEST_F(IetfAclTest, WalkWithoutAclsAndWithListsOfOtherTables) {
    EXPECT_EQ(get(kAcl), aclDoc({}));
    EXPECT_EQ(calls(), Calls{"121"});

    // A list without a REST name (made for the MIB's tables) is read but not shown, and no
    // key reaches it.
    nodesim::Acl mibList = acl("office-1", "", {rule(1, "", true, {number(BRIDGE_ACL_FIELD_ETHERTYPE, 2048)})});
    // All three lists are read, in seed order, even though the first has no REST name and is left
    // out of the reply.
    seed({mibList, everyCondition(), acl("b2", "empty", {})});
    sim().clearCalls();
    EXPECT_EQ(get(kAcl), aclDoc({kEveryCondition, aclJson("empty", "", {})}));
    EXPECT_EQ(calls(), Calls{"121"} + readOf("office-1") + readOf("b1") + readOf("b2"));
    // An empty key behaves as no key and returns the whole walk.
    EXPECT_EQ(get(kAcl + "="), get(kAcl));
    // A key of one space does not match the list with an empty REST name.
    EXPECT_EQ(get(kAcl + "=%20"), error(409, 193, 0, "ACL: No such ACL name; "));
}

// Each case becomes its own list, and the type is derived from the condition families across all
// its rules. A list with no rules, or only unshown fields, gets an empty type.
TEST_F(IetfAclTest, DerivedTypes) {
    const auto eth = number(BRIDGE_ACL_FIELD_ETHERTYPE, 2048);
    const auto v4 = byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 1);
    const auto v6 = byte(BRIDGE_ACL_FIELD_IPV6_PROTOCOL, 1);
    const std::string ethJson = R"({"eth":{"ethertype":2048}})";
    const std::string v4Json = R"({"ipv4":{"protocol":1}})";
    const std::string v6Json = R"({"ipv6":{"protocol":1}})";
    const struct {
        const char* name;
        std::vector<nodesim::AclRule> rules;
        const char* type;
        std::vector<std::string> aces;
    } cases[] = {
        {"none", {}, "", {}},
        {"nothing-matched", {rule(1, "any", true, {})}, "", {ace("any", "{}")}},
        {"eth", {rule(1, "a", true, {eth})}, "eth-acl-type", {ace("a", ethJson)}},
        {"v4", {rule(1, "a", true, {v4})}, "ipv4-acl-type", {ace("a", v4Json)}},
        {"v6", {rule(1, "a", true, {v6})}, "ipv6-acl-type", {ace("a", v6Json)}},
        {"eth-v4", {rule(1, "a", true, {eth}), rule(2, "b", true, {v4})}, "mixed-eth-ipv4-acl-type",
         {ace("a", ethJson), ace("b", v4Json)}},
        {"eth-v6", {rule(1, "a", true, {v6, eth})}, "mixed-eth-ipv6-acl-type",
         {ace("a", R"({"eth":{"ethertype":2048},"ipv6":{"protocol":1}})")}},
        {"eth-v4-v6", {rule(1, "a", true, {v4, v6}), rule(2, "b", false, {eth})}, "mixed-eth-ipv4-ipv6-acl-type",
         {ace("a", R"({"ipv4":{"protocol":1},"ipv6":{"protocol":1}})"), ace("b", ethJson, "drop")}},
        // Without Ethernet, IPv6 beside IPv4 reads as an IPv4 list.
        {"v4-v6", {rule(1, "a", true, {v6}), rule(2, "b", true, {v4})}, "ipv4-acl-type",
         {ace("a", v6Json), ace("b", v4Json)}},
        // A field the tree does not show adds no leaf and no type.
        {"tos", {rule(1, "a", true, {bare(BRIDGE_ACL_FIELD_IPV4_TOS)})}, "", {ace("a", "{}")}},
    };
    std::vector<nodesim::Acl> acls;
    // Backend names b0, b1, … come from the vector's size before each push, so they are unique and
    // in case order.
    for (const auto& c : cases) acls.push_back(acl("b" + std::to_string(acls.size()), c.name, c.rules));
    seed(acls);
    for (const auto& c : cases) EXPECT_EQ(get(kAcl + "=" + c.name), aclDoc({aclJson(c.name, c.type, c.aces)})) << c.name;
}

// Port conditions appear only when the rule's IPv4 protocol is 6 or 17. Protocol 1, an IPv6
// protocol, or no protocol all drop them. A TCP rule without ports still shows an empty "tcp"
// object.
TEST_F(IetfAclTest, PortsOnlyUnderIpv4TcpAndUdp) {
    const auto src = range(BRIDGE_ACL_FIELD_SRC_PORT_RANGE, 1, 2);
    const auto dst = compare(BRIDGE_ACL_FIELD_DST_PORT_COMPARE, BRIDGE_CMP_EQ, 80);
    seed({acl("b1", "ports",
              {rule(1, "icmp", true, {byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 1), src, dst}),
               rule(2, "v6-tcp", true, {byte(BRIDGE_ACL_FIELD_IPV6_PROTOCOL, 6), src}),
               rule(3, "no-protocol", true, {dst}),
               rule(4, "tcp-no-ports", true, {byte(BRIDGE_ACL_FIELD_IPV4_PROTOCOL, 6)})})});
    // The type is ipv4-acl-type although one rule is IPv6, which agrees with the v4-v6 case in the
    // derived-types test.
    EXPECT_EQ(get(kAcl + "=ports"),
              aclDoc({aclJson("ports", "ipv4-acl-type",
                              {ace("icmp", R"({"ipv4":{"protocol":1}})"), ace("v6-tcp", R"({"ipv6":{"protocol":6}})"),
                               ace("no-protocol", "{}"), ace("tcp-no-ports", R"({"ipv4":{"protocol":6},"tcp":{}})")})}));
}

TEST_F(IetfAclTest, WalkStopsAfter5000Acls) {
    std::vector<nodesim::Acl> acls;
    std::vector<std::string> shown;
    // Seeds 5001 lists, one more than the walk reads. Only the first 5000 are expected in the
    // reply.
    for (unsigned i = 0; i <= 5000; ++i) {
        acls.push_back(acl("b" + std::to_string(i), "a" + std::to_string(i), {}));
        if (i < 5000) shown.push_back(aclJson("a" + std::to_string(i), "", {}));
    }
    seed(acls);
    EXPECT_EQ(get(kAcl), aclDoc(shown));
    // One list call plus two calls (rules, counters) for each of the first 5000 lists gives 10001.
    // The 5001st list is never read.
    EXPECT_EQ(calls().size(), 1u + 2 * 5000);
}

// ---- names and keys ----------------------------------------------------------------------

TEST_F(IetfAclTest, KeysNamesAndMethods) {
    // 65 characters, used for both a list name and a rule name, so full-length names are shown
    // without being cut short.
    const std::string longName(65, 'n');
    // Two lists share the REST name "dup" but have different backend names and rules, so the reply
    // shows which one won.
    seed({acl("b1", "my acl", {}), acl("b5", "a/b", {}), acl("b2", "dup", {rule(1, "first", true, {})}),
          acl("b3", "dup", {rule(1, "second", false, {})}), acl("b4", longName, {rule(1, std::string(65, 'r'), true, {})})});
    // Reading one list by key ignores a query and ignores trailing segments such as "/aces", so
    // all of those rows expect this reply.
    const Reply myAcl = aclDoc({aclJson("my acl", "", {})});
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kAcl + "=my%20acl", myAcl},
        {kAcl + "=my%20acl?fields=name", myAcl},
        {kAcl + "=my%20acl/aces", myAcl},
        {kAcl + "/my%20acl", myAcl},
        {kAcl + "=my+acl", error(409, 193, 0, "ACL: No such ACL name; ")},
        // An encoded "/" belongs to the key; a plain one ends it.
        {kAcl + "=a%2Fb", aclDoc({aclJson("a/b", "", {})})},
        {kAcl + "=a/b", error(409, 193, 0, "ACL: No such ACL name; ")},
        // Of two lists with one REST name the later one is shown.
        {kAcl + "=dup", aclDoc({aclJson("dup", "", {ace("second", "{}", "drop")})})},
        // Names are read up to their whole fields.
        {kAcl + "=" + longName, aclDoc({aclJson(longName, "", {ace(std::string(65, 'r'), "{}")})})},
    };
    // Each row is a read, so the key's percent-decoding ("%20" to a space) applies, but "+" is
    // kept as a literal plus.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    sim().clearCalls();
    EXPECT_EQ(get(kAcl + "=dup"), aclDoc({aclJson("dup", "", {ace("second", "{}", "drop")})}));
    // Both "dup" lists are read in seed order, and the later one's content ends up in the reply.
    EXPECT_EQ(calls(), Calls{"121"} + readOf("b2") + readOf("b3"));

    sim().clearCalls();
    // PATCH and PUT on a list are refused before any bridge call.
    EXPECT_EQ(request("PATCH", kAcl + "=dup", "{}"), error(501, 12, 0, "ACL: HTTP method not supported; "));
    EXPECT_EQ(request("PUT", kAcl + "=dup", "{}"), error(501, 12, 0, "ACL: HTTP method not supported; "));
    EXPECT_EQ(calls(), Calls{});

    // A write's node name runs from the start of its segment; a read still finds the list.
    const std::string prefixed = kAcl.substr(0, kAcl.rfind('/') + 1) + "_acl=dup";
    // "acls/_acl=dup": the underscore makes the segment not equal to "acl" for a write, so it is
    // an invalid path. A GET on the same path still returns the list.
    EXPECT_EQ(request("DELETE", prefixed), error(400, 14, 0, "acls: URL has invalid file path; "));
    EXPECT_EQ(request("POST", prefixed, R"({"name":"dup"})"), error(400, 14, 0, "acls: URL has invalid file path; "));
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(get(prefixed), aclDoc({aclJson("dup", "", {ace("second", "{}", "drop")})}));
}

// A write names the list only by whole segments, and "acls/acl/<name>" stays a name of it.
// A body over 1 MiB is the request core's 11 whether or not the class reads it; one of 1 MiB is
// taken.
TEST_F(IetfAclTest, WritesTakeWholeSegmentsAndBodiesUpToOneMebibyte) {
    // Three lists, so deleting one can be checked without touching the others.
    seed({acl("b1", "one", {}), acl("b2", "two", {}), acl("b3", "three", {})});
    const Reply absent = error(409, 193, 0, "ACL: No such ACL name; ");
    const Reply invalidPath = error(400, 14, 0, "acls: URL has invalid file path; ");
    // "acls" without the trailing slash. The write paths below are built from it segment by
    // segment.
    const std::string acls = kAcl.substr(0, kAcl.rfind('/'));
    sim().clearCalls();
    // "acl_" is not the whole segment "acl", so both writes fail as invalid paths and make no
    // call.
    EXPECT_EQ(request("POST", acls + "/acl_=one", R"({"name":"four"})"), invalidPath);
    EXPECT_EQ(request("DELETE", acls + "/acl_=one"), invalidPath);
    // A segment after the key names something below the list, and DELETE refuses it with the name
    // of that first segment.
    EXPECT_EQ(request("DELETE", acls + "/acl=one/_x"), error(501, 12, 0, "ACL: HTTP method not supported '_x'; "));
    EXPECT_EQ(request("DELETE", acls + "/acl=one/aces/ace=r"), error(501, 12, 0, "ACL: HTTP method not supported 'aces'; "));
    EXPECT_EQ(calls(), Calls{});
    // The key given as a path segment deletes the list, and a later read cannot find it.
    EXPECT_EQ(request("DELETE", acls + "/acl/one"), kEmpty);
    EXPECT_EQ(get(kAcl + "=one"), absent);

    const Reply tooLarge = error(500, 11, 0, "HX Main: HTTP cannot read body; ");
    // Six characters of prefix and two of suffix around 2^20 − 8 + 1 bytes give a body of 2^20 + 1
    // bytes, one over the limit. limit is exactly 2^20 bytes.
    const std::string over = R"({"x":")" + std::string((1 << 20) - 8 + 1, 'b') + R"("})";
    const std::string limit = R"({"x":")" + std::string((1 << 20) - 8, 'b') + R"("})";
    // Checks the boundary arithmetic so the "over" and "limit" bodies really sit on either side of
    // 1 MiB.
    ASSERT_EQ(limit.size(), size_t{1} << 20);
    sim().clearCalls();
    // The oversized body is refused before the handler runs: no call is made, list "two" remains
    // and the interval stays 100.
    EXPECT_EQ(request("DELETE", kAcl + "=two", over), tooLarge);
    EXPECT_EQ(request("POST", kInterval + "=300", over), tooLarge);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(interval(), 100u);
    EXPECT_EQ(get(kAcl + "=two"), aclDoc({aclJson("two", "", {})}));
    // A body of exactly 1 MiB is accepted, even though DELETE and POST on the interval ignore it.
    EXPECT_EQ(request("DELETE", kAcl + "=two", limit), kEmpty);
    EXPECT_EQ(get(kAcl + "=two"), absent);
    EXPECT_EQ(request("POST", kInterval + "=300", limit), kEmpty);
    EXPECT_EQ(interval(), 300u);
}

// ---- counters ----------------------------------------------------------------------------

TEST_F(IetfAclTest, CountersSummedPerAceNameUnsignedAndOrphansDropped) {
    // 2^40 + 7 octets and 5000000000 packets both exceed 32 bits, so the reply must carry full
    // 64-bit counters.
    const uint64_t big = (uint64_t(1) << 40) + 7;
    // Rules 1 and 3 share the ACE name "same". Counter rule id 99 matches no rule and must be
    // dropped from the reply.
    seed({acl("b1", "counted",
              {rule(1, "same", true, {}), rule(2, "other", true, {}), rule(3, "same", false, {})},
              {counter(1, 1, BRIDGE_DIRECTION_INGRESS, 10, 100), counter(99, 1, BRIDGE_DIRECTION_INGRESS, 1000, 1000),
               counter(3, 2, BRIDGE_DIRECTION_EGRESS, 5, 50), counter(2, 1, BRIDGE_DIRECTION_EGRESS, 5000000000u, big)})});
    // Both "same" ACEs show 10+5 = 15 packets and 100+50 = 150 octets, because counters are summed
    // per ACE name across the two rules. The 1000/1000 from rule id 99 appears nowhere.
    EXPECT_EQ(get(kAcl + "=counted"),
              aclDoc({aclJson("counted", "",
                              {ace("same", "{}", "accept", 15, 150), ace("other", "{}", "accept", 5000000000u, big),
                               ace("same", "{}", "drop", 15, 150)})}));
}

// ---- failures ----------------------------------------------------------------------------

TEST_F(IetfAclTest, ReadFailures) {
    // The operator values here are ones the reader refuses, on the source port in one list and the
    // destination port in the other.
    seed({acl("b1", "src-op", {rule(1, "a", true, {compare(BRIDGE_ACL_FIELD_SRC_PORT_COMPARE, 2, 80)})}),
          acl("b2", "dst-op", {rule(1, "a", true, {compare(BRIDGE_ACL_FIELD_DST_PORT_COMPARE, 4, 80)})}),
          acl("b3", "fine", {})});
    const Reply source = error(409, 198, 0, "ACL: Invalid operator 'Source Operator'; ");
    // The error names which side's operator was refused.
    EXPECT_EQ(get(kAcl + "=src-op"), source);
    EXPECT_EQ(get(kAcl + "=dst-op"), error(409, 198, 0, "ACL: Invalid operator 'Destination Operator'; "));
    // The whole walk fails with the first bad list's error. No partial list is returned.
    EXPECT_EQ(get(kAcl), source);
    EXPECT_EQ(get(kAcl + "=nosuch"), error(409, 193, 0, "ACL: No such ACL name; "));

    // A refused list is no empty list.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    // The hook changes the list reply's result to a refusal, so the read fails instead of
    // returning an empty array.
    const Reply listRefused = error(400, 182, 8, "ACL: Error: Getting value. 'ACL list'; ");
    sim().clearCalls();
    EXPECT_EQ(get(kAcl), listRefused);
    EXPECT_EQ(get(kAcl + "=fine"), listRefused);
    EXPECT_EQ(get("acls"), listRefused);
    // Each read stops after the failed list call, and no rules or counters are requested.
    EXPECT_EQ(calls(), (Calls{"121", "121", "121"}));

    // The hook on the list call is removed before the rules call is made to fail, so only the
    // rules step fails here.
    sim().clearFaults();
    sim().onReply<rpcResultAclRulesList>(BRIDGE_PROG, RPC_ACL_GET_RULES,
                                         [](rpcResultAclRulesList& r) { r.result = BRIDGE_ACL_ERROR; });
    // The reply's prefix differs from the list failure's "ACL" prefix, and the refusal fails both
    // a keyed read and the full walk.
    const Reply rulesRefused = error(400, 182, 2, "BLL ACL: Error: Getting value. 'ACL rules'; ");
    EXPECT_EQ(get(kAcl + "=fine"), rulesRefused);
    EXPECT_EQ(get(kAcl), rulesRefused);
}

// A bridge daemon that is down answers nothing. (A suite of its own: the classes' handles
// to the stopped daemon are not used again by the other tests.)
class IetfAclDaemonDownTest : public IetfAclTest {};

// The list is seeded while the daemon is up. The replies are then gathered while it is stopped.
TEST_F(IetfAclDaemonDownTest, NoReplyIsAFailure) {
    seed({acl("b1", "fine", {})});
    // Each of the four requests below gets no answer from the bridge while it is stopped.
    sim().stopProgram(BRIDGE_PROG);
    const Reply read = get(kInterval);
    const Reply write = request("POST", kInterval + "=5");
    const Reply list = get(kAcl);
    const Reply one = get(kAcl + "=fine");
    // The daemon is restarted before any check, so it is running again whatever the checks find.
    sim().startProgram(BRIDGE_PROG);
    EXPECT_EQ(read, error(500, 30, 0, "ACL Statistics Report Interval: RPC call not successful; "));
    EXPECT_EQ(write, error(500, 30, 0, "ACL Statistics Report Interval: RPC call not successful; "));
    EXPECT_EQ(list, error(500, 30, 0, "ACL: RPC call not successful; "));
    EXPECT_EQ(one, error(500, 30, 0, "ACL: RPC call not successful; "));
}

}  // namespace
