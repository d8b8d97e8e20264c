/*
 * Parses range texts such as "1-3,7" into a number list and a port mask, and checks numbers
 * against bounds. parseRange turns commas into blanks and reads each word as one number or a
 * dash-separated pair. Each number is checked by isValidNumber before it is listed and set in the
 * mask. CRangeInterfaceNumber instead checks a number against the block of onusPerPort numbers
 * that a port owns.
 */
#include "hxRangeNumber.h"

#include "hxPortMask.h"
#include "hxVxUtil.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

// Only plain decimal digits pass, at most ten, so "+5" or "" fail; ten digits can still pass
// UINT_MAX, so the value is checked after stoull.
bool toNumber(const std::string& word, unsigned int& value) {
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(word);
    if (v > UINT_MAX)
        return false;
    value = static_cast<unsigned int>(v);
    return true;
}

}  // namespace

bool CRangeNumber::getSlot(std::string text, unsigned int& slot) {
    return CVxUtil::getSlot(text, slot);
}

bool CRangeNumber::getInterface(std::string text, unsigned int& interface) {
    return CVxUtil::getInterface(text, interface);
}

bool CRangeNumber::isValidInterface(unsigned int port, unsigned int onu) {
    // Ports 1 to 16 take ONU 1..128 and ports 17 to 32 take 1..256: port 20 with ONU 200 is valid,
    // port 5 with ONU 200 is not.
    if (port >= 1 && port <= 16)
        return onu >= 1 && onu <= 128;
    if (port >= 17 && port <= 32)
        return onu >= 1 && onu <= 256;
    return false;
}

bool CRangeIntegerNumber::isValidNumber(unsigned int number) {
    if (!checkBounds)
        return true;
    const long long n = number;
    return n >= lowerBound && n <= upperBound;
}

bool CRangeIntegerNumber::parseRange(std::string text) {
    numbers.clear();
    // Number n is mask bit n + 1, so the upper bound itself needs upperBound + 1 bits.
    mask = CPortMaskUtil::createEmptyMaskIfNo(static_cast<unsigned int>(std::max(0LL, upperBound + 1LL)));
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t dash = word.find('-');
        if (dash != word.rfind('-'))
            return false;
        unsigned int first, last;
        // Without a dash, substr(0, npos) is the whole word; a leading dash leaves an empty first
        // part, which fails.
        if (!toNumber(word.substr(0, dash), first))
            return false;
        last = first;
        if (dash != std::string::npos) {
            const std::string upper = word.substr(dash + 1);
            if (upper.empty())
                return true;
            if (!toNumber(upper, last))
                return false;
            if (last < first)
                return true;
        }
        // The counter is 64 bits wide, so a range ending at UINT_MAX cannot wrap into an endless
        // loop.
        for (unsigned long long n = first; n <= last; ++n) {
            if (!isValidNumber(static_cast<unsigned int>(n)))
                return false;
            numbers.push_back(static_cast<unsigned int>(n));
            // Numbers past the mask stay in the list only; the mask refuses them untouched.
            CPortMaskUtil::bitwiseBitSet(mask, static_cast<unsigned int>(n + 1), true);
        }
    }
    return true;
}

bool CRangeInterfaceNumber::isValidNumber(unsigned int) {
    return true;
}

bool CRangeInterfaceNumber::isValidNumber(unsigned int number, unsigned int port) {
    if (!checkBounds)
        return true;
    if (port == 0)
        return false;
    const unsigned long long n = number;
    // Port p owns (p-1)*onusPerPort+1 through p*onusPerPort, so with 128 per port, port 2 owns 129
    // to 256.
    return n >= (port - 1ull) * onusPerPort + 1 && n <= static_cast<unsigned long long>(port) * onusPerPort;
}
