// System information program: the code-first record, longs as signed 32-bit units, the
// inline blocks, the record sizes and one call of every procedure.
#include <set>
#include <type_traits>

#include <gtest/gtest.h>

#include "rpc_fixture.h"
#include "sysinfo.h"
#include "wire.h"

namespace {

char e[] = "";

// Decodes through a memory stream that never offers an inline block, so that a filter takes
// its field-by-field path.
template <class T>
bool decodeFieldByField(xdrproc_t filter, const std::string& bytes, T& value) {
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_DECODE);
    static std::remove_const_t<std::remove_pointer_t<decltype(xdrs.x_ops)>> ops = *xdrs.x_ops;
    ops.x_inline = [](XDR*, u_int) -> int32_t* { return nullptr; };
    xdrs.x_ops = &ops;
    bool ok = filter(&xdrs, &value);
    xdr_destroy(&xdrs);
    return ok;
}

TEST(SysInfoWire, SystemInfoCarriesItsCodeFirst) {
    rpcSysInfoSystemInfoResult r{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcSysInfoSystemInfoResult, words({3, 0xFFFFFFFFu, 1600000000u}), r));
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.upTime, -1);
    EXPECT_EQ(r.bootTime, 1600000000L);

    rpcSysInfoSystemInfoResult out{SYSINFO_OK, 86400, 1700000000};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcSysInfoSystemInfoResult, out)), "00000000" "00015180" "6553F100");
}

TEST(SysInfoWire, LongsAreSigned32BitUnitsUnsignedLongsWidenWithoutSign) {
    rpcResultSystemReloadRemaining remaining{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultSystemReloadRemaining, words({0xFFFFFFFFu, 0}), remaining));
    EXPECT_EQ(remaining.remaining, -1);

    rpcResultMemUsage mem{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultMemUsage, words({0xFFFFFFFFu, 0x80000000u, 1, 0}), mem));
    EXPECT_EQ(mem.usage.total, 4294967295ul);
    EXPECT_EQ(mem.usage.allocated, 2147483648ul);
    EXPECT_EQ(mem.usage.free, 1ul);

    // A long that does not fit in 32 bits is refused rather than cut.
    rpcResultSystemReloadRemaining big{};
    big.remaining = 1L << 32;
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultSystemReloadRemaining, big), "<does not encode>");
    big.remaining = -2147483648L;
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcResultSystemReloadRemaining, big)), "80000000" "00000000");
}

TEST(SysInfoWire, InlineBlocksDecodeLikeFieldByField) {
    std::string disk = words({1, 2, 3, 0xFFFFFFFFu, 5, 6, 7, 8, 0x80000000u, 2});
    rpcResultDiskUsage inlined{}, plain{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcResultDiskUsage, disk, inlined));
    ASSERT_TRUE(decodeFieldByField((xdrproc_t)xdr_rpcResultDiskUsage, disk, plain));
    EXPECT_EQ(inlined.usage.disk2Total, 4294967295ul);
    EXPECT_EQ(inlined.usage.disk3Free, 2147483648ul);
    EXPECT_EQ(inlined.code, 2);
    EXPECT_EQ(encode((xdrproc_t)xdr_rpcResultDiskUsage, inlined), encode((xdrproc_t)xdr_rpcResultDiskUsage, plain));

    std::string cpu = words({10, 90, 0xFFFFFFFFu, 40}) + std::string(24, '\0');
    rpcCPULoad cpuInlined{}, cpuPlain{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcCPULoad, cpu, cpuInlined));
    ASSERT_TRUE(decodeFieldByField((xdrproc_t)xdr_rpcCPULoad, cpu, cpuPlain));
    EXPECT_EQ(cpuInlined.minUsage, 4294967295ul);
    EXPECT_EQ(cpuPlain.minUsage, 4294967295ul);
    EXPECT_EQ(cpuPlain.avgUsage, 40ul);

    std::string sensor = words({'c', 'p', 'u', 0, 0, 0, 0, 0, 0, 0, 45, 0xFFFFFFF6u, 0, 80, 95, 2});
    rpcSysInfoTemperature tInlined{}, tPlain{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcSysInfoTemperature, sensor, tInlined));
    ASSERT_TRUE(decodeFieldByField((xdrproc_t)xdr_rpcSysInfoTemperature, sensor, tPlain));
    for (const rpcSysInfoTemperature* t : {&tInlined, &tPlain}) {
        EXPECT_EQ(yrpc::textOfField(t->sensorName), "cpu");
        EXPECT_EQ(t->current, 45);
        EXPECT_EQ(t->criticUnderheatThreshold, -10);
        EXPECT_EQ(t->criticOverheatThreshold, 95);
        EXPECT_TRUE(t->used);
    }
}

TEST(SysInfoWire, RecordSizes) {
    static rpcResultCPULoad cpu;
    static rpcResultDiskUsage disk;
    static rpcResultMemUsage mem;
    static rpcResultSystemReloadRemaining remaining;
    static rpcResultSerialPortInfo serial;
    static rpcSysInfoTemperature sensor;
    static rpcSysInfoTemperatureResult sensors;
    static rpcResultHWInfo hw;
    static rpcResultIpmiV ipmi;
    static rpcSysInfoSystemInfoResult info;
    static rpcSysInfoFan fan;
    static rpcSysInfoFanResult fans;
    static rpcSysInfoVoltage voltage;
    static rpcSysInfoVoltageResult voltages;
    static rpcSysInfoXl710Result xl710;
    char shelf[] = "shelf-7";
    rpcResultShelfId shelfId{shelf, SYSINFO_OK};
    rpcResultSystemReloadMessage message{e, SYSINFO_OK};
    struct Case {
        const char* name;
        size_t bytes;
        size_t expected;
    } cases[] = {
        {"rpcResultCPULoad", encode((xdrproc_t)xdr_rpcResultCPULoad, cpu).size(), 44},
        {"rpcResultDiskUsage", encode((xdrproc_t)xdr_rpcResultDiskUsage, disk).size(), 40},
        {"rpcResultMemUsage", encode((xdrproc_t)xdr_rpcResultMemUsage, mem).size(), 16},
        {"rpcResultShelfId", encode((xdrproc_t)xdr_rpcResultShelfId, shelfId).size(), 8 + 8},
        {"rpcResultSystemReloadRemaining", encode((xdrproc_t)xdr_rpcResultSystemReloadRemaining, remaining).size(), 8},
        {"rpcResultSystemReloadMessage", encode((xdrproc_t)xdr_rpcResultSystemReloadMessage, message).size(), 8},
        {"rpcResultSerialPortInfo", encode((xdrproc_t)xdr_rpcResultSerialPortInfo, serial).size(), 28},
        {"rpcSysInfoTemperature", encode((xdrproc_t)xdr_rpcSysInfoTemperature, sensor).size(), 64},
        {"rpcSysInfoTemperatureResult", encode((xdrproc_t)xdr_rpcSysInfoTemperatureResult, sensors).size(), 1604},
        {"rpcResultHWInfo", encode((xdrproc_t)xdr_rpcResultHWInfo, hw).size(), 1792},
        {"rpcResultIpmiV", encode((xdrproc_t)xdr_rpcResultIpmiV, ipmi).size(), 8},
        {"rpcSysInfoSystemInfoResult", encode((xdrproc_t)xdr_rpcSysInfoSystemInfoResult, info).size(), 12},
        {"rpcSysInfoFan", encode((xdrproc_t)xdr_rpcSysInfoFan, fan).size(), 16},
        {"rpcSysInfoFanResult", encode((xdrproc_t)xdr_rpcSysInfoFanResult, fans).size(), 68},
        {"rpcSysInfoVoltage", encode((xdrproc_t)xdr_rpcSysInfoVoltage, voltage).size(), 108},
        {"rpcSysInfoVoltageResult", encode((xdrproc_t)xdr_rpcSysInfoVoltageResult, voltages).size(), 220},
        {"rpcSysInfoXl710Result", encode((xdrproc_t)xdr_rpcSysInfoXl710Result, xl710).size(), 84},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
}

class SysInfoStubs : public ::testing::Test {
protected:
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

TEST_F(SysInfoStubs, ReloadDelayThatDoesNotFitIsNotSent) {
    TestClient c(SYSINFO_PROG);
    EXPECT_EQ(rpc_reload_system_1(e, 1L << 33, c.get()), nullptr);
    EXPECT_EQ(yrpc_last_status(), RPC_CANTENCODEARGS);
    EXPECT_TRUE(simulator().calls(SYSINFO_PROG).empty());

    ASSERT_NE(rpc_reload_system_1(e, -1, c.get()), nullptr);
    auto calls = simulator().calls(SYSINFO_PROG);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(hex(calls[0].args), "00000000" "FFFFFFFF");
}

struct Procedure {
    unsigned long number;
    bool (*call)(CLIENT*);
};

const Procedure kProcedures[] = {
        {1, [](CLIENT* c) { return rpc_get_cpu_load_1(c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_get_disk_usage_1(c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_get_mem_usage_1(c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_set_shelfid_1(e, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_get_shelfid_1(c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_reload_system_1(e, {}, c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_interrupt_system_reload_1(c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_get_system_reload_remaining_1(c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_set_system_reload_message_1(e, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_get_system_reload_message_1(c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_get_serial_port_info_1(c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_set_serial_port_baudrate_1({}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_set_serial_port_timeout_1({}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_sys_info_get_temperature_1(c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_get_hw_data_1(c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_sys_info_get_system_info_1(c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_sys_info_get_ipmi_ver_1(c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_sys_info_get_my_board_pos_1(c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_sys_info_show_bll_active_projects_1(c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_get_cpu_load_core_1({}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_sys_info_get_fan_1(c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_sys_info_get_voltage_1(c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_sys_info_getxl710_1(c) != nullptr; }},
};

TEST_F(SysInfoStubs, EveryProcedureAnswers) {
    TestClient c(SYSINFO_PROG);
    ASSERT_NE(c.get(), nullptr);
    std::set<unsigned long> numbers;
    for (const auto& p : kProcedures) {
        simulator().clearCalls();
        EXPECT_TRUE(p.call(c.get())) << "procedure " << p.number << ": " << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(SYSINFO_PROG);
        ASSERT_EQ(calls.size(), 1u) << "procedure " << p.number;
        EXPECT_EQ(calls[0].procedure, p.number);
        numbers.insert(p.number);
    }
    std::set<unsigned long> expected{29, 30, 31};
    for (unsigned long n = 1; n <= 20; ++n) expected.insert(n);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
