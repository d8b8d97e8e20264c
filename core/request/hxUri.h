// Taking a RESTCONF URL apart, one level at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct request_rec;

// Six slots filled from the capture groups of one level's expression.
struct uriParameters {
    std::string s[6];
    std::string& operator[](size_t i) { return s[i]; }
    const std::string& operator[](size_t i) const { return s[i]; }
};

// Which tree a request addresses.
enum restconfChildResource { RESTCONF_DATA = 1, RESTCONF_OPERATIONS = 2 };

// Fills slot k from the k-th listed group (ascending numbers, at most 6) of a POSIX extended
// expression matched against text. Slots of groups that did not take part keep their value.
// `urlLevel`: the text is a level of a request's path. While a write is dispatched
// (UriWriteScope), a match that begins after the text's first character then keeps what it
// passed over in slot 0: "_entry=a" gives the name "_entry", which no level knows, so a write
// never reaches a node whose name the URL writes with something before it. A read takes the
// match wherever it begins, as does every text that is no level of a path.
void parse_url_groups(const std::string& text, const std::string& expression, uriParameters& out,
                      const unsigned* groups, unsigned count, bool urlLevel = false);

// Percent-decoding. A bad escape, an encoded NUL or a decoded text that is not UTF-8 makes
// the key unusable: no text (callers answer code 17). An empty text is a valid decoding, so
// the result must be looked at.
[[nodiscard]] std::optional<std::string> uri_unescape(const std::string& text);

// Whether the path of a request's URI, as the URL writes it (its query left off here), decodes:
// every escape well formed, no NUL, and UTF-8 once decoded.
bool uri_path_decodes(const std::string& uri);

// Marks the current thread's request as a write for parse_url_groups, for the scope's life.
class UriWriteScope {
public:
    explicit UriWriteScope(bool write);
    ~UriWriteScope();
    UriWriteScope(const UriWriteScope&) = delete;
    UriWriteScope& operator=(const UriWriteScope&) = delete;

private:
    bool previous_;
};
std::string uri_escape(const std::string& text);

// Tokens of a query text: runs of letters, digits, hyphen and backslash, at most 100 long.
void parse_url_args(const char* text, std::vector<std::string>& tokens);
void check_url_query_args(request_rec* r, std::vector<std::string>& tokens, bool& single);

std::string get_str_between_two_str(const std::string& text, const std::string& start, const std::string& end);

size_t strlcpy(char* destination, const char* source, size_t size);

uint64_t longHiLoToLong64(unsigned long high, unsigned long low);
void long64ToLongHiLo(uint64_t value, unsigned long& high, unsigned long& low);
