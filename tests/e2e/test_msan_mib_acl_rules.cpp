// The IP and MAC ACL rule tables of VELMARON-MSAN-MIB end to end, against the stand-in bridge
// daemon: what each request answers, which bridge calls it made in order, and which rules the
// bridge holds afterwards.
#include <memory>
#include <string>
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
using Held = std::vector<std::string>;

// Every table path is built on this prefix: an entry path is then given "=acl" or "=acl,rule", and
// sometimes a leaf name, a "?fields=" query or a trailing "/".
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kIp = kTop + "msanIpAclRuleTable";
const std::string kIpEntry = kIp + "/msanIpAclRuleEntry";
const std::string kMac = kTop + "msanMacAclRuleTable";
const std::string kMacEntry = kMac + "/msanMacAclRuleEntry";

// Builds the expected IP-table reply from entry JSON strings in order; an empty vector is a table
// with no entries, which is what a walk or filter finding nothing answers.
Reply ipRules(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanIpAclRuleTable", "msanIpAclRuleEntry", entries);
}
Reply macRules(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanMacAclRuleTable", "msanMacAclRuleEntry", entries);
}

// A MAC condition holding the address 00:11:22:33:44:5A with an all-ones mask; GET shows it as
// "00:11:22:33:44:5A"/"FF:FF:FF:FF:FF:FF", and held() as "00112233445a/ffffffffffff".
rpcAclConditionData mac(unsigned field, unsigned sequence) {
    return condition(field, sequence, [](rpcAclCondition& c) {
        const unsigned char address[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x5A};
        std::copy(address, address + 6, c.rpcAclCondition_u.mac.mac);
        std::fill(c.rpcAclCondition_u.mac.mask, c.rpcAclCondition_u.mac.mask + 6, 0xFF);
    });
}
// An IPv6 condition setting bytes 0 to 3 and 15 and masking the first 8 bytes; 8 bytes of 0xFF
// read back as a prefix length of 64 (8 × 8 bits), which kIpRule1 and held() ("20..01/64") show.
rpcAclConditionData ipv6(unsigned field, unsigned sequence) {
    return condition(field, sequence, [](rpcAclCondition& c) {
        c.rpcAclCondition_u.ipv6.address[0] = 0x20;
        c.rpcAclCondition_u.ipv6.address[1] = 0x01;
        c.rpcAclCondition_u.ipv6.address[2] = 0x0D;
        c.rpcAclCondition_u.ipv6.address[3] = 0xB8;
        c.rpcAclCondition_u.ipv6.address[15] = 0x01;
        std::fill(c.rpcAclCondition_u.ipv6.mask, c.rpcAclCondition_u.ipv6.mask + 8, 0xFF);
    });
}

// The seeded rules as GET shows them.
const std::string kIpRule1 =
    R"({"msanIpAclIndex":5,"msanIpAclRuleIndex":1,"msanIpAclRuleAssignSVlanId":100,"msanIpAclRuleAssignSPcp":3,)"
    R"("msanIpAclRuleRemoveSVlanId":1,"msanIpAclRuleSrcMacAddr":"00:11:22:33:44:5A",)"
    R"("msanIpAclRuleSrcMacMask":"FF:FF:FF:FF:FF:FF","msanIpAclRuleSVlanId":10,"msanIpAclRuleSVlanIdRangeStart":100,)"
    R"("msanIpAclRuleSVlanIdRangeEnd":200,"msanIpAclRuleSrcIpv6Address":"2001:0DB8:0000:0000:0000:0000:0000:0001",)"
    R"("msanIpAclRuleSrcIpv6AddressMaskLen":64,"msanIpAclRuleCos":4})";
// Rule 2 of ACL 5 holds only condition field 33, value 20, and no actions, so only
// msanIpAclRuleCVlanId appears beside the keys.
const std::string kIpRule2 = R"({"msanIpAclIndex":5,"msanIpAclRuleIndex":2,"msanIpAclRuleCVlanId":20})";
// From assign(8, 300, 255, 1) on ACL 150: action code 8 shows as the C VLAN assignment, and the IP
// table does show its PCP of 255.
const std::string kIpRule3 =
    R"({"msanIpAclIndex":150,"msanIpAclRuleIndex":3,"msanIpAclRuleAssignCVlanId":300,"msanIpAclRuleAssignCPcp":255})";
// A PCP of 255 is not shown by the MAC table.
const std::string kMacRule1 =
    R"({"msanMacAclName":"blocked","msanMacAclRuleIndex":1,"msanMacAclRuleAssignSVlanId":11,)"
    R"("msanMacAclRuleAssignCVlanId":12,"msanMacAclRuleAssignCPcp":2,"msanMacAclRuleSVlanId":5,)"
    R"("msanMacAclRuleCVlanIdRangeStart":1,"msanMacAclRuleCVlanIdRangeEnd":9})";
// From assign(5, 1, 0, 1): action code 5 shows as msanMacAclRuleRemoveSVlanId 1; the rule holds no
// conditions.
const std::string kMacRule2 = R"({"msanMacAclName":"blocked","msanMacAclRuleIndex":2,"msanMacAclRuleRemoveSVlanId":1})";

// Each test runs against the seeded bridge; a test that needs a fresh state per case calls SetUp()
// itself, since the cases share one fixture instance.
class MsanAclRuleTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Under the sim lock, resets the simulation and seeds five ACLs: two IP ACLs with rules, one
    // MAC ACL with rules, and one empty ACL of each kind. The seeded codes map to leaves as the
    // GET strings above show. Action 7 is the S VLAN assignment, 8 the C VLAN one and 5 the S VLAN
    // removal. Conditions 31 and 33 are the S and C VLAN IDs, 35 and 36 their ranges, 32 the CoS,
    // 1 the source MAC and 19 the source IPv6.
    void SetUp() override {
        {
            // The lock is scoped to this block, so faults and recorded calls are cleared after it
            // is released; clearing them last also drops any call the seeding recorded.
            auto lock = sim().lock();
            sim().reset();
            bridge().acls = std::vector<nodesim::Acl>{
                // Codes without a leaf (logging, the MAC-source condition of a MAC ACL, a port
                // comparison) stand among those with one.
                list("5", BRIDGE_ACL_TYPE_IP_1_99,
                     {rule(1, true, {assign(7, 100, 3, 1), action(0, 0, 2), assign(5, 1, 0, 3)},
                           {mac(1, 4), value(31, 10, 5), condition(27, 6), vids(35, 100, 200, 7), ipv6(19, 8),
                            value(32, 4, 9)}),
                      rule(2, true, {}, {value(33, 20, 1)})},
                     3),
                list("blocked", BRIDGE_ACL_TYPE_MAC,
                     {rule(1, true, {assign(7, 11, 255, 1), assign(8, 12, 2, 2)},
                           {mac(1, 3), value(31, 5, 4), vids(36, 1, 9, 5)}),
                      rule(2, true, {assign(5, 1, 0, 1)}, {})},
                     3),
                list("150", BRIDGE_ACL_TYPE_IP_100_199, {rule(3, true, {assign(8, 300, 255, 1)}, {})}, 4),
                list("lab", BRIDGE_ACL_TYPE_MAC, {}, 1),
                list("250", BRIDGE_ACL_TYPE_IP_200_299, {}, 1),
            };
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // The bridge state kept by the simulation; tests edit it directly under sim().lock() to plant
    // rules the REST side must read.
    static nodesim::Bridge& bridge() { return sim().state<nodesim::Bridge>(); }
    // Renders each recorded bridge-program call as text, such as "rules 5" or "remove condition 5
    // 1 seq 7", in the order made; tests clear calls first, so only one request's calls are
    // compared.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(BRIDGE_PROG)) out.push_back(callText(c));
        return out;
    }
    // Each rule of the named ACL as one text line, in rule order, listing conditions and then
    // actions in the order the bridge keeps them.
    static Held held(const std::string& name) { return acl_rules::held(sim(), name); }
};

// One request and what it must produce: the reply and the exact bridge calls, in order.
struct Case {
    std::string method;
    std::string path;
    Reply reply;
    Calls calls;
};

// The whole-table walks read each ACL once, then twice per rule. ACL 5 (2 rules) gives 1 + 2×2 = 5
// "rules 5", ACL 150 (1 rule) 3, and the empty 250 just 1. The IP walk starts from all lists and
// skips the MAC ACLs; the MAC walk asks only for lists of type 0. A whole key is read with a
// single call, whatever the ACL's kind.
TEST_F(MsanAclRuleTest, GetWalksTheAclsOfTheTablesTypesAndShowsLeavesInTheDaemonsOrder) {
    const Calls ipWalk = {"lists",     "rules 5",   "rules 5",   "rules 5",   "rules 5",  "rules 5",
                          "rules 150", "rules 150", "rules 150", "rules 250"};
    const Calls macWalk = {"lists of type 0", "rules blocked", "rules blocked", "rules blocked",
                           "rules blocked",   "rules blocked", "rules lab"};
    const std::vector<Case> cases = {
        {"GET", kIp, ipRules({kIpRule1, kIpRule2, kIpRule3}), ipWalk},
        {"GET", kIpEntry + "=150", ipRules({kIpRule3}), {"lists", "rules 150", "rules 150", "rules 150"}},
        {"GET", kIpEntry + "=5,2", ipRules({kIpRule2}), {"rules 5"}},
        {"GET", kIpEntry + "=5,1/msanIpAclRuleCos", ipRules({R"({"msanIpAclRuleCos":4})"}), {"rules 5"}},
        {"GET", kIpEntry + "=5,2/msanIpAclRuleCos", ipRules({"{}"}), {"rules 5"}},
        {"GET", kIpEntry + "=5,9", error(400, 182, 0, "IP ACL Rule: Error: Getting value.; "), {"rules 5"}},
        {"GET", kIpEntry + "=5,9?fields=msanIpAclRuleCos", ipRules({}), {"lists", "rules 5", "rules 5", "rules 5"}},
        {"GET", kIpEntry + "=5?fields=msanIpAclRuleIndex", ipRules({R"({"msanIpAclRuleIndex":1})", R"({"msanIpAclRuleIndex":2})"}),
         Calls{"lists", "rules 5", "rules 5", "rules 5", "rules 5", "rules 5"}},
        // An ACL of the other kind: not walked, but read by its whole key.
        {"GET", kIpEntry + "=blocked", ipRules({}), {"lists"}},
        {"GET", kMacEntry + "=5", macRules({}), {"lists of type 0"}},
        {"GET", kMacEntry + "=5,1",
         macRules({R"({"msanMacAclName":"5","msanMacAclRuleIndex":1,"msanMacAclRuleAssignSVlanId":100,)"
                   R"("msanMacAclRuleAssignSPcp":3,"msanMacAclRuleRemoveSVlanId":1,"msanMacAclRuleSVlanId":10,)"
                   R"("msanMacAclRuleSVlanIdRangeStart":100,"msanMacAclRuleSVlanIdRangeEnd":200})"}),
         {"rules 5"}},
        {"GET", kMac, macRules({kMacRule1, kMacRule2}), macWalk},
        {"GET", kMacEntry + "=blocked,2", macRules({kMacRule2}), {"rules blocked"}},
        // Neither writes a rule into being nor removes one; no debug verbs.
        {"POST", kIpEntry + "=5,1", error(501, 12, 0, "IP ACL Rule: HTTP method not supported; "), {}},
        {"DELETE", kMacEntry + "=blocked,1", error(501, 12, 0, "MAC ACL Rule: HTTP method not supported; "), {}},
        {"GET", kIp + "/debugGet", error(400, 14, 0, "msanIpAclRuleTable: URL has invalid file path; "), {}},
        {"GET", kIpEntry + "=5,4294967296", error(500, 17, 0, "msanIpAclRuleTable: Invalid HTTP URL parameter; "), {}},
        {"GET", kMacEntry + "=blocked,1x", error(500, 17, 0, "msanMacAclRuleTable: Invalid HTTP URL parameter; "), {}},
    };
    // Calls are cleared per case; nothing here writes, so the seeded state serves all cases
    // without a new SetUp().
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path;
    }
}

// Plants rules with an action or condition code no leaf maps to, and an ACL whose number does not
// fit. Checks which GETs fail and which still answer. It then makes the bridge refuse list and
// rule reads, and checks that the bridge's result code comes back as the third error field.
TEST_F(MsanAclRuleTest, RulesTheTablesCannotShowAndRefusedReadsFailTheGet) {
    const Reply ipCannot = error(500, 20, 0, "IP ACL Rule: JSON - creating error; ");
    {
        auto lock = sim().lock();
        bridge().acls.find("5")->rules[1].actions.push_back(action(9, 0, 7));
        // Conditions the ACL module makes, passed over; one past the known codes is not.
        bridge().acls.find("150")->rules[0].conditions = {condition(10, 2), condition(28, 3)};
        bridge().acls.find("blocked")->rules[1].conditions.push_back(condition(37, 2));
        bridge().acls.put(list("99999999999", BRIDGE_ACL_TYPE_IP_1_99, {rule(1, true, {}, {})}, 2));
    }
    EXPECT_EQ(get(kIp), ipCannot);
    EXPECT_EQ(get(kIpEntry + "=5,2/msanIpAclRuleIndex"), ipCannot);
    EXPECT_EQ(get(kIpEntry + "=150"), ipRules({kIpRule3}));
    EXPECT_EQ(get(kMacEntry + "=blocked"), error(500, 20, 0, "MAC ACL Rule: JSON - creating error; "));
    EXPECT_EQ(get(kMacEntry + "=blocked,1"), macRules({kMacRule1}));
    // An ACL number beyond a JSON integer of 32 bits.
    EXPECT_EQ(get(kIpEntry + "=99999999999,1"),
              error(500, 20, 0, "IP ACL Rule: JSON - creating error 'msanIpAclIndex'; "));
    EXPECT_EQ(get(kIpEntry + "=99999999999,1/msanIpAclRuleIndex"),
              ipRules({R"({"msanIpAclRuleIndex":1})"}));

    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_ALL,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_KERNEL_ERROR; });
    sim().onReply<rpcResultAclInfoList>(BRIDGE_PROG, RPC_ACL_GET_ACL_BY_TYPE,
                                        [](rpcResultAclInfoList& r) { r.result = BRIDGE_ACL_ERROR; });
    EXPECT_EQ(get(kIpEntry + "=250"), error(400, 182, BRIDGE_ACL_KERNEL_ERROR, "IP ACL Rule: Error: Getting value.; "));
    EXPECT_EQ(get(kMac), error(400, 182, BRIDGE_ACL_ERROR, "MAC ACL Rule: Error: Getting value.; "));
    sim().clearFaults();
    // With lists restored, a refused rules read on the empty MAC ACL "lab" is still reported with
    // the bridge's code.
    sim().onReply<rpcResultAclRulesList>(BRIDGE_PROG, RPC_ACL_GET_RULES,
                                         [](rpcResultAclRulesList& r) { r.result = BRIDGE_ACL_NOT_EXISTS; });
    EXPECT_EQ(get(kMacEntry + "=lab"), error(400, 182, BRIDGE_ACL_NOT_EXISTS, "MAC ACL Rule: Error: Getting value.; "));
}

// Each case starts from the seed. It checks the exact calls, then compares both rules of ACL 5
// with the expected text or, where that is "", with the seeded one. A value given without its
// partner takes the stored partner. Stored actions are replaced by adding the same code again. A
// stored condition of the same field is first found with a rule read ("rule 5 1"), removed by its
// sequence number, and then re-added with sequence 0, which places it last.
TEST_F(MsanAclRuleTest, IpPatchMergesHalfGivenPairsAndReplacesConditionsOfTheSameCode) {
    // Expected outcome of one IP PATCH: the bridge calls in order and the held text of rules 1 and
    // 2.
    const struct {
        std::string path;
        std::string body;
        Calls calls;
        std::string rule1, rule2;  // list 5's rules afterwards ("": unchanged)
    } cases[] = {
        // The PCP alone: the stored VLAN ID of action 7 (the daemon replaces the action).
        {kIpEntry + "=5,1", R"({"msanIpAclRuleAssignSPcp":6})",
         {"rules 5", "rules 5", "action 5 1 code 7 0 100 6 seq 0"},
         "1 permit: field 1 00112233445a/ffffffffffff, field 31 10, field 27 0, field 35 100..200, field 19 20..01/64, "
         "field 32 4, actions 7/0/100/6 0/0 5/0/1/0",
         ""},
        // Without a stored action the missing value is 0.
        {kIpEntry + "=5,2", R"({"msanIpAclRuleAssignCVlanId":33,"msanIpAclRuleRemoveSVlanId":0})",
         {"rules 5", "rules 5", "action 5 2 code 8 0 33 0 seq 0"}, "", "2 permit: field 33 20, actions 8/0/33/0"},
        // A range bound alone: the other is the stored one's; the stored range goes first.
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSVlanIdRangeStart":150})",
         {"rules 5", "rules 5", "rule 5 1", "remove condition 5 1 seq 7", "condition 5 1 field 35 150..200 seq 0"},
         "1 permit: field 1 00112233445a/ffffffffffff, field 31 10, field 27 0, field 19 20..01/64, field 32 4, "
         "field 35 150..200, actions 7/0/100/3 0/0 5/0/1/0",
         ""},
        {kIpEntry + "=5,2", R"({"msanIpAclRuleCVlanId":21,"msanIpAclRuleCos2":7,"msanIpAclRuleRemoveSVlanId":1})",
         {"rules 5", "rules 5", "action 5 2 code 5 0 1 0 seq 0", "rule 5 2", "remove condition 5 2 seq 1",
          "condition 5 2 field 33 21 seq 0", "rule 5 2", "condition 5 2 field 34 7 seq 0"},
         "", "2 permit: field 33 21, field 34 7, actions 5/0/1/0"},
        // Prefix lengths at both ends; a MAC pair half given takes the stored mask.
        {kIpEntry + "=5,2", R"({"msanIpAclRuleDestIpv6Address":"2001:db8::1","msanIpAclRuleDestIpv6AddressMaskLen":0})",
         {"rules 5", "rules 5", "rule 5 2", "condition 5 2 field 20 20..01/0 seq 0"}, "",
         "2 permit: field 33 20, field 20 20..01/0, actions"},
        {kIpEntry + "=5,2", R"({"msanIpAclRuleDestIpv6Address":"::1","msanIpAclRuleDestIpv6AddressMaskLen":128})",
         {"rules 5", "rules 5", "rule 5 2", "condition 5 2 field 20 00..01/128 seq 0"}, "",
         "2 permit: field 33 20, field 20 00..01/128, actions"},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSrcMacAddr":"0a:0b:0c:0d:0e:0f"})",
         {"rules 5", "rules 5", "rule 5 1", "remove condition 5 1 seq 4",
          "condition 5 1 field 1 0a0b0c0d0e0f/ffffffffffff seq 0"},
         "1 permit: field 31 10, field 27 0, field 35 100..200, field 19 20..01/64, field 32 4, "
         "field 1 0a0b0c0d0e0f/ffffffffffff, actions 7/0/100/3 0/0 5/0/1/0",
         ""},
        // An empty body changes nothing, but the URL's rule must exist.
        {kIpEntry + "=5,1", "", {"rules 5"}, "", ""},
        // Entries: each names its rule, the URL the same ACL where it names one.
        {kIpEntry + "=5",
         R"({"msanIpAclRuleEntry":[{"msanIpAclIndex":5,"msanIpAclRuleIndex":2,"msanIpAclRuleCos":1},)"
         R"({"msanIpAclIndex":5,"msanIpAclRuleIndex":1,"msanIpAclRuleAssignCPcp":2}]})",
         {"rules 5", "rules 5", "rule 5 2", "condition 5 2 field 32 1 seq 0", "action 5 1 code 8 0 0 2 seq 0"},
         "1 permit: field 1 00112233445a/ffffffffffff, field 31 10, field 27 0, field 35 100..200, field 19 20..01/64, "
         "field 32 4, actions 7/0/100/3 0/0 5/0/1/0 8/0/0/2",
         "2 permit: field 33 20, field 32 1, actions"},
    };
    // Taken once from the fixture's seed; every case's SetUp() rebuilds exactly this state, so it
    // stays the baseline for unchanged rules.
    const Held seeded = held("5");
    for (const auto& c : cases) {
        // Reseeds so each case starts from the seeded ACLs; otherwise a case would see the
        // previous case's writes.
        SetUp();
        EXPECT_EQ(patch(c.path, c.body), kDone) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
        const Held now = held("5");
        EXPECT_EQ(now[0], c.rule1.empty() ? seeded[0] : c.rule1) << c.body;
        EXPECT_EQ(now[1], c.rule2.empty() ? seeded[1] : c.rule2) << c.body;
    }
}

// A PATCH may name one leaf of the rule after its key, with or without a trailing "/": the
// write is the one the rule's URL makes, the same calls and the same rule afterwards. The
// actions and conditions are leaves whether the rule holds them or not.
TEST_F(MsanAclRuleTest, PatchThroughOneLeafOfTheRuleWritesAsTheRule) {
    // Each case is first written through the rule's URL, then through the rule's URL plus "/leaf"
    // and "/leaf/". The last MAC case names the key leaf msanMacAclRuleIndex with a body for
    // another leaf, showing that the leaf in the URL does not limit which members the body writes.
    const acl_rules::LeafWrite cases[] = {
        {kIpEntry + "=5,2", "msanIpAclRuleCos", R"({"msanIpAclRuleCos":1})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleRemoveSVlanId", R"({"msanIpAclRuleRemoveSVlanId":1})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleAssignCVlanId", R"({"msanIpAclRuleAssignCVlanId":33})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleAssignCPcp", R"({"msanIpAclRuleAssignCPcp":2})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleSVlanId", R"({"msanIpAclRuleSVlanId":12})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleCVlanId", R"({"msanIpAclRuleCVlanId":21})", "5"},
        {kIpEntry + "=5,2", "msanIpAclRuleSrcMacAddr", R"({"msanIpAclRuleSrcMacAddr":"0a:0b:0c:0d:0e:0f"})", "5"},
        {kIpEntry + "=5,1", "msanIpAclRuleSVlanIdRangeStart", R"({"msanIpAclRuleSVlanIdRangeStart":150})", "5"},
        {kMacEntry + "=blocked,1", "msanMacAclRuleRemoveSVlanId", R"({"msanMacAclRuleRemoveSVlanId":1})", "blocked"},
        {kMacEntry + "=blocked,2", "msanMacAclRuleSVlanId", R"({"msanMacAclRuleSVlanId":7})", "blocked"},
        {kMacEntry + "=blocked,2", "msanMacAclRuleCVlanId", R"({"msanMacAclRuleCVlanId":8})", "blocked"},
        {kMacEntry + "=blocked,2", "msanMacAclRuleIndex", R"({"msanMacAclRuleCVlanId":8})", "blocked"},
    };
    // For each case the whole-rule PATCH is the reference: its calls and the held rules become
    // what both leaf forms must reproduce.
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(patch(c.entry, c.body), kDone) << c.entry << " " << c.body;
        const Calls made = calls();
        const Held after = held(c.list);
        // The comma expression reseeds and reads the seed, so this asserts the write really
        // changed the list; without it the equality checks below could pass when nothing happened.
        ASSERT_NE(after, (SetUp(), held(c.list))) << c.body;
        // Both with and without the trailing "/", from a fresh seed each time.
        for (const std::string& suffix : {"/" + c.leaf, "/" + c.leaf + "/"}) {
            SetUp();
            EXPECT_EQ(patch(c.entry + suffix, c.body), kDone) << c.entry << suffix;
            EXPECT_EQ(calls(), made) << c.entry << suffix;
            EXPECT_EQ(held(c.list), after) << c.entry << suffix;
        }
    }
    // A name the rule's GET never shows is none of its leaves.
    SetUp();
    // An unknown leaf is refused before any bridge call, so the recorded calls stay empty.
    EXPECT_EQ(patch(kIpEntry + "=5,2/msanIpAclRuleNoSuchLeaf", R"({"msanIpAclRuleCos":1})"),
              error(400, 14, 0, "IP ACL Rule: URL has invalid file path; "));
    EXPECT_EQ(calls(), Calls{});
}

// Refusals at each step of a condition replacement. After the first refused add, the stored value
// is added back. If that add is refused too, the message says so. A refused rule read or removal
// stops before any add. In a list of entries, earlier entries stay applied.
TEST_F(MsanAclRuleTest, ARefusedReplacementPutsTheStoredConditionBack) {
    // The counter is shared with the hook, so only the first add is refused, and the test can
    // reset it before reusing it for actions.
    auto count = std::make_shared<int>(0);
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_ADD_CONDITION, [count](rpcAclResult& r) {
        if (++*count == 1) r = BRIDGE_ACL_ERROR_BLOCK;
    });
    // SVlanId 11 replaces field 31, stored as value(31, 10, 5): the condition at sequence 5 is
    // removed, 11 is refused, and 10 is added back, so the rule ends as seeded except field 31
    // moves last.
    EXPECT_EQ(patch(kIpEntry + "=5,1", R"({"msanIpAclRuleSVlanId":11})"),
              error(400, 181, BRIDGE_ACL_ERROR_BLOCK, "IP ACL Rule: Error: Setting value.; Error block"));
    EXPECT_EQ(calls(), (Calls{"rules 5", "rules 5", "rule 5 1", "remove condition 5 1 seq 5",
                              "condition 5 1 field 31 11 seq 0", "condition 5 1 field 31 10 seq 0"}));
    // The stored value is back (in this stand-in it replaces the refused one, which it kept).
    EXPECT_EQ(held("5")[0], "1 permit: field 1 00112233445a/ffffffffffff, field 27 0, field 35 100..200, "
                            "field 19 20..01/64, field 32 4, field 31 10, actions 7/0/100/3 0/0 5/0/1/0");

    // A restore refused too is said so.
    sim().clearFaults();
    // Every add is refused, including the restore of rule 2's field 33 value 20, so the message
    // ends "previous entry not restored".
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_ADD_CONDITION, [](rpcAclResult& r) { r = BRIDGE_ACL_KERNEL_ERROR; });
    EXPECT_EQ(patch(kIpEntry + "=5,2", R"({"msanIpAclRuleCVlanId":21})"),
              error(400, 181, BRIDGE_ACL_KERNEL_ERROR,
                    "IP ACL Rule: Error: Setting value.; Kernel error.; previous entry not restored"));

    // A refused condition search, and a refused removal, before anything is added.
    sim().clearFaults();
    // The rule read that finds the stored CoS condition is refused, so the call list ends at "rule
    // 5 1" and nothing is removed or added.
    sim().onReply<rpcResultAclRule>(BRIDGE_PROG, RPC_ACL_GET_RULE,
                                    [](rpcResultAclRule& r) { r.result = BRIDGE_ACL_RULE_NOT_EXISTS; });
    sim().clearCalls();
    EXPECT_EQ(patch(kIpEntry + "=5,1", R"({"msanIpAclRuleCos":1})"),
              error(400, 181, BRIDGE_ACL_RULE_NOT_EXISTS, "IP ACL Rule: Error: Setting value.; Rule does not exist."));
    EXPECT_EQ(calls(), (Calls{"rules 5", "rules 5", "rule 5 1"}));
    sim().clearFaults();
    // A refused removal gives 409 with code 187 ("Cannot delete") rather than the 400/181 of a
    // refused add.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_DEL_CONDITION, [](rpcAclResult& r) { r = BRIDGE_ACL_KERNEL_ERROR; });
    EXPECT_EQ(patch(kIpEntry + "=5,1", R"({"msanIpAclRuleCos":1})"),
              error(409, 187, BRIDGE_ACL_KERNEL_ERROR, "IP ACL Rule: Cannot delete; Kernel error."));

    // Entries: a refusal on the second leaves the first applied.
    sim().clearFaults();
    *count = 0;
    // Only the second add_action is refused. Both entries name ACL 150's rule 3: the first sends
    // code 7 with VLAN 7 and PCP 0 (no stored code 7). The second sends code 8 with VLAN 8 and
    // keeps the stored PCP 255.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_ADD_ACTION, [count](rpcAclResult& r) {
        if (++*count == 2) r = BRIDGE_ACL_RULE_NOT_EXISTS;
    });
    sim().clearCalls();
    EXPECT_EQ(patch(kIp, R"({"msanIpAclRuleEntry":[{"msanIpAclIndex":150,"msanIpAclRuleIndex":3,"msanIpAclRuleAssignSVlanId":7},)"
                         R"({"msanIpAclIndex":150,"msanIpAclRuleIndex":3,"msanIpAclRuleAssignCVlanId":8}]})"),
              error(400, 181, BRIDGE_ACL_RULE_NOT_EXISTS, "IP ACL Rule: Error: Setting value.; Rule does not exist."));
    EXPECT_EQ(calls(), (Calls{"rules 150", "rules 150", "action 150 3 code 7 0 7 0 seq 0", "action 150 3 code 8 0 8 255 seq 0"}));
    // The first entry's action 7/0/7/0 stays in the rule despite the later refusal.
    EXPECT_NE(held("150")[0].find(" 7/0/7/0"), std::string::npos);
}

TEST_F(MsanAclRuleTest, BodiesAreCheckedBeforeAnyChange) {
    // One refused PATCH: the error reply and the reads made before the refusal.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSrcIpv6Address":"::1","msanIpAclRuleSrcIpv6AddressMaskLen":129})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'Source IPv6 Address Mask'; "), {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSrcIpv6AddressMaskLen":-1})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'Source IPv6 Address Mask'; "), {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleDestIpv6Address":"2001:db8::1::2"})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'Destination IPv6 Address'; "), {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSrcMacMask":"ff:ff:ff:ff:ff"})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'Source MAC Mask'; "), {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleDestMacAddr":"xy"})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'Destination MAC Address'; "), {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSVlanId":"5"})",
         error(500, 24, 0, "IP ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'msanIpAclRuleSVlanId'; "),
         {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleAssignSVlanId":"5"})",
         error(500, 24, 0, "IP ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'S VLAN ID'; "),
         {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSrcMacAddr":5})",
         error(500, 22, 0, "IP ACL Rule: LOGGING - JSON parsing: invalid data type (String) in 'Source MAC Address'; "),
         {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleAssignCPcp":256})",
         error(500, 32, 0, "IP ACL Rule: LOGGING - JSON parsing: value is out of range! 'C VLAN PCP'; "),
         {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleCos":-1})",
         error(500, 32, 0, "IP ACL Rule: LOGGING - JSON parsing: value is out of range! 'msanIpAclRuleCos'; "),
         {"rules 5", "rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleSVlanIdRangeEnd":3000000000})",
         error(500, 32, 0, "IP ACL Rule: LOGGING - JSON parsing: value is out of range! 'S VLAN Range End'; "),
         {"rules 5", "rules 5"}},
        // Keys: an object needs the whole key in the URL; a body key member agrees with it.
        {kIpEntry + "=5", R"({"msanIpAclRuleCos":1})", error(400, 14, 0, "IP ACL Rule: URL has invalid file path; "), {}},
        {kIp, R"({"msanIpAclIndex":5,"msanIpAclRuleIndex":1,"msanIpAclRuleCos":1})",
         error(400, 14, 0, "IP ACL Rule: URL has invalid file path; "), {}},
        {kIpEntry + "=5,1", R"({"msanIpAclIndex":150,"msanIpAclRuleCos":1})",
         error(409, 43, 0, "IP ACL Rule: Different profile name 'msanIpAclIndex'; "), {"rules 5"}},
        {kIpEntry + "=5,1", R"({"msanIpAclRuleIndex":2,"msanIpAclRuleCos":1})",
         error(409, 43, 0, "IP ACL Rule: Different profile name 'msanIpAclRuleIndex'; "), {"rules 5"}},
        {kIpEntry + "=5", R"({"msanIpAclRuleEntry":[{"msanIpAclIndex":150,"msanIpAclRuleIndex":3}]})",
         error(409, 43, 0, "IP ACL Rule: Different profile name 'msanIpAclIndex'; "), {}},
        {kIp, R"({"msanIpAclRuleEntry":[{"msanIpAclIndex":5,"msanIpAclRuleIndex":1,"msanIpAclRuleCos":1},{"msanIpAclIndex":5}]})",
         error(400, 163, 0, "IP ACL Rule: Error: Invalid value. 'msanIpAclRuleIndex'; "), {"rules 5"}},
        {kIp, R"({"msanIpAclRuleEntry":[{"msanIpAclRuleIndex":1}]})",
         error(400, 163, 0, "IP ACL Rule: Error: Invalid value. 'msanIpAclIndex'; "), {}},
        {kIp, R"({"msanIpAclRuleEntry":[{"msanIpAclIndex":5,"msanIpAclRuleIndex":7}]})",
         error(400, 182, 0, "IP ACL Rule: Error: Getting value.; "), {"rules 5"}},
        {kIp, R"({"msanIpAclRuleEntry":{"msanIpAclIndex":5}})",
         error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'msanIpAclRuleEntry'; "), {}},
        {kIp, R"({"msanIpAclRuleEntry":["x"]})", error(500, 21, 0, "IP ACL Rule: JSON - parsing error 'msanIpAclRuleEntry'; "),
         {}},
        {kIpEntry + "=5,1", "[1]", error(500, 21, 0, "IP ACL Rule: JSON - parsing error; "), {"rules 5"}},
        {kIpEntry + "=5,9", R"({"msanIpAclRuleCos":1})", error(400, 182, 0, "IP ACL Rule: Error: Getting value.; "),
         {"rules 5"}},

        {kMacEntry + "=blocked,1", R"({"msanMacAclRuleRemoveSVlanId":3})",
         error(409, 192, 0, "MAC ACL Rule: Value out of range 'msanMacAclRuleRemoveSVlanId'; "), {"rules blocked"}},
        {kMacEntry + "=blocked,1", R"({"msanMacAclRuleSVlanIdRangeStart":1})",
         error(409, 189, 0, "MAC ACL Rule: Missing values in 'S VLAN Range (Start, End)'; "), {"rules blocked"}},
        {kMacEntry + "=blocked,1", R"({"msanMacAclRuleCVlanIdRangeEnd":1})",
         error(409, 189, 0, "MAC ACL Rule: Missing values in 'C VLAN Range (Start, End)'; "), {"rules blocked"}},
        {kMacEntry + "=blocked,1", R"({"msanMacAclRuleAssignSPcp":"1"})",
         error(500, 24, 0, "MAC ACL Rule: LOGGING - JSON parsing: invalid data type (long) in 'msanMacAclRuleAssignSPcp'; "),
         {"rules blocked"}},
        {kMacEntry + "=blocked", R"({"msanMacAclRuleSVlanId":1})",
         error(400, 14, 0, "MAC ACL Rule: URL has invalid file path; "), {}},
        {kMac, R"({"msanMacAclRuleEntry":[{"msanMacAclName":5,"msanMacAclRuleIndex":1}]})",
         error(500, 22, 0, "MAC ACL Rule: LOGGING - JSON parsing: invalid data type (String) in 'msanMacAclName'; "), {}},
        {kMac, R"({"msanMacAclRuleEntry":[{"msanMacAclName":"blocked"}]})",
         error(400, 163, 0, "MAC ACL Rule: Error: Invalid value. 'msanMacAclRuleIndex'; "), {}},
    };
    // Taken before any case, so the final checks cover every case together.
    const Held five = held("5"), blocked = held("blocked");
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(patch(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    EXPECT_EQ(held("5"), five);
    EXPECT_EQ(held("blocked"), blocked);
}

// On the MAC table, msanMacAclRuleRemoveSVlanId 2 deletes the removal action by its sequence
// number. Assignments are merged with the stored action. Conditions are added without a rule read
// or removal, unlike the IP table.
TEST_F(MsanAclRuleTest, MacPatchRemovesTheSVlanRemovalAndMergesAssignmentsWhenApplied) {
    // Removing the removal action: by its sequence number, or 188 when the rule holds none.
    EXPECT_EQ(patch(kMacEntry + "=blocked,2", R"({"msanMacAclRuleRemoveSVlanId":2})"), kDone);
    // The seeded removal action of "blocked" rule 2 is assign(5, 1, 0, 1), hence "seq 1";
    // afterwards the rule holds no actions.
    EXPECT_EQ(calls(), (Calls{"rules blocked", "rules blocked", "remove action blocked 2 seq 1"}));
    EXPECT_EQ(held("blocked")[1], "2 permit: actions");
    sim().clearCalls();
    // With no removal action left, the second request answers 409/188 after its two reads and
    // calls nothing else.
    EXPECT_EQ(patch(kMacEntry + "=blocked,2", R"({"msanMacAclRuleRemoveSVlanId":2})"),
              error(409, 188, 0, "MAC ACL Rule: Missing ACL Rule 'msanMacAclRuleRemoveSVlanId'; "));
    EXPECT_EQ(calls(), (Calls{"rules blocked", "rules blocked"}));
    // ACL 5 rule 1 does hold code 5 (seq 3), so the deletion is attempted through the MAC table
    // and the bridge's refusal is passed back as 400/181.
    sim().onReply<rpcAclResult>(BRIDGE_PROG, RPC_ACL_DEL_ACTION, [](rpcAclResult& r) { r = BRIDGE_ACL_ACTION_NOT_EXISTS; });
    EXPECT_EQ(patch(kMacEntry + "=5,1", R"({"msanMacAclRuleRemoveSVlanId":2})"),
              error(400, 181, BRIDGE_ACL_ACTION_NOT_EXISTS, "MAC ACL Rule: Error: Setting value.; Action does not exist."));
    sim().clearFaults();

    // Half-given assignments take the other value from the stored action as they are sent;
    // a condition is added without looking for a stored one.
    sim().clearCalls();
    // Sends code 7 with VLAN 21 and the stored PCP 255, then the removal action code 5. It then
    // reads the ACL again and sends code 8 with the stored VLAN 12 and PCP 5. The conditions for
    // fields 31 and 36 are then added straight away, though the rule already holds both.
    EXPECT_EQ(patch(kMacEntry + "=blocked,1",
                    R"({"msanMacAclRuleAssignSVlanId":21,"msanMacAclRuleAssignCPcp":5,"msanMacAclRuleSVlanId":6,)"
                    R"("msanMacAclRuleCVlanIdRangeStart":2,"msanMacAclRuleCVlanIdRangeEnd":3,"msanMacAclRuleRemoveSVlanId":1})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{"rules blocked", "rules blocked", "action blocked 1 code 7 0 21 255 seq 0",
                              "action blocked 1 code 5 0 1 0 seq 0", "rules blocked",
                              "action blocked 1 code 8 0 12 5 seq 0", "condition blocked 1 field 31 6 seq 0",
                              "condition blocked 1 field 36 2..3 seq 0"}));
    // Read back, the new values stand and the re-sent PCP of 255 is not shown, as with the seeded
    // S VLAN assignment.
    EXPECT_EQ(get(kMacEntry + "=blocked,1"),
              macRules({R"({"msanMacAclName":"blocked","msanMacAclRuleIndex":1,"msanMacAclRuleAssignSVlanId":21,)"
                        R"("msanMacAclRuleAssignCVlanId":12,"msanMacAclRuleAssignCPcp":5,"msanMacAclRuleRemoveSVlanId":1,)"
                        R"("msanMacAclRuleSVlanId":6,"msanMacAclRuleCVlanIdRangeStart":2,"msanMacAclRuleCVlanIdRangeEnd":3})"}));

    // Entries each read their rule first; without a stored action the missing value is 0.
    sim().clearCalls();
    // Rule 2 lost its only action above, so AssignSPcp 4 goes out with VLAN 0.
    EXPECT_EQ(patch(kMac, R"({"msanMacAclRuleEntry":[{"msanMacAclName":"blocked","msanMacAclRuleIndex":2,)"
                          R"("msanMacAclRuleAssignSPcp":4}]})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{"rules blocked", "rules blocked", "action blocked 2 code 7 0 0 4 seq 0"}));
}

// The stand-in's action removal and its replacing adds.
TEST_F(MsanAclRuleTest, StandInBridgeReplacesAnEntryOfACodeTheRuleHolds) {
    // A direct RPC client to the bridge program; the deleter destroys it only when clnt_create
    // succeeded.
    std::unique_ptr<CLIENT, void (*)(CLIENT*)> client(clnt_create("localhost", BRIDGE_PROG, 1, "tcp"),
                                                       [](CLIENT* c) {
                                                           if (c != nullptr) clnt_destroy(c);
                                                       });
    ASSERT_NE(client, nullptr);
    CLIENT* c = client.get();
    // The generated RPC calls take a non-const char* for the ACL name.
    char* blocked = const_cast<char*>("blocked");
    // Each missing level gives its own code: sequence 9 on rule 1 gives no such action, rule 7
    // gives no such rule, and ACL "nope" gives no such list.
    EXPECT_EQ(*rpc_acl_del_action_1(blocked, 1, 9, c), BRIDGE_ACL_ACTION_NOT_EXISTS);
    EXPECT_EQ(*rpc_acl_del_action_1(blocked, 7, 1, c), BRIDGE_ACL_RULE_NOT_EXISTS);
    EXPECT_EQ(*rpc_acl_del_action_1(const_cast<char*>("nope"), 1, 1, c), BRIDGE_ACL_NOT_EXISTS);
    // Code 7 and condition field 31 already exist on rule 1, so these adds replace those entries
    // rather than growing the rule.
    EXPECT_EQ(*rpc_acl_add_action_1(blocked, 1, assign(7, 40, 1, 0), c), BRIDGE_ACL_OK);
    EXPECT_EQ(*rpc_acl_add_condition_1(blocked, 1, value(31, 8, 0), c), BRIDGE_ACL_OK);
    // Sequence 2 is the seeded code 8 action, assign(8, 12, 2, 2), leaving only the replaced code
    // 7 action.
    EXPECT_EQ(*rpc_acl_del_action_1(blocked, 1, 2, c), BRIDGE_ACL_OK);
    const rpcResultAclRule* r = rpc_acl_get_rule_1(blocked, 1, c);
    ASSERT_NE(r, nullptr);
    // One action and the seeded three conditions show that neither add grew its list.
    ASSERT_EQ(r->rule.actions.actions_len, 1u);
    ASSERT_EQ(r->rule.conditions.conditions_len, 3u);
    // In place, each under a new sequence number.
    EXPECT_EQ(r->rule.actions.actions_val[0].action.vlanId, 40u);
    EXPECT_EQ(r->rule.actions.actions_val[0].seqNumber, 20u);
    EXPECT_EQ(r->rule.conditions.conditions_val[1].condition.rpcAclCondition_u.value, 8u);
    EXPECT_EQ(r->rule.conditions.conditions_val[1].seqNumber, 21u);
}

}  // namespace
