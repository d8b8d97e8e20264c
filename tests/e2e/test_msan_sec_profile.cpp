// The security profile tables of VELMARON-MSAN-MIB end to end, against the stand-in security
// profile daemon: what each request answers, which daemon calls it made with what, and what
// the daemon holds afterwards.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "progs/secprofile_state.h"
#include "restconf_client.h"
#include "secprofile.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::SecProfile;
using nodesim::SecProfileAcl;
using Values = std::array<int, 21>;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
// Every path below is built by appending to this module prefix. The table paths are then extended
// with an entry name, an "=key" part, a leaf or a query.
const std::string kProfiles = kMib + "msanSecurityProfileTable";
const std::string kProfile = kProfiles + "/msanSecurityProfileEntry";
// The ACL binding table and its entry. Its key reads name, direction, sequence, index and, for
// index 0, a MAC name, as the key-form POST cases spell it out.
const std::string kBindings = kMib + "msanSecurityAclProfileTable";
const std::string kBinding = kBindings + "/msanSecurityAclProfileEntry";
// Appended after "; " to expected refusals for a missing profile. Each of them carries the further
// number -3, as in the GET of "=nosuch" and the key-form POST to "nosuch".
const std::string kNotFound = "Security profile not found";

// The leaves in the order a reply shows them, each with the profile value it shows (-1: the
// filtering mode, -2: the usage).
const struct {
    // The member name as a reply shows it. The order of kLeaves is both the order profileJson
    // writes and the order the every-member POST body is built in.
    const char* name;
    // An index into the 21-slot Values array, or -1 for the filtering mode (read from slot 9), or
    // -2 for the usage (read from the applied flag). Slots 10 and 12 are shown by no leaf, so a
    // value stored there never reaches an expected reply.
    int value;
} kLeaves[] = {
    {"msanSecurityProfileProtectedPort", 1},          {"msanSecurityProfileMacSg", 0},
    {"msanSecurityProfileMacLimit", 3},               {"msanSecurityProfilePortSecurity", 2},
    {"msanSecurityProfileArpInspec", 11},             {"msanSecurityProfileIpSg", 4},
    {"msanSecurityProfileIpSgIpv6", 5},               {"msanSecurityProfileIpSgFilteringMode", -1},
    {"msanSecurityProfileIpSgBindingLimit", 6},       {"msanSecurityProfileIpSgBindingLimitDhcpv6", 7},
    {"msanSecurityProfileIpSgBindingLimitND", 8},     {"msanSecurityProfileStormControlBroadcast", 13},
    {"msanSecurityProfileStormControlMulticast", 14}, {"msanSecurityProfileStormControlUnicast", 15},
    {"msanSecurityProfileAppRateLimitDhcp", 16},      {"msanSecurityProfileAppRateLimitIgmp", 17},
    {"msanSecurityProfileAppRateLimitPppoe", 18},     {"msanSecurityProfileAppRateLimitStp", 19},
    {"msanSecurityProfileAppRateLimitMn", 20},        {"msanSecurityProfileUsage", -2},
};

// Builds one daemon profile with no bindings. applied defaults to false, which profileJson shows
// as usage 2, so only a profile seeded with true (staff) reads as in use.
SecProfile seeded(const std::string& name, const Values& values, bool applied = false) {
    SecProfile p;
    p.name = name;
    p.values = values;
    p.applied = applied;
    return p;
}

// Every value i + 100 * k, the filtering mode 0.
Values counting(int k) {
    // Value-initialised to zero so every slot is defined before the loop overwrites it.
    Values v{};
    // Slot i gets i + 100 * k. For example, counting(2) gives slot 3 the value 203, the MacLimit
    // the fields query expects for voice.
    for (int i = 0; i < 21; ++i) v[i] = i + 100 * k;
    // Slot 9 is set back to 0 so the filtering mode shows 2 for guest and voice, since profileJson
    // shows 1 only for exactly 1.
    v[9] = 0;
    return v;
}

// Produces the entry a GET is expected to show for one profile: the name first, then every kLeaves
// member in order, each as a JSON integer.
std::string profileJson(const std::string& name, const Values& v, bool applied) {
    std::string out = R"({"msanSecurityProfileName":")" + name + "\"";
    for (const auto& leaf : kLeaves) {
        // For guest with counting(0): MacLimit is slot 3 and shows 3; the filtering mode sees v[9]
        // == 0 and shows 2; the usage sees applied false and shows 2. This matches the literal in
        // the first test.
        const int shown = leaf.value == -1 ? (v[9] == 1 ? 1 : 2) : leaf.value == -2 ? (applied ? 1 : 2) : v[leaf.value];
        out += ",\"" + std::string(leaf.name) + "\":" + std::to_string(shown);
    }
    // Closes the object opened with the name member.
    return out + "}";
}

// Wraps profile entries in the table reply that e2e::mibTable builds, so expected replies differ
// only in their entries. An empty vector gives the reply for a table with nothing to show.
Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanSecurityProfileTable", "msanSecurityProfileEntry", entries);
}
// The same for the ACL binding table, whose entries come from binding() below.
Reply bindings(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanSecurityAclProfileTable", "msanSecurityAclProfileEntry", entries);
}
// Builds one binding entry with its members in the order the binding GET shows them. An IP binding
// passes an empty mac and a nonzero index; a MAC binding passes index 0 and a name.
std::string binding(const std::string& profile, int direction, int sequence, int index, const std::string& mac) {
    return R"({"msanSecurityProfileName":")" + profile + R"(","msanSecurityAclProfileAclDirection":)" +
           std::to_string(direction) + R"(,"msanSecurityAclProfileSequence":)" + std::to_string(sequence) +
           R"(,"msanSecurityAclProfileAclIndex":)" + std::to_string(index) + R"(,"msanSecurityAclProfileAclMacName":")" +
           mac + "\"}";
}
// Two refusal builders, one per table. Each is called with an HTTP status, a numeric code, a
// further number and a message, and yields the reply expected under that table's prefix.
const e2e::Refusal profileError{"Security profile"};
const e2e::Refusal aclError{"Security ACL"};

// The daemon of every test: "guest" (values counting from 0, two bindings), "staff" (applied
// on an interface, filtering mode 1, no bindings), "voice" (values counting from 200, one
// binding).
class SecProfileTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Each test starts from the same daemon. The lock is held only while the state is reset and
    // seeded, and is released before reply overrides are cleared and the login request goes out.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            // All zero except slot 9, so staff shows filtering mode 1 and every other leaf 0.
            Values staff{};
            staff[9] = 1;
            auto& d = daemon();
            d.profiles = std::vector<SecProfile>{seeded("guest", counting(0)), seeded("staff", staff, true),
                                                 seeded("voice", counting(2))};
            // guest gets an IP binding "12" and a MAC binding "macs". staff keeps none, which the
            // binding tests rely on for its empty list and one-step walk.
            d.profiles.find({"guest"})->acls = std::vector<SecProfileAcl>{{"12", 1, 1, 1}, {"macs", 0, 0, 1}};
            // voice's one binding {"7", 0, 1, 1} is printed by held() as 7/1/0/1, so the second
            // initializer is the direction and the third the kind. A held direction of 0 is shown
            // as 2, as v1 in the binding tests has it.
            d.profiles.find({"voice"})->acls = std::vector<SecProfileAcl>{{"7", 0, 1, 1}};
        }
        sim().clearFaults();
        // Done after seeding, so the login runs against the seeded daemon.
        // KeyFormPostThroughOneLeafBindsAsTheKey calls SetUp again mid-test to get back to this
        // state.
        logIn(kProfile + "=voice");
    }
    // Clears any reply override a test installed with onReply, so a refused setter or usage query
    // does not carry into the next test.
    void TearDown() override { sim().clearFaults(); }

    // Direct access to the daemon's state. Every helper below that reads it does so under
    // sim().lock(), and so do the tests that change it.
    static nodesim::SecProfiles& daemon() { return sim().state<nodesim::SecProfiles>(); }

    // The security profile daemon's calls, in order, with their arguments.
    static Calls calls() {
        // Procedure numbers of the setters that take a profile name and one value, with the verbs
        // the expectations use for them. A number not listed keeps the "procedure N" form.
        static const std::pair<unsigned long, const char*> kSetters[] = {
            {RPC_SET_SEC_PROFILE_MACSG, "macsg"},
            {RPC_SET_SEC_PROFILE_PROTECTEDPORT, "protectedport"},
            {RPC_SET_SEC_PROFILE_PORTSECURITY, "portsecurity"},
            {RPC_SET_SEC_PROFILE_PORTSECURITYMAX, "portsecuritymax"},
            {RPC_SET_SEC_PROFILE_IPSG, "ipsg"},
            {RPC_SET_SEC_PROFILE_IPSG_IPV6, "ipsg_ipv6"},
            {RPC_SET_SEC_PROFILE_IPSGMAXBINDING, "ipsgmaxbinding"},
            {RPC_SET_SEC_PROFILE_IPSGMAXBINDING_IPV6, "ipsgmaxbinding_ipv6"},
            {RPC_SET_SEC_PROFILE_IPSGMAXBINDING_ND, "ipsgmaxbinding_nd"},
            {RPC_SET_SEC_PROFILE_IPSGFILTERMODE, "ipsgfiltermode"},
            {RPC_SET_SEC_PROFILE_DYNAMICARPINSP, "dynamicarpinsp"},
        };
        Calls out;
        // Reads the recorded calls to the security profile program in the order they were made,
        // since the last reset or clearCalls.
        for (const auto& c : sim().calls(SECPROFILE_PROG)) {
            const auto n = c.procedure;
            // Decodes the call argument as one XDR string. It is invoked only in the branches
            // whose procedure takes a bare profile name.
            auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
            // The "next" form quotes the name, so the walk's first call, with an empty name, reads
            // "next ''".
            if (n == RPC_CREATE_SEC_PROFILE) out.push_back("create " + name());
            else if (n == RPC_DELETE_SEC_PROFILE) out.push_back("delete " + name());
            else if (n == RPC_GET_SEC_PROFILE) out.push_back("get " + name());
            else if (n == RPC_GET_NEXT_SEC_PROFILE) out.push_back("next '" + name() + "'");
            else if (n == RPC_SEC_PROFILE_IS_APPLIED_ON_INTF) out.push_back("applied " + name());
            else if (n == RPC_REMOVE_SEC_PROFILE_ACL_ALL) out.push_back("unbind all " + name());
            else if (n == RPC_SET_SEC_PROFILE_STORM_CONTROL || n == RPC_SET_SEC_PROFILE_ARL) {
                // Storm control and application rate limit share one argument layout: the profile,
                // a selector and a value. So "storm lab3 2 300" is the unicast storm control (slot
                // 15) and "arl lab3 4 9" the Mn rate limit (slot 20).
                auto a = c.decode<rpc_set_sec_profile_arl_1_argument>((xdrproc_t)xdr_rpc_set_sec_profile_arl_1_argument);
                out.push_back(std::string(n == RPC_SET_SEC_PROFILE_ARL ? "arl " : "storm ") + a->arg1 + " " +
                              std::to_string(a->arg2) + " " + std::to_string(a->arg3));
            } else if (n == RPC_SET_SEC_PROFILE_ACL) {
                // Shown as profile, quoted MAC name, index, kind, direction and sequence. For
                // example, the key "staff,2,1,9" becomes "bind staff '' 9 1 0 1", with the URL's
                // direction 2 sent as 0.
                auto a = c.decode<rpc_set_sec_profile_acl_1_argument>((xdrproc_t)xdr_rpc_set_sec_profile_acl_1_argument);
                out.push_back("bind " + std::string(a->arg1) + " '" + a->arg2 + "' " + std::to_string(a->arg3) + " " +
                              std::to_string(a->arg4) + " " + std::to_string(a->arg5) + " " + std::to_string(a->arg6));
            } else if (n == RPC_REMOVE_SEC_PROFILE_ACL) {
                // The same fields as a bind but without the sequence, so "unbind guest '' 12 1 1"
                // names an IP binding in direction 1.
                auto a = c.decode<rpc_remove_sec_profile_acl_1_argument>(
                    (xdrproc_t)xdr_rpc_remove_sec_profile_acl_1_argument);
                out.push_back("unbind " + std::string(a->arg1) + " '" + a->arg2 + "' " + std::to_string(a->arg3) + " " +
                              std::to_string(a->arg4) + " " + std::to_string(a->arg5));
            } else if (n == RPC_GET_NEXT_SEC_PROFILE_ACL) {
                // One step of a profile's binding walk: the profile, the name of the binding read
                // last (empty to start) and a number. guest's walk reads '' 0, then '12' 1, then
                // 'macs' 0.
                auto a = c.decode<rpc_get_next_sec_profile_acl_1_argument>(
                    (xdrproc_t)xdr_rpc_get_next_sec_profile_acl_1_argument);
                out.push_back("acls " + std::string(a->arg1) + " '" + a->arg2 + "' " + std::to_string(a->arg3));
            } else {
                // Any procedure not handled above gets its number as the verb unless kSetters
                // names it.
                std::string verb = "procedure " + std::to_string(n);
                for (const auto& s : kSetters)
                    if (s.first == n) verb = s.second;
                // Every remaining call is decoded with the macsg argument layout, a name and one
                // value, whatever its procedure.
                auto a = c.decode<rpc_set_sec_profile_macsg_1_argument>((xdrproc_t)xdr_rpc_set_sec_profile_macsg_1_argument);
                out.push_back(verb + " " + a->arg1 + " " + std::to_string(a->arg2));
            }
        }
        return out;
    }

    // Copies a profile's stored values under the lock. A profile the daemon does not hold reads as
    // all zeros, the same as a new profile no setter has touched.
    static Values values(const std::string& name) {
        auto lock = sim().lock();
        const SecProfile* p = daemon().profiles.find({name});
        return p != nullptr ? p->values : Values{};
    }
    // Summarises the daemon as one line per profile: "name:" followed by "
    // acl/kind/direction/sequence" for each binding. Profiles come in the order the container
    // iterates, which the expectations show sorted by name ("lab", "lab five", "lab2").
    static std::vector<std::string> held() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const SecProfile& p : daemon().profiles) {
            std::string line = p.name + ":";
            for (const auto& a : p.acls)
                line += " " + a.acl + "/" + std::to_string(a.kind) + "/" + std::to_string(a.direction) + "/" +
                        std::to_string(a.sequence);
            out.push_back(line);
        }
        return out;
    }
};

// The two calls a PATCH to guest makes before its body is looked at: the profile read and the
// usage query.
const Calls kReadGuest{"get guest", "applied guest"};

// ---- profiles -------------------------------------------------------------------------------

TEST_F(SecProfileTest, ProfilesAreWalkedInNameOrderWithEveryLeafMapped) {
    // The full guest entry written out by hand. The ASSERT below ties it to profileJson, so the
    // other expected entries can be generated.
    const std::string guest =
        R"({"msanSecurityProfileName":"guest","msanSecurityProfileProtectedPort":1,"msanSecurityProfileMacSg":0,)"
        R"("msanSecurityProfileMacLimit":3,"msanSecurityProfilePortSecurity":2,"msanSecurityProfileArpInspec":11,)"
        R"("msanSecurityProfileIpSg":4,"msanSecurityProfileIpSgIpv6":5,"msanSecurityProfileIpSgFilteringMode":2,)"
        R"("msanSecurityProfileIpSgBindingLimit":6,"msanSecurityProfileIpSgBindingLimitDhcpv6":7,)"
        R"("msanSecurityProfileIpSgBindingLimitND":8,"msanSecurityProfileStormControlBroadcast":13,)"
        R"("msanSecurityProfileStormControlMulticast":14,"msanSecurityProfileStormControlUnicast":15,)"
        R"("msanSecurityProfileAppRateLimitDhcp":16,"msanSecurityProfileAppRateLimitIgmp":17,)"
        R"("msanSecurityProfileAppRateLimitPppoe":18,"msanSecurityProfileAppRateLimitStp":19,)"
        R"("msanSecurityProfileAppRateLimitMn":20,"msanSecurityProfileUsage":2})";
    // An ASSERT rather than an EXPECT: if the generator disagreed with the literal, every later
    // comparison would check against wrong entries.
    ASSERT_EQ(guest, profileJson("guest", counting(0), false));
    Values staffValues{};
    staffValues[9] = 1;
    const std::string staff = profileJson("staff", staffValues, true);
    const std::string voice = profileJson("voice", counting(2), false);
    // Three entries in name order: guest, staff, voice.
    const Reply all = profiles({guest, staff, voice});
    EXPECT_EQ(get(kProfiles), all);
    // The table is read by walking. Each "next" carries the last name returned (empty to start),
    // each profile found gets a read and a usage query, and the "next" after voice finds no more.
    EXPECT_EQ(calls(), (Calls{"next ''", "get guest", "applied guest", "next 'guest'", "get staff", "applied staff",
                              "next 'staff'", "get voice", "applied voice", "next 'voice'"}));
    // The entry path without a key, and a bare "fields" query, answer the same as the table path.
    EXPECT_EQ(get(kProfile), all);
    EXPECT_EQ(get(kProfile + "?fields"), all);

    // Each case appends a key, a leaf or a query to the entry path. An unknown leaf yields an
    // empty object and a missing key with fields yields an empty list, but a depth query, or a
    // missing key without a query, is refused.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        {"=staff", profiles({staff})},
        {"=staff/msanSecurityProfileUsage", profiles({R"({"msanSecurityProfileUsage":1})"})},
        {"=staff/colour", profiles({"{}"})},
        {"?fields=msanSecurityProfileName;msanSecurityProfileMacLimit",
         profiles({R"({"msanSecurityProfileName":"guest","msanSecurityProfileMacLimit":3})",
                   R"({"msanSecurityProfileName":"staff","msanSecurityProfileMacLimit":0})",
                   R"({"msanSecurityProfileName":"voice","msanSecurityProfileMacLimit":203})"})},
        {"=voice?fields=msanSecurityProfileIpSgFilteringMode", profiles({R"({"msanSecurityProfileIpSgFilteringMode":2})"})},
        {"=nosuch?fields", profiles({})},
        {"?depth=1", profileError(500, 13, 0, "Invalid HTTP URL query filter; ")},
        {"=nosuch", profileError(400, 47, -3, "Error getting value 'Get data'; " + kNotFound)},
    };
    // Calls accumulate across these cases and are not checked; only the replies are.
    for (const auto& c : cases) EXPECT_EQ(get(kProfile + c.rest), c.reply) << c.rest;

    // A refused usage query is a failed read, not "not applied".
    sim().onReply<rpcSecProfAppliedResult>(SECPROFILE_PROG, RPC_SEC_PROFILE_IS_APPLIED_ON_INTF,
                                           [](rpcSecProfAppliedResult& r) {
                                               // The usage query itself answers SECPROFILE_ERROR,
                                               // and its message buffer is filled with 'q' to its
                                               // full size. The refusal shows 65 of them.
                                               r.result.code = SECPROFILE_ERROR;
                                               std::memset(r.result.message, 'q', sizeof r.result.message);
                                           });
    // The further number passed on here is -2, not the -3 of a missing profile, so the failed
    // usage query is not reported as "not applied".
    EXPECT_EQ(get(kProfile + "=guest"),
              profileError(400, 47, -2, "Error getting value 'Get data'; " + std::string(65, 'q')));
    // The table walk also fails once a profile's usage query does.
    EXPECT_EQ(get(kProfiles).status, 400);
    sim().clearFaults();

    // No profile: an empty list, whatever the query.
    {
        auto lock = sim().lock();
        // With no profiles held, the first "next" finds nothing.
        daemon().profiles.clear();
    }
    EXPECT_EQ(get(kProfiles), profiles({}));
    // Unlike the seeded case, a depth query on an empty table is answered with the empty list, not
    // refused.
    EXPECT_EQ(get(kProfile + "?depth=1"), profiles({}));
    // A daemon that is down.
    sim().stopProgram(SECPROFILE_PROG);
    EXPECT_EQ(get(kProfiles), profileError(500, 30, 0, "RPC call not successful 'Get next'; "));
    EXPECT_EQ(get(kProfile + "=guest"), profileError(500, 30, 0, "RPC call not successful 'Get data'; "));
    // Once restarted the program answers again, and the table it walks is empty.
    sim().startProgram(SECPROFILE_PROG);
    EXPECT_EQ(get(kProfiles), profiles({}));
}

TEST_F(SecProfileTest, PostCreatesTheProfileThenSendsTheBodysMembersInSetterOrder) {
    // Each case: the path posted to, the body, the expected reply and the exact calls made. A case
    // refused before creation has no calls at all.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=lab", "", kDone, {"create lab"}},
        {kProfile + "=lab2", "{}", kDone, {"create lab2"}},
        // Only the members given, in the setter order: ARP inspection after the binding limits.
        {kProfile + "=lab3",
         R"({"msanSecurityProfileAppRateLimitMn":9,"msanSecurityProfileArpInspec":1,)"
         R"("msanSecurityProfileIpSgBindingLimitND":4,"msanSecurityProfileMacSg":2,"msanSecurityProfileUsage":1,)"
         R"("msanSecurityProfileStormControlUnicast":300,"msanSecurityProfileName":"lab3","other":[1]})",
         kDone,
         {"create lab3", "macsg lab3 2", "ipsgmaxbinding_nd lab3 4", "dynamicarpinsp lab3 1", "storm lab3 2 300",
          "arl lab3 4 9"}},
        // A filtering mode of 1 is sent as 1, any other value as 0.
        {kProfile + "=lab4", R"({"msanSecurityProfileIpSgFilteringMode":2})", kDone,
         {"create lab4", "ipsgfiltermode lab4 0"}},
        {kProfile + "=lab%20five", R"({"msanSecurityProfileIpSgFilteringMode":1})", kDone,
         {"create lab five", "ipsgfiltermode lab five 1"}},
        {kProfile + "=guest", "", profileError(409, 42, -4, "Cannot create profile; Security profile already exists"),
         {"create guest"}},
        {kProfile + "=lab6", R"({"msanSecurityProfileName":"other"})", profileError(409, 43, 0, "Different profile name; "), {}},
        {kProfiles, R"({"msanSecurityProfileName":"lab7"})", profileError(404, 41, 0, "Missing profile name; "), {}},
        {kProfile + "=" + std::string(33, 'n'), "",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanSecurityProfileName'; "), {}},
        {kProfile + "=lab8!", "", error(500, 17, 0, "msanSecurityProfileTable: Invalid HTTP URL parameter; "), {}},
        {kProfile + "=lab9", "{", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        {kProfile + "=lab9", "[]", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        {kProfile + "=lab9", R"({"msanSecurityProfileName":9})",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanSecurityProfileName'; "), {}},
        {kProfile + "=lab9", R"({"msanSecurityProfileMacLimit":"9"})",
         profileError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanSecurityProfileMacLimit'; "), {}},
        {kProfile + "=lab9", R"({"msanSecurityProfileMacLimit":4294967296})",
         profileError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'msanSecurityProfileMacLimit'; "), {}},
    };
    // clearCalls before each request so calls() holds only that case's calls. The daemon's
    // profiles are not reset, so every profile created here is still held at the end.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // lab3's stored values: MacSg slot 0 = 2, ND binding limit slot 8 = 4, ARP inspection slot 11
    // = 1, unicast storm slot 15 = 300, Mn rate limit slot 20 = 9. The usage, the name and "other"
    // in its body set nothing.
    Values lab3{};
    lab3[0] = 2;
    lab3[8] = 4;
    lab3[11] = 1;
    lab3[15] = 300;
    lab3[20] = 9;
    EXPECT_EQ(values("lab3"), lab3);
    // The created profiles have no bindings. None of the refused names (other, lab7, the 33-letter
    // one, lab8!, lab9) is held, and guest keeps its bindings after its refused re-creation.
    EXPECT_EQ(held(), (std::vector<std::string>{"guest: 12/1/1/1 macs/0/0/1", "lab:", "lab five:", "lab2:", "lab3:",
                                                "lab4:", "staff:", "voice: 7/1/0/1"}));
}

TEST_F(SecProfileTest, EveryMemberAtOnceStopsAtTheFirstRefusedSetter) {
    // The body holds every leaf but the last (usage), in kLeaves order, leaf i with the value 1000
    // + i: ProtectedPort 1000, MacSg 1001, MacLimit 1002, and so on to the Mn rate limit at 1018.
    std::string body = "{";
    for (size_t i = 0; i < std::size(kLeaves) - 1; ++i)
        body += std::string(i ? "," : "") + "\"" + kLeaves[i].name + "\":" + std::to_string(1000 + i);
    body += "}";
    // The calls expected for that body, in setter order. ARP inspection (1004) comes after the
    // three binding limits, the filtering mode 1007 is sent as 0 since it is not 1, and the storm
    // and rate limit selectors run 0 to 2 and 0 to 4.
    auto all = [](const std::string& n) {
        return Calls{"create " + n, "protectedport " + n + " 1000", "macsg " + n + " 1001",
                     "portsecuritymax " + n + " 1002", "portsecurity " + n + " 1003", "ipsg " + n + " 1005",
                     "ipsg_ipv6 " + n + " 1006", "ipsgfiltermode " + n + " 0", "ipsgmaxbinding " + n + " 1008",
                     "ipsgmaxbinding_ipv6 " + n + " 1009", "ipsgmaxbinding_nd " + n + " 1010",
                     "dynamicarpinsp " + n + " 1004", "storm " + n + " 0 1011", "storm " + n + " 1 1012",
                     "storm " + n + " 2 1013", "arl " + n + " 0 1014", "arl " + n + " 1 1015", "arl " + n + " 2 1016",
                     "arl " + n + " 3 1017", "arl " + n + " 4 1018"};
    };
    // With no override, every member is sent and the POST succeeds.
    EXPECT_EQ(request("POST", kProfile + "=lab", body), kDone);
    EXPECT_EQ(calls(), all("lab"));

    // The third setter refused: the first two stay, nothing after it is sent.
    sim().onReply<rpcSecProfResult>(SECPROFILE_PROG, RPC_SET_SEC_PROFILE_PORTSECURITYMAX, [](rpcSecProfResult& r) {
        r.code = SECPROFILE_INVALID;
        std::memset(r.message, 'm', sizeof r.message);
    });
    sim().clearCalls();
    // The refusal carries the further number -7 and 65 of the 'm's.
    EXPECT_EQ(request("POST", kProfile + "=lab2", body),
              profileError(400, 46, -7, "Error setting value; " + std::string(65, 'm')));
    const Calls sent = all("lab2");
    // Four calls: create, protectedport, macsg and the refused portsecuritymax; nothing after
    // them.
    EXPECT_EQ(calls(), Calls(sent.begin(), sent.begin() + 4));
    // The stand-in stored the refused value before its answer was changed; nothing after it.
    Values lab2{};
    // ProtectedPort slot 1 holds 1000, MacSg slot 0 holds 1001 and MacLimit slot 3 holds 1002.
    // Every other slot is still 0.
    lab2[1] = 1000;
    lab2[0] = 1001;
    lab2[3] = 1002;
    EXPECT_EQ(values("lab2"), lab2);
}

TEST_F(SecProfileTest, PatchSendsOnlyTheBodysMembersAndRefusesAProfileInUse) {
    // PATCH with a key first reads the profile. Only a profile found is then asked for its usage,
    // and only one not in use has its body read.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=guest", R"({"msanSecurityProfileStormControlMulticast":100})", kDone,
         {"get guest", "applied guest", "storm guest 1 100"}},
        {kProfile + "=guest", R"({"msanSecurityProfileAppRateLimitPppoe":7,"msanSecurityProfileName":"guest"})", kDone,
         {"get guest", "applied guest", "arl guest 2 7"}},
        {kProfile + "=guest", "", kDone, kReadGuest},
        // Applied on an interface: refused before the body is looked at.
        {kProfile + "=staff", R"({"msanSecurityProfileMacSg":1})",
         profileError(409, 54, 0, "Profile is attached to Service Profile. 'Get data'; "), {"get staff", "applied staff"}},
        {kProfile + "=staff", "{not json", profileError(409, 54, 0, "Profile is attached to Service Profile. 'Get data'; "),
         {"get staff", "applied staff"}},
        {kProfile + "=guest", "{not json", profileError(500, 21, 0, "JSON - parsing error 'Get data'; "), kReadGuest},
        {kProfile + "=guest", R"({"msanSecurityProfileName":"voice","msanSecurityProfileMacSg":1})",
         profileError(409, 43, 0, "Different profile name; "), kReadGuest},
        {kProfile + "=nosuch", R"({"msanSecurityProfileMacSg":1})",
         profileError(400, 47, -3, "Error getting value 'Get data'; " + kNotFound), {"get nosuch"}},
        {kProfiles, R"({"msanSecurityProfileMacSg":1})", profileError(404, 41, 0, "Missing profile name; "), {}},
    };
    // Calls are cleared per case but the profiles are not, so guest's two changes add up for the
    // check below.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // guest after both PATCHes: multicast storm slot 14 set to 100, PPPoE rate limit slot 18 set
    // to 7, every other slot as seeded.
    Values guest = counting(0);
    guest[14] = 100;
    guest[18] = 7;
    EXPECT_EQ(values("guest"), guest);
}

TEST_F(SecProfileTest, DeleteTakesTheKeyOrTheProfilesTheBodyNames) {
    // Delete by key makes one delete call. Delete on the table path takes the names from the body,
    // either one object or an array of objects.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=voice", "", kDone, {"delete voice"}},
        {kProfile + "=nosuch", "", profileError(400, 44, -3, "Cannot delete profile; " + kNotFound), {"delete nosuch"}},
        // Elements without a name are passed over; the first refusal ends the deletes.
        {kProfiles,
         R"([{"msanSecurityProfileName":"guest"},{},{"msanSecurityProfileName":"nosuch"},{"msanSecurityProfileName":"staff"}])",
         profileError(400, 44, -3, "Cannot delete profile; " + kNotFound), {"delete guest", "delete nosuch"}},
        {kProfiles, "[]", kDone, {}},
        {kProfiles, "", profileError(500, 16, 0, "HTTP: No data; "), {}},
        {kProfiles, "{}", profileError(500, 20, 0, "JSON - creating error; "), {}},
        {kProfiles, "7", profileError(500, 21, 0, "JSON - parsing error; "), {}},
        // Every element is checked before the first delete.
        {kProfiles, R"([{"msanSecurityProfileName":"staff"},5])",
         profileError(500, 21, 0, "JSON - parsing error 'msanSecurityProfileEntry'; "), {}},
        {kProfiles, R"([{"msanSecurityProfileName":"staff"},{"msanSecurityProfileName":["x"]}])",
         profileError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanSecurityProfileName'; "), {}},
        {kProfiles, R"({"msanSecurityProfileName":")" + std::string(33, 's') + "\"}",
         profileError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanSecurityProfileName'; "), {}},
        {kProfile + "=staff/msanSecurityProfileMacSg", "",
         profileError(501, 12, 0, "HTTP method not supported 'msanSecurityProfileMacSg'; "), {}},
        {kProfiles, R"({"msanSecurityProfileName":"staff"})", kDone, {"delete staff"}},
    };
    // The cases run in order against one daemon: voice is deleted first, guest by the array case,
    // staff by the last case.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // All three seeded profiles are gone, so the summary is empty.
    EXPECT_EQ(held(), std::vector<std::string>{});
}

TEST_F(SecProfileTest, NeitherTableServesTheDebugVerbs) {
    // The debug verbs are refused as unknown file paths under each table's name, with code 14,
    // through error rather than a table's refusal builder.
    for (const char* verb : {"debugEnable", "debugDisable", "debugGet"}) {
        EXPECT_EQ(get(kProfiles + "/" + verb), error(400, 14, 0, "msanSecurityProfileTable: URL has invalid file path; "));
        EXPECT_EQ(get(kBindings + "/" + verb),
                  error(400, 14, 0, "msanSecurityAclProfileTable: URL has invalid file path; "));
    }
    // A PUT on a profile and a PATCH on a binding are refused as unsupported methods, each under
    // its own table's prefix.
    EXPECT_EQ(request("PUT", kProfile + "=guest"), profileError(501, 12, 0, "HTTP method not supported; "));
    EXPECT_EQ(request("PATCH", kBinding + "=guest", "{}"), aclError(501, 12, 0, "HTTP method not supported; "));
    // None of these requests reached the daemon.
    EXPECT_EQ(calls(), Calls{});
}

// ---- bindings ------------------------------------------------------------------------------

TEST_F(SecProfileTest, BindingsAreListedProfileByProfile) {
    // g1 is guest's IP binding 12 in direction 1. g2 is its MAC binding "macs", held with
    // direction 0 and shown as 2. v1 is voice's IP binding 7, likewise shown with direction 2.
    const std::string g1 = binding("guest", 1, 1, 12, ""), g2 = binding("guest", 2, 1, 0, "macs"),
                      v1 = binding("voice", 2, 1, 7, "");
    // guest's binding walk: a start with an empty name, then one step after each binding, the last
    // finding no more.
    const Calls guestWalk{"acls guest '' 0", "acls guest '12' 1", "acls guest 'macs' 0"};
    // The table walk interleaves the profile walk with each profile's binding walk. staff's
    // binding walk ends at its first step since it holds no bindings.
    const Calls allWalk{"next ''",          "acls guest '' 0", "acls guest '12' 1", "acls guest 'macs' 0",
                        "next 'guest'",     "acls staff '' 0", "next 'staff'",      "acls voice '' 0",
                        "acls voice '7' 0", "next 'voice'"};
    // Each case: the path read, the reply and the calls. A keyed read walks only that profile,
    // while a keyed read with a query walks every profile and keeps the key's entries.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kBindings, bindings({g1, g2, v1}), allWalk},
        {kBinding + "=guest", bindings({g1, g2}), guestWalk},
        // The other key parts do not narrow the list; the path names no leaf.
        {kBinding + "=guest,1,1,5", bindings({g1, g2}), guestWalk},
        {kBinding + "=guest/msanSecurityAclProfileSequence", bindings({g1, g2}), guestWalk},
        {kBinding + "=staff", bindings({}), {"acls staff '' 0"}},
        {kBinding + "=nosuch", bindings({}), {"acls nosuch '' 0"}},
        // A query reads every profile and keeps the key's.
        {kBinding + "=voice?fields=msanSecurityAclProfileAclIndex;msanSecurityAclProfileAclDirection",
         bindings({R"({"msanSecurityAclProfileAclIndex":7,"msanSecurityAclProfileAclDirection":2})"}), allWalk},
        {kBinding + "=staff?depth=1", bindings({}), allWalk},
        {kBinding + "?depth=1", aclError(500, 13, 0, "Invalid HTTP URL query filter; "), allWalk},
        {kBinding + "=guest,1,1,5x", error(500, 17, 0, "msanSecurityAclProfileTable: Invalid HTTP URL parameter; "), {}},
        {kBindings + "/msanSecurityProfileEntry",
         error(400, 14, 0, "msanSecurityAclProfileTable: URL has invalid file path; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A walk the daemon ends with -6 ends as with -1; another status is a failed read.
    {
        // With the binding walk's end reported as SECPROFILE_NO_ACL instead of
        // SECPROFILE_END_OF_LIST, the list is the same.
        auto lock = sim().lock();
        daemon().aclEndStatus = SECPROFILE_NO_ACL;
    }
    EXPECT_EQ(get(kBindings), bindings({g1, g2, v1}));
    {
        auto lock = sim().lock();
        // Any other end status makes the read fail.
        daemon().aclEndStatus = SECPROFILE_ERROR;
    }
    // A keyed read names no RPC in its message; the table read adds 'Get next'.
    EXPECT_EQ(get(kBinding + "=voice"), aclError(400, 182, -2, "Error: Getting value.; Security profile error"));
    EXPECT_EQ(get(kBindings), aclError(400, 182, -2, "Error: Getting value. 'Get next'; Security profile error"));
    // An IP ACL number the reply cannot show.
    {
        auto lock = sim().lock();
        // Restores the normal end of walk, then gives staff one IP binding whose name does not fit
        // the index member.
        daemon().aclEndStatus = SECPROFILE_END_OF_LIST;
        daemon().profiles.find({"staff"})->acls = std::vector<SecProfileAcl>{{"99999999999", 1, 1, 1}};
    }
    // Writing the index fails, so the whole read is refused. A fields query that leaves the index
    // out still answers.
    EXPECT_EQ(get(kBinding + "=staff"), aclError(500, 20, 0, "JSON - creating error 'msanSecurityAclProfileAclIndex'; "));
    EXPECT_EQ(get(kBinding + "=staff?fields=msanSecurityAclProfileSequence"),
              bindings({R"({"msanSecurityAclProfileSequence":1})"}));
}

TEST_F(SecProfileTest, KeyFormPostBindsTheKeysAcl) {
    // The refusal for a key part that cannot be read, under the table's own prefix and not through
    // aclError.
    const std::string cut = "msanSecurityAclProfileTable: Invalid HTTP URL parameter; ";
    // Each case: the key after "=", the body, the reply and the calls. A bind first reads the
    // profile, so a missing profile stops after "get".
    const struct {
        std::string key;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"staff,1,1,5", "", kDone, {"get staff", "bind staff '' 5 1 1 1"}},
        {"staff,2,1,0,macs", "", kDone, {"get staff", "bind staff 'macs' 0 0 0 1"}},
        // A body may repeat the key's binding, not name another.
        {"staff,2,1,9", binding("staff", 2, 1, 9, ""), kDone, {"get staff", "bind staff '' 9 1 0 1"}},
        {"staff,2,1,9", R"({"msanSecurityAclProfileAclIndex":8})",
         aclError(409, 43, 0, "Different profile name 'msanSecurityAclProfileAclIndex'; "), {}},
        {"staff,2,1,9", R"({"msanSecurityProfileName":"guest"})",
         aclError(409, 43, 0, "Different profile name 'msanSecurityProfileName'; "), {}},
        {"staff,1,1,5", R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"staff",)"
                        R"("msanSecurityAclProfileAclDirection":-1,"msanSecurityAclProfileSequence":1,)"
                        R"("msanSecurityAclProfileAclIndex":5}]})",
         aclError(500, 21, 0, "JSON - parsing error 'msanSecurityAclProfileAclDirection'; "), {}},
        {"staff,1,1,5", R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"staff",)"
                        R"("msanSecurityAclProfileAclDirection":2,"msanSecurityAclProfileSequence":1,)"
                        R"("msanSecurityAclProfileAclIndex":5}]})",
         aclError(409, 43, 0, "Different profile name 'msanSecurityAclProfileAclDirection'; "), {}},
        {"staff,2,1,9", "{", aclError(500, 21, 0, "JSON - parsing error; "), {}},
        {"guest,1,1,12", "", aclError(409, 186, -4, "Cannot create.; ACL already in the security profile"),
         {"get guest", "bind guest '' 12 1 1 1"}},
        {"nosuch,1,1,5", "", aclError(404, 40, -3, "No such profile name 'Security Profile name'; " + kNotFound),
         {"get nosuch"}},
        // The profile part is percent-decoded.
        {"no%20such,1,1,5", "", aclError(404, 40, -3, "No such profile name 'Security Profile name'; " + kNotFound),
         {"get no such"}},
        {"staff,1,2,5", "", aclError(400, 181, 0, "Error: Setting value. 'sequence must be 1'; "), {}},
        {"staff,1,1", "", aclError(409, 190, 0, "Missing filter value in URL 'ACL IP name'; "), {}},
        {"staff,1", "", aclError(409, 190, 0, "Missing filter value in URL 'sequence'; "), {}},
        {"staff,1,1,0", "", aclError(409, 190, 0, "Missing filter value in URL 'ACL MAC name'; "), {}},
        // A part that does not fit its place slides into the next.
        {"staff,3,1,5", "", aclError(409, 190, 0, "Missing filter value in URL 'direction (us/ds)'; "), {}},
        {"staff,1,1,5x", "", error(500, 17, 0, cut), {}},
        {"staff,1,99999999999,5", "", error(500, 17, 0, cut), {}},
        {"staff,1,1,5!", "", error(500, 17, 0, cut), {}},
        {"staff,1,1,0,macs;x", "", error(500, 17, 0, cut), {}},
        {std::string(33, 'p') + ",1,1,5", "",
         aclError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanSecurityProfileName'; "), {}},
        {"staff,1,1,0," + std::string(33, 'm'), "",
         aclError(500, 27, 0, "LOGGING - JSON parsing: string too long 'msanSecurityAclProfileAclMacName'; "), {}},
    };
    // Calls are cleared per case but the daemon's bindings are not. So guest,1,1,12 collides with
    // the seeded binding, and staff gathers three bindings.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", kBinding + "=" + c.key, c.body), c.reply) << c.key << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.key << " " << c.body;
    }
    // staff now holds IP 5 in direction 1, IP 9 held with direction 0 (the URL's 2), and MAC
    // "macs" held with direction 0. The refused cases added nothing.
    EXPECT_EQ(held(), (std::vector<std::string>{"guest: 12/1/1/1 macs/0/0/1", "staff: 5/1/1/1 9/1/0/1 macs/0/0/1",
                                                "voice: 7/1/0/1"}));
}

// A key-form POST may name one member the binding's GET shows after its key, with or without
// a trailing "/": it binds as the key does. Any other name binds nothing.
TEST_F(SecProfileTest, KeyFormPostThroughOneLeafBindsAsTheKey) {
    // This key binds IP ACL 5 to staff in direction 1, sequence 1.
    const std::string key = kBinding + "=staff,1,1,5";
    ASSERT_EQ(request("POST", key, ""), kDone);
    // The calls and daemon summary of that bind are the reference each leaf form is compared with.
    const Calls made = calls();
    const std::vector<std::string> after = held();
    ASSERT_EQ(made, (Calls{"get staff", "bind staff '' 5 1 1 1"}));
    for (const char* leaf : {"msanSecurityProfileName", "msanSecurityAclProfileAclDirection",
                             "msanSecurityAclProfileSequence", "msanSecurityAclProfileAclIndex",
                             "msanSecurityAclProfileAclMacName"}) {
        // Each leaf is tried bare and with a trailing slash.
        for (const std::string& suffix : {"/" + std::string(leaf), "/" + std::string(leaf) + "/"}) {
            // Re-seeds the daemon, clears overrides and logs in again. staff then holds no
            // binding, so the same bind can succeed instead of colliding with the one just made.
            SetUp();
            EXPECT_EQ(request("POST", key + suffix, ""), kDone) << suffix;
            EXPECT_EQ(calls(), made) << suffix;
            EXPECT_EQ(held(), after) << suffix;
        }
    }
    // Back to the seeded state before the refused suffixes.
    SetUp();
    const std::vector<std::string> seeded = held();
    // An unknown name, a path below a leaf, and the entry name are all refused as invalid file
    // paths.
    for (const char* suffix : {"/x", "/msanSecurityAclProfileSequence/x", "/msanSecurityAclProfileEntry"})
        EXPECT_EQ(request("POST", key + suffix, ""), aclError(400, 14, 0, "URL has invalid file path; ")) << suffix;
    // None of the three refused suffixes made a call.
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(held(), seeded);
}

TEST_F(SecProfileTest, BodyFormPostIsCheckedWholeBeforeTheFirstBinding) {
    // Wraps the given entries in the entry-array form; list({}) gives an empty array.
    auto list = [](const std::vector<std::string>& items) {
        std::string body = R"({"msanSecurityAclProfileEntry":[)";
        for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
        return body + "]}";
    };
    // ip is staff's IP binding 5 in direction 1; mac is a MAC binding "macx" in direction 2.
    const std::string ip = binding("staff", 1, 1, 5, ""), mac = binding("staff", 2, 1, 0, "macx");
    // noSequence lacks the sequence member, which a body-form entry must carry.
    const std::string noSequence =
        R"({"msanSecurityProfileName":"staff","msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileAclIndex":6})";
    // The refusal for an entry member that is not a non-empty array of objects.
    const Reply notAList = aclError(500, 21, 0, "JSON - parsing error 'msanSecurityAclProfileEntry'; ");
    // Each case: the body posted to the table path, the reply and the calls. Every entry is
    // checked before the first profile read, so a bad later entry stops a good earlier one.
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"", kDone, {}},
        {list({ip, noSequence}), aclError(400, 163, 0, "Error: Invalid value. 'msanSecurityAclProfileSequence'; "), {}},
        {list({ip, R"({"msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileSequence":1,"msanSecurityAclProfileAclIndex":6})"}),
         aclError(400, 163, 0, "Error: Invalid value. 'msanSecurityProfileName'; "), {}},
        {R"({"msanSecurityProfileName":"staff","msanSecurityAclProfileSequence":1,"msanSecurityAclProfileAclIndex":6})",
         aclError(400, 163, 0, "Error: Invalid value. 'msanSecurityAclProfileAclDirection'; "), {}},
        {R"({"msanSecurityProfileName":"staff","msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileSequence":1})",
         aclError(400, 163, 0, "Error: Invalid value. 'msanSecurityAclProfileAclIndex'; "), {}},
        {binding("staff", 1, 2, 5, ""), aclError(400, 181, 0, "Error: Setting value. 'sequence must be 1'; "), {}},
        {list({ip, binding("staff", 3, 1, 6, "")}),
         aclError(500, 21, 0, "JSON - parsing error 'msanSecurityAclProfileAclDirection'; "), {}},
        {R"({"msanSecurityAclProfileEntry":)" + ip + "}", notAList, {}},
        {list({}), notAList, {}},
        {list({ip, "[]"}), notAList, {}},
        {list({"5", ip}), notAList, {}},
        {"[" + ip + "]", aclError(500, 21, 0, "JSON - parsing error; "), {}},
        {R"({"msanSecurityProfileName":1})",
         aclError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanSecurityProfileName'; "), {}},
        {R"({"msanSecurityAclProfileSequence":"1"})",
         aclError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanSecurityAclProfileSequence'; "), {}},
        // Checked whole, made one by one: the refusal of the second keeps the first.
        {list({ip, binding("guest", 1, 1, 12, ""), mac}),
         aclError(409, 186, -4, "Cannot create.; ACL already in the security profile"),
         {"get staff", "bind staff '' 5 1 1 1", "get guest", "bind guest '' 12 1 1 1"}},
        {mac, kDone, {"get staff", "bind staff 'macx' 0 0 0 1"}},
    };
    // Calls are cleared per case; the bindings made by earlier cases stay.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", kBindings, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // staff holds ip from the partial case and macx (direction 2 held as 0) from the last case.
    // guest's binding 12 is the seeded one, unchanged by its refused re-binding.
    EXPECT_EQ(held(), (std::vector<std::string>{"guest: 12/1/1/1 macs/0/0/1", "staff: 5/1/1/1 macx/0/0/1",
                                                "voice: 7/1/0/1"}));
}

TEST_F(SecProfileTest, DeleteRemovesOneBindingOrAllOfAProfile) {
    // Each case: the key after the binding path, the reply and the calls. A name alone removes all
    // of that profile's bindings; a name with the rest of the key removes one.
    const struct {
        std::string key;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A leaf of a profile's bindings or of one binding, or a name no leaf has, is no binding.
        {"=guest/msanSecurityAclProfileAclMacName",
         aclError(501, 12, 0, "HTTP method not supported 'msanSecurityAclProfileAclMacName'; "), {}},
        {"=guest,2,1,0,macs/msanSecurityAclProfileSequence",
         aclError(501, 12, 0, "HTTP method not supported 'msanSecurityAclProfileSequence'; "), {}},
        {"=guest,1,1,12/nosuchleaf", aclError(501, 12, 0, "HTTP method not supported 'nosuchleaf'; "), {}},
        {"=guest//msanSecurityAclProfileAclMacName", error(400, 14, 0, "HX Main: URL has invalid file path; "), {}},
        {"=guest//", error(400, 14, 0, "HX Main: URL has invalid file path; "), {}},
        {"=guest,1,1,12/_x", aclError(501, 12, 0, "HTTP method not supported '_x'; "), {}},
        // The sequence is not sent.
        {"=guest,1,7,12", kDone, {"get guest", "unbind guest '' 12 1 1"}},
        {"=guest,2,1,0,macs", kDone, {"get guest", "unbind guest 'macs' 0 0 0"}},
        {"=voice,1,1,7", aclError(409, 187, -3, "Cannot delete; ACL not in the security profile"),
         {"get voice", "unbind voice '' 7 1 1"}},
        // Any part after the name names one binding: nothing is removed without its direction.
        {"=voice,3", aclError(409, 190, 0, "Missing filter value in URL 'direction (us/ds)'; "), {}},
        {"=voice,2", aclError(409, 190, 0, "Missing filter value in URL 'ACL IP name'; "), {}},
        {"=voice,2,1,0", aclError(409, 190, 0, "Missing filter value in URL 'ACL MAC name'; "), {}},
        {"=voice,2,1,7x", error(500, 17, 0, "msanSecurityAclProfileTable: Invalid HTTP URL parameter; "), {}},
        {"", aclError(409, 190, 0, "Missing filter value in URL 'security-profile name'; "), {}},
        {"=nosuch", aclError(404, 40, -3, "No such profile name 'Security Profile name'; " + kNotFound), {"get nosuch"}},
        {"=voice", kDone, {"get voice", "unbind all voice"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        // Snapshot taken before the request so that a refusal can be checked to have left the
        // daemon unchanged.
        const std::vector<std::string> before = held();
        EXPECT_EQ(request("DELETE", kBinding + c.key), c.reply) << c.key;
        EXPECT_EQ(calls(), c.calls) << c.key;
        // A refused DELETE removes nothing.
        if (c.reply.status != 200) {
            EXPECT_EQ(held(), before) << c.key;
        }
    }
    // guest lost both bindings (IP 12, despite sequence 7 in the URL, then macs), voice lost its
    // one through the name-only delete, and staff held none.
    EXPECT_EQ(held(), (std::vector<std::string>{"guest:", "staff:", "voice:"}));
}

// Without the whole binding in the URL a body would have named it, and with it a body may only
// repeat it: refused before any call.
TEST_F(SecProfileTest, DeleteBodyNamesNoBindingButTheUrls) {
    // The refusal for a body on a DELETE whose URL lacks the whole binding, and for an entry
    // member that is not an array of objects.
    const Reply bodyRefused = aclError(500, 21, 0, "JSON - parsing error 'msanSecurityAclProfileEntry'; ");
    // The refusal when a body member differs from the URL's key, naming the member found.
    const auto otherKey = [](const std::string& member) {
        return aclError(409, 43, 0, "Different profile name '" + member + "'; ");
    };
    // Each case: the key, the body and the reply. The loop checks that none of them makes a call.
    const struct {
        std::string key;
        std::string body;
        Reply reply;
    } cases[] = {
        {"=voice", R"({"msanSecurityAclProfileAclIndex":7})", bodyRefused},
        {"=voice,2", R"({"msanSecurityAclProfileAclIndex":7})", bodyRefused},
        {"", "{}", bodyRefused},
        {"=guest,1,1,12", R"({"msanSecurityAclProfileAclIndex":13})", otherKey("msanSecurityAclProfileAclIndex")},
        {"=guest,1,1,12", R"({"msanSecurityProfileName":"voice"})", otherKey("msanSecurityProfileName")},
        {"=guest,2,1,0,macs", R"({"msanSecurityAclProfileSequence":5})", otherKey("msanSecurityAclProfileSequence")},
        {"=guest,1,1,12", R"({"msanSecurityAclProfileAclDirection":"1"})",
         aclError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanSecurityAclProfileAclDirection'; ")},
        // The entries' array by the same readers; the entry's object is no form the table reads.
        {"=guest,1,1,12", R"({"msanSecurityAclProfileEntry":[{"msanSecurityAclProfileAclIndex":12},)"
                          R"({"msanSecurityAclProfileAclIndex":174}]})",
         otherKey("msanSecurityAclProfileAclIndex")},
        {"=guest,1,1,12", R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"guest",)"
                          R"("msanSecurityAclProfileAclDirection":2,"msanSecurityAclProfileSequence":1,)"
                          R"("msanSecurityAclProfileAclIndex":12}]})",
         otherKey("msanSecurityAclProfileAclDirection")},
        {"=guest,1,1,12", R"({"msanSecurityAclProfileEntry":{"msanSecurityAclProfileAclIndex":12}})", bodyRefused},
        {"=guest,1,1,12", R"({"msanSecurityAclProfileEntry":[12]})", bodyRefused},
    };
    // Snapshot taken once; none of the refused requests may change what the daemon holds.
    const std::vector<std::string> before = held();
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", kBinding + c.key, c.body), c.reply) << c.key << " " << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.key << " " << c.body;
    }
    EXPECT_EQ(held(), before);
    // A body repeating the key.
    EXPECT_EQ(request("DELETE", kBinding + "=guest,1,1,12",
                      R"({"msanSecurityProfileName":"guest","msanSecurityAclProfileAclDirection":1,)"
                      R"("msanSecurityAclProfileSequence":1,"msanSecurityAclProfileAclIndex":12})"),
              kDone);
    // A body equal to the key deletes as the key alone would: a profile read, then the unbind
    // without the sequence.
    EXPECT_EQ(calls(), (Calls{"get guest", "unbind guest '' 12 1 1"}));
    // The same in the entries' array is answered as the flat body, the binding being gone now.
    sim().clearCalls();
    // The flat body names the key's profile and index without direction or sequence. The binding
    // is gone by now, so the request reaches the daemon and is refused.
    const Reply flat = request("DELETE", kBinding + "=guest,1,1,12",
                               R"({"msanSecurityProfileName":"guest","msanSecurityAclProfileAclIndex":12})");
    const Calls flatCalls = calls();
    // Only the refusal and the presence of calls are fixed here. The array form below must then
    // match both the reply and the calls exactly.
    EXPECT_NE(flat.status, 200);
    EXPECT_FALSE(flatCalls.empty());
    sim().clearCalls();
    // The full key in one array entry; its reply is compared whole with the flat body's.
    EXPECT_EQ(request("DELETE", kBinding + "=guest,1,1,12",
                      R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"guest",)"
                      R"("msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileSequence":1,)"
                      R"("msanSecurityAclProfileAclIndex":12}]})"),
              flat);
    // The calls match the flat body's too, so both forms took the same path to the daemon.
    EXPECT_EQ(calls(), flatCalls);
}

}  // namespace
