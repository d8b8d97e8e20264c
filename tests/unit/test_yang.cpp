/*
 * Tests the yang helpers that convert between text and binary forms of times, MAC, IPv4 and IPv6
 * addresses and prefixes, base64 bitmaps, ONU serial numbers and passwords, integers and timezone
 * offsets. Most readers return 0 on success and -1 on refusal. The tests fill outputs beforehand
 * with marker values such as 0xEE, 77 or "kept", so they can check that a refused input leaves the
 * outputs untouched. Round trips pair each reader with its writer. Small local helpers build
 * filled arrays, set the time zone for one test and size base64 buffers.
 */
#include "hxYang.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Bytes16 = std::array<unsigned char, 16>;

// Returns 16 bytes all set to b. It serves as a marker that shows whether a call wrote into the
// buffer.
Bytes16 filled(unsigned char b) {
    Bytes16 a;
    a.fill(b);
    return a;
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    // Remembers whether TZ was set, and its value, before overwriting it. tzset makes the C
    // library re-read the variable, so time conversions in the test see the new zone.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    // Puts back the earlier TZ, or removes it if there was none, then re-reads it so later tests
    // do not run in the test zone.
    ~ScopedTimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Records whether TZ existed before this object set it; old_ holds its text only in that case.
    bool had_ = false;
    std::string old_;
};

}  // namespace

TEST(YangDatetime, WritesUtcWhateverTheLocalZone) {
    // CET-1 is one hour east of UTC, so a writer that used local time would be an hour off in
    // every case. The leap-day case checks the day count across February.
    ScopedTimeZone zone("CET-1");
    const std::pair<long, const char*> cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1709298309, "2024-03-01T13:05:09Z"},
        {951782400, "2000-02-29T00:00:00Z"},
    };
    for (const auto& [seconds, text] : cases) {
        // out starts non-empty to show that the writer replaces the text rather than appending to
        // it.
        std::string out = "old";
        yang::datetime_structToStringRfc3339(seconds, out);
        EXPECT_EQ(out, text) << seconds;
    }
}

TEST(YangMac, RoundTripsInBothForms) {
    unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE};
    std::string colon, dash;
    // Writers give upper-case hex, two digits per byte. Readers accept either case.
    yang::mac_arrayToString(mac, colon);
    ASSERT_EQ(yang::mac_arrayToStringIeeeType(mac, dash), 0);
    EXPECT_EQ(colon, "00:1A:2B:3C:4D:FE");
    EXPECT_EQ(dash, "00-1A-2B-3C-4D-FE");

    unsigned char back[6] = {};
    ASSERT_EQ(yang::mac_stringToArray("00:1a:2B:3c:4D:fe", back), 0);
    EXPECT_EQ(std::memcmp(back, mac, 6), 0);
    std::memset(back, 0, 6);
    ASSERT_EQ(yang::mac_stringToArrayIeeeType(dash, back), 0);
    EXPECT_EQ(std::memcmp(back, mac, 6), 0);

    unsigned char shortFields[6] = {};
    // One-digit fields are accepted, so "a" reads as 0x0A.
    ASSERT_EQ(yang::mac_stringToArray("0:1:2:a:b:c", shortFields), 0);
    const unsigned char expected[6] = {0, 1, 2, 0xA, 0xB, 0xC};
    EXPECT_EQ(std::memcmp(shortFields, expected, 6), 0);
}

TEST(YangMac, RefusesMalformedTexts) {
    // The colon reader needs exactly six hex fields of at most two digits, separated by ':' only,
    // with nothing before or after. Every case must return -1.
    const char* colonCases[] = {
        "",
        "00:11:22:33:44",        // five fields
        "00:11:22:33:44:55:66",  // trailing field
        "00:11:22:33:44:55 ",    // trailing blank
        "00:11:22:33:44:123",    // a field above 0xFF is not cut to 0x23
        "00-11-22-33-44-55",     // wrong separator
        "00:11:22:33:44:5g",
        " 00:11:22:33:44:55",
        "0x0:11:22:33:44:55",
    };
    for (const char* text : colonCases) {
        unsigned char mac[6] = {};
        EXPECT_EQ(yang::mac_stringToArray(text, mac), -1) << '"' << text << '"';
    }
    unsigned char mac[6] = {};
    // The dash reader refuses the colon form, and both readers refuse a null output.
    EXPECT_EQ(yang::mac_stringToArrayIeeeType("00:11:22:33:44:55", mac), -1);
    EXPECT_EQ(yang::mac_stringToArray("00:11:22:33:44:55", nullptr), -1);
    EXPECT_EQ(yang::mac_stringToArrayIeeeType("00-11-22-33-44-55", nullptr), -1);
}

TEST(YangMac, FieldsBeforeABadOneAreWrittenAndTheRestKept) {
    // Fields are stored as they are read. A failure at the third field therefore leaves 0xAA and
    // 0xBB written and the last four bytes at their old 9.
    unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(yang::mac_stringToArray("AA:BB:zz:33:44:55", mac), -1);
    const unsigned char expected[6] = {0xAA, 0xBB, 9, 9, 9, 9};
    EXPECT_EQ(std::memcmp(mac, expected, 6), 0);
}

TEST(YangMac, NullAndZero) {
    // A null MAC leaves the text as it was, and the dash writer also returns -1.
    std::string out = "kept";
    yang::mac_arrayToString(nullptr, out);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(yang::mac_arrayToStringIeeeType(nullptr, out), -1);
    EXPECT_EQ(out, "kept");

    unsigned char zero[6] = {};
    unsigned char lastSet[6] = {0, 0, 0, 0, 0, 1};
    // mac_isZero gives 1 only for all six bytes zero; a single set bit in the last byte makes it
    // 0.
    EXPECT_EQ(yang::mac_isZero(zero), 1);
    EXPECT_EQ(yang::mac_isZero(lastSet), 0);
}

TEST(YangIpv4, ReadsAndWritesDottedQuads) {
    const std::pair<const char*, unsigned int> cases[] = {
        {"0.0.0.0", 0},
        {"10.0.0.1", 0x0A000001},
        {"192.168.1.254", 0xC0A801FE},
        {"255.255.255.255", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : cases) {
        unsigned int u = 7;
        unsigned long l = 7;
        ASSERT_EQ(yang::ipv4_stringToUnsigned(text, u), 0) << text;
        ASSERT_EQ(yang::ipv4_stringToLong(text, l), 0) << text;
        EXPECT_EQ(u, value);
        EXPECT_EQ(l, value);
        std::string back;
        yang::ipv4_unsignedToString(value, back);
        EXPECT_EQ(back, text);
        back.clear();
        yang::ipv4_longToString(value, back);
        EXPECT_EQ(back, text);
    }
    std::string out;
    // The upper 32 bits are all set here, yet the text still matches the 0x0A000001 case.
    yang::ipv4_longToString(0xFFFFFFFF0A000001UL, out);
    EXPECT_EQ(out, "10.0.0.1") << "only the low 32 bits are an address";
}

TEST(YangIpv4, RefusesWhatIsNotAnAddressAndKeepsTheOutput) {
    // A quad must be plain decimal from 0 to 255, with no sign or blank, and there must be exactly
    // four quads and nothing else. The last case has a NUL inside the std::string, so a reader
    // that stopped at the NUL would wrongly accept 1.2.3.4.
    const std::string cases[] = {
        "1.2.3.300",  // not wrapped into 1.2.4.44
        "256.0.0.1",
        "1.2.3",
        "1.2.3.",
        "1..3.4",
        "1.2.3.4x",
        "1.2.3.4 ",
        " 1.2.3.4",
        "1.2.3.4.5",
        "-1.2.3.4",
        "+1.2.3.4",
        "a.b.c.d",
        "",
        "localhost",
        std::string("1.2.3.4\0.5", 10),
    };
    for (const std::string& text : cases) {
        unsigned int u = 77;
        unsigned long l = 77;
        EXPECT_EQ(yang::ipv4_stringToUnsigned(text, u), -1) << text;
        EXPECT_EQ(yang::ipv4_stringToLong(text, l), -1) << text;
        EXPECT_EQ(u, 77u);
        EXPECT_EQ(l, 77ul);
    }
}

TEST(YangIpv4, NetworkWithPrefix) {
    unsigned long address = 0;
    unsigned int prefix = 0;
    // ipv4_stringToLongAndMask requires "/prefix" and gives a length from 0 to 32. The other
    // reader also takes a bare address and then sets the prefix to 0, overwriting the 9 left
    // there.
    ASSERT_EQ(yang::ipv4_stringToLongAndMask("10.1.0.0/16", address, prefix), 0);
    EXPECT_EQ(address, 0x0A010000ul);
    EXPECT_EQ(prefix, 16u);
    ASSERT_EQ(yang::ipv4_stringToLongAndMask("0.0.0.0/0", address, prefix), 0);
    EXPECT_EQ(prefix, 0u);
    ASSERT_EQ(yang::ipv4_stringToLongAndMask("1.2.3.4/32", address, prefix), 0);
    EXPECT_EQ(prefix, 32u);

    ASSERT_EQ(yang::ipv4_stringWithPrefixToLongAndPrefix("192.168.0.0/24", address, prefix), 0);
    EXPECT_EQ(address, 0xC0A80000ul);
    EXPECT_EQ(prefix, 24u);
    prefix = 9;
    ASSERT_EQ(yang::ipv4_stringWithPrefixToLongAndPrefix("10.0.0.1", address, prefix), 0);
    EXPECT_EQ(address, 0x0A000001ul);
    EXPECT_EQ(prefix, 0u) << "no prefix reads as 0";

    // Both readers refuse each of these: a bad address, a prefix above 32, an empty, signed,
    // non-numeric or blank prefix, a second '/', and a missing address. a and p must stay 5.
    const char* bad[] = {"1.2.3.300/8", "1.2.3.4/33", "1.2.3.4/", "1.2.3.4/x", "1.2.3.4/-1",
                         "1.2.3.4/24/1", "1.2.3.4/ 24", "/24", "1.2.3/24"};
    for (const char* text : bad) {
        unsigned long a = 5;
        unsigned int p = 5;
        EXPECT_EQ(yang::ipv4_stringToLongAndMask(text, a, p), -1) << text;
        EXPECT_EQ(yang::ipv4_stringWithPrefixToLongAndPrefix(text, a, p), -1) << text;
        EXPECT_EQ(a, 5ul);
        EXPECT_EQ(p, 5u);
    }
    EXPECT_EQ(yang::ipv4_stringToLongAndMask("10.0.0.1", address, prefix), -1) << "prefix required";
}

TEST(YangIpv4, MasksAndPrefixes) {
    // A prefix length sets that many top bits, so 24 gives 0xFFFFFF00. Lengths above 32, such as
    // 40, give the full mask, so reading the mask back yields 32. The mask text must equal the
    // dotted form of the mask value.
    const std::pair<unsigned int, unsigned int> toMask[] = {
        {0, 0}, {1, 0x80000000}, {8, 0xFF000000}, {24, 0xFFFFFF00}, {31, 0xFFFFFFFE}, {32, 0xFFFFFFFF}, {40, 0xFFFFFFFF},
    };
    for (const auto& [prefix, mask] : toMask) {
        unsigned int m = 1234;
        std::string text;
        yang::ipv4_longPrefixMaskToString(prefix, text, m);
        EXPECT_EQ(m, mask) << prefix;
        std::string expected;
        yang::ipv4_unsignedToString(mask, expected);
        EXPECT_EQ(text, expected);
        unsigned int back = 99;
        yang::ipv4_longMaskToPrefix(mask, back);
        EXPECT_EQ(back, prefix > 32 ? 32 : prefix);
    }
    unsigned int prefix = 99;
    // In 0xFF000001 the lowest set bit is bit 0, so the mask reads as /32 even though the bits
    // between are zero.
    yang::ipv4_longMaskToPrefix(0xFF000001, prefix);
    EXPECT_EQ(prefix, 32u) << "measured from the lowest set bit";

    std::string out;
    // The number after '/' comes from the mask: 0xFFFF0000 has 16 ones.
    yang::ipv4_longToStringWithPrefix(0x0A010000, 0xFFFF0000, out);
    EXPECT_EQ(out, "10.1.0.0/16");
    yang::ipv4_longToStringWithPrefix(0, 0, out);
    EXPECT_EQ(out, "0.0.0.0/0");
}

TEST(YangIpv6, ParsesLiteralTexts) {
    struct Case {
        const char* text;
        Bytes16 bytes;
    };
    // Each text must give the same 16 network-order bytes from both readers. "::" fills the
    // missing groups with zeros, a trailing dotted quad fills the last four bytes, and groups may
    // be in either case. Buffers start at 0xEE so that any byte left unwritten shows.
    const Case cases[] = {
        {"2001:db8::1", {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"::1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"1::", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"::", {}},
        {"FE80:0:0:0:0:0:0:ABCD", {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD}},
        {"1:2:3:4:5:6:7:8", {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
        {"::ffff:1.2.3.4", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Bytes16 a16 = filled(0xEE), a8 = filled(0xEE);
        ASSERT_EQ(yang::ipv6_stringToArray16(c.text, a16.data()), 0) << c.text;
        ASSERT_EQ(yang::ipv6_stringToArray8(c.text, a8.data()), 0) << c.text;
        EXPECT_EQ(a16, c.bytes) << c.text;
        EXPECT_EQ(a8, c.bytes) << c.text;
    }
    Bytes16 a = filled(0xEE);
    // Only the 16-bit reader takes the empty text; the other reader refuses it, as the next test
    // checks.
    ASSERT_EQ(yang::ipv6_stringToArray16("", a.data()), 0);
    EXPECT_EQ(a, Bytes16{}) << "the empty text is the unspecified address";
}

TEST(YangIpv6, RefusesMalformedTextsWithoutWriting) {
    // Refusals cover too many or too few groups, a second "::", a five-digit group, a leading
    // single ':', non-hex digits, blanks, names, prefixes and an embedded NUL. Every 0xEE must
    // survive, so nothing may be written before the whole text is accepted.
    const std::string cases[] = {
        "1:2:3:4:5:6:7:8:9",  // nine groups
        "1:2:3:4:5:6:7:8::",
        "1::2::3",            // a second "::"
        ":::",
        "12345::",            // a group of five digits
        "1:2",                // too few groups without "::"
        ":1:2:3:4:5:6:7",
        "g::1",
        "::1 ",
        "localhost",          // names are not resolved
        "::1/64",
        std::string("::1\0:2", 6),
    };
    for (const std::string& text : cases) {
        Bytes16 a16 = filled(0xEE), a8 = filled(0xEE);
        EXPECT_EQ(yang::ipv6_stringToArray16(text, a16.data()), -1) << text;
        EXPECT_EQ(yang::ipv6_stringToArray8(text, a8.data()), -1) << text;
        EXPECT_EQ(a16, filled(0xEE)) << text;
        EXPECT_EQ(a8, filled(0xEE)) << text;
    }
    Bytes16 a = filled(0xEE);
    EXPECT_EQ(yang::ipv6_stringToArray8("", a.data()), -1);
    EXPECT_EQ(yang::ipv6_stringToArray16("::1", nullptr), -1);
    EXPECT_EQ(yang::ipv6_stringToArray8("::1", nullptr), -1);
}

TEST(YangIpv6, WritesEightUpperCaseGroups) {
    Bytes16 zero{};
    std::string out;
    // The writer prints all eight groups as four upper-case hex digits with no "::" shortening,
    // and its output reads back to the same bytes.
    yang::ipv6_array16ToString(zero.data(), out);
    EXPECT_EQ(out, "0000:0000:0000:0000:0000:0000:0000:0000");
    Bytes16 a{};
    ASSERT_EQ(yang::ipv6_stringToArray16("2001:db8::abcd:1", a.data()), 0);
    yang::ipv6_array16ToString(a.data(), out);
    EXPECT_EQ(out, "2001:0DB8:0000:0000:0000:0000:ABCD:0001");
    Bytes16 back{};
    ASSERT_EQ(yang::ipv6_stringToArray16(out, back.data()), 0);
    EXPECT_EQ(back, a);

    std::string kept = "kept";
    // A null address leaves the text untouched.
    yang::ipv6_array16ToString(nullptr, kept);
    EXPECT_EQ(kept, "kept");
}

TEST(YangIpv6, MasksFromAndToPrefixLengths) {
    // For every prefix from 0 to 128, the mask goes into bytes 1 to 16 of the buffer, the call
    // returns 1, and reading the mask back gives the prefix.
    for (unsigned int prefix = 0; prefix <= 128; ++prefix) {
        // Guard bytes on both sides catch a write outside the 16 mask bytes.
        std::array<unsigned char, 18> buf;
        buf.fill(0x5A);
        ASSERT_EQ(yang::ipv6OffsetToMask(prefix, buf.data() + 1), 1) << prefix;
        EXPECT_EQ(buf[0], 0x5A);
        EXPECT_EQ(buf[17], 0x5A);
        EXPECT_EQ(yang::ipv6MaskToOffset(buf.data() + 1), static_cast<int>(prefix));
    }
    // 127 sets every bit except the lowest of the last byte, giving 0xFE. The buffer is then
    // reused for 64, which also checks that the bytes past the prefix are cleared, not just the
    // bytes before it set.
    Bytes16 mask{};
    yang::ipv6OffsetToMask(127, mask.data());
    Bytes16 expected = filled(0xFF);
    expected[15] = 0xFE;
    EXPECT_EQ(mask, expected);
    yang::ipv6OffsetToMask(64, mask.data());
    EXPECT_EQ(mask, (Bytes16{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Lengths above 128, including the largest unsigned value, and a null buffer all return 0 and
    // write nothing.
    Bytes16 untouched = filled(0x5A);
    EXPECT_EQ(yang::ipv6OffsetToMask(129, untouched.data()), 0);
    EXPECT_EQ(yang::ipv6OffsetToMask(0xFFFFFFFFu, untouched.data()), 0);
    EXPECT_EQ(untouched, filled(0x5A));
    EXPECT_EQ(yang::ipv6OffsetToMask(8, nullptr), 0);

    // The second byte is 0x00, so the count stops after the first 8 ones. A null mask reads as 0.
    const Bytes16 gappy = {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(yang::ipv6MaskToOffset(gappy.data()), 8) << "ones after the first zero do not count";
    EXPECT_EQ(yang::ipv6MaskToOffset(nullptr), 0);
}

TEST(YangIpv6, IsZero) {
    Bytes16 a{};
    EXPECT_EQ(yang::ipv6_isZero(a.data()), 1);
    a[15] = 1;
    EXPECT_EQ(yang::ipv6_isZero(a.data()), 0);
    // A null pointer counts as zero.
    EXPECT_EQ(yang::ipv6_isZero(nullptr), 1);
}

TEST(YangIpv6, NetworkWithPrefix) {
    Bytes16 address = filled(0xEE), mask = filled(0xEE);
    // The reader fills the address and a 16-byte mask from "/32". The writer turns them back into
    // the full eight-group text, with the number counted from the mask.
    ASSERT_EQ(yang::ipv6_StringWithPrefixToArray8AndArray8Mask("2001:db8::/32", address.data(), mask.data()), 0);
    std::string out;
    yang::ipv6_longToStringWithPrefix(address.data(), mask.data(), out);
    EXPECT_EQ(out, "2001:0DB8:0000:0000:0000:0000:0000:0000/32");

    // Without '/' the mask is all zeros, and /128 makes it all 0xFF.
    ASSERT_EQ(yang::ipv6_StringWithPrefixToArray8AndArray8Mask("::1", address.data(), mask.data()), 0);
    EXPECT_EQ(mask, Bytes16{}) << "no prefix reads as 0";
    ASSERT_EQ(yang::ipv6_StringWithPrefixToArray8AndArray8Mask("::1/128", address.data(), mask.data()), 0);
    EXPECT_EQ(mask, filled(0xFF));

    // Refused: a prefix above 128 or one that is signed, non-numeric or empty, a second '/', a bad
    // address, a name, and a missing address. Neither buffer may change.
    const char* bad[] = {"::1/129", "::1/-1", "::1/x", "::1/", "::1/64/1", "1::2::3/64", "host/64", "/64"};
    for (const char* text : bad) {
        Bytes16 a = filled(0xEE), m = filled(0xEE);
        EXPECT_EQ(yang::ipv6_StringWithPrefixToArray8AndArray8Mask(text, a.data(), m.data()), -1) << text;
        EXPECT_EQ(a, filled(0xEE)) << text;
        EXPECT_EQ(m, filled(0xEE)) << text;
    }
    Bytes16 a = filled(0xEE);
    // A null mask is refused without the address being written.
    EXPECT_EQ(yang::ipv6_StringWithPrefixToArray8AndArray8Mask("::1/64", a.data(), nullptr), -1);
    EXPECT_EQ(a, filled(0xEE));

    std::string kept = "kept";
    // Either null pointer leaves the text as it was.
    yang::ipv6_longToStringWithPrefix(address.data(), nullptr, kept);
    yang::ipv6_longToStringWithPrefix(nullptr, mask.data(), kept);
    EXPECT_EQ(kept, "kept");
}

// Both prefix readers write into the caller's buffer; a refused text must leave it and the
// prefix as they were, whichever part is wrong.
TEST(YangIpv6, RefusedNetworkLeavesOutputs) {
    for (const char* text : {"zz::1/64", "fe80::1/129", "fe80::1/64/1", "fe80::1/", "/64", "fe80::1"}) {
        Bytes16 a = filled(0xEE);
        unsigned int p = 3;
        EXPECT_EQ(yang::ipv6_StringToArray8AndNumberMask(text, a.data(), p), -1) << text;
        EXPECT_EQ(a, filled(0xEE)) << text;
        EXPECT_EQ(p, 3u) << text;
    }
}

TEST(YangIpv6, AddressAndNumberPrefix) {
    // Unlike the mask reader above, this one needs a prefix: "fe80::1" alone returns -1. The
    // prefix stays at 3 on any refusal.
    Bytes16 address{};
    unsigned int prefix = 0;
    ASSERT_EQ(yang::ipv6_StringToArray8AndNumberMask("fe80::1/64", address.data(), prefix), 0);
    EXPECT_EQ(prefix, 64u);
    EXPECT_EQ(address[0], 0xFE);
    EXPECT_EQ(address[15], 1);
    for (const char* text : {"fe80::1", "fe80::1/", "fe80::1/129", "fe80::1/abc", "zz::1/64"}) {
        unsigned int p = 3;
        EXPECT_EQ(yang::ipv6_StringToArray8AndNumberMask(text, address.data(), p), -1) << text;
        EXPECT_EQ(p, 3u);
    }
}

namespace {

// Sizes the output as 4 characters per 3 bytes, rounded up, plus one for the NUL, so 512 bytes
// give 4 * 171 = 684 characters. The '#' fill shows if the encoder stops short, and the returned
// string ends at the NUL the encoder writes.
std::string toBase64(std::vector<unsigned char> bitmap, bool reverse) {
    std::vector<char> out(4 * ((bitmap.size() + 2) / 3) + 1, '#');
    yang::vlan_bitmaskToBase64(bitmap.data(), static_cast<int>(bitmap.size()), out.data(), reverse);
    return out.data();
}

}  // namespace

TEST(YangBitmap, VlanSetRoundTripsAt512Bytes) {
    // Bytes are set at the start, middle and end, so a shift or a dropped last group would show.
    // With reverse, both encode and decode turn the bytes end for end, and the round trip must
    // still match. The decoder gets the 512-byte limit and reports the decoded length.
    std::vector<unsigned char> vlans(512, 0);
    vlans[0] = 0x80;    // VLAN 0 or 1 depending on the reader's numbering
    vlans[12] = 0x11;
    vlans[511] = 0x01;
    for (bool reverse : {false, true}) {
        std::string text = toBase64(vlans, reverse);
        EXPECT_EQ(text.size(), 684u);
        std::vector<unsigned char> back(512, 0xEE);
        int length = -1;
        ASSERT_EQ(yang::vlan_base64ToBitmask(&text[0], 512, back.data(), length, reverse), 0);
        EXPECT_EQ(length, 512);
        EXPECT_EQ(back, vlans) << "reverse " << reverse;
    }
}

TEST(YangBitmap, ReversalTurnsTheWholeBitStringEndForEnd) {
    // With reverse, the bit order runs across the whole array, so bit 0x01 of byte 0 becomes bit
    // 0x80 of the last byte. For 12 34 56, each byte is mirrored (0x56 to 0x6A, 0x34 to 0x2C, 0x12
    // to 0x48) and the order is reversed.
    std::vector<unsigned char> bit0(4, 0);
    bit0[0] = 0x01;
    EXPECT_EQ(toBase64(bit0, false), toBase64({0x01, 0x00, 0x00, 0x00}, false));
    EXPECT_EQ(toBase64(bit0, true), toBase64({0x00, 0x00, 0x00, 0x80}, false));
    EXPECT_EQ(toBase64({0x12, 0x34, 0x56}, true), toBase64({0x6A, 0x2C, 0x48}, false));

    char out[8];
    unsigned char tp[3] = {0x01, 0x00, 0x00};
    // The termination-point encoder reverses here: 01 00 00 gives the text that 00 00 80 gives
    // unreversed.
    yang::terminationPoint_bitmaskToBase64(tp, 3, out);
    EXPECT_STREQ(out, "AACA");
}

TEST(YangBitmap, ShortTextIsZeroFilledBeforeTheTransform) {
    // "AACA" decodes to 00 00 80; as the first three of four bytes, turned end for end, the
    // 0x80 becomes bit 0x01 of byte 1 and the zero fill lands at the start.
    char text[] = "AACA";
    unsigned char bitmap[4] = {9, 9, 9, 9};
    int length = -1;
    // The decoder reports 3 bytes decoded, fewer than the 4 the buffer holds.
    ASSERT_EQ(yang::terminationPoint_base64ToBitmask(text, 4, bitmap, length), 0);
    EXPECT_EQ(length, 3);
    const unsigned char reversed[4] = {0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bitmap, reversed, 4), 0);

    // Unreversed, the three decoded bytes land at the start and the fourth stays zero.
    ASSERT_EQ(yang::vlan_base64ToBitmask(text, 4, bitmap, length, false), 0);
    const unsigned char plain[4] = {0x00, 0x00, 0x80, 0x00};
    EXPECT_EQ(std::memcmp(bitmap, plain, 4), 0);
}

TEST(YangBitmap, OversizedTextIsRefusedUntouched) {
    // A 513-byte bitmap's text and 4000 'A's both decode to more than 512 bytes. The call returns
    // -1 and neither the bitmap nor the length changes.
    std::vector<unsigned char> big(513, 0xA5);
    std::string text513 = toBase64(big, false);
    std::string huge(4000, 'A');
    for (std::string* text : {&text513, &huge}) {
        std::vector<unsigned char> bitmap(512, 0x11);
        int length = 42;
        EXPECT_EQ(yang::vlan_base64ToBitmask(&(*text)[0], 512, bitmap.data(), length, false), -1);
        EXPECT_EQ(bitmap, std::vector<unsigned char>(512, 0x11));
        EXPECT_EQ(length, 42);
    }
    // The termination-point decoder applies the same size check against its 4-byte buffer.
    unsigned char small[4] = {1, 2, 3, 4};
    int length = 42;
    EXPECT_EQ(yang::terminationPoint_base64ToBitmask(&huge[0], 4, small, length), -1);
    const unsigned char same[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(small, same, 4), 0);
}

TEST(YangOnuSerial, DisplayFormFromNibblesAndHexText) {
    // The first eight nibbles pair up high-first into four characters (4 and 1 give 0x41, 'A'),
    // and the last eight become hex digits.
    char nibbles[16] = {4, 1, 4, 2, 4, 3, 4, 4, 0, 0, 0, 0, 1, 2, 0xA, 0xF};
    std::string out = "old";
    yang::onuSerialNumber_16byteTo12byteAsciiHex(nibbles, out);
    EXPECT_EQ(out, "ABCD000012AF");

    // A nibble above 15 has no hex digit and is written as '?'.
    nibbles[15] = 16;
    yang::onuSerialNumber_16byteTo12byteAsciiHex(nibbles, out);
    EXPECT_EQ(out, "ABCD000012A?");

    // In the 16-digit text, the first eight hex digits become four characters and the last eight
    // are copied with their case kept. A 12-character text passes unchanged, while lengths 15, 17
    // and 0 give an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"4142434400001234", "ABCD00001234"},
        {"56454E4Ddeadbeef", "VENMdeadbeef"},
        {"ABCD00001234", "ABCD00001234"},  // already the display form
        {"414243440000123", ""},
        {"41424344000012345", ""},
        {"", ""},
    };
    for (const auto& [text, display] : cases) {
        std::string copy = text;
        out = "old";
        yang::onuSerialNumber_16AsciiByteTo12byteAsciiHex(&copy[0], out);
        EXPECT_EQ(out, display) << text;
    }
}

TEST(YangOnuSerial, HexTextFromDisplayForm) {
    // The reverse direction writes each of the first four characters as two upper-case hex digits
    // and upper-cases the last eight. A 16-character text passes unchanged, and a short or empty
    // text gives an empty string.
    const std::pair<std::string, const char*> cases[] = {
        {"ABCD0000abcd", "414243440000ABCD"},
        {"VENM12345678", "56454E4D12345678"},
        {"4142434400001234", "4142434400001234"},  // already 16 characters
        {"abcdef0123456789", "abcdef0123456789"},
        {std::string("\x01" "BCD00001234", 12), "01424344" "00001234"},  // two digits per character
        {"ABCD000", ""},
        {"", ""},
    };
    for (const auto& [text, hex] : cases) {
        char out[18];
        // The 18 bytes of '#' make a write past 16 characters plus the NUL show in the last byte.
        std::memset(out, '#', sizeof out);
        yang::onuSerialNumber_12byteAsciiHexTo16AsciiByte(text, out);
        EXPECT_STREQ(out, hex) << text;
        EXPECT_EQ(out[17], '#') << "at most 16 characters and a NUL";
    }
}

TEST(YangOnuSerial, DisplayFormRoundTrips) {
    // Display forms whose tails are already upper case or digits come back unchanged through the
    // 16-digit hex text.
    for (const char* display : {"ABCD0000ABCD", "VENM00C0FFEE", "zte~12345678"}) {
        char hex[17];
        yang::onuSerialNumber_12byteAsciiHexTo16AsciiByte(display, hex);
        ASSERT_EQ(std::strlen(hex), 16u) << display;
        std::string back;
        yang::onuSerialNumber_16AsciiByteTo12byteAsciiHex(hex, back);
        EXPECT_EQ(back, display);
    }
}

TEST(YangOnuPassword, HexPairsPerCharacter) {
    // string_charToHex appends two lower-case hex digits per byte, taking each byte as unsigned.
    const std::pair<std::string, const char*> cases[] = {
        {"AB", "4142"},
        {"pass word1", "7061737320776f726431"},
        {"\t", "09"},                // a control character keeps its pair
        {"\xE9", "e9"},              // a byte above 0x7F is one pair, not ffffffe9
        {"", ""},
    };
    for (const auto& [text, hex] : cases) {
        std::string out = "x:";
        yang::string_charToHex(text, out);
        EXPECT_EQ(out, std::string("x:") + hex) << "appends without clearing";
    }
    std::string out;
    // Twenty '0's give an empty result, while nineteen zeros and ordinary text pass through
    // unchanged.
    yang::onuPassword_convert(std::string(20, '0'), out);
    EXPECT_EQ(out, "");
    yang::onuPassword_convert(std::string(19, '0'), out);
    EXPECT_EQ(out, std::string(19, '0'));
    yang::onuPassword_convert("secret", out);
    EXPECT_EQ(out, "secret");
}

TEST(YangIntegers, OctetsBigEndian) {
    struct Case {
        unsigned long value;
        int width;
        std::vector<unsigned char> bytes;
        unsigned long back;
    };
    // Writing keeps only the lowest width bytes, most significant first. 0x123456 at width 2 gives
    // 34 56, and reading that back gives 0x3456.
    const Case cases[] = {
        {0xAB, 1, {0xAB}, 0xAB},
        {0x1234, 2, {0x12, 0x34}, 0x1234},
        {0x123456, 2, {0x34, 0x56}, 0x3456},
        {0xDEADBEEF, 4, {0xDE, 0xAD, 0xBE, 0xEF}, 0xDEADBEEF},
        {0x1122334455667788UL, 4, {0x55, 0x66, 0x77, 0x88}, 0x55667788},
    };
    for (const Case& c : cases) {
        unsigned char out[4] = {0, 0, 0, 0};
        yang::longToOctetArray(c.value, c.width, out);
        EXPECT_EQ(std::vector<unsigned char>(out, out + c.width), c.bytes);
        // back starts at 0 because the reader combines the bytes with the value already there, as
        // the last check shows.
        unsigned long back = 0;
        yang::octetArrayToLong(out, c.width, &back);
        EXPECT_EQ(back, c.back);
    }
    unsigned char untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Widths 3 and 8 are not written at all, so every byte keeps its 7.
    yang::longToOctetArray(0xFFFFFFFF, 3, untouched);
    yang::longToOctetArray(0xFFFFFFFF, 8, untouched);
    EXPECT_EQ(std::vector<unsigned char>(untouched, untouched + 8), std::vector<unsigned char>(8, 7));

    unsigned char two[2] = {0x01, 0x02};
    unsigned long value = 0xFF;
    yang::octetArrayToLong(two, 2, &value);
    EXPECT_EQ(value, 0xFF02ul) << "ORs into what the caller left";
}

TEST(YangIntegers, TextForms) {
    std::string out;
    yang::longToString(0, out);
    EXPECT_EQ(out, "0");
    yang::longToString(18446744073709551615UL, out);
    EXPECT_EQ(out, "18446744073709551615");

    unsigned int values[] = {0x1A, 0, 0xFFFFFFFF};
    // Each value is written in lower-case hex with no padding or separator, so 0x1A, 0 and
    // 0xFFFFFFFF run together as 1a, 0 and ffffffff.
    yang::intArrayToHexString(values, 3, out);
    EXPECT_EQ(out, "1a0ffffffff");
    // A null array replaces the text with a fixed marker instead of hex.
    yang::intArrayToHexString(nullptr, 3, out);
    EXPECT_EQ(out, "-+-");

    // The byte 200 is read as unsigned and appears as 200, not as a negative value.
    char bytes[] = {1, static_cast<char>(200), 0, 99};
    yang::convertBinaryToString(bytes, out, 4);
    EXPECT_EQ(out, "012000099");
}

TEST(YangText, Splitter) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    // Only the first '/' splits, so "a/b/c" gives a and b. A missing part leaves its output as it
    // was. A leading '/' is skipped, so "/x" sets only the first output.
    const Case cases[] = {
        {"10.0.0.1/24", "10.0.0.1", "24"},
        {"a/b/c", "a", "b"},
        {"only", "only", "keep2"},
        {"", "keep1", "keep2"},
        {"/x", "x", "keep2"},
    };
    for (const Case& c : cases) {
        std::string first = "keep1", second = "keep2";
        yang::splitter(c.text, '/', ' ', first, second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(YangTimezone, ReadsHoursAndMinutesWithTheSignOfTheHours) {
    // The sign of the hours applies to the whole value: -0:30 is -30, not +30. A missing minute
    // field after ':' reads as 0.
    const std::pair<const char*, int> cases[] = {
        {"5:30", 530},  {"05:00", 500}, {"+2:00", 200}, {"12:45", 1245}, {"5:", 500},
        {"-5:30", -530}, {"-0:30", -30}, {"-05:00", -500}, {"-12:45", -1245}, {"0:00", 0},
    };
    for (const auto& [text, value] : cases) {
        int v = 12345;
        ASSERT_EQ(yang::timezone_stringHMToIntHM(text, v), 0) << text;
        EXPECT_EQ(v, value) << text;
    }
    // A colon is required and an hours value too large for an int is refused. v keeps 12345 on
    // refusal.
    for (const char* text : {"5", "", "530", "99999999999:00"}) {
        int v = 12345;
        EXPECT_EQ(yang::timezone_stringHMToIntHM(text, v), -1) << text;
        EXPECT_EQ(v, 12345);
    }
}

TEST(YangTimezone, WritesTheTextBackSignIncluded) {
    // Positive hours are padded to two digits, but negative hours are not (-5:00). Minutes are not
    // range-checked, so 1275 prints as 12:75.
    const std::pair<int, const char*> cases[] = {
        {530, "05:30"}, {0, "00:00"},   {100, "01:00"},   {1345, "13:45"},  {1275, "12:75"},
        {-500, "-5:00"}, {-530, "-5:30"}, {-30, "-0:30"}, {-1245, "-12:45"},
    };
    for (const auto& [value, text] : cases) {
        std::string out;
        yang::timezone_intHMToStringHM(value, out);
        EXPECT_EQ(out, text) << value;
        int back = 0;
        ASSERT_EQ(yang::timezone_stringHMToIntHM(out, back), 0);
        // Only values with minutes below 60 are compared after the round trip, so 1275 is skipped.
        if (value % 100 < 60 && value % 100 > -60) {
            EXPECT_EQ(back, value) << out;
        }
    }
}
