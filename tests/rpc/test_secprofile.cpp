// Security profile program: the profile result with its 65-character text and optional
// character, the profile and access list records, and one call of every procedure.
#include <cstdlib>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "progs/secprofile_state.h"
#include "rpc_fixture.h"
#include "secprofile.h"
#include "wire.h"

namespace {

// Shared empty text passed as every string argument in the procedure table; as an array it decays
// to a non-const char*, which a string literal would not.
char e[] = "";

// Code, 65 character units, the optional character (flag, then the character), the int.
std::string resultWords(int32_t code, const std::string& text, const char* flag, int32_t value) {
    // Builds the expected wire image of a profile result, one four-byte word per value: the code
    // first, then 65 words for the text, then the optional character, then the int. For "no such
    // profile" the text gives 15 character words and 50 zero words, 69 words in all with a flag.
    std::string out = words({static_cast<uint32_t>(code)});
    // Each character is widened through unsigned char, so a byte such as 0xE9 becomes the word
    // 0x000000E9 rather than a sign-extended value. Positions past the end of the text are filled
    // with zero words.
    for (size_t i = 0; i < 65; ++i)
        out += words({i < text.size() ? static_cast<unsigned char>(text[i]) : 0u});
    // An XDR optional value: a present character costs a 1 followed by the character, and an
    // absent one costs a lone 0 word. That one-word difference is why the sizes below are 69 and
    // 68 words.
    out += flag ? words({1, static_cast<unsigned char>(*flag)}) : words({0});
    return out + words({static_cast<uint32_t>(value)});
}

// The expected image passes -3 as the code, so SECPROFILE_NOT_FOUND must encode as -3, which cast
// to unsigned is the word 0xFFFFFFFD.
TEST(SecProfileWire, ResultWithTextAndOptionalCharacter) {
    char y = 'Y';
    rpcSecProfResult r{};
    r.code = SECPROFILE_NOT_FOUND;
    // Only 15 bytes are copied, with no NUL; the zero-initialised record leaves the other 50
    // characters at zero, matching the padding resultWords adds.
    std::memcpy(r.message, "no such profile", 15);
    r.flag = &y;
    r.value = 9;
    std::string wire = encode((xdrproc_t)xdr_rpcSecProfResult, r);
    EXPECT_EQ(wire, resultWords(-3, "no such profile", "Y", 9));
    // 69 words: 1 for the code, 65 for the text, 2 for the present character and 1 for the value.
    EXPECT_EQ(wire.size(), 69u * 4);
    r.flag = nullptr;
    // With the flag cleared, the character's word disappears and only its 0 word remains, so the
    // size falls by exactly 4 bytes.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcSecProfResult, r).size(), 68u * 4);

    // A full text has no NUL: read it only up to the field's end.
    std::string full(65, 'm');
    rpcSecProfResult back{};
    // The character 0xE9 has its high bit set and the value -1 travels as 0xFFFFFFFF, so this
    // checks that both survive decoding without sign or width loss.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcSecProfResult, resultWords(0, full, "\xE9", -1), back));
    EXPECT_EQ(yrpc::textOfField(back.message), full);
    ASSERT_NE(back.flag, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(*back.flag), 0xE9);
    EXPECT_EQ(back.value, -1);
    // Decoding allocated memory for the optional character, so xdr_free is needed to release it;
    // back itself is a stack object and is not freed.
    xdr_free((xdrproc_t)xdr_rpcSecProfResult, reinterpret_cast<char*>(&back));
}

// rpcSecProf encodes to 220 bytes, 55 words. The name takes the first 33 words, a character
// follows it, then MAC SG, and appRateLimitMn is the last word.
TEST(SecProfileWire, ProfileAndAccessListRecords) {
    rpcSecProf p{};
    std::memcpy(p.name, "sp1", 3);
    p.macSg = 1;
    p.macForcedForwarding = 2;
    p.stormControlBroadcast = 1000;
    p.appRateLimitMn = -1;
    std::string wire = encode((xdrproc_t)xdr_rpcSecProf, p);
    ASSERT_EQ(wire.size(), 220u);
    // The character was left zero by the initialiser, so its word is 0; macSg set to 1 follows
    // directly.
    EXPECT_EQ(wire.substr(33 * 4, 8), words({0, 1}));          // the character, then MAC SG
    // Thirteen words past the character sit macForcedForwarding (2) and then stormControlBroadcast
    // (1000), proving those two are adjacent on the wire.
    EXPECT_EQ(wire.substr(33 * 4 + 4 * 13, 8), words({2, 1000}));  // fields 15 and 16
    // appRateLimitMn of -1 fills the final word at byte 216 as 0xFFFFFFFF.
    EXPECT_EQ(wire.substr(216), words({0xFFFFFFFFu}));

    rpcResultAcl acl{};
    // The ACL record is 36 words: 33 for the acl text ('1', '2' and 31 zero words), then kind,
    // direction and sequence. That gives the 144 bytes checked below.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultAcl,
                       words({'1', '2'}) + std::string(31 * 4, '\0') + words({1, 1, 10}), acl));
    EXPECT_EQ(yrpc::textOfField(acl.acl), "12");
    EXPECT_EQ(acl.kind, 1);
    EXPECT_EQ(acl.direction, 1);
    EXPECT_EQ(acl.sequence, 10);

    // Static storage makes these records zero-initialised without an initialiser; their flags stay
    // null, so each embedded result encodes in its 68-word short form.
    static rpcResultSecProfAcl withAcl;
    static rpcResultSecProf withProfile;
    static rpcSecProfAppliedResult applied;
    static rpcSecProfEditResult edit;
    // Each wrapper is the 272-byte result (68 words with the flag absent) followed by its payload.
    // That payload is 144 for the ACL, 220 for the profile, one 4-byte word for applied and 33
    // words for edit.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultAcl, acl).size(), 144u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultSecProfAcl, withAcl).size(), 416u);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultSecProf, withProfile).size(), 272u + 220);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcSecProfAppliedResult, applied).size(), 272u + 4);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcSecProfEditResult, edit).size(), 272u + 132);
}

// Clears recorded calls and installed replies before each test, and clears replies again
// afterwards. Without that, a reply set by onReply would change the answers of later tests.
class SecProfileStubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
    void TearDown() override { simulator().clearFaults(); }
};

// The message and the optional character of a refusal reach the caller; the next call of
// the stub starts from a clean record.
TEST_F(SecProfileStubs, RefusalCarriesTextAndCharacter) {
    // Installs a replacement reply for the get procedure. The character is allocated with malloc
    // rather than pointing at a local, because the reply is used after the callback returns.
    simulator().onReply<rpcResultSecProf>(SECPROFILE_PROG, RPC_GET_SEC_PROFILE, [](rpcResultSecProf& r) {
        r.result.code = SECPROFILE_NOT_FOUND;
        std::memcpy(r.result.message, "unknown profile", 15);
        r.result.flag = static_cast<char*>(std::malloc(1));
        *r.result.flag = 'n';
    });
    char name[] = "sp1";
    {
        // The lock is held only while the profile is stored in the simulator state; the inner
        // block releases it before the client makes its call.
        auto lock = simulator().lock();
        nodesim::SecProfile held;
        held.name = name;
        simulator().state<nodesim::SecProfiles>().profiles.put(held);
    }
    TestClient c(SECPROFILE_PROG);
    // Although sp1 is stored, the installed reply overrides the answer with the refusal code, the
    // text and the character.
    rpcResultSecProf* r = rpc_get_sec_profile_1(name, c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->result.code, SECPROFILE_NOT_FOUND);
    EXPECT_EQ(yrpc::textOfField(r->result.message), "unknown profile");
    ASSERT_NE(r->result.flag, nullptr);
    EXPECT_EQ(*r->result.flag, 'n');

    // Removing the installed reply lets the stub answer from the stored profile again. The second
    // answer shows that neither the refusal text nor the allocated character carries over into the
    // next reply.
    simulator().clearFaults();
    r = rpc_get_sec_profile_1(name, c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->result.code, SECPROFILE_OK);
    EXPECT_EQ(r->result.flag, nullptr);
    EXPECT_EQ(yrpc::textOfField(r->result.message), "OK");
    EXPECT_EQ(yrpc::textOfField(r->profile.name), "sp1");
}

// A table row pairs the procedure number the simulator should record with a captureless lambda
// that makes the call. The lambda returns true when the stub gives back a non-null result, that
// is, when a reply was decoded.
struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

// Every string argument is the shared empty text and every other argument is value-initialised
// with {}. The table covers procedures 1 to 26 and 100 to 104.
const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_create_sec_profile_1(e, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_delete_sec_profile_1(e, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_get_sec_profile_1(e, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_get_next_sec_profile_1(e, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_set_sec_profile_unprotect_1(e, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_rename_sec_profile_1(e, e, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_set_sec_profile_macsg_1(e, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_set_sec_profile_protectedport_1(e, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_set_sec_profile_portsecurity_1(e, {}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_set_sec_profile_portsecuritymax_1(e, {}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_set_sec_profile_ipsg_1(e, {}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_set_sec_profile_ipsg_ipv6_1(e, {}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_set_sec_profile_ipsgmaxbinding_1(e, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_set_sec_profile_ipsgmaxbinding_ipv6_1(e, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_set_sec_profile_ipsgmaxbinding_nd_1(e, {}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_set_sec_profile_ipsgfiltermode_1(e, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_set_sec_profile_arpsg_1(e, {}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_set_sec_profile_dynamicarpinsp_1(e, {}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_set_sec_profile_macforcedfwd_1(e, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_set_sec_profile_acl_1(e, e, {}, {}, {}, {}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_remove_sec_profile_acl_1(e, e, {}, {}, {}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_get_next_sec_profile_acl_1(e, e, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_get_next_revert_sec_profile_acl_1(e, e, {}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_set_sec_profile_protected_1(e, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_set_sec_profile_storm_control_1(e, {}, {}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_set_sec_profile_arl_1(e, {}, {}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_sec_profile_edit_1(e, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_sec_profile_copy_1(e, e, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_sec_profile_on_exit_1(e, e, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_sec_profile_is_applied_on_intf_1(e, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_remove_sec_profile_acl_all_1(e, c) != nullptr; }},
};

// Each row is called once with the call log cleared first, so exactly one recorded call with the
// row's number is expected. The final set comparison catches a number that no row covers.
TEST_F(SecProfileStubs, EveryProcedureAnswers) {
    TestClient c(SECPROFILE_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        // On failure, the message adds the RPC status of the last call, turned into text by
        // clnt_sperrno.
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(SECPROFILE_PROG);
        // ASSERT stops the test here, so calls[0] is never read from an empty log.
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    std::set<unsigned long> expected{100, 101, 102, 103, 104};
    for (unsigned long n = 1; n <= 26; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
