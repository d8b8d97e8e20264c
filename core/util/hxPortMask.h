// Port member masks: byte strings with one bit per port. Ports count from 1; port n is the bit
// 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8, so port 1 is the top bit of the first byte.
// A bit number outside the mask is refused before any byte is touched.
#pragma once

#include <string>

class CPortMaskUtil {
public:
    // ceil(ports / 8) zero bytes.
    static std::string createEmptyMaskIfNo(unsigned int ports);
    static std::string createEmptyMask(unsigned int ports);
    // ceil(ports / 8) bytes with the bits of ports 1 to ports set.
    static std::string createFullMask(unsigned int ports);

    // 1 done; -2 bit 0; -3 bit beyond the mask.
    static int bitwiseBitSet(std::string& mask, unsigned int bit, bool value);
    // 1 done; -1 null buffer; -2 bit 0; -3 bit beyond the buffer.
    static int bitwiseBitSet(char* buffer, unsigned long length, unsigned int bit, bool value);

    // Clears bits first to last. 0 done; -1 null buffer; -2 range outside the buffer.
    static int bitwiseBitClear(char* buffer, unsigned long length, unsigned int first, unsigned int last);
    // 0 done; -2 empty mask; -3 range outside the mask.
    static int bitwiseBitClear(std::string& mask, unsigned int first, unsigned int last);

    // Copies count bits from source bit s to destination bit d. Returns the number of bits
    // copied; -1 null destination, -2 null source, -3 d < 1, -4 s < 1, -5 source range outside
    // the source, -6 destination range outside the destination.
    static int bitwiseBitCopy(char* dst, unsigned long dstLength, int d, const char* src, unsigned long srcLength,
                              int s, int count);
    // As above on masks: -3 d < 1, -4 s < 1, -5 empty destination, -6 empty source, -9 source
    // range outside the source, -10 destination range outside the destination.
    static int bitwiseBitCopy(std::string& dst, int d, const std::string& src, int s, int count);

    // 1 when the bit is set; 0 when clear or outside the mask.
    static int bitwiseBitGet(std::string mask, int bit);
};
