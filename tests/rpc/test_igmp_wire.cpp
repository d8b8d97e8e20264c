// Wire form of the IGMP program's records: fixed vectors that travel whole beside a count of
// the slots in use, byte arrays with one byte per unit, and group addresses.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "client.h"
#include "igmp.h"
#include "wire.h"

namespace {

// The name is a fixed char array, so each of its 33 characters travels as its own 4-byte unit (132
// bytes), followed by the 4-byte count and all 16 range slots of 12 bytes each: 132 + 4 + 192 =
// 328.
TEST(IgmpWire, AclTravelsAllSixteenRangeSlots) {
    rpcIgmpMCastAcl acl{};
    std::strcpy(acl.name, "iptv");
    acl.rangeCount = 1;
    acl.ranges[0] = {100, 0xE0010203, 0xE0010203};  // one group, 224.1.2.3
    std::string wire = encode((xdrproc_t)xdr_rpcIgmpMCastAcl, acl);
    ASSERT_EQ(wire.size(), 328u);
    // Each character, including the terminator, fills a whole word, so "iptv" and its zero take
    // the first 5 units, 20 bytes.
    EXPECT_EQ(hex(wire.substr(0, 20)), hex(words({'i', 'p', 't', 'v', 0})));
    // Offset 132 is just past the name: the count 1, then the filled slot with 100 as 0x64 and the
    // same address as both first and last.
    EXPECT_EQ(hex(wire.substr(132, 16)), "00000001" "00000064" "E0010203" "E0010203");
    // The fifteen unused slots still travel, zeroed: 15 × 12 = 180 bytes.
    EXPECT_EQ(wire.substr(148), std::string(15 * 12, '\0'));
}

// A daemon that claims more ranges or attachments than there are slots: the reader stays
// inside the vectors.
TEST(IgmpWire, ReadersStayInsideTheSlotsWhateverTheCount) {
    // Name 'a' and its terminator plus 31 zero units make the 33-unit name, then a claimed range
    // count of 40, more than the 16 slots.
    std::string acl = words({'a', 0}) + std::string(31 * 4, '\0') + words({40});
    // Slot i carries i and the address 0xE0000000 + i twice, so the last slot ends in 0xE000000F.
    for (uint32_t i = 0; i < 16; ++i) acl += words({i, 0xE0000000 + i, 0xE0000000 + i});
    rpcIgmpResultMCastAcl r{};
    // The ACL record is preceded by a leading zero word and a list length of 1.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcIgmpResultMCastAcl, words({0, 1}) + acl, r));
    ASSERT_EQ(r.acls.acls_len, 1u);
    const rpcIgmpMCastAcl& a = r.acls.acls_val[0];
    // With the claimed count of 40, entriesInVector yields 16, the number of slots, so index n - 1
    // is the last real slot.
    size_t n = yrpc::entriesInVector(a.rangeCount, a.ranges);
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(a.ranges[n - 1].lastAddress, 0xE000000Fu);
    // The decoder allocated the list, so it is released through the same XDR routine.
    xdr_free((xdrproc_t)xdr_rpcIgmpResultMCastAcl, reinterpret_cast<char*>(&r));

    rpcIgmpMCastAclStatus status{};
    status.intfId = 3;
    status.aclCount = 1;
    std::strcpy(status.acls[0].name, "iptv");
    status.acls[0].action = IGMP_ACL_ACTION_1;
    std::string wire = encode((xdrproc_t)xdr_rpcIgmpMCastAclStatus, status);
    // 1368 = 8 bytes of interface id and count, plus 10 attachment slots of 136 bytes (a 132-byte
    // name and a 4-byte action).
    ASSERT_EQ(wire.size(), 1368u);
    EXPECT_EQ(hex(wire.substr(0, 8)), "0000000300000001");
    // The action of slot 0 sits right after its 132-byte name, at 8 + 132.
    EXPECT_EQ(hex(wire.substr(8 + 132, 4)), "00000001");

    rpcIgmpResultEnabledVlans vlans{};
    vlans.count = 2;
    vlans.vlans[0] = 10;
    vlans.vlans[1] = 4094;
    wire = encode((xdrproc_t)xdr_rpcIgmpResultEnabledVlans, vlans);
    // 16384 = one leading word, the count at offset 4, then 4094 VLAN slots of 4 bytes each.
    ASSERT_EQ(wire.size(), 16384u);
    EXPECT_EQ(hex(wire.substr(4, 12)), "00000002" "0000000A" "00000FFE");
    // Overwriting the count with 5000 makes it claim more entries than the 4094 slots hold.
    wire.replace(4, 4, words({5000}));
    // Static, so the large record is zero-initialised and kept off the stack.
    static rpcIgmpResultEnabledVlans back;
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcIgmpResultEnabledVlans, wire, back));
    // The claimed 5000 is limited to the 4094 slots.
    EXPECT_EQ(yrpc::entriesInVector(back.count, back.vlans), 4094u);
}

// Each byte of the port mask becomes its own 4-byte unit after the count, and 0x80 and 0xFF travel
// as 00000080 and 000000FF, not sign-extended.
TEST(IgmpWire, PortBitmaskIsOneBytePerUnit) {
    char bytes[] = {'\x01', '\x80', '\xFF'};
    rpcIgmpResultGroupPortsBitmask r{};
    // The group number -1 travels as FFFFFFFF, after the leading zero word.
    r.group.number = -1;
    r.group.address = 0xEFFFFFFA;  // 239.255.255.250
    r.group.ports.ports_len = 3;
    r.group.ports.ports_val = bytes;
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpcIgmpResultGroupPortsBitmask, r)),
              "00000000" "FFFFFFFF" "EFFFFFFA" "00000003" "00000001" "00000080" "000000FF");
}

TEST(IgmpWire, ArgumentRecordsAndCodes) {
    char acl[] = "iptv";
    // Unlike the fixed name array, the ACL name here is a counted string: length 4, then its bytes
    // packed into one word.
    rpc_igmp_acl_range_add_1_argument range{acl, 100, 0xE0010203, 0xE00102FF};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_igmp_acl_range_add_1_argument, range)),
              "00000004" "69707476" "00000064" "E0010203" "E00102FF");
    // The attach argument sends the interface 7, the counted name, then the action as 1.
    rpc_igmp_acl_attach_1_argument attach{7, acl, IGMP_ACL_ACTION_1};
    EXPECT_EQ(hex(encode((xdrproc_t)xdr_rpc_igmp_acl_attach_1_argument, attach)),
              "00000007" "00000004" "69707476" "00000001");

    // A code that is an unsigned pattern on the daemon's side reads back bit for bit.
    rpcIgmpResultVersion v{};
    // 0x8000007C has the top bit set, so it only round-trips if the code is read back without any
    // change to its bits.
    ASSERT_TRUE(decode((xdrproc_t)xdr_rpcIgmpResultVersion, words({0x8000007C, 1}), v));
    EXPECT_EQ(static_cast<uint32_t>(v.code), 0x8000007Cu);
    EXPECT_EQ(v.filter, 1);
}

TEST(IgmpWire, RecordSizes) {
    const Size sizes[] = {
        SIZE_OF(rpcIgmpResultEnabledVlansBitmask, 2056),
        SIZE_OF(rpcIgmpProxyCfg, 28),
        SIZE_OF(rpcIgmpSnoopingResultStats, 76),
        SIZE_OF(rpcIgmpSnoopingResultPortStats, 76),
        SIZE_OF(rpcIgmpResultMvrPortMap, 16),
        SIZE_OF(rpcIgmpResultStandAloneQuerier, 16),
        SIZE_OF(rpcIgmpStaticMCastGrp, 12),
    };
    // Each row pairs a record with its expected encoded size, and the record's name is printed
    // when a size differs.
    for (const auto& s : sizes) EXPECT_EQ(s.size(), s.bytes) << s.record;
}

}  // namespace
