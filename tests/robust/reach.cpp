/*
 * Checks the write lists against the running server before the rest of a run. The lists are joined
 * once from their per-module parts. For each listed entry, a Checker sends the entry's prepare
 * writes, then the write's own before writes, then the write itself, and judges it by the show GET
 * read just before and after. It puts the simulator back to the entry's starting state after every
 * write. checkReach reads every served module whole before and after the sweep, then matches each
 * write unit the crawl found against the write and read-only lists and prints the coverage.
 */
#include "reach.h"

#include <chrono>
#include <cstdio>

#include <rapidjson/document.h>

#include "checks.h"
#include "crawl.h"
#include "runner.h"
#include "sim.h"
#include "verdict.h"

namespace robust {

// Built on the first call and kept, with the MSAN MIB's entries first and then the other modules'.
// Callers get the same vector each time, so the repeated per-unit scans in checkReach do not
// rebuild it.
const std::vector<ReachEntry>& reachList() {
    static const std::vector<ReachEntry> list = [] {
        std::vector<ReachEntry> all = reachMsanMib();
        for (auto& e : reachOtherModules()) all.push_back(std::move(e));
        return all;
    }();
    return list;
}

const std::vector<ReadOnlyUnit>& readOnlyUnits() {
    static const std::vector<ReadOnlyUnit> list = [] {
        std::vector<ReadOnlyUnit> all = readOnlyMsanMib();
        for (auto& e : readOnlyOtherModules()) all.push_back(std::move(e));
        return all;
    }();
    return list;
}

namespace {

using Clock = std::chrono::steady_clock;

// statusText with the transport's failure or the error document's message.
std::string replyText(const Response& r) {
    // A transport failure comes first, since there is then no status to show. Otherwise, when
    // errorCode gives 0 or more, the error document's message follows the status in quotes.
    if (!r.transportError.empty()) return "no reply (" + r.transportError + ")";
    return statusText(r) + (errorCode(r) >= 0 ? " '" + errorMessage(r) + "'" : "");
}

Request request(const ReachWrite& w, const std::string& module) {
    // An empty body is passed as a null pointer rather than as a pointer to empty text. The note
    // records the body form's name.
    Request r = makeRequest(w.method, "/restconf/data/" + w.path, w.body.empty() ? nullptr : &w.body, module, "reach");
    r.note = formName(w.form);
    return r;
}

std::string shown(const ReachWrite& w) { return w.method + " " + w.path + (w.body.empty() ? "" : " " + w.body); }

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: for a short s, s.size() - tail.size() would wrap around.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The tables and containers the mutation oracle groups the crawl's writes by: each entry's list
// and each container, without keys.
std::set<std::string> writeUnits(const Module& module) {
    // Entries count by their list's path and containers by their own, both with keys removed.
    // Every entry of one table therefore folds into one unit, and the set merges repeats.
    std::set<std::string> out;
    forEachWriteNode(
        module, [&](const Node& node, const rapidjson::Value&) { out.insert(unkeyed(node.listPath)); },
        [&](const Node& node, const rapidjson::Value&) { out.insert(unkeyed(node.path)); });
    return out;
}

// A listed unit covers the crawl's unit of the same path, and a MIB table's unit the list of
// its entries ("…Table/…Entry").
bool covers(const std::string& listed, const std::string& unit) {
    // Otherwise listed must end in "Table" and unit must be listed plus exactly one more segment.
    // So "…/xTable" covers "…/xTable/xEntry", but not "…/xTable/xEntry/port" (a second '/') and
    // not "…/xTableY" (no '/' at the cut). A listed unit not ending in "Table" covers only itself.
    if (unit == listed) return true;
    return endsWith(listed, "Table") && unit.size() > listed.size() + 1 && unit.compare(0, listed.size(), listed) == 0 &&
           unit[listed.size()] == '/' && unit.find('/', listed.size() + 1) == std::string::npos;
}

class Checker {
public:
    Checker(Runner& runner, nodesim::Simulator& sim, const std::map<std::string, std::set<std::string>>& moving)
        : runner_(runner), sim_(sim), moving_(moving) {}

    // Counts the listed writes actually sent, not the preparing ones; a write whose preparation is
    // refused is not counted.
    size_t writes = 0;

    // Every write of the entry from the state as it stands; true when none failed.
    bool entry(const ReachEntry& e, const Module& module) {
        // The show path is read and the simulator's state taken before any write. Restoring that
        // state after each write makes every write start from the same place, with its own
        // preparing writes undone. The &= lets later writes still run after one fails.
        const std::set<std::string>& moving = movingOf(e.module);
        const Snapshot first = read(module, e.show);
        const nodesim::Snapshot start = sim_.lockedSnapshot();
        bool good = true;
        for (const auto& w : e.writes) {
            good &= write(e, w, module, moving);
            sim_.lockedRestore(start);
        }
        const Snapshot last = read(module, e.show);
        const auto left = readableDifferences(first, last, moving);
        if (!left.empty()) {
            runner_.harnessError("reach: " + e.unit + ": the daemons' state put back does not show as before:" +
                                 changeText(left, first, last));
            good = false;
        }
        return good;
    }

private:
    bool write(const ReachEntry& e, const ReachWrite& w, const Module& module, const std::set<std::string>& moving) {
        // The entry's prepare writes go first, then this write's before writes. The first refused
        // one ends the attempt without sending the write, and the caller's restore undoes whatever
        // was sent.
        for (const auto* list : {&e.prepare, &w.before})
            for (const auto& p : *list) {
                const Response reply = runner_.send(request(p, e.module));
                if (!accepted(reply)) {
                    runner_.harnessError("reach: " + e.unit + ": the preparing write " + shown(p) + " before " +
                                         shown(w) + " answered " + replyText(reply));
                    return false;
                }
            }
        const Snapshot before = read(module, e.show);
        // Taken after preparation, so a later restore to it removes only this write's effect.
        const nodesim::Snapshot prepared = sim_.lockedSnapshot();
        const Request r = request(w, e.module);
        const Response reply = runner_.send(r);
        ++writes;
        const Snapshot after = read(module, e.show);
        if (!accepted(reply)) {
            runner_.harnessError("reach: " + e.unit + ": " + shown(w) + " (" + formName(w.form) + ") answered " +
                                 replyText(reply));
            return false;
        }
        // A change seen at show, or readings that cannot be compared, passes without further
        // reading.
        if (!comparable(before, after) || !differences(before, after, moving).empty()) return true;
        // Nothing shows at `show`: either the write changed nothing, a failure answered as
        // success, or the list names the wrong GET. The whole module tells which.
        const Snapshot whole = snapshot(runner_, module);
        sim_.lockedRestore(prepared);
        const Snapshot base = snapshot(runner_, module);
        const auto elsewhere = readableDifferences(base, whole, moving);
        if (!elsewhere.empty()) {
            runner_.harnessError("reach: " + e.unit + ": " + shown(w) + " (" + formName(w.form) +
                                 ") changed what " + e.show + " does not show:" + changeText(elsewhere, base, whole));
            return false;
        }
        // Nothing changed anywhere. This is reported as a finding rather than a harness error, and
        // the write still counts as passing.
        runner_.report("reach: answered 200 and changed nothing (a failure answered as success) at " + e.unit, r, reply);
        return true;
    }

    const std::set<std::string>& movingOf(const std::string& module) const {
        // A static empty set lets a module with no moving keys be answered by reference.
        static const std::set<std::string> none;
        const auto it = moving_.find(module);
        return it == moving_.end() ? none : it->second;
    }

    Snapshot read(const Module& module, const std::string& path) { return snapshot(runner_, module, {path}); }

    Runner& runner_;
    nodesim::Simulator& sim_;
    const std::map<std::string, std::set<std::string>>& moving_;
};

}  // namespace

void checkReach(Runner& runner, nodesim::Simulator& sim, const std::vector<Module>& modules,
                const std::map<std::string, std::set<std::string>>& moving) {
    const auto started = Clock::now();
    const size_t requestsBefore = runner.requests();
    std::map<std::string, const Module*> served;
    for (const auto& m : modules) served[m.name] = &m;
    // A module the crawl did not serve is still checked, by its show paths alone.
    std::map<std::string, Module> unserved;
    // std::map keeps each added Module at one address, so references handed out earlier stay valid
    // as more modules are added; only the name is set.
    auto moduleOf = [&](const std::string& name) -> const Module& {
        const auto it = served.find(name);
        if (it != served.end()) return *it->second;
        Module& m = unserved[name];
        m.name = name;
        return m;
    };

    std::map<std::string, Snapshot> whole;
    // Only served modules are read whole. A module known only from the lists takes no part in this
    // before-and-after comparison.
    for (const auto& m : modules) whole[m.name] = snapshot(runner, m);

    Checker checker(runner, sim, moving);
    std::map<std::string, std::set<std::string>> good, leftOut;
    for (const auto& e : reachList()) {
        // An entry with no writes is recorded as left out and its reason is printed; it still
        // counts as listed below.
        if (e.writes.empty()) {
            leftOut[e.module].insert(e.unit);
            std::printf("reach: left out %s: %s\n", e.unit.c_str(), e.why.c_str());
            continue;
        }
        if (checker.entry(e, moduleOf(e.module))) good[e.module].insert(e.unit);
    }

    for (const auto& m : modules) {
        const Snapshot now = snapshot(runner, m);
        const auto it = moving.find(m.name);
        const auto left = differences(whole[m.name], now, it == moving.end() ? std::set<std::string>{} : it->second);
        // When either reading holds the kUnreadable key, the module is not compared.
        if (!whole[m.name].count(kUnreadable) && !now.count(kUnreadable) && !left.empty())
            runner.harnessError("reach: the daemons' state put back after the check does not show as before in " +
                                m.name + ":" + changeText(left, whole[m.name], now));
    }

    // The crawl's write units against the lists.
    for (const auto& m : modules) {
        size_t units = 0, listed = 0, reached = 0, readOnly = 0, out = 0;
        for (const auto& unit : writeUnits(m)) {
            auto coveredBy = [&](const std::set<std::string>& set) {
                for (const auto& l : set)
                    if (covers(l, unit)) return true;
                return false;
            };
            bool isReadOnly = false;
            // The read-only list is checked first: a unit it covers counts only as read-only, even
            // when the write list also covers it.
            for (const auto& r : readOnlyUnits())
                isReadOnly |= r.module == m.name && covers(r.unit, unit);
            if (isReadOnly) {
                ++readOnly;
                continue;
            }
            ++units;
            bool inList = false;
            for (const auto& e : reachList()) inList |= e.module == m.name && covers(e.unit, unit);
            if (!inList) {
                runner.harnessError("reach: " + unit + " takes writes in the crawl and is in neither the write list "
                                    "nor the read-only list");
                continue;
            }
            ++listed;
            // When a unit is covered by both a left-out entry and a passing one, left out wins. A
            // listed unit whose entry failed counts as neither left out nor reached.
            if (coveredBy(leftOut[m.name]))
                ++out;
            else if (coveredBy(good[m.name]))
                ++reached;
        }
        std::printf("reach: %s %zu of %zu write tables (%zu listed, %zu left out; %zu read-only)\n", m.name.c_str(),
                    reached, units, listed, out, readOnly);
    }
    // The request count covers everything since the start of the check, snapshots and preparing
    // writes included.
    std::printf("reach: %zu writes, %zu requests, %.1f s\n", checker.writes, runner.requests() - requestsBefore,
                std::chrono::duration<double>(Clock::now() - started).count());
    std::fflush(stdout);
}

}  // namespace robust
