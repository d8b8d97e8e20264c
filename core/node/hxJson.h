// Request bodies and typed reads of single JSON members.
//
// The readers answer 0 (member read into the variable), 1 (member present but unusable: the
// result's code is set) or 2 (no such member: nothing changed). A present member names itself
// in the result's detail (or the display name when one is given), read or not. A text holding a
// NUL is refused with 27.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "hxResult.h"

struct request_rec;

// Bodies above this size are not read (the callers answer code 11).
constexpr long kMaxRequestBodyBytes = 1L << 20;

// Reads the request's body once, into a zero-terminated buffer of the request's pool: the
// request core does so before any module, and every later read gets the same bytes. 0, or the
// server's status when the body cannot be read or is larger than kMaxRequestBodyBytes (a
// declared length is judged without reading; a chunked body is read up to one byte more);
// 1 for no request.
int prefetch_body(request_rec* r);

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
