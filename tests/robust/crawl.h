// Discovery: which of the dispatcher's module names are served, and each served module's tree
// as its GET replies show it (containers, lists, entries, leaves), so that modules served
// later are covered without a table of their paths here.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "runner.h"
#include "urlfamilies.h"

namespace robust {

// A path under "/restconf/data/" whose GET answered 200.
struct Node {
    std::string path;    // "ietf-interfaces:interfaces/interface=ge0%2F1"
    std::string value;   // the node's JSON in the reply (compact), empty when not found
    bool list = false;   // a list: its entries are "<path>=<key>"
    bool entry = false;  // the last segment names a key
    std::vector<std::string> members;  // member names of the node's object (a leaf: its own name)
    std::string listPath;              // an entry: its list's path ("<path>" up to the key)
    std::vector<std::string> keys;     // an entry: the members holding its URL key's parts, in order
};

struct Module {
    std::string name;
    std::vector<Node> nodes;
    // Member name -> JSON kinds seen for it anywhere in the module's replies.
    std::map<std::string, std::set<std::string>> memberKinds;
    // What a snapshot reads: the root, its top nodes and the lists.
    std::vector<std::string> snapshotPaths;
    // Paths of the list tables seen, entries or none.
    std::set<std::string> lists;
    // What the crawl made because the default node lacked it: URLs to delete, in the order made.
    std::vector<std::string> created;
    // The requests that made them, in the same order, each with the path that shows what it made.
    std::vector<std::pair<std::string, Request>> makers;
};

struct CrawlLimits {
    size_t maxNodes = 120;          // per module
    size_t maxEntriesPerList = 2;   // first and last entry (then the middle one)
    size_t maxLeavesPerNode = 6;    // 0: all
    size_t maxDepth = 10;
};

// The fixed module names of the dispatcher.
const std::vector<std::string>& dispatcherModules();

// Probes every name; a module answering "not served" goes into `skipped`.
std::vector<Module> discover(Runner& runner, const CrawlLimits& limits, std::vector<std::string>& skipped);

// The node of `path` in a GET reply's document, which repeats the path from the module's root
// (an entry's key picks it among its list's); null where the reply does not show it.
const rapidjson::Value* nodeIn(const rapidjson::Value& doc, const std::string& module, const std::string& path);

// JSON kind of a value: "string", "int", "number", "bool", "null", "object", "array".
std::string jsonKind(const std::string& compact);

// Percent-encodes everything but unreserved characters ("/" becomes %2F).
std::string encodeKey(const std::string& key);

// State of a module as GETs of its snapshot paths show it: "<path>#<pointer>" -> value.
using Snapshot = std::map<std::string, std::string>;
// Key of a snapshot that a GET without a reply left incomplete: not to be compared.
inline const std::string kUnreadable = "!unreadable";
Snapshot snapshot(Runner& runner, const Module& module);
// The same, of some of the module's snapshot paths.
Snapshot snapshot(Runner& runner, const Module& module, const std::vector<std::string>& paths);
// Keys whose values differ between the two (present in one only, or different).
std::set<std::string> differences(const Snapshot& a, const Snapshot& b, const std::set<std::string>& ignore);
// Whether both readings are whole (no GET went without a reply), so that they can be compared.
bool comparable(const Snapshot& a, const Snapshot& b);
// The differences where the two are comparable; none where they are not.
std::set<std::string> readableDifferences(const Snapshot& a, const Snapshot& b, const std::set<std::string>& ignore);
// At most 3 of the keys, each with its value before and after.
std::string changeText(const std::set<std::string>& keys, const Snapshot& before, const Snapshot& after);

// The nodes a write may change, each with its parsed object: every entry with a key, and every
// container (a node showing an object with members that names no key). The module's root and
// the lists are none.
using WriteNodeVisit = std::function<void(const Node&, const rapidjson::Value&)>;
void forEachWriteNode(const Module& module, const WriteNodeVisit& entry, const WriteNodeVisit& container);

// Deletes what the crawl made, the last made first; the number of deletions answered 200.
size_t removeCreated(Runner& runner, const std::vector<Module>& modules);

// Makes again, in the order first made, what the crawl made in the module below one of the
// given paths, or after something made again, and no GET shows any more (a write judged by the
// oracles deleted it); the number made again.
size_t remakeMissing(Runner& runner, const Module& module, const std::set<std::string>& below);

// The module's lists that sit below an entry ("…/ring=ring1/ring-ports/port"), without keys.
std::set<std::string> childLists(const Module& module);

}  // namespace robust
