// The service profile table of VELMARON-MSAN-MIB end to end, against the stand-in service
// profile daemon: whole replies, the daemon calls each request made with their arguments, in
// order, and what the daemon holds afterwards.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "progs/onumcastprofile_state.h"
#include "progs/onuqos_state.h"
#include "progs/onuvlanprofile_state.h"
#include "progs/qos_flowprofile_state.h"
#include "progs/servprofile_state.h"
#include "progs/vlanprofile_state.h"
#include "restconf_client.h"
#include "servprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::ServProfile;

// kMib is the module prefix shared by the table path kProfiles and its entry path kProfile.
const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kProfiles = kMib + "msanServiceProfileTable";
const std::string kProfile = kProfiles + "/msanServiceProfileEntry";

// Wraps a string in double quotes for building JSON bodies; nothing is escaped, and only plain
// names and numbers are passed in.
std::string q(const std::string& s) { return "\"" + s + "\""; }

// The daemon's calls: "get <name>", "set<procedure> <name> <value>", "reconfigure <name> <kind> <1>" ...
std::string describe(const nodesim::CallRecord& c) {
    // The get, next, create, delete and applied procedures take a single XDR string, the profile
    // name, decoded here.
    auto name = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    // Setters are shown by procedure number, so the expected lists read "set<number> <name>
    // <value>" whatever the member.
    const std::string set = "set" + std::to_string(c.procedure) + " ";
// A string setter: the profile name, then the value in single quotes, so an empty value shows as
// ''.
#define TEXT(proc, stub) \
    case proc: { \
        auto a = c.decode<stub##_1_argument>((xdrproc_t)xdr_##stub##_1_argument); \
        return set + a->arg1 + " '" + a->arg2 + "'"; \
    }
// A numeric setter: the value is cast to int so enumerations and short members print as plain
// numbers, for example a stored -1 prints as "-1".
#define NUMBER(proc, stub) \
    case proc: { \
        auto a = c.decode<stub##_1_argument>((xdrproc_t)xdr_##stub##_1_argument); \
        return set + a->arg1 + " " + std::to_string(static_cast<int>(a->arg2)); \
    }
    switch (c.procedure) {
    case RPC_GET_SERV_PROFILE: return "get " + name();
    case RPC_GET_NEXT_SERV_PROFILE: return "next " + name();
    case RPC_CREATE_SERV_PROFILE: return "create " + name();
    case RPC_DELETE_SERV_PROFILE: return "delete " + name();
    case RPC_SERV_PROFILE_IS_APPLIED_ON_INTF: return "applied " + name();
    // Two numbers follow the name; every expected list shows "1 1" after a successful write.
    case RPC_PROFILE_UTILITY_FUNCTION: {
        auto a = c.decode<rpc_profile_utility_function_1_argument>(
            (xdrproc_t)xdr_rpc_profile_utility_function_1_argument);
        return "reconfigure " + std::string(a->arg1) + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
    }
    // The termination point setter carries two numbers after the name, type then bitmap, the
    // bitmap printed as the signed short the daemon gets.
    case RPC_SET_SERV_PROFILE_ONU_TERMINATION_POINT: {
        auto a = c.decode<rpc_set_serv_profile_onu_termination_point_1_argument>(
            (xdrproc_t)xdr_rpc_set_serv_profile_onu_termination_point_1_argument);
        return set + a->arg1 + " " + std::to_string(a->arg2) + " " + std::to_string(a->arg3);
    }
        TEXT(RPC_SET_SERV_PROFILE_SERVICEFLOWPROFILE, rpc_set_serv_profile_serviceflowprofile)
        TEXT(RPC_SET_SERV_PROFILE_MCASTPROFILE, rpc_set_serv_profile_mcastprofile)
        TEXT(RPC_SET_SERV_PROFILE_VLANPROFILE, rpc_set_serv_profile_vlanprofile)
        TEXT(RPC_SET_SERV_PROFILE_L2CPPROFILE, rpc_set_serv_profile_l2cpprofile)
        TEXT(RPC_SET_SERV_PROFILE_SECURITYPROFILE, rpc_set_serv_profile_securityprofile)
        TEXT(RPC_SET_SERV_PROFILE_ONU_TCONT_PROFILE, rpc_set_serv_profile_onu_tcont_profile)
        TEXT(RPC_SET_SERV_PROFILE_ONU_FLOW_PROFILE, rpc_set_serv_profile_onu_flow_profile)
        TEXT(RPC_SET_SERV_PROFILE_ONU_VLAN_PROFILE, rpc_set_serv_profile_onu_vlan_profile)
        TEXT(RPC_SET_SERV_PROFILE_ONU_MCAST_PROFILE, rpc_set_serv_profile_onu_mcast_profile)
        TEXT(RPC_SET_SERV_PROFILE_DHCPRA_CID_FORMAT, rpc_set_serv_profile_dhcpra_cid_format)
        TEXT(RPC_SET_SERV_PROFILE_DHCPRA_RID_FORMAT, rpc_set_serv_profile_dhcpra_rid_format)
        TEXT(RPC_SET_SERV_PROFILE_DHCPRA_CID_FORMAT_IPV6, rpc_set_serv_profile_dhcpra_cid_format_ipv6)
        TEXT(RPC_SET_SERV_PROFILE_DHCPRA_RID_FORMAT_IPV6, rpc_set_serv_profile_dhcpra_rid_format_ipv6)
        TEXT(RPC_SET_SERV_PROFILE_PPPOE_CID_FORMAT, rpc_set_serv_profile_pppoe_cid_format)
        TEXT(RPC_SET_SERV_PROFILE_PPPOE_RID_FORMAT, rpc_set_serv_profile_pppoe_rid_format)
        NUMBER(RPC_SET_SERV_PROFILE_VIRT_GEM_ID, rpc_set_serv_profile_virt_gem_id)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRA, rpc_set_serv_profile_dhcpra)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRACLIENTTRUST, rpc_set_serv_profile_dhcpraclienttrust)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRACLIENTOPT82UNIEX, rpc_set_serv_profile_dhcpraclientopt82uniex)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRACLIENTOPT82INS, rpc_set_serv_profile_dhcpraclientopt82ins)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRAMAXRATE, rpc_set_serv_profile_dhcpramaxrate)
        NUMBER(RPC_SERV_PROFILE_SET_DHCPRA_CIRCUIT_ID, rpc_serv_profile_set_dhcpra_circuit_id)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRA_IPV6, rpc_set_serv_profile_dhcpra_ipv6)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRA_CLIENTTRUST_IPV6, rpc_set_serv_profile_dhcpra_clienttrust_ipv6)
        NUMBER(RPC_SERV_PROFILE_SET_DHCPRA_INTERFACE_ID_IPV6, rpc_serv_profile_set_dhcpra_interface_id_ipv6)
        NUMBER(RPC_SET_SERV_PROFILE_DHCPRA_ENTERPRISE_NUMBER_IPV6, rpc_set_serv_profile_dhcpra_enterprise_number_ipv6)
        NUMBER(RPC_SET_SERV_PROFILE_PPPOEIA, rpc_set_serv_profile_pppoeia)
        NUMBER(RPC_SET_SERV_PROFILE_PPPOEIA_MAXRATE, rpc_set_serv_profile_pppoeia_maxrate)
        NUMBER(RPC_SERV_PROFILE_SET_PPPOEIA_CIRCUIT_ID, rpc_serv_profile_set_pppoeia_circuit_id)
    default: return "procedure " + std::to_string(c.procedure);
    }
#undef TEXT
#undef NUMBER
}

// "full": every member set, its enumerations inside their maps.
rpcServProf fullRecord() {
    // Zeroed first so every member not set below holds 0 and every string is empty.
    rpcServProf p{};
    std::strcpy(p.serviceFlowProfile, "sflow");
    std::strcpy(p.mcastProfile, "mcast");
    std::strcpy(p.vlanProfile, "vlan");
    std::strcpy(p.l2cpProfile, "l2cp");
    std::strcpy(p.securityProfile, "sec");
    std::strcpy(p.onuTcontProfile, "tcont");
    std::strcpy(p.onuFlowProfile, "oflow");
    std::strcpy(p.onuVlanProfile, "ovlan");
    std::strcpy(p.onuMcastProfile, "omcast");
    p.onuVirtGemId = 17;
    // 0x8001 cast to short is -32767; that is the number the type-only PATCH sends with a new
    // type, and it reads back as the "QACA" of kFullJson.
    p.onuTerminationPoint.tp = {SERVPROFILE_ONU_TP_UNI_3, static_cast<short>(0x8001)};
    p.atmVpi = 8;
    p.dhcpRa = 3;
    // Stored 2 shows as 1 in kFullJson, per the trust map in the enumeration test;
    // dhcpRaOpt82UnicastExt 2 likewise shows 1, and dhcpRaOpt82Insertion 1 shows 0.
    p.dhcpRaClientTrust = 2;
    p.dhcpRaOpt82UnicastExt = 2;
    p.dhcpRaOpt82Insertion = 1;
    p.dhcpRaMaxRate = 100;
    p.dhcpRaCircuitId = SERVPROFILE_DHCPRA_CID_CUSTOM;
    std::strcpy(p.dhcpRaCidFormat, "%p");
    std::strcpy(p.dhcpRaRidFormat, "%m");
    p.dhcpRaIpv6 = 4;
    p.dhcpRaClientTrustIpv6 = 1;
    p.dhcpRaInterfaceIdIpv6 = SERVPROFILE_DHCPRA6_IID_ETHERNET;
    std::strcpy(p.dhcpRaCidFormatIpv6, "if6");
    std::strcpy(p.dhcpRaRidFormatIpv6, "rid6");
    p.dhcpRaEnterpriseNumberIpv6 = 3561;
    p.pppoeIa = 5;
    // A stored -1 shows as a rate limit of 0 in kFullJson.
    p.pppoeIaMaxRate = -1;
    p.pppoeIaCircuitId = SERVPROFILE_PPPOEIA_CID_CUSTOM;
    std::strcpy(p.pppoeCidFormat, "pc");
    std::strcpy(p.pppoeRidFormat, "pr");
    return p;
}

// A profile for the daemon's list; applied ones get interface id 5, and that makes them read with
// usage 1 instead of 2 and refuse PATCH.
ServProfile seed(const std::string& name, const rpcServProf& record, bool applied = false) {
    ServProfile p;
    p.name = name;
    p.record = record;
    if (applied) p.interfaces = {5};
    return p;
}

// fullRecord() as the reply shows it, members in the reply's own order; usage 2 because "full" is
// applied nowhere.
const std::string kFullJson =
    R"({"msanServiceProfileName":"full","msanServiceProfileServiceFlowProfileName":"sflow",)"
    R"("msanServiceProfileMulticastProfileName":"mcast","msanServiceProfileVlanProfileName":"vlan",)"
    R"("msanServiceProfileL2cpProfileName":"l2cp","msanServiceProfileSecurityProfileName":"sec",)"
    R"("msanServiceProfileOnuFlowProfileName":"oflow","msanServiceProfileOnuVlanProfileName":"ovlan",)"
    R"("msanServiceProfileOnuMulticastProfileName":"omcast","msanServiceProfileOnuTcontProfileName":"tcont",)"
    R"("msanServiceProfileOnuVirtGemPortId":17,"msanServiceProfileOnuTpType":3,)"
    R"("msanServiceProfileOnuTpUniBitMap":"QACA","msanServiceProfileDhcpRa":3,)"
    R"("msanServiceProfileDhcpRaTrustClients":1,"msanServiceProfileDhcpRaOpt82UnicastExtension":1,)"
    R"("msanServiceProfileDhcpRaOpt82Insert":0,"msanServiceProfileDhcpRaRateLimit":100,)"
    R"("msanServiceProfileDhcpRaCircuitIdCustomFormat":"%p","msanServiceProfileDhcpRaRemoteIdCustomFormat":"%m",)"
    R"("msanServiceProfileDhcpRaCircuitIdType":4,"msanServiceProfileDhcpv6Ra":4,)"
    R"("msanServiceProfileDhcpv6RaTrustClients":0,"msanServiceProfileDhcpv6RaRemoteIdEnterpriseNum":3561,)"
    R"("msanServiceProfileDhcpv6RaInterfaceIdType":2,"msanServiceProfileDhcpv6RaInterfaceIdCustomFormat":"if6",)"
    R"("msanServiceProfileDhcpv6RaRemoteIdCustomFormat":"rid6","msanServiceProfilePppoeIA":1,)"
    R"("msanServiceProfilePppoeIARateLimit":0,"msanServiceProfilePPPoeIACircuitIdType":4,)"
    R"("msanServiceProfilePPPoeIACircuitIdCustomFormat":"pc","msanServiceProfilePPPoeIARemoteIdCustomFormat":"pr",)"
    R"("msanServiceProfileUsage":2})";

// Wraps entries in the MIB's table envelope; profiles({}) is the empty table.
Reply profiles(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanServiceProfileTable", "msanServiceProfileEntry", entries);
}
// Refusals under the service profile module, called as (HTTP status, code, daemon code, message).
const e2e::Refusal profileError{"Service profile"};

// The daemon of every test: "full" (every member), "applied" (empty, applied to an interface)
// and "plain" (empty).
class ServiceProfiles : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        // The base suite is set up first so that the simulator exists before it is seeded.
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        const rpcServProf empty{};
        // The daemon lists its profiles in this order, applied, full, plain, and the walk and
        // names() follow it.
        daemon().profiles = std::vector<ServProfile>{seed("applied", empty, true), seed("full", fullRecord()),
                                                     seed("plain", empty)};
        // The profiles of other daemons that a service profile may name.
        nodesim::QosFlowProfile flow;
        flow.name = "sf";
        sim().state<nodesim::QosFlowProfiles>().profiles.put(flow);
        nodesim::OnuTcontProfile tcont;
        tcont.name = "tc";
        sim().state<nodesim::OnuQosProfiles>().tconts.put(tcont);
        nodesim::OnuFlowProfile onuFlow;
        onuFlow.name = "of";
        sim().state<nodesim::OnuQosProfiles>().flows.put(onuFlow);
        nodesim::OnuVlanProfile onuVlan;
        onuVlan.name = "ov";
        sim().state<nodesim::OnuVlanProfiles>().profiles.put(onuVlan);
        nodesim::OnuMcastProfile onuMcast;
        onuMcast.name = "om";
        sim().state<nodesim::OnuMcastProfiles>().profiles.put(onuMcast);
        nodesim::VlanProfile vlan;
        vlan.name = "vp";
        sim().state<nodesim::VlanProfiles>().profiles.put(vlan);
        // Taken after all seeding, so each SetUp can return to exactly this state whatever the
        // previous test wrote.
        snapshot = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            // Restored under the lock so the daemon never sees a half-restored state.
            sim().restore(snapshot);
        }
        // Faults from onReply or failCall are dropped before the login, which itself reads a
        // profile.
        sim().clearFaults();
        logIn(kProfile + "=plain/msanServiceProfileName");
    }
    // Cleared again so a failing test cannot leave a fault for the next suite.
    void TearDown() override { sim().clearFaults(); }

    static nodesim::ServProfiles& daemon() { return sim().state<nodesim::ServProfiles>(); }

    // Only the service profile daemon's calls; those made to the neighbouring daemons are not
    // listed.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls(SERVPROFILE_PROG)) out.push_back(describe(c));
        return out;
    }
    // Profile names in the daemon's order, copied under the lock; refusal cases use it to prove
    // nothing was created or deleted.
    static std::vector<std::string> names() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : daemon().profiles) out.push_back(p.name);
        return out;
    }
    // A held profile's record, or an empty one for an absent profile.
    static rpcServProf held(const std::string& name) {
        auto lock = sim().lock();
        // Profiles are looked up by name alone.
        const auto* p = daemon().profiles.find({name});
        return p == nullptr ? rpcServProf{} : p->record;
    }
    // Stores a profile under its name; the tests use it to reset "full", "enum" and "uni" to a
    // known record between cases.
    static void put(const ServProfile& p) {
        auto lock = sim().lock();
        daemon().profiles.put(p);
    }

    // Shared by all tests of the suite, filled once by SetUpTestSuite and read by every SetUp.
    static inline nodesim::Snapshot snapshot;
};

// ---- reading ------------------------------------------------------------------------------

TEST_F(ServiceProfiles, ProfilesAreReadByKeyWalkedAndQueried) {
    // What a zeroed record shows: the names empty, but several enumerations not 0, for example the
    // termination point type and the circuit id types show 1 for a stored 0.
    const std::string kEmpty =
        R"("msanServiceProfileServiceFlowProfileName":"","msanServiceProfileMulticastProfileName":"",)"
        R"("msanServiceProfileVlanProfileName":"","msanServiceProfileL2cpProfileName":"",)"
        R"("msanServiceProfileSecurityProfileName":"","msanServiceProfileOnuFlowProfileName":"",)"
        R"("msanServiceProfileOnuVlanProfileName":"","msanServiceProfileOnuMulticastProfileName":"",)"
        R"("msanServiceProfileOnuTcontProfileName":"","msanServiceProfileOnuVirtGemPortId":0,)"
        R"("msanServiceProfileOnuTpType":1,"msanServiceProfileOnuTpUniBitMap":"AAAA","msanServiceProfileDhcpRa":0,)"
        R"("msanServiceProfileDhcpRaTrustClients":1,"msanServiceProfileDhcpRaOpt82UnicastExtension":0,)"
        R"("msanServiceProfileDhcpRaOpt82Insert":1,"msanServiceProfileDhcpRaRateLimit":0,)"
        R"("msanServiceProfileDhcpRaCircuitIdCustomFormat":"","msanServiceProfileDhcpRaRemoteIdCustomFormat":"",)"
        R"("msanServiceProfileDhcpRaCircuitIdType":1,"msanServiceProfileDhcpv6Ra":0,)"
        R"("msanServiceProfileDhcpv6RaTrustClients":1,"msanServiceProfileDhcpv6RaRemoteIdEnterpriseNum":0,)"
        R"("msanServiceProfileDhcpv6RaInterfaceIdType":1,"msanServiceProfileDhcpv6RaInterfaceIdCustomFormat":"",)"
        R"("msanServiceProfileDhcpv6RaRemoteIdCustomFormat":"","msanServiceProfilePppoeIA":0,)"
        R"("msanServiceProfilePppoeIARateLimit":0,"msanServiceProfilePPPoeIACircuitIdType":1,)"
        R"("msanServiceProfilePPPoeIACircuitIdCustomFormat":"","msanServiceProfilePPPoeIARemoteIdCustomFormat":"",)";
    // "applied" is empty but held on an interface, hence usage 1; "plain" below shows usage 2.
    const std::string kAppliedJson = R"({"msanServiceProfileName":"applied",)" + kEmpty +
                                     R"("msanServiceProfileUsage":1})";
    const std::string kPlainJson = R"({"msanServiceProfileName":"plain",)" + kEmpty + R"("msanServiceProfileUsage":2})";
    // The walk starts with "next" on an empty name; each profile found is read ("get") and asked
    // whether it is applied, then used as the name for the next "next", until the last one answers
    // the end.
    const Calls walk{"next ",        "get applied", "applied applied", "next applied", "get full",
                     "applied full", "next full",   "get plain",       "applied plain", "next plain"};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kProfile + "=full", profiles({kFullJson}), {"get full", "applied full"}},
        {kProfiles, profiles({kAppliedJson, kFullJson, kPlainJson}), walk},
        {kProfile + "=applied/msanServiceProfileUsage", profiles({R"({"msanServiceProfileUsage":1})"}),
         {"get applied", "applied applied"}},
        // The leaf names are spelled as they stand: "PPPoe" here, "Pppoe" elsewhere.
        {kProfile + "=full/msanServiceProfilePppoeIACircuitIdType", profiles({"{}"}), {"get full", "applied full"}},
        {kProfile + "?fields=msanServiceProfileUsage;msanServiceProfileOnuTpType",
         profiles({R"({"msanServiceProfileUsage":1,"msanServiceProfileOnuTpType":1})",
                   R"({"msanServiceProfileUsage":2,"msanServiceProfileOnuTpType":3})",
                   R"({"msanServiceProfileUsage":2,"msanServiceProfileOnuTpType":1})"}),
         walk},
        {kProfile + "=nosuch", profileError(400, 47, SERVPROFILE_NOT_FOUND, "Error getting value; Profile not found"),
         {"get nosuch"}},
    };
    // Reads change nothing, so only the call log is reset between cases.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }

    // A walk stops on any refusal other than the end of the list.
    sim().onReply<rpcResultServProf>(SERVPROFILE_PROG, RPC_GET_NEXT_SERV_PROFILE, [](rpcResultServProf& r) {
        r.result.code = SERVPROFILE_ERROR;
        std::strcpy(r.result.message, "busy");
    });
    EXPECT_EQ(get(kProfiles), profileError(400, 47, SERVPROFILE_ERROR, "Error getting value; busy"));
    sim().clearFaults();

    // No profile: the wrappers around an empty list; a daemon that fails: 30.
    {
        auto lock = sim().lock();
        // With no profiles the single "next " answers the end at once and the reply is the empty
        // table, not an error.
        daemon().profiles.clear();
    }
    sim().clearCalls();
    EXPECT_EQ(get(kProfiles), profiles({}));
    EXPECT_EQ(calls(), Calls{"next "});
    // A failed call, unlike a refusal, gives 500/30.
    sim().failCall(SERVPROFILE_PROG, RPC_GET_NEXT_SERV_PROFILE);
    EXPECT_EQ(get(kProfiles), profileError(500, 30, 0, "RPC call not successful; "));
}

// Each enumeration both ways: what a stored value shows, and what a written leaf value stores
// (read back through the daemon's record).
TEST_F(ServiceProfiles, EnumerationsMapBothWaysAndRefuseWhatTheyDoNotKnow) {
    // A stored field as an int, whatever its type (some are enumerations that tests fill with
    // codes outside their values).
    struct Field {
        // get and set reach one member of the record through plain int bytes, so a test can store
        // codes that no enumerator names.
        std::function<int(const rpcServProf&)> get;
        std::function<void(rpcServProf&, int)> set;
    };
// The static_assert holds every member used here to exactly int size, so the memcpy reads and
// writes whole values and never spills into a neighbour.
#define SERVPROF_FIELD(member)                                                  \
    Field{[](const rpcServProf& p) {                                            \
              int v = 0;                                                        \
              static_assert(sizeof p.member == sizeof v);                       \
              std::memcpy(&v, &p.member, sizeof v);                             \
              return v;                                                         \
          },                                                                    \
          [](rpcServProf& p, int v) { std::memcpy(&p.member, &v, sizeof v); }}
    const Field tpType = SERVPROF_FIELD(onuTerminationPoint.tp.type);
    const Field dhcpCircuit = SERVPROF_FIELD(dhcpRaCircuitId);
    const Field v6Id = SERVPROF_FIELD(dhcpRaInterfaceIdIpv6);
    const Field pppoeCircuit = SERVPROF_FIELD(pppoeIaCircuitId);
    const Field trust = SERVPROF_FIELD(dhcpRaClientTrust);
    const Field trust6 = SERVPROF_FIELD(dhcpRaClientTrustIpv6);
    const Field uniEx = SERVPROF_FIELD(dhcpRaOpt82UnicastExt);
    const Field insert = SERVPROF_FIELD(dhcpRaOpt82Insertion);
    const Field pppoe = SERVPROF_FIELD(pppoeIa);
    const Field pppoeRate = SERVPROF_FIELD(pppoeIaMaxRate);
#undef SERVPROF_FIELD
    // -100 is no value of any member here, so it can mark the rows where reading or writing must
    // fail.
    const int kFails = -100;  // the stored value fails the read (20) / the written one is refused (21)
    const struct {
        std::string leaf;
        Field field;
        std::vector<std::pair<int, int>> shown;   // stored, shown
        std::vector<std::pair<int, int>> stored;  // written, stored
    } cases[] = {
        {"msanServiceProfileOnuTpType", tpType, {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 3}, {5, kFails}},
         {{1, 0}, {2, 1}, {3, 2}, {0, kFails}, {4, kFails}}},
        {"msanServiceProfileDhcpRaCircuitIdType", dhcpCircuit, {{0, 1}, {3, 4}, {7, kFails}},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, kFails}}},
        {"msanServiceProfileDhcpv6RaInterfaceIdType", v6Id, {{0, 1}, {2, 3}, {3, kFails}},
         {{1, 0}, {3, 2}, {4, kFails}}},
        {"msanServiceProfilePPPoeIACircuitIdType", pppoeCircuit, {{0, 1}, {1, 3}, {2, 4}, {3, kFails}},
         {{1, 0}, {3, 1}, {4, 2}, {2, kFails}}},
        {"msanServiceProfileDhcpRaTrustClients", trust, {{1, 0}, {2, 1}, {0, 1}}, {{0, 1}, {1, 2}, {2, kFails}}},
        {"msanServiceProfileDhcpv6RaTrustClients", trust6, {{1, 0}, {2, 1}}, {{0, 1}, {1, 2}, {-1, kFails}}},
        {"msanServiceProfileDhcpRaOpt82UnicastExtension", uniEx, {{2, 1}, {1, 0}, {0, 0}}, {{1, 2}, {0, 1}, {5, 1}}},
        {"msanServiceProfileDhcpRaOpt82Insert", insert, {{1, 0}, {2, 1}, {9, 1}}, {{0, 1}, {1, 2}, {5, 2}}},
        {"msanServiceProfilePppoeIA", pppoe, {{0, 0}, {1, 1}, {7, 1}}, {{0, 0}, {1, 1}, {2, kFails}}},
        {"msanServiceProfilePppoeIARateLimit", pppoeRate, {{-1, 0}, {0, 0}, {250, 250}},
         {{0, -1}, {250, 250}, {-1, -1}}},
    };
    // For each leaf, every stored value is read back as its shown value, then every written value
    // is checked as what the daemon ends up holding.
    for (const auto& c : cases) {
        for (const auto& [stored, shown] : c.shown) {
            rpcServProf record{};
            // Only the tested member is set, so the rest of the entry reads as zeroed and cannot
            // be what fails.
            c.field.set(record, stored);
            put(seed("enum", record));
            const std::string what = c.leaf + " stored " + std::to_string(stored);
            // For example, the termination point type stored as 3 or 4 shows 3, and stored 5 fails
            // with 500/20.
            const Reply expected = shown == kFails ? profileError(500, 20, 0, "JSON - creating error; ")
                                                   : profiles({"{" + q(c.leaf) + ":" + std::to_string(shown) + "}"});
            EXPECT_EQ(get(kProfile + "=enum/" + c.leaf), expected) << what;
            // A value no map takes fails the whole entry, not only its own leaf.
            if (shown == kFails) {
                EXPECT_EQ(get(kProfile + "=enum"), expected) << what;
            }
        }
        // Some maps take values outside their range: an Opt82 unicast extension of 5 is stored as
        // 1, the same as writing 0, and an insertion of 5 is stored as 2, the same as writing 1.
        for (const auto& [written, stored] : c.stored) {
            put(seed("enum", rpcServProf{}));
            const std::string what = c.leaf + " written " + std::to_string(written);
            sim().clearCalls();
            // PATCH runs its preliminary reads before checking the body's values, so a refused
            // value still leaves those three calls behind.
            const Reply reply =
                request("PATCH", kProfile + "=enum", "{" + q(c.leaf) + ":" + std::to_string(written) + "}");
            // A refused value sends no setter and no reconfiguration: the calls stop after the
            // applied, get, applied reads.
            if (stored == kFails) {
                EXPECT_EQ(reply, profileError(500, 21, 0, "JSON - parsing error; ")) << what;
                EXPECT_EQ(calls(), (Calls{"applied enum", "get enum", "applied enum"})) << what;
            } else {
                EXPECT_EQ(reply, kDone) << what;
                // Read back from the daemon's record, not the reply, so the stored code is checked
                // directly: a rate limit written as 0 must be held as -1.
                rpcServProf now = held("enum");
                EXPECT_EQ(c.field.get(now), stored) << what;
            }
        }
    }
}

TEST_F(ServiceProfiles, TheUniBitmapShowsAndReadsInTheDaemonsBitOrder) {
    const struct {
        int stored;      // the daemon's 16 bits
        std::string text;
    } cases[] = {
        {0x0000, "AAAA"}, {0x0001, "QAAA"}, {0x0002, "IAAA"}, {0x8000, "AACA"}, {0xFFFF, "f/+A"}, {0x8001, "QACA"},
    };
    for (const auto& c : cases) {
        rpcServProf record{};
        // The daemon holds the map as a short, so 0x8000 becomes -32768 and 0xFFFF becomes -1.
        record.onuTerminationPoint.tp.uniBitmap = static_cast<short>(c.stored);
        put(seed("uni", record));
        EXPECT_EQ(get(kProfile + "=uni/msanServiceProfileOnuTpUniBitMap"),
                  profiles({R"({"msanServiceProfileOnuTpUniBitMap":")" + c.text + "\"}"}))
            << c.text;
        // Written back, the map goes to the daemon widened as a signed 16-bit number.
        put(seed("uni", rpcServProf{}));
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=uni", R"({"msanServiceProfileOnuTpUniBitMap":")" + c.text + "\"}"),
                  kDone)
            << c.text;
        // A map-only write still sends the stored type with it: 0, then the short value, such as
        // "set78 uni 0 -1" for 0xFFFF, before the reconfiguration.
        EXPECT_EQ(calls(), (Calls{"applied uni", "get uni", "applied uni",
                                  "set78 uni 0 " + std::to_string(static_cast<short>(c.stored)), "reconfigure uni 1 1"}))
            << c.text;
    }
    // Bit 0 and bits from 17 on of the text are no UNI; more than 4 octets is refused.
    const struct {
        std::string text;
        Reply reply;
        int stored;
    } written[] = {
        {"gAAA", kDone, 0},
        {"AAAB", kDone, 0},
        {"QAAAAA==", kDone, 1},
        {"QAAAAAA=", profileError(500, 21, 0, "JSON - parsing error; "), 0},
    };
    // Each text is written to a zeroed profile and the held map compared; a refused text leaves it
    // at 0.
    for (const auto& w : written) {
        put(seed("uni", rpcServProf{}));
        EXPECT_EQ(request("PATCH", kProfile + "=uni", R"({"msanServiceProfileOnuTpUniBitMap":")" + w.text + "\"}"),
                  w.reply)
            << w.text;
        EXPECT_EQ(held("uni").onuTerminationPoint.tp.uniBitmap, w.stored) << w.text;
    }
}

// ---- writing ------------------------------------------------------------------------------

TEST_F(ServiceProfiles, PostCreatesThenSetsTheGivenMembersInTheDaemonsOrder) {
    // Members in an order of their own: the setters run in the daemon's.
    const std::string body =
        R"({"msanServiceProfilePPPoeIARemoteIdCustomFormat":"rid","msanServiceProfilePppoeIARateLimit":0,)"
        R"("msanServiceProfileOnuTcontProfileName":"tc","msanServiceProfileServiceFlowProfileName":"sf",)"
        R"("msanServiceProfileOnuTpType":2,"msanServiceProfileDhcpRaCircuitIdType":4,)"
        R"("msanServiceProfileOnuFlowProfileName":"of","msanServiceProfileDhcpv6RaRemoteIdEnterpriseNum":9,)"
        R"("msanServiceProfileDhcpv6RaInterfaceIdType":3,"msanServiceProfileUsage":1,)"
        R"("msanServiceProfileName":"new"})";
    // The body's order is not the order of the calls; the name and usage members are sent to no
    // setter.
    EXPECT_EQ(request("POST", kProfile + "=new", body), kDone);
    // Create comes first, then one setter per given member in the daemon's order, then the
    // reconfiguration. Written enumerations go through their maps: type 2 is sent as 1 with bitmap
    // 0, circuit id type 4 as 3, interface id type 3 as 2, and rate limit 0 as -1.
    EXPECT_EQ(calls(), (Calls{"create new", "set22 new 'sf'", "set73 new 'tc'", "set74 new 'of'", "set78 new 1 0",
                              "set70 new 3", "set83 new 2", "set41 new 9", "set20 new -1", "set82 new 'rid'",
                              "reconfigure new 1 1"}));
    // The rate limit reads back as the 0 that was written, although the daemon holds -1, as the
    // next line checks.
    EXPECT_EQ(get(kProfile + "=new/msanServiceProfilePppoeIARateLimit"),
              profiles({R"({"msanServiceProfilePppoeIARateLimit":0})"}));
    EXPECT_EQ(held("new").pppoeIaMaxRate, -1);

    // No body: created, nothing set, the uplink ports reconfigured all the same.
    sim().clearCalls();
    // A bodyless POST creates the profile and reconfigures it without calling a single setter.
    EXPECT_EQ(request("POST", kProfile + "=bare"), kDone);
    EXPECT_EQ(calls(), (Calls{"create bare", "reconfigure bare 1 1"}));
}

TEST_F(ServiceProfiles, PatchSendsOnlyTheGivenMembersWithTheTerminationPointPair) {
    const struct {
        std::string body;
        Calls sets;
    } cases[] = {
        // The stored UNI map goes with a new type, the stored type with a new map.
        {R"({"msanServiceProfileOnuTpType":1})", {"set78 full 0 -32767"}},
        {R"({"msanServiceProfileOnuTpUniBitMap":"AAAA"})", {"set78 full 4 0"}},
        {R"({"msanServiceProfileOnuTpType":2,"msanServiceProfileOnuTpUniBitMap":"QAAA"})", {"set78 full 1 1"}},
        {R"({"msanServiceProfileVlanProfileName":"","msanServiceProfileName":"full"})", {"set9 full ''"}},
        {"", {}},
        {"{}", {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kProfile + "=full", c.body), kDone) << c.body;
        // Every PATCH first asks whether the profile is applied, reads it, and asks again, before
        // any setter; the reconfiguration always ends it, even with nothing to set.
        Calls expected{"applied full", "get full", "applied full"};
        expected.insert(expected.end(), c.sets.begin(), c.sets.end());
        expected.push_back("reconfigure full 1 1");
        EXPECT_EQ(calls(), expected) << c.body;
        // "full" is reset because each case compares against the stored pair of fullRecord().
        put(seed("full", fullRecord()));
    }
}

TEST_F(ServiceProfiles, RefusedWritesSayWhyAndSendNothingFurther) {
    // Strings of 33 and 65 characters, each refused as too long by the JSON parsing before any
    // daemon call.
    const std::string k33(33, 'v');
    const std::string k65(65, 'n');
    const struct {
        std::string method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"PATCH", kProfile + "=applied", R"({"msanServiceProfileDhcpRa":1})",
         profileError(409, 52, 0, "Profile is applied to interface; "), {"applied applied"}},
        {"PATCH", kProfile + "=applied", "", profileError(409, 52, 0, "Profile is applied to interface; "),
         {"applied applied"}},
        {"POST", kProfile + "=new", R"({"msanServiceProfileName":"other","msanServiceProfileDhcpRa":1})",
         profileError(409, 43, 0, "Different profile name; "), {}},
        {"PATCH", kProfile + "=full", R"({"msanServiceProfileName":"other"})",
         profileError(409, 43, 0, "Different profile name; "), {"applied full", "get full", "applied full"}},
        {"POST", kProfile + "=new", R"({"msanServiceProfileVlanProfileName":")" + k33 + "\"}",
         profileError(500, 27, 0,
                      "LOGGING - JSON parsing: string too long 'msanServiceProfileVlanProfileName'; "),
         {}},
        {"POST", kProfile + "=" + k65, "", profileError(500, 27, 0,
                                                       "LOGGING - JSON parsing: string too long "
                                                       "'msanServiceProfileName'; "),
         {}},
        {"POST", kProfile, R"({"msanServiceProfileName":"new"})", profileError(404, 41, 0, "Missing profile name; "),
         {}},
        {"PATCH", kProfile, "{}", profileError(404, 41, 0, "Missing profile name; "), {}},
        {"PATCH", kProfile + "=nosuch", "{}",
         profileError(400, 47, SERVPROFILE_NOT_FOUND, "Error getting value; Profile not found"),
         {"applied nosuch", "get nosuch"}},
        {"POST", kProfile + "=full", "", profileError(409, 42, SERVPROFILE_EXISTS, "Cannot create profile; Profile already exists"),
         {"create full"}},
        {"PATCH", kProfile + "=full", R"({"msanServiceProfileDhcpRa":"1"})",
         error(500, 23, 0, "Service profile: LOGGING - JSON parsing: invalid data type (int) in 'msanServiceProfileDhcpRa'; "),
         {"applied full", "get full", "applied full"}},
    };
    // The rows cover each stage of refusal: a POST whose body names another profile is refused
    // before any call; a PATCH of an applied profile after the first applied question; a PATCH of
    // an unknown profile after the get.
    for (const auto& c : cases) {
        const std::string what = c.method + " " + c.path + " " + c.body;
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << what;
        EXPECT_EQ(calls(), c.calls) << what;
    }
    // No refused write created or deleted a profile.
    EXPECT_EQ(names(), (std::vector<std::string>{"applied", "full", "plain"}));

    // A daemon that does not answer the applied question: 30, nothing read.
    sim().clearCalls();
    // Failing the first applied question ends the PATCH at once with 500/30; nothing is read or
    // set.
    sim().failCall(SERVPROFILE_PROG, RPC_SERV_PROFILE_IS_APPLIED_ON_INTF);
    EXPECT_EQ(request("PATCH", kProfile + "=full", "{}"), profileError(500, 30, 0, "RPC call not successful; "));
    EXPECT_EQ(calls(), Calls{"applied full"});
}

TEST_F(ServiceProfiles, ASetterRefusedMidwayKeepsWhatWasSetAndSkipsTheReconfiguration) {
    // The daemon takes only names of profiles its neighbours hold ("" names none).
    const std::string body =
        R"({"msanServiceProfileServiceFlowProfileName":"sf","msanServiceProfileMulticastProfileName":"b",)"
        R"("msanServiceProfileVlanProfileName":"vp","msanServiceProfileL2cpProfileName":"d",)"
        R"("msanServiceProfileSecurityProfileName":"e","msanServiceProfileOnuTcontProfileName":"nosuch",)"
        R"("msanServiceProfileDhcpRa":1})";
    // The sixth setter, for the T-CONT name "nosuch", is refused, and its daemon error becomes
    // 400/46.
    EXPECT_EQ(request("POST", kProfile + "=new", body),
              profileError(400, 46, SERVPROFILE_NOT_FOUND, "Error setting value; No such profile"));
    // The calls stop at the refused setter: the DHCP relay setter after it and the reconfiguration
    // are never sent.
    EXPECT_EQ(calls(), (Calls{"create new", "set22 new 'sf'", "set8 new 'b'", "set9 new 'vp'", "set10 new 'd'",
                              "set27 new 'e'", "set73 new 'nosuch'"}));
    // The five setters before the refusal stay in the record; the refused name and the later DHCP
    // relay value are not held.
    const rpcServProf kept = held("new");
    EXPECT_EQ(std::string(kept.serviceFlowProfile) + kept.mcastProfile + kept.vlanProfile + kept.l2cpProfile +
                  kept.securityProfile,
              "sfbvpde");
    EXPECT_EQ(std::string(kept.onuTcontProfile), "");
    EXPECT_EQ(kept.dhcpRa, 0);

    // "new" is removed so the loop below works on the seeded profiles only.
    ASSERT_EQ(request("DELETE", kProfile + "=new"), kDone);

    // Each kind of neighbour's profile: a held name is taken, another refused, "" clears.
    // While a service profile names one, its daemon answers it as used.
    using Used = std::function<bool()>;
    // The VLAN profile's daemon is never asked here, so its "used" check always answers false.
    const Used none = [] { return false; };
    const struct {
        std::string member;
        std::string heldName;
        Used used;
    } named[] = {
        {"msanServiceProfileServiceFlowProfileName", "sf",
         [] { return sim().state<nodesim::QosFlowProfiles>().profiles.find({"sf"})->attached; }},
        {"msanServiceProfileOnuTcontProfileName", "tc",
         [] { return sim().state<nodesim::OnuQosProfiles>().tconts.find({"tc"})->attached; }},
        {"msanServiceProfileOnuFlowProfileName", "of",
         [] { return sim().state<nodesim::OnuQosProfiles>().flows.find({"of"})->attached; }},
        {"msanServiceProfileOnuVlanProfileName", "ov",
         [] { return sim().state<nodesim::OnuVlanProfiles>().profiles.find({"ov"})->attached; }},
        {"msanServiceProfileOnuMulticastProfileName", "om",
         [] { return sim().state<nodesim::OnuMcastProfiles>().profiles.find({"om"})->applied; }},
        {"msanServiceProfileVlanProfileName", "vp", none},
    };
    // The neighbours' state is read under the simulator lock, like every other state read in this
    // suite.
    auto used = [](const Used& u) {
        auto lock = sim().lock();
        return u();
    };
    const Reply refused = profileError(400, 46, SERVPROFILE_NOT_FOUND, "Error setting value; No such profile");
    for (const auto& n : named) {
        const std::string path = kProfile + "=plain/" + n.member;
        auto patch = [&](const std::string& value) {
            return request("PATCH", kProfile + "=plain", "{" + q(n.member) + ":" + q(value) + "}");
        };
        // Compares addresses to single out the VLAN profile row, the only one whose daemon is not
        // expected to count the name as used.
        const bool counts = &n.used != &named[5].used;
        // Naming a held profile succeeds, is read back, and marks that profile as used in its own
        // daemon.
        EXPECT_EQ(patch(n.heldName), kDone) << n.member;
        EXPECT_EQ(get(path), profiles({"{" + q(n.member) + ":" + q(n.heldName) + "}"})) << n.member;
        EXPECT_EQ(used(n.used), counts) << n.member;
        // A name no neighbour holds is refused, and the member keeps its earlier value.
        EXPECT_EQ(patch("xx"), refused) << n.member;
        EXPECT_EQ(get(path), profiles({"{" + q(n.member) + ":" + q(n.heldName) + "}"})) << n.member;
        // A second service profile naming it keeps it used after the first lets go.
        EXPECT_EQ(request("PATCH", kProfile + "=full", "{" + q(n.member) + ":" + q(n.heldName) + "}"), kDone)
            << n.member;
        // With "full" naming the same profile, clearing "plain"'s member leaves it used.
        EXPECT_EQ(patch(""), kDone) << n.member;
        EXPECT_EQ(get(path), profiles({"{" + q(n.member) + ":\"\"}"})) << n.member;
        EXPECT_EQ(used(n.used), counts) << n.member;
        // Deleting the last one that names it frees it.
        EXPECT_EQ(request("DELETE", kProfile + "=full"), kDone) << n.member;
        EXPECT_FALSE(used(n.used)) << n.member;
        // "full" is put back for the next member's round.
        put(seed("full", fullRecord()));
    }

    // The reconfiguration refused: its own module and code.
    sim().clearFaults();
    // Only the reconfiguration reply is rewritten, so the setter before it succeeds and the
    // refusal arrives last, with its own status, code 161 and module text.
    sim().onReply<rpcServProfileResult>(SERVPROFILE_PROG, RPC_PROFILE_UTILITY_FUNCTION, [](rpcServProfileResult& r) {
        r.code = SERVPROFILE_ERROR;
        std::strcpy(r.message, "Uplink busy");
    });
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kProfile + "=plain", R"({"msanServiceProfileDhcpRa":1})"),
              error(400, 161, SERVPROFILE_ERROR, "BLL Service Profile: Error: Setting value.; Uplink busy"));
    EXPECT_EQ(calls(), (Calls{"applied plain", "get plain", "applied plain", "set13 plain 1", "reconfigure plain 1 1"}));
}

TEST_F(ServiceProfiles, DeleteTakesTheKeyOrTheNamesOfTheBody) {
    // A fourth profile, so that the array DELETE below can remove two at once and still leave one.
    put(seed("extra", rpcServProf{}));
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        std::vector<std::string> left;
    } cases[] = {
        {kProfile + "=plain", "", kDone, {"delete plain"}, {"applied", "extra", "full"}},
        {kProfiles, R"([{"msanServiceProfileName":"full"},{"other":1},{"msanServiceProfileName":"extra"}])", kDone,
         {"delete full", "delete extra"}, {"applied"}},
        {kProfiles, R"({"msanServiceProfileName":"applied"})",
         profileError(400, 44, SERVPROFILE_IN_USE, "Cannot delete profile; Profile is applied"), {"delete applied"},
         {"applied"}},
        {kProfiles, R"({"other":"applied"})", profileError(500, 20, 0, "JSON - creating error; "), {}, {"applied"}},
        {kProfiles, "", profileError(500, 16, 0, "HTTP: No data; "), {}, {"applied"}},
    };
    // The cases run in order on one state: plain goes first, then full and extra, and the later
    // cases find only "applied" left. Array entries without a name are skipped, an applied profile
    // is refused with the daemon's in-use code, a body with no name gives 500/20, and no body at
    // all gives 500/16.
    for (const auto& c : cases) {
        sim().clearCalls();
        // DELETE without a key is driven by the body alone.
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
        // The names left prove which deletions the daemon carried out.
        EXPECT_EQ(names(), c.left) << c.path << " " << c.body;
    }
}

}  // namespace
