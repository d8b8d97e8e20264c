/*
 * Reads and writes single bits of byte buffers or strings that hold one bit per port, numbered
 * from 1 with the top bit of each byte first. Each public method checks the pointer and bit range
 * first and returns a distinct negative code. Only then do the anonymous-namespace helpers, which
 * check nothing themselves, touch any byte. The string overloads work in place on the string's own
 * bytes, so the string's size is the bound.
 */
#include "hxPortMask.h"

#include <vector>

namespace {

unsigned char bitOf(unsigned long long bit) {
    // Bit 1 maps to 0x80 of byte 0 and bit 9 to 0x80 of byte 1, since (9 - 1) % 8 = 0; bit 12
    // gives 0x80 >> 3 = 0x08.
    return static_cast<unsigned char>(0x80u >> ((bit - 1) % 8));
}

bool getBit(const char* bytes, unsigned long long bit) {
    return static_cast<unsigned char>(bytes[(bit - 1) / 8]) & bitOf(bit);
}

void putBit(char* bytes, unsigned long long bit, bool value) {
    unsigned char& byte = reinterpret_cast<unsigned char&>(bytes[(bit - 1) / 8]);
    if (value)
        byte = static_cast<unsigned char>(byte | bitOf(bit));
    else
        byte = static_cast<unsigned char>(byte & ~bitOf(bit));
}

// Bits d.. of dst from bits s.. of src. The source bits are read first, so the two may be the
// same buffer.
void copyBits(char* dst, unsigned long long d, const char* src, unsigned long long s, int count) {
    std::vector<bool> bits(count);
    for (int i = 0; i < count; ++i)
        bits[i] = getBit(src, s + i);
    for (int i = 0; i < count; ++i)
        putBit(dst, d + i, bits[i]);
}

}  // namespace

std::string CPortMaskUtil::createEmptyMaskIfNo(unsigned int ports) {
    // Adding 7 in 64-bit arithmetic rounds up without overflow when ports is near UINT_MAX: 10
    // ports give 2 bytes, and 0 ports give an empty string.
    return std::string((ports + 7ull) / 8, '\0');
}

std::string CPortMaskUtil::createEmptyMask(unsigned int ports) {
    return createEmptyMaskIfNo(ports);
}

std::string CPortMaskUtil::createFullMask(unsigned int ports) {
    std::string mask = createEmptyMaskIfNo(ports);
    // Bits past the last port stay clear: 10 ports give the bytes 0xFF and 0xC0.
    for (unsigned int port = 1; port <= ports; ++port)
        putBit(&mask[0], port, true);
    return mask;
}

int CPortMaskUtil::bitwiseBitSet(std::string& mask, unsigned int bit, bool value) {
    if (bit == 0)
        return -2;
    // Byte (bit - 1) / 8 must exist, so a 2-byte mask accepts bits 1 to 16 and bit 17 gives -3.
    if ((bit - 1) / 8 >= mask.size())
        return -3;
    putBit(&mask[0], bit, value);
    return 1;
}

int CPortMaskUtil::bitwiseBitSet(char* buffer, unsigned long length, unsigned int bit, bool value) {
    if (!buffer)
        return -1;
    if (bit == 0)
        return -2;
    if ((bit - 1) / 8 >= length)
        return -3;
    putBit(buffer, bit, value);
    return 1;
}

int CPortMaskUtil::bitwiseBitClear(char* buffer, unsigned long length, unsigned int first, unsigned int last) {
    if (!buffer)
        return -1;
    // A range whose first exceeds last passes this check and clears nothing. A last of 8 * length
    // is the final bit. The 64-bit loop counter cannot wrap at a last of UINT_MAX.
    if (first == 0 || static_cast<unsigned long long>(last) > 8ull * length)
        return -2;
    for (unsigned long long bit = first; bit <= last; ++bit)
        putBit(buffer, bit, false);
    return 0;
}

int CPortMaskUtil::bitwiseBitClear(std::string& mask, unsigned int first, unsigned int last) {
    // An empty mask is refused before the range check, so this overload's codes are offset from
    // the buffer overload's.
    if (mask.empty())
        return -2;
    if (first == 0 || static_cast<unsigned long long>(last) > 8ull * mask.size())
        return -3;
    for (unsigned long long bit = first; bit <= last; ++bit)
        putBit(&mask[0], bit, false);
    return 0;
}

int CPortMaskUtil::bitwiseBitCopy(char* dst, unsigned long dstLength, int d, const char* src,
                                  unsigned long srcLength, int s, int count) {
    if (!dst)
        return -1;
    if (!src)
        return -2;
    if (d < 1)
        return -3;
    if (s < 1)
        return -4;
    // A count of zero or less returns 0 even for positions out of range, because the range checks
    // come after it.
    if (count <= 0)
        return 0;
    // The last bit touched is s + count - 1, computed in 64 bits so large positions cannot wrap. A
    // 1-byte source allows s = 5 with count 4, but not count 5.
    if (static_cast<unsigned long long>(s) + count - 1 > 8ull * srcLength)
        return -5;
    if (static_cast<unsigned long long>(d) + count - 1 > 8ull * dstLength)
        return -6;
    copyBits(dst, d, src, s, count);
    return count;
}

int CPortMaskUtil::bitwiseBitCopy(std::string& dst, int d, const std::string& src, int s, int count) {
    if (d < 1)
        return -3;
    if (s < 1)
        return -4;
    // Emptiness is tested before count, so an empty string gives -5 or -6 even for a zero count.
    if (dst.empty())
        return -5;
    if (src.empty())
        return -6;
    if (count <= 0)
        return 0;
    if (static_cast<unsigned long long>(s) + count - 1 > 8ull * src.size())
        return -9;
    if (static_cast<unsigned long long>(d) + count - 1 > 8ull * dst.size())
        return -10;
    copyBits(&dst[0], d, src.data(), s, count);
    return count;
}

int CPortMaskUtil::bitwiseBitGet(std::string mask, int bit) {
    // A bit outside the mask reads as 0, the same as a clear bit.
    if (bit < 1 || static_cast<unsigned long long>(bit - 1) / 8 >= mask.size())
        return 0;
    return getBit(mask.data(), bit) ? 1 : 0;
}
