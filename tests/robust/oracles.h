// What a write must leave alone even where it may succeed, swept once over the entries and
// containers the crawl found, each request judged by the module's state before and after it:
//   - a DELETE of a name below an entry deletes nothing, in any shape a client may write it:
//     one of its leaves, a name no leaf has, "//" before a leaf or alone, a name that does not
//     decode or that no level's expression takes, a name below a leaf, and the entry's own
//     segment with a character before its node name;
//   - a body text whose escapes decode to no UTF-8 (a lone or reversed surrogate) is refused;
//   - a PATCH whose body gives a key member another value than the URL's is no success;
//   - a body holding one member of the wrong JSON type changes nothing, whatever the reply,
//     and beside a valid change of another member it is refused whole;
//   - an array body whose second element is no object is refused whole at each table;
//   - a GET of a name that does not decode, below any node, answers code 17.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "crawl.h"
#include "runner.h"

namespace robust {

// A module's list tables, and those with an entry that the sweep wrote to.
struct OracleReach {
    std::set<std::string> lists;
    std::set<std::string> reached;
    size_t probes = 0;    // oracle requests sent
    size_t requests = 0;  // with the readings that judge them
};

// Which requests the sweep sends. A short run sends each table a third of the DELETE shapes
// beyond a leaf and a name no leaf has, each to one of its entries (the tables take different
// shapes, so every shape is sent), and a wrong type beside a valid change for the members every
// class reads and one other per node; the rotation chooses the shapes, entries and members, so
// that runs with other seeds take others. A long run sends them all.
struct OracleScope {
    bool all = true;
    unsigned long long rotation = 0;
};

// `moving`: per module, the snapshot keys whose values change by themselves.
std::map<std::string, OracleReach> runOracles(Runner& runner, const std::vector<Module>& modules,
                                              const std::map<std::string, std::set<std::string>>& moving,
                                              const OracleScope& scope);

}  // namespace robust
