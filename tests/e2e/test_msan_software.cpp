// VELMARON-MSAN-MIB software information and software components end to end: boot packages
// from the stand-in CLI configuration daemon, the build time and the component lists from the
// network daemon, and which of them each request asks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cliconfig.h"
#include "network.h"
#include "progs/cliconfig_state.h"
#include "progs/network_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::ok;

// Drives each request through the REST front end against simulated daemons, compares whole
// replies, and then checks which remote procedures were called. SetUp seeds the CLI configuration
// state with two boot packages and the network state with a build time and two component lists
// while holding the simulator lock. It then empties the call and fault records, so each test
// starts from the same data. Tests change that data through seed() and read calls back through
// called() and cursors(). The free helpers build the expected JSON replies from leaves and
// component objects.
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kInfo = kTop + "msanSwInfo";
const std::string kTable = kTop + "msanSwComponentTable";
const std::string kEntry = kTable + "/msanSwComponentEntry";
const std::string kBuildTime = "2024-05-17 09:41:07";

// Wraps leaf text in the full reply envelope; an empty string gives an empty msanSwInfo object,
// which is what an unknown leaf is expected to return.
Reply info(const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanSwInfo":{)" + leaves + "}}}}");
}
// Leaves in the order a whole-object reply is expected to list them: steer version, reserve
// package, build time.
std::string infoLeaves(const std::string& steer, const std::string& reserve, const std::string& buildTime) {
    return R"("msanSwSteerVersion":")" + steer + R"(","msanReservePackage":")" + reserve +
           R"(","msanSwBuildTime":")" + buildTime + "\"";
}
Reply components(const std::vector<std::string>& entries) {
    std::string list;
    // A comma goes only before the second and later entries, so an empty vector gives an empty
    // JSON array.
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanSwComponentTable":{"msanSwComponentEntry":[)" +
              list + "]}}}}");
}
// Builds one expected table entry; the type is a bare number while the three texts are quoted, and
// nothing is escaped, so test texts must not hold quotes or backslashes.
std::string component(const std::string& name, const std::string& steer, int type, const std::string& external) {
    return R"({"msanSwComponentName":")" + name + R"(","msanSwComponentSteerVersion":")" + steer +
           R"(","msanSwComponentType":)" + std::to_string(type) + R"(,"msanSwComponentExternalVersion":")" +
           external + "\"}";
}

class SoftwareTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            // Reset and seeding are done while holding the simulator lock, as every other change
            // to daemon state in these tests is.
            auto lock = sim().lock();
            sim().reset();
            cli().bootPackages = {"GPON-7.2.1", "GPON-7.1.9"};
            // Slot 2 holds the text expected as msanSwBuildTime; slot 0 gets a text that no
            // expected reply contains, so a read of the wrong slot shows up as a mismatch.
            network().swVersion[2] = kBuildTime;
            network().swVersion[0] = "not shown";
            // Each text is whitespace-separated words: name, a second word that is never shown,
            // steer version, external version. The list a text sits in gives the type, 1 for
            // application and 2 for platform, as the last platform text with "1" as its second
            // word shows.
            network().applicationComponents = {"cli 0 3.1.4 CLI-3", "snmpd 0 2.0 SNMP-2", "sfpd 0 1.1 SFP-1"};
            network().platformComponents = {"kernel 0 5.10 K-510", "snmpd 1 9.9 BSP-9"};
        }
        // Cleared after seeding so that only calls made by the test itself are recorded and no
        // fault from an earlier test carries over.
        sim().clearCalls();
        sim().clearFaults();
    }

    static nodesim::CliConfig& cli() { return sim().state<nodesim::CliConfig>(); }
    static nodesim::Network& network() { return sim().state<nodesim::Network>(); }
    // Runs a change to daemon state while holding the simulator lock.
    template <class Change>
    static void seed(Change change) {
        auto lock = sim().lock();
        change();
    }
    // Procedure numbers of the calls recorded for one program, in call order, for comparison with
    // the call-list constants below.
    static std::vector<unsigned long> called(unsigned long program) {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(program)) out.push_back(c.procedure);
        return out;
    }
    // The component calls of the network daemon as "<procedure>:<cursor>".
    static std::vector<std::string> cursors() {
        std::vector<std::string> out;
        // Decodes each call's argument as an XDR int, the cursor the component procedures take;
        // this assumes every network call in the window is a component call. Three application
        // texts, for example, give cursors 0 to 3 under one procedure, the last call fetching the
        // record that carries the end mark.
        for (const auto& c : sim().calls(NETWORK_PROG))
            out.push_back(std::to_string(c.procedure) + ":" + std::to_string(*c.decode<int>((xdrproc_t)xdr_int)));
        return out;
    }
};

// Expected call lists: one read of the boot packages, one read of the build time, or no call at
// all.
const std::vector<unsigned long> kPackagesRead{CLICONFIG_RPC_GET_BOOT_PACKAGES_AND_STATUS};
const std::vector<unsigned long> kBuildTimeRead{RPC_NETWORK_GET_SW_DATA};
const std::vector<unsigned long> kNothing{};

// ---- msanSwInfo -----------------------------------------------------------------------

TEST_F(SoftwareTest, TheFirstTwoBootPackages) {
    // Sixty-five characters must come back whole, so a field filled to its end is read to its full
    // length and no further.
    const std::string fullName(65, 'P');  // fills its field, no terminator
    const struct {
        std::vector<std::string> packages;
        std::string steer, reserve;
    } cases[] = {
        {{}, "", ""},
        {{"GPON-7.2.1"}, "GPON-7.2.1", ""},
        {{"GPON-7.2.1", "GPON-7.1.9"}, "GPON-7.2.1", "GPON-7.1.9"},
        // Counted seven, carried five: the first two shown.
        {{"a", "b", "c", "d", "e", "f", "g"}, "a", "b"},
        {{fullName, " spaced "}, fullName, " spaced "},
    };
    // The first package is the steer version and the second the reserve package; missing ones are
    // empty strings, and leading, trailing and inner spaces are kept. The whole object is fetched,
    // so every expected reply carries the build time. The list size is streamed to tell failing
    // cases apart.
    for (const auto& c : cases) {
        seed([&] { cli().bootPackages = c.packages; });
        EXPECT_EQ(get(kInfo), info(infoLeaves(c.steer, c.reserve, kBuildTime))) << c.packages.size();
    }
    // A build time that fills its field.
    seed([&] { network().swVersion[2] = std::string(100, 'T'); });
    // A 100-character build time also comes back whole; only the leaf is asked for, so only that
    // leaf is in the reply.
    EXPECT_EQ(get(kInfo + "/msanSwBuildTime"), info(R"("msanSwBuildTime":")" + std::string(100, 'T') + "\""));
}

TEST_F(SoftwareTest, TheNetworkDaemonIsAskedOnlyWhenTheBuildTimeCanBeShown) {
    const std::string all = infoLeaves("GPON-7.2.1", "GPON-7.1.9", kBuildTime);
    // The refusal for a query not led by "fields"; the daemon reads still happen before it.
    const Reply refused = error(400, 14, 0, "SwInfo: URL has invalid file path; ");
    // network lists the expected network daemon calls. The build time read happens only when the
    // selected leaves include msanSwBuildTime, whether by URL leaf, by fields tokens or by taking
    // the whole object. A refused select query still decides the reads by its tokens.
    const struct {
        std::string path;
        Reply reply;
        std::vector<unsigned long> network;
    } cases[] = {
        {kInfo, info(all), kBuildTimeRead},
        {kInfo + "/msanSwSteerVersion", info(R"("msanSwSteerVersion":"GPON-7.2.1")"), kNothing},
        {kInfo + "/msanSwBuildTime", info(R"("msanSwBuildTime":")" + kBuildTime + "\""), kBuildTimeRead},
        {kInfo + "/colour", info(""), kNothing},
        {kInfo + "?fields", info(all), kBuildTimeRead},
        {kInfo + "?fields=msanReservePackage", info(R"("msanReservePackage":"GPON-7.1.9")"), kNothing},
        {kInfo + "?fields=msanSwBuildTime;msanSwSteerVersion",
         info(R"("msanSwBuildTime":")" + kBuildTime + R"(","msanSwSteerVersion":"GPON-7.2.1")"), kBuildTimeRead},
        // A query wins over the leaf in the URL.
        {kInfo + "/msanSwSteerVersion?fields=msanReservePackage", info(R"("msanReservePackage":"GPON-7.1.9")"),
         kNothing},
        // A query not led by "fields" is refused after the reading.
        {kInfo + "?select", refused, kBuildTimeRead},
        {kInfo + "?select=msanSwBuildTime", refused, kBuildTimeRead},
        {kInfo + "?select=msanReservePackage", refused, kNothing},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        // The CLI configuration daemon is read exactly once per request, whatever leaf or query is
        // asked, including an unknown leaf or a refused query.
        EXPECT_EQ(called(CLICONFIG_PROG), kPackagesRead) << c.path;
        EXPECT_EQ(called(NETWORK_PROG), c.network) << c.path;
    }
}

TEST_F(SoftwareTest, FailuresOfEitherDaemon) {
    sim().stopProgram(NETWORK_PROG);
    // With the network daemon stopped, any request that needs the build time fails with 500/30
    // naming 'SW build time'. The package-only leaf below still succeeds because the network
    // daemon is not asked for it.
    EXPECT_EQ(get(kInfo), error(500, 30, 0, "SwInfo: RPC call not successful 'SW build time'; "));
    EXPECT_EQ(get(kInfo + "?fields=msanSwBuildTime;msanReservePackage"),
              error(500, 30, 0, "SwInfo: RPC call not successful 'SW build time'; "));
    EXPECT_EQ(get(kInfo + "/msanSwSteerVersion"), info(R"("msanSwSteerVersion":"GPON-7.2.1")"));
    sim().startProgram(NETWORK_PROG);

    // A package list the daemon refuses, and one that never comes: the network daemon is not asked.
    seed([] { cli().bootPackagesStatus = 3; });
    // Cleared once here, so the check after both failures below covers the two of them together.
    sim().clearCalls();
    // The status the daemon returns for the package list, 3 here, is carried as the error's third
    // number.
    EXPECT_EQ(get(kInfo), error(500, 160, 3, "SwInfo: Error: Getting value. 'SW version'; "));
    seed([] { cli().bootPackagesStatus = 0; });
    sim().stopProgram(CLICONFIG_PROG);
    // The package read comes first: with the CLI daemon stopped, even the build time leaf fails,
    // and the error names 'SW version' rather than 'SW build time'.
    EXPECT_EQ(get(kInfo + "/msanSwBuildTime"), error(500, 30, 0, "SwInfo: RPC call not successful 'SW version'; "));
    sim().startProgram(CLICONFIG_PROG);
    EXPECT_EQ(called(NETWORK_PROG), kNothing);

    // Both subtrees, the info object and a component entry, refuse writes with 501, each under its
    // own error prefix.
    for (const char* method : {"PATCH", "POST", "DELETE"}) {
        EXPECT_EQ(request(method, kInfo, R"({"msanSwSteerVersion":"x"})"),
                  error(501, 12, 0, "SwInfo: HTTP method not supported; "))
            << method;
        EXPECT_EQ(request(method, kEntry + "=cli", R"({"msanSwComponentName":"x"})"),
                  error(501, 12, 0, "SW Component Version: HTTP method not supported; "))
            << method;
    }
}

// ---- msanSwComponentTable -------------------------------------------------------------

const std::vector<std::string> kAll = {
    component("cli", "3.1.4", 1, "CLI-3"),      component("snmpd", "2.0", 1, "SNMP-2"),
    component("sfpd", "1.1", 1, "SFP-1"),       component("kernel", "5.10", 2, "K-510"),
    component("snmpd", "9.9", 2, "BSP-9"),
};

// The table lists all application components, then all platform components, each in daemon order.
TEST_F(SoftwareTest, ApplicationComponentsFirstThenPlatformOnes) {
    EXPECT_EQ(get(kTable), components(kAll));
    // Each kind by cursor up to the record carrying the end mark.
    EXPECT_EQ(cursors(), (std::vector<std::string>{"84:0", "84:1", "84:2", "84:3", "85:0", "85:1", "85:2"}));
    // The entry path without a key gives the same full list as the table path.
    EXPECT_EQ(get(kEntry), components(kAll));

    // A key keeps every component of that name, of either kind; another name none.
    EXPECT_EQ(get(kEntry + "=snmpd"), components({kAll[1], kAll[4]}));
    // Names are compared case-sensitively, so a key in another case matches nothing.
    EXPECT_EQ(get(kEntry + "=SNMPD"), components({}));
    // A leaf after the key gives one object per matching entry, holding only that leaf.
    EXPECT_EQ(get(kEntry + "=snmpd/msanSwComponentType"),
              components({R"({"msanSwComponentType":1})", R"({"msanSwComponentType":2})"}));
    // Field tokens are written in the order given, not in the entry's own order.
    EXPECT_EQ(get(kEntry + "=kernel?fields=msanSwComponentExternalVersion;msanSwComponentName"),
              components({R"({"msanSwComponentExternalVersion":"K-510","msanSwComponentName":"kernel"})"}));
    // A query not led by "fields" is refused here with 500/13, unlike the 400/14 that msanSwInfo
    // gives.
    EXPECT_EQ(get(kEntry + "?select=msanSwComponentName"),
              error(500, 13, 0, "SW Component Version: Invalid HTTP URL query filter; "));
    // An unknown child of the table is refused with 400/14.
    EXPECT_EQ(get(kTable + "/msanSwComponentRow"),
              error(400, 14, 0, "msanSwComponentTable: URL has invalid file path; "));

    // An application list that ends at once: platform components only.
    seed([] { network().applicationComponents.clear(); });
    // An empty application list still costs one call at cursor 0, the record with the end mark,
    // before the platform walk starts.
    sim().clearCalls();
    EXPECT_EQ(get(kTable), components({kAll[3], kAll[4]}));
    EXPECT_EQ(cursors(), (std::vector<std::string>{"84:0", "85:0", "85:1", "85:2"}));
}

// Each case replaces the application list with one text and empties the platform list, so the
// reply holds exactly one type-1 entry.
TEST_F(SoftwareTest, ComponentTextsSplitIntoWords) {
    // Eleven leading characters plus 89 make the 100, and the last word is expected back whole.
    const std::string filled = "full 0 7.7 " + std::string(89, 'x');  // 100 characters, no terminator
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"dhcpd build-42 4.4 DH-4", component("dhcpd", "4.4", 1, "DH-4")},
        {"dhcpd build-42", component("dhcpd", "", 1, "")},
        {"\t dhcpd \n\v x\t\t 4.4\r\f  DH-4   further words", component("dhcpd", "4.4", 1, "DH-4")},
        {"   ", component("", "", 1, "")},
        {filled, component("full", "7.7", 1, std::string(89, 'x'))},
    };
    // Words split on any run of spaces, tabs, newlines, vertical tabs, carriage returns or form
    // feeds. The second word is skipped, missing words become empty strings and words after the
    // fourth are ignored. An all-blank text gives an entry with every text empty.
    for (const auto& c : cases) {
        seed([&] {
            network().applicationComponents = {c.text};
            network().platformComponents.clear();
        });
        EXPECT_EQ(get(kTable), components({c.shown})) << c.text;
    }
}

TEST_F(SoftwareTest, AWalkIsBoundedAndAFailureEndsIt) {
    // A cursor that never reaches the end: 5000 application records, then the platform.
    seed([] {
        network().applicationComponents = {"first 0 1 A", "again 0 2 B"};
        network().platformComponents = {"kernel 0 5.10 K-510"};
    });
    // Rewrites every application reply whose next cursor is not the end mark to point at cursor 1.
    // The walk then keeps fetching the second record and never reaches the end.
    sim().onReply<rpcNetworkSWVersionComp>(NETWORK_PROG, RPC_NETWORK_GET_SW_COMP_APL_DATA,
                                           [](rpcNetworkSWVersionComp& r) {
                                               if (r.next != -1) r.next = 1;
                                           });
    // Expected: the record at cursor 0 once, then the cursor-1 record until 5000 application
    // records are taken, then the single platform component, so the platform walk still runs after
    // the cap.
    std::vector<std::string> expected{component("first", "1", 1, "A")};
    for (int i = 1; i < 5000; ++i) expected.push_back(component("again", "2", 1, "B"));
    expected.push_back(component("kernel", "5.10", 2, "K-510"));
    EXPECT_EQ(get(kTable), components(expected));
    // 5000 application calls plus two platform calls, one for the kernel record and one for the
    // record carrying the end mark.
    EXPECT_EQ(called(NETWORK_PROG).size(), 5002u);
    // Drops the reply rewrite so the daemon answers normally again before the stop test.
    sim().clearFaults();

    sim().stopProgram(NETWORK_PROG);
    // A stopped network daemon fails both the whole table and a keyed entry with 500/30 and no
    // item name; after the restart the keyed read succeeds again.
    EXPECT_EQ(get(kTable), error(500, 30, 0, "SW Component Version: RPC call not successful; "));
    EXPECT_EQ(get(kEntry + "=kernel"), error(500, 30, 0, "SW Component Version: RPC call not successful; "));
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(get(kEntry + "=kernel"), components({kAll[3]}));
}

}  // namespace
