/*
 * Exercises CVxUtil's static helpers one at a time. They read slot, port and ONU numbers from
 * "slot/port/onu" texts, count and check characters, and convert and validate MAC, IPv4, IPv6 and
 * host texts. They also clean text for display, decode hex pairs, encode FTP URL parts, apply two
 * reversible character substitutions, and build compact range lists from values or set bits.
 * Failed reads are checked to leave their output arguments untouched, using the 777 and 9-filled
 * sentinels. One test pairs the hex decoder with yang::string_charToHex, which stores ONU
 * passwords.
 */
#include "hxVxUtil.h"
#include "hxYang.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// getSlot needs exactly two fields and reads the first, getPort reads the second of two or three,
// and getInterface needs three and reads the third. Each field must be an unsigned decimal that
// fits 32 bits, so "-2", "a1", a backslash or 4294967296 fail. "/" is the only separator.
TEST(VxUtilInterface, SlotPortAndOnuFromInterfaceTexts) {
    struct Case {
        const char* text;
        bool slotOk;
        unsigned int slot;
        bool portOk;
        unsigned int port;
        bool onuOk;
        unsigned int onu;
    };
    const Case cases[] = {
        {"1/12", true, 1, true, 12, false, 0},
        {"1/12/3", false, 0, true, 12, true, 3},
        {"0/5/128", false, 0, true, 5, true, 128},
        {"1/x", true, 1, false, 0, false, 0},
        {"5", false, 0, false, 0, false, 0},
        {"/5", false, 0, true, 5, false, 0},
        {"1/", true, 1, false, 0, false, 0},
        {"1//3", false, 0, false, 0, true, 3},
        {"1/2/3/4", false, 0, false, 0, false, 0},
        {"a1/2", false, 0, true, 2, false, 0},
        {"1\\2/3", false, 0, true, 3, false, 0},
        {"99999999999/1", false, 0, true, 1, false, 0},  // beyond 32 bits, not wrapped
        {"1/4294967296", true, 1, false, 0, false, 0},
        {"1/-2", true, 1, false, 0, false, 0},
    };
    // Each output starts at 777 so a failed call can be shown to leave it unwritten.
    for (const Case& c : cases) {
        unsigned int slot = 777, port = 777, onu = 777;
        EXPECT_EQ(CVxUtil::getSlot(c.text, slot), c.slotOk) << c.text;
        EXPECT_EQ(slot, c.slotOk ? c.slot : 777u) << c.text;
        EXPECT_EQ(CVxUtil::getPort(c.text, port), c.portOk) << c.text;
        EXPECT_EQ(port, c.portOk ? c.port : 777u) << c.text;
        EXPECT_EQ(CVxUtil::getInterface(c.text, onu), c.onuOk) << c.text;
        EXPECT_EQ(onu, c.onuOk ? c.onu : 777u) << c.text;
    }
}

// Counts are of single characters, so "--" counts twice. isNumber accepts the empty text and
// refuses any sign.
TEST(VxUtilInterface, CountsAndSimpleChecks) {
    EXPECT_EQ(CVxUtil::dashCount("a-b--c"), 3);
    EXPECT_EQ(CVxUtil::slashCount("1/2/3"), 2);
    EXPECT_EQ(CVxUtil::colonCount("::1"), 2);
    EXPECT_TRUE(CVxUtil::isNumber(""));
    EXPECT_TRUE(CVxUtil::isNumber("0123"));
    EXPECT_FALSE(CVxUtil::isNumber("12a"));
    EXPECT_FALSE(CVxUtil::isNumber("-1"));

    // A time needs three non-empty decimal fields with hour below 24 and minute and second below
    // 60. Single digits are allowed, while a sign, a letter or an overflowing value is refused.
    const std::pair<const char*, bool> times[] = {
        {"00:00:00", true}, {"23:59:59", true}, {"7:5:0", true},   {"24:00:00", false}, {"12:60:00", false},
        {"12:00:60", false}, {"12:00", false},  {"1:2:3:4", false}, {"12::00", false},   {"aa:00:00", false},
        {"-1:00:00", false}, {"", false},       {"99999999999:00:00", false},
    };
    for (const auto& [text, ok] : times)
        EXPECT_EQ(CVxUtil::checkTimeFormat(text), ok) << text;
}

// macToString writes upper-case two-digit hex joined by colons and gives an empty string for null.
// stringToMac accepts either case but needs exactly six two-digit groups with nothing after them.
TEST(VxUtilAddress, MacTexts) {
    unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(CVxUtil::macToString(mac), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(CVxUtil::macToString(nullptr), "");

    unsigned char back[6] = {};
    ASSERT_TRUE(CVxUtil::stringToMac("00:1a:2B:3c:4D:5e", back));
    EXPECT_EQ(std::string(back, back + 6), std::string(mac, mac + 6));
    // A failing parse must leave the caller's buffer as it was, so it is prefilled with 9s and
    // compared afterwards.
    for (const char* bad : {"00:1a:2B:3c:4D:5", "00:1a:2B:3c:4D:5e:", "00:1a:2B:3c:4D:5g", "0:1a:2B:3c:4D:5e:"}) {
        unsigned char untouched[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(CVxUtil::stringToMac(bad, untouched)) << bad;
        EXPECT_EQ(std::string(untouched, untouched + 6), std::string(6, '\x09')) << bad;
    }
    EXPECT_FALSE(CVxUtil::stringToMac("00:1a:2B:3c:4D:5e", nullptr));
}

TEST(VxUtilAddress, IpTexts) {
    EXPECT_EQ(CVxUtil::ipToString(0x0A000001), "10.0.0.1");
    EXPECT_EQ(CVxUtil::stringToIp("10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(CVxUtil::stringToIp("1.2.3.300"), 0u);
    EXPECT_EQ(CVxUtil::stringToIp("localhost"), 0u) << "names are not resolved";

    // Every group is printed as four lower-case digits with no "::" compression, and a null array
    // gives an empty string.
    unsigned short groups[8] = {0x2001, 0x0DB8, 0, 0, 0, 0, 0xABCD, 1};
    EXPECT_EQ(CVxUtil::ipv6ToString(groups), "2001:0db8:0000:0000:0000:0000:abcd:0001");
    EXPECT_EQ(CVxUtil::ipv6ToString(nullptr), "");

    EXPECT_EQ(CVxUtil::ethertypeToString(0x8100), "0x8100");
    EXPECT_EQ(CVxUtil::ethertypeToString(0x800), "0x0800");
}

// Dotted IPv4 text gives 1 and IPv6 text 2. A dotted name or an address with a prefix length gives
// 3.
TEST(VxUtilAddress, Checks) {
    const std::pair<const char*, int> types[] = {
        {"10.0.0.1", 1}, {"fe80::1", 2}, {"ABCD", 1}, {"host.example", 3}, {"1.2.3.4/24", 3}};
    for (const auto& [text, type] : types)
        EXPECT_EQ(CVxUtil::getIpAddrType(std::string(text)), type) << text;

    // Four non-empty decimal fields, each at most 255. Leading zeros are accepted, even when a
    // field grows past three digits.
    const std::pair<const char*, bool> v4[] = {
        {"10.0.0.1", true},   {"255.255.255.255", true}, {"010.0.0.1", true}, {"256.0.0.1", false},
        {"1.2.3", false},     {"1.2.3.4.5", false},      {"1..3.4", false},   {"1.2.3.", false},
        {"1.2.3.a", false},   {"0001.2.3.4", true},     {"", false},
    };
    for (const auto& [text, ok] : v4)
        EXPECT_EQ(CVxUtil::checkIpv4Addr(text), ok) << text;

    // Groups of at most four hex digits. Eight groups without "::" or fewer with one "::", a
    // single colon at either end refused, and no dotted IPv4 tail.
    const std::pair<const char*, bool> v6[] = {
        {"::", true},          {"::1", true},          {"2001:db8::1", true},          {"1:2:3:4:5:6:7:8", true},
        {"1:2:3:4:5:6:7", false},  // seven groups and no "::"
        {"1::2::3", false},    {":::1", false},        {"12345::1", false},            {"1:2:3:4:5:6:7:8:9", false},
        {"1:2:3:4:5:6:7::", false},  // eight colons
        {"::ffff:1.2.3.4", false}, {"g::1", false},    {":1::", false},                {"", false},
    };
    for (const auto& [text, ok] : v6)
        EXPECT_EQ(CVxUtil::checkIpv6Addr(text), ok) << text;

    // Letters, digits, "-", "." and "_" are allowed, but the text must not start with "-", end
    // with ".", hold a space or be empty.
    const std::pair<const char*, bool> hosts[] = {
        {"node-1.example_net", true}, {"a", true}, {"-a", false}, {"a.", false}, {"a b", false}, {"", false}};
    for (const auto& [text, ok] : hosts)
        EXPECT_EQ(CVxUtil::checkIpHostname(text), ok) << text;
}

// The three-argument form resolves numeric text only. A host or service name returns 0 and appends
// nothing, while a numeric IPv4 address returns 1 and appends one (type, text) pair.
TEST(VxUtilAddress, ResolvesNumericTextsOnly) {
    std::vector<std::pair<CVxUtil::CVxUtilAddrType, std::string>> found;
    EXPECT_EQ(CVxUtil::getIpAddrType("localhost", "", found), 0) << "a name is never looked up";
    EXPECT_EQ(CVxUtil::getIpAddrType("10.0.0.1", "http", found), 0) << "a service name is never looked up";
    EXPECT_TRUE(found.empty());
    // AI_ADDRCONFIG hides a family the host has no address of, so only a success is checked.
    if (CVxUtil::getIpAddrType("192.0.2.7", "80", found) == 1) {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].first, CVxUtil::CVxUtilAddrType_IPV4);
        EXPECT_EQ(found[0].second, "192.0.2.7");
    }
}

// Each byte outside 0x20–0x7E is replaced by the given text, which may be longer than one
// character. When nothing printable remains, the result is empty instead of only replacements.
TEST(VxUtilText, DisplayCleaning) {
    const std::pair<std::string, const char*> cases[] = {
        {"ab\x01" "c", "ab*c"},
        {"\x01\x02\x7f", ""},  // nothing printable at all
        {"", ""},
        {"\xE9t\xFF", "*t*"},
        {"plain text ~", "plain text ~"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(CVxUtil::stringConvertSpecialCharacters(text, "*"), shown);
    EXPECT_EQ(CVxUtil::stringConvertSpecialCharacters("a\nb", "<?>"), "a<?>b");
    EXPECT_TRUE(CVxUtil::stringIsPrint(""));
    EXPECT_TRUE(CVxUtil::stringIsPrint("A b~"));
    EXPECT_FALSE(CVxUtil::stringIsPrint("A\tb"));
    EXPECT_FALSE(CVxUtil::stringIsPrint("\xE9"));
}

// Each pair is read only as far as its hex digits go, so "4G" gives 0x04 and "zz" 0. A single last
// digit becomes a byte of its own: "414" gives 'A' then 0x04.
TEST(VxUtilText, HexToAscii) {
    const std::pair<const char*, std::string> cases[] = {
        {"4F4B", "OK"},
        {"414", std::string("A\x04", 2)},
        {"", ""},
        {"0041", std::string("\0A", 2)},  // zero bytes are kept
        {"4G41", std::string("\x04" "A", 2)},
        {"zz", std::string(1, '\0')},
        {"e9", "\xE9"},
    };
    for (const auto& [hex, text] : cases)
        EXPECT_EQ(CVxUtil::stringConvertHexToAscii(hex), text) << hex;
}

// The ONU registration password is stored as hexadecimal pairs and shown cleaned.
TEST(VxUtilText, OnuPasswordRoundTrip) {
    // string_charToHex writes two characters per byte, and decoding gives back the exact bytes,
    // control and high bytes included.
    for (const std::string& password : {std::string("abc123XYZ!"), std::string("\t\x01z"), std::string("\xE9\xFF")}) {
        std::string stored;
        yang::string_charToHex(password, stored);
        EXPECT_EQ(stored.size(), 2 * password.size());
        EXPECT_EQ(CVxUtil::stringConvertHexToAscii(stored), password);
    }
    std::string stored;
    yang::string_charToHex("pw\x01", stored);
    EXPECT_EQ(CVxUtil::stringConvertSpecialCharacters(CVxUtil::stringConvertHexToAscii(stored), "*"), "pw*");
}

TEST(VxUtilText, CaseAndCharacterChecks) {
    EXPECT_EQ(CVxUtil::stringToUpper("abC1-z"), "ABC1-Z");
    EXPECT_EQ(CVxUtil::stringToLower("ABc1-Z"), "abc1-z");
    EXPECT_TRUE(CVxUtil::stringCheckAllCharacter("000", '0'));
    EXPECT_FALSE(CVxUtil::stringCheckAllCharacter("", '0'));
    EXPECT_FALSE(CVxUtil::stringCheckAllCharacter("001", '0'));
    EXPECT_TRUE(CVxUtil::stringCheckCharacter("a b", ' '));
    EXPECT_FALSE(CVxUtil::stringCheckCharacter("", ' '));
}

// Escapes are lower-case hex. Space, "#", ".", "%", "@", ":" and "/" are escaped, as is 0xB4,
// while letters, digits and 0xE9 pass through.
TEST(VxUtilText, FtpUrlEncodingAndQuotes) {
    EXPECT_EQ(CVxUtil::encodeFtpUrlString("my file#1.txt"), "my%20file%231%2etxt");
    EXPECT_EQ(CVxUtil::encodeFtpUrlString("a%b@c:d/e"), "a%25b%40c%3ad%2fe");
    EXPECT_EQ(CVxUtil::encodeFtpUrlString("\xB4\xE9" "Az09"), "%b4\xE9" "Az09");

    // A text holding a space and not already quoted gets wrapped in quotes. A quoted text without
    // a space is unwrapped, and a lone quote becomes empty.
    const std::pair<const char*, const char*> quotes[] = {
        {"a b", "\"a b\""}, {"\"ab\"", "ab"}, {"\"a b\"", "\"a b\""}, {"ab", "ab"}, {"\"", ""}, {"", ""}};
    for (const auto& [text, result] : quotes)
        EXPECT_EQ(CVxUtil::encloseWithQuotes(text), result) << text;
}

// Checks only existence: the root directory exists, and a path under a missing directory does not.
TEST(VxUtilText, FileExists) {
    EXPECT_TRUE(CVxUtil::fileExists("/"));
    EXPECT_FALSE(CVxUtil::fileExists("/nonexistent-dir-of-yangsrv/x"));
}

// mash changes a string or char array in place, and the result depends on each character's
// position. Equal inputs give four different outputs here.
TEST(VxUtilText, MashIsAPositionDependentSubstitution) {
    std::string text = "aaaa";
    CVxUtil::mash(text);
    EXPECT_EQ(std::set<char>(text.begin(), text.end()).size(), 4u) << "the same character differs by position";

    // At one position every printable character maps to a different printable one.
    std::set<char> images;
    for (int c = 32; c < 127; ++c) {
        std::string one(1, static_cast<char>(c));
        CVxUtil::mash(one);
        EXPECT_GE(one[0], 32);
        EXPECT_LT(one[0], 127);
        images.insert(one[0]);
    }
    EXPECT_EQ(images.size(), 95u);

    // Tab and 0xE9 lie outside 32–126 and stay as they are, and the std::string and char-array
    // overloads agree.
    std::string s = "Pass\tword\xE9";
    char c[] = "Pass\tword\xE9";
    CVxUtil::mash(s);
    CVxUtil::mash(c);
    EXPECT_EQ(s, c);
    EXPECT_EQ(s[4], '\t');
    EXPECT_EQ(s[9], '\xE9');
    EXPECT_NE(s.substr(0, 4), "Pass");
}

// Letters turn thirteen places, and so do the characters from '#' to '<': ',' becomes '9', '#'
// becomes '0' and '<' becomes '/'. Space, '=' and '~' stay. Applying it twice gives the text back,
// and both overloads agree.
TEST(VxUtilText, EncryptDecryptTurnsThirteenPlacesWithinEachRange) {
    std::string text = "Hello, World #<az=~";
    CVxUtil::encryptDecryptStr(text);
    EXPECT_EQ(text, "Uryyb9 Jbeyq 0/nm=~");
    char raw[] = "Hello, World #<az=~";
    CVxUtil::encryptDecryptStr(raw);
    EXPECT_EQ(text, raw);
    CVxUtil::encryptDecryptStr(text);
    EXPECT_EQ(text, "Hello, World #<az=~");
}

// Values are sorted and consecutive runs joined with "-", with a duplicate starting a new run
// ("3,3-4"). A nonzero limit keeps only items after which the length stays below it, comma
// included. For {1,3,5,7} with limit 6, "1,3," is 4 characters, and adding "5," would reach 6, so
// it stops there. A limit of 0 means no limit.
TEST(VxUtilList, CompactRanges) {
    struct Case {
        std::vector<unsigned short> values;
        unsigned int limit;
        const char* text;
    };
    const Case cases[] = {
        {{7, 3, 4, 5, 10}, 0, "3-5,7,10"},
        {{1, 2, 3}, 0, "1-3"},
        {{0, 1}, 0, "0-1"},
        {{100}, 0, "100"},
        {{3, 3, 4}, 0, "3,3-4"},
        {{65535, 65534, 0}, 0, "0,65534-65535"},
        {{1, 3, 5, 7}, 6, "1,3,"},  // "5," would make six characters
        {{1, 3, 5, 7}, 7, "1,3,5,"},
        {{1, 3, 5, 7}, 8, "1,3,5,7"},
        {{1, 2, 3}, 3, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(CVxUtil::vectorValuesStringGet(c.values, out, c.limit), CVxUtil::CVxUtilRes_OK);
        EXPECT_EQ(out, c.text);
    }
    // "ports " already has 6 characters, so "1," reaches 8, which is below 9, and adding "3" would
    // reach 9. An empty vector returns EMPTY and leaves the text unchanged.
    std::string out = "ports ";
    EXPECT_EQ(CVxUtil::vectorValuesStringGet(std::vector<unsigned short>{1, 3}, out, 9), CVxUtil::CVxUtilRes_OK);
    EXPECT_EQ(out, "ports 1,") << "the limit counts what was there before";
    EXPECT_EQ(CVxUtil::vectorValuesStringGet(std::vector<unsigned short>{}, out, 0), CVxUtil::CVxUtilRes_EMPTY);
    EXPECT_EQ(out, "ports 1,");
}

// Bits are numbered from the most significant bit of the first byte. 0xE0 gives 0–2, 0x01 in byte
// 1 gives 15 and 0x80 in byte 3 gives 24. With limit 6, "0-2," is 4 characters, and "15," would
// make 7.
TEST(VxUtilList, SetBitsOfABuffer) {
    const char bits[] = {static_cast<char>(0xE0), 0x01, 0x00, static_cast<char>(0x80)};
    std::string out;
    EXPECT_EQ(CVxUtil::bitmaskValuesStringGet(bits, 4, out, 0), 0);
    EXPECT_EQ(out, "0-2,15,24");
    out.clear();
    EXPECT_EQ(CVxUtil::bitmaskValuesStringGet(bits, 4, out, 6), 0);
    EXPECT_EQ(out, "0-2,");
}
