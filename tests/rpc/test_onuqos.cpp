// ONU QoS program: wire form of its records, every stub against the daemon, and the names the
// stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onuqos.h"
#include "progs/onuqos_state.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// Each Res record is its info record plus one four-byte status: 2348+4=2352, 292+4=296, 20+4=24
// and 48+4=52.
TEST(OnuQosWire, RecordSizes) {
    const Size sizes[] = {
        SIZE_OF(rpcOnuFlowProfileRule, 2064),        SIZE_OF(rpcOnuFlowProfileAction, 24),
        SIZE_OF(rpcOnuFlowProfileInfo, 2348),        SIZE_OF(rpcOnuFlowProfileInfoRes, 2352),
        SIZE_OF(rpcOnuFlowProfileAttachedRes, 8),    SIZE_OF(rpcOnuFlowProfileActionDef, 28),
        SIZE_OF(rpcTContProfileInfo, 292),           SIZE_OF(rpcTContProfileInfoRes, 296),
        SIZE_OF(rpcTContProfileAttachedRes, 8),      SIZE_OF(rpcTContProfileConfApplyStateRes, 8),
        SIZE_OF(rpcCacOltInfo, 20),                  SIZE_OF(rpcCacOltRes, 24),
        SIZE_OF(rpcOnuQosRangesData, 48),            SIZE_OF(rpcOnuQosRangesRes, 52),
    };
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// A flow profile created from its name alone: the module's defaults, mask 1, the VLAN bit
// mask as 512 octets of one unit each; the name field of the record stays empty.
TEST(OnuQosWire, FlowProfileCreateAndSet) {
    char name[] = "gold";
    // make_unique value-initialises the argument, so every field not set below encodes as zero,
    // which the 260 zero bytes checked for the name field rely on.
    auto arg = std::make_unique<rpc_onuflowprofile_create_and_set_1_argument>();
    arg->arg1 = name;
    rpcOnuFlowProfileInfo& info = arg->arg2;
    info.rule.pcp = -1;
    info.rule.vlanBitmap[0] = static_cast<char>(0x80);
    info.rule.vlanBitmap[511] = static_cast<char>(0xFF);
    info.rule.ruleType = ONUQOS_RULE_TYPE_NONE;
    info.action.actionType = ONUQOS_ACTION_TYPE_NONE;
    info.action.operation = ONUQOS_OPERATION_SET;
    arg->arg3 = 1;
    std::string wire = encode((xdrproc_t)xdr_rpc_onuflowprofile_create_and_set_1_argument, *arg);
    // 8 bytes for the name (length 4 and the four letters), 2348 for the info record and 4 for the
    // mask.
    ASSERT_EQ(wire.size(), 8u + 2348 + 4);
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000004" "676F6C64");
    // The info record's name field is 65 chars, each sent as a four-byte word, giving 260 zero
    // bytes from offset 8 to 268.
    EXPECT_EQ(wire.substr(8, 260), std::string(260, '\0'));
    // The rule starts at 268 with pcp -1 as FFFFFFFF; the bitmap follows at 272, so vlanBitmap[0]
    // set to 0x80 appears as the word 00000080.
    EXPECT_EQ(hex(wire.substr(268, 8)), "FFFFFFFF" "00000080");
    // vlanBitmap[511] sits at 272+511*4=2316; its word and the rule's last three words end at
    // 2332, which is 268 plus the rule's 2064 bytes.
    EXPECT_EQ(hex(wire.substr(272 + 511 * 4, 16)), "000000FF" "00000000" "FFFFFFFF" "00000000");
    // The action spans 2332 to 2356, so offset 2348 reads its last two words, and the mask 1 from
    // arg3 ends the message at 2360.
    EXPECT_EQ(hex(wire.substr(2348, 12)), "FFFFFFFF" "00000001" "00000001");
}

TEST(OnuQosWire, CodesComeLast) {
    rpcTContProfileInfoRes tcont{};
    // 292 zero bytes fill the info record, so the status 14 is read only from the trailing word.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcTContProfileInfoRes, std::string(292, '\0') + words({14}), tcont));
    EXPECT_EQ(tcont.status, ONUQOS_TCONT_NO_MORE);

    rpcCacOltRes cac{};
    // The first five words fill the 20-byte info record, where usEstimatedTotal is the second word
    // and usActualTotal the fourth; the final 0 is the status.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcCacOltRes, words({1000, 2000, 300, 400, 1, 0}), cac));
    EXPECT_EQ(cac.info.usEstimatedTotal, 2000u);
    EXPECT_EQ(cac.info.usActualTotal, 400u);
    EXPECT_EQ(cac.status, ONUQOS_TCONT_OK);
}


TEST(OnuQosStubs, EveryProcedureAnswers) {
    // The numbers run 1 to 12, 100 to 118 and 200 to 202, which gives the 34 entries counted.
    expectEveryStubAnswers(ONUQOS_PROG, {
        {1, [](CLIENT* c) { return rpc_onuflowprofile_create_1(kEmpty, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_onuflowprofile_delete_1(kEmpty, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_onuflowprofile_rename_1(kEmpty, kEmpty, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_onuflowprofile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_onuflowprofile_get_1(kEmpty, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_onuflowprofile_rule_set_1(kEmpty, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_onuflowprofile_action_set_1(kEmpty, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_onuflowprofile_attached_get_1(kEmpty, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_onuflowprofile_action_default_get_1(c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_onuflowprofile_first_get_1(c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_onuflowprofile_next_get_1(kEmpty, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_onuflowprofile_create_and_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_tcontprofile_create_1(kEmpty, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_tcontprofile_delete_1(kEmpty, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_tcontprofile_rename_1(kEmpty, kEmpty, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_tcontprofile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_tcontprofile_get_1(kEmpty, c) != nullptr; }},
        {105, [](CLIENT* c) { return rpc_tcontprofile_attached_get_1(kEmpty, c) != nullptr; }},
        {106, [](CLIENT* c) { return rpc_tcontprofile_default_get_1(c) != nullptr; }},
        {107, [](CLIENT* c) { return rpc_tcontprofile_first_get_1(c) != nullptr; }},
        {108, [](CLIENT* c) { return rpc_tcontprofile_next_get_1(kEmpty, c) != nullptr; }},
        {109, [](CLIENT* c) { return rpc_tcontprofile_id_set_1(kEmpty, {}, c) != nullptr; }},
        {110, [](CLIENT* c) { return rpc_tcontprofile_type_set_1(kEmpty, {}, c) != nullptr; }},
        {111, [](CLIENT* c) { return rpc_tcontprofile_fixed_rate_set_1(kEmpty, {}, c) != nullptr; }},
        {112, [](CLIENT* c) { return rpc_tcontprofile_assured_rate_set_1(kEmpty, {}, c) != nullptr; }},
        {113, [](CLIENT* c) { return rpc_tcontprofile_maximum_rate_set_1(kEmpty, {}, c) != nullptr; }},
        {114, [](CLIENT* c) { return rpc_tcontprofile_default_type_get_1({}, c) != nullptr; }},
        {115, [](CLIENT* c) { return rpc_tcontprofile_create_and_set_1(kEmpty, {}, {}, c) != nullptr; }},
        {116, [](CLIENT* c) { return rpc_tcontprofile_alloc_type_set_1(kEmpty, {}, c) != nullptr; }},
        {117, [](CLIENT* c) { return rpc_tcontprofile_srdba_weight_set_1(kEmpty, {}, c) != nullptr; }},
        {118, [](CLIENT* c) { return rpc_tcontprofile_srdba_priority_set_1(kEmpty, {}, c) != nullptr; }},
        {200, [](CLIENT* c) { return rpc_tcontprofile_conf_apply_state_get_1(c) != nullptr; }},
        {201, [](CLIENT* c) { return rpc_cac_olt_get_1({}, c) != nullptr; }},
        {202, [](CLIENT* c) { return rpc_onu_qos_port_ranges_get_1(c) != nullptr; }},
    }, 34);
}

// A profile name must fit the char[65] that returns it; each kind refuses with its own code.
TEST(OnuQosDaemon, ProfileNamesThatDoNotFitAreRefused) {
    // One create call per kind of profile, paired with the code that kind returns for a name one
    // character too long.
    struct Case {
        int (*create)(char*, CLIENT*);  // the code, -1 without a reply
        int tooLong;
    };
    const Case cases[] = {
        {[](char* n, CLIENT* c) { auto r = rpc_onuflowprofile_create_1(n, c); return r ? int(*r) : -1; },
         ONUQOS_FLOW_NAME_TOO_LONG},
        {[](char* n, CLIENT* c) {
             // Only a captureless lambda converts to the function pointer in Case, so the argument
             // record cannot be captured and is kept as a static, which also makes it
             // zero-initialised.
             static rpcOnuFlowProfileInfo info;
             auto r = rpc_onuflowprofile_create_and_set_1(n, info, 1, c);
             return r ? int(*r) : -1;
         },
         ONUQOS_FLOW_NAME_TOO_LONG},
        {[](char* n, CLIENT* c) { auto r = rpc_tcontprofile_create_1(n, c); return r ? int(*r) : -1; },
         ONUQOS_TCONT_NAME_TOO_LONG},
        {[](char* n, CLIENT* c) {
             static rpcTContProfileInfo info;
             auto r = rpc_tcontprofile_create_and_set_1(n, info, 1, c);
             return r ? int(*r) : -1;
         },
         ONUQOS_TCONT_NAME_TOO_LONG},
    };
    TestClient qos(ONUQOS_PROG);
    for (const auto& k : cases) {
        // 64 characters plus the terminator fill the char[65]; 65 characters do not.
        std::string fits(64, 'q'), tooLong(65, 'q');
        // The create-and-set case of each kind reuses the name its create case left behind;
        // create-and-set changes a profile it already holds, so 0 is still expected.
        EXPECT_EQ(k.create(fits.data(), qos.get()), 0);
        EXPECT_EQ(k.create(tooLong.data(), qos.get()), k.tooLong);
    }
}

// The profiles the stand-in keeps: a create-and-set makes a profile from the defaults and the
// masked values, or changes only the masked values of one it holds; what it refuses changes
// nothing.
TEST(OnuQosDaemon, ProfilesTakeTheMaskedValuesAndRefuseWithTheirOwnCodes) {
    {
        // The lock is held only for the reset, and its scope ends before the first call to the
        // daemon.
        auto lock = simulator().lock();
        simulator().reset<nodesim::OnuQosProfiles>();
    }
    TestClient qos(ONUQOS_PROG);
    CLIENT* c = qos.get();
    // Every call sends vlanBitmap[0]=0x7F, so a later read shows whether the CVLAN bit in the mask
    // let the bitmap through; the result is the code, or -1 without a reply.
    auto flowSet = [&](const char* name, int pcp, unsigned cdr, unsigned pdr, unsigned mask) {
        rpcOnuFlowProfileInfo info{};
        info.rule.pcp = pcp;
        info.rule.vlanBitmap[0] = 0x7F;
        info.action.usCdr = cdr;
        info.action.usPdr = pdr;
        auto r = rpc_onuflowprofile_create_and_set_1(const_cast<char*>(name), info, mask, c);
        return r ? int(*r) : -1;
    };
    // On a missing reply the EXPECT records the failure, and a value-initialised record keeps the
    // checks below from dereferencing null.
    auto flowGet = [&](const char* name) {
        auto r = rpc_onuflowprofile_get_1(const_cast<char*>(name), c);
        EXPECT_NE(r, nullptr);
        return r ? *r : rpcOnuFlowProfileInfoRes{};
    };
    // Only the C-PCP given: the VLAN set and the types stay the defaults.
    EXPECT_EQ(flowSet("f", 5, 0, 0, ONUQOS_FLOW_PARM_CPCP), ONUQOS_FLOW_OK);
    rpcOnuFlowProfileInfoRes f = flowGet("f");
    EXPECT_EQ(f.status, ONUQOS_FLOW_OK);
    EXPECT_EQ(yrpc::textOfField(f.info.name), "f");
    EXPECT_EQ(f.info.rule.pcp, 5);
    // 0x7F was sent, but CVLAN was not in the mask, so the default bitmap stays.
    EXPECT_EQ(f.info.rule.vlanBitmap[0], 0);
    EXPECT_EQ(f.info.rule.ruleType, ONUQOS_RULE_TYPE_NONE);
    EXPECT_EQ(f.info.action.operation, ONUQOS_OPERATION_SET);
    // pcp 8 is refused where 5 was accepted, and the refusal leaves pcp at 5, as the read after
    // the next accepted call shows.
    EXPECT_EQ(flowSet("f", 8, 0, 0, ONUQOS_FLOW_PARM_CPCP), ONUQOS_FLOW_INVALID_VALUE);
    // A guaranteed rate of 300 above a peak of 200 is refused.
    EXPECT_EQ(flowSet("f", 0, 300, 200, ONUQOS_FLOW_PARM_US_CDR | ONUQOS_FLOW_PARM_US_PDR),
              ONUQOS_FLOW_US_GUARANTEED_ABOVE_PEAK);
    // 200 under 300 is accepted; CPCP is not in this mask, so the 0 sent for pcp is ignored.
    EXPECT_EQ(flowSet("f", 0, 200, 300, ONUQOS_FLOW_PARM_US_CDR | ONUQOS_FLOW_PARM_US_PDR | ONUQOS_FLOW_PARM_CVLAN),
              ONUQOS_FLOW_OK);
    f = flowGet("f");
    EXPECT_EQ(f.info.rule.pcp, 5);
    EXPECT_EQ(f.info.rule.vlanBitmap[0], 0x7F);
    EXPECT_EQ(f.info.action.usCdr, 200u);
    // An empty name gets NO_NAME from create-and-set, just as a get of an unknown name does.
    EXPECT_EQ(flowSet("", 0, 0, 0, 0), ONUQOS_FLOW_NO_NAME);
    EXPECT_EQ(flowGet("g").status, ONUQOS_FLOW_NO_NAME);

    // Walks in name order; 17 and 14 past the last.
    char b[] = "b", a[] = "a";
    ASSERT_NE(rpc_tcontprofile_create_1(b, c), nullptr);
    // a is created after b but still comes first in the walk below.
    ASSERT_NE(rpc_tcontprofile_create_1(a, c), nullptr);
    EXPECT_EQ(*rpc_tcontprofile_create_1(a, c), ONUQOS_TCONT_EXISTS);
    EXPECT_EQ(yrpc::textOfField(rpc_tcontprofile_first_get_1(c)->info.name), "a");
    EXPECT_EQ(yrpc::textOfField(rpc_tcontprofile_next_get_1(a, c)->info.name), "b");
    // next_get of the last name answers with NO_MORE in its status; the flow walk past its only
    // profile f gets the flow kind's own NO_MORE.
    EXPECT_EQ(rpc_tcontprofile_next_get_1(b, c)->status, ONUQOS_TCONT_NO_MORE);
    char fName[] = "f";
    EXPECT_EQ(rpc_onuflowprofile_next_get_1(fName, c)->status, ONUQOS_FLOW_NO_MORE);
    rpcTContProfileInfo t{};
    t.tcontType = static_cast<rpcTContProfileType>(6);
    // Type 6 is refused with INVALID_VALUE, and a keeps the ONUQOS_TCONT_TYPE_1 it got from
    // create_1.
    EXPECT_EQ(*rpc_tcontprofile_create_and_set_1(a, t, ONUQOS_TCONT_PARM_TYPE, c), ONUQOS_TCONT_INVALID_VALUE);
    EXPECT_EQ(rpc_tcontprofile_get_1(a, c)->info.tcontType, ONUQOS_TCONT_TYPE_1);

    // A profile a service profile names is not deleted.
    {
        auto lock = simulator().lock();
        // The table is looked up by name; marking a attached here is what attached_get then
        // reports and what makes delete refuse it.
        simulator().state<nodesim::OnuQosProfiles>().tconts.find({"a"})->attached = true;
    }
    EXPECT_TRUE(rpc_tcontprofile_attached_get_1(a, c)->attached);
    EXPECT_EQ(*rpc_tcontprofile_delete_1(a, c), ONUQOS_TCONT_IN_USE);
    EXPECT_EQ(*rpc_tcontprofile_delete_1(b, c), ONUQOS_TCONT_OK);
    // A second delete of b finds no profile and returns NO_NAME.
    EXPECT_EQ(*rpc_tcontprofile_delete_1(b, c), ONUQOS_TCONT_NO_NAME);

    // A full table takes no further profile, but changes the ones it holds.
    {
        auto lock = simulator().lock();
        auto& flows = simulator().state<nodesim::OnuQosProfiles>().flows;
        // After the reset only f is held, so the loop starts at 1 and adds full1 to full1023,
        // bringing the table to 1024 profiles.
        for (size_t i = flows.size(); i < 1024; ++i) flows.put({"full" + std::to_string(i), {}, false});
    }
    // A new name is refused at 1024 profiles, while the existing f is still changed.
    EXPECT_EQ(flowSet("more", 0, 0, 0, 0), ONUQOS_FLOW_MAX_PROFILES);
    EXPECT_EQ(flowSet("f", 1, 0, 0, ONUQOS_FLOW_PARM_CPCP), ONUQOS_FLOW_OK);
    // The lock stays held to the end of the test while the reset clears the tables for the tests
    // that follow.
    auto lock = simulator().lock();
    simulator().reset<nodesim::OnuQosProfiles>();
}

}  // namespace
