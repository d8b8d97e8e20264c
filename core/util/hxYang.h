// Converters between the daemons' raw values (bytes, integers, nibble arrays) and the text
// leaves of the YANG modules. Integer results: 0 success, -1 failure, unless noted.
// Address texts are read as literals only: nothing here resolves a name.
#pragma once

#include <string>

namespace yang {

// Date and time
// Seconds since the epoch as UTC, "%Y-%m-%dT%TZ". out is unchanged when the time cannot be
// converted.
void datetime_structToStringRfc3339(long seconds, std::string& out);

// MAC addresses (6 bytes in written order). The readers take six fields of one or two
// hexadecimal digits and nothing after them; fields read before a bad one are already
// written when they fail.
void mac_arrayToString(const unsigned char* mac, std::string& out);
int mac_stringToArray(std::string text, unsigned char* mac);
int mac_arrayToStringIeeeType(const unsigned char* mac, std::string& out);
int mac_stringToArrayIeeeType(std::string text, unsigned char* mac);
int mac_isZero(const unsigned char* mac);  // 1 when all six bytes are 0

// IPv4: 32-bit values, first octet in the most significant byte. The readers refuse parts
// above 255, missing parts and trailing characters, and store only on success.
void ipv4_unsignedToString(unsigned int address, std::string& out);
void ipv4_longToString(unsigned long address, std::string& out);
int ipv4_stringToUnsigned(std::string text, unsigned int& address);
int ipv4_stringToLong(std::string text, unsigned long& address);
// "a.b.c.d/p", p from 0 to 32; the prefix is stored as written.
int ipv4_stringToLongAndMask(std::string text, unsigned long& address, unsigned int& prefix);
// "a.b.c.d" or "a.b.c.d/p"; no prefix gives 0.
int ipv4_stringWithPrefixToLongAndPrefix(std::string text, unsigned long& address, unsigned int& prefix);
// Mask with the top prefix bits set (32 and above: all bits), and its dotted text.
void ipv4_longPrefixMaskToString(unsigned int prefix, std::string& out, unsigned int& mask);
// 32 minus the position of the lowest set bit; 0 for a zero mask.
void ipv4_longMaskToPrefix(unsigned int mask, unsigned int& prefix);
void ipv4_longToStringWithPrefix(unsigned long address, unsigned int mask, std::string& out);

// IPv6: 16 bytes in network order. The readers refuse more than eight groups, a second "::",
// groups longer than four digits and prefixes outside 0 to 128, and write nothing on failure.
void ipv6_array16ToString(const unsigned char* address, std::string& out);  // upper case, uncompressed
int ipv6_stringToArray8(std::string text, unsigned char* address);
int ipv6_stringToArray16(std::string text, unsigned char* address);  // the empty text gives ::
int ipv6OffsetToMask(unsigned int prefix, unsigned char* mask);      // 1 success, 0 failure
int ipv6MaskToOffset(const unsigned char* mask);                     // leading one bits
int ipv6_isZero(const unsigned char* address);                       // 1 also for null
void ipv6_longToStringWithPrefix(const unsigned char* address, const unsigned char* mask, std::string& out);
int ipv6_StringWithPrefixToArray8AndArray8Mask(std::string text, unsigned char* address, unsigned char* mask);
int ipv6_StringToArray8AndNumberMask(std::string text, unsigned char* address, unsigned int& prefix);

// Bitmaps in Base64. With reverse, the n bytes are taken as one string of 8n bits turned end
// for end (byte order and bit order reversed). out holds 4 * ceil(n / 3) + 1 characters.
void vlan_bitmaskToBase64(const unsigned char* bitmap, int n, char* out, bool reverse);
// -1 when the text decodes to more than n bytes (bitmap untouched); else the decoded bytes,
// zero-filled to n, transformed, into bitmap.
int vlan_base64ToBitmask(const char* text, int n, unsigned char* bitmap, int& decodedLength, bool reverse);
void terminationPoint_bitmaskToBase64(const unsigned char* bitmap, int n, char* out);
int terminationPoint_base64ToBitmask(const char* text, int n, unsigned char* bitmap, int& decodedLength);

// ONU serial numbers: 16 nibble values, 16 hexadecimal characters, or the display form of four
// vendor characters and eight hexadecimal digits.
void onuSerialNumber_16byteTo12byteAsciiHex(const char* nibbles, std::string& out);
void onuSerialNumber_16AsciiByteTo12byteAsciiHex(const char* text, std::string& out);
void onuSerialNumber_12byteAsciiHexTo16AsciiByte(std::string text, char* out);  // out: 17 bytes

// Integers, octets and text helpers
void longToOctetArray(unsigned long value, int width, unsigned char* out);  // width 1, 2 or 4
void octetArrayToLong(const unsigned char* bytes, int n, unsigned long* value);  // ORs into *value
void longToString(unsigned long value, std::string& out);
void intArrayToHexString(const unsigned int* values, int n, std::string& out);
void convertBinaryToString(const char* bytes, std::string& out, int n);
// Appends two lower-case hexadecimal digits per character.
void string_charToHex(std::string text, std::string& out);
void onuPassword_convert(std::string text, std::string& out);
void splitter(std::string text, char separator, char replacement, std::string& first, std::string& second);

// Time zone offsets as hours * 100 + minutes, the minutes taking the sign of the hours:
// "-5:30" is -530 and "-0:30" is -30, and the writer gives those texts back.
int timezone_stringHMToIntHM(std::string text, int& value);
void timezone_intHMToStringHM(int value, std::string& out);

}  // namespace yang
