// Wire form of the bridge program's records: the access list condition union, the port
// counters, two-halved counters, fixed text fields, and where each record keeps its outcome.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bridge.h"
#include "client.h"
#include "progs/bridge_state.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// Concatenates n copies of the bytes, as the expected wire forms repeat one word per element of a
// fixed array; n of zero or less gives an empty string.
std::string repeat(const std::string& bytes, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += bytes;
    return out;
}

// One condition to encode: fill writes the union arm the case sets, and arm holds the words
// expected for it, so a code without an arm expects an empty arm even where fill wrote a value.
struct ConditionCase {
    const char* what;
    rpcAclFieldCode code;
    void (*fill)(rpcAclCondition&);
    std::string arm;  // the bytes between the code and the sequence number
};

// Each condition carries sequence number 0x11 after its arm.
TEST(BridgeWire, AclConditionCarriesTheArmItsCodeSelects) {
    const ConditionCase cases[] = {
        // A value held beside a code without arm does not travel.
        {"every frame", BRIDGE_ACL_FIELD_ANY, [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 7; }, ""},
        {"IPv4 flags", BRIDGE_ACL_FIELD_IPV4_FLAGS, [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 7; }, ""},
        {"IPv6 DSCP", BRIDGE_ACL_FIELD_IPV6_DSCP, [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 7; }, ""},
        {"unknown code", static_cast<rpcAclFieldCode>(37), [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 7; },
         ""},
        {"source MAC", BRIDGE_ACL_FIELD_SRC_MAC,
         [](rpcAclCondition& c) {
             // Each of the six MAC bytes and the six mask bytes travels as a word of its own, so
             // this arm is twelve words.
             const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE};
             std::memcpy(c.rpcAclCondition_u.mac.mac, mac, 6);
             std::memset(c.rpcAclCondition_u.mac.mask, 0xFF, 6);
         },
         words({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE}) + repeat(words({0xFF}), 6)},
        {"Ethertype", BRIDGE_ACL_FIELD_ETHERTYPE, [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 0x88A8; },
         words({0x88A8})},
        {"C-VLAN id", BRIDGE_ACL_FIELD_CVLAN_ID, [](rpcAclCondition& c) { c.rpcAclCondition_u.value = 4094; },
         words({4094})},
        {"byte arm", BRIDGE_ACL_FIELD_IPV4_PROTOCOL, [](rpcAclCondition& c) { c.rpcAclCondition_u.byteValue = 0xFE; },
         words({0xFE})},
        {"long arm", BRIDGE_ACL_FIELD_CODE_23,
         [](rpcAclCondition& c) { c.rpcAclCondition_u.longValue = 0x89ABCDEFul; }, words({0x89ABCDEF})},
        {"destination IPv4", BRIDGE_ACL_FIELD_DST_IPV4,
         [](rpcAclCondition& c) {
             c.rpcAclCondition_u.ipv4.address = 0xC0A80100;  // 192.168.1.0
             c.rpcAclCondition_u.ipv4.mask = 0xFFFFFF00;
         },
         words({0xC0A80100, 0xFFFFFF00})},
        {"ToS", BRIDGE_ACL_FIELD_IPV4_TOS,
         [](rpcAclCondition& c) {
             c.rpcAclCondition_u.tos.tos = 0xB8;
             c.rpcAclCondition_u.tos.mask = 0xFC;
         },
         words({0xB8, 0xFC})},
        {"S-VLAN range", BRIDGE_ACL_FIELD_SVLAN_RANGE,
         [](rpcAclCondition& c) {
             c.rpcAclCondition_u.vidRange.first = 100;
             c.rpcAclCondition_u.vidRange.last = 200;
         },
         words({100, 200})},
        {"destination port range", BRIDGE_ACL_FIELD_DST_PORT_RANGE,
         [](rpcAclCondition& c) {
             c.rpcAclCondition_u.portRange.lower = 1024;
             c.rpcAclCondition_u.portRange.upper = 65535;
         },
         words({1024, 65535})},
        {"source port compared", BRIDGE_ACL_FIELD_SRC_PORT_COMPARE,
         [](rpcAclCondition& c) {
             // BRIDGE_CMP_GTE goes as the word 5, ahead of the port, per the expected arm below.
             c.rpcAclCondition_u.portCompare.cmp = BRIDGE_CMP_GTE;
             c.rpcAclCondition_u.portCompare.port = 443;
         },
         words({5, 443})},
        {"source IPv6", BRIDGE_ACL_FIELD_SRC_IPV6,
         [](rpcAclCondition& c) {
             // Only bytes 0, 1 and 15 of the address are set, so the arm is 16 address words
             // (0x20, 0x01, thirteen zeros, 0x01), then 16 mask words, eight 0xFF and eight zeros.
             c.rpcAclCondition_u.ipv6.address[0] = 0x20;
             c.rpcAclCondition_u.ipv6.address[1] = 0x01;
             c.rpcAclCondition_u.ipv6.address[15] = 0x01;
             std::memset(c.rpcAclCondition_u.ipv6.mask, 0xFF, 8);
         },
         words({0x20, 0x01}) + repeat(words({0}), 13) + words({0x01}) + repeat(words({0xFF}), 8) +
             repeat(words({0}), 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero-initialised, so whatever a case leaves unfilled encodes as zeros and only the code,
        // the arm and the sequence number vary between cases.
        rpcAclConditionData data{};
        data.condition.fieldCode = c.code;
        c.fill(data.condition);
        data.seqNumber = 0x11;
        // The expected wire is the code word, the arm, then 0x11; for the Ethertype case that is
        // the code, 0x000088A8 and 0x00000011.
        std::string expected = words({static_cast<uint32_t>(c.code)}) + c.arm + words({0x11});
        std::string wire = encode((xdrproc_t)xdr_rpcAclConditionData, data);
        EXPECT_EQ(hex(wire), hex(expected));

        rpcAclConditionData back{};
        // Decoding the expected bytes and encoding the result again must give the same bytes, so a
        // decoder that reads another arm or skips a word fails here even where encoding matched.
        ASSERT_TRUE(decode((xdrproc_t)xdr_rpcAclConditionData, expected, back));
        EXPECT_EQ(back.condition.fieldCode, c.code);
        EXPECT_EQ(back.seqNumber, 0x11u);  // read right after the arm, nothing more or less
        EXPECT_EQ(encode((xdrproc_t)xdr_rpcAclConditionData, back), expected);
    }
}

TEST(BridgeWire, RuleWithConditionsActionsAndFullRestName) {
    // One condition without an arm and one with a value, each with its own sequence number, plus
    // one action, so the rule's wire form holds both sequences with their counts.
    rpcAclConditionData conds[2]{};
    conds[0].condition.fieldCode = BRIDGE_ACL_FIELD_ANY;
    conds[0].seqNumber = 1;
    conds[1].condition.fieldCode = BRIDGE_ACL_FIELD_SVLAN_ID;
    conds[1].condition.rpcAclCondition_u.value = 10;
    conds[1].seqNumber = 2;
    rpcAclActionData act{};
    act.action.action = BRIDGE_ACL_ACTION_ASSIGN_CVLAN;
    act.action.vlanId = 300;
    act.action.priority = 5;
    act.seqNumber = 3;

    rpcResultAclRule r{};
    r.rule.ruleId = 9;
    r.rule.permit = TRUE;
    r.rule.conditions.conditions_len = 2;
    r.rule.conditions.conditions_val = conds;
    r.rule.actions.actions_len = 1;
    r.rule.actions.actions_val = &act;
    std::memset(r.rule.restName, 'r', sizeof r.rule.restName);  // 65 characters, no NUL
    r.result = BRIDGE_ACL_RULE_EXISTS;

    std::string wire = encode((xdrproc_t)xdr_rpcResultAclRule, r);
    // The words before the rest name, each sequence preceded by its count; only this block is
    // compared word for word.
    std::string head = words({9, 1, 2, 0, 1, 31, 10, 2, 1, 8, 0, 300, 5, 3, 0});
    // The rest name takes 65 words, one per character, and the outcome one more word after it: the
    // head plus 264 bytes.
    ASSERT_EQ(wire.size(), head.size() + 65 * 4 + 4);
    EXPECT_EQ(hex(wire.substr(0, head.size())), hex(head));
    EXPECT_EQ(hex(wire.substr(wire.size() - 8)), hex(words({'r', 10})));  // outcome last

    rpcResultAclRule back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultAclRule, wire, back));
    // The field holds 65 characters with no NUL, and textOfField still gives back all 65.
    EXPECT_EQ(yrpc::textOfField(back.rule.restName), std::string(65, 'r'));
    ASSERT_EQ(back.rule.conditions.conditions_len, 2u);
    EXPECT_EQ(back.rule.conditions.conditions_val[1].condition.rpcAclCondition_u.value, 10u);
    EXPECT_EQ(back.rule.actions.actions_val[0].action.priority, 5);
    // Releases the condition and action arrays that decode allocated; the arrays built above for
    // encoding live on the stack and are not passed here.
    xdr_free((xdrproc_t)xdr_rpcResultAclRule, reinterpret_cast<char*>(&back));

    // An empty rule list encodes as a zero count followed by the outcome, which travels as 6.
    rpcResultAclRulesList empty{};
    empty.result = BRIDGE_ACL_NOT_EXISTS;
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcResultAclRulesList, empty)), "0000000000000006");
}

TEST(BridgeWire, CounterHalvesTravelHighFirstAndReadUnsigned) {
    rpcAclCounterDetailsResult r{};
    // One detail: a 16-word name "acl1", rule 4, value 0xFFFFFFFF, the direction, packets as high
    // 1 and low 0, octets as high 7 and low 0xFFFFFFFF.
    std::string detail = words({'a', 'c', 'l', '1'}) + repeat(words({0}), 12) +
                         words({4, 0xFFFFFFFF, BRIDGE_DIRECTION_EGRESS, 1, 0, 0x7, 0xFFFFFFFF});
    // A zero word ahead of the list count 1 and the one detail.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcAclCounterDetailsResult, words({0, 1}) + detail, r));
    ASSERT_EQ(r.details.details_len, 1u);
    const rpcAclrpcAclCounterDetail& d = r.details.details_val[0];
    EXPECT_EQ(yrpc::textOfField(d.name), "acl1");
    EXPECT_EQ(d.ruleId, 4u);
    // 0xFFFFFFFF in the signed value field reads as -1.
    EXPECT_EQ(d.value, -1);
    EXPECT_EQ(d.direction, BRIDGE_DIRECTION_EGRESS);
    // Joins the halves high first: packets give 1 << 32 = 4294967296, octets give (7 << 32) +
    // 0xFFFFFFFF = 0x7FFFFFFFF.
    auto join = [](const rpcCounter64& c) { return (static_cast<uint64_t>(c.high) << 32) + c.low; };
    EXPECT_EQ(join(d.packets), 4294967296ull);
    EXPECT_EQ(d.octets.low, 4294967295ul);  // not sign-extended into the native long
    EXPECT_EQ(join(d.octets), 0x7FFFFFFFFull);
    xdr_free((xdrproc_t)xdr_rpcAclCounterDetailsResult, reinterpret_cast<char*>(&r));

    // The first member's word is encoded ahead of the second, which gives the hex below.
    rpcCounter64 c{0x12345678, 0x9ABCDEF0};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcCounter64, c)), "123456789ABCDEF0");
}

// Counters 1 to 63 hold their own position; a 64-bit counter n holds n in both halves.
std::string numberedPortStatistics() {
    std::string w;
    for (uint32_t n = 1; n <= 63; ++n) {
        // The 64-bit counters are 12 to 17 and 27 to 30: these ten take two words each and the
        // other 53 one each, 292 bytes in all.
        bool quad = (n >= 12 && n <= 17) || (n >= 27 && n <= 30);
        w += quad ? words({n, n}) : words({n});
    }
    return w;
}

TEST(BridgeWire, PortStatisticsFieldsInWireOrder) {
    // With the outcome word the record is 296 bytes, the same size RecordSizes pins.
    std::string wire = numberedPortStatistics() + words({BRIDGE_OK});
    ASSERT_EQ(wire.size(), 296u);
    rpcResultPortStatistics r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultPortStatistics, wire, r));
    // A 64-bit counter n was sent as n in each half, so it reads as (n << 32) | n; quad(12) is
    // 0x0000000C0000000C.
    auto quad = [](uint64_t n) { return (n << 32) | n; };
    const rpcPortStatistics& s = r.stats;
    // Each field's value is its position on the wire, so a field read from the wrong place shows
    // the position it came from.
    EXPECT_EQ(s.discontinuityTime, 1u);
    EXPECT_EQ(s.inDiscards, 3u);
    EXPECT_EQ(s.inErrors, 4u);
    EXPECT_EQ(s.inUnknownProtos, 5u);
    EXPECT_EQ(s.counter11, 11u);
    EXPECT_EQ(s.inOctets, quad(12));
    EXPECT_EQ(s.inUnicast, quad(14));
    EXPECT_EQ(s.inMulticast, quad(16));
    EXPECT_EQ(s.inBroadcast, quad(17));
    EXPECT_EQ(s.counter18, 18u);
    EXPECT_EQ(s.outDiscards, 24u);
    EXPECT_EQ(s.outErrors, 25u);
    EXPECT_EQ(s.outFrames, 26u);
    EXPECT_EQ(s.outOctets, quad(27));
    EXPECT_EQ(s.outBroadcast, quad(30));
    EXPECT_EQ(s.stormBroadcastDrops, 31u);
    EXPECT_EQ(s.stormMulticastDrops, 32u);
    EXPECT_EQ(s.stormUnknownUnicastDrops, 33u);
    EXPECT_EQ(s.counter63, 63u);
    EXPECT_EQ(r.result, BRIDGE_OK);

    // A reply that ends early does not decode.
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcResultPortStatistics, wire.substr(0, wire.size() - 4), r));
}

TEST(BridgeWire, TextFieldsTravelWholeAndUnsigned) {
    rpcVlanInfo v{};
    v.vlanId = 10;
    // 0xE9 is above 0x7F, so it checks that the character travels as 0x000000E9 and is not
    // sign-extended.
    const char name[] = "Vid\xE9o";
    // Copies without the terminator; the rest of the zero-initialised name stays zero.
    std::memcpy(v.name, name, sizeof name - 1);
    v.result = BRIDGE_NO_ENTRY;
    std::string wire = encode((xdrproc_t)xdr_rpcVlanInfo, v);
    // The VLAN id, 32 name words and two more words, the last of them the outcome.
    ASSERT_EQ(wire.size(), 4u + 32 * 4 + 4 + 4);
    // Bytes 4 to 27 are the first six name words: five characters, then the first zero.
    EXPECT_EQ(hex(wire.substr(4, 24)), hex(words({'V', 'i', 'd', 0xE9, 'o', 0})));
    // BRIDGE_NO_ENTRY travels as 1 in the last word.
    EXPECT_EQ(hex(wire.substr(wire.size() - 4)), "00000001");

    rpcVlanInfo back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcVlanInfo, wire, back));
    EXPECT_EQ(yrpc::textOfField(back.name), "Vid\xE9o");

    // A MAC table entry's interface text always takes 16 characters.
    rpcMacTable m{};
    std::strcpy(m.intfName, "ge0/1");
    // Six words ahead of the name, the name's 16 words however short the text, then three words:
    // 100 bytes, as RecordSizes expects for rpcMacTable.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcMacTable, m).size(), 6u * 4 + 16 * 4 + 4 + 4 + 4);
}

TEST(BridgeWire, ArgumentOrderAndOutcomePosition) {
    // (-1, position) asks for the n-th VLAN.
    rpc_get_vlan_info_1_argument byPosition{-1, 3};
    // -1 travels in two's complement as FFFFFFFF in the first word, the position 3 after it.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_get_vlan_info_1_argument, byPosition)), "FFFFFFFF00000003");
    // Membership takes the VLAN first, tagging the interface first.
    rpc_vlan_participation_1_argument member{100, 7, BRIDGE_VLAN_MEMBER};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_vlan_participation_1_argument, member)), "000000640000000700000001");
    rpc_set_tagging_1_argument tagging{7, 100, TRUE};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_set_tagging_1_argument, tagging)), "000000070000006400000001");

    // In this record the outcome is the first word, ahead of the flag.
    rpcAclAppliedResult applied{BRIDGE_ERROR, TRUE};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcAclAppliedResult, applied)), "0000000200000001");
    rpcRMirroringPortData port{};
    port.result = BRIDGE_NO_ENTRY;
    // rpcRMirroringPortData also begins with its outcome.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcRMirroringPortData, port).substr(0, 4)), "00000001");
    // Here the number comes first and the outcome BRIDGE_ACL_MAX_RULES, which travels as 4,
    // second.
    rpcResultAclNumber number{12, BRIDGE_ACL_MAX_RULES};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcResultAclNumber, number)), "0000000C00000004");
}

TEST(BridgeWire, RecordSizes) {
    // Each record's encoded byte count is pinned, so a change of field width or array length in
    // any of them fails by the record's name.
    const Size sizes[] = {
        SIZE_OF(rpcMacTable, 100),
        SIZE_OF(rpcVlanInfo, 140),
        SIZE_OF(rpcVlanPortInfo, 24),
        SIZE_OF(rpcResultPortStatistics, 296),
        SIZE_OF(rpcResultBridgeQueueStatistics, 76),
        SIZE_OF(rpcAclIpv6, 128),
        SIZE_OF(rpcDebugSettingsReturn, 3704),
        SIZE_OF(rpcAclInfo, 340),
        SIZE_OF(rpcResultAclNameType, 72),
        SIZE_OF(rpcRMirroringSessionData, 256),
    };
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

class BridgeStubs : public ::testing::Test {
protected:
    // Clears the call log and any faults set by earlier tests, so calls() holds only this test's
    // requests and the stub is answered normally.
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

// The daemon decodes what the stub sends: a condition with an arm, in the argument record.
TEST_F(BridgeStubs, AddConditionArgumentsReachTheDaemon) {
    {
        // The stand-in keeps rules: list 10 holds rule 3.
        auto lock = simulator().lock();
        // List "10" holding rule 3 matches the arguments the stub sends below; the lock is
        // released at the end of the block, before the stub is called.
        nodesim::Acl acl;
        acl.name = "10";
        acl.type = BRIDGE_ACL_TYPE_IP_1_99;
        acl.rules.resize(1);
        acl.rules[0].number = 3;
        simulator().state<nodesim::Bridge>().acls.put(acl);
    }
    TestClient bridge(BRIDGE_PROG);
    rpcAclConditionData cond{};
    cond.condition.fieldCode = BRIDGE_ACL_FIELD_SRC_PORT_RANGE;
    cond.condition.rpcAclCondition_u.portRange = {20, 21};
    char acl[] = "10";
    rpcAclResult* r = rpc_acl_add_condition_1(acl, 3, cond, bridge.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, BRIDGE_ACL_OK);
    auto calls = simulator().calls(BRIDGE_PROG);
    ASSERT_EQ(calls.size(), 1u);
    // The argument record: the name as a string (length 2, then "10" padded to four bytes), rule
    // 3, the code 0x19, the range 20 and 21, then sequence number 0 from the zero-initialised
    // condition.
    EXPECT_EQ(hex(calls[0].args), "00000002" "31300000" "00000003" "00000019" "00000014" "00000015" "00000000");
}

}  // namespace
