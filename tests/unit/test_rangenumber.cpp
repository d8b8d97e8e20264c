#include "hxPortMask.h"
#include "hxRangeNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

CRangeIntegerNumber bounded(int lower, int upper) {
    CRangeIntegerNumber range;
    range.lowerBound = lower;
    range.upperBound = upper;
    range.checkBounds = true;
    return range;
}

std::vector<unsigned int> maskNumbers(const std::string& mask) {
    std::vector<unsigned int> numbers;
    for (unsigned int bit = 1; bit <= 8 * mask.size(); ++bit)
        if (CPortMaskUtil::bitwiseBitGet(mask, static_cast<int>(bit)))
            numbers.push_back(bit - 1);
    return numbers;
}

// A parseRange that reads nothing, for the ONU checks on their own.
class InterfaceRange : public CRangeInterfaceNumber {
public:
    bool parseRange(std::string) override { return false; }
};

}  // namespace

TEST(RangeNumber, IntegerRangesFillListAndMask) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<unsigned int> numbers;
    };
    const Case cases[] = {
        {"1-3,5 7", true, {1, 2, 3, 5, 7}},
        {"16", true, {16}},
        {"", true, {}},
        {"2,4-", true, {2}},        // a range without its end stops the reading
        {"2,5-3,7", true, {2}},     // as does one whose end lies below its start
        {"0", false, {}},           // below the lower bound
        {"15-17", false, {15, 16}}, // the first refused number ends it
        {"1-2-3", false, {}},
        {"-3", false, {}},
        {"abc", false, {}},
        {"4,x", false, {4}},
        {"4294967296", false, {}},
    };
    for (const Case& c : cases) {
        CRangeIntegerNumber range = bounded(1, 16);
        EXPECT_EQ(range.parseRange(c.text), c.ok) << c.text;
        EXPECT_EQ(range.numbers, c.numbers) << c.text;
        EXPECT_EQ(range.mask.size(), 3u) << "numbers 0 to 16 are bits 1 to 17";
        if (c.ok) {
            EXPECT_EQ(maskNumbers(range.mask), c.numbers) << c.text;
        }
    }
}

TEST(RangeNumber, ParsingAgainStartsAfresh) {
    CRangeIntegerNumber range = bounded(0, 7);
    ASSERT_TRUE(range.parseRange("0-6"));
    ASSERT_TRUE(range.parseRange("3"));
    EXPECT_EQ(range.numbers, std::vector<unsigned int>{3});
    EXPECT_EQ(range.mask, std::string(1, '\x10')) << "number 3 is mask bit 4";
    // Number 7 is mask bit 8, the last one of the single byte.
    ASSERT_TRUE(range.parseRange("7"));
    EXPECT_EQ(range.mask, std::string(1, '\x01'));
}

TEST(RangeNumber, WithoutBoundsEveryNumberIsTakenButTheMaskStaysItsSize) {
    CRangeIntegerNumber range;
    range.upperBound = 8;
    ASSERT_TRUE(range.parseRange("0 100 4294967295"));
    EXPECT_EQ(range.numbers, (std::vector<unsigned int>{0, 100, 4294967295u}));
    EXPECT_EQ(range.mask, std::string("\x80\x00", 2));

    CRangeIntegerNumber negative;
    negative.upperBound = -5;
    ASSERT_TRUE(negative.parseRange("1"));
    EXPECT_TRUE(negative.mask.empty());
}

TEST(RangeNumber, BoundsAreSigned) {
    CRangeIntegerNumber range = bounded(-10, 10);
    EXPECT_TRUE(range.isValidNumber(0));
    EXPECT_TRUE(range.isValidNumber(10));
    EXPECT_FALSE(range.isValidNumber(11));
    EXPECT_FALSE(range.isValidNumber(4294967295u)) << "not read as -1";
}

TEST(RangeNumber, InterfacesAndOnus) {
    const struct {
        unsigned int port, onu;
        bool valid;
    } cases[] = {
        {1, 1, true},   {16, 128, true}, {16, 129, false}, {17, 256, true}, {32, 1, true},
        {32, 257, false}, {33, 1, false}, {0, 1, false},   {1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRangeNumber::isValidInterface(c.port, c.onu), c.valid) << c.port << "/" << c.onu;

    unsigned int value = 0;
    EXPECT_TRUE(CRangeNumber::getSlot("3/7", value));
    EXPECT_EQ(value, 3u);
    EXPECT_TRUE(CRangeNumber::getInterface("0/7/65", value));
    EXPECT_EQ(value, 65u);
    EXPECT_FALSE(CRangeNumber::getInterface("0/7", value));
}

TEST(RangeNumber, OnuNumbersBelongToTheirPort) {
    InterfaceRange range;
    range.onusPerPort = 128;
    EXPECT_TRUE(range.isValidNumber(5000u));
    EXPECT_TRUE(range.isValidNumber(5000u, 1)) << "no bound checking";
    range.checkBounds = true;
    const struct {
        unsigned int number, port;
        bool valid;
    } cases[] = {
        {1, 1, true}, {128, 1, true}, {129, 1, false}, {129, 2, true}, {256, 2, true}, {128, 2, false}, {1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range.isValidNumber(c.number, c.port), c.valid) << c.number << " on port " << c.port;
    EXPECT_TRUE(range.isValidNumber(5000u)) << "the one-argument form never checks";
}

TEST(RangeNumber, InterfaceRangesFillListAndMask) {
    // The port prefix the board takes: "0", or "gp" on boards with the cPON feature.
    unsigned int port = 0;
    const std::string p = CRangeNumber::getPort("0/1", port) ? "0" : "gp";
    struct Case {
        std::string text;
        bool ok;
        std::vector<unsigned int> numbers;
    };
    const Case cases[] = {
        {"3,1-2", true, {3, 1, 2}},
        {p + "/2", true, {5, 6, 7, 8}},  // all ONUs of port 2
        {p + "/1/3-" + p + "/2/1", true, {3, 4, 5}},
        {p + "/1/2," + p + "/3/4 " + p + "/1-2", true, {2, 12, 1, 2}},  // forms mix in one range
        {"7," + p + "/2-" + p + "/1,9", true, {7}},                // end below start stops the reading
        {"7," + p + "/1/3-,9", true, {7}},                         // as does a missing end
        {"30", true, {30}},                                        // past the mask: in the list only
        {"4294967295", true, {4294967295u}},
        {"1,x-", false, {1}},  // the start is read before a missing end counts
        {"1," + p + "/1/5", false, {1}},  // ONU 5 of a port with 4
        {p + "/2/1-" + p + "/1/9", false, {}},
        {p + "/0", false, {}},
        {p + "/1/2/3", false, {}},
        {"1-2-3", false, {}},
        {"-3", false, {}},
        {p + "/4294967295", false, {}},  // its ONU numbers do not fit 32 bits
    };
    for (const Case& c : cases) {
        CRangeInterfaceNumber range;
        range.upperBound = 16;
        range.onusPerPort = 4;
        range.checkBounds = true;
        range.numbers = {99};
        EXPECT_EQ(range.parseRange(c.text), c.ok) << c.text;
        EXPECT_EQ(range.numbers, c.numbers) << c.text;
        ASSERT_EQ(range.mask.size(), 3u) << c.text;
        // Number n is mask bit n, unlike integer ranges.
        std::vector<unsigned int> bits;
        for (unsigned int bit = 1; bit <= 24; ++bit)
            if (CPortMaskUtil::bitwiseBitGet(range.mask, static_cast<int>(bit)))
                bits.push_back(bit);
        std::vector<unsigned int> inMask;
        for (unsigned int n : c.numbers)
            if (n >= 1 && n <= 24)
                inMask.push_back(n);
        std::sort(inMask.begin(), inMask.end());
        inMask.erase(std::unique(inMask.begin(), inMask.end()), inMask.end());
        EXPECT_EQ(bits, inMask) << c.text;
    }
}
