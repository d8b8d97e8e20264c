// Class-independent steps of the node classes (no Apache calls: hxNodeApache.cpp has those).
#include "hxNodeCore.h"
#include "hxNodeContainer.h"
#include "hxNodeMib.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

#include <httpd.h>

namespace hxNode {

// Both groups are optional, so an empty text matches with slot 0 empty, which Container::level
// takes as a read of the container itself; "clock/a/b" gives slot 0 "clock" and slot 1 "a/b"
// (group 3, the text after the first "/").
const Expression kContainerLevel = {"([a-zA-Z0-9\\-]+)?(\\/(.+))?", {1, 3}, 2};
// The name is required and the rest may follow "=" as well as "/", so "port=5" gives slot 0 "port"
// and slot 1 "5".
const Expression kRouterLevel = {"([a-zA-Z0-9\\-]+)([\\/=](.+))?", {1, 3}, 2};
// Slot 1 takes one name only, so for "a/b/c" it is "b" and "/c" is not taken into any slot.
const Expression kLeafLevel = {"([a-zA-Z0-9\\-]+)(\\/([a-zA-Z0-9\\-]+))?", {1, 3}, 2};
// MIB keys may also hold "_" and spaces; slots are name, key, leaf (groups 1, 3, 5).
const Expression kMibListLevel = {"([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9_\\ \\-]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
// Name keys may hold "%" escapes and "~", "." and "_"; the escapes stay in the slot until
// decodeNameKey decodes them.
const Expression kNameListLevel = {"([a-zA-Z0-9\\-]+)(=([0-9a-zA-Z%_~\\.\\-]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
// The name is optional and the key is digits only, so "=12" alone fills slot 1 with "12".
const Expression kNumberListLevel = {"([a-zA-Z0-9\\-]+)?(=([0-9]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
// The interface key's four groups sit inside group 3 as groups 4 to 7, which pushes the leaf name
// to group 9.
const Expression kInterfaceListLevel = {
    "([a-zA-Z0-9\\-]+)(=(" HX_INTERFACE_KEY "))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 9}, 3};
// Group 4 is the interface (slot text and one escape number), group 8 the second key after ",",
// group 10 the leaf.
const Expression kInterfaceKeyListLevel = {
    "([a-zA-Z0-9\\-]+)(=((([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+))(,([a-zA-Z0-9\\-]+))?))?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 4, 8, 10},
    4};
// The whole key up to the next "/" or "?", split into its parts at the commas by the template.
const Expression kCompositeListLevel = {"([a-zA-Z0-9\\-]+)(=([^\\/\\?]*))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
// The key runs to the next "/" or "?"; one character is a key too (a ring or list number).
const Expression kGenALevel = {"([a-zA-Z0-9\\-]+)?(=([^\\/\\?]+))?(\\/(.+))?", {1, 3, 5}, 3};

uriParameters parseLevel(const std::string& text, const Expression& level) {
    uriParameters p;
    parse_url_groups(text, level.pattern, p, level.groups, level.count, true);
    return p;
}

// A null request or method gives 0, which matches no bit of kReadMethods, so container reads
// refuse it.
unsigned methodOf(const request_rec* r) {
    if (r == nullptr || r->method == nullptr) return 0;
    static const struct {
        const char* name;
        unsigned method;
    } kMethods[] = {{"GET", kGet}, {"POST", kPost}, {"PATCH", kPatch}, {"DELETE", kDelete}};
    for (const auto& m : kMethods)
        if (std::strcmp(r->method, m.name) == 0) return m.method;
    return 0;
}

// GET and any unknown method are not writes.
bool isWrite(const request_rec* r) { return (methodOf(r) & (kPost | kPatch | kDelete)) != 0; }

bool hasQuery(const request_rec* r) { return r != nullptr && r->args != nullptr; }

namespace {

// Set while the thread dispatches a read-only user's request (ReadOnlyScope).
thread_local bool readOnlyRequest = false;

}  // namespace

// Sets the thread-local flag that setDebug checks, through ThreadFlagScope.
ReadOnlyScope::ReadOnlyScope(bool readOnly) : ThreadFlagScope(readOnlyRequest, readOnly) {}

bool isDebugVerb(const std::string& name) { return debugVerbOf(name) != DebugVerb::None; }

hxResult_t setDebug(const char* moduleName, DebugSwitch& debug, bool on, const char* function) {
    // A switch changes the worker's state, which a read-only user may not do: refused where a
    // level takes the verb, so that keys and leaves named like one read as for any user.
    if (readOnlyRequest) {
        hxSyslog(LOG_ERR, "%s:%d read-only user, debug switch refused \n", __func__, __LINE__);
        return hxResult(moduleName, kAccessRefusedCode);
    }
    // exchange hands back the value it replaced, so the log shows the real previous state even if
    // another thread switched it meanwhile.
    bool old = debug.on.exchange(on);
    hxSyslog(LOG_ERR, "%s:%d debug=from %d to %d\n", function, __LINE__, old ? 1 : 0, on ? 1 : 0);
    hxResult_t r = hxResult(moduleName);
    // Success is answered with code 10, not 0.
    r.code = 10;
    r.info = on ? "Debug enable" : "Debug disable";
    return r;
}

// Any verb other than enable or disable, DebugVerb::None included, only reports the switch's
// state.
hxResult_t answerDebugVerb(const char* moduleName, const std::string& verb, DebugSwitch& debug) {
    const DebugVerb v = debugVerbOf(verb);
    if (v == DebugVerb::Enable || v == DebugVerb::Disable)
        return setDebug(moduleName, debug, v == DebugVerb::Enable, __func__);
    hxResult_t r = hxResult(moduleName);
    r.code = 10;
    r.info = debug.on ? "Debug enabled" : "Debug disabled";
    return r;
}

void traceSlots(const DebugSwitch& debug, const char* function, int line, const uriParameters& p, unsigned count) {
    if (!debug.on) return;
    // All five slots are made printable whatever count is; a count other than 2, 3 or 4 (1 or 7,
    // say) logs all five.
    std::string s[5];
    for (unsigned i = 0; i < 5; ++i) s[i] = printable(p[i]);
    if (count == 2)
        hxSyslog(LOG_ERR, "%s:%d elem1='%s', elem2='%s'\n", function, line, s[0].c_str(), s[1].c_str());
    else if (count == 3)
        hxSyslog(LOG_ERR, "%s:%d elem1='%s', elem2='%s', elem3='%s' \n", function, line, s[0].c_str(), s[1].c_str(),
                 s[2].c_str());
    else if (count == 4)
        hxSyslog(LOG_ERR, "%s:%d elem1='%s', elem2='%s', elem3='%s', elem4='%s' \n", function, line, s[0].c_str(),
                 s[1].c_str(), s[2].c_str(), s[3].c_str());
    else
        hxSyslog(LOG_ERR, "%s:%d elem1='%s', elem2='%s', elem3='%s', elem4='%s', elem5='%s'\n", function, line,
                 s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str());
}

void traceGenASlots(const DebugSwitch& debug, const char* function, int line, const uriParameters& p, unsigned count) {
    if (!debug.on) return;
    std::string text;
    // At most six slots are logged, whatever count is.
    for (unsigned i = 0; i < count && i < 6; ++i) {
        if (i > 0) text += ", ";
        text += "elem" + std::to_string(i + 1) + "=" + printable(p[i]);
    }
    if (count == 4) text += ",";
    hxSyslog(LOG_ERR, "%s:%d %s\n", function, line, text.c_str());
}

void traceFailureCode(const DebugSwitch& debug, const char* function, int line, int code) {
    if (debug.on) hxSyslog(LOG_ERR, "%s:%d resHxCode=%d\n", function, line, code);
}

void traceFailure(const DebugSwitch& debug, const char* function, int line) {
    if (debug.on) hxSyslog(LOG_ERR, "%s:%d \n", function, line);
}

void trace(const DebugSwitch& debug, const char* format, ...) {
    if (!debug.on) return;
    va_list args;
    va_start(args, format);
    // The first vsnprintf consumes args, so a copy is kept for the second, sizing pass being the
    // first.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative size (a formatting error) leaves the line empty and only an empty text is logged.
    std::string line(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0) std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    const bool lineEnd = !line.empty() && line.back() == '\n';
    // The trailing line end is taken off before printable, which would write it as "\x0a", and put
    // back after.
    if (lineEnd) line.pop_back();
    line = printable(line);
    if (lineEnd) line += '\n';
    hxSyslog(LOG_ERR, "%s", line.c_str());
}

std::string printable(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so UTF-8 texts pass unchanged; a tab becomes "\x09".
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

hxResult_t checkFixedKey(const char* moduleName, const std::string& key, const char* value, const char* node) {
    hxResult_t r = hxResult(moduleName);
    // An empty key is accepted as the fixed one; with value "1", key "1" passes and "2" gives 17
    // with the node as detail.
    if (!key.empty() && key != value) {
        r.code = 17;
        r.detail = node;
    }
    return r;
}

bool decodeNameKey(std::string& key) {
    // On a failed decode the key is left as it was.
    std::optional<std::string> decoded = uri_unescape(key);
    if (!decoded) return false;
    key = std::move(*decoded);
    return true;
}

bool decodeNumberKey(const std::string& key, unsigned& number) {
    // At most ten digits, so strtoull cannot overflow; "4294967296" passes this test but is
    // refused by the range check, and "007" gives 7.
    if (key.empty() || key.size() > 10) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    unsigned long long v = std::strtoull(key.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    number = static_cast<unsigned>(v);
    return true;
}

bool isNodeName(const std::string& text) {
    if (text.empty()) return false;
    // The cast keeps bytes above 0x7F from reaching isalnum as negative values.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

std::string firstName(const std::string& path) {
    size_t start = 0;
    // Empty segments are skipped: "//a/b" gives "a".
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) return path.substr(start, end - start);
        start = end + 1;
    }
    return std::string();
}

std::string afterFirstName(const std::string& path) {
    const std::string name = firstName(path);
    if (name.empty()) return path;
    // Only "/" can precede the first name, so find locates that very name: "//a/b" gives "/b".
    return path.substr(path.find(name) + name.size());
}

hxResult_t readChildren(const char* moduleName, const Child* children, size_t count, rapidjson::Value& value,
                        Allocator& a, request_rec* r) {
    // Members are added to whatever object value already holds; after a failure, those added
    // before it stay.
    if (!value.IsObject()) value.SetObject();
    for (size_t i = 0; i < count; ++i) {
        if (children[i].read == nullptr) continue;
        rapidjson::Value child(rapidjson::kObjectType);
        // Each child reads with empty parameters, as its own level would see no further path.
        hxResult_t res = children[i].read(uriParameters{}, child, a, r);
        if (res.code != 0) return res;
        // StringRef keeps a pointer to the name, not a copy, so child names must outlive the
        // document; AddMember moves the child's value in.
        value.AddMember(rapidjson::StringRef(children[i].name), child, a);
    }
    return hxResult(moduleName);
}

hxResult_t routeByName(const uriParameters& in, request_rec* r, const Expression& level, const NodeRoute* routes,
                       size_t count, const char* moduleName) {
    uriParameters p = parseLevel(in[1], level);
    for (size_t i = 0; i < count; ++i)
        if (p[0].compare(routes[i].name) == 0) return routes[i].target(p, r);
    return hxResult(moduleName, 14);
}

void wrapValue(rapidjson::Value& value, const char* const* names, size_t count, Allocator& allocator) {
    // Wrapping runs from the last name inward, so for a, b the value goes under "b" first and then
    // under "a", leaving names[0] outermost; a count of 0 leaves the value as it is.
    for (size_t i = count; i-- > 0;) {
        rapidjson::Value outer(rapidjson::kObjectType);
        outer.AddMember(rapidjson::StringRef(names[i]), value, allocator);
        // rapidjson assignment moves outer into value, so each pass wraps the previous result.
        value = outer;
    }
}

}  // namespace hxNode
