// The VLAN profiles applied to interfaces (msanVlanPortProfileTable) end to end, against the
// stand-in interface and VLAN profile daemons: whole replies, the daemon calls each request
// made, in order, and the applications the daemon holds afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface_calls.h"
#include "progs/vlanprofile_state.h"
#include "restconf_client.h"
#include "vlanprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::VlanProfile;

// Every request path in this file is built from this table path. kEntry adds the list entry, so
// appending "=<ifName>" or "=<ifName>,<profile>" picks out one interface or one application.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanVlanPortProfileTable";
const std::string kEntry = kTable + "/msanVlanPortProfileEntry";

// The fourth value is the index the VLAN profile calls carry. For example, the entry rendered as
// ge1/1 is asked as "next 11" and the one rendered as gpon0/1/1 as "next 13".
const interface_calls::Ifc kInterfaces[] = {
    {"ge0", 1, 0, 10, RPC_IFC_TYPE_ETHERNET},
    {"ge1", 1, 0, 11, RPC_IFC_TYPE_ETHERNET_2},
    {"gpon0", 1, 0, 12, RPC_IFC_TYPE_GPON_OLT},
    {"gpon0", 1, 1, 13, RPC_IFC_TYPE_ONU},
};

// "a" on ge1/1 and gpon0/1 (an OLT port, passed over by the walk), "b_c" on gpon0/1/1; "d" on
// nothing.
using Held = interface_calls::Attachments;
// Profile names map to the interface indexes they are held on. The write cases use "d" as an
// application that exists nowhere, and compare held() against this seed whenever a request must
// leave nothing changed.
const Held kSeed = {{"a", {11, 12}}, {"b_c", {13}}, {"d", {}}};

// Turns each recorded call into short text, so a whole call sequence compares as a vector of
// strings. Interface program calls use interface_calls::describe. Any other VLAN profile procedure
// shows as its number, so an unexpected call still shows up in the mismatch.
std::string describe(const nodesim::CallRecord& c) {
    if (c.program == INTERFACE_PROG) return interface_calls::describe(c);
    switch (c.procedure) {
    case RPC_GET_NEXT_INTERFACE_VLAN_PROFILE: {
        auto a = c.decode<rpc_get_next_interface_vlan_profile_1_argument>(
            (xdrproc_t)xdr_rpc_get_next_interface_vlan_profile_1_argument);
        // The quoted name is where the daemon continues from, and an empty name starts at the
        // beginning. For example, "next 11 ''" and then "next 11 'a'" step through ge1/1's
        // profiles past "a".
        return "next " + std::to_string(a->arg1) + " '" + a->arg2 + "'";
    }
    case RPC_SET_VLAN_PROFILE_APPLY_INTF: {
        auto a = c.decode<rpc_set_vlan_profile_apply_intf_1_argument>(
            (xdrproc_t)xdr_rpc_set_vlan_profile_apply_intf_1_argument);
        // Apply and unapply both print the profile name and then the interface index, for example
        // "apply d 13".
        return "apply " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_SET_VLAN_PROFILE_UNAPPLY_INTF: {
        auto a = c.decode<rpc_set_vlan_profile_unapply_intf_1_argument>(
            (xdrproc_t)xdr_rpc_set_vlan_profile_unapply_intf_1_argument);
        return "unapply " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    default: return "vlanprofile " + std::to_string(c.procedure);
    }
}

// Keeps ifName ahead of msanVlanProfileName, because replies are compared as whole JSON text and
// key order matters.
std::string entry(const std::string& ifc, const std::string& profile) {
    return R"({"ifName":")" + ifc + R"(","msanVlanProfileName":")" + profile + R"("})";
}
Reply entries(const std::vector<std::string>& list) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanVlanPortProfileTable", "msanVlanPortProfileEntry", list);
}
// Refusals from the port-profile code go through this. The debugGet reply, like the refused URL
// parameter, uses e2e::error with the table-name prefix instead.
const e2e::Refusal portError{"VLAN Port profile"};

class VlanPortProfiles : public interface_calls::Suite<VlanPortProfiles> {
protected:
    static void SetUpTestSuite() {
        // The daemon's profiles are filled from kSeed once for the whole suite. restore() in the
        // write test brings them back to this state.
        seedOnce(kInterfaces, [] { daemon().profiles = interface_calls::profilesAttached<VlanProfile>(kSeed); });
    }
    void SetUp() override { begin(kTable + "/debugGet", 500); }  // logs in

    static nodesim::VlanProfiles& daemon() { return sim().state<nodesim::VlanProfiles>(); }
    static Calls calls() { return callsTo({VLANPROFILE_PROG}, describe); }
    // Reads the daemon's profiles under the simulator's lock and returns them in the same
    // Attachments form as kSeed, so the two compare directly.
    static Held held() {
        auto lock = sim().lock();
        return interface_calls::attachmentsOf(daemon().profiles);
    }
};

TEST_F(VlanPortProfiles, ApplicationsAreWalkedAndReadAsWritten) {
    const Calls walkAll{"list 0", "list 1", "next 11 ''", "next 11 'a'", "list 2", "list 3", "next 13 ''",
                        "next 13 'b_c'", "list 4"};
    // In the single-key case, gpon0/1 still answers its profile "a", even though the full walk
    // passes that OLT port over. With a key, only the looked-up interface's profiles are walked.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kTable, entries({entry("ge1/1", "a"), entry("gpon0/1/1", "b_c")}), walkAll},
        {kEntry + "=gpon0%2F1", entries({entry("gpon0/1", "a")}), {"id gpon0/1", "next 12 ''", "next 12 'a'"}},
        {kEntry + "=gpon0%2F1%2F1,b_c", entries({entry("gpon0/1/1", "b_c")}), {"id gpon0/1/1", "next 13 ''"}},
        // A profile part taken only in part is read up to the character it stops at.
        {kEntry + "=ge1%2F1,a.b", entries({entry("ge1/1", "a")}), {"id ge1/1", "next 11 ''"}},
        {kEntry + "=ge1%2F1,d", portError(404, 41, 0, "Missing profile name; "),
         {"id ge1/1", "next 11 ''", "next 11 'a'"}},
        {kEntry + "=gpon0%2F9", portError(400, 131, 0, "Interface: Invalid interface; "), {"id gpon0/9"}},
    };
    // The call log is cleared before each request, so calls() holds only that request's calls.
    // Reads change nothing, so no restore is needed.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

TEST_F(VlanPortProfiles, WritesTakeTheUrlKeyAlone) {
    const struct {
        std::string method, path, body;
        Reply reply;
        Calls calls;
        Held after;
    } cases[] = {
        // The body is not read; the look-up before the application.
        {"POST", kEntry + "=gpon0%2F1%2F1,d", R"({"ifName":"ge1/1"})", kDone,
         {"id gpon0/1/1", "next 13 ''", "next 13 'b_c'", "id gpon0/1/1", "apply d 13"},
         {{"a", {11, 12}}, {"b_c", {13}}, {"d", {13}}}},
        // An application that exists: 42 with no apply call.
        {"POST", kEntry + "=ge1%2F1,a", "", portError(409, 42, 0, "Cannot create profile; "), {"id ge1/1", "next 11 ''"},
         kSeed},
        {"POST", kEntry + "=ge1%2F1,nope", "", portError(409, 42, 2, "Cannot create profile; Profile not found"),
         {"id ge1/1", "next 11 ''", "next 11 'a'", "id ge1/1", "apply nope 11"}, kSeed},
        {"POST", kEntry + "=gpon0%2F9,a", "", portError(400, 131, 0, "Interface: Invalid interface; "), {"id gpon0/9"},
         kSeed},
        {"POST", kTable, "", portError(400, 131, 0, "Interface: Invalid interface; "), {}, kSeed},
        {"POST", kEntry + "=ge1%2F1", "", portError(404, 41, 0, "Missing profile name; "), {}, kSeed},
        // A profile part taken only in part is refused before any call.
        {"POST", kEntry + "=ge1%2F1,a.b", "", error(500, 17, 0, "msanVlanPortProfileTable: Invalid HTTP URL parameter; "),
         {}, kSeed},
        {"DELETE", kEntry + "=ge1%2F1,a.b", "",
         error(500, 17, 0, "msanVlanPortProfileTable: Invalid HTTP URL parameter; "), {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,b_c", "", kDone, {"id gpon0/1/1", "unapply b_c 13"},
         {{"a", {11, 12}}, {"b_c", {}}, {"d", {}}}},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,d", "", portError(400, 44, 2, "Cannot delete profile; Profile not applied to the interface"),
         {"id gpon0/1/1", "unapply d 13"}, kSeed},
        {"DELETE", kTable, "", portError(400, 131, 0, "Interface: Invalid interface; "), {}, kSeed},
        // A body may only repeat the URL's application.
        {"DELETE", kEntry + "=gpon0%2F1%2F1,b_c", R"({"msanVlanProfileName":"d"})", portError(409, 43, 0, "Different profile name; "),
         {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,b_c", R"({"ifName":"ge1/1"})", portError(400, 1040, 0, "Different interface.; "),
         {}, kSeed},
        {"DELETE", kTable, R"({"ifName":"gpon0/1/1","msanVlanProfileName":"b_c"})",
         portError(500, 21, 0, "JSON - parsing error 'msanVlanPortProfileEntry'; "), {}, kSeed},
        {"PATCH", kEntry + "=ge1%2F1,a", "{}", portError(501, 12, 0, "HTTP method not supported; "), {}, kSeed},
        // A DELETE naming a leaf of an application, or a name no leaf has, removes nothing.
        {"DELETE", kEntry + "=gpon0%2F1%2F1,b_c/msanVlanProfileName", "",
         portError(501, 12, 0, "HTTP method not supported 'msanVlanProfileName'; "), {}, kSeed},
        {"DELETE", kEntry + "=ge1%2F1,a/ifName", "", portError(501, 12, 0, "HTTP method not supported 'ifName'; "),
         {}, kSeed},
        {"DELETE", kEntry + "=ge1%2F1,a/nosuchleaf", "",
         portError(501, 12, 0, "HTTP method not supported 'nosuchleaf'; "), {}, kSeed},
    };
    // restore() undoes what an earlier case wrote. For example, the first case leaves "d" held on
    // 13, and the next case expects kSeed. The daemon's state is then checked after every request.
    for (const auto& c : cases) {
        restore();
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path;
        EXPECT_EQ(held(), c.after) << c.method << " " << c.path;
    }
}

// Each debug verb gets a 500 refusal whose detail names the verb. Only debugGet carries the
// table-name prefix instead of the port-profile refusal text.
TEST_F(VlanPortProfiles, DebugVerbsAnswerUnderTheirNames) {
    EXPECT_EQ(get(kTable + "/debugEnable"), portError(500, 10, 0, "Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanVlanPortProfileTable: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(get(kTable + "/debugDisable"), portError(500, 10, 0, "Invalid HTTP request; Debug disable"));
}

}  // namespace
