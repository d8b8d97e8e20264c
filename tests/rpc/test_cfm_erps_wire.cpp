// Wire form of the CFM and ERPS programs: the shared basic types, fixed lists that travel
// whole with the result code last, and texts in StringT vectors.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cfm.h"
#include "client.h"
#include "erps.h"
#include "wire.h"

namespace {

// Each basic type, whatever its width in memory, is expected to encode as one four-byte big-endian
// word, so every expectation below is eight hex digits.
TEST(ErpsWire, BasicTypesTakeOneUnitEach) {
    Uint8T u8 = 255;
    Uint16T u16 = 65535;
    Uint32T u32 = 0xFFFFFFFE;
    Uint64T u64 = 0xFFFFFFFFul;
    VlanT vlan = 4094;
    Sint16T s16 = -2;
    Sint32T s32 = -3;
    StringT ch = '\xE9';
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Uint8T, u8)), "000000FF");
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Uint16T, u16)), "0000FFFF");
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Uint32T, u32)), "FFFFFFFE");
    // Uint64T also takes a single word here, so the value picked fits in 32 bits.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Uint64T, u64)), "FFFFFFFF");
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_VlanT, vlan)), "00000FFE");
    // Signed types widen with sign extension: -2 becomes FFFFFFFE and -3 becomes FFFFFFFD.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Sint16T, s16)), "FFFFFFFE");
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_Sint32T, s32)), "FFFFFFFD");
    // The character has its high bit set but travels zero-extended as 000000E9, not sign-extended.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_StringT, ch)), "000000E9");
}

TEST(ErpsWire, RingConfigurationLayout) {
    // The record is static to keep it off the stack, and memset zeroes every slot not set below,
    // so unset fields encode as zero words.
    static rpcErpsRingS r;
    std::memset(&r, 0, sizeof r);
    ErpsRingInstanceS& inst = r.ring.instances[0];
    std::memcpy(inst.ringName, "Ring\xE9", 5);
    inst.instanceId = 1;
    inst.rapsVlan = 100;
    inst.dataVlans[0] = 10;
    inst.dataVlans[1] = 20;
    inst.revertMode = ERPS_NON_REVERTIVE;
    inst.timers[0] = {ERPS_TIMER_WAIT_TO_RESTORE, 300};
    inst.portRoles[1] = {ERPS_RING_PORT_1, ERPS_PORT_ROLE_OWNER, 10, 3};
    inst.apsLevel = 7;
    r.ring.ringPorts[0] = {ERPS_RING_PORT_0, 5};
    r.ring.ringPorts[1] = {ERPS_RING_PORT_1, 65535};
    r.ring.instanceCount = 1;
    r.result = ERPS_ERROR;

    std::string wire = encode((xdrproc_t)xdr_rpcErpsRingS, r);
    // The instance list travels whole: 5504 bytes are four 1376-byte instance slots even though
    // instanceCount is 1, then two 8-byte ring ports, the count and the result, so 5504 + 16 + 4 +
    // 4 = 5528.
    ASSERT_EQ(wire.size(), 5528u);
    // Each character of ringName takes its own word, so five characters and the zero after them
    // fill 24 bytes.
    EXPECT_EQ(hex(wire.substr(0, 24)), hex(words({'R', 'i', 'n', 'g', 0xE9, 0})));
    EXPECT_EQ(hex(wire.substr(144, 4)), "00000001");                              // instance id
    EXPECT_EQ(hex(wire.substr(1172, 16)), hex(words({100, 10, 20, 0})));          // R-APS VLAN, data VLANs
    // ERPS_NON_REVERTIVE encodes as 1 and ERPS_TIMER_WAIT_TO_RESTORE as 2, followed by the timer
    // value 300.
    EXPECT_EQ(hex(wire.substr(1304, 12)), hex(words({1, 2, 300})));               // revertive mode, timer 0
    // apsLevel at bytes 1372 to 1375 is the last word of the 1376-byte first instance, right after
    // port role 1.
    EXPECT_EQ(hex(wire.substr(1356, 20)), hex(words({1, 1, 10, 3, 7})));          // port role 1, APS level
    EXPECT_EQ(hex(wire.substr(5504, 24)), hex(words({0, 5, 1, 65535, 1, 1})));    // ring ports, count, result

    static rpcErpsRingS back;
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcErpsRingS, wire, back));
    EXPECT_EQ(yrpc::textOfField(back.ring.instances[0].ringName), "Ring\xE9");
    EXPECT_EQ(back.ring.instances[0].apsLevel, 7);
    // The decoded list is expected to report one entry, although four slots travelled.
    EXPECT_EQ(yrpc::entriesInVector(back.ring.instanceCount, back.ring.instances), 1u);
}

TEST(ErpsWire, ArgumentRecords) {
    // Each field of the argument record is one word in declaration order; ERPS_PORT_ROLE_OWNER and
    // ERPS_RING_PORT_1 both encode as 1.
    rpc_erps_configure_port_role_1_argument role{2, ERPS_PORT_ROLE_OWNER, ERPS_RING_PORT_1, 10, 3};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_erps_configure_port_role_1_argument, role)),
              "00000002" "00000001" "00000001" "0000000A" "00000003");
    char ring[] = "INVALID";
    // Unlike fixed character fields in records, a text argument travels as a length word (7) and
    // its packed bytes, padded with one zero byte to a four-byte boundary.
    rpc_erps_clear_switch_1_argument clear{ring, 1, 100};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_erps_clear_switch_1_argument, clear)),
              "00000007" "494E56414C494400" "00000001" "00000064");
}

TEST(CfmWire, EndPointListTravelsWholeWithCodeLast) {
    static rpcMepConfigurationS r;
    std::memset(&r, 0, sizeof r);
    MepConfigurationS& m = r.config.meps[0];
    m.mep.mdIndex = 1;
    m.mep.maIndex = 2;
    m.mep.mepId = 3;
    m.mep.intfNumber = 4;
    m.mep.direction = CFM_MEP_DIRECTION_DOWN;
    m.mep.primaryVlan = 4096;
    m.mep.macAddress[0] = '\xAA';
    m.mep.rowStatus = CFM_ROW_ACTIVE;
    m.mepDb.remoteMepId = 9;
    m.mepDb.remoteMepState = CFM_RMEP_OK;
    std::strcpy(m.mepDb.failedOkTime, "2024-01-01");
    m.mepDb.interfaceStatus = CFM_IS_LOWER_LAYER_DOWN;
    r.config.count = 1;
    r.result = static_cast<rpcCfmResult>(3);

    std::string wire = encode((xdrproc_t)xdr_rpcMepConfigurationS, r);
    // As with ERPS, all 64 endpoint slots of 304 bytes travel (64 × 304 = 19456), and the count
    // and the result fill the last eight bytes.
    ASSERT_EQ(wire.size(), 19464u);
    // A zero word precedes mdIndex; CFM_MEP_DIRECTION_DOWN encodes as 1 and primaryVlan 4096
    // passes unchanged.
    EXPECT_EQ(hex(wire.substr(0, 28)), hex(words({0, 1, 2, 3, 4, 1, 4096})));
    EXPECT_EQ(hex(wire.substr(36, 4)), "000000AA");     // MAC address, first character
    EXPECT_EQ(hex(wire.substr(84, 4)), "00000001");     // row status
    // CFM_RMEP_OK encodes as 3, and only the first character of failedOkTime is checked, as one
    // word.
    EXPECT_EQ(hex(wire.substr(100, 12)), hex(words({9, 3, '2'})));
    // interfaceStatus is the last word of the 304-byte entry.
    EXPECT_EQ(hex(wire.substr(300, 4)), "00000007");    // interface status TLV
    EXPECT_EQ(hex(wire.substr(19456)), "0000000100000003");
}

TEST(CfmWire, NameOfFullLengthIsReadUpToTheField) {
    MegConfigurationS meg{};
    // Filling the whole field leaves no terminating zero, so decoding must stop at the field's
    // bound rather than search past it.
    std::memset(meg.maName, 'm', sizeof meg.maName);
    meg.ccmInterval = CFM_CCM_INTERVAL_10MIN;
    meg.compData.primaryVlan = 4096;
    std::string wire = encode((xdrproc_t)xdr_MegConfigurationS, meg);
    ASSERT_EQ(wire.size(), 200u);
    // The last four words are ccmInterval (CFM_CCM_INTERVAL_10MIN as 7), two zero words and
    // compData.primaryVlan.
    EXPECT_EQ(hex(wire.substr(wire.size() - 16)), "00000007" "00000000" "00000000" "00001000");
    MegConfigurationS back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_MegConfigurationS, wire, back));
    EXPECT_EQ(yrpc::textOfField(back.maName), std::string(43, 'm'));
}

TEST(CfmWire, ArgumentRecords) {
    char md[] = "md";
    // "md" travels as length 2, its two bytes and two zero pad bytes.
    rpc_cfm_create_md_1_argument create{1, md, 3};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_cfm_create_md_1_argument, create)),
              "00000001" "00000002" "6D640000" "00000003");
    char ma[] = "ma-1";
    // "ma-1" fills exactly four bytes, so no padding follows; CFM_CCM_INTERVAL_1S encodes as 4.
    rpc_cfm_createmeg_1_argument meg{2, ma, CFM_CCM_INTERVAL_1S, 4096};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_cfm_createmeg_1_argument, meg)),
              "00000002" "00000004" "6D612D31" "00000004" "00001000");
    rpc_cfm_create_mep_1_argument mep{5, 2, 0, 1, TRUE};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_cfm_create_mep_1_argument, mep)),
              "00000005" "00000002" "00000000" "00000001" "00000001");
}

TEST(CfmErpsWire, RecordSizes) {
    // MepConfigurationS at 304 and ErpsRingInstanceS at 1376 are the slot sizes behind the offsets
    // checked in the tests above.
    const Size sizes[] = {
        SIZE_OF(rpcMdConfigurationS, 192),
        SIZE_OF(rpcMegConfigurationS, 808),
        SIZE_OF(rpcCfmStatisticsS, 1288),
        SIZE_OF(MepConfigurationS, 304),
        SIZE_OF(CfmFaultAlarmS, 16),
        SIZE_OF(PortIdS, 8),
        SIZE_OF(ErpTimerValS, 8),
        SIZE_OF(PortRoleS, 16),
        SIZE_OF(ErpsRingInstanceS, 1376),
        SIZE_OF(PortStateS, 36),
        SIZE_OF(InstanceStateS, 92),
        SIZE_OF(rpcErpsStateS, 388),
        SIZE_OF(ErpsRingStatisticsS, 48),
        SIZE_OF(rpcErpsRingStatisticsS, 200),
        SIZE_OF(rpcErpsRingIndexS, 24),
        SIZE_OF(rpcErpsStrS, 4100),
    };
    // The streamed record name tells which entry failed.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

}  // namespace
