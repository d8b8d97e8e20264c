// The multicast profile tables of VELMARON-MSAN-MIB end to end, against the stand-in multicast
// profile and network daemons: what each request answers, which daemon calls it made with
// what, and what the multicast profile daemon holds afterwards.
#include <syslog.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "mcastprofile.h"
#include "network.h"
#include "progs/mcastprofile_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::McastProfile;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kProfiles = kMib + "msanMulticastProfileTable";
const std::string kProfile = kProfiles + "/msanMulticastProfileEntry";
const std::string kGroups = kMib + "msanMulticastProfileStaticGroupTable";
const std::string kGroup = kGroups + "/msanMulticastProfileStaticGroupEntry";
const std::string kNoProfile = "No such multicast profile";

unsigned address(const std::string& dotted) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    return a << 24 | b << 16 | c << 8 | d;
}
std::string dotted(unsigned a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

// Expected reply for the profile table. Each string is one entry's JSON, and an empty vector
// stands for an empty table.
Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastProfileTable", "msanMulticastProfileEntry", entries);
}
Reply groups(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastProfileStaticGroupTable",
                         "msanMulticastProfileStaticGroupEntry", entries);
}
// JSON text of one static group entry, with both keys as strings. Nothing is escaped, so name and
// address must be plain text.
std::string group(const std::string& name, const std::string& address) {
    return R"({"msanMulticastProfileName":")" + name + R"(","msanMulticastProfileStaticGroupIpAddr":")" + address +
           "\"}";
}
// The value goes in raw, so callers quote strings themselves: leaf("m", "0") gives {"m":0}, while
// leaf("m", "\"1\"") gives {"m":"1"}.
std::string leaf(const std::string& name, const std::string& value) { return "{\"" + name + "\":" + value + "}"; }
// Each is called as profileError(HTTP status, then the further numbers and text the refusal must
// carry). The label is the entity the reply names, so profile and static-group refusals are told
// apart.
const e2e::Refusal profileError{"Multicast profile"};
const e2e::Refusal groupError{"Multicast profile static group"};

// A profile with the given name, host-order group addresses and applied flag. Every other field
// keeps McastProfile's defaults, which is how "spare" and the expected kRadio values come about.
McastProfile seeded(const std::string& name, std::vector<unsigned> groups = {}, bool applied = false) {
    McastProfile p;
    p.name = name;
    p.groups = groups;
    p.applied = applied;
    return p;
}

// The daemons of every test: "iptv" (mode 2, fast leave 5, proxy on with the all-ones address,
// version 2, filtering 2, limit 64, two groups), "radio" (applied on an interface, one group),
// "spare" (the daemon's defaults, no group).
class McastProfileTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Every test starts from the same three profiles. The daemon state is reset and written only
    // while the sim lock is held, and the lock's scope ends before faults are cleared and the
    // session logs in.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            // Groups are stored in the order given here. The static-group walks below return them
            // in that order.
            McastProfile iptv = seeded("iptv", {address("232.1.1.1"), address("232.1.1.2")});
            iptv.multicastMode = 2;
            iptv.fastLeave = 5;
            iptv.igmpProxy = 1;
            iptv.proxyIpAddress = 0xFFFFFFFFu;
            iptv.groupLimit = 64;
            // The order iptv, radio, spare is also name order, which the walks and heldGroups()
            // lines rely on.
            daemon().profiles = std::vector<McastProfile>{
                iptv, seeded("radio", {address("239.1.1.1")}, true), seeded("spare")};
        }
        sim().clearFaults();
        logIn(kProfile + "=spare");
        // Whatever login and setup logged is dropped, so the syslog checks only see what a test's
        // own requests produce.
        stack->syslog.clear();
    }
    // Reply hooks installed with onReply would otherwise carry into the next test.
    void TearDown() override { sim().clearFaults(); }

    // Typed view of the simulator's profile state. Every direct read or write in this file happens
    // under sim().lock().
    static nodesim::McastProfiles& daemon() { return sim().state<nodesim::McastProfiles>(); }

    // The multicast profile daemon's calls (and the network daemon's procedure 6), in order.
    static Calls calls() {
        // Setters whose argument decodes as the mvr argument struct, a name and an int, are
        // printed as "label name value", e.g. "mode spare 2".
        static const std::pair<unsigned long, const char*> kIntSetters[] = {
            {RPC_SET_MCAST_PROFILE_IGMPSUPPRESION, "suppression"},
            {RPC_SET_MCAST_PROFILE_IGMPSFASTLEAVE, "fastleave"},
            {RPC_SET_MCAST_PROFILE_IGMPPROXY, "proxy"},
            {RPC_SET_MCAST_PROFILE_MULTICASTGROUPLIMIT, "limit"},
            {RPC_SET_MCAST_PROFILE_MVR, "mvr"},
            {RPC_SET_MCAST_PROFILE_MULTICAST_MODE, "mode"},
            {RPC_SET_MCAST_PROFILE_IGMPPROXY_PROTOCOL_VERSION, "version"},
        };
        static const std::pair<unsigned long, const char*> kAddressCalls[] = {
            {RPC_SET_MCAST_PROFILE_MULTICASTSTATICGROUPIP, "group-"},
            {RPC_SET_MCAST_PROFILE_IGMPPROXY_IPADDR, "proxyaddr"},
            {RPC_SET_MCAST_PROFILE_MULTICAST_STATIC_GROUP_IP, "group+"},
            {RPC_GET_NEXT_MCAST_PROFILE_STATIC_GROUP, "groups"},
        };
        // Calls are taken in recorded order, so each expected Calls list checks both which calls
        // were made and their sequence.
        Calls out;
        for (const auto& c : sim().calls()) {
            // Of the network program, only the network-info procedure is recorded; any other
            // network call is dropped silently.
            if (c.program == NETWORK_PROG && c.procedure == RPC_NETWORK_GET_NETWORK_INFO) out.push_back("network");
            if (c.program != MCASTPROFILE_PROG) continue;
            const auto n = c.procedure;
            // Decodes the argument as one XDR string. It is only used for the procedures below
            // whose whole argument is a profile name.
            auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
            // Left empty when nothing matches, so an unexpected procedure still shows as
            // "procedure N" and breaks the comparison rather than vanishing.
            std::string line;
            if (n == RPC_CREATE_MCAST_PROFILE) line = "create " + name();
            else if (n == RPC_DELETE_MCAST_PROFILE) line = "delete " + name();
            else if (n == RPC_GET_MCAST_PROFILE) line = "get " + name();
            else if (n == RPC_GET_NEXT_MCAST_PROFILE) line = "next '" + name() + "'";
            else if (n == RPC_MCAST_PROFILE_IS_APPLIED_ON_INTF) line = "applied " + name();
            else if (n == RPC_SET_MCAST_PROFILE_MULTICAST_STATIC_GROUP_IP_DEL_ALL) line = "group-all " + name();
            else if (n == RPC_SET_MCAST_PROFILE_IGMPFILTERING) {
                // Filtering carries two strings, the profile name and a keyword such as
                // "allow-reports", so it gets its own decode.
                auto a = c.decode<rpc_set_mcast_profile_igmpfiltering_1_argument>(
                    (xdrproc_t)xdr_rpc_set_mcast_profile_igmpfiltering_1_argument);
                line = "filtering " + std::string(a->arg1) + " " + a->arg2;
            }
            // These loops run after the if-chain, so a table match replaces whatever line the
            // chain set.
            for (const auto& s : kIntSetters)
                if (s.first == n) {
                    auto a = c.decode<rpc_set_mcast_profile_mvr_1_argument>(
                        (xdrproc_t)xdr_rpc_set_mcast_profile_mvr_1_argument);
                    line = std::string(s.second) + " " + a->arg1 + " " + std::to_string(a->arg2);
                }
            for (const auto& s : kAddressCalls)
                if (s.first == n) {
                    auto a = c.decode<rpc_set_mcast_profile_igmpproxy_ipaddr_1_argument>(
                        (xdrproc_t)xdr_rpc_set_mcast_profile_igmpproxy_ipaddr_1_argument);
                    line = std::string(s.second) + " " + a->arg1 + " " + dotted(a->arg2);
                }
            out.push_back(line.empty() ? "procedure " + std::to_string(n) : line);
        }
        return out;
    }

    // Copy of one held profile, taken under the lock. A missing name yields a default McastProfile
    // rather than a null, so field checks simply compare against defaults.
    static McastProfile held(const std::string& name) {
        auto lock = sim().lock();
        const McastProfile* p = daemon().profiles.find({name});
        // Copying out means later checks never read daemon state without the lock.
        return p != nullptr ? *p : McastProfile{};
    }
    // One "name: a.b.c.d ..." line per profile in the daemon's stored order; a profile without
    // groups gives just "name:".
    static std::vector<std::string> heldGroups() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const McastProfile& p : daemon().profiles) {
            std::string line = p.name + ":";
            for (unsigned g : p.groups) line += " " + dotted(g);
            out.push_back(line);
        }
        return out;
    }
};

// Expected iptv entry. Stored mode 2 reads as snooping 1, stored fast leave 5 reads as 1, the
// all-ones proxy reads as the management address, and usage 2 goes with a profile not applied on
// an interface.
const std::string kIptv =
    R"({"msanMulticastProfileName":"iptv","msanMulticastProfileIgmpSnooping":1,)"
    R"("msanMulticastProfileIgmpSnoopingFastLeave":1,"msanMulticastProfileIgmpSnoopingSuppression":0,)"
    R"("msanMulticastProfileIgmpProxy":1,"msanMulticastProfileIgmpProxyIpAddress":"192.168.10.20",)"
    R"("msanMulticastProfileIgmpFiltering":0,"msanMulticastProfileMulticastGroupLimit":64,)"
    R"("msanMulticastProfileMvr":0,"msanMulticastProfileIgmpProxyProtocolVersion":3,"msanMulticastProfileUsage":2})";
// Expected radio entry: everything at the daemon's defaults except the name, with usage 1 because
// radio is seeded as applied.
const std::string kRadio =
    R"({"msanMulticastProfileName":"radio","msanMulticastProfileIgmpSnooping":0,)"
    R"("msanMulticastProfileIgmpSnoopingFastLeave":0,"msanMulticastProfileIgmpSnoopingSuppression":0,)"
    R"("msanMulticastProfileIgmpProxy":0,"msanMulticastProfileIgmpProxyIpAddress":"0.0.0.0",)"
    R"("msanMulticastProfileIgmpFiltering":0,"msanMulticastProfileMulticastGroupLimit":0,)"
    R"("msanMulticastProfileMvr":0,"msanMulticastProfileIgmpProxyProtocolVersion":3,"msanMulticastProfileUsage":1})";

// ---- profiles -------------------------------------------------------------------------------

TEST_F(McastProfileTest, ProfilesAreWalkedInNameOrderAndTheAllOnesProxyIsTheManagementAddress) {
    // kRadio is reused as spare's entry. The first "radio" (5 characters) is the name value, and
    // "Usage\":1" (8 characters) becomes usage 2, since spare is not applied.
    std::string spare = kRadio;
    spare.replace(spare.find("radio"), 5, "spare");
    spare.replace(spare.find("Usage\":1"), 8, "Usage\":2");
    // A table walk starts at next '' and asks get and applied for each name, then next with that
    // name; the final next 'spare' ends the walk. The network call follows only iptv, the one
    // profile with the all-ones proxy.
    EXPECT_EQ(get(kProfiles), profiles({kIptv, kRadio, spare}));
    // The network daemon is asked only for the all-ones address.
    EXPECT_EQ(calls(), (Calls{"next ''", "get iptv", "applied iptv", "network", "next 'iptv'", "get radio",
                              "applied radio", "next 'radio'", "get spare", "applied spare", "next 'spare'"}));

    // Suffixes to the entry path and their replies. An unknown leaf reads as {}, a missing key
    // with a query reads as an empty table rather than 404, and a depth query on the entry path is
    // refused.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        {"=iptv", profiles({kIptv})},
        {"=iptv/msanMulticastProfileMvr", profiles({leaf("msanMulticastProfileMvr", "0")})},
        {"=iptv/msanMulticastProfileIgmpSnoopingFastLeave", profiles({leaf("msanMulticastProfileIgmpSnoopingFastLeave", "1")})},
        {"=iptv/colour", profiles({"{}"})},
        {"=radio?fields=msanMulticastProfileUsage;msanMulticastProfileName",
         profiles({R"({"msanMulticastProfileUsage":1,"msanMulticastProfileName":"radio"})"})},
        {"=nosuch?fields", profiles({})},
        {"?depth=1", profileError(500, 13, 0, "Invalid HTTP URL query filter; ")},
        {"=nosuch", profileError(404, 40, 2, "No such profile name; " + kNoProfile)},
    };
    // Each case's suffix is streamed with a failure, so a broken case can be told from the others.
    for (const auto& c : cases) EXPECT_EQ(get(kProfile + c.rest), c.reply) << c.rest;
    EXPECT_EQ(get(kProfiles + "/debugEnable"), error(400, 14, 0, "msanMulticastProfileTable: URL has invalid file path; "));
    // Calls are cleared so only the single-leaf read's calls are compared.
    sim().clearCalls();
    EXPECT_EQ(get(kProfile + "=iptv/msanMulticastProfileMvr"), profiles({leaf("msanMulticastProfileMvr", "0")}));
    // A leaf that is not the proxy address needs no network call.
    EXPECT_EQ(calls(), (Calls{"get iptv", "applied iptv"}));

    // A refused usage query is a failed read, not "not applied".
    sim().onReply<rpcMcastProfileAppliedResult>(MCASTPROFILE_PROG, RPC_MCAST_PROFILE_IS_APPLIED_ON_INTF,
                                                [](rpcMcastProfileAppliedResult& r) {
                                                    // The applied query now fails. The message array is
                                                    // filled with 'q' and no terminator, and the
                                                    // expected reply carries exactly 64 of them.
                                                    r.result.status = MCASTPROFILE_ERROR;
                                                    std::memset(r.result.message, 'q', sizeof r.result.message);
                                                });
    // spare exists, yet the failed usage query makes the whole read a 404 refusal rather than
    // reporting spare as not applied.
    EXPECT_EQ(get(kProfile + "=spare"), profileError(404, 40, 1, "No such profile name; " + std::string(64, 'q')));
    sim().clearFaults();
    // The management address unreadable: the read fails.
    sim().stopProgram(NETWORK_PROG);
    // With the network program stopped, the full iptv entry fails because its proxy address cannot
    // be shown, while the next line's MVR leaf still succeeds since it never needs that address.
    EXPECT_EQ(get(kProfile + "=iptv"), profileError(500, 30, 0, "RPC call not successful; "));
    EXPECT_EQ(get(kProfile + "=iptv/msanMulticastProfileMvr"), profiles({leaf("msanMulticastProfileMvr", "0")}));
    sim().startProgram(NETWORK_PROG);

    {
        // Emptying the daemon under the lock shows how an empty table reads.
        auto lock = sim().lock();
        daemon().profiles.clear();
    }
    EXPECT_EQ(get(kProfiles), profiles({}));
    // With no profiles the depth query answers an empty table, whereas the same query failed
    // earlier while profiles existed.
    EXPECT_EQ(get(kProfile + "?depth=1"), profiles({}));
}

// Mapped leaves: each PATCH makes get and applied, then one setter carrying the daemon's value
// (snooping 1 becomes mode 2, proxy version 1 becomes -1), and the following GET shows the
// original JSON value, so each mapping must read back as it was written.
TEST_F(McastProfileTest, MappedLeavesTranslateBothWaysAndRefuseValuesWithoutAForm) {
    const struct {
        const char* member;
        int json;
        std::string sent;  // the call the PATCH makes
    } cases[] = {
        {"msanMulticastProfileIgmpSnooping", 0, "mode spare 0"},
        {"msanMulticastProfileIgmpSnooping", 1, "mode spare 2"},
        {"msanMulticastProfileIgmpSnooping", 2, "mode spare 3"},
        {"msanMulticastProfileIgmpSnooping", 3, "mode spare 1"},
        {"msanMulticastProfileIgmpFiltering", 0, "filtering spare allow-all"},
        {"msanMulticastProfileIgmpFiltering", 1, "filtering spare allow-reports"},
        {"msanMulticastProfileIgmpFiltering", 2, "filtering spare allow-queries"},
        {"msanMulticastProfileIgmpFiltering", 3, "filtering spare none"},
        {"msanMulticastProfileIgmpProxyProtocolVersion", 1, "version spare -1"},
        {"msanMulticastProfileIgmpProxyProtocolVersion", 2, "version spare 1"},
        {"msanMulticastProfileIgmpProxyProtocolVersion", 3, "version spare 2"},
    };
    for (const auto& c : cases) {
        const std::string value = std::to_string(c.json);
        sim().clearCalls();
        // Every PATCH targets spare, which is not applied, so the refusal for applied profiles
        // never interferes.
        EXPECT_EQ(request("PATCH", kProfile + "=spare", leaf(c.member, value)), kDone) << c.member << value;
        EXPECT_EQ(calls(), (Calls{"get spare", "applied spare", c.sent})) << c.member << value;
        EXPECT_EQ(get(kProfile + "=spare/" + c.member), profiles({leaf(c.member, value)})) << c.member << value;
    }

    // Out-of-range values and wrong JSON types. Each is refused after get and applied but before
    // any setter, with the leaf's label in the message.
    const struct {
        const char* member;
        const char* value;
        Reply reply;
    } refused[] = {
        {"msanMulticastProfileIgmpSnooping", "4", profileError(500, 21, 0, "JSON - parsing error 'IGMP Snooping'; ")},
        {"msanMulticastProfileIgmpSnooping", "-1", profileError(500, 21, 0, "JSON - parsing error 'IGMP Snooping'; ")},
        {"msanMulticastProfileIgmpFiltering", "4", profileError(500, 21, 0, "JSON - parsing error 'IGMP Filtering'; ")},
        {"msanMulticastProfileIgmpProxyProtocolVersion", "0",
         profileError(500, 21, 0, "JSON - parsing error 'IGMP Proxy Protocol Version'; ")},
        {"msanMulticastProfileIgmpSnooping", "\"1\"",
         profileError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'IGMP Snooping'; ")},
        {"msanMulticastProfileMvr", "true",
         profileError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'MVR'; ")},
        {"msanMulticastProfileName", "7",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Profile Name'; ")},
        {"msanMulticastProfileIgmpProxyIpAddress", "\"10.0.0.256\"",
         profileError(500, 21, 0, "JSON - parsing error 'IGMP Proxy IP Address'; ")},
        {"msanMulticastProfileIgmpProxyIpAddress", "\"10.0.0\"",
         profileError(500, 21, 0, "JSON - parsing error 'IGMP Proxy IP Address'; ")},
        {"msanMulticastProfileIgmpProxyIpAddress", "1",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'IGMP Proxy IP Address'; ")},
    };
    // Only get and applied appear, showing the body is rejected as a whole before the first
    // setter.
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=spare", leaf(c.member, c.value)), c.reply) << c.member << c.value;
        EXPECT_EQ(calls(), (Calls{"get spare", "applied spare"})) << c.member << c.value;
    }
    // A POST with an unmapped value is refused like a PATCH.
    EXPECT_EQ(request("POST", kProfile + "=fresh", leaf("msanMulticastProfileIgmpFiltering", "9")),
              profileError(500, 21, 0, "JSON - parsing error 'IGMP Filtering'; "));

    // Stored values without a JSON form.
    const struct {
        // Pointer to the int member to corrupt, so one loop covers all three mapped fields.
        int McastProfile::*field;
        int value;
        std::string label;
    } stored[] = {
        {&McastProfile::multicastMode, 4, "IGMP Snooping"},
        {&McastProfile::filtering, -1, "IGMP Filtering"},
        {&McastProfile::proxyProtocolVersion, 0, "IGMP Proxy Protocol Version"},
    };
    // Each pass replaces the daemon's profiles with a single "odd" profile, so a bad value from
    // the previous pass cannot leak in.
    for (const auto& s : stored) {
        {
            auto lock = sim().lock();
            daemon().profiles = std::vector<McastProfile>{seeded("odd")};
            // ->* applies the member pointer to the found profile, storing a value that has no
            // JSON form.
            daemon().profiles.find({"odd"})->*s.field = s.value;
        }
        // The whole entry and the table walk both fail on the unconvertible field, while the MVR
        // leaf still reads because only the requested leaf is converted.
        EXPECT_EQ(get(kProfile + "=odd"), profileError(500, 20, 0, "JSON - creating error '" + s.label + "'; "))
            << s.label;
        EXPECT_EQ(get(kProfiles), profileError(500, 20, 0, "JSON - creating error '" + s.label + "'; ")) << s.label;
        EXPECT_EQ(get(kProfile + "=odd/msanMulticastProfileMvr"), profiles({leaf("msanMulticastProfileMvr", "0")}));
    }
}

TEST_F(McastProfileTest, ProxyAddressesAreStrictDottedQuads) {
    const struct {
        std::string value;
        std::string sent;
        std::string shown;
    } cases[] = {
        {"10.1.2.3", "10.1.2.3", "10.1.2.3"},
        {"", "0.0.0.0", "0.0.0.0"},
        // All ones is stored as such and shown as the management address.
        {"255.255.255.255", "255.255.255.255", "192.168.10.20"},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=spare",
                          R"({"msanMulticastProfileIgmpProxyIpAddress":")" + c.value + "\"}"),
                  kDone)
            << c.value;
        EXPECT_EQ(calls(), (Calls{"get spare", "applied spare", "proxyaddr spare " + c.sent})) << c.value;
        // Checks the value the daemon actually holds, not just the call that was made.
        EXPECT_EQ(held("spare").proxyIpAddress, address(c.sent)) << c.value;
        EXPECT_EQ(get(kProfile + "=spare/msanMulticastProfileIgmpProxyIpAddress"),
                  profiles({leaf("msanMulticastProfileIgmpProxyIpAddress", "\"" + c.shown + "\"")}))
            << c.value;
    }
}

// POST creates the profile first, then sends setters in a fixed order (mode, fast leave, MVR,
// version) whatever the body's order. A body name must match the key, and an applied profile
// refuses any PATCH before its body is parsed, even "{not json".
TEST_F(McastProfileTest, PostCreatesThenSetsAndPatchRefusesAnAppliedProfile) {
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kProfile + "=news", "", kDone, {"create news"}},
        // In the table's order, whatever the body's; the usage is never sent.
        {"POST", kProfile + "=news2",
         R"({"msanMulticastProfileIgmpProxyProtocolVersion":1,"msanMulticastProfileMvr":3,)"
         R"("msanMulticastProfileIgmpSnoopingFastLeave":1,"msanMulticastProfileUsage":1,)"
         R"("msanMulticastProfileName":"news2","msanMulticastProfileIgmpSnooping":2})",
         kDone,
         {"create news2", "mode news2 3", "fastleave news2 1", "mvr news2 3", "version news2 -1"}},
        {"POST", kProfile + "=iptv", R"({"msanMulticastProfileMvr":1})",
         profileError(409, 42, 1, "Cannot create profile; profile already exists"), {"create iptv"}},
        {"POST", kProfile + "=news3", R"({"msanMulticastProfileName":"other"})",
         profileError(409, 43, 0, "Different profile name; "), {}},
        {"POST", kProfiles, "{}", profileError(404, 40, 0, "No such profile name; "), {}},
        {"POST", kProfile + "=" + std::string(33, 'n'), "",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanMulticastProfileName'; "), {}},
        {"PATCH", kProfile + "=iptv", R"({"msanMulticastProfileUsage":2})", kDone, {"get iptv", "applied iptv"}},
        {"PATCH", kProfile + "=iptv", R"({"msanMulticastProfileName":"radio","msanMulticastProfileMvr":1})",
         profileError(409, 43, 0, "Different profile name; "), {"get iptv", "applied iptv"}},
        {"PATCH", kProfile + "=radio", R"({"msanMulticastProfileMvr":1})",
         profileError(409, 54, 0, "Profile is attached to Service Profile.; "), {"get radio", "applied radio"}},
        {"PATCH", kProfile + "=radio", "{not json",
         profileError(409, 54, 0, "Profile is attached to Service Profile.; "), {"get radio", "applied radio"}},
        {"PATCH", kProfile + "=nosuch", "{}", profileError(404, 40, 2, "No such profile name; " + kNoProfile),
         {"get nosuch"}},
        {"PATCH", kProfile + "=spare", "[]", profileError(500, 21, 0, "JSON - parsing error; "),
         {"get spare", "applied spare"}},
    };
    // Calls are cleared per case, so each case's list holds only its own daemon calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // news2 holds the mapped values: snooping 2 became mode 3 and version 1 became -1.
    const McastProfile news2 = held("news2");
    EXPECT_EQ(news2.multicastMode, 3);
    EXPECT_EQ(news2.mvr, 3);
    EXPECT_EQ(news2.proxyProtocolVersion, -1);
    // The PATCH of iptv naming radio was refused before any setter, so iptv's MVR is unchanged.
    EXPECT_EQ(held("iptv").mvr, 0);

    // A setter refused mid-sequence: the ones before it stay, none after it is sent.
    sim().onReply<rpcMcastProfileResult>(MCASTPROFILE_PROG, RPC_SET_MCAST_PROFILE_IGMPPROXY,
                                         [](rpcMcastProfileResult& r) {
                                             // Only the proxy setter fails, with its message
                                             // filled with 'p'; the reply carries 64 of them.
                                             r.status = MCASTPROFILE_ERROR;
                                             std::memset(r.message, 'p', sizeof r.message);
                                         });
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kProfile + "=spare",
                      R"({"msanMulticastProfileIgmpProxy":1,"msanMulticastProfileIgmpSnoopingFastLeave":1,)"
                      R"("msanMulticastProfileIgmpSnoopingSuppression":1,"msanMulticastProfileMvr":1})"),
              profileError(400, 46, 1, "Error setting value 'IGMP Proxy'; " + std::string(64, 'p')));
    // Setters go in table order (fast leave, suppression, proxy, MVR), so the failing proxy call
    // stops before MVR.
    EXPECT_EQ(calls(), (Calls{"get spare", "applied spare", "fastleave spare 1", "suppression spare 1", "proxy spare 1"}));
    // The two setters sent before the failure stay applied, while MVR keeps its default.
    EXPECT_EQ(held("spare").fastLeave, 1);
    EXPECT_EQ(held("spare").suppression, 1);
    EXPECT_EQ(held("spare").mvr, 0);
}

// DELETE takes either the URL key or an array of names in the body. Items without a name are
// skipped, deletions stop at the first daemon refusal, and a malformed array is refused before any
// delete.
TEST_F(McastProfileTest, DeleteTakesTheKeyOrTheProfilesTheBodyNames) {
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body may only repeat the key.
        {kProfile + "=spare", R"({"msanMulticastProfileName":"iptv"})",
         profileError(409, 43, 0, "Different profile name; "), {}},
        {kProfile + "=spare", R"({"msanMulticastProfileName":"spare"})", kDone, {"delete spare"}},
        {kProfiles, R"([{"msanMulticastProfileName":"nosuch"},{},{"msanMulticastProfileName":"radio"}])",
         profileError(400, 44, 2, "Cannot delete profile; " + kNoProfile), {"delete nosuch"}},
        {kProfiles, "", profileError(500, 16, 0, "HTTP: No data; "), {}},
        {kProfiles, R"({"other":1})", profileError(500, 20, 0, "JSON - creating error; "), {}},
        {kProfiles, R"([{"msanMulticastProfileName":"radio"},"iptv"])",
         profileError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileEntry'; "), {}},
        {kProfiles, R"([{"msanMulticastProfileName":"iptv"},{},{"msanMulticastProfileName":"radio"}])", kDone,
         {"delete iptv", "delete radio"}},
    };
    // Cases depend on each other: spare goes first, the nosuch failure leaves radio in place, and
    // the last case removes iptv and radio.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // An empty vector shows that all three profiles are gone.
    EXPECT_EQ(heldGroups(), std::vector<std::string>{});
}

// ---- static groups ----------------------------------------------------------------------------

TEST_F(McastProfileTest, StaticGroupsAreWalkedAcrossProfiles) {
    // Expected entry texts for the three seeded groups, built with group().
    const std::string a1 = group("iptv", "232.1.1.1"), a2 = group("iptv", "232.1.1.2"), r1 = group("radio", "239.1.1.1");
    const Calls whole{"next ''",     "groups iptv 0.0.0.0",  "groups iptv 232.1.1.1", "groups iptv 232.1.1.2",
                      "next 'iptv'", "groups radio 0.0.0.0", "groups radio 239.1.1.1", "next 'radio'",
                      "groups spare 0.0.0.0", "next 'spare'"};
    const struct {
        std::string rest;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"", groups({a1, a2, r1}), whole},
        {"/msanMulticastProfileStaticGroupEntry=iptv", groups({a1, a2}),
         {"groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2"}},
        {"/msanMulticastProfileStaticGroupEntry=iptv,0.0.0.0", groups({a1, a2}),
         {"groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2"}},
        {"/msanMulticastProfileStaticGroupEntry=iptv,232.1.1.2", groups({a2}),
         {"groups iptv 0.0.0.0", "groups iptv 232.1.1.1"}},
        {"/msanMulticastProfileStaticGroupEntry=iptv,232.1.1.2/msanMulticastProfileStaticGroupIpAddr",
         groups({R"({"msanMulticastProfileStaticGroupIpAddr":"232.1.1.2"})"}),
         {"groups iptv 0.0.0.0", "groups iptv 232.1.1.1"}},
        {"/msanMulticastProfileStaticGroupEntry=iptv,232.1.1.9", groupError(404, 41, 0, "Missing profile name; "),
         {"groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2"}},
        {"/msanMulticastProfileStaticGroupEntry=spare", groups({}), {"groups spare 0.0.0.0"}},
        {"/msanMulticastProfileStaticGroupEntry=nosuch", groups({}), {"groups nosuch 0.0.0.0"}},
        // A query walks every profile and the groups of the key's.
        {"/msanMulticastProfileStaticGroupEntry=iptv,232.1.1.2?fields=msanMulticastProfileStaticGroupIpAddr",
         groups({R"({"msanMulticastProfileStaticGroupIpAddr":"232.1.1.2"})"}),
         {"next ''", "groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2", "next 'iptv'",
          "next 'radio'", "next 'spare'"}},
        {"/msanMulticastProfileStaticGroupEntry=radio?fields=msanMulticastProfileName",
         groups({R"({"msanMulticastProfileName":"radio"})"}),
         {"next ''", "next 'iptv'", "groups radio 0.0.0.0", "groups radio 239.1.1.1", "next 'radio'", "next 'spare'"}},
        {"/msanMulticastProfileStaticGroupEntry=spare?depth=1", groups({}),
         {"next ''", "next 'iptv'", "next 'radio'", "groups spare 0.0.0.0", "next 'spare'"}},
        {"?depth=1", groupError(500, 13, 0, "Invalid HTTP URL query filter; "), whole},
        {"/msanMulticastProfileStaticGroupEntry=iptv,232.1.1.256",
         error(500, 17, 0, "msanMulticastProfileStaticGroupTable: Invalid HTTP URL parameter; "), {}},
        {"/msanMulticastProfileEntry", error(400, 14, 0, "msanMulticastProfileStaticGroupTable: URL has invalid file path; "),
         {}},
    };
    // Calls are compared per case, so the number of walk steps matters as well as the reply.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(kGroups + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), c.calls) << c.rest;
    }
    // A group walk of 5000 groups without the address: not found.
    {
        // spare gets groups with addresses 1 through 5001.
        auto lock = sim().lock();
        auto& big = daemon().profiles.find({"spare"})->groups;
        for (unsigned k = 1; k <= 5001; ++k) big.push_back(k);
    }
    EXPECT_EQ(get(kGroup + "=spare,0.0.19.137"), groupError(404, 41, 0, "Missing profile name; "));
    EXPECT_EQ(get(kGroup + "=spare,0.0.19.136"), groups({group("spare", "0.0.19.136")}));
}

TEST_F(McastProfileTest, StaticGroupPostsAreCheckedWholeBeforeTheFirstAdd) {
    // Wraps entries in the list body form {"msanMulticastProfileStaticGroupEntry":[...]}, joining
    // items with commas; an empty vector gives an empty array.
    auto list = [](const std::vector<std::string>& items) {
        std::string body = R"({"msanMulticastProfileStaticGroupEntry":[)";
        for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
        return body + "]}";
    };
    // spare's new group, used both as a flat body and inside list bodies.
    const std::string fresh = group("spare", "232.5.5.5");
    // Each POST item costs a get and a full group walk for the duplicate check, and the adds come
    // only after every item passed. A body without an address, a bad address or a bad shape is
    // refused with no call at all.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kGroup + "=spare,232.9.9.9", "", kDone, {"get spare", "groups spare 0.0.0.0", "group+ spare 232.9.9.9"}},
        {kGroups, group("radio", "239.2.2.2"), kDone,
         {"get radio", "groups radio 0.0.0.0", "groups radio 239.1.1.1", "group+ radio 239.2.2.2"}},
        {kGroups, list({fresh}), kDone,
         {"get spare", "groups spare 0.0.0.0", "groups spare 232.9.9.9", "group+ spare 232.5.5.5"}},
        // The key gives what the item leaves out; an item naming another entry is refused.
        {kGroup + "=spare", R"({"msanMulticastProfileStaticGroupIpAddr":"232.5.5.6"})", kDone,
         {"get spare", "groups spare 0.0.0.0", "groups spare 232.5.5.5", "groups spare 232.9.9.9",
          "group+ spare 232.5.5.6"}},
        {kGroup + "=spare", group("radio", "232.5.5.7"),
         groupError(409, 43, 0, "Different profile name 'msanMulticastProfileName'; "), {}},
        {kGroup + "=spare", list({}), kDone, {}},
        // Refused on a later entry: nothing is added.
        {kGroups, list({group("radio", "232.6.6.6"), group("nosuch", "232.5.5.8")}),
         groupError(404, 41, 2, "Missing profile name; " + kNoProfile),
         {"get radio", "groups radio 0.0.0.0", "groups radio 239.1.1.1", "groups radio 239.2.2.2", "get nosuch"}},
        {kGroups, list({group("iptv", "232.7.7.7"), group("iptv", "232.1.1.2")}),
         groupError(409, 121, 0, "Multicast group already exists; "),
         {"get iptv", "groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2", "get iptv",
          "groups iptv 0.0.0.0", "groups iptv 232.1.1.1"}},
        {kGroups, list({group("iptv", "232.7.7.7"), R"({"msanMulticastProfileName":"iptv"})"}),
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastProfileStaticGroupIpAddr'; "), {}},
        {kGroups, list({group("iptv", "232.7.7.7"), group("iptv", "232.7.7.256")}),
         groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupIpAddr'; "), {}},
        {kGroups, R"({"msanMulticastProfileStaticGroupEntry":)" + fresh + "}",
         groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupEntry'; "), {}},
        {kGroups, list({fresh, "[]"}),
         groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupEntry'; "), {}},
        {kGroups, R"({"msanMulticastProfileName":5,"msanMulticastProfileStaticGroupIpAddr":"232.5.5.5"})",
         groupError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanMulticastProfileName'; "),
         {}},
        {kGroup + "=spare", "", groupError(400, 14, 0, "URL has invalid file path; "), {}},
        // Two equal new entries pass the checks; the daemon refuses the second.
        {kGroups, list({group("iptv", "232.8.8.8"), group("iptv", "232.8.8.8")}),
         groupError(409, 42, 1, "Cannot create profile; static group already exists"),
         {"get iptv", "groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2", "get iptv",
          "groups iptv 0.0.0.0", "groups iptv 232.1.1.1", "groups iptv 232.1.1.2", "group+ iptv 232.8.8.8",
          "group+ iptv 232.8.8.8"}},
    };
    // Cases run in order and build on one another: groups added earlier lengthen the walks of
    // later cases.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    EXPECT_EQ(heldGroups(), (std::vector<std::string>{"iptv: 232.1.1.1 232.1.1.2 232.8.8.8",
                                                      "radio: 239.1.1.1 239.2.2.2",
                                                      "spare: 232.5.5.5 232.5.5.6 232.9.9.9"}));
    // An object body is logged whatever the switch.
    EXPECT_FALSE(stack->syslog.waitFor("parseJson:").empty());
}

TEST_F(McastProfileTest, StaticGroupDeleteRemovesOneGroupOrAllOfAProfile) {
    // The refusal shared by the cases whose body names no group the DELETE accepts.
    const Reply bodyRefused = groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupEntry'; ");
    // A URL naming one group deletes it with "group-", while a zero address or no address sends
    // "group-all". A non-empty body is allowed only with a full URL key and must repeat that key.
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body names the group: the URL's one alone, and none where the URL names all of a
        // profile's or none.
        {"DELETE", kGroup + "=iptv", "{}", bodyRefused, {}},
        {"DELETE", kGroup + "=nosuch", "{}", bodyRefused, {}},
        {"DELETE", kGroups, R"({"msanMulticastProfileName":"iptv"})", bodyRefused, {}},
        {"DELETE", kGroup + "=iptv,232.1.1.2", R"({"msanMulticastProfileStaticGroupIpAddr":"232.1.1.1"})",
         groupError(409, 43, 0, "Different profile name 'msanMulticastProfileStaticGroupIpAddr'; "), {}},
        {"DELETE", kGroup + "=iptv,232.1.1.2",
         R"({"msanMulticastProfileStaticGroupEntry":[{"msanMulticastProfileStaticGroupIpAddr":"232.1.1.2"},)"
         R"({"msanMulticastProfileName":"radio"}]})",
         groupError(409, 43, 0, "Different profile name 'msanMulticastProfileName'; "), {}},
        {"DELETE", kGroup + "=iptv,232.1.1.2",
         R"({"msanMulticastProfileStaticGroupEntry":[{"msanMulticastProfileName":"iptv",)"
         R"("msanMulticastProfileStaticGroupIpAddr":"232.1.1.2z"}]})",
         groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupIpAddr'; "), {}},
        {"DELETE", kGroup + "=iptv,232.1.1.2",
         R"({"msanMulticastProfileStaticGroupEntry":{"msanMulticastProfileStaticGroupIpAddr":"232.1.1.2"}})", bodyRefused,
         {}},
        {"DELETE", kGroup + "=iptv,232.1.1.2", "{}", kDone, {"group- iptv 232.1.1.2"}},
        {"DELETE", kGroup + "=iptv,232.1.1.2", "{}", groupError(400, 44, 1, "Cannot delete profile; no such static group"),
         {"group- iptv 232.1.1.2"}},
        {"DELETE", kGroup + "=iptv,232.1.1.2",
         R"({"msanMulticastProfileStaticGroupEntry":[{"msanMulticastProfileName":"iptv",)"
         R"("msanMulticastProfileStaticGroupIpAddr":"232.1.1.2"}]})",
         groupError(400, 44, 1, "Cannot delete profile; no such static group"), {"group- iptv 232.1.1.2"}},
        {"DELETE", kGroup + "=radio,0.0.0.0", "{}", kDone, {"group-all radio"}},
        {"DELETE", kGroup + "=iptv", "", kDone, {"group-all iptv"}},
        {"DELETE", kGroup + "=nosuch", "", groupError(400, 44, 2, "Cannot delete profile; " + kNoProfile),
         {"group-all nosuch"}},
        {"DELETE", kGroup + "=iptv,232.1.1.1x", "{}",
         error(500, 17, 0, "msanMulticastProfileStaticGroupTable: Invalid HTTP URL parameter; "), {}},
        {"PATCH", kGroup + "=iptv,232.1.1.1", "{}", groupError(501, 12, 0, "HTTP method not supported; "), {}},
        {"PATCH", kGroups, "{}", groupError(501, 12, 0, "HTTP method not supported; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // group-all for radio and iptv, plus the single delete, leave every profile empty.
    EXPECT_EQ(heldGroups(), (std::vector<std::string>{"iptv:", "radio:", "spare:"}));
}

// A DELETE body's key is parsed by the same rules as a POST's, so bad addresses or an overlong
// name are refused before comparison with the URL, with no daemon call either way.
TEST_F(McastProfileTest, StaticGroupDeleteReadsTheBodyKeyAsThePostDoesBeforeComparingIt) {
    // The refusal every malformed address below must produce.
    const Reply badAddress = groupError(500, 21, 0, "JSON - parsing error 'msanMulticastProfileStaticGroupIpAddr'; ");
    // The URL key every body below is held against.
    const std::string path = kGroup + "=iptv,232.1.1.2";
    const auto flat = [](const std::string& address) { return group("iptv", address); };
    // The list form the DELETE also accepts, wrapping the same single entry.
    const auto listed = [](const std::string& address) {
        return R"({"msanMulticastProfileStaticGroupEntry":[)" + group("iptv", address) + "]}";
    };
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        // An address the POST refuses is that refusal, in either form the DELETE reads.
        {flat("232.1.1.256"), badAddress},
        {flat("x"), badAddress},
        {flat(""), badAddress},
        {flat("232.1.1"), badAddress},
        {flat("232.1.1.2z"), badAddress},
        {flat("232.1.1.02"), badAddress},
        {listed("232.1.1.256"), badAddress},
        {listed("232.1.1.02"), badAddress},
        {R"({"msanMulticastProfileStaticGroupIpAddr":"232.1.1.2z"})", badAddress},
        // So is a name longer than the daemon holds.
        {group(std::string(33, 'n'), "232.1.1.2"),
         groupError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanMulticastProfileName'; ")},
        // A key the POST takes is then held against the URL's.
        {flat("232.1.1.1"), groupError(409, 43, 0, "Different profile name 'msanMulticastProfileStaticGroupIpAddr'; ")},
        {listed("232.1.1.1"), groupError(409, 43, 0, "Different profile name 'msanMulticastProfileStaticGroupIpAddr'; ")},
        {group("radio", "232.1.1.2"), groupError(409, 43, 0, "Different profile name 'msanMulticastProfileName'; ")},
    };
    // Each case must make no daemon call, so a case that reached the daemon would show up in the
    // calls check.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", path, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.body;
    }
    // No refused DELETE removed anything. The DELETE after it, with the URL's own key in the body,
    // removes 232.1.1.2.
    EXPECT_EQ(heldGroups(), (std::vector<std::string>{"iptv: 232.1.1.1 232.1.1.2", "radio: 239.1.1.1", "spare:"}));
    // The URL's own key in the body deletes the group.
    EXPECT_EQ(request("DELETE", path, flat("232.1.1.2")), kDone);
    EXPECT_EQ(heldGroups(), (std::vector<std::string>{"iptv: 232.1.1.1", "radio: 239.1.1.1", "spare:"}));
}

// Debug verbs sit under the group table path. Each answers with a 500 refusal whose text names the
// action, and enabling makes a keyed read trace its path elements at LOG_ERR.
TEST_F(McastProfileTest, StaticGroupDebugVerbsSwitchItsTraces) {
    const std::string name = "msanMulticastProfileStaticGroupTable";
    // The expected trace line: the URL's %0A in the key is logged escaped as \x0a.
    const std::string line = "elem1='msanMulticastProfileStaticGroupEntry', elem2='tv\\x0anews', elem3='232.1.1.1', "
                             "elem4='msanMulticastProfileName' ";
    // The key holds an encoded newline, so the trace also shows how control characters are logged.
    const std::string path = kGroup + "=tv%0Anews,232.1.1.1/msanMulticastProfileName";
    get(path);
    // Before enabling, the read produces no element trace within the wait given.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // A monitor-role session is refused with 403.
    EXPECT_EQ(request("GET", kGroups + "/debugEnable", "", route().as(kMonitor)).status, 403);
    // Enabling answers with this refusal text and logs a change from 0 to 1.
    EXPECT_EQ(request("POST", kGroups + "/debugEnable"),
              groupError(500, 10, 0, "Invalid HTTP request; Debug enable"));
    const auto set = stack->syslog.waitFor("msanMulticastProfileStaticGroupDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    // debugGet reports the switch in its reply text, prefixed with the table name.
    EXPECT_EQ(get(kGroups + "/debugGet"), error(500, 10, 0, name + ": Invalid HTTP request; Debug enabled"));
    // Clearing the syslog first means exactly one trace line is expected from the next read.
    stack->syslog.clear();
    get(path);
    const auto traced = stack->syslog.waitFor(line);
    ASSERT_EQ(traced.size(), 1u);
    // The trace is logged at error level, not debug level.
    EXPECT_EQ(traced[0].level, LOG_ERR);
    // Disabling goes through DELETE, and the following debugGet reports the switch off.
    EXPECT_EQ(request("DELETE", kGroups + "/debugDisable"),
              groupError(500, 10, 0, "Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(kGroups + "/debugGet"), error(500, 10, 0, name + ": Invalid HTTP request; Debug disabled"));
}

}  // namespace
