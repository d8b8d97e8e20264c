// VELMARON-MSAN-MIB operations end to end: saveConfig, clearConfig and reloadSystem with the
// calls that reach the daemons, the dispatcher's refusals, and systemSwUpgrade's URL and
// package argument as the CLI configuration daemon receives them.
#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "cliconfig.h"
#include "http.h"
#include "progs/cliconfig_state.h"
#include "progs/sysinfo_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "sysinfo.h"
#include "syslog_sink.h"

namespace {

using e2e::error;
using e2e::kDone;

using Upgrades = std::vector<std::pair<std::string, std::string>>;

// One member of an upgrade body: its name after "msanSystemSwUpgrade", and its JSON value.
std::string member(const std::string& name, const std::string& json) {
    return "\"msanSystemSwUpgrade" + name + "\":" + json;
}
std::string object(std::initializer_list<std::string> members) {
    std::string text;
    for (const auto& m : members) text += (text.empty() ? "" : ",") + m;
    return "{" + text + "}";
}

const std::string kFtp = member("Protocol", "2");
const std::string kIpv4Type = member("ServerIpAddressType", "1");
const std::string kServer = member("ServerIpAddress", R"("192.0.2.7")");
const std::string kPackage = member("PackageName", R"("pkg.bin")");

const e2e::Route kOperations{"/restconf/operations/", "VELMARON-MSAN-MIB:"};

class MsanOperationsTest : public e2e::RestconfSuite<e2e::Stack, kOperations> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearCalls();
        sim().clearFaults();
        stack->syslog.clear();
    }

    static Reply post(const std::string& operation, const std::string& body = "") {
        return request("POST", operation, body);
    }
    // The procedures of the CLI configuration and system information daemons called, in order.
    static std::vector<std::pair<unsigned long, unsigned long>> daemonCalls() {
        std::vector<std::pair<unsigned long, unsigned long>> out;
        for (const auto& c : sim().calls())
            if (c.program == CLICONFIG_PROG || c.program == SYSINFO_PROG) out.emplace_back(c.program, c.procedure);
        return out;
    }
    static nodesim::CliConfig cli() {
        auto lock = sim().lock();
        return sim().state<nodesim::CliConfig>();
    }
    static Upgrades upgrades() {
        Upgrades out;
        for (const auto& u : cli().upgrades) out.emplace_back(u.url, u.package);
        return out;
    }
};

using Call = std::pair<unsigned long, unsigned long>;
const Call kSave{CLICONFIG_PROG, CLICONFIG_RPC_SAVE_CONFIG_SCRIPT};
const Call kClear{CLICONFIG_PROG, CLICONFIG_RPC_CLEAR_CONFIG};
const Call kReload{SYSINFO_PROG, RPC_RELOAD_SYSTEM};
const Call kUpgrade{CLICONFIG_PROG, CLICONFIG_RPC_UPGRADE_TO_PACKAGE};

TEST_F(MsanOperationsTest, SaveClearAndReloadEachMakeOneCallAndIgnoreTheirBody) {
    for (const char* body : {"", "not JSON at all", R"({"input":{"x":1}})"}) {
        SetUp();
        EXPECT_EQ(post("saveConfig", body), kDone) << body;
        EXPECT_EQ(post("clearConfig", body), kDone) << body;
        EXPECT_EQ(post("reloadSystem", body), kDone) << body;
        EXPECT_EQ(daemonCalls(), (std::vector<Call>{kSave, kClear, kReload})) << body;
        EXPECT_EQ(cli().saves, 1u);
        EXPECT_EQ(cli().clears, 1u);
        auto lock = sim().lock();
        const auto& asked = sim().state<nodesim::SystemInfo>().reloads;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message, "");
        EXPECT_EQ(asked[0].delay, 0);
    }
}

TEST_F(MsanOperationsTest, RefusalsCarryTheDaemonsStatusAndNoDaemonIs30) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::CliConfig>().saveStatus = CLICONFIG_BUSY;
        sim().state<nodesim::CliConfig>().clearStatus = CLICONFIG_ERROR;
    }
    sim().onReply<rpcSysInfoResultCode>(SYSINFO_PROG, RPC_RELOAD_SYSTEM,
                                        [](rpcSysInfoResultCode& r) { r = SYSINFO_NOT_SUPPORTED; });
    EXPECT_EQ(post("saveConfig"), error(400, 400, 2, "Config: Error saving config. 'Save config'; "));
    EXPECT_EQ(post("clearConfig"), error(400, 401, 1, "Config: Error clearing config. 'Clear config'; "));
    EXPECT_EQ(post("reloadSystem"), error(400, 422, 2, "System: Reload error. 'Reload system'; "));
    EXPECT_EQ(cli().saves + cli().clears, 0u);

    sim().stopProgram(CLICONFIG_PROG);
    sim().stopProgram(SYSINFO_PROG);
    EXPECT_EQ(post("saveConfig"), error(500, 30, 0, "Config: RPC call not successful 'Save config'; "));
    EXPECT_EQ(post("clearConfig"), error(500, 30, 0, "Config: RPC call not successful 'Clear config'; "));
    EXPECT_EQ(post("reloadSystem"), error(500, 30, 0, "System: RPC call not successful 'Reload system'; "));
    // The daemons back: new handles find them.
    sim().startProgram(CLICONFIG_PROG);
    sim().startProgram(SYSINFO_PROG);
    sim().clearFaults();
    EXPECT_EQ(post("reloadSystem"), kDone);
    {
        auto lock = sim().lock();
        sim().state<nodesim::CliConfig>().saveStatus = CLICONFIG_OK;
    }
    EXPECT_EQ(post("saveConfig"), kDone);
    EXPECT_EQ(cli().saves, 1u);
}

TEST_F(MsanOperationsTest, OnlyPostOfAKnownNameReachesADaemon) {
    const Reply notServed = error(501, 12, 0, "operations: HTTP method not supported; ");
    const Reply unknown = error(400, 14, 0, "operations: URL has invalid file path; ");
    for (const char* name : {"saveConfig", "clearConfig", "reloadSystem", "systemSwUpgrade", "noSuchOperation", ""})
        for (const char* method : {"GET", "PATCH", "DELETE"})
            EXPECT_EQ(request(method, name, "{}"), notServed) << method << " " << name;
    for (const char* name : {"", "SaveConfig", "saveconfig", "RELOADSYSTEM", "noSuchOperation"})
        EXPECT_EQ(post(name), unknown) << name;
    // Anything around an operation's name names no operation; an empty segment is the request
    // core's.
    for (const char* name : {"saveConfig_x", "saveConfig/x", "systemSwUpgrade_x", "reloadSystem=1", "_clearConfig"})
        EXPECT_EQ(post(name, "[1]"), unknown) << name;
    EXPECT_EQ(post("/saveConfig"), error(400, 14, 0, "HX Main: URL has invalid file path; "));
    EXPECT_TRUE(daemonCalls().empty());
}

TEST_F(MsanOperationsTest, UpgradeUrlAndPackageAsTheDaemonReceivesThem) {
    const std::string credentials =
        member("UserName", R"("user1")") + "," + member("UserPassword", R"("s3cret")");
    const struct {
        std::string body;
        std::string url;
    } cases[] = {
        {object({kFtp, kIpv4Type, kServer, credentials, member("ProtocolPortId", "21"), member("Path", R"("images")"),
                 kPackage}),
         "ftp://user1:s3cret@192.0.2.7:21/images/"},
        // Without port and path the URL ends after the host.
        {object({kFtp, kIpv4Type, kServer, credentials, kPackage}), "ftp://user1:s3cret@192.0.2.7"},
        {object({member("Protocol", "1"), kIpv4Type, kServer, member("ProtocolPortId", "-1"), member("Path", R"("dir")"),
                 kPackage}),
         "tftp://192.0.2.7/dir/"},
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("/")"), kPackage}), "ftp://192.0.2.7/"},
        {object({kFtp, kIpv4Type, kServer, member("ProtocolPortId", "65535"), member("Path", R"("")"), kPackage}),
         "ftp://192.0.2.7:65535/"},
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("/a/b")"), kPackage}), "ftp://192.0.2.7/a/b/"},
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("a/b/")"), kPackage}), "ftp://192.0.2.7/a/b/"},
        // A password without a user name is not written.
        {object({kFtp, kIpv4Type, kServer, member("UserPassword", R"("s3cret")"), kPackage}), "ftp://192.0.2.7"},
        // The IP address wins over the DNS name; an empty one leaves the DNS name.
        {object({member("Protocol", "4"), kIpv4Type, kServer, member("ServerDnsName", R"("files.example.net")"),
                 kPackage}),
         "http://192.0.2.7"},
        {object({member("Protocol", "5"), kIpv4Type, member("ServerIpAddress", R"("")"),
                 member("ServerDnsName", R"("files.example.net")"), member("ProtocolPortId", "8443"), kPackage}),
         "https://files.example.net:8443"},
        {object({member("Protocol", "3"), member("ServerIpAddressType", "2"), member("ServerIpAddress", R"("2001:db8::7")"),
                 kPackage}),
         "sftp://[2001:db8::7]"},
        // What would end or change the user information or the path arrives encoded.
        {object({kFtp, kIpv4Type, kServer, member("UserName", R"("us:er")"), member("UserPassword", R"("p@ss/w:rd%")"),
                 member("Path", R"("a?b#c/d e")"), kPackage}),
         "ftp://us%3Aer:p%40ss%2Fw%3Ard%25@192.0.2.7/a%3Fb%23c/d%20e/"},
    };
    for (const auto& c : cases) {
        sim().reset<nodesim::CliConfig>();
        sim().clearCalls();
        EXPECT_EQ(post("systemSwUpgrade", c.body), kDone) << c.body;
        EXPECT_EQ(upgrades(), (Upgrades{{c.url, "pkg.bin|reboot|"}})) << c.body;
        EXPECT_EQ(daemonCalls(), std::vector<Call>{kUpgrade}) << c.body;
    }
}

TEST_F(MsanOperationsTest, UpgradeRefusalsSendNothing) {
    const auto missing = [](const std::string& what) {
        return error(400, 421, 0, "System: Missing URL parameter. '" + what + "'; ");
    };
    const auto invalid = [](const std::string& what) {
        return error(400, 163, 0, "System: Error: Invalid value. '" + what + "'; ");
    };
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        // The missing parts in the order they are looked for.
        {"", missing("Protocol")},
        {"{}", missing("Protocol")},
        {object({member("Protocol", "6"), kIpv4Type, kServer, kPackage}), missing("Protocol")},
        {object({kFtp, kServer, kPackage}), missing("IP Address type")},
        {object({kFtp, kIpv4Type, kPackage}), missing("IP Address type or DNS name")},
        {object({kFtp, kIpv4Type, member("ServerIpAddress", R"("")"), member("ServerDnsName", R"("")"), kPackage}),
         missing("IP Address type or DNS name")},
        {object({kFtp, kIpv4Type, kServer, member("ProtocolPortId", "0"), kPackage}), missing("Port ID")},
        {object({kFtp, kIpv4Type, kServer, member("ProtocolPortId", "65536"), kPackage}), missing("Port ID")},
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("images")")}), missing("Package")},
        // Members of the wrong type and bodies that are no object.
        {object({member("Protocol", R"("2")"), kIpv4Type, kServer, kPackage}),
         error(500, 23, 0, "System: LOGGING - JSON parsing: invalid data type (int) in 'Protocol'; ")},
        {object({kFtp, kIpv4Type, kServer, member("UserPassword", "7"), kPackage}),
         error(500, 22, 0, "System: LOGGING - JSON parsing: invalid data type (String) in 'Password'; ")},
        {"{\"msanSystemSwUpgradeProtocol\":", error(500, 21, 0, "System: JSON - parsing error 'SW Upgrade'; ")},
        {"[" + object({kFtp, kIpv4Type, kServer, kPackage}) + "]",
         error(500, 21, 0, "System: JSON - parsing error 'SW Upgrade'; ")},
        // What cannot be written into the URL or the package argument as it is.
        {object({kFtp, kIpv4Type, member("ServerIpAddress", R"("192.0.2.256")"), kPackage}), invalid("IP Address")},
        {object({kFtp, kIpv4Type, member("ServerIpAddress", R"("192.0.2.7/evil")"), kPackage}), invalid("IP Address")},
        {object({kFtp, kIpv4Type, member("ServerDnsName", R"("host@evil.example")"), kPackage}), invalid("DNS name")},
        {object({kFtp, kIpv4Type, member("ServerDnsName", R"("files..example")"), kPackage}), invalid("DNS name")},
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("images/../../etc")"), kPackage}), invalid("Path")},
        {object({kFtp, kIpv4Type, kServer, member("PackageName", R"("../pkg.bin")")}), invalid("Package")},
        {object({kFtp, kIpv4Type, kServer, member("PackageName", R"("pkg.bin|noreboot|")")}), invalid("Package")},
        {object({kFtp, kIpv4Type, kServer, member("PackageName", R"("pkg .bin")")}), invalid("Package")},
        {object({kFtp, kIpv4Type, kServer, member("PackageName", R"("dir/pkg.bin")")}), invalid("Package")},
        // A refusal of one member comes before a later member's absence.
        {object({kFtp, kIpv4Type, kServer, member("Path", R"("..")")}), invalid("Path")},
    };
    for (const auto& c : cases) EXPECT_EQ(post("systemSwUpgrade", c.body), c.reply) << c.body;
    EXPECT_TRUE(daemonCalls().empty());
    EXPECT_TRUE(upgrades().empty());

    // The daemon's refusal, after one call.
    sim().onReply<int>(CLICONFIG_PROG, CLICONFIG_RPC_UPGRADE_TO_PACKAGE, [](int& r) { r = 5; });
    EXPECT_EQ(post("systemSwUpgrade", object({kFtp, kIpv4Type, kServer, kPackage})),
              error(400, 420, 5, "System: Error SW upgrade. 'SW Upgrade'; "));
    EXPECT_EQ(daemonCalls(), std::vector<Call>{kUpgrade});
}

TEST_F(MsanOperationsTest, TheUpgradePasswordReachesOnlyTheDaemon) {
    const std::string password = "Pa55@w/rd-9174";
    const std::string encoded = "Pa55%40w%2Frd-9174";
    const std::string credentials = member("UserName", R"("user1")") + "," + member("UserPassword", "\"" + password + "\"");
    const std::string complete = object({kFtp, kIpv4Type, kServer, credentials, kPackage});
    std::vector<Reply> replies;
    replies.push_back(post("systemSwUpgrade", complete));
    replies.push_back(post("systemSwUpgrade", object({kFtp, kIpv4Type, kServer, credentials})));
    replies.push_back(post("systemSwUpgrade", object({kFtp, kIpv4Type, kServer, credentials, member("Path", "1"), kPackage})));
    sim().onReply<int>(CLICONFIG_PROG, CLICONFIG_RPC_UPGRADE_TO_PACKAGE, [](int& r) { r = 1; });
    replies.push_back(post("systemSwUpgrade", complete));
    sim().stopProgram(CLICONFIG_PROG);
    replies.push_back(post("systemSwUpgrade", complete));
    sim().startProgram(CLICONFIG_PROG);

    EXPECT_EQ(replies[0], kDone);
    EXPECT_EQ(replies[4], error(500, 30, 0, "System: RPC call not successful 'SW Upgrade'; "));
    EXPECT_EQ(upgrades(), (Upgrades{{"ftp://user1:" + encoded + "@192.0.2.7", "pkg.bin|reboot|"},
                                    {"ftp://user1:" + encoded + "@192.0.2.7", "pkg.bin|reboot|"}}));
    for (const auto& r : replies) {
        EXPECT_EQ(r.body.find(password), std::string::npos) << r.body;
        EXPECT_EQ(r.body.find(encoded), std::string::npos) << r.body;
    }
    // Every failure has been logged before the lines are looked at.
    EXPECT_FALSE(stack->syslog.waitFor("RPC call not successful").empty());
    const auto lines = stack->syslog.lines();
    EXPECT_GE(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(encoded), std::string::npos) << line.text;
    }
}

// A daemon that takes 30 seconds to answer: the save waits for it on its own handle, the
// upgrade gives up after the stubs' own time-out. Takes about a minute.
class MsanOperationsSlowDaemonTest : public MsanOperationsTest {};

TEST_F(MsanOperationsSlowDaemonTest, ASaveWaitsForASlowDaemonAndAnUpgradeDoesNot) {
    using Clock = std::chrono::steady_clock;
    {
        auto lock = sim().lock();
        sim().state<nodesim::CliConfig>().replyDelayMs = 30000;
    }
    auto start = Clock::now();
    EXPECT_EQ(post("saveConfig"), kDone);
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(cli().saves, 1u);

    start = Clock::now();
    EXPECT_EQ(post("systemSwUpgrade", object({kFtp, kIpv4Type, kServer, kPackage})),
              error(500, 30, 0, "System: RPC call not successful 'SW Upgrade'; "));
    // It waited for its reply until the stubs' own time-out (25 seconds), not for the daemon.
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(20));
    EXPECT_LT(waited, std::chrono::seconds(30));
}

}  // namespace
