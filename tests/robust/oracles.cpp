#include "oracles.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace robust {

namespace {

using rapidjson::Value;

// Nodes whose class reads no body: what the URL names is written, or nothing is, whatever
// the body holds. Their writes are judged by the state alone, and no new entry is asked for
// with a body they do not read.
struct BodyIgnored {
    const char* path;  // the node's path without keys
    const char* reason;
};
const BodyIgnored kBodyIgnored[] = {
    {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclTable/aclEntry",
     "POST creates the list its URL names and reads no body"},
    {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacTable/aclMacEntry",
     "POST creates the list its URL names and reads no body"},
    {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListTable/msanMulticastAccessListEntry",
     "POST creates the list its URL names and reads no body"},
    {"ieee8023-lag:dot3adAgg/dot3adAggPortListEntry", "PATCH takes no write: it succeeds and changes nothing"},
    {"ietf-erp:erp-config/rings/ring", "the ring list and its entries take no write: every method succeeds and changes nothing"},
    {"ietf-erp:erp-state/rings/ring", "the state tree takes no write: a ring's writes succeed and change nothing"},
};

bool ignoresBody(const std::string& path) {
    const std::string name = unkeyed(path);
    for (const auto& b : kBodyIgnored)
        if (name == b.path) return true;
    return false;
}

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

// The snapshot paths that show a node: the nearest one above it, and those below it or its
// list. (What the paths further up show of it, the reading of the whole module compares.)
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

struct Probe {
    Request request;
    bool mustRefuse = false;  // a 200 is a fault
    std::string undo;         // what to DELETE when the probe made something
};

// The texts whose escapes decode to no UTF-8: a lone low surrogate, a lone high one, and the
// pair reversed.
const char* const kSurrogateTexts[] = {R"("x\udc00b")", R"("x\ud800b")", R"("x\udc00\ud800b")"};

struct Planner {
    const Module& module;

    Probe probe(const std::string& kind, const std::string& method, const std::string& path, const std::string* body,
                const std::string& note = "") const {
        Probe p;
        p.request.method = method;
        p.request.target = "/restconf/data/" + path;
        if (body) {
            p.request.body = *body;
            p.request.hasBody = true;
        }
        p.request.module = module.name;
        p.request.kind = "oracle:" + kind;
        p.request.note = note;
        return p;
    }

    // Another value of a key member: another listed entry's, else one of the same kind.
    std::string otherKeyValue(const Node& node, const Value& value, const std::string& key) const {
        const std::string mine = compact(value);
        for (const auto& n : module.nodes) {
            if (!n.entry || n.listPath != node.listPath || &n == &node) continue;
            rapidjson::Document doc;
            doc.Parse(n.value.c_str(), n.value.size());
            if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember(key.c_str())) continue;
            const std::string theirs = compact(doc[key.c_str()]);
            if (theirs != mine && jsonKind(theirs) == jsonKind(mine)) return theirs;
        }
        if (value.IsString()) return quoted(std::string(value.GetString(), value.GetStringLength()) + "z");
        if (value.IsInt64()) return std::to_string(value.GetInt64() + 1);
        if (value.IsBool()) return value.GetBool() ? "false" : "true";
        return mine + "1";
    }

    // The URL of an entry beside this one that the crawl did not see: its key's last part
    // changed.
    std::string sibling(const Node& node, const Value& entry) const {
        const std::string last = node.keys.back();
        const std::string key = node.path.substr(node.listPath.size() + 1);
        const size_t comma = key.rfind(',');
        const std::string head = comma == std::string::npos ? "" : key.substr(0, comma + 1);
        const Value& v = entry[last.c_str()];
        std::string part;
        if (v.IsString())
            part = encodeKey("z" + std::string(v.GetString(), v.GetStringLength()));
        else if (v.IsInt64())
            part = std::to_string(v.GetInt64() + 1);
        else
            return "";
        return node.listPath + "=" + head + part;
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
        const bool readsBody = !ignoresBody(node.path);
        auto isKey = [&](const std::string& name) {
            return std::find(node.keys.begin(), node.keys.end(), name) != node.keys.end();
        };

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
        const std::string beside = entry && readsBody && !node.keys.empty() ? sibling(node, value) : "";
        for (const auto& [name, kind] : chosen) {
            const Value& now = value[name.c_str()];
            const bool read = now.IsObject() || (now.IsArray() && !now.Empty() && now[0].IsObject()) || isKey(name);
            for (const auto& wrong : wrongValues(kind)) {
                const std::string body = member(name, wrong);
                out.push_back(probe("wrong-type", "PATCH", node.path, &body, name));
                if (read && !beside.empty()) {
                    out.push_back(probe("wrong-type", "POST", beside, &body, name + " of a new entry"));
                    out.back().undo = beside;
                } else if (read && !entry && readsBody) {
                    out.push_back(probe("wrong-type", "POST", node.path, &body, name));
                }
            }
        }
        return out;
    }

    // A DELETE of one of the entry's leaves, other than keys, and of a name no leaf has.
    std::vector<Probe> leafDeletes(const Node& node, const Value& value) const {
        std::vector<Probe> out;
        if (!node.entry || value.MemberCount() == 0) return out;
        std::string leaf;
        for (int rank = 0; rank < 3 && leaf.empty(); ++rank) {
            for (const auto& m : value.GetObject()) {
                const std::string name = m.name.GetString();
                const bool key = std::find(node.keys.begin(), node.keys.end(), name) != node.keys.end();
                const bool scalar = !m.value.IsObject() && !m.value.IsArray();
                if ((rank == 0 && !key && scalar) || (rank == 1 && !key) || rank == 2) {
                    leaf = name;
                    break;
                }
            }
        }
        out.push_back(probe("leaf-DELETE", "DELETE", node.path + "/" + leaf, nullptr, leaf));
        out.push_back(probe("leaf-DELETE", "DELETE", node.path + "/noSuchLeaf", nullptr));
        return out;
    }
};

const char* label(const std::string& kind) {
    if (kind == "oracle:leaf-DELETE") return "leaf DELETE";
    if (kind == "oracle:surrogate") return "surrogate text";
    if (kind == "oracle:body-key") return "body key of another entry";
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
        for (const auto& p : probes) {
            const Response reply = runner_.send(p.request);
            Snapshot after = snapshot(runner_, module_, paths);
            ++sent_;
            ++total_;
            const std::string what = label(p.request.kind);
            if (p.mustRefuse && reply.transportError.empty() && reply.status == 200)
                runner_.report(what + " answered 200", p.request, reply);
            const auto changed = comparable(before, after) ? differences(before, after, moving_) : std::set<std::string>{};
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
                    after = snapshot(runner_, module_, paths);
                }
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
            const auto changed =
                comparable(expected_, now) ? differences(expected_, now, moving_) : std::set<std::string>{};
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
    static bool comparable(const Snapshot& a, const Snapshot& b) { return !a.count(kUnreadable) && !b.count(kUnreadable); }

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

}  // namespace

std::map<std::string, OracleReach> runOracles(Runner& runner, const std::vector<Module>& modules,
                                              const std::map<std::string, std::set<std::string>>& moving) {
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
        for (const auto& node : module.nodes) {
            if (node.path.back() == ':' || node.list) continue;
            auto doc = std::make_shared<rapidjson::Document>();
            doc->Parse(node.value.c_str(), node.value.size());
            if (doc->HasParseError() || !doc->IsObject() || doc->MemberCount() == 0) continue;
            const auto paths = pathsShowing(module, node);
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.paths == paths; });
            if (g == groups.end()) g = groups.insert(groups.end(), Group{paths, {}});
            g->nodes.emplace_back(&node, doc);
        }
        const Planner plan{module};
        Sweep sweep(runner, module, moving.at(module.name));
        for (size_t i = 0; i < groups.size(); ++i) {
            std::vector<Probe> probes;
            for (const auto& [node, doc] : groups[i].nodes) {
                auto p = plan.writes(*node, *doc);
                if (node->entry && !p.empty()) reach.reached.insert(node->listPath);
                probes.insert(probes.end(), p.begin(), p.end());
            }
            sweep.judge(probes, groups[i].paths);
            if ((i + 1) % kGroupsPerWholeReading == 0) sweep.checkElsewhere();
        }
        sweep.checkElsewhere();
        // Leaf DELETEs last, the last entries first: an entry that one of them deletes takes
        // no entry judged later with it.
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto& g = groups[groups.size() - 1 - i];
            std::vector<Probe> probes;
            for (auto n = g.nodes.rbegin(); n != g.nodes.rend(); ++n) {
                auto p = plan.leafDeletes(*n->first, *n->second);
                if (!p.empty()) reach.reached.insert(n->first->listPath);
                probes.insert(probes.end(), p.begin(), p.end());
            }
            sweep.judge(probes, g.paths);
            if ((i + 1) % kGroupsPerWholeReading == 0) sweep.checkElsewhere();
        }
        sweep.checkElsewhere();
        reach.probes = sweep.sent();
        reach.requests = runner.requests() - from;
    }
    return out;
}

}  // namespace robust
