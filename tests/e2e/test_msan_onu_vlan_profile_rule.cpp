// The ONU VLAN profile rule table of VELMARON-MSAN-MIB end to end, against the stand-in ONU
// VLAN profile daemon: whole replies, the daemon calls in order with the rules they carried,
// and the rules the daemon holds afterwards.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "onuvlanprofile.h"
#include "progs/onuvlanprofile_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::OnuVlanProfile;
using nodesim::OnuVlanProfileRule;

// Table path under the module root. kEntry below adds the list entry, and keys follow "=" as
// "profile" or "profile,id", e.g. kEntry + "=data,7".
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVlanProfileRuleTable";
const std::string kEntry = kTable + "/msanOnuVlanProfileRuleEntry";

// The members after the profile name, in the order of the entry.
const char* const kMembers[] = {
    "msanOnuVlanProfileRuleId",           "msanOnuVlanProfileRuleMatchSVlanId", "msanOnuVlanProfileRuleMatchSPcp",
    "msanOnuVlanProfileRuleMatchSTPID",   "msanOnuVlanProfileRuleMatchCVlanId", "msanOnuVlanProfileRuleMatchCPcp",
    "msanOnuVlanProfileRuleMatchCTPID",   "msanOnuVlanProfileRuleMatchEthertype", "msanOnuVlanProfileRuleRemoveTags",
    "msanOnuVlanProfileRuleAddSTag",      "msanOnuVlanProfileRuleAddSPcp",      "msanOnuVlanProfileRuleAddSVlanId",
    "msanOnuVlanProfileRuleAddSTPID",     "msanOnuVlanProfileRuleAddCTag",      "msanOnuVlanProfileRuleAddCPcp",
    "msanOnuVlanProfileRuleAddCVlanId",   "msanOnuVlanProfileRuleAddCTPID",
};

// An entry as the list shows it: the profile, then the 17 numbers in member order.
std::string ruleJson(const std::string& profile, const std::vector<long long>& values) {
    // Builds the entry as plain text with no spaces, members in kMembers order, e.g. ruleJson("x",
    // {3}) gives {"msanOnuVlanProfileName":"x","msanOnuVlanProfileRuleId":3}. values may hold at
    // most the 17 members; a shorter vector yields only the leading ones.
    std::string out = R"({"msanOnuVlanProfileName":")" + profile + "\"";
    // values[i] is paired with kMembers[i], so the vector's order must follow the entry's member
    // order.
    for (size_t i = 0; i < values.size(); ++i) out += ",\"" + std::string(kMembers[i]) + "\":" + std::to_string(values[i]);
    return out + "}";
}
// A one-member object, e.g. memberJson("msanOnuVlanProfileRuleAddCVlanId", 31) gives
// {"msanOnuVlanProfileRuleAddCVlanId":31}. It serves both as a PATCH body and as the single entry
// expected when that member is read back.
std::string memberJson(const std::string& member, long long value) {
    return "{\"" + member + "\":" + std::to_string(value) + "}";
}

// The whole reply e2e::mibTable builds for this module, table and entry; rules({}) is what a list
// with no rule answers, as the "=empty" case expects.
Reply rules(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuVlanProfileRuleTable", "msanOnuVlanProfileRuleEntry", entries);
}
// Called as ruleError(status, code, code, text) for refusals of this table. The plain e2e::error
// is used where the expected reply comes without it, as for URL keys that do not parse.
const e2e::Refusal ruleError{"ONU VLAN profile rule"};

// Fields in the order control, vid, pcp, tpid, the same order tagText prints them.
rpcOnuVlanTag tag(unsigned control, unsigned vid, unsigned pcp, unsigned tpid) { return {control, vid, pcp, tpid}; }
// Control 15 with zeros, printed "15/0/0/0"; the seeded rules use it for every unused tag.
const rpcOnuVlanTag kNone = tag(15, 0, 0, 0);

// A daemon-side record keyed by (profile, id): the S arguments go to the outer tags and the C
// arguments to the inner ones, for both the match and the added tags.
OnuVlanProfileRule stored(const std::string& profile, int id, rpcOnuVlanTag s, rpcOnuVlanTag c, int ethertype,
                          int remove, rpcOnuVlanTag addS, rpcOnuVlanTag addC) {
    // The remaining members of r stay as OnuVlanProfileRule constructs them; only the profile, id
    // and the rule's six parts are set.
    OnuVlanProfileRule r;
    r.profile = profile;
    r.ruleId = id;
    r.rule.filterOuter = s;
    r.rule.filterInner = c;
    r.rule.filterEthertype = ethertype;
    r.rule.removeTags = remove;
    r.rule.treatmentOuter = addS;
    r.rule.treatmentInner = addC;
    return r;
}

// "control/vid/pcp/tpid"
std::string tagText(const rpcOnuVlanTag& t) {
    // E.g. tag(0, 100, 8, 4) prints "0/100/8/4".
    return std::to_string(t.tagControl) + "/" + std::to_string(t.vid) + "/" + std::to_string(t.pcp) + "/" +
           std::to_string(t.tpid);
}
// The parts of a rule: matched S and C tag, Ethertype, tags removed, added S and C tag.
std::vector<std::string> partsOf(const rpcOnuVlanProfileRule& r) {
    // Always six strings in this fixed order; the PATCH mapping test indexes them by position.
    // Ethertype is prefixed "e" and the removed-tag count "r", so those two cannot be mistaken for
    // each other in the joined text.
    return {tagText(r.filterOuter),       tagText(r.filterInner),         "e" + std::to_string(r.filterEthertype),
            "r" + std::to_string(r.removeTags), tagText(r.treatmentOuter), tagText(r.treatmentInner)};
}
// The parts joined by single spaces, with none leading. E.g. the seeded video 2 rule has every tag
// at 15/0/0/0, e0 and r1, and so prints exactly kDefaultRule.
std::string ruleText(const rpcOnuVlanProfileRule& r) {
    std::string out;
    // The empty check puts the separator only between parts.
    for (const std::string& part : partsOf(r)) out += (out.empty() ? "" : " ") + part;
    return out;
}
// What POST sends for a rule the body leaves at its defaults.
const std::string kDefaultRule = "15/0/0/0 15/0/0/0 e0 r1 15/0/0/0 15/0/0/0";

// "names", "rule? <profile> <id>", "next <profile> <id>", "create ...", "set <profile> <id> <rule>",
// "delete <profile> <id>", "delete-all <profile>" (a flag sent false: " flag=0").
std::string describe(const nodesim::CallRecord& c) {
    // A flag sent true adds nothing, so an expected call such as "create data 3" also says the
    // flag was true; only a false flag shows.
    auto flag = [](bool_t f) { return std::string(f ? "" : " flag=0"); };
    // Each case decodes the call's arguments with the XDR routine of its own procedure; any other
    // procedure prints its number, so an unexpected call shows up in a failed comparison.
    switch (c.procedure) {
    case RPC_ONU_VLAN_PROFILE_ALL_NAMES_GET: return "names";
    case RPC_ONU_VLAN_PROFILE_RULE_GET: {
        // arg1 is the profile, arg2 the rule id and arg3 the flag.
        auto a = c.decode<rpc_onu_vlan_profile_rule_get_1_argument>((xdrproc_t)xdr_rpc_onu_vlan_profile_rule_get_1_argument);
        return "rule? " + std::string(a->arg1) + " " + std::to_string(a->arg2) + flag(a->arg3);
    }
    case RPC_ONU_VLAN_PROFILE_RULE_GET_NEXT: {
        // No flag is printed for this procedure. arg2 is the id to step on from; each profile's
        // walk starts at -1, as in "next data -1".
        auto a = c.decode<rpc_onu_vlan_profile_rule_get_next_1_argument>(
            (xdrproc_t)xdr_rpc_onu_vlan_profile_rule_get_next_1_argument);
        return "next " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_ONU_VLAN_PROFILE_RULE_CREATE: {
        // Same argument layout as a get; the rule itself is sent by a later set.
        auto a = c.decode<rpc_onu_vlan_profile_rule_create_1_argument>(
            (xdrproc_t)xdr_rpc_onu_vlan_profile_rule_create_1_argument);
        return "create " + std::string(a->arg1) + " " + std::to_string(a->arg2) + flag(a->arg3);
    }
    case RPC_ONU_VLAN_PROFILE_RULE_SET: {
        // arg3 is the complete rule, printed with ruleText, so an expected set spells out all six
        // parts even when a request changed one.
        auto a = c.decode<rpc_onu_vlan_profile_rule_set_1_argument>((xdrproc_t)xdr_rpc_onu_vlan_profile_rule_set_1_argument);
        return "set " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + ruleText(a->arg3) + flag(a->arg4);
    }
    case RPC_ONU_VLAN_PROFILE_RULE_DELETE: {
        // One rule by profile and id; the flag is arg3.
        auto a = c.decode<rpc_onu_vlan_profile_rule_delete_1_argument>(
            (xdrproc_t)xdr_rpc_onu_vlan_profile_rule_delete_1_argument);
        return "delete " + std::string(a->arg1) + " " + std::to_string(a->arg2) + flag(a->arg3);
    }
    case RPC_ONU_VLAN_PROFILE_RULE_DELETE_ALL: {
        // Only the profile name and the flag; every rule of that profile goes.
        auto a = c.decode<rpc_onu_vlan_profile_rule_delete_all_1_argument>(
            (xdrproc_t)xdr_rpc_onu_vlan_profile_rule_delete_all_1_argument);
        return "delete-all " + std::string(a->arg1) + flag(a->arg2);
    }
    default: return "procedure " + std::to_string(c.procedure);
    }
}

// Profiles "data" (rules 1 and 7), "empty" (no rule) and "video" (rule 2, at its defaults).
class OnuVlanProfileRuleTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The base suite setup runs first, then the daemon's profiles and rules are written under the
    // simulator lock. The snapshot is taken once; every SetUp restores it, so each test starts
    // from "data" with rules 1 and 7, "empty" with none and "video" with rule 2.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        // Daemon state is only written or read under sim().lock() here, except inside heldRule,
        // whose callers take the lock where they edit.
        auto lock = sim().lock();
        auto& daemon = sim().state<nodesim::OnuVlanProfiles>();
        daemon.profiles = std::vector<OnuVlanProfile>{
            {"data", 1, 0x88A8, 0x8100, false}, {"empty", 0, 0x8100, 0x8100, false}, {"video", 0, 0x8100, 0x8100, true}};
        // data,7 carries odd codes (vid 4096, tpid 5 and 6, control 15 on the added S tag) so the
        // read mapping is exercised on values other than data,1's.
        daemon.rules = std::vector<OnuVlanProfileRule>{
            stored("data", 1, tag(0, 100, 8, 4), kNone, 0, 1, tag(0, 200, 3, 6), kNone),
            stored("data", 7, tag(0, 4096, 5, 5), tag(0, 30, 2, 6), 2, 2, tag(15, 0, 0, 1), tag(0, 31, 7, 4)),
            stored("video", 2, kNone, kNone, 0, 1, kNone, tag(15, 0, 0, 0)),
        };
        // Taken after both lists are set, so a restore brings back profiles and rules together.
        seed = sim().snapshot();
    }
    // Restores the seed, drops leftover faults, and checks that a known rule reads with 200 before
    // the test body runs.
    void SetUp() override {
        {
            auto lock = sim().lock();
            // The inner block releases the lock before the GET below goes through the stack.
            sim().restore(seed);
        }
        // Faults are cleared after the restore.
        sim().clearFaults();
        // ASSERT stops the test when the stack does not answer for the seeded rule.
        ASSERT_EQ(get(kEntry + "=data,1").status, 200);
        // Removes the warm-up GET's calls, so each test's call lists start empty.
        sim().clearCalls();
    }
    // A failCall set by a test ends with it and cannot leak into the next test.
    void TearDown() override { sim().clearFaults(); }

    // Only calls to the ONU VLAN profile program, in the order recorded, each turned into
    // describe's text.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(ONUVLANPROFILE_PROG)) out.push_back(describe(c));
        return out;
    }
    // "<profile>,<id>: <rule>" for every rule the daemon holds.
    static std::vector<std::string> held() {
        // Entries come out in the rules container's order; the expectations in this file list them
        // sorted by profile, then id (e.g. "data,7" before "empty,1").
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& r : sim().state<nodesim::OnuVlanProfiles>().rules)
            out.push_back(r.profile + "," + std::to_string(r.ruleId) + ": " + ruleText(r.rule));
        return out;
    }
    // A reference into the live state, looked up by (profile, id); the key must be held, since
    // find's result is dereferenced without a check. Edits through it change what the daemon
    // answers next.
    static rpcOnuVlanProfileRule& heldRule(const std::string& profile, int id) {
        return sim().state<nodesim::OnuVlanProfiles>().rules.find({profile, id})->rule;
    }

    // Static and inline, so every test of the suite restores the same snapshot SetUpTestSuite
    // took.
    static inline nodesim::Snapshot seed;
};

// The seeded data,1 as read. Its match S tag 0/100/8/4 shows SVlanId 100, SPcp -1 (for pcp 8) and
// STPID 1 (for tpid 4). The added S tag 0/200/3/6 shows AddSTag 1, AddSPcp 3, AddSVlanId 200 and
// AddSTPID 2. kNone shows CVlanId 4096 when matched and AddCTag 2, AddCTPID 3 when added.
const std::string kData1 = ruleJson("data", {1, 100, -1, 1, 4096, 0, 0, 0, 1, 1, 3, 200, 2, 2, 0, 0, 3});
// The seeded data,7 as read: a match S tag with vid 4096 and control 0 shows -1. The added S tag
// with control 15 shows AddSTag 2, and an added C tpid of 4 shows AddCTPID 1.
const std::string kData7 = ruleJson("data", {7, -1, 5, 2, 30, 2, 2, 2, 2, 2, 0, 0, 4, 1, 7, 31, 1});
// A rule at its defaults: no tag matched, one removed, none added.
const std::string kVideo2 = ruleJson("video", {2, 4096, 0, 0, 4096, 0, 0, 0, 1, 2, 0, 0, 3, 2, 0, 0, 3});
const std::string kSet1 = "set data 1 0/100/8/4 15/0/0/0 e0 r1 0/200/3/6 15/0/0/0";
// What both GET and PATCH answer for a rule the daemon does not hold (data,3 and data,9 below).
const Reply kNoSuchRule = ruleError(400, 47, 1, "Error getting value; No such rule");

// Without a rule id the list walks the profiles and, within each, its rules; a profile the URL
// names is the only one whose rules are asked for.
TEST_F(OnuVlanProfileRuleTest, ListWalksProfilesThenTheirRules) {
    // One profile's walk: the name list, a next from -1, then a get of each rule found followed by
    // a next from its id; the next from 7 finds nothing and ends the profile.
    const Calls dataRules{"names", "next data -1", "rule? data 1", "next data 1", "rule? data 7", "next data 7"};
    // Path, whole reply and calls in order. With "fields" and a full key the list is still walked,
    // and only the keyed rule is fetched. Without fields a full key is a single get. An unknown
    // profile with fields answers an empty list instead of 404. Ids 2147483648 and 4294967296,
    // past the int range, are refused with no call.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTable, rules({kData1, kData7, kVideo2}),
         {"names", "next data -1", "rule? data 1", "next data 1", "rule? data 7", "next data 7", "next empty -1",
          "next video -1", "rule? video 2", "next video 2"}},
        {kEntry + "=data", rules({kData1, kData7}), dataRules},
        {kEntry + "=empty", rules({}), {"names", "next empty -1"}},
        {kEntry + "=nosuch", ruleError(404, 40, 0, "No such profile name 'ONU VLAN profile'; "), {"names"}},
        {kEntry + "=nosuch?fields=msanOnuVlanProfileRuleId", rules({}), {"names"}},
        {kEntry + "=data?fields=msanOnuVlanProfileRuleId", rules({R"({"msanOnuVlanProfileRuleId":1})",
                                                                  R"({"msanOnuVlanProfileRuleId":7})"}),
         dataRules},
        {kEntry + "=data,7?fields=msanOnuVlanProfileRuleAddCVlanId,msanOnuVlanProfileRuleId",
         rules({R"({"msanOnuVlanProfileRuleAddCVlanId":31,"msanOnuVlanProfileRuleId":7})"}),
         {"names", "next data -1", "next data 1", "rule? data 7", "next data 7"}},
        {kEntry + "=data,7", rules({kData7}), {"rule? data 7"}},
        {kEntry + "=d%61ta,7/msanOnuVlanProfileRuleMatchCVlanId", rules({R"({"msanOnuVlanProfileRuleMatchCVlanId":30})"}),
         {"rule? data 7"}},
        {kEntry + "=data,3", kNoSuchRule, {"rule? data 3"}},
        {kEntry + "=data,2147483648", error(500, 17, 0, "msanOnuVlanProfileRuleTable: Invalid HTTP URL parameter; "),
         {}},
        {kEntry + "=data,4294967296", error(500, 17, 0, "msanOnuVlanProfileRuleTable: Invalid HTTP URL parameter; "),
         {}},
    };
    // Calls are cleared per case, so each expected list holds only that request's calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        // Reply is compared whole, status and body together.
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // A step the daemon does not answer ends the list.
    sim().failCall(ONUVLANPROFILE_PROG, RPC_ONU_VLAN_PROFILE_RULE_GET_NEXT);
    EXPECT_EQ(get(kTable), ruleError(500, 30, 0, "RPC call not successful; "));
    // The failure is removed before the hook below is installed, so the next GET meets only the
    // rewritten reply.
    sim().clearFaults();
    // Another refusal of a step than "no more rules" ends it with the daemon's text.
    sim().onReply<rpcOnuVlanProfileRuleResult>(ONUVLANPROFILE_PROG, RPC_ONU_VLAN_PROFILE_RULE_GET_NEXT,
                                               [](rpcOnuVlanProfileRuleResult& r) {
                                                   // Every step result is turned into
                                                   // ONUVLANPROFILE_ERROR carrying "busy"; the reply
                                                   // then shows that text after "Error getting value;
                                                   // ", with status 400 instead of a shortened list.
                                                   r.result.code = ONUVLANPROFILE_ERROR;
                                                   nodesim::putText(r.result.message, "busy");
                                               });
    EXPECT_EQ(get(kEntry + "=data"), ruleError(400, 47, 1, "Error getting value; busy"));
}

// Each member's JSON value and the code the rule carries, both ways: PATCH sends the stored
// rule with that one part changed, and the member reads back as written.
TEST_F(OnuVlanProfileRuleTest, MembersMapToTheRulesCodesBothWays) {
    // member and value form the PATCH body. part picks the partsOf entry expected to change, sent
    // is that part's text afterwards, and shown is the value read back. E.g. SPcp 8 keeps pcp 8
    // and reads back -1, the same as writing -1; AddSTag 2 sets control 15 and AddSTag 1 sets
    // control 0.
    const struct {
        const char* member;
        long long value;
        size_t part;  // of partsOf: 0 S, 1 C, 2 Ethertype, 3 removed, 4 added S, 5 added C
        std::string sent;
        long long shown;
    } cases[] = {
        {"msanOnuVlanProfileRuleMatchSVlanId", -1, 0, "0/4096/8/4", -1},
        {"msanOnuVlanProfileRuleMatchSVlanId", 0, 0, "0/0/8/4", 0},
        {"msanOnuVlanProfileRuleMatchSVlanId", 4095, 0, "0/4095/8/4", 4095},
        {"msanOnuVlanProfileRuleMatchSVlanId", 4096, 0, "15/100/8/4", 4096},
        {"msanOnuVlanProfileRuleMatchSPcp", -1, 0, "0/100/8/4", -1},
        {"msanOnuVlanProfileRuleMatchSPcp", 8, 0, "0/100/8/4", -1},
        {"msanOnuVlanProfileRuleMatchSPcp", 0, 0, "0/100/0/4", 0},
        {"msanOnuVlanProfileRuleMatchSTPID", 0, 0, "0/100/8/0", 0},
        {"msanOnuVlanProfileRuleMatchSTPID", 1, 0, "0/100/8/4", 1},
        {"msanOnuVlanProfileRuleMatchSTPID", 2, 0, "0/100/8/5", 2},
        {"msanOnuVlanProfileRuleMatchCVlanId", -1, 1, "0/4096/0/0", -1},
        {"msanOnuVlanProfileRuleMatchCVlanId", 30, 1, "0/30/0/0", 30},
        {"msanOnuVlanProfileRuleMatchCPcp", -1, 1, "15/0/8/0", -1},
        {"msanOnuVlanProfileRuleMatchCPcp", 6, 1, "15/0/6/0", 6},
        {"msanOnuVlanProfileRuleMatchCTPID", 2, 1, "15/0/0/5", 2},
        {"msanOnuVlanProfileRuleMatchEthertype", 0, 2, "e0", 0},
        {"msanOnuVlanProfileRuleMatchEthertype", 4, 2, "e4", 4},
        {"msanOnuVlanProfileRuleRemoveTags", 4, 3, "r4", 4},
        {"msanOnuVlanProfileRuleAddSTag", 2, 4, "15/200/3/6", 2},
        {"msanOnuVlanProfileRuleAddSTag", 1, 4, "0/200/3/6", 1},
        {"msanOnuVlanProfileRuleAddSPcp", 7, 4, "0/200/7/6", 7},
        {"msanOnuVlanProfileRuleAddSVlanId", 4094, 4, "0/4094/3/6", 4094},
        {"msanOnuVlanProfileRuleAddSTPID", 1, 4, "0/200/3/4", 1},
        {"msanOnuVlanProfileRuleAddSTPID", 2, 4, "0/200/3/6", 2},
        {"msanOnuVlanProfileRuleAddSTPID", 3, 4, "0/200/3/0", 3},
        {"msanOnuVlanProfileRuleAddSTPID", 4, 4, "0/200/3/1", 4},
        {"msanOnuVlanProfileRuleAddCTag", 1, 5, "0/0/0/0", 1},
        {"msanOnuVlanProfileRuleAddCPcp", 5, 5, "15/0/5/0", 5},
        {"msanOnuVlanProfileRuleAddCVlanId", 31, 5, "15/31/0/0", 31},
        {"msanOnuVlanProfileRuleAddCTPID", 4, 5, "15/0/0/1", 4},
    };
    // Each case restores the seed first, so every PATCH starts from data,1 as seeded; without this
    // the changes would pile up and "before" would no longer match.
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        // Label for failure messages, e.g. "msanOnuVlanProfileRuleMatchSVlanId=4096".
        const std::string what = std::string(c.member) + "=" + std::to_string(c.value);
        sim().clearCalls();
        // ASSERT ends the test here, because the checks below would only compare against unchanged
        // state.
        ASSERT_EQ(request("PATCH", kEntry + "=data,1", memberJson(c.member, c.value)), kDone) << what;
        // The daemon's stored copy shows what the set carried.
        std::vector<std::string> sent = partsOf(heldRule("data", 1));
        // data,1 as seeded, in partsOf order; every other part must come through the PATCH
        // unchanged. E.g. MatchSVlanId 4096 sets the control to 15 and keeps vid 100.
        const std::vector<std::string> before{"0/100/8/4", "15/0/0/0", "e0", "r1", "0/200/3/6", "15/0/0/0"};
        std::vector<std::string> expected = before;
        expected[c.part] = c.sent;
        EXPECT_EQ(sent, expected) << what;
        std::string expectedSet = "set data 1";
        // Built the way describe prints a set, so it matches the call text exactly.
        for (const auto& part : expected) expectedSet += " " + part;
        // PATCH reads the stored rule first, then sends it whole with the one part replaced.
        EXPECT_EQ(calls(), (Calls{"rule? data 1", expectedSet})) << what;
        // Reading the single leaf back yields a list with one one-member entry.
        EXPECT_EQ(get(kEntry + "=data,1/" + c.member), rules({memberJson(c.member, c.shown)})) << what;
    }
}

// Values without a code, and members of the wrong type, are refused before any call; stored
// codes without a value make the rule unreadable.
TEST_F(OnuVlanProfileRuleTest, ValuesOutsideTheMappingsAreRefused) {
    // Numbers outside a member's mapping (e.g. SVlanId 4097, RemoveTags 0 or 5, AddCTag 15) give
    // the parsing error naming that member. Values of the wrong JSON type name the expected C
    // type, and numbers beyond the field's range give the out-of-range text.
    const struct {
        std::string body;
        Reply reply;
    } refused[] = {
        {R"({"msanOnuVlanProfileRuleMatchSVlanId":4097})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchSVlanId'; ")},
        {R"({"msanOnuVlanProfileRuleMatchCVlanId":-2})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchCVlanId'; ")},
        {R"({"msanOnuVlanProfileRuleMatchSTPID":3})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchSTPID'; ")},
        {R"({"msanOnuVlanProfileRuleMatchCTPID":-1})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchCTPID'; ")},
        {R"({"msanOnuVlanProfileRuleMatchEthertype":5})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchEthertype'; ")},
        {R"({"msanOnuVlanProfileRuleMatchEthertype":-1})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchEthertype'; ")},
        {R"({"msanOnuVlanProfileRuleRemoveTags":0})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleRemoveTags'; ")},
        {R"({"msanOnuVlanProfileRuleRemoveTags":5})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleRemoveTags'; ")},
        {R"({"msanOnuVlanProfileRuleAddSTag":0})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleAddSTag'; ")},
        {R"({"msanOnuVlanProfileRuleAddCTag":15})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleAddCTag'; ")},
        {R"({"msanOnuVlanProfileRuleAddSTPID":5})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleAddSTPID'; ")},
        {R"({"msanOnuVlanProfileRuleAddCTPID":0})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleAddCTPID'; ")},
        // A member read before a refused one does not make the rule go out.
        {R"({"msanOnuVlanProfileRuleRemoveTags":2,"msanOnuVlanProfileRuleAddSTPID":0})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleAddSTPID'; ")},
        {R"({"msanOnuVlanProfileRuleMatchSVlanId":"1"})",
         ruleError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'msanOnuVlanProfileRuleMatchSVlanId'; ")},
        {R"({"msanOnuVlanProfileRuleId":1.5})",
         ruleError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanOnuVlanProfileRuleId'; ")},
        {R"({"msanOnuVlanProfileRuleAddSPcp":true})",
         ruleError(500, 25, 0,
                   "LOGGING - JSON parsing: invalid data type (unsigned int) in 'msanOnuVlanProfileRuleAddSPcp'; ")},
        {R"({"msanOnuVlanProfileRuleAddCVlanId":-1})",
         ruleError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanOnuVlanProfileRuleAddCVlanId'; ")},
        {R"({"msanOnuVlanProfileRuleMatchSPcp":2147483648})",
         ruleError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanOnuVlanProfileRuleMatchSPcp'; ")},
        {R"({"msanOnuVlanProfileName":1})",
         ruleError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanOnuVlanProfileName'; ")},
    };
    // The same bodies go to POST and PATCH on data,1; an empty call list means the refusal comes
    // before even create or the read of the stored rule.
    for (const char* method : {"POST", "PATCH"}) {
        for (const auto& c : refused) {
            sim().clearCalls();
            EXPECT_EQ(request(method, kEntry + "=data,1", c.body), c.reply) << method << " " << c.body;
            // With no call made, the daemon's rules stay as seeded across all these requests.
            EXPECT_EQ(calls(), Calls{}) << method << " " << c.body;
        }
    }
    // Each entry writes into data,7 a stored code that the read mapping has no value for, such as
    // a match S tpid of 1 or an added S tag control of 1. The member it names is the one the
    // refusal reports.
    const struct {
        void (*store)(rpcOnuVlanProfileRule&);
        const char* member;
    } unreadable[] = {
        {[](rpcOnuVlanProfileRule& r) { r.filterOuter.tpid = 1; }, "msanOnuVlanProfileRuleMatchSTPID"},
        {[](rpcOnuVlanProfileRule& r) { r.filterInner.tpid = 7; }, "msanOnuVlanProfileRuleMatchCTPID"},
        {[](rpcOnuVlanProfileRule& r) { r.treatmentOuter.tagControl = 1; }, "msanOnuVlanProfileRuleAddSTag"},
        {[](rpcOnuVlanProfileRule& r) { r.treatmentOuter.tpid = 5; }, "msanOnuVlanProfileRuleAddSTPID"},
        {[](rpcOnuVlanProfileRule& r) { r.treatmentInner.tpid = 7; }, "msanOnuVlanProfileRuleAddCTPID"},
    };
    // Restore and edit happen under one lock, so the edit lands on the freshly restored state and
    // is the only change from the seed.
    for (const auto& c : unreadable) {
        {
            auto lock = sim().lock();
            sim().restore(seed);
            c.store(heldRule("data", 7));
        }
        // The same reply is expected from the single rule and from the whole table: one unreadable
        // rule fails the whole list rather than being skipped.
        const Reply reply = ruleError(500, 20, 0, "JSON - creating error '" + std::string(c.member) + "'; ");
        EXPECT_EQ(get(kEntry + "=data,7"), reply) << c.member;
        EXPECT_EQ(get(kTable), reply) << c.member;
    }
}

// Writes of one rule or several: the URL's key with the body's members, in order, up to the
// first failure, the rules before it written.
TEST_F(OnuVlanProfileRuleTest, WritesApplyEachRuleInOrder) {
    // What POST of data,5 sets: the default rule with RemoveTags 2 (r2) from the body.
    const std::string created5 = "set data 5 15/0/0/0 15/0/0/0 e0 r2 15/0/0/0 15/0/0/0";
    // POST with "{}" creates and then sets the default rule. POST with no body skips create and
    // only sets, so data,7 is overwritten and data,4 is refused by the daemon. A name or id in the
    // body that differs from the URL key is refused with no call. Without a key, a body lacking
    // the profile name sends an empty name, hence "create  1" with two spaces.
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kEntry + "=data,3", "{}", kDone, {"create data 3", "set data 3 " + kDefaultRule}},
        // Without a body: the default rule, with no create.
        {"POST", kEntry + "=data,7", "", kDone, {"set data 7 " + kDefaultRule}},
        {"POST", kEntry + "=data,4", "", ruleError(400, 46, 1, "Error setting value; No such rule"),
         {"set data 4 " + kDefaultRule}},
        {"POST", kEntry + "=data,1", "{}", ruleError(409, 42, 1, "Cannot create profile; Rule already exists"),
         {"create data 1"}},
        {"POST", kEntry + "=nosuch,1", "{}", ruleError(409, 42, 2, "Cannot create profile; No such ONU VLAN profile"),
         {"create nosuch 1"}},
        {"POST", kEntry + "=data,6", R"({"msanOnuVlanProfileRuleMatchSPcp":9})",
         ruleError(400, 46, 1, "Error setting value; Invalid rule value"),
         {"create data 6", "set data 6 15/0/9/0 15/0/0/0 e0 r1 15/0/0/0 15/0/0/0"}},
        {"POST", kEntry + "=data,5", R"({"msanOnuVlanProfileName":"video"})",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileName'; "), {}},
        {"POST", kEntry + "=data,5", R"({"msanOnuVlanProfileRuleId":6})",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileRuleId'; "), {}},
        {"POST", kEntry + "=data,5",
         R"({"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":5,"msanOnuVlanProfileRuleRemoveTags":2})", kDone,
         {"create data 5", created5}},
        {"POST", kEntry + "=data,5x", "{}", error(500, 17, 0, "msanOnuVlanProfileRuleTable: Invalid HTTP URL parameter; "),
         {}},
        // PATCH: the stored rule with the body's members over it; without a body nothing is sent.
        {"PATCH", kEntry + "=data,1", R"({"msanOnuVlanProfileRuleAddSVlanId":300})", kDone,
         {"rule? data 1", "set data 1 0/100/8/4 15/0/0/0 e0 r1 0/300/3/6 15/0/0/0"}},
        {"PATCH", kEntry + "=data,1", "", kDone, {"rule? data 1"}},
        {"PATCH", kEntry + "=data,9", "", kNoSuchRule, {"rule? data 9"}},
        {"PATCH", kEntry + "=data,9", R"({"msanOnuVlanProfileRuleAddSVlanId":1})", kNoSuchRule, {"rule? data 9"}},
        // Arrays, bare or under the entry's name: each element picks its rule of the URL's
        // profile. Every element is read before the first is applied, so one refused on its own
        // applies nothing; the daemon's refusal ends the request there.
        {"POST", kEntry + "=data",
         R"([{"msanOnuVlanProfileRuleId":10},{"msanOnuVlanProfileRuleId":11,"msanOnuVlanProfileRuleMatchSVlanId":5000},
             {"msanOnuVlanProfileRuleId":12}])",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleMatchSVlanId'; "), {}},
        {"POST", kEntry + "=data", R"([{"msanOnuVlanProfileRuleId":13},7])",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleEntry'; "), {}},
        {"POST", kEntry + "=data", R"([{"msanOnuVlanProfileRuleId":13},{"msanOnuVlanProfileName":"video"}])",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileName'; "), {}},
        {"PATCH", kEntry + "=data,1",
         R"([{"msanOnuVlanProfileRuleAddSVlanId":301},{"msanOnuVlanProfileRuleAddSPcp":"1"}])",
         ruleError(500, 25, 0, "LOGGING - JSON parsing: invalid data type (unsigned int) in 'msanOnuVlanProfileRuleAddSPcp'; "),
         {}},
        {"POST", kTable, R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileName":"empty","msanOnuVlanProfileRuleId":4},[]]})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleEntry'; "), {}},
        {"POST", kTable, R"({"msanOnuVlanProfileRuleEntry":5})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleEntry'; "), {}},
        {"POST", kTable,
         R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileName":"empty","msanOnuVlanProfileRuleId":1},
             {"msanOnuVlanProfileName":"nosuch","msanOnuVlanProfileRuleId":1},
             {"msanOnuVlanProfileName":"empty","msanOnuVlanProfileRuleId":2}]})",
         ruleError(409, 42, 2, "Cannot create profile; No such ONU VLAN profile"),
         {"create empty 1", "set empty 1 " + kDefaultRule, "create nosuch 1"}},
        {"POST", kTable,
         R"({"msanOnuVlanProfileRuleEntry":{"msanOnuVlanProfileName":"empty","msanOnuVlanProfileRuleId":3,
             "msanOnuVlanProfileRuleAddCTag":1}})",
         kDone, {"create empty 3", "set empty 3 15/0/0/0 15/0/0/0 e0 r1 15/0/0/0 0/0/0/0"}},
        {"PATCH", kTable,
         R"([{"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":5,"msanOnuVlanProfileRuleMatchEthertype":3}])",
         kDone, {"rule? data 5", "set data 5 15/0/0/0 15/0/0/0 e3 r2 15/0/0/0 15/0/0/0"}},
        // Without a key the body names the profile; the daemon refuses the empty name.
        {"POST", kTable, R"({"msanOnuVlanProfileRuleId":1})",
         ruleError(409, 42, 2, "Cannot create profile; No such ONU VLAN profile"), {"create  1"}},
        {"POST", kTable, "", ruleError(404, 41, 0, "Missing profile name 'msanOnuVlanProfileName'; "), {}},
        {"PATCH", kTable, "", ruleError(404, 41, 0, "Missing profile name 'msanOnuVlanProfileName'; "), {}},
        {"POST", kEntry + "=data,6", "7", ruleError(500, 21, 0, "JSON - parsing error; "), {}},
    };
    // No restore between cases: later cases see earlier writes, e.g. the table PATCH of data,5
    // reads the rule an earlier POST created with r2 and sends e3 r2.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // data,1 has only the AddSVlanId 300 PATCH, since 301 was refused with the array. data,6 keeps
    // the values the daemon gave it on create (e0 r0), because its set was refused. empty,1 stays
    // from the array whose second element failed, and empty,2 was never reached.
    EXPECT_EQ(held(), (std::vector<std::string>{
                          "data,1: 0/100/8/4 15/0/0/0 e0 r1 0/300/3/6 15/0/0/0",
                          "data,3: " + kDefaultRule,
                          "data,5: 15/0/0/0 15/0/0/0 e3 r2 15/0/0/0 15/0/0/0",
                          "data,6: 15/0/0/0 15/0/0/0 e0 r0 15/0/0/0 15/0/0/0",
                          "data,7: " + kDefaultRule,
                          "empty,1: " + kDefaultRule,
                          "empty,3: 15/0/0/0 15/0/0/0 e0 r1 15/0/0/0 0/0/0/0",
                          "video,2: " + kDefaultRule,
                      }));
}

// An array body sent through one of the rule's key leaves writes as it does without it: each
// element's member of that leaf is the leaf's own, no wrapper.
TEST_F(OnuVlanProfileRuleTest, AnArrayBodyThroughOneLeafWritesAsWithoutIt) {
    // A one-element array whose keys equal the URL's, written first through the entry itself to
    // record the calls and held rules the leaf paths must reproduce.
    const std::string body = R"([{"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":8}])";
    sim().clearCalls();
    // The first POST creates data,8; made and after record its calls and the held rules.
    ASSERT_EQ(request("POST", kEntry + "=data,8", body), kDone);
    const Calls made = calls();
    const std::vector<std::string> after = held();
    // An empty record would let every comparison below pass trivially.
    ASSERT_FALSE(made.empty());
    // Both key leaves, each with and without a trailing slash.
    for (const char* leaf : {"/msanOnuVlanProfileName", "/msanOnuVlanProfileName/", "/msanOnuVlanProfileRuleId",
                             "/msanOnuVlanProfileRuleId/"}) {
        // Deleting data,8 returns the state to where the first POST began. The delete's own call
        // is cleared just below, so only the POST's calls are compared.
        ASSERT_EQ(request("DELETE", kEntry + "=data,8"), kDone);
        sim().clearCalls();
        EXPECT_EQ(request("POST", kEntry + "=data,8" + leaf, body), kDone) << leaf;
        // Same calls in the same order as through the entry path.
        EXPECT_EQ(calls(), made) << leaf;
        // The held rules also match, so no wrapper member or leaf name changes what is written.
        EXPECT_EQ(held(), after) << leaf;
    }
}

TEST_F(OnuVlanProfileRuleTest, DeleteRemovesOneRuleOrAllOfAProfile) {
    // Cases run in order on shared state. After data,7 is deleted with no body, bodies that repeat
    // its key still reach the daemon and get "No such rule". A key naming only a profile, with a
    // body, is refused with no call. Deleting a leaf answers 501. DELETE on the table refuses an
    // empty body, "{}", an array, and a body carrying a rule id.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body may only repeat the URL's rule; where the URL names all of a profile's, a body
        // would have named one.
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleId":1})",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileRuleId'; "), {}},
        {kEntry + "=data", R"({"msanOnuVlanProfileRuleId":7})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleEntry'; "), {}},
        // The entry's object and the entries' array are read alike.
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleEntry":{"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":1}})",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileRuleId'; "), {}},
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileRuleId":7},{"msanOnuVlanProfileName":"video"}]})",
         ruleError(409, 43, 0, "Different profile name 'msanOnuVlanProfileName'; "), {}},
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleEntry":"x"})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleEntry'; "), {}},
        {kEntry + "=data,7", "", kDone, {"delete data 7"}},
        {kEntry + "=data,7", R"({"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":7})",
         ruleError(400, 44, 1, "Cannot delete profile; No such rule"), {"delete data 7"}},
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleEntry":{"msanOnuVlanProfileRuleId":7}})",
         ruleError(400, 44, 1, "Cannot delete profile; No such rule"), {"delete data 7"}},
        {kEntry + "=data,7", R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":7}]})",
         ruleError(400, 44, 1, "Cannot delete profile; No such rule"), {"delete data 7"}},
        {kEntry + "=nosuch", "", ruleError(400, 44, 2, "Cannot delete profile; No such ONU VLAN profile"),
         {"delete-all nosuch"}},
        {kEntry + "=data,1/msanOnuVlanProfileRuleId", "",
         ruleError(501, 12, 0, "HTTP method not supported 'msanOnuVlanProfileRuleId'; "), {}},
        {kTable, "", ruleError(500, 16, 0, "HTTP: No data; "), {}},
        {kTable, "{}", ruleError(500, 20, 0, "JSON - creating error; "), {}},
        {kTable, R"([{"msanOnuVlanProfileName":"data"}])", ruleError(500, 21, 0, "JSON - parsing error; "), {}},
        {kTable, R"({"msanOnuVlanProfileName":"data","msanOnuVlanProfileRuleId":1})",
         ruleError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileRuleId'; "), {}},
        {kTable, R"({"msanOnuVlanProfileName":["data"]})",
         ruleError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanOnuVlanProfileName'; "), {}},
        {kEntry + "=video", "", kDone, {"delete-all video"}},
    };
    // No restore between cases, so the "No such rule" replies rely on the earlier delete of
    // data,7.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only data,1 remains: data,7 went by key and video's rule went with "delete-all video".
    EXPECT_EQ(held(), (std::vector<std::string>{"data,1: 0/100/8/4 15/0/0/0 e0 r1 0/200/3/6 15/0/0/0"}));
    sim().clearCalls();
    // On the table, a body naming just the profile deletes all its rules with one delete-all call.
    EXPECT_EQ(request("DELETE", kTable, R"({"msanOnuVlanProfileName":"data"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"delete-all data"}));
    // Nothing is held afterwards, since data was the last profile with rules.
    EXPECT_EQ(held(), std::vector<std::string>{});
}

// A profile's rules are listed up to 5000, counted for that profile alone: the profiles after
// it are listed whole.
TEST_F(OnuVlanProfileRuleTest, EachProfileListsAtMost5000Rules) {
    {
        // Adds profile "big" with 5001 rules, ids 0 to 5000, one more than the cap; no restore is
        // needed since SetUp restores the seed.
        auto lock = sim().lock();
        auto& daemon = sim().state<nodesim::OnuVlanProfiles>();
        daemon.profiles.put({"big", 0, 0x8100, 0x8100, false});
        for (int i = 0; i <= 5000; ++i) daemon.rules.put(stored("big", i, kNone, kNone, 0, 1, kNone, kNone));
    }
    // Only name and id are asked for, so each listed rule adds one name occurrence to the body.
    const Reply r = get(kTable + "?fields=msanOnuVlanProfileName,msanOnuVlanProfileRuleId");
    ASSERT_EQ(r.status, 200);
    // Counts occurrences of text in the reply body. The patterns use ": " with a space, matching
    // how this reply is laid out, unlike ruleJson's compact text.
    auto count = [&](const std::string& text) {
        size_t n = 0;
        // Searching again from at + 1 counts every start position, overlapping ones included.
        for (size_t at = r.body.find(text); at != std::string::npos; at = r.body.find(text, at + 1)) ++n;
        return n;
    };
    // Ids 0 to 4999 are listed; id 5000, the 5001st rule, is cut.
    EXPECT_EQ(count(R"("msanOnuVlanProfileName": "big")"), 5000u);
    EXPECT_EQ(count(R"("msanOnuVlanProfileRuleId": 4999)"), 1u);
    EXPECT_EQ(count(R"("msanOnuVlanProfileRuleId": 5000)"), 0u);
    // data's 2 rules and video's 1 are its full counts, so the cap applies to each profile on its
    // own.
    EXPECT_EQ(count(R"("msanOnuVlanProfileName": "data")"), 2u);
    EXPECT_EQ(count(R"("msanOnuVlanProfileName": "video")"), 1u);
}

// Walks of the rule list and of the profile list keep their own copies of the name list: on
// parallel threads each answers its whole list.
TEST_F(OnuVlanProfileRuleTest, WalksOfBothListsOnParallelThreadsStayWhole) {
    {
        // Adds profiles p10 to p24, each with one rule whose id is its index, so both lists have
        // more entries to walk.
        auto lock = sim().lock();
        auto& daemon = sim().state<nodesim::OnuVlanProfiles>();
        for (int i = 0; i < 15; ++i) {
            const std::string name = "p" + std::to_string(10 + i);
            daemon.profiles.put({name, 0, 0x8100, 0x8100, false});
            daemon.rules.put(stored(name, i, tag(0, i, 0, 4), kNone, 0, 1, kNone, kNone));
        }
    }
    const std::string profileTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVlanProfileTable";
    // Reference replies are taken on this thread, before any parallel walk starts.
    const Reply ruleList = get(kTable);
    const Reply profileList = get(profileTable);
    ASSERT_EQ(ruleList.status, 200);
    ASSERT_EQ(profileList.status, 200);
    std::vector<std::thread> walkers;
    // One counter per thread; each thread writes only its own slot, so the threads share no
    // counter.
    std::vector<int> wrong(4, 0);
    // Four threads: even ones walk the rule table and odd ones the profile table, 8 times each, so
    // walks of both lists overlap.
    for (int t = 0; t < 4; ++t)
        walkers.emplace_back([&, t] {
            for (int n = 0; n < 8; ++n)
                if (t % 2 == 0 ? !(get(kTable) == ruleList) : !(get(profileTable) == profileList)) ++wrong[t];
        });
    // Joining before the check makes every thread's counts final and visible here.
    for (auto& w : walkers) w.join();
    // Every thread must end with zero wrong walks.
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
