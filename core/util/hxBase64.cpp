/*
 * Converts bytes to and from Base64 text with one small state machine per direction, so input can
 * arrive in pieces. The block functions carry the bits of an unfinished group and its position in
 * the state between calls. The blockend step flushes any leftover bits with padding. encode and
 * decode each run one init and block sequence over a whole buffer and NUL-terminate the output; a
 * state must be initialised before its first block call.
 */
#include "hxBase64.h"

#include <cstring>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

void base64_init_encodestate(base64_encodestate* state) {
    state->step = 0;
    state->result = 0;
}

char base64_encode_value(int value) {
    if (value < 0 || value > 63)
        return '=';
    return kAlphabet[value];
}

int base64_encode_block(base64_encodestate* state, const char* in, int length, char* out) {
    char* const start = out;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        // Three input bytes make four characters: step 0 emits the byte's top 6 bits, step 1 joins
        // 2 saved bits with 4 new ones, and step 2 joins 4 saved bits with 2 new ones and also
        // emits the last 6. For "Man" (0x4D 0x61 0x6E) the values are 19, 22, 5 and 46, giving
        // "TWFu".
        switch (state->step) {
        case 0:
            *out++ = base64_encode_value(b >> 2);
            state->result = static_cast<char>((b & 0x03) << 4);
            state->step = 1;
            break;
        case 1:
            *out++ = base64_encode_value(static_cast<unsigned char>(state->result) | (b >> 4));
            state->result = static_cast<char>((b & 0x0F) << 2);
            state->step = 2;
            break;
        default:
            *out++ = base64_encode_value(static_cast<unsigned char>(state->result) | (b >> 6));
            *out++ = base64_encode_value(b & 0x3F);
            state->step = 0;
            break;
        }
    }
    return static_cast<int>(out - start);
}

int base64_encode_blockend(base64_encodestate* state, char* out) {
    char* const start = out;
    const int pending = static_cast<unsigned char>(state->result);
    // Step 1 means one byte of the last group was read, leaving 2 bits: one character and two
    // pads. Step 2 means two bytes were read, leaving 4 bits: one character and one pad. Step 0
    // adds nothing.
    if (state->step == 1) {
        *out++ = base64_encode_value(pending);
        *out++ = '=';
        *out++ = '=';
    } else if (state->step == 2) {
        *out++ = base64_encode_value(pending);
        *out++ = '=';
    }
    return static_cast<int>(out - start);
}

int base64_decode_value(char c) {
    if (c == '=')
        return -2;
    if (c == '\0')
        return -1;
    const char* p = std::strchr(kAlphabet, c);
    return p ? static_cast<int>(p - kAlphabet) : -1;
}

void base64_init_decodestate(base64_decodestate* state) {
    state->step = 0;
    state->plainchar = 0;
}

int base64_decode_block(base64_decodestate* state, const char* in, int length, char* out) {
    char* const start = out;
    unsigned char partial = static_cast<unsigned char>(state->plainchar);
    for (int i = 0; i < length; ++i) {
        const int v = base64_decode_value(in[i]);
        // Padding, NUL and every other character outside the alphabet are skipped without changing
        // the step, so spaces or line breaks inside the text do not shift the groups.
        if (v < 0)
            continue;
        switch (state->step) {
        case 0:
            partial = static_cast<unsigned char>(v << 2);
            state->step = 1;
            break;
        case 1:
            *out++ = static_cast<char>(partial | ((v >> 4) & 0x03));
            partial = static_cast<unsigned char>((v & 0x0F) << 4);
            state->step = 2;
            break;
        case 2:
            *out++ = static_cast<char>(partial | ((v >> 2) & 0x0F));
            partial = static_cast<unsigned char>((v & 0x03) << 6);
            state->step = 3;
            break;
        default:
            *out++ = static_cast<char>(partial | v);
            partial = 0;
            state->step = 0;
            break;
        }
    }
    // The partial byte of a group cut off between calls is kept, so the next call continues it;
    // after a complete group this stores zero.
    state->plainchar = static_cast<char>(partial);
    return static_cast<int>(out - start);
}

void encode(const char* data, int length, char* out) {
    base64_encodestate state;
    base64_init_encodestate(&state);
    // Skipping the block call for a length of zero or less makes an empty input produce only the
    // terminating NUL.
    int n = length > 0 ? base64_encode_block(&state, data, length, out) : 0;
    n += base64_encode_blockend(&state, out + n);
    out[n] = '\0';
}

void decode(const char* text, char* out, int* outLength) {
    base64_decodestate state;
    base64_init_decodestate(&state);
    const int n = base64_decode_block(&state, text, static_cast<int>(std::strlen(text)), out);
    out[n] = '\0';
    *outLength = n;
}
