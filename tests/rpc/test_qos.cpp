// QoS program with its QoS and flow profile procedures: record sizes, the code-first edit
// result, whole flow profiles as arguments, and one call of every procedure.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "qos.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

// A writable empty array for each char* string argument in the table below.
char e[] = "";

// Each record is encoded zeroed and its byte count is compared with the expected one; a mismatch
// names the record.
TEST(QosWire, RecordSizes) {
    // Static storage zero-initializes each record and keeps the larger ones, up to 9412 encoded
    // bytes, off the test's stack.
    static rpcQos_mac_address mac;
    static rpcQos_ip_address ip;
    static rpcQos_ipv6_address ipv6;
    static rpcQos_tos tos;
    static rpcQosStateRes state;
    static rpcQosDot1pMapRes dot1p;
    static rpcQosTrafficShapeRes shape;
    static rpcQosTrafficShapeIntfRes shapeIntf;
    static rpcQosWrrWeightListRes weights;
    static rpcQosQueueSchedModeListRes modes;
    static rpcQosQueueSizeRes size;
    static rpcQosCosQueueRes cosQueue;
    static rpcQosClassMapRule classRule;
    static rpcQosClassMapRuleRes classRuleRes;
    static rpcQosPolicyClassMap policyClassMap;
    static rpcQosPolicyClassMapRes policyClassMapRes;
    static rpcQosServiceBrief brief;
    static rpcQosRangesRes ranges;
    static rpcQosProfileRule qosRule;
    static rpcQosProfileAction qosAction;
    static rpcQosProfileInfo qosInfo;
    // 1044 is one word more than the 1040 of rpcQosProfileInfo.
    static rpcQosProfileInfoRes qosInfoRes;
    static rpcQosProfileIntfInfoRes qosIntfInfo;
    static rpcQosProfileCacIntfRes cacIntf;
    static rpcQosProfileCacRes cac;
    static rpcQosProfilePortStatisticsRes qosPortStats;
    static rpcFlowProfileRule flowRule;
    static rpcFlowProfileAction flowAction;
    static rpcFlowProfileInfo flowInfo;
    // 9264 is one word more than the 9260 of rpcFlowProfileInfo.
    static rpcFlowProfileInfoRes flowInfoRes;
    static rpcFlowProfileIntfInfoRes flowIntfInfo;
    static rpcFlowProfileStrRes str;
    static rpcFlowProfileActionDef actionDef;
    // The next test decodes this record from exactly 136 bytes: a code word, 'a' in one word and
    // 128 zero bytes.
    static rpcFlowProfEditResult edit;
    // bytes holds the measured encoding size, and expected holds the size it must have.
    struct Case {
        const char* name;
        size_t bytes;
        size_t expected;
    } cases[] = {
        {"rpcQos_mac_address", encode((xdrproc_t)xdr_rpcQos_mac_address, mac).size(), 48},
        {"rpcQos_ip_address", encode((xdrproc_t)xdr_rpcQos_ip_address, ip).size(), 8},
        {"rpcQos_ipv6_address", encode((xdrproc_t)xdr_rpcQos_ipv6_address, ipv6).size(), 128},
        {"rpcQos_tos", encode((xdrproc_t)xdr_rpcQos_tos, tos).size(), 8},
        {"rpcQosStateRes", encode((xdrproc_t)xdr_rpcQosStateRes, state).size(), 8},
        {"rpcQosDot1pMapRes", encode((xdrproc_t)xdr_rpcQosDot1pMapRes, dot1p).size(), 12},
        {"rpcQosTrafficShapeRes", encode((xdrproc_t)xdr_rpcQosTrafficShapeRes, shape).size(), 12},
        {"rpcQosTrafficShapeIntfRes", encode((xdrproc_t)xdr_rpcQosTrafficShapeIntfRes, shapeIntf).size(), 16},
        {"rpcQosWrrWeightListRes", encode((xdrproc_t)xdr_rpcQosWrrWeightListRes, weights).size(), 36},
        {"rpcQosQueueSchedModeListRes", encode((xdrproc_t)xdr_rpcQosQueueSchedModeListRes, modes).size(), 36},
        {"rpcQosQueueSizeRes", encode((xdrproc_t)xdr_rpcQosQueueSizeRes, size).size(), 16},
        {"rpcQosCosQueueRes", encode((xdrproc_t)xdr_rpcQosCosQueueRes, cosQueue).size(), 36},
        {"rpcQosClassMapRule", encode((xdrproc_t)xdr_rpcQosClassMapRule, classRule).size(), 420},
        {"rpcQosClassMapRuleRes", encode((xdrproc_t)xdr_rpcQosClassMapRuleRes, classRuleRes).size(), 616},
        {"rpcQosPolicyClassMap", encode((xdrproc_t)xdr_rpcQosPolicyClassMap, policyClassMap).size(), 268},
        {"rpcQosPolicyClassMapRes", encode((xdrproc_t)xdr_rpcQosPolicyClassMapRes, policyClassMapRes).size(), 660},
        {"rpcQosServiceBrief", encode((xdrproc_t)xdr_rpcQosServiceBrief, brief).size(), 208},
        {"rpcQosRangesRes", encode((xdrproc_t)xdr_rpcQosRangesRes, ranges).size(), 32},
        {"rpcQosProfileRule", encode((xdrproc_t)xdr_rpcQosProfileRule, qosRule).size(), 428},
        {"rpcQosProfileAction", encode((xdrproc_t)xdr_rpcQosProfileAction, qosAction).size(), 52},
        {"rpcQosProfileInfo", encode((xdrproc_t)xdr_rpcQosProfileInfo, qosInfo).size(), 1040},
        {"rpcQosProfileInfoRes", encode((xdrproc_t)xdr_rpcQosProfileInfoRes, qosInfoRes).size(), 1044},
        {"rpcQosProfileIntfInfoRes", encode((xdrproc_t)xdr_rpcQosProfileIntfInfoRes, qosIntfInfo).size(), 1060},
        {"rpcQosProfileCacIntfRes", encode((xdrproc_t)xdr_rpcQosProfileCacIntfRes, cacIntf).size(), 36},
        {"rpcQosProfileCacRes", encode((xdrproc_t)xdr_rpcQosProfileCacRes, cac).size(), 20},
        {"rpcQosProfilePortStatisticsRes", encode((xdrproc_t)xdr_rpcQosProfilePortStatisticsRes, qosPortStats).size(), 12},
        {"rpcFlowProfileRule", encode((xdrproc_t)xdr_rpcFlowProfileRule, flowRule).size(), 4524},
        {"rpcFlowProfileAction", encode((xdrproc_t)xdr_rpcFlowProfileAction, flowAction).size(), 76},
        {"rpcFlowProfileInfo", encode((xdrproc_t)xdr_rpcFlowProfileInfo, flowInfo).size(), 9260},
        {"rpcFlowProfileInfoRes", encode((xdrproc_t)xdr_rpcFlowProfileInfoRes, flowInfoRes).size(), 9264},
        {"rpcFlowProfileIntfInfoRes", encode((xdrproc_t)xdr_rpcFlowProfileIntfInfoRes, flowIntfInfo).size(), 9412},
        {"rpcFlowProfileStrRes", encode((xdrproc_t)xdr_rpcFlowProfileStrRes, str).size(), 264},
        {"rpcFlowProfileActionDef", encode((xdrproc_t)xdr_rpcFlowProfileActionDef, actionDef).size(), 80},
        {"rpcFlowProfEditResult", encode((xdrproc_t)xdr_rpcFlowProfEditResult, edit).size(), 136},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

TEST(QosWire, FlowProfileEditResultCarriesItsCodeFirst) {
    rpcFlowProfEditResult r{};
    // The expected words show FLOWPROFILE_RES_CANNOT_CREATE as 0x1D (29).
    r.code = FLOWPROFILE_RES_CANNOT_CREATE;
    // Three bytes are copied with no terminator; the rest of the zeroed name supplies it.
    std::memcpy(r.name, "hsi", 3);
    std::string wire = encode((xdrproc_t)xdr_rpcFlowProfEditResult, r);
    ASSERT_EQ(wire.size(), 136u);
    // The code is the first word. Each name character then takes a word of its own ('h' 68, 's'
    // 73, 'i' 69), followed by a zero word.
    EXPECT_EQ(hex(wire.substr(0, 20)), "0000001D" "00000068" "00000073" "00000069" "00000000");

    rpcFlowProfEditResult back{};
    // The input is exactly 136 bytes: code 7, 'a' in one word, and 128 zero bytes for the rest of
    // the name.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcFlowProfEditResult, words({7, 'a'}) + std::string(128, '\0'), back));
    // Code 7 decodes as FLOWPROFILE_RES_INCOMPATIBLE_RULE.
    EXPECT_EQ(back.code, FLOWPROFILE_RES_INCOMPATIBLE_RULE);
    EXPECT_EQ(yrpc::textOfField(back.name), "a");
}

TEST(QosWire, MarkingAndAddressRecordsInFieldOrder) {
    // Only a few fields are set. The encoding is nineteen words, 76 bytes, the size listed for
    // rpcFlowProfileAction.
    rpcFlowProfileAction a{};
    a.usCdr = 1;
    a.dsPdrBurstSize = 8;
    a.usMarkPcp = {FLOWPROFILE_MARK_COS_VALUE, 5};
    a.dsMarkDscp = {FLOWPROFILE_MARK_DSCP_COPY, 46};
    a.dsQueuingPriority = 3;
    a.dsSchedulingMode = FLOWPROFILE_SCHED_WRR;
    a.actionType = FLOWPROFILE_ACTION_RATE;
    // The expected words give the field order: usCdr first, dsPdrBurstSize eighth, and each
    // marking record as two words (mode, value), with dsQueuingPriority, dsSchedulingMode and
    // actionType last. They also fix the enum values: FLOWPROFILE_MARK_COS_VALUE 2,
    // FLOWPROFILE_MARK_DSCP_COPY 1, FLOWPROFILE_SCHED_WRR 1 and FLOWPROFILE_ACTION_RATE 2.
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcFlowProfileAction, a),
              words({1, 0, 0, 0, 0, 0, 0, 8, 2, 5, 0, 0, 0, 0, 1, 46, 3, 1, 2}));

    // Two 6-byte arrays go out one byte per word, first array first. That gives 12 words, the 48
    // bytes listed for rpcQos_mac_address.
    rpcQos_mac_address mac{{0x00, 0x1B, 0xFF, 0, 0, 1}, {0xFF, 0xFF, 0xFF, 0, 0, 0}};
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcQos_mac_address, mac),
              words({0x00, 0x1B, 0xFF, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
}

class QosStubs : public ::testing::Test {
protected:
    // Clears recorded calls and injected faults before each test, so calls() returns only that
    // test's calls.
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

// Create-and-set sends the name and the whole profile; the VLAN id sets travel in full
// also when empty.
TEST_F(QosStubs, CreateAndSetSendsTheWholeProfile) {
    // The record is static to keep it off the stack. The memset zeroes it again on each run,
    // because a static keeps its values when the test is repeated in the same process.
    static rpcFlowProfileInfo info;
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.name, "video", 5);
    // Non-zero values are placed at both ends of the VLAN arrays and in the rules, the action and
    // the extra field. The byte comparison below therefore covers fields throughout the record.
    info.usRule.matchAny = -1;
    info.usRule.cVlanIdRange[511] = 0x02;  // VLAN 1
    info.dsRule.sVlanIdRange[0] = static_cast<char>(0x80);
    info.dsRule.direction = FLOWPROFILE_DIRECTION_DOWNSTREAM;
    info.action.dsCdr = 20000;
    info.extra = 'x';
    char name[] = "video";
    TestClient c(QOS_PROG);
    // The call must reach procedure 95, the number the table below gives for this stub.
    rpcFlowProfileStrRes* r = rpc_flowprofile_create_and_set_1(name, info, c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, FLOWPROFILE_RES_OK);

    auto calls = simulator().calls(QOS_PROG);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procedure, 95u);
    // 4 bytes for the name's length word, 8 for "video" with 3 pad bytes, then all 9260 bytes of
    // rpcFlowProfileInfo.
    EXPECT_EQ(calls[0].args.size(), 4u + 8 + 9260);
    // Decodes the recorded argument bytes back into the two stub arguments.
    auto arg = calls[0].decode<rpc_flowprofile_create_and_set_1_argument>(
        (xdrproc_t)xdr_rpc_flowprofile_create_and_set_1_argument);
    EXPECT_STREQ(arg->arg1, "video");
    // Compares the decoded profile with the one sent, byte for byte over the whole record.
    EXPECT_EQ(std::memcmp(&arg->arg2, &info, sizeof info), 0);
}

// Pairs a procedure number with a function that calls that stub once and returns true when a reply
// came back. The captureless lambdas below convert to this pointer.
struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

// There are 108 entries (97 + 3 + 6 + 2). Each calls its stub with zero-valued arguments and e for
// every string.
const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_set_diffserv_1({}, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_get_diffserv_1(c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_create_classmap_1(e, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_delete_classmap_1(e, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_rename_classmap_1(e, e, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_add_classmap_rule_1(e, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_del_classmap_rule_1(e, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_create_policymap_1(e, {}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_rename_policymap_1(e, e, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_delete_policymap_1(e, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_add_classmap_to_policy_1(e, e, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_del_classmap_from_policy_1(e, e, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_add_data_policy_classmap_1(e, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_del_data_policy_classmap_1(e, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_get_classmap_rule_1(e, {}, c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_get_policy_action_1(e, {}, {}, {}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_set_service_policy_1(e, {}, {}, {}, c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_get_service_brief_1({}, {}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_trust_mode_set_1({}, {}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_trust_mode_get_1({}, c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_trust_mode_default_set_1({}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_dot1p_map_set_1({}, {}, {}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_dot1p_map_get_1({}, {}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_dot1p_map_default_set_1({}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_set_cosqueue_maxbandwidth_1({}, {}, {}, {}, {}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_set_cosqueue_minbandwidth_1({}, {}, {}, {}, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_set_cosqueue_atm_pvc_1({}, {}, {}, {}, {}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_get_cos_queue_1({}, {}, {}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_costocsc_map_set_1({}, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_costocsc_map_get_1(c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_costocsc_map_default_set_1(c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_csctocos_map_set_1({}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_csctocos_map_get_1(c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_csctocos_map_default_set_1(c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_ipprec_map_set_1({}, {}, {}, c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_ipprec_map_get_1({}, {}, c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_ipprec_map_default_set_1({}, c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_dscp_map_set_1({}, {}, {}, c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_dscp_map_get_1({}, {}, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_dscp_map_default_set_1({}, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_traffic_shape_set_1({}, {}, {}, c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_traffic_shape_get_1({}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_wrr_weight_list_set_1({}, {}, c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_wrr_weight_list_get_1({}, c) != nullptr; }},
        {45, [](CLIENT* c) { return rpc_wrr_weight_set_1({}, {}, {}, c) != nullptr; }},
        {46, [](CLIENT* c) { return rpc_wrr_weight_get_1({}, {}, c) != nullptr; }},
        {47, [](CLIENT* c) { return rpc_wrr_weight_default_set_1({}, c) != nullptr; }},
        {48, [](CLIENT* c) { return rpc_sched_mode_list_set_1({}, {}, c) != nullptr; }},
        {49, [](CLIENT* c) { return rpc_sched_mode_list_get_1({}, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_sched_mode_set_1({}, {}, {}, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_sched_mode_get_1({}, {}, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_sched_mode_default_set_1({}, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_queue_size_set_1({}, {}, {}, {}, c) != nullptr; }},
        {54, [](CLIENT* c) { return rpc_queue_size_get_1({}, {}, c) != nullptr; }},
        {55, [](CLIENT* c) { return rpc_queue_size_default_set_1({}, {}, c) != nullptr; }},
        {56, [](CLIENT* c) { return rpc_qosprofile_create_1(e, c) != nullptr; }},
        {57, [](CLIENT* c) { return rpc_qosprofile_delete_1(e, {}, c) != nullptr; }},
        {58, [](CLIENT* c) { return rpc_qosprofile_rename_1(e, e, c) != nullptr; }},
        {59, [](CLIENT* c) { return rpc_qosprofile_rule_set_1(e, {}, {}, c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_qosprofile_action_set_1(e, {}, {}, c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_qosprofile_apply_1({}, e, {}, {}, c) != nullptr; }},
        {62, [](CLIENT* c) { return rpc_qosprofile_remove_1({}, e, {}, {}, c) != nullptr; }},
        {63, [](CLIENT* c) { return rpc_qosprofile_next_get_1(e, c) != nullptr; }},
        {64, [](CLIENT* c) { return rpc_qosprofile_get_1(e, c) != nullptr; }},
        {65, [](CLIENT* c) { return rpc_qosprofile_intf_next_get_1({}, e, c) != nullptr; }},
        {66, [](CLIENT* c) { return rpc_qosprofile_rule_bundle_set_1(e, {}, c) != nullptr; }},
        {67, [](CLIENT* c) { return rpc_qosprofile_intf_by_sequence_next_get_1({}, {}, c) != nullptr; }},
        {68, [](CLIENT* c) { return rpc_qosprofile_cac_intf_get_1({}, c) != nullptr; }},
        {69, [](CLIENT* c) { return rpc_qosprofile_cac_global_get_1(c) != nullptr; }},
        {70, [](CLIENT* c) { return rpc_qosprofile_cac_admin_state_set_1({}, c) != nullptr; }},
        {71, [](CLIENT* c) { return rpc_qosprofile_cac_admin_state_get_1(c) != nullptr; }},
        {72, [](CLIENT* c) { return rpc_qosprofile_cac_alarm_state_set_1({}, c) != nullptr; }},
        {73, [](CLIENT* c) { return rpc_qosprofile_cac_alarm_state_get_1(c) != nullptr; }},
        {74, [](CLIENT* c) { return rpc_qosprofile_conf_apply_state_get_1(c) != nullptr; }},
        {75, [](CLIENT* c) { return rpc_qosprofile_queue_statistics_get_1({}, e, c) != nullptr; }},
        {76, [](CLIENT* c) { return rpc_qosprofile_port_statistics_get_1({}, c) != nullptr; }},
        {77, [](CLIENT* c) { return rpc_flowprofile_create_1(e, c) != nullptr; }},
        {78, [](CLIENT* c) { return rpc_flowprofile_delete_1(e, {}, c) != nullptr; }},
        {79, [](CLIENT* c) { return rpc_flowprofile_rename_1(e, e, c) != nullptr; }},
        {80, [](CLIENT* c) { return rpc_flowprofile_rule_set_1(e, {}, {}, c) != nullptr; }},
        {81, [](CLIENT* c) { return rpc_flowprofile_action_set_1(e, {}, {}, c) != nullptr; }},
        {82, [](CLIENT* c) { return rpc_flowprofile_next_get_1(e, c) != nullptr; }},
        {83, [](CLIENT* c) { return rpc_flowprofile_get_1(e, c) != nullptr; }},
        {84, [](CLIENT* c) { return rpc_flowprofile_intf_next_get_1({}, e, e, c) != nullptr; }},
        {85, [](CLIENT* c) { return rpc_flowprofile_rule_bundle_set_1(e, {}, c) != nullptr; }},
        {86, [](CLIENT* c) { return rpc_flowprofile_intf_by_sequence_next_get_1({}, {}, c) != nullptr; }},
        {87, [](CLIENT* c) { return rpc_flowprofile_conf_state_get_1(c) != nullptr; }},
        {88, [](CLIENT* c) { return rpc_flowprofile_queue_statistics_get_1({}, e, e, c) != nullptr; }},
        {89, [](CLIENT* c) { return rpc_flowprofile_port_statistics_get_1({}, c) != nullptr; }},
        {90, [](CLIENT* c) { return rpc_flowprofile_flag_set_1(e, {}, c) != nullptr; }},
        {91, [](CLIENT* c) { return rpc_flowprofile_service_next_get_1(e, e, c) != nullptr; }},
        {92, [](CLIENT* c) { return rpc_flowprofile_intf_list_next_get_1({}, e, c) != nullptr; }},
        {93, [](CLIENT* c) { return rpc_flowprofile_attached_get_1(e, c) != nullptr; }},
        {94, [](CLIENT* c) { return rpc_flowprofile_action_default_get_1(c) != nullptr; }},
        {95, [](CLIENT* c) { return rpc_flowprofile_create_and_set_1(e, {}, c) != nullptr; }},
        {96, [](CLIENT* c) { return rpc_flowprofile_default_parms_get_1(c) != nullptr; }},
        {97, [](CLIENT* c) { return rpc_flowprofile_default_parms_set_1(e, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_flow_profile_edit_1(e, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_flow_profile_copy_1(e, e, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_flow_profile_on_exit_1(e, e, c) != nullptr; }},
        {120, [](CLIENT* c) { return rpc_traffic_police_set_1({}, {}, {}, c) != nullptr; }},
        {121, [](CLIENT* c) { return rpc_traffic_police_get_1({}, c) != nullptr; }},
        {122, [](CLIENT* c) { return rpc_traffic_police_first_get_1(c) != nullptr; }},
        {123, [](CLIENT* c) { return rpc_traffic_police_next_get_1({}, c) != nullptr; }},
        {124, [](CLIENT* c) { return rpc_traffic_shape_first_get_1(c) != nullptr; }},
        {125, [](CLIENT* c) { return rpc_traffic_shape_next_get_1({}, c) != nullptr; }},
        {130, [](CLIENT* c) { return rpc_qos_user_port_ranges_get_1(c) != nullptr; }},
        {131, [](CLIENT* c) { return rpc_qos_port_ranges_get_1({}, c) != nullptr; }},
};

// Calls each stub once after clearing the recorded calls. Exactly one recorded call must follow,
// with the procedure number the table gives.
TEST_F(QosStubs, EveryProcedureAnswers) {
    TestClient c(QOS_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(QOS_PROG);
        // ASSERT ends the test at the first stub that records no call or more than one.
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    // 1 to 97 and 100 to 102, 120 to 125, 130 and 131.
    std::set<unsigned long> expected{100, 101, 102, 120, 121, 122, 123, 124, 125, 130, 131};
    for (unsigned long n = 1; n <= 97; ++n) expected.insert(n);
    // Set equality reports any number absent from the table or present but not expected.
    EXPECT_EQ(numbers, expected);
}

}  // namespace
