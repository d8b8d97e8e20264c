// The IGMP snooping globals and the named multicast groups of VELMARON-MSAN-MIB end to end,
// against the stand-in IGMP daemon: what each request answers, which daemon calls it made with
// what, and what the daemon holds afterwards.
#include <syslog.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "igmp.h"
#include "progs/igmp_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::NamedGroup;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kGlobal = kMib + "msanIgmpSnoopingGlobal";
const std::string kGroups = kMib + "msanMulticastGroupTable";
const std::string kGroup = kGroups + "/msanMulticastGroupEntry";

// Daemon statuses the tests expect to be passed through in a refusal: kNameInUse with the "already
// exists" answer (409, 175) and kPairNamed with the "already named" answer (409, 179). They are
// written as unsigned literals and cast to int, so the top bit makes them negative ints.
constexpr int kNameInUse = static_cast<int>(0x8000007Cu);
constexpr int kPairNamed = static_cast<int>(0x8000007Bu);

unsigned address(const std::string& dotted) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    return a << 24 | b << 16 | c << 8 | d;
}
// Inverse of address(), used to print the daemon's addresses in calls() and held(). Each lower
// byte is masked to 0..255, while the top byte is isolated by the shift alone.
std::string dotted(unsigned a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

// Expected reply of a GET of the globals container, with `leaves` as the raw JSON members, such as
// kAllLeaves or a single leaf.
Reply global(const std::string& leaves) { return e2e::mibContainer("VELMARON-MSAN-MIB", "msanIgmpSnoopingGlobal", leaves); }
// Called as globalError(HTTP status, error code, daemon status, text) to build the refusal the
// globals resource is expected to give.
const e2e::Refusal globalError{"IGMP Snooping Global", "; "};
// Expected reply of a GET of the group table; each element of `entries` is one entry's JSON
// object, such as one built by group().
Reply groups(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastGroupTable", "msanMulticastGroupEntry", entries);
}
std::string group(int vlan, const std::string& address, const std::string& name) {
    return R"({"dot1qVlanIndex":)" + std::to_string(vlan) + R"(,"msanMulticastGroupIpAddr":")" + address +
           R"(","msanMulticastGroupName":")" + name + R"("})";
}
// Refusal builder for the group table, used like globalError but with its own prefix.
const e2e::Refusal groupError{"Multicast ACL Group", "; "};

// Every leaf as the seeded daemon shows it.
const std::string kAllLeaves =
    R"("msanIgmpSnoopingLoggingVlanId":0,"msanIgmpSnoopingViolationAction":1,)"
    R"("msanIgmpSnoopingGroupMembershipInterval":260,"msanIgmpSnoopingMaxResponseTime":100,)"
    R"("msanIgmpVersion":1,"msanIgmpClear":2)";
// The reads of one GET of the container, in order.
const Calls kReads = {"log?", "action?", "gmi?", "mrt?", "version? 0", "version? 1", "version? 2"};

// Fixture for the whole file: each test starts from a reset daemon holding three named groups,
// after a log-in, with an empty syslog. The static helpers turn the daemon's recorded calls and
// state into short strings for comparison.
class IgmpTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            // The lock is held while the state is reset and seeded, so no request sees a
            // half-written daemon. It is released at the end of the block, before the calls below.
            auto lock = sim().lock();
            sim().reset();
            igmp().namedGroups = std::vector<NamedGroup>{
                {"news", 100, address("232.1.1.1")},
                {"sport", 100, address("232.1.1.2")},
                {"radio", 200, address("232.1.1.1")},
            };
        }
        // Faults and reply hooks are cleared separately from the daemon's state, so a hook
        // installed by an earlier test cannot fire here.
        sim().clearFaults();
        // Clearing the syslog after the log-in leaves each test only the lines its own requests
        // write.
        logIn(kGroup + "=300");
        stack->syslog.clear();
    }

    // The IGMP state inside the simulator; callers lock sim() before touching it, as held() and
    // globals() do.
    static nodesim::Igmp& igmp() { return sim().state<nodesim::Igmp>(); }

    // The IGMP daemon's calls, in order, with their arguments.
    static Calls calls() {
        // Each call the IGMP program received becomes one token, in arrival order. Reads end in
        // "?", setters carry their decoded argument, and named-group calls print addresses dotted.
        Calls out;
        for (const auto& c : sim().calls(IGMP_PROG)) {
            // Prints any decoded numeric argument, enum or integer alike, in decimal.
            auto number = [&](auto value) { return std::to_string(value); };
            switch (c.procedure) {
            case RPC_IGMP_BRIDGE_TELEMETRY_LOG_GET: out.push_back("log?"); break;
            case RPC_IGMP_BRIDGE_CAC_ACTION_GET: out.push_back("action?"); break;
            case RPC_IGMP_GENERAL_TIMEOUT_GET: out.push_back("gmi?"); break;
            case RPC_IGMP_MAX_RESPONSE_TIME_GET: out.push_back("mrt?"); break;
            case RPC_IGMP_VERSION_FILTER_GET:
                // The version-filter read takes the version index as its argument, which is how
                // kReads tells "version? 0" to "version? 2" apart.
                out.push_back("version? " + number(*c.decode<rpcIgmpVersion>((xdrproc_t)xdr_rpcIgmpVersion)));
                break;
            case RPC_IGMP_BRIDGE_TELEMETRY_LOG_SET:
                // The logging VLAN is decoded as 16 bits, so "log 65535" is the largest value this
                // token can show.
                out.push_back("log " + number(*c.decode<uint16_t>((xdrproc_t)xdr_uint16_t)));
                break;
            case RPC_IGMP_BRIDGE_CAC_ACTION_SET:
                out.push_back("action " + number(*c.decode<rpcIgmpCacAction>((xdrproc_t)xdr_rpcIgmpCacAction)));
                break;
            case RPC_IGMP_GENERALTIMEOUT_SET:
                out.push_back("gmi " + number(*c.decode<uint32_t>((xdrproc_t)xdr_uint32_t)));
                break;
            case RPC_IGMP_MAX_RESPONSE_TIME_SET:
                out.push_back("mrt " + number(*c.decode<uint32_t>((xdrproc_t)xdr_uint32_t)));
                break;
            case RPC_IGMP_VERSION_FILTER_SET: {
                auto a = c.decode<rpc_igmp_version_filter_set_1_argument>(
                    (xdrproc_t)xdr_rpc_igmp_version_filter_set_1_argument);
                // arg1 is the version and arg2 its filter flag; for example, "version 2 0" clears
                // the filter of version 2.
                out.push_back("version " + number(a->arg1) + " " + number(a->arg2));
                break;
            }
            case RPC_IGMP_BRIDGE_FLUSH: out.push_back("flush"); break;
            case RPC_IGMP_STATS_RESET: out.push_back("reset"); break;
            case RPC_IGMP_NAMED_GROUP_GET_ALL: out.push_back("groups"); break;
            case RPC_IGMP_NAMED_GROUP_CREATE: {
                auto a = c.decode<rpc_igmp_named_group_create_1_argument>(
                    (xdrproc_t)xdr_rpc_igmp_named_group_create_1_argument);
                // Printed as "create 'name' vlan address"; the quotes make an empty name visible.
                out.push_back("create '" + std::string(a->arg1) + "' " + number(a->arg2) + " " + dotted(a->arg3));
                break;
            }
            case RPC_IGMP_NAMED_GROUP_DELETE_BY_VID_IP: {
                auto a = c.decode<rpc_igmp_named_group_delete_by_vid_ip_1_argument>(
                    (xdrproc_t)xdr_rpc_igmp_named_group_delete_by_vid_ip_1_argument);
                out.push_back("delete " + number(a->arg1) + " " + dotted(a->arg2));
                break;
            }
            case RPC_IGMP_NAMED_GROUP_DELETE_ALL: out.push_back("delete all"); break;
            // A procedure not listed above is still recorded, by number, so an unexpected call
            // makes a comparison fail instead of vanishing.
            default: out.push_back("procedure " + number(c.procedure));
            }
        }
        return out;
    }

    // The daemon's named groups in its order, as "vlan/address/name".
    static std::vector<std::string> held() {
        // Read under the lock, in the daemon's vector order. A created group lands at the end of
        // that order, which is why the expected lists after a rename show it last.
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const NamedGroup& g : igmp().namedGroups)
            out.push_back(std::to_string(g.vlan) + "/" + dotted(g.address) + "/" + g.name);
        return out;
    }
    // The daemon's globals as "logging VLAN, action, interval, time, filters 0 to 2, flushes, resets".
    static std::string globals() {
        // The reset daemon gives kDefaults, "4095 1 260 100 111 0 0": logging VLAN 4095, action 1,
        // interval 260, response time 100, all three version filters set, and no flushes or
        // resets.
        auto lock = sim().lock();
        const auto& d = igmp();
        std::string out = std::to_string(d.loggingVlan) + " " + std::to_string(d.cacAction) + " " +
                          std::to_string(d.membershipInterval) + " " + std::to_string(d.maxResponseTime) + " ";
        // One digit per filter, index 0 first, so "110" means the filters of versions 0 and 1 are
        // set and that of version 2 is not.
        for (bool f : d.versionFilters) out += f ? "1" : "0";
        return out + " " + std::to_string(d.flushes) + " " + std::to_string(d.statsResets);
    }

    // The next `count` calls of `procedure` answer `status`, the later ones as the daemon does.
    // The next `count` calls of the procedure answer `status` and change nothing.
    template <class R>
    static void refuseNext(unsigned long procedure, int status, int count = 1) {
        // The counter sits behind a shared_ptr so every copy of the stored hook decrements the
        // same count. Once the count reaches zero the hook returns false and the daemon's own
        // reply goes out.
        auto left = std::make_shared<int>(count);
        sim().refuseReply<R>(IGMP_PROG, procedure, [left, status](R& r) {
            if (*left <= 0) return false;
            --*left;
            // Setters that answer a bare int take the status directly, while result structs take
            // it in their code member.
            if constexpr (std::is_same_v<R, int>) r = status;
            else r.code = status;
            return true;
        });
    }
};

// The three seeded groups as held() prints them, in seeding order; tests that must leave the
// groups untouched compare against this.
const std::vector<std::string> kSeeded = {"100/232.1.1.1/news", "100/232.1.1.2/sport", "200/232.1.1.1/radio"};
// The reset daemon's globals as globals() prints them; tests that must not change the daemon
// compare against this.
const std::string kDefaults = "4095 1 260 100 111 0 0";

// ---- IGMP snooping globals ------------------------------------------------------------------

TEST_F(IgmpTest, GlobalsAreReadOnceAndShownByTheUrlsLeafOrTheQuerysTokens) {
    // Each case appends its suffix to the globals URL; "=leaf" selects a leaf just as "/leaf"
    // does.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        {"", global(kAllLeaves)},
        {"/msanIgmpVersion", global(R"("msanIgmpVersion":1)")},
        {"=msanIgmpSnoopingMaxResponseTime", global(R"("msanIgmpSnoopingMaxResponseTime":100)")},
        // A leaf in the URL wins over the query.
        {"/msanIgmpVersion?fields=msanIgmpClear", global(R"("msanIgmpVersion":1)")},
        {"/msanIgmpVersion?depth=1", global(R"("msanIgmpVersion":1)")},
        {"/colour", global("")},
        {"/colour?fields=msanIgmpClear", global("")},
        // Tokens in their order; "fields" alone is every leaf.
        {"?fields=msanIgmpClear;msanIgmpSnoopingLoggingVlanId",
         global(R"("msanIgmpClear":2,"msanIgmpSnoopingLoggingVlanId":0)")},
        {"?fields=msanIgmpSnoopingGroupMembershipInterval", global(R"("msanIgmpSnoopingGroupMembershipInterval":260)")},
        {"?fields", global(kAllLeaves)},
        // The first token is checked once the daemon is read.
        {"?depth=1", globalError(500, 13, 0, "Invalid HTTP URL query filter")},
    };
    // Whatever the request shows, every GET makes the same seven reads, so each case's calls are
    // compared with kReads. This includes the refused query and the unknown leaf "/colour", which
    // answers an empty container.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(kGlobal + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), kReads) << c.rest;
    }
}

// The daemon's numbering differs from the MIB's. Logging VLAN 4095 and 0 both show as 0, and
// cacAction 1 shows as 1 while 0 shows as 2. The filters of versions 1 and 2 give msanIgmpVersion
// 1 when both are set, 2 with only version 1, and 3 with only version 2. The interval passes
// through unchanged, up to 4294967295.
TEST_F(IgmpTest, GlobalsShowTheDaemonsValuesAsTheMibNumbersThem) {
    const struct {
        unsigned vlan;
        int action;
        bool v1, v2;
        unsigned interval;
        Reply reply;
    } cases[] = {
        {4095, 1, true, true, 260, global(kAllLeaves)},
        {0, 0, true, false, 4294967295u,
         global(R"("msanIgmpSnoopingLoggingVlanId":0,"msanIgmpSnoopingViolationAction":2,)"
                R"("msanIgmpSnoopingGroupMembershipInterval":4294967295,"msanIgmpSnoopingMaxResponseTime":100,)"
                R"("msanIgmpVersion":2,"msanIgmpClear":2)")},
        {100, 1, false, true, 0,
         global(R"("msanIgmpSnoopingLoggingVlanId":100,"msanIgmpSnoopingViolationAction":1,)"
                R"("msanIgmpSnoopingGroupMembershipInterval":0,"msanIgmpSnoopingMaxResponseTime":100,)"
                R"("msanIgmpVersion":3,"msanIgmpClear":2)")},
        // Values without a MIB number fail the whole read.
        {4095, 5, true, true, 260, globalError(500, 20, 0, "JSON - creating error 'msanIgmpSnoopingViolationAction'")},
        {4095, 1, false, false, 260, globalError(500, 20, 0, "JSON - creating error 'msanIgmpVersion'")},
    };
    for (const auto& c : cases) {
        {
            // Each case writes the state under the lock and releases it before the GET, which
            // reads it back through the daemon.
            auto lock = sim().lock();
            auto& d = igmp();
            d.loggingVlan = c.vlan;
            d.cacAction = c.action;
            d.versionFilters[0] = false;  // not shown
            d.versionFilters[1] = c.v1;
            d.versionFilters[2] = c.v2;
            d.membershipInterval = c.interval;
        }
        // The response time stays at its seeded 100 throughout, and msanIgmpClear always reads 2.
        EXPECT_EQ(get(kGlobal), c.reply) << c.vlan << " " << c.action << " " << c.v1 << c.v2;
    }
    // Both filters clear: a path leaf still reads, "fields" with the version does not.
    EXPECT_EQ(get(kGlobal + "/msanIgmpSnoopingLoggingVlanId"), global(R"("msanIgmpSnoopingLoggingVlanId":0)"));
    // Asked for by "fields", the version hits the same conversion error as a full GET, although
    // the logging VLAN read just above comes from the same state.
    EXPECT_EQ(get(kGlobal + "?fields=msanIgmpVersion"),
              globalError(500, 20, 0, "JSON - creating error 'msanIgmpVersion'"));
}

// Each case installs one fault, then GETs a single leaf. The expected calls show that the reads
// stop at the refused one, and that the daemon's status reaches the reply.
TEST_F(IgmpTest, AFailedReadFailsTheWholeGetAndStopsTheReads) {
    const struct {
        const char* what;
        std::function<void()> fault;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"logging VLAN refused", [] { refuseNext<rpcIgmpResultLogVlan>(RPC_IGMP_BRIDGE_TELEMETRY_LOG_GET, -3); },
         globalError(500, 206, -3, "Error: Cannot get logging VLAN."), {"log?"}},
        {"interval refused", [] { refuseNext<rpcIgmpResultGmi>(RPC_IGMP_GENERAL_TIMEOUT_GET, 4); },
         globalError(500, 208, 4, "Error: Cannot get group membership interval."), {"log?", "action?", "gmi?"}},
        // Version 0 is read although no leaf shows it; a path leaf fails with it too.
        {"version 0 refused", [] { refuseNext<rpcIgmpResultVersion>(RPC_IGMP_VERSION_FILTER_GET, -5); },
         globalError(500, 210, -5, "Error: Cannot get IGMP version."), {"log?", "action?", "gmi?", "mrt?", "version? 0"}},
        {"version 2 refused",
         [] {
             auto seen = std::make_shared<int>(0);
             // The hook counts version reads. The third one is the read of version 2, whose code
             // becomes 9, so all seven reads have been made when the GET fails.
             sim().onReply<rpcIgmpResultVersion>(IGMP_PROG, RPC_IGMP_VERSION_FILTER_GET, [seen](rpcIgmpResultVersion& r) {
                 if (++*seen == 3) r.code = 9;
             });
         },
         globalError(500, 210, 9, "Error: Cannot get IGMP version."), kReads},
    };
    for (const auto& c : cases) {
        // Faults are cleared before each case, so the previous case's hook cannot refuse this
        // one's read.
        sim().clearFaults();
        c.fault();
        sim().clearCalls();
        EXPECT_EQ(get(kGlobal + "/msanIgmpSnoopingLoggingVlanId"), c.reply) << c.what;
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
    sim().clearFaults();
    // With the program stopped the call itself fails, giving 500 with code 30 rather than a daemon
    // status. After the restart, the untouched defaults read again.
    sim().stopProgram(IGMP_PROG);
    EXPECT_EQ(get(kGlobal), globalError(500, 30, 0, "RPC call not successful"));
    sim().startProgram(IGMP_PROG);
    EXPECT_EQ(get(kGlobal), global(kAllLeaves));
}

// ---- PATCH of the globals -------------------------------------------------------------------

TEST_F(IgmpTest, EachMemberReachesTheDaemonAsItsSetterTakesIt) {
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {R"({"msanIgmpSnoopingLoggingVlanId":0})", kDone, {"log 4095"}},
        {R"({"msanIgmpSnoopingLoggingVlanId":4095})", kDone, {"log 4095"}},
        {R"({"msanIgmpSnoopingLoggingVlanId":65535})", kDone, {"log 65535"}},
        {R"({"msanIgmpSnoopingViolationAction":1})", kDone, {"action 1"}},
        {R"({"msanIgmpSnoopingViolationAction":2})", kDone, {"action 0"}},
        {R"({"msanIgmpSnoopingGroupMembershipInterval":4294967295})", kDone, {"gmi 4294967295"}},
        {R"({"msanIgmpSnoopingMaxResponseTime":0})", kDone, {"mrt 0"}},
        // Versions 1 and 2, in that order.
        {R"({"msanIgmpVersion":1})", kDone, {"version 1 1", "version 2 1"}},
        {R"({"msanIgmpVersion":2})", kDone, {"version 1 1", "version 2 0"}},
        {R"({"msanIgmpVersion":3})", kDone, {"version 1 0", "version 2 1"}},
        {R"({"msanIgmpClear":1})", kDone, {"flush", "reset"}},
        {R"({"msanIgmpClear":2})", kDone, {}},
        {R"({"colour":1})", kDone, {}},
        {"{}", kDone, {}},
        {"", kDone, {}},
        // Refused before any call, even beside valid members.
        {R"({"msanIgmpSnoopingViolationAction":3,"msanIgmpSnoopingLoggingVlanId":5})",
         globalError(500, 21, 0, "JSON - parsing error 'msanIgmpSnoopingViolationAction'"), {}},
        {R"({"msanIgmpVersion":0})", globalError(500, 21, 0, "JSON - parsing error 'msanIgmpVersion'"), {}},
        {R"({"msanIgmpVersion":4})", globalError(500, 21, 0, "JSON - parsing error 'msanIgmpVersion'"), {}},
        {R"({"msanIgmpClear":0})", globalError(500, 21, 0, "JSON - parsing error 'msanIgmpClear'"), {}},
        {R"({"msanIgmpSnoopingLoggingVlanId":65536})",
         globalError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanIgmpSnoopingLoggingVlanId'"), {}},
        {R"({"msanIgmpSnoopingLoggingVlanId":-1})",
         globalError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanIgmpSnoopingLoggingVlanId'"), {}},
        {R"({"msanIgmpSnoopingLoggingVlanId":1099511627776})",
         globalError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanIgmpSnoopingLoggingVlanId'"), {}},
        {R"({"msanIgmpSnoopingGroupMembershipInterval":-1})",
         globalError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanIgmpSnoopingGroupMembershipInterval'"), {}},
        {R"({"msanIgmpSnoopingMaxResponseTime":4294967296})",
         globalError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanIgmpSnoopingMaxResponseTime'"), {}},
        // Every member is an integer.
        {R"({"msanIgmpSnoopingMaxResponseTime":"10"})",
         globalError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanIgmpSnoopingMaxResponseTime'"),
         {}},
        {R"({"msanIgmpSnoopingViolationAction":1.5})",
         globalError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanIgmpSnoopingViolationAction'"),
         {}},
        {R"({"msanIgmpClear":true})",
         globalError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanIgmpClear'"), {}},
        {"[1]", globalError(500, 21, 0, "JSON - parsing error"), {}},
        {"{x", globalError(500, 21, 0, "JSON - parsing error"), {}},
    };
    // The cases share one daemon, so each accepted body's setter changes the state that the final
    // check sees.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kGlobal, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // The daemon holds what the last accepted members sent; the clear was made once.
    EXPECT_EQ(globals(), "65535 0 4294967295 0 101 1 1");
    // msanIgmpClear reads 2 even right after a clear was made.
    EXPECT_EQ(get(kGlobal + "/msanIgmpClear"), global(R"("msanIgmpClear":2)"));
}

// The body lists its members in reverse, yet the setters run in the container's leaf order, as
// inOrder records.
TEST_F(IgmpTest, MembersAreSetInLeafOrderAndAFailedSetterKeepsTheEarlierOnes) {
    const std::string all =
        R"({"msanIgmpClear":1,"msanIgmpVersion":2,"msanIgmpSnoopingMaxResponseTime":50,)"
        R"("msanIgmpSnoopingGroupMembershipInterval":125,"msanIgmpSnoopingViolationAction":2,)"
        R"("msanIgmpSnoopingLoggingVlanId":7})";
    const Calls inOrder = {"log 7", "action 0", "gmi 125", "mrt 50", "version 1 1", "version 2 0", "flush", "reset"};
    EXPECT_EQ(request("PATCH", kGlobal, all), kDone);
    EXPECT_EQ(calls(), inOrder);
    // "110" is version 2's mapping: filter 1 set and filter 2 cleared, with filter 0 left at its
    // seeded value.
    EXPECT_EQ(globals(), "7 0 125 50 110 1 1");

    // What was set before the refusal stays set; the refused value is not taken.
    const struct {
        const char* what;
        std::function<void()> fault;
        Reply reply;
        // callsMade is how many of inOrder's calls were made, compared as that prefix of inOrder.
        // `after` is globals() once the PATCH has ended.
        size_t callsMade;
        std::string after;
    } cases[] = {
        {"interval refused", [] { refuseNext<int>(RPC_IGMP_GENERALTIMEOUT_SET, 22); },
         globalError(400, 202, 22, "Error: Cannot set group membership interval."), 3, "7 0 260 100 111 0 0"},
        {"version 2 refused",
         [] {
             auto seen = std::make_shared<int>(0);
             // Only the second version call, the one for version 2, is refused. Filter 1 was set
             // again to 1, so the filters still read "111", while the earlier members hold 7, 0,
             // 125 and 50.
             sim().refuseReply<int>(IGMP_PROG, RPC_IGMP_VERSION_FILTER_SET, [seen](int& r) {
                 if (++*seen != 2) return false;
                 r = -1;
                 return true;
             });
         },
         globalError(400, 204, -1, "Error: Cannot set IGMP version."), 6, "7 0 125 50 111 0 0"},
        // Flush and reset are both called before either answer counts.
        {"flush refused", [] { refuseNext<rpcIgmpResultMode>(RPC_IGMP_BRIDGE_FLUSH, 6); },
         globalError(400, 205, 6, "Error: Cannot clear IGMP stats."), 8, "7 0 125 50 110 0 1"},
        {"reset refused", [] { refuseNext<int>(RPC_IGMP_STATS_RESET, 8); },
         globalError(400, 205, 8, "Error: Cannot clear IGMP stats."), 8, "7 0 125 50 110 1 0"},
        {"flush unanswered", [] { sim().failCall(IGMP_PROG, RPC_IGMP_BRIDGE_FLUSH); },
         globalError(500, 30, 0, "RPC call not successful"), 8, "7 0 125 50 110 0 1"},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            // Each case starts from the reset daemon, so `after` shows the defaults with only the
            // members set before the refusal changed.
            sim().reset<nodesim::Igmp>();
        }
        sim().clearFaults();
        c.fault();
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kGlobal, all), c.reply) << c.what;
        // The cast turns callsMade into the iterator's signed difference type.
        EXPECT_EQ(calls(), Calls(inOrder.begin(), inOrder.begin() + static_cast<long>(c.callsMade))) << c.what;
        EXPECT_EQ(globals(), c.after) << c.what;
    }
}

// Each method is tried with a body on the container and with no body on a leaf. Every one gets 501
// code 12, and none reaches the daemon or changes its globals.
TEST_F(IgmpTest, PostDeleteAndOtherMethodsAreRefusedWithoutACall) {
    for (const char* method : {"POST", "DELETE", "PUT"}) {
        EXPECT_EQ(request(method, kGlobal, R"({"msanIgmpClear":1})"), globalError(501, 12, 0, "HTTP method not supported"))
            << method;
        EXPECT_EQ(request(method, kGlobal + "/msanIgmpClear"), globalError(501, 12, 0, "HTTP method not supported"))
            << method;
    }
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(globals(), kDefaults);
}

TEST_F(IgmpTest, GlobalsDebugVerbsAnswerForAnyMethodAndSwitchTheTraces) {
    get(kGlobal + "/msanIgmpVersion");
    // With debugging off a read writes no trace; waiting with a bound of 300 shows that none
    // arrives.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    sim().clearCalls();

    // "debugGet" before any verb, also for a write and with a query after it.
    EXPECT_EQ(request("PATCH", kGlobal + "/debugGet", R"({"msanIgmpClear":1})"),
              error(500, 10, 0, "IGMP Snooping Global: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(get(kGlobal + "/debugGet?fields=x"), error(500, 10, 0, "IGMP Snooping Global: Invalid HTTP request; Debug disabled"));
    // The monitor role is refused with 403 before the switch changes. That is why the DELETE below
    // is the one that logs "from 0 to 1", and exactly one set line is expected.
    EXPECT_EQ(request("POST", kGlobal + "/debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("DELETE", kGlobal + "/debugEnable"), error(500, 10, 0, "IGMP Snooping Global: Invalid HTTP request; Debug enable"));
    const auto set = stack->syslog.waitFor("msanIgmpSnoopingGlobalDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    // The verbs answer with a 500 whose text tells the switch's state. They never reach the
    // daemon, and the PATCH body beside debugGet was not applied.
    EXPECT_EQ(get(kGlobal + "/debugGet"), error(500, 10, 0, "IGMP Snooping Global: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(globals(), kDefaults);

    // The two slots as the router gives them: the path's, never its query.
    stack->syslog.clear();
    get(kGlobal + "/msanIgmpVersion?fields=x");
    // The traced elements are the path's segments only; "fields=x" from the query does not appear.
    // The line is written at LOG_ERR.
    const auto traced = stack->syslog.waitFor("elem1='msanIgmpSnoopingGlobal', elem2='msanIgmpVersion'");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].level, LOG_ERR);

    // Once tracing is switched off again, a plain read writes no elem line.
    EXPECT_EQ(request("GET", kGlobal + "/debugDisable"), error(500, 10, 0, "IGMP Snooping Global: Invalid HTTP request; Debug disable"));
    stack->syslog.clear();
    get(kGlobal + "/msanIgmpVersion");
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

// ---- named multicast groups -----------------------------------------------------------------

TEST_F(IgmpTest, GroupsAreReadWholeByVlanOrByPairAndAQueryKeepsTheKeysParts) {
    const std::string news = group(100, "232.1.1.1", "news"), sport = group(100, "232.1.1.2", "sport"),
                      radio = group(200, "232.1.1.1", "radio");
    const Reply all = groups({news, sport, radio});
    const Reply missing = groupError(404, 176, 0, "Error: Multicast group doesn't exist.");
    const Reply badKey = error(500, 17, 0, "msanMulticastGroupTable: Invalid HTTP URL parameter; ");
    const struct {
        std::string rest;
        Reply reply;
        // reads is false for URLs refused while they are parsed, before any daemon call.
        bool reads = true;
    } cases[] = {
        {"", all},
        {"/msanMulticastGroupEntry", all},
        {"/msanMulticastGroupEntry=0", all},
        {"/msanMulticastGroupEntry=100", groups({news, sport})},
        {"/msanMulticastGroupEntry=300", groups({})},
        {"/msanMulticastGroupEntry=100,232.1.1.2", groups({sport})},
        {"/msanMulticastGroupEntry=100,232.1.1.9", missing},
        {"/msanMulticastGroupEntry=100/msanMulticastGroupName",
         groups({R"({"msanMulticastGroupName":"news"})", R"({"msanMulticastGroupName":"sport"})"})},
        {"/msanMulticastGroupEntry=100,232.1.1.2/colour", groups({"{}"})},
        // VLAN 0 with an address: every group, and with a query those of the address.
        {"/msanMulticastGroupEntry=0,232.1.1.1", all},
        {"/msanMulticastGroupEntry=0,232.1.1.1?fields", groups({news, radio})},
        {"/msanMulticastGroupEntry=0,232.1.1.1?fields=msanMulticastGroupName;dot1qVlanIndex",
         groups({R"({"msanMulticastGroupName":"news","dot1qVlanIndex":100})",
                 R"({"msanMulticastGroupName":"radio","dot1qVlanIndex":200})"})},
        {"?fields=msanMulticastGroupIpAddr", groups({R"({"msanMulticastGroupIpAddr":"232.1.1.1"})",
                                                     R"({"msanMulticastGroupIpAddr":"232.1.1.2"})",
                                                     R"({"msanMulticastGroupIpAddr":"232.1.1.1"})"})},
        {"/msanMulticastGroupEntry=100,232.1.1.9?fields", missing},
        {"?depth=1", groupError(500, 13, 0, "Invalid HTTP URL query filter")},
        {"/msanMulticastGroupEntry=300?depth=1", groups({})},
        // A key cut short by a character outside it reads the part taken.
        {"/msanMulticastGroupEntry=100,232.1.1.2x", groups({sport})},
        {"/msanMulticastGroupEntry=70000", badKey, false},
        {"/msanMulticastGroupEntry=100,232.1.1.300", badKey, false},
        {"/msanMulticastGroupEntry=news", badKey, false},
        {"/msanMulticastGroup", error(400, 14, 0, "msanMulticastGroupTable: URL has invalid file path; "), false},
    };
    // Calls are cleared per case, so each case's call list shows either its one list read or
    // nothing.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(kGroups + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), c.reads ? Calls{"groups"} : Calls{}) << c.rest;
    }

    // A group at VLAN 0 and 0.0.0.0 is shown as any other.
    {
        auto lock = sim().lock();
        // A group at VLAN 0 and address 0 is not a wildcard when shown; it is printed as one
        // entry.
        igmp().namedGroups = std::vector<NamedGroup>{{"zero", 0, 0}};
    }
    EXPECT_EQ(get(kGroups), groups({group(0, "0.0.0.0", "zero")}));

    // From here on, every list reply's code becomes -5. Both the whole table and a single pair
    // then fail, with that status passed through.
    sim().onReply<rpcIgmpResultNamedMCastGrps>(IGMP_PROG, RPC_IGMP_NAMED_GROUP_GET_ALL,
                                               [](rpcIgmpResultNamedMCastGrps& r) { r.code = -5; });
    EXPECT_EQ(get(kGroups), groupError(500, 160, -5, "Error: Getting value."));
    EXPECT_EQ(get(kGroup + "=100,232.1.1.1"), groupError(500, 160, -5, "Error: Getting value."));
}

TEST_F(IgmpTest, GroupPostCreatesTheKeysGroupOrEveryItemCheckedBeforeTheFirstCreate) {
    // An object body names one group, so its URL must carry both VLAN and address. "=300" or no
    // key at all is refused before any call.
    const Reply urlWithoutPair = groupError(400, 14, 0, "URL has invalid file path");
    // A bare name under the whole key takes its VLAN and address from the URL.
    const std::string tv = R"({"msanMulticastGroupName":"tv"})";
    // An object body goes straight to one create, so a taken name or pair is found by the daemon,
    // whose status is passed through. A list body first reads "groups" and checks that each item
    // is complete, named and not a held pair, so a held pair is refused with status 0 and no
    // create. Items are then created in order, and a daemon refusal stops the rest. Key members
    // repeated in the body must match the URL, else 409 code 43.
    const struct {
        std::string rest;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"=300,232.3.3.3", tv, kDone, {"create 'tv' 300 232.3.3.3"}},
        {"=300,232.3.3.4", group(300, "232.3.3.4", "tv2"), kDone, {"create 'tv2' 300 232.3.3.4"}},
        // An object needs the whole key in the URL.
        {"=300", group(300, "232.3.3.5", "tv3"), urlWithoutPair, {}},
        {"", group(300, "232.3.3.5", "tv3"), urlWithoutPair, {}},
        {"=300,232.3.3.5", group(301, "232.3.3.5", "tv3"),
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'"), {}},
        {"=300,232.3.3.5", group(300, "232.3.3.6", "tv3"),
         groupError(409, 43, 0, "Different profile name 'msanMulticastGroupIpAddr'"), {}},
        // The daemon's refusals.
        {"=300,232.3.3.5", R"({"msanMulticastGroupName":"news"})",
         groupError(409, 175, kNameInUse, "Error: Multicast group already exists."), {"create 'news' 300 232.3.3.5"}},
        {"=100,232.1.1.1", R"({"msanMulticastGroupName":"tv9"})",
         groupError(409, 179, kPairNamed, "Error: Combination of VLAN ID and IP already named."),
         {"create 'tv9' 100 232.1.1.1"}},
        // The list form: every item whole and unnamed before the first create.
        {"", R"({"msanMulticastGroupEntry":[)" + group(400, "232.4.4.1", "a") + "," + group(400, "232.4.4.2", "b") + "]}",
         kDone, {"groups", "create 'a' 400 232.4.4.1", "create 'b' 400 232.4.4.2"}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(500, "232.5.5.1", "c") +
                 R"(,{"dot1qVlanIndex":500,"msanMulticastGroupIpAddr":"232.5.5.2","msanMulticastGroupName":""}]})",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupName'"), {}},
        {"", R"({"msanMulticastGroupEntry":[{"msanMulticastGroupIpAddr":"232.5.5.2","msanMulticastGroupName":"d"}]})",
         groupError(400, 163, 0, "Error: Invalid value. 'dot1qVlanIndex'"), {}},
        {"", R"({"msanMulticastGroupEntry":[{"dot1qVlanIndex":500,"msanMulticastGroupName":"d"}]})",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupIpAddr'"), {}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(500, "232.5.5.1", "c") + "," + group(100, "232.1.1.2", "d") + "]}",
         groupError(409, 179, 0, "Error: Combination of VLAN ID and IP already named."), {"groups"}},
        // A refusal mid-way keeps the groups created before it.
        {"", R"({"msanMulticastGroupEntry":[)" + group(600, "232.6.6.1", "e") + "," + group(600, "232.6.6.2", "radio") +
                 "," + group(600, "232.6.6.3", "f") + "]}",
         groupError(409, 175, kNameInUse, "Error: Multicast group already exists."),
         {"groups", "create 'e' 600 232.6.6.1", "create 'radio' 600 232.6.6.2"}},
        // Items under a key take its parts and may not name others.
        {"=700", R"({"msanMulticastGroupEntry":[{"msanMulticastGroupIpAddr":"232.7.7.1","msanMulticastGroupName":"g"}]})",
         kDone, {"groups", "create 'g' 700 232.7.7.1"}},
        {"=700", R"({"msanMulticastGroupEntry":[)" + group(701, "232.7.7.2", "h") + "]}",
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'"), {}},
        // Bodies refused as they are read.
        {"=300,232.3.3.9", "", groupError(500, 11, 0, "HTTP cannot read body"), {}},
        {"=300,232.3.3.9", "{x", groupError(500, 21, 0, "JSON - parsing error"), {}},
        {"=300,232.3.3.9", "[]", groupError(500, 21, 0, "JSON - parsing error"), {}},
        {"", R"({"msanMulticastGroupEntry":{}})", groupError(500, 21, 0, "JSON - parsing error 'msanMulticastGroupEntry'"), {}},
        {"", R"({"msanMulticastGroupEntry":[7]})", groupError(500, 21, 0, "JSON - parsing error 'msanMulticastGroupEntry'"), {}},
        {"=300,232.3.3.9", R"({"msanMulticastGroupName":5})",
         groupError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanMulticastGroupName'"), {}},
        {"=300,232.3.3.9", R"({"dot1qVlanIndex":"300"})",
         groupError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'dot1qVlanIndex'"), {}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(70000, "232.3.3.9", "i") + "]}",
         groupError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'dot1qVlanIndex'"), {}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(300, "232.3.3.300", "i") + "]}",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupIpAddr'"), {}},
        {"=300,232.3.3.9x", tv, error(500, 17, 0, "msanMulticastGroupTable: Invalid HTTP URL parameter; "), {}},
    };
    // The cases share one daemon, so the accepted creates accumulate in it.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", kGroup + c.rest, c.body), c.reply) << c.rest << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.rest << " " << c.body;
    }
    // The seed followed by every created group in creation order. Refused items are absent,
    // including "f", which came after the refused "radio".
    std::vector<std::string> expected = kSeeded;
    for (const char* made : {"300/232.3.3.3/tv", "300/232.3.3.4/tv2", "400/232.4.4.1/a", "400/232.4.4.2/b",
                             "600/232.6.6.1/e", "700/232.7.7.1/g"})
        expected.push_back(made);
    EXPECT_EQ(held(), expected);
}

TEST_F(IgmpTest, GroupPatchRenamesByDeletingAndCreatingAgainAndRestoresARefusedRename) {
    const std::string key = kGroup + "=100,232.1.1.1";
    EXPECT_EQ(request("PATCH", key, R"({"msanMulticastGroupName":"headlines"})"), kDone);
    // A rename reads the list to find the pair, deletes the group and creates it again under the
    // new name. The recreated group lands last in the daemon's order.
    EXPECT_EQ(calls(), (Calls{"groups", "delete 100 232.1.1.1", "create 'headlines' 100 232.1.1.1"}));
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.2/sport", "200/232.1.1.1/radio", "100/232.1.1.1/headlines"}));

    // The daemon refuses a name in use: the old group comes back.
    sim().clearCalls();
    // The daemon refuses "sport" as a name in use. The old name is then created again, and the
    // daemon's status reaches the reply.
    EXPECT_EQ(request("PATCH", key, R"({"msanMulticastGroupName":"sport"})"),
              groupError(409, 175, kNameInUse, "Error: Multicast group already exists."));
    EXPECT_EQ(calls(), (Calls{"groups", "delete 100 232.1.1.1", "create 'sport' 100 232.1.1.1",
                              "create 'headlines' 100 232.1.1.1"}));
    // The restored group is again last, so the list matches the one before the refused rename.
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.2/sport", "200/232.1.1.1/radio", "100/232.1.1.1/headlines"}));

    // PATCH accepts only one named object under the whole key. Code 18 refuses a list body, 163 a
    // missing or empty name, 43 a differing address and 14 a VLAN-only URL, all before any call.
    // Only the unknown pair is refused after the list read.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } refused[] = {
        {kGroup + "=100,232.1.1.9", R"({"msanMulticastGroupName":"x"})",
         groupError(404, 176, 0, "Error: Multicast group doesn't exist."), {"groups"}},
        {kGroups, R"({"msanMulticastGroupEntry":[)" + group(100, "232.1.1.1", "x") + "]}",
         groupError(500, 18, 0, "Multiple entry not supported"), {}},
        {key, R"({"msanMulticastGroupEntry":[]})", groupError(500, 18, 0, "Multiple entry not supported"), {}},
        {key, "{}", groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupName'"), {}},
        {key, R"({"msanMulticastGroupName":""})", groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupName'"),
         {}},
        {key, group(100, "232.1.1.2", "x"), groupError(409, 43, 0, "Different profile name 'msanMulticastGroupIpAddr'"),
         {}},
        {kGroup + "=100", R"({"msanMulticastGroupName":"x"})", groupError(400, 14, 0, "URL has invalid file path"), {}},
        {key, "", groupError(500, 11, 0, "HTTP cannot read body"), {}},
    };
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }

    // Neither the new group nor the old one can be created: the answer says the old one is lost.
    sim().failCall(IGMP_PROG, RPC_IGMP_NAMED_GROUP_CREATE);
    sim().clearCalls();
    stack->syslog.clear();
    EXPECT_EQ(request("PATCH", key, R"({"msanMulticastGroupName":"late"})"),
              error(500, 30, 0, "Multicast ACL Group: RPC call not successful; previous entry not restored"));
    EXPECT_EQ(calls(), (Calls{"groups", "delete 100 232.1.1.1", "create 'late' 100 232.1.1.1",
                              "create 'headlines' 100 232.1.1.1"}));
    EXPECT_FALSE(stack->syslog.waitFor("previous entry not restored").empty());
    // The deleted group stays gone; only sport and radio are left.
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.2/sport", "200/232.1.1.1/radio"}));
}

TEST_F(IgmpTest, GroupDeleteRemovesTheKeysGroupTheBodysGroupsOrAll) {
    const struct {
        std::string rest;
        std::string body;
        Reply reply;
        Calls calls;
        std::vector<std::string> left;
    } cases[] = {
        {"/msanMulticastGroupEntry=100,232.1.1.2", "", kDone, {"delete 100 232.1.1.2"},
         {"100/232.1.1.1/news", "200/232.1.1.1/radio"}},
        {"/msanMulticastGroupEntry=100,232.1.1.9", "",
         groupError(404, 176, -17, "Error: Multicast group doesn't exist."), {"delete 100 232.1.1.9"}, kSeeded},
        {"/msanMulticastGroupEntry=100", "", groupError(400, 341, 0, "Value is missing. 'msanMulticastGroupIpAddr'"), {},
         kSeeded},
        {"/msanMulticastGroupEntry=news", "", error(500, 17, 0, "msanMulticastGroupTable: Invalid HTTP URL parameter; "),
         {}, kSeeded},
        {"/msanMulticastGroupEntry=100,232.1.1.2!", "",
         error(500, 17, 0, "msanMulticastGroupTable: Invalid HTTP URL parameter; "), {}, kSeeded},
        {"/msanMulticastGroupEntry=100,232.1.1.2/msanMulticastGroupName", "",
         groupError(501, 12, 0, "HTTP method not supported 'msanMulticastGroupName'"), {}, kSeeded},
        {"", "", kDone, {"delete all"}, {}},
        {"/msanMulticastGroupEntry", "", kDone, {"delete all"}, {}},
        {"/msanMulticastGroupEntry=0,0.0.0.0", "", kDone, {"delete all"}, {}},
        // Bodies: every group present before the first delete; the URL's parts must agree.
        {"", group(200, "232.1.1.1", "radio"), kDone, {"groups", "delete 200 232.1.1.1"},
         {"100/232.1.1.1/news", "100/232.1.1.2/sport"}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(100, "232.1.1.1", "") + "," + group(100, "232.1.1.2", "x") + "]}",
         kDone, {"groups", "delete 100 232.1.1.1", "delete 100 232.1.1.2"}, {"200/232.1.1.1/radio"}},
        {"", R"({"msanMulticastGroupEntry":[)" + group(100, "232.1.1.1", "") + "," + group(100, "232.1.1.9", "x") + "]}",
         groupError(404, 176, 0, "Error: Multicast group doesn't exist."), {"groups"}, kSeeded},
        {"", R"({"dot1qVlanIndex":100,"msanMulticastGroupIpAddr":"232.1.1.1"})",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupName'"), {}, kSeeded},
        {"", R"({"msanMulticastGroupIpAddr":"232.1.1.1","msanMulticastGroupName":""})",
         groupError(400, 163, 0, "Error: Invalid value. 'dot1qVlanIndex'"), {}, kSeeded},
        {"/msanMulticastGroupEntry=100", R"({"msanMulticastGroupIpAddr":"232.1.1.2","msanMulticastGroupName":""})", kDone,
         {"groups", "delete 100 232.1.1.2"}, {"100/232.1.1.1/news", "200/232.1.1.1/radio"}},
        {"/msanMulticastGroupEntry=100", group(200, "232.1.1.1", "radio"),
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'"), {}, kSeeded},
        // In the entries' array the body's group is held against the URL's alike.
        {"/msanMulticastGroupEntry=100,232.1.1.1", R"({"msanMulticastGroupEntry":[)" + group(200, "232.1.1.1", "news") + "]}",
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'"), {}, kSeeded},
        {"/msanMulticastGroupEntry=100,232.1.1.1", R"({"msanMulticastGroupEntry":[)" + group(100, "232.1.1.1z", "newsz") + "]}",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastGroupIpAddr'"), {}, kSeeded},
        // Under the whole key a body repeating the URL's pair deletes it; the name is not asked for.
        {"/msanMulticastGroupEntry=100,232.1.1.1", R"({"dot1qVlanIndex":100,"msanMulticastGroupIpAddr":"232.1.1.1"})",
         kDone, {"groups", "delete 100 232.1.1.1"}, {"100/232.1.1.2/sport", "200/232.1.1.1/radio"}},
        {"/msanMulticastGroupEntry=100,232.1.1.1",
         R"({"msanMulticastGroupEntry":[{"dot1qVlanIndex":100,"msanMulticastGroupIpAddr":"232.1.1.1"}]})", kDone,
         {"groups", "delete 100 232.1.1.1"}, {"100/232.1.1.2/sport", "200/232.1.1.1/radio"}},
        {"", "{x", groupError(500, 21, 0, "JSON - parsing error"), {}, kSeeded},
    };
    for (const auto& c : cases) {
        {
            // Each case restores the three seeded groups on a reset daemon, so `left` is compared
            // against a fresh seed.
            auto lock = sim().lock();
            sim().reset<nodesim::Igmp>();
            igmp().namedGroups = std::vector<NamedGroup>{
                {"news", 100, address("232.1.1.1")},
                {"sport", 100, address("232.1.1.2")},
                {"radio", 200, address("232.1.1.1")},
            };
        }
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", kGroups + c.rest, c.body), c.reply) << c.rest << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.rest << " " << c.body;
        // A refused request leaves kSeeded behind, whether it was refused before or after the list
        // read.
        EXPECT_EQ(held(), c.left) << c.rest << " " << c.body;
    }
}

TEST_F(IgmpTest, AGroupAtVlanZeroAndAddressZeroIsDeletedAloneByARenameOrABody) {
    // The zero group comes first and "news" second, so the tests see whether anything besides
    // "zero" is touched.
    auto seed = [] {
        auto lock = sim().lock();
        igmp().namedGroups = std::vector<NamedGroup>{{"zero", 0, 0}, {"news", 100, address("232.1.1.1")}};
    };
    seed();
    EXPECT_EQ(request("DELETE", kGroups, group(0, "0.0.0.0", "zero")), kDone);
    EXPECT_EQ(calls(), (Calls{"groups", "delete 0 0.0.0.0"}));
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.1/news"}));

    seed();
    sim().clearCalls();
    // Renaming the zero pair follows the usual read, delete and create, and "nought" lands after
    // news.
    EXPECT_EQ(request("PATCH", kGroup + "=0,0.0.0.0", R"({"msanMulticastGroupName":"nought"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"groups", "delete 0 0.0.0.0", "create 'nought' 0 0.0.0.0"}));
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.1/news", "0/0.0.0.0/nought"}));
}

TEST_F(IgmpTest, GroupWriteChecksAnswerAFailedLookUp) {
    const std::string body = R"({"msanMulticastGroupEntry":[)" + group(100, "232.1.1.1", "news") + "]}";
    // Every list read now answers code 3. Each write that checks the list first refuses with 160
    // and that status before it changes anything.
    sim().onReply<rpcIgmpResultNamedMCastGrps>(IGMP_PROG, RPC_IGMP_NAMED_GROUP_GET_ALL,
                                               [](rpcIgmpResultNamedMCastGrps& r) { r.code = 3; });
    EXPECT_EQ(request("DELETE", kGroups, body), groupError(500, 160, 3, "Error: Getting value."));
    EXPECT_EQ(request("POST", kGroups, R"({"msanMulticastGroupEntry":[)" + group(900, "232.9.9.9", "n") + "]}"),
              groupError(500, 160, 3, "Error: Getting value."));
    EXPECT_EQ(request("PATCH", kGroup + "=100,232.1.1.1", R"({"msanMulticastGroupName":"x"})"),
              groupError(500, 160, 3, "Error: Getting value."));
    sim().clearFaults();
    // With the program stopped, the body delete fails at its list read and the delete of all at
    // its one call, both with code 30.
    sim().stopProgram(IGMP_PROG);
    EXPECT_EQ(request("DELETE", kGroups, body), groupError(500, 30, 0, "RPC call not successful"));
    EXPECT_EQ(request("DELETE", kGroups), groupError(500, 30, 0, "RPC call not successful"));
    sim().startProgram(IGMP_PROG);
    // After the restart the seed is intact, so none of the refused writes reached the daemon.
    EXPECT_EQ(held(), kSeeded);
}

TEST_F(IgmpTest, GroupDebugVerbsAndTraces) {
    // The line an object body writes whatever the switch.
    EXPECT_EQ(request("DELETE", kGroups, group(200, "232.1.1.1", "radio")), kDone);
    // The object body writes one parseJson line even with debugging off, but no elem trace.
    EXPECT_EQ(stack->syslog.waitFor("parseJson:").size(), 1u);
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    // The debug answers for GET carry the table's name, while those for the other methods carry
    // "Multicast ACL Group", as the expected replies show.
    EXPECT_EQ(get(kGroups + "/debugGet"), error(500, 10, 0, "msanMulticastGroupTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(request("PATCH", kGroups + "/debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("DELETE", kGroups + "/debugEnable"),
              error(500, 10, 0, "Multicast ACL Group: Invalid HTTP request; Debug enable"));
    // The DELETE at the top removed radio, and the debug verbs changed no group.
    EXPECT_EQ(held(), (std::vector<std::string>{"100/232.1.1.1/news", "100/232.1.1.2/sport"}));
    const auto set = stack->syslog.waitFor("msanMulticastGroupDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get(kGroups + "/debugGet"), error(500, 10, 0, "msanMulticastGroupTable: Invalid HTTP request; Debug enabled"));

    stack->syslog.clear();
    get(kGroup + "=100,232.1.1.2/x");
    // Each part of the key becomes its own element: elem2 is the VLAN, elem3 the address and elem4
    // the leaf.
    const auto traced = stack->syslog.waitFor("elem1='msanMulticastGroupEntry', elem2='100', elem3='232.1.1.2', elem4='x'");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].level, LOG_ERR);
    // rfind from position 0 checks that the trace starts with the prefix.
    EXPECT_EQ(traced[0].text.rfind("HALDIX: msanMulticastGroupTable_:", 0), 0u) << traced[0].text;
    EXPECT_EQ(request("DELETE", kGroup + "=100,232.1.1.2"), kDone);
    EXPECT_EQ(stack->syslog.waitFor("delete groupVlan: 100, groupIp: " + std::to_string(static_cast<int>(address("232.1.1.2")))).size(),
              1u);
    // Deleting every group logs one delete_all line.
    EXPECT_EQ(request("DELETE", kGroups), kDone);
    EXPECT_EQ(stack->syslog.waitFor("delete_all").size(), 1u);

    // After debugDisable, a full read of the table writes no elem line.
    EXPECT_EQ(request("GET", kGroups + "/debugDisable"), error(500, 10, 0, "Multicast ACL Group: Invalid HTTP request; Debug disable"));
    stack->syslog.clear();
    get(kGroups);
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

}  // namespace
