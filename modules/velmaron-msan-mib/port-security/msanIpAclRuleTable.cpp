// The IP ACL rule table of VELMARON-MSAN-MIB: its ACLs and its MAC, IPv6 and CoS leaves.
#include "msanIpAclRuleTable.h"

#include <algorithm>
#include <cstdint>

#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using aclRule::conditionItem;
using aclRule::kAnyUnsigned;

// A MAC address and mask (condition 1 or 2): each six two-digit hexadecimal bytes, else 21
// with the member's label; a member left out is the stored condition's (0 without one).
int readMac(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field) {
    // The item starts from the stored condition when one exists. If only the address or only the
    // mask is given, the other half keeps its stored bytes.
    aclRule::Item item = conditionItem(field);
    rpcAclMac& mac = item.condition.condition.rpcAclCondition_u.mac;
    const rpcAclConditionData* stored = data.storedCondition(field);
    if (stored != nullptr) mac = stored->condition.rpcAclCondition_u.mac;
    // Reader results as used below: 0 is a value given, 1 means an error was already reported, 2
    // means the member was left out.
    int given[2] = {2, 2};
    const char* names[2] = {pair.first, pair.second};
    const char* labels[2] = {pair.firstLabel, pair.secondLabel};
    unsigned char* bytes[2] = {mac.mac, mac.mask};
    for (int i = 0; i < 2; ++i) {
        std::string text;
        given[i] = in.text(names[i], text, labels[i]);
        if (given[i] == 1) return 1;
        // The text must pass the literal check and then convert without error. The bytes are
        // written straight into the item.
        if (given[i] == 0 && (!aclRule::macLiteral(text) || yang::mac_stringToArray(text, bytes[i]) != 0))
            return in.fail(21, labels[i]);
    }
    // When both members are left out, no item is added and the stored condition stays as it is.
    if (given[0] == 2 && given[1] == 2) return 0;
    data.items.push_back(item);
    return 0;
}

// An IPv6 address and its prefix length (condition 19 or 20): an address the strict converter
// takes and a length from 0 to 128, else 21 with the member's label; a member left out is the
// stored condition's (0 without one).
int readIpv6(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field) {
    aclRule::Item item = conditionItem(field);
    rpcAclIpv6& v6 = item.condition.condition.rpcAclCondition_u.ipv6;
    const rpcAclConditionData* stored = data.storedCondition(field);
    if (stored != nullptr) v6 = stored->condition.rpcAclCondition_u.ipv6;
    std::string text;
    const int a = in.text(pair.first, text, pair.firstLabel);
    if (a == 1) return 1;
    // A failed conversion reports 21 with the address label.
    if (a == 0 && yang::ipv6_stringToArray16(text, v6.address) != 0) return in.fail(21, pair.firstLabel);
    long length = 0;
    const int m = in.number(pair.second, length, pair.secondLabel);
    if (m == 1) return 1;
    if (m == 0) {
        unsigned char mask[16] = {};
        // A prefix length of -1 or 129 fails here with 21, before any mask is built.
        if (length < 0 || length > 128 || yang::ipv6OffsetToMask(static_cast<unsigned>(length), mask) != 1)
            return in.fail(21, pair.secondLabel);
        // The mask replaces the stored one only when a length was given.
        std::copy(mask, mask + 16, v6.mask);
    }
    // As with MAC pairs, a pair with neither member given adds nothing.
    if (a == 2 && m == 2) return 0;
    data.items.push_back(item);
    return 0;
}

std::string ipv6Text(const unsigned char* address) {
    std::string text;
    yang::ipv6_array16ToString(address, text);
    return text;
}

}  // namespace

// A condition is rendered by its field code. Codes that none of the branches match produce no
// output here.
void msanIpAclRules::renderOther(const rpcAclCondition& c, aclRule::Render& out) {
    const auto& v = c.rpcAclCondition_u;
    const unsigned field = static_cast<unsigned>(c.fieldCode);
    if (field == BRIDGE_ACL_FIELD_SRC_MAC || field == BRIDGE_ACL_FIELD_DST_MAC) {
        const bool src = field == BRIDGE_ACL_FIELD_SRC_MAC;
        out.text(src ? "msanIpAclRuleSrcMacAddr" : "msanIpAclRuleDestMacAddr", aclRule::macText(v.mac.mac));
        out.text(src ? "msanIpAclRuleSrcMacMask" : "msanIpAclRuleDestMacMask", aclRule::macText(v.mac.mask));
    } else if (field == BRIDGE_ACL_FIELD_SRC_IPV6 || field == BRIDGE_ACL_FIELD_DST_IPV6) {
        const bool src = field == BRIDGE_ACL_FIELD_SRC_IPV6;
        out.text(src ? "msanIpAclRuleSrcIpv6Address" : "msanIpAclRuleDestIpv6Address", ipv6Text(v.ipv6.address));
        // The stored mask is turned back into a prefix length for output.
        out.number(src ? "msanIpAclRuleSrcIpv6AddressMaskLen" : "msanIpAclRuleDestIpv6AddressMaskLen",
                   yang::ipv6MaskToOffset(v.ipv6.mask));
    } else if (field == BRIDGE_ACL_FIELD_SVLAN_PRIORITY) {
        out.number("msanIpAclRuleCos", v.value);
    } else if (field == BRIDGE_ACL_FIELD_CVLAN_PRIORITY) {
        out.number("msanIpAclRuleCos2", v.value);
    }
}

// One entry's changes, in the order the rule's leaves are applied.
int msanIpAclRules::readMembers(aclRule::Reader& in, aclRule::Data& data) {
    // Each reader reports its own error and returns nonzero. The chain stops at the first such
    // return, so later members are not read.
    if (readAssignments(in, data, true) != 0) return 1;
    if (readMac(in, data, {"msanIpAclRuleSrcMacAddr", "Source MAC Address", "msanIpAclRuleSrcMacMask", "Source MAC Mask"},
                BRIDGE_ACL_FIELD_SRC_MAC) != 0)
        return 1;
    if (readMac(in, data,
                {"msanIpAclRuleDestMacAddr", "Destination MAC Address", "msanIpAclRuleDestMacMask",
                 "Destination MAC Mask"},
                BRIDGE_ACL_FIELD_DST_MAC) != 0)
        return 1;
    if (readIpv6(in, data,
                 {"msanIpAclRuleSrcIpv6Address", "Source IPv6 Address", "msanIpAclRuleSrcIpv6AddressMaskLen",
                  "Source IPv6 Address Mask"},
                 BRIDGE_ACL_FIELD_SRC_IPV6) != 0)
        return 1;
    if (readIpv6(in, data,
                 {"msanIpAclRuleDestIpv6Address", "Destination IPv6 Address", "msanIpAclRuleDestIpv6AddressMaskLen",
                  "Destination IPv6 Address Mask"},
                 BRIDGE_ACL_FIELD_DST_IPV6) != 0)
        return 1;
    // Each VLAN ID is read before its priority: S-VLAN and Cos first, then C-VLAN and Cos2. All
    // four accept any unsigned value.
    if (aclRule::readValue(in, kSVlan, kAnyUnsigned, BRIDGE_ACL_FIELD_SVLAN_ID, data.items) != 0) return 1;
    if (aclRule::readValue(in, "msanIpAclRuleCos", kAnyUnsigned, BRIDGE_ACL_FIELD_SVLAN_PRIORITY, data.items) != 0)
        return 1;
    if (aclRule::readValue(in, kCVlan, kAnyUnsigned, BRIDGE_ACL_FIELD_CVLAN_ID, data.items) != 0) return 1;
    if (aclRule::readValue(in, "msanIpAclRuleCos2", kAnyUnsigned, BRIDGE_ACL_FIELD_CVLAN_PRIORITY, data.items) != 0)
        return 1;
    // The ranges are read last, and their result is the result of the whole entry.
    return readRanges(in, data);
}

// Table requests are handed to the entry's list handling.
hxResult_t msanIpAclRuleTable::msanIpAclRuleTable_(uriParameters p, request_rec* r) {
    return msanIpAclRuleEntry::listLevel(p, r);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
