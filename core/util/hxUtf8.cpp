/*
 * Checks and repairs UTF-8 byte texts with one shared decoder. sequenceAt gives the length of the
 * well-formed sequence at a position, or 0. hxUtf8Valid walks the text with it and fails at the
 * first 0. hxUtf8Repaired copies each well-formed sequence and puts the three-byte U+FFFD encoding
 * in place of each byte that starts none.
 */
#include "hxUtf8.h"

namespace {

// Length of the well-formed sequence starting at text[i] (RFC 3629), or 0.
size_t sequenceAt(const unsigned char* text, size_t length, size_t i) {
    const unsigned char lead = text[i];
    if (lead < 0x80) return 1;
    size_t size = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;        // overlong
        else if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;        // overlong
        else if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end reads nothing
    // past length: a 0xE2 lead as the last byte gives 0.
    if (length - i < size) return 0;
    if (text[i + 1] < low || text[i + 1] > high) return 0;
    for (size_t k = 2; k < size; ++k)
        if (text[i + k] < 0x80 || text[i + k] > 0xBF) return 0;
    return size;
}

}  // namespace

bool hxUtf8Valid(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;) {
        // ASCII bytes skip the call; sequenceAt would give 1 for them as well.
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t n = sequenceAt(bytes, length, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string hxUtf8Repaired(const char* text, size_t length) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    out.reserve(length + 8);
    for (size_t i = 0; i < length;) {
        const size_t n = sequenceAt(bytes, length, i);
        if (n == 0) {
            out.append(kReplacement, 3);
            // Only the one byte is replaced and the scan resumes at the next, so in the bytes E2
            // 28 the lead becomes U+FFFD and the '(' is kept.
            ++i;
        } else {
            out.append(text + i, n);
            i += n;
        }
    }
    return out;
}
