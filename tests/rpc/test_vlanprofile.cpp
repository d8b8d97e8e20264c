// VLAN profile program: the C-VID mask layout, the profile result with its 64-character text
// and optional character, the record sizes, and one call of every procedure.
#include <cstring>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "rpc_fixture.h"
#include "vlanprofile.h"
#include "wire.h"

namespace {

char e[] = "";

// VLAN v is bit v % 8 of character 511 - v / 8.
rpcVlanProfPortMask maskOf(std::initializer_list<unsigned> vlans) {
    rpcVlanProfPortMask m{};
    for (unsigned v : vlans) m.mask[511 - v / 8] = static_cast<char>(m.mask[511 - v / 8] | (1u << (v % 8)));
    return m;
}

class VlanProfileStubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

TEST_F(VlanProfileStubs, MaskTravelsCharacterByCharacterHighVlansFirst) {
    struct Case {
        std::initializer_list<unsigned> vlans;
        std::map<size_t, uint32_t> units;  // the non-zero units of the mask
    } cases[] = {
        {{1, 4095}, {{0, 0x80}, {511, 0x02}}},
        {{0}, {{511, 0x01}}},  // the external C-VID
        {{7, 8, 4088}, {{0, 0x01}, {510, 0x01}, {511, 0x80}}},
        {{100, 101, 102, 103}, {{499, 0xF0}}},
    };
    TestClient c(VLANPROFILE_PROG);
    char name[] = "vp";
    for (const auto& cs : cases) {
        simulator().clearCalls();
        ASSERT_NE(rpc_set_vlan_profile_vlanmask_1(name, maskOf(cs.vlans), c.get()), nullptr);
        auto calls = simulator().calls(VLANPROFILE_PROG);
        ASSERT_EQ(calls.size(), 1u);
        std::string expected = words({2, 0x76700000});
        for (size_t i = 0; i < 512; ++i) {
            auto u = cs.units.find(i);
            expected += words({u == cs.units.end() ? 0u : u->second});
        }
        EXPECT_EQ(calls[0].args, expected);
    }
}

TEST(VlanProfileWire, ResultWithSixtyFourCharacterTextAndOptionalCharacter) {
    std::string text(64, 't');
    std::string wire = words({0xFFFFFFFBu});
    for (char ch : text) wire += words({static_cast<unsigned char>(ch)});
    rpcVlanProfResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcVlanProfResult, wire + words({1, 0xC8, 1001}), r));
    EXPECT_EQ(r.code, VLANPROFILE_END_OF_LIST);
    EXPECT_EQ(yrpc::textOfField(r.message), text);
    ASSERT_NE(r.flag, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(*r.flag), 0xC8);
    EXPECT_EQ(r.value, 1001);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfResult, r).size(), 68u * 4);
    xdr_free((xdrproc_t)xdr_rpcVlanProfResult, reinterpret_cast<char*>(&r));

    rpcVlanProfResult absent{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcVlanProfResult, wire + words({0, 4094}), absent));
    EXPECT_EQ(absent.flag, nullptr);
    EXPECT_EQ(absent.value, 4094);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfResult, absent).size(), 67u * 4);
}

TEST(VlanProfileWire, ProfileRecord) {
    static rpcVlanProf p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.name, "iptv", 4);
    std::memcpy(p.cvidMask, maskOf({1, 4095}).mask, 512);
    p.nativeCvid = -1;
    p.remarkCvid = 0;
    p.svid = 100;
    p.sTagEthertype = 0x88A8;
    p.networkCtag = 1;
    std::string wire = encode((xdrproc_t)xdr_rpcVlanProf, p);
    ASSERT_EQ(wire.size(), 2204u);
    EXPECT_EQ(wire.substr(33 * 4, 8), words({0, 0x80}));  // the character, mask character 0
    EXPECT_EQ(wire.substr(2204 - 24), words({2, 0xFFFFFFFFu, 0, 100, 0x88A8, 1}));

    static rpcResultVlanProf withProfile;
    static rpcVlanProfIntfsResult intfs;
    static rpcVlanProfEditResult edit;
    static rpcResultNetworkVid vid;
    static rpcVlanProfileAppliedResult applied;
    static rpcVlanProfPortMask mask;
    static rpcVlanProfIntf intf;
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfPortMask, mask).size(), 2048u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultVlanProf, withProfile).size(), 268u + 2204);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfIntfsResult, intfs).size(), 268u + 64);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfEditResult, edit).size(), 268u + 132);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultNetworkVid, vid).size(), 268u + 8);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfileAppliedResult, applied).size(), 8u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcVlanProfIntf, intf).size(), 8u);
}

struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_create_vlan_profile_1(e, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_delete_vlan_profile_1(e, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_get_vlan_profile_1(e, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_get_next_vlan_profile_1(e, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_set_vlan_profile_unprotect_1(e, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_rename_vlan_profile_1(e, e, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_set_vlan_profile_native_cvid_1(e, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_set_vlan_profile_remark_cvid_1(e, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_set_vlan_profile_svid_1(e, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_set_vlan_profile_ethertype_1(e, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_set_vlan_profile_create_full_1(e, {}, e, {}, {}, {}, {}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_set_vlan_profile_vlanmask_1(e, {}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_set_vlan_profile_apply_1(e, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_set_vlan_profile_unapply_1(e, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_set_vlan_profile_get_intf_1(e, {}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_set_vlan_profile_get_next_intf_1(e, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_set_vlan_profile_apply_intf_1(e, {}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_set_vlan_profile_unapply_intf_1(e, {}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_set_vlan_profile_protected_1(e, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_set_vlan_profile_networkctag_1(e, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_get_next_interface_vlan_profile_1({}, e, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_set_interface_svid_1({}, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_get_interface_svid_1({}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_set_interface_native_cvid_1({}, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_get_interface_native_cvid_1({}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_set_forced_network_interface_vid_1({}, {}, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_get_forced_network_interface_vid_1({}, {}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_get_next_forced_network_vid_1({}, {}, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_vlan_profile_edit_1(e, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_vlan_profile_copy_1(e, e, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_vlan_profile_on_exit_1(e, e, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_vlan_profile_replace_1(e, e, {}, {}, c) != nullptr; }},
        {54, [](CLIENT* c) { return rpc_vlan_profile_all_attach_1(e, {}, c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_vlan_profile_is_applied_on_intf_1(e, c) != nullptr; }},
};

TEST_F(VlanProfileStubs, EveryProcedureAnswers) {
    TestClient c(VLANPROFILE_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(VLANPROFILE_PROG);
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    // 1 to 28, 50 to 54 and 60.
    std::set<unsigned long> expected{50, 51, 52, 53, 54, 60};
    for (unsigned long n = 1; n <= 28; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
