// The service flow profile table of VELMARON-MSAN-MIB end to end, against the stand-in QoS
// daemon: whole replies, the daemon calls each request made with the whole records they
// carried, and what the daemon holds afterwards.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "progs/qos_flowprofile_state.h"
#include "qos.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::QosFlowProfile;

// Paths built from the module root: the table, and its list, which takes a key as "=name".
const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kProfiles = kMib + "msanServiceFlowProfileTable";
const std::string kProfile = kProfiles + "/msanServiceFlowProfileEntry";

// Concatenates n copies of s; n of 0 or less gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// Base64 of the 512 VLAN octets: all zero; 0x80 0x01 first; 01 02 03 first.
const std::string kNoVlans = repeated("AAAA", 170) + "AAA=";
// These two have the same length as kNoVlans and differ from it only in the first four characters,
// so they encode the same number of octets.
const std::string kVlans8001 = "gAEA" + repeated("AAAA", 169) + "AAA=";
const std::string kVlans010203 = "AQID" + repeated("AAAA", 169) + "AAA=";

// Two lowercase hex digits per byte; the cast to unsigned char keeps bytes of 0x80 and above at
// two digits, and the three-char buffer holds the two digits plus the terminator.
std::string hex(const void* bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(bytes)[i]);
        out += two;
    }
    return out;
}
// Octets up to the last one that is not zero.
std::string trimmed(const char (&bitmap)[512]) {
    // Counts n down from 512 while the last octet is zero, so an all-zero bitmap gives "" and one
    // starting 0x80 0x01 gives "8001".
    size_t n = 512;
    while (n > 0 && bitmap[n - 1] == 0) --n;
    return hex(bitmap, n);
}

// Every field of a record, so that a call compares whole.
std::string recordText(const rpcFlowProfileInfo& info) {
    // Renders every rule field in a fixed order, addresses as hex of address and mask and VLAN
    // ranges as trimmed hex, so records that differ in any field produce different text and an
    // expected call string checks the whole record.
    auto rule = [](const rpcFlowProfileRule& r) {
        return std::to_string(r.matchAny) + "," + hex(r.macDest.addr, 6) + "/" + hex(r.macDest.mask, 6) + "," +
               hex(r.macSrc.addr, 6) + "/" + hex(r.macSrc.mask, 6) + "," + std::to_string(r.cPcp) + "," +
               std::to_string(r.sPcp) + "," + std::to_string(r.vlanProfile) + ",c=" + trimmed(r.cVlanIdRange) +
               ",s=" + trimmed(r.sVlanIdRange) + "," + std::to_string(r.ethertype) + "," +
               std::to_string(r.ipProtocol) + "," + std::to_string(r.ipSrc.addr) + "/" + std::to_string(r.ipSrc.mask) +
               "," + std::to_string(r.ipDest.addr) + "/" + std::to_string(r.ipDest.mask) + "," +
               std::to_string(r.ipDscp) + "," + std::to_string(r.ipCsc) + "," + std::to_string(r.ipDropPrecedence) +
               "," + std::to_string(r.tcpSrcPort) + "," + std::to_string(r.tcpDestPort) + "," +
               std::to_string(r.udpSrcPort) + "," + std::to_string(r.udpDstPort) + "," + hex(r.ipv6Src.addr, 16) +
               "/" + hex(r.ipv6Src.mask, 16) + "," + hex(r.ipv6Dest.addr, 16) + "/" + hex(r.ipv6Dest.mask, 16) +
               " " + std::to_string(r.direction) + "," + std::to_string(r.ruleType);
    };
    // Action rates and burst sizes as numbers, each mark as type:value, and the extra byte as an
    // int, so a non-printing byte still compares.
    const rpcFlowProfileAction& a = info.action;
    // The name is read up to its first NUL, so bytes after it are not compared; named() zeroes
    // them so that expected and sent records agree.
    return "'" + std::string(info.name) + "' us[" + rule(info.usRule) + "] ds[" + rule(info.dsRule) + "] act[" +
           std::to_string(a.usCdr) + "," + std::to_string(a.usCdrBurstSize) + "," + std::to_string(a.usPdr) + "," +
           std::to_string(a.usPdrBurstSize) + "," + std::to_string(a.usMarkPcp.type) + ":" +
           std::to_string(a.usMarkPcp.value) + "," + std::to_string(a.usMarkDscp.type) + ":" +
           std::to_string(a.usMarkDscp.value) + "," + std::to_string(a.dsCdr) + "," + std::to_string(a.dsCdrBurstSize) +
           "," + std::to_string(a.dsPdr) + "," + std::to_string(a.dsPdrBurstSize) + "," +
           std::to_string(a.dsMarkPcp.type) + ":" + std::to_string(a.dsMarkPcp.value) + "," +
           std::to_string(a.dsMarkDscp.type) + ":" + std::to_string(a.dsMarkDscp.value) + "," +
           std::to_string(a.dsQueuingPriority) + "," + std::to_string(a.dsSchedulingMode) + "," +
           std::to_string(a.actionType) + "] " + std::to_string(int(info.extra));
}

// The QoS daemon's calls: "get <name>", "set <name> <record>" ...
std::string describe(const nodesim::CallRecord& c) {
    // For procedures whose argument is a single wrapped string, that string is the profile name;
    // "next " with an empty name starts a walk.
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    switch (c.procedure) {
    case RPC_FLOWPROFILE_GET: return "get " + name();
    case RPC_FLOWPROFILE_ATTACHED_GET: return "attached " + name();
    case RPC_FLOWPROFILE_NEXT_GET: return "next " + name();
    // The defaults read carries no name argument.
    case RPC_FLOWPROFILE_DEFAULT_PARMS_GET: return "defaults";
    case RPC_FLOWPROFILE_DEFAULT_PARMS_SET: return "reset " + name();
    case RPC_FLOWPROFILE_DELETE: {
        auto a = c.decode<rpc_flowprofile_delete_1_argument>((xdrproc_t)xdr_rpc_flowprofile_delete_1_argument);
        // Delete shows its name and its second argument; every expected delete in these tests has
        // 0 there.
        return "delete " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_FLOWPROFILE_CREATE_AND_SET: {
        auto a = c.decode<rpc_flowprofile_create_and_set_1_argument>(
            (xdrproc_t)xdr_rpc_flowprofile_create_and_set_1_argument);
        // A set shows the target name and the whole record it carries, so an expected call
        // compares every field.
        return "set " + std::string(a->arg1) + " " + recordText(a->arg2);
    }
    // Any other procedure shows its number, so an unexpected call still appears in the failure
    // message.
    default: return "procedure " + std::to_string(c.procedure);
    }
}

// Works on a copy: it zeroes the whole name buffer and then copies at most size-1 characters, so
// the result is NUL-terminated, zero-padded, and truncated if the name is too long.
rpcFlowProfileInfo named(rpcFlowProfileInfo info, const std::string& name) {
    std::memset(info.name, 0, sizeof info.name);
    std::strncpy(info.name, name.c_str(), sizeof info.name - 1);
    return info;
}

// "full": every leaf set. Its upstream MAC source, IPv4 destination and IPv6 destination are
// zero; its mark types cover -1 to 2; rule and action types and the extra byte are not leaves.
rpcFlowProfileInfo fullRecord() {
    // Starts from the daemon defaults, so any field not overridden keeps its default.
    rpcFlowProfileInfo info = nodesim::qosFlowProfileDefaults();
    rpcFlowProfileRule& u = info.usRule;
    const unsigned char mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe};
    std::memcpy(u.macDest.addr, mac, 6);
    std::memset(u.macDest.mask, 0xff, 6);
    u.cPcp = 3;
    u.sPcp = 5;
    u.vlanProfile = 0;
    // The first two octets of the upstream C-VLAN bitmap, 0x80 and 0x01, are what kVlans8001 in
    // kFullJson shows.
    u.cVlanIdRange[0] = static_cast<char>(0x80);
    u.cVlanIdRange[1] = 0x01;
    u.ethertype = 2048;
    u.ipProtocol = 6;
    // A matchAny of -1 shows as 2 for the upstream Any leaf in kFullJson; the defaults show 1.
    u.matchAny = -1;
    u.ipSrc = {0xC0A8010A, 0xFFFFFF00};
    u.ipDscp = 46;
    u.ipCsc = 5;
    u.ipDropPrecedence = 2;
    u.tcpSrcPort = 80;
    u.tcpDestPort = 8080;
    u.udpSrcPort = 53;
    u.udpDstPort = 67;
    const unsigned char v6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xab, 0xcd};
    std::memcpy(u.ipv6Src.addr, v6, 16);
    // Only the first 8 mask octets are set, which kFullJson shows as a mask length of 64.
    std::memset(u.ipv6Src.mask, 0xff, 8);
    u.ruleType = FLOWPROFILE_RULE_L3;
    // Only the last octet of the downstream S-VLAN bitmap is set, so its base64 in kFullJson
    // differs from kNoVlans only at the end.
    info.dsRule.sVlanIdRange[511] = 0x01;
    info.dsRule.ipDest = {0x0A000001, 0xFF000000};
    info.dsRule.ruleType = FLOWPROFILE_RULE_L2;
    rpcFlowProfileAction& a = info.action;
    a.usCdr = 1000;
    a.usCdrBurstSize = 16;
    a.usPdr = 2000;
    a.usPdrBurstSize = 48;
    // In kFullJson the four marks show as UsMarkPcp 1 with value 3, UsMarkDscp 1 with value 10,
    // DsMarkPcp 3 with value 4, and DsMarkDscp 2 with value 20.
    a.usMarkPcp = {FLOWPROFILE_MARK_COS_UNSET, 3};
    a.usMarkDscp = {FLOWPROFILE_MARK_DSCP_NONE, 10};
    a.dsCdr = 3000;
    a.dsCdrBurstSize = 8;
    // A negative peak rate is stored and shown as -1.
    a.dsPdr = -1;
    a.dsPdrBurstSize = 24;
    a.dsMarkPcp = {FLOWPROFILE_MARK_COS_COPY, 4};
    a.dsMarkDscp = {FLOWPROFILE_MARK_DSCP_VALUE, 20};
    a.dsQueuingPriority = 5;
    // Shown in kFullJson as DsSchedulingMode 2.
    a.dsSchedulingMode = FLOWPROFILE_SCHED_WRR;
    // The action type and the extra byte have no leaf, so they show only in the call records,
    // where the PATCH tests check that they go out as stored.
    a.actionType = FLOWPROFILE_ACTION_RATE;
    info.extra = 'x';
    return info;
}

// Builds a daemon entry; attached marks it as used by a service profile, which makes its Usage
// read 1 and makes PATCH refuse it with 409 and code 54.
QosFlowProfile seed(const std::string& name, const rpcFlowProfileInfo& info, bool attached = false) {
    QosFlowProfile p;
    p.name = name;
    p.info = info;
    p.attached = attached;
    return p;
}

// A JSON object of members whose values are JSON texts already.
using Members = std::vector<std::pair<std::string, std::string>>;
// Puts a comma before every member except the first (out.size() > 1 once a member follows "{");
// values go in unquoted, so strings must be wrapped with q first.
std::string object(const Members& members) {
    std::string out = "{";
    for (const auto& m : members) out += (out.size() > 1 ? "," : "") + ("\"" + m.first + "\":" + m.second);
    return out + "}";
}
// Adds quotes without escaping, so s must contain no quote or backslash.
std::string q(const std::string& s) { return "\"" + s + "\""; }

// The 27 match-leaf suffixes, in the order entryJson and defaultMatch use; the same list serves
// upstream (MatchUs) and downstream (MatchDs).
const char* const kMatchLeaves[] = {
    "Any",        "MacDestAddr", "MacDestMask", "MacSrcAddr",  "MacSrcMask",       "CPcp",        "SPcp",
    "VlanProfile", "CVlanIdRange", "SVlanIdRange", "Ethertype", "IpProtocol",      "IpSrcAddr",   "IpSrcMask",
    "IpDestAddr", "IpDestMask",  "IpDscp",      "IpCsc",       "IpDropPrecedence", "TcpSrcPort",  "TcpDestPort",
    "UdpSrcPort", "UdpDstPort",  "Ipv6SrcAddr", "Ipv6SrcAddrMaskLen", "Ipv6DstAddr", "Ipv6DstAddrMaskLen"};
// The 18 action-leaf suffixes, in the order of kDefaultAction and of the action values in
// kFullJson.
const char* const kActionLeaves[] = {
    "UsCdr", "UsCdrBurstSize", "UsPdr", "UsPdrBurstSize", "UsMarkPcp", "UsMarkPcpValue", "UsMarkDscp",
    "UsMarkDscpValue", "DsCdr", "DsCdrBurstSize", "DsPdr", "DsPdrBurstSize", "DsMarkPcp", "DsMarkPcpValue",
    "DsMarkDscp", "DsMarkDscpValue", "DsQueuingPriority", "DsSchedulingMode"};

// All 74 leaves: the name, the upstream and downstream match values (27 each, in the order
// above), the action values, and the usage.
std::string entryJson(const std::string& name, const std::vector<std::string>& up, const std::vector<std::string>& down,
                      const std::vector<std::string>& action, int usage) {
    // Member order is the name, 27 upstream, 27 downstream, 18 action, then usage (74 in all);
    // at() throws if a vector is short instead of reading past its end.
    Members m{{"msanServiceFlowProfileName", q(name)}};
    for (size_t i = 0; i < 27; ++i)
        m.push_back({std::string("msanServiceFlowProfileMatchUs") + kMatchLeaves[i], up.at(i)});
    for (size_t i = 0; i < 27; ++i)
        m.push_back({std::string("msanServiceFlowProfileMatchDs") + kMatchLeaves[i], down.at(i)});
    for (size_t i = 0; i < 18; ++i)
        m.push_back({std::string("msanServiceFlowProfile") + kActionLeaves[i], action.at(i)});
    m.push_back({"msanServiceFlowProfileUsage", std::to_string(usage)});
    return object(m);
}

// A default rule as shown: match any, PCPs -1, no VLAN profile, nothing else.
std::vector<std::string> defaultMatch() {
    // Listed position by position against kMatchLeaves: Any 1, both PCPs -1, VlanProfile 2, both
    // VLAN bitmaps all zero, every address an empty string and every number 0.
    return {"1",  q(""), q(""), q(""), q(""), "-1", "-1", "2", q(kNoVlans), q(kNoVlans), "0", "0", q(""), q(""),
            q(""), q(""), "0", "0", "0", "0", "0", "0", "0", q(""), "0", q(""), "0"};
}
// The 18 default action values in kActionLeaves order, e.g. burst sizes 32 and 64, marks 1 with
// value 0, scheduling mode 1.
const std::vector<std::string> kDefaultAction{"0", "32", "0", "64", "1", "0", "1", "0", "0",
                                              "32", "0", "64", "1", "0", "1", "0", "0", "1"};

// The JSON counterpart of fullRecord, leaf by leaf; usage is 2 because "full" is seeded
// unattached.
const std::string kFullJson = entryJson(
    "full",
    {"2", q("00:1A:2B:3C:4D:FE"), q("FF:FF:FF:FF:FF:FF"), q(""), q(""), "3", "5", "1", q(kVlans8001), q(kNoVlans),
     "2048", "6", q("192.168.1.10"), q("255.255.255.0"), q(""), q(""), "46", "5", "2", "80", "8080", "53", "67",
     q("2001:0DB8:0000:0000:0000:0000:0000:ABCD"), "64", q(""), "0"},
    {"1", q(""), q(""), q(""), q(""), "-1", "-1", "2", q(kNoVlans), q(repeated("AAAA", 170) + "AAE="), "0", "0", q(""),
     q(""), q("10.0.0.1"), q("255.0.0.0"), "0", "0", "0", "0", "0", "0", "0", q(""), "0", q(""), "0"},
    {"1000", "16", "2000", "48", "1", "3", "1", "10", "3000", "8", "-1", "24", "3", "4", "2", "20", "5", "2"}, 2);
// The defaults under the name "inuse", whose usage shows 1 because it is seeded attached.
const std::string kAttachedJson = entryJson("inuse", defaultMatch(), defaultMatch(), kDefaultAction, 1);

// The expected reply for a table read or keyed read: the module, table and list wrapped around the
// given entry objects.
Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanServiceFlowProfileTable", "msanServiceFlowProfileEntry", entries);
}
// Called below with HTTP status, code, back-end status and text to build a refusal reply for this
// table.
const e2e::Refusal profileError{"Service Flow profile", "; "};
// Code 21 is a parse error, 22 a string-type error, and any other code the int-type error (23 in
// the tests); the member name is quoted in the message.
Reply memberError(int code, const std::string& member) {
    const char* text = code == 21   ? "JSON - parsing error"
                       : code == 22 ? "LOGGING - JSON parsing: invalid data type (String) in"
                                    : "LOGGING - JSON parsing: invalid data type (int) in";
    return error(500, code, 0, "Service Flow profile: " + std::string(text) + " '" + member + "'; ");
}

// The daemon of every test: "full" (every leaf), "inuse" (the defaults, named by a service
// profile) and "plain" (the defaults).
class ServiceFlowProfiles : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Seeds the three profiles once for the whole suite and takes a snapshot, which each SetUp
    // restores, so every test starts from the same three whatever earlier tests wrote.
    static void SetUpTestSuite() {
        // The base suite's setup runs first so that the sim exists before it is locked and seeded.
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        const rpcFlowProfileInfo defaults = nodesim::qosFlowProfileDefaults();
        daemon().profiles = std::vector<QosFlowProfile>{seed("full", fullRecord()), seed("inuse", defaults, true),
                                                        seed("plain", defaults)};
        snapshot = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            // The restore runs under the lock so that no request sees a partly restored daemon.
            sim().restore(snapshot);
        }
        sim().clearFaults();
        // Each test starts logged in before its first request.
        logIn(kProfile + "=plain/msanServiceFlowProfileName");
    }
    // Faults installed with onReply or failCall are cleared even when a test fails partway, so
    // none leaks into the next test.
    void TearDown() override { sim().clearFaults(); }

    // The caller must hold the sim lock while using the returned state.
    static nodesim::QosFlowProfiles& daemon() { return sim().state<nodesim::QosFlowProfiles>(); }

    // Describes each QoS call since the last clearCalls, in order, so a case compares its whole
    // exchange with the daemon.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(QOS_PROG)) out.push_back(describe(c));
        return out;
    }
    // Names in the daemon's stored order, which the expectations below show as sorted by name.
    static std::vector<std::string> names() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : daemon().profiles) out.push_back(p.name);
        return out;
    }
    // The stored record rendered through named(), so it compares with an expected record built the
    // same way; "absent" when no profile has that name.
    static std::string held(const std::string& name) {
        auto lock = sim().lock();
        const auto* p = daemon().profiles.find({name});
        return p == nullptr ? "absent" : recordText(named(p->info, name));
    }
    // Stores p in the daemon under the lock.
    static void put(const QosFlowProfile& p) {
        auto lock = sim().lock();
        daemon().profiles.put(p);
    }

    // A single snapshot shared by every test in the suite; SetUpTestSuite writes it and each SetUp
    // reads it.
    static inline nodesim::Snapshot snapshot;
};

// ---- reading ------------------------------------------------------------------------------

TEST_F(ServiceFlowProfiles, ProfilesAreReadByKeyWalkedAndQueried) {
    // Usage 2 because "plain" is seeded unattached.
    const std::string kPlainJson = entryJson("plain", defaultMatch(), defaultMatch(), kDefaultAction, 2);
    // A walk starts with "next" on an empty name and, for each profile found, reads it and its
    // attachment; it ends when "next plain" reports the end of the list.
    const Calls walk{"next ",           "get full",  "attached full", "next full",      "get inuse",
                     "attached inuse",  "next inuse", "get plain",    "attached plain", "next plain"};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=full", profiles({kFullJson}), {"get full", "attached full"}},
        {kProfiles, profiles({kFullJson, kAttachedJson, kPlainJson}), walk},
        {kProfile + "=inuse/msanServiceFlowProfileUsage", profiles({R"({"msanServiceFlowProfileUsage":1})"}),
         {"get inuse", "attached inuse"}},
        {kProfile + "=full/msanServiceFlowProfileMatchUsIpv6SrcAddrMaskLen",
         profiles({R"({"msanServiceFlowProfileMatchUsIpv6SrcAddrMaskLen":64})"}), {"get full", "attached full"}},
        {kProfile + "=full/msanServiceFlowProfileColour", profiles({"{}"}), {"get full", "attached full"}},
        {kProfile + "?fields=msanServiceFlowProfileUsage;msanServiceFlowProfileDsSchedulingMode",
         profiles({R"({"msanServiceFlowProfileUsage":2,"msanServiceFlowProfileDsSchedulingMode":2})",
                   R"({"msanServiceFlowProfileUsage":1,"msanServiceFlowProfileDsSchedulingMode":1})",
                   R"({"msanServiceFlowProfileUsage":2,"msanServiceFlowProfileDsSchedulingMode":1})"}),
         walk},
        {kProfile + "=inuse?fields=msanServiceFlowProfileName",
         profiles({R"({"msanServiceFlowProfileName":"inuse"})"}),
         {"next ", "next full", "get inuse", "attached inuse", "next inuse", "next plain"}},
        {kProfile + "=nosuch", profileError(404, 40, FLOWPROFILE_RES_NOT_FOUND, "No such profile name"),
         {"get nosuch"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A walk stops on any refusal other than the end of the list.
    sim().onReply<rpcFlowProfileInfoRes>(QOS_PROG, RPC_FLOWPROFILE_NEXT_GET,
                                         [](rpcFlowProfileInfoRes& r) { r.code = FLOWPROFILE_RES_ERROR; });
    EXPECT_EQ(get(kProfiles), profileError(400, 47, FLOWPROFILE_RES_ERROR, "Error getting value"));
    // Clears the fault so the empty-list walk below is not refused.
    sim().clearFaults();

    // No profile: the wrappers around an empty list; a daemon that fails: 30.
    {
        auto lock = sim().lock();
        // With no profiles, the first "next" reports the end, so the reply is the empty wrappers
        // after one call.
        daemon().profiles.clear();
    }
    sim().clearCalls();
    EXPECT_EQ(get(kProfiles), profiles({}));
    EXPECT_EQ(calls(), Calls{"next "});
    // A call that gets no reply gives 500 and code 30 with no back-end status.
    sim().failCall(QOS_PROG, RPC_FLOWPROFILE_NEXT_GET);
    EXPECT_EQ(get(kProfiles), profileError(500, 30, 0, "RPC call not successful"));
}

// A stored value that has no JSON mapping fails every reply that has to show it, and leaves other
// leaves readable.
TEST_F(ServiceFlowProfiles, AStoredValueOutsideItsMapFailsOnlyWhatShowsIt) {
    rpcFlowProfileInfo mark = nodesim::qosFlowProfileDefaults();
    // A mark type of 3 and a scheduling mode stored as 2 have no JSON mapping, so converting them
    // fails.
    mark.action.dsMarkDscp.type = static_cast<rpcFlowProfileMarkDscpType>(3);
    rpcFlowProfileInfo scheduling = nodesim::qosFlowProfileDefaults();
    scheduling.action.dsSchedulingMode = static_cast<rpcFlowProfileSchedMode>(2);
    put(seed("mark", mark));
    put(seed("sched", scheduling));
    // A conversion failure is reported as 500 and code 20, with no back-end status.
    const Reply failed = profileError(500, 20, 0, "JSON - creating error");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kProfile + "=mark", failed},
        {kProfile + "=mark/msanServiceFlowProfileDsMarkDscp", failed},
        {kProfile + "=mark/msanServiceFlowProfileDsMarkPcp", profiles({R"({"msanServiceFlowProfileDsMarkPcp":1})"})},
        {kProfile + "=sched", failed},
        {kProfile + "=sched/msanServiceFlowProfileDsSchedulingMode", failed},
        {kProfile + "=sched/msanServiceFlowProfileDsQueuingPriority",
         profiles({R"({"msanServiceFlowProfileDsQueuingPriority":0})"})},
        {kProfiles, failed},
    };
    // The whole entry and the leaf itself fail, other leaves of the same profile read normally,
    // and the table read fails because it contains these profiles.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// ---- bodies -------------------------------------------------------------------------------

TEST_F(ServiceFlowProfiles, BodyMembersAreConvertedOrRefusedWithTheirName) {
    // Each case PATCHes one member onto "plain" and either reads it back normalized or expects a
    // refusal naming the member.
    const std::string up = "msanServiceFlowProfileMatchUs";
    const std::string down = "msanServiceFlowProfileMatchDs";
    const std::string act = "msanServiceFlowProfile";
    const Reply taken = kDone;
    const struct {
        std::string member;
        std::string value;
        Reply reply;
        // Empty when the member is refused; otherwise the JSON that the leaf reads back as.
        std::string shown;  // the leaf read back after a write that was taken
    } cases[] = {
        {up + "MacDestAddr", q("0a:1B:2c:3D:4e:5F"), taken, q("0A:1B:2C:3D:4E:5F")},
        {up + "MacDestAddr", q(""), taken, q("")},
        {up + "MacSrcMask", q("00:11:22:33:44"), memberError(21, up + "MacSrcMask"), ""},
        {down + "IpSrcAddr", q("172.16.0.254"), taken, q("172.16.0.254")},
        {down + "IpSrcAddr", q(""), taken, q("")},
        {down + "IpSrcAddr", q("300.1.1.1"), memberError(21, down + "IpSrcAddr"), ""},
        {down + "IpSrcAddr", q("1.2.3"), memberError(21, down + "IpSrcAddr"), ""},
        {down + "IpSrcAddr", q("1.2.3.4 and more"), memberError(21, down + "IpSrcAddr"), ""},
        {down + "IpSrcAddr", "5", memberError(22, down + "IpSrcAddr"), ""},
        {up + "Ipv6DstAddr", q("fe80::1"), taken, q("FE80:0000:0000:0000:0000:0000:0000:0001")},
        {up + "Ipv6DstAddr", q(""), taken, q("")},
        {up + "Ipv6DstAddr", q("router.example"), memberError(21, up + "Ipv6DstAddr"), ""},
        {down + "Ipv6SrcAddrMaskLen", "0", taken, "0"},
        {down + "Ipv6SrcAddrMaskLen", "128", taken, "128"},
        {down + "Ipv6SrcAddrMaskLen", "129", memberError(21, down + "Ipv6SrcAddrMaskLen"), ""},
        {down + "Ipv6SrcAddrMaskLen", "-1", memberError(21, down + "Ipv6SrcAddrMaskLen"), ""},
        {up + "CVlanIdRange", q("AQID"), taken, q(kVlans010203)},
        {up + "CVlanIdRange", q(repeated("AAAA", 171)), memberError(21, up + "CVlanIdRange"), ""},
        {up + "Any", "1", taken, "1"},
        {up + "Any", "7", taken, "2"},
        {down + "VlanProfile", "1", taken, "1"},
        {down + "VlanProfile", "0", taken, "2"},
        {up + "Ethertype", q("2048"), memberError(23, up + "Ethertype"), ""},
        {act + "UsMarkPcp", "0", memberError(21, act + "UsMarkPcp"), ""},
        {act + "UsMarkPcp", "4", memberError(21, act + "UsMarkPcp"), ""},
        {act + "UsMarkPcp", "1", taken, "1"},
        {act + "UsMarkPcp", "2", taken, "2"},
        {act + "UsMarkPcp", "3", taken, "3"},
        {act + "DsSchedulingMode", "1", taken, "1"},
        {act + "DsSchedulingMode", "2", taken, "2"},
        {act + "DsSchedulingMode", "3", memberError(21, act + "DsSchedulingMode"), ""},
        {act + "DsPdr", "-7", taken, "-7"},
        {"msanServiceFlowProfileName", "7", memberError(22, "msanServiceFlowProfileName"), ""},
    };
    // The log is cleared per case so that calls() counts only this PATCH's calls.
    for (const auto& c : cases) {
        const std::string what = c.member + "=" + c.value;
        sim().clearCalls();
        // Every body has exactly one member, so the reply depends only on that member's value.
        EXPECT_EQ(request("PATCH", kProfile + "=plain", "{\"" + c.member + "\":" + c.value + "}"), c.reply) << what;
        const Calls made = calls();
        // Both a taken and a refused body first read the profile and its attachment, so the body
        // is checked after those two calls.
        ASSERT_GE(made.size(), 2u) << what;
        // A refused member sends nothing.
        EXPECT_EQ(made.size(), c.reply == taken ? 3u : 2u) << what;
        if (c.reply == taken) {
            // Shows the normalization: MAC addresses in uppercase, IPv6 expanded to eight
            // uppercase groups, a short VLAN bitmap padded with zero octets, and Any or
            // VlanProfile values other than 1 shown as 2.
            EXPECT_EQ(get(kProfile + "=plain/" + c.member), profiles({"{\"" + c.member + "\":" + c.shown + "}"}))
                << what;
        }
    }

    // What the maps store: the mark types 1, 2, 3 as 0, 2, 1; scheduling 2 as 1; VLAN profile 1
    // as 0; the three octets in front of 509 zeros.
    const struct {
        // Each row has a body, a function that extracts the stored field, and the value the daemon
        // should hold.
        std::string body;
        std::function<int(const rpcFlowProfileInfo&)> field;
        int stored;
    } stores[] = {
        {R"({"msanServiceFlowProfileUsMarkPcp":1})", [](const auto& i) { return int(i.action.usMarkPcp.type); }, 0},
        {R"({"msanServiceFlowProfileUsMarkPcp":3})", [](const auto& i) { return int(i.action.usMarkPcp.type); }, 1},
        {R"({"msanServiceFlowProfileDsMarkDscp":2})", [](const auto& i) { return int(i.action.dsMarkDscp.type); }, 2},
        {R"({"msanServiceFlowProfileDsSchedulingMode":2})",
         [](const auto& i) { return int(i.action.dsSchedulingMode); }, 1},
        {R"({"msanServiceFlowProfileMatchDsVlanProfile":1})", [](const auto& i) { return i.dsRule.vlanProfile; }, 0},
        {R"({"msanServiceFlowProfileMatchUsCVlanIdRange":"AQID"})",
         [](const auto& i) { return int(trimmed(i.usRule.cVlanIdRange) == "010203"); }, 1},
    };
    // The PATCHes pile up on "plain"; the lock is taken after each PATCH returns and released at
    // the end of the iteration, before the next request.
    for (const auto& s : stores) {
        EXPECT_EQ(request("PATCH", kProfile + "=plain", s.body), kDone) << s.body;
        auto lock = sim().lock();
        EXPECT_EQ(s.field(daemon().profiles.find({"plain"})->info), s.stored) << s.body;
    }
}

// ---- writes -------------------------------------------------------------------------------

TEST_F(ServiceFlowProfiles, PostSendsTheDefaultsWithTheBodysMembersOverThem) {
    // Each POST checks that the profile is absent, reads the defaults, and sends one set of the
    // defaults with the body's members written over them.
    const rpcFlowProfileInfo defaults = nodesim::qosFlowProfileDefaults();
    // The expected record for p2: the defaults with the four body values written over them; the
    // body's usage member changes no field.
    rpcFlowProfileInfo rates = defaults;
    rates.action.usCdr = 1000;
    rates.action.usPdr = 2000;
    rates.action.dsCdrBurstSize = 5;
    rates.dsRule.ipDscp = 46;
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=p1", "", kDone, {"get p1", "defaults", "set p1 " + recordText(named(defaults, "p1"))}},
        // Burst sizes the body leaves out keep the defaults' values.
        {kProfile + "=p2",
         R"({"msanServiceFlowProfileName":"p2","msanServiceFlowProfileUsCdr":1000,"msanServiceFlowProfileUsPdr":2000,)"
         R"("msanServiceFlowProfileDsCdrBurstSize":5,"msanServiceFlowProfileMatchDsIpDscp":46,)"
         R"("msanServiceFlowProfileUsage":1})",
         kDone, {"get p2", "defaults", "set p2 " + recordText(named(rates, "p2"))}},
        {kProfile + "=a%20b", "{}", kDone, {"get a b", "defaults", "set a b " + recordText(named(defaults, "a b"))}},
        {kProfile + "=" + std::string(32, 'n'), "", kDone,
         {"get " + std::string(32, 'n'), "defaults", "set " + std::string(32, 'n') + " " +
                                                         recordText(named(defaults, std::string(32, 'n')))}},
        {kProfile + "=full", "", profileError(409, 49, 0, "Profile already exists"), {"get full", "attached full"}},
        // Checks before any call: a name the record cannot hold, no key, another name, bad bodies.
        {kProfile + "=" + std::string(33, 'n'), "",
         error(500, 27, 0,
               "Service Flow profile: LOGGING - JSON parsing: string too long 'msanServiceFlowProfileName'; "),
         {}},
        {kProfiles, R"({"msanServiceFlowProfileName":"p3"})", profileError(404, 41, 0, "Missing profile name"), {}},
        {kProfile, "", profileError(404, 41, 0, "Missing profile name"), {}},
        {kProfile + "=p3", R"({"msanServiceFlowProfileName":"p4"})", profileError(409, 43, 0, "Different profile name"),
         {}},
        {kProfile + "=p3", "{", profileError(500, 21, 0, "JSON - parsing error"), {}},
        {kProfile + "=p3", "[]", profileError(500, 21, 0, "JSON - parsing error"), {}},
        {kProfile + "=p3!", "", error(500, 17, 0, "msanServiceFlowProfileTable: Invalid HTTP URL parameter; "), {}},
        // The daemon's own refusals, with its text.
        {kProfile + "=p5", R"({"msanServiceFlowProfileUsCdr":3000,"msanServiceFlowProfileUsPdr":2000})",
         error(409, 107, FLOWPROFILE_RES_US_RATE_VIOLATION,
               "Service Flow profile: Error: US rate violation.; Upstream CDR is higher than PDR"),
         {"get p5", "defaults", "set p5 " + [&] {
              rpcFlowProfileInfo i = named(defaults, "p5");
              i.action.usCdr = 3000;
              i.action.usPdr = 2000;
              return recordText(i);
          }()}},
    };
    // The log is cleared per case; cases that create profiles leave them in place, which the name
    // check below relies on.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // The four created profiles are in the list; p5, which the daemon refused, and every profile
    // refused before a call are not.
    EXPECT_EQ(names(), (std::vector<std::string>{"a b", "full", "inuse", std::string(32, 'n'), "p1", "p2", "plain"}));
    // The stored p2 equals the record that was sent, so the daemon kept it unchanged.
    EXPECT_EQ(held("p2"), recordText(named(rates, "p2")));

    // The defaults cannot be read: 103 with the daemon's status, or 0 without a reply.
    sim().onReply<rpcFlowProfileInfoRes>(QOS_PROG, RPC_FLOWPROFILE_DEFAULT_PARMS_GET,
                                         [](rpcFlowProfileInfoRes& r) { r.code = FLOWPROFILE_RES_IN_USE; });
    sim().clearCalls();
    EXPECT_EQ(request("POST", kProfile + "=p6", ""),
              profileError(404, 103, FLOWPROFILE_RES_IN_USE, "Error reading default data for Flow profile."));
    EXPECT_EQ(calls(), (Calls{"get p6", "defaults"}));
    sim().clearFaults();
    // The defaults read gets no reply: the same 103 refusal, with 0 as back-end status.
    sim().failCall(QOS_PROG, RPC_FLOWPROFILE_DEFAULT_PARMS_GET);
    EXPECT_EQ(request("POST", kProfile + "=p6", ""),
              profileError(404, 103, 0, "Error reading default data for Flow profile."));
    sim().clearFaults();
    // An existence read that fails is no absence: nothing is created.
    sim().failCall(QOS_PROG, RPC_FLOWPROFILE_GET);
    sim().clearCalls();
    EXPECT_EQ(request("POST", kProfile + "=p6", ""), profileError(500, 30, 0, "RPC call not successful"));
    EXPECT_EQ(calls(), (Calls{"get p6"}));
    sim().clearFaults();
    // None of the three POSTs for p6 created it.
    EXPECT_EQ(held("p6"), "absent");
}

TEST_F(ServiceFlowProfiles, PatchSendsTheStoredProfileWithTheBodysMembersOrResetsIt) {
    // The expected record after the first case: "full" as stored with only the upstream committed
    // rate changed.
    rpcFlowProfileInfo oneRate = named(fullRecord(), "full");
    oneRate.action.usCdr = 1500;
    rpcFlowProfileInfo prefix = named(fullRecord(), "full");
    // Zeroing all 16 mask octets and then setting the first 8 gives the mask for a length of 64.
    std::memset(prefix.dsRule.ipv6Dest.mask, 0, 16);
    std::memset(prefix.dsRule.ipv6Dest.mask, 0xff, 8);
    // An attached profile is refused after its record and attachment are read, whether or not the
    // body is empty.
    const Reply attached = profileError(409, 54, 0, "Profile is attached to Service Profile.");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Everything else travels as stored: burst sizes, rule and action types, the extra byte.
        {kProfile + "=full", R"({"msanServiceFlowProfileUsCdr":1500})", kDone,
         {"get full", "attached full", "set full " + recordText(oneRate)}},
        {kProfile + "=full",
         R"({"msanServiceFlowProfileName":"full","msanServiceFlowProfileMatchDsIpv6DstAddrMaskLen":64})",
         kDone, {"get full", "attached full", "set full " + recordText([&] {
                     // oneRate with only the downstream IPv6 destination mask replaced by the
                     // length-64 mask.
                     rpcFlowProfileInfo i = oneRate;
                     std::memcpy(i.dsRule.ipv6Dest.mask, prefix.dsRule.ipv6Dest.mask, 16);
                     return i;
                 }())}},
        {kProfile + "=inuse", R"({"msanServiceFlowProfileUsCdr":1})", attached, {"get inuse", "attached inuse"}},
        {kProfile + "=inuse", "", attached, {"get inuse", "attached inuse"}},
        {kProfile + "=full", R"({"msanServiceFlowProfileName":"plain"})",
         profileError(409, 43, 0, "Different profile name"), {"get full", "attached full"}},
        {kProfile + "=nosuch", "{}", profileError(404, 40, FLOWPROFILE_RES_NOT_FOUND, "No such profile name"),
         {"get nosuch"}},
        {kProfiles, R"({"msanServiceFlowProfileName":"full"})", profileError(404, 41, 0, "Missing profile name"), {}},
        // Without a body: the daemon's defaults.
        {kProfile + "=full", "", kDone, {"get full", "attached full", "reset full"}},
    };
    // The log is cleared per case; the successful PATCHes change "full" for the cases after them.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // The last case reset "full" to the daemon defaults, which replaced both earlier changes.
    EXPECT_EQ(held("full"), recordText(named(nodesim::qosFlowProfileDefaults(), "full")));
}

// Each write status the daemon can return maps to an HTTP status and code, and the daemon's text
// is appended after "; ".
TEST_F(ServiceFlowProfiles, EveryWriteStatusHasItsCodeAndTheDaemonsText) {
    const struct {
        int status;
        int http;
        int code;
        std::string text;
    } rows[] = {
        {29, 409, 42, "Cannot create profile"},
        {7, 409, 104, "Error: incompatible rule."},
        {8, 409, 105, "Error: incompatible rule per interface."},
        {9, 409, 106, "Error: CAC violation."},
        {10, 409, 107, "Error: US rate violation."},
        {11, 409, 108, "Error: DS rate violation."},
        {22, 409, 109, "Error: high priority queue violation."},
        {26, 409, 580, "Error: incompatible action."},
        {3, 400, 581, "Unknown error."},
    };
    // The same status is injected into the set reply and then the reset reply, and both paths must
    // give the same refusal.
    for (const auto& row : rows) {
        const int status = row.status;
        // Sets the reply's status and a text that names that status, so the expected message shows
        // the text was passed through.
        auto refuse = [status](rpcFlowProfileStrRes& r) {
            r.code = static_cast<rpcFlowProfileRes>(status);
            std::snprintf(r.text, sizeof r.text, "refused %d", status);
        };
        const Reply expected = error(row.http, row.code, status,
                                     "Service Flow profile: " + row.text + "; refused " + std::to_string(status));
        // A PATCH with a body goes through the set call.
        sim().onReply<rpcFlowProfileStrRes>(QOS_PROG, RPC_FLOWPROFILE_CREATE_AND_SET, refuse);
        EXPECT_EQ(request("PATCH", kProfile + "=plain", R"({"msanServiceFlowProfileUsPdr":3000})"), expected) << status;
        // A PATCH without a body goes through the reset call instead, so the set fault left in
        // place is not reached.
        sim().onReply<rpcFlowProfileStrRes>(QOS_PROG, RPC_FLOWPROFILE_DEFAULT_PARMS_SET, refuse);
        EXPECT_EQ(request("PATCH", kProfile + "=plain", ""), expected) << status;
        // Clears both faults before the next row installs its own.
        sim().clearFaults();
    }
    // A set that gets no reply gives 500 and code 30.
    sim().failCall(QOS_PROG, RPC_FLOWPROFILE_CREATE_AND_SET);
    EXPECT_EQ(request("PATCH", kProfile + "=plain", R"({"msanServiceFlowProfileUsPdr":3000})"),
              profileError(500, 30, 0, "RPC call not successful"));
    sim().clearFaults();

    // The stand-in daemon's own refusals reach the client the same way.
    EXPECT_EQ(request("PATCH", kProfile + "=plain", R"({"msanServiceFlowProfileMatchUsEthertype":2048})"),
              error(409, 104, 7,
                    "Service Flow profile: Error: incompatible rule.; Match any cannot be combined with other rules"));
    EXPECT_EQ(request("PATCH", kProfile + "=plain", R"({"msanServiceFlowProfileDsQueuingPriority":9})"),
              error(409, 109, 22,
                    "Service Flow profile: Error: high priority queue violation.; Queuing priority out of range"));
    // After all these refusals, "plain" still holds the defaults.
    EXPECT_EQ(held("plain"), recordText(named(nodesim::qosFlowProfileDefaults(), "plain")));

    // A full daemon: 512 profiles.
    for (int i = 0; i < 509; ++i) put(seed("f" + std::to_string(i), nodesim::qosFlowProfileDefaults()));
    EXPECT_EQ(request("POST", kProfile + "=one-more", ""),
              error(409, 42, 29, "Service Flow profile: Cannot create profile; Maximum number of profiles reached"));
    EXPECT_EQ(held("one-more"), "absent");
}

// Deletes by URL key, or by a table-level body that names one profile or an array of them.
TEST_F(ServiceFlowProfiles, DeleteTakesTheKeyOrTheProfilesTheBodyNames) {
    put(seed("p1", nodesim::qosFlowProfileDefaults()));
    put(seed("p2", nodesim::qosFlowProfileDefaults()));
    // Both in-use and not-found deletes map to 400 and code 44, with the daemon's status as
    // back-end code.
    const Reply inUse = profileError(400, 44, FLOWPROFILE_RES_IN_USE, "Cannot delete profile");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=plain", "", kDone, {"delete plain 0"}},
        {kProfile + "=inuse", "", inUse, {"delete inuse 0"}},
        {kProfile + "=nosuch", "", profileError(400, 44, FLOWPROFILE_RES_NOT_FOUND, "Cannot delete profile"),
         {"delete nosuch 0"}},
        // In order, an element without a name passed over, up to the first refusal.
        {kProfiles,
         R"([{"msanServiceFlowProfileName":"p1"},{"other":1},{"msanServiceFlowProfileName":"inuse"},)"
         R"({"msanServiceFlowProfileName":"p2"}])",
         inUse, {"delete p1 0", "delete inuse 0"}},
        {kProfiles, "[]", kDone, {}},
        {kProfiles, "{}", profileError(500, 20, 0, "JSON - creating error"), {}},
        {kProfiles, "", profileError(500, 16, 0, "HTTP: No data"), {}},
        {kProfiles, R"({"msanServiceFlowProfileName":"p2"})", kDone, {"delete p2 0"}},
    };
    // The log is cleared per case; successful deletes remove profiles that later cases no longer
    // find.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // plain, p1 and p2 were deleted; full was never named, and inuse was refused each time.
    EXPECT_EQ(names(), (std::vector<std::string>{"full", "inuse"}));
}

TEST_F(ServiceFlowProfiles, DebugVerbsAnswerUnderTheirNames) {
    // debugGet reports the current state under the table's name, while debugEnable and
    // debugDisable answer with the profile prefix; every answer is a 500 with code 10.
    EXPECT_EQ(get(kProfiles + "/debugGet"),
              error(500, 10, 0, "msanServiceFlowProfileTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(get(kProfiles + "/debugEnable"),
              error(500, 10, 0, "Service Flow profile: Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kProfiles + "/debugGet"),
              error(500, 10, 0, "msanServiceFlowProfileTable: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(get(kProfiles + "/debugDisable"),
              error(500, 10, 0, "Service Flow profile: Invalid HTTP request; Debug disable"));
    // Switching them is no read-only user's; reading is.
    auto asMonitor = [](const std::string& verb) {
        return request("GET", kProfiles + "/" + verb, "", route().as(e2e::kMonitor));
    };
    // A monitor cannot switch debug on, but can still read its state.
    EXPECT_EQ(asMonitor("debugEnable").status, 403);
    EXPECT_EQ(asMonitor("debugGet"),
              error(500, 10, 0, "msanServiceFlowProfileTable: Invalid HTTP request; Debug disabled"));
    // Debug requests, from either user, reached no QoS procedure.
    EXPECT_EQ(calls(), Calls{});
}

}  // namespace
