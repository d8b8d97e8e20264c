// The IP and MAC access list rule tables of VELMARON-MSAN-BASICCONF-MIB end to end, against the
// stand-in bridge daemon: what each request answers, which bridge calls it made with what, and
// which rules the bridge holds afterwards.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "acl_rule_calls.h"
#include "apache.h"
#include "bridge.h"
#include "http.h"
#include "progs/bridge_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using namespace acl_rules;

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;

// The same module-qualified prefix as the list tables, here with the two rule tables and their
// entries.
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kIp = kBasic + "aclRuleTable";
const std::string kIpEntry = kIp + "/aclRuleEntry";
const std::string kMac = kBasic + "aclMacRuleTable";
const std::string kMacEntry = kMac + "/aclMacRuleEntry";

// Expected replies for the IP and MAC rule tables, built from entry JSON texts.
Reply ipRules(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", "aclRuleTable", "aclRuleEntry", entries);
}
Reply macRules(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", "aclMacRuleTable", "aclMacRuleEntry", entries);
}

// Appends b to a copy of a, e.g. join({"lists"}, walkOf5) gives six texts in that order.
Calls join(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AclRuleTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The node is reset and the five lists are seeded again on every call. Some tests call SetUp
    // themselves to reset the bridge between subcases.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            // Interface ids are looked up by name because replies show names while the bridge's
            // calls carry ids. The tests therefore turn geIds into strings instead of using fixed
            // numbers.
            geIds[0] = sim().node().interfaceByName("ge0/1")->id;
            geIds[1] = sim().node().interfaceByName("ge0/2")->id;
            geIds[2] = sim().node().interfaceByName("ge0/3")->id;
            // IP lists 5, 150 and 7 and MAC lists office and lab. In the POST tests the last
            // argument of list() is the number the bridge gives the next rule created in that
            // list: 5→3, 150→5, 7→1, office→2, lab→1.
            bridge().acls = std::vector<nodesim::Acl>{
                // IP list 5: a rule with logging, a redirect and three conditions; one matching every frame.
                list("5", BRIDGE_ACL_TYPE_IP_1_99,
                     {rule(1, true, {action(0, 0, 1), action(1, geIds[1], 2)},
                           {ipv4(12, 0x0A000000, 0xFF000000, 3), ports(25, 1000, 2000, 4), value(18, 6, 5)}),
                      rule(2, false, {}, {condition(0, 1)})},
                     3),
                list("office", BRIDGE_ACL_TYPE_MAC,
                     {rule(1, true, {action(2, geIds[0], 1)},
                           {condition(1, 2,
                                      [](rpcAclCondition& c) {
                                          // These bytes read back as aclMacRuleSrcMacAddr
                                          // "00:11:22:33:44:AB" with mask "FF:FF:FF:00:00:00" in
                                          // kMacRule.
                                          const unsigned char mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAB};
                                          const unsigned char mask[6] = {0xFF, 0xFF, 0xFF, 0, 0, 0};
                                          std::copy(mac, mac + 6, c.rpcAclCondition_u.mac.mac);
                                          std::copy(mask, mask + 6, c.rpcAclCondition_u.mac.mask);
                                      }),
                            value(3, 0x86DD, 3), value(32, 3, 4), value(34, 5, 5), condition(0, 6)})},
                     2),
                // IP list 150: every IP condition, a port comparison passed over, no actions.
                list("150", BRIDGE_ACL_TYPE_IP_100_199,
                     {rule(4, true, {},
                           {ipv4(13, 0xC0A80A00, 0xFFFFFF00, 1), value(14, 46, 2),
                            condition(15, 3,
                                      [](rpcAclCondition& c) {
                                          // GET shows these as aclRuleIpTosBits 16 and
                                          // aclRuleIpTosMask 252.
                                          c.rpcAclCondition_u.tos.tos = 0x10;
                                          c.rpcAclCondition_u.tos.mask = 0xFC;
                                      }),
                            value(16, 5, 4), condition(27, 5), ports(26, 53, 53, 6), value(17, 0, 7)})},
                     5),
                list("7", BRIDGE_ACL_TYPE_IP_1_99, {}, 1),
                list("lab", BRIDGE_ACL_TYPE_MAC, {}, 1),
            };
        }
        // Overrides and recorded calls are dropped after seeding, so a test's calls() starts
        // empty.
        sim().clearFaults();
        sim().clearCalls();
    }

    // The bridge's state kept by sim(); writes to its lists in the tests are made under
    // sim().lock().
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }

    // The bridge's access list calls, in order, with their arguments.
    static Calls calls() {
        // Each call becomes its text through acl_rules::callText, e.g. "create 5 permit 0 0",
        // "rule 5 3" or "condition 5 3 field 18 6 seq 0".
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) out.push_back(acl_rules::callText(c));
        return out;
    }

    // One text per rule of the named list, e.g. "2 deny: field 0, actions" for an action-less rule
    // that matches every frame.
    static std::vector<std::string> held(const std::string& name) { return acl_rules::held(sim(), name); }

    // Shared by SetUp and the test bodies and refilled on each reset, so a test always uses the
    // ids of the current node.
    static inline unsigned geIds[3] = {};
};

// The seeded rules as GET shows them.
std::string ipRule1() {
    // Rule 1 of list 5. The seeded true flag reads as action 1 and the logging action as
    // aclRuleLogging 1. The redirect to geIds[1] reads as ge0/2. The three conditions read as
    // source address and mask, source port range 1000–2000 and protocol 6, in seeded order.
    return R"({"aclIndex":5,"aclRuleIndex":1,"aclRuleAction":1,"aclRuleLogging":1,"aclRuleRedirectIntf":"ge0/2",)"
           R"("aclRuleSrcIpAddress":"10.0.0.0","aclRuleSrcIpMask":"255.0.0.0","aclRuleSrcL4PortRangeStart":1000,)"
           R"("aclRuleSrcL4PortRangeEnd":2000,"aclRuleProtocol":6})";
}
// The seeded false flag reads as action 2. The field 0 condition reads as aclRuleMatchEvery, a
// JSON true here, while kMacRule shows the same leaf as the number 1.
const std::string kIpRule2 = R"({"aclIndex":5,"aclRuleIndex":2,"aclRuleAction":2,"aclRuleMatchEvery":true})";
// Of the seven conditions seeded in list 150's rule, five give leaves; the conditions of fields 27
// and 17 show none. No action leaves appear because none were seeded.
const std::string kIpRule150 =
    R"({"aclIndex":150,"aclRuleIndex":4,"aclRuleAction":1,"aclRuleDestIpAddress":"192.168.10.0",)"
    R"("aclRuleDestIpMask":"255.255.255.0","aclRuleIPDSCP":46,"aclRuleIpTosBits":16,"aclRuleIpTosMask":252,)"
    R"("aclRuleIpPrecedence":5,"aclRuleDestL4PortRangeStart":53,"aclRuleDestL4PortRangeEnd":53})";
// The mirror action to geIds[0] reads as ge0/1. The ethertype 0x86DD (34525) is shown together
// with its key 6, and the CoS fields as 3 and 5.
const std::string kMacRule =
    R"({"aclMacName":"office","aclMacRuleIndex":1,"aclMacRuleAction":1,"aclMacRuleMirrorIntf":"ge0/1",)"
    R"("aclMacRuleSrcMacAddr":"00:11:22:33:44:AB","aclMacRuleSrcMacMask":"FF:FF:FF:00:00:00",)"
    R"("aclMacRuleEtypeKey":6,"aclMacRuleEtypeValue":34525,"aclMacRuleCos":3,"aclMacRuleCos2":5,)"
    R"("aclMacRuleMatchEvery":1})";

// One GET case: URL, expected reply and the bridge calls in order.
struct Case {
    std::string path;
    Reply reply;
    Calls calls;
};

TEST_F(AclRuleTest, GetReadsOneRuleOrWalksTheListsAndTheirRulesReadingEachRuleTwice) {
    // A list is read once for its rules, then twice more per rule. List 5 has two rules, so 1 +
    // 2×2 = 5 reads; list 150 gives 1 + 2×1 = 3, and the empty list 7 gives 1.
    const Calls walkOf5 = {"rules 5", "rules 5", "rules 5", "rules 5", "rules 5"};
    // The whole table makes one all-lists read, then each IP list's reads in bridge order 5, 150,
    // 7. The MAC lists office and lab get no rules read here.
    Calls whole = {"lists"};
    whole.insert(whole.end(), walkOf5.begin(), walkOf5.end());
    for (const char* c : {"rules 150", "rules 150", "rules 150", "rules 7"}) whole.push_back(c);
    // A full key reads only that rule, in one call. A list key walks that list. A missing rule 9
    // fails with status 0, while an unknown list passes BRIDGE_ACL_NOT_EXISTS. With "5,2?fields"
    // the walk makes four reads, one fewer than walkOf5, because only rule 2 is read again. A bad
    // select fails after two reads of list 5. The MAC table reads its lists by type, "lists of
    // type 0".
    const std::vector<Case> cases = {
        // Lists of the IP types only, in the bridge's order; leaves in the rule's order.
        {kIp, ipRules({ipRule1(), kIpRule2, kIpRule150}), whole},
        {kIpEntry, ipRules({ipRule1(), kIpRule2, kIpRule150}), whole},
        {kIpEntry + "=5,1", ipRules({ipRule1()}), {"rules 5"}},
        {kIpEntry + "=5,1/aclRuleRedirectIntf", ipRules({R"({"aclRuleRedirectIntf":"ge0/2"})"}), {"rules 5"}},
        {kIpEntry + "=150,4/aclRuleSrcL4Port", ipRules({"{}"}), {"rules 150"}},
        {kIpEntry + "=5", ipRules({ipRule1(), kIpRule2}), join({"lists"}, walkOf5)},
        {kIpEntry + "=7", ipRules({}), {"lists", "rules 7"}},
        // A MAC list, or a name no list has, is no IP list to walk.
        {kIpEntry + "=office", ipRules({}), {"lists"}},
        {kIpEntry + "=5,9", error(400, 182, 0, "ACL Rule: Error: Getting value.; "), {"rules 5"}},
        {kIpEntry + "=nope,1", error(400, 182, BRIDGE_ACL_NOT_EXISTS, "ACL Rule: Error: Getting value.; "),
         {"rules nope"}},
        // A query walks, kept to the URL's list and rule; its tokens give the order.
        {kIpEntry + "=5?fields=aclRuleProtocol;aclRuleIndex",
         ipRules({R"({"aclRuleProtocol":6,"aclRuleIndex":1})", R"({"aclRuleIndex":2})"}), join({"lists"}, walkOf5)},
        // Only the rule the key gives is read again.
        {kIpEntry + "=5,2?fields=aclRuleAction", ipRules({R"({"aclRuleAction":2})"}),
         {"lists", "rules 5", "rules 5", "rules 5", "rules 5"}},
        {kIp + "?select=aclRuleIndex", error(500, 13, 0, "ACL Rule: Invalid HTTP URL query filter; "),
         {"lists", "rules 5", "rules 5"}},
        {kIpEntry + "=5,x", error(500, 17, 0, "aclRuleTable: Invalid HTTP URL parameter; "), {}},
        {kIp + "/aclMacRuleEntry", error(400, 14, 0, "aclRuleTable: URL has invalid file path; "), {}},

        {kMac, macRules({kMacRule}), {"lists of type 0", "rules office", "rules office", "rules office", "rules lab"}},
        {kMacEntry + "=office,1/aclMacRuleEtypeKey", macRules({R"({"aclMacRuleEtypeKey":6})"}), {"rules office"}},
        {kMacEntry + "=lab", macRules({}), {"lists of type 0", "rules lab"}},
        {kMacEntry + "=5", macRules({}), {"lists of type 0"}},
    };
    // Calls are cleared per case; the path names any failing case.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

TEST_F(AclRuleTest, RulesTheTablesCannotShowAndRefusedReadsFailTheWholeGet) {
    const Reply cannotCreate = error(500, 20, 0, "ACL Rule: JSON - creating error; ");
    {
        auto lock = sim().lock();
        // An action of code 9 is added to list 150's only rule. Every GET that reaches that rule
        // fails with the creating error. The walk of list 5 never reads list 150 and still
        // succeeds.
        bridge().acls.find("150")->rules[0].actions.push_back(action(9, 0, 9));
    }
    EXPECT_EQ(get(kIp), cannotCreate);
    EXPECT_EQ(get(kIpEntry + "=150,4/aclRuleIndex"), cannotCreate);
    EXPECT_EQ(get(kIpEntry + "=5"), ipRules({ipRule1(), kIpRule2}));
    {
        auto lock = sim().lock();
        // Removing the action brings back kIpRule150, so only that action caused the failure. The
        // condition of field 37 then breaks only the MAC table.
        bridge().acls.find("150")->rules[0].actions.clear();
        bridge().acls.find("office")->rules[0].conditions.push_back(condition(37, 9));
    }
    EXPECT_EQ(get(kIp), ipRules({ipRule1(), kIpRule2, kIpRule150}));
    EXPECT_EQ(get(kMac), error(500, 20, 0, "ACL MAC Rule: JSON - creating error; "));
    {
        // An action's interface that the node does not know: the converter's answer.
        auto lock = sim().lock();
        bridge().acls.find("office")->rules[0].conditions.pop_back();
        // No interface has id 999. The converter's refusal, with RPC_IFC_NOT_FOUND, becomes the
        // whole reply.
        bridge().acls.find("office")->rules[0].actions[0].action.intfId = 999;
    }
    EXPECT_EQ(get(kMacEntry + "=office,1"),
              error(400, 131, RPC_IFC_NOT_FOUND, "BLL interfaces: Interface: Invalid interface 'Interface'; "));

    // A refused list reading, or rule reading, is no empty table.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    // The IP walk reads all lists and the MAC walk reads by type. The two overrides give different
    // statuses, so the expected errors show which read each table made.
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_BY_TYPE,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_ERROR; });
    EXPECT_EQ(get(kIpEntry + "=7"), error(400, 182, BRIDGE_ACL_KERNEL_ERROR, "ACL Rule: Error: Getting value.; "));
    EXPECT_EQ(get(kMac), error(400, 182, BRIDGE_ACL_ERROR, "ACL MAC Rule: Error: Getting value.; "));
    sim().clearFaults();
    // A refused rules read fails the whole IP GET rather than showing the lists without their
    // rules.
    sim().onReply<rpcResultAclRulesList>(BRIDGE_PROG, RPC_ACL_GET_RULES,
                                         [](rpcResultAclRulesList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    EXPECT_EQ(get(kIp), error(400, 182, BRIDGE_ACL_KERNEL_ERROR, "ACL Rule: Error: Getting value.; "));
    sim().clearFaults();

    // A bridge that is down, and found again once it is back.
    sim().stopProgram(BRIDGE_PROG);
    // Both replies are taken while the program is stopped. The POST's error names its step,
    // 'Create rule'.
    const Reply ipDown = get(kIpEntry + "=5,1");
    const Reply macDown = request("POST", kMacEntry + "=lab,1", R"({"aclMacRuleCos":1})");
    sim().startProgram(BRIDGE_PROG);
    EXPECT_EQ(ipDown, error(500, 30, 0, "ACL Rule: RPC call not successful; "));
    EXPECT_EQ(macDown, error(500, 30, 0, "ACL MAC Rule: RPC call not successful 'Create rule'; "));
    // After the restart both reads succeed, so requests reach the bridge again without a reseed.
    EXPECT_EQ(get(kIpEntry + "=5,2"), ipRules({kIpRule2}));
    EXPECT_EQ(get(kMacEntry + "=lab"), macRules({}));
}

// Each walk reads the lists for itself: two at once never see each other's.
TEST_F(AclRuleTest, TwoWalksAtOnceEachKeepTheirOwnLists) {
    // Each thread's expected reply comes from a different list or table.
    const Reply of5 = ipRules({ipRule1(), kIpRule2});
    const Reply of150 = ipRules({kIpRule150});
    const Reply mac = macRules({kMacRule});
    // Each vector is appended to by one thread only, and all are read only after the joins.
    std::vector<Reply> a, b, c;
    // Twenty-five reads per thread overlap the three walks; a walk using another's list read would
    // return rows of the wrong list.
    std::thread first([&] {
        for (int i = 0; i < 25; ++i) a.push_back(get(kIpEntry + "=5"));
    });
    std::thread second([&] {
        for (int i = 0; i < 25; ++i) b.push_back(get(kIpEntry + "=150"));
    });
    std::thread third([&] {
        for (int i = 0; i < 25; ++i) c.push_back(get(kMac));
    });
    first.join();
    second.join();
    third.join();
    for (const Reply& r : a) EXPECT_EQ(r, of5);
    for (const Reply& r : b) EXPECT_EQ(r, of150);
    for (const Reply& r : c) EXPECT_EQ(r, mac);
}

TEST_F(AclRuleTest, PostCreatesTheRuleAndSendsItsItemsToTheNumberTheBridgeGave) {
    // Calls print interface ids, so the third interface's id is turned into text here.
    const std::string ge3 = std::to_string(geIds[2]);
    // URL and body both say rule 40, but the bridge numbers the rule 3, and later calls and the
    // GET use 3. The calls are: the creation with permit, then the redirect as action code 1 to
    // ge0/3, then each condition after a rule read. The protocol (field 18) comes before the
    // source port (field 25), though the body gives the port first. Port 80 is sent as the range
    // 80-80.
    EXPECT_EQ(request("POST", kIpEntry + "=5,40",
                      R"({"aclIndex":5,"aclRuleIndex":40,"aclRuleAction":1,"aclRuleRedirectIntf":"ge0/3",)"
                      R"("aclRuleSrcL4Port":80,"aclRuleProtocol":17})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{"create 5 permit 0 0", "action 5 3 code 1 " + ge3 + " 0 0 seq 0", "rule 5 3",
                              "condition 5 3 field 18 17 seq 0", "rule 5 3", "condition 5 3 field 25 80-80 seq 0"}));
    // The single port reads back as a range start and end of 80.
    EXPECT_EQ(get(kIpEntry + "=5,3"),
              ipRules({R"({"aclIndex":5,"aclRuleIndex":3,"aclRuleAction":1,"aclRuleRedirectIntf":"ge0/3",)"
                       R"("aclRuleProtocol":17,"aclRuleSrcL4PortRangeStart":80,"aclRuleSrcL4PortRangeEnd":80})"}));

    // A condition of a field the rule holds replaces it: here the bridge answers the number of
    // rule 1, which holds a protocol (sequence 5) and source addresses (sequence 3).
    sim().onReply<rpcResultAclNumber>(BRIDGE_PROG, RPC_ACL_CREATE_RULE, [](rpcResultAclNumber& r) { r.number = 1; });
    sim().clearCalls();
    // No aclRuleAction gives a deny creation, and MatchEvery false adds no condition. Each
    // condition follows a rule read. A condition for a field the rule already holds is first
    // removed by its sequence number: the source address at 3, the protocol at 5. DSCP had no
    // condition, so it is only added.
    EXPECT_EQ(request("POST", kIpEntry + "=5",
                      R"({"aclRuleProtocol":1,"aclRuleIPDSCP":63,"aclRuleSrcIpAddress":"10.1.0.0",)"
                      R"("aclRuleSrcIpMask":"255.255.0.0","aclRuleMatchEvery":false})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{"create 5 deny 0 0", "rule 5 1", "remove condition 5 1 seq 3",
                              "condition 5 1 field 12 0a010000/ffff0000 seq 0", "rule 5 1",
                              "condition 5 1 field 14 63 seq 0", "rule 5 1", "remove condition 5 1 seq 5",
                              "condition 5 1 field 18 1 seq 0"}));
    // The number override is dropped before held() is compared.
    sim().clearFaults();
    // Rule 1 keeps permit, its port range and both actions. The replaced conditions go after the
    // kept one: field 25, then 12, 14 and 18.
    EXPECT_EQ(held("5")[0], "1 permit: field 25 1000-2000, field 12 0a010000/ffff0000, field 14 63, field 18 1, "
                            "actions 0/0 1/" + std::to_string(geIds[1]));

    // Entries under the entry name: each names its list and rule; the bridge numbers them.
    sim().clearCalls();
    // For an entries array, every creation comes first in entry order, then each entry's items;
    // list 7 gets rule 1 and list 150 rule 5. The 150 entry has no action and is created as deny.
    // Its mirror is action code 2, its ToS is sent as 8/255, and precedence 0 is still sent as
    // field 16 with value 0.
    EXPECT_EQ(request("POST", kIp,
                      R"({"aclRuleEntry":[{"aclIndex":7,"aclRuleIndex":40,"aclRuleAction":1,"aclRuleMatchEvery":true},)"
                      R"({"aclIndex":150,"aclRuleIndex":1,"aclRuleMirrorIntf":"ge0/1","aclRuleIpTosBits":8,)"
                      R"("aclRuleIpTosMask":255,"aclRuleIpPrecedence":0}]})"),
              kDone);
    EXPECT_EQ(calls(),
              (Calls{"create 7 permit 0 0", "create 150 deny 0 0", "rule 7 1", "condition 7 1 field 0 seq 0",
                     "action 150 5 code 2 " + std::to_string(geIds[0]) + " 0 0 seq 0", "rule 150 5",
                     "condition 150 5 field 15 8/255 seq 0", "rule 150 5", "condition 150 5 field 16 0 seq 0"}));
    // Rule 1 of list 7 holds only the match-every condition and no actions.
    EXPECT_EQ(held("7"), (std::vector<std::string>{"1 permit: field 0, actions"}));
    EXPECT_EQ(get(kIpEntry + "=150,5"),
              ipRules({R"({"aclIndex":150,"aclRuleIndex":5,"aclRuleAction":2,"aclRuleMirrorIntf":"ge0/1",)"
                       R"("aclRuleIpTosBits":8,"aclRuleIpTosMask":255,"aclRuleIpPrecedence":0})"}));

    // An empty body creates nothing; PATCH is not served.
    sim().clearCalls();
    // An empty body creates nothing and makes no call. The PATCHes that follow are refused, and
    // the empty call list covers all three requests.
    EXPECT_EQ(request("POST", kIpEntry + "=5"), kDone);
    EXPECT_EQ(request("PATCH", kIpEntry + "=5,1", R"({"aclRuleAction":2})"),
              error(501, 12, 0, "ACL Rule: HTTP method not supported; "));
    EXPECT_EQ(request("PATCH", kMacEntry + "=office,1", "{}"),
              error(501, 12, 0, "ACL MAC Rule: HTTP method not supported; "));
    EXPECT_EQ(calls(), Calls{});
}

// Every body is refused with no call made, and lists 5 and office stay as they were. A lone port
// with a range end is incompatible. A range start, an address or a ToS mask without its pair is
// missing a value. Precedence 8 is out of range. Entries lacking aclRuleIndex or aclIndex are
// invalid. A key in the body that differs from the URL's is refused. After an interface
// conversion, a later error carries the "BLL interfaces:" prefix.
TEST_F(AclRuleTest, BodiesAreCheckedWholeBeforeAnyCall) {
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {kIpEntry + "=5", R"({"aclRuleSrcL4Port":80,"aclRuleSrcL4PortRangeEnd":90})",
         error(409, 191, 0, "ACL Rule: Incompatible parameters 'Source L4 Port (Port, RangeStart, RangeEnd)'; ")},
        {kIpEntry + "=5", R"({"aclRuleDestL4PortRangeStart":80})",
         error(409, 189, 0, "ACL Rule: Missing values in 'Destination L4 Port (RangeStart, RangeEnd)'; ")},
        {kIpEntry + "=5", R"({"aclRuleDestIpAddress":"10.0.0.1"})",
         error(409, 189, 0, "ACL Rule: Missing values in 'Destination IP (Address, Mask)'; ")},
        {kIpEntry + "=5", R"({"aclRuleIpTosMask":3})", error(409, 189, 0, "ACL Rule: Missing values in 'IP ToS (Bits, Mask)'; ")},
        {kIpEntry + "=5", R"({"aclRuleIpPrecedence":8})",
         error(409, 192, 0, "ACL Rule: Value out of range 'aclRuleIpPrecedence'; ")},
        {kIp, R"({"aclRuleEntry":[{"aclIndex":5,"aclRuleIndex":1},{"aclIndex":5}]})",
         error(400, 163, 0, "ACL Rule: Error: Invalid value. 'aclRuleIndex'; ")},
        {kIp, R"({"aclRuleEntry":[{"aclRuleIndex":1}]})", error(400, 163, 0, "ACL Rule: Error: Invalid value. 'aclIndex'; ")},
        {kIp, R"({"aclRuleAction":1})", error(400, 14, 0, "ACL Rule: URL has invalid file path; ")},
        {kIpEntry + "=,3", R"({"aclRuleAction":1})", error(400, 14, 0, "ACL Rule: URL has invalid file path; ")},
        {kIpEntry + "=5", R"({"aclRuleSrcIpAddress":"10.0.0.256","aclRuleSrcIpMask":"255.0.0.0"})",
         error(500, 28, 0, "ACL Rule: LOGGING - JSON parsing: setting invalid data 'aclRuleSrcIpAddress'; ")},
        {kIpEntry + "=5", R"({"aclRuleSrcIpAddress":"10.0.0.1","aclRuleSrcIpMask":"255.0.0"})",
         error(500, 28, 0, "ACL Rule: LOGGING - JSON parsing: setting invalid data 'aclRuleSrcIpMask'; ")},
        {kIpEntry + "=5", R"({"aclRuleProtocol":256})",
         error(500, 32, 0, "ACL Rule: LOGGING - JSON parsing: value is out of range! 'aclRuleProtocol'; ")},
        {kIpEntry + "=5", R"({"aclRuleIpTosBits":-1,"aclRuleIpTosMask":1})",
         error(500, 32, 0, "ACL Rule: LOGGING - JSON parsing: value is out of range! 'aclRuleIpTosBits'; ")},
        {kIpEntry + "=5", R"({"aclRuleIPDSCP":-1})",
         error(500, 32, 0, "ACL Rule: LOGGING - JSON parsing: value is out of range! 'aclRuleIPDSCP'; ")},
        {kIpEntry + "=5", R"({"aclRuleSrcL4Port":4294967296})",
         error(500, 32, 0, "ACL Rule: LOGGING - JSON parsing: value is out of range! 'aclRuleSrcL4Port'; ")},
        {kIpEntry + "=5", R"({"aclIndex":150,"aclRuleAction":1})", error(409, 43, 0, "ACL Rule: Different profile name 'aclIndex'; ")},
        {kIpEntry + "=5,40", R"({"aclIndex":5,"aclRuleIndex":41,"aclRuleAction":1})",
         error(409, 43, 0, "ACL Rule: Different profile name 'aclRuleIndex'; ")},
        {kIpEntry + "=5", R"({"aclRuleEntry":[{"aclIndex":150,"aclRuleIndex":1}]})",
         error(409, 43, 0, "ACL Rule: Different profile name 'aclIndex'; ")},
        {kIpEntry + "=5", R"({"aclRuleAction":"1"})",
         error(500, 24, 0, "ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'aclRuleAction'; ")},
        {kIpEntry + "=5", R"({"aclRuleMatchEvery":1})",
         error(500, 29, 0, "ACL Rule: LOGGING - JSON parsing: invalid data type (bool) in 'aclRuleMatchEvery'; ")},
        {kIpEntry + "=5", R"({"aclRuleEntry":{"aclIndex":5}})", error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; ")},
        {kIpEntry + "=5", R"({"aclRuleEntry":[{"aclIndex":5,"aclRuleIndex":1},3]})",
         error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; ")},
        {kIpEntry + "=5", "[]", error(500, 21, 0, "ACL Rule: JSON - parsing error; ")},
        {kIpEntry + "=5", R"({"aclRuleAction":1)", error(500, 21, 0, "ACL Rule: JSON - parsing error; ")},
        // An interface conversion's result is the parse's, and stays so for what follows it.
        {kIpEntry + "=5", R"({"aclRuleRedirectIntf":"ge9/9"})",
         error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; ")},
        {kIpEntry + "=5", R"({"aclRuleRedirectIntf":"ge0/1","aclRuleIpPrecedence":9})",
         error(409, 192, 0, "BLL interfaces: Value out of range 'aclRuleIpPrecedence'; ")},

        {kMacEntry + "=office,1", R"({"aclMacRuleSrcMacAddr":"00:11:22:33:44","aclMacRuleSrcMacMask":"FF:FF:FF:FF:FF:FF"})",
         error(500, 28, 0, "ACL MAC Rule: LOGGING - JSON parsing: setting invalid data 'aclMacRuleSrcMacAddr'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleDestMacAddr":"0:11:22:33:44:55","aclMacRuleDestMacMask":"FF:FF:FF:FF:FF:FF"})",
         error(500, 28, 0, "ACL MAC Rule: LOGGING - JSON parsing: setting invalid data 'aclMacRuleDestMacAddr'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleSrcMacMask":"FF:FF:FF:FF:FF:FF"})",
         error(409, 189, 0, "ACL MAC Rule: Missing values in 'Source MAC (Address, Mask)'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleAction":1,"aclMacRuleEtypeKey":14})",
         error(500, 21, 0, "ACL MAC Rule: JSON - parsing error 'aclMacRuleEtypeKey'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleEtypeKey":1})",
         error(500, 21, 0, "ACL MAC Rule: JSON - parsing error 'aclMacRuleEtypeKey'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleEtypeKey":1,"aclMacRuleEtypeValue":"x"})",
         error(500, 24, 0, "ACL MAC Rule: LOGGING - JSON parsing: invalid data type (long) in 'aclMacRuleEtypeValue'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleCos2":-3})",
         error(500, 32, 0, "ACL MAC Rule: LOGGING - JSON parsing: value is out of range! 'aclMacRuleCos2'; ")},
        {kMacEntry + "=office", R"({"aclMacRuleCos":1})", error(400, 14, 0, "ACL MAC Rule: URL has invalid file path; ")},
        {kMacEntry + "=office,1", R"({"aclMacName":"lab"})",
         error(409, 43, 0, "ACL MAC Rule: Different profile name 'aclMacName'; ")},
        {kMacEntry + "=office,1", R"({"aclMacName":"office","aclMacRuleIndex":2,"aclMacRuleCos":1})",
         error(409, 43, 0, "ACL MAC Rule: Different profile name 'aclMacRuleIndex'; ")},
        {kMacEntry + "=office,1", R"({"aclMacRuleEntry":[{"aclMacName":"office","aclMacRuleIndex":2}]})",
         error(409, 43, 0, "ACL MAC Rule: Different profile name 'aclMacRuleIndex'; ")},
        {kMac, R"({"aclMacRuleEntry":[{"aclMacName":"lab"}]})",
         error(400, 163, 0, "ACL MAC Rule: Error: Invalid value. 'aclMacRuleIndex'; ")},
    };
    // Snapshots of both lists, compared after all cases to show that no refused body changed them.
    const std::vector<std::string> before5 = held("5"), beforeOffice = held("office");
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        // No case may reach the bridge at all.
        EXPECT_EQ(calls(), Calls{}) << c.path << " " << c.body;
    }
    EXPECT_EQ(held("5"), before5);
    EXPECT_EQ(held("office"), beforeOffice);
}

TEST_F(AclRuleTest, AFailureAfterCreationLeavesNoHalfBuiltRule) {
    // Snapshots for showing that a rule refused halfway is removed again.
    const std::vector<std::string> before5 = held("5"), before150 = held("150");
    // The bridge refuses the second condition: the rule goes again, the error names the step.
    auto count = std::make_shared<int>(0);
    // Only the second condition added in the request is refused; the first goes through.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_ADD_CONDITION, [count](rpcAclResult& r) {
        if (++*count == 2) r = BRIDGE_ACL_KERNEL_ERROR;
    });
    // The match-every condition (field 0) is added first and the protocol second. The refusal of
    // the protocol makes the request delete rule 3, and the error names the 'Add condition' step
    // with the status's text.
    EXPECT_EQ(request("POST", kIpEntry + "=5", R"({"aclRuleMatchEvery":true,"aclRuleProtocol":6})"),
              error(400, 181, BRIDGE_ACL_KERNEL_ERROR, "ACL Rule: Error: Setting value. 'Add condition'; Kernel error."));
    EXPECT_EQ(calls(), (Calls{"create 5 deny 0 0", "rule 5 3", "condition 5 3 field 0 seq 0", "rule 5 3",
                              "condition 5 3 field 18 6 seq 0", "delete 5 3"}));
    EXPECT_EQ(held("5"), before5);
    sim().clearFaults();

    // Entries: the first completed stays; the second's rule, refused, goes.
    *count = 0;
    // The second add overall belongs to the second entry: list 7's condition succeeds first. So
    // list 7's rule stays, and only list 150's rule 5 is deleted.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_ADD_CONDITION, [count](rpcAclResult& r) {
        if (++*count == 2) r = BRIDGE_ACL_ERROR;
    });
    sim().clearCalls();
    EXPECT_EQ(request("POST", kIp,
                      R"({"aclRuleEntry":[{"aclIndex":7,"aclRuleIndex":1,"aclRuleMatchEvery":true},)"
                      R"({"aclIndex":150,"aclRuleIndex":1,"aclRuleIPDSCP":10}]})"),
              error(400, 181, BRIDGE_ACL_ERROR, "ACL Rule: Error: Setting value. 'Add condition'; ACL error."));
    EXPECT_EQ(calls(), (Calls{"create 7 deny 0 0", "create 150 deny 0 0", "rule 7 1", "condition 7 1 field 0 seq 0",
                              "rule 150 5", "condition 150 5 field 14 10 seq 0", "delete 150 5"}));
    EXPECT_EQ(held("7"), (std::vector<std::string>{"1 deny: field 0, actions"}));
    EXPECT_EQ(held("150"), before150);
    sim().clearFaults();

    // A refused creation removes the rules the request created before it; a refused replace
    // of a condition names its step.
    sim().clearCalls();
    // Both creations come before any items. Creating in "gone" fails with BRIDGE_ACL_NOT_EXISTS,
    // so lab's rule 1, already created, is deleted and lab stays empty.
    EXPECT_EQ(request("POST", kMac,
                      R"({"aclMacRuleEntry":[{"aclMacName":"lab","aclMacRuleIndex":1,"aclMacRuleCos":1},)"
                      R"({"aclMacName":"gone","aclMacRuleIndex":1,"aclMacRuleCos":1}]})"),
              error(409, 186, BRIDGE_ACL_NOT_EXISTS, "ACL MAC Rule: Cannot create. 'Create rule'; ACL does not exist."));
    EXPECT_EQ(calls(), (Calls{"create lab deny 0 0", "create gone deny 0 0", "delete lab 1"}));
    EXPECT_EQ(held("lab"), std::vector<std::string>{});
    // The rule read the request makes before its condition is now refused.
    sim().onReply<rpcResultAclRule>(BRIDGE_PROG, RPC_ACL_GET_RULE, [](rpcResultAclRule& r) {
        r.result = BRIDGE_ACL_RULE_NOT_EXISTS;
    });
    sim().clearCalls();
    // The bridge numbers this rule 4, because number 3 went to the rule deleted at the start of
    // this test and is not reused. The calls are the creation, the refused read and the deletion,
    // and list 5 ends as before.
    EXPECT_EQ(request("POST", kIpEntry + "=5", R"({"aclRuleAction":1,"aclRuleLogging":1,"aclRuleIPDSCP":1})"),
              error(400, 181, BRIDGE_ACL_RULE_NOT_EXISTS,
                    "ACL Rule: Error: Setting value. 'Get rule'; Rule does not exist."));
    EXPECT_EQ(calls(), (Calls{"create 5 permit 0 0", "rule 5 4", "delete 5 4"}));
    EXPECT_EQ(held("5"), before5);
}

// A POST may name one leaf of the entry after its key, with or without a trailing "/": the
// write is the one the entry's URL makes, the same calls and the same rule afterwards.
TEST_F(AclRuleTest, PostThroughOneLeafOfTheEntryWritesAsTheEntry) {
    // Each case gives the entry URL, a leaf name, the body and the list whose rules are compared.
    // The key leaves aclRuleIndex and aclMacName are accepted as leaves too.
    const acl_rules::LeafWrite cases[] = {
        {kIpEntry + "=5,3", "aclRuleProtocol", R"({"aclRuleAction":1,"aclRuleProtocol":17})", "5"},
        {kIpEntry + "=5,3", "aclRuleAction", R"({"aclRuleAction":1,"aclRuleProtocol":17})", "5"},
        {kIpEntry + "=5,3", "aclRuleSrcIpAddress", R"({"aclRuleSrcIpAddress":"10.1.0.0","aclRuleSrcIpMask":"255.255.0.0"})", "5"},
        {kIpEntry + "=5,3", "aclRuleSrcIpMask", R"({"aclRuleSrcIpAddress":"10.1.0.0","aclRuleSrcIpMask":"255.255.0.0"})", "5"},
        {kIpEntry + "=5,3", "aclRuleIPDSCP", R"({"aclRuleIPDSCP":46})", "5"},
        {kIpEntry + "=5,3", "aclRuleRedirectIntf", R"({"aclRuleRedirectIntf":"ge0/3"})", "5"},
        {kIpEntry + "=5,3", "aclRuleIndex", R"({"aclRuleMatchEvery":true})", "5"},
        {kMacEntry + "=office,3", "aclMacRuleCos", R"({"aclMacRuleCos":6})", "office"},
        {kMacEntry + "=office,3", "aclMacRuleMirrorIntf", R"({"aclMacRuleMirrorIntf":"ge0/1"})", "office"},
        {kMacEntry + "=office,3", "aclMacName", R"({"aclMacRuleEtypeKey":3})", "office"},
    };
    // For each case the bridge is reset with SetUp, and the entry URL is POSTed to record its
    // calls and resulting rules. Each suffix form is then run on a fresh reset and must match.
    // ASSERT_FALSE keeps the comparison from being one between two empty call lists.
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(request("POST", c.entry, c.body), kDone) << c.entry << " " << c.body;
        const Calls made = calls();
        const std::vector<std::string> after = held(c.list);
        ASSERT_FALSE(made.empty()) << c.body;
        for (const std::string& suffix : {"/" + c.leaf, "/" + c.leaf + "/"}) {
            SetUp();
            EXPECT_EQ(request("POST", c.entry + suffix, c.body), kDone) << c.entry << suffix;
            EXPECT_EQ(calls(), made) << c.entry << suffix;
            EXPECT_EQ(held(c.list), after) << c.entry << suffix;
        }
    }
    // A name the entry's GET never shows is none of its leaves.
    SetUp();
    // The leaf name is refused and no call is made.
    EXPECT_EQ(request("POST", kIpEntry + "=5,3/aclRuleNoSuchLeaf", R"({"aclRuleAction":1})"),
              error(400, 14, 0, "ACL Rule: URL has invalid file path; "));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(AclRuleTest, MacRulesTakeEthertypesByKeyOrValueAndShowThemBothWays) {
    const struct {
        std::string body;
        unsigned value;
        int key;
    } cases[] = {
        {R"({"aclMacRuleEtypeKey":1,"aclMacRuleEtypeValue":35020})", 0x88CC, 1},
        {R"({"aclMacRuleEtypeKey":2,"aclMacRuleEtypeValue":"not read"})", 0x809B, 2},
        {R"({"aclMacRuleEtypeKey":3})", 0x0806, 3},
        {R"({"aclMacRuleEtypeKey":4})", 0x80D5, 4},
        {R"({"aclMacRuleEtypeKey":5})", 0x0800, 5},
        {R"({"aclMacRuleEtypeKey":6})", 0x86DD, 6},
        {R"({"aclMacRuleEtypeKey":7})", 0x8137, 7},
        {R"({"aclMacRuleEtypeKey":8})", 0x8848, 8},
        {R"({"aclMacRuleEtypeKey":9})", 0x8847, 9},
        {R"({"aclMacRuleEtypeKey":10})", 0x8191, 10},
        {R"({"aclMacRuleEtypeKey":11})", 0x8138, 11},
        {R"({"aclMacRuleEtypeKey":12})", 0x8863, 12},
        {R"({"aclMacRuleEtypeKey":13})", 0x8035, 13},
        // A value alone is shown with its key.
        {R"({"aclMacRuleEtypeValue":2048})", 0x0800, 5},
        {R"({"aclMacRuleEtypeValue":1})", 1, 1},
    };
    // Each POST to "lab,9" creates a new rule. The bridge numbers lab's rules from 1 and ignores
    // the 9, so the n-th case makes rule n.
    unsigned number = 1;
    for (const auto& c : cases) {
        sim().clearCalls();
        // The calls are a deny creation, since there is no action, then one condition of field 3
        // with the ethertype value. No rule read comes before a MAC condition, unlike the IP
        // table's.
        EXPECT_EQ(request("POST", kMacEntry + "=lab,9", c.body), kDone) << c.body;
        EXPECT_EQ(calls(), (Calls{"create lab deny 0 0", "condition lab " + std::to_string(number) + " field 3 " +
                                                             std::to_string(c.value) + " seq 0"}))
            << c.body;
        // GET shows key and value together. Key 1 takes its value from the body (35020 is 0x88CC).
        // Key 2 ignores the body's value, and keys 2 to 13 each give a fixed value. A value alone
        // is shown with its key: 2048 with key 5, and 1 with key 1.
        EXPECT_EQ(get(kMacEntry + "=lab," + std::to_string(number)),
                  macRules({R"({"aclMacName":"lab","aclMacRuleIndex":)" + std::to_string(number) +
                            R"(,"aclMacRuleAction":2,"aclMacRuleEtypeKey":)" + std::to_string(c.key) +
                            R"(,"aclMacRuleEtypeValue":)" + std::to_string(c.value) + "}"}))
            << c.body;
        ++number;
    }

    // Addresses in any case, shown in upper case; CoS fields; conditions added as they come.
    sim().clearCalls();
    // office's next number is 2. The redirect is action code 1 to ge0/2. The address and mask are
    // given in lower case, and the conditions go out in body order: destination MAC, CoS 7, and
    // CoS2 0, which is still sent.
    EXPECT_EQ(request("POST", kMacEntry + "=office,1",
                      R"({"aclMacRuleAction":1,"aclMacRuleRedirectIntf":"ge0/2","aclMacRuleDestMacAddr":"0a:1b:2c:3d:4e:5f",)"
                      R"("aclMacRuleDestMacMask":"ff:ff:ff:ff:ff:ff","aclMacRuleCos":7,"aclMacRuleCos2":0})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{"create office permit 0 0", "action office 2 code 1 " + std::to_string(geIds[1]) + " 0 0 seq 0",
                              "condition office 2 field 2 0a1b2c3d4e5f/ffffffffffff seq 0",
                              "condition office 2 field 32 7 seq 0", "condition office 2 field 34 0 seq 0"}));
    // Address and mask read back in upper case.
    EXPECT_EQ(get(kMacEntry + "=office,2"),
              macRules({R"({"aclMacName":"office","aclMacRuleIndex":2,"aclMacRuleAction":1,"aclMacRuleRedirectIntf":"ge0/2",)"
                        R"("aclMacRuleDestMacAddr":"0A:1B:2C:3D:4E:5F","aclMacRuleDestMacMask":"FF:FF:FF:FF:FF:FF",)"
                        R"("aclMacRuleCos":7,"aclMacRuleCos2":0})"}));
}

// The cases are not reseeded: rule 1 of lists 5 and office goes only with the last two cases.
TEST_F(AclRuleTest, DeleteTakesOneRuleByItsWholeKey) {
    // A body never supplies the key. Where the URL gives it, the body may only repeat it, element
    // by element in an entries array. Rule 9 is deleted even with an empty entries array, and the
    // bridge answers. A double slash is refused with the "HX Main" prefix before the rule table's
    // text appears. Extra leaves in a body, like aclRuleAction 9, are ignored.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body names no rule: none where the URL lacks the key, only the URL's where it gives it.
        {kIp, R"({"aclIndex":5,"aclRuleIndex":1})", error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; "),
         {}},
        {kIpEntry + "=5", R"({"aclRuleIndex":1})", error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; "),
         {}},
        {kIpEntry + "=5,1", R"({"aclIndex":5,"aclRuleIndex":2})",
         error(409, 43, 0, "ACL Rule: Different profile name 'aclRuleIndex'; "), {}},
        {kMacEntry + "=office,1", R"({"aclMacName":"lab"})",
         error(409, 43, 0, "ACL MAC Rule: Different profile name 'aclMacName'; "), {}},
        {kIpEntry + "=5,1", R"({"aclIndex":"5"})",
         error(500, 24, 0, "ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'aclIndex'; "), {}},
        // The same in the entries' array, each element by the same readers; an entry object or a
        // list of another kind is no form the table reads.
        {kIpEntry + "=5,1", R"({"aclRuleEntry":[{"aclIndex":5,"aclRuleIndex":1},{"aclIndex":5,"aclRuleIndex":2}]})",
         error(409, 43, 0, "ACL Rule: Different profile name 'aclRuleIndex'; "), {}},
        {kIpEntry + "=5,1", R"({"aclRuleEntry":[{"aclIndex":6}]})",
         error(409, 43, 0, "ACL Rule: Different profile name 'aclIndex'; "), {}},
        {kMacEntry + "=office,1", R"({"aclMacRuleEntry":[{"aclMacName":"lab","aclMacRuleIndex":1}]})",
         error(409, 43, 0, "ACL MAC Rule: Different profile name 'aclMacName'; "), {}},
        {kIpEntry + "=5,1", R"({"aclRuleEntry":[{"aclRuleIndex":"1"}]})",
         error(500, 24, 0, "ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'aclRuleIndex'; "), {}},
        {kIpEntry + "=5,1", R"({"aclRuleEntry":"x"})", error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; "),
         {}},
        {kIpEntry + "=5,1", R"({"aclRuleEntry":[5]})", error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; "),
         {}},
        {kIpEntry + "=5,1", R"({"aclRuleEntry":{"aclIndex":5,"aclRuleIndex":1}})",
         error(500, 21, 0, "ACL Rule: JSON - parsing error 'aclRuleEntry'; "), {}},
        {kIpEntry + "=5,1", R"([{"aclIndex":5,"aclRuleIndex":1}])", error(500, 21, 0, "ACL Rule: JSON - parsing error; "),
         {}},
        {kIpEntry + "=5,9", R"({"aclRuleEntry":[{"aclIndex":5,"aclRuleIndex":9}]})",
         error(409, 187, BRIDGE_ACL_RULE_NOT_EXISTS, "ACL Rule: Cannot delete; Rule does not exist."), {"delete 5 9"}},
        {kIpEntry + "=5,9", R"({"aclRuleEntry":[]})",
         error(409, 187, BRIDGE_ACL_RULE_NOT_EXISTS, "ACL Rule: Cannot delete; Rule does not exist."), {"delete 5 9"}},
        {kIp, "", error(400, 184, 0, "ACL Rule: Missing ACL name. 'aclIndex'; "), {}},
        {kIpEntry + "=,1", "", error(400, 184, 0, "ACL Rule: Missing ACL name. 'aclIndex'; "), {}},
        {kIpEntry + "=5", "", error(409, 188, 0, "ACL Rule: Missing ACL Rule 'aclRuleIndex'; "), {}},
        {kMacEntry + "=office", "", error(409, 188, 0, "ACL MAC Rule: Missing ACL Rule 'aclMacRuleIndex'; "), {}},
        {kIpEntry + "=5,1/aclRuleAction", "", error(501, 12, 0, "ACL Rule: HTTP method not supported 'aclRuleAction'; "), {}},
        {kIpEntry + "=5,1//aclRuleAction", "", error(400, 14, 0, "HX Main: URL has invalid file path; "), {}},
        {kIpEntry + "=5,1//", "", error(400, 14, 0, "HX Main: URL has invalid file path; "), {}},
        {kIpEntry + "=5,9", "", error(409, 187, BRIDGE_ACL_RULE_NOT_EXISTS, "ACL Rule: Cannot delete; Rule does not exist."),
         {"delete 5 9"}},
        {kIpEntry + "=nope,1", "", error(409, 187, BRIDGE_ACL_NOT_EXISTS, "ACL Rule: Cannot delete; ACL does not exist."),
         {"delete nope 1"}},
        {kIpEntry + "=5,1", R"({"aclIndex":5,"aclRuleIndex":1,"aclRuleAction":9})", kDone, {"delete 5 1"}},
        {kMacEntry + "=office,1", "", kDone, {"delete office 1"}},
    };
    // Each case is checked for its reply and its exact calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // Of list 5 only rule 2 is left, and office has no rules.
    EXPECT_EQ(held("5"), (std::vector<std::string>{"2 deny: field 0, actions"}));
    EXPECT_EQ(held("office"), std::vector<std::string>{});
}

// The stand-in bridge's statuses for lists and rules it does not hold.
TEST_F(AclRuleTest, StandInBridgeAnswersUnknownListsRulesAndConditions) {
    // The same direct ONC RPC client as in the list tests; a failed create stops the test at the
    // ASSERT.
    std::unique_ptr<CLIENT, void (*)(CLIENT*)> client(clnt_create("localhost", BRIDGE_PROG, 1, "tcp"),
                                                       [](CLIENT* c) {
                                                           if (c != nullptr) clnt_destroy(c);
                                                       });
    ASSERT_NE(client, nullptr);
    CLIENT* c = client.get();
    // The generated client stubs take char*, so string literals are passed through this cast.
    auto text = [](const char* t) { return const_cast<char*>(t); };
    // A condition and an action passed as arguments to the add calls below.
    const rpcAclConditionData any = condition(0, 0);
    const rpcAclActionData log = action(0, 0, 0);
    // The procedures return different result types, so each lambda turns its status into an int
    // for one comparison.
    const struct {
        const char* what;
        std::function<int()> call;
        int status;
    } cases[] = {
        {"create in unknown list", [&] { return int(rpc_acl_create_rule_1(text("nope"), 1, 0, 0, c)->result); }, 6},
        {"delete unknown list", [&] { return int(*rpc_acl_delete_rule_by_id_1(text("nope"), 1, c)); }, 6},
        {"delete unknown rule", [&] { return int(*rpc_acl_delete_rule_by_id_1(text("5"), 9, c)); }, 9},
        {"condition to unknown rule", [&] { return int(*rpc_acl_add_condition_1(text("5"), 9, any, c)); }, 9},
        {"action to unknown list", [&] { return int(*rpc_acl_add_action_1(text("nope"), 1, log, c)); }, 6},
        {"unknown condition", [&] { return int(*rpc_acl_del_condition_1(text("5"), 1, 99, c)); }, 11},
        {"condition of unknown rule", [&] { return int(*rpc_acl_del_condition_1(text("5"), 9, 3, c)); }, 9},
        {"read unknown rule", [&] { return int(rpc_acl_get_rule_1(text("5"), 9, c)->result); }, 9},
        {"read rules of unknown list", [&] { return int(rpc_acl_get_rules_1(text("nope"), c)->result); }, 6},
        {"delete condition", [&] { return int(*rpc_acl_del_condition_1(text("5"), 1, 3, c)); }, 0},
        {"add action", [&] { return int(*rpc_acl_add_action_1(text("5"), 2, log, c)); }, 0},
    };
    // The cases run in order: "delete condition" removes sequence 3, the source address, from rule
    // 1, and "add action" gives rule 2 an action.
    for (const auto& k : cases) EXPECT_EQ(k.call(), k.status) << k.what;
    // Sequence numbers go on from the rule's last one.
    EXPECT_EQ(held("5"), (std::vector<std::string>{
                             "1 permit: field 25 1000-2000, field 18 6, actions 0/0 1/" + std::to_string(geIds[1]),
                             "2 deny: field 0, actions 0/0"}));
    // Rule 2 read back directly shows the single action just added, with sequence number 20.
    const rpcResultAclRule* r = rpc_acl_get_rule_1(text("5"), 2, c);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->rule.actions.actions_len, 1u);
    EXPECT_EQ(r->rule.actions.actions_val[0].seqNumber, 20u);
}

}  // namespace
