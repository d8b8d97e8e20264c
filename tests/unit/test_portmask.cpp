/*
 * Tests CPortMaskUtil, which keeps one bit per port in a byte string or in a raw buffer with a
 * length, with port 1 in the top bit of byte 0. Masks are sized by rounding the port count up to
 * whole bytes. Set, get, clear and copy each come in a std::string form and a buffer-and-length
 * form. Each refusal returns its own negative code and leaves every byte as it was, including
 * bytes past the length that was handed over.
 */
#include "hxPortMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a string from byte values, keeping any zero bytes.
std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

}  // namespace

TEST(PortMask, CreatesOneBitPerPort) {
    // Size is the port count divided by 8 and rounded up: 9 ports take 2 bytes, 65 take 9. Both
    // creators agree.
    const std::pair<unsigned int, std::size_t> sizes[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {64, 8}, {65, 9}};
    for (const auto& [ports, size] : sizes) {
        EXPECT_EQ(CPortMaskUtil::createEmptyMaskIfNo(ports), std::string(size, '\0')) << ports;
        EXPECT_EQ(CPortMaskUtil::createEmptyMask(ports), std::string(size, '\0')) << ports;
    }
    EXPECT_EQ(CPortMaskUtil::createFullMask(0), "");
    // 12 ports fill byte 0 and the top 4 bits of byte 1, so the low 4 bits stay clear.
    EXPECT_EQ(CPortMaskUtil::createFullMask(12), bytes({0xFF, 0xF0})) << "no bits for ports that do not exist";
    EXPECT_EQ(CPortMaskUtil::createFullMask(16), bytes({0xFF, 0xFF}));
}

TEST(PortMask, SetsAndClearsBitsAtTheBounds) {
    struct Case {
        unsigned int bit;
        std::size_t byte;
        unsigned char value;
    };
    // Port n lies in byte (n-1)/8 with bit 0x80 >> ((n-1)%8): port 9 gives byte 1 and 0x80, port
    // 64 gives byte 7 and 0x01.
    const Case cases[] = {{1, 0, 0x80}, {8, 0, 0x01}, {9, 1, 0x80}, {33, 4, 0x80}, {64, 7, 0x01}};
    for (const Case& c : cases) {
        std::string mask = CPortMaskUtil::createEmptyMaskIfNo(64);
        // Setting and clearing both return 1 on success.
        ASSERT_EQ(CPortMaskUtil::bitwiseBitSet(mask, c.bit, true), 1) << c.bit;
        std::string expected(8, '\0');
        expected[c.byte] = static_cast<char>(c.value);
        EXPECT_EQ(mask, expected) << c.bit;
        EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, static_cast<int>(c.bit)), 1);
        ASSERT_EQ(CPortMaskUtil::bitwiseBitSet(mask, c.bit, false), 1);
        EXPECT_EQ(mask, std::string(8, '\0'));
    }
}

TEST(PortMask, RefusesBitsOutsideTheMaskUntouched) {
    std::string mask = bytes({0x12, 0x34});
    // Port 0 returns -2. Any port past the last one returns -3, even the largest unsigned value,
    // and an empty mask returns -3 for port 1.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(mask, 0, true), -2);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(mask, 17, true), -3);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(mask, 0xFFFFFFFFu, true), -3);
    EXPECT_EQ(mask, bytes({0x12, 0x34}));
    std::string empty;
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(empty, 1, true), -3);
    EXPECT_TRUE(empty.empty());

    // Get reports any port outside the mask, negative ones included, as 0, with no error code.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, 0), 0);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, -1), 0);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, 17), 0);
    // 0x12 is 00010010, so ports 4 and 7 are set.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, 4), 1) << "0x12 has port 4";
    EXPECT_EQ(CPortMaskUtil::bitwiseBitGet(mask, 3), 0);
}

TEST(PortMask, RawBufferNeverWrittenPastItsLength) {
    char buf[3] = {0, 0, 0x55};  // the last byte lies outside the 2 bytes handed over
    // Buffer form (buffer, length, port, value): port 16 is the last bit of byte 1, so the byte
    // becomes 0x01. A null buffer returns -1.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(buf, 2, 16, true), 1);
    EXPECT_EQ(buf[1], 0x01);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(buf, 2, 17, true), -3);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(buf, 2, 0, true), -2);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitSet(nullptr, 2, 1, true), -1);
    EXPECT_EQ(buf[2], 0x55);

    char full[3] = {static_cast<char>(0xFF), static_cast<char>(0xFF), 0x55};
    // Buffer form (buffer, length, first, last) returns 0. Clearing ports 3 to 10 turns byte 0
    // into 0xC0 and clears ports 9 and 10 of byte 1, which leaves 0x3F. A range past port 16 or
    // starting at 0 returns -2.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(full, 2, 3, 10), 0);
    EXPECT_EQ(static_cast<unsigned char>(full[0]), 0xC0);
    EXPECT_EQ(static_cast<unsigned char>(full[1]), 0x3F);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(full, 2, 10, 17), -2);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(full, 2, 0, 4), -2);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(nullptr, 2, 1, 4), -1);
    EXPECT_EQ(static_cast<unsigned char>(full[1]), 0x3F);
    EXPECT_EQ(full[2], 0x55);
}

TEST(PortMask, ClearsRangesOfAMask) {
    std::string mask = CPortMaskUtil::createFullMask(16);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(mask, 3, 10), 0);
    EXPECT_EQ(mask, bytes({0xC0, 0x3F}));
    // A range of a single port works: clearing port 16 turns 0x3F into 0x3E.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(mask, 16, 16), 0);
    EXPECT_EQ(mask, bytes({0xC0, 0x3E}));
    // The string form answers -3 where the buffer form answers -2 for a bad range, and -2 for an
    // empty mask.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(mask, 1, 17), -3);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(mask, 0, 1), -3);
    EXPECT_EQ(mask, bytes({0xC0, 0x3E}));
    std::string empty;
    EXPECT_EQ(CPortMaskUtil::bitwiseBitClear(empty, 1, 1), -2);
}

TEST(PortMask, CopiesBitRuns) {
    // Source ports 3 to 7 set (0x3E); copied to ports 10 to 14 of an empty mask.
    const std::string src = bytes({0x3E});
    std::string dst = CPortMaskUtil::createEmptyMaskIfNo(16);
    // Form (dst, dstPort, src, srcPort, count) returns the count copied. Source ports 3 to 7 land
    // on ports 10 to 14, which gives byte 1 the value 0x7C.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(dst, 10, src, 3, 5), 5);
    EXPECT_EQ(dst, bytes({0x00, 0x7C}));
    // Source port 8 is clear, so destination port 12 is cleared: 0x7C becomes 0x6C.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(dst, 12, src, 8, 1), 1) << "a clear bit is copied as clear";
    EXPECT_EQ(dst, bytes({0x00, 0x6C}));
    // Source ports 1 to 8 land on ports 9 to 16, so byte 1 becomes a copy of 0x3E.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(dst, 9, src, 1, 8), 8) << "a run up to the last bit of both";
    EXPECT_EQ(dst, bytes({0x00, 0x3E}));

    std::string same = bytes({0xF0, 0x00});
    // Ports 1 to 4 move up by 2 while ports 1 and 2 stay, giving 0xFC. Ports 7 and 8 come out
    // clear from the original ports 5 and 6, so the source run acts as read before any write.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(same, 3, same, 1, 8), 8) << "overlapping copy within one mask";
    EXPECT_EQ(same, bytes({0xFC, 0x00}));

    char raw[2] = {0, 0};
    const char rawSrc[1] = {static_cast<char>(0x81)};
    // Buffer form (dst, dstLen, dstPort, src, srcLen, srcPort, count): 0x81 has ports 1 and 8 set,
    // which land on ports 5 and 12.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(raw, 2, 5, rawSrc, 1, 1, 8), 8);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x08) << "port 5";
    EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x10) << "port 12";
}

TEST(PortMask, CopyRefusals) {
    const std::string src = bytes({0xFF});
    const std::string before = bytes({0x00, 0x00});
    struct Case {
        int d, s, count;
        int result;
    };
    // Destination port 0 returns -3 and source port 0 returns -4. A run past the source's 8 ports
    // returns -9 (2+8-1 = 9), and a run past the destination's 16 ports returns -10 (10+8-1 = 17).
    const Case masks[] = {{0, 1, 1, -3}, {1, 0, 1, -4}, {1, 2, 8, -9}, {10, 1, 8, -10}};
    for (const Case& c : masks) {
        std::string dst = before;
        EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(dst, c.d, src, c.s, c.count), c.result);
        EXPECT_EQ(dst, before);
    }
    std::string empty, dst = before;
    // An empty destination returns -5 and an empty source returns -6.
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(empty, 1, src, 1, 1), -5);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(dst, 1, empty, 1, 1), -6);

    char raw[2] = {0, 0};
    const char rawSrc[1] = {static_cast<char>(0xFF)};
    // The buffer form answers overruns of the source and of the destination with -5 and -6, and a
    // null destination or source with -1 and -2.
    const Case buffers[] = {{0, 1, 1, -3}, {1, 0, 1, -4}, {1, 2, 8, -5}, {10, 1, 8, -6}};
    for (const Case& c : buffers)
        EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(raw, 2, c.d, rawSrc, 1, c.s, c.count), c.result);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(nullptr, 2, 1, rawSrc, 1, 1, 1), -1);
    EXPECT_EQ(CPortMaskUtil::bitwiseBitCopy(raw, 2, 1, nullptr, 1, 1, 1), -2);
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 0);
}
