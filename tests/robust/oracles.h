// What a write must leave alone even where it may succeed, swept once over the entries and
// containers the crawl found, each request judged by the module's state before and after it
// (what a write's URL may be mutated into is judged by urloracle.h):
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

#include <rapidjson/document.h>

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

// Which requests the sweep sends. A short run sends a wrong type beside a valid change for the
// members every class reads and one other per node, and one of the three arrays to one entry
// of each table; the rotation chooses the members, arrays and entries, so that runs with other
// seeds take others. A long run sends them all.
struct OracleScope {
    bool all = true;
    unsigned long long rotation = 0;
};

// `moving`: per module, the snapshot keys whose values change by themselves.
std::map<std::string, OracleReach> runOracles(Runner& runner, const std::vector<Module>& modules,
                                              const std::map<std::string, std::set<std::string>>& moving,
                                              const OracleScope& scope);

// What the mutation oracle shares with the sweep.

std::string compactJson(const rapidjson::Value& value);
std::string quotedJson(const std::string& text);  // as a JSON string

// Whether the node's class reads no body on this method: what the URL names is written, or
// nothing is.
bool ignoresBody(const std::string& path, const std::string& method);
// The snapshot paths that show a node: the nearest one above it, and those below it or its
// list. (What the paths further up show of it, the reading of the whole module compares.)
std::vector<std::string> pathsShowing(const Module& module, const Node& node);
bool isKeyMember(const Node& node, const std::string& name);
// Another listed entry's value of a member, of the same kind and other than this one's;
// empty when no other entry shows one.
std::string shownElsewhere(const Module& module, const Node& node, const rapidjson::Value& value,
                           const std::string& name);
// The URL of an entry beside this one that the crawl did not see: its key's last part changed.
std::string sibling(const Node& node, const rapidjson::Value& entry);
// A change of another member that a write may take (name, JSON value): a value another listed
// entry shows for it, else a boolean turned over, else a number (or a text of digits) one
// higher, else a text with a character added. Keys and `exclude` stay as they are; an empty
// name when no member serves.
std::pair<std::string, std::string> validChange(const Module& module, const Node& node, const rapidjson::Value& entry,
                                                const std::string& exclude);
// The entry's key members as they are, the last one changed where `next` is set: the start of
// a body object naming the entry (or the one beside it), without its "}".
std::string keyObject(const Node& node, const rapidjson::Value& entry, bool next);
// Where a table takes an array body: a MIB table's container ("…/msanOnuVlanProfileTable"),
// else the list itself ("…/bridge-vlan/vlan").
std::string arrayTarget(const Node& node);
// A leaf of the entry to name below it: a member other than its keys, a scalar first.
std::string leafBelow(const Node& node, const rapidjson::Value& entry);

}  // namespace robust
