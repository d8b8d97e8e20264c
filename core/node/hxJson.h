// Request bodies and typed reads of single JSON members.
//
// The readers answer 0 (member read into the variable), 1 (member present but unusable: the
// result's code is set) or 2 (no such member: nothing changed). A present member names itself
// in the result's detail (or the display name when one is given), read or not. A text holding a
// NUL is refused with 27.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "hxResult.h"

struct request_rec;

// Bodies above this size are not read (the callers answer code 11).
constexpr long kMaxRequestBodyBytes = 1L << 20;

// A request body read into a zero-terminated buffer sized to it: a declared length takes that
// length and one byte, a body without one (chunked) a buffer that doubles as its bytes arrive,
// at most kMaxRequestBodyBytes and one byte. Pure, so that the sizing is seen without a server.
class BodyBuffer {
public:
    enum class Status { Read, TooLarge, Broken };
    // Bytes read into `into` (at most `room`), 0 at the body's end, negative when the body
    // cannot be read.
    using Reader = std::function<long(char* into, size_t room)>;

    // `declared`: the body's announced length, or -1 when it has none. A declared length over
    // the limit is TooLarge without reading; a body without one is read up to one byte more
    // than the limit, which tells a body too large without reading the rest.
    Status fill(long declared, const Reader& read);

    const char* text() const { return data_.get(); }
    size_t length() const { return length_; }
    // The bytes the buffer holds, its terminating NUL's included.
    size_t capacity() const { return capacity_; }

private:
    void resize(size_t capacity);

    std::unique_ptr<char[]> data_;
    size_t capacity_ = 0;
    size_t length_ = 0;
};

// Reads the request's body once (BodyBuffer), kept until the request ends: the request core
// does so before any module, and every later read gets the same bytes. 0, or the server's
// status when the body cannot be read or is larger than kMaxRequestBodyBytes; 1 for no request.
int prefetch_body(request_rec* r);

// Whether the server's input filter refused the body prefetch_body reads (broken chunk
// framing) and answers the request itself: while the body is read, any error reply is that
// refusal; after it, the read ended so. Reads nothing.
bool body_answered_by_server(const request_rec* r);

// The body prefetch_body read. 0, or the server's status when the body cannot be read; 1 for
// no request. Without a body the length is 0 and the buffer is not set.
int util_read(request_rec* r, const char** body, long* length);

// -1 for no request, else what util_read answers.
int read_body(request_rec* r, const char** body, long* length);

// Reads and parses the body. 0: done (present false for an empty body); 1: the body cannot be
// read (code 11); 2: not valid JSON (code 21). The root is moved into out, which lives in
// doc's allocator.
int http_analyseUrlAndParseJson(request_rec* r, bool& present, rapidjson::Document& doc, rapidjson::Value& out);

// Parses a body text; a text that is not UTF-8, as sent or once its escapes are decoded, does not parse. Iterative, so that no nesting depth can exhaust a worker's stack.
bool hxParseJsonText(const std::string& text, rapidjson::Document& doc);

namespace hxJson {

int checkRead_String(std::string name, rapidjson::Value& object, std::string& out, hxResult_t& result,
                     std::string display);
int checkRead_Number(std::string name, rapidjson::Value& object, int& out, hxResult_t& result, std::string display);
int checkRead_Number(std::string name, rapidjson::Value& object, long& out, hxResult_t& result, std::string display);
int checkRead_Number(std::string name, rapidjson::Value& object, unsigned char& out, hxResult_t& result,
                     std::string display);
int checkRead_Number(std::string name, rapidjson::Value& object, unsigned short& out, hxResult_t& result,
                     std::string display);
int checkRead_Number(std::string name, rapidjson::Value& object, unsigned int& out, hxResult_t& result,
                     std::string display);
int checkRead_Bool(std::string name, rapidjson::Value& object, bool& out, hxResult_t& result, std::string display);

// A container member: an object (`out` points at it). Another type is 21 naming the member: a
// container passed over would let the rest of the body be written as if it had been taken.
int checkRead_Object(std::string name, rapidjson::Value& object, rapidjson::Value*& out, hxResult_t& result,
                     std::string display);
// A list member: an array of objects (`out` points at the array), every element checked before
// the caller reads the first. Another type, or an element that is no object, is 21 naming the
// list: an element names no member of its own.
int checkRead_List(std::string name, rapidjson::Value& object, rapidjson::Value*& out, hxResult_t& result,
                   std::string display);

// Whether a text anywhere in the value (member values and array elements, at any depth) holds
// a NUL; `member` is then the name of the member that holds it (for an array element, the
// array's). The daemons' texts end at a NUL, so such a body would act on a shorter text.
// Iterative, as bodies may nest deeply.
bool findNulText(const rapidjson::Value& root, std::string& member);

// Whether every text and member name in the value, as decoded, is UTF-8 (a "\u" escape of a
// lone surrogate is not). Iterative.
bool textsAreUtf8(const rapidjson::Value& root);

// Pretty-printed text (four blanks of indentation).
std::string inputToString(rapidjson::Document& doc);
std::string inputToString(rapidjson::Value& value);

}  // namespace hxJson
