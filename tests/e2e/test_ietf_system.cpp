// ietf-system end to end: the node's contact, host name and location through the network
// daemon, and the clock with the boot time of the system information daemon.
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/snmpsystem_state.h"
#include "progs/sysinfo_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "sysinfo.h"
#include "syslog_sink.h"

namespace {

using e2e::error;
using e2e::ok;
using e2e::pretty;

using Stack = e2e::Stack;


// Formats t as UTC to the second in ISO 8601 form with a Z suffix, using the reentrant gmtime_r.
// For example, kBoot gives "2024-03-01T12:30:05Z", which is checked at 308. The 32-byte buffer
// holds the 20 characters plus the terminator.
std::string utc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// 2024-03-01T12:30:05Z
constexpr std::time_t kBoot = 1709296205;

// Fixture that puts the identity and the boot time into a known state before each test, and
// empties the call log so changes() sees only the requests of the current test.
class SystemTest : public e2e::RestconfSuite<Stack> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            // The tests below expect the kSystem values right after this reset.
            sim().reset<nodesim::SnmpSystem>();
            sim().state<nodesim::SystemInfo>().bootTime = kBoot;
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // What reached the network daemon's identity setter: selector and text of each call.
    static std::vector<std::pair<int, std::string>> changes() {
        std::vector<std::pair<int, std::string>> out;
        // Only identity-change procedures count; any other network call the server makes, such as
        // reads, is skipped.
        for (const auto& c : sim().calls(NETWORK_PROG)) {
            if (c.procedure != RPC_NETWORK_SNMPSYSTEM_CHANGE) continue;
            // The argument is decoded with its XDR routine. arg2 is the selector and arg1 the
            // text, kept in call order so that tests can check the order of the writes.
            auto a = c.decode<rpc_network_snmpsystem_change_1_argument>(
                (xdrproc_t)xdr_rpc_network_snmpsystem_change_1_argument);
            out.emplace_back(a->arg2, a->arg1);
        }
        return out;
    }
    static nodesim::SnmpSystem identity() {
        // The copy is taken under the lock and returned by value, so callers read it after the
        // lock is released.
        auto lock = sim().lock();
        return sim().state<nodesim::SnmpSystem>();
    }
    // A reply that holds the current time: equal to `make(t)` for a second t within the request.
    template <class Make>
    static void expectWithNow(const std::string& path, Make make) {
        // The server stamps some second between before and after, so each second in that span is
        // tried. For example, before=100 and after=101 tries 100, then 101. The test fails only if
        // none matches.
        const std::time_t before = std::time(nullptr);
        Reply r = get(path);
        const std::time_t after = std::time(nullptr);
        for (std::time_t t = before; t <= after; ++t)
            if (r == ok(make(utc(t)))) return;
        // A non-fatal failure is recorded together with the actual reply.
        ADD_FAILURE() << path << ": " << r;
    }

};

// Identity expected after the reset, in the order the server writes the members: contact,
// hostname, location.
const char* const kSystem =
    R"({"contact":"noc@access.example.net","hostname":"gpon-olt-01","location":"Central office 3, rack B2"})";

TEST_F(SystemTest, SystemAndItsLeaves) {
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"ietf-system:system", std::string(R"({"ietf-system:":{"system":)") + kSystem + "}}"},
        {"ietf-system:system/hostname", R"({"ietf-system:":{"system":{"hostname":"gpon-olt-01"}}})"},
        {"ietf-system:system?fields=location", R"({"ietf-system:":{"system":{"location":"Central office 3, rack B2"}}})"},
        {"ietf-system:system?fields=location;contact",
         R"({"ietf-system:":{"system":{"location":"Central office 3, rack B2","contact":"noc@access.example.net"}}})"},
        // The leaf of the URL wins over the query.
        {"ietf-system:system/contact?fields=location", R"({"ietf-system:":{"system":{"contact":"noc@access.example.net"}}})"},
    };
    // Each GET must match its body exactly; fields keeps the listed order, so location comes
    // before contact.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), ok(c.body)) << c.path;
    // Operations are served like data.
    EXPECT_EQ(request("GET", "ietf-system:system/hostname", "", route().operations()),
              ok(R"({"ietf-system:":{"system":{"hostname":"gpon-olt-01"}}})"));

    // depth is not a supported filter, and uptime, debugEnable and ntp are not served paths, so
    // each gets its own error.
    EXPECT_EQ(get("ietf-system:system?depth=1"), error(500, 13, 0, "System_: Invalid HTTP URL query filter; "));
    EXPECT_EQ(get("ietf-system:system/uptime"), error(400, 14, 0, "system: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-system:system/debugEnable"), error(400, 14, 0, "system: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-system:ntp"), error(400, 14, 0, "ietf_system: URL has invalid file path; "));
    for (const char* method : {"POST", "DELETE"})
        EXPECT_EQ(request(method, "ietf-system:system", R"({"contact":"x"})"),
                  error(501, 12, 0, "System_: HTTP method not supported; "))
            << method;
    // None of the refused requests above reached the identity setter.
    EXPECT_TRUE(changes().empty());

    sim().stopProgram(NETWORK_PROG);
    // Although the network daemon is the one stopped, the message names 'System Info'.
    Reply down = get("ietf-system:system");
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "System_: RPC call not successful 'System Info'; "));
}

TEST_F(SystemTest, PatchWritesGivenMembersInOrder) {
    // The location leaf in the path does not limit what is written. The body's hostname and
    // contact are written, and the unknown domain member is ignored.
    EXPECT_EQ(request("PATCH", "ietf-system:system/location",
                      R"({"hostname":"olt-east","contact":"ops@example.net","domain":"x"})"),
              (Reply{200, "text/html", ""}));
    // Writes go contact first, then name, whatever order the body uses.
    EXPECT_EQ(changes(), (std::vector<std::pair<int, std::string>>{{NETWORK_SNMP_SYSTEM_CONTACT, "ops@example.net"},
                                                                   {NETWORK_SNMP_SYSTEM_NAME, "olt-east"}}));
    EXPECT_EQ(get("ietf-system:system"),
              ok(R"({"ietf-system:":{"system":{"contact":"ops@example.net","hostname":"olt-east","location":"Central office 3, rack B2"}}})"));

    // 31 characters fit the daemon's field.
    sim().clearCalls();
    // 31 characters is accepted here; 40 is refused in the next test.
    const std::string longest(31, 'c');
    EXPECT_EQ(request("PATCH", "ietf-system:system", R"({"location":")" + longest + R"("})").status, 200);
    EXPECT_EQ(identity().location, longest);
}

TEST_F(SystemTest, PatchRefusalsWriteNothing) {
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        {"", Reply{200, "text/html", ""}},
        {"{}", Reply{200, "text/html", ""}},
        {R"({"uptime":5})", Reply{200, "text/html", ""}},
        {R"({"hostname":"n","contact":5})",
         error(500, 22, 0, "System_: LOGGING - JSON parsing: invalid data type (String) in 'Contact'; ")},
        {R"({"contact":"a","location":["b"]})",
         error(500, 22, 0, "System_: LOGGING - JSON parsing: invalid data type (String) in 'Location'; ")},
        // A text longer than the daemon's field is refused, not cut.
        {R"({"location":"x","contact":")" + std::string(40, 'c') + R"("})",
         error(500, 27, 0, "System_: LOGGING - JSON parsing: string too long 'Contact'; ")},
        {R"(["contact"])", error(500, 21, 0, "System_: JSON - parsing error; ")},
        {R"({"contact":)", error(500, 21, 0, "System_: JSON - parsing error; ")},
    };
    // Calls are cleared per case, so each case proves on its own that nothing was written. Empty,
    // {} and unknown-member bodies get 200 with no write. A bad later member refuses the whole
    // body even when the members before it are valid, so validation finishes before any write.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", "ietf-system:system", c.body), c.reply) << c.body;
        EXPECT_TRUE(changes().empty()) << c.body;
    }
    // After every case, the contact still holds its reset value.
    EXPECT_EQ(identity().contact, "noc@access.example.net");
}

// A leaf after the container is a name the PATCH does not consult; anything else after it,
// a second name after a leaf included, names nothing and writes nothing.
TEST_F(SystemTest, PatchPathsBelowTheContainer) {
    const std::string body = R"({"contact":"z"})";
    const Reply notThere = error(400, 14, 0, "System_: URL has invalid file path; ");
    for (const char* path : {"ietf-system:system/contact/x", "ietf-system:system/hostname/x/y",
                             "ietf-system:system/location/contact"}) {
        sim().clearCalls();
        // These paths are refused without any network call, not even a read.
        EXPECT_EQ(request("PATCH", path, body), notThere) << path;
        EXPECT_TRUE(sim().calls(NETWORK_PROG).empty()) << path;
    }
    EXPECT_EQ(identity().contact, "noc@access.example.net");
    // A trailing slash after the leaf is accepted. The body's contact is written even though the
    // path names location.
    for (const char* path : {"ietf-system:system/contact", "ietf-system:system/location/"}) {
        EXPECT_EQ(request("PATCH", path, body), (Reply{200, "text/html", ""})) << path;
        EXPECT_EQ(identity().contact, "z") << path;
    }
}

TEST_F(SystemTest, RefusedLocationKeepsTheContactWrittenBeforeIt) {
    // The counter is static inside the lambda, so it persists across replies and only the second
    // change call fails.
    sim().onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SNMPSYSTEM_CHANGE, [](rpcNetworkResult& r) {
        static int calls = 0;
        if (++calls == 2) r = NETWORK_ERROR;
    });
    // Writes run contact, location, hostname, and they stop at the first failure. The error
    // carries code 161 and the daemon's result code.
    EXPECT_EQ(request("PATCH", "ietf-system:system", R"({"contact":"c2","location":"l2","hostname":"h2"})"),
              error(400, 161, NETWORK_ERROR, "System_: Error: Setting value. 'Location'; "));
    EXPECT_EQ(changes(), (std::vector<std::pair<int, std::string>>{{NETWORK_SNMP_SYSTEM_CONTACT, "c2"},
                                                                   {NETWORK_SNMP_SYSTEM_LOCATION, "l2"}}));
    // The contact written before the failure stays written, and the hostname is never sent.
    EXPECT_EQ(identity().contact, "c2");
    EXPECT_EQ(identity().name, "gpon-olt-01");
}

TEST_F(SystemTest, ClockAndModuleRoot) {
    const std::string boot = utc(kBoot);
    EXPECT_EQ(boot, "2024-03-01T12:30:05Z");
    auto clock = [&](const std::string& now) {
        return R"({"ietf-system:":{"system-state":{"clock":{"current-datetime":")" + now +
               R"(","boot-datetime":")" + boot + R"("}}}})";
    };
    // current-datetime is read when the request is made, hence the bracketed match.
    expectWithNow("ietf-system:system-state", clock);
    expectWithNow("ietf-system:system-state/clock", clock);
    expectWithNow("ietf-system:system-state/clock/current-datetime", [](const std::string& now) {
        return R"({"ietf-system:":{"system-state":{"clock":{"current-datetime":")" + now + R"("}}}})";
    });
    EXPECT_EQ(get("ietf-system:system-state/clock/boot-datetime"),
              ok(R"({"ietf-system:":{"system-state":{"clock":{"boot-datetime":"2024-03-01T12:30:05Z"}}}})"));
    // An unserved clock leaf gives an empty clock object, not the 400 that system/uptime gets.
    EXPECT_EQ(get("ietf-system:system-state/clock/timezone"), ok(R"({"ietf-system:":{"system-state":{"clock":{}}}})"));
    EXPECT_EQ(get("ietf-system:system-state/clock?fields=boot-datetime"),
              ok(R"({"ietf-system:":{"system-state":{"clock":{"boot-datetime":"2024-03-01T12:30:05Z"}}}})"));

    // The module root: "system-state" before "system", whatever the method.
    for (const char* method : {"GET", "PATCH", "DELETE"}) {
        const std::time_t before = std::time(nullptr);
        Reply r = request(method, "ietf-system:");
        bool matched = false;
        // The upper bound is re-read on each iteration, so seconds that pass during the loop are
        // covered too.
        for (std::time_t t = before; t <= std::time(nullptr); ++t)
            matched = matched || r == ok(R"({"ietf-system:":{"system-state":{"clock":{"current-datetime":")" + utc(t) +
                                         R"(","boot-datetime":")" + boot + R"("}},"system":)" + kSystem + "}}");
        EXPECT_TRUE(matched) << method << ": " << r;
    }
    // A PATCH with a body on the module root still returns 200 and writes nothing.
    EXPECT_EQ(request("PATCH", "ietf-system:", R"({"contact":"x"})").status, 200);
    EXPECT_TRUE(changes().empty());

    // Writes under clock are refused as path errors, not as unsupported methods.
    for (const char* method : {"PATCH", "POST", "DELETE"})
        EXPECT_EQ(request(method, "ietf-system:system-state/clock", "{}"),
                  error(400, 14, 0, "system-state - clock: URL has invalid file path; "))
            << method;
    EXPECT_EQ(get("ietf-system:system-state/platform"), error(400, 14, 0, "system_state: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-system:system-state/clock?depth"),
              error(500, 13, 0, "system-state - clock: Invalid HTTP URL query filter; "));
}

TEST_F(SystemTest, BootTimeRefusedOrMissing) {
    // The scripted reply turns the daemon's result into a 400 with code 140, carrying the daemon's
    // code as well.
    sim().onReply<rpcSysInfoSystemInfoResult>(SYSINFO_PROG, RPC_SYS_INFO_GET_SYSTEM_INFO,
                                              [](rpcSysInfoSystemInfoResult& r) { r.code = SYSINFO_NOT_SUPPORTED; });
    EXPECT_EQ(get("ietf-system:system-state/clock"),
              error(400, 140, SYSINFO_NOT_SUPPORTED, "system-state - clock: Error: Getting date time.; "));
    // The scripted reply is cleared so that the stopped daemon, not that reply, causes the next
    // errors.
    sim().clearFaults();
    sim().stopProgram(SYSINFO_PROG);
    Reply clock = get("ietf-system:system-state/clock");
    Reply root = get("ietf-system:");
    sim().startProgram(SYSINFO_PROG);
    EXPECT_EQ(clock, error(500, 30, 0, "system-state - clock: RPC call not successful; "));
    // The module root reports the clock failure with exactly the same reply as the clock path.
    EXPECT_EQ(root, clock);
}

}  // namespace
