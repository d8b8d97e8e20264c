/*
 * Tests a base64 codec through two interfaces. The one-shot encode and decode helpers are checked
 * against the RFC 4648 vectors, all 256 byte values, a long input and text holding characters
 * outside the alphabet, which decoding skips. The block interface is checked with the state
 * carried between calls split at every point, and with padding written only by the final blockend
 * call. The single-character value mapping is checked last, including the separate codes for
 * padding and for characters outside the alphabet.
 */
#include "hxBase64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string encoded(const std::string& data) {
    // The buffer takes four characters per started group of three bytes, plus one for the NUL, so
    // 4 input bytes get 4*2+1 = 9. It is prefilled with '#' so that reading it back as a C string
    // relies on encode writing its own terminator.
    std::vector<char> out(4 * ((data.size() + 2) / 3) + 1, '#');
    encode(data.data(), static_cast<int>(data.size()), out.data());
    return out.data();
}

std::string decoded(const std::string& text) {
    // The output gets more room than any decoding of the text could need. decode reports the byte
    // count through n, and the byte just past the decoded bytes must be the NUL it wrote.
    std::vector<char> out(text.size() + 4, '#');
    int n = -1;
    decode(text.c_str(), out.data(), &n);
    EXPECT_EQ(out[n], '\0') << "decoded bytes are NUL-terminated at the count";
    return std::string(out.data(), n);
}

}  // namespace

// RFC 4648, section 10.
TEST(Base64, Rfc4648TestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(encoded(plain), text) << plain;
        EXPECT_EQ(decoded(text), plain) << text;
    }
}

TEST(Base64, EveryByteValueRoundTripsAndUsesTheWholeAlphabet) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = encoded(all);
    // The 256 bytes make 85 full groups plus one group of a single byte, so 86 groups of four give
    // 344 characters, and that last byte brings the two '=' pads.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.substr(0, 12), "AAECAwQFBgcI");
    EXPECT_EQ(text.substr(text.size() - 8), "/P3+/w==");
    EXPECT_EQ(decoded(text), all);
}

TEST(Base64, LongInputIsOneUnbrokenLine) {
    const std::string data(300, 'x');
    const std::string text = encoded(data);
    // 300 bytes make exactly 100 groups, so 400 characters with no padding, and no line break is
    // inserted however long the text is.
    EXPECT_EQ(text.size(), 400u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, DecodeSkipsCharactersOutsideTheAlphabet) {
    const std::pair<const char*, std::string> cases[] = {
        {"QQ", "A"},
        {"QQ==", "A"},
        {"Q", ""},              // six bits make no byte
        {"Zm9v\nYmFy", "foobar"},
        {" Zm 9v=Ym-Fy_ ", "foobar"},
        {"Zm9vYmFy====", "foobar"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(decoded(text), plain) << text;
}

TEST(Base64, BlockCallsResumeWhereTheLastOneStopped) {
    const std::string data = "foobarbaz!";
    // Each cut from 0 to 10 splits the input in two block calls; leftover bits must survive in the
    // state between them, and the result must be the same as one unsplit call.
    for (std::size_t cut = 0; cut <= data.size(); ++cut) {
        base64_encodestate state;
        base64_init_encodestate(&state);
        char out[32] = {};
        int n = base64_encode_block(&state, data.data(), static_cast<int>(cut), out);
        n += base64_encode_block(&state, data.data() + cut, static_cast<int>(data.size() - cut), out + n);
        n += base64_encode_blockend(&state, out + n);
        EXPECT_EQ(std::string(out, n), "Zm9vYmFyYmF6IQ==") << "cut at " << cut;

        base64_decodestate dstate;
        base64_init_decodestate(&dstate);
        const char* text = "Zm9vYmFyYmF6IQ==";
        const int len = static_cast<int>(std::strlen(text));
        const int textCut = static_cast<int>(cut) < len ? static_cast<int>(cut) : len;
        char plain[32] = {};
        int m = base64_decode_block(&dstate, text, textCut, plain);
        m += base64_decode_block(&dstate, text + textCut, len - textCut, plain + m);
        EXPECT_EQ(std::string(plain, m), data) << "cut at " << cut;
    }
}

TEST(Base64, BlockendWritesPaddingByStep) {
    struct Case {
        int length;
        const char* text;
        int endCount;
    };
    // blockend writes only what the leftover bytes need: with one byte the block call writes 1
    // character and blockend 3 ("Q=="), with two it writes 2 and 2 ("I="), and with three or none
    // it adds nothing.
    const Case cases[] = {{0, "", 0}, {1, "QQ==", 3}, {2, "QUI=", 2}, {3, "QUJD", 0}};
    for (const Case& c : cases) {
        base64_encodestate state;
        base64_init_encodestate(&state);
        char out[8] = {};
        const int n = base64_encode_block(&state, "ABC", c.length, out);
        const int end = base64_encode_blockend(&state, out + n);
        EXPECT_EQ(std::string(out, n + end), c.text);
        EXPECT_EQ(end, c.endCount);
    }
}

TEST(Base64, ValueMapping) {
    EXPECT_EQ(base64_encode_value(0), 'A');
    EXPECT_EQ(base64_encode_value(26), 'a');
    EXPECT_EQ(base64_encode_value(52), '0');
    EXPECT_EQ(base64_encode_value(62), '+');
    EXPECT_EQ(base64_encode_value(63), '/');
    // Value 64 encodes as the pad. Decoding returns -2 for the pad and -1 for anything outside the
    // alphabet, so a caller can tell padding from skipped characters.
    EXPECT_EQ(base64_encode_value(64), '=');
    EXPECT_EQ(base64_decode_value('A'), 0);
    EXPECT_EQ(base64_decode_value('/'), 63);
    EXPECT_EQ(base64_decode_value('='), -2);
    // The explicit length of 6 keeps the embedded NUL in the string, so NUL is also checked as a
    // character outside the alphabet.
    for (char c : std::string("-_ \n\0*", 6))
        EXPECT_EQ(base64_decode_value(c), -1) << static_cast<int>(c);
}
