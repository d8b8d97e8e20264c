// The ONU multicast profile table of VELMARON-MSAN-MIB end to end, against the stand-in ONU
// multicast profile daemon: whole replies, the daemon calls in order with what they carried,
// and what the daemon holds afterwards.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "onumcastprofile.h"
#include "progs/onumcastprofile_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::OnuMcastProfile;

// Requests go to the ONU multicast profile table and each whole reply is compared, together with
// the ONUMCASTPROFILE_PROG calls that describe() renders as text. Some cases then inspect the
// profiles left behind through held() and stored(). The fixture seeds three profiles once and
// snapshots them. SetUp restores the snapshot, clears faults, requires a keyed read of iptv to
// succeed and only then clears calls, so that read's calls never appear in a check. calls() does
// not empty the log, so each case loop clears it before its request.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuMulticastProfileTable";
const std::string kEntry = kTable + "/msanOnuMulticastProfileEntry";

// The values in the order the leaves show them, as the daemon holds them.
OnuMcastProfile seeded(const std::string& name, bool mode, bool proxy, bool leave, unsigned vlan, unsigned pcp,
                       unsigned ctrl, bool tagging, unsigned gem, bool applied = false) {
    // applied defaults to false, which is what every seeded profile except "voice" uses.
    OnuMcastProfile p;
    p.name = name;
    p.mcastMode = mode;
    p.igmpProxy = proxy;
    p.fastLeave = leave;
    p.tciVlanId = vlan;
    p.tciPcp = pcp;
    p.tciCtrlMode = ctrl;
    p.vlanTagging = tagging;
    p.gemPort = gem;
    p.applied = applied;
    return p;
}

// The members as shown: mode, proxy, fast leave, VLAN id, PCP, control mode, tagging, GEM port, usage.
std::string profileJson(const std::string& name, int mode, int proxy, int leave, int vlan, int pcp, int ctrl,
                        int tagging, int gem, int usage) {
    // Members are written in one fixed order with the name quoted. The numbers are shown values,
    // not stored ones: gem 0 is shown as 4000, and a stored ctrl 2 as 3.
    return R"({"msanOnuMulticastProfileName":")" + name + R"(","msanOnuMulticastProfileIgmpMode":)" +
           std::to_string(mode) + R"(,"msanOnuMulticastProfileIgmpProxy":)" + std::to_string(proxy) +
           R"(,"msanOnuMulticastProfileIgmpSnoopingFastLeave":)" + std::to_string(leave) +
           R"(,"msanOnuMulticastProfileUsIgmpTciVlanId":)" + std::to_string(vlan) +
           R"(,"msanOnuMulticastProfileUsIgmpTciPcpValue":)" + std::to_string(pcp) +
           R"(,"msanOnuMulticastProfileUsIgmpTciCtrlMode":)" + std::to_string(ctrl) +
           R"(,"msanOnuMulticastProfileDsVlanTagging":)" + std::to_string(tagging) +
           R"(,"msanOnuMulticastProfileDsGemPort":)" + std::to_string(gem) + R"(,"msanOnuMulticastProfileUsage":)" +
           std::to_string(usage) + "}";
}

Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuMulticastProfileTable", "msanOnuMulticastProfileEntry", entries);
}
// Error replies for this table are built with this, and callers pass messages without the "ONU
// info"-style label used with error().
const e2e::Refusal profileError{"ONU Multicast Profile"};

// The readers of one profile, in the order a read makes them.
Calls readOf(const std::string& name) {
    // A read asks for nine values in this fixed order. A keyed read, and the pre-read done by
    // every keyed PATCH, make exactly these calls.
    Calls out;
    for (const char* v : {"mode", "proxy", "leave", "vlan", "pcp", "ctrl", "tagging", "gem", "applied"})
        out.push_back(std::string(v) + "? " + name);
    return out;
}

Calls joined(std::initializer_list<Calls> parts) {
    Calls out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// "mode? <name>" for a getter, "mode= <name> <value>" for a setter (flag false: " flag=0").
std::string describe(const nodesim::CallRecord& c) {
    // APPLIED appears in this table even though it is a getter, so that its name can be printed.
    static const std::pair<unsigned long, const char*> kValues[] = {
        {RPC_ONU_MCAST_PROFILE_MCAST_MODE_SET, "mode"},     {RPC_ONU_MCAST_PROFILE_IGMP_PROXY_SET, "proxy"},
        {RPC_ONU_MCAST_PROFILE_IGMP_SNOOPING_FAST_LEAVE_SET, "leave"},
        {RPC_ONU_MCAST_PROFILE_IGMP_TCI_VLANID_SET, "vlan"}, {RPC_ONU_MCAST_PROFILE_IGMP_TCI_PCP_SET, "pcp"},
        {RPC_ONU_MCAST_PROFILE_IGMP_TCI_CTRL_MODE_SET, "ctrl"},
        {RPC_ONU_MCAST_PROFILE_MCAST_VLAN_TAGGING_SET, "tagging"}, {RPC_ONU_MCAST_PROFILE_MCAST_GEM_PORT_SET, "gem"},
        {RPC_ONU_MCAST_PROFILE_APPLIED, "applied"},
    };
    // Decodes the call's argument as one XDR string, the profile name.
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    // APPLIED is tested first. The APPLIED exclusion further down keeps the procedure after
    // APPLIED from being shown as a getter.
    for (const auto& v : kValues) {
        if (c.procedure == RPC_ONU_MCAST_PROFILE_APPLIED && v.first == c.procedure) return "applied? " + name();
        if (v.first == c.procedure) {
            // Every setter's argument is read with the VLAN-id setter's layout: the name, a number
            // and a flag. The flag is printed only when it is false.
            auto a = c.decode<rpc_onu_mcast_profile_igmp_tci_vlanid_set_1_argument>(
                (xdrproc_t)xdr_rpc_onu_mcast_profile_igmp_tci_vlanid_set_1_argument);
            return std::string(v.second) + "= " + a->arg1 + " " + std::to_string(a->arg2) + (a->arg3 ? "" : " flag=0");
        }
        // Each getter is numbered after its setter.
        if (v.first + 1 == c.procedure && v.first != RPC_ONU_MCAST_PROFILE_APPLIED)
            return std::string(v.second) + "? " + name();
    }
    // Procedures outside kValues: the name list, create (flag printed only when false), delete,
    // and otherwise the bare number.
    switch (c.procedure) {
    case RPC_ONU_MCAST_PROFILE_ALL_NAMES_GET: return "names";
    case RPC_ONU_MCAST_PROFILE_CREATE: {
        auto a = c.decode<rpc_onu_mcast_profile_create_1_argument>((xdrproc_t)xdr_rpc_onu_mcast_profile_create_1_argument);
        return "create " + std::string(a->arg1) + (a->arg2 ? "" : " flag=0");
    }
    case RPC_ONU_MCAST_PROFILE_DELETE: return "delete " + name();
    default: return "procedure " + std::to_string(c.procedure);
    }
}

// "a b" (all off, no GEM port), "iptv" (every value set, GEM port 3850) and "voice" (used by a
// service profile).
class OnuMcastProfileTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        sim().state<nodesim::OnuMcastProfiles>().profiles = std::vector<OnuMcastProfile>{
            seeded("a b", false, false, false, 0, 0, 0, false, 0),
            seeded("iptv", true, true, false, 100, 5, 2, true, 3850),
            seeded("voice", false, false, true, 7, 1, 4, false, 0, true)};
        seed = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        // Fails the test at once if the restored profiles cannot be read by key.
        ASSERT_EQ(get(kEntry + "=iptv").status, 200);
        sim().clearCalls();
    }
    // Clears reply hooks such as onReply, so they do not outlive the test that set them.
    void TearDown() override { sim().clearFaults(); }

    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(ONUMCASTPROFILE_PROG)) out.push_back(describe(c));
        return out;
    }
    // Names come back in the container's order, which the tests expect to be sorted by name.
    static std::vector<std::string> held() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : sim().state<nodesim::OnuMcastProfiles>().profiles) out.push_back(p.name);
        return out;
    }
    // A name that is not held gives a default-built profile, not a failure.
    static OnuMcastProfile stored(const std::string& name) {
        auto lock = sim().lock();
        const OnuMcastProfile* p = sim().state<nodesim::OnuMcastProfiles>().profiles.find({name});
        return p != nullptr ? *p : OnuMcastProfile{};
    }

    static inline nodesim::Snapshot seed;
};

// Worked mapping for the seeded values. Mode false→1 and true→2. Proxy true→1 and false→2. Fast
// leave true→1 and false→2. Ctrl is stored plus 1 (0→1, 2→3, 4→5). Tagging true→1 and false→2. GEM
// 0→4000. Usage is 1 for applied and 2 otherwise.
const std::string kAB = profileJson("a b", 1, 2, 2, 0, 0, 1, 2, 4000, 2);
const std::string kIptv = profileJson("iptv", 2, 1, 2, 100, 5, 3, 1, 3850, 2);
const std::string kVoice = profileJson("voice", 1, 2, 1, 7, 1, 5, 2, 4000, 1);
const Reply kNoSuch = profileError(400, 47, 2, "Error getting value; No such ONU multicast profile");

TEST_F(OnuMcastProfileTest, ProfilesAreReadValueByValueFromOneNameList) {
    const Reply all = profiles({kAB, kIptv, kVoice});
    // A walk lists the names once, then reads each profile's nine values in name order.
    const Calls walk = joined({{"names"}, readOf("a b"), readOf("iptv"), readOf("voice")});
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTable, all, walk},
        {kEntry + "?fields", all, walk},
        {kEntry + "=a%20b", profiles({kAB}), readOf("a b")},
        {kEntry + "=iptv/msanOnuMulticastProfileDsGemPort", profiles({R"({"msanOnuMulticastProfileDsGemPort":3850})"}),
         readOf("iptv")},
        {kEntry + "?fields=msanOnuMulticastProfileUsage;msanOnuMulticastProfileIgmpMode",
         profiles({R"({"msanOnuMulticastProfileUsage":2,"msanOnuMulticastProfileIgmpMode":1})",
                   R"({"msanOnuMulticastProfileUsage":2,"msanOnuMulticastProfileIgmpMode":2})",
                   R"({"msanOnuMulticastProfileUsage":1,"msanOnuMulticastProfileIgmpMode":1})"}),
         walk},
        // A key with a query: the names walked, only the key's profile read.
        {kEntry + "=voice?fields=msanOnuMulticastProfileUsIgmpTciCtrlMode",
         profiles({R"({"msanOnuMulticastProfileUsIgmpTciCtrlMode":5})"}), joined({{"names"}, readOf("voice")})},
        {kEntry + "=nosuch?fields", profiles({}), {"names"}},
        {kEntry + "=nosuch", kNoSuch, {"mode? nosuch"}},
        {kTable + "/debugGet", error(400, 14, 0, "msanOnuMulticastProfileTable: URL has invalid file path; "), {}},
    };
    // Each case clears the log, so the comparison holds only that request's calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // Stored values the leaves have no number for fail the read.
    {
        // Stored values with no shown number fail a keyed read and name the member, but a read of
        // a different member of the same profile still succeeds.
        auto lock = sim().lock();
        auto& held = sim().state<nodesim::OnuMcastProfiles>().profiles;
        held.find({"iptv"})->gemPort = 4001;
        held.find({"voice"})->tciCtrlMode = 5;
    }
    EXPECT_EQ(get(kEntry + "=iptv"), profileError(500, 20, 0, "JSON - creating error 'msanOnuMulticastProfileDsGemPort'; "));
    EXPECT_EQ(get(kEntry + "=voice"),
              profileError(500, 20, 0, "JSON - creating error 'msanOnuMulticastProfileUsIgmpTciCtrlMode'; "));
    EXPECT_EQ(get(kEntry + "=iptv/msanOnuMulticastProfileIgmpMode"), profiles({R"({"msanOnuMulticastProfileIgmpMode":2})"}));
    EXPECT_EQ(get(kTable).status, 500);

    // A name list the daemon refuses is a failed read, not an empty table.
    sim().onReply<rpcOnuMcastProfileAllNamesResult>(
        ONUMCASTPROFILE_PROG, RPC_ONU_MCAST_PROFILE_ALL_NAMES_GET, [](rpcOnuMcastProfileAllNamesResult& r) {
            // The name list comes back carrying an error code and message, and the message "busy"
            // is passed through into the reply.
            r.result.code = ONUMCASTPROFILE_ERROR;
            nodesim::putText(r.result.message, "busy");
        });
    EXPECT_EQ(get(kTable), profileError(400, 47, 1, "Error getting value; busy"));
    sim().clearFaults();
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuMcastProfiles>().profiles.clear();
    }
    // A list that really is empty gives an empty table, unlike the refused one above.
    EXPECT_EQ(get(kTable), profiles({}));
    sim().stopProgram(ONUMCASTPROFILE_PROG);
    EXPECT_EQ(get(kTable), profileError(500, 30, 0, "RPC call not successful; "));
    // Restarted so the program is running again before the test ends.
    sim().startProgram(ONUMCASTPROFILE_PROG);
}

// For each accepted value the read-back must show the given number again. Example mappings: ctrl 5
// is sent as 4, GEM 4000 is sent as 0, and mode 1 is sent as 0.
TEST_F(OnuMcastProfileTest, EveryMappedValueIsTakenAndShownBothWays) {
    const struct {
        std::string member;
        long given;
        std::string sent;   // the setter call, or empty when refused
        std::string detail;  // of the refusal
    } cases[] = {
        {"msanOnuMulticastProfileIgmpMode", 1, "mode= iptv 0", ""},
        {"msanOnuMulticastProfileIgmpMode", 2, "mode= iptv 1", ""},
        {"msanOnuMulticastProfileIgmpMode", 0, "", "msanOnuMulticastProfileIgmpMode"},
        {"msanOnuMulticastProfileIgmpMode", 3, "", "msanOnuMulticastProfileIgmpMode"},
        {"msanOnuMulticastProfileIgmpProxy", 1, "proxy= iptv 1", ""},
        {"msanOnuMulticastProfileIgmpProxy", 2, "proxy= iptv 0", ""},
        {"msanOnuMulticastProfileIgmpProxy", 3, "", "msanOnuMulticastProfileIgmpProxy"},
        {"msanOnuMulticastProfileIgmpSnoopingFastLeave", 1, "leave= iptv 1", ""},
        {"msanOnuMulticastProfileIgmpSnoopingFastLeave", 0, "", "msanOnuMulticastProfileIgmpSnoopingFastLeave"},
        {"msanOnuMulticastProfileUsIgmpTciVlanId", 4095, "vlan= iptv 4095", ""},
        {"msanOnuMulticastProfileUsIgmpTciPcpValue", 7, "pcp= iptv 7", ""},
        {"msanOnuMulticastProfileUsIgmpTciCtrlMode", 1, "ctrl= iptv 0", ""},
        {"msanOnuMulticastProfileUsIgmpTciCtrlMode", 5, "ctrl= iptv 4", ""},
        {"msanOnuMulticastProfileUsIgmpTciCtrlMode", 6, "", "Us Igmp Tci Ctrl Mode"},
        {"msanOnuMulticastProfileUsIgmpTciCtrlMode", 0, "", "Us Igmp Tci Ctrl Mode"},
        {"msanOnuMulticastProfileDsVlanTagging", 2, "tagging= iptv 0", ""},
        {"msanOnuMulticastProfileDsVlanTagging", 0, "", "Ds Vlan Tagging"},
        {"msanOnuMulticastProfileDsGemPort", 4000, "gem= iptv 0", ""},
        {"msanOnuMulticastProfileDsGemPort", 3800, "gem= iptv 3800", ""},
        {"msanOnuMulticastProfileDsGemPort", 3999, "gem= iptv 3999", ""},
        {"msanOnuMulticastProfileDsGemPort", 3799, "", "Ds Gem Port"},
        {"msanOnuMulticastProfileDsGemPort", 4001, "", "Ds Gem Port"},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        // Each case sends one member in a PATCH to iptv.
        const std::string body = "{\"" + c.member + "\":" + std::to_string(c.given) + "}";
        if (c.sent.empty()) {
            EXPECT_EQ(request("PATCH", kEntry + "=iptv", body),
                      profileError(500, 21, 0, "JSON - parsing error '" + c.detail + "'; "))
                << body;
            // A value that is refused still costs the pre-read, but no setter call follows it.
            EXPECT_EQ(calls(), readOf("iptv")) << body;
            continue;
        }
        EXPECT_EQ(request("PATCH", kEntry + "=iptv", body), kDone) << body;
        EXPECT_EQ(calls(), joined({readOf("iptv"), {c.sent}})) << body;
        // Shown again as it was given.
        EXPECT_EQ(get(kEntry + "=iptv/" + c.member), profiles({"{\"" + c.member + "\":" + std::to_string(c.given) + "}"}))
            << body;
    }
}

TEST_F(OnuMcastProfileTest, PostCreatesThenSetsInOrderStoppingAtTheFirstRefusal) {
    // The body lists members in reverse, yet the setters go out after create in the fixed order
    // mode to gem. Usage is never sent.
    const std::string every =
        R"({"msanOnuMulticastProfileDsGemPort":3801,"msanOnuMulticastProfileDsVlanTagging":1,)"
        R"("msanOnuMulticastProfileUsIgmpTciCtrlMode":2,"msanOnuMulticastProfileUsIgmpTciPcpValue":3,)"
        R"("msanOnuMulticastProfileUsIgmpTciVlanId":200,"msanOnuMulticastProfileIgmpSnoopingFastLeave":1,)"
        R"("msanOnuMulticastProfileIgmpProxy":2,"msanOnuMulticastProfileIgmpMode":2,"msanOnuMulticastProfileUsage":1})";
    // A 64-character name is created, while a 65-character one is refused before any call.
    const std::string n65(65, 'n'), n64(64, 'n');
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kEntry + "=tv", every, kDone,
         {"create tv", "mode= tv 1", "proxy= tv 0", "leave= tv 1", "vlan= tv 200", "pcp= tv 3", "ctrl= tv 1",
          "tagging= tv 1", "gem= tv 3801"}},
        {kEntry + "=tv2", "", kDone, {"create tv2"}},
        {kEntry + "=tv3", R"({"msanOnuMulticastProfileName":""})", kDone, {"create tv3"}},
        {kEntry + "=" + n64, "{}", kDone, {"create " + n64}},
        // The daemon refuses the PCP: what was set before stays, nothing after it is sent.
        {kEntry + "=tv4", R"({"msanOnuMulticastProfileUsIgmpTciPcpValue":9,"msanOnuMulticastProfileIgmpMode":2,)"
                          R"("msanOnuMulticastProfileDsGemPort":4000})",
         profileError(400, 46, 1, "Error setting value; Invalid PCP"), {"create tv4", "mode= tv4 1", "pcp= tv4 9"}},
        {kEntry + "=iptv", "", profileError(409, 42, 1, "Cannot create profile; Profile already exists"),
         {"create iptv"}},
        // The name is the URL's; a body alone names nothing.
        {kEntry, R"({"msanOnuMulticastProfileName":"tv5"})", profileError(404, 41, 0, "Missing profile name; "), {}},
        {kTable, "", profileError(404, 41, 0, "Missing profile name; "), {}},
        {kEntry + "=tv5", R"({"msanOnuMulticastProfileName":"tv6"})", profileError(409, 43, 0, "Different profile name; "),
         {}},
        {kEntry + "=" + n65, "", profileError(500, 27, 0,
                                              "LOGGING - JSON parsing: string too long 'msanOnuMulticastProfileName'; "),
         {}},
        {kEntry + "=tv5", "[]", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        {kEntry + "=tv5", R"({"msanOnuMulticastProfileUsIgmpTciVlanId":"1"})",
         profileError(500, 23, 0,
                      "LOGGING - JSON parsing: invalid data type (int) in 'msanOnuMulticastProfileUsIgmpTciVlanId'; "),
         {}},
        {kEntry + "=tv5", R"({"msanOnuMulticastProfileDsGemPort":"4000"})",
         profileError(500, 24, 0,
                      "LOGGING - JSON parsing: invalid data type (long) in 'msanOnuMulticastProfileDsGemPort'; "),
         {}},
        {kEntry + "=tv5!", "", error(500, 17, 0, "msanOnuMulticastProfileTable: Invalid HTTP URL parameter; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Usage reads as 2 even though the body gave 1, because POST does not set it.
    EXPECT_EQ(get(kEntry + "=tv"), profiles({profileJson("tv", 2, 2, 1, 200, 3, 2, 1, 3801, 2)}));
    // tv4 keeps the mode set before the refused PCP, and its PCP stays 0.
    const OnuMcastProfile tv4 = stored("tv4");
    EXPECT_TRUE(tv4.mcastMode);
    EXPECT_EQ(tv4.tciPcp, 0u);
    // tv4 stays held despite its error, and the existing iptv is not duplicated.
    EXPECT_EQ(held(), (std::vector<std::string>{"a b", "iptv", n64, "tv", "tv2", "tv3", "tv4", "voice"}));
}

// The profile in use ("voice") is refused after the pre-read, whatever the body holds, even one
// that is empty or broken. A different name in the body is refused after the pre-read, and a
// negative VLAN is passed to the daemon, which refuses it.
TEST_F(OnuMcastProfileTest, PatchChangesOnlyProfilesNoServiceProfileUses) {
    const Reply inUse = profileError(409, 54, 0, "Profile is attached to Service Profile.; ");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kEntry + "=voice", R"({"msanOnuMulticastProfileIgmpMode":2})", inUse, readOf("voice")},
        {kEntry + "=voice", "", inUse, readOf("voice")},
        {kEntry + "=voice", "{", inUse, readOf("voice")},
        // The usage alone changes nothing.
        {kEntry + "=iptv", R"({"msanOnuMulticastProfileUsage":1})", kDone, readOf("iptv")},
        {kEntry + "=iptv", R"({"msanOnuMulticastProfileName":"iptv","msanOnuMulticastProfileUsIgmpTciVlanId":-1})",
         profileError(400, 46, 1, "Error setting value; Invalid VLAN id"), joined({readOf("iptv"), {"vlan= iptv -1"}})},
        {kEntry + "=iptv", R"({"msanOnuMulticastProfileName":"voice"})",
         profileError(409, 43, 0, "Different profile name; "), readOf("iptv")},
        {kEntry + "=nosuch", "{}", kNoSuch, {"mode? nosuch"}},
        {kEntry, R"({"msanOnuMulticastProfileName":"iptv"})", profileError(404, 41, 0, "Missing profile name; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
}

// A table DELETE takes an array of objects and deletes each one that has a name, skipping the
// others. It stops at the first refusal, so iptv survives the "nosuch" case until it is deleted by
// key.
TEST_F(OnuMcastProfileTest, DeleteTakesTheKeyOrTheProfilesTheBodyNames) {
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kEntry + "=voice", "", profileError(400, 44, 1, "Cannot delete profile; Profile is in use"), {"delete voice"}},
        {kTable, R"([{"msanOnuMulticastProfileName":"a b"},{"x":1}])", kDone, {"delete a b"}},
        {kTable, R"([{"msanOnuMulticastProfileName":"nosuch"},{"msanOnuMulticastProfileName":"iptv"}])",
         profileError(400, 44, 2, "Cannot delete profile; No such ONU multicast profile"), {"delete nosuch"}},
        {kTable, "{}", profileError(500, 20, 0, "JSON - creating error; "), {}},
        {kTable, "", profileError(500, 16, 0, "HTTP: No data; "), {}},
        {kTable, R"([{"msanOnuMulticastProfileName":"iptv"},"iptv"])", profileError(500, 21, 0, "JSON - parsing error; "),
         {}},
        {kEntry + "=iptv", "", kDone, {"delete iptv"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only "voice" remains, because it is in use.
    EXPECT_EQ(held(), std::vector<std::string>{"voice"});
}

// Each walk keeps its own copy of the name list: walks on parallel threads, whose name calls
// interleave, each answer the whole table.
TEST_F(OnuMcastProfileTest, WalksOnParallelThreadsEachAnswerTheWholeTable) {
    {
        auto lock = sim().lock();
        auto& held = sim().state<nodesim::OnuMcastProfiles>().profiles;
        // Adds p10 to p29, giving 23 profiles, so each walk makes many name-list and value calls.
        for (int i = 0; i < 20; ++i) held.put(seeded("p" + std::to_string(10 + i), false, false, false, 0, 0, 0, false, 0));
    }
    // The reply of a walk made on one thread is the reference every parallel walk must match.
    const Reply whole = get(kTable);
    ASSERT_EQ(whole.status, 200);
    std::vector<std::thread> walkers;
    // Each thread counts only in its own slot, so no slot is written by two threads.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        walkers.emplace_back([&, t] {
            for (int n = 0; n < 10; ++n)
                if (!(get(kTable) == whole)) ++wrong[t];
        });
    for (auto& w : walkers) w.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
