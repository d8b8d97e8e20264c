// Multicast profile program: wire form of its records, every stub against the daemon, and the
// names the stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mcastprofile.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

TEST(McastProfileWire, RecordSizes) {
    // Each row pairs a record with its expected encoded size; rpcMcastProfileResult's 268 is its
    // status, 256 bytes of text, the optional character's flag and the value.
    const Size sizes[] = {
        SIZE_OF(rpcMcastProfileResult, 268),        SIZE_OF(rpcMcastProf, 184),
        SIZE_OF(rpcStaticGroup, 264),               SIZE_OF(rpcMvrGroup, 8),
        SIZE_OF(rpcResultMcastProf, 452),           SIZE_OF(rpcResultStaticGroup, 532),
        SIZE_OF(rpcResultMvrGroup, 276),            SIZE_OF(rpcMcastProfileAppliedResult, 272),
        SIZE_OF(rpcMcastProfileGroupRangeRes, 276), SIZE_OF(rpcMcastProfileEditResult, 400),
    };
    // The record's name is printed when a size differs.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

TEST(McastProfileWire, ProfileRecord) {
    rpcMcastProf p{};
    std::strcpy(p.name, "tv");
    // 0xE9 has the top bit set, so this checks that the char travels as 000000E9 rather than
    // sign-extended.
    p.mark = static_cast<char>(0xE9);
    p.multicastMode = MCASTPROFILE_MODE_3;
    p.proxyIpAddress = 0xFFFFFFFFu;  // the management address
    p.proxyProtocolVersion = MCASTPROFILE_PROXY_VERSION_NONE;
    p.filtering = 2;
    p.mvr = 1;
    std::string wire = encode((xdrproc_t)xdr_rpcMcastProf, p);
    ASSERT_EQ(wire.size(), 184u);
    // The name array sends each character as a word: 't' as 0x74, 'v' as 0x76, then the
    // terminator.
    EXPECT_EQ(hex(wire.substr(0, 12)), "00000074" "00000076" "00000000");
    // Offset 132 lies past the 33-unit name: mark, then the mode as 3.
    EXPECT_EQ(hex(wire.substr(132, 8)), "000000E9" "00000003");
    // The four words from 156 begin with the all-ones proxy address and end with filtering 2 at
    // offset 168.
    EXPECT_EQ(hex(wire.substr(156, 16)), "FFFFFFFF" "00000000" "FFFFFFFF" "00000002");
    // mvr is the last word, at 180 of 184.
    EXPECT_EQ(hex(wire.substr(180)), "00000001");
}

TEST(McastProfileWire, CreateFullArgumentsInOrder) {
    char name[] = "tv";
    // The eleven arguments travel in declaration order after the name.
    rpc_set_mcast_profile_create_full_1_argument arg{name, 'x', 1, 2, 3, 4, 0xC0000201u, 5, 6, 7, 8};
    // The counted name "tv" is padded to one word, 'x' widens to 0x78, and the address 0xC0000201
    // sits between 4 and 5.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_set_mcast_profile_create_full_1_argument, arg)),
              "00000002" "74760000" "00000078" "00000001" "00000002" "00000003" "00000004"
              "C0000201" "00000005" "00000006" "00000007" "00000008");
}

// The VLAN's multicast mode comes back in the value after the optional character.
TEST(McastProfileWire, ModeInResultValue) {
    rpcMcastProfileResult r{};
    // Status 0, 256 zero bytes of fixed text, then 0 as the optional character's absent flag, so
    // optChar decodes to null, then the value 3.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcMcastProfileResult, words({0}) + std::string(256, '\0') + words({0, 3}), r));
    EXPECT_EQ(r.status, MCASTPROFILE_OK);
    EXPECT_EQ(r.optChar, nullptr);
    EXPECT_EQ(r.value, 3);
}


TEST(McastProfileStubs, EveryProcedureAnswers) {
    // Entries 1–29 and 100–104 give 34 procedures, which matches the final count.
    expectEveryStubAnswers(MCASTPROFILE_PROG, {
        {1, [](CLIENT* c) { return rpc_create_mcast_profile_1(kEmpty, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_delete_mcast_profile_1(kEmpty, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_get_mcast_profile_1(kEmpty, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_get_next_mcast_profile_1(kEmpty, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_set_mcast_profile_unprotect_1(kEmpty, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_rename_mcast_profile_1(kEmpty, kEmpty, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_set_mcast_profile_igmpsnooping_1(kEmpty, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_set_mcast_profile_igmpsuppresion_1(kEmpty, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_set_mcast_profile_igmpsfastleave_1(kEmpty, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_1(kEmpty, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_set_mcast_profile_igmpfiltering_1(kEmpty, kEmpty, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_set_mcast_profile_protected_1(kEmpty, {}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_set_mcast_profile_multicaststaticgroupip_1(kEmpty, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_set_mcast_profile_multicastgrouplimit_1(kEmpty, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_set_mcast_profile_mvr_1(kEmpty, {}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_ipaddr_1(kEmpty, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_set_mcast_profile_multicast_static_group_ip_1(kEmpty, {}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_get_next_mcast_profile_static_group_1(kEmpty, {}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_set_mcast_profile_create_full_1(kEmpty, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_set_mcast_profile_multicast_mode_1(kEmpty, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_query_period_1(kEmpty, {}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_set_mcast_profile_igmpproxy_protocol_version_1(kEmpty, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_set_mcast_profile_mvr_group_add_1(kEmpty, {}, {}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_set_mcast_profile_mvr_group_remove_1(kEmpty, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_get_next_mcast_profile_mvr_group_1(kEmpty, {}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_set_vlan_multicast_mode_1({}, {}, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_get_vlan_multicast_mode_1({}, {}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_set_mcast_profile_multicast_static_group_ip_del_all_1(kEmpty, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_set_vlan_mode_multicast_mode_1({}, {}, {}, {}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_mcast_profile_edit_1(kEmpty, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_mcast_profile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_mcast_profile_on_exit_1(kEmpty, kEmpty, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_mcast_profile_is_applied_on_intf_1(kEmpty, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_mcast_profile_group_range_get_1(c) != nullptr; }},
    }, 34);
}

// A profile name must fit the char[33] of the profile record.
TEST(McastProfileDaemon, NamesThatDoNotFitAreRefused) {
    using Create = rpcMcastProfileResult* (*)(char*, CLIENT*);
    // Both ways of creating a profile are checked against the same limit; the lambda fills the ten
    // further arguments of the full create with zeros.
    const Create creators[] = {
        rpc_create_mcast_profile_1,
        [](char* n, CLIENT* c) { return rpc_set_mcast_profile_create_full_1(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c); },
    };
    // One client serves both creators and all four calls.
    TestClient mcast(MCASTPROFILE_PROG);
    for (Create create : creators) {
        // 32 characters plus the terminator fill char[33] exactly; 33 characters need 34 bytes.
        std::string fits(32, 'm'), tooLong(33, 'm');
        rpcMcastProfileResult* r = create(fits.data(), mcast.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status, MCASTPROFILE_OK);
        r = create(tooLong.data(), mcast.get());
        ASSERT_NE(r, nullptr);
        // An oversized name still gets a reply, with MCASTPROFILE_ERROR as the status rather than
        // a null result.
        EXPECT_EQ(r->status, MCASTPROFILE_ERROR);
        // A refusal comes with a non-empty message.
        EXPECT_STRNE(r->message, "");
    }
}

}  // namespace
