// The write tables: one list of every table and container that takes writes, each with the
// writes a client sends it (create, change, delete, in each body form its readers take), the
// writes that prepare them and the GET that shows their change. The run checks the list
// against the server first, so that it cannot rot, and the mutation oracle mutates every write
// it holds; the crawl's units in neither this list nor the list of units no write changes are
// a harness error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace nodesim {
class Simulator;
}

namespace robust {

class Runner;
struct Module;

// What a body gives: the forms a table's readers may take.
enum class BodyForm {
    None,         // no body
    Flat,         // {"<leaf>":...}
    EntryObject,  // {"<Entry>":{...}}
    EntryArray,   // {"<Entry>":[{...}]}
    Array,        // [{...}]
};

struct ReachWrite {
    std::string method;  // "POST", "PATCH" or "DELETE"
    std::string path;    // below "/restconf/data/", keys encoded as a client writes them
    std::string body;    // empty: none
    BodyForm form = BodyForm::None;
    // Sent, in order, after the entry's `prepare` and before this write (an entry to delete or
    // change, made first); each must answer 200.
    std::vector<ReachWrite> before;
};

struct ReachEntry {
    std::string module;  // "VELMARON-MSAN-MIB"
    std::string unit;    // the table's or container's node path, no keys:
                         // "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuTcontProfileTable"
                         // (a MIB table's unit covers the list of its entries below it)
    std::string why;     // the documented behaviour the writes stand on, in a few words; with no
                         // writes, why the table is left out (its writes act outside the daemons)
    std::vector<ReachWrite> prepare;  // parents the writes need, sent before each write
    std::vector<ReachWrite> writes;   // create, change, delete, each form its readers take
    std::string show;                 // the GET path (below "/restconf/data/") showing the change
};

// A table or container that no write can change (read-only tables, counters), with the reason.
struct ReadOnlyUnit {
    std::string module;
    std::string unit;
    std::string why;
};

// Every write table and container, by module; the lists are joined from one file per module
// group (reach_*.cpp).
const std::vector<ReachEntry>& reachList();
const std::vector<ReadOnlyUnit>& readOnlyUnits();

// The start of a run: each listed write sent once from the daemons' state as it stands, after
// its entry's `prepare` and its own `before`, and the state put back. A write refused, a change
// its `show` GET does not show, a preparing write refused, or a write unit of the crawl in
// neither list is a harness error naming the table; a 200 that changed nothing is a finding.
// Prints per module how many of the crawl's write units the list holds, and the check's time.
// `moving`: per module, the snapshot keys whose values change by themselves.
void checkReach(Runner& runner, nodesim::Simulator& sim, const std::vector<Module>& modules,
                const std::map<std::string, std::set<std::string>>& moving);

// The per-module parts the lists are joined from.
std::vector<ReachEntry> reachMsanMib();
std::vector<ReadOnlyUnit> readOnlyMsanMib();
std::vector<ReachEntry> reachOtherModules();
std::vector<ReadOnlyUnit> readOnlyOtherModules();

}  // namespace robust
