// The key forms of the profile lists: each takes what the list's own URL grammar takes, with
// the whole key in slot 1 (split and decoded by the key kind) and the leaf in slot 2.
#include <string>

#include <gtest/gtest.h>

#include "hxNodeMibProfile.h"

namespace {

using hxNode::Key;
using hxNode::PartKind;

// The lists' own grammars, group by group: entry, the key's parts, leaf.
const hxNode::Expression kGrammarB = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-zA-Z%_~\\.\\-]+)(,([0-9]+))?))?(\\/([a-zA-Z0-9\\-]+))?", {1, 4, 6, 8}, 4};
// Groups 1, 4, 10 and 12 are the entry, the first key part, the second part after the comma, and
// the leaf. The first part is lowercase letters and digits followed by one to three percent
// escapes, each of two hex digits and then further digits. The second part takes letters, digits
// and "%_~.-".
const hxNode::Expression kGrammarD = {
    "([a-zA-Z0-9\\-]+)((=(([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?"
    "(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?))(,([0-9a-zA-Z%_~\\.\\-]+))?)?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 4, 10, 12},
    4};
// Differs from kGrammarD only in the second key part, which takes letters, digits, underscore,
// space and hyphen, with no "%".
const hxNode::Expression kGrammarE = {
    "([a-zA-Z0-9\\-]+)((=(([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?"
    "(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?))(,([a-zA-Z0-9_\\ \\-]+))?)?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 4, 10, 12},
    4};

// Slot 1 of a form holds the grammar's two key parts joined by their comma.
void expectSameAsGrammar(const hxNode::Expression& form, const hxNode::Expression& grammar, const std::string& text) {
    const uriParameters got = hxNode::parseLevel(text, form);
    const uriParameters want = hxNode::parseLevel(text, grammar);
    EXPECT_EQ(got[0], want[0]) << text;
    // When the grammar matched no second part, the form's slot 1 must hold the first part alone,
    // with no trailing comma.
    EXPECT_EQ(got[1], want[2].empty() ? want[1] : want[1] + "," + want[2]) << text;
    EXPECT_EQ(got[2], want[3]) << text;
}

TEST(ProfileKeys, TwoPartFormsTakeWhatTheirGrammarsTake) {
    // The texts include keys that the grammar takes only in part, such as "p1,x" (its second part
    // must be digits) and "12!3". The form must still agree with the grammar in every slot.
    const char* const textsB[] = {
        "msanOnuVlanProfileRuleEntry",
        "msanOnuVlanProfileRuleEntry=p1",
        "msanOnuVlanProfileRuleEntry=p%201,12/msanOnuVlanProfileRuleFilterOuterVid",
        "msanOnuVlanProfileRuleEntry=p1,x",
        "msanOnuVlanProfileRuleEntry=p1,12!3/leaf",
        "msanOnuVlanProfileRuleEntry/leaf",
        "msanUplinkPortVlanEntry=ge0%2F1,100",
    };
    for (const char* text : textsB) expectSameAsGrammar(hxNode::kProfileKeyB, kGrammarB, text);
    const char* const textsDE[] = {
        "msanServicePortProfileEntry",
        "msanServicePortProfileEntry=gpon0%2F1%2F2",
        "msanServicePortProfileEntry=gpon0%2F1%2F2,sp.1/msanServicePortProfileName",
        "msanServicePortProfileEntry=gpon0%2F1,a%20b",
        "msanServicePortProfileEntry=gpon0,x",
        "msanVlanPortProfileEntry=ge0%2F1,vlan_1-a/leaf",
        "msanVlanPortProfileEntry=ge0%2F1%2F2%2F3%2F4,v",
    };
    // The same texts are checked against both D and E, whose second parts differ, so "a%20b" and
    // "vlan_1-a" show where each one splits.
    for (const char* text : textsDE) {
        expectSameAsGrammar(hxNode::kProfileKeyD, kGrammarD, text);
        expectSameAsGrammar(hxNode::kProfileKeyE, kGrammarE, text);
    }
}

TEST(ProfileKeys, KeysAreSplitAndDecodedByTheirParts) {
    const PartKind nameNumber[] = {PartKind::Name, PartKind::Number};
    const PartKind interfaceName[] = {PartKind::Interface, PartKind::Name};
    // splitCompositeKey must answer false for a number beyond unsigned (99999999999), for an
    // escape that decodes to NUL (%00), and for a malformed escape (%zz).
    const struct {
        const hxNode::Expression* form;
        const PartKind* kinds;
        std::string text;
        bool decodes;
        std::string first;
        std::string second;
        unsigned number;
    } cases[] = {
        {&hxNode::kProfileKeyB, nameNumber, "e=a%2Fb,7/leaf", true, "a/b", "7", 7},
        {&hxNode::kProfileKeyB, nameNumber, "e=a%20b", true, "a b", "", 0},
        {&hxNode::kProfileKeyB, nameNumber, "e=p,99999999999", false, "", "", 0},
        {&hxNode::kProfileKeyB, nameNumber, "e=p%00,1", false, "", "", 0},
        {&hxNode::kProfileKeyD, interfaceName, "e=gpon0%2F1%2F2,a%2Fb", true, "gpon0/1/2", "a/b", 0},
        {&hxNode::kProfileKeyD, interfaceName, "e=gpon0%2F1,p%zz", false, "", "", 0},
        {&hxNode::kProfileKeyE, interfaceName, "e=ge0%2F1,vlan_1", true, "ge0/1", "vlan_1", 0},
    };
    for (const auto& c : cases) {
        // Slot 1 is the whole key; splitCompositeKey splits it into 2 parts by kind and decodes
        // them.
        const uriParameters p = hxNode::parseLevel(c.text, *c.form);
        Key key;
        ASSERT_EQ(hxNode::splitCompositeKey(p[1], c.kinds, 2, key), c.decodes) << c.text;
        if (!c.decodes) continue;
        EXPECT_EQ(key.part(0), c.first) << c.text;
        // When there is no second part, has(1) is false, part(1) is empty and numberOf(1) is 0, as
        // in "e=a%20b".
        EXPECT_EQ(key.has(1), !c.second.empty()) << c.text;
        EXPECT_EQ(key.part(1), c.second) << c.text;
        // Only a Number part yields a number (7 from "7"); the cases expect 0 for Name and
        // Interface parts.
        EXPECT_EQ(key.numberOf(1), c.number) << c.text;
    }
}

TEST(ProfileKeys, StatusesMapToTheirCodesWithTheStatusKept) {
    // Rows map a backend status to a code. Status 0 gives 0 with no row. Statuses 7 and -1 have no
    // row, so they take the fallback 46. Statuses 4 and 5 share 50.
    const hxNode::StatusCode rows[] = {{14, 45}, {4, 50}, {5, 50}};
    const struct {
        int status;
        int code;
    } cases[] = {{0, 0}, {14, 45}, {4, 50}, {5, 50}, {7, 46}, {-1, 46}};
    for (const auto& c : cases) {
        hxResult_t start = hxResult("m");
        start.detail = "d";
        const hxResult_t res = hxNode::mapStatus(start, c.status, rows, 46);
        EXPECT_EQ(res.code, c.code) << c.status;
        // The raw status is kept as backendCode, and the module name and detail pass through from
        // start unchanged.
        EXPECT_EQ(res.backendCode, c.status) << c.status;
        EXPECT_EQ(res.moduleName, "m");
        EXPECT_EQ(res.detail, "d");
    }
}

}  // namespace
