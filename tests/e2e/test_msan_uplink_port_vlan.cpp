// The forced network VLANs of the uplink interfaces (msanUplinkPortVlanTable) end to end, against
// the stand-in interface, VLAN profile and multicast profile daemons: whole replies, the daemon
// calls each request made, in order, and the modes the daemons hold afterwards.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface_calls.h"
#include "mcastprofile.h"
#include "progs/mcastprofile_vlans_state.h"
#include "progs/vlanprofile_ports_state.h"
#include "restconf_client.h"
#include "vlanprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
// Interface id -> VLAN id -> forcing mode, and (interface id, VLAN id) -> multicast mode.
using Forced = std::map<unsigned, std::map<int, int>>;
using Multicast = std::map<std::pair<int, int>, int>;

// Checks reads and writes of msanUplinkPortVlanTable through the REST front end against simulated
// interface, VLAN profile and multicast profile daemons. The suite seeds six interfaces, forced
// VLANs on three of them and two multicast modes. Cases call restore() first and build expected
// states from seededForced() and seededMulticast(). describe() turns each recorded call into a
// short text such as "next 10 100", so whole call sequences can be compared, and forced() and
// multicast() read the daemons' state back under the simulator lock. A GET walks the interface
// list by index; for uplink types it walks the forced VLANs by cursor and reads the multicast mode
// of each VLAN with a nonzero mode.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanUplinkPortVlanTable";
const std::string kEntry = kTable + "/msanUplinkPortVlanEntry";

// Types 0 and 7 are uplinks; the others are passed over by the walk.
const interface_calls::Ifc kInterfaces[] = {
    {"ge0", 1, 0, 10, RPC_IFC_TYPE_ETHERNET},  {"ge1", 1, 0, 11, RPC_IFC_TYPE_ETHERNET_2},
    {"gpon0", 1, 0, 12, RPC_IFC_TYPE_GPON_OLT}, {"gpon0", 1, 1, 13, RPC_IFC_TYPE_ONU},
    {"lag0", 1, 0, 14, RPC_IFC_TYPE_LAG},       {"ge0", 2, 0, 15, RPC_IFC_TYPE_ETHERNET},
};

// ge0/1 forces 100 (mode 1) and 300 (mode 3) and keeps 200 at mode 0; lag0/1 forces 10; the
// second-kind port ge1/1 forces 50, which no walk shows.
Forced seededForced() { return {{10, {{100, 1}, {200, 0}, {300, 3}}}, {11, {{50, 1}}}, {14, {{10, 2}}}}; }
// Keyed by (interface id, VLAN id); stored values are one less than the MIB's multicast mode, so 2
// shows as 3 and 4 as 5.
Multicast seededMulticast() { return {{{10, 100}, 2}, {{14, 10}, 4}}; }

// Renders one recorded call as text: interface calls through interface_calls::describe, and forced
// VLAN and multicast calls by their arguments. Any other procedure is shown by its number.
std::string describe(const nodesim::CallRecord& c) {
    if (c.program == INTERFACE_PROG) return interface_calls::describe(c);
    if (c.program == VLANPROFILE_PROG) {
        if (c.procedure == RPC_GET_NEXT_FORCED_NETWORK_VID) {
            // arg1 is the interface id and arg2 the VLAN the walk continues after, 0 at the start.
            auto a = c.decode<rpc_get_next_forced_network_vid_1_argument>(
                (xdrproc_t)xdr_rpc_get_next_forced_network_vid_1_argument);
            return "next " + std::to_string(a->arg1) + " " + std::to_string(a->arg2);
        }
        if (c.procedure == RPC_SET_FORCED_NETWORK_INTERFACE_VID) {
            auto a = c.decode<rpc_set_forced_network_interface_vid_1_argument>(
                (xdrproc_t)xdr_rpc_set_forced_network_interface_vid_1_argument);
            return "force " + std::to_string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
        }
        return "vlanprofile " + std::to_string(c.procedure);
    }
    // Every call not from the two programs above is read as a multicast profile call.
    if (c.procedure == RPC_GET_VLAN_MULTICAST_MODE) {
        auto a = c.decode<rpc_get_vlan_multicast_mode_1_argument>((xdrproc_t)xdr_rpc_get_vlan_multicast_mode_1_argument);
        return "mcast " + std::to_string(a->arg1) + " " + std::to_string(a->arg2);
    }
    if (c.procedure == RPC_SET_VLAN_MULTICAST_MODE) {
        auto a = c.decode<rpc_set_vlan_multicast_mode_1_argument>((xdrproc_t)xdr_rpc_set_vlan_multicast_mode_1_argument);
        // The third argument is the stored multicast mode, one less than the MIB value, as the
        // POST cases show.
        return "set mcast " + std::to_string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
    }
    return "mcastprofile " + std::to_string(c.procedure);
}

// The multicast argument is the MIB value, one more than the stored mode; a pair with no stored
// mode shows as 1.
std::string entry(const std::string& ifc, int vlan, int mode, int multicast) {
    return R"({"msanUplinkPortVlanIfName":")" + ifc + R"(","msanUplinkPortVlanId":)" + std::to_string(vlan) +
           R"(,"msanUplinkPortVlanMode":)" + std::to_string(mode) + R"(,"msanUplinkPortVlanMulticastMode":)" +
           std::to_string(multicast) + "}";
}
Reply entries(const std::vector<std::string>& list) {
    // An empty list is the reply for a key that matches nothing.
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanUplinkPortVlanTable", "msanUplinkPortVlanEntry", list);
}
// The two error prefixes the table's requests use: the table's own and the interface look-up's.
const e2e::Refusal vlanError{"Uplink Port VLAN"};
const e2e::Refusal interfacesError{"BLL interfaces"};

// The calls of the walk of ge0/1's VLANs in the seeded state.
const Calls kGe01Vlans{"next 10 0", "mcast 10 100", "next 10 100", "next 10 200", "mcast 10 300", "next 10 300"};

// Concatenates call lists in order, to build the long walk sequences.
Calls joined(std::initializer_list<Calls> parts) {
    Calls out;
    for (const Calls& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class UplinkPortVlan : public interface_calls::Suite<UplinkPortVlan> {
protected:
    static void SetUpTestSuite() {
        seedOnce(kInterfaces, [] {
            // Copies each seeded VLAN map into the port with that interface id.
            for (const auto& [id, vlans] : seededForced()) vlanDaemon().ports[id].forcedVlans = vlans;
            mcastDaemon().modes = seededMulticast();
        });
    }
    void SetUp() override { begin(kEntry + "=none", 200); }

    static nodesim::VlanProfilePorts& vlanDaemon() { return sim().state<nodesim::VlanProfilePorts>(); }
    static nodesim::McastVlanModes& mcastDaemon() { return sim().state<nodesim::McastVlanModes>(); }
    static Calls calls() { return callsTo({VLANPROFILE_PROG, MCASTPROFILE_PROG}, describe); }
    // Ports with no forced VLANs are left out, so the result compares equal to a Forced built from
    // the seed; VLANs at mode 0 stay in, as a DELETE leaves them.
    static Forced forced() {
        auto lock = sim().lock();
        Forced out;
        for (const auto& [id, p] : vlanDaemon().ports)
            if (!p.forcedVlans.empty()) out[id] = p.forcedVlans;
        return out;
    }
    static Multicast multicast() {
        auto lock = sim().lock();
        return mcastDaemon().modes;
    }
};

// ---- reading --------------------------------------------------------------------------------

TEST_F(UplinkPortVlan, OneWalkServesEveryRead) {
    // Every read walks the list; other interfaces cost their list call only.
    const Calls walkAll = joined({{"list 0"}, kGe01Vlans, {"list 1", "list 2", "list 3", "list 4", "next 14 0",
                                  "mcast 14 10", "next 14 10", "list 5", "next 15 0", "list 6"}});
    // A keyed read still lists every interface but walks the VLANs of the matching one only.
    const Calls walkGe01 = joined({{"list 0"}, kGe01Vlans, {"list 1", "list 2", "list 3", "list 4", "list 5", "list 6"}});
    const Calls walkLag = {"list 0", "list 1", "list 2", "list 3", "list 4", "next 14 0", "mcast 14 10", "next 14 10",
                           "list 5", "list 6"};
    // An interface that matches no key, or a non-uplink one, costs only the list calls, indexes 0
    // to 6 for six interfaces.
    const Calls passAll = {"list 0", "list 1", "list 2", "list 3", "list 4", "list 5", "list 6"};
    // A URL key is checked before any call, so a key that cannot be parsed costs no call at all.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Types 0 and 7 in list order, mode-0 VLANs passed over; the multicast mode 4 shows as 5.
        {kTable, entries({entry("ge0/1", 100, 1, 3), entry("ge0/1", 300, 3, 1), entry("lag0/1", 10, 2, 5)}), walkAll},
        {kEntry, entries({entry("ge0/1", 100, 1, 3), entry("ge0/1", 300, 3, 1), entry("lag0/1", 10, 2, 5)}), walkAll},
        {kEntry + "=ge0%2F1", entries({entry("ge0/1", 100, 1, 3), entry("ge0/1", 300, 3, 1)}), walkGe01},
        {kEntry + "=ge0%2F1,300", entries({entry("ge0/1", 300, 3, 1)}), walkGe01},
        {kEntry + "=ge0%2F1,300/msanUplinkPortVlanMulticastMode", entries({R"({"msanUplinkPortVlanMulticastMode":1})"}),
         walkGe01},
        {kEntry + "=lag0%2F1/msanUplinkPortVlanIfName", entries({R"({"msanUplinkPortVlanIfName":"lag0/1"})"}), walkLag},
        // A key that matches nothing is an empty list: a VLAN at mode 0, another interface type,
        // an interface the daemon does not know.
        {kEntry + "=ge0%2F1,200", entries({}), walkGe01},
        {kEntry + "=ge1%2F1", entries({}), passAll},
        {kEntry + "=xe9%2F9,1", entries({}), passAll},
        // A query keeps the key's entries and writes the fields asked for.
        {kEntry + "=lag0%2F1?fields=msanUplinkPortVlanId", entries({R"({"msanUplinkPortVlanId":10})"}), walkLag},
        {kTable + "?fields=msanUplinkPortVlanMode",
         entries({R"({"msanUplinkPortVlanMode":1})", R"({"msanUplinkPortVlanMode":3})",
                  R"({"msanUplinkPortVlanMode":2})"}),
         walkAll},
        // A VLAN id beyond a signed 32-bit number names no entry; no debug verbs here.
        {kEntry + "=ge0%2F1,2147483648", error(500, 17, 0, "msanUplinkPortVlanTable: Invalid HTTP URL parameter; "),
         {}},
        {kTable + "/debugGet", error(400, 14, 0, "msanUplinkPortVlanTable: URL has invalid file path; "), {}},
    };
    // Reads leave the seeded state unchanged, so clearing the call record is enough between cases.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// Each fault makes the whole GET return only the error, with no partial entry list, although the
// other interfaces read fine.
TEST_F(UplinkPortVlan, AFailedStepAnswersOnlyTheError) {
    const struct {
        const char* what;
        std::function<void()> fault;
        Reply reply;
    } cases[] = {
        {"a stored forcing mode outside 1 to 3",
         [] {
             auto lock = sim().lock();
             // Mode 4 is outside the range 1 to 3 a shown entry may carry, so building the entry
             // fails.
             vlanDaemon().ports[14].forcedVlans[10] = 4;
         },
         vlanError(500, 20, 0, "JSON - creating error 'VLAN Mode'; ")},
        {"a stored multicast mode above 4",
         [] {
             auto lock = sim().lock();
             // A stored 5 would show as 6, above the MIB's range, so building the entry fails.
             mcastDaemon().modes[{14, 10}] = 5;
         },
         vlanError(500, 20, 0, "JSON - creating error 'Multicast Mode'; ")},
        {"a multicast mode refused",
         [] {
             auto lock = sim().lock();
             // The daemon's refusal code, 1 here, appears as the error's third number.
             mcastDaemon().refusals[RPC_GET_VLAN_MULTICAST_MODE] = 1;
         },
         vlanError(400, 47, 1, "Error getting value 'VLAN Multicast Mode'; Multicast mode refused")},
        {"a forced VLAN read unanswered",
         [] { sim().failCall(VLANPROFILE_PROG, RPC_GET_NEXT_FORCED_NETWORK_VID); },
         vlanError(500, 30, 0, "RPC call not successful; ")},
        {"an interface list unanswered",
         [] { sim().failCall(INTERFACE_PROG, RPC_INTERFACE_LIST_ITERATE); },
         vlanError(500, 30, 0, "RPC call not successful; ")},
    };
    // restore() and clearFaults() before each case, so only that case's fault is in force.
    for (const auto& c : cases) {
        restore();
        sim().clearFaults();
        c.fault();
        EXPECT_EQ(get(kTable), c.reply) << c.what;
    }
}

TEST_F(UplinkPortVlan, AnInterfaceWithoutEndOfVlansStopsAt5000) {
    {
        auto lock = sim().lock();
        auto& vlans = vlanDaemon().ports[15].forcedVlans;
        // All at mode 1 with no multicast mode stored, so each one shows multicast 1.
        for (int vlan = 1; vlan <= 5001; ++vlan) vlans[vlan] = 1;
    }
    std::vector<std::string> listed;
    for (int vlan = 1; vlan <= 5000; ++vlan) listed.push_back(entry("ge0/2", vlan, 1, 1));
    EXPECT_EQ(get(kEntry + "=ge0%2F2"), entries(listed));
    const Calls made = calls();
    // The walk asks after VLAN 4999, gets VLAN 5000 and stops without asking after it, then goes
    // on through the interface list.
    EXPECT_EQ(std::count(made.begin(), made.end(), "next 15 5000"), 0);
    EXPECT_EQ(std::count(made.begin(), made.end(), "next 15 4999"), 1);
    // The last call is the list call at index 6, which ends the interface list.
    EXPECT_EQ(made.back(), "list 6");
}

// ---- writing --------------------------------------------------------------------------------

TEST_F(UplinkPortVlan, MulticastModesRoundTrip) {
    // Modes 1 to 5 are written to the same entry without restore, so each POST overwrites the
    // previous one.
    for (int mode = 1; mode <= 5; ++mode) {
        const std::string body = R"({"msanUplinkPortVlanMode":2,"msanUplinkPortVlanMulticastMode":)" +
                                 std::to_string(mode) + "}";
        EXPECT_EQ(post(kEntry + "=ge0%2F2,7", body), kDone) << mode;
        // Stored as one less than written, 0 to 4.
        EXPECT_EQ(multicast().at({15, 7}), mode - 1) << mode;
        EXPECT_EQ(get(kEntry + "=ge0%2F2,7"), entries({entry("ge0/2", 7, 2, mode)})) << mode;
    }
}

TEST_F(UplinkPortVlan, WritesActOnTheUrlEntry) {
    // A POST looks the name up, checks the type of interface id 15, and looks the name up again
    // before writing.
    const Calls postGe02 = {"id ge0/2", "type 15", "id ge0/2"};
    const Forced seeded = seededForced();
    // Expected forced state: the seed with one VLAN's mode set on one interface.
    auto with = [&](unsigned id, int vlan, int mode) {
        Forced f = seeded;
        f[id][vlan] = mode;
        return f;
    };
    auto withMulticast = [&](int id, int vlan, int mode) {
        Multicast m = seededMulticast();
        m[{id, vlan}] = mode;
        return m;
    };
    // Refused requests must leave the seed untouched, and checks that fail before the look-up make
    // no calls. Without a URL key, POST is refused under the interface prefix and PATCH under the
    // table prefix. PATCH skips the type check, so it writes to the GPON interface that POST
    // refuses. DELETE writes mode 0 and no multicast mode. On the table path, DELETE takes the
    // interface only from msanUplinkPortVlanName.
    const struct {
        std::string method, path, body;
        Reply reply;
        Calls calls;
        Forced forced;
        Multicast multicast;
    } cases[] = {
        // POST: the type check, then the interface, the forcing mode and the multicast mode.
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanMode":1,"msanUplinkPortVlanMulticastMode":2})", kDone,
         joined({postGe02, {"force 15 400 1", "set mcast 15 400 1"}}), with(15, 400, 1), withMulticast(15, 400, 1)},
        // Only the modes given are written; the same or an empty interface name is no other.
        {"POST", kEntry + "=lag0%2F1,20", R"({"msanUplinkPortVlanIfName":"lag0/1","msanUplinkPortVlanMode":3})", kDone,
         {"id lag0/1", "type 14", "id lag0/1", "force 14 20 3"}, with(14, 20, 3), seededMulticast()},
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanIfName":"","msanUplinkPortVlanId":400,"msanUplinkPortVlanMode":2})",
         kDone, joined({postGe02, {"force 15 400 2"}}), with(15, 400, 2), seededMulticast()},
        // Mode 0 takes the VLAN out of the table (the daemon keeps it at 0).
        {"POST", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanMode":0})", kDone,
         {"id ge0/1", "type 10", "id ge0/1", "force 10 100 0"}, with(10, 100, 0), seededMulticast()},
        // POST's type check comes first: another type is 131 under the look-up's name.
        {"POST", kEntry + "=gpon0%2F1,5", R"({"msanUplinkPortVlanMode":1})",
         interfacesError(400, 131, 0, "Interface: Invalid interface 'Interface Type'; "), {"id gpon0/1", "type 12"},
         seeded, seededMulticast()},
        {"POST", kEntry, R"({"msanUplinkPortVlanIfName":"ge0/2","msanUplinkPortVlanMode":1})",
         interfacesError(400, 136, 0, "No interface specified 'Interface'; "), {}, seeded, seededMulticast()},
        {"POST", kEntry + "=ge0%2F2", R"({"msanUplinkPortVlanId":400,"msanUplinkPortVlanMode":1})",
         vlanError(400, 341, 0, "Value is missing.; "), postGe02, seeded, seededMulticast()},
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanMulticastMode":2})",
         vlanError(400, 341, 0, "Value is missing. 'VLAN Mode'; "), postGe02, seeded, seededMulticast()},
        {"POST", kEntry + "=ge0%2F2,400", "", vlanError(400, 341, 0, "Value is missing. 'VLAN Mode'; "), postGe02, seeded,
         seededMulticast()},
        // A body naming another entry is refused before any write.
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanIfName":"ge0/1","msanUplinkPortVlanMode":1})",
         vlanError(400, 1040, 0, "Different interface.; "), postGe02, seeded, seededMulticast()},
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanId":200,"msanUplinkPortVlanMode":1})",
         vlanError(409, 43, 0, "Different profile name 'msanUplinkPortVlanId'; "), postGe02, seeded,
         seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanId":200,"msanUplinkPortVlanMode":1})",
         vlanError(409, 43, 0, "Different profile name 'msanUplinkPortVlanId'; "), {"id ge0/1"}, seeded,
         seededMulticast()},
        // Values outside the MIB's, and members of another type.
        {"POST", kEntry + "=ge0%2F2,400", R"({"msanUplinkPortVlanMode":4})",
         vlanError(500, 21, 0, "JSON - parsing error 'VLAN Mode'; "), postGe02, seeded, seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanMulticastMode":0})",
         vlanError(500, 21, 0, "JSON - parsing error 'Multicast Mode'; "), {"id ge0/1"}, seeded, seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanMulticastMode":6})",
         vlanError(500, 21, 0, "JSON - parsing error 'Multicast Mode'; "), {"id ge0/1"}, seeded, seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanMode":"1"})",
         vlanError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanUplinkPortVlanMode'; "),
         {"id ge0/1"}, seeded, seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1,100", "[1]", vlanError(500, 21, 0, "JSON - parsing error; "), {"id ge0/1"}, seeded,
         seededMulticast()},
        // PATCH of one mode makes one setter call and keeps the other mode; it checks no type.
        {"PATCH", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanMulticastMode":4})", kDone,
         {"id ge0/1", "set mcast 10 100 3"}, seeded, withMulticast(10, 100, 3)},
        {"PATCH", kEntry + "=gpon0%2F1,5", R"({"msanUplinkPortVlanMode":2})", kDone, {"id gpon0/1", "force 12 5 2"},
         with(12, 5, 2), seededMulticast()},
        {"PATCH", kEntry, R"({"msanUplinkPortVlanIfName":"ge0/1","msanUplinkPortVlanMode":2})", vlanError(400, 136, 0, "No interface specified; "),
         {}, seeded, seededMulticast()},
        {"PATCH", kEntry + "=ge0%2F1", R"({"msanUplinkPortVlanMode":2})", vlanError(400, 341, 0, "Value is missing.; "),
         {"id ge0/1"}, seeded, seededMulticast()},
        {"PATCH", kEntry + "=xe9%2F9,1", R"({"msanUplinkPortVlanMode":2})",
         interfacesError(400, 132, 2, "Error getting interface data. 'Interface'; "), {"id xe9/9"}, seeded,
         seededMulticast()},
        // A key taken only in part names no entry.
        {"POST", kEntry + "=ge0%2F2,400x", R"({"msanUplinkPortVlanMode":1})",
         error(500, 17, 0, "msanUplinkPortVlanTable: Invalid HTTP URL parameter; "), {}, seeded, seededMulticast()},
        // DELETE: by the URL's key, which a body may only repeat, or by the body's members.
        {"DELETE", kEntry + "=ge0%2F1,300", R"({"msanUplinkPortVlanName":"lag0/1","msanUplinkPortVlanId":10})",
         vlanError(400, 1040, 0, "Different interface.; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,300", R"({"msanUplinkPortVlanId":10})",
         vlanError(409, 43, 0, "Different profile name 'msanUplinkPortVlanId'; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,300", R"({"msanUplinkPortVlanName":"ge0/1","msanUplinkPortVlanId":300})", kDone,
         {"id ge0/1", "force 10 300 0"}, with(10, 300, 0), seededMulticast()},
        // The key leaf the GET shows may repeat the URL's interface; any other name is refused
        // as a POST refuses it, before the name is looked up.
        {"DELETE", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanIfName":"ge0/1z","msanUplinkPortVlanId":100})",
         vlanError(400, 1040, 0, "Different interface.; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanIfName":"ge0/2","msanUplinkPortVlanId":100})",
         vlanError(400, 1040, 0, "Different interface.; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,100", R"({"msanUplinkPortVlanIfName":"ge0/1","msanUplinkPortVlanId":100})", kDone,
         {"id ge0/1", "force 10 100 0"}, with(10, 100, 0), seededMulticast()},
        {"DELETE", kTable, R"({"msanUplinkPortVlanName":"lag0/1","msanUplinkPortVlanId":10})", kDone,
         {"id lag0/1", "force 14 10 0"}, with(14, 10, 0), seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1", R"({"msanUplinkPortVlanId":10})", kDone, {"id lag0/1", "force 14 10 0"},
         with(14, 10, 0), seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1", R"({"msanUplinkPortVlanName":"ge0/1","msanUplinkPortVlanId":10})",
         vlanError(400, 1040, 0, "Different interface.; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1", R"({"msanUplinkPortVlanIfName":"ge0/1","msanUplinkPortVlanId":10})",
         vlanError(400, 1040, 0, "Different interface.; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1", R"({"msanUplinkPortVlanIfName":"lag0/1","msanUplinkPortVlanId":10})", kDone,
         {"id lag0/1", "force 14 10 0"}, with(14, 10, 0), seededMulticast()},
        {"DELETE", kTable, R"({"msanUplinkPortVlanIfName":"lag0/1","msanUplinkPortVlanId":10})",
         interfacesError(400, 136, 0, "No interface specified 'Interface'; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1", R"({"msanUplinkPortVlanName":"lag0/1"})",
         vlanError(400, 341, 0, "Value is missing.; "), {}, seeded, seededMulticast()},
        {"DELETE", kTable, "", vlanError(500, 21, 0, "JSON - parsing error; "), {}, seeded, seededMulticast()},
        {"DELETE", kTable, "{", vlanError(500, 21, 0, "JSON - parsing error; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,2147483648", "", error(500, 17, 0, "msanUplinkPortVlanTable: Invalid HTTP URL parameter; "),
         {}, seeded, seededMulticast()},
        // A DELETE naming a leaf of an entry, or a name no leaf has, takes no VLAN out.
        {"DELETE", kEntry + "=ge0%2F1,100/msanUplinkPortVlanMode", "",
         vlanError(501, 12, 0, "HTTP method not supported 'msanUplinkPortVlanMode'; "), {}, seeded, seededMulticast()},
        {"DELETE", kEntry + "=lag0%2F1,10/msanUplinkPortVlanMulticastMode",
         R"({"msanUplinkPortVlanName":"lag0/1","msanUplinkPortVlanId":10})",
         vlanError(501, 12, 0, "HTTP method not supported 'msanUplinkPortVlanMulticastMode'; "), {}, seeded,
         seededMulticast()},
        {"DELETE", kEntry + "=ge0%2F1,300/nosuchleaf", "",
         vlanError(501, 12, 0, "HTTP method not supported 'nosuchleaf'; "), {}, seeded, seededMulticast()},
    };
    // Each case is compared on its reply, its calls in order and the full state of both daemons.
    for (const auto& c : cases) {
        restore();
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(forced(), c.forced) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(multicast(), c.multicast) << c.method << " " << c.path << " " << c.body;
    }
}

// A POST or PATCH may name one leaf of the entry after its key, with or without a trailing "/":
// the write is the entry's, the same calls and the same modes afterwards.
TEST_F(UplinkPortVlan, WritesThroughOneLeafOfTheEntryWriteAsTheEntry) {
    // Each case first writes through the entry path alone and keeps its calls and resulting state.
    // It then writes through "/leaf" and "/leaf/" from the same start and expects the same.
    const struct {
        std::string method, leaf, body;
    } cases[] = {
        {"POST", "msanUplinkPortVlanMode", R"({"msanUplinkPortVlanMode":1})"},
        {"PATCH", "msanUplinkPortVlanMode", R"({"msanUplinkPortVlanMode":1})"},
        {"PATCH", "msanUplinkPortVlanMulticastMode", R"({"msanUplinkPortVlanMulticastMode":3})"},
        {"POST", "msanUplinkPortVlanId", R"({"msanUplinkPortVlanMode":2})"},
        {"POST", "msanUplinkPortVlanIfName", R"({"msanUplinkPortVlanMode":3})"},
    };
    const std::string entry = kEntry + "=ge0%2F2,400";
    for (const auto& c : cases) {
        restore();
        sim().clearCalls();
        // ASSERT stops the test if the plain write fails, since its results are the reference for
        // the leaf paths.
        ASSERT_EQ(request(c.method, entry, c.body), kDone) << c.method << " " << c.body;
        const Calls made = calls();
        const Forced afterForced = forced();
        const Multicast afterMulticast = multicast();
        // The reference write must change something; otherwise a leaf write that did nothing would
        // match it.
        ASSERT_TRUE(afterForced != seededForced() || afterMulticast != seededMulticast()) << c.body;
        for (const std::string& suffix : {"/" + c.leaf, "/" + c.leaf + "/"}) {
            restore();
            sim().clearCalls();
            EXPECT_EQ(request(c.method, entry + suffix, c.body), kDone) << c.method << " " << suffix;
            EXPECT_EQ(calls(), made) << c.method << " " << suffix;
            EXPECT_EQ(forced(), afterForced) << c.method << " " << suffix;
            EXPECT_EQ(multicast(), afterMulticast) << c.method << " " << suffix;
        }
    }
}

// Writes stop at the first refused step: nothing after it is called, and whatever was written
// before it stays.
TEST_F(UplinkPortVlan, RefusedWritesStopWhereRefused) {
    // A refused forcing mode writes no multicast mode.
    {
        auto lock = sim().lock();
        // Refusal code 7 on the forcing set of port 15, which comes back as the error's third
        // number.
        vlanDaemon().ports[15].refusals[RPC_SET_FORCED_NETWORK_INTERFACE_VID] = 7;
    }
    const std::string both = R"({"msanUplinkPortVlanMode":1,"msanUplinkPortVlanMulticastMode":2})";
    EXPECT_EQ(post(kEntry + "=ge0%2F2,400", both),
              vlanError(400, 46, 7, "Error setting value 'Network VLAN'; Interface refused"));
    // The POST made the two look-ups, the type check and the refused forcing set, and then no
    // multicast set.
    EXPECT_EQ(calls(), (Calls{"id ge0/2", "type 15", "id ge0/2", "force 15 400 1"}));
    EXPECT_EQ(multicast(), seededMulticast());

    // A refused multicast mode leaves the forcing mode written.
    restore();
    sim().clearCalls();
    {
        auto lock = sim().lock();
        // This time the forcing set succeeds and the multicast set is refused; PATCH makes a
        // single look-up and no type check.
        mcastDaemon().refusals[RPC_SET_VLAN_MULTICAST_MODE] = 1;
    }
    EXPECT_EQ(patch(kEntry + "=ge0%2F2,400", both),
              vlanError(400, 46, 1, "Error setting value 'VLAN Multicast Mode'; Multicast mode refused"));
    EXPECT_EQ(calls(), (Calls{"id ge0/2", "force 15 400 1", "set mcast 15 400 1"}));
    // ge0/2 had no seeded VLANs, so its map holds only the forced 400.
    EXPECT_EQ(forced().at(15), (std::map<int, int>{{400, 1}}));
    EXPECT_EQ(multicast(), seededMulticast());

    // No reply is 30.
    restore();
    // The forcing set gets no reply, so the DELETE fails with 500/30 naming 'Network VLAN'.
    sim().failCall(VLANPROFILE_PROG, RPC_SET_FORCED_NETWORK_INTERFACE_VID);
    EXPECT_EQ(del(kEntry + "=ge0%2F1,100"), vlanError(500, 30, 0, "RPC call not successful 'Network VLAN'; "));
}

}  // namespace
