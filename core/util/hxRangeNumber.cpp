/*
 * Parses text such as "1-3,5" into a list of numbers and a matching bit mask. readRange does the
 * shared work: splitting on commas and spaces, allowing one "-" per word, and expanding ranges.
 * Each class supplies how a word becomes bounds and how a number is accepted. CRangeIntegerNumber
 * reads plain integers within optional bounds. CRangeInterfaceNumber also reads port and port/ONU
 * words and maps them to a running number, onusPerPort per port. getPort takes the accepted port
 * prefixes from a board check.
 */
#include "hxRangeNumber.h"

#include "hxBoard.h"
#include "hxPortMask.h"
#include "hxVxUtil.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <utility>

namespace {

bool toNumber(const std::string& word, unsigned int& value) {
    // At most ten decimal digits keeps stoull in range, and the UINT_MAX check then refuses values
    // such as 4294967296. Empty words and words with signs are refused.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(word);
    if (v > UINT_MAX)
        return false;
    value = static_cast<unsigned int>(v);
    return true;
}

// The reading both kinds of range share. bounds(word, first, last) gives the first and last
// number of one side of a "-"; add(n) takes one number, false refusing it and ending the
// reading. A range whose end is missing or below its start ends the reading with true.
template <class Bounds, class Add>
bool readRange(CRangeNumber& range, std::string text, Bounds bounds, Add add) {
    // The list and the mask are both reset, so numbers from an earlier call never survive. A false
    // return keeps the numbers read before the failing word.
    range.numbers.clear();
    // Integer n is mask bit n + 1, so the upper bound itself needs upperBound + 1 bits.
    const long long bits = std::max(0LL, range.upperBound + 1LL);
    range.mask = CPortMaskUtil::createEmptyMaskIfNo(static_cast<unsigned int>(bits));
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t dash = word.find('-');
        // find and rfind differ only when the word holds two or more dashes, such as "1-2-3".
        if (dash != word.rfind('-'))
            return false;
        unsigned long long first, last, ignored;
        // Without a dash, the word alone fills first and last. With one, only first is taken from
        // the lower side, so a port word on each side runs from the start of the lower port's
        // block to the end of the upper's.
        if (!bounds(word.substr(0, dash), first, dash == std::string::npos ? last : ignored))
            return false;
        if (dash != std::string::npos) {
            const std::string upper = word.substr(dash + 1);
            if (upper.empty())
                return true;
            unsigned long long upperFirst;
            if (!bounds(upper, upperFirst, last))
                return false;
            if (last < first)
                return true;
        }
        if (last > UINT_MAX)
            return false;
        // The loop counter is 64-bit, so a last of UINT_MAX ends the loop instead of wrapping.
        for (unsigned long long n = first; n <= last; ++n)
            if (!add(n))
                return false;
    }
    return true;
}

}  // namespace

bool CRangeNumber::getSlot(std::string text, unsigned int& slot) {
    return CVxUtil::getSlot(text, slot);
}

bool CRangeNumber::getPort(std::string text, unsigned int& port) {
    const std::string prefix = text.substr(0, text.find('/'));
    unsigned int offset = 0;
    // When the board check passes, "gp" ports keep their number and "xgs" ports are shifted up by
    // 16, so a value of 2 read from an "xgs" word becomes port 18. Otherwise only a "0" prefix is
    // accepted.
    if (isActive(15)) {
        if (prefix == "xgs")
            offset = 16;
        else if (prefix != "gp")
            return false;
    } else if (prefix != "0") {
        return false;
    }
    unsigned int value;
    if (!CVxUtil::getPort(text, value))
        return false;
    port = value + offset;
    return true;
}

bool CRangeNumber::getInterface(std::string text, unsigned int& interface) {
    return CVxUtil::getInterface(text, interface);
}

bool CRangeNumber::isValidInterface(unsigned int port, unsigned int onu) {
    // Ports 1 to 16 hold up to 128 ONUs and ports 17 to 32 up to 256; every other port is refused.
    if (port >= 1 && port <= 16)
        return onu >= 1 && onu <= 128;
    if (port >= 17 && port <= 32)
        return onu >= 1 && onu <= 256;
    return false;
}

bool CRangeIntegerNumber::isValidNumber(unsigned int number) {
    // With checkBounds off, every number is accepted, including numbers past the mask.
    if (!checkBounds)
        return true;
    const long long n = number;
    return n >= lowerBound && n <= upperBound;
}

bool CRangeIntegerNumber::parseRange(std::string text) {
    return readRange(
        *this, std::move(text),
        [](const std::string& word, unsigned long long& first, unsigned long long& last) {
            unsigned int n;
            if (!toNumber(word, n))
                return false;
            first = last = n;
            return true;
        },
        [this](unsigned long long n) {
            if (!isValidNumber(static_cast<unsigned int>(n)))
                return false;
            numbers.push_back(static_cast<unsigned int>(n));
            // Numbers past the mask stay in the list only; the mask refuses them untouched.
            CPortMaskUtil::bitwiseBitSet(mask, static_cast<unsigned int>(n + 1), true);
            return true;
        });
}

namespace {

// First and last ONU number of one interface word; false for a word of no form.
bool interfaceBounds(CRangeInterfaceNumber& range, const std::string& word, unsigned long long& first,
                     unsigned long long& last) {
    const int slashes = CVxUtil::slashCount(word);
    // The slash count picks the form: no slash is a plain running number, one slash is every ONU
    // of a port, and two slashes are one ONU of a port. With onusPerPort 128, port 2 alone gives
    // 129 to 256, and ONU 5 of port 2 gives 133.
    if (slashes == 0) {
        unsigned int n;
        if (!toNumber(word, n) || !range.isValidNumber(n))
            return false;
        first = last = n;
        return true;
    }
    unsigned int port;
    if (!CRangeNumber::getPort(word, port) || port == 0)
        return false;
    const unsigned long long base = (port - 1ull) * range.onusPerPort;
    if (slashes == 1) {
        first = base + 1;
        last = base + range.onusPerPort;
        return true;
    }
    unsigned int onu;
    if (slashes != 2 || !CRangeNumber::getInterface(word, onu))
        return false;
    first = last = base + onu;
    // Only the single-ONU form is checked against its port's block, so with bounds checked an ONU
    // above onusPerPort is refused.
    return first <= UINT_MAX && range.isValidNumber(static_cast<unsigned int>(first), port);
}

}  // namespace

bool CRangeInterfaceNumber::parseRange(std::string text) {
    return readRange(
        *this, std::move(text),
        [this](const std::string& word, unsigned long long& first, unsigned long long& last) {
            return interfaceBounds(*this, word, first, last);
        },
        [this](unsigned long long n) {
            numbers.push_back(static_cast<unsigned int>(n));
            // Unlike integer ranges, the running number is itself the bit, because it starts at 1.
            // Number 0 and numbers past the mask set no bit but stay in the list.
            CPortMaskUtil::bitwiseBitSet(mask, static_cast<unsigned int>(n), true);
            return true;
        });
}

// Plain running numbers are accepted without any bounds check.
bool CRangeInterfaceNumber::isValidNumber(unsigned int) {
    return true;
}

bool CRangeInterfaceNumber::isValidNumber(unsigned int number, unsigned int port) {
    if (!checkBounds)
        return true;
    if (port == 0)
        return false;
    const unsigned long long n = number;
    // The number must fall in its port's block: with 128 per port, port 3 allows 257 to 384.
    return n >= (port - 1ull) * onusPerPort + 1 && n <= static_cast<unsigned long long>(port) * onusPerPort;
}
