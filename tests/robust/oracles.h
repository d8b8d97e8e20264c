// What a write must leave alone even where it may succeed, swept once over the entries and
// containers the crawl found, each request judged by the module's state before and after it:
//   - a DELETE naming a leaf of an entry, or a name no leaf has, deletes nothing;
//   - a body text whose escapes decode to no UTF-8 (a lone or reversed surrogate) is refused;
//   - a PATCH whose body gives a key member another value than the URL's is no success;
//   - a body holding one member of the wrong JSON type changes nothing, whatever the reply.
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

// `moving`: per module, the snapshot keys whose values change by themselves.
std::map<std::string, OracleReach> runOracles(Runner& runner, const std::vector<Module>& modules,
                                              const std::map<std::string, std::set<std::string>>& moving);

}  // namespace robust
