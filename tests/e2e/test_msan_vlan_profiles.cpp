// The VLAN profile table of VELMARON-MSAN-MIB end to end, against the stand-in VLAN profile
// daemon: whole replies, the calls each request made to it and to the service profile daemon
// (which reconfigures the uplink ports), in order, and what the daemon holds afterwards.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progs/vlanprofile_state.h"
#include "restconf_client.h"
#include "servprofile.h"
#include "vlanprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::VlanProfile;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kProfiles = kMib + "msanVlanProfileTable";
const std::string kProfile = kProfiles + "/msanVlanProfileEntry";

// Wraps the string in quotes with no escaping, so the names and Base64 passed in must contain no
// quote or backslash.
std::string q(const std::string& s) { return "\"" + s + "\""; }
// Returns an empty string when n is zero or negative.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// Base64 of the 512 octets of a C-VID set, VLAN 0 in the first octet's top bit: none; VLAN 0
// alone; VLANs 1 and 15 (octets 0x40 0x01).
const std::string kNoVlans = repeated("AAAA", 170) + "AAA=";
// "gAAA" plus 169 "AAAA" plus "AAA=" is 684 characters, the same length as kNoVlans, or 512
// octets. It differs from kNoVlans only in its first quartet.
const std::string kVlan0 = "gAAA" + repeated("AAAA", 169) + "AAA=";
const std::string kVlans1And15 = "QAEA" + repeated("AAAA", 169) + "AAA=";

// The daemon's mask as "<byte index>=<hex>" for each byte that is not zero.
std::string maskText(const char (&mask)[512]) {
    std::string out;
    char part[16];
    // Casting to unsigned char keeps bytes of 0x80 and above at two hex digits. For example, byte
    // 510 holding 0x80 and byte 511 holding 0x02 print as "510=80,511=02", and an all-zero mask
    // prints as "none".
    for (int i = 0; i < 512; ++i) {
        if (mask[i] == 0) continue;
        std::snprintf(part, sizeof part, "%s%d=%02x", out.empty() ? "" : ",", i, static_cast<unsigned char>(mask[i]));
        out += part;
    }
    return out.empty() ? "none" : out;
}

std::string describe(const nodesim::CallRecord& c) {
    // Decodes the argument as a single XDR string. This suits the procedures that take only a
    // profile name.
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    if (c.program == SERVPROFILE_PROG) {
        // Any other service profile procedure shows by number, so a stray call fails the
        // comparison visibly.
        if (c.procedure != RPC_PROFILE_UTILITY_FUNCTION) return "service procedure " + std::to_string(c.procedure);
        auto a = c.decode<rpc_profile_utility_function_1_argument>(
            (xdrproc_t)xdr_rpc_profile_utility_function_1_argument);
        return "reconfigure " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
    }
// Each setter that takes a name and an integer prints as "set<procedure number> <name> <value>".
// In the cases below, the native C-VID setter shows as "set7" and the S-VID setter as "set9".
#define NUMBER(proc, stub) \
    case proc: { \
        auto a = c.decode<stub##_1_argument>((xdrproc_t)xdr_##stub##_1_argument); \
        return "set" + std::to_string(c.procedure) + " " + a->arg1 + " " + std::to_string(a->arg2); \
    }
    switch (c.procedure) {
    case RPC_GET_VLAN_PROFILE: return "get " + name();
    case RPC_GET_NEXT_VLAN_PROFILE: return "next " + name();
    case RPC_CREATE_VLAN_PROFILE: return "create " + name();
    case RPC_DELETE_VLAN_PROFILE: return "delete " + name();
    case RPC_VLAN_PROFILE_IS_APPLIED_ON_INTF: return "applied " + name();
    case RPC_SET_VLAN_PROFILE_VLANMASK: {
        auto a = c.decode<rpc_set_vlan_profile_vlanmask_1_argument>(
            (xdrproc_t)xdr_rpc_set_vlan_profile_vlanmask_1_argument);
        // The mask setter uses a fixed "set12" prefix and prints only the mask's non-zero bytes,
        // through maskText.
        return "set12 " + std::string(a->arg1) + " " + maskText(a->arg2.mask);
    }
        NUMBER(RPC_SET_VLAN_PROFILE_NATIVE_CVID, rpc_set_vlan_profile_native_cvid)
        NUMBER(RPC_SET_VLAN_PROFILE_REMARK_CVID, rpc_set_vlan_profile_remark_cvid)
        NUMBER(RPC_SET_VLAN_PROFILE_SVID, rpc_set_vlan_profile_svid)
        NUMBER(RPC_SET_VLAN_PROFILE_ETHERTYPE, rpc_set_vlan_profile_ethertype)
        NUMBER(RPC_SET_VLAN_PROFILE_NETWORKCTAG, rpc_set_vlan_profile_networkctag)
    default: return "procedure " + std::to_string(c.procedure);
    }
#undef NUMBER
}

// "ext": every value External at the daemon (0, and VLAN 0 in the mask next to VLAN 4095);
// "set": values of its own and VLANs 1 and 15.
rpcVlanProf externalRecord() {
    // Starts from the daemon's defaults, so the fields left alone, such as the S-tag EtherType,
    // read back as the defaults. Setting networkCtag to 0 makes that field read as 2, where the
    // default record reads as 1.
    rpcVlanProf p = nodesim::vlanProfileDefaults();
    // Byte 511 bit 0x01 is VLAN 0 in the daemon's order. The ext read shows it as C-VID External.
    // The bit in byte 0 stays in the set: ext's C-VID differs from kNoVlans only in its last
    // quartet.
    p.cvidMask[511] = 0x01;
    p.cvidMask[0] = static_cast<char>(0x80);
    p.nativeCvid = 0;
    p.remarkCvid = 0;
    p.svid = 0;
    p.networkCtag = 0;
    return p;
}
// Byte 511 bit 0x02 and byte 510 bit 0x80 are VLANs 1 and 15 in the daemon's order, shown as
// kVlans1And15. Native 10, remark 20 and S-VID 300 read back unchanged, each with External 2.
rpcVlanProf setRecord() {
    rpcVlanProf p = nodesim::vlanProfileDefaults();
    p.cvidMask[511] = 0x02;
    p.cvidMask[510] = static_cast<char>(0x80);
    p.nativeCvid = 10;
    p.remarkCvid = 20;
    p.svid = 300;
    p.sTagEthertype = 0x8100;
    return p;
}

// The one interface index given to an applied profile makes it read with Usage 1 instead of 2, and
// makes PATCH refuse it with 409/52.
VlanProfile seed(const std::string& name, const rpcVlanProf& record, bool applied = false) {
    VlanProfile p;
    p.name = name;
    p.record = record;
    if (applied) p.interfaces = {5};
    return p;
}

// The members come in a fixed order, because replies are compared as whole text. The C-VID is
// quoted Base64, and every other value is a bare number.
std::string entryJson(const std::string& name, const std::string& cvid, int native, int remark, int svid,
                      int etherType, int ctag, int cvidExt, int nativeExt, int remarkExt, int svidExt, int usage) {
    auto n = [](int v) { return std::to_string(v); };
    return R"({"msanVlanProfileName":)" + q(name) + R"(,"msanVlanProfileCVid":)" + q(cvid) +
           R"(,"msanVlanProfileCVidNative":)" + n(native) + R"(,"msanVlanProfileCVidRemark":)" + n(remark) +
           R"(,"msanVlanProfileSVid":)" + n(svid) + R"(,"msanVlanProfileSEtherType":)" + n(etherType) +
           R"(,"msanVlanProfileNetworkPortCTag":)" + n(ctag) + R"(,"msanVlanProfileCVidExternal":)" + n(cvidExt) +
           R"(,"msanVlanProfileCVidNativeExternal":)" + n(nativeExt) + R"(,"msanVlanProfileCVidRemarkExternal":)" +
           n(remarkExt) + R"(,"msanVlanProfileSVidExternal":)" + n(svidExt) + R"(,"msanVlanProfileUsage":)" +
           n(usage) + "}";
}

Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanVlanProfileTable", "msanVlanProfileEntry", entries);
}
const e2e::Refusal profileError{"Vlan profile"};

class VlanProfiles : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The three profiles are seeded under the lock and snapshotted once. SetUp restores that
    // snapshot before every test, so writes in one test never reach the next.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        daemon().profiles = std::vector<VlanProfile>{seed("applied", nodesim::vlanProfileDefaults(), true),
                                                     seed("ext", externalRecord()), seed("set", setRecord())};
        snapshot = sim().snapshot();
    }
    // clearFaults drops any onReply overrides an earlier test left behind, before logging in
    // through a read of "set".
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(snapshot);
        }
        sim().clearFaults();
        logIn(kProfile + "=set/msanVlanProfileName");
    }
    // Clears the reply overrides again so that none of them outlives the test that set it.
    void TearDown() override { sim().clearFaults(); }

    static nodesim::VlanProfiles& daemon() { return sim().state<nodesim::VlanProfiles>(); }

    // Keeps calls to both the VLAN and the service profile daemons in one list in recorded order,
    // so each reconfigure shows where it fell among the setters.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == VLANPROFILE_PROG || c.program == SERVPROFILE_PROG) out.push_back(describe(c));
        return out;
    }
    static std::vector<std::string> names() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : daemon().profiles) out.push_back(p.name);
        return out;
    }
    // Returns a zero-initialized record when the name is not held.
    static rpcVlanProf held(const std::string& name) {
        auto lock = sim().lock();
        const auto* p = daemon().profiles.find({name});
        return p == nullptr ? rpcVlanProf{} : p->record;
    }
    // Used to put "set" back to its seeded record before each PATCH case, since each PATCH changes
    // it.
    static void put(const VlanProfile& p) {
        auto lock = sim().lock();
        daemon().profiles.put(p);
    }

    static inline nodesim::Snapshot snapshot;
};

// ---- reading ------------------------------------------------------------------------------

TEST_F(VlanProfiles, ExternalStatesAreDrawnOutOfTheDaemonsValues) {
    // VLAN 0 shows as C-VID External, not in the set; an S-VID of 0 shows as -1 and External,
    // native and remark 0 stay 0 and are External.
    const std::string extJson =
        entryJson("ext", repeated("AAAA", 170) + "AAE=", 0, 0, -1, 0x88A8, 2, 1, 1, 1, 1, 2);
    const std::string setJson = entryJson("set", kVlans1And15, 10, 20, 300, 0x8100, 1, 2, 2, 2, 2, 2);
    const std::string appliedJson = entryJson("applied", kNoVlans, -1, -1, -1, 0x88A8, 1, 2, 2, 2, 2, 1);
    // The walk starts with an empty name. Each profile is read and checked for application, then
    // the walk asks for the next one after it. The final "next set" is where the daemon's list
    // ends.
    const Calls walk{"next ",       "get applied", "applied applied", "next applied", "get ext",
                     "applied ext", "next ext",    "get set",         "applied set",  "next set"};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=ext", profiles({extJson}), {"get ext", "applied ext"}},
        {kProfile + "=set", profiles({setJson}), {"get set", "applied set"}},
        {kProfiles, profiles({appliedJson, extJson, setJson}), walk},
        {kProfile + "=set/msanVlanProfileCVid", profiles({R"({"msanVlanProfileCVid":")" + kVlans1And15 + "\"}"}),
         {"get set", "applied set"}},
        {kProfile + "=nosuch", profileError(404, 40, VLANPROFILE_NOT_FOUND, "No such profile name; Profile not found"),
         {"get nosuch"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // The daemon's other end of its list answers the same.
    sim().onReply<rpcResultVlanProf>(VLANPROFILE_PROG, RPC_GET_NEXT_VLAN_PROFILE,
                                     [](rpcResultVlanProf& r) { r.result.code = VLANPROFILE_END_OF_LIST; });
    // An end-of-list answer on the first step yields an empty table, not an error.
    EXPECT_EQ(get(kProfiles), profiles({}));
    sim().onReply<rpcResultVlanProf>(VLANPROFILE_PROG, RPC_GET_NEXT_VLAN_PROFILE,
                                     [](rpcResultVlanProf& r) { r.result.code = VLANPROFILE_ERROR; });
    // Any other failure code from the daemon is passed into the refusal as its daemon code.
    EXPECT_EQ(get(kProfiles), profileError(400, 47, VLANPROFILE_ERROR, "Error getting value; "));
}

// ---- writing ------------------------------------------------------------------------------

TEST_F(VlanProfiles, AValueOrItsExternalFlagDecidesTheOneValueSent) {
    const Reply done = kDone;
    auto refused = [](const std::string& member, const std::string& text) {
        return profileError(500, 10, 0, "Invalid HTTP request '" + member + "'; " + text);
    };
    const Reply nativeRefused =
        refused("msanVlanProfileCVidNativeExternal", "Invalid combination of C-VID Native and External C-VID Native");
    const struct {
        std::string body;
        Reply reply;
        Calls sets;
    } cases[] = {
        {R"({"msanVlanProfileCVidNative":5})", done, {"set7 set 5"}},
        {R"({"msanVlanProfileCVidNativeExternal":1})", done, {"set7 set 0"}},
        {R"({"msanVlanProfileCVidNativeExternal":2})", done, {"set7 set -1"}},
        {R"({"msanVlanProfileCVidNative":-1,"msanVlanProfileCVidNativeExternal":1})", done, {"set7 set 0"}},
        {R"({"msanVlanProfileCVidNative":-1,"msanVlanProfileCVidNativeExternal":2})", done, {"set7 set -1"}},
        {R"({"msanVlanProfileCVidNative":5,"msanVlanProfileCVidNativeExternal":2})", done, {"set7 set 5"}},
        {R"({"msanVlanProfileCVidNative":0,"msanVlanProfileCVidNativeExternal":1})", nativeRefused, {}},
        {R"({"msanVlanProfileCVidRemark":7,"msanVlanProfileCVidRemarkExternal":1})",
         refused("msanVlanProfileCVidRemarkExternal", "Invalid combination of C-VID Remark and External C-VID Remark"),
         {}},
        {R"({"msanVlanProfileSVid":7,"msanVlanProfileSVidExternal":1})",
         refused("msanVlanProfileSVidExternal", "Invalid combination of S-VID and External S-VID"), {}},
        {R"({"msanVlanProfileSVidExternal":1,"msanVlanProfileCVidRemark":9})", done, {"set8 set 9", "set9 set 0"}},
        // All the plain setters after the pairs, the C-tag switch's lenient mapping included.
        {R"({"msanVlanProfileNetworkPortCTag":5,"msanVlanProfileSEtherType":33024,"msanVlanProfileUsage":1})", done,
         {"set10 set 33024", "set20 set 0"}},
        {"", done, {}},
    };
    for (const auto& c : cases) {
        put(seed("set", setRecord()));
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=set", c.body), c.reply) << c.body;
        // Every PATCH first asks whether the profile is applied, then reads it and asks again,
        // before any setter runs.
        Calls expected{"applied set", "get set", "applied set"};
        expected.insert(expected.end(), c.sets.begin(), c.sets.end());
        // Only a PATCH that succeeds ends with a single reconfigure. A refused one sends no setter
        // and no reconfigure. The S-VID External case shows setters running in a fixed order,
        // remark (set8) before S-VID (set9), whatever order the body uses. Usage is never sent,
        // and a C-tag of 5 is sent as 0.
        if (c.reply == kDone) expected.push_back("reconfigure set 2 1");
        EXPECT_EQ(calls(), expected) << c.body;
    }
    // What was sent is held: the native C-VID External reads back so.
    put(seed("set", setRecord()));
    // Native External 1 is sent as a native C-VID of 0, and the read then reports External 1
    // again.
    ASSERT_EQ(request("PATCH", kProfile + "=set", R"({"msanVlanProfileCVidNativeExternal":1})"), kDone);
    EXPECT_EQ(get(kProfile + "=set/msanVlanProfileCVidNativeExternal"),
              profiles({R"({"msanVlanProfileCVidNativeExternal":1})"}));
    EXPECT_EQ(held("set").nativeCvid, 0);
}

TEST_F(VlanProfiles, TheCvidSetTravelsInTheDaemonsByteAndBitOrder) {
    const struct {
        std::string body;
        std::string sent;  // the daemon's bytes
        std::string shown;
        int external;
    } cases[] = {
        // VLAN 0 alone is the External bit: byte 511, bit 0.
        {R"({"msanVlanProfileCVid":"gAAA"})", "511=01", kNoVlans, 1},
        // VLANs 1 and 15: bits 1 of byte 511 and 7 of byte 510.
        {R"({"msanVlanProfileCVid":"QAEA"})", "510=80,511=02", kVlans1And15, 2},
        // The External flag alone keeps the stored set and changes only VLAN 0.
        {R"({"msanVlanProfileCVidExternal":1})", "510=80,511=03", kVlans1And15, 1},
        {R"({"msanVlanProfileCVidExternal":2})", "510=80,511=02", kVlans1And15, 2},
        // Both: the flag has the last word on VLAN 0.
        {R"({"msanVlanProfileCVid":"gAAA","msanVlanProfileCVidExternal":2})", "none", kNoVlans, 2},
    };
    for (const auto& c : cases) {
        put(seed("set", setRecord()));
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=set", c.body), kDone) << c.body;
        // A second read of "set" comes before the mask is sent. Because of it, an External flag
        // sent alone keeps the stored VLANs 1 and 15 and changes only byte 511 bit 0.
        EXPECT_EQ(calls(), (Calls{"applied set", "get set", "applied set", "get set", "set12 set " + c.sent,
                                  "reconfigure set 2 1"}))
            << c.body;
        EXPECT_EQ(get(kProfile + "=set?fields=msanVlanProfileCVid;msanVlanProfileCVidExternal"),
                  profiles({R"({"msanVlanProfileCVid":")" + c.shown + R"(","msanVlanProfileCVidExternal":)" +
                            std::to_string(c.external) + "}"}))
            << c.body;
    }
    // More than 512 octets: refused with the member's display name, nothing sent.
    sim().clearCalls();
    // 171 "AAAA" quartets with no padding make 684 characters, or 513 octets, one more than the
    // mask holds. This is refused after the applied and read checks, with nothing set.
    EXPECT_EQ(request("PATCH", kProfile + "=set", R"({"msanVlanProfileCVid":")" + repeated("AAAA", 171) + "\"}"),
              profileError(500, 21, 0, "JSON - parsing error 'C-VID'; "));
    EXPECT_EQ(calls(), (Calls{"applied set", "get set", "applied set"}));
}

TEST_F(VlanProfiles, PostCreatesWithTheDaemonsDefaultsAndRefusalsSendNothing) {
    // A POST with no body creates the profile and reconfigures it, with no setter calls.
    EXPECT_EQ(request("POST", kProfile + "=new"), kDone);
    EXPECT_EQ(calls(), (Calls{"create new", "reconfigure new 2 1"}));
    // This reads exactly like "applied", except that Usage is 2 because no interface holds the
    // profile.
    EXPECT_EQ(get(kProfile + "=new"),
              profiles({entryJson("new", kNoVlans, -1, -1, -1, 0x88A8, 1, 2, 2, 2, 2, 2)}));

    // A 33-character name is refused as too long, whether it comes in the body or in the key.
    const std::string k33(33, 'v');
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kProfiles, R"({"msanVlanProfileName":"x"})", profileError(404, 40, 0, "No such profile name; "), {}},
        {"PATCH", kProfiles, R"({"msanVlanProfileName":"x"})", profileError(404, 40, 0, "No such profile name; "), {}},
        {"PATCH", kProfile + "=nosuch", "{}",
         profileError(404, 40, VLANPROFILE_NOT_FOUND, "No such profile name; Profile not found"),
         {"applied nosuch", "get nosuch"}},
        {"PATCH", kProfile + "=applied", "", profileError(409, 52, 0, "Profile is applied to interface; "),
         {"applied applied"}},
        {"POST", kProfile + "=other", R"({"msanVlanProfileName":"new2"})",
         profileError(409, 43, 0, "Different profile name; "), {}},
        {"POST", kProfile + "=x", R"({"msanVlanProfileName":")" + k33 + "\"}",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanVlanProfileName'; "), {}},
        {"POST", kProfile + "=" + k33, "",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanVlanProfileName'; "), {}},
        {"POST", kProfile + "=x", R"({"msanVlanProfileSVid":"5"})",
         profileError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'S-VID'; "), {}},
        {"POST", kProfile + "=set", "",
         profileError(409, 42, VLANPROFILE_EXISTS, "Cannot create profile; Profile already exists"), {"create set"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.method + " " + c.path + " " + c.body;
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << what;
        EXPECT_EQ(calls(), c.calls) << what;
    }
    // Only "new" was added. The refused POST of "set" got as far as the create call, and the
    // daemon's exists answer added nothing. The list reads in name order, with "new" between "ext"
    // and "set".
    EXPECT_EQ(names(), (std::vector<std::string>{"applied", "ext", "new", "set"}));

    // A setter refused: its detail and the daemon's text; no reconfiguration.
    sim().onReply<rpcVlanProfResult>(VLANPROFILE_PROG, RPC_SET_VLAN_PROFILE_ETHERTYPE, [](rpcVlanProfResult& r) {
        r.code = VLANPROFILE_INVALID;
        std::strcpy(r.message, "Bad EtherType");
    });
    sim().clearCalls();
    EXPECT_EQ(request("POST", kProfile + "=new3", R"({"msanVlanProfileSVid":100,"msanVlanProfileSEtherType":1})"),
              profileError(400, 46, VLANPROFILE_INVALID, "Error setting value 'EtherType'; Bad EtherType"));
    EXPECT_EQ(calls(), (Calls{"create new3", "set9 new3 100", "set10 new3 1"}));
}

TEST_F(VlanProfiles, DeleteTakesTheKeyOrTheNamesOfTheBody) {
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        std::vector<std::string> left;
    } cases[] = {
        {kProfile + "=set", "", kDone, {"delete set"}, {"applied", "ext"}},
        {kProfiles, R"([{"x":1},{"msanVlanProfileName":"ext"},{"msanVlanProfileName":"applied"}])",
         profileError(400, 44, VLANPROFILE_IN_USE, "Cannot delete profile; Profile is applied"),
         {"delete ext", "delete applied"}, {"applied"}},
        {kProfiles, R"({"other":1})", profileError(500, 20, 0, "JSON - creating error; "), {}, {"applied"}},
    };
    // Cases run without a restore, so each "left" builds on the one before. The array body skips
    // the entry without a name, deletes "ext", and the daemon refuses "applied" as applied. A body
    // that is an object and not an array sends nothing.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
        EXPECT_EQ(names(), c.left) << c.path << " " << c.body;
    }
}

}  // namespace
