// The service profiles applied to interfaces (msanServicePortProfileTable) end to end, against
// the stand-in interface and service profile daemons: whole replies, the daemon calls each
// request made, in order, and the applications the daemon holds afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface_calls.h"
#include "progs/servprofile_state.h"
#include "restconf_client.h"
#include "servprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::ServProfile;

// kTable is the table's RESTCONF path and kEntry its list entry; a key follows "=" with each "/"
// of an interface name escaped as %2F, so "=gpon0%2F1%2F1,silver" names gpon0/1/1 and the profile
// silver.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanServicePortProfileTable";
const std::string kEntry = kTable + "/msanServicePortProfileEntry";

// The node's interfaces: one of each type the walks pass over or keep, by id.
const interface_calls::Ifc kInterfaces[] = {
    {"ge0", 1, 0, 10, RPC_IFC_TYPE_ETHERNET},  {"ge1", 1, 0, 11, RPC_IFC_TYPE_ETHERNET_2},
    {"gpon0", 1, 0, 12, RPC_IFC_TYPE_GPON_OLT}, {"gpon0", 1, 1, 13, RPC_IFC_TYPE_ONU},
    {"lag0", 1, 0, 14, RPC_IFC_TYPE_LAG},       {"gpon0", 1, 2, 15, RPC_IFC_TYPE_ONU},
};

// "gold" is applied to ge1/1, gpon0/1 (an OLT port, which the walk passes over) and gpon0/1/1,
// "silver" to gpon0/1/1; "bronze" to nothing.
using Held = interface_calls::Attachments;
// Maps each profile name to the interface ids it is applied to, in the order given; the walk lists
// gold on 13 after silver's order only because it asks per interface. Every write case that
// changes nothing expects held() to equal this again.
const Held kSeed = {{"bronze", {}}, {"gold", {13, 11, 12}}, {"silver", {13}}};

// Turns one recorded call into the short text the cases compare. Interface daemon calls go to
// interface_calls::describe ("list N", "id name"). The service profile calls decode their XDR
// argument: "next 13 'gold'" asks interface 13 for the profile after gold, with '' to start.
std::string describe(const nodesim::CallRecord& c) {
    if (c.program == INTERFACE_PROG) return interface_calls::describe(c);
    switch (c.procedure) {
    case RPC_GET_NEXT_INTERFACE_SERV_PROFILE: {
        auto a = c.decode<rpc_get_next_interface_serv_profile_1_argument>(
            (xdrproc_t)xdr_rpc_get_next_interface_serv_profile_1_argument);
        return "next " + std::to_string(a->arg1) + " '" + a->arg2 + "'";
    }
    case RPC_SET_SERV_PROFILE_APPLY: {
        auto a = c.decode<rpc_set_serv_profile_apply_1_argument>((xdrproc_t)xdr_rpc_set_serv_profile_apply_1_argument);
        return "apply " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_SET_SERV_PROFILE_UNAPPLY: {
        auto a =
            c.decode<rpc_set_serv_profile_unapply_1_argument>((xdrproc_t)xdr_rpc_set_serv_profile_unapply_1_argument);
        return "unapply " + std::string(a->arg1) + " " + std::to_string(a->arg2);
    }
    // Any other procedure still shows its number, so an unexpected call makes the comparison fail
    // visibly instead of vanishing.
    default: return "servprofile " + std::to_string(c.procedure);
    }
}

// One row of the table as JSON, both key leaves in the order the replies give them; names are
// pasted in without escaping.
std::string entry(const std::string& ifc, const std::string& profile) {
    return R"({"ifName":")" + ifc + R"(","msanServiceProfileName":")" + profile + R"("})";
}
// Wraps rows in the MIB's table and entry envelope; entries({}) is the reply for no rows at all.
Reply entries(const std::vector<std::string>& list) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanServicePortProfileTable", "msanServicePortProfileEntry", list);
}
// Refusals under this table's module name, called as (HTTP status, code, daemon code, message);
// error(...) is used instead where the reply carries another module's prefix.
const e2e::Refusal portError{"Service Port profile"};

class ServicePortProfiles : public interface_calls::Suite<ServicePortProfiles> {
protected:
    // Seeds the six interfaces and the applications of kSeed once for the whole suite.
    static void SetUpTestSuite() {
        seedOnce(kInterfaces, [] { daemon().profiles = interface_calls::profilesAttached<ServProfile>(kSeed); });
    }
    void SetUp() override { begin(kTable + "/debugGet", 500); }  // logs in

    static nodesim::ServProfiles& daemon() { return sim().state<nodesim::ServProfiles>(); }
    // The recorded calls as text; the expected lists show interface daemon calls ("list", "id")
    // interleaved with service profile calls in the order they were made.
    static Calls calls() { return callsTo({SERVPROFILE_PROG}, describe); }
    // Which interfaces each profile is applied to, copied under the simulator lock so the
    // comparison does not race the daemon.
    static Held held() {
        auto lock = sim().lock();
        return interface_calls::attachmentsOf(daemon().profiles);
    }
};

// ---- reading ------------------------------------------------------------------------------

TEST_F(ServicePortProfiles, ApplicationsAreWalkedListedByInterfaceAndReadOne) {
    // The full walk: "list 0" to "list 6" steps over the six interfaces and one past the end, and
    // only ids 11, 13 and 15 are asked for profiles. Each is asked once more than it holds: 13
    // gets '' → gold, 'gold' → silver, 'silver' → end; 15 gets only the ending ''.
    const Calls walkAll{"list 0",        "list 1", "next 11 ''", "next 11 'gold'", "list 2",        "list 3",
                        "next 13 ''",    "next 13 'gold'", "next 13 'silver'", "list 4", "list 5", "next 15 ''",
                        "list 6"};
    // gold is also held on id 12, the OLT port, but the walk never asks it, so only these three
    // rows appear.
    const std::vector<std::string> all{entry("ge1/1", "gold"), entry("gpon0/1/1", "gold"),
                                       entry("gpon0/1/1", "silver")};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Types 1 and 4 only, each interface's profiles in the daemon's order.
        {kTable, entries(all), walkAll},
        {kEntry, entries(all), walkAll},
        // An interface of any type by key; one the daemon does not know.
        {kEntry + "=gpon0%2F1", entries({entry("gpon0/1", "gold")}), {"id gpon0/1", "next 12 ''", "next 12 'gold'"}},
        {kEntry + "=gpon0%2F1%2F2", entries({}), {"id gpon0/1/2", "next 15 ''"}},
        {kEntry + "=gpon0%2F9", portError(400, 131, 0, "Interface: Invalid interface; "), {"id gpon0/9"}},
        // One application, its leaf, an unknown leaf; a profile not applied there.
        {kEntry + "=gpon0%2F1%2F1,silver", entries({entry("gpon0/1/1", "silver")}),
         {"id gpon0/1/1", "next 13 ''", "next 13 'gold'"}},
        {kEntry + "=gpon0%2F1%2F1,silver/ifName", entries({R"({"ifName":"gpon0/1/1"})"}),
         {"id gpon0/1/1", "next 13 ''", "next 13 'gold'"}},
        {kEntry + "=gpon0%2F1%2F1/bogus", entries({"{}", "{}"}),
         {"id gpon0/1/1", "next 13 ''", "next 13 'gold'", "next 13 'silver'"}},
        {kEntry + "=ge1%2F1,bronze", portError(404, 41, 0, "Missing profile name; "),
         {"id ge1/1", "next 11 ''", "next 11 'gold'"}},
        // An interface part without an escape is no key: the whole table.
        {kEntry + "=eth1,p", entries(all), walkAll},
        // Queries walk every interface and keep the key's by name; an OLT port is never shown.
        {kTable + "?fields=ifName",
         entries({R"({"ifName":"ge1/1"})", R"({"ifName":"gpon0/1/1"})", R"({"ifName":"gpon0/1/1"})"}), walkAll},
        {kEntry + "=gpon0%2F1%2F1,silver?fields=msanServiceProfileName",
         entries({R"({"msanServiceProfileName":"silver"})"}),
         {"list 0", "list 1", "list 2", "list 3", "next 13 ''", "next 13 'gold'", "next 13 'silver'", "list 4",
          "list 5", "list 6"}},
        {kEntry + "=gpon0%2F1?fields=ifName", entries({}),
         {"list 0", "list 1", "list 2", "list 3", "list 4", "list 5", "list 6"}},
        {kTable + "?depth=1", error(500, 13, 0, "Service Port profile: Invalid HTTP URL query filter; "),
         {"list 0", "list 1", "next 11 ''"}},
    };
    // Reads change nothing, so cases share one state and only the call log is cleared between
    // them.
    for (const auto& c : cases) {
        sim().clearCalls();
        // Each message carries the path so a failing case can be found among the table's rows.
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// A failing "next" call ends the whole walk with 500/30 rather than skipping that interface.
TEST_F(ServicePortProfiles, DaemonFailuresEndTheRead) {
    sim().failCall(SERVPROFILE_PROG, RPC_GET_NEXT_INTERFACE_SERV_PROFILE);
    EXPECT_EQ(get(kTable), portError(500, 30, 0, "RPC call not successful; "));
    // Faults are cleared first, so the next two reads fail only because the interface daemon is
    // stopped: both the table walk and a keyed read need it.
    sim().clearFaults();
    sim().stopProgram(INTERFACE_PROG);
    EXPECT_EQ(get(kTable), portError(500, 30, 0, "RPC call not successful; "));
    EXPECT_EQ(get(kEntry + "=gpon0%2F1%2F1"), portError(500, 30, 0, "RPC call not successful; "));
    // Restarted so later tests find the interface daemon answering.
    sim().startProgram(INTERFACE_PROG);
}

// With more than 5000 interfaces the walk stops after list positions 0 to 4999, so id 5001 is
// never reached.
TEST_F(ServicePortProfiles, AnEndlessInterfaceListStopsAt5000Positions) {
    {
        auto lock = sim().lock();
        auto& interfaces = sim().node().interfaces;
        // The six seeded interfaces are replaced by 5001 ONUs, ids 1 to 5001.
        interfaces.clear();
        for (unsigned id = 1; id <= 5001; ++id) {
            nodesim::Interface i;
            i.slot = "gpon0";
            // 128 sub-ports per port: id 5000 gives port 1 + 4999/128 = 40 and sub-port 1 +
            // 4999%128 = 8, so gpon0/40/8; id 5001 would be gpon0/40/9.
            i.port = 1 + (id - 1) / 128;
            i.subPort = 1 + (id - 1) % 128;
            i.type = RPC_IFC_TYPE_ONU;
            i.id = id;
            interfaces.put(i);
        }
        ServProfile p;
        p.name = "gold";
        // Both of the last two ids hold gold, so a reply showing only gpon0/40/8 proves id 5001
        // was cut off.
        p.interfaces = {5000, 5001};
        daemon().profiles = std::vector<ServProfile>{p};
    }
    EXPECT_EQ(get(kTable), entries({entry("gpon0/40/8", "gold")}));
    const Calls made = calls();
    // Position 5000 would be the 5001st list call; it is never made.
    EXPECT_EQ(std::count(made.begin(), made.end(), "list 5000"), 0);
    // The walk's last call asks id 5000 for the profile after gold, which answers the end.
    EXPECT_EQ(made.back(), "next 5000 'gold'");
}

// ---- writing ------------------------------------------------------------------------------

TEST_F(ServicePortProfiles, WritesApplyAndRemoveInOrderUpToTheFirstFailure) {
    // Each case gives the expected reply, the daemon calls made and the applications held
    // afterwards; cases where nothing is sent expect an empty call list and kSeed.
    const struct {
        std::string method, path, body;
        Reply reply;
        Calls calls;
        Held after;
    } cases[] = {
        {"POST", kEntry + "=gpon0%2F1%2F2,bronze", "", kDone, {"id gpon0/1/2", "apply bronze 15"},
         {{"bronze", {15}}, {"gold", {13, 11, 12}}, {"silver", {13}}}},
        {"POST", kTable, R"({"ifName":"gpon0/1/2","msanServiceProfileName":"bronze"})", kDone,
         {"id gpon0/1/2", "apply bronze 15"}, {{"bronze", {15}}, {"gold", {13, 11, 12}}, {"silver", {13}}}},
        // The body agrees with the URL or fills what it lacks.
        {"POST", kEntry + "=gpon0%2F1%2F2", R"({"msanServiceProfileName":"bronze"})", kDone,
         {"id gpon0/1/2", "apply bronze 15"}, {{"bronze", {15}}, {"gold", {13, 11, 12}}, {"silver", {13}}}},
        {"POST", kEntry + "=gpon0%2F1%2F2,bronze", R"({"ifName":"ge1/1"})",
         portError(400, 1040, 0, "Different interface. 'Interface name'; "), {}, kSeed},
        {"POST", kEntry + "=gpon0%2F1%2F2,bronze", R"({"msanServiceProfileName":"gold"})",
         portError(409, 43, 0, "Different profile name 'Service profile name'; "), {}, kSeed},
        // An array is read whole before its first element is applied: an element refused
        // without asking a daemon applies nothing.
        {"POST", kTable, R"([{"ifName":"gpon0/1/2","msanServiceProfileName":"bronze"},{"ifName":"ge1/1"}])",
         portError(404, 41, 0, "Missing profile name; "), {}, kSeed},
        {"POST", kTable, R"([{"ifName":"gpon0/1/1","msanServiceProfileName":"bronze"},5])",
         portError(500, 21, 0, "JSON - parsing error; "), {}, kSeed},
        {"POST", kTable, R"([{"ifName":"gpon0/1/1","msanServiceProfileName":"bronze"},{"msanServiceProfileName":"gold"}])",
         portError(400, 136, 0, "No interface specified; "), {}, kSeed},
        {"POST", kEntry + "=gpon0%2F1%2F2", R"([{"msanServiceProfileName":"bronze"},{"msanServiceProfileName":"x","ifName":"ge1/1"}])",
         portError(400, 1040, 0, "Different interface. 'Interface name'; "), {}, kSeed},
        // The daemon's refusal ends it there: the earlier applications stay.
        {"POST", kTable, R"([{"ifName":"gpon0/1/2","msanServiceProfileName":"bronze"},{"ifName":"ge1/1","msanServiceProfileName":"gold"},{"ifName":"gpon0/1/2","msanServiceProfileName":"silver"}])",
         portError(409, 42, -3, "Cannot create profile; Profile already applied to the interface"),
         {"id gpon0/1/2", "apply bronze 15", "id ge1/1", "apply gold 11"},
         {{"bronze", {15}}, {"gold", {13, 11, 12}}, {"silver", {13}}}},
        {"POST", kTable, "[]", kDone, {}, kSeed},
        {"POST", kTable, R"({"ifName":5,"msanServiceProfileName":"gold"})",
         portError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Interface name'; "), {}, kSeed},
        {"POST", kTable, R"({"msanServiceProfileName":"gold"})",
         portError(400, 136, 0, "No interface specified; "), {}, kSeed},
        {"POST", kTable, "[1]", portError(500, 21, 0, "JSON - parsing error; "), {}, kSeed},
        {"POST", kTable, "{", portError(500, 21, 0, "JSON - parsing error; "), {}, kSeed},
        // The daemons' refusals.
        {"POST", kEntry + "=ge1%2F1,gold", "", portError(409, 42, -3, "Cannot create profile; Profile already applied to the interface"),
         {"id ge1/1", "apply gold 11"}, kSeed},
        {"POST", kEntry + "=ge1%2F1,nope", "", portError(409, 42, -2, "Cannot create profile; Profile not found"),
         {"id ge1/1", "apply nope 11"}, kSeed},
        {"POST", kEntry + "=gpon0%2F9,gold", "", portError(400, 131, 0, "Interface: Invalid interface; "),
         {"id gpon0/9"}, kSeed},
        // A key the expression takes only in part.
        {"POST", kEntry + "=gpon0%2F1%2F2,bronze!x", "",
         error(500, 17, 0, "msanServicePortProfileTable: Invalid HTTP URL parameter; "), {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,silver", "", kDone, {"id gpon0/1/1", "unapply silver 13"},
         {{"bronze", {}}, {"gold", {13, 11, 12}}, {"silver", {}}}},
        {"DELETE", kTable, R"([{"ifName":"ge1/1","msanServiceProfileName":"gold"},{"ifName":"gpon0/1/1","msanServiceProfileName":"bronze"}])",
         portError(400, 44, -2, "Cannot delete profile; Profile not applied to the interface"),
         {"id ge1/1", "unapply gold 11", "id gpon0/1/1", "unapply bronze 13"},
         {{"bronze", {}}, {"gold", {13, 12}}, {"silver", {13}}}},
        {"DELETE", kTable, R"([{"ifName":"ge1/1","msanServiceProfileName":"gold"},"x"])",
         portError(500, 21, 0, "JSON - parsing error; "), {}, kSeed},
        {"DELETE", kTable, R"([{"ifName":"ge1/1","msanServiceProfileName":"gold"},{"ifName":"gpon0/1/1","msanServiceProfileName":7}])",
         portError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Service profile name'; "), {},
         kSeed},
        {"DELETE", kTable, "", portError(400, 136, 0, "No interface specified; "), {}, kSeed},
        // An interface part without an escape is no key.
        {"POST", kEntry + "=eth1,p", "", portError(400, 136, 0, "No interface specified 'ifName'; "), {}, kSeed},
        {"PATCH", kEntry + "=ge1%2F1,gold", "{}", portError(501, 12, 0, "HTTP method not supported; "), {}, kSeed},
        // A DELETE naming a leaf of an application, or a name no leaf has, removes nothing.
        {"DELETE", kEntry + "=gpon0%2F1%2F1,silver/ifName", "",
         portError(501, 12, 0, "HTTP method not supported 'ifName'; "), {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,gold/msanServiceProfileName", "",
         portError(501, 12, 0, "HTTP method not supported 'msanServiceProfileName'; "), {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,silver/nosuchleaf", "",
         portError(501, 12, 0, "HTTP method not supported 'nosuchleaf'; "), {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1,silver/%ff", "", error(500, 17, 0, "HX Main: Invalid HTTP URL parameter; "),
         {}, kSeed},
        {"DELETE", kEntry + "=gpon0%2F1%2F1/ifName", "", portError(501, 12, 0, "HTTP method not supported 'ifName'; "),
         {}, kSeed},
    };
    // Each case starts from the seeded state, so one case's applications never leak into the next
    // case's expected held().
    for (const auto& c : cases) {
        restore();
        sim().clearCalls();
        // Method, path and body together identify the failing row, since several rows share a
        // path.
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(held(), c.after) << c.method << " " << c.path << " " << c.body;
    }
}

// A monitor login is refused debugEnable with 403, while the logged-in user's enable and disable
// each answer an error carrying their own name.
TEST_F(ServicePortProfiles, DebugVerbsAnswerUnderTheirNames) {
    EXPECT_EQ(request("GET", kTable + "/debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(get(kTable + "/debugEnable"), portError(500, 10, 0, "Invalid HTTP request; Debug enable"));
    // debugGet reports the state the previous call left, so the order enable, get, disable, get
    // matters; the test leaves debug disabled.
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanServicePortProfileTable: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(get(kTable + "/debugDisable"), portError(500, 10, 0, "Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanServicePortProfileTable: Invalid HTTP request; Debug disabled"));
    // Text appended straight to the entry name, with no "=" key, is refused as a bad path
    // (400/14), not read as a key.
    EXPECT_EQ(get(kEntry + "x"), error(400, 14, 0, "msanServicePortProfileTable: URL has invalid file path; "));
}

}  // namespace
