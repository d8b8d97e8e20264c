// Base64 (RFC 4648 alphabet, "=" padding, never a line break) over a resumable block encoder
// and decoder, so that large bitmaps can be fed in pieces. encode and decode are the entry
// points the converters use.
#pragma once

struct base64_encodestate {
    int step = 0;      // place within the 3-byte group of the next input byte: 0, 1 or 2
    char result = 0;   // bits of the previous byte, already shifted for the next character
};

struct base64_decodestate {
    int step = 0;        // place within the 4-character group of the next valid character
    char plainchar = 0;  // output byte built so far
};

void base64_init_encodestate(base64_encodestate* state);
// Characters written (no NUL); the unfinished group stays in the state.
int base64_encode_block(base64_encodestate* state, const char* in, int length, char* out);
// Final character and padding of the unfinished group: 0, 2 or 3 characters.
int base64_encode_blockend(base64_encodestate* state, char* out);
// Alphabet character of a 6-bit value; "=" above 63.
char base64_encode_value(int value);

void base64_init_decodestate(base64_decodestate* state);
// Complete bytes written. Characters outside the alphabet (padding included) are skipped.
int base64_decode_block(base64_decodestate* state, const char* in, int length, char* out);
// 6-bit value of an alphabet character, -2 for "=", -1 for anything else.
int base64_decode_value(char c);

// Writes 4 * ceil(length / 3) characters and a NUL to out.
void encode(const char* data, int length, char* out);
// Decodes the NUL-terminated text into out, NUL-terminates it and stores the byte count
// (NUL not counted). 3 * (strlen(text) / 4) + 3 bytes of out always suffice.
void decode(const char* text, char* out, int* outLength);
