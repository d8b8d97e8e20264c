// The mutation oracle: what a write does through a URL that a client changed in one of the
// ways of urlfamilies.h, against what the write does through its own URL.
//
// Which writes: every one the crawl gives whose own URL changes the module:
//   - a DELETE and a PATCH (a valid change of one member) of each keyed entry;
//   - at each list without its key, a DELETE with a body naming a crawled entry and without a
//     body, and a PATCH naming the entry with the change; the same at a MIB table's container;
//   - a PATCH and a DELETE of each container;
//   - a POST that the crawl made an entry with, sent after that entry is deleted.
// Each is sent once as it is, its change recorded and the stand-in daemons' state put back;
// one whose own URL changes nothing is not mutated (a DELETE without a body at a list is, where
// the one with a body changed something: the body might have been what held it back).
//
// What each mutated write must do, from the same state:
//   - a DELETE changes nothing and is refused; a node whose level answers a DELETE below it
//     with a harmless success (listed once, in urloracle.cpp) may answer 200 where its own
//     segments are intact;
//   - a POST or PATCH is refused with nothing changed, or makes exactly the change its own URL
//     made; a 200 with no change is a failure answered as success (but from the harmless-success
//     nodes above);
//   - the empty-segment and query families answer the request core's 14.
// Beside the URL families, for the writes of the list of write tables (reach.h):
//   - the kept forms: a POST or PATCH whose URL names one entry or a container, sent through
//     each leaf and leaf-list its node's own GET shows, as "/<leaf>" and "/<leaf>/", must make
//     exactly the change of the write as it is; a refusal is a fault (verdict.h lists the writes
//     whose URL carries a value and the leaves answered otherwise by design);
//   - the wrapper family: a write's body wrapped in the name of its target, of each node above
//     it, of the entry node below a table it stops at, each bare and module-qualified, and in
//     the module wrappers its GET writes, as an object and as a list (an array body: each
//     element so), must be refused with 21 naming the wrapper and nothing changed, but for the
//     names the table's readers take (verdict.h).
// Whatever a mutated write changed is put back, and the state read again, before the next one;
// state that is not put back is a harness error, not a finding.
//
// Besides the data writes:
//   - each operation is POSTed through every mutation of its URL (never as it is), and each must
//     answer 14;
//   - the read-only user sends the debug verb "debugEnable" below every container, table and
//     list, and after each module's ":", through every mutation: no debug switch is turned on
//     (the reply and the switch's syslog line tell), and the verb itself is refused with 403; a
//     path under "/restconf/operations/" that carries a data path is refused with 403 too.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crawl.h"
#include "runner.h"
#include "sim.h"
#include "syslog_sink.h"

namespace robust {

// A short run sends each table (and container) one family, to one of its writes whose own URL
// changes the module (the kept forms: one leaf, with and without its "/"; the wrapper family:
// one name, as an object and as a list), each operation and each debug site one family; the
// rotation chooses the families, writes, leaves and names, so that other seeds take others. A
// long run sends every family to every write.
struct MutationScope {
    bool all = true;
    unsigned long long rotation = 0;
    // A short run's data writes end here: the tables not yet sent are left (counted), each
    // module taking its share of the time left, starting at a table the rotation chooses.
    std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max();
};

struct MutationReach {
    std::set<std::string> units;    // tables and containers with a write
    std::set<std::string> reached;  // those with a write whose own URL changed the module
    std::set<std::string> listed;         // the units of the list of write tables
    std::set<std::string> listedReached;  // those of them with a write whose own URL changed the module
    size_t writes = 0;              // writes sent as they are
    size_t mutated = 0;             // mutated writes sent
    size_t restores = 0;            // the daemons' state put back
    size_t readOnly = 0;            // the read-only user's requests
    size_t requests = 0;            // with the readings that judge them
    size_t leftForTime = 0;         // tables and containers a short run had no time for
    size_t kept = 0;                // kept forms sent
    size_t keptNoNode = 0;          // listed POSTs and PATCHes whose URL names no entry or container
    std::set<std::string> keptLeftOut;  // writes and leaves sent no kept forms, each with the reason
    size_t wrapped = 0;             // wrapped bodies sent
};

struct MutationContext {
    Runner& runner;             // the read-write user
    Client& readOnly;           // the read-only user's connection
    SyslogSink& syslog;         // where the debug switches tell that they turned
    nodesim::Simulator& sim;    // whose state is put back after a write that changed it
};

// `moving`: per module, the snapshot keys whose values change by themselves.
std::map<std::string, MutationReach> runUrlOracle(MutationContext& context, const std::vector<Module>& modules,
                                                  const std::map<std::string, std::set<std::string>>& moving,
                                                  const MutationScope& scope);

}  // namespace robust
