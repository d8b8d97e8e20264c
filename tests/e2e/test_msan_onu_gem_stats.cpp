// VELMARON-MSAN-MIB virtual GEM port counters end to end: the intervals of the stand-in ONU
// manager as GET shows them, with the daemon calls each read makes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "node.h"
#include "onu.h"
#include "progs/olt_stats_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using Calls = std::vector<std::string>;

const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVirtGemPortStatTable";
const std::string kEntry = kTable + "/msanOnuVirtGemPortStatEntry";
const std::string kGem14 = kEntry + "=gpon0%2F1%2F1%2F1";  // interface ids 14 and 17 of the default node
const char* const kName14 = "gpon0/1/1/1";
const char* const kName17 = "gpon0/2/1/1";

// Counters: out frames base + 1, in frames base + 2, out octets base + 3, in octets base + 4.
rpcStatistics interval(unsigned number, bool valid, unsigned base) {
    rpcStatistics r{};
    r.intervalId = number;
    r.valid = valid;
    r.outFrames.low = base + 1;
    r.inFrames.low = base + 2;
    r.outOctets.low = base + 3;
    r.inOctets.low = base + 4;
    return r;
}
std::string entry(const std::string& name, unsigned number, unsigned base) {
    return R"({"msanOnuVirtGemPortStatIfName":")" + name + R"(","msanOnuVirtGemPortStatIntervalId":)" +
           std::to_string(number) + R"(,"msanOnuVirtGemPortStatInFrames":)" + std::to_string(base + 2) +
           R"(,"msanOnuVirtGemPortStatInOctets":)" + std::to_string(base + 4) +
           R"(,"msanOnuVirtGemPortStatOutFrames":)" + std::to_string(base + 1) +
           R"(,"msanOnuVirtGemPortStatOutOctets":)" + std::to_string(base + 3) + "}";
}
Reply listed(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuVirtGemPortStatTable", "msanOnuVirtGemPortStatEntry", entries);
}

std::string describe(const nodesim::CallRecord& c) {
    if (c.program == INTERFACE_PROG) {
        if (c.procedure == RPC_INTERFACE_ID_GET)
            return "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
        if (c.procedure == RPC_INTERFACE_LIST_ITERATE)
            return "ifc-list(" + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)) + ")";
        return "ifc " + std::to_string(c.procedure);
    }
    if (c.procedure == RPC_ONU_GEM_PORT_STATISTICS_GET) {
        auto a = c.decode<rpc_onu_gem_port_statistics_get_1_argument>(
            (xdrproc_t)xdr_rpc_onu_gem_port_statistics_get_1_argument);
        return "50(" + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + "," + std::to_string(a->arg3) + ")";
    }
    return "onu " + std::to_string(c.procedure);
}

class GemStats : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        auto& ports = sim().state<nodesim::GemStatistics>().ports;
        // The daemon's order: 5, 4 (not valid), 3.
        ports[14].intervals = {interval(5, true, 50), interval(4, false, 40), interval(3, true, 30)};
        ports[17].intervals = {interval(1, true, 10)};
        seed = new nodesim::Snapshot(sim().snapshot());
    }
    static void TearDownTestSuite() {
        delete seed;
        seed = nullptr;
        e2e::Suite<e2e::Stack>::TearDownTestSuite();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(*seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }
    static Calls calls(bool withList = false) {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG || c.program == INTERFACE_PROG) {
                std::string d = describe(c);
                if (withList || d.rfind("ifc-list(", 0) != 0) out.push_back(d);
            }
        sim().clearCalls();
        return out;
    }
    static nodesim::GemStatistics::Port& port(unsigned id) { return sim().state<nodesim::GemStatistics>().ports[id]; }

    static inline nodesim::Snapshot* seed = nullptr;
};

TEST_F(GemStats, WholeTableWalksTheGemInterfaces) {
    const Reply all = listed({entry(kName14, 5, 50), entry(kName14, 3, 30), entry(kName17, 1, 10)});
    EXPECT_EQ(get(kTable), all);
    Calls expected;
    for (unsigned position = 0; position <= 17; ++position) {
        expected.push_back("ifc-list(" + std::to_string(position) + ")");
        if (position == 13) expected.push_back("50(14,0,96)");
        if (position == 16) expected.push_back("50(17,0,96)");
    }
    EXPECT_EQ(calls(true), expected);
    EXPECT_EQ(get(kEntry), all);
    // One interface refused fails the whole walk.
    {
        auto lock = sim().lock();
        port(17).status = ONU_EQ_ERROR;
    }
    EXPECT_EQ(get(kTable), error(500, 160, ONU_EQ_ERROR, "ONU Virt Gem Port Stat: Error: Getting value.; "));
    // No GEM interface: an empty list.
    {
        auto lock = sim().lock();
        for (auto& i : sim().node().interfaces)
            if (i.type == RPC_IFC_TYPE_ONU_VGEM) i.type = RPC_IFC_TYPE_ETHERNET_OTHER;
    }
    EXPECT_EQ(get(kTable), listed({}));
    EXPECT_EQ(get(kTable + "?bad"), listed({}));
}

TEST_F(GemStats, OneInterfaceAndOneInterval) {
    EXPECT_EQ(get(kGem14), listed({entry(kName14, 5, 50), entry(kName14, 3, 30)}));
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1/1/1)", "50(14,0,96)"}));
    EXPECT_EQ(get(kGem14 + ",5"), listed({entry(kName14, 5, 50)}));
    EXPECT_EQ(calls(), (Calls{"ifc-id(gpon0/1/1/1)", "50(14,5,5)"}));
    const Reply notCollected = error(404, 360, 0, "ONU Virt Gem Port Stat: Data are not collected.; ");
    EXPECT_EQ(get(kGem14 + ",4"), notCollected);  // not valid
    EXPECT_EQ(get(kGem14 + ",7"), notCollected);  // missing
    EXPECT_EQ(get(kGem14 + ",7?fields"), notCollected);
    // An interface without valid records: an empty list.
    EXPECT_EQ(get(kEntry + "=gpon0%2F2%2F1%2F1,1"), listed({entry(kName17, 1, 10)}));
    {
        auto lock = sim().lock();
        port(17).intervals[0].valid = false;
    }
    EXPECT_EQ(get(kEntry + "=gpon0%2F2%2F1%2F1"), listed({}));
}

TEST_F(GemStats, MembersAndFields) {
    EXPECT_EQ(get(kGem14 + "/msanOnuVirtGemPortStatInOctets"),
              listed({R"({"msanOnuVirtGemPortStatInOctets":54})", R"({"msanOnuVirtGemPortStatInOctets":34})"}));
    EXPECT_EQ(get(kGem14 + "/msanOnuVirtGemPortStatNoSuchMember"), listed({"{}", "{}"}));
    EXPECT_EQ(get(kGem14 + ",5?fields=msanOnuVirtGemPortStatInFrames;msanOnuVirtGemPortStatOutFrames"),
              listed({R"({"msanOnuVirtGemPortStatInFrames":52,"msanOnuVirtGemPortStatOutFrames":51})"}));
    EXPECT_EQ(get(kGem14 + "?fields=msanOnuVirtGemPortStatIntervalId"),
              listed({R"({"msanOnuVirtGemPortStatIntervalId":5})", R"({"msanOnuVirtGemPortStatIntervalId":3})"}));
    EXPECT_EQ(get(kGem14 + "?bad"), error(500, 13, 0, "ONU Virt Gem Port Stat: Invalid HTTP URL query filter; "));
    // A counter of two halves: high half 1, low half 5.
    {
        auto lock = sim().lock();
        port(14).intervals[0].inOctets = {1, 5};
    }
    EXPECT_EQ(get(kGem14 + ",5/msanOnuVirtGemPortStatInOctets"),
              listed({R"({"msanOnuVirtGemPortStatInOctets":4294967301})"}));
}

TEST_F(GemStats, CountBeyondThePlacesIsReadToThe98th) {
    {
        auto lock = sim().lock();
        auto& p = port(14);
        p.intervals.clear();
        for (unsigned i = 0; i < 98; ++i) p.intervals.push_back(interval(i % 97, true, i));
        p.count = 500;
    }
    const Reply reply = get(kGem14 + "/msanOnuVirtGemPortStatIfName");
    ASSERT_EQ(reply.status, 200);
    size_t n = 0;
    for (size_t at = reply.body.find(kName14); at != std::string::npos; at = reply.body.find(kName14, at + 1)) ++n;
    EXPECT_EQ(n, 98u);
}

TEST_F(GemStats, KeysMethodsAndFailures) {
    EXPECT_EQ(get(kEntry + "=gpon0%2F9%2F9%2F9"),
              error(400, 265, RPC_IFC_NOT_FOUND, "ONU Virt Gem Port Stat: Error: Wrong interface. 'msanIfName'; "));
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9/9)"});
    EXPECT_EQ(get(kGem14 + ",4294967296"),
              error(500, 17, 0, "msanOnuVirtGemPortStatTable: Invalid HTTP URL parameter; "));
    EXPECT_EQ(get(kTable + "/msanOnuVirtGemPortStatFoo"),
              error(400, 14, 0, "msanOnuVirtGemPortStatTable: URL has invalid file path; "));
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, kGem14 + ",5"), error(501, 12, 0, "ONU Virt Gem Port Stat: HTTP method not supported; "))
            << method;
    EXPECT_EQ(calls(), Calls{});
    {
        auto lock = sim().lock();
        port(14).status = ONU_EQ_ERROR;
    }
    EXPECT_EQ(get(kGem14 + ",5"), error(500, 160, ONU_EQ_ERROR, "ONU Virt Gem Port Stat: Error: Getting value.; "));

    EXPECT_EQ(get(kTable + "/debugEnable"), error(500, 10, 0, "ONU Virt Gem Port Stat: Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanOnuVirtGemPortStatTable: Invalid HTTP request; Debug enabled"));
    stack->syslog.clear();
    get(kGem14 + ",5/msanOnuVirtGemPortStatInFrames");
    EXPECT_EQ(stack->syslog
                  .waitFor("elem1='msanOnuVirtGemPortStatEntry', elem2='gpon0/1/1/1', elem3='5', "
                           "elem4='msanOnuVirtGemPortStatInFrames' ")
                  .size(),
              1u);
    EXPECT_EQ(get(kTable + "/debugDisable"), error(500, 10, 0, "ONU Virt Gem Port Stat: Invalid HTTP request; Debug disable"));
}

}  // namespace
