// ONU QoS program: wire form of its records, every stub against the daemon, and the names the
// stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onuqos.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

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
    ASSERT_EQ(wire.size(), 8u + 2348 + 4);
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000004" "676F6C64");
    EXPECT_EQ(wire.substr(8, 260), std::string(260, '\0'));
    EXPECT_EQ(hex(wire.substr(268, 8)), "FFFFFFFF" "00000080");
    EXPECT_EQ(hex(wire.substr(272 + 511 * 4, 16)), "000000FF" "00000000" "FFFFFFFF" "00000000");
    EXPECT_EQ(hex(wire.substr(2348, 12)), "FFFFFFFF" "00000001" "00000001");
}

TEST(OnuQosWire, CodesComeLast) {
    rpcTContProfileInfoRes tcont{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcTContProfileInfoRes, std::string(292, '\0') + words({14}), tcont));
    EXPECT_EQ(tcont.status, ONUQOS_TCONT_NO_MORE);

    rpcCacOltRes cac{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcCacOltRes, words({1000, 2000, 300, 400, 1, 0}), cac));
    EXPECT_EQ(cac.info.usEstimatedTotal, 2000u);
    EXPECT_EQ(cac.info.usActualTotal, 400u);
    EXPECT_EQ(cac.status, ONUQOS_TCONT_OK);
}


TEST(OnuQosStubs, EveryProcedureAnswers) {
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
    struct Case {
        int (*create)(char*, CLIENT*);  // the code, -1 without a reply
        int tooLong;
    };
    const Case cases[] = {
        {[](char* n, CLIENT* c) { auto r = rpc_onuflowprofile_create_1(n, c); return r ? int(*r) : -1; },
         ONUQOS_FLOW_NAME_TOO_LONG},
        {[](char* n, CLIENT* c) {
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
        std::string fits(64, 'q'), tooLong(65, 'q');
        EXPECT_EQ(k.create(fits.data(), qos.get()), 0);
        EXPECT_EQ(k.create(tooLong.data(), qos.get()), k.tooLong);
    }
}

}  // namespace
