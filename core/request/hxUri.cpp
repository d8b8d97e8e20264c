#include "hxUri.h"
#include "hxUtf8.h"

#include <cstring>
#include <memory>

#include <glib.h>
#include <regex.h>

#include <httpd.h>

namespace {

// A compiled POSIX expression, released on scope exit.
class Regex {
public:
    explicit Regex(const char* expression) { ok_ = regcomp(&re_, expression, REG_EXTENDED) == 0; }
    ~Regex() {
        if (ok_) regfree(&re_);
    }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    bool ok() const { return ok_; }
    regex_t* get() { return &re_; }

private:
    regex_t re_;
    bool ok_ = false;
};

struct GFreeDeleter {
    void operator()(char* p) const { g_free(p); }
};

// Set while the thread dispatches a write (UriWriteScope).
thread_local bool dispatchingWrite = false;

}  // namespace

UriWriteScope::UriWriteScope(bool write) : previous_(dispatchingWrite) { dispatchingWrite = write; }
UriWriteScope::~UriWriteScope() { dispatchingWrite = previous_; }

void parse_url_groups(const std::string& text, const std::string& expression, uriParameters& out,
                      const unsigned* groups, unsigned count, bool urlLevel) {
    if (groups == nullptr || count > 6) return;
    Regex re(expression.c_str());
    if (!re.ok()) return;
    constexpr size_t kGroups = 15;
    regmatch_t match[kGroups];
    if (regexec(re.get(), text.c_str(), kGroups, match, 0) != 0) return;
    unsigned cursor = 0;
    for (unsigned g = 0; g < kGroups && cursor < count; ++g) {
        if (groups[cursor] != g) continue;
        if (match[g].rm_so != -1) {
            // A write's name runs from the text's start: what the match passed over is part of it.
            const bool passedOver = cursor == 0 && urlLevel && dispatchingWrite && match[0].rm_so > 0 && match[g].rm_so == match[0].rm_so;
            const auto start = passedOver ? 0 : static_cast<size_t>(match[g].rm_so);
            out[cursor] = text.substr(start, static_cast<size_t>(match[g].rm_eo) - start);
        }
        ++cursor;
    }
}

std::optional<std::string> uri_unescape(const std::string& text) {
    // GLib refuses a bad escape and an encoded NUL; both leave nothing usable.
    std::unique_ptr<char, GFreeDeleter> decoded(g_uri_unescape_string(text.c_str(), nullptr));
    if (!decoded) return std::nullopt;
    // A key is a text of the daemons' tables and comes back in replies: UTF-8 or unusable.
    std::string result(decoded.get());
    if (!hxUtf8Valid(result)) return std::nullopt;
    return result;
}

bool uri_path_decodes(const std::string& uri) { return uri_unescape(uri.substr(0, uri.find('?'))).has_value(); }

std::string uri_escape(const std::string& text) {
    std::unique_ptr<char, GFreeDeleter> encoded(g_uri_escape_string(text.c_str(), nullptr, TRUE));
    return encoded ? std::string(encoded.get()) : std::string();
}

void parse_url_args(const char* text, std::vector<std::string>& tokens) {
    if (text == nullptr) return;
    Regex re("[a-zA-Z0-9\\-]+");
    if (!re.ok()) return;
    const char* cursor = text;
    regmatch_t m;
    while (*cursor != '\0' && regexec(re.get(), cursor, 1, &m, 0) == 0) {
        size_t length = static_cast<size_t>(m.rm_eo - m.rm_so);
        if (length > 100) return;
        tokens.emplace_back(cursor + m.rm_so, length);
        cursor += m.rm_eo;
    }
}

void check_url_query_args(request_rec* r, std::vector<std::string>& tokens, bool& single) {
    if (r != nullptr && r->args != nullptr) parse_url_args(r->args, tokens);
    single = tokens.size() <= 1;
}

std::string get_str_between_two_str(const std::string& text, const std::string& start, const std::string& end) {
    size_t found = text.find(start);
    // No start marker: nothing lies behind it.
    if (found == std::string::npos) return std::string();
    size_t begin = found + start.size();
    size_t stop = end.empty() ? std::string::npos : text.find(end);
    if (stop != std::string::npos && stop >= begin) return text.substr(begin, stop - begin);
    return text.substr(begin);
}

size_t strlcpy(char* destination, const char* source, size_t size) {
    size_t length = std::strlen(source);
    if (size != 0) {
        size_t n = length < size - 1 ? length : size - 1;
        std::memcpy(destination, source, n);
        destination[n] = '\0';
    }
    return length;
}

uint64_t longHiLoToLong64(unsigned long high, unsigned long low) {
    return (static_cast<uint64_t>(high) << 32) + static_cast<uint64_t>(low);
}

void long64ToLongHiLo(uint64_t value, unsigned long& high, unsigned long& low) {
    high = static_cast<unsigned long>(value >> 32);
    low = static_cast<unsigned long>(value & 0xFFFFFFFFu);
}
