/*
 * Converts between the raw values the daemons hold and the text forms of YANG leaves: MAC, IPv4
 * and IPv6 addresses with prefixes, Base64 bitmaps, ONU serial numbers, time zone offsets and
 * small integer helpers. The public functions are thin wrappers over helpers in the anonymous
 * namespace. Parsers check the text and then store, formatters fill fixed-size buffers with
 * snprintf, and one bit-string transform serves both bitmap codecs. No function keeps state
 * between calls, so they can be called in any order.
 */
#include "hxYang.h"

#include "hxBase64.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

namespace yang {

namespace {

// Returns the digit's value 0 to 15, or -1 for a non-hex character; callers use -1 to stop reading
// a field.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A prefix length written as plain decimal digits, at most max.
bool parsePrefix(const std::string& s, unsigned int max, unsigned int& prefix) {
    // The three-digit cap keeps stoul from overflowing. allDigits also rejects the signs and
    // spaces that stoul would accept. "024" is read as 24.
    if (!allDigits(s) || s.size() > 3)
        return false;
    const unsigned long v = std::stoul(s);
    if (v > max)
        return false;
    prefix = static_cast<unsigned int>(v);
    return true;
}

// A dotted IPv4 literal as a whole; a NUL inside the string would hide trailing characters.
bool parseIpv4(const std::string& text, unsigned int& address) {
    if (text.find('\0') != std::string::npos)
        return false;
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    address = ntohl(a.s_addr);
    return true;
}

bool parseIpv6(const std::string& text, unsigned char* address) {
    if (text.find('\0') != std::string::npos)
        return false;
    in6_addr a{};
    if (inet_pton(AF_INET6, text.c_str(), &a) != 1)
        return false;
    std::memcpy(address, a.s6_addr, 16);
    return true;
}

// Six fields of one or two hexadecimal digits joined by sep and nothing after them. Each
// field is stored as soon as it is read.
int parseMac(const std::string& text, char sep, unsigned char* mac) {
    if (!mac)
        return -1;
    std::size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        int value = 0, digits = 0;
        // At most two digits per field. A third digit, as in "123:...", is left unread and fails
        // the separator check below.
        while (digits < 2 && pos < text.size() && hexDigit(text[pos]) >= 0) {
            value = value * 16 + hexDigit(text[pos]);
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return -1;
        // The byte is stored before the separator is checked. A failure at field 3 leaves fields 0
        // to 2 written.
        mac[i] = static_cast<unsigned char>(value);
        if (i < 5) {
            if (pos >= text.size() || text[pos] != sep)
                return -1;
            ++pos;
        }
    }
    // Trailing characters after the sixth field make the whole text fail.
    return pos == text.size() ? 0 : -1;
}

void macToText(const unsigned char* mac, char sep, std::string& out) {
    // Six pairs, five separators and the NUL need 18 bytes.
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02X%c%02X%c%02X%c%02X%c%02X%c%02X", mac[0], sep, mac[1], sep, mac[2], sep,
                  mac[3], sep, mac[4], sep, mac[5]);
    out = buf;
}

// Splits "address/prefix" at the first "/" and reads the prefix; the address part is the
// caller's to read. Without a slash the prefix is 0, or the text is refused if one is required.
bool splitPrefix(const std::string& text, bool prefixRequired, unsigned int max, std::string& address,
                 unsigned int& prefix) {
    const std::size_t slash = text.find('/');
    address = text.substr(0, slash);
    if (slash == std::string::npos) {
        prefix = 0;
        return !prefixRequired;
    }
    return parsePrefix(text.substr(slash + 1), max, prefix);
}

// The IPv4 readers' common part: the outputs are written only when the whole text is good.
template <class Address>
int readIpv4(const std::string& text, Address& address) {
    // Shared by the unsigned int and unsigned long readers. The template widens the 32-bit value
    // into either type.
    unsigned int a;
    if (!parseIpv4(text, a))
        return -1;
    address = a;
    return 0;
}

int readIpv4WithPrefix(const std::string& text, bool prefixRequired, unsigned long& address, unsigned int& prefix) {
    std::string left;
    unsigned int a, p;
    // Both the prefix and the address are checked before either output is touched.
    if (!splitPrefix(text, prefixRequired, 32, left, p) || !parseIpv4(left, a))
        return -1;
    address = a;
    prefix = p;
    return 0;
}

// address (16 bytes) and prefix are written only when the whole text is good.
bool readIpv6WithPrefix(const std::string& text, bool prefixRequired, unsigned char* address, unsigned int& prefix) {
    std::string left;
    unsigned int p;
    if (!splitPrefix(text, prefixRequired, 128, left, p) || !parseIpv6(left, address))
        return false;
    prefix = p;
    return true;
}

// Mirrors the bits within one byte, so 0x01 becomes 0x80 and 0x06 becomes 0x60.
unsigned char reverseBits(unsigned char b) {
    unsigned char r = 0;
    for (int j = 0; j < 8; ++j)
        if (b & (1u << j))
            r = static_cast<unsigned char>(r | (0x80u >> j));
    return r;
}

// The whole bitmap as one bit string turned end for end.
std::vector<unsigned char> transformed(const unsigned char* bytes, int n, bool reverse) {
    // Without reverse, this is a plain copy, so the caller's bitmap is never modified.
    std::vector<unsigned char> out(bytes, bytes + n);
    if (reverse)
        for (int i = 0; i < n; ++i)
            out[i] = reverseBits(bytes[n - 1 - i]);
    return out;
}

// Two characters read as a hexadecimal number as far as they are digits (none gives 0).
char pairToChar(const char* two) {
    int value = 0;
    // "4E" gives 0x4E. "4?" gives 4, because reading stops at the first non-digit. A non-digit
    // first character gives 0.
    for (int i = 0; i < 2 && hexDigit(two[i]) >= 0; ++i)
        value = value * 16 + hexDigit(two[i]);
    return static_cast<char>(value);
}

// atoi of one word, refusing values that do not fit an int.
bool wordToInt(const std::string& word, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    // Only one leading sign is taken. Reading then stops at the first non-digit, so "5x" gives 5
    // and an empty word gives 0.
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    long long v = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        v = v * 10 + (word[i] - '0');
        // The check runs after each digit, so v never exceeds INT_MAX * 10 + 9 and cannot overflow
        // long long.
        if (v > INT_MAX)
            return false;
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

void datetime_structToStringRfc3339(long seconds, std::string& out) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r fails for times it cannot represent. out is then left as it was.
    if (!gmtime_r(&t, &tm))
        return;
    char buf[64];
    // %T is %H:%M:%S. A return of 0 means the text did not fit, and out is again left alone.
    if (std::strftime(buf, sizeof buf, "%Y-%m-%dT%TZ", &tm) == 0)
        return;
    out = buf;
}

void mac_arrayToString(const unsigned char* mac, std::string& out) {
    // A null mac leaves out unchanged. The IEEE variant below returns -1 instead.
    if (mac)
        macToText(mac, ':', out);
}

int mac_stringToArray(std::string text, unsigned char* mac) {
    return parseMac(text, ':', mac);
}

int mac_arrayToStringIeeeType(const unsigned char* mac, std::string& out) {
    if (!mac)
        return -1;
    macToText(mac, '-', out);
    return 0;
}

int mac_stringToArrayIeeeType(std::string text, unsigned char* mac) {
    return parseMac(text, '-', mac);
}

int mac_isZero(const unsigned char* mac) {
    if (!mac)
        return 1;
    // A null pointer also counts as zero.
    return std::all_of(mac, mac + 6, [](unsigned char b) { return b == 0; }) ? 1 : 0;
}

void ipv4_unsignedToString(unsigned int address, std::string& out) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    out = buf;
}

void ipv4_longToString(unsigned long address, std::string& out) {
    // Only the low 32 bits of a wider unsigned long are printed.
    ipv4_unsignedToString(static_cast<unsigned int>(address & 0xFFFFFFFFUL), out);
}

int ipv4_stringToUnsigned(std::string text, unsigned int& address) {
    return readIpv4(text, address);
}

int ipv4_stringToLong(std::string text, unsigned long& address) {
    return readIpv4(text, address);
}

int ipv4_stringToLongAndMask(std::string text, unsigned long& address, unsigned int& prefix) {
    return readIpv4WithPrefix(text, true, address, prefix);
}

int ipv4_stringWithPrefixToLongAndPrefix(std::string text, unsigned long& address, unsigned int& prefix) {
    return readIpv4WithPrefix(text, false, address, prefix);
}

void ipv4_longPrefixMaskToString(unsigned int prefix, std::string& out, unsigned int& mask) {
    // Prefix 0 needs its own case, because shifting a 32-bit value by 32 is undefined in C++.
    if (prefix == 0)
        mask = 0;
    else if (prefix >= 32)
        mask = 0xFFFFFFFFu;
    else
        mask = 0xFFFFFFFFu << (32 - prefix);
    ipv4_unsignedToString(mask, out);
}

void ipv4_longMaskToPrefix(unsigned int mask, unsigned int& prefix) {
    // 0xFFFFFF00 has 8 trailing zeros, which gives 24. __builtin_ctz is undefined for 0, hence the
    // zero check. A non-contiguous mask is read by its lowest set bit only.
    prefix = mask == 0 ? 0 : 32 - static_cast<unsigned int>(__builtin_ctz(mask));
}

void ipv4_longToStringWithPrefix(unsigned long address, unsigned int mask, std::string& out) {
    unsigned int prefix;
    ipv4_longMaskToPrefix(mask, prefix);
    ipv4_longToString(address, out);
    out += "/" + std::to_string(prefix);
}

void ipv6_array16ToString(const unsigned char* address, std::string& out) {
    if (!address)
        return;
    // Eight groups of four digits and seven colons are 39 characters, plus the NUL.
    char buf[40];
    char* p = buf;
    for (int g = 0; g < 8; ++g)
        p += std::snprintf(p, buf + sizeof buf - p, g ? ":%02X%02X" : "%02X%02X", address[2 * g], address[2 * g + 1]);
    out = buf;
}

int ipv6_stringToArray8(std::string text, unsigned char* address) {
    if (!address || !parseIpv6(text, address))
        return -1;
    return 0;
}

int ipv6_stringToArray16(std::string text, unsigned char* address) {
    if (!address)
        return -1;
    // An empty text stands for the all-zero address instead of failing as in ipv6_stringToArray8.
    if (text.empty()) {
        std::memset(address, 0, 16);
        return 0;
    }
    return parseIpv6(text, address) ? 0 : -1;
}

int ipv6OffsetToMask(unsigned int prefix, unsigned char* mask) {
    if (!mask || prefix > 128)
        return 0;
    for (unsigned int i = 0; i < 16; ++i) {
        // Bits of the prefix that fall in byte i, from 0 to 8. Prefix 20 gives 8, 8, 4 and then 0.
        const unsigned int bits = prefix > 8 * i ? std::min(prefix - 8 * i, 8u) : 0;
        // The low byte of 0xFF00 >> bits has the top `bits` bits set: 4 gives 0xF0, 8 gives 0xFF
        // and 0 gives 0x00.
        mask[i] = static_cast<unsigned char>(0xFF00u >> bits);
    }
    return 1;
}

int ipv6MaskToOffset(const unsigned char* mask) {
    if (!mask)
        return 0;
    int count = 0;
    for (int i = 0; i < 16; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            // Counting stops at the first zero bit, so a mask of FF FF F0 00... gives 20, and any
            // ones after a gap are ignored.
            if (!(mask[i] & (1u << bit)))
                return count;
            ++count;
        }
    }
    return count;
}

int ipv6_isZero(const unsigned char* address) {
    if (!address)
        return 1;
    return std::all_of(address, address + 16, [](unsigned char b) { return b == 0; }) ? 1 : 0;
}

void ipv6_longToStringWithPrefix(const unsigned char* address, const unsigned char* mask, std::string& out) {
    if (!address || !mask)
        return;
    ipv6_array16ToString(address, out);
    out += "/" + std::to_string(ipv6MaskToOffset(mask));
}

int ipv6_StringWithPrefixToArray8AndArray8Mask(std::string text, unsigned char* address, unsigned char* mask) {
    if (!address || !mask)
        return -1;
    unsigned int prefix;
    // A missing prefix is accepted here as 0, which gives an all-zero mask.
    if (!readIpv6WithPrefix(text, false, address, prefix))
        return -1;
    // The prefix is at most 128 at this point, so this conversion succeeds once the pointers are
    // non-null.
    return ipv6OffsetToMask(prefix, mask) ? 0 : -1;
}

int ipv6_StringToArray8AndNumberMask(std::string text, unsigned char* address, unsigned int& prefix) {
    if (!address)
        return -1;
    return readIpv6WithPrefix(text, true, address, prefix) ? 0 : -1;
}

void vlan_bitmaskToBase64(const unsigned char* bitmap, int n, char* out, bool reverse) {
    if (!out)
        return;
    // A missing or empty bitmap gives an empty string instead of calling the encoder.
    if (!bitmap || n <= 0) {
        out[0] = '\0';
        return;
    }
    const std::vector<unsigned char> bytes = transformed(bitmap, n, reverse);
    encode(reinterpret_cast<const char*>(bytes.data()), n, out);
}

int vlan_base64ToBitmask(const char* text, int n, unsigned char* bitmap, int& decodedLength, bool reverse) {
    if (!text || !bitmap || n < 0)
        return -1;
    // Room for whatever the text decodes to, so that an oversized text is measured, not written
    // past the bitmap.
    const std::size_t len = std::strlen(text);
    // Three bytes per four characters, plus slack, so any decode fits. The size is never less than
    // n, so transformed can read n bytes below.
    std::vector<char> scratch(std::max<std::size_t>(n, 3 * (len / 4) + 2) + 1, 0);
    int count = 0;
    decode(text, scratch.data(), &count);
    // An oversized text is refused before bitmap is written.
    if (count > n)
        return -1;
    // Bytes past the decoded ones are zeroed, so a short text fills the bitmap's tail with zeros.
    std::fill(scratch.begin() + count, scratch.end(), 0);
    const std::vector<unsigned char> bytes =
        transformed(reinterpret_cast<const unsigned char*>(scratch.data()), n, reverse);
    std::copy(bytes.begin(), bytes.end(), bitmap);
    decodedLength = count;
    return 0;
}

void terminationPoint_bitmaskToBase64(const unsigned char* bitmap, int n, char* out) {
    // Termination-point bitmaps always use the reversed bit order.
    vlan_bitmaskToBase64(bitmap, n, out, true);
}

int terminationPoint_base64ToBitmask(const char* text, int n, unsigned char* bitmap, int& decodedLength) {
    return vlan_base64ToBitmask(text, n, bitmap, decodedLength, true);
}

void onuSerialNumber_16byteTo12byteAsciiHex(const char* nibbles, std::string& out) {
    out.clear();
    if (!nibbles)
        return;
    char hex[16];
    for (int i = 0; i < 16; ++i) {
        const unsigned char v = static_cast<unsigned char>(nibbles[i]);
        // A value above 15 becomes '?'. In the vendor half, pairToChar stops at it.
        hex[i] = v < 16 ? "0123456789ABCDEF"[v] : '?';
    }
    for (int i = 0; i < 8; i += 2)
        out += pairToChar(hex + i);
    out.append(hex + 8, 8);
}

void onuSerialNumber_16AsciiByteTo12byteAsciiHex(const char* text, std::string& out) {
    out.clear();
    if (!text)
        return;
    // Reading stops at 17, so any text longer than 16 falls to neither branch and out stays empty.
    const std::size_t len = strnlen(text, 17);
    if (len == 12) {
        out.assign(text, 12);
    } else if (len == 16) {
        for (int i = 0; i < 8; i += 2)
            out += pairToChar(text + i);
        out.append(text + 8, 8);
    }
}

void onuSerialNumber_12byteAsciiHexTo16AsciiByte(std::string text, char* out) {
    if (!out)
        return;
    std::string serial;
    if (text.size() == 12) {
        // Two digits per vendor character, so that the result is always 16 characters.
        char buf[3];
        for (int i = 0; i < 4; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(text[i]));
            serial += buf;
        }
        // The eight hex digits are also upper-cased by the loop below. A text of any other length
        // gives an empty string in out.
        serial += text.substr(4);
        for (char& c : serial)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (text.size() == 16) {
        serial = text;
    }
    const std::size_t n = std::min<std::size_t>(serial.size(), 16);
    std::memcpy(out, serial.data(), n);
    out[n] = '\0';
}

void longToOctetArray(unsigned long value, int width, unsigned char* out) {
    if (!out || (width != 1 && width != 2 && width != 4))
        return;
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
}

void octetArrayToLong(const unsigned char* bytes, int n, unsigned long* value) {
    if (!bytes || !value)
        return;
    for (int i = 0; i < n; ++i) {
        // Each earlier byte shifts up 8 bits before the next is ORed in. {0x12, 0x34} with *value
        // starting at 0 gives 0x1234.
        if (i > 0)
            *value <<= 8;
        *value |= bytes[i];
    }
}

void longToString(unsigned long value, std::string& out) {
    out = std::to_string(value);
}

void intArrayToHexString(const unsigned int* values, int n, std::string& out) {
    if (!values) {
        out = "-+-";
        return;
    }
    std::string text;
    char buf[16];
    for (int i = 0; i < n; ++i) {
        // There is no padding and no separator, so {0x1, 0x23} gives "123".
        std::snprintf(buf, sizeof buf, "%x", values[i]);
        text += buf;
    }
    out = text;
}

void convertBinaryToString(const char* bytes, std::string& out, int n) {
    std::string text;
    char buf[8];
    for (int i = 0; bytes && i < n; ++i) {
        // Each byte is written in decimal with at least two digits: 5 becomes "05" and 200 becomes
        // "200".
        std::snprintf(buf, sizeof buf, "%02u", static_cast<unsigned int>(static_cast<unsigned char>(bytes[i])));
        text += buf;
    }
    out = text;
}

void string_charToHex(std::string text, std::string& out) {
    // Two digits per character: the daemon reads the text back in pairs.
    char buf[3];
    for (char c : text) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(c));
        out += buf;
    }
}

void onuPassword_convert(std::string text, std::string& out) {
    // A password of twenty '0' characters is output as the empty string. Any other text is copied
    // as is.
    out = text == std::string(20, '0') ? std::string() : text;
}

void splitter(std::string text, char separator, char replacement, std::string& first, std::string& second) {
    // Words are then read by whitespace. The split only works when the replacement is a whitespace
    // character: "a,b" with ',' and ' ' gives "a" and "b". An output with no matching word is left
    // unchanged.
    std::replace(text.begin(), text.end(), separator, replacement);
    std::istringstream words(text);
    std::string word;
    if (words >> word) {
        first = word;
        if (words >> word)
            second = word;
    }
}

int timezone_stringHMToIntHM(std::string text, int& value) {
    if (text.find(':') == std::string::npos)
        return -1;
    std::replace(text.begin(), text.end(), ':', ' ');
    std::istringstream words(text);
    std::string hoursWord, minutesWord;
    // Fields after the second colon are ignored, so "5:30:99" reads as 5:30.
    words >> hoursWord >> minutesWord;
    long long hours = 0, minutes = 0;
    if (!wordToInt(hoursWord, hours) || !wordToInt(minutesWord, minutes))
        return -1;
    // The sign of the hours holds for the whole offset: -0:30 is half an hour west.
    const long long v = !hoursWord.empty() && hoursWord[0] == '-' ? hours * 100 - minutes : hours * 100 + minutes;
    if (v < INT_MIN || v > INT_MAX)
        return -1;
    value = static_cast<int>(v);
    return 0;
}

void timezone_intHMToStringHM(int value, std::string& out) {
    const long long v = value;
    const long long magnitude = v < 0 ? -v : v;
    char buf[32];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%lld:%02lld", magnitude / 100, magnitude % 100);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", magnitude / 100, magnitude % 100);
    out = buf;
}

}  // namespace yang
