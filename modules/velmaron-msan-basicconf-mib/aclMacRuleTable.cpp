// The MAC access list rule table: its lists and its condition leaves.
#include "aclMacRuleTable.h"

#include "hxYang.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

using aclRule::conditionItem;
using aclRule::kAnyUnsigned;
using aclRule::macText;
using aclRule::pairGiven;
using aclRule::readValue;

// The reader's answer is passed on: 1 is a failure held in the reader, and any other nonzero
// answer means the leaf is absent; text that is no MAC literal, or fails conversion, is refused
// with 28 naming the leaf.
int readMac(aclRuleReader& in, const char* name, unsigned char* bytes) {
    std::string text;
    int answer = in.text(name, text);
    if (answer != 0) return answer;
    if (!aclRule::macLiteral(text) || yang::mac_stringToArray(text, bytes) != 0) return in.fail(28, name);
    return 0;
}

// Address and mask are read into one condition item, and the item is added only when both halves
// are given.
int readMacPair(aclRuleReader& in, const char* address, const char* mask, rpcAclFieldCode field, const char* group,
                std::vector<aclRuleItem>& items) {
    aclRuleItem item = conditionItem(field);
    rpcAclMac& v = item.condition.condition.rpcAclCondition_u.mac;
    const int a = readMac(in, address, v.mac);
    // A failed address ends the read before the mask is looked at.
    if (a == 1) return 1;
    const int m = readMac(in, mask, v.mask);
    if (m == 1) return 1;
    bool both = false;
    // pairGiven judges the two answers; a nonzero result ends the read, and otherwise `both` says
    // whether the pair is complete.
    if (pairGiven(in, a, m, group, both) != 0) return 1;
    if (both) items.push_back(item);
    return 0;
}

// EtherType keys: 1 is any value not listed.
struct Ethertype {
    long key;
    unsigned value;
};
// Keys 2 to 13 each stand for one value: renderCondition looks a value up here, and readConditions
// looks a key up.
constexpr Ethertype kEthertypes[] = {
    {2, 0x809B}, {3, 0x0806}, {4, 0x80D5}, {5, 0x0800},  {6, 0x86DD},  {7, 0x8137},
    {8, 0x8848}, {9, 0x8847}, {10, 0x8191}, {11, 0x8138}, {12, 0x8863}, {13, 0x8035},
};
constexpr long kCustomEthertype = 1;

}  // namespace

void aclMacRules::renderCondition(const rpcAclCondition& c, aclRule::Render& out) {
    const auto& v = c.rpcAclCondition_u;
    switch (static_cast<unsigned>(c.fieldCode)) {
    case BRIDGE_ACL_FIELD_ANY:
        out.number("aclMacRuleMatchEvery", 1);
        break;
    case BRIDGE_ACL_FIELD_SRC_MAC:
        out.text("aclMacRuleSrcMacAddr", macText(v.mac.mac));
        out.text("aclMacRuleSrcMacMask", macText(v.mac.mask));
        break;
    case BRIDGE_ACL_FIELD_DST_MAC:
        out.text("aclMacRuleDestMacAddr", macText(v.mac.mac));
        out.text("aclMacRuleDestMacMask", macText(v.mac.mask));
        break;
    case BRIDGE_ACL_FIELD_ETHERTYPE: {
        // The key stays 1 unless the value is listed; a stored 0x0800 shows key 5 and value 2048,
        // while an unlisted value shows key 1 beside it.
        long key = kCustomEthertype;
        for (const Ethertype& e : kEthertypes)
            if (e.value == v.value) key = e.key;
        out.number("aclMacRuleEtypeKey", key);
        out.number("aclMacRuleEtypeValue", v.value);
        break;
    }
    case BRIDGE_ACL_FIELD_SVLAN_PRIORITY:
        out.number("aclMacRuleCos", v.value);
        break;
    case BRIDGE_ACL_FIELD_CVLAN_PRIORITY:
        out.number("aclMacRuleCos2", v.value);
        break;
    // Other field codes add no leaf.
    default:
        break;
    }
}

// Conditions are read in this order: source pair, destination pair, EtherType, then the two
// priorities; 1 means the reader's result holds the failure.
int aclMacRules::readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items) {
    if (readMacPair(in, "aclMacRuleSrcMacAddr", "aclMacRuleSrcMacMask", BRIDGE_ACL_FIELD_SRC_MAC,
                    "Source MAC (Address, Mask)", items) != 0)
        return 1;
    if (readMacPair(in, "aclMacRuleDestMacAddr", "aclMacRuleDestMacMask", BRIDGE_ACL_FIELD_DST_MAC,
                    "Destination MAC (Address, Mask)", items) != 0)
        return 1;

    // EtherType by key, or by value alone; key 1 takes the value beside it.
    long key = 0;
    // 0 means given, 1 failed, 2 absent.
    int answer = in.number("aclMacRuleEtypeKey", key);
    if (answer == 1) return 1;
    if (answer == 0) {
        aclRuleItem item = conditionItem(BRIDGE_ACL_FIELD_ETHERTYPE);
        unsigned& value = item.condition.condition.rpcAclCondition_u.value;
        bool known = false;
        for (const Ethertype& e : kEthertypes) {
            if (e.key != key) continue;
            value = e.value;
            known = true;
        }
        // Key 1 needs the value beside it; without it the key is refused with 21.
        if (key == kCustomEthertype) {
            long custom = 0;
            int given = in.bounded("aclMacRuleEtypeValue", kAnyUnsigned, custom);
            if (given == 1) return 1;
            if (given == 2) return in.fail(21, "aclMacRuleEtypeKey");
            value = static_cast<unsigned>(custom);
            known = true;
        }
        // A key that is neither listed nor 1, for example 14, is refused with 21.
        if (!known) return in.fail(21, "aclMacRuleEtypeKey");
        items.push_back(item);
    } else if (readValue(in, "aclMacRuleEtypeValue", kAnyUnsigned, BRIDGE_ACL_FIELD_ETHERTYPE, items) != 0) {
        return 1;
    }
    if (readValue(in, "aclMacRuleCos", kAnyUnsigned, BRIDGE_ACL_FIELD_SVLAN_PRIORITY, items) != 0) return 1;
    return readValue(in, "aclMacRuleCos2", kAnyUnsigned, BRIDGE_ACL_FIELD_CVLAN_PRIORITY, items);
}

// All URLs of the table go to the rule entry's list level.
hxResult_t aclMacRuleTable::aclMacRuleTable_(uriParameters p, request_rec* r) {
    return aclMacRuleEntry::listLevel(p, r);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
