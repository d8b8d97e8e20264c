// What a client could send in place of a write's URL: the path changed at every segment
// boundary and in every node name, in families. Each mutated URL names nothing the URL itself
// does not name, so a write through it must be refused or do exactly what the URL's own write
// does (urloracle.h judges them).
//
// Left out everywhere, as it names the same node: the URL with a trailing "/" (a trailing "/"
// alone is no empty segment). A mutation that gives the URL itself or that form again is
// dropped.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace robust {

enum class Family {
    Below,             // a name below the entry or container: "/<leaf>", "/noSuchLeaf", "/%ff", "/<leaf>/x",
                       // "/_x", "/%20x", "/.x", "//<leaf>", "/zz/yy"
    EmptySegment,      // "//" at a segment boundary, "module:/", "/restconf/data//"
    ModuleUnderscore,  // "_" before the module's first node name
    Character,         // "_", "x", ".", ":", "%20" before a name or between it and its separator; "=x"
                       // after a name that takes no key, an absent key after a keyless list's name
    RepeatKeyed,       // a copy of the last "<name>=<value>" segment appended (also after "/x", and with
                       // an absent key where the path ends at it)
    Duplicate,         // a segment written twice
    Append,            // "/x=1" and "//x=1" appended
    Query,             // the whole path in the query of another path
    LeadingSlashes,    // "//restconf" before the target, "//" or "///" in place of its leading "/"
    ModuleSlash,       // "module/" in place of "module:"
    TextAfterNode,     // "=x,y", "=,x" after a name that takes no key, "/x" after the last one
};
inline constexpr Family kFamilies[] = {Family::Below,     Family::EmptySegment, Family::ModuleUnderscore,
                                       Family::Character, Family::RepeatKeyed,  Family::Duplicate,
                                       Family::Append,    Family::Query,        Family::LeadingSlashes,
                                       Family::ModuleSlash, Family::TextAfterNode};

const char* familyName(Family family);

// A URL as the mutations read it.
struct PathShape {
    std::string prefix = "/restconf/data/";  // or "/restconf/operations/"
    std::string path;                        // "module:a/b=k/c"
    // Node segments (0 is the first after the module's ":") that name a list without its key:
    // what is inserted after such a name is a key, one that the snapshot shows absent.
    std::set<size_t> keylessLists;
    // A key of the list the path ends at (or whose entry it ends at) that no entry holds, as the
    // URL writes it; "" for none.
    std::string absentKey;
    std::string leaf;       // a leaf of the entry or container the path ends at (or of the entries of the
                            // list it ends at), for the Below family; "" for none
};

struct UrlMutation {
    Family family;
    std::string target;  // the request target
    // How many node segments at the start stand as they were (the module's name not counted):
    // a node whose level answers a DELETE below it with a harmless success may do so only
    // where all its own segments are intact.
    size_t intact = 0;
    std::string what;  // what was changed, for the report
};

// Every mutation of the URL, each target once, in the order of the families above (a target
// that two families make is the first one's).
std::vector<UrlMutation> mutateUrl(const PathShape& shape);

// The node segments of a path after the module's ":" ("a/b=k" -> "a", "b=k").
std::vector<std::string> nodeSegments(const std::string& path);

// A path without its keys: "a=1/b=x%2Fy/c" -> "a/b/c".
std::string unkeyed(const std::string& path);

}  // namespace robust
