#include "oracles.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "checks.h"

namespace robust {

namespace {

using rapidjson::Value;

// Nodes whose class reads no body on some methods: what the URL names is written, or nothing
// is, whatever the body holds. Those writes are judged by the state alone, and no new entry is
// asked for with a body they do not read.
struct BodyIgnored {
    const char* path;     // the node's path without keys
    const char* methods;  // the methods that read no body, separated by " "
    const char* reason;
};
const BodyIgnored kBodyIgnored[] = {
    {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclTable/aclEntry", "POST PATCH",
     "POST creates the list its URL names and reads no body; DELETE reads the key the GET shows"},
    {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacTable/aclMacEntry", "POST PATCH",
     "POST creates the list its URL names and reads no body; DELETE reads the key the GET shows"},
    {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListTable/msanMulticastAccessListEntry", "POST PATCH",
     "POST creates the list its URL names and reads no body; DELETE reads the key the GET shows"},
    {"ieee8023-lag:dot3adAgg/dot3adAggPortListEntry", "PATCH", "PATCH takes no write: it succeeds and changes nothing"},
    {"ietf-erp:erp-config/rings/ring", "POST PATCH DELETE",
     "the ring list and its entries take no write: every method succeeds and changes nothing"},
    {"ietf-erp:erp-state/rings/ring", "POST PATCH DELETE",
     "the state tree takes no write: a ring's writes succeed and change nothing"},
    {"ieee802-dot1q-bridge:bridges/bridge/component/filtering-database", "POST DELETE",
     "POST and DELETE succeed and change nothing, whatever the body"},
    {"ieee802-dot1q-bridge:bridges/bridge/component/filtering-database/filtering-entry", "POST DELETE",
     "the MAC table is read only: POST and DELETE succeed and change nothing"},
    {"ieee802-dot1q-bridge:bridges/bridge/component/filtering-database/filtering-entry/port-map", "POST DELETE",
     "an entry's ports are the read-only MAC table's: POST and DELETE succeed and change nothing"},
    {"ietf-access-control-list:acls/attachment-points/interface/ingress/acl-sets/acl-set", "POST PATCH DELETE",
     "a write here is the interface's, whose body names its sets at its own level"},
    {"ietf-access-control-list:acls/attachment-points/interface/ingress/acl-sets/acl-set/ace-statistics",
     "POST PATCH DELETE", "a write here is the interface's, which reads no member of the counters"},
};

}  // namespace

bool ignoresBody(const std::string& path, const std::string& method) {
    const std::string name = unkeyed(path);
    for (const auto& b : kBodyIgnored) {
        if (name != b.path) continue;
        const std::string methods = std::string(" ") + b.methods + " ";
        return methods.find(" " + method + " ") != std::string::npos;
    }
    return false;
}

namespace {

std::string compact(const Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string quoted(const std::string& text) {
    return compact(Value(rapidjson::StringRef(text.data(), text.size())));
}

std::string member(const std::string& name, const std::string& value) { return "{" + quoted(name) + ":" + value + "}"; }

// Whether `head` is `path` or a node above it.
bool above(const std::string& head, const std::string& path) {
    if (head.empty() || path.compare(0, head.size(), head) != 0) return false;
    return path.size() == head.size() || head.back() == ':' || path[head.size()] == '/' || path[head.size()] == '=';
}

}  // namespace

std::vector<std::string> pathsShowing(const Module& module, const Node& node) {
    std::vector<std::string> out;
    std::string nearest;
    for (const auto& p : module.snapshotPaths) {
        if (above(p, node.path) && p.size() > nearest.size()) nearest = p;
        if ((above(node.path, p) || above(node.listPath, p)) && !above(p, node.path)) out.push_back(p);
    }
    if (!nearest.empty()) out.insert(out.begin(), nearest);
    return out.empty() ? module.snapshotPaths : out;
}

std::string compactJson(const Value& v) { return compact(v); }
std::string quotedJson(const std::string& text) { return quoted(text); }

bool isKeyMember(const Node& node, const std::string& name) {
    return std::find(node.keys.begin(), node.keys.end(), name) != node.keys.end();
}

// The last part of the key of an entry beside one: a text with a character in front, a number
// one higher; as the URL's decoded text and as JSON. False for a part of another kind.
bool nextKeyPart(const Value& v, std::string& text, std::string& json) {
    if (v.IsString()) {
        text = "z" + std::string(v.GetString(), v.GetStringLength());
        json = quoted(text);
        return true;
    }
    if (v.IsInt64()) {
        text = json = std::to_string(v.GetInt64() + 1);
        return true;
    }
    return false;
}

// Another listed entry's value of a member, of the same kind and other than this one's;
// empty when no other entry shows one.
std::string shownElsewhere(const Module& module, const Node& node, const Value& value, const std::string& name) {
    const std::string mine = compact(value);
    for (const auto& n : module.nodes) {
        if (!n.entry || n.listPath != node.listPath || &n == &node) continue;
        rapidjson::Document doc;
        doc.Parse(n.value.c_str(), n.value.size());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember(name.c_str())) continue;
        const std::string theirs = compact(doc[name.c_str()]);
        if (theirs != mine && jsonKind(theirs) == jsonKind(mine)) return theirs;
    }
    return "";
}

// The URL of an entry beside this one that the crawl did not see: its key's last part
// changed.
std::string sibling(const Node& node, const Value& entry) {
    const std::string last = node.keys.back();
    const std::string key = node.path.substr(node.listPath.size() + 1);
    const size_t comma = key.rfind(',');
    const std::string head = comma == std::string::npos ? "" : key.substr(0, comma + 1);
    std::string text, json;
    if (!nextKeyPart(entry[last.c_str()], text, json)) return "";
    return node.listPath + "=" + head + encodeKey(text);
}

// A change of another member that a write may take: a value another listed entry shows
// for it, else a boolean turned over, else a number (or a text of digits) one higher, else
// a text with a character added. Keys and `exclude` stay as they are; an empty name when
// no member serves.
std::pair<std::string, std::string> validChange(const Module& module, const Node& node, const Value& entry,
                                                const std::string& exclude) {
    std::pair<std::string, std::string> best;
    int bestRank = 4;
    for (const auto& m : entry.GetObject()) {
        const std::string name = m.name.GetString();
        if (name == exclude || isKeyMember(node, name) || m.value.IsObject() || m.value.IsArray() || m.value.IsNull())
            continue;
        std::string v = shownElsewhere(module, node, m.value, name);
        int rank = 0;
        if (!v.empty()) {
            rank = 0;
        } else if (m.value.IsBool()) {
            rank = 1;
            v = m.value.GetBool() ? "false" : "true";
        } else if (m.value.IsInt64()) {
            rank = 2;
            v = std::to_string(m.value.GetInt64() + 1);
        } else if (m.value.IsString()) {
            const std::string text(m.value.GetString(), m.value.GetStringLength());
            const bool digits = !text.empty() && text.size() < 10 &&
                                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            rank = digits ? 2 : 3;
            v = quoted(digits ? std::to_string(std::stol(text) + 1) : text + "z");
        } else {
            continue;
        }
        if (rank < bestRank) {
            best = {name, v};
            bestRank = rank;
        }
    }
    return best;
}

// The entry's key members as they are, the last one changed where `next` is set: the
// start of a body object naming the entry (or the one beside it), without its "}".
std::string keyObject(const Node& node, const Value& entry, bool next) {
    std::string out = "{";
    for (size_t i = 0; i < node.keys.size(); ++i) {
        const Value& v = entry[node.keys[i].c_str()];
        std::string text, json = compact(v);
        if (next && i + 1 == node.keys.size()) nextKeyPart(v, text, json);
        out += (i ? "," : "") + quoted(node.keys[i]) + ":" + json;
    }
    return out;
}

std::string arrayTarget(const Node& node) {
    const size_t cut = node.listPath.find_last_of("/:");
    const std::string parent = node.listPath.substr(0, cut);
    const std::string last = parent.substr(parent.find_last_of("/:") + 1);
    const bool table = last.size() > 5 && last.compare(last.size() - 5, 5, "Table") == 0;
    return table ? parent : node.listPath;
}

// A leaf of the entry to name below it: a member other than its keys, a scalar first.
std::string leafBelow(const Node& node, const Value& entry) {
    for (int rank = 0; rank < 3; ++rank) {
        for (const auto& m : entry.GetObject()) {
            const std::string name = m.name.GetString();
            const bool key = isKeyMember(node, name);
            const bool scalar = !m.value.IsObject() && !m.value.IsArray();
            if ((rank == 0 && !key && scalar) || (rank == 1 && !key) || rank == 2) return name;
        }
    }
    return "";
}

namespace {

struct Probe {
    Request request;
    bool mustRefuse = false;  // a 200 is a fault
    std::string undo;         // what to DELETE when the probe made something
    // A body that adds a valid change to the one the probe before it sent alone, which decides
    // what is judged. A member no leaf reads (a read-only one) is passed over by design, and
    // beside it the change is taken: such a member counts as read only when the alone body was
    // refused by the member's reader. A container or list of the wrong type is never passed
    // over where the class reads the body, which a refusal of the alone body shows; where it
    // answered 200, the class may take no body at this node, and only a change is a fault.
    enum class Beside { No, Key, Nested, Scalar } beside = Beside::No;
};

// The codes of the member readers: text, int, long, unsigned, boolean.
bool readerRefusal(const Response& r) {
    const int code = errorCode(r);
    return code == 22 || code == 23 || code == 24 || code == 25 || code == 29;
}

// The arrays sent to a table: a POST, a PATCH and a DELETE; a short run sends one of them.
constexpr size_t kArrayKinds = 3;

// The texts whose escapes decode to no UTF-8: a lone low surrogate, a lone high one, and the
// pair reversed.
const char* const kSurrogateTexts[] = {R"("x\udc00b")", R"("x\ud800b")", R"("x\udc00\ud800b")"};

struct Planner {
    const Module& module;
    const OracleScope& scope;

    bool isKey(const Node& node, const std::string& name) const {
        return std::find(node.keys.begin(), node.keys.end(), name) != node.keys.end();
    }

    Probe probe(const std::string& kind, const std::string& method, const std::string& path, const std::string* body,
                const std::string& note = "") const {
        Probe p;
        p.request = makeRequest(method, "/restconf/data/" + path, body, module.name, "oracle:" + kind);
        p.request.note = note;
        return p;
    }

    std::string shownElsewhere(const Node& node, const Value& value, const std::string& name) const {
        return robust::shownElsewhere(module, node, value, name);
    }
    std::string otherKeyValue(const Node& node, const Value& value, const std::string& key) const {
        const std::string theirs = shownElsewhere(node, value, key);
        if (!theirs.empty()) return theirs;
        const std::string mine = compact(value);
        if (value.IsString()) return quoted(std::string(value.GetString(), value.GetStringLength()) + "z");
        if (value.IsInt64()) return std::to_string(value.GetInt64() + 1);
        if (value.IsBool()) return value.GetBool() ? "false" : "true";
        return mine + "1";
    }
    std::pair<std::string, std::string> validChange(const Node& node, const Value& entry,
                                                    const std::string& exclude) const {
        return robust::validChange(module, node, entry, exclude);
    }

    // Values of the wrong JSON type for a member of this kind.
    static std::vector<std::string> wrongValues(const std::string& kind) {
        if (kind == "object" || kind == "array") return {R"("x")", "1"};
        if (kind == "string") return {R"({"x":1})"};
        if (kind == "int" || kind == "number" || kind == "bool") return {R"("x")"};
        return {};
    }

    std::vector<Probe> writes(const Node& node, const Value& value) const {
        std::vector<Probe> out;
        const bool entry = node.entry;
        const bool readsBody = !ignoresBody(node.path, "PATCH");
        const bool postReadsBody = !ignoresBody(node.path, "POST");
        auto isKey = [&](const std::string& name) { return Planner::isKey(node, name); };

        // Texts that do not decode to UTF-8, in the string members, other than keys first.
        std::vector<std::string> texts;
        for (bool keys : {false, true})
            for (const auto& m : value.GetObject())
                if (m.value.IsString() && isKey(m.name.GetString()) == keys) texts.emplace_back(m.name.GetString());
        for (size_t i = 0; i < std::size(kSurrogateTexts) && !texts.empty(); ++i) {
            const std::string& name = texts[i % texts.size()];
            const std::string body = member(name, kSurrogateTexts[i]);
            out.push_back(probe("surrogate", "PATCH", node.path, &body, name));
            out.back().mustRefuse = readsBody;
        }

        // A key member naming another entry.
        if (entry) {
            for (const auto& key : node.keys) {
                const std::string body = member(key, otherKeyValue(node, value[key.c_str()], key));
                out.push_back(probe("body-key", "PATCH", node.path, &body, key));
                out.back().mustRefuse = readsBody;
            }
        }

        // One member of the wrong type: container and list members first, then keys, then
        // the first others. A new entry beside this one is asked for too where the member is
        // one that a write reads whatever the class (a key, a container or a list; a leaf-list
        // may be shown only, as a computed one is).
        std::vector<std::pair<std::string, std::string>> chosen;
        for (int rank = 0; rank < 3; ++rank) {
            for (const auto& m : value.GetObject()) {
                const std::string name = m.name.GetString();
                const bool nested = m.value.IsObject() || m.value.IsArray();
                const int r = nested ? 0 : isKey(name) ? 1 : 2;
                if (r == rank && (rank < 2 || chosen.size() < 2)) chosen.emplace_back(name, jsonKind(compact(m.value)));
            }
        }
        // Each body again, a valid change of another member before the wrong one: refused,
        // and the change not made. A short run sends these in a PATCH only, with the first
        // wrong value of the members every class reads and of one other member of the node,
        // chosen by the rotation.
        const std::string beside = entry && postReadsBody && !node.keys.empty() ? sibling(node, value) : "";
        auto isRead = [&](const std::string& name) {
            const Value& now = value[name.c_str()];
            return now.IsObject() || (now.IsArray() && !now.Empty() && now[0].IsObject()) || isKey(name);
        };
        const size_t others = static_cast<size_t>(
            std::count_if(chosen.begin(), chosen.end(), [&](const auto& c) { return !isRead(c.first); }));
        const size_t pick = others ? static_cast<size_t>(scope.rotation % others) : 0;
        size_t other = 0;
        for (const auto& [name, kind] : chosen) {
            const bool read = isRead(name);
            const bool paired = readsBody && (scope.all || read || other++ == pick);
            const auto change = paired ? validChange(node, value, name) : std::pair<std::string, std::string>{};
            using Beside = Probe::Beside;
            const Beside as = isKey(name) ? Beside::Key : read ? Beside::Nested : Beside::Scalar;
            const auto wrongs = wrongValues(kind);
            for (const auto& wrong : wrongs) {
                const std::string body = member(name, wrong);
                const bool first = &wrong == &wrongs.front();
                const std::string withChange = quoted(change.first) + ":" + change.second + ",";
                const std::string both =
                    change.first.empty() || !(scope.all || first) ? "" : "{" + withChange + quoted(name) + ":" + wrong + "}";
                const std::string note = name + " beside " + change.first;
                out.push_back(probe("wrong-type", "PATCH", node.path, &body, name));
                if (!both.empty()) {
                    out.push_back(probe("wrong-type-beside", "PATCH", node.path, &both, note));
                    out.back().beside = as;
                }
                if (read && !beside.empty()) {
                    out.push_back(probe("wrong-type", "POST", beside, &body, name + " of a new entry"));
                    out.back().undo = beside;
                    if (!both.empty() && scope.all) {
                        out.push_back(probe("wrong-type-beside", "POST", beside, &both, note + " of a new entry"));
                        out.back().beside = as;
                        out.back().undo = beside;
                    }
                } else if (read && !entry && postReadsBody) {
                    out.push_back(probe("wrong-type", "POST", node.path, &body, name));
                    if (!both.empty() && scope.all) {
                        out.push_back(probe("wrong-type-beside", "POST", node.path, &both, note));
                        out.back().beside = as;
                    }
                }
            }
        }
        return out;
    }

    // Array bodies at the entry's table whose second element is no object, each to be refused
    // whole with nothing applied: a POST whose first element is a new entry beside this one,
    // a PATCH whose first element changes another member of this one, and, at a MIB table, a
    // DELETE whose first element names this one (a DELETE of a YANG list without a key may
    // delete the list whatever the body).
    // `take(i)` says which of the three (POST 0, PATCH 1, DELETE 2) a run sends.
    template <class Take>
    std::vector<Probe> arrays(const Node& node, const Value& value, Take take) const {
        std::vector<Probe> out;
        if (!node.entry || node.keys.empty()) return out;
        const std::string table = arrayTarget(node);
        const std::string beside = take(0) && !ignoresBody(node.path, "POST") ? sibling(node, value) : std::string();
        if (!beside.empty()) {
            const std::string body = "[" + keyObject(node, value, true) + "},7]";
            out.push_back(probe("array", "POST", table, &body));
            out.back().mustRefuse = true;
            out.back().undo = beside;
        }
        const auto change = take(1) && !ignoresBody(node.path, "PATCH") ? validChange(node, value, "")
                                                                         : std::pair<std::string, std::string>();
        if (!change.first.empty()) {
            const std::string body =
                "[" + keyObject(node, value, false) + "," + quoted(change.first) + ":" + change.second + "},7]";
            out.push_back(probe("array", "PATCH", table, &body));
            out.back().mustRefuse = true;
        }
        if (table == node.listPath || !take(2) || ignoresBody(node.path, "DELETE")) return out;
        const std::string body = "[" + keyObject(node, value, false) + R"(},"x"])";
        out.push_back(probe("array", "DELETE", table, &body));
        out.back().mustRefuse = true;
        return out;
    }
};

const char* label(const std::string& kind) {
    if (kind == "oracle:surrogate") return "surrogate text";
    if (kind == "oracle:body-key") return "body key of another entry";
    if (kind == "oracle:wrong-type-beside") return "wrong-typed member beside a valid change";
    if (kind == "oracle:array") return "array with an element of the wrong type";
    return "wrong-typed member";
}

class Sweep {
public:
    Sweep(Runner& runner, const Module& module, const std::set<std::string>& moving)
        : runner_(runner), module_(module), moving_(moving), expected_(snapshot(runner, module)) {}

    // Sends each probe and compares the snapshot paths that show its node before and after it.
    void judge(const std::vector<Probe>& probes, const std::vector<std::string>& paths) {
        if (probes.empty()) return;
        if (sent_ == 0) first_ = probes.front().request;
        partial_ = partial_ || paths.size() < module_.snapshotPaths.size();
        Snapshot before = snapshot(runner_, module_, paths);
        Response alone;  // the last reply to a probe that is no Beside one
        for (const auto& p : probes) {
            using Beside = Probe::Beside;
            const bool aloneRefused = alone.transportError.empty() && alone.status != 200;
            if (p.beside == Beside::Scalar && !readerRefusal(alone)) continue;
            const Response reply = runner_.send(p.request);
            if (p.beside == Beside::No) alone = reply;
            Snapshot after = snapshot(runner_, module_, paths);
            ++sent_;
            ++total_;
            const std::string what = label(p.request.kind);
            const bool mustRefuse = p.mustRefuse || p.beside == Beside::Key || p.beside == Beside::Scalar ||
                                    (p.beside == Beside::Nested && aloneRefused);
            if (mustRefuse && reply.transportError.empty() && reply.status == 200)
                runner_.report(what + " answered 200", p.request, reply);
            const auto changed = readableDifferences(before, after, moving_);
            if (!changed.empty()) {
                changedHere_ = true;
                runner_.report(what + " changed the module:" + changeText(changed, before, after), p.request, reply);
                if (!p.undo.empty()) {
                    Request undo;
                    undo.method = "DELETE";
                    undo.target = "/restconf/data/" + p.undo;
                    undo.module = module_.name;
                    undo.kind = "oracle:undo";
                    runner_.send(undo);
                }
                // What the crawl made and the probe deleted is made again, so that the probes
                // after it still find an entry to judge.
                std::set<std::string> where;
                for (const auto& k : changed) where.insert(k.substr(0, k.find('#')));
                remakeMissing(runner_, module_, where);
                after = snapshot(runner_, module_, paths);
            }
            before = std::move(after);
        }
        // What the module shows now through these paths is what the later comparison expects.
        for (auto it = expected_.begin(); it != expected_.end();) {
            const std::string path = it->first.substr(0, it->first.find('#'));
            it = std::find(paths.begin(), paths.end(), path) != paths.end() ? expected_.erase(it) : std::next(it);
        }
        expected_.insert(before.begin(), before.end());
    }

    // The whole module against what the probes since the last call left in their own paths:
    // a change elsewhere is one of theirs. Where a probe's own check saw a change, the same
    // change shows again through other paths (a list and its parent's reply), so it is not
    // told twice.
    void checkElsewhere() {
        if (partial_) {
            Snapshot now = snapshot(runner_, module_);
            const auto changed = readableDifferences(expected_, now, moving_);
            if (!changed.empty() && !changedHere_) {
                Request r = first_;
                r.note = "one of " + std::to_string(sent_) + " requests, from this one on";
                runner_.report("oracle requests changed the module elsewhere:" + changeText(changed, expected_, now), r,
                               Response{});
            }
            expected_ = std::move(now);
        }
        sent_ = 0;
        partial_ = false;
        changedHere_ = false;
    }

    size_t sent() const { return total_; }

private:

    Runner& runner_;
    const Module& module_;
    const std::set<std::string>& moving_;
    Snapshot expected_;
    Request first_;     // the first probe since the whole module was read
    size_t sent_ = 0;   // probes since then
    bool partial_ = false;  // some of them judged by some of the module's paths only
    size_t total_ = 0;
    bool changedHere_ = false;
};

// Groups of nodes judged between two readings of the whole module.
constexpr size_t kGroupsPerWholeReading = 16;

// GETs of a name that does not decode below every node found but its leaves: 17, whatever
// the level. They change nothing, so no state is read around them.
constexpr size_t kUndecodableShare = 4;
// A short run sends one node in kUndecodableShare, moving on with the rotation.
size_t undecodableNames(Runner& runner, const Module& module, const OracleScope& scope) {
    size_t sent = 0;
    size_t index = 0;
    for (const auto& node : module.nodes) {
        const bool leaf = !node.list && !node.value.empty() && node.value[0] != '{';
        if (node.path.back() == ':' || leaf) continue;
        if (!scope.all && (index++ + scope.rotation) % kUndecodableShare != 0) continue;
        Request r;
        r.method = "GET";
        r.target = "/restconf/data/" + node.path + "/%ff";
        r.module = module.name;
        r.kind = "oracle:undecodable";
        const Response reply = runner.send(r);
        ++sent;
        if (reply.transportError.empty() && errorCode(reply) != 17)
            runner.report("undecodable name not answered 17", r, reply);
    }
    return sent;
}

}  // namespace

std::map<std::string, OracleReach> runOracles(Runner& runner, const std::vector<Module>& modules,
                                              const std::map<std::string, std::set<std::string>>& moving,
                                              const OracleScope& scope) {
    std::map<std::string, OracleReach> out;
    for (const auto& module : modules) {
        OracleReach& reach = out[module.name];
        reach.lists = module.lists;
        const size_t from = runner.requests();
        // The nodes written to, grouped by the snapshot paths that show them, in crawl order.
        struct Group {
            std::vector<std::string> paths;
            std::vector<std::pair<const Node*, std::shared_ptr<rapidjson::Document>>> nodes;
        };
        std::vector<Group> groups;
        // Each table's entries among them, in crawl order: a short run's sample takes from these.
        std::map<std::string, std::vector<const Node*>> tables;
        for (const auto& node : module.nodes) {
            if (node.path.back() == ':' || node.list) continue;
            auto doc = std::make_shared<rapidjson::Document>();
            doc->Parse(node.value.c_str(), node.value.size());
            if (doc->HasParseError() || !doc->IsObject() || doc->MemberCount() == 0) continue;
            const auto paths = pathsShowing(module, node);
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.paths == paths; });
            if (g == groups.end()) g = groups.insert(groups.end(), Group{paths, {}});
            g->nodes.emplace_back(&node, doc);
            if (node.entry) tables[unkeyed(node.listPath)].push_back(&node);
        }
        // An entry's place among its table's, how many the table has, and the table's place.
        struct Place {
            size_t at = 0, count = 1, table = 0;
        };
        auto place = [&](const Node& node) {
            Place where;
            const auto it = tables.find(unkeyed(node.listPath));
            if (it == tables.end()) return where;
            where.at = static_cast<size_t>(std::find(it->second.begin(), it->second.end(), &node) - it->second.begin());
            where.count = it->second.size();
            where.table = static_cast<size_t>(std::distance(tables.begin(), it));
            return where;
        };
        const Planner plan{module, scope};
        Sweep sweep(runner, module, moving.at(module.name));
        // Sends the probes `make` plans for each group's nodes.
        auto sweepGroups = [&](const auto& make) {
            for (size_t i = 0; i < groups.size(); ++i) {
                const auto& g = groups[i];
                std::vector<Probe> probes;
                for (size_t j = 0; j < g.nodes.size(); ++j) {
                    const auto& [node, doc] = g.nodes[j];
                    auto p = make(*node, *doc);
                    if (node->entry && !p.empty()) reach.reached.insert(node->listPath);
                    probes.insert(probes.end(), p.begin(), p.end());
                }
                sweep.judge(probes, g.paths);
                if ((i + 1) % kGroupsPerWholeReading == 0) sweep.checkElsewhere();
            }
            sweep.checkElsewhere();
        };
        sweepGroups([&](const Node& node, const Value& value) { return plan.writes(node, value); });
        // One entry of each table, chosen by the rotation, gives the arrays' elements; a short
        // run sends the table one of the three arrays, which moves on with the table and the
        // rotation.
        sweepGroups([&](const Node& node, const Value& value) {
            const Place p = place(node);
            if (!node.entry || scope.rotation % p.count != p.at) return std::vector<Probe>{};
            return plan.arrays(node, value, [&](size_t kind) {
                return scope.all || kind == (p.table + scope.rotation) % kArrayKinds;
            });
        });
        reach.probes = sweep.sent();
        reach.requests = runner.requests() - from;
    }
    // Last: where the path is not checked before a level splits it, most levels answer these
    // alike, and their reports would crowd out the others.
    for (const auto& module : modules) {
        const size_t from = runner.requests();
        out[module.name].probes += undecodableNames(runner, module, scope);
        out[module.name].requests += runner.requests() - from;
    }
    return out;
}

}  // namespace robust
