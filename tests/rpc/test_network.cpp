// Management network program: wire form of its records and every stub against the daemon.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network.h"
#include "roundtrip.h"
#include "rpc_fixture.h"
#include "wire.h"

namespace {

TEST(NetworkWire, RecordSizes) {
    // Each row pairs a record with its expected encoded size; for example, rpcSnmpTrapConfig's
    // 4044 is 10 manager slots of 404 bytes plus the trap port.
    const Size sizes[] = {
        SIZE_OF(rpcNetworkInfo, 92),           SIZE_OF(rpcNetworkIpResult, 8),
        SIZE_OF(rpcNetworkDnsInfo, 8),         SIZE_OF(rpcNetworkDnsInfoWS, 12),
        SIZE_OF(rpcNetworkDomainWS, 404),      SIZE_OF(rpcNetworkIpv6Data, 8400),
        SIZE_OF(rpcNetworkIPv6DnsInfo, 804),   SIZE_OF(rpcNetworkIPv6Domain, 404),
        SIZE_OF(rpcNetworkIPv6Proto, 4),       SIZE_OF(rpcNetworkArpInfo, 44),
        SIZE_OF(rpcNetworkArpInfoResult, 48),  SIZE_OF(rpcNetworkRemoteAccessRule, 16),
        SIZE_OF(rpcNetworkRemoteAccessResult, 20), SIZE_OF(rpcNetworkHttpInfo, 16),
        SIZE_OF(rpcNetworkHttpResult, 8),      SIZE_OF(rpcTelnetConfig, 4),
        SIZE_OF(rpcSshConfig, 4),              SIZE_OF(rpcPtyConfig, 8),
        SIZE_OF(rpcNetworkTimeResult, 124),    SIZE_OF(rpcNetworkTimezone, 404),
        SIZE_OF(rpcNetworkSntpTimezone, 444),  SIZE_OF(rpcNetworkSWVersion, 3600),
        SIZE_OF(rpcNetworkSWVersionComp, 404), SIZE_OF(rpcNetworkPackageVersion, 800),
        SIZE_OF(rpcSnmpManager, 404),          SIZE_OF(rpcSnmpTrapConfig, 4044),
        SIZE_OF(rpcSnmpCommunity, 132),        SIZE_OF(rpcSnmpCommunityConfig, 792),
        SIZE_OF(rpcSnmpSystemConfig, 384),     SIZE_OF(rpcStringResult, 400),
        SIZE_OF(rpcNetworkNtpInfo, 8),         SIZE_OF(rpcNetworkNtpServerResult, 12),
        SIZE_OF(rpcSntpSrv, 12),               SIZE_OF(rpcSntpConfig, 40),
        SIZE_OF(rpcSntpConfigWS, 44),          SIZE_OF(rpcSntpSrvHost, 1036),
        SIZE_OF(rpcSntpConfigHost, 4148),      SIZE_OF(rpcSntpConfigWSHost, 4152),
        SIZE_OF(rpcSntpClientInfo, 132),       SIZE_OF(rpcSntpClientInfoHost, 1152),
        SIZE_OF(rpcSntpClientUnicastInfo, 12), SIZE_OF(rpcSntpSrvInfo, 24),
        SIZE_OF(rpcSntpSrvInfoHost, 1044),     SIZE_OF(rpcSntpInfo, 216),
        SIZE_OF(rpcSntpInfoWS, 220),           SIZE_OF(rpcSntpInfoHost, 5340),
        SIZE_OF(rpcSntpInfoWSHost, 5344),
    };
    // The record's name is printed when a size differs.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

// Addresses first octet first; each MAC octet in its own unit, 0..255.
TEST(NetworkWire, NetworkInfoAddressesAndMacOctets) {
    rpcNetworkInfo info{};
    // Addresses travel as big-endian words, so the first octet, 192, leads as C0.
    info.ipAddress = 0xC0A8010Au;  // 192.168.1.10
    info.netMask = 0xFFFFFF00u;
    const unsigned char mac[6] = {0x00, 0x1A, 0xC5, 0xFE, 0x80, 0x01};
    std::memcpy(info.macAddress, mac, 6);
    info.dhcp = TRUE;
    info.mgmtVlan = 4094;
    info.defaultVlanMode = NETWORK_VLAN_MODE_TAGGED;
    std::string wire = encode((xdrproc_t)xdr_rpcNetworkInfo, info);
    // The first 32 bytes are the address, the mask, and then the six MAC octets, each widened to
    // its own word.
    EXPECT_EQ(hex(wire.substr(0, 8 + 24)),
              "C0A8010A" "FFFFFF00" "00000000" "0000001A" "000000C5" "000000FE" "00000080" "00000001");
    // At 56, dhcp is 1 and mgmtVlan 4094 is 0x0FFE, with zero words between them.
    EXPECT_EQ(hex(wire.substr(56, 16)), "00000001" "00000000" "00000FFE" "00000000");
    // defaultVlanMode is the last word, at 88, and NETWORK_VLAN_MODE_TAGGED encodes as 1.
    EXPECT_EQ(hex(wire.substr(88)), "00000001");

    rpcNetworkInfo back{};
    // Decoding narrows each MAC word back to a byte, so the six octets must match the originals.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcNetworkInfo, wire, back));
    EXPECT_EQ(std::memcmp(back.macAddress, mac, 6), 0);
    EXPECT_EQ(back.mgmtVlan, 4094u);
}

TEST(NetworkWire, CodeFirstOrLast) {
    rpcNetworkTimeResult time{};
    // dateTime is a fixed char array, so each character is a word: '2' as 0x32, '0' as 0x30.
    std::strcpy(time.dateTime, "2024-03-01 12:00:00");
    time.code = NETWORK_ERROR;
    std::string wire = encode((xdrproc_t)xdr_rpcNetworkTimeResult, time);
    // 124 = 30 character units (120 bytes) plus the code as the last word.
    ASSERT_EQ(wire.size(), 124u);
    EXPECT_EQ(hex(wire.substr(0, 8)), "00000032" "00000030");
    // Here the code comes last: NETWORK_ERROR encodes as 1 at offset 120.
    EXPECT_EQ(hex(wire.substr(120)), "00000001");

    rpcNetworkArpInfoResult arp{};
    // The ARP result also ends with its code, after the 44-byte info, so the word 3 is read as the
    // code.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcNetworkArpInfoResult, std::string(44, '\0') + words({3}), arp));
    EXPECT_EQ(arp.code, 3);

    rpcNetworkRemoteAccessResult ra{};
    // The remote-access result instead leads with its code: 2, then the 16-byte rule with number 9
    // and permit as its last word, 1.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcNetworkRemoteAccessResult, words({2, 9, 0, 0, 1}), ra));
    EXPECT_EQ(ra.code, 2);
    EXPECT_EQ(ra.rule.ruleNumber, 9u);
    EXPECT_TRUE(ra.rule.permit);
}

// The tables always travel whole: free slots included, no count.
TEST(NetworkWire, SnmpTablesAndSntpSlotsTravelWhole) {
    rpcSnmpTrapConfig traps{};
    // 0x0A000001 is the first manager's address; the community characters follow as words,
    // starting with 'p' as 0x70.
    traps.managers[0].address = 0x0A000001u;
    std::strcpy(traps.managers[0].community, "public");
    traps.port = 162;
    std::string wire = encode((xdrproc_t)xdr_rpcSnmpTrapConfig, traps);
    // 4044 = 10 manager slots of 404 bytes plus the 4-byte port, with no count of the slots in
    // use.
    ASSERT_EQ(wire.size(), 4044u);
    EXPECT_EQ(hex(wire.substr(0, 8)), "0A000001" "00000070");
    // The nine unused manager slots, 9 × 404 = 3636 bytes, travel zeroed.
    EXPECT_EQ(wire.substr(404, 3636), std::string(3636, '\0'));
    // The port is the last word: 162 as 0xA2.
    EXPECT_EQ(hex(wire.substr(4040)), "000000A2");

    // Removing the only SNTP server still sends four slots, free ones with an empty text.
    rpcSntpConfigHost sntp{};
    // Each slot gets precedence 1 and version 4 while its text stays empty, as after removing the
    // only server.
    sntp.mode = 1;
    for (auto& slot : sntp.servers) {
        slot.precedence = 1;
        slot.sntpVersion = 4;
    }
    wire = encode((xdrproc_t)xdr_rpcSntpConfigHost, sntp);
    // 4148 = the mode word plus four slots of 1036 bytes each.
    ASSERT_EQ(wire.size(), 4148u);
    // Within slot k, the 1024 bytes of text are followed by precedence 1, version 4 and a zero
    // word, so each free slot still carries its settings.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(hex(wire.substr(4 + k * 1036 + 1024, 12)), "00000001" "00000004" "00000000") << k;
}

TEST(NetworkWire, ArgumentsInOrder) {
    char name[] = "CET";
    rpc_network_set_sntp_timezone_1_argument tz{130, name};  // 1 h 30 min
    // 130 encodes as 0x82, followed by the counted name: length 3 and "CET" padded with one zero
    // byte.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_network_set_sntp_timezone_1_argument, tz)),
              "00000082" "00000003" "43455400");

    // The four numbers travel in order; 200 encodes as 0xC8.
    rpc_network_set_sntp_timezone_dst_start_1_argument start{3, 5, 7, 200};  // 02:00
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_network_set_sntp_timezone_dst_start_1_argument, start)),
              "00000003" "00000005" "00000007" "000000C8");

    char community[] = "private";
    rpc_network_snmpcommunity_add_1_argument add{community, NETWORK_SNMP_ACCESS_READ_ONLY, FALSE};
    // "private" has length 7 and is padded to 8 bytes; the access level encodes as 1 and FALSE as
    // 0.
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_network_snmpcommunity_add_1_argument, add)),
              "00000007" "7072697661746500" "00000001" "00000000");
}


TEST(NetworkStubs, EveryProcedureAnswers) {
    // Numbers run 1–17, 22–51, 60–75 and 80–99, 83 entries in all, which matches the final count;
    // the gaps are deliberate and each listed number is called through its own stub.
    expectEveryStubAnswers(NETWORK_PROG, {
        {1, [](CLIENT* c) { return rpc_network_ftp_enable_1({}, c) != nullptr; }},
        {2, [](CLIENT* c) { return rpc_network_is_ftp_enabled_1(c) != nullptr; }},
        {3, [](CLIENT* c) { return rpc_network_get_next_arp_1({}, c) != nullptr; }},
        {4, [](CLIENT* c) { return rpc_network_set_ip_1({}, {}, c) != nullptr; }},
        {5, [](CLIENT* c) { return rpc_network_set_vlan_1({}, c) != nullptr; }},
        {6, [](CLIENT* c) { return rpc_network_get_network_info_1(c) != nullptr; }},
        {7, [](CLIENT* c) { return rpc_network_set_gateway_1({}, c) != nullptr; }},
        {8, [](CLIENT* c) { return rpc_network_get_gateway_1(c) != nullptr; }},
        {9, [](CLIENT* c) { return rpc_network_set_http_sport_1({}, c) != nullptr; }},
        {10, [](CLIENT* c) { return rpc_network_set_http_sproto_1({}, c) != nullptr; }},
        {11, [](CLIENT* c) { return rpc_network_http_sserver_enable_1({}, c) != nullptr; }},
        {12, [](CLIENT* c) { return rpc_network_http_server_enable_1({}, c) != nullptr; }},
        {13, [](CLIENT* c) { return rpc_network_get_http_info_1(c) != nullptr; }},
        {14, [](CLIENT* c) { return rpc_network_set_domainname_1(kEmpty, c) != nullptr; }},
        {15, [](CLIENT* c) { return rpc_network_get_domainname_1(c) != nullptr; }},
        {16, [](CLIENT* c) { return rpc_network_set_hostname_1(kEmpty, c) != nullptr; }},
        {17, [](CLIENT* c) { return rpc_network_get_hostname_1(c) != nullptr; }},
        {22, [](CLIENT* c) { return rpc_network_sntp_info_1(c) != nullptr; }},
        {23, [](CLIENT* c) { return rpc_network_set_time_info_1(kEmpty, c) != nullptr; }},
        {24, [](CLIENT* c) { return rpc_network_get_time_info_1(c) != nullptr; }},
        {25, [](CLIENT* c) { return rpc_network_set_timezone_offset_1({}, c) != nullptr; }},
        {26, [](CLIENT* c) { return rpc_network_set_timezone_name_1(kEmpty, c) != nullptr; }},
        {27, [](CLIENT* c) { return rpc_network_get_timezone_info_1(c) != nullptr; }},
        {28, [](CLIENT* c) { return rpc_network_set_dns_servers_1({}, {}, c) != nullptr; }},
        {29, [](CLIENT* c) { return rpc_network_delete_dns_servers_1(c) != nullptr; }},
        {30, [](CLIENT* c) { return rpc_network_get_dns_servers_1(c) != nullptr; }},
        {31, [](CLIENT* c) { return rpc_network_set_protocol_1({}, c) != nullptr; }},
        {32, [](CLIENT* c) { return rpc_network_add_ra_rule_1({}, {}, {}, {}, c) != nullptr; }},
        {33, [](CLIENT* c) { return rpc_network_remove_ra_rule_1({}, c) != nullptr; }},
        {34, [](CLIENT* c) { return rpc_network_iterate_rules_1({}, c) != nullptr; }},
        {35, [](CLIENT* c) { return rpc_network_get_sw_data_1(c) != nullptr; }},
        {36, [](CLIENT* c) { return rpc_network_get_telnet_1(c) != nullptr; }},
        {37, [](CLIENT* c) { return rpc_network_telnet_enable_1({}, c) != nullptr; }},
        {38, [](CLIENT* c) { return rpc_network_get_ssh_1(c) != nullptr; }},
        {39, [](CLIENT* c) { return rpc_network_ssh_enable_1({}, c) != nullptr; }},
        {40, [](CLIENT* c) { return rpc_network_sntp_update_1({}, c) != nullptr; }},
        {41, [](CLIENT* c) { return rpc_network_sntp_get_1(c) != nullptr; }},
        {42, [](CLIENT* c) { return rpc_network_snmptrap_add_1(kEmpty, {}, {}, c) != nullptr; }},
        {43, [](CLIENT* c) { return rpc_network_get_snmptrap_1(c) != nullptr; }},
        {44, [](CLIENT* c) { return rpc_network_snmptrap_change_1(kEmpty, {}, {}, c) != nullptr; }},
        {45, [](CLIENT* c) { return rpc_network_snmptrap_port_1({}, c) != nullptr; }},
        {46, [](CLIENT* c) { return rpc_network_get_package_data_1(c) != nullptr; }},
        {47, [](CLIENT* c) { return rpc_network_snmpcommunity_add_1(kEmpty, {}, {}, c) != nullptr; }},
        {48, [](CLIENT* c) { return rpc_network_snmpcommunity_change_1(kEmpty, {}, c) != nullptr; }},
        {49, [](CLIENT* c) { return rpc_network_snmpcommunity_get_1(c) != nullptr; }},
        {50, [](CLIENT* c) { return rpc_network_snmpsystem_change_1(kEmpty, {}, c) != nullptr; }},
        {51, [](CLIENT* c) { return rpc_network_snmpsystem_get_1(c) != nullptr; }},
        {60, [](CLIENT* c) { return rpc_network_pty_get_max_sess_1(c) != nullptr; }},
        {61, [](CLIENT* c) { return rpc_network_pty_set_max_sess_1({}, c) != nullptr; }},
        {62, [](CLIENT* c) { return rpc_network_set_sntp_timezone_dst_start_1({}, {}, {}, {}, c) != nullptr; }},
        {63, [](CLIENT* c) { return rpc_network_set_sntp_timezone_dst_end_1({}, {}, {}, {}, c) != nullptr; }},
        {64, [](CLIENT* c) { return rpc_network_set_sntp_timezone_dst_offset_1({}, c) != nullptr; }},
        {65, [](CLIENT* c) { return rpc_network_set_sntp_timezone_1({}, kEmpty, c) != nullptr; }},
        {66, [](CLIENT* c) { return rpc_network_get_sntp_timezone_info_1(c) != nullptr; }},
        {67, [](CLIENT* c) { return rpc_network_set_vendor_1({}, {}, c) != nullptr; }},
        {68, [](CLIENT* c) { return rpc_network_set_option82_1({}, {}, c) != nullptr; }},
        {69, [](CLIENT* c) { return rpc_network_get_ipv6addr_1(c) != nullptr; }},
        {70, [](CLIENT* c) { return rpc_network_set_ipv6addr_1(kEmpty, {}, c) != nullptr; }},
        {71, [](CLIENT* c) { return rpc_network_set_ipv6gw_1(kEmpty, c) != nullptr; }},
        {72, [](CLIENT* c) { return rpc_network_remove_ipv6addr_1(c) != nullptr; }},
        {73, [](CLIENT* c) { return rpc_network_remove_ipv6gw_1(c) != nullptr; }},
        {74, [](CLIENT* c) { return rpc_network_set_mgmt_vlan_mode_1({}, {}, c) != nullptr; }},
        {75, [](CLIENT* c) { return rpc_network_set_def_vlan_mode_1({}, {}, c) != nullptr; }},
        {80, [](CLIENT* c) { return rpc_network_set_ont_nmg_1({}, c) != nullptr; }},
        {81, [](CLIENT* c) { return rpc_network_get_ont_nmg_1(c) != nullptr; }},
        {82, [](CLIENT* c) { return rpc_network_http_server_set_1({}, c) != nullptr; }},
        {83, [](CLIENT* c) { return rpc_network_http_get_1(c) != nullptr; }},
        {84, [](CLIENT* c) { return rpc_network_get_sw_comp_apl_data_1({}, c) != nullptr; }},
        {85, [](CLIENT* c) { return rpc_network_get_sw_comp_plat_data_1({}, c) != nullptr; }},
        {86, [](CLIENT* c) { return rpc_network_sntp_getws_1(c) != nullptr; }},
        {87, [](CLIENT* c) { return rpc_network_get_dns_serversws_1(c) != nullptr; }},
        {88, [](CLIENT* c) { return rpc_network_get_domainnamews_1(c) != nullptr; }},
        {89, [](CLIENT* c) { return rpc_network_sntp_infows_1(c) != nullptr; }},
        {90, [](CLIENT* c) { return rpc_network_get_ipv6dns_serversws_1(c) != nullptr; }},
        {91, [](CLIENT* c) { return rpc_network_get_ipv6domainnamews_1(c) != nullptr; }},
        {92, [](CLIENT* c) { return rpc_network_get_ipv6proto_1(c) != nullptr; }},
        {93, [](CLIENT* c) { return rpc_network_set_ipv6dns_servers_1(kEmpty, kEmpty, c) != nullptr; }},
        {94, [](CLIENT* c) { return rpc_network_delete_ipv6dns_servers_1(c) != nullptr; }},
        {95, [](CLIENT* c) { return rpc_network_set_ipv6domainname_1(kEmpty, c) != nullptr; }},
        {96, [](CLIENT* c) { return rpc_network_set_ipv6proto_1({}, c) != nullptr; }},
        {97, [](CLIENT* c) { return rpc_network_sntp_getws_host_1(c) != nullptr; }},
        {98, [](CLIENT* c) { return rpc_network_sntp_update_host_1({}, c) != nullptr; }},
        {99, [](CLIENT* c) { return rpc_network_sntp_infowshost_1(c) != nullptr; }},
    }, 83);
}

}  // namespace
