#include "urloracle.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <rapidjson/document.h>

#include "checks.h"
#include "oracles.h"
#include "reach.h"
#include "urlfamilies.h"
#include "verdict.h"

namespace robust {

namespace {

using rapidjson::Value;

// The operations, which no GET shows; their bodies as a client sends them (an upgrade's body is
// refused by its reader, so that one that runs is seen by its reply and starts no transfer).
struct Operation {
    const char* module;
    const char* name;
    const char* body;
};
const Operation kOperations[] = {
    {"VELMARON-MSAN-MIB", "saveConfig", nullptr},       {"VELMARON-MSAN-MIB", "clearConfig", nullptr},
    {"VELMARON-MSAN-MIB", "reloadSystem", nullptr},     {"VELMARON-MSAN-MIB", "systemSwUpgrade", "[1]"},
    {"ietf-erp", "clear-statistics", nullptr},          {"ietf-erp", "clear-ring", nullptr},
    {"ietf-erp", "switch-ring", nullptr},
};

// The reply of the request core's own refusal of a path: 14, made by "HX Main".
bool coreFourteen(const Response& r) { return errorCode(r) == 14 && errorMessage(r).rfind("HX Main:", 0) == 0; }

// A key of the entry's list that no entry the crawl saw holds: the entry's key with its last
// part changed until it names none of them.
std::string absentKey(const Module& module, const Node& node, const Value& entry) {
    const std::string& last = node.keys.back();
    std::set<std::string> shown;
    for (const auto& n : module.nodes) {
        if (n.listPath != node.listPath && n.path != node.listPath) continue;
        rapidjson::Document doc;
        doc.Parse(n.value.c_str(), n.value.size());
        if (doc.HasParseError()) continue;
        auto note = [&](const Value& e) {
            if (e.IsObject() && e.HasMember(last.c_str())) shown.insert(compactJson(e[last.c_str()]));
        };
        if (doc.IsArray())
            for (const auto& e : doc.GetArray()) note(e);
        else
            note(doc);
    }
    const std::string key = node.path.substr(node.listPath.size() + 1);
    const size_t comma = key.rfind(',');
    const std::string head = comma == std::string::npos ? "" : key.substr(0, comma + 1);
    const Value& v = entry[last.c_str()];
    for (int i = 1; i < 100; ++i) {
        std::string text, json;
        if (v.IsString()) {
            text = std::string(static_cast<size_t>(i), 'z') + std::string(v.GetString(), v.GetStringLength());
            json = quotedJson(text);
        } else if (v.IsInt64()) {
            text = json = std::to_string(v.GetInt64() + i);
        } else {
            return "";
        }
        if (!shown.count(json)) return head + encodeKey(text);
    }
    return "";
}

struct Write {
    std::string method;
    std::string body;
    bool hasBody = false;
    std::vector<std::string> paths;  // the snapshot paths that judge it
    PathShape shape;
    std::string prepare;       // deleted first, so that the POST makes what it names
    std::vector<Request> setup;  // sent first, each to be taken (a listed write's parents and entry)
    bool bareAtList = false;   // a DELETE without a body at a list
    bool listed = false;       // from the list of write tables: the read-only user sends it too
    bool kept = false;         // a listed POST or PATCH: sent through each leaf of its node ("/<leaf>", "/<leaf>/")
    std::vector<BodyCase> bodies;
    std::vector<BodyCase> wrapped;  // a listed write's body wrapped in the names of its path's nodes
    std::string what;
};

// A table (its entries, its list and the MIB table's container) or a container: what a short
// run sends one family to.
struct Unit {
    std::string name;
    std::vector<Write> writes;
    bool listed = false;
};

// The list's entry name of a keyed path's last segment ("…/aclRuleEntry=1,2" -> "aclRuleEntry").
std::string entryName(const std::string& path) {
    const std::string last = path.substr(path.find_last_of("/:") + 1);
    return last.substr(0, last.find('='));
}

// The last leaf a body names: a member that holds no object or array, in the body itself or
// else in the first entry it wraps; "" for none. The wrapper is the entry node, never a leaf.
std::string lastLeaf(const Value& body) {
    if (body.IsArray()) return body.Empty() ? "" : lastLeaf(body[0]);
    if (!body.IsObject()) return "";
    for (auto m = body.MemberEnd(); m != body.MemberBegin();) {
        --m;
        if (!m->value.IsObject() && !m->value.IsArray()) return m->name.GetString();
    }
    for (const auto& m : body.GetObject())
        if (m.value.IsObject() || m.value.IsArray()) return lastLeaf(m.value);
    return "";
}

bool keyedLast(const std::string& path) {
    return path.substr(path.find_last_of("/:") + 1).find('=') != std::string::npos;
}

struct Planner {
    const Module& module;
    std::vector<Unit> units;
    std::set<std::string> keptLeftOut;  // listed writes sent no kept forms: "<path>: <why>"

    Unit& unit(const std::string& name) {
        for (auto& u : units)
            if (u.name == name && !u.listed) return u;
        units.push_back(Unit{name, {}, false});
        return units.back();
    }

    Write* add(Unit& u, const std::vector<std::string>& paths, const std::string& method, const PathShape& shape,
               const std::string* body, const std::string& what) {
        if (notMutated(method, shape.path)) return nullptr;
        Write w;
        w.method = method;
        if (body) {
            w.body = *body;
            w.hasBody = true;
        }
        w.paths = paths;
        w.shape = shape;
        w.what = what;
        u.writes.push_back(std::move(w));
        return &u.writes.back();
    }

    void entry(const Node& node, const Value& value, std::set<std::string>& lists) {
        Unit& u = unit(unkeyed(node.listPath));
        const std::vector<std::string> paths = pathsShowing(module, node);
        PathShape shape;
        shape.path = node.path;
        shape.leaf = leafBelow(node, value);
        shape.absentKey = absentKey(module, node, value);
        if (Write* w = add(u, paths, "DELETE", shape, nullptr, "DELETE of an entry")) {
            w->bodies = keyBodies(keyObject(node, value, false) + "}", BodyForm::Flat, entryName(node.path));
            if (deleteBodyNamesWhatGoes(node.path))
                w->bodies.erase(std::remove_if(w->bodies.begin(), w->bodies.end(),
                                               [](const BodyCase& b) { return b.want == Want::Own; }),
                                w->bodies.end());
        }
        const auto change = validChange(module, node, value, "");
        const std::string member = change.first.empty() ? "" : quotedJson(change.first) + ":" + change.second;
        if (!member.empty()) {
            const std::string body = "{" + member + "}";
            add(u, paths, "PATCH", shape, &body, "PATCH of an entry");
        }
        if (!lists.insert(node.listPath).second) return;
        // The list without its key, and a MIB table's container, with the entry named in the body.
        const std::string names = keyObject(node, value, false);
        std::vector<std::string> targets{node.listPath};
        if (arrayTarget(node) != node.listPath) targets.push_back(arrayTarget(node));
        for (const std::string& path : targets) {
            PathShape at;
            at.path = path;
            at.leaf = shape.leaf;
            if (path == node.listPath) {
                at.keylessLists.insert(nodeSegments(path).size() - 1);
                at.absentKey = shape.absentKey;
            }
            const std::string where = path == node.listPath ? " of a list without its key" : " of a table";
            const std::string body = names + "}";
            add(u, paths, "DELETE", at, &body, "DELETE" + where + ", naming an entry");
            if (path == node.listPath) {
                if (Write* w = add(u, paths, "DELETE", at, nullptr, "DELETE" + where + " without a body"))
                    w->bareAtList = true;
            }
            if (!member.empty()) {
                const std::string patch = names + "," + member + "}";
                add(u, paths, "PATCH", at, &patch, "PATCH" + where + ", naming an entry");
            }
        }
    }

    void container(const Node& node, const Value& value) {
        Unit& u = unit(node.path);
        const std::vector<std::string> paths = pathsShowing(module, node);
        PathShape shape;
        shape.path = node.path;
        for (const auto& m : value.GetObject())
            if (!m.value.IsObject() && !m.value.IsArray()) {
                shape.leaf = m.name.GetString();
                break;
            }
        const auto change = validChange(module, node, value, "");
        if (!change.first.empty()) {
            const std::string body = "{" + quotedJson(change.first) + ":" + change.second + "}";
            add(u, paths, "PATCH", shape, &body, "PATCH of a container");
        }
        add(u, paths, "DELETE", shape, nullptr, "DELETE of a container");
    }

    // The POSTs that made entries: sent again after the entry is deleted.
    void makers() {
        for (const auto& [path, create] : module.makers) {
            if (create.method != "POST" || path.find('=', path.find_last_of("/:")) == std::string::npos) continue;
            const auto node = std::find_if(module.nodes.begin(), module.nodes.end(),
                                           [&](const Node& n) { return n.path == path; });
            if (node == module.nodes.end() || !node->entry) continue;
            PathShape shape;
            shape.path = path;
            if (Write* w = add(unit(unkeyed(node->listPath)), pathsShowing(module, *node), "POST", shape,
                               create.hasBody ? &create.body : nullptr, "POST that made an entry"))
                w->prepare = path;
        }
    }

    // The entry node of a table that `path` stops at ("…Table" -> "…Entry"), as the table's
    // listed writes or the crawl name it below the path; "" where the path names no such table
    // (a YANG list's entries bear its own name).
    std::string entryBelow(const ReachEntry& e, const std::string& path) const {
        std::vector<std::string> below;
        for (const auto& n : module.nodes) below.push_back(n.path);
        for (const auto* list : {&e.prepare, &e.writes})
            for (const auto& w : *list) {
                below.push_back(w.path);
                for (const auto& b : w.before) below.push_back(b.path);
            }
        for (const auto& b : below) {
            if (b.size() <= path.size() + 1 || b.compare(0, path.size(), path) != 0 || b[path.size()] != '/') continue;
            const std::string next = b.substr(path.size() + 1);
            const size_t eq = next.find('=');
            if (eq != std::string::npos && next.find('/') > eq) return next.substr(0, eq);
        }
        return "";
    }

    const Node* crawled(const std::string& path) const {
        for (const auto& n : module.nodes)
            if (n.path == path) return &n;
        return nullptr;
    }

    Request setupRequest(const ReachWrite& r) const {
        return makeRequest(r.method, "/restconf/data/" + r.path, r.body.empty() ? nullptr : &r.body, module.name,
                           "mutated:setup");
    }

    // The list of write tables: each write as a client sends it, after its parents and the entry
    // it acts on; a keyed DELETE also without a body, with its bodies beside it.
    void listed() {
        for (const auto& e : reachList()) {
            if (e.module != module.name) continue;
            units.push_back(Unit{e.unit, {}, true});
            Unit& u = units.back();
            Node shown;
            shown.path = shown.listPath = e.show;
            std::vector<std::string> paths = pathsShowing(module, shown);
            if (std::find(paths.begin(), paths.end(), e.show) == paths.end()) paths.push_back(e.show);
            // What the table's readers take named like a node of a path, per method group.
            std::vector<std::string> writeBodies, deleteBodies;
            for (const auto& w : e.writes)
                if (!w.body.empty()) (w.method == "DELETE" ? deleteBodies : writeBodies).push_back(w.body);
            const TakenNames takenByWrites = takenNames(writeBodies), takenByDelete = takenNames(deleteBodies, true);
            std::set<std::string> bare;
            for (const auto& w : e.writes) {
                PathShape shape;
                shape.path = w.path;
                const Node* node = crawled(w.path);
                if (node && node->list) shape.keylessLists.insert(nodeSegments(w.path).size() - 1);
                rapidjson::Document body;
                body.Parse(w.body.c_str(), w.body.size());
                if (!body.HasParseError()) shape.leaf = lastLeaf(body);
                std::vector<Request> setup;
                for (const auto& p : e.prepare) setup.push_back(setupRequest(p));
                for (const auto& b : w.before) setup.push_back(setupRequest(b));
                Write* added = add(u, paths, w.method, shape, w.body.empty() ? nullptr : &w.body,
                                   "listed " + w.method + " of " + e.unit.substr(e.unit.find_last_of("/:") + 1));
                if (!added) continue;
                added->listed = true;
                added->setup = setup;
                if (w.method == "POST" || w.method == "PATCH") {
                    const std::string why = keptFormsLeftOut(w.path);
                    added->kept = why.empty();
                    if (!why.empty()) keptLeftOut.insert(w.method + " " + w.path + ": " + why);
                }
                if (!w.body.empty())
                    added->wrapped = wrappedBodies(w.body, wrapperNames(w.path, entryBelow(e, w.path)),
                                                   w.method == "DELETE" ? takenByDelete : takenByWrites);
                if (w.method != "DELETE" || !keyedLast(w.path) || w.form == BodyForm::None) continue;
                // The same DELETE without a body, once per path, judges its bodies.
                const std::string entry = entryName(w.path);
                Write* plain = nullptr;
                if (bare.insert(w.path).second) {
                    plain = add(u, paths, "DELETE", shape, nullptr, "listed DELETE without a body, beside its bodies");
                    plain->setup = setup;
                } else {
                    for (auto& x : u.writes)
                        if (x.method == "DELETE" && !x.hasBody && x.shape.path == w.path) plain = &x;
                }
                if (!plain) continue;
                for (auto& b : keyBodies(w.body, w.form, entry)) plain->bodies.push_back(std::move(b));
            }
        }
    }

    void run() {
        std::set<std::string> lists;
        forEachWriteNode(
            module, [&](const Node& node, const Value& value) { entry(node, value, lists); },
            [&](const Node& node, const Value& value) { container(node, value); });
        makers();
        listed();
    }
};

// Which of a write's families a run sends: all of them (`all`), or the one a short run chose,
// whose kept forms and wrapped bodies it samples by `index`.
struct Sample {
    std::function<bool(Family)> family;
    bool bodies = true;   // a keyed DELETE's bodies
    bool kept = true;     // the kept forms
    bool wrapped = true;  // the wrapped bodies
    bool all = true;      // every form of the families chosen; the read-only user sends each mutated write too
    size_t index = 0;
};

// What a changed write sent in place of a write must do.
struct Variant {
    Request request;
    Outcome want;
    std::string label;
    bool readOnly = false;
};

Outcome wanted(Want want) {
    Outcome o;
    o.want = want;
    return o;
}

class Judge {
public:
    Judge(MutationContext& c, const Module& module, const std::set<std::string>& moving, MutationReach& reach)
        : c_(c), module_(module), moving_(moving), reach_(reach) {}

    // The write sent as it is, then in the families and forms `sample` lets through; false
    // when its own URL changed nothing (it is then not changed).
    bool write(const Write& w, const Sample& sample) {
        const std::vector<std::string>& paths = w.paths;
        const nodesim::Snapshot start = c_.sim.lockedSnapshot();
        // What the write before it left through the same paths, put back and read, stands.
        const Snapshot before = paths == lastPaths_ ? lastSnapshot_ : read(paths);
        lastPaths_.clear();
        const Request ownRequest = own(w);
        // The state every form of the write is sent from: as it is, or with the entry that a
        // POST makes deleted first, or after the listed write's parents and entry are made.
        Snapshot base = before;
        nodesim::Snapshot prepared;
        const nodesim::Snapshot* from = &start;
        if (!w.prepare.empty()) {
            send(request("DELETE", "/restconf/data/" + w.prepare, nullptr, "prepare"));
            base = read(paths);
            if (differences(before, base, moving_).empty()) {
                putBack(start, paths, before, ownRequest, false);
                return false;
            }
        }
        for (const auto& r : w.setup) {
            if (accepted(send(r))) continue;
            // The list check at the start of the run names what no longer prepares.
            putBack(start, paths, before, ownRequest, true);
            return false;
        }
        if (!w.prepare.empty() || !w.setup.empty()) {
            base = read(paths);
            prepared = c_.sim.lockedSnapshot();
            from = &prepared;
        }
        // The read-only user: each listed write refused, nothing changed.
        if (w.listed) {
            Request q = ownRequest;
            q.kind = "read-only:listed write";
            q.readOnly = true;
            judgeOne(Variant{q, wanted(Want::Forbidden), "the read-only user's " + w.method, true}, *from, paths, base,
                     {}, base);
        }
        const Response ownReply = send(ownRequest);
        ++reach_.writes;
        const Snapshot ownAfter = read(paths);
        const std::set<std::string> ownChange = readableDifferences(base, ownAfter, moving_);
        // The leaves of the node the write names, as its own GET shows them after the write.
        const std::vector<std::string> leaves =
            w.kept && sample.kept && accepted(ownReply) && !ownChange.empty() ? shownLeaves(w) : std::vector<std::string>{};
        putBack(*from, paths, base, ownRequest, !ownChange.empty());
        bool target = !ownChange.empty() && (w.method == "DELETE" || accepted(ownReply));
        if (w.method == "DELETE") {
            if (w.bareAtList && deletedAt_.count(w.shape.path)) target = true;
            if (target) deletedAt_.insert(w.shape.path);
        }
        if (target) {
            std::vector<Variant> variants;
            for (const auto& m : mutateUrl(w.shape)) {
                if (!sample.family(m.family)) continue;
                Variant v{request(w.method, m.target, w.hasBody ? &w.body : nullptr, familyName(m.family)),
                          wanted(w.method != "DELETE" && ownChangeListed(w.method, m) ? Want::RefusedOrOwn
                                                                                      : Want::Refused),
                          "mutated " + w.method + " (" + familyName(m.family) + ")"};
                v.request.note = w.what + "; " + m.what;
                v.want.harmless = harmless200(w.method, w.shape.path, m);
                if (m.family == Family::EmptySegment || m.family == Family::Query || m.family == Family::LeadingSlashes) {
                    v.want.wantCode = 14;
                    v.want.wantCore = true;
                } else if (m.family == Family::ModuleSlash) {
                    v.want.wantCode = 14;
                }
                variants.push_back(v);
                if (!sample.all) continue;
                v.request.readOnly = true;
                v.request.kind = "read-only:" + std::string(familyName(m.family));
                v.want = wanted(Want::Forbidden);
                v.label = "the read-only user's mutated " + w.method + " (" + familyName(m.family) + ")";
                v.readOnly = true;
                variants.push_back(v);
            }
            for (const auto& b : sample.bodies ? w.bodies : std::vector<BodyCase>{}) {
                Variant v{request(w.method, w.shape.prefix + w.shape.path, &b.body, "body"), wanted(b.want),
                          "DELETE body (" + b.what.substr(0, b.what.find_first_of(":,")) + ")"};
                v.request.note = w.what + "; " + b.what;
                v.want.wantCode = b.wantCode;
                variants.push_back(v);
            }
            // The kept forms: each leaf (a short run: one), with and without a "/" after it.
            const size_t keptCount = sample.all ? leaves.size() : std::min<size_t>(leaves.size(), 1);
            for (size_t i = 0; i < keptCount; ++i) {
                const std::string& leaf = leaves[(i + sample.index) % leaves.size()];
                for (const bool slash : {false, true}) {
                    const std::string below = "/" + leaf + (slash ? "/" : "");
                    Variant v{request(w.method, w.shape.prefix + w.shape.path + below, w.hasBody ? &w.body : nullptr,
                                      "kept form"),
                              wanted(Want::Kept), slash ? "kept form (/<leaf>/)" : "kept form (/<leaf>)"};
                    v.want.trailingSlash = slash;
                    v.request.note = w.what + "; " + below;
                    variants.push_back(v);
                    ++reach_.kept;
                }
            }
            // The wrapper family: every wrapper (a short run: one name, as an object and as a list).
            const size_t wraps = w.wrapped.size();
            const size_t firstWrap = sample.all || wraps == 0 ? 0 : (sample.index % ((wraps + 1) / 2)) * 2;
            const size_t wrapCount = !sample.wrapped ? 0 : sample.all ? wraps : std::min<size_t>(wraps - firstWrap, 2);
            for (size_t i = firstWrap; i < firstWrap + wrapCount; ++i) {
                const BodyCase& b = w.wrapped[i];
                Variant v{request(w.method, w.shape.prefix + w.shape.path, &b.body, "wrapped body"), wanted(b.want),
                          "wrapped body (" + w.method + ")"};
                v.request.note = w.what + "; " + b.what;
                v.want.wantCode = b.wantCode;
                v.want.wantNamed = b.wantNamed;
                variants.push_back(v);
                ++reach_.wrapped;
            }
            for (const auto& v : variants) {
                ++(v.readOnly ? reach_.readOnly : reach_.mutated);
                judgeOne(v, *from, paths, base, ownChange, ownAfter);
            }
        }
        if (!w.prepare.empty() || !w.setup.empty()) putBack(start, paths, before, ownRequest, true);
        if (clean_) {
            lastPaths_ = paths;
            lastSnapshot_ = before;
        }
        clean_ = true;
        return target;
    }

    // The whole module against how it stood at the last reading: a change elsewhere is one of
    // the writes' since then, and is put back. The first call only reads.
    void checkWhole() {
        Snapshot now = snapshot(c_.runner, module_);
        const auto changed = marked_ ? readableDifferences(markSnapshot_, now, moving_) : std::set<std::string>{};
        marked_ = true;
        if (!changed.empty()) {
            Request r = markRequest_;
            r.note = "one of the mutated writes from this one on";
            c_.runner.report("mutated writes changed the module elsewhere:" + changeText(changed, markSnapshot_, now), r,
                             Response{});
            putBack(markState_, module_.snapshotPaths, markSnapshot_, r, true);
            lastPaths_.clear();
        } else {
            markState_ = c_.sim.lockedSnapshot();
            markSnapshot_ = std::move(now);
        }
        markRequest_ = Request{};
    }

private:
    // One changed write from the state `from` (which the module showed as `base`), judged
    // against what the write as a client sends it left (`ownAfter`, its change `ownChange`).
    void judgeOne(const Variant& v, const nodesim::Snapshot& from, const std::vector<std::string>& paths,
                  const Snapshot& base, const std::set<std::string>& ownChange, const Snapshot& ownAfter) {
        if (markRequest_.method.empty()) markRequest_ = v.request;
        const Response reply = v.readOnly ? c_.runner.send(v.request, c_.readOnly) : c_.runner.send(v.request);
        const Snapshot after = read(paths);
        if (!comparable(base, after)) {
            putBack(from, paths, base, v.request, true);
            clean_ = false;
            return;
        }
        const std::set<std::string> change = differences(base, after, moving_);
        std::set<std::string> either = change;
        either.insert(ownChange.begin(), ownChange.end());
        std::set<std::string> other;
        for (const auto& k : either) {
            const auto a = after.find(k), o = ownAfter.find(k);
            if ((a == after.end()) != (o == ownAfter.end()) || (a != after.end() && a->second != o->second))
                other.insert(k);
        }
        Outcome o = v.want;
        o.answered = reply.transportError.empty();
        o.status = reply.status;
        o.code = errorCode(reply);
        o.message = errorMessage(reply);
        o.fromCore = o.message.rfind("HX Main:", 0) == 0;
        o.changed = !change.empty();
        o.sameAsOwn = other.empty();
        const std::string fault = verdict(o);
        if (!fault.empty()) {
            std::string shown;
            if (!change.empty() && !o.sameAsOwn && !ownChange.empty())
                shown = ":" + changeText(other, ownAfter, after);
            else if (!change.empty())
                shown = ":" + changeText(change, base, after);
            c_.runner.report(v.label + ": " + fault + shown, v.request, reply);
        }
        if (!change.empty() || accepted(reply)) putBack(from, paths, base, v.request, !change.empty());
    }

    Snapshot read(const std::vector<std::string>& paths) { return snapshot(c_.runner, module_, paths); }

    // The leaves of the entry or container a write's URL names, as the node's own GET shows
    // them (none where it names neither), but those the server answers otherwise by design.
    std::vector<std::string> shownLeaves(const Write& w) {
        const Response reply = send(request("GET", w.shape.prefix + w.shape.path, nullptr, "kept form:node"));
        std::vector<std::string> out;
        if (!accepted(reply)) return out;
        rapidjson::Document doc;
        doc.Parse(reply.body.c_str(), reply.body.size());
        const Value* node = doc.HasParseError() ? nullptr : nodeIn(doc, module_.name, w.shape.path);
        if (node == nullptr || !node->IsObject()) {
            ++reach_.keptNoNode;
            return out;
        }
        for (auto& leaf : nodeLeaves(*node)) {
            const std::string why = keptLeafLeftOut(w.shape.path, leaf);
            if (why.empty())
                out.push_back(std::move(leaf));
            else
                reach_.keptLeftOut.insert(unkeyed(w.shape.path) + "/" + leaf + ": " + why);
        }
        return out;
    }

    // The daemons' state as `saved` holds it; where `check`, read again and held against what
    // the module showed then.
    void putBack(const nodesim::Snapshot& saved, const std::vector<std::string>& paths, const Snapshot& expected,
                 const Request& after, bool check) {
        c_.sim.lockedRestore(saved);
        ++reach_.restores;
        if (!check) return;
        const Snapshot now = read(paths);
        const auto left = readableDifferences(expected, now, moving_);
        if (!left.empty()) {
            clean_ = false;
            c_.runner.harnessError("the daemons' state put back after " + describe(after) +
                                   " does not show as before:" + changeText(left, expected, now));
        }
    }

    // The write through its own URL.
    Request own(const Write& w) const {
        Request r = request(w.method, w.shape.prefix + w.shape.path, w.hasBody ? &w.body : nullptr, "own");
        r.note = w.what;
        return r;
    }

    Request request(const std::string& method, const std::string& target, const std::string* body,
                    const std::string& kind) const {
        return makeRequest(method, target, body, module_.name, "mutated:" + kind);
    }

    Response send(const Request& r) {
        if (markRequest_.method.empty()) markRequest_ = r;
        return c_.runner.send(r);
    }

    MutationContext& c_;
    const Module& module_;
    const std::set<std::string>& moving_;
    MutationReach& reach_;
    std::set<std::string> deletedAt_;  // paths whose own DELETE changed the module
    bool marked_ = false;  // the whole module read once
    nodesim::Snapshot markState_;
    Snapshot markSnapshot_;
    Request markRequest_;  // the first request since that reading
    // The paths the last write was judged by and what they showed before it and after it.
    std::vector<std::string> lastPaths_;
    Snapshot lastSnapshot_;
    bool clean_ = true;  // nothing in this write kept the state from being known
};

// The families that give the shape at least one mutation, in their order.
std::vector<Family> applicable(const PathShape& shape) {
    std::vector<Family> out;
    for (const auto& m : mutateUrl(shape))
        if (std::find(out.begin(), out.end(), m.family) == out.end()) out.push_back(m.family);
    return out;
}

// Units judged between two readings of the whole module.
constexpr size_t kUnitsPerWholeReading = 12;

void dataWrites(MutationContext& c, const Module& module, const std::set<std::string>& moving,
                const MutationScope& scope, MutationReach& reach) {
    Planner plan{module, {}, {}};
    plan.run();
    reach.keptLeftOut.insert(plan.keptLeftOut.begin(), plan.keptLeftOut.end());
    Judge judge(c, module, moving, reach);
    for (size_t u = 0; u < plan.units.size(); ++u) {
        const Unit& unit = plan.units[scope.all ? u : (u + scope.rotation) % plan.units.size()];
        if (u == 0) judge.checkWhole();
        reach.units.insert(unit.name);
        if (unit.listed) reach.listed.insert(unit.name);
        if (std::chrono::steady_clock::now() > scope.until) {
            ++reach.leftForTime;
            continue;
        }
        const size_t n = unit.writes.size();
        // A short run: the first write, from the rotation on, whose own URL changes the module,
        // in one family (its bodies, its kept forms and its wrapped bodies count as one each),
        // which moves on with the unit and the rotation.
        for (size_t i = 0; i < n; ++i) {
            const Write& w = unit.writes[scope.all ? i : (i + scope.rotation) % n];
            const std::vector<Family> families = applicable(w.shape);
            enum Extra { Bodies, Kept, Wrapped };
            std::vector<Extra> extras;
            if (!w.bodies.empty()) extras.push_back(Bodies);
            if (w.kept) extras.push_back(Kept);
            if (!w.wrapped.empty()) extras.push_back(Wrapped);
            const size_t choices = std::max<size_t>(1, families.size() + extras.size());
            const size_t pick = (u + scope.rotation) % choices;
            auto chosen = [&](Extra e) {
                return scope.all || (pick >= families.size() && pick - families.size() < extras.size() &&
                                     extras[pick - families.size()] == e);
            };
            Sample sample;
            sample.all = scope.all;
            sample.index = u + static_cast<size_t>(scope.rotation);
            sample.family = [&](Family f) { return scope.all || (pick < families.size() && f == families[pick]); };
            sample.bodies = chosen(Bodies);
            sample.kept = chosen(Kept);
            sample.wrapped = chosen(Wrapped);
            const bool target = judge.write(w, sample);
            if (target) reach.reached.insert(unit.name);
            if (target && unit.listed) reach.listedReached.insert(unit.name);
            if (target && !scope.all) break;
        }
        if ((u + 1) % kUnitsPerWholeReading == 0 || u + 1 == plan.units.size()) judge.checkWhole();
    }
}

void operations(MutationContext& c, const std::vector<Module>& modules, const std::map<std::string, std::set<std::string>>& moving,
                const MutationScope& scope, std::map<std::string, MutationReach>& reach) {
    std::map<std::string, Snapshot> before;
    std::map<std::string, const Module*> served;
    for (const auto& m : modules) served[m.name] = &m;
    const nodesim::Snapshot start = c.sim.lockedSnapshot();
    bool ran = false;
    size_t index = 0;
    for (const auto& op : kOperations) {
        if (!served.count(op.module)) continue;
        const Module& module = *served[op.module];
        if (!before.count(module.name)) before[module.name] = snapshot(c.runner, module);
        MutationReach& r = reach[module.name];
        const size_t from = c.runner.requests();
        PathShape shape;
        shape.prefix = "/restconf/operations/";
        shape.path = std::string(op.module) + ":" + op.name;
        const std::vector<Family> families = applicable(shape);
        const Family chosen = families[(index++ + scope.rotation) % families.size()];
        for (const auto& m : mutateUrl(shape)) {
            if (!scope.all && m.family != chosen) continue;
            const std::string body = op.body ? op.body : "";
            Request q = makeRequest("POST", m.target, op.body ? &body : nullptr, module.name,
                                    std::string("mutated operation:") + familyName(m.family));
            q.note = m.what;
            const Response reply = c.runner.send(q);
            ++r.mutated;
            const bool core =
                m.family == Family::EmptySegment || m.family == Family::Query || m.family == Family::LeadingSlashes;
            // A name that does not decode is the request core's 17, as below any node.
            const int want = m.what == "/%ff" ? 17 : 14;
            if (core ? !coreFourteen(reply) : errorCode(reply) != want) {
                c.runner.report(std::string("mutated operation (") + familyName(m.family) + "): answered " +
                                    statusText(reply) + ", not " + (core ? "the request core's 14" : std::to_string(want)),
                                q, reply);
                c.sim.lockedRestore(start);
                ++r.restores;
                ran = true;
            }
        }
        // The read-only user: an operation's path that carries a data path is no read.
        Request ro = makeRequest("GET", "/restconf/operations/" + shape.path + "/restconf/data/ietf-system:system",
                                 nullptr, module.name, "read-only:operation carrying data");
        ro.readOnly = true;
        const Response roReply = c.runner.send(ro, c.readOnly);
        ++r.readOnly;
        if (roReply.transportError.empty() && roReply.status != 403)
            c.runner.report("the read-only user's request under /restconf/operations/ answered " + statusText(roReply) +
                                ", not 403",
                            ro, roReply);
        r.requests += c.runner.requests() - from;
    }
    if (!ran) return;
    for (const auto& [name, was] : before) {
        const Snapshot now = snapshot(c.runner, *served[name]);
        const auto left = readableDifferences(was, now, moving.at(name));
        if (!left.empty())
            c.runner.harnessError("the daemons' state put back after the mutated operations does not show as before in " +
                                  name + ":" + changeText(left, was, now));
    }
}

// The read-only user's debug verbs below every node but leaves and entries, and after the
// module's ":": 403 where a level takes the verb, and never a switch.
void readOnlyDebug(MutationContext& c, const Module& module, const MutationScope& scope, MutationReach& reach) {
    const size_t from = c.runner.requests();
    const size_t logged = c.syslog.lines().size();
    std::vector<std::string> sites{module.name + ":debugEnable"};
    std::vector<std::string> equalsForms;
    for (const auto& node : module.nodes) {
        const bool leaf = node.value.empty() || (node.value[0] != '{' && node.value[0] != '[');
        if (node.path.back() == ':' || node.entry || leaf) continue;
        sites.push_back(node.path + "/debugEnable");
        equalsForms.push_back(node.path + "=debugEnable");
    }
    std::vector<Request> switched;  // what answered that it switched, to be switched off again
    // `exact`: the admin's "debugDisable" at the same place tells what the read-only user's
    // "debugEnable" must answer: 403 where the level takes the verb (the switch's reply), else
    // the admin's reply (the level's 14, or what a key or leaf of that name reads as).
    auto send = [&](const std::string& target, const std::string& kind, const std::string& note, bool exact) {
        Response admin;
        if (exact) {
            std::string off = target;
            off.replace(off.rfind("debugEnable"), std::string("debugEnable").size(), "debugDisable");
            admin = c.runner.send(makeRequest("GET", off, nullptr, module.name, "read-only debug:the admin's switch off"));
        }
        Request r = makeRequest("GET", target, nullptr, module.name, "read-only debug:" + kind);
        r.note = note;
        r.readOnly = true;
        const Response reply = c.runner.send(r, c.readOnly);
        ++reach.readOnly;
        if (errorCode(reply) == 10 && errorMessage(reply).find("Debug enable") != std::string::npos) {
            c.runner.report("the read-only user switched debug on (" + kind + ")", r, reply);
            switched.push_back(r);
            return;
        }
        if (!exact || !reply.transportError.empty() || !admin.transportError.empty()) return;
        // A level that takes the verb answers with the switch's own document (code 10, "Debug
        // disable"); a 200 is what a key, a leaf or a whole module's document reads as.
        const bool takesVerb = errorCode(admin) == 10 && errorMessage(admin).find("Debug") != std::string::npos;
        if (takesVerb) {
            Outcome o = wanted(Want::Forbidden);
            o.status = reply.status;
            o.code = errorCode(reply);
            const std::string fault = verdict(o);
            if (!fault.empty()) c.runner.report("the read-only user's debug verb: " + fault, r, reply);
        } else if (reply.status != admin.status || errorCode(reply) != errorCode(admin)) {
            c.runner.report("the read-only user's debug verb answered " + statusText(reply) +
                                " where the admin's switch off answers " + statusText(admin),
                            r, reply);
        }
    };
    for (size_t s = 0; s < sites.size(); ++s) {
        PathShape shape;
        shape.path = sites[s];
        send("/restconf/data/" + shape.path, "the verb", "", true);
        if (s > 0 && (scope.all || (s + scope.rotation) % 2 == 0))
            send("/restconf/data/" + equalsForms[s - 1], "the verb after \"=\"", "", true);
        // A short run sends one family, and a character only at the verb's own segment.
        const std::vector<Family> families = applicable(shape);
        const Family chosen = families[(s + scope.rotation) % families.size()];
        const size_t verbAt = nodeSegments(shape.path).size() - 1;
        for (const auto& m : mutateUrl(shape)) {
            const bool sampled = m.family == chosen && (m.family != Family::Character || m.intact >= verbAt);
            if (scope.all || sampled) send(m.target, familyName(m.family), m.what, false);
        }
    }
    // A switch that turned on tells syslog so ("debug=from 0 to 1"), whatever the reply said.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    size_t turned = 0;
    std::string line;
    const auto lines = c.syslog.lines();
    for (size_t i = logged; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        const size_t at = text.find("debug=from");
        if (at == std::string::npos || text.find(" to 1", at) == std::string::npos) continue;
        ++turned;
        line = text;
    }
    if (turned > switched.size()) {
        Request r = makeRequest("GET", "/restconf/data/" + sites.front(), nullptr, module.name, "read-only debug");
        r.note = "one of the read-only user's debug requests to this module";
        c.runner.report("the read-only user's requests switched a debug switch (syslog: " + printable(line, 200) + ")", r,
                        Response{});
    }
    // What switched on is switched off again, through the same URL.
    for (Request r : switched) {
        const size_t at = r.target.rfind("debugEnable");
        r.target.replace(at, std::string("debugEnable").size(), "debugDisable");
        r.readOnly = false;
        r.kind = "read-only debug:switched off";
        c.runner.send(r);
    }
    reach.requests += c.runner.requests() - from;
}

}  // namespace

std::map<std::string, MutationReach> runUrlOracle(MutationContext& context, const std::vector<Module>& modules,
                                                  const std::map<std::string, std::set<std::string>>& moving,
                                                  const MutationScope& scope) {
    std::map<std::string, MutationReach> out;
    for (size_t i = 0; i < modules.size(); ++i) {
        const Module& module = modules[i];
        MutationReach& reach = out[module.name];
        const size_t from = context.runner.requests();
        MutationScope share = scope;
        const auto now = std::chrono::steady_clock::now();
        if (!scope.all && scope.until > now) share.until = now + (scope.until - now) / (modules.size() - i);
        dataWrites(context, module, moving.at(module.name), share, reach);
        reach.requests += context.runner.requests() - from;
    }
    operations(context, modules, moving, scope, out);
    for (const auto& module : modules) readOnlyDebug(context, module, scope, out[module.name]);
    return out;
}

}  // namespace robust
