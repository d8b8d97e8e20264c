// ONU VLAN profile program: wire form of its records, every stub against the daemon, and the
// names the stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onuvlanprofile.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// Each entry pairs a record type with the byte count it must take on the wire, and a mismatch
// names the record in the failure message. Several counts are the 412-byte result plus whole
// words: 416 is one word more and 420 two, while 748 is 412 plus the 336 of the rule record.
TEST(OnuVlanProfileWire, RecordSizes) {
    const Size sizes[] = {
        SIZE_OF(rpcOnuVlanProfileResult, 412),        SIZE_OF(rpcOnuVlanTag, 16),
        SIZE_OF(rpcOnuVlanProfileRule, 336),          SIZE_OF(rpcOnuVlanProfileRuleResult, 748),
        SIZE_OF(rpcOnuVlanProfileDsModeResult, 416),  SIZE_OF(rpcOnuVlanProfileIOTpidResult, 420),
        SIZE_OF(rpcOnuVlanProfileRuleNoResult, 416),  SIZE_OF(rpcOnuVlanProfileAllNamesResult, 416),
    };
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// The optional character: a presence word, and the character only when present.
TEST(OnuVlanProfileWire, OptionalCharacter) {
    // The record is zeroed, with only code, message and value set. optChar stays null, so the
    // encoder writes a presence word of zero and nothing for the character.
    rpcOnuVlanProfileResult r{};
    r.code = ONUVLANPROFILE_NO_SUCH_PROFILE;
    std::strcpy(r.message, "no");
    r.value = 7;
    std::string absent = encode((xdrproc_t)xdr_rpcOnuVlanProfileResult, r);
    ASSERT_EQ(absent.size(), 412u);
    // The code comes first as one word, with 2 for ONUVLANPROFILE_NO_SUCH_PROFILE. Each message
    // character then gets a word of its own, so "no" gives 6E and 6F. The record is 412 bytes and
    // its last 8 are presence and value, so the message fills 400 bytes: one word for each of 100
    // characters.
    EXPECT_EQ(hex(absent.substr(0, 12)), "00000002" "0000006E" "0000006F");
    // With the character absent, the presence word 0 is followed directly by value 7, with no word
    // for the character.
    EXPECT_EQ(hex(absent.substr(404)), "00000000" "00000007");

    // 0xE9 has its high bit set, yet the encoding below carries it as 000000E9, with zero upper
    // bytes and no sign extension.
    char c = static_cast<char>(0xE9);
    r.optChar = &c;
    std::string present = encode((xdrproc_t)xdr_rpcOnuVlanProfileResult, r);
    // With the character present, the tail is presence 1, the character word and then value. This
    // form is therefore 416 bytes, one word longer than the absent form.
    EXPECT_EQ(hex(present.substr(404)), "00000001" "000000E9" "00000007");

    rpcOnuVlanProfileResult back{};
    // Decoding the present form allocates storage for the character and points optChar at it.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuVlanProfileResult, present, back));
    ASSERT_NE(back.optChar, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(*back.optChar), 0xE9);
    EXPECT_EQ(back.value, 7);
    // This releases the character that the decode allocated before the same record is decoded
    // again. The absent decode below then starts from a freed record and must leave optChar null.
    xdr_free((xdrproc_t)xdr_rpcOnuVlanProfileResult, reinterpret_cast<char*>(&back));
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuVlanProfileResult, absent, back));
    EXPECT_EQ(back.optChar, nullptr);
}

// Builds an XDR variable-length string by hand: a length word, the bytes, then zero padding to a
// 4-byte boundary. "video" (5 bytes) gets (4 - 5 % 4) % 4 = 3 pad bytes, 12 bytes in all. A length
// already divisible by 4 gets (4 - 0) % 4 = 0 pad bytes, not 4.
std::string xdrString(const std::string& s) {
    std::string out = words({static_cast<uint32_t>(s.size())}) + s;
    return out + std::string((4 - s.size() % 4) % 4, '\0');
}

// Names are strings of at most 65 characters: one longer name makes the whole list fail.
TEST(OnuVlanProfileWire, NameList) {
    // This is the fixed part before the name list: 404 zero bytes and two zero words, 412 bytes in
    // all. That matches the size and the final words of the result record encoded above with its
    // character absent.
    const std::string head = std::string(412 - 8, '\0') + words({0, 0});
    rpcOnuVlanProfileAllNamesResult r{};
    // A count word of 0 decodes to an empty list, and the input is then 416 bytes, the size listed
    // for this record.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult, head + words({0}), r));
    EXPECT_EQ(r.names.profileNamesArray_len, 0u);

    // 65 characters is the longest name the list accepts.
    const std::string longest(65, 'n');
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult,
                       head + words({2}) + xdrString("video") + xdrString(longest), r));
    ASSERT_EQ(r.names.profileNamesArray_len, 2u);
    EXPECT_STREQ(r.names.profileNamesArray_val[0], "video");
    // This compares content, because one side is a std::string.
    EXPECT_EQ(r.names.profileNamesArray_val[1], longest);
    xdr_free((xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult, reinterpret_cast<char*>(&r));

    // A second name of 66 characters makes the whole record fail to decode, even though the first
    // name is valid.
    rpcOnuVlanProfileAllNamesResult bad{};
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult,
                        head + words({2}) + xdrString("video") + xdrString(longest + "n"), bad));
    // The failed decode may already have allocated the array and the first name, so the record is
    // freed anyway.
    xdr_free((xdrproc_t)xdr_rpcOnuVlanProfileAllNamesResult, reinterpret_cast<char*>(&bad));
}

// A rule written whole: any S-tag VLAN id is 4096 with the tag present; no tag is 15.
TEST(OnuVlanProfileWire, RuleSetArguments) {
    // A writable array is used because arg1 is a char*.
    char name[] = "v";
    rpc_onu_vlan_profile_rule_set_1_argument arg{};
    arg.arg1 = name;
    arg.arg2 = 3;
    rpcOnuVlanProfileRule& rule = arg.arg3;
    rule.ruleId = 3;
    rule.filterOuter = {0, 4096, 8, 4};
    rule.filterInner = {15, 0, 0, 0};
    rule.removeTags = 1;
    rule.treatmentOuter = {15, 0, 0, 0};
    rule.treatmentInner = {0, 100, 5, 6};
    arg.arg4 = TRUE;
    std::string wire = encode((xdrproc_t)xdr_rpc_onu_vlan_profile_rule_set_1_argument, arg);
    // The name "v" takes 8 bytes (length word, one byte, three pad bytes). arg2 takes 4, the rule
    // 336 and the trailing flag 4, for 352 bytes.
    ASSERT_EQ(wire.size(), 8u + 4 + 336 + 4);
    // The words are length 1, 'v' padded with zeros, arg2 = 3, then the rule's ruleId = 3.
    EXPECT_EQ(hex(wire.substr(0, 16)), "00000001" "76000000" "00000003" "00000003");
    // Skipping 16 bytes (name, arg2 and ruleId) plus 260 more of the rule puts tags 264 bytes into
    // the 336-byte rule. That is where the outer filter tag begins.
    std::string tags = wire.substr(16 + 260);
    // Each tag is four words in initializer order, 16 bytes. The outer filter shows 4096 as
    // 00001000, and the inner filter starts with 15.
    EXPECT_EQ(hex(tags.substr(0, 32)), "00000000" "00001000" "00000008" "00000004"
                                       "0000000F" "00000000" "00000000" "00000000");
    // After the two filter tags come one word left at zero and then removeTags = 1.
    EXPECT_EQ(hex(tags.substr(32, 8)), "00000000" "00000001");
    // Bytes 40 to 55 hold the outer treatment. From byte 56 the inner treatment (100 is 0x64)
    // fills the rule's last 16 bytes, and the final word is arg4 = TRUE.
    EXPECT_EQ(hex(tags.substr(56)), "00000000" "00000064" "00000005" "00000006" "00000001");
}


// Each entry pairs a procedure number with a lambda that calls its stub once and reports whether a
// reply came back. The lambdas pass kEmpty for strings and value-initialized arguments elsewhere.
// The numbers are not contiguous: 10 to 17, 20 to 23, 100 to 108, 110, the tens from 200 to 240,
// 300, and 400 to 403. That makes 32 entries, the count passed last.
TEST(OnuVlanProfileStubs, EveryProcedureAnswers) {
    expectEveryStubAnswers(ONUVLANPROFILE_PROG, {
        {10, [](CLIENT* c) { return rpc_onu_vlan_profile_create_1(kEmpty, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_onu_vlan_profile_delete_1(kEmpty, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_onu_vlan_profile_rename_1(kEmpty, kEmpty, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_onu_vlan_profile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_onu_vlan_profile_on_exit_1(kEmpty, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_onu_vlan_profile_cancel_1(kEmpty, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_onu_vlan_profile_all_names_get_1(c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_onu_vlan_profile_get_attached_flag_1(kEmpty, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_onu_vlan_profile_ds_mode_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_onu_vlan_profile_ds_mode_get_1(kEmpty, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_onu_vlan_profile_tpid_set_1(kEmpty, {}, {}, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_onu_vlan_profile_tpid_get_1(kEmpty, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_create_1(kEmpty, {}, {}, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_delete_1(kEmpty, {}, {}, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_get_1(kEmpty, {}, {}, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_get_first_1(kEmpty, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_get_next_1(kEmpty, {}, c) != nullptr; }},
        {105, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_no_get_1(kEmpty, c) != nullptr; }},
        {106, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_set_1(kEmpty, {}, {}, {}, c) != nullptr; }},
        {107, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_check_rule_uniqueness_1(kEmpty, {}, {}, c) != nullptr; }},
        {108, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_delete_all_1(kEmpty, {}, c) != nullptr; }},
        {110, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_description_set_1(kEmpty, {}, kEmpty, {}, c) != nullptr; }},
        {200, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_mode_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {210, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_vlanid_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {220, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_pcp_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {230, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_tpid_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {240, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_ethertype_set_1(kEmpty, {}, {}, {}, c) != nullptr; }},
        {300, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_remove_tags_set_1(kEmpty, {}, {}, {}, c) != nullptr; }},
        {400, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_action_set_1(kEmpty, {}, {}, {}, {}, {}, {}, {}, c) != nullptr; }},
        {401, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_action_vlanid_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {402, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_action_pcp_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
        {403, [](CLIENT* c) { return rpc_onu_vlan_profile_rule_action_tpid_set_1(kEmpty, {}, {}, {}, {}, c) != nullptr; }},
    }, 32);
}

// Creation succeeds with a 65-character name. With 66 characters it fails with
// ONUVLANPROFILE_ERROR and a non-empty message, so the daemon refuses any name longer than the
// all-names list can decode.
TEST(OnuVlanProfileDaemon, NamesLongerThanTheListCarriesAreRefused) {
    TestClient vlan(ONUVLANPROFILE_PROG);
    std::string fits(65, 'v'), tooLong(66, 'v');
    rpcOnuVlanProfileResult* r = rpc_onu_vlan_profile_create_1(fits.data(), TRUE, vlan.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, ONUVLANPROFILE_OK);
    r = rpc_onu_vlan_profile_create_1(tooLong.data(), TRUE, vlan.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, ONUVLANPROFILE_ERROR);
    EXPECT_STRNE(r->message, "");
}

}  // namespace
