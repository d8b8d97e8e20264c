// UTF-8 checks. Request texts must be UTF-8 (JSON requires it, and a stored text that is not
// would make every later reply unreadable); reply texts are repaired, since a daemon may hold
// bytes that were set by other means than this module.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/rapidjson.h>

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short.
bool hxUtf8Valid(const char* text, size_t length);
inline bool hxUtf8Valid(const std::string& text) { return hxUtf8Valid(text.data(), text.size()); }

// The text with each byte that does not start a well-formed sequence replaced by U+FFFD.
std::string hxUtf8Repaired(const char* text, size_t length);

// Forwards a document's events to `Next` (a rapidjson writer), repairing texts and member names
// that are not UTF-8, so that every reply is valid JSON. Valid texts pass as they are.
template <class Next>
class hxUtf8RepairingHandler {
public:
    typedef char Ch;
    explicit hxUtf8RepairingHandler(Next& next) : next_(next) {}
    bool Null() { return next_.Null(); }
    bool Bool(bool b) { return next_.Bool(b); }
    bool Int(int i) { return next_.Int(i); }
    bool Uint(unsigned u) { return next_.Uint(u); }
    bool Int64(int64_t i) { return next_.Int64(i); }
    bool Uint64(uint64_t u) { return next_.Uint64(u); }
    bool Double(double d) { return next_.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return next_.RawNumber(s, n, copy); }
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) {
        if (hxUtf8Valid(s, n)) return next_.String(s, n, copy);
        const std::string repaired = hxUtf8Repaired(s, n);
        return next_.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()), true);
    }
    bool StartObject() { return next_.StartObject(); }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) {
        if (hxUtf8Valid(s, n)) return next_.Key(s, n, copy);
        const std::string repaired = hxUtf8Repaired(s, n);
        return next_.Key(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()), true);
    }
    bool EndObject(rapidjson::SizeType members) { return next_.EndObject(members); }
    bool StartArray() { return next_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return next_.EndArray(elements); }

private:
    Next& next_;
};
