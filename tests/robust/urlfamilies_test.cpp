// The URL families of the mutation oracle: the shapes that found faults are made, nothing is
// inserted after a key, and no mutation names the node its URL names.
#include <algorithm>

#include <gtest/gtest.h>

#include "urlfamilies.h"

namespace {

using robust::Family;
using robust::mutateUrl;
using robust::PathShape;
using robust::UrlMutation;

// The default PathShape prefix, on which the expected targets are built.
const char* const kD = "/restconf/data/";

bool made(const std::vector<UrlMutation>& all, Family family, const std::string& target, size_t intact) {
    // Family, target and intact must all match. So a case fails when an earlier family took the
    // target first, or when the segments counted as intact differ.
    return std::any_of(all.begin(), all.end(), [&](const UrlMutation& m) {
        return m.family == family && m.target == target && m.intact == intact;
    });
}

// Three shapes: a keyed entry with a leaf and an absent key, a container with a leaf, and a list
// named without its key.
TEST(UrlFamilies, MakeTheShapesThatFoundFaults) {
    PathShape entry;
    entry.path = "M:T/Entry=a,1";
    entry.leaf = "rate";
    entry.absentKey = "zz";
    PathShape group;
    group.path = "M:G";
    group.leaf = "port";
    PathShape list;
    list.path = "M:T/Entry";
    // Segment 0 is "T" and segment 1 is "Entry", the list named without its key.
    list.keylessLists = {1};
    list.absentKey = "zz";
    const std::string e = std::string(kD) + "M:T/Entry=a,1";
    const std::string l = std::string(kD) + "M:T/Entry";
    const struct {
        const PathShape& shape;
        Family family;
        std::string target;
        size_t intact;
    } cases[] = {
        {entry, Family::Below, e + "/rate", 2},
        {entry, Family::Below, e + "/noSuchLeaf", 2},
        {entry, Family::Below, e + "/%ff", 2},
        {entry, Family::Below, e + "/rate/x", 2},
        {entry, Family::Below, e + "/_x", 2},
        {entry, Family::Below, e + "//rate", 2},
        {entry, Family::EmptySegment, "/restconf/data//M:T/Entry=a,1", 0},
        {entry, Family::EmptySegment, std::string(kD) + "M:/T/Entry=a,1", 0},
        {entry, Family::EmptySegment, std::string(kD) + "M:T//Entry=a,1", 1},
        {entry, Family::EmptySegment, e + "//", 2},
        {entry, Family::ModuleUnderscore, std::string(kD) + "M:_T/Entry=a,1", 0},
        {entry, Family::Character, std::string(kD) + "M_:T/Entry=a,1", 0},
        {entry, Family::Character, std::string(kD) + "M:T_/Entry=a,1", 0},
        {entry, Family::Character, std::string(kD) + "M:T=x/Entry=a,1", 0},
        {entry, Family::Character, std::string(kD) + "M:T/%20Entry=a,1", 1},
        {entry, Family::Character, std::string(kD) + "M:T/Entry:=a,1", 1},
        {entry, Family::Duplicate, std::string(kD) + "M:T/T/Entry=a,1", 1},
        {entry, Family::RepeatKeyed, e + "/Entry=a,1", 2},
        {entry, Family::RepeatKeyed, e + "/x/Entry=a,1", 2},
        {entry, Family::RepeatKeyed, e + "/Entry=zz", 2},
        {entry, Family::Append, e + "/x=1", 2},
        {entry, Family::Append, e + "//x=1", 2},
        {entry, Family::Query, "/restconf/x?" + e, 0},
        {list, Family::EmptySegment, l + "//", 2},
        {list, Family::Character, l + "_", 1},
        {list, Family::Character, std::string(kD) + "M:T/_Entry", 1},
        // After a list's name without its key: a key no entry has, not "=x".
        {list, Family::Character, l + "=zz", 1},
        {entry, Family::Below, e + "/zz/yy", 2},
        {entry, Family::LeadingSlashes, "//restconf" + e, 0},
        {entry, Family::LeadingSlashes, "/" + e, 0},
        {entry, Family::LeadingSlashes, "//" + e, 0},
        {entry, Family::ModuleSlash, std::string(kD) + "M/T/Entry=a,1", 0},
        {entry, Family::TextAfterNode, std::string(kD) + "M:T=x,y/Entry=a,1", 0},
        {entry, Family::TextAfterNode, std::string(kD) + "M:T=,x/Entry=a,1", 0},
        // A container: names after it, and text after its name.
        {group, Family::Below, std::string(kD) + "M:G/noSuchLeaf", 1},
        {group, Family::Below, std::string(kD) + "M:G/port/x", 1},
        {group, Family::TextAfterNode, std::string(kD) + "M:G=x,y", 0},
        {group, Family::TextAfterNode, std::string(kD) + "M:G/x", 1},
    };
    for (const auto& c : cases) {
        // mutateUrl runs afresh for each case and each shape, so the cases are independent of one
        // another.
        const auto all = mutateUrl(c.shape);
        EXPECT_TRUE(made(all, c.family, c.target, c.intact)) << robust::familyName(c.family) << " " << c.target;
    }
    // The last keyed segment again, where it is not the last segment.
    PathShape nested;
    // Here the keyed segment "port-map=1" is followed by "leaf". The copy is appended after the
    // whole path, with all 3 segments intact, and no absent-key form is made, as the path does not
    // end at the keyed segment.
    nested.path = "B:v=1/port-map=1/leaf";
    EXPECT_TRUE(made(mutateUrl(nested), Family::RepeatKeyed, std::string(kD) + "B:v=1/port-map=1/leaf/port-map=1", 3));
    // A keyless list's name takes the absent key "zz", so neither "=x" (Character) nor "=x,y"
    // (TextAfterNode) is made for it.
    EXPECT_FALSE(made(mutateUrl(list), Family::Character, l + "=x", 1));
    EXPECT_FALSE(made(mutateUrl(list), Family::TextAfterNode, l + "=x,y", 1));
}

TEST(UrlFamilies, NeverAfterAKeyNorTheSameNode) {
    PathShape shape;
    // Two keyed segments, so insertions after both key values "a,1" and "b" are checked.
    shape.path = "M:T/Entry=a,1/sub=b";
    shape.leaf = "rate";
    const auto all = mutateUrl(shape);
    std::set<std::string> targets;
    for (const auto& m : all) {
        // Any target made twice, by any families, fails here.
        EXPECT_TRUE(targets.insert(m.target).second) << "twice: " << m.target;
        EXPECT_NE(m.target, std::string(kD) + shape.path);
        EXPECT_NE(m.target, std::string(kD) + shape.path + "/");
        // These strings appear only if a character from kInserted was put right after a key value,
        // either the middle segment's "a,1" or the last segment's "=b".
        for (const char* keyed : {"a,1_", "a,1x", "a,1.", "a,1:", "a,1%20", "=b_", "=bx", "=b.", "=b:", "=b%20"})
            EXPECT_EQ(m.target.find(keyed), std::string::npos) << m.target;
    }
    // Every family but the keyed one applies to an operation's URL, under its own prefix.
    PathShape operation;
    operation.prefix = "/restconf/operations/";
    operation.path = "M:save";
    std::set<Family> families;
    for (const auto& m : mutateUrl(operation)) {
        families.insert(m.family);
        if (m.family == Family::LeadingSlashes) {
            // 27 is the length of "/restconf/operations/M:save" (21 plus 6). A first match at
            // size() - 27 means the target ends with the operation's URL.
            EXPECT_EQ(m.target.find("/restconf/operations/M:save"), m.target.size() - 27) << m.target;
        } else if (m.family != Family::Query) {
            EXPECT_EQ(m.target.rfind("/restconf/operations/", 0), 0u) << m.target;
        }
    }
    // "M:save" has no keyed segment, so RepeatKeyed makes nothing and is the one family missing.
    EXPECT_EQ(families.size(), std::size(robust::kFamilies) - 1);  // no key
}

}  // namespace
