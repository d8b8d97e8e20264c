// The list walks of the node class template and the MIB leaf forms, on classes whose hooks
// answer from scripts instead of daemons.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "hxNodeMib.h"

namespace {

// Compact JSON of a value, so that tests can compare exact strings.
std::string text(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

struct Entry {
    unsigned id = 0;
    unsigned rule = 0;
    int value = 0;
    uint32_t mask = 0;
};

// GET by URL of a class: slot 1 the key, slot 2 the leaf.
template <class C>
std::pair<int, std::string> get(const std::string& key = "", const std::string& leaf = "") {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    uriParameters p;
    // Slot 0 is the entry name the class answers for. An empty key asks for the whole list, and an
    // empty leaf asks for every member.
    p[0] = C::kEntryName;
    p[1] = key;
    p[2] = leaf;
    hxResult_t res = C::http_GET_uriParameters(p, false, value, doc.GetAllocator());
    // On success the rendered JSON is returned; otherwise the detail of the failure.
    return {res.code, res.code == 0 ? text(value) : res.detail};
}

// An index walk answering the codes of `script` in turn (0: an entry), then entries forever.
template <bool SkipUnreadable>
class Indexed : public hxNode::Mib<Indexed<SkipUnreadable>> {
public:
    static constexpr const char* sHxModuleName = "Indexed";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr const char* kEntryName = "entry";
    static constexpr const char* kWrappers[] = {"m:", "m", "table"};
    // A _getNext answer with this code ends the walk as a success.
    static constexpr int kEndCode = 180;
    static constexpr bool kUnreadableEntrySkipped = SkipUnreadable;
    using st_BllData = Entry;
    static constexpr auto kIndexField = &Entry::id;

    // This state is static, so it is shared by every GET on one instantiation and reset must run
    // before each walk. Indexed<true> and Indexed<false> each have their own copy.
    static inline std::vector<int> script;
    static inline unsigned calls = 0;
    static inline unsigned unreadable = 0;  // the entry whose read fails (0: none)

    static const std::vector<hxNode::Leaf<Entry>>& leaves() {
        static const std::vector<hxNode::Leaf<Entry>> l = {hxNode::readOnly("id", &Entry::id)};
        return l;
    }
    // Ignores the previous number. It answers script[calls], or 0 once the script runs out, and it
    // hands out the number calls+1 even when it answers a failure.
    static hxResult_t _getNext(unsigned, unsigned& number, std::string& name) {
        hxResult_t res = hxResult(sHxModuleName, calls < script.size() ? script[calls] : 0);
        number = ++calls;
        name = std::to_string(number);
        return res;
    }
    // Only the id named by unreadable fails, with 160. Ids start at 1, so unreadable 0 fails none.
    static hxResult_t _getData(unsigned id, Entry&) {
        return hxResult(sHxModuleName, id == unreadable ? 160 : 0);
    }
};

template <class C>
void reset(std::vector<int> script, unsigned unreadable = 0) {
    C::script = std::move(script);
    C::calls = 0;
    C::unreadable = unreadable;
}

TEST(NodeWalks, IndexWalkEndsAtItsCodePassesSkipsOverAndStopsAfter5000Steps) {
    using Skipping = Indexed<true>;
    // Trace: call 1 gives entry 1; calls 2 and 3 answer 137 and 31 and are passed over; entry 4's
    // read fails and is skipped; call 5 gives entry 5; call 6 answers 180 and ends the walk.
    reset<Skipping>({0, 137, 31, 0, 0, 180, 0}, 4);
    EXPECT_EQ(get<Skipping>(), std::make_pair(0, std::string(R"({"entry":[{"id":1},{"id":5}]})")));
    // The walk stops at the first 180, so the last 0 of the script is never used.
    EXPECT_EQ(Skipping::calls, 6u);

    // A failed entry read ends the GET unless the class passes such entries over.
    using Strict = Indexed<false>;
    // Entry 2's read fails with 160, and the strict class ends the GET with that code.
    reset<Strict>({0, 0, 180}, 2);
    EXPECT_EQ(get<Strict>().first, 160);
    // The strict class ends the GET with the code that _getNext answered (35).
    reset<Strict>({0, 35});
    EXPECT_EQ(get<Strict>().first, 35);

    // With an empty script every call answers 0, so only the kMaxWalkSteps bound stops the walk,
    // after entry 5000.
    reset<Strict>({});
    auto [code, out] = get<Strict>();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Strict::calls, hxNode::kMaxWalkSteps);
    EXPECT_NE(out.find(R"({"id":5000}]})"), std::string::npos);
}

// Lists (first part) and their rules (second part), each level answering from its script.
class Nested : public hxNode::Mib<Nested> {
public:
    static constexpr const char* sHxModuleName = "Nested";
    // A composite key walked at two levels: _getNextOuter steps through the lists, and
    // _getNextInner steps through the rules of each list.
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = "rule";
    static constexpr const char* kWrappers[] = {"m:", "m", "rules"};
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Nested;
    static constexpr int kEndCode = 180;
    using st_BllData = Entry;

    static inline unsigned lists = 0;       // lists before the end code
    static inline unsigned rulesEach = 0;   // rules of each list before the end code (0: no end)
    // Counts _getNextInner calls for each list at index list-1, including the call that answers
    // the end code.
    static inline std::vector<unsigned> innerCalls;

    static const std::vector<hxNode::KeyPart<Entry>>& keyParts() {
        static const std::vector<hxNode::KeyPart<Entry>> parts = {hxNode::numberPart("list", &Entry::id),
                                                                  hxNode::numberPart("rule", &Entry::rule)};
        return parts;
    }
    static const std::vector<hxNode::Leaf<Entry>>& leaves() {
        static const std::vector<hxNode::Leaf<Entry>> l = {hxNode::readOnly("list", &Entry::id),
                                                           hxNode::readOnly("rule", &Entry::rule)};
        return l;
    }
    // A previous key with no part 0 starts at list 1. After list `lists` it answers 180.
    static hxResult_t _getNextOuter(const hxNode::Key& previous, hxNode::Key& next) {
        unsigned n = previous.has(0) ? previous.numberOf(0) + 1 : 1;
        if (n > lists) return hxResult(sHxModuleName, 180);
        next.set(0, std::to_string(n), n);
        return hxResult(sHxModuleName);
    }
    static hxResult_t _getNextInner(const hxNode::Key& previous, hxNode::Key& next) {
        const unsigned list = previous.numberOf(0);
        // Lists start at 1, so growing the vector to `list` entries makes index list-1 valid.
        if (innerCalls.size() < list) innerCalls.resize(list);
        ++innerCalls[list - 1];
        unsigned n = previous.has(1) ? previous.numberOf(1) + 1 : 1;
        if (rulesEach != 0 && n > rulesEach) return hxResult(sHxModuleName, 180);
        // Part 0 and its number are copied from previous, so that each rule stays under its list.
        next.set(0, previous.part(0), list);
        next.set(1, std::to_string(n), n);
        return hxResult(sHxModuleName);
    }
    // Leaves the entry as it is; the list and rule values rendered are set from the key parts
    // bound in keyParts().
    static hxResult_t _getData(const hxNode::Key&, Entry&) { return hxResult(sHxModuleName); }
};

TEST(NodeWalks, NestedWalkBoundsEachLevelAndPassesOverListsTheKeyDoesNotName) {
    Nested::lists = 2;
    Nested::rulesEach = 2;
    Nested::innerCalls.clear();
    // 2 lists of 2 rules each, in walk order.
    EXPECT_EQ(get<Nested>().second,
              R"({"rule":[{"list":1,"rule":1},{"list":1,"rule":2},{"list":2,"rule":1},{"list":2,"rule":2}]})");
    Nested::innerCalls.clear();
    EXPECT_EQ(get<Nested>("2").second, R"({"rule":[{"list":2,"rule":1},{"list":2,"rule":2}]})");
    // List 2 takes 3 inner calls: rules 1 and 2, then the end code.
    EXPECT_EQ(Nested::innerCalls, (std::vector<unsigned>{0, 3}));  // list 1's rules never asked for

    // Rules that never end: 5000 of each list, and the next list is still walked.
    Nested::rulesEach = 0;
    Nested::innerCalls.clear();
    // Leaf "rule" limits each entry to its rule member.
    auto [code, out] = get<Nested>("", "rule");
    EXPECT_EQ(code, 0);
    // The bound applies to each list's inner walk, not to the whole GET: list 1 stops after 5000
    // steps and list 2 is still walked.
    EXPECT_EQ(Nested::innerCalls, (std::vector<unsigned>{5000, 5000}));
    // Rule 5000 of list 1 is followed directly by rule 1 of list 2.
    EXPECT_NE(out.find(R"({"rule":5000},{"rule":1})"), std::string::npos);
}

// Every entry read at once; the key is the position in that read.
class Positioned : public hxNode::Mib<Positioned> {
public:
    static constexpr const char* sHxModuleName = "Positioned";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr const char* kEntryName = "core";
    static constexpr const char* kWrappers[] = {"m:", "m", "cores"};
    // One _getDataAll call fills the whole list, and each entry's kIndexField is set to its
    // position. With FilterList, a keyed GET answers the list filtered by that position.
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Position;
    static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
    using st_BllData = Entry;
    static constexpr auto kIndexField = &Entry::id;

    static const std::vector<hxNode::Leaf<Entry>>& leaves() {
        static const std::vector<hxNode::Leaf<Entry>> l = {hxNode::readOnly("id", &Entry::id),
                                                           hxNode::readOnly("load", &Entry::value)};
        return l;
    }
    // Appends three entries whose loads are 40, 7 and 93, at positions 0, 1 and 2.
    static hxResult_t _getDataAll(std::vector<Entry>& entries) {
        for (int load : {40, 7, 93}) {
            Entry e;
            e.value = load;
            entries.push_back(e);
        }
        return hxResult(sHxModuleName);
    }
};

TEST(NodeWalks, PositionWalkNumbersTheEntriesAndAKeySelectsByPosition) {
    EXPECT_EQ(get<Positioned>().second,
              R"({"core":[{"id":0,"load":40},{"id":1,"load":7},{"id":2,"load":93}]})");
    // Key "1" selects position 1 (load 7), and leaf "load" limits the entry to that member.
    EXPECT_EQ(get<Positioned>("1", "load").second, R"({"core":[{"load":7}]})");
    // A position with no entry gives an empty list and success, not an error.
    EXPECT_EQ(get<Positioned>("9").second, R"({"core":[]})");
}

TEST(NodeWalks, CursorWalkFollowsTheRecordsUntilANegativeCursorOrTheBound) {
    std::vector<int> seen;
    // Starts at cursor 0 and steps by 10 until cursor reaches 20, then returns -1, so it visits 0,
    // 10 and 20.
    auto chain = [&](int cursor, int& next) {
        seen.push_back(cursor);
        next = cursor < 20 ? cursor + 10 : -1;
        return hxResult("Cursor");
    };
    EXPECT_EQ(hxNode::walkCursor("Cursor", chain).code, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));

    unsigned steps = 0;
    // next is never negative, so only kMaxWalkSteps stops this walk.
    auto loop = [&](int, int& next) {
        ++steps;
        next = 0;
        return hxResult("Cursor");
    };
    EXPECT_EQ(hxNode::walkCursor("Cursor", loop).code, 0);
    EXPECT_EQ(steps, hxNode::kMaxWalkSteps);

    auto failing = [&](int cursor, int& next) {
        next = cursor + 1;
        // The failure at cursor 2 ends the walk, and walkCursor returns its code 30.
        return hxResult("Cursor", cursor == 2 ? 30 : 0);
    };
    EXPECT_EQ(hxNode::walkCursor("Cursor", failing).code, 30);
}

// A container with MIB leaves: a mapped state, a truth value and a ranged number.
class Mapped : public hxNode::Mib<Mapped> {
public:
    static constexpr const char* sHxModuleName = "Mapped";
    static constexpr const char* kWrappers[] = {"m:", "m", "group"};
    struct st_BllData {
        int state = 0;
        bool on = false;
        int level = 1;
        uint32_t mask = 0;
    };
    // Pairs of stored value and shown number: stored 4 is shown as 2. A body's 1 reads back as 1,
    // and a body's 4 is refused because 4 is no shown number.
    static constexpr hxNode::ValueMap kStates[] = {{0, 3}, {1, 1}, {4, 2}};
    // Accepts any data and succeeds; the leaves only need a setter to bind.
    static hxResult_t set(const st_BllData&) { return hxResult(sHxModuleName); }
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves() {
        // Labels become the detail of refusals. The mapped leaf refuses with 163. A truth value
        // shows true as 1 and false as 2. The level leaf refuses with 32 outside 1..10.
        static const std::vector<hxNode::Leaf<st_BllData>> l = {
            hxNode::mib::mapped("state", &st_BllData::state, kStates, "Admin State", set, 163),
            hxNode::mib::truthValue("on", &st_BllData::on, "Switch", set),
            hxNode::mib::writable("level", &st_BllData::level, "Level", set).within(1, 10, 32),
        };
        return l;
    }
};

TEST(NodeMibLeaves, MappedValuesAndTruthValuesBothWaysAndRangesOnBodies) {
    rapidjson::Document doc;
    auto render = [&](Mapped::st_BllData d, const std::string& leaf = "") {
        rapidjson::Value out(rapidjson::kObjectType);
        // An empty leaf renders every leaf; otherwise only the named one is rendered.
        hxResult_t res = Mapped::createJson(leaf, d, leaf.empty(), doc.GetAllocator(), out);
        return res.code == 0 ? text(out) : std::to_string(res.code) + " " + res.detail;
    };
    Mapped::st_BllData d;
    d.state = 4;
    d.on = true;
    // level keeps its default of 1.
    EXPECT_EQ(render(d), R"({"state":2,"on":1,"level":1})");
    d.on = false;
    EXPECT_EQ(render(d, "on"), R"({"on":2})");
    // A stored value without a number of the module fails the output, naming the leaf.
    d.state = 9;
    // Stored state 9 has no pair, so the whole render fails with 20 and the state's label.
    // Rendering only "level" never touches state and still succeeds.
    EXPECT_EQ(render(d), "20 Admin State");
    EXPECT_EQ(render(d, "level"), R"({"level":1})");

    // parsed starts from defaults in each case, so members the body leaves out keep state 0, on
    // false and level 1. A truth value of 0 is refused with 21 and JSON true with 24. Levels 11
    // and 0 lie outside 1..10 and are refused with 32.
    const struct {
        const char* body;
        int code;
        const char* detail;
        int state, on, level;
    } cases[] = {
        {R"({"state":1,"on":2,"level":10})", 0, "", 1, 0, 10},
        {R"({"on":1})", 0, "", 0, 1, 1},
        {R"({"state":4})", 163, "Admin State", 0, 0, 1},
        {R"({"on":0})", 21, "Switch", 0, 0, 1},
        {R"({"on":true})", 24, "Switch", 0, 0, 1},
        {R"({"level":11})", 32, "Level", 0, 0, 1},
        {R"({"level":0})", 32, "Level", 0, 0, 1},
    };
    for (const auto& c : cases) {
        rapidjson::Document body;
        body.Parse(c.body);
        Mapped::st_BllData parsed;
        hxResult_t res = Mapped::parseJson(parsed, body);
        EXPECT_EQ(res.code, c.code) << c.body;
        if (c.code != 0) {
            EXPECT_EQ(res.detail, c.detail) << c.body;
            continue;
        }
        EXPECT_EQ(parsed.state, c.state) << c.body;
        EXPECT_EQ(parsed.on, c.on != 0) << c.body;
        EXPECT_EQ(parsed.level, c.level) << c.body;
    }
}

}  // namespace
