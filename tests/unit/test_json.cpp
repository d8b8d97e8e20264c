// Typed JSON member readers: each reader against members of every shape.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "hxJson.h"

namespace {

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document d;
    EXPECT_TRUE(hxParseJsonText(text, d)) << text;
    return d;
}

struct Case {
    const char* reader;  // which overload
    const char* member;  // the member's JSON text
    int answer;
    int code;            // result code after the read (the result starts at 0)
    const char* detail;  // result detail after the read
    const char* stored;  // the variable afterwards, as text ("" when untouched: starts at 7)
};

// Runs one reader on {"m": <member>} with the variable preset to 7 ("7" for texts).
std::string runReader(const Case& c, rapidjson::Value& object, hxResult_t& res, int& answer) {
    std::string r = c.reader;
    auto num = [&](auto v) {
        answer = hxJson::checkRead_Number("m", object, v, res, "");
        return std::to_string(static_cast<long long>(v));
    };
    if (r == "string") {
        std::string s = "7";
        answer = hxJson::checkRead_String("m", object, s, res, "");
        return s;
    }
    if (r == "bool") {
        bool b = true;
        answer = hxJson::checkRead_Bool("m", object, b, res, "");
        return b ? "true" : "false";
    }
    if (r == "object" || r == "list") {
        rapidjson::Value* out = nullptr;
        answer = r == "object" ? hxJson::checkRead_Object("m", object, out, res, "")
                               : hxJson::checkRead_List("m", object, out, res, "");
        return out == nullptr ? "7" : "at m";
    }
    if (r == "int") return num(int{7});
    if (r == "long") return num(long{7});
    if (r == "uchar") return num(static_cast<unsigned char>(7));
    if (r == "ushort") return num(static_cast<unsigned short>(7));
    if (r == "uint") return num(7u);
    ADD_FAILURE() << "no reader " << r;
    return "";
}

const Case kCases[] = {
    // the string 10 read as a number and as a text
    {"int", R"("10")", 1, 23, "m", "7"},
    {"string", R"("10")", 0, 0, "m", "10"},
    {"string", "10", 1, 22, "m", "7"},
    {"string", R"("a\u0000b")", 1, 27, "m", "7"},  // never cut at the NUL
    {"string", R"("\u0000")", 1, 27, "m", "7"},
    {"string", R"("caf\u00e9")", 0, 0, "m", "caf\xC3\xA9"},
    {"bool", "false", 0, 0, "m", "false"},
    {"bool", "1", 1, 29, "m", "true"},
    {"bool", R"("true")", 1, 29, "m", "true"},
    // signed 32-bit, with the long reader held to the 32 bits the daemons carry
    {"int", "-2147483648", 0, 0, "m", "-2147483648"},
    {"int", "2147483647", 0, 0, "m", "2147483647"},
    {"int", "2147483648", 1, 32, "m", "7"},
    {"int", "1.5", 1, 23, "m", "7"},
    {"int", "3.0", 0, 0, "m", "3"},
    {"int", "null", 1, 23, "m", "7"},
    {"long", "-5", 0, 0, "m", "-5"},
    {"long", "4294967296", 1, 32, "m", "7"},
    {"long", "true", 1, 24, "m", "7"},
    {"long", "0.25", 1, 24, "m", "7"},
    // unsigned: narrow types checked, negatives and huge values out of range
    {"uchar", "255", 0, 0, "m", "255"},
    {"uchar", "256", 1, 32, "m", "7"},
    {"uchar", "-1", 1, 32, "m", "7"},
    {"ushort", "65535", 0, 0, "m", "65535"},
    {"ushort", "65536", 1, 32, "m", "7"},
    {"uint", "4294967295", 0, 0, "m", "4294967295"},
    {"uint", "4294967296", 1, 32, "m", "7"},
    {"uint", "18446744073709551615", 1, 32, "m", "7"},
    {"uint", "-3", 1, 32, "m", "7"},
    {"uint", "1e300", 1, 32, "m", "7"},
    {"uint", "[1]", 1, 25, "m", "7"},
    {"uint", "2.5", 1, 25, "m", "7"},
    // containers and lists: anything else is 21 naming the member, an element naming no member
    {"object", R"({"a":1})", 0, 0, "m", "at m"},
    {"object", "{}", 0, 0, "m", "at m"},
    {"object", R"([{"a":1}])", 1, 21, "m", "7"},
    {"object", R"("x")", 1, 21, "m", "7"},
    {"object", "null", 1, 21, "m", "7"},
    {"list", R"([{"a":1},{}])", 0, 0, "m", "at m"},
    {"list", "[]", 0, 0, "m", "at m"},
    {"list", R"({"a":1})", 1, 21, "m", "7"},
    {"list", R"([{"a":1},5])", 1, 21, "m", "7"},
    {"list", R"([[{"a":1}]])", 1, 21, "m", "7"},
    {"list", "1", 1, 21, "m", "7"},
};

TEST(JsonReaders, EveryReaderOnEveryShape) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.reader) + " on " + c.member);
        rapidjson::Document d = parse(std::string(R"({"m": )") + c.member + "}");
        hxResult_t res = hxResult("X");
        int answer = -1;
        std::string stored = runReader(c, d, res, answer);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(res.code, c.code);
        EXPECT_EQ(res.detail, c.detail);
        EXPECT_EQ(stored, c.stored);
    }
}

TEST(JsonReaders, AbsentMemberChangesNothing) {
    rapidjson::Document d = parse(R"({"other": 1})");
    hxResult_t res = hxResult("X");
    res.detail = "earlier";
    int v = 7;
    EXPECT_EQ(hxJson::checkRead_Number("vid", d, v, res, ""), 2);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(res.detail, "earlier");
    EXPECT_EQ(res.code, 0);
}

TEST(JsonReaders, DisplayNameStandsForTheMember) {
    rapidjson::Document d = parse(R"({"vid": "x"})");
    hxResult_t res = hxResult("X");
    int v = 0;
    EXPECT_EQ(hxJson::checkRead_Number("vid", d, v, res, "VLAN id"), 1);
    EXPECT_EQ(res.detail, "VLAN id");
    EXPECT_EQ(res.code, 23);
}

// A value that is no object names no member, least of all one read before it from another
// value: only its holder could name it.
TEST(JsonReaders, ValueThatIsNoObjectNamesNoEarlierMember) {
    rapidjson::Document d = parse(R"({"ports": [{"port": 1}, "x"]})");
    hxResult_t res = hxResult("X");
    int port = 0;
    EXPECT_EQ(hxJson::checkRead_Number("port", d["ports"][0], port, res, ""), 0);
    EXPECT_EQ(res.detail, "port");
    EXPECT_EQ(hxJson::checkRead_Number("port", d["ports"][1], port, res, ""), 1);
    EXPECT_EQ(res.code, 21);
    EXPECT_EQ(res.detail, "");
}

// A body of the wrong shape is refused with 21; the library never asserts.
TEST(JsonReaders, ValueThatIsNoObjectIsAParseError) {
    for (const char* body : {"[1, 2]", "5", R"("vid")", "null", "true"}) {
        SCOPED_TRACE(body);
        rapidjson::Document d = parse(body);
        hxResult_t res = hxResult("X");
        std::string s;
        unsigned u = 0;
        bool b = false;
        EXPECT_EQ(hxJson::checkRead_String("vid", d, s, res, ""), 1);
        EXPECT_EQ(res.code, 21);
        res.code = 0;
        EXPECT_EQ(hxJson::checkRead_Number("vid", d, u, res, ""), 1);
        EXPECT_EQ(res.code, 21);
        res.code = 0;
        EXPECT_EQ(hxJson::checkRead_Bool("vid", d, b, res, ""), 1);
        EXPECT_EQ(res.code, 21);
    }
}

TEST(JsonParse, DeepNestingDoesNotRecurse) {
    // Far deeper than a worker's stack would survive with a recursive parser.
    std::string deep(200000, '[');
    deep += std::string(200000, ']');
    rapidjson::Document d;
    EXPECT_TRUE(hxParseJsonText(deep, d));
    EXPECT_FALSE(hxParseJsonText("{\"a\": 1,}", d));
    EXPECT_FALSE(hxParseJsonText("{'a': 1}", d));
}

TEST(JsonText, PrettyPrintsWithFourBlanks) {
    rapidjson::Document d = parse(R"({"a":[1,true],"b":"x"})");
    EXPECT_EQ(hxJson::inputToString(d), "{\n    \"a\": [\n        1,\n        true\n    ],\n    \"b\": \"x\"\n}");
}

}  // namespace

// A body's buffer follows the body: a declared length takes that length and its NUL, a body
// without one grows as it arrives; only a body at the limit takes the limit's buffer.
TEST(BodyBuffer, SizedToTheBody) {
    const auto most = static_cast<size_t>(kMaxRequestBodyBytes);
    const struct {
        const char* what;
        long declared;  // -1: chunked
        size_t sent;
        size_t piece;  // the most one read hands over
        BodyBuffer::Status status;
        size_t capacityAtMost;  // 0: not looked at
    } cases[] = {
        {"a small declared body", 20, 20, 7, BodyBuffer::Status::Read, 21},
        {"a small chunked body", -1, 20, 7, BodyBuffer::Status::Read, 8193},
        {"a chunked body of 100 KB", -1, 100000, 4096, BodyBuffer::Status::Read, 131073},
        {"a chunked body at the limit", -1, most, 65536, BodyBuffer::Status::Read, most + 1},
        {"a declared body at the limit", static_cast<long>(most), most, 65536, BodyBuffer::Status::Read, most + 1},
        {"a chunked body one byte over", -1, most + 1, 65536, BodyBuffer::Status::TooLarge, 0},
        {"a declared body one byte over", static_cast<long>(most) + 1, most + 1, 65536, BodyBuffer::Status::TooLarge,
         0},
    };
    for (const auto& c : cases) {
        std::string body(c.sent, 'x');
        for (size_t i = 0; i < body.size(); i += 97) body[i] = static_cast<char>('a' + i % 26);
        size_t at = 0;
        BodyBuffer buffer;
        const auto status = buffer.fill(c.declared, [&](char* into, size_t room) {
            const size_t n = std::min({room, c.piece, body.size() - at});
            std::memcpy(into, body.data() + at, n);
            at += n;
            return static_cast<long>(n);
        });
        EXPECT_EQ(status, c.status) << c.what;
        if (c.capacityAtMost == 0) continue;
        EXPECT_LE(buffer.capacity(), c.capacityAtMost) << c.what;
        ASSERT_EQ(buffer.length(), body.size()) << c.what;
        EXPECT_EQ(std::string(buffer.text()), body) << c.what;
    }

    // A read that fails, at once or after some bytes, leaves the body unread.
    for (long declared : {-1L, 50L}) {
        int calls = 0;
        BodyBuffer buffer;
        const auto status = buffer.fill(declared, [&](char* into, size_t) {
            if (calls++ > 0) return -1L;
            std::memcpy(into, "abc", 3);
            return 3L;
        });
        EXPECT_EQ(status, BodyBuffer::Status::Broken) << declared;
    }
}
