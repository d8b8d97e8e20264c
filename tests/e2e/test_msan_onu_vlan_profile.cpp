// The ONU VLAN profile table of VELMARON-MSAN-MIB end to end, against the stand-in ONU VLAN
// profile daemon: whole replies, the daemon calls in order with what they carried, and what the
// daemon holds afterwards.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "onuvlanprofile.h"
#include "progs/onuvlanprofile_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::OnuVlanProfile;

// Path of the table in the MIB module; entries hang below kEntry.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVlanProfileTable";
const std::string kEntry = kTable + "/msanOnuVlanProfileEntry";

// Members in the order the table emits them.
std::string profileJson(const std::string& name, int mode, unsigned input, unsigned output, int usage) {
    return R"({"msanOnuVlanProfileName":")" + name + R"(","msanOnuVlanProfileDownstreamMode":)" + std::to_string(mode) +
           R"(,"msanOnuVlanProfileInputTPID":)" + std::to_string(input) + R"(,"msanOnuVlanProfileOutputTPID":)" +
           std::to_string(output) + R"(,"msanOnuVlanProfileUsage":)" + std::to_string(usage) + "}";
}

Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuVlanProfileTable", "msanOnuVlanProfileEntry", entries);
}
// Builds errors whose text starts with the module name "ONU VLAN profile".
const e2e::Refusal profileError{"ONU VLAN profile"};

// The three daemon reads one keyed GET makes, in order.
Calls readOf(const std::string& name) { return {"mode? " + name, "tpid? " + name, "attached? " + name}; }

// "mode? <name>", "tpid= <name> <which> <value>", "create <name>" ... (a flag false: " flag=0").
std::string describe(const nodesim::CallRecord& c) {
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    switch (c.procedure) {
    case RPC_ONU_VLAN_PROFILE_ALL_NAMES_GET: return "names";
    case RPC_ONU_VLAN_PROFILE_DS_MODE_GET: return "mode? " + name();
    case RPC_ONU_VLAN_PROFILE_TPID_GET: return "tpid? " + name();
    case RPC_ONU_VLAN_PROFILE_GET_ATTACHED_FLAG: return "attached? " + name();
    case RPC_ONU_VLAN_PROFILE_DELETE: return "delete " + name();
    case RPC_ONU_VLAN_PROFILE_CREATE: {
        auto a = c.decode<rpc_onu_vlan_profile_create_1_argument>((xdrproc_t)xdr_rpc_onu_vlan_profile_create_1_argument);
        return "create " + std::string(a->arg1) + (a->arg2 ? "" : " flag=0");
    }
    case RPC_ONU_VLAN_PROFILE_DS_MODE_SET: {
        auto a = c.decode<rpc_onu_vlan_profile_ds_mode_set_1_argument>(
            (xdrproc_t)xdr_rpc_onu_vlan_profile_ds_mode_set_1_argument);
        return "mode= " + std::string(a->arg1) + " " + std::to_string(a->arg2) + (a->arg3 ? "" : " flag=0");
    }
    case RPC_ONU_VLAN_PROFILE_TPID_SET: {
        auto a = c.decode<rpc_onu_vlan_profile_tpid_set_1_argument>((xdrproc_t)xdr_rpc_onu_vlan_profile_tpid_set_1_argument);
        return "tpid= " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3) +
               (a->arg4 ? "" : " flag=0");
    }
    // Unknown procedures still appear, by number, so an unexpected call fails the comparison.
    default: return "procedure " + std::to_string(c.procedure);
    }
}

// "data" (downstream mode 1, TPIDs 0x88A8 and 0x8100), "video" (named by a service profile).
class OnuVlanProfileTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        // Stored values: "data" mode 1, TPIDs 0x88A8/0x8100, not attached; "video" mode 0, TPIDs
        // 0x8100/0x9100, attached.
        sim().state<nodesim::OnuVlanProfiles>().profiles =
            std::vector<OnuVlanProfile>{{"data", 1, 0x88A8, 0x8100, false}, {"video", 0, 0x8100, 0x9100, true}};
        // Kept by value; each SetUp restores it, so writes in one test never reach the next.
        seed = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        // Fails the test early if the stack cannot answer a plain read; calls are cleared
        // afterwards so this read never counts.
        ASSERT_EQ(get(kEntry + "=data").status, 200);
        sim().clearCalls();
    }
    void TearDown() override { sim().clearFaults(); }

    // Only calls to the profile daemon, and unlike the ONU video file it does not clear them, so
    // loops clear before each case.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(ONUVLANPROFILE_PROG)) out.push_back(describe(c));
        return out;
    }
    // TPIDs print in decimal: 0x8100 is 33024, 0x88A8 is 34984, 0x9100 is 37120.
    static std::vector<std::string> held() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : sim().state<nodesim::OnuVlanProfiles>().profiles)
            out.push_back(p.name + ":" + std::to_string(p.dsMode) + "," + std::to_string(p.inputTpid) + "," +
                          std::to_string(p.outputTpid));
        return out;
    }

    static inline nodesim::Snapshot seed;
};

// Shown downstream mode is the stored one plus one (1 shows as 2); usage shows 2 for an unattached
// profile and 1 for an attached one.
const std::string kData = profileJson("data", 2, 0x88A8, 0x8100, 2);
const std::string kVideo = profileJson("video", 1, 0x8100, 0x9100, 1);
const Reply kNoSuch = profileError(404, 40, 2, "No such profile name 'ONU VLAN profile'; No such ONU VLAN profile");

TEST_F(OnuVlanProfileTest, ProfilesAreReadFromOneNameList) {
    // A table read fetches the names once, then the three reads per profile in name order.
    const Calls walk{"names", "mode? data", "tpid? data", "attached? data", "mode? video", "tpid? video", "attached? video"};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTable, profiles({kData, kVideo}), walk},
        {kEntry + "=video", profiles({kVideo}), readOf("video")},
        {kEntry + "=data/msanOnuVlanProfileDownstreamMode", profiles({R"({"msanOnuVlanProfileDownstreamMode":2})"}),
         readOf("data")},
        {kEntry + "=video?fields=msanOnuVlanProfileUsage", profiles({R"({"msanOnuVlanProfileUsage":1})"}),
         {"names", "mode? video", "tpid? video", "attached? video"}},
        {kEntry + "=nosuch?fields", profiles({}), {"names"}},
        {kEntry + "=nosuch", kNoSuch, {"mode? nosuch"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // A refused TPID read other than "no such profile" is 47 with the daemon's text.
    sim().onReply<rpcOnuVlanProfileIOTpidResult>(ONUVLANPROFILE_PROG, RPC_ONU_VLAN_PROFILE_TPID_GET,
                                                 [](rpcOnuVlanProfileIOTpidResult& r) {
                                                     r.result.code = ONUVLANPROFILE_ERROR;
                                                     nodesim::putText(r.result.message, "busy");
                                                 });
    // Any result code but "no such profile" on the TPID read becomes 47 with the daemon's message.
    EXPECT_EQ(get(kEntry + "=data"), profileError(400, 47, 1, "Error getting value 'Input/Output TPID'; busy"));
    sim().clearFaults();
    // A stored downstream mode the leaf has no number for fails the read.
    {
        auto lock = sim().lock();
        // A stored mode of 3 has no shown number and fails the whole table read with 20.
        sim().state<nodesim::OnuVlanProfiles>().profiles.find({"video"})->dsMode = 3;
    }
    EXPECT_EQ(get(kTable), profileError(500, 20, 0, "JSON - creating error 'msanOnuVlanProfileDownstreamMode'; "));
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuVlanProfiles>().profiles.clear();
    }
    EXPECT_EQ(get(kTable), profiles({}));
}

TEST_F(OnuVlanProfileTest, WritesByKeySetOnlyWhatTheBodyGives) {
    // 65 characters, over the name length the parser takes.
    const std::string n65(65, 'n');
    const Reply attached = profileError(409, 54, 0, "Profile is attached to Service Profile.; ");
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kEntry + "=p1", "", kDone, {"create p1"}},
        {"POST", kEntry + "=p2",
         R"({"msanOnuVlanProfileOutputTPID":4294967295,"msanOnuVlanProfileDownstreamMode":1,"msanOnuVlanProfileUsage":1})",
         kDone, {"create p2", "mode= p2 0", "tpid= p2 1 4294967295"}},
        {"POST", kEntry + "=p3", R"({"msanOnuVlanProfileName":"p4"})", profileError(409, 43, 0, "Different profile name; "),
         {}},
        {"POST", kEntry + "=data", "", profileError(409, 42, 1, "Cannot create profile; Profile already exists"),
         {"create data"}},
        {"POST", kEntry + "=" + n65, "",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanOnuVlanProfileName'; "), {}},
        {"POST", kEntry + "=p3", R"({"msanOnuVlanProfileDownstreamMode":3})",
         profileError(500, 21, 0, "JSON - parsing error 'msanOnuVlanProfileDownstreamMode'; "), {}},
        {"POST", kEntry + "=p3", R"({"msanOnuVlanProfileInputTPID":"x"})",
         profileError(500, 25, 0,
                      "LOGGING - JSON parsing: invalid data type (unsigned int) in 'msanOnuVlanProfileInputTPID'; "),
         {}},
        {"POST", kEntry + "=p3", R"({"msanOnuVlanProfileInputTPID":-1})",
         profileError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanOnuVlanProfileInputTPID'; "), {}},
        {"PATCH", kEntry + "=data", R"({"msanOnuVlanProfileInputTPID":33024,"msanOnuVlanProfileDownstreamMode":2})",
         kDone, {"mode? data", "tpid? data", "attached? data", "mode= data 1", "tpid= data 0 33024"}},
        {"PATCH", kEntry + "=video", R"({"msanOnuVlanProfileInputTPID":1})", attached, readOf("video")},
        {"PATCH", kEntry + "=video", "", attached, readOf("video")},
        {"PATCH", kEntry + "=nosuch", "{}", kNoSuch, {"mode? nosuch"}},
        {"PATCH", kTable, R"({"msanOnuVlanProfileName":"data"})", profileError(501, 12, 0, "HTTP method not supported; "),
         {}},
        {"DELETE", kEntry + "=video", "",
         profileError(400, 44, 1, "Cannot delete profile; Profile is attached to a service profile"), {"delete video"}},
        {"DELETE", kTable, R"([{"msanOnuVlanProfileName":"p1"},{}])", kDone, {"delete p1"}},
        {"DELETE", kTable, "{}", profileError(500, 20, 0, "JSON - creating error; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // p1 is gone; p2 keeps the created profile's other values; data's input TPID changed from
    // 34984 to 33024.
    EXPECT_EQ(held(), (std::vector<std::string>{"data:1,33024,33024", "p2:0,33024,4294967295", "video:0,33024,37120"}));
}

TEST_F(OnuVlanProfileTest, PostWithoutKeyMakesTheArraysProfilesInOrder) {
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {R"([{"msanOnuVlanProfileName":"a","msanOnuVlanProfileDownstreamMode":2},{"msanOnuVlanProfileName":"b"}])", kDone,
         {"create a", "mode= a 1", "create b"}},
        // Each element names its own profile, and every element is read before the first
        // profile is made: an element refused on its own makes nothing.
        {R"([{"msanOnuVlanProfileName":"c"},{"msanOnuVlanProfileDownstreamMode":1},{"msanOnuVlanProfileName":"d"}])",
         profileError(404, 41, 0, "Missing profile name; "), {}},
        {R"([{"msanOnuVlanProfileName":""}])", profileError(404, 41, 0, "Missing profile name; "), {}},
        {R"([{"msanOnuVlanProfileName":"e"},7])", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        {R"([{"msanOnuVlanProfileName":"a"},"b"])", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        {R"([{"msanOnuVlanProfileName":"e"},{"msanOnuVlanProfileName":"f","msanOnuVlanProfileInputTPID":"x"}])",
         profileError(500, 25, 0,
                      "LOGGING - JSON parsing: invalid data type (unsigned int) in 'msanOnuVlanProfileInputTPID'; "),
         {}},
        {R"([{"msanOnuVlanProfileName":"e"},{"msanOnuVlanProfileName":")" + std::string(65, 'n') + R"("}])",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanOnuVlanProfileName'; "), {}},
        // The daemon's refusal ends it there, the earlier profiles made.
        {R"([{"msanOnuVlanProfileName":"e"},{"msanOnuVlanProfileName":"data"},{"msanOnuVlanProfileName":"f"}])",
         profileError(409, 42, 1, "Cannot create profile; Profile already exists"), {"create e", "create data"}},
        {R"({"msanOnuVlanProfileName":"g"})", profileError(404, 41, 0, "Missing profile name; "), {}},
        {"", kDone, {}},
        {"[]", kDone, {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", kTable, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // a holds mode 1 from body mode 2; data is the seed again, since SetUp restored it.
    EXPECT_EQ(held(), (std::vector<std::string>{"a:1,33024,33024", "b:0,33024,33024", "data:1,34984,33024",
                                                "e:0,33024,33024", "video:0,33024,37120"}));
}

// Each walk keeps its own copy of the name list: walks on parallel threads each answer the
// whole table.
TEST_F(OnuVlanProfileTest, WalksOnParallelThreadsEachAnswerTheWholeTable) {
    {
        auto lock = sim().lock();
        auto& held = sim().state<nodesim::OnuVlanProfiles>().profiles;
        // Twenty extra profiles make each walk long enough for threads to overlap.
        for (int i = 0; i < 20; ++i) held.put({"v" + std::to_string(10 + i), 0, 0x8100, 0x8100, false});
    }
    const Reply whole = get(kTable);
    ASSERT_EQ(whole.status, 200);
    std::vector<std::thread> walkers;
    // Each thread counts into its own slot, so no counter is shared between threads.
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
