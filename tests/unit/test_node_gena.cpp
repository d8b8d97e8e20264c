// The Gen A routers on scripted children: which child a level reaches, its key checks, and
// how a whole-node read combines its children's results.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httpd.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "hxNodeGenA.h"

namespace {

// The log of child calls: each entry is slots 0, 1 and 2 joined by '|'. route and the tests clear
// it before each run, then compare it with the calls expected, in order.
std::vector<std::string> called;

// A child that records its call, fills {"<name>": 1} and answers `code`.
template <int Code>
hxResult_t child(uriParameters p, request_rec*, rapidjson::Value& value, hxNode::Allocator& a) {
    called.push_back(p[0] + "|" + p[1] + "|" + p[2]);
    // The child's code is written into its value, so the joined output shows which child's value
    // landed where.
    value.AddMember("seen", Code, a);
    return hxResult("child", Code);
}

// A function-local static gives every router and class in this file the same switch.
hxNode::DebugSwitch& debugSwitch() {
    static hxNode::DebugSwitch flag;
    return flag;
}

// Groups 1, 3, 5 and 7 fill slot 0 with the name, slot 1 with the number after '=', slot 2 with
// the number after ',' and slot 3 with the rest after '/'.
const hxNode::Expression kTwoKeys = {"([a-zA-Z0-9\\-]+)?(=([0-9]+))?(,([0-9]+))?(\\/(.+))?", {1, 3, 5, 7}, 4};

// "own" is joined with Join::Replace and true, so its value becomes the router's own, as
// {"seen":0}. "failing" answers 30. "list" takes the remaining defaults, and its value lands under
// its name.
const hxNode::GenAChild kChildren[] = {
    {"own", child<0>, hxNode::Join::Replace, true},
    {"failing", child<30>},
    {"list", child<0>},
};

// keySlots is 2 by default; the tests pass 1 to drop the comma form, and 0 for routers whose own
// children take other names.
hxNode::GenARouter router(hxNode::Combine how, unsigned keySlots = 2) {
    return {"router", "router_", "router_all", kTwoKeys, keySlots, 4, kChildren, std::size(kChildren), debugSwitch(),
            how};
}

// The value is written compactly, so expected texts carry no spaces.
std::string text(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return b.GetString();
}

struct Routed {
    int code;
    std::string value;
};

// The path goes into slot 1, where routeGenA splits it with kTwoKeys. The result is the router's
// code and the value as text, for one request built from the method and the optional query.
Routed route(const std::string& path, const char* method = "GET", hxNode::Combine how = hxNode::Combine::AnySuccess,
          char* query = nullptr, unsigned keySlots = 2) {
    called.clear();
    // Only method and args are set; every other request field is zero.
    request_rec r{};
    r.method = method;
    r.args = query;
    uriParameters p;
    p[1] = path;
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = hxNode::routeGenA(router(how, keySlots), p, &r, value, doc.GetAllocator());
    return {res.code, text(value)};
}

// Keys must be decimal and fit a signed 32-bit value: 2147483647 passes, 2147483648 gives 17.
// Child names match case and all, so "List" and "list_1" give 14. An empty path on a write calls
// no child and answers 0.
TEST(GenARouter, NamesAndKeys) {
    const struct {
        std::string path;
        const char* method;
        int code;
        std::vector<std::string> calls;
    } cases[] = {
        {"list=1,2/leaf", "GET", 0, {"list|1|2"}},
        {"list=1,2,3", "GET", 0, {"list|1|2"}},    // a key beyond the level's is passed over
        {"list=1,2,3", "POST", 17, {}},            // but not on a write
        {"list,2", "GET", 0, {"list||2"}},         // the first key left out
        {"list=x", "GET", 17, {}},
        {"list=", "DELETE", 17, {}},
        {"list=1x", "GET", 17, {}},
        {"list=2147483648", "GET", 17, {}},
        {"list=2147483647", "GET", 0, {"list|2147483647|"}},
        {"list_1", "GET", 14, {}},
        {"List", "GET", 14, {}},
        {"nothing", "POST", 14, {}},
        {"", "POST", 0, {}},                       // the node itself: writes change nothing
    };
    for (const auto& c : cases) {
        const Routed run = route(c.path, c.method);
        EXPECT_EQ(run.code, c.code) << c.path << " " << c.method;
        EXPECT_EQ(called, c.calls) << c.path << " " << c.method;
    }
    // A level of one key has no comma form.
    EXPECT_EQ(route("list,2", "GET", hxNode::Combine::AnySuccess, nullptr, 1).code, 14);
}

TEST(GenARouter, ChildValuesJoinTheRouters) {
    // "own" replaces the router's value, "list" is nested under its name, and the failing child
    // adds nothing while its code 30 stands.
    EXPECT_EQ(route("own").value, R"({"seen":0})");
    EXPECT_EQ(route("list").value, R"({"list":{"seen":0}})");
    const Routed failed = route("failing");
    EXPECT_EQ(failed.code, 30);
    EXPECT_EQ(failed.value, "{}");
    // Writes fill nothing in.
    EXPECT_EQ(route("list", "POST").value, "{}");
}

TEST(GenARouter, WholeNodeCombiners) {
    // Any success: the children read, code 0; the last result stands only when none was read.
    const Routed any = route("", "GET", hxNode::Combine::AnySuccess);
    // Each child is called with empty slots, and the failing child's value is left out of the
    // result.
    EXPECT_EQ(any.code, 0);
    EXPECT_EQ(any.value, R"({"seen":0,"list":{"seen":0}})");
    EXPECT_EQ(called, (std::vector<std::string>{"||", "||", "||"}));

    // Last result: the same value, the last child's answer.
    const hxNode::GenAChild lastFails[] = {{"list", child<0>}, {"failing", child<30>}};
    // A copy of the router with its children swapped. Under LastResult the last child's 30 is
    // returned although "list" was read.
    hxNode::GenARouter r = router(hxNode::Combine::LastResult);
    r.children = lastFails;
    r.count = 2;
    request_rec req{};
    req.method = "GET";
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, value, doc.GetAllocator()).code, 30);
    EXPECT_EQ(text(value), R"({"list":{"seen":0}})");

    // With the same children, AnySuccess returns 0 because one child was read.
    r.combine = hxNode::Combine::AnySuccess;
    rapidjson::Value kept(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, kept, doc.GetAllocator()).code, 0);
    // When every child fails, the last code (31) is returned and the value stays empty.
    const hxNode::GenAChild allFail[] = {{"failing", child<30>}, {"other", child<31>}};
    r.children = allFail;
    rapidjson::Value untouched(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, untouched, doc.GetAllocator()).code, 31);
    EXPECT_EQ(text(untouched), "{}");

    // "fields" reads only what is read with it: the node's own leaves.
    char fields[] = "fields=x";
    // Only "own", flagged true in its fourth field, is called when the query asks for fields.
    const Routed query = route("", "GET", hxNode::Combine::AnySuccess, fields);
    EXPECT_EQ(query.value, R"({"seen":0})");
    EXPECT_EQ(called, std::vector<std::string>{"||"});
}

// One class routed by the name of each of its leaves is read once for the whole node.
TEST(GenARouter, FurtherNamesAreRoutedNotReadAgain) {
    // "second" sets a fifth field as well: a path naming it still reaches it, but a whole-node
    // read passes it over, so only "first" and "list" are called.
    const hxNode::GenAChild leaves[] = {{"first", child<0>, hxNode::Join::Replace, true},
                                        {"second", child<0>, hxNode::Join::Replace, true, true},
                                        {"list", child<0>}};
    // No key slots: these levels carry names only.
    hxNode::GenARouter r = router(hxNode::Combine::AnySuccess, 0);
    r.children = leaves;
    r.count = std::size(leaves);
    request_rec req{};
    req.method = "GET";
    rapidjson::Document doc;
    uriParameters p;
    p[1] = "second";
    rapidjson::Value one(rapidjson::kObjectType);
    called.clear();
    EXPECT_EQ(hxNode::routeGenA(r, p, &req, one, doc.GetAllocator()).code, 0);
    EXPECT_EQ(called, std::vector<std::string>{"second||"});

    const uriParameters whole;
    rapidjson::Value all(rapidjson::kObjectType);
    called.clear();
    EXPECT_EQ(hxNode::readAllGenA(r, whole, &req, all, doc.GetAllocator()).code, 0);
    EXPECT_EQ(text(all), R"({"seen":0,"list":{"seen":0}})");
    EXPECT_EQ(called, (std::vector<std::string>{"||", "||"}));
}

// A walking router: its own leaves take every other name, a whole read needs no query, and
// the first failure ends a GET (or any method where the router says so).
hxResult_t refuseSeven(const std::string&, const uriParameters& p, const uriParameters&) {
    // A check hook that refuses slot 1 equal to "7" with code 17 before any child is called.
    return hxResult("router", p[1] == "7" ? 17 : 0);
}

TEST(GenARouter, WalkingRouters) {
    // "own" joins whole with its sixth field set, so it takes any name no other child has; "list"
    // is joined as an array under its name.
    const hxNode::GenAChild walked[] = {{"own", child<0>, hxNode::Join::Whole, false, false, true},
                                        {"failing", child<30>},
                                        {"list", child<0>, hxNode::Join::Array}};
    char query[] = "fields=x";
    const struct {
        std::string path;
        const char* method;
        bool query, stopAlways, wholeNeedsGet;
        int code;
        std::vector<std::string> calls;
        std::string value;
    } cases[] = {
        {"leaf", "GET", false, false, false, 0, {"|leaf|"}, R"({"seen":0})"},
        {"list=1,2", "GET", false, false, false, 0, {"list|1|2"}, R"({"list":[{"seen":0}]})"},
        {"", "GET", false, false, false, 30, {"||", "||"}, R"({"seen":0})"},
        {"", "GET", true, false, false, 0, {"||"}, R"({"seen":0})"},
        {"", "POST", false, false, false, 0, {"||", "||", "||"}, "{}"},
        {"", "POST", false, true, false, 30, {"||", "||"}, "{}"},
        {"", "POST", false, false, true, 0, {"||"}, "{}"},
        {"list=7", "GET", false, false, false, 17, {}, "{}"},
    };
    for (const auto& c : cases) {
        hxNode::GenARouter r = router(hxNode::Combine::AnySuccess, 0);
        r.children = walked;
        r.count = std::size(walked);
        r.route = hxNode::GenARoute::Walk;
        r.stopAlways = c.stopAlways;
        // The fields are set after the copy, per case, so no case inherits another's flags.
        r.wholeNeedsGet = c.wholeNeedsGet;
        r.check = refuseSeven;
        request_rec req{};
        req.method = c.method;
        req.args = c.query ? query : nullptr;
        uriParameters p;
        p[1] = c.path;
        rapidjson::Document doc;
        rapidjson::Value value(rapidjson::kObjectType);
        called.clear();
        EXPECT_EQ(hxNode::routeGenA(r, p, &req, value, doc.GetAllocator()).code, c.code) << c.path << " " << c.method;
        EXPECT_EQ(called, c.calls) << c.path << " " << c.method;
        EXPECT_EQ(text(value), c.value) << c.path << " " << c.method;
    }
}

// A level whose children take the path index: the key, decoded when the level's keys are
// names, reaches the child, and what the child writes into the index is the caller's.
struct PathIndex {
    // Caller-owned state passed by reference through the router to the child.
    std::string name;
    int depth = 0;
};

// Logs slots 0 to 2 and the index name as it was on entry, then stores its key and raises the
// depth. The caller can therefore see both what reached the child and what the child wrote.
hxResult_t indexedChild(uriParameters p, request_rec*, rapidjson::Value& value, hxNode::Allocator& a,
                        PathIndex& index) {
    called.push_back(p[0] + "|" + p[1] + "|" + p[2] + "|" + index.name);
    index.name = p[1];
    ++index.depth;
    value.AddMember("seen", index.depth, a);
    return hxResult("child", 0);
}

const hxNode::GenAIndexedChild<PathIndex> kIndexedChildren[] = {{"entry", indexedChild, hxNode::Join::Member, true}};

// The key is any run of characters other than '/' and '?'; groups 1, 3 and 5 give slots name, key
// and rest.
const hxNode::Expression kNameKey = {"([a-zA-Z0-9\\-]+)?(=([^\\/\\?]+))?(\\/(.+))?", {1, 3, 5}, 3};

TEST(GenARouter, NameKeysAndThePathIndex) {
    // GenAKeyKind::Name decodes the key once before the child sees it: "ring%31" arrives as
    // "ring1", and "100%252" as "100%2", not decoded again. A bad escape or an escaped NUL gives
    // 17 with no call, and the index keeps "before". A missing key reaches the child empty, so the
    // index ends empty.
    const hxNode::GenAIndexedRouter<PathIndex> r = {"router", "router_", "router_all", kNameKey, 1, 4,
                                                     kIndexedChildren, std::size(kIndexedChildren), debugSwitch(),
                                                     hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Name};
    const struct {
        std::string path;
        const char* method;
        int code;
        std::vector<std::string> calls;
        std::string indexAfter;
    } cases[] = {
        {"entry=ring%31/rest", "GET", 0, {"entry|ring1|rest|before"}, "ring1"},
        {"entry=a%2Fb", "POST", 0, {"entry|a/b||before"}, "a/b"},          // decoded once, in its slot
        {"entry=x", "GET", 0, {"entry|x||before"}, "x"},                    // one character is a key
        {"entry=100%252", "GET", 0, {"entry|100%2||before"}, "100%2"},      // not decoded twice
        {"entry=bad%zz", "GET", 17, {}, "before"},
        {"entry=nul%00", "PATCH", 17, {}, "before"},
        {"entry", "GET", 0, {"entry|||before"}, ""},
        {"", "GET", 0, {"|||before"}, ""},                                   // the whole node
        {"other=1", "GET", 14, {}, "before"},
    };
    for (const auto& c : cases) {
        called.clear();
        request_rec req{};
        req.method = c.method;
        uriParameters p;
        p[1] = c.path;
        rapidjson::Document doc;
        rapidjson::Value value(rapidjson::kObjectType);
        PathIndex index;
        index.name = "before";
        const hxResult_t res = hxNode::routeGenA(r, p, &req, value, doc.GetAllocator(), index);
        EXPECT_EQ(res.code, c.code) << c.path;
        EXPECT_EQ(called, c.calls) << c.path;
        EXPECT_EQ(index.name, c.indexAfter) << c.path;
        // Depth starts at 0, so a successful GET nests {"seen":1} under "entry"; writes fill
        // nothing, so only GETs are checked.
        if (c.code == 0 && std::string(c.method) == "GET") {
            EXPECT_EQ(text(value), R"({"entry":{"seen":1}})") << c.path;
        }
    }
}

// A list class keyed by a name and a number: the list read is kept to the keys the filter
// gives, the name compared whole.
class Named : public hxNode::GenA<Named> {
public:
    static constexpr const char* sHxModuleName = "named";
    static constexpr unsigned kLeafSlot = 3;
    // readList returns this code when the filter keeps no entry.
    static constexpr int kEmptyListCode = 6507;

    struct st_BllData {
        std::string name;
        int number = 0;
        uint32_t mask = 0;
    };

    static hxNode::DebugSwitch& debug() { return debugSwitch(); }
    static const std::vector<hxNode::GenAKey<st_BllData>>& keys() {
        // Slot 1 fills the text field name and slot 2 the number; the name entry has no number
        // pointer but a text member instead.
        static const std::vector<hxNode::GenAKey<st_BllData>> table = {
            {1, nullptr, 6509, "name", &st_BllData::name},
            {2, &st_BllData::number, 6510, "number"},
        };
        return table;
    }
    static hxResult_t _getAllData(const st_BllData&, std::vector<st_BllData>& entries) {
        // The full list is returned whatever the filter, and readList narrows it afterwards.
        entries = {{"a", 1}, {"b", 1}, {"a", 2}, {"ab", 2}};
        return result();
    }
};

// An empty name or a zero number means that key was not given. "a" keeps a1 and a2 but not ab2,
// because the name is compared whole; "A" and {b,2} keep nothing and give 6507.
TEST(GenAClass, NameKeysKeepTheList) {
    const struct {
        Named::st_BllData filter;
        int code;
        std::vector<std::string> kept;
    } cases[] = {
        {{"a", 0}, 0, {"a1", "a2"}},
        {{"", 1}, 0, {"a1", "b1"}},
        {{"a", 2}, 0, {"a2"}},
        {{"", 0}, 0, {"a1", "b1", "a2", "ab2"}},
        {{"A", 0}, 6507, {}},  // exact, case and all
        {{"b", 2}, 6507, {}},
    };
    for (const auto& c : cases) {
        std::vector<Named::st_BllData> kept;
        EXPECT_EQ(Named::readList(c.filter, kept).code, c.code) << c.filter.name << c.filter.number;
        std::vector<std::string> names;
        for (const auto& entry : kept) names.push_back(entry.name + std::to_string(entry.number));
        // The kept list is checked only on success.
        if (c.code == 0) {
            EXPECT_EQ(names, c.kept) << c.filter.name << c.filter.number;
        }
    }
}

// A list class whose members hold containers: what it is asked to render, member and
// sub-member, from the path or from a query's tokens.
class Nested : public hxNode::GenA<Nested> {
public:
    static constexpr const char* sHxModuleName = "nested";
    static constexpr unsigned kLeafSlot = 2;
    static constexpr unsigned kSubLeafSlot = 3;

    struct st_BllData {
        std::string name;
        uint32_t mask = 0;
    };

    static hxNode::DebugSwitch& debug() { return debugSwitch(); }
    static const std::vector<hxNode::GenAKey<st_BllData>>& keys() {
        static const std::vector<hxNode::GenAKey<st_BllData>> table = {{1, nullptr, 6509, "name", &st_BllData::name}};
        return table;
    }
    static hxResult_t _getData(st_BllData&) { return result(); }
    static hxResult_t _getAllData(const st_BllData&, std::vector<st_BllData>& entries) {
        entries = {{"a"}, {"b"}};
        return result();
    }
    // Records "name:member/sub", with '*' when all is set, so the test sees each render request.
    static hxResult_t createJsonIn(const std::string& member, const std::string& sub, const st_BllData& data, bool all,
                                   hxNode::Allocator&, rapidjson::Value&) {
        called.push_back(data.name + ":" + member + "/" + sub + (all ? "*" : ""));
        return result();
    }
};

// An empty key renders the member for every listed entry; with no member in the path, all is set.
// With a query, its tokens are rendered in turn, starting with "fields" itself, as members when
// the path has none and as sub-members of the path's member otherwise.
TEST(GenAClass, MembersOfContainers) {
    const struct {
        std::string key, member, sub;
        const char* query;  // none: the path alone
        std::vector<std::string> rendered;
    } cases[] = {
        {"a", "", "", nullptr, {"a:/*"}},
        {"a", "remote", "", nullptr, {"a:remote/"}},
        {"a", "remote", "bpr", nullptr, {"a:remote/bpr"}},
        {"", "stats", "rx", nullptr, {"a:stats/rx", "b:stats/rx"}},
        // Without a member in the path the tokens are members; with one, its sub-members.
        {"a", "", "", "fields=state,remote", {"a:fields/", "a:state/", "a:remote/"}},
        {"a", "remote", "", "fields=bpr", {"a:remote/fields", "a:remote/bpr"}},
        {"a", "remote", "bpr", "fields=node", {"a:remote/fields", "a:remote/node"}},
    };
    for (const auto& c : cases) {
        uriParameters p;
        p[1] = c.key;
        p[2] = c.member;
        p[3] = c.sub;
        rapidjson::Document doc;
        rapidjson::Value value;
        called.clear();
        hxResult_t res;
        if (c.query == nullptr) {
            res = Nested::http_GET_uriParameters(p, false, value, doc.GetAllocator());
        } else {
            request_rec r{};
            std::string args = c.query;
            // args points into the local string, which lives until the call returns.
            r.args = args.data();
            res = Nested::http_GET_uriQuery(p, true, value, doc.GetAllocator(), &r);
        }
        EXPECT_EQ(res.code, 0) << c.key << "/" << c.member << "/" << c.sub;
        EXPECT_EQ(called, c.rendered) << c.key << "/" << c.member << "/" << c.sub;
    }
}

}  // namespace
