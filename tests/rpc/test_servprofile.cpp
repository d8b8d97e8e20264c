// Service profile program: the profile result, the whole profile record, the termination
// point's short, and one call of every procedure.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "rpc_fixture.h"
#include "servprofile.h"
#include "wire.h"

namespace {

// Shared empty text passed as every string argument in the procedure table; as an array it decays
// to a non-const char*.
char e[] = "";

// Same 69- and 68-word layout as the security profile result. SERVPROFILE_END_OF_LIST must encode
// as 0xFFFFFFFB (-5), and the value 258 (0x102) spans two bytes, which exposes any byte-order
// error.
TEST(ServProfileWire, ResultWithTextAndOptionalCharacter) {
    char c = 'c';
    rpcServProfileResult r{};
    r.code = SERVPROFILE_END_OF_LIST;
    std::memcpy(r.message, "last", 4);
    r.flag = &c;
    r.value = 258;
    std::string wire = encode((xdrproc_t)xdr_rpcServProfileResult, r);
    ASSERT_EQ(wire.size(), 69u * 4);
    // The first five words are the code followed by the four copied characters, one per word.
    EXPECT_EQ(wire.substr(0, 20), words({0xFFFFFFFBu, 'l', 'a', 's', 't'}));
    // Word 66 starts the tail: the present-flag 1, the character 'c', then 258.
    EXPECT_EQ(wire.substr(66 * 4), words({1, 'c', 258}));

    r.flag = nullptr;
    wire = encode((xdrproc_t)xdr_rpcServProfileResult, r);
    ASSERT_EQ(wire.size(), 68u * 4);
    // With the flag absent, the value follows the 0 word directly, so the tail is two words
    // instead of three.
    EXPECT_EQ(wire.substr(66 * 4), words({0, 258}));
}

// The profile record always encodes to 5652 bytes (1413 words): fixed-size text fields cost the
// same whether they are empty, short or completely full.
TEST(ServProfileWire, ProfileTakesItsFullSizeWhateverItsTexts) {
    // Static because the record is large. The memset clears it again each time the test body runs.
    static rpcServProf p;
    std::memset(&p, 0, sizeof p);
    std::string empty = encode((xdrproc_t)xdr_rpcServProf, p);
    EXPECT_EQ(empty.size(), 5652u);
    // The format field is filled to its last byte, 129 characters, leaving no terminating NUL.
    std::memset(p.pppoeRidFormat, 'r', sizeof p.pppoeRidFormat);  // full, no NUL
    std::memcpy(p.name, "internet", 8);
    // 0x8001 as a short is negative (-32767), so it tests sign extension. The UNI type is expected
    // to encode as 2.
    p.onuTerminationPoint.tp = {SERVPROFILE_ONU_TP_UNI, static_cast<short>(0x8001)};
    p.pppoeIaMaxRate = -1;
    std::string wire = encode((xdrproc_t)xdr_rpcServProf, p);
    ASSERT_EQ(wire.size(), 5652u);
    // Name (65), character, five names of 33, four of 65, the GEM port id: then the
    // termination point, its short sign-extended.
    size_t tp = 4 * (65 + 1 + 5 * 33 + 4 * 65 + 1);
    EXPECT_EQ(wire.substr(tp, 8), words({2, 0xFFFF8001u}));
    // PPPoE: rate limit, circuit-id type, then the two formats of 129.
    EXPECT_EQ(wire.substr(5652 - 4 * (129 * 2 + 2), 8), words({0xFFFFFFFFu, 0}));
    // The PPPoE check above starts at 5652 − 4 × (2 × 129 + 2) = byte 4612, with the rate limit -1
    // followed by the circuit-id type 0. The final word at 5648 is the 129th 'r', showing the
    // format field runs to the very end of the record.
    EXPECT_EQ(wire.substr(5648), words({'r'}));

    // Static, so zero-initialised. Decoding fills only its profile member and restores the short
    // with its sign, and the full format field reads back as all 129 characters.
    static rpcResultServProf back;
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcServProf, wire, back.profile));
    EXPECT_EQ(back.profile.onuTerminationPoint.tp.uniBitmap, static_cast<short>(0x8001));
    EXPECT_EQ(yrpc::textOfField(back.profile.name), "internet");
    EXPECT_EQ(yrpc::textOfField(back.profile.pppoeRidFormat), std::string(129, 'r'));
}

// All records are static and zero, so every embedded result takes its 272-byte form with no flag.
// Applied is only two words and carries no result record. The termination point is two words,
// because its short occupies a whole word.
TEST(ServProfileWire, RecordSizes) {
    static rpcServProfileIntfsResult intfs;
    static rpcServProfileCircuitidResult circuit;
    static rpcServProfileAppliedResult applied;
    static rpcResultServProf profile;
    static rpcResultServProfDhcpRaModeVlan modeVlan;
    static rpcResultServProfDhcpVlan serverVlan;
    static rpcServProfOnuTerminationPoint_t tp;
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcServProfileIntfsResult, intfs).size(), 272u + 1024);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcServProfileCircuitidResult, circuit).size(), 272u + 240);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcServProfileAppliedResult, applied).size(), 8u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultServProf, profile).size(), 272u + 5652);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultServProfDhcpRaModeVlan, modeVlan).size(), 12u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultServProfDhcpVlan, serverVlan).size(), 12u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcServProfOnuTerminationPoint_t, tp).size(), 8u);
}

// A table row pairs the expected procedure number with a captureless lambda; the lambda returns
// true when the stub yields a non-null result.
struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

// Procedures 1 to 41, 50 to 53, 60 to 62, 70 to 85 and 90. Strings are the shared empty text and
// every other argument is {}, including the seventeen arguments of the full-create call and none
// at all for procedure 71.
const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_create_serv_profile_1(e, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_delete_serv_profile_1(e, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_get_serv_profile_1(e, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_get_next_serv_profile_1(e, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_set_serv_profile_unprotect_1(e, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_rename_serv_profile_1(e, e, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_set_serv_profile_protect_1(e, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_set_serv_profile_mcastprofile_1(e, e, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_set_serv_profile_vlanprofile_1(e, e, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_set_serv_profile_l2cpprofile_1(e, e, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_set_serv_profile_atm_vpi_1(e, {}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_set_serv_profile_atm_vci_1(e, {}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_1(e, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_set_serv_profile_dhcpraclienttrust_1(e, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_set_serv_profile_dhcpraclientopt82uniex_1(e, {}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_set_serv_profile_dhcpraclientopt82ins_1(e, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_set_serv_profile_dhcpraclientopt82remid_1(e, e, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_set_serv_profile_dhcpramaxrate_1(e, {}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_set_serv_profile_pppoeia_1(e, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_set_serv_profile_pppoeia_maxrate_1(e, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_set_serv_profile_create_full_1(e, {}, e, e, e, e, e, {}, {}, {}, {}, {}, {}, e, {}, {}, {}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_set_serv_profile_serviceflowprofile_1(e, e, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_set_serv_profile_apply_1(e, {}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_set_serv_profile_unapply_1(e, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_get_serv_profile_intf_1(e, {}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_get_serv_profile_intf_next_1(e, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_set_serv_profile_securityprofile_1(e, e, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_pervlan_1(e, {}, {}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_unset_serv_profile_dhcpra_pervlan_1(e, {}, {}, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_serv_profile_dhcpra_pervlan_get_next_1(e, {}, {}, c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_set_serv_profile_dhcp_server_pervlan_1(e, {}, {}, c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_unset_serv_profile_dhcp_server_pervlan_1(e, {}, {}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_serv_profile_dhcp_server_pervlan_get_next_1(e, {}, {}, c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_profile_utility_function_1(e, {}, {}, c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_get_next_interface_serv_profile_1({}, e, c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_ipv6_1(e, {}, c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_clienttrust_ipv6_1(e, {}, c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_standard_inftid_1(e, {}, c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_standard_inftid_ipv6_1(e, {}, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_remoteid_ipv6_1(e, e, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_enterprise_number_ipv6_1(e, {}, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_serv_profile_copy_1(e, e, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_serv_profile_compare_content_1(e, e, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_serv_profile_replace_1(e, e, {}, {}, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_serv_profile_all_attach_1(e, {}, c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_clear_all_profiles_1({}, c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_clear_service_profile_1(e, c) != nullptr; }},
        {62, [](CLIENT* c) { return rpc_clear_intf_profiles_1({}, c) != nullptr; }},
        {70, [](CLIENT* c) { return rpc_serv_profile_set_dhcpra_circuit_id_1(e, {}, c) != nullptr; }},
        {71, [](CLIENT* c) { return rpc_serv_profile_get_dhcpra_circuit_id_atm_intf_1(c) != nullptr; }},
        {72, [](CLIENT* c) { return rpc_serv_profile_set_pppoeia_circuit_id_1(e, {}, c) != nullptr; }},
        {73, [](CLIENT* c) { return rpc_set_serv_profile_onu_tcont_profile_1(e, e, c) != nullptr; }},
        {74, [](CLIENT* c) { return rpc_set_serv_profile_onu_flow_profile_1(e, e, c) != nullptr; }},
        {75, [](CLIENT* c) { return rpc_set_serv_profile_onu_vlan_profile_1(e, e, c) != nullptr; }},
        {76, [](CLIENT* c) { return rpc_set_serv_profile_onu_mcast_profile_1(e, e, c) != nullptr; }},
        {77, [](CLIENT* c) { return rpc_set_serv_profile_virt_gem_id_1(e, {}, c) != nullptr; }},
        {78, [](CLIENT* c) { return rpc_set_serv_profile_onu_termination_point_1(e, {}, {}, c) != nullptr; }},
        {79, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_cid_format_1(e, e, c) != nullptr; }},
        {80, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_rid_format_1(e, e, c) != nullptr; }},
        {81, [](CLIENT* c) { return rpc_set_serv_profile_pppoe_cid_format_1(e, e, c) != nullptr; }},
        {82, [](CLIENT* c) { return rpc_set_serv_profile_pppoe_rid_format_1(e, e, c) != nullptr; }},
        {83, [](CLIENT* c) { return rpc_serv_profile_set_dhcpra_interface_id_ipv6_1(e, {}, c) != nullptr; }},
        {84, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_cid_format_ipv6_1(e, e, c) != nullptr; }},
        {85, [](CLIENT* c) { return rpc_set_serv_profile_dhcpra_rid_format_ipv6_1(e, e, c) != nullptr; }},
        {90, [](CLIENT* c) { return rpc_serv_profile_is_applied_on_intf_1(e, c) != nullptr; }},
};

// Written without a fixture, so it clears installed replies itself before calling, and leaves call
// logs to be cleared per row.
TEST(ServProfileStubs, EveryProcedureAnswers) {
    simulator().clearFaults();
    TestClient c(SERVPROFILE_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        // On failure, the message adds the RPC status of the last call as text from clnt_sperrno.
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(SERVPROFILE_PROG);
        // ASSERT stops the test so calls[0] is never read from an empty log.
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    // 1 to 41, 50 to 53, 60 to 62, 70 to 85 and 90.
    std::set<unsigned long> expected{50, 51, 52, 53, 60, 61, 62, 90};
    // The ranges are added by loop; the set comparison catches a number in them that no table row
    // covers.
    for (unsigned long n = 1; n <= 41; ++n) expected.insert(n);
    for (unsigned long n = 70; n <= 85; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
