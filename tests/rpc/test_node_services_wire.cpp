// Wire form of the CLI configuration, diagnostics, ACS and SFP programs, and the time-out
// of the handle that saves and clears the configuration.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "acs.h"
#include "cliconfig.h"
#include "client.h"
#include "diagnostics.h"
#include "rpc_fixture.h"
#include "sfp.h"
#include "wire.h"

namespace {

// Every field travels in four-byte units, characters included, so one alarm record encodes to 1000
// bytes; the checks read single units at their offsets: the alarm count at 4, the specific problem
// at 8, marker2 at 16, value11 at 40 with the entity text after it, the description from 448 and
// the severity from 940.
TEST(DiagnosticsWire, AlarmRecordLayout) {
    drhMngAlarmData_t a{};
    a.alarmCount = 2;
    a.specificProblem = 0x1234;
    a.marker2 = '\x80';
    a.value11 = 0xFFFF;
    std::strcpy(a.entity, "slot 1");
    std::strcpy(a.description, "Fan failure");
    // memcpy copies only the 14 characters; the NUL after them comes from the zero-initialised
    // record.
    std::memcpy(a.severity, "indeterminate\xE9", 14);  // 14 characters and the NUL
    std::string wire = encode((xdrproc_t)xdr_drhMngAlarmData_t, a);
    ASSERT_EQ(wire.size(), 1000u);
    // marker2 holds '\x80' and must arrive as 0x80 in its unit, not sign-extended to 0xFFFFFF80.
    EXPECT_EQ(hex(wire.substr(0, 20)), hex(words({0, 2, 0x1234, 0, 0x80})));
    EXPECT_EQ(hex(wire.substr(40, 12)), hex(words({0xFFFF, 's', 'l'})));  // last number, entity
    EXPECT_EQ(hex(wire.substr(448, 8)), hex(words({'F', 'a'})));          // alarm description
    // Offset 940 + 13 * 4 = 992 is the fourteenth severity character; it and the NUL unit end
    // exactly at byte 1000, so the severity field spans 15 units.
    EXPECT_EQ(hex(wire.substr(940 + 13 * 4)), hex(words({0xE9, 0})));     // severity fills its field

    drhMngAlarmData_t back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_drhMngAlarmData_t, wire, back));
    EXPECT_EQ(yrpc::textOfField(back.severity), "indeterminate\xE9");
    EXPECT_EQ(static_cast<unsigned char>(back.marker2), 0x80);
}

TEST(DiagnosticsStubs, SensorSettingsTravelWholeInTheirOrder) {
    // Both lists are cleared so the simulator's record of calls holds only the call made below and
    // no fault left by an earlier test stops it.
    simulator().clearCalls();
    simulator().clearFaults();
    TestClient diag(DIAGNOSTICS_PROG);
    rpcSensorData all{};
    all.sensors[2].alarm = TRUE;  // door
    all.sensors[6].logic = TRUE;  // user4
    ASSERT_NE(rpcsetsensordata_1(all, diag.get()), nullptr);
    auto calls = simulator().calls(DIAGNOSTICS_PROG);
    ASSERT_EQ(calls.size(), 1u);
    // Seven sensors of two units each, alarm before logic: sensors[2].alarm lands in unit 2 * 2 =
    // 4 and sensors[6].logic in unit 2 * 6 + 1 = 13, and every other setting is sent as zero.
    EXPECT_EQ(hex(calls[0].args), hex(words({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1})));

    rpcSensorDataResult r{};
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_rpcSensorDataResult, &r), 60u);
}

// The package slots travel regardless of the count: a count of 9 still encodes exactly five slots,
// and readers go through entriesInVector, which caps the count at the number of slots.
TEST(CliConfigWire, PackagesReadAtMostTheFiveSlots) {
    CliConfigRpcResultPacksAndStatus packs{};
    packs.count = 9;
    std::strcpy(packs.packs[0].name, "pkg-A");
    std::strcpy(packs.packs[1].name, "pkg-B");
    packs.packs[1].status = CLICONFIG_PACK_BACKUP;
    std::string wire = encode((xdrproc_t)xdr_CliConfigRpcResultPacksAndStatus, packs);
    // Eight leading bytes, then per slot a 65-character name at one unit per character (260 bytes)
    // and one status unit: 8 + 5 * 264 = 1328.
    ASSERT_EQ(wire.size(), 8u + 5 * (65 * 4 + 4));
    EXPECT_EQ(hex(wire.substr(8 + 264, 8)), hex(words({'p', 'k'})));

    CliConfigRpcResultPacksAndStatus back{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_CliConfigRpcResultPacksAndStatus, wire, back));
    EXPECT_EQ(yrpc::entriesInVector(back.count, back.packs), 5u);
    EXPECT_EQ(yrpc::textOfField(back.packs[1].name), "pkg-B");
    EXPECT_EQ(back.packs[1].status, CLICONFIG_PACK_BACKUP);
    back.count = 0;
    EXPECT_EQ(yrpc::entriesInVector(back.count, back.packs), 0u);

    CliConfigRpcResultPacks names{};
    // The names-only record has no status unit: 8 + 5 * 260 = 1308 bytes.
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_CliConfigRpcResultPacks, &names), 8u + 5 * 65 * 4);
}

// Saving and clearing use a handle with its own 300-second time-out; the 25 seconds a stub
// passes do not replace it, while a handle without its own time-out takes the stub's.
TEST(CliConfigHandle, ConfigurationHandleWaitsThreeHundredSeconds) {
    simulator().clearFaults();
    // Reads the handle's current time-out through clnt_control; a failed query fails the test and
    // the lambda then returns the zeroed second count.
    auto timeoutOf = [](CLIENT* c) {
        timeval tv{};
        EXPECT_TRUE(clnt_control(c, CLGET_TIMEOUT, reinterpret_cast<char*>(&tv)));
        return tv.tv_sec;
    };
    // Held for the process, as the creators hold theirs.
    static yrpc::Handle config(CLICONFIG_PROG, yrpc::Handle::Options{"tcp", 300});
    static yrpc::Handle plain(CLICONFIG_PROG);
    yrpc::ProgramLock lock(CLICONFIG_PROG);
    CLIENT* c = config.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(timeoutOf(c), 300);
    ASSERT_NE(cliconfig_rpc_save_config_script_1(c), nullptr);
    EXPECT_EQ(timeoutOf(c), 300);

    CLIENT* p = plain.get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(cliconfig_rpc_get_chassis_id_1(p), nullptr);
    EXPECT_EQ(timeoutOf(p), 25);
}

// The disabled reply is two units, the result and then the disabled flag, followed by the 412-byte
// module record; SFP_ERROR and TRUE both encode as 1.
TEST(SfpWire, ModuleInfoLayoutAndItsTwoCodes) {
    rpcSfpDisabledReturn r{};
    r.result = SFP_ERROR;
    r.disabled = TRUE;
    rpcSfpModuleInfo& m = r.module;
    m.wavelength = 1310;
    std::strcpy(m.vendorName, "Optics");
    std::strcpy(m.serialNumber, "SN01");
    m.manufacturingDate[0] = 2024;
    m.manufacturingDate[1] = 2;
    m.manufacturingDate[2] = 29;
    m.signal = -1;
    m.rxPower[3] = 2;
    m.result = SFP_NOT_FOUND;
    std::string wire = encode((xdrproc_t)xdr_rpcSfpDisabledReturn, r);
    ASSERT_EQ(wire.size(), 420u);
    EXPECT_EQ(hex(wire.substr(0, 8)), "0000000100000001");
    std::string module = wire.substr(8);
    EXPECT_EQ(hex(module.substr(12, 8)), hex(words({1310, 'O'})));
    EXPECT_EQ(hex(module.substr(228, 4)), hex(words({'S'})));                       // serial number
    // The date parts go as separate units from module offset 308, year first, and signal -1
    // follows at 320 as 0xFFFFFFFF.
    EXPECT_EQ(hex(module.substr(308, 16)), hex(words({2024, 2, 29, 0xFFFFFFFF})));  // date, signal
    // The module's last 12 bytes are rxPower[2], rxPower[3] and the module's own result code, so
    // that code is the record's final unit.
    EXPECT_EQ(hex(module.substr(400)), hex(words({0, 2, SFP_NOT_FOUND})));          // rx status, code last

    rpcSfpRateData rate{};
    rate.result = SFP_ERROR;
    std::string rateWire = encode((xdrproc_t)xdr_rpcSfpRateData, rate);
    ASSERT_EQ(rateWire.size(), 28u);
    EXPECT_EQ(hex(rateWire.substr(24)), "00000001");
    rpcSfpDataInfo info{};
    rpcSfpDataClassInfo cls{};
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_rpcSfpDataInfo, &info), 344u);
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_rpcSfpDataClassInfo, &cls), 108u);

    rpc_sfp_speed_set_1_argument speed{2, SFP_SPEED_10G};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_sfp_speed_set_1_argument, speed)), "0000000200000003");
}

// Value -1 leads as 0xFFFFFFFF, then the enabled flag, then the URL one character per unit;
// rpcAcsInfo encodes one unit shorter, 404 bytes against 408.
TEST(AcsWire, CurrentInfoLayout) {
    rpcAcsInfoWS info{};
    info.value = -1;
    info.enabled = TRUE;
    std::strcpy(info.url, "http://acs");
    std::string wire = encode((xdrproc_t)xdr_rpcAcsInfoWS, info);
    ASSERT_EQ(wire.size(), 408u);
    EXPECT_EQ(hex(wire.substr(0, 16)), hex(words({0xFFFFFFFF, 1, 'h', 't'})));
    rpcAcsInfo plain{};
    EXPECT_EQ(xdr_sizeof((xdrproc_t)xdr_rpcAcsInfo, &plain), 404u);
}

}  // namespace
