// Helpers for interface texts, MAC and IP address texts, display cleaning, hexadecimal texts,
// compact number lists, and a small time-measuring aid for development.
// Nothing here resolves a host name: address texts are taken as literals.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CVxUtil {
public:
    enum CVxUtilRes { CVxUtilRes_OK = 0, CVxUtilRes_EMPTY = 1 };
    enum CVxUtilAddrType { CVxUtilAddrType_OTHER = 0, CVxUtilAddrType_IPV4 = 1, CVxUtilAddrType_IPV6 = 2 };

    struct measureTimeData_t {
        std::string name;
        uint32_t parent = 0;
        timespec start{};        // CLOCK_MONOTONIC, of the running measurement
        uint64_t totalNs = 0;
        unsigned int iterations = 0;
    };
    static std::map<unsigned int, measureTimeData_t> measureTimeMap;
    static bool measureTimeState;

    // Interface texts: "slot/port" or "slot/port/onu".
    static bool getSlot(std::string text, unsigned int& slot);
    static bool getPort(std::string text, unsigned int& port);
    static bool getInterface(std::string text, unsigned int& interface);
    static int dashCount(const std::string& text);
    static int slashCount(const std::string& text);
    static int colonCount(const std::string& text);
    static bool isNumber(std::string text);  // true also for the empty text
    static bool checkTimeFormat(std::string text);

    // Addresses
    static std::string macToString(const unsigned char* mac);
    static bool stringToMac(const std::string& text, unsigned char* mac);
    static std::string ipToString(unsigned int address);
    // A dotted IPv4 literal in host byte order; 0 when the text is not one.
    static unsigned int stringToIp(std::string text);
    static std::string ipv6ToString(const unsigned short* groups);
    static std::string ethertypeToString(int ethertype);
    // 1 IPv4-like, 2 IPv6-like (holds ":"), 3 a character no address has.
    static int getIpAddrType(const std::string& text);
    // Numeric host and service only. Appends each answer's address text and family; 1, or 0
    // when the texts are not numeric.
    static int getIpAddrType(const std::string& host, const std::string& service,
                             std::vector<std::pair<CVxUtilAddrType, std::string>>& addresses);
    static bool checkIpv4Addr(const std::string& text);
    static bool checkIpv6Addr(const std::string& text);
    static bool checkIpHostname(const std::string& text);

    // Texts
    // Characters that are not printable ASCII become the replacement; a text of nothing else
    // becomes empty.
    static std::string stringConvertSpecialCharacters(const std::string& text, const std::string& replacement);
    static std::string stringConvertHexToAscii(const std::string& hex);
    static std::string stringToUpper(const std::string& text);
    static std::string stringToLower(const std::string& text);
    static bool stringCheckAllCharacter(const std::string& text, char c);
    static bool stringCheckCharacter(const std::string& text, char c);
    static bool stringIsPrint(const std::string& text);
    static std::string encodeFtpUrlString(const std::string& text);
    static std::string encloseWithQuotes(std::string text);
    static bool fileExists(const std::string& path);

    // Obfuscation only, for texts that are no secret: neither of these protects anything.
    static void mash(char* text);
    static void mash(std::string& text);
    static void encryptDecryptStr(char* text);
    static void encryptDecryptStr(std::string& text);

    // Appends a compact list such as "3-5,7,10". The list is cut before the text would reach
    // limit characters (0: no limit); a cut list ends with ",".
    template <typename T>
    static CVxUtilRes vectorValuesStringGet(const std::vector<T>& values, std::string& out, unsigned int limit);
    // The same for the numbers of the set bits of a buffer, bit 0 being the top bit of byte 0.
    static int bitmaskValuesStringGet(const char* buffer, unsigned int length, std::string& out, unsigned int limit);

    // Hex dump to standard output.
    static void dumpMemory(const void* data, unsigned long length);

    // Time measuring
    static void measureTimeStateSet(bool on);
    static void measureTimeCheckpointStart(unsigned int id, const std::string& name, unsigned int parent);
    static void measureTimeCheckpointEnd(unsigned int id);
    static void measureTimeCheckpointClear(unsigned int id);  // 0: all
    static void measureTimeCheckpointPrint(std::ostringstream* out, unsigned int id);  // 0: all
    static void measureTimeExtMsg(const std::string& command, const std::string& argument, std::ostringstream* out);
    static std::string nanosecondsToSeconds(unsigned long long ns);

private:
    static void appendRuns(const std::vector<unsigned long long>& sorted, std::string& out, unsigned int limit);
};

template <typename T>
CVxUtil::CVxUtilRes CVxUtil::vectorValuesStringGet(const std::vector<T>& values, std::string& out,
                                                   unsigned int limit) {
    static_assert(std::is_unsigned<T>::value, "list values are unsigned");
    if (values.empty())
        return CVxUtilRes_EMPTY;
    std::vector<unsigned long long> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    appendRuns(sorted, out, limit);
    return CVxUtilRes_OK;
}
