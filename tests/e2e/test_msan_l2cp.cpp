// The L2CP tables of VELMARON-MSAN-MIB end to end, against the stand-in L2CP daemon: what
// each request answers, which daemon calls it made with what, and what the daemon holds
// afterwards.
#include <syslog.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "l2cp.h"
#include "progs/l2cp_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::L2cpProfile;
using nodesim::L2cpProto;

// Every table path below is built on this prefix, and the debug test strips exactly kMib.size()
// characters to recover a table's bare name, such as "msanL2cpProtocolTable".
const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
// Table paths list every entry. Entry paths take a key after "=", as in kProto + "=stp". The
// profile-protocol entry takes two keys separated by a comma, as in "=uni,stp".
const std::string kProtos = kMib + "msanL2cpProtocolTable";
const std::string kProto = kProtos + "/msanL2cpProtocolEntry";
const std::string kProfiles = kMib + "msanL2cpProfileTable";
const std::string kProfile = kProfiles + "/msanL2cpProfileEntry";
const std::string kHeld = kMib + "msanL2cpProfileProtocolTable";
const std::string kHeldEntry = kHeld + "/msanL2cpProfileProtocolEntry";

// The destination MAC of the seeded "lacp" protocol, also reused for the "tv.news~1" protocol that
// the profile-protocol read test adds.
const std::vector<unsigned char> kLacpMac = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x02};

// Renders n bytes as lowercase two-digit hex joined by colons, with no colon before the first
// byte, so {0x01, 0x80} gives "01:80" and n of 0 gives "". buf holds ":xx" plus the terminator.
// Both calls() and state() use this, so their expected strings are lowercase, while REST reads
// give the MAC in upper case.
std::string hex(const unsigned char* bytes, size_t n) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i == 0 ? "%02x" : ":%02x", bytes[i]);
        out += buf;
    }
    return out;
}

// Builds the expected listing reply of one table of the MIB from entry objects that are already
// rendered as JSON text.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", name, entry, entries);
}
// Takes entry strings rather than values, so a case can expect a partial object holding one leaf,
// or "{}" for each entry when an unknown leaf is asked for.
Reply protos(const std::vector<std::string>& entries) {
    return table("msanL2cpProtocolTable", "msanL2cpProtocolEntry", entries);
}
// Renders one protocol entry with its leaves in the order name, MAC, Ethertype, Subtype. The
// numbers are unquoted and the MAC is passed exactly as the read is expected to show it.
std::string proto(const std::string& name, const std::string& mac, int etherType, int subType) {
    return R"({"msanL2cpProtocolName":")" + name + R"(","msanL2cpProtocolMacDestAddr":")" + mac +
           R"(","msanL2cpProtocolEthertype":)" + std::to_string(etherType) + R"(,"msanL2cpProtocolSubtype":)" +
           std::to_string(subType) + "}";
}
Reply profiles(const std::vector<std::string>& entries) {
    return table("msanL2cpProfileTable", "msanL2cpProfileEntry", entries);
}
// Renders one profile entry; the description is always the empty string and only the name and
// usage vary.
std::string profile(const std::string& name, int usage) {
    return R"({"msanL2cpProfileName":")" + name + R"(","msanL2cpProfileDescription":"","msanL2cpProfileUsage":)" +
           std::to_string(usage) + "}";
}
Reply helds(const std::vector<std::string>& entries) {
    return table("msanL2cpProfileProtocolTable", "msanL2cpProfileProtocolEntry", entries);
}
// The rule passed here is the one REST shows and accepts (1 to 3), not the daemon's stored number,
// which is one less.
std::string held(const std::string& profile, const std::string& protocol, int rule) {
    return R"({"msanL2cpProfileName":")" + profile + R"(","msanL2cpProtocolName":")" + protocol +
           R"(","msanL2cpProfileProtocolRule":)" + std::to_string(rule) + "}";
}
// One refusal builder per table, each carrying the table's display name. The same display names
// are expected in the debug test's error texts and in the bracketed syslog tag.
const e2e::Refusal protoError{"L2CP protocol", "; "};
const e2e::Refusal profileError{"L2CP profile", "; "};
const e2e::Refusal heldError{"L2CP profile protocol", "; "};

// The daemon of every test: protocols "lacp" (protected, number 7), "stp" and "lldp"
// (protected, number 5);
// profiles "uni" (lacp with rule 0, stp with rule 2), "nni" (in use), "locked" (protected)
// and "empty".
class L2cpTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Seeding runs inside the inner block so the sim lock is released before clearFaults, logIn
    // and the requests that follow.
    void SetUp() override {
        {
            // The lock guards daemon state that the sim's service thread also touches while
            // answering calls.
            auto lock = sim().lock();
            // Resets the sim before seeding, so each test starts from only the entries listed
            // below.
            sim().reset();
            auto& d = l2cp();
            // Each protocol is {protect, name, MAC, EtherType, SubType, number}, as seeded()
            // confirms: 0x8809 is 34825, 0xFFFF is 65535 and 0x88CC is 35020.
            d.protos = std::vector<L2cpProto>{
                {true, "lacp", kLacpMac, 0x8809, 1, 7},
                {false, "stp", {0x01, 0x80, 0xC2, 0x00, 0x00, 0x00}, 0xFFFF, 0xFF, 0},
                {true, "lldp", {0x01, 0x80, 0xC2, 0x00, 0x00, 0x0E}, 0x88CC, 0, 5},
            };
            // The second flag makes "locked" protected, and "nni" is the only profile with a
            // non-zero use (3). The seeded rules 0 and 2 read back over REST as 1 and 3.
            d.profiles = std::vector<L2cpProfile>{
                {false, false, "uni", 0, {{"lacp", 0}, {"stp", 2}}},
                {false, false, "nni", 3, {}},
                {false, true, "locked", 0, {}},
                {false, false, "empty", 0, {}},
            };
        }
        // Drops any onReply overrides, so a failure that one test installs never reaches the next.
        sim().clearFaults();
        logIn(kProto + "=stp");
        // Cleared after the log-in, so syslog waits in the tests see only lines caused by their
        // own requests.
        stack->syslog.clear();
    }

    // Callers on the test thread hold sim().lock() around this. onReply callbacks instead use
    // nodesim::state directly, because they run while the service thread already holds the lock.
    static nodesim::L2cp& l2cp() { return sim().state<nodesim::L2cp>(); }

    // The L2CP daemon's calls, in order, with their arguments.
    static Calls calls() {
        // Turns each recorded call into one line, so a test can compare the whole sequence with
        // one Calls literal.
        Calls out;
        for (const auto& c : sim().calls()) {
            // Calls to other programs are skipped, so only the L2CP daemon's traffic is compared.
            if (c.program != L2CP_PROG) continue;
            // Decodes an argument that is a single XDR string, for procedures that take only a
            // name.
            auto text = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
            switch (c.procedure) {
            // The add line lists its fields in the same order as a state() line, behind "add",
            // such as "add lldp 01:80:c2:00:00:0e 35020 9 1 5". The MAC is printed using the
            // array's own length, so a MAC of any length still shows.
            case RPC_L2CP_PROTO_ADD: {
                auto p = c.decode<rpc_l2cp_proto>((xdrproc_t)xdr_rpc_l2cp_proto);
                out.push_back("add " + std::string(p->name) + " " + hex(p->mac.rpc_l2cp_mac_t_val, p->mac.rpc_l2cp_mac_t_len) +
                              " " + std::to_string(p->ethertype) + " " + std::to_string(p->subtype) + " " +
                              std::to_string(p->protect) + " " + std::to_string(p->value));
                break;
            }
            case RPC_L2CP_PROTO_DEL: out.push_back("del " + text()); break;
            case RPC_L2CP_PROTO_GET_ALL: out.push_back("protos"); break;
            // The two flags are printed next to each other with no space, so "profile+ p1 00 0"
            // means both flags are 0 and the use is 0.
            case RPC_L2CP_PROFILE_ADD: {
                auto p = c.decode<rpc_l2cp_profile>((xdrproc_t)xdr_rpc_l2cp_profile);
                out.push_back("profile+ " + std::string(p->name) + " " + std::to_string(p->dynamic) +
                              std::to_string(p->protect) + " " + std::to_string(p->use));
                break;
            }
            case RPC_L2CP_PROFILE_DEL: out.push_back("profile- " + text()); break;
            case RPC_L2CP_PROFILE_GET_ALL: out.push_back("profiles"); break;
            // The third field is the rule as the daemon receives it, so a REST rule of 2 appears
            // here as 1.
            case RPC_L2CP_PROFILE_PROTO_ADD: {
                auto a = c.decode<rpc_l2cp_profile_proto_add_1_argument>(
                    (xdrproc_t)xdr_rpc_l2cp_profile_proto_add_1_argument);
                out.push_back("+ " + std::string(a->arg1) + " " + a->arg2 + " " + std::to_string(a->arg3));
                break;
            }
            case RPC_L2CP_PROFILE_PROTO_DEL: {
                auto a = c.decode<rpc_l2cp_profile_proto_del_1_argument>(
                    (xdrproc_t)xdr_rpc_l2cp_profile_proto_del_1_argument);
                out.push_back("- " + std::string(a->arg1) + " " + a->arg2);
                break;
            }
            case RPC_L2CP_PROFILE_PROTO_GET_ALL: out.push_back("of " + text()); break;
            case RPC_L2CP_PROFILE_PROTO_DEL_ALL: out.push_back("- all " + text()); break;
            // An unexpected procedure still yields a line carrying its number, so it makes the
            // Calls comparison fail instead of being dropped.
            default: out.push_back("procedure " + std::to_string(c.procedure));
            }
        }
        return out;
    }

    // What the daemon holds: each protocol, then each profile with its protocols and rules.
    static std::vector<std::string> state() {
        // Holds the sim lock while copying, so the snapshot is not torn by the service thread.
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const L2cpProto& p : l2cp().protos)
            out.push_back(p.name + " " + hex(p.mac.data(), p.mac.size()) + " " + std::to_string(p.etherType) + " " +
                          std::to_string(p.subType) + " " + std::to_string(p.protect) + " " + std::to_string(p.value));
        // Profile lines list their protocols in stored order, e.g. "profile uni: lacp/0 stp/2".
        // Adds append, so a removed and re-added protocol moves to the end.
        for (const L2cpProfile& p : l2cp().profiles) {
            std::string line = "profile " + p.name + ":";
            for (const auto& h : p.protos) line += " " + h.name + "/" + std::to_string(h.rule);
            out.push_back(line);
        }
        return out;
    }
    // The state() lines right after SetUp. Indices 0 to 2 are the protocols and 3 to 6 are the
    // profiles "uni", "nni", "locked" and "empty"; tests index into this directly.
    static const std::vector<std::string>& seeded() {
        static const std::vector<std::string> lines = {
            "lacp 01:80:c2:00:00:02 34825 1 1 7", "stp 01:80:c2:00:00:00 65535 255 0 0",
            "lldp 01:80:c2:00:00:0e 35020 0 1 5", "profile uni: lacp/0 stp/2", "profile nni:",
            "profile locked:", "profile empty:"};
        return lines;
    }
};

// The seeded protocols as REST shows them: MAC in upper case and EtherType and SubType in decimal.
const std::string kLacp = proto("lacp", "01:80:C2:00:00:02", 34825, 1);
const std::string kStp = proto("stp", "01:80:C2:00:00:00", 65535, 255);
const std::string kLldp = proto("lldp", "01:80:C2:00:00:0E", 35020, 0);
// One character longer than the 33-character name that the protocol POST test shows being
// accepted.
const std::string kTooLong(34, 'n');
// Every too-long refusal begins with this text, followed by the quoted name of the leaf that was
// too long.
const std::string kNameTooLong = "LOGGING - JSON parsing: string too long ";

// ---- protocols ----------------------------------------------------------------------------

TEST_F(L2cpTest, ProtocolsAreListedAndReadByExactName) {
    // Listed in seeded order. The bare entry path and "=lldp?fields" both read whole entries.
    const Reply all = protos({kLacp, kStp, kLldp});
    // Used for "Stp" as well as "nosuch", so names are matched case-sensitively. A keyed miss
    // stays 404 even with a query here, unlike the profile table.
    const Reply missing = protoError(404, 242, 0, "Error: Protocol name doesn't exist.");
    // Every case, including the refused ones, is expected to make exactly one "protos" call. An
    // unknown leaf such as "colour" yields an empty object for each entry.
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kProtos, all},
        {kProto, all},
        {kProto + "=stp", protos({kStp})},
        {kProto + "=lacp/msanL2cpProtocolEthertype", protos({R"({"msanL2cpProtocolEthertype":34825})"})},
        {kProto + "/colour", protos({"{}", "{}", "{}"})},
        {kProto + "=Stp", missing},
        {kProto + "=nosuch", missing},
        {kProto + "=nosuch?fields", missing},
        {kProto + "?fields=msanL2cpProtocolSubtype;msanL2cpProtocolName",
         protos({R"({"msanL2cpProtocolSubtype":1,"msanL2cpProtocolName":"lacp"})",
                 R"({"msanL2cpProtocolSubtype":255,"msanL2cpProtocolName":"stp"})",
                 R"({"msanL2cpProtocolSubtype":0,"msanL2cpProtocolName":"lldp"})"})},
        {kProto + "=lldp?fields", protos({kLldp})},
        {kProto + "?depth=1", protoError(500, 13, 0, "Invalid HTTP URL query filter")},
    };
    for (const auto& c : cases) {
        // Clearing the call log before each case lets calls() show that request's calls only.
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), Calls{"protos"}) << c.path;
    }

    // A MAC array of other than six bytes has no text; the entry's other leaves still read.
    {
        // The MAC is cut to five bytes to see how reads handle a MAC array that cannot be rendered
        // as text.
        auto lock = sim().lock();
        l2cp().protos.find({"stp"})->mac = {0x01, 0x80, 0xC2, 0x00, 0x00};
    }
    // The listing and the keyed whole-entry read both fail with this error, yet asking only for
    // the name leaf still answers.
    const Reply noText = protoError(500, 20, 0, "JSON - creating error 'msanL2cpProtocolMacDestAddr'");
    EXPECT_EQ(get(kProtos), noText);
    EXPECT_EQ(get(kProto + "=stp"), noText);
    EXPECT_EQ(get(kProto + "=stp/msanL2cpProtocolName"), protos({R"({"msanL2cpProtocolName":"stp"})"}));

    // Makes GET_ALL report L2CP_ERROR. Listing and keyed reads then both answer with the same 500
    // refusal.
    sim().onReply<rpc_l2cp_proto_all>(L2CP_PROG, RPC_L2CP_PROTO_GET_ALL,
                                      [](rpc_l2cp_proto_all& r) { r.status = L2CP_ERROR; });
    EXPECT_EQ(get(kProtos), protoError(500, 160, 1, "Error: Getting value."));
    EXPECT_EQ(get(kProto + "=lacp"), protoError(500, 160, 1, "Error: Getting value."));
    // Removes the override, so the empty list below is read normally.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        // With no protocols, even "?depth=1", which is refused when entries exist, answers an
        // empty table.
        l2cp().protos = std::vector<L2cpProto>{};
    }
    EXPECT_EQ(get(kProtos), protos({}));
    EXPECT_EQ(get(kProto + "?depth=1"), protos({}));
}

TEST_F(L2cpTest, ProtocolPostCreatesWithTheDefaultsAndChecksTheBodyBeforeTheAdd) {
    // Thirty-three characters, the longest name this test shows being accepted; kTooLong is one
    // more.
    const std::string longest(33, 'x');
    const Reply badBody = protoError(500, 21, 0, "JSON - parsing error");
    const Reply badMac = protoError(500, 21, 0, "JSON - parsing error 'msanL2cpProtocolMacDestAddr'");
    const Reply etherType = protoError(400, 245, 0, "Error: EtherType value out of bounds.");
    const Reply subType = protoError(400, 246, 0, "Error: SubType value out of bounds.");
    // With no body, or no value for a leaf, the add uses MAC ff:ff:ff:ff:ff:ff, EtherType 65535
    // and SubType 255, with protect and number 0. An empty MAC string also falls back to that MAC,
    // while explicit zeros are kept. "%20" decodes to a space. A MAC needs exactly six
    // colon-separated pairs; EtherType must be 0 to 65535 and SubType 0 to 255. Malformed bodies
    // are refused with no call at all, while a duplicate name reaches the daemon.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProto + "=new", "", kDone, {"add new ff:ff:ff:ff:ff:ff 65535 255 0 0"}},
        {kProto + "=lower",
         R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00:0a","msanL2cpProtocolEthertype":34958,"msanL2cpProtocolSubtype":3})",
         kDone, {"add lower 01:80:c2:00:00:0a 34958 3 0 0"}},
        {kProto + "=blank", R"({"msanL2cpProtocolMacDestAddr":"","msanL2cpProtocolEthertype":0,"msanL2cpProtocolSubtype":0})",
         kDone, {"add blank ff:ff:ff:ff:ff:ff 0 0 0 0"}},
        {kProto + "=same", R"({"msanL2cpProtocolName":"same"})", kDone, {"add same ff:ff:ff:ff:ff:ff 65535 255 0 0"}},
        {kProto + "=tv%20news", "{}", kDone, {"add tv news ff:ff:ff:ff:ff:ff 65535 255 0 0"}},
        {kProto + "=" + longest, "", kDone, {"add " + longest + " ff:ff:ff:ff:ff:ff 65535 255 0 0"}},
        {kProto + "=lacp", "", protoError(409, 240, 2, "Error: Protocol name already exists."),
         {"add lacp ff:ff:ff:ff:ff:ff 65535 255 0 0"}},
        // Refused before any call.
        {kProto + "=x", R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00"})", badMac, {}},
        {kProto + "=x", R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00:0a:0b"})", badMac, {}},
        {kProto + "=x", R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00:0ax"})", badMac, {}},
        {kProto + "=x", R"({"msanL2cpProtocolEthertype":65536})", etherType, {}},
        {kProto + "=x", R"({"msanL2cpProtocolEthertype":-1})", etherType, {}},
        {kProto + "=x", R"({"msanL2cpProtocolSubtype":256})", subType, {}},
        {kProto + "=x", R"({"msanL2cpProtocolSubtype":-1})", subType, {}},
        {kProto + "=x", R"({"msanL2cpProtocolEthertype":"2"})",
         protoError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanL2cpProtocolEthertype'"), {}},
        {kProto + "=x", R"({"msanL2cpProtocolMacDestAddr":1})",
         protoError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanL2cpProtocolMacDestAddr'"), {}},
        {kProto + "=x", R"({"msanL2cpProtocolName":7})",
         protoError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanL2cpProtocolName'"), {}},
        {kProto + "=x", "[1]", badBody, {}},
        {kProto + "=x", "{not json", badBody, {}},
        // The URL names the protocol: the body names the same or none.
        {kProto + "=x", R"({"msanL2cpProtocolName":"other"})",
         protoError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {}},
        {kProtos, R"({"msanL2cpProtocolName":"other"})", protoError(400, 14, 0, "URL has invalid file path"), {}},
        {kProto + "=" + kTooLong, "", protoError(500, 27, 0, kNameTooLong + "'msanL2cpProtocolName'"), {}},
        {kProto + "=new!", "", error(500, 17, 0, "msanL2cpProtocolTable: Invalid HTTP URL parameter; "), {}},
    };
    // Each case checks both the reply and the exact calls the POST made.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Read back: the MAC in upper case.
    EXPECT_EQ(get(kProto + "=lower"), protos({proto("lower", "01:80:C2:00:00:0A", 34958, 3)}));
    // Six POSTs succeeded ("new", "lower", "blank", "same", "tv news" and the 33-character name),
    // so state() gains six lines. The duplicate "lacp" adds none.
    EXPECT_EQ(state().size(), seeded().size() + 6);
}

TEST_F(L2cpTest, ProtocolPatchDeletesAndAddsAgainWithTheBodyOverTheStoredValues) {
    // The stored protect flag and number are kept.
    EXPECT_EQ(request("PATCH", kProto + "=lldp", R"({"msanL2cpProtocolSubtype":9})"), kDone);
    // PATCH first reads all protocols, then deletes and re-adds. The add merges the body's SubType
    // 9 over the stored MAC and EtherType, and keeps protect 1 and number 5.
    EXPECT_EQ(calls(), (Calls{"protos", "del lldp", "add lldp 01:80:c2:00:00:0e 35020 9 1 5"}));
    // expected becomes the baseline after the successful PATCH; every later step must leave
    // state() equal to it.
    std::vector<std::string> expected = seeded();
    expected[2] = "lldp 01:80:c2:00:00:0e 35020 9 1 5";
    EXPECT_EQ(state(), expected);

    // Refused before the delete: the protocol is as it was.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } refused[] = {
        {kProto + "=lldp", R"({"msanL2cpProtocolEthertype":70000})",
         protoError(400, 245, 0, "Error: EtherType value out of bounds."), {"protos"}},
        {kProto + "=lldp", R"({"msanL2cpProtocolSubtype":300})",
         protoError(400, 246, 0, "Error: SubType value out of bounds."), {"protos"}},
        {kProto + "=lldp", R"({"msanL2cpProtocolMacDestAddr":"01-80-c2-00-00-0e"})",
         protoError(500, 21, 0, "JSON - parsing error 'msanL2cpProtocolMacDestAddr'"), {"protos"}},
        {kProto + "=lldp", R"({"msanL2cpProtocolName":"stp","msanL2cpProtocolSubtype":1})",
         protoError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {"protos"}},
        {kProto + "=nosuch", R"({"msanL2cpProtocolSubtype":1})",
         protoError(404, 242, 0, "Error: Protocol name doesn't exist."), {"protos"}},
        {kProto, R"({"msanL2cpProtocolName":"lldp"})", protoError(400, 14, 0, "URL has invalid file path"), {}},
        {kProto + "=" + kTooLong, "{}", protoError(500, 27, 0, kNameTooLong + "'msanL2cpProtocolName'"), {}},
        // In use by a profile: the delete is refused and nothing changes.
        {kProto + "=stp", R"({"msanL2cpProtocolSubtype":1})", protoError(409, 243, 4, "Error: Protocol is in use."),
         {"protos", "del stp"}},
    };
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // None of the refused PATCHes changed what the daemon holds.
    EXPECT_EQ(state(), expected);

    // The new protocol refused: the old one is created again and the refusal answered.
    int adds = 0;
    // Only the first add that would succeed is undone and answered as L2CP_ERROR. Any later add,
    // which is the PATCH's restore of the old entry, passes through unchanged.
    sim().onReply<rpc_l2cp_error>(L2CP_PROG, RPC_L2CP_PROTO_ADD, [&adds](rpc_l2cp_error& status) {
        // Adds the daemon already refused are left alone, so only its successes are turned into
        // refusals.
        if (++adds > 1 || status != L2CP_OK) return;
        // The service thread holds the state lock: undo what the daemon just did.
        nodesim::state<nodesim::L2cp>().protos.remove({"lldp"});
        // This status is what the PATCH sees for its first add.
        status = L2CP_ERROR;
    });
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kProto + "=lldp", R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00:0f"})"),
              protoError(409, 42, 1, "Cannot create profile"));
    // The failed add carries the body's new MAC, and the add that follows restores the stored
    // values, so state() ends equal to expected.
    EXPECT_EQ(calls(), (Calls{"protos", "del lldp", "add lldp 01:80:c2:00:00:0f 35020 9 1 5",
                              "add lldp 01:80:c2:00:00:0e 35020 9 1 5"}));
    EXPECT_EQ(state(), expected);

    // The old one refused too: the reply says so, and a level-3 line whatever the debug switch.
    sim().onReply<rpc_l2cp_error>(L2CP_PROG, RPC_L2CP_PROTO_ADD, [](rpc_l2cp_error& status) {
        if (status != L2CP_OK) return;
        nodesim::state<nodesim::L2cp>().protos.remove({"lldp"});
        status = L2CP_ERROR;
    });
    EXPECT_EQ(request("PATCH", kProto + "=lldp", R"({"msanL2cpProtocolSubtype":2})"),
              error(409, 42, 1, "L2CP protocol: Cannot create profile; previous entry not restored"));
    // The restore failure is also logged as one line. It is expected at LOG_ERR, whatever the
    // debug switch of that table.
    const auto lines = stack->syslog.waitFor("] previous entry not restored: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LOG_ERR);
    // From " [" on, the line holds the table's display name in brackets, then the error's numbers
    // and message.
    EXPECT_EQ(lines[0].text.substr(lines[0].text.find(" [")),
              " [L2CP protocol] previous entry not restored: 42,1: L2CP protocol: Cannot create profile");
    sim().clearFaults();
    // Both adds were undone after the delete, so "lldp" no longer exists.
    EXPECT_EQ(get(kProto + "=lldp"), protoError(404, 242, 0, "Error: Protocol name doesn't exist."));
}

TEST_F(L2cpTest, ProtocolPatchOfAShortStoredMacNeedsANewMac) {
    {
        auto lock = sim().lock();
        // A two-byte stored MAC cannot be rendered as text.
        l2cp().protos.find({"lldp"})->mac = {0x01, 0x80};
    }
    // Without a MAC in the body, the entry built from stored values fails after the "protos" read,
    // before any delete is sent.
    EXPECT_EQ(request("PATCH", kProto + "=lldp", R"({"msanL2cpProtocolSubtype":2})"),
              protoError(500, 20, 0, "JSON - creating error 'msanL2cpProtocolMacDestAddr'"));
    EXPECT_EQ(calls(), Calls{"protos"});
    sim().clearCalls();
    // A body MAC replaces the one that cannot be rendered, and the stored EtherType, SubType 0,
    // protect 1 and number 5 are kept.
    EXPECT_EQ(request("PATCH", kProto + "=lldp", R"({"msanL2cpProtocolMacDestAddr":"01:80:c2:00:00:0e"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"protos", "del lldp", "add lldp 01:80:c2:00:00:0e 35020 0 1 5"}));
}

TEST_F(L2cpTest, ProtocolDeleteRemovesTheUrlsProtocol) {
    const std::string lacp = R"({"msanL2cpProtocolName":"lacp"})";
    // A body may only repeat the URL's name, with the right type. A keyless URL refuses a body,
    // and the entries' array is refused under a name. The second delete of "lldp" is the daemon's
    // 404; "stp" is in use, and a leaf path is refused as unsupported.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body may only repeat the URL's name; without a name it would have named the protocol.
        {kProto + "=lldp", lacp, protoError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {}},
        {kProto + "=lldp", R"({"msanL2cpProtocolName":5})",
         protoError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanL2cpProtocolName'"), {}},
        {kProto, lacp, protoError(500, 21, 0, "JSON - parsing error 'msanL2cpProtocolEntry'"), {}},
        {kProto + "=lldp", R"({"msanL2cpProtocolEntry":[{"msanL2cpProtocolName":"lldp"}]})",
         protoError(500, 21, 0, "JSON - parsing error 'msanL2cpProtocolEntry'"), {}},
        {kProto + "=lldp", R"({"msanL2cpProtocolName":"lldp"})", kDone, {"del lldp"}},
        {kProto + "=lldp", "", protoError(404, 242, 3, "Error: Protocol name doesn't exist."), {"del lldp"}},
        {kProto + "=stp", "{}", protoError(409, 243, 4, "Error: Protocol is in use."), {"del stp"}},
        {kProto, "", protoError(400, 14, 0, "URL has invalid file path"), {}},
        {kProto + "=" + kTooLong, lacp, protoError(500, 27, 0, kNameTooLong + "'msanL2cpProtocolName'"), {}},
        {kProto + "=stp/msanL2cpProtocolSubtype", lacp,
         protoError(501, 12, 0, "HTTP method not supported 'msanL2cpProtocolSubtype'"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only "lldp" was deleted, so state()[2] is now the first profile line, seeded()[3], and
    // "lacp" and "stp" are unchanged.
    EXPECT_EQ(state()[0], seeded()[0]);
    EXPECT_EQ(state()[1], seeded()[1]);
    EXPECT_EQ(state()[2], seeded()[3]);
}

// ---- profiles -----------------------------------------------------------------------------

TEST_F(L2cpTest, ProfilesShowTheirUsageAndAnEmptyDescription) {
    // Usage is derived from the stored use: 0 reads as 2 ("uni", "locked" and "empty") and 3 reads
    // as 1 ("nni").
    const Reply all = profiles({profile("uni", 2), profile("nni", 1), profile("locked", 2), profile("empty", 2)});
    // Every read makes exactly one "profiles" call. A keyed miss without a query is answered 400,
    // while with a query it gives an empty table.
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kProfiles, all},
        {kProfile + "?fields", all},
        {kProfile + "=nni", profiles({profile("nni", 1)})},
        {kProfile + "=nni/msanL2cpProfileUsage", profiles({R"({"msanL2cpProfileUsage":1})"})},
        {kProfile + "=uni/msanL2cpProfileDescription", profiles({R"({"msanL2cpProfileDescription":""})"})},
        {kProfile + "=nosuch", profileError(400, 47, 0, "Error getting value")},
        // A query walks the list: an unknown name has no entry.
        {kProfile + "=nosuch?fields", profiles({})},
        {kProfile + "=uni?fields=msanL2cpProfileUsage;msanL2cpProfileName",
         profiles({R"({"msanL2cpProfileUsage":2,"msanL2cpProfileName":"uni"})"})},
        {kProfile + "=uni?depth=1", profileError(500, 13, 0, "Invalid HTTP URL query filter")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), Calls{"profiles"}) << c.path;
    }
    // A failing profile GET_ALL is answered 400 both for the listing and for a keyed read with a
    // query.
    sim().onReply<rpc_l2cp_profile_all>(L2CP_PROG, RPC_L2CP_PROFILE_GET_ALL,
                                        [](rpc_l2cp_profile_all& r) { r.status = L2CP_ERROR; });
    EXPECT_EQ(get(kProfiles), profileError(400, 47, 1, "Error getting value"));
    EXPECT_EQ(get(kProfile + "=uni?fields"), profileError(400, 47, 1, "Error getting value"));
}

TEST_F(L2cpTest, ProfilePostTakesTheNameFromTheUrlOrTheBody) {
    const Reply missing = profileError(404, 41, 0, "Missing profile name 'msanL2cpProfileName'");
    // The name comes from the URL, and the body may repeat it or leave it empty; a keyless POST
    // takes the name from the body. Description and usage in the body never reach the call, which
    // always sends both flags 0 and use 0. "%2C" decodes to a comma. A duplicate reaches the
    // daemon and is refused there.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=p1", "", kDone, {"profile+ p1 00 0"}},
        {kProfile + "=p2", R"({"msanL2cpProfileName":"p2","msanL2cpProfileDescription":"kept nowhere"})", kDone,
         {"profile+ p2 00 0"}},
        {kProfile + "=p3", R"({"msanL2cpProfileName":""})", kDone, {"profile+ p3 00 0"}},
        {kProfiles, R"({"msanL2cpProfileName":"p4","msanL2cpProfileUsage":"read nowhere"})", kDone,
         {"profile+ p4 00 0"}},
        {kProfile + "=p%2C5", "{}", kDone, {"profile+ p,5 00 0"}},
        {kProfiles, "", missing, {}},
        {kProfiles, R"({"msanL2cpProfileName":""})", missing, {}},
        {kProfile + "=p6", R"({"msanL2cpProfileName":"other"})",
         profileError(409, 43, 0, "Different profile name 'msanL2cpProfileName'"), {}},
        {kProfile + "=uni", "", profileError(409, 49, 10, "Profile already exists"), {"profile+ uni 00 0"}},
        {kProfile + "=p7", R"({"msanL2cpProfileDescription":5})",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanL2cpProfileDescription'"), {}},
        {kProfile + "=p7", "[]", profileError(500, 21, 0, "JSON - parsing error"), {}},
        // The entry's object is read only by the keyless DELETE.
        {kProfile + "=p7", R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"p7"}})",
         profileError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileEntry'"), {}},
        {kProfile + "=" + kTooLong, "", profileError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
        {kProfiles, R"({"msanL2cpProfileName":")" + kTooLong + R"("})",
         profileError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // "p2" reads back with an empty description and usage 2, though its POST body gave a
    // description.
    EXPECT_EQ(get(kProfile + "=p2"), profiles({profile("p2", 2)}));
    sim().clearCalls();
    // Profiles do not accept PATCH, and the refusal comes before any call.
    EXPECT_EQ(request("PATCH", kProfile + "=p2", R"({"msanL2cpProfileDescription":"x"})"),
              profileError(501, 12, 0, "HTTP method not supported"));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(L2cpTest, ProfileDeleteTakesTheUrlsNameOrTheBodys) {
    const Reply missing = profileError(404, 41, 0, "Missing profile name 'msanL2cpProfileName'");
    const Reply shape = profileError(500, 21, 0, "JSON - parsing error");
    // Under a name, the body is read as {"msanL2cpProfileEntry": {...}} and may only repeat that
    // name. A keyless DELETE takes the name from the same object. After "uni" is deleted, a second
    // delete is the daemon's 404; "nni" is in use and "locked" is protected. Missing, mistyped,
    // too-long or badly shaped names are refused with no call.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Under a name the body is read as the keyless DELETE reads it, and may only repeat it.
        {kProfile + "=empty", R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"uni"}})",
         profileError(409, 43, 0, "Different profile name 'msanL2cpProfileName'"), {}},
        {kProfile + "=empty", R"({"msanL2cpProfileEntry":[{"msanL2cpProfileName":"empty"}]})",
         profileError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileEntry'"), {}},
        {kProfile + "=empty", R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"empty"}})", kDone, {"profile- empty"}},
        {kProfiles, R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"uni"}})", kDone, {"profile- uni"}},
        {kProfile + "=uni", "", profileError(404, 40, 11, "No such profile name"), {"profile- uni"}},
        {kProfile + "=nni", "", profileError(409, 50, 12, "Profile is in use"), {"profile- nni"}},
        {kProfile + "=locked", "", profileError(409, 51, 14, "Profile is protected"), {"profile- locked"}},
        {kProfiles, "", missing, {}},
        {kProfiles, "{}", missing, {}},
        {kProfiles, R"({"msanL2cpProfileEntry":{}})", missing, {}},
        {kProfiles, R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":5}})",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanL2cpProfileName'"), {}},
        {kProfiles, R"({"msanL2cpProfileEntry":[{"msanL2cpProfileName":"nni"}]})",
         profileError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileEntry'"), {}},
        {kProfiles, R"(["nni"])", shape, {}},
        {kProfiles, "{not json", shape, {}},
        {kProfile + "=" + kTooLong, "", profileError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
        {kProfiles, R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":")" + kTooLong + R"("}})",
         profileError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // "empty" and "uni" were deleted, and the refusals left "nni" and "locked".
    EXPECT_EQ(get(kProfiles), profiles({profile("nni", 1), profile("locked", 2)}));
}

// ---- the protocols of profiles ------------------------------------------------------------

TEST_F(L2cpTest, ProfileProtocolsShowTheRuleAsOneToThree) {
    // Stored rules 0 and 2 show as 1 and 3.
    const std::string lacp = held("uni", "lacp", 1), stp = held("uni", "stp", 3);
    const Reply notHeld = heldError(404, 221, 0, "Error: Protocol doesn't exist in profile.");
    const Calls uni = {"profiles", "of uni"};
    // The listing reads the profiles, then each profile's protocols in seeded order. A keyed read
    // asks only about its own profile, and an unknown profile gets no "of" call. "?depth=1" is
    // refused for "uni", which holds entries, but answered empty for "empty".
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kHeld, helds({lacp, stp}), {"profiles", "of uni", "of nni", "of locked", "of empty"}},
        {kHeldEntry + "=uni", helds({lacp, stp}), uni},
        {kHeldEntry + "=uni,stp", helds({stp}), uni},
        {kHeldEntry + "=uni,stp/msanL2cpProfileProtocolRule", helds({R"({"msanL2cpProfileProtocolRule":3})"}), uni},
        {kHeldEntry + "=uni?fields=msanL2cpProtocolName",
         helds({R"({"msanL2cpProtocolName":"lacp"})", R"({"msanL2cpProtocolName":"stp"})"}), uni},
        {kHeldEntry + "=empty", helds({}), {"profiles", "of empty"}},
        {kHeldEntry + "=nosuch", helds({}), {"profiles"}},
        {kHeldEntry + "=nosuch,stp", notHeld, {"profiles"}},
        {kHeldEntry + "=uni,lldp", notHeld, uni},
        {kHeldEntry + "=uni,lldp?fields", notHeld, uni},
        {kHeldEntry + "=uni?depth=1", heldError(500, 13, 0, "Invalid HTTP URL query filter"), uni},
        {kHeldEntry + "=empty?depth=1", helds({}), {"profiles", "of empty"}},
        {kHeld + "/msanL2cpProfileEntry", error(400, 14, 0, "msanL2cpProfileProtocolTable: URL has invalid file path; "),
         {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // Names the protocol table takes are addressed percent-encoded.
    {
        // A protocol name with "." and "~" is added, and "empty" holds it with stored rule 1.
        auto lock = sim().lock();
        l2cp().protos.put({false, "tv.news~1", kLacpMac, 1, 1, 0});
        l2cp().profiles.find({"empty"})->protos.push_back({"tv.news~1", 1});
    }
    // The "~" in the key is given as "%7E", and stored rule 1 shows as 2.
    EXPECT_EQ(get(kHeldEntry + "=empty,tv.news%7E1"), helds({held("empty", "tv.news~1", 2)}));

    // A stored rule without a number fails the reply, unless the rule is left out.
    {
        auto lock = sim().lock();
        // A stored rule of 3 has no REST value, one above the stored 0 to 2 that read as 1 to 3.
        l2cp().profiles.find({"uni"})->protos[1].rule = 3;
    }
    EXPECT_EQ(get(kHeldEntry + "=uni"), heldError(500, 20, 0, "JSON - creating error 'msanL2cpProfileProtocolRule'"));
    // A read that leaves out the rule leaf still answers.
    EXPECT_EQ(get(kHeldEntry + "=uni,stp/msanL2cpProtocolName"), helds({R"({"msanL2cpProtocolName":"stp"})"}));

    // A profile-protocol GET_ALL that answers L2CP_PROFILE_NOT_FOUND makes the listing itself fail
    // with 400.
    sim().onReply<rpc_l2cp_profile_proto_all>(L2CP_PROG, RPC_L2CP_PROFILE_PROTO_GET_ALL,
                                              [](rpc_l2cp_profile_proto_all& r) { r.status = L2CP_PROFILE_NOT_FOUND; });
    EXPECT_EQ(get(kHeld), heldError(400, 47, 11, "Error getting value"));
}

TEST_F(L2cpTest, ProfileProtocolPostAddsTheUrlsEntryOrTheBodysList) {
    // Wraps already rendered items in the entries' array.
    const auto list = [](const std::string& items) { return R"({"msanL2cpProfileProtocolEntry":[)" + items + "]}"; };
    const Reply invalid = heldError(400, 163, 0, "Error: Invalid value. 'msanL2cpProtocolName'");
    const Reply parsing = heldError(500, 21, 0, "JSON - parsing error");
    const Reply notAList = heldError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileProtocolEntry'");
    // A REST rule is sent one lower (2 becomes 1). A list is added item by item and stops at the
    // daemon's first refusal. An empty list succeeds with no call, and items under a keyed URL
    // take the missing profile name from it. Every item is checked before any call, so one bad
    // item blocks the whole list. Rules 0 and 4 are refused, and an empty body cannot be read.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kHeldEntry + "=empty,lldp", R"({"msanL2cpProfileProtocolRule":2})", kDone, {"+ empty lldp 1"}},
        {kHeldEntry + "=empty,stp", held("empty", "stp", 3), kDone, {"+ empty stp 2"}},
        {kHeld, list(held("empty", "lacp", 1) + "," + held("nni", "lacp", 1)),
         heldError(409, 50, 12, "Profile is in use"), {"+ empty lacp 0", "+ nni lacp 0"}},
        {kHeld, list(""), kDone, {}},
        // Under a keyed URL the items take the parts they leave out from it.
        {kHeldEntry + "=locked", list(R"({"msanL2cpProtocolName":"lldp","msanL2cpProfileProtocolRule":1})"),
         heldError(409, 51, 14, "Profile is protected"), {"+ locked lldp 0"}},
        // The daemon's refusals.
        {kHeldEntry + "=uni,lacp", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(409, 222, 4, "Error: Protocol already exists in profile."), {"+ uni lacp 0"}},
        {kHeldEntry + "=uni,nosuch", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(400, 223, 3, "Error: Unknown protocol."), {"+ uni nosuch 0"}},
        {kHeldEntry + "=nosuch,lacp", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(404, 41, 11, "Missing profile name"), {"+ nosuch lacp 0"}},
        // Refused before any call.
        {kHeld, list(held("uni", "lldp", 1) + R"(,{"msanL2cpProfileName":"uni","msanL2cpProfileProtocolRule":1})"),
         invalid, {}},
        {kHeld, list(R"({"msanL2cpProtocolName":"lldp","msanL2cpProfileProtocolRule":1})"),
         heldError(400, 163, 0, "Error: Invalid value. 'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=uni", list(held("nni", "lldp", 1)),
         heldError(409, 43, 0, "Different profile name 'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=uni,lldp", R"({"msanL2cpProtocolName":"stp","msanL2cpProfileProtocolRule":1})",
         heldError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {}},
        {kHeldEntry + "=uni,lldp", "{}", heldError(400, 163, 0, "Error: Invalid value. 'msanL2cpProfileProtocolRule'"),
         {}},
        {kHeld, list(held("uni", "lldp", 1) + R"(,{"msanL2cpProfileName":"uni","msanL2cpProtocolName":"stp"})"),
         heldError(400, 163, 0, "Error: Invalid value. 'msanL2cpProfileProtocolRule'"), {}},
        {kHeldEntry + "=uni", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(400, 14, 0, "URL has invalid file path 'msanL2cpProtocolName'"), {}},
        {kHeld, held("uni", "lldp", 1), heldError(400, 14, 0, "URL has invalid file path 'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=uni,lldp", "", heldError(500, 11, 0, "HTTP cannot read body"), {}},
        {kHeldEntry + "=uni,lldp", R"({"msanL2cpProfileProtocolRule":0})", parsing, {}},
        {kHeldEntry + "=uni,lldp", R"({"msanL2cpProfileProtocolRule":4})", parsing, {}},
        {kHeldEntry + "=uni,lldp", R"({"msanL2cpProfileProtocolRule":"2"})",
         heldError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanL2cpProfileProtocolRule'"), {}},
        {kHeld, list("7"), notAList, {}},
        {kHeld, list(held("uni", "lldp", 1) + ",[]"), notAList, {}},
        {kHeld, R"({"msanL2cpProfileProtocolEntry":{}})", notAList, {}},
        {kHeldEntry + "=uni," + kTooLong, R"({"msanL2cpProfileProtocolRule":1})",
         heldError(500, 27, 0, kNameTooLong + "'msanL2cpProtocolName'"), {}},
        {kHeld, list(held(kTooLong, "lldp", 1)), heldError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=uni,lldp!", R"({"msanL2cpProfileProtocolRule":1})",
         error(500, 17, 0, "msanL2cpProfileProtocolTable: Invalid HTTP URL parameter; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // The items before a refusal stay added.
    EXPECT_EQ(state(), (std::vector<std::string>{seeded()[0], seeded()[1], seeded()[2], seeded()[3], "profile nni:",
                                                 "profile locked:", "profile empty: lldp/1 stp/2 lacp/0"}));
}

TEST_F(L2cpTest, ProfileProtocolPatchRemovesAndAddsWithTheNewRule) {
    // REST rule 3 is sent as 2.
    EXPECT_EQ(request("PATCH", kHeldEntry + "=uni,lacp", R"({"msanL2cpProfileProtocolRule":3})"), kDone);
    // The PATCH first reads the profile list and that profile's protocols, then removes the
    // protocol and adds it with the new rule.
    EXPECT_EQ(calls(), (Calls{"profiles", "of uni", "- uni lacp", "+ uni lacp 2"}));
    // The re-added "lacp" is appended, so it now follows "stp".
    EXPECT_EQ(state()[3], "profile uni: stp/2 lacp/2");

    // A protocol the profile does not hold is answered 404 after the reads. A body without a rule
    // makes no call at all, and in a list only the items with a rule are changed, so "stp" gets
    // rule 0 here.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kHeldEntry + "=uni,lldp", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(404, 221, 0, "Error: Protocol doesn't exist in profile."), {"profiles", "of uni"}},
        // Without a rule nothing is asked or changed.
        {kHeldEntry + "=uni,lldp", "{}", kDone, {}},
        {kHeld, R"({"msanL2cpProfileProtocolEntry":[)" + held("uni", "stp", 1) +
                    R"(,{"msanL2cpProfileName":"uni","msanL2cpProtocolName":"lacp"}]})",
         kDone, {"profiles", "of uni", "- uni stp", "+ uni stp 0"}},
        {kHeldEntry + "=uni,lacp", "", heldError(500, 11, 0, "HTTP cannot read body"), {}},
        {kHeldEntry + "=" + kTooLong + ",lacp", R"({"msanL2cpProfileProtocolRule":1})",
         heldError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }

    // The new rule refused: the protocol is added back with its old rule.
    int adds = 0;
    // The first successful add is undone with pop_back, since adds append, and answered as
    // L2CP_PROFILE_IN_USE. The restoring add that follows passes through.
    sim().onReply<rpc_l2cp_error>(L2CP_PROG, RPC_L2CP_PROFILE_PROTO_ADD, [&adds](rpc_l2cp_error& status) {
        if (++adds > 1 || status != L2CP_OK) return;
        nodesim::state<nodesim::L2cp>().profiles.find({"uni"})->protos.pop_back();
        status = L2CP_PROFILE_IN_USE;
    });
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kHeldEntry + "=uni,stp", R"({"msanL2cpProfileProtocolRule":2})"),
              heldError(409, 50, 12, "Profile is in use"));
    // The refused add carries the new rule 1, and the next add restores the old rule 0.
    EXPECT_EQ(calls(), (Calls{"profiles", "of uni", "- uni stp", "+ uni stp 1", "+ uni stp 0"}));
    // Restoring appended "stp" again, after "lacp".
    EXPECT_EQ(state()[3], "profile uni: lacp/2 stp/0");
}

TEST_F(L2cpTest, ProfileProtocolDeleteRemovesOneProtocolOrAll) {
    const std::string uniStp = held("uni", "stp", 1);
    const Reply bodyRefused = heldError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileProtocolEntry'");
    // The keyed delete of "uni,lacp" removes it, so the next one gets the daemon's 404. An unknown
    // profile or protocol reaches the daemon. A body under a profile-only or keyless URL is
    // refused, and a profile-only URL with no body sends "- all".
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body names what to delete: the URL's one protocol alone, nothing where the URL
        // selects all of a profile's, or none.
        {kHeldEntry + "=uni,lacp", uniStp, heldError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {}},
        {kHeldEntry + "=uni", uniStp, bodyRefused, {}},
        {kHeldEntry + "=uni", " ", bodyRefused, {}},
        {kHeld, uniStp, bodyRefused, {}},
        {kHeldEntry + "=uni,lacp", held("uni", "lacp", 1), kDone, {"- uni lacp"}},
        {kHeldEntry + "=uni,lacp", "", heldError(404, 221, 5, "Error: Protocol doesn't exist in profile."),
         {"- uni lacp"}},
        {kHeldEntry + "=uni,nosuch", "", heldError(400, 223, 3, "Error: Unknown protocol."), {"- uni nosuch"}},
        // The entries' array is read by the same readers; the entry's object is no form the table reads.
        {kHeldEntry + "=uni,lacp", R"({"msanL2cpProfileProtocolEntry":[)" + uniStp + "]}",
         heldError(409, 43, 0, "Different profile name 'msanL2cpProtocolName'"), {}},
        {kHeldEntry + "=uni,lacp", R"({"msanL2cpProfileProtocolEntry":)" + held("uni", "lacp", 1) + "}",
         heldError(500, 21, 0, "JSON - parsing error 'msanL2cpProfileProtocolEntry'"), {}},
        {kHeldEntry + "=uni,nosuch", R"({"msanL2cpProfileProtocolEntry":[)" + held("uni", "nosuch", 1) + "]}",
         heldError(400, 223, 3, "Error: Unknown protocol."), {"- uni nosuch"}},
        {kHeldEntry + "=nosuch,stp", uniStp, heldError(409, 43, 0, "Different profile name 'msanL2cpProfileName'"),
         {}},
        {kHeldEntry + "=nosuch,stp", "", heldError(404, 41, 11, "Missing profile name"), {"- nosuch stp"}},
        {kHeldEntry + "=uni,stp/msanL2cpProfileProtocolRule", uniStp,
         heldError(501, 12, 0, "HTTP method not supported 'msanL2cpProfileProtocolRule'"), {}},
        {kHeld, "", heldError(400, 14, 0, "URL has invalid file path 'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=" + kTooLong, "", heldError(500, 27, 0, kNameTooLong + "'msanL2cpProfileName'"), {}},
        {kHeldEntry + "=uni", "", kDone, {"- all uni"}},
        {kHeldEntry + "=nosuch", "", heldError(404, 41, 11, "Missing profile name"), {"- all nosuch"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // "lacp" went with the keyed delete and "stp" with "- all uni", leaving "uni" empty.
    EXPECT_EQ(state()[3], "profile uni:");
}

// ---- debug verbs and traces ---------------------------------------------------------------

TEST_F(L2cpTest, DebugVerbsSwitchEachTablesTraces) {
    // Each read path carries "%0A" in a key, which the trace shows escaped as "\x0a". The
    // profile-protocol trace has one more element because its entry takes two keys.
    const struct {
        std::string table;
        std::string display;
        std::string setter;
        std::string path;  // a read while the switch is on
        std::string line;  // its level's trace
    } tables[] = {
        {kProtos, "L2CP protocol", "msanL2cpProtocolDebugSet", kProto + "=tv%0Anews/x",
         "elem1='msanL2cpProtocolEntry', elem2='tv\\x0anews', elem3='x', elem4='' "},
        {kProfiles, "L2CP profile", "msanL2cpProfileDebugSet", kProfile + "=tv%0Anews/x",
         "elem1='msanL2cpProfileEntry', elem2='tv\\x0anews', elem3='x', elem4='' "},
        {kHeld, "L2CP profile protocol", "msanL2cpProfileProtocolDebugSet", kHeldEntry + "=tv%0Anews,stp/x",
         "elem1='msanL2cpProfileProtocolEntry', elem2='tv\\x0anews', elem3='stp', elem4='x' "},
    };
    for (const auto& t : tables) {
        // The bare table name, which the debugGet replies use instead of the display name.
        const std::string name = t.table.substr(kMib.size());
        stack->syslog.clear();
        get(t.path);
        // With the switch off, the read must leave no "elem1=" trace within the wait.
        EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty()) << name;

        // A monitor-role request to a debug verb is refused with 403.
        EXPECT_EQ(request("GET", t.table + "/debugEnable", "", route().as(kMonitor)).status, 403) << name;
        // The enable is answered with this error text, yet it switches the debug flag on; the
        // setter's syslog line and debugGet's "Debug enabled" confirm this.
        EXPECT_EQ(request("PATCH", t.table + "/debugEnable"),
                  error(500, 10, 0, t.display + ": Invalid HTTP request; Debug enable"));
        const auto set = stack->syslog.waitFor(t.setter + ":");
        ASSERT_EQ(set.size(), 1u) << name;
        EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
        EXPECT_EQ(get(t.table + "/debugGet"), error(500, 10, 0, name + ": Invalid HTTP request; Debug enabled"));

        stack->syslog.clear();
        get(t.path);
        // With the switch on, the same read logs one element trace, at LOG_ERR.
        const auto traced = stack->syslog.waitFor(t.line);
        ASSERT_EQ(traced.size(), 1u) << name;
        EXPECT_EQ(traced[0].level, LOG_ERR);

        // Disable is sent as POST while enable used PATCH, and both are answered with error texts.
        EXPECT_EQ(request("POST", t.table + "/debugDisable"),
                  error(500, 10, 0, t.display + ": Invalid HTTP request; Debug disable"));
        EXPECT_EQ(get(t.table + "/debugGet"), error(500, 10, 0, name + ": Invalid HTTP request; Debug disabled"));
        stack->syslog.clear();
        get(t.path);
        // After the disable, the read again leaves no trace.
        EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty()) << name;
    }
    // A verb outside enable, disable and get is refused as an invalid path.
    EXPECT_EQ(get(kProtos + "/debugSet"), error(400, 14, 0, "msanL2cpProtocolTable: URL has invalid file path; "));
}

}  // namespace
