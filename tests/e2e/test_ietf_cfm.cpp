// ietf-cfm end to end: the module entry and its routers, the maintenance domains and both
// views of the maintenance associations, through Apache in front of the CFM daemon.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cfm.h"
#include "daemon_calls.h"
#include "http.h"
#include "progs/cfm_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Call;
using e2e::Calls;
using e2e::error;
using e2e::failure;
using e2e::kDone;
using e2e::kMonitor;
using e2e::ok;
using e2e::xdrText;
using e2e::xdrWords;
using nodesim::cfm::Md;
using nodesim::cfm::Meg;

// ---- daemon calls ---------------------------------------------------------------------

Call getMd(uint32_t md) { return {CFM_PROG, RPC_CFM_GET_MD_CONFIGURATION, xdrWords({md})}; }
// Expected read of MA configuration with one XDR word. The whole-list reads in these tests pass 0,
// keyed reads the MA index.
Call getMeg(uint32_t ma) { return {CFM_PROG, RPC_CFM_GET_MEG_CONFIGURATION, xdrWords({ma})}; }
// Argument layout the daemon receives: index word, name as XDR text, level word. A missing level
// is sent as 0xFFFFFFFF.
Call createMd(uint32_t md, const std::string& name, uint32_t level) {
    return {CFM_PROG, RPC_CFM_CREATE_MD, xdrWords({md}) + xdrText(name) + xdrWords({level})};
}
Call deleteMd(uint32_t md) { return {CFM_PROG, RPC_CFM_DELETE_MD, xdrWords({md})}; }
// The MA create carries the MA index, name, interval code and primary VLAN but no MD index. 4096
// is what these tests show for "no primary VLAN".
Call createMeg(uint32_t ma, const std::string& name, uint32_t interval, uint32_t vlan) {
    return {CFM_PROG, RPC_CFM_CREATEMEG, xdrWords({ma}) + xdrText(name) + xdrWords({interval, vlan})};
}

// ---- expected documents ---------------------------------------------------------------

Reply doc(const std::string& container, const std::string& value) {
    // Puts one container under the "ietf-cfm:" member. The value text is inserted verbatim, so it
    // must already be valid JSON.
    return ok(R"({"ietf-cfm:":{")" + container + "\":" + value + "}}");
}
Reply mdDoc(const std::string& value) { return doc("dot1agCfmMd", value); }
Reply mdList(const std::string& entries) { return mdDoc(R"({"dot1agCfmMdEntry":[)" + entries + "]}"); }
Reply maList(const std::string& view, const std::string& entries) {
    return doc("dot1agCfmMa", "{\"" + view + "\":[" + entries + "]}");
}
Reply netList(const std::string& entries) { return maList("dot1agCfmMaNetEntry", entries); }
Reply compList(const std::string& entries) { return maList("dot1agCfmMaCompEntry", entries); }

// The level is a string so a test can expect the raw "4294967295" of an MD created without level.
// maNext is the next free MA index the entry reports.
std::string md(int index, const std::string& name, const std::string& level, int maNext) {
    return R"({"dot1agCfmMdIndex":)" + std::to_string(index) + R"(,"dot1agCfmMdFormat":"none","dot1agCfmMdName":")" +
           name + R"(","dot1agCfmMdMdLevel":)" + level + R"(,"dot1agCfmMdMaNextIndex":)" + std::to_string(maNext) +
           "}";
}
// The MD index is fixed at 1 and the format at charString, matching every MA the tests seed.
std::string net(int ma, const std::string& name, const std::string& interval) {
    return R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":)" + std::to_string(ma) +
           R"(,"dot1agCfmMaNetFormat":"charString","dot1agCfmMaNetName":")" + name +
           R"(","dot1agCfmMaNetCcmInterval":")" + interval + "\"}";
}
// Component id 1 and zero VIDs are fixed. A VLAN of 0 here is how an MA without primary VLAN reads
// back.
std::string comp(int ma, int vlan) {
    return R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":)" + std::to_string(ma) +
           R"(,"dot1agCfmMaComponentId":1,"dot1agCfmMaCompPrimaryVlanId":)" + std::to_string(vlan) +
           R"(,"dot1agCfmMaCompNumberOfVids":0})";
}

// MD 1 "md1" at level 3; MA 1 "ma1" every second on VLAN 100, MA 2 without name, VLAN or a
// known interval.
const std::string kMd1 = md(1, "md1", "3", 3);
const std::string kNet1 = net(1, "ma1", "interval1s");
// MA 2 is seeded with interval 9 and VLAN 4096 in SetUp. They read back as "intervalInvalid" and,
// in kComp2, as VLAN 0.
const std::string kNet2 = net(2, "", "intervalInvalid");
const std::string kComp1 = comp(1, 100);
const std::string kComp2 = comp(2, 0);

struct Stack : e2e::Stack {};

// The route every request of the suite goes through; tests give paths below the module, "" meaning
// the module itself.
const e2e::Route kCfm{"/restconf/data/", "ietf-cfm:"};

class CfmTest : public e2e::RestconfSuite<Stack, kCfm> {
protected:
    // Seeds MD 1 and two MAs under the lock; the Meg fields are index, MD, name, interval, VLAN.
    // Faults and calls are cleared afterwards so each test starts with no reply hooks or recorded
    // calls.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            auto& cfm = sim().state<nodesim::Cfm>();
            cfm.md = Md{1, "md1", 3};
            cfm.megs = std::vector<Meg>{{1, 1, "ma1", 4, 100}, {2, 1, "", 9, 4096}};
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // Recorded calls to the CFM program only, as Call values comparable with the builders above.
    static Calls calls() { return e2e::callsTo(sim(), {CFM_PROG}); }
    // The calls that change the daemon.
    static Calls writes() {
        Calls out;
        for (const Call& c : calls())
            if (c.procedure != RPC_CFM_GET_MD_CONFIGURATION && c.procedure != RPC_CFM_GET_MEG_CONFIGURATION)
                out.push_back(c);
        return out;
    }
    // Prints each MA as "index:name:interval:vlan". An empty name gives adjacent colons, as in
    // "2::9:4096".
    static std::vector<std::string> megs() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const Meg& m : sim().state<nodesim::Cfm>().megs)
            out.push_back(std::to_string(m.index) + ":" + m.name + ":" + std::to_string(m.interval) + ":" +
                          std::to_string(m.primaryVlan));
        return out;
    }
    static std::string mdState() {
        auto lock = sim().lock();
        const auto& m = sim().state<nodesim::Cfm>().md;
        // "none" when no MD is held, which is what MdDelete expects after deleting the only
        // domain.
        return m ? std::to_string(m->index) + ":" + m->name + ":" + std::to_string(m->level) : "none";
    }
    // Replaces the MD and the whole MA list but does not clear calls. Tests that check calls after
    // seeding clear them themselves.
    static void seed(std::optional<Md> domain, std::vector<Meg> associations) {
        auto lock = sim().lock();
        auto& cfm = sim().state<nodesim::Cfm>();
        cfm.md = std::move(domain);
        cfm.megs = std::move(associations);
    }
};

// The megs() text of SetUp's seed. Tests that must change nothing compare against it at the end.
const std::vector<std::string> kSeededMegs{"1:ma1:4:100", "2::9:4096"};

// ---- the module and its routers -----------------------------------------------------------

TEST_F(CfmTest, WholeModule) {
    // The next free MD index is 2 because index 1 is taken.
    const std::string md = R"({"dot1agCfmMdTableNextIndex":2,"dot1agCfmMdEntry":[)" + kMd1 + "]}";
    const std::string ma = R"({"dot1agCfmMaNetEntry":[)" + kNet1 + "," + kNet2 + R"(],"dot1agCfmMaCompEntry":[)" +
                           kComp1 + "," + kComp2 + "]}";
    // Without MEPs every MEP list fails: the container that has no list left is left out.
    EXPECT_EQ(get(""), ok(R"({"ietf-cfm:":{"dot1agCfmMd":)" + md + R"(,"dot1agCfmMa":)" + ma + "}}"));
    // The MEP reads carry two zero words. Each of the three MEP-based lists makes its own
    // configuration and statistics pair, giving three pairs after the MD and MA reads.
    const Call mepConfigurations{CFM_PROG, RPC_CFM_GET_MEP_CONFIGURATION, xdrWords({0, 0})};
    const Call mepStatistics{CFM_PROG, RPC_CFM_GET_STATISTICSBYMEP, xdrWords({0, 0})};
    // The MA's MEP ids, the MEPs and their database each walk the MEPs once.
    EXPECT_EQ(calls(), (Calls{getMd(0), getMd(0), getMeg(0), getMeg(0), getMeg(0), mepConfigurations, mepStatistics,
                              mepConfigurations, mepStatistics, mepConfigurations, mepStatistics}));
    EXPECT_EQ(get("dot1agCfmMd"), mdDoc(md));
    EXPECT_EQ(get("dot1agCfmMa"), doc("dot1agCfmMa", ma));

    // "fields" reads no list: the MD container keeps its own leaf, the others come out empty.
    sim().clearCalls();
    // A bare "fields" reads only the MD configuration once. The MD container keeps its next-index
    // leaf, and the other two containers come out as empty objects.
    EXPECT_EQ(get("?fields"),
              ok(R"({"ietf-cfm:":{"dot1agCfmMd":{"dot1agCfmMdTableNextIndex":2},"dot1agCfmMa":{},"dot1agCfmMep":{}}})"));
    EXPECT_EQ(calls(), (Calls{getMd(0)}));
    EXPECT_EQ(get("dot1agCfmMa?fields=dog8lzWpfCbFxqXbwc"), doc("dot1agCfmMa", "{}"));

    // Without any MD or MA every list fails and only the next free index is left.
    seed(std::nullopt, {});
    EXPECT_EQ(get(""), ok(R"({"ietf-cfm:":{"dot1agCfmMd":{"dot1agCfmMdTableNextIndex":1}}})"));
    EXPECT_EQ(get("dot1agCfmMa"), failure(400, 6620, "dot1agCfmMaMepListEntry", "Error: Invalid MEP."));
}

TEST_F(CfmTest, NextFreeIndexes) {
    const struct {
        std::optional<Md> md;
        std::vector<Meg> megs;
        int mdNext;
        int maNext;
    } cases[] = {
        {Md{1, "a", 0}, {}, 2, 1},
        {Md{3, "a", 0}, {{1, 3, "", 1, 4096}, {2, 3, "", 1, 4096}}, 1, 3},
        {Md{1, "a", 0}, {{2, 1, "", 1, 4096}, {5, 1, "", 1, 4096}}, 2, 1},
        {std::nullopt, {}, 1, 0},
    };
    for (const auto& c : cases) {
        seed(c.md, c.megs);
        EXPECT_EQ(get("dot1agCfmMd/dot1agCfmMdTableNextIndex"),
                  mdDoc(R"({"dot1agCfmMdTableNextIndex":)" + std::to_string(c.mdNext) + "}"));
        if (c.md) {
            EXPECT_EQ(get("dot1agCfmMd/dot1agCfmMdEntry/dot1agCfmMdMaNextIndex"),
                      mdList(R"({"dot1agCfmMdMaNextIndex":)" + std::to_string(c.maNext) + "}"));
        }
    }
}

// Each case is independent and read-only. Extra key parts on an MD entry are ignored ("=1,8"). An
// unknown leaf gives an empty entry, and a field named twice repeats its member. A wrong MD key is
// reported before the unsupported depth query. Keys must be whole decimal numbers within int
// range, and node names are case-sensitive.
TEST_F(CfmTest, PathsKeysAndQueries) {
    const Reply unknownName = failure(400, 14, "dot1agCfmMd", "URL has invalid file path");
    const Reply badKey = failure(500, 17, "dot1agCfmMd", "Invalid HTTP URL parameter");
    const Reply wrongMd = failure(400, 6604, "dot1agCfmMdEntry", "Error: MD wrong index.");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {"dot1agCfmMd/dot1agCfmMdEntry", mdList(kMd1)},
        {"dot1agCfmMd/dot1agCfmMdEntry=1", mdList(kMd1)},
        {"dot1agCfmMd/dot1agCfmMdEntry=1,8", mdList(kMd1)},
        {"dot1agCfmMd/dot1agCfmMdEntry=1/dot1agCfmMdName", mdList(R"({"dot1agCfmMdName":"md1"})")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1/foo", mdList("{}")},
        {"dot1agCfmMd/dot1agCfmMdEntry?fields=dot1agCfmMdMdLevel;dot1agCfmMdName",
         mdList(R"({"dot1agCfmMdMdLevel":3,"dot1agCfmMdName":"md1"})")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1?fields=dot1agCfmMdName;dot1agCfmMdName",
         mdList(R"({"dot1agCfmMdName":"md1","dot1agCfmMdName":"md1"})")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1/dot1agCfmMdName?fields", mdList(kMd1)},
        // A query without tokens: no member, in the shape of what was asked.
        {"dot1agCfmMd/dot1agCfmMdEntry?", mdList("")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1?", mdList("{}")},
        {"dot1agCfmMd/dot1agCfmMdTableNextIndex?", mdDoc("{}")},
        {"dot1agCfmMd/dot1agCfmMdEntry?depth=1", failure(500, 13, "dot1agCfmMdEntry", "Invalid HTTP URL query filter")},
        {"dot1agCfmMd/dot1agCfmMdEntry=2?depth=1", wrongMd},
        {"dot1agCfmMd/dot1agCfmMdEntry=0", wrongMd},
        {"dot1agCfmMd/dot1agCfmMdEntry=7", wrongMd},
        {"dot1agCfmMd/dot1agCfmMdEntry=x", badKey},
        {"dot1agCfmMd/dot1agCfmMdEntry=", badKey},
        {"dot1agCfmMd/dot1agCfmMdEntry=1x", badKey},
        {"dot1agCfmMd/dot1agCfmMdEntry=2147483648", badKey},
        {"dot1agCfmMd/dot1agCfmmdentry", unknownName},
        {"dot1agCfmMd/dot1agCfmMdEntry_1", unknownName},
        {"dot1agCfmMd/foo", unknownName},
        {"dot1agcfmmd", failure(400, 14, "ietf-cfm", "URL has invalid file path")},
        {"dot1agCfmMd=1", failure(400, 14, "ietf-cfm", "URL has invalid file path")},
        {"dot1agCfmMep/dot1agCfmMepEntry", failure(400, 6620, "dot1agCfmMepEntry", "Error: Invalid MEP.")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // The operations route refuses a data path with an extra detail text.
    EXPECT_EQ(request("GET", "dot1agCfmMd", "", route().operations()),
              failure(400, 14, "ietf-cfm", "URL has invalid file path", "Restconf child resource"));
    EXPECT_EQ(request("PUT", "dot1agCfmMd/dot1agCfmMdEntry=1", "{}"),
              failure(501, 12, "dot1agCfmMdEntry", "HTTP method not supported"));
    // Every write to the next-index leaf is refused, and the error names the MD container rather
    // than the leaf.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, "dot1agCfmMd/dot1agCfmMdTableNextIndex", "{}"),
                  failure(501, 12, "dot1agCfmMd", "HTTP method not supported"))
            << method;
}

TEST_F(CfmTest, WritesAboveTheListsChangeNothing) {
    // Each of these answers kDone with the body ignored. The checks after the loop show no write
    // call and an unchanged MD.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        for (const char* path : {"", "dot1agCfmMd", "dot1agCfmMa", "dot1agCfmMep"})
            EXPECT_EQ(request(method, path, R"({"dot1agCfmMdName":"x"})"), kDone) << method << " " << path;
    EXPECT_EQ(writes(), Calls{});
    EXPECT_EQ(mdState(), "1:md1:3");
}

// ---- maintenance domains ------------------------------------------------------------------

TEST_F(CfmTest, MdCreate) {
    // Seeding no MD lets index 2 be created. The create is preceded by a keyed read to check that
    // the entry is absent.
    const std::string path = "dot1agCfmMd/dot1agCfmMdEntry=";
    seed(std::nullopt, {});
    // Without a body: an empty name and no level (-1), shown as the daemon holds it.
    EXPECT_EQ(request("POST", path + "2"), kDone);
    EXPECT_EQ(calls(), (Calls{getMd(2), createMd(2, "", 0xFFFFFFFFu)}));
    EXPECT_EQ(get(path + "2"), mdList(md(2, "", "4294967295", 1)));

    seed(std::nullopt, {});
    sim().clearCalls();
    // The format member is accepted but not sent: the create carries only name and level.
    EXPECT_EQ(request("POST", path + "4", R"({"dot1agCfmMdName":"edge","dot1agCfmMdMdLevel":7,"dot1agCfmMdFormat":"x"})"),
              kDone);
    EXPECT_EQ(writes(), (Calls{createMd(4, "edge", 7)}));
    EXPECT_EQ(mdState(), "4:edge:7");
}

TEST_F(CfmTest, MdCreateRefusals) {
    const std::string path = "dot1agCfmMd/dot1agCfmMdEntry=3";
    // Takes code before status and passes them to failure in status, code order, so the cases read
    // as code then status.
    const auto entry = [](int code, int status, const std::string& text, const std::string& detail = "") {
        return failure(status, code, "dot1agCfmMdEntry", text, detail);
    };
    const Reply notJson = entry(21, 500, "JSON - parsing error");
    const std::string name44(44, 'n');
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {"dot1agCfmMd/dot1agCfmMdEntry=1", "", entry(6603, 400, "Error: MD already exist.")},
        {"dot1agCfmMd/dot1agCfmMdEntry", "", entry(6601, 404, "Error: MD index does not exist.")},
        {"dot1agCfmMd/dot1agCfmMdEntry=3,4", "", failure(500, 17, "dot1agCfmMd", "Invalid HTTP URL parameter")},
        {path, "{}", notJson},
        {path, "[]", notJson},
        {path, "{", notJson},
        {path, R"({"dot1agCfmMdIndex":3})", notJson},
        {path, R"({"dot1agCfmMdIndex":4,"dot1agCfmMdName":"x"})",
         entry(43, 409, "Different profile name", "dot1agCfmMdIndex")},
        {path, R"({"dot1agCfmMdName":"x","dot1agCfmMdMdLevel":"7"})",
         entry(25, 500, "LOGGING - JSON parsing: invalid data type (unsigned int) in", "dot1agCfmMdMdLevel")},
        {path, R"({"dot1agCfmMdName":7})",
         entry(22, 500, "LOGGING - JSON parsing: invalid data type (String) in", "dot1agCfmMdName")},
        {path, R"({"dot1agCfmMdMdLevel":2147483648})", entry(32, 500, "LOGGING - JSON parsing: value is out of range!", "dot1agCfmMdMdLevel")},
        {path, "{\"dot1agCfmMdName\":\"" + name44 + "\"}", entry(27, 500, "LOGGING - JSON parsing: string too long", "dot1agCfmMdName")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(writes(), Calls{}) << c.path << " " << c.body;
    }
    // The daemon holds one domain: a second is refused, its status in the error tag.
    EXPECT_EQ(request("POST", path, R"({"dot1agCfmMdName":"second"})"),
              failure(400, 6600, "dot1agCfmMdEntry", "Error: Invalid MD.", "", 1));
    EXPECT_EQ(mdState(), "1:md1:3");
}

// PATCH reads the MD and sends one create with the stored values overlaid by the body. An empty
// body resends them unchanged. No delete is made, so the MAs survive.
TEST_F(CfmTest, MdChange) {
    const std::string path = "dot1agCfmMd/dot1agCfmMdEntry=1";
    // One create with the merged values, no delete: the MD and its MAs stay.
    EXPECT_EQ(request("PATCH", path), kDone);
    EXPECT_EQ(writes(), (Calls{createMd(1, "md1", 3)}));
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", path, R"({"dot1agCfmMdMdLevel":5})"), kDone);
    EXPECT_EQ(writes(), (Calls{createMd(1, "md1", 5)}));
    EXPECT_EQ(mdState(), "1:md1:5");
    EXPECT_EQ(megs(), kSeededMegs);

    sim().clearCalls();
    // PATCH on an absent MD is refused, and a wrongly typed name is refused before any write. The
    // level stays at 5 from the earlier PATCH.
    EXPECT_EQ(request("PATCH", "dot1agCfmMd/dot1agCfmMdEntry=2", R"({"dot1agCfmMdMdLevel":5})"),
              failure(404, 6602, "dot1agCfmMdEntry", "Error: MD does not exist."));
    EXPECT_EQ(request("PATCH", path, R"({"dot1agCfmMdName":1,"dot1agCfmMdMdLevel":6})"),
              failure(500, 22, "dot1agCfmMdEntry", "LOGGING - JSON parsing: invalid data type (String) in",
                      "dot1agCfmMdName"));
    EXPECT_EQ(writes(), Calls{});
    EXPECT_EQ(mdState(), "1:md1:5");
}

TEST_F(CfmTest, MdDelete) {
    EXPECT_EQ(request("DELETE", "dot1agCfmMd/dot1agCfmMdEntry=5"),
              failure(404, 6602, "dot1agCfmMdEntry", "Error: MD does not exist."));
    EXPECT_EQ(writes(), Calls{});
    // Deleting the domain takes its MAs with it; a body may repeat the key.
    EXPECT_EQ(request("DELETE", "dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdIndex":1})"), kDone);
    EXPECT_EQ(writes(), (Calls{deleteMd(1)}));
    EXPECT_EQ(mdState(), "none");
    EXPECT_EQ(megs(), std::vector<std::string>{});
    EXPECT_EQ(get("dot1agCfmMd/dot1agCfmMdEntry"), failure(400, 6600, "dot1agCfmMdEntry", "Error: Invalid MD."));

    // Without a key every listed domain goes; with none listed that is 6600.
    seed(Md{2, "b", 1}, {});
    sim().clearCalls();
    // Without a key, the MD and MA lists are read and every listed domain is deleted, here only MD
    // 2. Once none is left, the same request answers 6600.
    EXPECT_EQ(request("DELETE", "dot1agCfmMd/dot1agCfmMdEntry"), kDone);
    EXPECT_EQ(calls(), (Calls{getMd(0), getMeg(0), deleteMd(2)}));
    EXPECT_EQ(request("DELETE", "dot1agCfmMd/dot1agCfmMdEntry"),
              failure(400, 6600, "dot1agCfmMdEntry", "Error: Invalid MD."));
}

// ---- maintenance associations -------------------------------------------------------------

TEST_F(CfmTest, MaViews) {
    // Only MD 1 exists, so any other MD key gives 6604.
    const Reply wrongMd = failure(400, 6604, "dot1agCfmMaNetEntry", "Error: MD wrong index.");
    const Reply noMaNet = failure(400, 6605, "dot1agCfmMaNetEntry", "Error: Invalid MA.");
    const Reply noMaComp = failure(400, 6605, "dot1agCfmMaCompEntry", "Error: Invalid MA.");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {"dot1agCfmMa/dot1agCfmMaNetEntry", netList(kNet1 + "," + kNet2)},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1", netList(kNet1 + "," + kNet2)},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=2", noMaNet},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,2", netList(kNet2)},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,1/dog8lzWpfCbFxqXbwc", netList(R"({"dot1agCfmMaNetName":"ma1"})")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,3", wrongMd},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=2,1", wrongMd},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=0,2", wrongMd},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,0", failure(400, 6609, "dot1agCfmMaNetEntry", "Error: MA wrong index.")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry?fields=dot1agCfmMaNetCcmInterval;dot1agCfmMaIndex",
         netList(R"({"dot1agCfmMaNetCcmInterval":"interval1s","dot1agCfmMaIndex":1},)"
                 R"({"dot1agCfmMaNetCcmInterval":"intervalInvalid","dot1agCfmMaIndex":2})")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry", compList(kComp1 + "," + kComp2)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=0", compList(kComp1 + "," + kComp2)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1", compList(kComp1 + "," + kComp2)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1,2", compList(kComp2)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=2", noMaComp},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=2,1,2",
         failure(400, 6611, "dot1agCfmMaCompEntry", "Error: MA comp id wrong index.")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1/dot1agCfmMaCompPrimaryVlanId",
         compList(R"({"dot1agCfmMaCompPrimaryVlanId":100})")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1,9", compList(kComp1)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1,9,9", compList(kComp1)},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,,1", failure(500, 17, "dot1agCfmMa", "Invalid HTTP URL parameter")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // A key that names no MD or MA is refused before the daemon is asked.
    sim().clearCalls();
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=0,2"), wrongMd);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=1,2"), netList(kNet2));
    EXPECT_EQ(calls(), (Calls{getMd(1), getMeg(2)}));
    sim().clearCalls();
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=1"), netList(kNet1 + "," + kNet2));
    EXPECT_EQ(calls(), (Calls{getMeg(0)}));

    seed(std::nullopt, {});
    // With no MA held, the network list fails with 6605.
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry"), noMaNet);
}

TEST_F(CfmTest, MaListsTakeOnlyValidEntries) {
    {
        auto lock = sim().lock();
        auto& megs = sim().state<nodesim::Cfm>().megs;
        megs.put(Meg{0, 1, "zero", 1, 4096});   // index 0 names no MA
        megs.put(Meg{3, 0, "nomd", 1, 4096});   // nor does MD 0
        megs.put(Meg{4, 1, "four", 8, 4096});   // beyond the four a reply carries
    }
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry"), netList(kNet1 + "," + kNet2));
    // A count beyond the reply's four entries reads the four.
    seed(Md{1, "md1", 3}, {{1, 1, "a", 1, 4096}, {2, 1, "b", 2, 4096}, {3, 1, "c", 3, 4096}, {4, 1, "d", 7, 4096}});
    sim().onReply<rpcMegConfigurationS>(CFM_PROG, RPC_CFM_GET_MEG_CONFIGURATION,
                                        [](rpcMegConfigurationS& r) { r.config.count = 9; });
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry?fields=dot1agCfmMaNetCcmInterval"),
              netList(R"({"dot1agCfmMaNetCcmInterval":"interval300Hz"},{"dot1agCfmMaNetCcmInterval":"interval10ms"},)"
                      R"({"dot1agCfmMaNetCcmInterval":"interval100ms"},{"dot1agCfmMaNetCcmInterval":"interval10min"})"));
}

TEST_F(CfmTest, MaCreate) {
    // The create first reads the MD and the MA to confirm it is absent, then reads the MD list.
    // interval10min is sent as 7, and no VLAN as 4096.
    EXPECT_EQ(request("POST", "dot1agCfmMa/dot1agCfmMaNetEntry=1,3",
                      R"({"dot1agCfmMaNetName":"net3","dot1agCfmMaNetCcmInterval":"interval10min"})"),
              kDone);
    EXPECT_EQ(calls(), (Calls{getMd(1), getMeg(3), getMd(0), createMeg(3, "net3", 7, 4096)}));
    // A primary VLAN 0 is none.
    EXPECT_EQ(request("POST", "dot1agCfmMa/dot1agCfmMaCompEntry=1,1,4", R"({"dot1agCfmMaCompPrimaryVlanId":0})"),
              kDone);
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaCompEntry=1,1,4"), compList(comp(4, 0)));
    // No body: an empty name and interval 1. A fifth MA is the daemon's to refuse.
    EXPECT_EQ(request("POST", "dot1agCfmMa/dot1agCfmMaNetEntry=1,5"),
              failure(400, 6605, "dot1agCfmMaNetEntry", "Error: Invalid MA.", "", 1));
    EXPECT_EQ(writes(), (Calls{createMeg(3, "net3", 7, 4096), createMeg(4, "", 1, 4096), createMeg(5, "", 1, 4096)}));
    EXPECT_EQ(megs(), (std::vector<std::string>{"1:ma1:4:100", "2::9:4096", "3:net3:7:4096", "4::1:4096"}));
}

TEST_F(CfmTest, MaCreateRefusals) {
    // Unlike MdCreateRefusals, these take status first, matching failure's own order.
    const auto net = [](int status, int code, const std::string& text, const std::string& detail = "") {
        return failure(status, code, "dot1agCfmMaNetEntry", text, detail);
    };
    const auto comp = [](int status, int code, const std::string& text, const std::string& detail = "") {
        return failure(status, code, "dot1agCfmMaCompEntry", text, detail);
    };
    const std::string netPath = "dot1agCfmMa/dot1agCfmMaNetEntry=1,3";
    const std::string compPath = "dot1agCfmMa/dot1agCfmMaCompEntry=1,1,3";
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,2", "", net(400, 6608, "Error: MA already exist.")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=5,3", "", net(400, 6604, "Error: MD wrong index.")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1", "", net(404, 6606, "Error: MA index does not exist.")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry", "", net(404, 6606, "Error: MA index does not exist.")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,3,1", "", net(500, 17, "Invalid HTTP URL parameter")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1", "", comp(404, 6606, "Error: MA index does not exist.")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=2,1,3", "", comp(400, 6611, "Error: MA comp id wrong index.")},
        {netPath, "{}", net(500, 21, "JSON - parsing error")},
        {netPath, R"({"dot1agCfmMaNetCcmInterval":"1s"})", net(400, 6605, "Error: Invalid MA.", "dot1agCfmMaNetCcmInterval")},
        {netPath, R"({"dot1agCfmMaNetName":"x","dot1agCfmMaNetCcmInterval":5})",
         net(500, 22, "LOGGING - JSON parsing: invalid data type (String) in", "dot1agCfmMaNetCcmInterval")},
        {netPath, R"({"dot1agCfmMaNetName":"x","dot1agCfmMaIndex":4})",
         net(409, 43, "Different profile name", "dot1agCfmMaIndex")},
        {netPath, "{\"dog8lzWpfCbFxqXbwc\":\"" + std::string(44, 'm') + "\"}",
         net(500, 27, "LOGGING - JSON parsing: string too long", "dog8lzWpfCbFxqXbwc")},
        {compPath, R"({"dot1agCfmMaCompPrimaryVlanId":4095})", comp(500, 32, "LOGGING - JSON parsing: value is out of range!", "dot1agCfmMaCompPrimaryVlanId")},
        {compPath, R"({"dot1agCfmMaCompPrimaryVlanId":65636})", comp(500, 32, "LOGGING - JSON parsing: value is out of range!", "dot1agCfmMaCompPrimaryVlanId")},
        {compPath, R"({"dot1agCfmMaCompPrimaryVlanId":"7"})",
         comp(500, 25, "LOGGING - JSON parsing: invalid data type (unsigned int) in", "dot1agCfmMaCompPrimaryVlanId")},
        {compPath, R"({"dot1agCfmMaCompPrimaryVlanId":7,"dot1agCfmMaComponentId":2})",
         comp(409, 43, "Different profile name", "dot1agCfmMaComponentId")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(writes(), Calls{}) << c.path << " " << c.body;
    }
    EXPECT_EQ(megs(), kSeededMegs);
}

TEST_F(CfmTest, MaChange) {
    // One create with the MA's values under the body's: the interval text, then the VLAN.
    EXPECT_EQ(request("PATCH", "dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMaNetCcmInterval":"interval10s"})"),
              kDone);
    EXPECT_EQ(request("PATCH", "dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1", R"({"dot1agCfmMaCompPrimaryVlanId":200})"),
              kDone);
    // An empty body sends what was read; an MA without VLAN keeps none, its interval its value.
    EXPECT_EQ(request("PATCH", "dot1agCfmMa/dot1agCfmMaCompEntry=1,1,2"), kDone);
    EXPECT_EQ(writes(), (Calls{createMeg(1, "ma1", 5, 100), createMeg(1, "ma1", 5, 200), createMeg(2, "", 9, 4096)}));

    sim().clearCalls();
    // An absent MA gives 6607, and a component id other than 1 gives 6611. Neither writes, and the
    // MA list keeps the PATCHed values.
    EXPECT_EQ(request("PATCH", "dot1agCfmMa/dot1agCfmMaNetEntry=1,3", R"({"dot1agCfmMaNetName":"x"})"),
              failure(404, 6607, "dot1agCfmMaNetEntry", "Error: MA does not exist."));
    EXPECT_EQ(request("PATCH", "dot1agCfmMa/dot1agCfmMaCompEntry=2,1,1", R"({"dot1agCfmMaCompPrimaryVlanId":5})"),
              failure(400, 6611, "dot1agCfmMaCompEntry", "Error: MA comp id wrong index."));
    EXPECT_EQ(writes(), Calls{});
    EXPECT_EQ(megs(), (std::vector<std::string>{"1:ma1:5:200", "2::9:4096"}));
}

TEST_F(CfmTest, MaDeleteResetsItsView) {
    // The component view: every MA without primary VLAN; the network view: name and interval.
    EXPECT_EQ(request("DELETE", "dot1agCfmMa/dot1agCfmMaCompEntry"), kDone);
    EXPECT_EQ(writes(), (Calls{createMeg(1, "ma1", 4, 4096), createMeg(2, "", 9, 4096)}));
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", "dot1agCfmMa/dot1agCfmMaNetEntry=1,1"), kDone);
    EXPECT_EQ(writes(), (Calls{createMeg(1, "", 1, 4096)}));
    EXPECT_EQ(megs(), (std::vector<std::string>{"1::1:4096", "2::9:4096"}));

    sim().clearCalls();
    // An MD-only key here is refused before any write.
    EXPECT_EQ(request("DELETE", "dot1agCfmMa/dot1agCfmMaNetEntry=2"),
              failure(400, 6605, "dot1agCfmMaNetEntry", "Error: Invalid MA."));
    EXPECT_EQ(writes(), Calls{});

    // Every reset is tried; the first failure is the answer.
    auto count = std::make_shared<int>(0);
    sim().onReply<rpcCfmResult>(CFM_PROG, RPC_CFM_CREATEMEG, [count](rpcCfmResult& r) {
        if (++*count == 1) r = static_cast<rpcCfmResult>(7);
    });
    EXPECT_EQ(request("DELETE", "dot1agCfmMa/dot1agCfmMaNetEntry=1"),
              failure(400, 6605, "dot1agCfmMaNetEntry", "Error: Invalid MA.", "", 7));
    EXPECT_EQ(writes(), (Calls{createMeg(1, "", 1, 4096), createMeg(2, "", 1, 4096)}));
}

// A DELETE whose URL names a leaf of an entry is refused before any daemon call: neither the
// entry nor, without a key, every entry goes, and no view is reset. So is one whose body names
// an entry: where the URL names all or several, which reads no body, or another than the URL's.
TEST_F(CfmTest, DeleteOfALeafChangesNothing) {
    const auto leaf = [](const char* entry, const char* name) {
        return failure(501, 12, entry, "HTTP method not supported", name);
    };
    const auto bodyRefused = [](const char* entry) { return failure(500, 21, entry, "JSON - parsing error", entry); };
    const auto otherKey = [](const char* entry, const char* member) {
        return failure(409, 43, entry, "Different profile name", member);
    };
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {"dot1agCfmMd/dot1agCfmMdEntry=1/dot1agCfmMdName", "", leaf("dot1agCfmMdEntry", "dot1agCfmMdName")},
        {"dot1agCfmMd/dot1agCfmMdEntry/dot1agCfmMdMdLevel", "", leaf("dot1agCfmMdEntry", "dot1agCfmMdMdLevel")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,1/dog8lzWpfCbFxqXbwc", "", leaf("dot1agCfmMaNetEntry", "dog8lzWpfCbFxqXbwc")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1/dot1agCfmMaNetCcmInterval?depth=1", "",
         leaf("dot1agCfmMaNetEntry", "dot1agCfmMaNetCcmInterval")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1/dot1agCfmMaCompPrimaryVlanId", "",
         leaf("dot1agCfmMaCompEntry", "dot1agCfmMaCompPrimaryVlanId")},
        {"dot1agCfmMd/dot1agCfmMdEntry", R"({"dot1agCfmMdIndex":46})", bodyRefused("dot1agCfmMdEntry")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1", R"({"dot1agCfmMaIndex":2})", bodyRefused("dot1agCfmMaNetEntry")},
        {"dot1agCfmMa/dot1agCfmMaCompEntry", " ", bodyRefused("dot1agCfmMaCompEntry")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdIndex":46})", otherKey("dot1agCfmMdEntry", "dot1agCfmMdIndex")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2})",
         otherKey("dot1agCfmMaNetEntry", "dot1agCfmMaIndex")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdIndex":"1"})",
         failure(500, 23, "dot1agCfmMdEntry", "LOGGING - JSON parsing: invalid data type (int) in", "dot1agCfmMdIndex")},
        {"dot1agCfmMd/dot1agCfmMdEntry=1", "[1]", failure(500, 21, "dot1agCfmMdEntry", "JSON - parsing error")},
        // Bodies are read flat: the entry wrapped under its node's name, even repeating the URL's
        // key, is refused.
        {"dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdEntry":{"dot1agCfmMdIndex":1}})",
         bodyRefused("dot1agCfmMdEntry")},
        {"dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMaNetEntry":[{"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1}]})",
         bodyRefused("dot1agCfmMaNetEntry")},
    };
    // Nothing may be called, not even a read, and both MD and MA state must match the seed after
    // each case.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.path;
        EXPECT_EQ(mdState(), "1:md1:3") << c.path;
        EXPECT_EQ(megs(), kSeededMegs) << c.path;
    }
    EXPECT_EQ(get("dot1agCfmMd/dot1agCfmMdEntry=1"), mdList(kMd1));
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=1"), netList(kNet1 + "," + kNet2));
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1"), compList(kComp1));
}

// A POST or PATCH names an entry's leaf, or nothing below it: anything else changes nothing.
TEST_F(CfmTest, WritesBelowAnEntryNameItsLeavesOnly) {
    const auto notThere = [](const char* entry) { return failure(400, 14, entry, "URL has invalid file path"); };
    // Each case sends the same level body. A path segment below an entry that is not one of its
    // leaves, or anything below a leaf, is refused with no daemon call.
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } cases[] = {
        {"PATCH", "dot1agCfmMd/dot1agCfmMdEntry=1/zz/yy", notThere("dot1agCfmMdEntry")},
        {"PATCH", "dot1agCfmMd/dot1agCfmMdEntry=1/x", notThere("dot1agCfmMdEntry")},
        {"PATCH", "dot1agCfmMd/dot1agCfmMdEntry=1/dot1agCfmMdMdLevel/x", notThere("dot1agCfmMdEntry")},
        {"POST", "dot1agCfmMd/dot1agCfmMdEntry=74/zz/yy", notThere("dot1agCfmMdEntry")},
        {"PATCH", "dot1agCfmMa/dot1agCfmMaNetEntry=1,1/x", notThere("dot1agCfmMaNetEntry")},
        {"PATCH", "dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1/x/y", notThere("dot1agCfmMaCompEntry")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, R"({"dot1agCfmMdMdLevel":5})"), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), Calls{}) << c.path;
        EXPECT_EQ(mdState(), "1:md1:3") << c.path;
        EXPECT_EQ(megs(), kSeededMegs) << c.path;
    }
    // A leaf of the entry keeps its reading: the entry is written.
    EXPECT_EQ(request("PATCH", "dot1agCfmMd/dot1agCfmMdEntry=1/dot1agCfmMdMdLevel", R"({"dot1agCfmMdMdLevel":5})"),
              kDone);
    EXPECT_EQ(mdState(), "1:md1:5");
}

// ---- the daemon down, the debug switch ----------------------------------------------------

TEST_F(CfmTest, DaemonDown) {
    // The replies are collected while the program is stopped, and it is restarted before the
    // checks so the final GET reaches it. Each failure names the node the request addressed.
    sim().stopProgram(CFM_PROG);
    const Reply list = get("dot1agCfmMd/dot1agCfmMdEntry");
    const Reply next = get("dot1agCfmMd/dot1agCfmMdTableNextIndex");
    const Reply created = request("POST", "dot1agCfmMd/dot1agCfmMdEntry=1");
    const Reply ma = request("PATCH", "dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMaNetName":"x"})");
    sim().startProgram(CFM_PROG);
    EXPECT_EQ(list, failure(500, 30, "dot1agCfmMdEntry", "RPC call not successful"));
    EXPECT_EQ(next, failure(500, 30, "dot1agCfmMd", "RPC call not successful"));
    // A read that failed is no "absent": nothing is created.
    EXPECT_EQ(created, failure(500, 30, "dot1agCfmMdEntry", "RPC call not successful"));
    EXPECT_EQ(ma, failure(500, 30, "dot1agCfmMaNetEntry", "RPC call not successful"));
    EXPECT_EQ(get("dot1agCfmMd/dot1agCfmMdEntry"), mdList(kMd1));
}

TEST_F(CfmTest, DebugVerbs) {
    // Debug verbs answer through a 500 with code 10 and the outcome as text. The monitor role gets
    // 403 on enable and disable but may still read the state.
    const auto answer = [](const std::string& info) { return error(500, 10, 0, "ietf-cfm: Invalid HTTP request; " + info); };
    EXPECT_EQ(get("debugGet"), answer("Debug disabled"));
    EXPECT_EQ(request("GET", "debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("POST", "debugDisable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("GET", "debugGet", "", route().as(kMonitor)), answer("Debug disabled"));

    // Cleared so that only lines logged from here on can satisfy the waits below.
    stack->syslog.clear();
    EXPECT_EQ(request("POST", "debugEnable"), answer("Debug enable"));
    EXPECT_FALSE(stack->syslog.waitFor("debugSet:").empty());
    EXPECT_EQ(get("debugGet"), answer("Debug enabled"));
    // The levels trace their slots, a failure its code.
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=0,2").status, 400);
    const auto level = stack->syslog.waitFor(" dot1agCfmMa_:");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].level, 3);
    EXPECT_NE(level[0].text.find("elem1=dot1agCfmMaNetEntry, elem2=0, elem3=2, elem4=, elem5="), std::string::npos)
        << level[0].text;
    EXPECT_FALSE(stack->syslog.waitFor("resHxCode=6604").empty());

    EXPECT_EQ(request("DELETE", "debugDisable"), answer("Debug disable"));
    // Lines of the traced request may still be on their way: the untraced one is told apart by its key.
    EXPECT_EQ(get("dot1agCfmMa/dot1agCfmMaNetEntry=0,7").status, 400);
    EXPECT_TRUE(stack->syslog.waitFor("elem3=7", 300).empty());
}

}  // namespace
