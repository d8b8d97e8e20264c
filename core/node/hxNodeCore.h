// The fixed steps of every node class that do not depend on the class: URL level
// expressions, method names, debug verbs, key decoding, body reading, JSON output. The class
// template in hxNode.h puts them together.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "hxResult.h"
#include "hxUri.h"

struct request_rec;

namespace hxNode {

using Allocator = rapidjson::Document::AllocatorType;

// One URL level: a POSIX extended expression and the groups that fill slots 0, 1, ...
struct Expression {
    const char* pattern;
    unsigned groups[6];
    unsigned count;
};

// An interface key inside a level's pattern, four groups: a slot text and one to three
// numbers, each after an escape ("ge1%2F1", "onu1%2F1%2F3"). A literal, so that patterns
// join it at compile time.
#define HX_INTERFACE_KEY \
    "([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?(%[0-9a-fA-F][0-9a-fA-F][0-9]+)?"

// Module entry or container with children: child name; rest.
extern const Expression kContainerLevel;
// Router whose child may follow "/" or "=": child name; rest.
extern const Expression kRouterLevel;
// Container with leaves only: leaf or child name; next name.
extern const Expression kLeafLevel;
// Lists: node name; key; leaf.
extern const Expression kNameListLevel;
extern const Expression kNumberListLevel;
extern const Expression kInterfaceListLevel;
// Lists with a composite key ("a,b,c"): node name; the whole key; leaf.
extern const Expression kCompositeListLevel;
// Interface and a second key: node name; interface; second key; leaf.
extern const Expression kInterfaceKeyListLevel;
// Gen A level with an optional key: node name; key; rest.
extern const Expression kGenALevel;

uriParameters parseLevel(const std::string& text, const Expression& level);

enum Method : unsigned { kGet = 1, kPost = 2, kPatch = 4, kDelete = 8 };
// The request's method among the four (exact, case-sensitive), 0 for any other.
unsigned methodOf(const request_rec* r);
bool isWrite(const request_rec* r);
bool hasQuery(const request_rec* r);

// A class's (or container's, or module's) debug switch: off at start, changed only by the
// debug verbs, read by the traces.
struct DebugSwitch {
    std::atomic<bool> on{false};
};

// Whether a text is one of the debug verbs (debugVerbOf).
bool isDebugVerb(const std::string& name);
// "debugEnable"/"debugDisable" set the switch, "debugGet" reads it; all answer code 10.
hxResult_t answerDebugVerb(const char* moduleName, const std::string& verb, DebugSwitch& debug);
// The one place a debug switch changes; every verb that switches one comes here. For a
// read-only user's request (ReadOnlyScope) nothing changes and the answer is
// kAccessRefusedCode, the server's bare 403.
hxResult_t setDebug(const char* moduleName, DebugSwitch& debug, bool on, const char* function);

// Marks the current thread's request as a read-only user's for setDebug, for the scope's life.
class ReadOnlyScope : ThreadFlagScope {
public:
    explicit ReadOnlyScope(bool readOnly);
};

// The slot trace of a level, logged while the class's switch is on: slots 0 to count - 1
// (2, 3, 4 or 5), each made printable.
void traceSlots(const DebugSwitch& debug, const char* function, int line, const uriParameters& p, unsigned count);
void traceFailure(const DebugSwitch& debug, const char* function, int line);
// Gen A traces: "elem1=%s, ..." for slots 0 to count - 1 (4 ends in ",", 5 and 6 do not), and a
// failed step with its code ("%s:%d resHxCode=%d").
void traceGenASlots(const DebugSwitch& debug, const char* function, int line, const uriParameters& p, unsigned count);
void traceFailureCode(const DebugSwitch& debug, const char* function, int line, int code);
// A class's own trace line ("%s:%d ..." with its function and line): level 3, and only while
// its switch is on. The line is made printable (a trailing line end stays), so texts taken from
// a request (decoded keys, body members) may be passed as they are.
void trace(const DebugSwitch& debug, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text with each control character (below 0x20, and 0x7F) written as "\xHH": a decoded key
// or a body text cannot start a line of its own or hide one in syslog.
std::string printable(const std::string& text);

// Key decoding. Texts: percent escapes decoded, a bad or NUL escape is 17. Numbers: decimal
// digits that fit 32 bits, else 17.
bool decodeNameKey(std::string& key);
bool decodeNumberKey(const std::string& key, unsigned& number);
// Whether the level took its key whole: an expression that matched only the front of a key
// ("=12x", "=a b") would act on a shorter key (the level's parse, parse_url_groups).
inline bool keyTakenWhole(const uriParameters& p) { return !p.partial; }
// Whether a text is a node name as the levels' expressions take it: letters, digits and "-".
bool isNodeName(const std::string& text);
// The first name of a path: its first segment that is not empty ("" for "/" or "//").
std::string firstName(const std::string& path);
// What follows the first name of a path ("/b" for "/a/b", "/" for "/a/", "" for "/a").
std::string afterFirstName(const std::string& path);

// Gen A levels whose key has one fixed value (the single bridge, the single component): a
// key that is neither empty nor that value is 17 with the node's name as detail.
hxResult_t checkFixedKey(const char* moduleName, const std::string& key, const char* value, const char* node);

// Reads and parses the body. A null request is 10, an unreadable body 11, invalid JSON (or a
// text that is not UTF-8) 21, a text in it holding a NUL 27 with its member as detail.
hxResult_t readBody(const char* moduleName, request_rec* r, bool& present, rapidjson::Document& doc,
                    rapidjson::Value& body);

// A body read and parsed whose parse error, if any, is not answered yet.
struct BodyText {
    rapidjson::Document doc;
    bool notUtf8 = false;  // parsed, but a text in it is not UTF-8 once decoded
};

// The same in two steps, for classes that act between them: the body (10, 11; present false
// for an empty body; a body that is not UTF-8 21 and a NUL in one of its texts 27 already
// here, before the class's own steps), then its JSON (21), taken into `body`, which lives in
// the text's allocator.
hxResult_t readBodyText(const char* moduleName, request_rec* r, BodyText& text, bool& present);
hxResult_t parseBodyText(const char* moduleName, BodyText& text, rapidjson::Value& body);

// A write's body wrapped in a node of its path: the first top-level member, or member of an
// object element of a top-level array, whose name is one the path gives its nodes and module
// (hxRequest::dispatchedPathNames: the module's wrapper, each node bare and module-qualified),
// or `entryNode` (the entry a URL stopping at a table names; null or "" for none), and that
// `taken(name, element)` does not take (`element`: the member stands in an array's element).
// Such a body would be read as one without its members, so the caller refuses it (21 naming
// the member) before anything is called. None for no body, one that does not parse (the
// readers answer it) or one without such a member.
std::optional<std::string> bodyMemberNamingPath(request_rec* r, const char* entryNode,
                                                const std::function<bool(const std::string&, bool)>& taken);

// A write a level answers itself, reading no body (a Gen A router or module with no node
// named): a member naming a node of its path is 21 with the member as detail.
std::optional<hxResult_t> refuseBodyNamedAfterPath(const char* moduleName, request_rec* r);
// Such a write's answer: that 21, or success with nothing done.
hxResult_t answerUnreadWrite(const char* moduleName, request_rec* r);

// A Gen A module entry's document: `level` fills the value of the top node; after a GET
// without error {"<moduleMember>": {"<node>": value}} is written. Writes answer nothing.
hxResult_t writeGenADocument(request_rec* r, const char* moduleMember, const char* node,
                             const std::function<hxResult_t(rapidjson::Value&, Allocator&)>& level);

// A Gen B reply: `fill` fills the value, which on success goes under the wrappers (outermost
// first) and is written.
hxResult_t writeWrapped(request_rec* r, const char* const* wrappers, size_t count,
                        const std::function<hxResult_t(rapidjson::Value&, Allocator&)>& fill);

// Serialises with PrettyWriter and writes the text (no terminating NUL), in pieces.
void writeDocument(request_rec* r, const rapidjson::Value& document);

// After a large reply, once the request's documents are gone: the memory they took, which the
// worker thread's heap would otherwise keep, goes back to the system. The handler calls it.
void releaseReplyMemory();

// {"a": {"b": {"c": value}}} for the names a, b, c: the output wrappers of a class, outermost
// first, around the value.
void wrapValue(rapidjson::Value& value, const char* const* names, size_t count, Allocator& allocator);

// Texts copied into the allocator.
inline rapidjson::Value jsonText(const std::string& text, Allocator& allocator) {
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

constexpr unsigned kMaxWalkSteps = 5000;

// A walk that follows the cursor each record carries: `step(cursor, next)` reads the record at
// `cursor` (0 first) and sets `next`; a negative next ends the walk, as does a failure (its
// result is the answer) or kMaxWalkSteps steps. The step keeps or drops its record.
template <class Step>
hxResult_t walkCursor(const char* moduleName, Step&& step) {
    int cursor = 0;
    for (unsigned n = 0; n < kMaxWalkSteps; ++n) {
        int next = -1;
        hxResult_t res = step(cursor, next);
        if (res.code != 0) return res;
        if (next < 0) break;
        cursor = next;
    }
    return hxResult(moduleName);
}

}  // namespace hxNode
