// The keyed table of the stand-in daemons: walks, refusals with the declared codes, masked
// changes, composite keys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table.h"

namespace {

// A record with key parts (port, name) and the fields the masks select. weights is an array, so a
// masked array is seen to be copied whole.
struct Profile {
    unsigned port = 0;
    std::string name;
    unsigned rate = 0;
    unsigned burst = 0;
    int weights[2] = {0, 0};
    std::string note;
};

// Leaves burst, weights and note at zero values, so tests set only what they check.
Profile profile(unsigned port, const std::string& name, unsigned rate = 0) {
    Profile p;
    p.port = port;
    p.name = name;
    p.rate = rate;
    return p;
}

// Codes no two of which are alike, so that a wrong one shows.
struct ByName : nodesim::TableOf<Profile> {
    using Key = nodesim::KeyOf<nodesim::Name<&Profile::name, 8>>;
    using Fields = nodesim::MaskBits<&Profile::rate, &Profile::burst, &Profile::weights, &Profile::note>;
    using Limits = nodesim::NameLimits<nodesim::Name<&Profile::note, 5>>;
    // Bounds create only; put ignores it, as PutTakesWhatCreateRefuses shows.
    static constexpr size_t capacity = 4;
    static constexpr int ok = 0, end = 14, notFound = 12, exists = 13, tooLong = 16, full = 15;
    // The starting record for an entry that upsert creates, before the key and the masked fields
    // are copied in.
    static Profile defaults() {
        Profile p;
        p.rate = 100;
        p.burst = 10;
        return p;
    }
};

// Declares no capacity and no full code; the tests here never fill it.
struct ByPortAndName : nodesim::TableOf<Profile> {
    using Key = nodesim::KeyOf<nodesim::Number<&Profile::port>, nodesim::Name<&Profile::name, 8>>;
    static constexpr int ok = 0, end = 24, notFound = 22, exists = 23, tooLong = 26;
};

// Keeps entries in the order they were created rather than by key; the key is the port alone.
struct InCreationOrder : nodesim::TableOf<Profile> {
    using Key = nodesim::KeyOf<nodesim::Number<&Profile::port>>;
    static constexpr nodesim::Order order = nodesim::Order::created;
    static constexpr int ok = 0, end = 34, notFound = 32, exists = 33;
};

// Walks forward from `from`, feeding each found record's own key back into next until a call
// returns the end code.
template <class T>
std::vector<std::string> walkByNext(T& table, const typename T::Key& from) {
    std::vector<std::string> out;
    for (auto f = table.next(from); f; f = table.next(T::keyOf(*f))) out.push_back(f->name);
    return out;
}

TEST(Table, KeyOrderWalks) {
    nodesim::Table<ByName> t;
    // Created out of order (m, b, x, a), so the walk shows key order rather than creation order.
    for (const char* n : {"m", "b", "x", "a"}) ASSERT_EQ(t.create(profile(0, n)).code, 0) << n;

    EXPECT_EQ(walkByNext(t, {""}), (std::vector<std::string>{"a", "b", "m", "x"}));
    const struct {
        const char* after;
        int code;
        const char* name;
    } nexts[] = {{"", 0, "a"}, {"a", 0, "b"}, {"c", 0, "m"} /* absent: the next greater */, {"x", 14, ""}, {"y", 14, ""}};
    for (const auto& c : nexts) {
        auto f = t.next(c.after);
        EXPECT_EQ(f.code, c.code) << c.after;
        EXPECT_EQ(f ? f->name : "", c.name) << c.after;
    }
    // at(i) indexes in the same key order that the walk uses.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(t.at(i)->name, walkByNext(t, {""})[i]);
    EXPECT_EQ(t.at(4).code, 14);
    EXPECT_FALSE(t.at(4));
    // size_t(-1), the largest index, also gives the end code.
    EXPECT_EQ(t.at(size_t(-1)).code, 14);
}

TEST(Table, CreationOrderWalks) {
    nodesim::Table<InCreationOrder> t;
    // Ports 5, 1, 3 in that order; at() and next keep it, unlike the key order 1, 3, 5.
    for (unsigned p : {5u, 1u, 3u}) ASSERT_EQ(t.create(profile(p, std::to_string(p))).code, 0);
    EXPECT_EQ((std::vector<unsigned>{t.at(0)->port, t.at(1)->port, t.at(2)->port}), (std::vector<unsigned>{5, 1, 3}));
    EXPECT_EQ(t.at(3).code, 34);
    // The zero key starts the walk at the first created entry, while the absent key 2 below ends
    // it.
    EXPECT_EQ(walkByNext(t, {0}), (std::vector<std::string>{"5", "1", "3"}));
    // An absent previous key has no place in creation order: the walk ends.
    EXPECT_EQ(t.next(2).code, 34);
    // Removing the middle entry joins 5 to 3, and the removed key can no longer be stepped from.
    ASSERT_EQ(t.remove(1), 0);
    EXPECT_EQ(walkByNext(t, {0}), (std::vector<std::string>{"5", "3"}));
    EXPECT_EQ(t.next(1).code, 34);
}

TEST(Table, GetAndDelete) {
    nodesim::Table<ByName> t;
    ASSERT_TRUE(t.create(profile(7, "one")));
    auto f = t.get("one");
    EXPECT_EQ(f.code, 0);
    EXPECT_EQ(f->port, 7u);
    EXPECT_EQ(t.get("two").code, 12);
    EXPECT_FALSE(t.get("two"));

    // remove returns a bare code: notFound for a missing key, with the size unchanged.
    EXPECT_EQ(t.remove("two"), 12);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.remove("one"), 0);
    EXPECT_EQ(t.get("one").code, 12);
    EXPECT_EQ(t.remove("one"), 12);
    // With the table empty, even the empty key reaches the end code.
    EXPECT_EQ(t.next({""}).code, 14);
}

TEST(Table, CreateRefusals) {
    Profile longNote = profile(1, "noted");
    longNote.note = "123456";
    Profile fullNote = profile(1, "noted");
    fullNote.note = "12345";
    // Limits from ByName: names up to 8 bytes and notes up to 5 pass, and one byte more gives 16.
    // With four entries, a long name still gives 16 and a used key gives 13, so both checks come
    // before the full check (15).
    const struct {
        const char* what;
        size_t entries;  // before the create, "taken" among them
        Profile record;
        int code;
    } cases[] = {
        {"a key in use", 1, profile(2, "taken"), 13},
        {"a name one past the record", 1, profile(1, "123456789"), 16},
        {"a name that fills the record", 1, profile(1, "12345678"), 0},
        {"a bounded text outside the key, too long", 1, longNote, 16},
        {"a bounded text outside the key, full", 1, fullNote, 0},
        {"the last free entry", 3, profile(1, "last"), 0},
        {"one more than the table holds", 4, profile(1, "fifth"), 15},
        {"an over-long name is refused before a full table", 4, profile(1, "way too long"), 16},
        {"a key in use is refused before a full table", 4, profile(1, "taken"), 13},
    };
    // Each case starts from a fresh table holding "taken" on port 1, plus fillers f1, f2 and so on
    // up to `entries`.
    for (const auto& c : cases) {
        nodesim::Table<ByName> t;
        ASSERT_TRUE(t.create(profile(1, "taken")));
        while (t.size() < c.entries) ASSERT_TRUE(t.create(profile(0, "f" + std::to_string(t.size()))));
        auto f = t.create(c.record);
        EXPECT_EQ(f.code, c.code) << c.what;
        EXPECT_EQ(bool(f), c.code == 0) << c.what;
        // A refused create adds nothing, and an accepted one adds exactly one entry.
        EXPECT_EQ(t.size(), c.entries + (c.code == 0 ? 1 : 0)) << c.what;
        // A refused create of "taken" must not overwrite it: its port stays 1, not 2.
        EXPECT_EQ(t.get("taken")->port, 1u) << c.what << ": the entry in use stays as it was";
    }
}

// Seeding past what the daemon would take: put() neither refuses nor duplicates.
TEST(Table, PutTakesWhatCreateRefuses) {
    nodesim::Table<ByName> t;
    // put skips the checks, so the fifth entry and the 15-byte name both go in, sorted by key: a,
    // a name too long, b, c, d.
    for (const char* n : {"d", "c", "b", "a", "a name too long"}) t.put(profile(1, n));
    EXPECT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].name, "a");
    // A put of an existing key replaces that entry in place, so the size stays 5 and t[3] is "c"
    // with port 2.
    t.put(profile(2, "c"));
    EXPECT_EQ(t.size(), 5u);
    EXPECT_EQ(t[3].name, "c");
    EXPECT_EQ(t[3].port, 2u);
    EXPECT_EQ(t.create(profile(1, "e")).code, 15) << "a create still sees the table full";
}

TEST(Table, UpsertChangesMaskedFieldsOnly) {
    nodesim::Table<ByName> t;
    Profile p = profile(3, "p", 50);
    p.burst = 5;
    p.weights[0] = 1;
    p.weights[1] = 2;
    ASSERT_TRUE(t.create(p));

    Profile change = profile(9, "p", 70);
    change.burst = 99;
    change.weights[0] = 8;
    change.weights[1] = 9;
    change.note = "new";
    // Mask bits follow the order of ByName::Fields: bit 0 rate, 1 burst, 2 weights, 3 note.
    const nodesim::FieldMask rate = 1 << 0, weights = 1 << 2;
    // The entry exists, so only rate and both weights are copied from change; port 9 is outside
    // Fields and is never copied.
    auto f = t.upsert(change, rate | weights);
    ASSERT_EQ(f.code, 0);
    EXPECT_EQ(f->rate, 70u);
    EXPECT_EQ(f->weights[0], 8);
    EXPECT_EQ(f->weights[1], 9);
    EXPECT_EQ(f->burst, 5u) << "not in the mask";
    EXPECT_EQ(f->note, "") << "not in the mask";
    EXPECT_EQ(f->port, 3u) << "not a masked field";
    EXPECT_EQ(t.size(), 1u);

    // An over-long text in a masked field leaves the entry as it was.
    change.note = "too long";
    // Bit 3 is note, and its 8 bytes exceed the limit of 5, so the whole upsert is refused.
    EXPECT_EQ(t.upsert(change, 1 << 3).code, 16);
    EXPECT_EQ(t.get("p")->note, "");
    // Unmasked, it is not looked at.
    EXPECT_EQ(t.upsert(change, rate).code, 0);

    // A new entry: the declared defaults, the key and the masked fields.
    Profile fresh = profile(4, "q", 1);
    fresh.burst = 2;
    // A new key: the entry starts from defaults() (rate 100, burst 10, port 0), takes name q and
    // then burst 2 through bit 1; fresh's rate 1 and port 4 are dropped.
    auto n = t.upsert(fresh, 1 << 1);
    ASSERT_EQ(n.code, 0);
    EXPECT_EQ(n->name, "q");
    EXPECT_EQ(n->burst, 2u);
    EXPECT_EQ(n->rate, 100u);
    EXPECT_EQ(n->port, 0u);
    // The key is checked even with an empty mask: a nine-byte name gives tooLong, and nothing is
    // added.
    EXPECT_EQ(t.upsert(profile(0, "123456789"), 0).code, 16);
    EXPECT_EQ(t.size(), 2u);
}

TEST(Table, CompositeKeys) {
    nodesim::Table<ByPortAndName> t;
    // The record with port 0 and an empty name is the empty key itself.
    for (const auto& p : {profile(2, "a"), profile(1, "z"), profile(10, "a"), profile(1, "b"), profile(0, "")})
        ASSERT_TRUE(t.create(p));
    EXPECT_EQ(t.create(profile(1, "b")).code, 23);
    EXPECT_TRUE(t.create(profile(3, "b"))) << "the same name on another port";

    std::vector<std::pair<unsigned, std::string>> order;
    // Range-for visits entries in key order, so port 10 comes after 3 as a number.
    for (const auto& p : t) order.emplace_back(p.port, p.name);
    EXPECT_EQ(order, (std::vector<std::pair<unsigned, std::string>>{
                         {0, ""}, {1, "b"}, {1, "z"}, {2, "a"}, {3, "b"}, {10, "a"}}))
        << "numbers by value, then names";

    // Walks of one port: the port part stays.
    const struct {
        unsigned port;
        const char* after;
        int code;
        const char* name;
    } withinPort[] = {{1, "", 0, "b"}, {1, "b", 0, "z"}, {1, "c", 0, "z"}, {1, "z", 24, ""},
                      {4, "", 24, ""} /* none, though port 10 follows */, {0, "", 0, ""}, {10, "", 0, "a"}};
    for (const auto& c : withinPort) {
        // next<1> keeps the port fixed. The absent {1, "c"} gives the next name on port 1 (z).
        // After {1, "z"}, and on port 4, the walk ends even though port 10 follows. {0, ""}
        // returns the empty-key entry itself.
        auto f = t.next<1>({c.port, c.after});
        EXPECT_EQ(f.code, c.code) << c.port << " " << c.after;
        if (f) {
            EXPECT_EQ(f->port, c.port);
        }
        EXPECT_EQ(f ? f->name : "", c.name) << c.port << " " << c.after;
    }
    // An empty key starts the whole walk, with the entry whose key is empty.
    EXPECT_EQ(t.next({0, ""})->port, 0u);
    // Without a fixed part, the walk moves from port 1 to port 2.
    EXPECT_EQ(t.next({1, "z"})->port, 2u);
    EXPECT_EQ(t.get({1, "z"}).code, 0);
    EXPECT_EQ(t.get({2, "z"}).code, 22);
    // The name part keeps its 8-byte limit inside a composite key.
    EXPECT_EQ(t.create(profile(5, "123456789")).code, 26);
}

TEST(Table, AssignedRecords) {
    nodesim::Table<ByName> sorted;
    // Assigning records sorts them by key, so a comes first.
    sorted = std::vector<Profile>{profile(0, "b"), profile(0, "a")};
    EXPECT_EQ(sorted[0].name, "a");
    // Two records with one key are refused by an exception rather than a code.
    EXPECT_THROW(sorted = (std::vector<Profile>{profile(0, "a"), profile(1, "a")}), std::invalid_argument);

    nodesim::Table<InCreationOrder> kept;
    // In creation order the vector's order stays: 9, then 2.
    kept = std::vector<Profile>{profile(9, "x"), profile(2, "y")};
    EXPECT_EQ(kept[0].port, 9u);
    // operator[] checks its index and throws past the two records.
    EXPECT_THROW(kept[2], std::out_of_range);
    // A record keeps its address while others come and go.
    Profile* nine = kept.find(9);
    for (unsigned p = 10; p < 100; ++p) ASSERT_TRUE(kept.create(profile(p, "")));
    ASSERT_EQ(kept.remove(2), 0);
    EXPECT_EQ(nine, kept.find(9));
}

}  // namespace
