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

std::vector<std::string> called;

// A child that records its call, fills {"<name>": 1} and answers `code`.
template <int Code>
hxResult_t child(uriParameters p, request_rec*, rapidjson::Value& value, hxNode::Allocator& a) {
    called.push_back(p[0] + "|" + p[1] + "|" + p[2]);
    value.AddMember("seen", Code, a);
    return hxResult("child", Code);
}

hxNode::DebugSwitch& debugSwitch() {
    static hxNode::DebugSwitch flag;
    return flag;
}

const hxNode::Expression kTwoKeys = {"([a-zA-Z0-9\\-]+)?(=([0-9]+))?(,([0-9]+))?(\\/(.+))?", {1, 3, 5, 7}, 4};

const hxNode::GenAChild kChildren[] = {
    {"own", child<0>, hxNode::Join::Replace, true},
    {"failing", child<30>},
    {"list", child<0>},
};

hxNode::GenARouter router(hxNode::Combine how, unsigned keySlots = 2) {
    return {"router", "router_", "router_all", kTwoKeys, keySlots, 4, kChildren, std::size(kChildren), debugSwitch(),
            how};
}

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

Routed route(const std::string& path, const char* method = "GET", hxNode::Combine how = hxNode::Combine::AnySuccess,
          char* query = nullptr, unsigned keySlots = 2) {
    called.clear();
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
    EXPECT_EQ(any.code, 0);
    EXPECT_EQ(any.value, R"({"seen":0,"list":{"seen":0}})");
    EXPECT_EQ(called, (std::vector<std::string>{"||", "||", "||"}));

    // Last result: the same value, the last child's answer.
    const hxNode::GenAChild lastFails[] = {{"list", child<0>}, {"failing", child<30>}};
    hxNode::GenARouter r = router(hxNode::Combine::LastResult);
    r.children = lastFails;
    r.count = 2;
    request_rec req{};
    req.method = "GET";
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, value, doc.GetAllocator()).code, 30);
    EXPECT_EQ(text(value), R"({"list":{"seen":0}})");

    r.combine = hxNode::Combine::AnySuccess;
    rapidjson::Value kept(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, kept, doc.GetAllocator()).code, 0);
    const hxNode::GenAChild allFail[] = {{"failing", child<30>}, {"other", child<31>}};
    r.children = allFail;
    rapidjson::Value untouched(rapidjson::kObjectType);
    EXPECT_EQ(hxNode::readAllGenA(r, uriParameters{}, &req, untouched, doc.GetAllocator()).code, 31);
    EXPECT_EQ(text(untouched), "{}");

    // "fields" reads only what is read with it: the node's own leaves.
    char fields[] = "fields=x";
    const Routed query = route("", "GET", hxNode::Combine::AnySuccess, fields);
    EXPECT_EQ(query.value, R"({"seen":0})");
    EXPECT_EQ(called, std::vector<std::string>{"||"});
}

}  // namespace
