// URL levels and keys of the node classes.
#include <gtest/gtest.h>

#include "hxNodeCore.h"
#include "hxNodeKey.h"

namespace {

struct LevelCase {
    const hxNode::Expression* level;
    const char* text;
    const char* slots[4];
};

// Each row traces one level kind. For example, the name list level splits
// "profile=best%20effort/rate?fields=a" into name, key and leaf and drops the query. Interface
// keys stay percent-encoded in slot 1. The interface key list splits "ge0%2F1,100" at the comma
// into slots 1 and 2. The Gen A level keeps "port=2" whole in slot 2. The composite level keeps
// "ge0%2F1,,7" whole, empty part included.
const LevelCase kLevels[] = {
    {&hxNode::kContainerLevel, "bridges/bridge=br0/component", {"bridges", "bridge=br0/component", "", ""}},
    {&hxNode::kContainerLevel, "", {"", "", "", ""}},
    {&hxNode::kRouterLevel, "msanTable=3/x", {"msanTable", "3/x", "", ""}},
    {&hxNode::kLeafLevel, "description/next", {"description", "next", "", ""}},
    {&hxNode::kNameListLevel, "profile=best%20effort/rate?fields=a", {"profile", "best%20effort", "rate", ""}},
    {&hxNode::kNameListLevel, "profile", {"profile", "", "", ""}},
    {&hxNode::kNumberListLevel, "entry=42/leaf", {"entry", "42", "leaf", ""}},
    {&hxNode::kInterfaceListLevel, "interface=gpon0%2F1%2F2/enabled", {"interface", "gpon0%2F1%2F2", "enabled", ""}},
    {&hxNode::kInterfaceListLevel, "interface=ge0%2F1", {"interface", "ge0%2F1", "", ""}},
    {&hxNode::kInterfaceKeyListLevel, "port=ge0%2F1,100/leaf", {"port", "ge0%2F1", "100", "leaf"}},
    {&hxNode::kGenALevel, "ring=1/port=2", {"ring", "1", "port=2", ""}},
    {&hxNode::kCompositeListLevel, "entry=ge0%2F1,,7/leaf?fields=x", {"entry", "ge0%2F1,,7", "leaf", ""}},
    {&hxNode::kCompositeListLevel, "entry=", {"entry", "", "", ""}},
    {&hxNode::kGenALevel, "md=domain-a?fields=x", {"md", "domain-a", "", ""}},
};

// Every case runs in read mode, since no UriWriteScope is set here.
TEST(NodeLevels, EveryExpressionKindFillsItsSlots) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.text);
        // parseLevel fills slots 0 to 3 of a uriParameters; a slot the text does not reach is
        // expected to be the empty string.
        uriParameters p = hxNode::parseLevel(c.text, *c.level);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.slots[i]) << "slot " << i;
    }
}

// decodeNameKey works in place: "%2F" becomes "/". A bad hex pair, an escaped NUL and an escape
// cut short at the end are all refused.
TEST(NodeKeys, NameKeysDecodeOrAreRefused) {
    std::string key = "gpon0%2F1";
    EXPECT_TRUE(hxNode::decodeNameKey(key));
    EXPECT_EQ(key, "gpon0/1");
    for (const char* bad : {"de%zzfault", "de%00fault", "trailing%2"}) {
        std::string k = bad;
        EXPECT_FALSE(hxNode::decodeNameKey(k)) << bad;
    }
}

// The upper bound is exactly 4294967295: one more, a trailing letter, a sign, an empty text or a
// far longer number are refused, and a refusal leaves the output at its old value of 7.
TEST(NodeKeys, NumberKeysFitThirtyTwoBits) {
    unsigned n = 7;
    EXPECT_TRUE(hxNode::decodeNumberKey("4294967295", n));
    EXPECT_EQ(n, 4294967295u);
    for (const char* bad : {"", "4294967296", "12a", "-1", "99999999999999999999"}) {
        unsigned m = 7;
        EXPECT_FALSE(hxNode::decodeNumberKey(bad, m)) << bad;
        EXPECT_EQ(m, 7u);
    }
}

// The name expression stops at characters it does not take: such a key is refused for writes.
TEST(NodeKeys, KeyTakenOnlyInPartIsNoticed) {
    // '$' and '!' stop the key expression, so slot 1 still reads "gold" but keyTakenWhole reports
    // false; a following "/rate" starts the next segment and keeps the key whole.
    struct {
        const char* text;
        bool whole;
    } cases[] = {{"profile=gold", true},
                 {"profile=gold/rate", true},
                 {"profile=gold$x", false},
                 {"profile=gold!/rate", false}};
    for (const auto& c : cases) {
        uriParameters p = hxNode::parseLevel(c.text, hxNode::kNameListLevel);
        EXPECT_EQ(p[1], "gold") << c.text;
        EXPECT_EQ(hxNode::keyTakenWhole(p), c.whole) << c.text;
    }
}

// How a level's match is held against the segments of its text: the name a write takes, the
// key taken in part, and what is left below what the level names.
TEST(NodeLevels, WritesTakeWholeSegments) {
    const hxNode::Expression& list = hxNode::kNameListLevel;
    const hxNode::Expression& container = hxNode::kContainerLevel;
    const hxNode::Expression& number = hxNode::kNumberListLevel;
    // A level with no name group: capture groups 2, 4, 6 and 8 feed slots 0 to 3. Slot 0 gets the
    // number after '=', slot 1 the number after ',', slot 2 the name after '/', and slot 3 a
    // trailing "=number".
    const hxNode::Expression port = {"(=([0-9]+))?(,([0-9]+))?(\\/([a-zA-Z0-9\\-]+))?(=([0-9]+))?", {2, 4, 6, 8}, 4};
    // In write mode a name or leaf counts only as a whole segment. For "entry=a/rate_x" a write
    // leaves the leaf empty with tail "/rate_x", while a read takes "rate" and reports the same
    // tail. A read also finds "entry" inside "_entry=a", where a write keeps the whole text as
    // slot 0.
    const struct {
        const char* text;
        const hxNode::Expression& level;
        bool write;
        const char* name;  // slot 0
        const char* key;   // slot 1
        const char* leaf;  // slot 2
        const char* tail;
        bool partial;
    } cases[] = {
        {"entry=a", list, true, "entry", "a", "", "", false},
        {"entry=a/", list, true, "entry", "a", "", "/", false},
        {"entry=a/rate", list, true, "entry", "a", "rate", "", false},
        {"entry=a/_x", list, true, "entry", "a", "", "/_x", false},
        {"entry/%20x", list, true, "entry", "", "", "/%20x", false},
        {"entry=a/x=1", list, true, "entry", "a", "", "/x=1", false},
        {"entry=a/rate/x", list, true, "entry", "a", "rate", "/x", false},
        {"entry=a/rate_x", list, true, "entry", "a", "", "/rate_x", false},
        {"entry=a/rate_x", list, false, "entry", "a", "rate", "/rate_x", false},
        {"entry=a$b", list, true, "entry", "a", "", "", true},
        {"entry=", list, true, "entry", "", "", "", true},
        // names with something before or after them, or none at all, are no name a level has
        {"_entry=a", list, true, "_entry=a", "", "", "", false},
        {"_entry=a", list, false, "entry", "a", "", "", false},
        {"entry_=a", list, true, "entry_=a", "", "", "", false},
        {"entry_=a", list, false, "entry", "", "", "", false},
        {"_system", container, true, "_system", "", "", "", false},
        {"_system", container, false, "", "", "", "", false},
        {"table=5/x", container, true, "table=5", "", "", "", false},
        {"table_/entry=a", container, true, "table_", "", "", "", false},
        {"table/entry=a", container, true, "table", "entry=a", "", "", false},
        {"_x=2", number, true, "_x=2", "", "", "", false},
        {".", number, true, ".", "", "", "", false},
        {"", number, true, "", "", "", "", false},
        {"/", container, true, "", "", "", "", false},
        {"list=12x", number, false, "list", "12", "", "", true},
        // the Gen A level takes the whole rest as its leaf, which a write must then judge whole;
        // a leaf level's second name is below its leaf
        {"entry=74/zz/yy", hxNode::kGenALevel, true, "entry", "74", "zz/yy", "", false},
        {"entry=74/name", hxNode::kGenALevel, true, "entry", "74", "name", "", false},
        {"contact/x", hxNode::kLeafLevel, true, "contact", "x", "", "", false},
        // a level that takes no name: its keys and its child's key
        {"=1,5/port-map=1/port-map=2", port, true, "1", "5", "port-map", "/port-map=2", false},
        {"=1,5/port-map=1x", port, true, "1", "5", "port-map", "", true},
        {"=1,5x", port, true, "1", "5", "", "", true},
    };
    // Each case sets its own mode: the scope object ends with the loop body, so one case's mode is
    // not held into the next.
    for (const auto& c : cases) {
        const UriWriteScope scope(c.write);
        const uriParameters p = hxNode::parseLevel(c.text, c.level);
        EXPECT_EQ(p[0], c.name) << c.text;
        EXPECT_EQ(p[1], c.key) << c.text;
        EXPECT_EQ(p[2], c.leaf) << c.text;
        // tail is the text left after what the level names; partial marks a key the expression
        // stopped inside, as in "list=12x".
        EXPECT_EQ(p.tail, c.tail) << c.text;
        EXPECT_EQ(p.partial, c.partial) << c.text;
    }
}

// A debug verb is one only as the whole rest of its segment, whatever the method.
TEST(NodeLevels, DebugVerbsAreWholeSegments) {
    // In both modes slot 0 holds the whole segment. Only "debugEnable" or "debugEnable/" yield the
    // bare verb; any text before or after it stays in the name.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"debugEnable", "debugEnable"},     {"debugEnable/", "debugEnable"},
                 {"debugEnable=1", "debugEnable=1"}, {"debugEnable_x", "debugEnable_x"},
                 {"_debugEnable", "_debugEnable"},   {"debugEnable:x", "debugEnable:x"}};
    for (bool write : {false, true}) {
        const UriWriteScope scope(write);
        for (const auto& c : cases) EXPECT_EQ(hxNode::parseLevel(c.text, hxNode::kNameListLevel)[0], c.name) << c.text;
    }
    // Under the router level a verb given as a key, or joined to another name, is plain text in
    // slot 1.
    EXPECT_EQ(hxNode::parseLevel("table=debugEnable", hxNode::kRouterLevel)[1], "debugEnable");
    EXPECT_EQ(hxNode::parseLevel("table/x_debugGet", hxNode::kRouterLevel)[1], "x_debugGet");
}

// An empty given key, or one equal to the fixed "br0", passes with code 0; "br1" gives 17 with the
// key's name as detail.
TEST(NodeKeys, FixedKeysOfGenALevels) {
    EXPECT_EQ(hxNode::checkFixedKey("B", "", "br0", "bridge").code, 0);
    EXPECT_EQ(hxNode::checkFixedKey("B", "br0", "br0", "bridge").code, 0);
    hxResult_t r = hxNode::checkFixedKey("B", "br1", "br0", "bridge");
    EXPECT_EQ(r.code, 17);
    EXPECT_EQ(r.detail, "bridge");
}

TEST(NodeDebug, VerbsSetAndReadTheSwitch) {
    // A fresh switch starts off, so debugGet answers code 10 with "Debug disabled".
    hxNode::DebugSwitch flag;
    hxResult_t r = hxNode::answerDebugVerb("X", "debugGet", flag);
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.info, "Debug disabled");
    EXPECT_EQ(hxNode::answerDebugVerb("X", "debugEnable", flag).info, "Debug enable");
    EXPECT_TRUE(flag.on);
    EXPECT_EQ(hxNode::answerDebugVerb("X", "debugGet", flag).info, "Debug enabled");
    EXPECT_EQ(hxNode::answerDebugVerb("X", "debugDisable", flag).info, "Debug disable");
    EXPECT_FALSE(flag.on);
}

TEST(NodeOutput, WrappersNestOutermostFirst) {
    rapidjson::Document doc;
    rapidjson::Value v(rapidjson::kArrayType);
    const char* const names[] = {"m:", "table", "entry"};
    // The first name becomes the outermost object: v ends as {"m:":{"table":{"entry":[]}}}.
    hxNode::wrapValue(v, names, 3, doc.GetAllocator());
    ASSERT_TRUE(v.IsObject());
    EXPECT_TRUE(v["m:"]["table"]["entry"].IsArray());
}

// Composite keys: an interface, a name and a number, each part decoded by its type.
TEST(NodeKeys, CompositeKeysSplitAndDecodeByPart) {
    using hxNode::PartKind;
    const PartKind kinds[] = {PartKind::Interface, PartKind::Name, PartKind::Number};
    // given is a bitmask of the parts present: bit 0 the interface, bit 1 the name, bit 2 the
    // number. "ge0%2F1,best%20effort,7" gives 1+2+4 = 7; ",,4294967295" gives 4.
    const struct {
        const char* raw;
        bool ok;
        unsigned given;
        const char* parts[3];
        unsigned number;
    } cases[] = {
        {"ge0%2F1,best%20effort,7", true, 7, {"ge0/1", "best effort", "7"}, 7},
        {"ge0%2F1", true, 1, {"ge0/1", "", ""}, 0},
        {",,4294967295", true, 4, {"", "", "4294967295"}, 4294967295u},
        {",a%2Cb", true, 2, {"", "a,b", ""}, 0},  // an escaped comma stays in its part
        {"", true, 0, {"", "", ""}, 0},
        {"ge0%2F1,x,7,8", false, 0, {}, 0},        // one part too many
        {"ge0%2F1,x,7x", false, 0, {}, 0},         // no number
        {"ge0%2F1,x,4294967296", false, 0, {}, 0}, // past 32 bits
        {"ge0%2F1,%zz,1", false, 0, {}, 0},        // a bad escape
        {"ge0%2F1,%00,1", false, 0, {}, 0},        // a NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        hxNode::Key key;
        // Failing cases stop after the return value, since what key holds after a refusal is not
        // checked.
        ASSERT_EQ(hxNode::splitCompositeKey(c.raw, kinds, 3, key), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(key.given, c.given);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(key.part(i), c.parts[i]) << i;
        // The number part reads 0 when it is left out.
        EXPECT_EQ(key.numberOf(2), c.number);
    }
}

TEST(NodeKeys, WalkedKeysMatchTheGivenPartsOnly) {
    using hxNode::PartKind;
    const PartKind kinds[] = {PartKind::Interface, PartKind::Name};
    hxNode::Key walked;
    // An interface part carries an index (17) beside its text.
    walked.set(0, "ge0/1", 17);
    walked.set(1, "gold");
    hxNode::Key filter;
    EXPECT_TRUE(hxNode::keyMatches(walked, filter, kinds, 2));  // no part given: every entry
    filter.set(0, "GE0/1", 17);                                 // interfaces compare by index
    EXPECT_TRUE(hxNode::keyMatches(walked, filter, kinds, 2));
    filter.set(1, "Gold");                                      // names byte by byte
    EXPECT_FALSE(hxNode::keyMatches(walked, filter, kinds, 2));
    hxNode::Key other;
    other.set(0, "ge0/1", 18);
    // The same interface text under index 18 fails to match, since interfaces compare by index and
    // not by text.
    EXPECT_FALSE(hxNode::keyMatches(walked, other, kinds, 2));
}

}  // namespace
