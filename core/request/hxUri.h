// Taking a RESTCONF URL apart, one level at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct request_rec;

// Six slots filled from the capture groups of one level's expression, and how the level's
// expression took the segments of its text (parse_url_groups).
struct uriParameters {
    std::string s[6];
    // What follows the segments the level took, from its "/" on ("" when the level took its
    // text to the end): below what the level names. A write acts on none of it.
    std::string tail;
    // The level took a segment of its own only in part (a key cut short: "=12x", "=a b").
    bool partial = false;
    std::string& operator[](size_t i) { return s[i]; }
    const std::string& operator[](size_t i) const { return s[i]; }
};

// Which tree a request addresses.
enum restconfChildResource { RESTCONF_DATA = 1, RESTCONF_OPERATIONS = 2 };

// Fills slot k from the k-th listed group (ascending numbers, at most 6) of a POSIX extended
// expression matched against text. Slots of groups that did not take part keep their value.
// `urlLevel`: the text is a level of a request's path (what the levels above left of it, no
// query), and the match is held against the text's segments, "/" separated:
// - `tail` is what follows the segments the match took whole; `partial` says the match cut one
//   of the level's own segments short after its name (a key taken in part: 17 for a write);
// - a debug verb in a slot is one only as the whole rest of its segment, on every method;
// - while a write is dispatched (UriWriteScope), a level whose expression begins with the node
//   name takes it only as the whole name of its segment (from the text's first character to
//   "=", "/" or the end, with a key after "=" only where the expression takes one): otherwise
//   slot 0 holds the segment as written, which no level has, so the level answers its 14 and
//   nothing is called. Slots of a write that fall in the tail are left empty.
// A read takes the match wherever it begins, as does every text that is no level of a path.
void parse_url_groups(const std::string& text, const std::string& expression, uriParameters& out,
                      const unsigned* groups, unsigned count, bool urlLevel = false);

// Percent-decoding. A bad escape, an encoded NUL or a decoded text that is not UTF-8 makes
// the key unusable: no text (callers answer code 17). An empty text is a valid decoding, so
// the result must be looked at.
[[nodiscard]] std::optional<std::string> uri_unescape(const std::string& text);

// The request's path as its target was sent, nothing decoded, "//", "." and ".." kept: a target
// that begins with "/" up to its first "?" or "#", never read for a host ("//a/b" is the path
// "//a/b"); an absolute-form target ("http://host/path?q") the path its URI parser finds;
// any other target none. Every reading of the path (the request core, its checks, the levels)
// starts here.
std::string request_path(const request_rec* r);

// Whether a path as the URL writes it decodes: every escape well formed, no NUL, and UTF-8
// once decoded.
bool uri_path_decodes(const std::string& path);

// Whether a path has an empty segment ("//"), or an empty node name right after its module
// name where a "/" follows ("ietf-system:/system"). A trailing "/" alone is none. `rest` is
// the path after "/restconf/data/" or "/restconf/operations/".
bool uri_has_empty_segment(const std::string& rest);

// The debug verbs, one list for every level that takes them: "debugEnable" and "debugDisable"
// switch a debug flag, "debugGet" reads it. Any other text is no verb.
enum class DebugVerb { None, Enable, Disable, Get };
DebugVerb debugVerbOf(const std::string& text);

// Sets a flag of the current thread's request for the scope's life, then puts back what it was.
class ThreadFlagScope {
public:
    ThreadFlagScope(bool& flag, bool value) : flag_(flag), previous_(flag) { flag_ = value; }
    ~ThreadFlagScope() { flag_ = previous_; }
    ThreadFlagScope(const ThreadFlagScope&) = delete;
    ThreadFlagScope& operator=(const ThreadFlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// Marks the current thread's request as a write for parse_url_groups, for the scope's life.
class UriWriteScope : ThreadFlagScope {
public:
    explicit UriWriteScope(bool write);
};
std::string uri_escape(const std::string& text);

// Tokens of a query text: runs of letters, digits, hyphen and backslash, at most 100 long.
void parse_url_args(const char* text, std::vector<std::string>& tokens);
void check_url_query_args(request_rec* r, std::vector<std::string>& tokens, bool& single);

std::string get_str_between_two_str(const std::string& text, const std::string& start, const std::string& end);

size_t strlcpy(char* destination, const char* source, size_t size);

uint64_t longHiLoToLong64(unsigned long high, unsigned long low);
void long64ToLongHiLo(uint64_t value, unsigned long& high, unsigned long& low);
