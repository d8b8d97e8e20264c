// The ONU flow and T-CONT profile tables of VELMARON-MSAN-MIB end to end, against the stand-in
// ONU QoS daemon: whole replies, the daemon calls each request made with what they carried, and
// what the daemon holds afterwards.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onuqos.h"
#include "progs/onuqos_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kAdmin;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::OnuFlowProfile;
using nodesim::OnuTcontProfile;

// Every path below is built by appending to this prefix of module and container. The trailing
// slash lets a table name be joined straight on.
const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
// A path to the T-CONT table itself. It answers a walk of all profiles, and collection-wide writes
// such as a POST that names the profile in the body or a DELETE with a list body.
const std::string kTconts = kMib + "msanOnuTcontProfileTable";
// A path to the entry list. Tests add "=<name>" with the key percent-encoded, e.g. "=a%20b" for
// the profile "a b", and may add "/<member>" after it.
const std::string kTcont = kTconts + "/msanOnuTcontProfileEntry";
// The flow table, built the same way as the T-CONT paths so that the two tables can be run through
// the same checks.
const std::string kFlows = kMib + "msanOnuFlowProfileTable";
const std::string kFlow = kFlows + "/msanOnuFlowProfileEntry";

// Base64 of the 512 VLAN octets: all zero, and with the first octets 0x80 0x01.
std::string repeated(const std::string& s, int n) {
    // Repeats s n times. Only used to build the long Base64 VLAN strings without writing them out.
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// There are 170 groups of four characters plus one padded group: 170*4+4 = 684 characters, which
// carry 170*3+2 = 512 octets. The flow test asserts the 684 directly.
const std::string kNoVlans = repeated("AAAA", 170) + "AAA=";
// Only the first four-character group differs from kNoVlans, so the length stays 684 and the
// octets after the first three stay zero.
const std::string kVlans1And16 = "gAEA" + repeated("AAAA", 169) + "AAA=";

// Builds one profile record for the daemon's list. type is cast to the daemon's enum, so any int
// can be seeded. attached marks a profile named by a service profile; it reads back as usage 1 and
// makes PATCH refuse, while unattached profiles read back as usage 2.
OnuTcontProfile tcontSeed(const std::string& name, unsigned id, int type, unsigned fixed, unsigned assured,
                          unsigned max, bool attached = false) {
    OnuTcontProfile p;
    p.name = name;
    p.info.tcontId = id;
    p.info.tcontType = static_cast<rpcTContProfileType>(type);
    p.info.fixedDataRate = fixed;
    p.info.assuredDataRate = assured;
    p.info.maxDataRate = max;
    // Not shown: a PATCH must send them back as they are.
    p.info.allocType = ONUQOS_ALLOC_TYPE_1;
    // allocType, extra1 and extra2 have no JSON member; they appear as the last three fields
    // "1,7,9" of every PATCH tset expectation, proving the stored record is sent back.
    p.info.extra1 = 7;
    p.info.extra2 = 9;
    p.attached = attached;
    return p;
}

// One T-CONT entry as the module serialises it, with members in this fixed order. Values are ints
// because the module prints the daemon's unsigned rates as signed: gold's 4294967295 is expected
// as -1.
std::string tcontJson(const std::string& name, int id, int type, int fixed, int assured, int max, int usage) {
    return R"({"msanOnuTcontProfileName":")" + name + R"(","msanOnuTcontProfileTcontId":)" + std::to_string(id) +
           R"(,"msanOnuTcontProfileTcontType":)" + std::to_string(type) + R"(,"msanOnuTcontProfileFixedDataRate":)" +
           std::to_string(fixed) + R"(,"msanOnuTcontProfileAssuredDataRate":)" + std::to_string(assured) +
           R"(,"msanOnuTcontProfileMaxDataRate":)" + std::to_string(max) + R"(,"msanOnuTcontProfileUsage":)" +
           std::to_string(usage) + "}";
}

// One flow entry. vlans is the Base64 text of the 512-octet VLAN set; pcp of -1 is how the
// defaulted profile reads back.
std::string flowJson(const std::string& name, const std::string& vlans, int pcp, int cdr, int pdr, int usPriority,
                     int dsPriority, int usage) {
    return R"({"msanOnuFlowProfileName":")" + name + R"(","msanOnuFlowProfileMatchUsCVlanIdRange":")" + vlans +
           R"(","msanOnuFlowProfileMatchUsCPcp":)" + std::to_string(pcp) + R"(,"msanOnuFlowProfileUsCdr":)" +
           std::to_string(cdr) + R"(,"msanOnuFlowProfileUsPdr":)" + std::to_string(pdr) +
           R"(,"msanOnuFlowProfileUsFlowPriority":)" + std::to_string(usPriority) +
           R"(,"msanOnuFlowProfileDsFlowPriority":)" + std::to_string(dsPriority) + R"(,"msanOnuFlowProfileUsage":)" +
           std::to_string(usage) + "}";
}

// The whole reply for a T-CONT read: the module, table and entry wrappers around the given entry
// objects. An empty vector gives the wrappers around an empty list, as expected when no profile
// matches.
Reply tconts(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuTcontProfileTable", "msanOnuTcontProfileEntry", entries);
}
Reply flows(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuFlowProfileTable", "msanOnuFlowProfileEntry", entries);
}
// Called below with HTTP status, module code, daemon status and text. It builds the refusal reply
// prefixed with the table's label "ONU TCONT profile".
const e2e::Refusal tcontError{"ONU TCONT profile", "; "};
const e2e::Refusal flowError{"ONU FLOW profile", "; "};

// Two lowercase hex digits, zero padded, e.g. 8 -> "08", 33 -> "21". Used for the write mask and
// for each VLAN octet, so an expectation string compares exactly.
std::string hex2(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x", v);
    return text;
}

// The VLAN octets up to the last one that is not zero, in hexadecimal.
std::string octets(const char (&bitmap)[512]) {
    // Trailing zero octets are trimmed so expectations stay short: an all-zero set prints as
    // "vlan=" and f1's seeded 0x80 0x01 prints as "vlan=8001".
    size_t n = 512;
    while (n > 0 && bitmap[n - 1] == 0) --n;
    std::string out;
    // The cast to unsigned char keeps 0x80 as "80"; a plain char could be negative and widen to a
    // much longer hex string.
    for (size_t i = 0; i < n; ++i) out += hex2(static_cast<unsigned char>(bitmap[i]));
    return out;
}

// The ONU QoS daemon's calls: "tget <name>", "tset <name> <mask> <record> '<record's name>'" ...
std::string describe(const nodesim::CallRecord& c) {
    // Decodes the recorded argument as an XDR string. It is only invoked in the cases whose
    // procedure takes a bare profile name.
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    // Each daemon procedure maps to a short verb: a "t" prefix for T-CONT and "f" for flow. A
    // test's expected call list thus reads as the sequence of daemon requests.
    switch (c.procedure) {
    case RPC_TCONTPROFILE_GET: return "tget " + name();
    case RPC_TCONTPROFILE_ATTACHED_GET: return "tattached " + name();
    case RPC_TCONTPROFILE_FIRST_GET: return "tfirst";
    case RPC_TCONTPROFILE_NEXT_GET: return "tnext " + name();
    case RPC_TCONTPROFILE_DELETE: return "tdelete " + name();
    // arg1 is the key, arg3 the mask of members the request set, and arg2 the full record. The
    // record prints as id, type, fixed, assured, max, allocType, extra1, extra2, then its own name
    // quoted. From the cases, the mask bits are name 01, id 02, type 04, fixed 08, assured 10 and
    // max 20; e.g. a body with name and max rate gives "21".
    case RPC_TCONTPROFILE_CREATE_AND_SET: {
        auto a = c.decode<rpc_tcontprofile_create_and_set_1_argument>(
            (xdrproc_t)xdr_rpc_tcontprofile_create_and_set_1_argument);
        const rpcTContProfileInfo& i = a->arg2;
        return "tset " + std::string(a->arg1) + " " + hex2(a->arg3) + " " + std::to_string(int(i.tcontId)) + "," +
               std::to_string(int(i.tcontType)) + "," + std::to_string(int(i.fixedDataRate)) + "," +
               std::to_string(int(i.assuredDataRate)) + "," + std::to_string(int(i.maxDataRate)) + "," +
               std::to_string(int(i.allocType)) + "," + std::to_string(i.extra1) + "," + std::to_string(i.extra2) +
               " '" + i.name + "'";
    }
    case RPC_ONUFLOWPROFILE_GET: return "fget " + name();
    case RPC_ONUFLOWPROFILE_ATTACHED_GET: return "fattached " + name();
    case RPC_ONUFLOWPROFILE_FIRST_GET: return "ffirst";
    case RPC_ONUFLOWPROFILE_NEXT_GET: return "fnext " + name();
    case RPC_ONUFLOWPROFILE_DELETE: return "fdelete " + name();
    // Prints the mask, the rule's pcp and trimmed VLAN octets, the action's four rates and
    // priorities, rule direction/type/operation, action type/operation, and the record's name.
    // From the cases, the mask bits are name 01, VLANs 02, upstream CDR 08, upstream PDR 10 and
    // downstream priority 40.
    case RPC_ONUFLOWPROFILE_CREATE_AND_SET: {
        auto a = c.decode<rpc_onuflowprofile_create_and_set_1_argument>(
            (xdrproc_t)xdr_rpc_onuflowprofile_create_and_set_1_argument);
        const rpcOnuFlowProfileRule& u = a->arg2.rule;
        const rpcOnuFlowProfileAction& t = a->arg2.action;
        return "fset " + std::string(a->arg1) + " " + hex2(a->arg3) + " pcp=" + std::to_string(u.pcp) +
               " vlan=" + octets(u.vlanBitmap) + " " + std::to_string(int(t.usCdr)) + "," +
               std::to_string(int(t.usPdr)) + "," + std::to_string(t.usFlowPriority) + "," +
               std::to_string(t.dsFlowPriority) + " " + std::to_string(u.direction) + "," +
               std::to_string(u.ruleType) + "," + std::to_string(u.operation) + " " + std::to_string(t.actionType) +
               "," + std::to_string(t.operation) + " '" + a->arg2.name + "'";
    }
    // Any other procedure still shows up, by number, so an unexpected call makes the list
    // comparison fail visibly rather than vanish.
    default: return "procedure " + std::to_string(c.procedure);
    }
}

// The daemon of every test. T-CONT profiles: "a b", "a/b", "bronze", "gold" (named by a service
// profile, its maximum rate above the signed range). Flow profiles: "f1" (every value set,
// VLANs 0 and 15), "voice" (the defaults, named by a service profile).
class OnuQosProfiles : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Runs once per suite: base setup first, then the daemon is seeded under the simulator lock
    // and snapshotted. Each test restores that snapshot, so tests may change profiles freely
    // without affecting one another.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        auto& d = daemon();
        // The list is in the order the walks expect; "a b" comes before "a/b" because a space
        // sorts before a slash.
        d.tconts = std::vector<OnuTcontProfile>{
            tcontSeed("a b", 3, 1, 0, 0, 0), tcontSeed("a/b", 4, 1, 0, 0, 0),
            tcontSeed("bronze", 1, 2, 0, 1000, 2000), tcontSeed("gold", 2, 4, 5000, 0, 4294967295u, true)};
        OnuFlowProfile f1;
        f1.name = "f1";
        f1.info.rule.pcp = 3;
        // 0x80 does not fit a signed char, hence the cast. With the next octet this sets the first
        // two octets that read back as the first Base64 group "gAEA".
        f1.info.rule.vlanBitmap[0] = static_cast<char>(0x80);
        f1.info.rule.vlanBitmap[1] = 0x01;
        f1.info.rule.direction = ONUQOS_DIRECTION_BOTH;
        f1.info.rule.ruleType = ONUQOS_RULE_TYPE_VLAN_PCP;
        f1.info.rule.operation = ONUQOS_OPERATION_SET;
        // The aggregate fills the action in member order: upstream CDR 1000, upstream PDR 2000,
        // upstream priority 1, downstream priority 2, then type and operation. The PATCH cases
        // print these as "1000,2000,1,2" changed only where the body names a member.
        f1.info.action = {1000, 2000, 1, 2, ONUQOS_ACTION_TYPE_RATE, ONUQOS_OPERATION_SET};
        OnuFlowProfile voice;
        voice.name = "voice";
        // voice carries the values a bodiless POST sends (pcp -1, rule and action type none), so a
        // read of it shows the defaults.
        voice.info.rule.pcp = -1;
        voice.info.rule.ruleType = ONUQOS_RULE_TYPE_NONE;
        voice.info.action.actionType = ONUQOS_ACTION_TYPE_NONE;
        voice.info.action.operation = ONUQOS_OPERATION_SET;
        // Being attached makes every PATCH of voice stop after the reads, and a DELETE is refused
        // by the daemon as in use.
        voice.attached = true;
        d.flows = std::vector<OnuFlowProfile>{f1, voice};
        // Taken only after all seeding, so that restoring it brings back exactly these six
        // profiles.
        seed = sim().snapshot();
    }
    // Restores the seeded profiles under the lock, then clears any injected replies or failures
    // left by the previous test before logging in.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        logIn(kTcont + "=bronze");
    }
    // Injected faults are cleared here too, so a test that fails midway does not leave an onReply
    // or failCall in force.
    void TearDown() override { sim().clearFaults(); }

    // The simulated daemon's state. Callers that read or change it take sim().lock() first, as the
    // seeding and the name helpers do.
    static nodesim::OnuQosProfiles& daemon() { return sim().state<nodesim::OnuQosProfiles>(); }

    // Every recorded call to the ONU QoS program in the order made, each rendered by describe.
    // Tests call sim().clearCalls() before a request to see only that request's calls.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(ONUQOS_PROG)) out.push_back(describe(c));
        return out;
    }
    // A copy of the stored profile names in the daemon's order, taken under the lock. The tests
    // use it to see which writes actually created or removed profiles.
    static std::vector<std::string> tcontNames() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : daemon().tconts) out.push_back(p.name);
        return out;
    }
    static std::vector<std::string> flowNames() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : daemon().flows) out.push_back(p.name);
        return out;
    }

    // Shared by every test of the suite; written once in SetUpTestSuite and read in each SetUp.
    static inline nodesim::Snapshot seed;
};

// The four seeded T-CONT profiles as read back: usage 2 for the unattached ones, while gold has
// usage 1 and its maximum rate as -1.
const std::string kAB = tcontJson("a b", 3, 1, 0, 0, 0, 2);
const std::string kASlashB = tcontJson("a/b", 4, 1, 0, 0, 0, 2);
const std::string kBronze = tcontJson("bronze", 1, 2, 0, 1000, 2000, 2);
const std::string kGold = tcontJson("gold", 2, 4, 5000, 0, -1, 1);
// f1's VLAN set reads back as kVlans1And16 and voice's all-zero set as kNoVlans, both 684
// characters.
const std::string kF1 = flowJson("f1", kVlans1And16, 3, 1000, 2000, 1, 2, 2);
const std::string kVoice = flowJson("voice", kNoVlans, -1, 0, 0, 0, 0, 1);

// ---- reading ------------------------------------------------------------------------------

TEST_F(OnuQosProfiles, TcontProfilesAreReadByKeyOrWalkedInNameOrder) {
    // A full walk is one tfirst, then for each profile a tget and tattached followed by a tnext.
    // The tnext after gold returns the end, giving 1 + 4*3 = 13 calls.
    const Calls walk{"tfirst",          "tget a b",      "tattached a b",   "tnext a b",
                     "tget a/b",        "tattached a/b", "tnext a/b",       "tget bronze",
                     "tattached bronze", "tnext bronze", "tget gold",       "tattached gold",
                     "tnext gold"};
    // A query under a key walks the table and reads only the key's profile.
    const Calls keyedQuery{"tfirst", "tnext a b", "tnext a/b", "tget bronze", "tattached bronze", "tnext bronze",
                           "tnext gold"};
    // No profile matches "nosuch", so only the walk's first and next calls are made and none of
    // the per-profile reads.
    const Calls unknownKeyQuery{"tfirst", "tnext a b", "tnext a/b", "tnext bronze", "tnext gold"};
    // The whole table, used by every case that lists all four profiles, including the different
    // spellings of the table and entry paths.
    const Reply all = tconts({kAB, kASlashB, kBronze, kGold});
    // One row per request path: the exact reply expected and the exact daemon calls it must cause.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTconts, all, walk},
        {kTconts + "/", all, walk},
        {kTcont, all, walk},
        {kTcont + "?fields", all, walk},
        {kTcont + "=bronze", tconts({kBronze}), {"tget bronze", "tattached bronze"}},
        {kTcont + "=gold", tconts({kGold}), {"tget gold", "tattached gold"}},
        {kTcont + "=a%2Fb", tconts({kASlashB}), {"tget a/b", "tattached a/b"}},
        {kTcont + "=a%20b", tconts({kAB}), {"tget a b", "tattached a b"}},
        // A GET reads the key up to the first character its expression does not take.
        {kTcont + "=bronze!x", tconts({kBronze}), {"tget bronze", "tattached bronze"}},
        {kTcont + "=gold/msanOnuTcontProfileUsage", tconts({R"({"msanOnuTcontProfileUsage":1})"}),
         {"tget gold", "tattached gold"}},
        {kTcont + "=gold/msanOnuTcontProfileColour", tconts({"{}"}), {"tget gold", "tattached gold"}},
        {kTcont + "?fields=msanOnuTcontProfileMaxDataRate;msanOnuTcontProfileName",
         tconts({R"({"msanOnuTcontProfileMaxDataRate":0,"msanOnuTcontProfileName":"a b"})",
                 R"({"msanOnuTcontProfileMaxDataRate":0,"msanOnuTcontProfileName":"a/b"})",
                 R"({"msanOnuTcontProfileMaxDataRate":2000,"msanOnuTcontProfileName":"bronze"})",
                 R"({"msanOnuTcontProfileMaxDataRate":-1,"msanOnuTcontProfileName":"gold"})"}),
         walk},
        {kTcont + "=bronze?fields=msanOnuTcontProfileTcontType", tconts({R"({"msanOnuTcontProfileTcontType":2})"}),
         keyedQuery},
        {kTcont + "=nosuch?fields", tconts({}), unknownKeyQuery},
        {kTcont + "=nosuch", tcontError(404, 40, ONUQOS_TCONT_NO_NAME, "No such profile name"), {"tget nosuch"}},
        // Another first token is refused once an entry is read.
        {kTcont + "?depth=1", tcontError(500, 13, 0, "Invalid HTTP URL query filter"), {"tfirst", "tget a b", "tattached a b"}},
        {kTconts + "/msanOnuTcontProfileEntri", error(400, 14, 0, "msanOnuTcontProfileTable: URL has invalid file path; "),
         {}},
    };
    // Calls are cleared per case, so each row's call list covers only its own GET. The path is
    // streamed so a failure names its row.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A bad escape does not even reach the module: the web server refuses it.
    for (const char* method : {"GET", "POST", "DELETE"}) {
        // A NUL escape and a non-hex escape, tried with three methods. The assertion only needs a
        // 400 or 404 and no daemon call at all.
        for (const std::string& path : {kTcont + "=p%00", kTcont + "=p%zz"}) {
            sim().clearCalls();
            const long status = request(method, path).status;
            EXPECT_TRUE(status == 400 || status == 404) << method << " " << path << ": " << status;
            EXPECT_EQ(calls(), Calls{}) << method << " " << path;
        }
    }

    // A write's node name runs from the start of its segment: written with something before
    // it, it is no name of the table, and nothing is asked or changed. A read still finds it.
    const Reply unknown = error(400, 14, 0, "msanOnuTcontProfileTable: URL has invalid file path; ");
    // Each prefix makes the segment start with a character before the entry name, so a write sees
    // an unknown node. The last line shows a GET of the same path still returns bronze.
    for (const std::string& prefix : {"_", "~", "."}) {
        const std::string path = kTconts + "/" + prefix + "msanOnuTcontProfileEntry=bronze";
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", path), unknown) << path;
        EXPECT_EQ(request("PATCH", path, R"({"msanOnuTcontProfileFixedBw":64})"), unknown) << path;
        // A POST to a new key under the prefixed name is refused the same way, and no tget is made
        // for it either.
        EXPECT_EQ(request("POST", kTconts + "/" + prefix + "msanOnuTcontProfileEntry=zinc", "{}"), unknown) << path;
        EXPECT_EQ(calls(), Calls{}) << path;
        EXPECT_EQ(get(path), tconts({kBronze})) << path;
    }

    // A usage query the daemon refuses: its status is not looked at.
    sim().onReply<rpcTContProfileAttachedRes>(ONUQOS_PROG, RPC_TCONTPROFILE_ATTACHED_GET,
                                              [](rpcTContProfileAttachedRes& r) { r.status = ONUQOS_TCONT_NO_NAME; });
    // The reply is unchanged despite the injected status, so bronze keeps its usage 2 when the
    // attachment read fails.
    EXPECT_EQ(get(kTcont + "=bronze"), tconts({kBronze}));
    sim().clearFaults();

    // No profile: the wrappers around an empty list, whatever the query.
    {
        auto lock = sim().lock();
        // Emptying the list makes tfirst return the end at once.
        daemon().tconts.clear();
    }
    sim().clearCalls();
    EXPECT_EQ(get(kTconts), tconts({}));
    EXPECT_EQ(get(kTcont + "?depth=1"), tconts({}));
    // Each of the two GETs made exactly one tfirst and stopped, even though the second carries a
    // query refused elsewhere.
    EXPECT_EQ(calls(), (Calls{"tfirst", "tfirst"}));

    // A daemon that is down, and found again when it is back.
    sim().stopProgram(ONUQOS_PROG);
    // With the program stopped, both the walk and the keyed read fail with code 30.
    EXPECT_EQ(get(kTconts), tcontError(500, 30, 0, "RPC call not successful"));
    EXPECT_EQ(get(kTcont + "=bronze"), tcontError(500, 30, 0, "RPC call not successful"));
    sim().startProgram(ONUQOS_PROG);
    // After the restart the list is still empty, as it was cleared above, so the daemon's state
    // outlives the stop.
    EXPECT_EQ(get(kTconts), tconts({}));
}

TEST_F(OnuQosProfiles, FlowProfilesShowTheirVlanSetAsBase64AndEndTheirWalkOn17) {
    // No clearCalls here: after SetUp the list holds only this walk's seven calls, 1 + 2*3.
    EXPECT_EQ(get(kFlows), flows({kF1, kVoice}));
    EXPECT_EQ(calls(), (Calls{"ffirst", "fget f1", "fattached f1", "fnext f1", "fget voice", "fattached voice",
                              "fnext voice"}));
    // voice never set a VLAN, so its member is the full 684-character Base64 of 512 zero octets,
    // not an empty string.
    EXPECT_EQ(get(kFlow + "=voice/msanOnuFlowProfileMatchUsCVlanIdRange"),
              flows({R"({"msanOnuFlowProfileMatchUsCVlanIdRange":")" + kNoVlans + "\"}"}));
    EXPECT_EQ(kNoVlans.size(), 684u);
    // An unknown flow key reads as 400 with code 47, where the T-CONT table answers 404 with code
    // 40 for the same case.
    EXPECT_EQ(get(kFlow + "=nosuch"), flowError(400, 47, ONUQOS_FLOW_NO_NAME, "Error getting value"));

    // 14 ends a T-CONT walk; in a flow walk it is a refusal.
    sim().onReply<rpcOnuFlowProfileInfoRes>(ONUQOS_PROG, RPC_ONUFLOWPROFILE_NEXT_GET, [](rpcOnuFlowProfileInfoRes& r) {
        r.status = static_cast<rpcOnuFlowProfileRes>(ONUQOS_TCONT_NO_MORE);
    });
    // Both the plain walk and the fields query fail on the first forced tnext, so no partial list
    // is returned.
    EXPECT_EQ(get(kFlows), flowError(400, 47, ONUQOS_TCONT_NO_MORE, "Error getting value"));
    EXPECT_EQ(get(kFlow + "?fields=msanOnuFlowProfileName"),
              flowError(400, 47, ONUQOS_TCONT_NO_MORE, "Error getting value"));
}

TEST_F(OnuQosProfiles, AWalkListsAtMost5000Profiles) {
    {
        auto lock = sim().lock();
        // Adds 5001 profiles, p0000 to p5000, on top of the seeded four: 5005 in all, more than a
        // walk lists.
        for (int i = 0; i <= 5000; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "p%04d", i);
            // Names are zero padded to four digits so they sort in number order after the seeded
            // names; 8 bytes hold "p5000" and its terminator.
            daemon().tconts.put(tcontSeed(name, static_cast<unsigned>(i), 1, 0, 0, 0));
        }
    }
    // The seeded four sort first; the walk stops with p4995, the 5000th.
    std::vector<std::string> entries{kAB, kASlashB, kBronze, kGold};
    for (int i = 0; i < 4996; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "p%04d", i);
        entries.push_back(tcontJson(name, i, 1, 0, 0, 0, 2));
    }
    ASSERT_EQ(entries.size(), 5000u);
    EXPECT_EQ(get(kTconts), tconts(entries));
    const Calls made = calls();
    // There are 5000 profiles with a tget and tattached each (10000 calls), plus one tfirst and
    // 4999 tnext calls. No tnext is asked after the 5000th profile, so the total is 15000 and the
    // last call is its tattached.
    ASSERT_EQ(made.size(), 15000u);
    EXPECT_EQ(made.back(), "tattached p4995");
}

// ---- writing ------------------------------------------------------------------------------

TEST_F(OnuQosProfiles, TcontPostCreatesWithTheBodysMembersMaskedOverZeros) {
    // A 65-character name, refused both as the key and as the body's name before any daemon call.
    const std::string n65(65, 'n');
    // A "!" or "," after the key makes a write refuse the URL, while the GET earlier in the file
    // read "bronze!x" as bronze.
    const Reply cut = error(500, 17, 0, "msanOnuTcontProfileTable: Invalid HTTP URL parameter; ");
    // A POST reads the key with tget; when no profile exists, tset sends a zeroed record with an
    // empty record name and only the body's members. The mask shows which ones, e.g. p3's name and
    // type give "05". Members the table does not write, such as usage, leave no bit.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTcont + "=p1", "", kDone, {"tget p1", "tset p1 00 0,0,0,0,0,0,0,0 ''"}},
        {kTcont + "=p2", R"({"msanOnuTcontProfileName":"p2","msanOnuTcontProfileMaxDataRate":1000})", kDone,
         {"tget p2", "tset p2 21 0,0,0,0,1000,0,0,0 ''"}},
        // Without a key the body names the profile; usage and unknown members are passed over.
        {kTconts,
         R"({"msanOnuTcontProfileName":"p3","msanOnuTcontProfileTcontType":3,"msanOnuTcontProfileUsage":1,"x":[]})",
         kDone, {"tget p3", "tset p3 05 0,3,0,0,0,0,0,0 ''"}},
        // An empty body name is no name.
        {kTcont + "=p4", R"({"msanOnuTcontProfileName":"","msanOnuTcontProfileTcontId":-5})", kDone,
         {"tget p4", "tset p4 03 -5,0,0,0,0,0,0,0 ''"}},
        {kTcont + "=x%2Fy", R"({"msanOnuTcontProfileAssuredDataRate":2147483647})", kDone,
         {"tget x/y", "tset x/y 10 0,0,0,2147483647,0,0,0,0 ''"}},
        {kTcont + "=bronze", "", tcontError(409, 49, 0, "Profile already exists"), {"tget bronze", "tattached bronze"}},
        {kTcont + "=p5", R"({"msanOnuTcontProfileName":"p6"})", tcontError(409, 43, 0, "Different profile name"), {}},
        {kTconts, R"({"msanOnuTcontProfileTcontId":5})", tcontError(404, 41, 0, "Missing profile name"), {}},
        {kTconts, R"({"msanOnuTcontProfileName":""})", tcontError(404, 41, 0, "Missing profile name"), {}},
        {kTconts, "", tcontError(404, 41, 0, "Missing profile name"), {}},
        {kTcont + "=" + n65, "", tcontError(400, 501, 0, "Profile name too long."), {}},
        {kTconts, R"({"msanOnuTcontProfileName":")" + n65 + "\"}", tcontError(400, 501, 0, "Profile name too long."), {}},
        {kTcont + "=p7!x", "", cut, {}},
        {kTcont + "=p7,x", "", cut, {}},
        {kTcont + "=p7", "{", tcontError(500, 21, 0, "JSON - parsing error"), {}},
        // The table reads no entry wrapper: a body under the entry's name is refused, not passed over.
        {kTcont + "=p8", R"({"msanOnuTcontProfileEntry":{"msanOnuTcontProfileName":"p8"}})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTconts, R"({"msanOnuTcontProfileEntry":[{"msanOnuTcontProfileName":"p8"}]})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTcont + "=p7", "[1]", tcontError(500, 21, 0, "JSON - parsing error"), {}},
        {kTcont + "=p7", R"({"msanOnuTcontProfileName":7})",
         error(500, 22, 0,
               "ONU TCONT profile: LOGGING - JSON parsing: invalid data type (String) in 'msanOnuTcontProfileName'; "),
         {}},
        {kTcont + "=p7", R"({"msanOnuTcontProfileTcontId":"7"})",
         error(500, 23, 0,
               "ONU TCONT profile: LOGGING - JSON parsing: invalid data type (int) in 'msanOnuTcontProfileTcontId'; "),
         {}},
        {kTcont + "=p7", R"({"msanOnuTcontProfileMaxDataRate":4294967295})",
         error(500, 32, 0, "ONU TCONT profile: LOGGING - JSON parsing: value is out of range! 'msanOnuTcontProfileMaxDataRate'; "), {}},
        {kTcont + "=p7", R"({"msanOnuTcontProfileFixedDataRate":1.5})",
         error(500, 23, 0,
               "ONU TCONT profile: LOGGING - JSON parsing: invalid data type (int) in "
               "'msanOnuTcontProfileFixedDataRate'; "),
         {}},
        // The daemon's refusal of a value.
        {kTcont + "=p8", R"({"msanOnuTcontProfileTcontType":9})",
         tcontError(400, 48, ONUQOS_TCONT_INVALID_VALUE, "Invalid value"), {"tget p8", "tset p8 04 0,9,0,0,0,0,0,0 ''"}},
    };
    // Rows run in order against one restored daemon, so each created profile stays for later rows.
    // The stream output names the row's path and body.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only rows answered kDone added a profile. p5 to p8 were refused by the module or by the
    // daemon, and x/y is stored with its decoded slash.
    EXPECT_EQ(tcontNames(), (std::vector<std::string>{"a b", "a/b", "bronze", "gold", "p1", "p2", "p3", "p4", "x/y"}));
    // Numbers read back as written.
    EXPECT_EQ(get(kTcont + "=p4/msanOnuTcontProfileTcontId"), tconts({R"({"msanOnuTcontProfileTcontId":-5})"}));
}

TEST_F(OnuQosProfiles, TcontPatchSendsTheStoredRecordWithTheBodysMembers) {
    // The two reads that precede a refused PATCH, used where the body is rejected after bronze was
    // read.
    const Calls readBronze{"tget bronze", "tattached bronze"};
    // gold is attached, so its PATCH stops after the reads whatever the body holds, even when the
    // body is not valid JSON.
    const Reply attached = tcontError(409, 54, 0, "Profile is attached to Service Profile.");
    // PATCH reads the stored record and attachment, overlays the body's members, and sends the
    // whole record with a mask of those members. Rows run in order, so the empty-body row sends
    // the 3000 written by the row before it.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Allocation type and the SR-DBA numbers travel as stored.
        {kTcont + "=bronze", R"({"msanOnuTcontProfileFixedDataRate":0})", kDone,
         {"tget bronze", "tattached bronze", "tset bronze 08 1,2,0,1000,2000,1,7,9 'bronze'"}},
        {kTcont + "=bronze", R"({"msanOnuTcontProfileName":"bronze","msanOnuTcontProfileMaxDataRate":3000})", kDone,
         {"tget bronze", "tattached bronze", "tset bronze 21 1,2,0,1000,3000,1,7,9 'bronze'"}},
        {kTcont + "=bronze", "", kDone, {"tget bronze", "tattached bronze", "tset bronze 00 1,2,0,1000,3000,1,7,9 'bronze'"}},
        {kTcont + "=gold", R"({"msanOnuTcontProfileFixedDataRate":1})", attached, {"tget gold", "tattached gold"}},
        {kTcont + "=gold", "", attached, {"tget gold", "tattached gold"}},
        {kTcont + "=gold", "{not json", attached, {"tget gold", "tattached gold"}},
        {kTcont + "=bronze", R"({"msanOnuTcontProfileName":"gold"})", tcontError(409, 43, 0, "Different profile name"),
         readBronze},
        {kTcont + "=bronze", "{", tcontError(500, 21, 0, "JSON - parsing error"), readBronze},
        {kTcont + "=bronze", R"({"msanOnuTcontProfileEntry":{"msanOnuTcontProfileFixedDataRate":5}})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTcont + "=nosuch", R"({"msanOnuTcontProfileTcontId":1})",
         tcontError(404, 40, ONUQOS_TCONT_NO_NAME, "No such profile name"), {"tget nosuch"}},
        // Without a key the empty name is read, whatever the body names.
        {kTconts, R"({"msanOnuTcontProfileName":"bronze","msanOnuTcontProfileTcontId":1})",
         tcontError(404, 40, ONUQOS_TCONT_NO_NAME, "No such profile name"), {"tget "}},
        {kTcont + "=bronze!", R"({"msanOnuTcontProfileTcontId":1})",
         error(500, 17, 0, "msanOnuTcontProfileTable: Invalid HTTP URL parameter; "), {}},
    };
    // The rows run in sequence against the same daemon state, and each row's calls are compared
    // alone.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // The final state shows the second row's max rate of 3000 stored, with every other value as
    // seeded.
    EXPECT_EQ(get(kTcont + "=bronze"), tconts({tcontJson("bronze", 1, 2, 0, 1000, 3000, 2)}));
}

TEST_F(OnuQosProfiles, FlowWritesSendTheDefaultsOrTheStoredRecordUnderTheMask) {
    // 172 four-character groups encode 516 octets, more than the 512-octet set, and the module
    // refuses the body before any call.
    const std::string tooManyVlans = repeated("AAAA", 171) + "AAAA";  // 516 octets
    // voice is attached, so PATCH refuses it after the two reads, with or without a body.
    const Reply attached = flowError(409, 54, 0, "Profile is attached to Service Profile.");
    // One row per request: the HTTP method, the path, the body, the reply expected and the daemon
    // calls it must cause.
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kFlow + "=f2", "", kDone, {"fget f2", "fset f2 00 pcp=-1 vlan= 0,0,0,0 0,-1,0 -1,1 ''"}},
        {"POST", kFlows, R"({"msanOnuFlowProfileName":"f3"})", kDone,
         {"fget f3", "fset f3 01 pcp=-1 vlan= 0,0,0,0 0,-1,0 -1,1 ''"}},
        {"POST", kFlow + "=f4",
         R"({"msanOnuFlowProfileName":"f4","msanOnuFlowProfileUsCdr":1000,"msanOnuFlowProfileUsPdr":2000})", kDone,
         {"fget f4", "fset f4 19 pcp=-1 vlan= 1000,2000,0,0 0,-1,0 -1,1 ''"}},
        // Three octets set the front of the set.
        {"POST", kFlow + "=f5", R"({"msanOnuFlowProfileMatchUsCVlanIdRange":"AQID"})", kDone,
         {"fget f5", "fset f5 02 pcp=-1 vlan=010203 0,0,0,0 0,-1,0 -1,1 ''"}},
        {"POST", kFlow + "=f6",
         R"({"msanOnuFlowProfileUsCdr":1,"msanOnuFlowProfileMatchUsCVlanIdRange":")" + tooManyVlans + "\"}",
         flowError(500, 21, 0, "JSON - parsing error"), {}},
        {"POST", kFlow + "=f1", "", flowError(409, 49, 0, "Profile already exists"), {"fget f1", "fattached f1"}},
        {"POST", kFlow + "=f7", R"({"msanOnuFlowProfileName":"f8"})", flowError(409, 43, 0, "Different profile name"), {}},
        {"POST", kFlow + "=" + std::string(65, 'f'), "", flowError(400, 485, 0, "Profile name too long."), {}},
        {"POST", kFlow + "=f7", R"({"msanOnuFlowProfileMatchUsCVlanIdRange":5})",
         error(500, 22, 0,
               "ONU FLOW profile: LOGGING - JSON parsing: invalid data type (String) in "
               "'msanOnuFlowProfileMatchUsCVlanIdRange'; "),
         {}},
        {"POST", kFlow + "=f7", R"({"msanOnuFlowProfileUsCdr":2000,"msanOnuFlowProfileUsPdr":1000})",
         flowError(409, 482, ONUQOS_FLOW_US_GUARANTEED_ABOVE_PEAK,
                   "Upstream guaranteed rate cannot be higher than upstream peak rate.."),
         {"fget f7", "fset f7 18 pcp=-1 vlan= 2000,1000,0,0 0,-1,0 -1,1 ''"}},
        // The unexposed rule and action values travel as stored.
        {"PATCH", kFlow + "=f1", R"({"msanOnuFlowProfileDsFlowPriority":3})", kDone,
         {"fget f1", "fattached f1", "fset f1 40 pcp=3 vlan=8001 1000,2000,1,3 2,1,1 0,1 'f1'"}},
        {"PATCH", kFlow + "=f1", R"({"msanOnuFlowProfileMatchUsCVlanIdRange":"AQID"})", kDone,
         {"fget f1", "fattached f1", "fset f1 02 pcp=3 vlan=010203 1000,2000,1,3 2,1,1 0,1 'f1'"}},
        {"PATCH", kFlow + "=voice", R"({"msanOnuFlowProfileUsCdr":1})", attached, {"fget voice", "fattached voice"}},
        {"PATCH", kFlow + "=voice", "", attached, {"fget voice", "fattached voice"}},
        {"PATCH", kFlow + "=nosuch", "{}", flowError(400, 47, ONUQOS_FLOW_NO_NAME, "Error getting value"),
         {"fget nosuch"}},
        {"DELETE", kFlows, R"([{"msanOnuFlowProfileName":"f2"},{"msanOnuFlowProfileName":"f3"}])", kDone,
         {"fdelete f2", "fdelete f3"}},
        {"DELETE", kFlow + "=voice", "", flowError(400, 44, ONUQOS_FLOW_IN_USE, "Cannot delete profile"),
         {"fdelete voice"}},
    };
    // The rows mix POST, PATCH and DELETE in order, so a DELETE row can remove profiles that
    // earlier POST rows created.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // f2 and f3 were created and then deleted by the list DELETE. f7's tset was refused by the
    // daemon, voice was in use, and f6 and f8 never reached the daemon, leaving f1, f4, f5 and
    // voice.
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"f1", "f4", "f5", "voice"}));
    // f1 after both PATCHes: the downstream priority became 3 and the VLAN set's first group
    // became "AQID". The rest of the 512 octets stay zero and pcp and the upstream values stay as
    // seeded.
    EXPECT_EQ(get(kFlow + "=f1"), flows({flowJson("f1", "AQID" + repeated("AAAA", 169) + "AAA=", 3, 1000, 2000, 1, 3, 2)}));
}

TEST_F(OnuQosProfiles, EveryCreateAndSetStatusHasItsCode) {
    // A daemon status value and the HTTP status, module code and text the module answers with.
    struct Row {
        int status;
        int http;
        int code;
        std::string text;
    };
    // Statuses 4 and 5 both map to "Profile is in use"; the name-too-long and already-exists codes
    // differ from the flow table's.
    const Row tcontRows[] = {
        {2, 400, 500, "Maximum number of profiles exceeded."}, {13, 400, 501, "Profile name too long."},
        {3, 404, 41, "Missing profile name"},                  {4, 409, 50, "Profile is in use"},
        {5, 409, 50, "Profile is in use"},                     {11, 409, 49, "Profile already exists"},
        {15, 400, 48, "Invalid value"},                        {7, 400, 46, "Error setting value"},
    };
    const Row flowRows[] = {
        {2, 400, 480, "Maximum number of profiles exceeded."},
        {6, 409, 481, "Incompatible rule combination."},
        {12, 409, 482, "Upstream guaranteed rate cannot be higher than upstream peak rate.."},
        {13, 409, 483, "Downstream guaranteed rate cannot be higher than downstream peak rate."},
        {15, 409, 484, "Incompatible action combination."},
        {16, 400, 485, "Profile name too long."},
        {3, 404, 41, "Missing profile name"},
        {4, 409, 50, "Profile is in use"},
        {5, 409, 50, "Profile is in use"},
        {10, 409, 49, "Profile already exists"},
        {18, 400, 48, "Invalid value"},
        {7, 400, 46, "Error setting value"},
    };
    // Each row installs a handler that forces its status on the tset reply before the PATCH. The
    // PATCH reads bronze first, so the refusal comes from the write itself.
    for (const Row& row : tcontRows) {
        const int status = row.status;
        sim().onReply<rpcTContProfileRes>(ONUQOS_PROG, RPC_TCONTPROFILE_CREATE_AND_SET,
                                          [status](rpcTContProfileRes& r) { r = static_cast<rpcTContProfileRes>(status); });
        EXPECT_EQ(request("PATCH", kTcont + "=bronze", R"({"msanOnuTcontProfileTcontId":1})"),
                  tcontError(row.http, row.code, status, row.text))
            << status;
    }
    // The flow table has its own codes in the 480s, and maps 12 and 13 to the upstream and
    // downstream rate checks.
    for (const Row& row : flowRows) {
        const int status = row.status;
        sim().onReply<rpcOnuFlowProfileRes>(ONUQOS_PROG, RPC_ONUFLOWPROFILE_CREATE_AND_SET, [status](rpcOnuFlowProfileRes& r) {
            r = static_cast<rpcOnuFlowProfileRes>(status);
        });
        EXPECT_EQ(request("PATCH", kFlow + "=f1", R"({"msanOnuFlowProfileUsPdr":3000})"),
                  flowError(row.http, row.code, status, row.text))
            << status;
    }
}

TEST_F(OnuQosProfiles, TcontDeleteTakesTheKeyOrTheProfilesTheBodyNames) {
    // The daemon's answer for a name it does not hold: 400 with code 44 and the NO_NAME status.
    const Reply unknown = tcontError(400, 44, ONUQOS_TCONT_NO_NAME, "Cannot delete profile");
    // One row per DELETE: the path, the body, the reply expected and the daemon calls it must
    // cause.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body may only repeat the key, flat: the table reads no entry wrapper.
        {kTcont + "=a%20b", R"({"msanOnuTcontProfileEntry":[{"msanOnuTcontProfileName":"b"}]})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTcont + "=a%20b", R"({"msanOnuTcontProfileEntry":{"msanOnuTcontProfileName":"a b"}})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTconts, R"({"msanOnuTcontProfileEntry":[{"msanOnuTcontProfileName":"bronze"}]})",
         tcontError(500, 21, 0, "JSON - parsing error 'msanOnuTcontProfileEntry'"), {}},
        {kTcont + "=a%20b", R"({"msanOnuTcontProfileName":"b"})", tcontError(409, 43, 0, "Different profile name"), {}},
        {kTcont + "=a%20b", "", kDone, {"tdelete a b"}},
        {kTcont + "=nosuch", "", unknown, {"tdelete nosuch"}},
        // Whether a profile in use may go is the daemon's to say.
        {kTcont + "=gold", "", tcontError(400, 44, ONUQOS_TCONT_IN_USE, "Cannot delete profile"), {"tdelete gold"}},
        {kTcont + "=gold/msanOnuTcontProfileTcontId", "",
         tcontError(501, 12, 0, "HTTP method not supported 'msanOnuTcontProfileTcontId'"), {}},
        // In order, elements without a name passed over, up to the first refusal.
        {kTconts,
         R"([{"msanOnuTcontProfileName":"a/b"},{"other":1},{"msanOnuTcontProfileName":"nosuch"},)"
         R"({"msanOnuTcontProfileName":"bronze"}])",
         unknown, {"tdelete a/b", "tdelete nosuch"}},
        {kTconts, "[]", kDone, {}},
        {kTconts, "", tcontError(500, 16, 0, "HTTP: No data"), {}},
        {kTconts, "{}", tcontError(500, 20, 0, "JSON - creating error"), {}},
        {kTconts, "7", tcontError(500, 21, 0, "JSON - parsing error"), {}},
        {kTconts, "[", tcontError(500, 21, 0, "JSON - parsing error"), {}},
        // The body is checked whole before the first delete.
        {kTconts, R"([{"msanOnuTcontProfileName":"bronze"},5])", tcontError(500, 21, 0, "JSON - parsing error"), {}},
        {kTconts, R"([{"msanOnuTcontProfileName":"bronze"},{"msanOnuTcontProfileName":[]}])",
         error(500, 22, 0,
               "ONU TCONT profile: LOGGING - JSON parsing: invalid data type (String) in 'msanOnuTcontProfileName'; "),
         {}},
        {kTconts, R"({"msanOnuTcontProfileName":"bronze"})", kDone, {"tdelete bronze"}},
    };
    // Cleared so the log lines collected below come only from this test's deletes.
    stack->syslog.clear();
    // The rows run in order on one daemon, so a row's deletes stay in effect for the rows after
    // it.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // "a b", "a/b" and bronze were deleted by the rows; gold stays because the daemon refused it
    // as in use.
    EXPECT_EQ(tcontNames(), (std::vector<std::string>{"gold"}));
    // Every delete is logged at level 7, whatever the debug switch.
    const std::string line = "modules/velmaron-msan-mib/msanOnuTcontProfileTable/msanOnuTcontProfileEntry:_delete name=";
    // Waiting for the last delete's line makes sure all earlier lines are in before they are
    // collected.
    ASSERT_FALSE(stack->syslog.waitFor(line + "bronze").empty());
    const auto lines = stack->syslog.waitFor(line);
    std::vector<std::string> deleted;
    for (const auto& l : lines) {
        EXPECT_EQ(l.level, 7) << l.text;
        // Keeps the text from "name=" on; the trailing newline is stripped when present.
        std::string name = l.text.substr(l.text.find("name="));
        if (!name.empty() && name.back() == '\n') name.pop_back();
        deleted.push_back(name);
    }
    // Six deletes in call order: two from single keys, then gold, then the list body's a/b and
    // nosuch before its refusal, then the flat body's bronze.
    EXPECT_EQ(deleted, (std::vector<std::string>{"name=a b", "name=nosuch", "name=gold", "name=a/b", "name=nosuch",
                                                 "name=bronze"}));
}

// ---- the decisions that hold for every profile list -----------------------------------------

TEST_F(OnuQosProfiles, DebugVerbsAnswerWithTheirOwnNamesAndReadOnlyUsersCannotSwitchThem) {
    // Each table's path, the label used in URL and debug-state replies, the label used in switch
    // replies, and the setter whose log line records the change.
    const struct {
        std::string table;
        std::string entryName;
        std::string entry;
        std::string setter;
    } tables[] = {
        {kTconts, "msanOnuTcontProfileTable", "ONU TCONT profile", "msanOnuTcontProfileDebugSet"},
        {kFlows, "msanOnuFlowProfileTable", "ONU FLOW profile", "msanOnuFlowProfileDebugSet"},
    };
    for (const auto& t : tables) {
        // Sends the verb as a path segment with an empty body, as the admin unless a cookie is
        // given.
        auto verb = [&](const std::string& method, const std::string& name, const std::string& cookie = kAdmin) {
            return request(method, t.table + "/" + name, "", route().as(cookie));
        };
        // The answer to debugGet while the switch is off, for any method, from either user.
        const Reply disabled = error(500, 10, 0, t.entryName + ": Invalid HTTP request; Debug disabled");
        EXPECT_EQ(verb("GET", "debugGet"), disabled);
        EXPECT_EQ(verb("GET", "debugGet", kMonitor), disabled);
        // A monitor may ask for the state but gets 403 for switching either way.
        EXPECT_EQ(verb("GET", "debugEnable", kMonitor).status, 403);
        EXPECT_EQ(verb("DELETE", "debugDisable", kMonitor).status, 403);
        EXPECT_EQ(verb("GET", "debugGet"), disabled);
        stack->syslog.clear();
        // The switch answers with the same 500 form as the other verbs and reacts whatever the
        // method. Its only trace is the setter's log line checked next.
        EXPECT_EQ(verb("DELETE", "debugEnable"), error(500, 10, 0, t.entry + ": Invalid HTTP request; Debug enable"));
        const auto set = stack->syslog.waitFor(t.setter + ":");
        ASSERT_EQ(set.size(), 1u) << t.setter;
        EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
        // A PATCH to debugGet shows the state just as a GET does.
        EXPECT_EQ(verb("PATCH", "debugGet"), error(500, 10, 0, t.entryName + ": Invalid HTTP request; Debug enabled"));
        EXPECT_EQ(verb("POST", "debugDisable"), error(500, 10, 0, t.entry + ": Invalid HTTP request; Debug disable"));
        EXPECT_EQ(verb("GET", "debugGet"), disabled);
        // Verb names are matched with their case; "debugget" is an unknown path.
        EXPECT_EQ(verb("GET", "debugget"), error(400, 14, 0, t.entryName + ": URL has invalid file path; "));
    }
    // None of the debug requests reached the daemon.
    EXPECT_EQ(calls(), Calls{});

    // While the switch is on, the table's level traces its four slots, the key as decoded.
    EXPECT_EQ(request("GET", kTconts + "/debugEnable").status, 500);
    stack->syslog.clear();
    EXPECT_EQ(get(kTcont + "=a%20b/msanOnuTcontProfileUsage"), tconts({R"({"msanOnuTcontProfileUsage":2})"}));
    // The four path slots as the table's level sees them, with the key percent-decoded to "a b"
    // and an empty fourth slot.
    const auto level = stack->syslog.waitFor("elem1='msanOnuTcontProfileEntry', elem2='a b', "
                                             "elem3='msanOnuTcontProfileUsage', elem4='' ");
    ASSERT_EQ(level.size(), 1u);
    // The line starts with the program prefix and the table name, and is logged at level 3.
    EXPECT_EQ(level[0].text.rfind("HALDIX: msanOnuTcontProfileTable_:", 0), 0u) << level[0].text;
    EXPECT_EQ(level[0].level, 3);
    // The switch is turned off again before the test ends.
    EXPECT_EQ(request("GET", kTconts + "/debugDisable").status, 500);
}

TEST_F(OnuQosProfiles, APostWhoseExistenceReadIsNotAnsweredCreatesNothing) {
    // The tget is made but gets no answer, so the POST must stop before any tset.
    sim().failCall(ONUQOS_PROG, RPC_TCONTPROFILE_GET);
    EXPECT_EQ(request("POST", kTcont + "=p9", R"({"msanOnuTcontProfileTcontId":1})"),
              tcontError(500, 30, 0, "RPC call not successful"));
    // Only the failed read is recorded; no tset was attempted.
    EXPECT_EQ(calls(), Calls{"tget p9"});
    sim().clearFaults();
    // A daemon that is down: the read fails the same way, at once.
    sim().stopProgram(ONUQOS_PROG);
    // With the program stopped, a POST's existence read and a DELETE both fail with code 30.
    EXPECT_EQ(request("POST", kFlow + "=f9", ""), flowError(500, 30, 0, "RPC call not successful"));
    EXPECT_EQ(request("DELETE", kFlow + "=f1", ""), flowError(500, 30, 0, "RPC call not successful"));
    sim().startProgram(ONUQOS_PROG);
    // Neither the failed POSTs nor the DELETE changed any profile of either table.
    EXPECT_EQ(tcontNames(), (std::vector<std::string>{"a b", "a/b", "bronze", "gold"}));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"f1", "voice"}));
}

}  // namespace
