// URL levels and keys of the node classes.
#include <gtest/gtest.h>

#include "hxNodeCore.h"

namespace {

struct LevelCase {
    const hxNode::Expression* level;
    const char* text;
    const char* slots[4];
};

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
    {&hxNode::kGenALevel, "md=domain-a?fields=x", {"md", "domain-a", "", ""}},
};

TEST(NodeLevels, EveryExpressionKindFillsItsSlots) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.text);
        uriParameters p = hxNode::parseLevel(c.text, *c.level);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.slots[i]) << "slot " << i;
    }
}

TEST(NodeKeys, NameKeysDecodeOrAreRefused) {
    std::string key = "gpon0%2F1";
    EXPECT_TRUE(hxNode::decodeNameKey(key));
    EXPECT_EQ(key, "gpon0/1");
    for (const char* bad : {"de%zzfault", "de%00fault", "trailing%2"}) {
        std::string k = bad;
        EXPECT_FALSE(hxNode::decodeNameKey(k)) << bad;
    }
}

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
    struct {
        const char* text;
        bool whole;
    } cases[] = {{"profile=gold", true},     {"profile=gold/rate", true}, {"profile=gold?fields=a", true},
                 {"profile=gold$x", false}, {"profile=gold!/rate", false}};
    for (const auto& c : cases) {
        uriParameters p = hxNode::parseLevel(c.text, hxNode::kNameListLevel);
        EXPECT_EQ(p[1], "gold") << c.text;
        EXPECT_EQ(hxNode::keyTakenWhole(c.text, p[1]), c.whole) << c.text;
    }
}

TEST(NodeKeys, FixedKeysOfGenALevels) {
    EXPECT_EQ(hxNode::checkFixedKey("B", "", "br0", "bridge").code, 0);
    EXPECT_EQ(hxNode::checkFixedKey("B", "br0", "br0", "bridge").code, 0);
    hxResult_t r = hxNode::checkFixedKey("B", "br1", "br0", "bridge");
    EXPECT_EQ(r.code, 17);
    EXPECT_EQ(r.detail, "bridge");
}

TEST(NodeDebug, VerbsSetAndReadTheSwitch) {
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
    hxNode::wrapValue(v, names, 3, doc.GetAllocator());
    ASSERT_TRUE(v.IsObject());
    EXPECT_TRUE(v["m:"]["table"]["entry"].IsArray());
}

}  // namespace
