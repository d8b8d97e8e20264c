#include "roundtrip.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <rapidjson/document.h>

#include "checks.h"
#include "oracles.h"
#include "verdict.h"

namespace robust {

namespace {

using rapidjson::Value;

// The last name of a snapshot key ("<path>#/a/0/b": "b").
std::string lastName(const std::string& key) { return key.substr(key.find_last_of("/#") + 1); }

// The member names whose values change by themselves somewhere in the module.
std::set<std::string> movingNames(const std::set<std::string>& moving) {
    std::set<std::string> out;
    for (const auto& k : moving) out.insert(lastName(k));
    return out;
}

// Where a body of the given form holds the entry's members: a listed body wraps its entry in
// its only member.
Value* membersOf(rapidjson::Document& body, BodyForm form) {
    const bool wrapped = body.IsObject() && body.MemberCount() == 1;
    return entryObjectIn(body, form, wrapped ? body.MemberBegin()->name.GetString() : "");
}

// The body with one member's value replaced by the given JSON number.
std::string withValue(const std::string& body, BodyForm form, const std::string& member, const std::string& value) {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    Value* members = membersOf(doc, form);
    rapidjson::Document number;
    number.Parse(value.c_str(), value.size());
    (*members)[member.c_str()].CopyFrom(number, doc.GetAllocator());
    return compactJson(doc);
}

// The values of a member that its exemption, if any, leaves to be judged.
std::vector<std::string> judgedValues(const std::string& member) {
    std::vector<std::string> out;
    for (const auto& v : roundTripValues())
        if (roundTripExemption(member, v).empty()) out.push_back(v);
    return out;
}

// The integer members of a body object to probe, in their order: keys and exempt members
// (counted) left out; in a short run starting at one moved on with `index` and the rotation
// (the caller probes the first it can). Counts the write when one is left.
std::vector<std::string> membersToProbe(const Value& members, const std::function<bool(const std::string&)>& isKey,
                                        const RoundTripScope& scope, size_t index, RoundTripCounts& n) {
    std::vector<std::string> out;
    for (const auto& m : members.GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        if (!m.value.IsInt64() || isKey(name)) continue;
        if (judgedValues(name).empty())
            ++n.exempt;
        else
            out.push_back(name);
    }
    if (out.empty()) return out;
    ++n.writes;
    if (!scope.all) std::rotate(out.begin(), out.begin() + static_cast<long>((index + scope.rotation) % out.size()), out.end());
    return out;
}

class Prober {
public:
    Prober(MutationContext& c, const Module& module, const std::set<std::string>& moving, RoundTripCounts& n)
        : c_(c), module_(module), moving_(movingNames(moving)), n_(n) {}

    // Sends each value in the member through `make`, each from the state the setup writes
    // make, and puts the daemons' state back after each. `tries`: values that only tell
    // whether the write takes the member at all (the first that reads back as sent does); none
    // of them reading back, the member is left out and false returned.
    bool member(const std::string& member, const std::function<Request(const std::string&)>& make,
                const std::vector<Request>& setup, const std::string& show, const std::vector<std::string>& values,
                const std::vector<std::string>& tries = {}) {
        const nodesim::Snapshot start = c_.sim.lockedSnapshot();
        const Snapshot initial = read(show);
        bool writable = tries.empty();
        for (const auto& value : tries) {
            if (writable) break;
            const Snapshot before = read(show);
            const Response reply = c_.runner.send(make(value));
            const Snapshot after = read(show);
            c_.sim.lockedRestore(start);
            writable = accepted(reply) && readsBack(member, value, before, after);
        }
        if (!writable) {
            ++n_.notWritable;
            return false;
        }
        ++n_.members;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) c_.sim.lockedRestore(start);
            if (!prepare(setup)) break;
            const Snapshot before = read(show);
            const Request q = make(values[i]);
            const Response reply = c_.runner.send(q);
            const Snapshot after = read(show);
            ++n_.probes;
            judge(member, values[i], q, reply, before, after);
        }
        c_.sim.lockedRestore(start);
        const Snapshot now = read(show);
        const auto left = readableDifferences(initial, now, ignored(initial, now));
        if (!left.empty())
            c_.runner.harnessError("the daemons' state put back after the round trip of " + member + " does not show as before:" +
                                   changeText(left, initial, now));
        return true;
    }

private:
    Snapshot read(const std::string& show) { return snapshot(c_.runner, module_, {show}); }

    // Keys of either snapshot whose member changes by itself.
    std::set<std::string> ignored(const Snapshot& a, const Snapshot& b) const {
        std::set<std::string> out;
        for (const auto* s : {&a, &b})
            for (const auto& [k, v] : *s)
                if (moving_.count(lastName(k))) out.insert(k);
        return out;
    }

    // Whether the member shows as sent after the write: changed to it, or holding it before
    // already. A table's GET may show the entry at another place, so an occurrence of the member
    // that changed to another value is what it reads back (put in `other`) only when none shows it.
    bool readsBack(const std::string& member, const std::string& value, const Snapshot& before, const Snapshot& after,
                   std::string* other = nullptr) const {
        const std::set<std::string> changed = differences(before, after, ignored(before, after));
        std::string first;
        for (const auto& [k, v] : after) {
            if (lastName(k) != member) continue;
            const auto was = before.find(k);
            if (v == value && (changed.count(k) || (was != before.end() && was->second == value))) return true;
            if (v != value && changed.count(k) && first.empty()) first = v;
        }
        if (other != nullptr) *other = first;
        return false;
    }

    bool prepare(const std::vector<Request>& setup) {
        for (const auto& w : setup) {
            const Response reply = c_.runner.send(w);
            if (!accepted(reply)) {
                c_.runner.harnessError("round trip: the preparing write " + describe(w) + " answered " + statusText(reply));
                return false;
            }
        }
        return true;
    }

    void judge(const std::string& member, const std::string& value, const Request& q, const Response& reply,
               const Snapshot& before, const Snapshot& after) {
        if (!comparable(before, after)) return;
        const std::set<std::string> changed = differences(before, after, ignored(before, after));
        const std::string what = "round trip of integer members: " + member + " sent as " + value + ", ";
        if (!reply.transportError.empty()) return;  // the runner reports a worker that died
        if (!accepted(reply)) {
            if (changed.empty()) {
                ++n_.refused;
                return;
            }
            ++n_.faults;
            c_.runner.report(what + "refused (" + statusText(reply) + ") but changed:" + changeText(changed, before, after), q,
                             reply);
            return;
        }
        std::string other;
        if (readsBack(member, value, before, after, &other)) {
            ++n_.readBack;
            return;
        }
        ++n_.faults;
        if (!other.empty())
            c_.runner.report(what + "answered 200 and reads back " + other, q, reply);
        else
            c_.runner.report(what + "answered 200 and the GET does not show it" +
                                 (changed.empty() ? " (nothing changed)" : ":" + changeText(changed, before, after)),
                             q, reply);
    }

    MutationContext& c_;
    const Module& module_;
    const std::set<std::string> moving_;
    RoundTripCounts& n_;
};

// The values a member is sent: all those its exemption leaves, or one of them moving on with the
// member and the rotation.
std::vector<std::string> valuesFor(const RoundTripScope& scope, const std::string& member, size_t index) {
    const std::vector<std::string> values = judgedValues(member);
    if (scope.all || values.empty()) return values;
    return {values[(index + scope.rotation) % values.size()]};
}

const std::set<std::string> kNone;

// The items in the order a run takes them: a short run starts at the one the rotation picks.
template <class T>
std::vector<const T*> rotated(const std::vector<T>& items, const RoundTripScope& scope) {
    std::vector<const T*> out;
    for (const auto& item : items) out.push_back(&item);
    if (!scope.all && !out.empty())
        std::rotate(out.begin(), out.begin() + static_cast<long>(scope.rotation % out.size()), out.end());
    return out;
}

// A short run starts no write once its time is spent.
bool timeSpent(const RoundTripScope& scope, RoundTripCounts& n) {
    if (scope.all || std::chrono::steady_clock::now() < scope.until) return false;
    ++n.leftForTime;
    return true;
}

}  // namespace

RoundTripCounts roundTripReach(MutationContext& context, const std::vector<ReachEntry>& entries,
                               const std::vector<Module>& modules,
                               const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope) {
    RoundTripCounts n;
    const size_t from = context.runner.requests();
    size_t index = 0;
    for (const ReachEntry* listed : rotated(entries, scope)) {
        const ReachEntry& entry = *listed;
        if (timeSpent(scope, n)) continue;
        Module own;
        own.name = entry.module;
        const Module* module = &own;
        for (const auto& m : modules)
            if (m.name == entry.module) module = &m;
        const auto found = moving.find(entry.module);
        Prober prober(context, *module, found == moving.end() ? kNone : found->second, n);
        auto request = [&](const ReachWrite& w, const std::string& kind) {
            return makeRequest(w.method, "/restconf/data/" + w.path, w.body.empty() ? nullptr : &w.body, entry.module, kind);
        };
        for (const auto& w : entry.writes) {
            if ((w.method != "POST" && w.method != "PATCH") || w.form == BodyForm::None) continue;
            rapidjson::Document body;
            body.Parse(w.body.c_str(), w.body.size());
            const Value* members = body.HasParseError() ? nullptr : membersOf(body, w.form);
            if (members == nullptr) continue;
            std::vector<Request> setup;
            for (const auto& p : entry.prepare) setup.push_back(request(p, "roundtrip:prepare"));
            for (const auto& p : w.before) setup.push_back(request(p, "roundtrip:prepare"));
            const auto names = membersToProbe(*members, [](const std::string&) { return false; }, scope, index, n);
            for (const auto& name : names) {
                const auto make = [&](const std::string& value) {
                    ReachWrite probe = w;
                    probe.body = withValue(w.body, w.form, name, value);
                    Request q = request(probe, "roundtrip");
                    q.note = entry.unit + ": " + name + " = " + value;
                    return q;
                };
                // A short run: the first member of the write that it takes.
                if (prober.member(name, make, setup, entry.show, valuesFor(scope, name, index++)) && !scope.all) break;
            }
        }
    }
    n.requests = context.runner.requests() - from;
    return n;
}

RoundTripCounts roundTripCrawl(MutationContext& context, const std::vector<Module>& modules,
                               const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope) {
    RoundTripCounts n;
    const size_t from = context.runner.requests();
    size_t index = 0;
    for (const auto& module : modules) {
        const auto found = moving.find(module.name);
        Prober prober(context, module, found == moving.end() ? kNone : found->second, n);
        std::set<std::string> lists;
        for (const auto& node : module.nodes) {
            if (node.path.back() == ':' || node.list || ignoresBody(node.path, "PATCH")) continue;
            if (node.entry && (node.keys.empty() || !lists.insert(node.listPath).second)) continue;
            rapidjson::Document value;
            value.Parse(node.value.c_str(), node.value.size());
            if (value.HasParseError() || !value.IsObject() || timeSpent(scope, n)) continue;
            const auto names = membersToProbe(
                value, [&](const std::string& name) { return isKeyMember(node, name); }, scope, index, n);
            for (const auto& name : names) {
                const auto make = [&](const std::string& v) {
                    const std::string body = "{" + quotedJson(name) + ":" + v + "}";
                    Request q = makeRequest("PATCH", "/restconf/data/" + node.path, &body, module.name, "roundtrip");
                    q.note = name + " = " + v;
                    return q;
                };
                // The crawl does not tell which members a PATCH takes: one that takes a
                // neighbour of the value it shows is probed.
                const long long shown = value[name.c_str()].GetInt64();
                const bool taken = prober.member(name, make, {}, node.path, valuesFor(scope, name, index++),
                                                 {std::to_string(shown + 1), std::to_string(shown - 1)});
                if (taken && !scope.all) break;
            }
        }
    }
    n.requests = context.runner.requests() - from;
    return n;
}

void runRoundTrip(MutationContext& context, const std::vector<ReachEntry>& entries, const std::vector<Module>& modules,
                  const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope) {
    const auto start = std::chrono::steady_clock::now();
    const size_t findings = context.runner.findings().size();
    const char* sample = scope.all ? "" : " (the first member each write takes, one value each, rotation by the seed)";
    auto print = [&](const char* what, const RoundTripCounts& n) {
        std::printf("round trip of %s%s: %zu writes, %zu integer members probed (%zu exempt, %zu not taken by a PATCH), "
                    "%zu values sent: %zu refused, %zu read back as sent, %zu faults; %zu requests%s\n",
                    what, sample, n.writes, n.members, n.exempt, n.notWritable, n.probes, n.refused, n.readBack,
                    n.faults, n.requests,
                    n.leftForTime ? ("; " + std::to_string(n.leftForTime) + " writes left for lack of time").c_str() : "");
    };
    // A short run gives each half of its time.
    RoundTripScope listed = scope;
    if (!scope.all) listed.until = start + (scope.until - start) / 2;
    print("the listed writes", roundTripReach(context, entries, modules, moving, listed));
    print("the crawl's entries and containers", roundTripCrawl(context, modules, moving, scope));
    std::printf("round trip: %zu findings, %.1f s\n", context.runner.findings().size() - findings,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
}

}  // namespace robust
