// The IP access list rule table: its lists and its condition leaves.
#include "aclRuleTable.h"

#include <cstdint>

#include "hxYang.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

using aclRule::conditionItem;
using aclRule::kAnyUnsigned;
using aclRule::pairGiven;
using aclRule::readValue;

// Converts an address held as an unsigned number into its dotted text through the yang helper;
// renderCondition uses it for every address and mask leaf.
std::string ipv4Text(unsigned address) {
    std::string text;
    yang::ipv4_unsignedToString(address, text);
    return text;
}

// An address or mask text: a dotted IPv4 literal, else 28 naming the member.
int readIpv4(aclRuleReader& in, const char* name, unsigned& value) {
    std::string text;
    int answer = in.text(name, text);
    // Any nonzero answer from the reader passes on unchanged: callers stop only on 1 and treat
    // another nonzero answer as the member not being given.
    if (answer != 0) return answer;
    // Text that is present but is not an IPv4 literal fails with 28, naming the member that held
    // it.
    if (yang::ipv4_stringToUnsigned(text, value) != 0) return in.fail(28, name);
    return 0;
}

// An IPv4 address with its mask, as one condition.
int readIpv4Pair(aclRuleReader& in, const char* address, const char* mask, rpcAclFieldCode field, const char* group,
                 std::vector<aclRuleItem>& items) {
    // The item is built with its field code first, so both halves can be read straight into its
    // IPv4 condition.
    aclRuleItem item = conditionItem(field);
    rpcAclIpv4& v = item.condition.condition.rpcAclCondition_u.ipv4;
    const int a = readIpv4(in, address, v.address);
    if (a == 1) return 1;
    const int m = readIpv4(in, mask, v.mask);
    if (m == 1) return 1;
    bool both = false;
    // pairGiven judges the address and mask answers together under the group's label; a nonzero
    // result ends the read, and `both` says whether the pair is added.
    if (pairGiven(in, a, m, group, both) != 0) return 1;
    // When neither half is given, no condition is added for this field.
    if (both) items.push_back(item);
    return 0;
}

// A port range: one port (start and end), or both bounds; a port beside a bound is 191.
int readPorts(aclRuleReader& in, const char* port, const char* start, const char* end, rpcAclFieldCode field,
              const char* withPort, const char* range, std::vector<aclRuleItem>& items) {
    long single = 0, low = 0, high = 0;
    // Each of the three members is read against the same unsigned bound; a 1 from any of them ends
    // the read before anything is added.
    const int p = in.bounded(port, kAnyUnsigned, single);
    if (p == 1) return 1;
    const int s = in.bounded(start, kAnyUnsigned, low);
    if (s == 1) return 1;
    const int e = in.bounded(end, kAnyUnsigned, high);
    if (e == 1) return 1;
    aclRuleItem item = conditionItem(field);
    rpcAclPortRange& v = item.condition.condition.rpcAclCondition_u.portRange;
    if (p == 0) {
        // A single port may not stand beside either range bound; giving both fails with 191 under
        // the withPort label.
        if (s == 0 || e == 0) return in.fail(191, withPort);
        // A single port becomes a range of one, so port 80 is stored as lower 80 and upper 80.
        v.lower = v.upper = static_cast<unsigned>(single);
        items.push_back(item);
        return 0;
    }
    bool both = false;
    // Without a single port, the start and end are judged together as a pair, the same way an
    // address and mask are.
    if (pairGiven(in, s, e, range, both) != 0) return 1;
    if (both) {
        v.lower = static_cast<unsigned>(low);
        v.upper = static_cast<unsigned>(high);
        items.push_back(item);
    }
    return 0;
}

}  // namespace

void aclIpRules::renderCondition(const rpcAclCondition& c, aclRule::Render& out) {
    auto address = [&](const char* name, unsigned value) { out.text(name, ipv4Text(value)); };
    const auto& v = c.rpcAclCondition_u;
    // Each case writes back the leaf names readConditions reads for that field, except that a
    // single port read as aclRuleSrcL4Port or aclRuleDestL4Port renders as equal RangeStart and
    // RangeEnd.
    switch (static_cast<unsigned>(c.fieldCode)) {
    case BRIDGE_ACL_FIELD_ANY:
        // The match-all field has no value of its own and shows only as the flag set to true.
        out.flag("aclRuleMatchEvery", true);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV4:
        address("aclRuleSrcIpAddress", v.ipv4.address);
        address("aclRuleSrcIpMask", v.ipv4.mask);
        break;
    case BRIDGE_ACL_FIELD_DST_IPV4:
        address("aclRuleDestIpAddress", v.ipv4.address);
        address("aclRuleDestIpMask", v.ipv4.mask);
        break;
    case BRIDGE_ACL_FIELD_IPV4_DSCP:
        out.number("aclRuleIPDSCP", v.value);
        break;
    case BRIDGE_ACL_FIELD_IPV4_TOS:
        out.number("aclRuleIpTosBits", v.tos.tos);
        out.number("aclRuleIpTosMask", v.tos.mask);
        break;
    case BRIDGE_ACL_FIELD_IP_PRECEDENCE:
        out.number("aclRuleIpPrecedence", v.value);
        break;
    case BRIDGE_ACL_FIELD_IPV4_PROTOCOL:
        out.number("aclRuleProtocol", v.byteValue);
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_RANGE:
        out.number("aclRuleSrcL4PortRangeStart", v.portRange.lower);
        out.number("aclRuleSrcL4PortRangeEnd", v.portRange.upper);
        break;
    case BRIDGE_ACL_FIELD_DST_PORT_RANGE:
        out.number("aclRuleDestL4PortRangeStart", v.portRange.lower);
        out.number("aclRuleDestL4PortRangeEnd", v.portRange.upper);
        break;
    default:
        // Fields without a leaf here (the ACL module's port comparisons among them) are passed over.
        break;
    }
}

int aclIpRules::readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items) {
    bool every = false;
    int answer = in.flag("aclRuleMatchEvery", every);
    if (answer == 1) return 1;
    // A flag that is given but false adds no condition.
    if (answer == 0 && every) items.push_back(conditionItem(BRIDGE_ACL_FIELD_ANY));
    // Conditions are read in a fixed order, each one appended as it is found; on the first hard
    // failure the function returns 1, and items already appended stay in the vector.
    if (readIpv4Pair(in, "aclRuleSrcIpAddress", "aclRuleSrcIpMask", BRIDGE_ACL_FIELD_SRC_IPV4,
                     "Source IP (Address, Mask)", items) != 0)
        return 1;
    if (readIpv4Pair(in, "aclRuleDestIpAddress", "aclRuleDestIpMask", BRIDGE_ACL_FIELD_DST_IPV4,
                     "Destination IP (Address, Mask)", items) != 0)
        return 1;
    if (readValue(in, "aclRuleIPDSCP", kAnyUnsigned, BRIDGE_ACL_FIELD_IPV4_DSCP, items) != 0) return 1;

    long bits = 0, mask = 0;
    // ToS bits and mask are each bounded at 255, so the uint8_t casts below keep every value that
    // is allowed.
    const int b = in.bounded("aclRuleIpTosBits", 255, bits);
    if (b == 1) return 1;
    const int m = in.bounded("aclRuleIpTosMask", 255, mask);
    if (m == 1) return 1;
    bool both = false;
    if (pairGiven(in, b, m, "IP ToS (Bits, Mask)", both) != 0) return 1;
    if (both) {
        aclRuleItem item = conditionItem(BRIDGE_ACL_FIELD_IPV4_TOS);
        item.condition.condition.rpcAclCondition_u.tos.tos = static_cast<uint8_t>(bits);
        item.condition.condition.rpcAclCondition_u.tos.mask = static_cast<uint8_t>(mask);
        items.push_back(item);
    }

    long precedence = 0;
    answer = in.number("aclRuleIpPrecedence", precedence);
    if (answer == 1) return 1;
    if (answer == 0) {
        // Precedence must lie in 0 to 7; for example 8 fails with 192 naming the leaf.
        if (precedence < 0 || precedence > 7) return in.fail(192, "aclRuleIpPrecedence");
        aclRuleItem item = conditionItem(BRIDGE_ACL_FIELD_IP_PRECEDENCE);
        item.condition.condition.rpcAclCondition_u.value = static_cast<unsigned>(precedence);
        items.push_back(item);
    }
    // The protocol is bounded at 255 so that it fits the condition's byte value.
    if (readValue(in, "aclRuleProtocol", 255, BRIDGE_ACL_FIELD_IPV4_PROTOCOL, items) != 0) return 1;
    if (readPorts(in, "aclRuleSrcL4Port", "aclRuleSrcL4PortRangeStart", "aclRuleSrcL4PortRangeEnd",
                  BRIDGE_ACL_FIELD_SRC_PORT_RANGE, "Source L4 Port (Port, RangeStart, RangeEnd)",
                  "Source L4 Port (RangeStart, RangeEnd)", items) != 0)
        return 1;
    // The destination port read is last, so its result is the answer of the whole read.
    return readPorts(in, "aclRuleDestL4Port", "aclRuleDestL4PortRangeStart", "aclRuleDestL4PortRangeEnd",
                     BRIDGE_ACL_FIELD_DST_PORT_RANGE, "Destination L4 Port (Port, RangeStart, RangeEnd)",
                     "Destination L4 Port (RangeStart, RangeEnd)", items);
}

// The table's handler hands every request to the rule entry's list level.
hxResult_t aclRuleTable::aclRuleTable_(uriParameters p, request_rec* r) { return aclRuleEntry::listLevel(p, r); }

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
