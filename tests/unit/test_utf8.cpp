// UTF-8: what requests may carry, and how reply texts are repaired.
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "hxJson.h"
#include "hxUtf8.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct Case {
    std::string text;
    bool valid;
    std::string repaired;
};

const Case kCases[] = {
    {"", true, ""},
    {"plain ascii", true, "plain ascii"},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {std::string("a\0b", 3), true, std::string("a\0b", 3)},
    {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true, "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},  // U+FFFF, U+10FFFF
    {"zz\xFF", false, "zz" + kFffd},
    {"\x80x", false, kFffd + "x"},                                 // stray continuation byte
    {"\xC0\xAF", false, kFffd + kFffd},                            // overlong "/"
    {"\xE0\x80\xAF", false, kFffd + kFffd + kFffd},                // overlong, three bytes
    {"\xED\xA0\x80", false, kFffd + kFffd + kFffd},                // surrogate
    {"\xF4\x90\x80\x80", false, kFffd + kFffd + kFffd + kFffd},    // above U+10FFFF
    {"ab\xC3", false, "ab" + kFffd},                               // cut at the end
    {"\xE2\x82x", false, kFffd + kFffd + "x"},                     // cut before an ASCII byte
    {"\xC3\xA9\xFE\xC3\xA9", false, "\xC3\xA9" + kFffd + "\xC3\xA9"},
};

TEST(Utf8, ValidityAndRepair) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(hxUtf8Valid(c.text), c.valid);
        EXPECT_EQ(hxUtf8Repaired(c.text.data(), c.text.size()), c.repaired);
        EXPECT_TRUE(hxUtf8Valid(hxUtf8Repaired(c.text.data(), c.text.size())));
    }
}

TEST(Utf8, RepairingWriterKeepsValidTextsAndRepairsTheRest) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    doc.AddMember("ok", rapidjson::Value("caf\xC3\xA9", a), a);
    doc.AddMember(rapidjson::Value("k\xFF", a), rapidjson::Value("p\xFFq", a), a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    hxUtf8RepairingHandler<rapidjson::Writer<rapidjson::StringBuffer>> repairing(writer);
    ASSERT_TRUE(doc.Accept(repairing));
    const std::string out(buffer.GetString(), buffer.GetSize());
    EXPECT_EQ(out, "{\"ok\":\"caf\xC3\xA9\",\"k" + kFffd + "\":\"p" + kFffd + "q\"}");
    rapidjson::Document back;
    EXPECT_TRUE(hxParseJsonText(out, back));
}

TEST(Utf8, BodiesThatAreNotUtf8DoNotParse) {
    rapidjson::Document d;
    EXPECT_TRUE(hxParseJsonText("{\"m\": \"caf\xC3\xA9\"}", d));
    // A pair of surrogate escapes is one character.
    EXPECT_TRUE(hxParseJsonText(R"({"m": ["\ud83d\ude00"]})", d));
    // Bytes that are not UTF-8, and escapes that decode to what is not: a lone low surrogate,
    // a high one alone, a low one before a high one, deep in arrays or in a member name.
    for (const char* bad : {"{\"m\": \"p\xFF\"}", "{\"m\xC0\xAF\": 1}", "{\"m\": \"\xED\xA0\x80\"}",
                            R"({"m": "x\udc00b"})", R"({"m": "\ud800"})", R"({"m": "\udc00\ud800"})",
                            R"({"a": [{"b": ["ok", "\udcff"]}]})", R"({"k\udc00": 1})"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(hxParseJsonText(bad, d));
    }
}

}  // namespace
