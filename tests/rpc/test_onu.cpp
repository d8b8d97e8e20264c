// ONU equipment program: wire form of its records, every stub against the daemon, and the
// names the stand-in daemon accepts.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client.h"
#include "onu.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

TEST(OnuWire, RecordSizes) {
    // Sizes show how records nest: 1204 is the rpcOnuEquipmentResult heading most replies, so most
    // Get records are 1204 plus their table, rpcOnuConfigTableGet adds one unit for the ONU (1204
    // + 4 + 1456 = 2664), the static get-all is 1204 + 3 * 4192, UpgradeStatusListS is three
    // 32648-byte statuses plus one unit, and rpcOnuUpgradeStatusS adds 1204 to that.
    const Size sizes[] = {
        SIZE_OF(rpcOnuEquipmentResult, 1204),             SIZE_OF(rpcOnuEquipmentRssiResult, 8),
        SIZE_OF(rpcOnuConfigTable, 1456),                 SIZE_OF(rpcOnuConfigTableGet, 2664),
        SIZE_OF(rpcGponSysConfigTable, 1048),             SIZE_OF(rpcGponSysConfigTableGet, 2252),
        SIZE_OF(rpcGponSysConfigTableCPon, 1056),         SIZE_OF(rpcGponSysConfigTableGetCPon, 2260),
        SIZE_OF(rpcUnit64, 8),                            SIZE_OF(rpcStatistics, 40),
        SIZE_OF(rpcOnuGemPortStatisticsResult, 3928),     SIZE_OF(rpcOnuEthernetUNIStatistics, 288),
        SIZE_OF(rpcOnuEthernetUNIStatisticsResult, 29432), SIZE_OF(rpcOnuXgponTcStatistics, 44),
        SIZE_OF(rpcOnuXgponMgmtStatistics, 92),           SIZE_OF(rpcOnuXgponStatisticsResult, 14536),
        SIZE_OF(rpcOnuEthernetUNIStatus, 32),             SIZE_OF(rpcOnuEthernetUNIStatusResult, 1724),
        SIZE_OF(rpcOnuPmThresholdProfileInfo, 448),       SIZE_OF(rpcOnuPmThrsdProfGetInfoRes, 452),
        SIZE_OF(rpcOnuPmThrsdProfAttachedRes, 8),         SIZE_OF(rpcOnuPmMeOperState, 8),
        SIZE_OF(rpcOnuPmMeOperStateList16, 132),          SIZE_OF(rpcOnuPmMeGetStatusRes, 136),
        SIZE_OF(rpcOnuRemoteDebug, 108),
        SIZE_OF(rpcOnuUpgradeHwTypeTable, 1380),          SIZE_OF(rpcOnuUpgradeHwTypeTableGet, 2584),
        SIZE_OF(rpcOnuUpgradeHwTypeTableGetAll, 5344),
        SIZE_OF(rpcOnuUpgradeTaskAndResultTable, 45192),  SIZE_OF(rpcOnuUpgradeTaskAndResultTableStatic, 4192),
        SIZE_OF(rpcOnuUpgradeTaskAndResultTableGet, 46396), SIZE_OF(rpcOnuUpgradeTaskAndResultTableGetStatic, 5396),
        SIZE_OF(rpcOnuUpgradeTaskAndResultTableGetAll, 1204 + 3 * 45192),
        SIZE_OF(rpcOnuUpgradeTaskAndResultTableGetAllStatic, 13780),
        SIZE_OF(PortS, 8),                                SIZE_OF(PortListS, 32644),
        SIZE_OF(UpgradeStatusS, 32648),                   SIZE_OF(UpgradeStatusListS, 97948),
        SIZE_OF(rpcOnuUpgradeStatusS, 99152),
        SIZE_OF(rpcOnuUpgradeServerConfigTable, 288),     SIZE_OF(rpcOnuUpgradeServerConfigTableGet, 1492),
        SIZE_OF(rpcCatvUniStatus, 1232),                  SIZE_OF(rpcCatvUniStatusPerOnu, 1208),
        SIZE_OF(rpcCatvAniStatus, 1236),                  SIZE_OF(rpcCatvAniStatusPerOnu, 1208),
        SIZE_OF(rpcOnuEquipmentOnuConfigAttribute, 1288), SIZE_OF(rpcOnuEquipmentResultOnuConfigFile, 1412),
        SIZE_OF(rpcOnuEquipmentResultOnuConfigData, 1804), SIZE_OF(rpcOnuEquipmentResultUsageData, 204),
        SIZE_OF(rpcOnuEquipmentResultUsage, 1208),
    };
    // A mismatch names the record that failed.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// Fields land at the offsets the daemon reads them from.
TEST(OnuWire, ConfigurationRecordOffsets) {
    // rpcOnuConfigTableGet is 1204 result bytes, the ONU number and the 1456-byte table; it is
    // allocated on the heap.
    auto get = std::make_unique<rpcOnuConfigTableGet>();
    get->onu = 11;
    // Each field gets a distinct value so that its unit can be found at its own offset.
    rpcOnuConfigTable& t = get->config;
    std::strcpy(t.serialNumber, "414243440000FE01");
    std::strcpy(t.equipmentId, "EQ");
    t.omccVersion = static_cast<rpcOnuCfgOmccVersion>(0xA0);
    t.macAddress[0] = static_cast<char>(0xC8);
    t.ipAddress = 0xC0000201u;
    t.temperature = 42.5f;
    t.swdlState = ONU_SWDL_DONE;
    std::strcpy(t.registrationId, "R");
    t.text54[29] = 'z';
    std::string wire = encode((xdrproc_t)xdr_rpcOnuConfigTableGet, *get);
    ASSERT_EQ(wire.size(), 2664u);
    // The ONU number 11 follows the 1204-byte result.
    EXPECT_EQ(hex(wire.substr(1204, 4)), "0000000B");
    // Offsets below are within the table, which starts at byte 1208.
    std::string c = wire.substr(1208);
    // The serial number starts at 344, one character per unit: '4' and '1' arrive as 0x34 and
    // 0x31.
    EXPECT_EQ(hex(c.substr(344, 8)), "00000034" "00000031");
    EXPECT_EQ(hex(c.substr(496, 4)), "00000045");
    // omccVersion is an enum forced to 0xA0 and travels as that unit at 660.
    EXPECT_EQ(hex(c.substr(660, 4)), "000000A0");
    // macAddress[0] is the char 0xC8 and must arrive as 000000C8, not sign-extended.
    EXPECT_EQ(hex(c.substr(960, 4)), "000000C8");
    EXPECT_EQ(hex(c.substr(988, 4)), "C0000201");
    // 42.5f travels as its IEEE single-precision bits 0x422A0000, and swdlState ONU_SWDL_DONE
    // follows at 1036 as 2.
    EXPECT_EQ(hex(c.substr(1032, 8)), "422A0000" "00000002");
    EXPECT_EQ(hex(c.substr(1044, 4)), "00000052");
    // text54[29] at 1452 is the table's last unit, so text54 starts at 1452 - 29 * 4 = 1336.
    EXPECT_EQ(hex(c.substr(1452, 4)), "0000007A");
}

// Port bitmaps are octets: every one of the 1025 travels in its own unit as 0..255.
TEST(OnuWire, UpgradeTaskPortBitmapsOfOctets) {
    // Each of the 1025 port octets takes a unit from byte 92, ending at 92 + 1025 * 4 = 4192, the
    // size of the task record without results; result10 ends the full 45192-byte record.
    auto task = std::make_unique<rpcOnuUpgradeTaskAndResultTable>();
    task->mask = 0x40;
    task->method = ONU_UPGRADE_METHOD_2;
    task->ports[0] = static_cast<char>(0x80);
    task->ports[1] = static_cast<char>(0xFF);
    // ports holds 1025 entries, indexes 0 to 1024.
    task->ports[1024] = static_cast<char>(0xA5);
    task->result10[1024] = 0x7F;
    std::string wire = encode((xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTable, *task);
    ASSERT_EQ(wire.size(), 45192u);
    // The mask 0x40 and method 2 are the first two units.
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000040" "00000002");
    // 0x80 and 0xFF stay 0..255 in their units rather than being sign-extended; the zero third
    // octet follows.
    EXPECT_EQ(hex(wire.substr(92, 12)), "00000080" "000000FF" "00000000");
    // ports[1024], the last octet, sits at 92 + 4096 = 4188.
    EXPECT_EQ(hex(wire.substr(92 + 1024 * 4, 4)), "000000A5");
    // result10[1024] is the record's final unit.
    EXPECT_EQ(hex(wire.substr(45188)), "0000007F");

    auto back = std::make_unique<rpcOnuUpgradeTaskAndResultTable>();
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTable, wire, *back));
    // Decoding into a second value-initialised record restores it byte for byte.
    EXPECT_EQ(std::memcmp(back.get(), task.get(), sizeof *task), 0);

    // The task without its results is the same first 4192 bytes.
    auto fixed = std::make_unique<rpcOnuUpgradeTaskAndResultTableStatic>();
    // The static record decodes from the first 4192 bytes alone, including the last port octet.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTableStatic, wire.substr(0, 4192), *fixed));
    EXPECT_EQ(static_cast<unsigned char>(fixed->ports[1024]), 0xA5);
}

// Two-halved counters, high half first; all 98 entries travel whatever the count.
TEST(OnuWire, GemStatisticsCountersInTwoHalves) {
    // An interval id, a valid flag, then four eight-byte counters: 8 + 4 * 8 = 40 bytes; each
    // counter is a pair whose first member is the high half.
    rpcStatistics s{};
    s.intervalId = 5;
    s.valid = TRUE;
    s.outFrames = {1, 0xFFFFFFFFu};
    s.inOctets = {0, 7};
    // outFrames {1, 0xFFFFFFFF} is the first counter, 00000001FFFFFFFF; inOctets {0, 7} is the
    // fourth; the two between are zero.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcStatistics, s)),
              "00000005" "00000001" "00000001FFFFFFFF" "0000000000000000" "0000000000000000" "0000000000000007");

    // A leading zero unit, 98 zero entries of 40 bytes and a count of 1000 last: 4 + 3920 + 4 =
    // 3928 bytes.
    std::string wire = words({0}) + std::string(98 * 40, '\0') + words({1000});
    auto r = std::make_unique<rpcOnuGemPortStatisticsResult>();
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuGemPortStatisticsResult, wire, *r));
    EXPECT_EQ(r->count, 1000);
    // The count decodes as sent, 1000, and entriesInVector caps it at the 98 entries the record
    // carries.
    EXPECT_EQ(yrpc::entriesInVector(r->count, r->entries), 98u);
    // Dropping the final count unit, leaving 3924 bytes, makes decoding fail.
    EXPECT_FALSE(decode((xdrproc_t)xdr_rpcOnuGemPortStatisticsResult, wire.substr(0, 3924), *r));
}

TEST(OnuWire, ResultsThatComeLast) {
    rpcOnuPmThrsdProfGetInfoRes pm{};
    // The 448-byte profile comes first and the code 3 after it, decoding to
    // ONU_PM_PROFILE_NOT_FOUND.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcOnuPmThrsdProfGetInfoRes, std::string(448, '\0') + words({3}), pm));
    EXPECT_EQ(pm.code, ONU_PM_PROFILE_NOT_FOUND);

    auto status = std::make_unique<rpcOnuUpgradeStatusS>();
    status->result.code = ONU_EQ_NOT_FOUND;
    std::string wire = encode((xdrproc_t)xdr_rpcOnuUpgradeStatusS, *status);
    // The result follows the 97948-byte status list, so its code unit sits at 97948;
    // ONU_EQ_NOT_FOUND encodes as 4.
    EXPECT_EQ(hex(wire.substr(97948, 4)), "00000004");
}

// Unbounded arrays: a count, then the elements; an empty CATV list is 1208 bytes.
TEST(OnuWire, CatvAndAttributeLists) {
    // The per-ONU list puts its element count before the 1204-byte result: count 0 and code 4 lead
    // an empty list.
    rpcCatvUniStatusPerOnu empty{};
    empty.result.code = ONU_EQ_NOT_FOUND;
    std::string wire = encode((xdrproc_t)xdr_rpcCatvUniStatusPerOnu, empty);
    ASSERT_EQ(wire.size(), 1208u);
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000000" "00000004");

    // One 1232-byte element: its own 1204-byte result with code 0, then seven units, the first of
    // which is the UNI number.
    std::string element = words({0}) + std::string(1200, '\0') + words({2, 0, 2, 0, 1, 0, 1});
    // Two elements, the second reusing the first one's result bytes with its own seven units, then
    // the list's closing result: 4 + 2 * 1232 + 1204 bytes.
    std::string two = words({2}) + element + element.substr(0, 1204) + words({3, 0, 1, 0, 1, 0, 1}) +
                      words({0}) + std::string(1200, '\0');
    rpcCatvUniStatusPerOnu list{};
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcCatvUniStatusPerOnu, two, list));
    // Decoding allocates and fills the two elements, with their count in unis_len.
    ASSERT_EQ(list.unis.unis_len, 2u);
    EXPECT_EQ(list.unis.unis_val[0].adminState, ONU_CATV_UNI_ABSENT);
    EXPECT_EQ(list.unis.unis_val[1].uni, 3u);
    EXPECT_EQ(list.unis.unis_val[1].present, 1u);
    // Frees the element array that decoding allocated for the list.
    xdr_free((xdrproc_t)xdr_rpcCatvUniStatusPerOnu, reinterpret_cast<char*>(&list));

    // The record points at this stack array and is only encoded, so nothing is freed afterwards.
    rpcOnuEquipmentOnuConfigAttribute attributes[2] = {};
    std::strcpy(attributes[0].name, "vlan");
    // The first attribute has only a name and the second only a value; every other byte stays
    // zero.
    std::strcpy(attributes[1].value, "100");
    rpcOnuEquipmentResultOnuConfigData data{};
    data.onu = 11;
    data.attributes.attributes_len = 2;
    data.attributes.attributes_val = attributes;
    wire = encode((xdrproc_t)xdr_rpcOnuEquipmentResultOnuConfigData, data);
    // 1804 bytes for the record with no attributes plus 1288 for each of the two.
    ASSERT_EQ(wire.size(), 1804u + 2 * 1288);
    // The attribute count sits at 1800, just before the elements, and the first element begins
    // with its name's 'v' as 0x76.
    EXPECT_EQ(hex(wire.substr(1800, 8)), "00000002" "00000076");
}

TEST(OnuWire, ArgumentsInOrder) {
    // A string argument is its length and its bytes padded to a unit, then the next argument:
    // "ID-1" is 4, 49442D31, then 12.
    char id[] = "ID-1";
    rpc_onuconfig_registrationid_set_1_argument reg{id, 12};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_onuconfig_registrationid_set_1_argument, reg)),
              "00000004" "49442D31" "0000000C");
    // Four unsigned arguments go in declaration order; 0x018001A0 passes as written.
    rpc_onuconfig_get_per_partes_1_argument parts{0x018001A0u, 0x340, 1, 12};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_onuconfig_get_per_partes_1_argument, parts)),
              "018001A0" "00000340" "00000001" "0000000C");
}


TEST(OnuStubs, EveryProcedureAnswers) {
    // As for the OLT program, each entry pairs a procedure number with a stub call on empty
    // arguments; 107 is the number of entries listed, with gaps such as 47 to 49 and 56 to 58.
    expectEveryStubAnswers(ONU_PROG, {
        {1, [](CLIENT* c) { return rpc_onuautoupgradeserveraddress_set_1(kEmpty, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_onuupgradehwtype_set_1({}, c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_onuupgradehwtype_delete_vendorid_1(kEmpty, {}, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_onuupgradehwtype_delete_all_1({}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_onuupgradehwtype_get_1(kEmpty, {}, {}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_onuupgradehwtype_first_get_1(c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_onuupgradehwtype_next_get_1(kEmpty, {}, {}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_onuupgradetaskandresult_set_1({}, c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_onuupgradetaskandresultmanual_start_1({}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_onuupgradetaskandresultmanual_start_all_1(c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_onuupgradetaskandresult_delete_1({}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_onuupgradetaskandresult_delete_all_1({}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_onuupgradetaskandresult_interface_set_1({}, {}, c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_onuupgradetaskandresult_interface_delete_1({}, {}, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_onuupgradetaskandresult_first_get_1(c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_onuupgradetaskandresult_next_get_1({}, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_onuupgradetaskandresult_get_all_1(c) != nullptr; }},
        {18, [](CLIENT* c) { return rpc_onuupgradetaskandresult_get_1({}, c) != nullptr; }},
        {19, [](CLIENT* c) { return rpc_onuconfig_get_1({}, c) != nullptr; }},
        {20, [](CLIENT* c) { return rpc_onuconfig_first_get_1(c) != nullptr; }},
        {21, [](CLIENT* c) { return rpc_onuconfig_next_get_1({}, c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_onuconfig_reset_1({}, c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_onuconfig_shutdown_1({}, {}, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_onuconfig_password_set_1(kEmpty, {}, c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_onuconfig_serial_number_set_1(kEmpty, {}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_onuconfig_dhcp_client_set_1({}, {}, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_onuconfig_network_ip_mask_set_1({}, {}, {}, c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_onuconfig_network_gw_set_1({}, {}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_onuconfig_performance_monitoring_set_1({}, {}, c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_onusystem_authentication_method_set_1({}, c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_onusystem_authentication_auto_learning_set_1({}, c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_onusystem_encryption_key_exchange_interval_set_1({}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_onusystem_get_1(c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_onuupgradetaskandresult_delete_interface_all_1({}, c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_onuupgradeserver_set_1({}, c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_onuupgradeserver_get_1(kEmpty, c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_onuupgradeserver_first_get_1(c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_onuupgradeserver_next_get_1(kEmpty, c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_onuupgradeserver_delete_1(kEmpty, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_onuupgradeserver_delete_all_1(c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_onuconfig_reset_backup_image_1({}, c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_onurssi_get_1({}, {}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_onuupgradehwtype_delete_hwtype_1(kEmpty, {}, {}, c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_onuconfig_get_per_partes_1({}, {}, {}, {}, c) != nullptr; }},
        {45, [](CLIENT* c) { return rpc_onuconfig_first_get_per_partes_1({}, {}, {}, c) != nullptr; }},
        {46, [](CLIENT* c) { return rpc_onuconfig_next_get_per_partes_1({}, {}, {}, {}, c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_onu_gem_port_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_onu_ethernet_uni_statistics_get_1({}, {}, {}, {}, c) != nullptr; }},
        {52, [](CLIENT* c) { return rpc_onu_ethernet_uni_status_get_1({}, {}, c) != nullptr; }},
        {53, [](CLIENT* c) { return rpc_onu_ethernet_uni_status_first_get_1({}, c) != nullptr; }},
        {54, [](CLIENT* c) { return rpc_onu_ethernet_uni_status_next_get_1({}, {}, c) != nullptr; }},
        {55, [](CLIENT* c) { return rpc_onusystem_encryption_set_1({}, c) != nullptr; }},
        {59, [](CLIENT* c) { return rpc_onuconfig_reset_factory_default_1({}, {}, c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_onuconfig_omcimib_resync_1({}, {}, c) != nullptr; }},
        {62, [](CLIENT* c) { return rpc_onuconfig_catv_uni_admin_state_1({}, {}, {}, c) != nullptr; }},
        {63, [](CLIENT* c) { return rpc_onuconfig_catv_uni_1({}, {}, {}, c) != nullptr; }},
        {64, [](CLIENT* c) { return rpc_onuconfig_catv_uni_get_status_1({}, {}, c) != nullptr; }},
        {65, [](CLIENT* c) { return rpc_onuconfig_catv_uni_per_onu_get_status_1({}, c) != nullptr; }},
        {66, [](CLIENT* c) { return rpc_onuconfig_catv_uni_delete_1({}, {}, c) != nullptr; }},
        {67, [](CLIENT* c) { return rpc_onuconfig_catv_uni_per_onu_get_status_all_1({}, c) != nullptr; }},
        {68, [](CLIENT* c) { return rpc_onuconfig_catv_ani_admin_state_1({}, {}, {}, c) != nullptr; }},
        {69, [](CLIENT* c) { return rpc_onuconfig_catv_ani_1({}, {}, {}, c) != nullptr; }},
        {70, [](CLIENT* c) { return rpc_onuconfig_catv_ani_get_status_1({}, {}, c) != nullptr; }},
        {71, [](CLIENT* c) { return rpc_onuconfig_catv_ani_per_onu_get_status_1({}, c) != nullptr; }},
        {72, [](CLIENT* c) { return rpc_onuconfig_catv_ani_delete_1({}, {}, c) != nullptr; }},
        {73, [](CLIENT* c) { return rpc_onuconfig_catv_ani_per_onu_get_status_all_1({}, c) != nullptr; }},
        {74, [](CLIENT* c) { return rpc_onuconfig_uni_admin_state_1({}, {}, {}, c) != nullptr; }},
        {75, [](CLIENT* c) { return rpc_onuconfig_uni_poe_control_1({}, {}, {}, c) != nullptr; }},
        {100, [](CLIENT* c) { return rpc_onuequip_onu_config_filename_set_1({}, kEmpty, c) != nullptr; }},
        {101, [](CLIENT* c) { return rpc_onuequip_onu_config_filename_get_1({}, c) != nullptr; }},
        {102, [](CLIENT* c) { return rpc_onuequip_onu_config_filename_delete_1({}, c) != nullptr; }},
        {103, [](CLIENT* c) { return rpc_onuequip_onu_config_is_default_file_attached_1(kEmpty, c) != nullptr; }},
        {104, [](CLIENT* c) { return rpc_onuequip_onu_config_get_1({}, c) != nullptr; }},
        {105, [](CLIENT* c) { return rpc_onuequip_onu_config_get_next_1({}, c) != nullptr; }},
        {106, [](CLIENT* c) { return rpc_onuequip_onu_config_send_config_1({}, c) != nullptr; }},
        {110, [](CLIENT* c) { return rpc_onuequip_onu_config_attribute_set_1({}, {}, c) != nullptr; }},
        {111, [](CLIENT* c) { return rpc_onuequip_onu_config_attribute_delete_1({}, kEmpty, c) != nullptr; }},
        {112, [](CLIENT* c) { return rpc_onuequip_onu_config_attribute_clear_1({}, c) != nullptr; }},
        {120, [](CLIENT* c) { return rpc_onuequip_onu_config_usage_1(c) != nullptr; }},
        {121, [](CLIENT* c) { return rpc_onuequip_onu_config_delete_unused_1(c) != nullptr; }},
        {150, [](CLIENT* c) { return rpc_get_upgrade_status_1({}, {}, c) != nullptr; }},
        {151, [](CLIENT* c) { return rpc_onuupgradetaskandresult_static_first_get_1(c) != nullptr; }},
        {152, [](CLIENT* c) { return rpc_onuupgradetaskandresult_static_next_get_1({}, c) != nullptr; }},
        {153, [](CLIENT* c) { return rpc_onuupgradetaskandresult_static_get_all_1(c) != nullptr; }},
        {154, [](CLIENT* c) { return rpc_onuupgradetaskandresult_static_get_1({}, c) != nullptr; }},
        {301, [](CLIENT* c) { return rpc_onupm_threshold_profile_create_1(kEmpty, c) != nullptr; }},
        {302, [](CLIENT* c) { return rpc_onupm_threshold_profile_delete_1(kEmpty, c) != nullptr; }},
        {303, [](CLIENT* c) { return rpc_onupm_threshold_profile_rename_1(kEmpty, kEmpty, c) != nullptr; }},
        {304, [](CLIENT* c) { return rpc_onupm_threshold_profile_copy_1(kEmpty, kEmpty, c) != nullptr; }},
        {305, [](CLIENT* c) { return rpc_onupm_threshold_profile_get_1(kEmpty, c) != nullptr; }},
        {306, [](CLIENT* c) { return rpc_onupm_threshold_profile_attached_get_1(kEmpty, c) != nullptr; }},
        {307, [](CLIENT* c) { return rpc_onupm_threshold_profile_first_get_1(c) != nullptr; }},
        {308, [](CLIENT* c) { return rpc_onupm_threshold_profile_next_get_1(kEmpty, c) != nullptr; }},
        {309, [](CLIENT* c) { return rpc_onupm_threshold_profile_apply_1(kEmpty, {}, c) != nullptr; }},
        {310, [](CLIENT* c) { return rpc_onupm_threshold_profile_unapply_1(kEmpty, {}, c) != nullptr; }},
        {311, [](CLIENT* c) { return rpc_onupm_threshold_profile_create_and_set_1(kEmpty, {}, c) != nullptr; }},
        {312, [](CLIENT* c) { return rpc_onupm_threshold_profile_get_by_interface_1({}, c) != nullptr; }},
        {400, [](CLIENT* c) { return rpc_onupm_me_status_get_1({}, c) != nullptr; }},
        {500, [](CLIENT* c) { return rpc_onu_xgpon_tc_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {501, [](CLIENT* c) { return rpc_onu_xgpon_mgmt_statistics_get_1({}, {}, {}, c) != nullptr; }},
        {600, [](CLIENT* c) { return rpc_onu_power_measurement_set_1({}, c) != nullptr; }},
        {601, [](CLIENT* c) { return rpc_olt_power_measurement_set_1({}, c) != nullptr; }},
        {602, [](CLIENT* c) { return rpc_power_measurement_set_1(c) != nullptr; }},
        {700, [](CLIENT* c) { return rpc_onu_remote_debug_1({}, c) != nullptr; }},
        {701, [](CLIENT* c) { return rpc_onusystem_authentication_method_set_cpon_1({}, {}, c) != nullptr; }},
        {702, [](CLIENT* c) { return rpc_onusystem_get_cpon_1(c) != nullptr; }},
        {1024, [](CLIENT* c) { return rpc_onuconfig_registrationid_set_1(kEmpty, {}, c) != nullptr; }},
    }, 107);
}

// A threshold profile name must fit the char[65] that returns it.
TEST(OnuDaemon, ThresholdProfileNamesThatDoNotFitAreRefused) {
    using Create = rpcOnuPmThresholdProfileRes* (*)(char*, CLIENT*);
    // Both creating stubs are tried with the same lengths: 64 characters and the NUL fill the 65
    // bytes and are accepted, while 65 characters are refused with ONU_PM_PROFILE_NAME_TOO_LONG.
    const Create creators[] = {
        rpc_onupm_threshold_profile_create_1,
        [](char* name, CLIENT* c) {
            // A static local needs no capture, so the lambda still converts to the plain function
            // pointer Create, and the record starts zero-initialised.
            static rpcOnuPmThresholdProfileInfo info;
            return rpc_onupm_threshold_profile_create_and_set_1(name, info, c);
        },
    };
    TestClient onu(ONU_PROG);
    for (Create create : creators) {
        std::string fits(64, 't'), tooLong(65, 't');
        rpcOnuPmThresholdProfileRes* r = create(fits.data(), onu.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, ONU_PM_PROFILE_OK);
        r = create(tooLong.data(), onu.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, ONU_PM_PROFILE_NAME_TOO_LONG);
    }
}

}  // namespace
