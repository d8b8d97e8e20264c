/*
 * Implements CVxUtil's text helpers. Interface texts are split at their slashes, and each field
 * goes through digitsToUnsigned, so a field must be a plain decimal that fits an unsigned int.
 * Address checks pair quick character screens with the C library's parsers. The number-list texts
 * of vectorValuesStringGet and bitmaskValuesStringGet both end in appendRuns, which needs its
 * values ascending. mash and encryptDecryptStr rewrite texts in place one character at a time and
 * leave bytes outside their ranges as they are.
 */
#include "hxVxUtil.h"

#include "hxYang.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Precondition: c is a hex digit, as callers check with isHexDigit first; any other character is
// read as an upper-case letter.
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Printable ASCII, the same in every locale; bytes from 0x80 are not printable.
bool isPrintable(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F;
}

// ASCII punctuation: the four ranges between the blank, the digits and the letters. Unlike
// std::ispunct, it does not depend on the locale.
bool isAsciiPunct(unsigned char c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// A non-empty run of decimal digits that fits an unsigned int.
bool digitsToUnsigned(const std::string& text, unsigned int& value) {
    // Where unsigned int is 32 bits, UINT_MAX has ten digits, so an eleven-digit text is refused
    // early and v cannot overflow. "4294967296" passes the length check and is refused below.
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (!isDigit(c))
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > UINT_MAX)
        return false;
    value = static_cast<unsigned int>(v);
    return true;
}

// A permutation of 0..94 for mash: k -> (37k + 11) mod 95, 37 being prime to 95.
constexpr std::array<uint32_t, 95> makeMashTable() {
    std::array<uint32_t, 95> t{};
    for (uint32_t k = 0; k < 95; ++k)
        t[k] = (37 * k + 11) % 95;
    return t;
}
constexpr std::array<uint32_t, 95> kMashTable = makeMashTable();

// A printable character maps to an index 0..94, is permuted, then shifted by its position mod 95,
// so the same letter differs by position. A blank at position 0 has index 0, table value 11 and
// result 43, '+'. Other bytes pass unchanged.
char mashChar(char c, std::size_t position) {
    if (!isPrintable(c))
        return c;
    const uint32_t index = static_cast<unsigned char>(c) - 32;
    return static_cast<char>(32 + (kMashTable[index] + position) % 95);
}

char rot13(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>('a' + (c - 'a' + 13) % 26);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>('A' + (c - 'A' + 13) % 26);
    // '#' to '<' spans 26 characters, 0x23 to 0x3C, digits among them, so like the letters it is
    // rotated by 13 of 26.
    if (c >= '#' && c <= '<')
        return static_cast<char>('#' + (c - '#' + 13) % 26);
    return c;
}

}  // namespace

// Exactly one slash, and the number before it: "1/3" gives 1, while "1/3/5" is refused for its two
// slashes. slot is written only on success.
bool CVxUtil::getSlot(std::string text, unsigned int& slot) {
    if (slashCount(text) != 1)
        return false;
    const std::size_t last = text.find_last_of("/\\");
    unsigned int value;
    if (!digitsToUnsigned(text.substr(0, last), value))
        return false;
    slot = value;
    return true;
}

// One or two slashes, and the field after the first, up to the second if there is one: "1/3" and
// "1/3/5" both give 3.
bool CVxUtil::getPort(std::string text, unsigned int& port) {
    const int slashes = slashCount(text);
    if (slashes != 1 && slashes != 2)
        return false;
    const std::size_t first = text.find('/');
    const std::size_t end = slashes == 2 ? text.find('/', first + 1) : std::string::npos;
    unsigned int value;
    if (!digitsToUnsigned(text.substr(first + 1, end == std::string::npos ? end : end - first - 1), value))
        return false;
    port = value;
    return true;
}

// Only the three-field form, and the field after the last slash: "0/3/17" gives 17.
bool CVxUtil::getInterface(std::string text, unsigned int& interface) {
    if (slashCount(text) != 2)
        return false;
    unsigned int value;
    if (!digitsToUnsigned(text.substr(text.rfind('/') + 1), value))
        return false;
    interface = value;
    return true;
}

int CVxUtil::dashCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '-'));
}

int CVxUtil::slashCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '/'));
}

int CVxUtil::colonCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), ':'));
}

bool CVxUtil::isNumber(std::string text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Three colon-separated decimal fields, with the hour below 24 and minute and second below 60.
// Padding is not required, so "7:5:3" passes and "24:00:00" does not.
bool CVxUtil::checkTimeFormat(std::string text) {
    if (colonCount(text) != 2)
        return false;
    const std::size_t c1 = text.find(':');
    const std::size_t c2 = text.find(':', c1 + 1);
    unsigned int h, m, s;
    return digitsToUnsigned(text.substr(0, c1), h) && digitsToUnsigned(text.substr(c1 + 1, c2 - c1 - 1), m) &&
           digitsToUnsigned(text.substr(c2 + 1), s) && h < 24 && m < 60 && s < 60;
}

std::string CVxUtil::macToString(const unsigned char* mac) {
    std::string text;
    yang::mac_arrayToString(mac, text);
    return text;
}

// Reads the hex pairs at positions 3i and 3i+1 for i = 0..5, as in "aa:bb:cc:dd:ee:ff". The bytes
// go into a local array first, so mac is written only when all six pairs are hex.
bool CVxUtil::stringToMac(const std::string& text, unsigned char* mac) {
    if (!mac || text.size() != 17)
        return false;
    unsigned char bytes[6];
    for (int i = 0; i < 6; ++i) {
        const char hi = text[3 * i], lo = text[3 * i + 1];
        if (!isHexDigit(hi) || !isHexDigit(lo))
            return false;
        bytes[i] = static_cast<unsigned char>(hexValue(hi) * 16 + hexValue(lo));
    }
    std::memcpy(mac, bytes, 6);
    return true;
}

std::string CVxUtil::ipToString(unsigned int address) {
    std::string text;
    yang::ipv4_unsignedToString(address, text);
    return text;
}

unsigned int CVxUtil::stringToIp(std::string text) {
    unsigned int address = 0;
    return yang::ipv4_stringToUnsigned(text, address) == 0 ? address : 0;
}

std::string CVxUtil::ipv6ToString(const unsigned short* groups) {
    if (!groups)
        return std::string();
    // 40 bytes fit eight four-digit groups, seven colons and the NUL. Groups are always printed in
    // full, never shortened to "::": 2001, db8, six zeros and 1 give
    // "2001:0db8:0000:0000:0000:0000:0000:0001".
    char buf[40];
    char* p = buf;
    for (int g = 0; g < 8; ++g)
        p += std::snprintf(p, buf + sizeof buf - p, g ? ":%04x" : "%04x", static_cast<unsigned int>(groups[g]));
    return buf;
}

std::string CVxUtil::ethertypeToString(int ethertype) {
    char buf[16];
    // "0x%4.4x" pads to four digits: 0x800 gives "0x0800", and 0x8100 gives "0x8100".
    std::snprintf(buf, sizeof buf, "0x%4.4x", ethertype);
    return buf;
}

int CVxUtil::getIpAddrType(const std::string& text) {
    bool colon = false;
    for (char c : text) {
        if (!isHexDigit(c) && c != '.' && c != ':')
            return 3;
        colon = colon || c == ':';
    }
    return colon ? 2 : 1;
}

int CVxUtil::getIpAddrType(const std::string& host, const std::string& service,
                           std::vector<std::pair<CVxUtilAddrType, std::string>>& addresses) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Literal addresses and port numbers only: a request must never wait on name resolution.
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    // On failure addresses is left untouched; on success entries are appended to it and it is
    // never cleared.
    if (getaddrinfo(host.c_str(), service.empty() ? nullptr : service.c_str(), &hints, &list) != 0)
        return 0;
    // Frees the list on every path out of the function.
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> guard(list, freeaddrinfo);
    for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
        char text[INET6_ADDRSTRLEN] = "";
        // Families other than IPv4 and IPv6 are still appended, with OTHER and an empty text.
        CVxUtilAddrType type = CVxUtilAddrType_OTHER;
        if (ai->ai_family == AF_INET) {
            type = CVxUtilAddrType_IPV4;
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr, text, sizeof text);
        } else if (ai->ai_family == AF_INET6) {
            type = CVxUtilAddrType_IPV6;
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(ai->ai_addr)->sin6_addr, text, sizeof text);
        }
        addresses.emplace_back(type, text);
    }
    return 1;
}

bool CVxUtil::checkIpv4Addr(const std::string& text) {
    // 15 characters is the longest dotted quad. With exactly three dots the loop finds four
    // fields, and the last runs to the end because find returns npos.
    if (text.size() >= 16 || std::count(text.begin(), text.end(), '.') != 3)
        return false;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.', start);
        unsigned int value;
        // digitsToUnsigned refuses an empty field, so "1..2.3" fails here.
        if (!digitsToUnsigned(text.substr(start, dot - start), value) || value > 255)
            return false;
        start = dot + 1;
    }
    return true;
}

bool CVxUtil::checkIpv6Addr(const std::string& text) {
    if (text.size() >= 40 || colonCount(text) >= 8)
        return false;
    // The screen also refuses dots, so forms with a dotted IPv4 tail never reach inet_pton.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isHexDigit(c) || c == ':'; }))
        return false;
    // The parser holds the rest: groups of one to four digits, one "::" at most, and eight
    // groups unless a "::" stands for the missing ones.
    in6_addr a{};
    return inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

bool CVxUtil::checkIpHostname(const std::string& text) {
    // The first and last characters must be letters or digits, so "-a" and "a." fail. Inner
    // characters may also be '.', '-' or '_'.
    if (text.empty() || !isLetterOrDigit(text.front()) || !isLetterOrDigit(text.back()))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isLetterOrDigit(c) || c == '.' || c == '-' || c == '_'; });
}

std::string CVxUtil::stringConvertSpecialCharacters(const std::string& text, const std::string& replacement) {
    std::string out;
    std::size_t replaced = 0;
    for (char c : text) {
        if (isPrintable(c)) {
            out += c;
        } else {
            out += replacement;
            ++replaced;
        }
    }
    return replaced == text.size() ? std::string() : out;
}

std::string CVxUtil::stringConvertHexToAscii(const std::string& hex) {
    std::string out;
    // Reads two characters at a time, and each pair yields one char. A pair stops at its first
    // non-hex character and keeps the value read so far. "4142" gives "AB", and the odd-length
    // "414" gives "A" plus the byte 4.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (std::size_t j = i; j < i + 2 && j < hex.size() && isHexDigit(hex[j]); ++j)
            value = value * 16 + hexValue(hex[j]);
        out += static_cast<char>(value);
    }
    return out;
}

std::string CVxUtil::stringToUpper(const std::string& text) {
    std::string out(text);
    // The cast to unsigned char matters because std::toupper is undefined for negative values
    // other than EOF. The result follows the current C locale.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string CVxUtil::stringToLower(const std::string& text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool CVxUtil::stringCheckAllCharacter(const std::string& text, char c) {
    // An empty text gives false.
    return !text.empty() && std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

bool CVxUtil::stringCheckCharacter(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

bool CVxUtil::stringIsPrint(const std::string& text) {
    return std::all_of(text.begin(), text.end(), isPrintable);
}

std::string CVxUtil::encodeFtpUrlString(const std::string& text) {
    std::string out;
    char buf[4];
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The blank and ASCII punctuation are written as "%" plus two lower-case hex digits, so "a
        // b/c" becomes "a%20b%2fc". buf holds those three characters and the NUL.
        if (u == ' ' || isAsciiPunct(u) || u == 0xB4) {
            std::snprintf(buf, sizeof buf, "%%%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CVxUtil::encloseWithQuotes(std::string text) {
    // A text with a blank and no quote is wrapped in quotes. One with a quote and no blank loses
    // its first and last characters, so "\"ab\"" gives "ab". With both, or neither, the text is
    // returned unchanged.
    const bool blank = text.find(' ') != std::string::npos;
    const bool quote = text.find('"') != std::string::npos;
    if (blank && !quote)
        return "\"" + text + "\"";
    if (quote && !blank)
        return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    return text;
}

bool CVxUtil::fileExists(const std::string& path) {
    struct stat st;
    // Any stat failure, a missing file or a refused permission alike, reads as not existing.
    return stat(path.c_str(), &st) == 0;
}

void CVxUtil::mash(char* text) {
    if (!text)
        return;
    // Works in place up to the NUL; i, counted from the start of the text, is the position
    // mashChar adds.
    for (std::size_t i = 0; text[i]; ++i)
        text[i] = mashChar(text[i], i);
}

void CVxUtil::mash(std::string& text) {
    // Covers the whole string, and any NUL bytes in it stay as they are.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = mashChar(text[i], i);
}

void CVxUtil::encryptDecryptStr(char* text) {
    if (!text)
        return;
    // rot13 is its own inverse on all its ranges, so a second call restores the text.
    for (; *text; ++text)
        *text = rot13(*text);
}

void CVxUtil::encryptDecryptStr(std::string& text) {
    for (char& c : text)
        c = rot13(c);
}

// Expects ascending values. Each run of consecutive values becomes "first-last", a single value
// stands alone, and every item but the last is followed by a comma: 3,4,5,7,10 gives "3-5,7,10".
// Duplicates break a run, so 3,3,4 gives "3,3-4".
void CVxUtil::appendRuns(const std::vector<unsigned long long>& sorted, std::string& out, unsigned int limit) {
    std::size_t begin = 0;
    while (begin < sorted.size()) {
        std::size_t end = begin + 1;
        while (end < sorted.size() && sorted[end] == sorted[end - 1] + 1)
            ++end;
        std::string item = std::to_string(sorted[begin]);
        if (end - begin > 1)
            item += "-" + std::to_string(sorted[end - 1]);
        if (end < sorted.size())
            item += ",";
        // The limit also counts what out held before the call. An item is dropped whole, comma
        // included, and nothing after it is added. With limit 6 and out empty, "3-5," (4
        // characters) fits, but "7," would reach 6, so out ends as "3-5,".
        if (limit != 0 && out.size() + item.size() >= limit)
            return;
        out += item;
        begin = end;
    }
}

int CVxUtil::bitmaskValuesStringGet(const char* buffer, unsigned int length, std::string& out, unsigned int limit) {
    // A null buffer leaves out unchanged; both paths return 0.
    if (!buffer)
        return 0;
    std::vector<unsigned long long> bits;
    // Bits are collected byte by byte from the top bit down, so they are already ascending and
    // need no sort: the bytes C0 01 give bits 0, 1 and 15, and the text "0-1,15".
    for (unsigned int i = 0; i < length; ++i)
        for (unsigned int j = 0; j < 8; ++j)
            if (static_cast<unsigned char>(buffer[i]) & (0x80u >> j))
                bits.push_back(8ull * i + j);
    appendRuns(bits, out, limit);
    return 0;
}
