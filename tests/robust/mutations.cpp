/*
 * Builds the plan of broken requests for the random part of the run. For every node of every
 * module, Planner adds requests under a group named by module and mutation kind: odd methods,
 * mangled URLs, odd keys, malformed or oversized bodies, and members given values of the wrong
 * type. Each is built around a body taken from the node's own GET value. mutations() shuffles each
 * group, then interleaves the groups so that every kind is met early in the plan. Big bodies are
 * planned with only a marker and a member name; materialize() builds them just before sending, so
 * the plan itself stays small.
 */
#include "mutations.h"

#include <algorithm>
#include <map>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace robust {

namespace {

// 10 KiB, the length of long URL segments, module names, queries and keys.
constexpr size_t kLong = 10 * 1024;
// The request body size that the at-limit body matches exactly and the over-limit body passes by
// one byte.
constexpr size_t kMiB = 1024 * 1024;
// Nesting depth of the deep bodies: deep arrays take 2 * 100000 bytes, and deep objects 5 * 100000
// + 1 + 100000 = 600001 bytes.
constexpr size_t kDepth = 100000;

// readAndWrite draws one of these for its write; a DELETE is sent without a body.
const char* const kWriteMethods[] = {"POST", "PATCH", "PUT", "DELETE"};
// Methods drawn for every body mutation, so each malformed body reaches a different method from
// one plan to the next.
const char* const kBodyMethods[] = {"POST", "PATCH", "PUT"};

// Member values of the wrong type, out of any field's range, or texts a field must refuse.
const std::vector<std::pair<std::string, std::string>>& memberValues() {
    // Built once on first use; each label becomes the kind "type:<label>", and each text is
    // spliced into a body as raw JSON, not as a quoted string.
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"string", "\"x\""},
        {"empty-string", "\"\""},
        {"long-string", "\"" + std::string(300, 'a') + "\""},
        {"numeric-string", "\"-1\""},
        {"bad-ipv4", "\"256.1.1.1\""},
        {"ipv4-trailing", "\"10.0.0.1x\""},
        {"escape-string", "\"%00/../\\u0000\""},
        {"int", "1"},
        {"zero", "0"},
        {"minus-one", "-1"},
        {"2^31", "2147483648"},
        {"-2^31-1", "-2147483649"},
        {"2^32", "4294967296"},
        {"2^64", "18446744073709551616"},
        {"-2^63-1", "-9223372036854775809"},
        {"1e400", "1e400"},
        {"-1e400", "-1e400"},
        {"1e-400", "1e-400"},
        {"fraction", "0.5"},
        {"negative-zero", "-0.0"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"array", "[1,\"x\"]"},
        {"empty-array", "[]"},
        {"object", "{\"x\":1}"},
    };
    return values;
}

// Spliced raw after the '=' of a keyed segment, so escapes such as %2F reach the server still
// encoded; the empty key gives a segment ending in '='.
const std::vector<std::pair<std::string, std::string>>& oddKeys() {
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {"empty", ""},
        {"comma", ","},
        {"percent", "%"},
        {"bad-escape", "%zz"},
        {"nul", "%00"},
        {"slashes", "%2F%2F"},
        {"slash", "%2F"},
        {"escaped-percent", "%25"},
        {"dots", ".."},
        {"long-300", std::string(300, 'k')},
        {"long-10k", std::string(kLong, 'k')},
        {"minus-one", "-1"},
        {"zero", "0"},
        {"2^31", "2147483648"},
        {"-2^31-1", "-2147483649"},
        {"2^32", "4294967296"},
        {"-2^63-1", "-9223372036854775809"},
        {"2^64", "18446744073709551616"},
        {"1e400", "1e400"},
        {"three-keys", "1,2,3"},
    };
    return keys;
}

// Serialises a value with no whitespace, so a member copied from a GET reply stays on one line.
std::string compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Passes the name through rapidjson's writer so that quotes, backslashes and control characters in
// it come out escaped.
std::string quoted(const std::string& name) {
    rapidjson::Value v(rapidjson::StringRef(name.data(), name.size()));
    return compact(v);
}

// Keeps the name after the last '/' or ':' and drops any key, e.g. "m:sys/port=3" gives "port",
// and "m:table" gives "table".
std::string lastName(const std::string& path) {
    std::string last = path.substr(path.find_last_of("/:") + 1);
    return last.substr(0, last.find('='));
}

// A body the node's own GET suggests: its object, a list's first entry, or a leaf's member.
std::string nodeBody(const Node& node) {
    // Empty or unparsable values give "{}". An array whose first entry is not an object, or an
    // empty array, falls through to the leaf case: path "m:sys/name" with value "x" (quoted) gives
    // {"name":"x"}.
    rapidjson::Document doc;
    doc.Parse(node.value.c_str(), node.value.size());
    if (node.value.empty() || doc.HasParseError()) return "{}";
    if (doc.IsObject()) return node.value;
    if (doc.IsArray() && !doc.Empty() && doc[0].IsObject()) return compact(doc[0]);
    return "{" + quoted(lastName(node.path)) + ":" + node.value + "}";
}

// The object `body` with member `name` set to the raw text `value` (texts rapidjson cannot
// hold, such as 1e400, stay as written).
std::string withMember(const std::string& body, const std::string& name, const std::string& value) {
    // Rebuilds the object member by member so that the replaced member keeps its place:
    // {"a":1,"b":2} with b set to 1e400 gives {"a":1,"b":1e400}. A body that is not an object
    // gives {"name":value} alone.
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    std::string out = "{";
    bool found = false;
    if (!doc.HasParseError() && doc.IsObject()) {
        for (const auto& m : doc.GetObject()) {
            const std::string member(m.name.GetString(), m.name.GetStringLength());
            // More than the opening brace in out means a member is already written and needs a
            // separating comma.
            if (out.size() > 1) out += ",";
            out += quoted(member) + ":" + (member == name ? value : compact(m.value));
            found = found || member == name;
        }
    }
    if (!found) out += std::string(out.size() > 1 ? "," : "") + quoted(name) + ":" + value;
    return out + "}";
}

// Holds the shared generator and the module whose nodes are being planned; mutations() sets module
// before each module. Requests are grouped under "module|kind", the unit that mutations() shuffles
// and interleaves.
struct Planner {
    std::mt19937_64& rng;
    const Module* module = nullptr;
    std::map<std::string, std::vector<Request>> groups;

    template <size_t N>
    const char* pick(const char* const (&options)[N]) {
        // The bounds are inclusive, so each of the N options can be drawn.
        return options[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
    }

    void add(const std::string& kind, const std::string& method, const std::string& target, const std::string* body,
             const std::string& note = "", Request::Big big = Request::Big::None) {
        // A null body pointer means the request carries no body.
        Request r = makeRequest(method, target, body, module->name, kind);
        r.note = note;
        r.big = big;
        groups[module->name + "|" + kind].push_back(std::move(r));
    }

    // A read and a change of the same target.
    void readAndWrite(const std::string& kind, const std::string& target, const std::string& body,
                      const std::string& note = "") {
        add(kind, "GET", target, nullptr, note);
        const std::string method = pick(kWriteMethods);
        add(kind, method, target, method == "DELETE" ? nullptr : &body, note);
    }

    void methods(const Node& node, const std::string& target, const std::string& body) {
        // HEAD is planned only here; BREW is a method no server defines.
        for (const char* m : {"GET", "HEAD", "DELETE"}) add(std::string("method:") + m, m, target, nullptr);
        for (const char* m : {"POST", "PATCH", "PUT", "BREW"}) add(std::string("method:") + m, m, target, &body);
        // Kept as a kind of its own, apart from the bodiless method:DELETE above.
        add("method:DELETE-with-body", "DELETE", target, &body);
        (void)node;
    }

    void urls(const Node& node, const std::string& target, const std::string& body) {
        const std::string& p = node.path;
        const std::string data = "/restconf/data/";
        readAndWrite("url:unknown-child", target + "/robustNoSuchNode", body);
        readAndWrite("url:long-segment", target + "/" + std::string(kLong, 'a'), body, "10 kB segment");
        readAndWrite("url:long-module", data + std::string(kLong, 'M') + ":" + p.substr(p.find(':') + 1), body,
                     "10 kB module name");
        readAndWrite("url:percent-end", target + "%", body);
        readAndWrite("url:bad-escape", target + "%zz", body);
        readAndWrite("url:nul-escape", target + "%00", body);
        readAndWrite("url:encoded-slash", target + "%2Fx", body);
        // The first character of the last name is replaced by its %XX form, e.g. "m:sys" becomes
        // "m:%73ys". A path ending in '/' or ':' has no such character and is skipped.
        const size_t at = p.find_last_of("/:") + 1;
        if (at < p.size()) {
            char hex[4];
            // Four bytes hold '%', two hex digits and the terminating NUL.
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(p[at]));
            readAndWrite("url:escaped-name", data + p.substr(0, at) + hex + p.substr(at + 1), body);
        }
        std::string doubled;
        // A path without '/' doubles to itself, so "//x" is appended instead to still put an empty
        // segment in the URL.
        for (char c : p) doubled += c == '/' ? std::string("//") : std::string(1, c);
        readAndWrite("url:double-slash", data + (doubled == p ? p + "//x" : doubled), body);
        readAndWrite("url:trailing-slash", target + "/", body);
        readAndWrite("url:leading-slashes", "/restconf/data//" + p, body);
        readAndWrite("url:slashes-in-prefix", "/restconf//data/" + p, body);
        readAndWrite("url:operations", "/restconf/operations/" + p, body);
        // Joins the module name straight to the path after its first colon, leaving out the colon
        // the server splits on.
        readAndWrite("url:no-colon", data + module->name + p.substr(p.find(':') + 1), body);
        readAndWrite("url:double-colon", data + module->name + "::" + p.substr(p.find(':') + 1), body);
        readAndWrite("url:query-long", target + "?fields=" + std::string(kLong, 'f'), body, "10 kB query");
        readAndWrite("url:query-odd", target + "?fields=;;%00;%zz&&=", body);
        readAndWrite("url:query-depth", target + "?depth=1", body);
        readAndWrite("url:query-empty", target + "?", body);
        if (!node.members.empty())
            readAndWrite("url:query-member", target + "?fields=" + node.members.front() + ";" + node.members.back(), body);
        // Only read: a write to these segments is never planned.
        add("url:debug", "GET", target + "/debugEnable", nullptr);
        add("url:debug", "GET", target + "/debugDisable", nullptr);
    }

    // Odd keys in the node's last keyed segment, or after a list's name.
    void keys(const Node& node, const std::string& body) {
        const std::string& p = node.path;
        std::string head, original, tail;
        // For a list the key goes after its whole path; otherwise seg is moved to the end of the
        // last keyed segment.
        size_t seg = p.find_last_of("/:") + 1;
        if (node.list) {
            // A list's own path has no key to vary, so original and tail stay empty and only the
            // fixed odd keys are sent.
            head = p;
        } else {
            // The last segment with a key, and what follows it.
            size_t eq = std::string::npos;
            // Walks the segments after the first colon; each one with '=' before its end
            // overwrites eq and seg, so the last keyed segment wins. For "m:a=1/b=2/c": head
            // "m:a=1/b", original "2", tail "/c".
            for (size_t start = p.find(':') + 1; start <= p.size();) {
                size_t end = p.find('/', start);
                if (end == std::string::npos) end = p.size();
                size_t e = p.find('=', start);
                if (e != std::string::npos && e < end) {
                    eq = e;
                    seg = end;
                }
                start = end + 1;
            }
            // A node that is neither a list nor under a keyed segment gets no key mutations.
            if (eq == std::string::npos) return;
            head = p.substr(0, eq);
            original = p.substr(eq + 1, seg - eq - 1);
            tail = p.substr(seg);
        }
        std::vector<std::pair<std::string, std::string>> keys = oddKeys();
        // Variants built on the real key apply only when there is one.
        if (!original.empty()) {
            keys.emplace_back("key-suffix", original + "x");
            keys.emplace_back("key-and-more", original + ",x");
            keys.emplace_back("key-nul", original + "%00");
            keys.emplace_back("key-not-utf8", original + "%FF");
            keys.emplace_back("key-slash", original + "%2F");
        }
        // Only the 10 KiB key is longer than 300 bytes, so only it gets a note.
        for (const auto& [label, key] : keys)
            readAndWrite("key:" + label, "/restconf/data/" + head + "=" + key + tail, body,
                         key.size() > 300 ? std::to_string(key.size()) + "-byte key" : "");
    }

    void bodies(const Node& node, const std::string& target, const std::string& body) {
        // With no known members the malformed bodies name the member "x".
        const std::string member = node.members.empty() ? "x" : node.members.front();
        auto send = [&](const std::string& kind, const std::string& b, const std::string& note = "") {
            add(kind, pick(kBodyMethods), target, &b, note);
        };
        send("body:array", "[1,2]");
        send("body:array-of-node", "[" + body + "]");
        send("body:string", "\"s\"");
        send("body:number", "5");
        send("body:null", "null");
        send("body:true", "true");
        send("body:2^64", "18446744073709551616");
        send("body:-2^63-1", "-9223372036854775809");
        send("body:1e400", "1e400");
        send("body:fraction", "0.5");
        send("body:invalid-utf8", "{" + quoted(member) + ":\"\xff\xfe\xc0\xaf\"}");
        send("body:invalid-utf8-name", "{\"\xc3\x28\":1}");
        send("body:lone-surrogate", "{" + quoted(member) + ":\"\\ud800\"}");
        send("body:nul-in-text", "{" + quoted(member) + ":\"a\\u0000b\"}");
        send("body:nul-byte", "{" + quoted(member) + ":\"a" + std::string(1, '\0') + "b\"}");
        send("body:empty", "");
        send("body:whitespace", " \n\t ");
        // Cuts the node's body in half, e.g. "{}" becomes "{".
        send("body:truncated", body.substr(0, body.size() / 2));
        send("body:trailing-garbage", body + "x");
        send("body:bom", "\xef\xbb\xbf" + body);
        send("body:duplicate-members", "{" + quoted(member) + ":1," + quoted(member) + ":\"x\"}");
        send("body:empty-object", "{}");
        send("body:wrapped", "{" + quoted(module->name + ":" + lastName(node.path)) + ":" + body + "}");
        send("body:node", body);
        // Each big body goes out with only the member name as its body; materialize() puts the
        // member into the over-limit body.
        for (const auto& [kind, big, note] : {std::tuple{"body:deep-arrays", Request::Big::DeepArrays, "[ x 100000"},
                                              std::tuple{"body:deep-objects", Request::Big::DeepObjects, "{\"a\": x 100000"},
                                              std::tuple{"body:over-limit", Request::Big::OverLimit, "1 MiB + 1 byte object"},
                                              std::tuple{"body:at-limit", Request::Big::AtLimit, "1 MiB object, unknown member"}})
            add(kind, pick(kBodyMethods), target, &member, note, big);
    }

    // Every member meets every value twice: alone in an object, and inside the node's whole body
    // when that body is more than "{}".
    void types(const Node& node, const std::string& target, const std::string& body) {
        for (const auto& member : node.members) {
            for (const auto& [label, value] : memberValues()) {
                const std::string alone = "{" + quoted(member) + ":" + value + "}";
                add("type:" + label, pick(kBodyMethods), target, &alone, member);
                if (body.size() > 2) {
                    const std::string full = withMember(body, member, value);
                    add("type:" + label, pick(kBodyMethods), target, &full, member + " in the whole node");
                }
            }
        }
    }
};

}  // namespace

std::vector<Request> mutations(const std::vector<Module>& modules, std::mt19937_64& rng) {
    Planner plan{rng, nullptr, {}};
    for (const auto& module : modules) {
        plan.module = &module;
        for (const auto& node : module.nodes) {
            const std::string target = "/restconf/data/" + node.path;
            const std::string body = nodeBody(node);
            plan.methods(node, target, body);
            plan.urls(node, target, body);
            plan.keys(node, body);
            plan.bodies(node, target, body);
            plan.types(node, target, body);
        }
    }
    // Pointers into plan.groups stay valid, because std::map never moves its elements.
    std::vector<std::vector<Request>*> groups;
    for (auto& [name, requests] : plan.groups) {
        std::shuffle(requests.begin(), requests.end(), rng);
        groups.push_back(&requests);
    }
    std::vector<Request> out;
    // Round r takes element r of every group that still has one, in an order reshuffled each
    // round, and stops at the first round that takes none. Groups of 3 and 1 take 2, then 1, then
    // 1, then none.
    for (size_t round = 0;; ++round) {
        std::shuffle(groups.begin(), groups.end(), rng);
        size_t taken = 0;
        for (auto* g : groups) {
            if (round < g->size()) {
                out.push_back(std::move((*g)[round]));
                ++taken;
            }
        }
        if (taken == 0) break;
    }
    return out;
}

void materialize(Request& r) {
    // Copied first, because every big case below overwrites the body.
    const std::string member = r.body;  // big bodies carry the member name until built
    switch (r.big) {
    case Request::Big::None:
        return;
    case Request::Big::DeepArrays:
        // 100000 opening brackets, then as many closing ones.
        r.body = std::string(kDepth, '[') + std::string(kDepth, ']');
        break;
    case Request::Big::DeepObjects: {
        std::string b;
        b.reserve(kDepth * 6 + 1);
        for (size_t i = 0; i < kDepth; ++i) b += "{\"a\":";
        b += "1" + std::string(kDepth, '}');
        r.body = std::move(b);
        break;
    }
    case Request::Big::OverLimit:
    case Request::Big::AtLimit: {
        // Over the limit the padding is a real member (refused before it is read); at the
        // limit a member no node has, since a field without a length may take 1 MiB and
        // every later reply would carry it.
        const size_t total = kMiB + (r.big == Request::Big::OverLimit ? 1 : 0);
        const std::string head =
            "{" + quoted(r.big == Request::Big::OverLimit ? member : std::string("robust-padding")) + ":\"";
        const std::string tail = "\"}";
        r.body = head + std::string(total - head.size() - tail.size(), 'v') + tail;
        break;
    }
    }
    // Clearing the marker makes a second call return at once and leave the built body as it is.
    r.big = Request::Big::None;
}

// Every other method counts as a write, including DELETE and BREW.
bool isWrite(const Request& r) { return r.method != "GET" && r.method != "HEAD"; }

}  // namespace robust
