#include "hxUri.h"
#include "hxUtf8.h"

#include <cstring>
#include <memory>

#include <glib.h>
#include <regex.h>

#include <apr_uri.h>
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

// The expressions of levels that begin with the node's name.
constexpr const char kNameGroup[] = "([a-zA-Z0-9\\-]+)";

// The first segment of a level's text, as the URL writes it: what a name that is not whole
// stands for, which no level has (a text that starts with "/" stands whole).
std::string firstSegment(const std::string& text) {
    const size_t slash = text.find('/');
    return slash == 0 || slash == std::string::npos ? text : text.substr(0, slash);
}

// A write's level whose name is not whole names nothing: slot 0 holds the segment as written.
void nameNothing(const std::string& text, uriParameters& out, unsigned count) {
    out[0] = firstSegment(text);
    for (unsigned k = 1; k < count; ++k) out[k].clear();
}

// The run of `text` around [from, to) up to the separators before and after it: "/" or "="
// before, "/" after.
std::string runAround(const std::string& text, size_t from, size_t to) {
    const size_t before = from == 0 ? std::string::npos : text.find_last_of("/=", from - 1);
    const size_t begin = before == std::string::npos ? 0 : before + 1;
    const size_t after = text.find('/', to);
    return text.substr(begin, (after == std::string::npos ? text.size() : after) - begin);
}

}  // namespace

DebugVerb debugVerbOf(const std::string& text) {
    static const struct {
        const char* name;
        DebugVerb verb;
    } kVerbs[] = {{"debugEnable", DebugVerb::Enable}, {"debugDisable", DebugVerb::Disable}, {"debugGet", DebugVerb::Get}};
    for (const auto& v : kVerbs)
        if (text == v.name) return v.verb;
    return DebugVerb::None;
}

UriWriteScope::UriWriteScope(bool write) : ThreadFlagScope(dispatchingWrite, write) {}

void parse_url_groups(const std::string& text, const std::string& expression, uriParameters& out,
                      const unsigned* groups, unsigned count, bool urlLevel) {
    if (groups == nullptr || count > 6) return;
    Regex re(expression.c_str());
    if (!re.ok()) return;
    constexpr size_t kGroups = 15;
    regmatch_t match[kGroups];
    const bool write = urlLevel && dispatchingWrite;
    const bool blank = text.empty() || text == "/";
    const bool nameLed = urlLevel && count > 0 && groups[0] == 1 && expression.rfind(kNameGroup, 0) == 0;
    if (regexec(re.get(), text.c_str(), kGroups, match, 0) != 0) {
        // Nothing the level knows: a write names nothing of it.
        if (write && nameLed && !blank) nameNothing(text, out, count);
        return;
    }
    regoff_t slotStart[6], slotEnd[6];
    unsigned cursor = 0;
    for (unsigned g = 0; g < kGroups && cursor < count; ++g) {
        if (groups[cursor] != g) continue;
        slotStart[cursor] = match[g].rm_so;
        slotEnd[cursor] = match[g].rm_eo;
        if (match[g].rm_so != -1)
            out[cursor] = text.substr(static_cast<size_t>(match[g].rm_so),
                                      static_cast<size_t>(match[g].rm_eo - match[g].rm_so));
        ++cursor;
    }
    if (!urlLevel || blank) return;

    // A debug verb is one only as the whole rest of its segment ("debugEnable",
    // "<node>=debugEnable"), on every method: "debugEnable=1", "_debugEnable" or
    // "debugEnable:x" name no verb, and the level gets them as they stand.
    for (unsigned k = 0; k < count; ++k) {
        if (slotStart[k] < 0 || debugVerbOf(out[k]) == DebugVerb::None) continue;
        const auto from = static_cast<size_t>(slotStart[k]);
        const auto to = static_cast<size_t>(slotEnd[k]);
        const bool startsWell = from == 0 || text[from - 1] == '/' || text[from - 1] == '=';
        const bool endsWell = to == text.size() || text[to] == '/';
        if (!startsWell || !endsWell) out[k] = runAround(text, from, to);
    }

    const auto start = static_cast<size_t>(match[0].rm_so);
    const auto end = static_cast<size_t>(match[0].rm_eo);
    if (nameLed) {
        // A write's node name runs from its segment's first character to its separator: what
        // the match passed over, or an expression that took no name at all, leaves a name
        // that no level has. A read takes the match wherever it begins.
        if (start != 0 || slotStart[0] < 0 || slotEnd[0] == slotStart[0]) {
            if (write) nameNothing(text, out, count);
            return;
        }
    } else if (start != 0) {
        out.partial = true;
        return;
    }
    if (end == text.size() || text[end] == '/') {
        out.tail = text.substr(end);
        return;
    }
    const size_t firstSlash = text.find('/');
    if (firstSlash == std::string::npos || end < firstSlash) {
        // The level's own segment is cut short. Right after the name: a name followed by what
        // the level does not take ("acl_", "aclTable=5" where no key is taken), unless a key
        // the level takes after "=" is what is left; after a key: a key taken only in part.
        const bool afterName = nameLed && static_cast<size_t>(slotEnd[0]) == end;
        const bool untakenKey = afterName && text[end] == '=' && expression.find('=') != std::string::npos;
        if (afterName && !untakenKey) {
            if (write) nameNothing(text, out, count);
        } else {
            out.partial = true;
        }
        return;
    }
    // A later segment is cut short. After its "=": a key of it taken in part. Before: what the
    // level took of the segment is no name, so the level's own segments end before it, and what
    // follows them is below what the level names, none of it taken by a write.
    const size_t cut = text.rfind('/', end);
    if (text.find('=', cut) < end) {
        out.partial = true;
        return;
    }
    out.tail = text.substr(cut);
    if (write)
        for (unsigned k = 0; k < count; ++k)
            if (slotStart[k] >= 0 && static_cast<size_t>(slotStart[k]) >= cut) out[k].clear();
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

std::string request_path(const request_rec* r) {
    if (r == nullptr || r->unparsed_uri == nullptr) return std::string();
    const std::string target = r->unparsed_uri;
    // A target that begins with "/" is a path as sent: what follows "//" is no host.
    if (target.compare(0, 1, "/") == 0) return target.substr(0, target.find_first_of("?#"));
    // Only an absolute-form target ("http://host/path") names a path after its authority.
    const size_t scheme = target.find("://");
    if (scheme == 0 || scheme == std::string::npos || target.find_first_of("/?#") < scheme) return std::string();
    apr_uri_t uri;
    if (apr_uri_parse(r->pool, r->unparsed_uri, &uri) != APR_SUCCESS || uri.path == nullptr) return std::string();
    return uri.path;
}

bool uri_path_decodes(const std::string& path) { return uri_unescape(path).has_value(); }

bool uri_has_empty_segment(const std::string& rest) {
    const size_t doubled = rest.find("//");
    if (doubled != std::string::npos) return true;
    // "module:/" alone is the module's root; "module:/<more>" starts with an empty name.
    const size_t slash = rest.find('/');
    const size_t colon = rest.find(':');
    return colon != std::string::npos && (slash == std::string::npos || colon < slash) && colon + 1 == slash &&
           slash + 1 < rest.size();
}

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
