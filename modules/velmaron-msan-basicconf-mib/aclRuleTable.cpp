// The IP and MAC access list rule tables: one entry class, two parameter sets.
#include "aclRuleTable.h"

#include <syslog.h>

#include <cstdint>
#include <limits>

#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

using aclRule::kAnyUnsigned;
using aclRule::kLastAction;
using aclRule::kLastField;
using aclRule::listNumber;
using aclRule::macLiteral;
using aclRule::macText;

const auto kAclReason = [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); };

void addText(rapidjson::Value& out, const char* name, const std::string& text, hxNode::Allocator& a) {
    out.AddMember(rapidjson::StringRef(name), hxNode::jsonText(text, a), a);
}
void addNumber(rapidjson::Value& out, const char* name, int64_t value, hxNode::Allocator& a) {
    out.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), a);
}

std::string ipv4Text(unsigned address) {
    std::string text;
    yang::ipv4_unsignedToString(address, text);
    return text;
}

aclRuleItem conditionItem(rpcAclFieldCode field) {
    aclRuleItem item;
    item.condition.condition.fieldCode = field;
    return item;
}

// Two members that only together make a condition: both read (true), neither (false), or
// one alone, which is 189 naming the group.
int pairGiven(aclRuleReader& in, int first, int second, const char* group, bool& both) {
    both = first == 0 && second == 0;
    if ((first == 0) != (second == 0)) return in.fail(189, group);
    return 0;
}

// An address or mask text: a dotted IPv4 literal, else 28 naming the member.
int readIpv4(aclRuleReader& in, const char* name, unsigned& value) {
    std::string text;
    int answer = in.text(name, text);
    if (answer != 0) return answer;
    if (yang::ipv4_stringToUnsigned(text, value) != 0) return in.fail(28, name);
    return 0;
}

int readMac(aclRuleReader& in, const char* name, unsigned char* bytes) {
    std::string text;
    int answer = in.text(name, text);
    if (answer != 0) return answer;
    if (!macLiteral(text) || yang::mac_stringToArray(text, bytes) != 0) return in.fail(28, name);
    return 0;
}

// An IPv4 address with its mask, as one condition.
int readIpv4Pair(aclRuleReader& in, const char* address, const char* mask, rpcAclFieldCode field, const char* group,
                 std::vector<aclRuleItem>& items) {
    aclRuleItem item = conditionItem(field);
    rpcAclIpv4& v = item.condition.condition.rpcAclCondition_u.ipv4;
    const int a = readIpv4(in, address, v.address);
    if (a == 1) return 1;
    const int m = readIpv4(in, mask, v.mask);
    if (m == 1) return 1;
    bool both = false;
    if (pairGiven(in, a, m, group, both) != 0) return 1;
    if (both) items.push_back(item);
    return 0;
}

int readMacPair(aclRuleReader& in, const char* address, const char* mask, rpcAclFieldCode field, const char* group,
                std::vector<aclRuleItem>& items) {
    aclRuleItem item = conditionItem(field);
    rpcAclMac& v = item.condition.condition.rpcAclCondition_u.mac;
    const int a = readMac(in, address, v.mac);
    if (a == 1) return 1;
    const int m = readMac(in, mask, v.mask);
    if (m == 1) return 1;
    bool both = false;
    if (pairGiven(in, a, m, group, both) != 0) return 1;
    if (both) items.push_back(item);
    return 0;
}

// A one-value condition (unsigned 32-bit, or one byte when `max` is 255).
int readValue(aclRuleReader& in, const char* name, long max, rpcAclFieldCode field, std::vector<aclRuleItem>& items) {
    long value = 0;
    int answer = in.bounded(name, max, value);
    if (answer == 1) return 1;
    if (answer == 0) {
        aclRuleItem item = conditionItem(field);
        if (max == 255) item.condition.condition.rpcAclCondition_u.byteValue = static_cast<unsigned char>(value);
        else item.condition.condition.rpcAclCondition_u.value = static_cast<unsigned>(value);
        items.push_back(item);
    }
    return 0;
}

// A port range: one port (start and end), or both bounds; a port beside a bound is 191.
int readPorts(aclRuleReader& in, const char* port, const char* start, const char* end, rpcAclFieldCode field,
              const char* withPort, const char* range, std::vector<aclRuleItem>& items) {
    long single = 0, low = 0, high = 0;
    const int p = in.bounded(port, kAnyUnsigned, single);
    if (p == 1) return 1;
    const int s = in.bounded(start, kAnyUnsigned, low);
    if (s == 1) return 1;
    const int e = in.bounded(end, kAnyUnsigned, high);
    if (e == 1) return 1;
    aclRuleItem item = conditionItem(field);
    rpcAclPortRange& v = item.condition.condition.rpcAclCondition_u.portRange;
    if (p == 0) {
        if (s == 0 || e == 0) return in.fail(191, withPort);
        v.lower = v.upper = static_cast<unsigned>(single);
        items.push_back(item);
        return 0;
    }
    bool both = false;
    if (pairGiven(in, s, e, range, both) != 0) return 1;
    if (both) {
        v.lower = static_cast<unsigned>(low);
        v.upper = static_cast<unsigned>(high);
        items.push_back(item);
    }
    return 0;
}

// EtherType keys: 1 is any value not listed.
struct Ethertype {
    long key;
    unsigned value;
};
constexpr Ethertype kEthertypes[] = {
    {2, 0x809B}, {3, 0x0806}, {4, 0x80D5}, {5, 0x0800},  {6, 0x86DD},  {7, 0x8137},
    {8, 0x8848}, {9, 0x8847}, {10, 0x8191}, {11, 0x8138}, {12, 0x8863}, {13, 0x8035},
};
constexpr long kCustomEthertype = 1;

}  // namespace

// ---- the two parameter sets ----------------------------------------------------------------

rpcResultAclInfoList* aclIpRules::readLists(CLIENT* c) { return rpc_acl_get_acl_all_1(c); }

bool aclIpRules::walks(rpcAclType type) {
    return type == BRIDGE_ACL_TYPE_IP_1_99 || type == BRIDGE_ACL_TYPE_IP_100_199 || type == BRIDGE_ACL_TYPE_IP_200_299;
}

void aclIpRules::renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
    addNumber(out, kListKey, listNumber(name), a);
}

int aclIpRules::readList(aclRuleReader& in, std::string& name) {
    long number = 0;
    int answer = in.number(kListKey, number);
    if (answer == 0) name = std::to_string(number);
    return answer;
}

int aclIpRules::renderCondition(const rpcAclCondition& c, const std::function<bool(const char*)>& wanted,
                                rapidjson::Value& out, hxNode::Allocator& a) {
    auto number = [&](const char* name, int64_t value) {
        if (wanted(name)) addNumber(out, name, value, a);
    };
    auto address = [&](const char* name, unsigned value) {
        if (wanted(name)) addText(out, name, ipv4Text(value), a);
    };
    const auto& v = c.rpcAclCondition_u;
    switch (static_cast<unsigned>(c.fieldCode)) {
    case BRIDGE_ACL_FIELD_ANY:
        if (wanted("aclRuleMatchEvery")) out.AddMember("aclRuleMatchEvery", true, a);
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
        number("aclRuleIPDSCP", v.value);
        break;
    case BRIDGE_ACL_FIELD_IPV4_TOS:
        number("aclRuleIpTosBits", v.tos.tos);
        number("aclRuleIpTosMask", v.tos.mask);
        break;
    case BRIDGE_ACL_FIELD_IP_PRECEDENCE:
        number("aclRuleIpPrecedence", v.value);
        break;
    case BRIDGE_ACL_FIELD_IPV4_PROTOCOL:
        number("aclRuleProtocol", v.byteValue);
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_RANGE:
        number("aclRuleSrcL4PortRangeStart", v.portRange.lower);
        number("aclRuleSrcL4PortRangeEnd", v.portRange.upper);
        break;
    case BRIDGE_ACL_FIELD_DST_PORT_RANGE:
        number("aclRuleDestL4PortRangeStart", v.portRange.lower);
        number("aclRuleDestL4PortRangeEnd", v.portRange.upper);
        break;
    default:
        // Fields without a leaf here (the ACL module's port comparisons among them) are passed over.
        if (static_cast<unsigned>(c.fieldCode) > kLastField) return 20;
    }
    return 0;
}

int aclIpRules::readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items) {
    bool every = false;
    int answer = in.flag("aclRuleMatchEvery", every);
    if (answer == 1) return 1;
    if (answer == 0 && every) items.push_back(conditionItem(BRIDGE_ACL_FIELD_ANY));
    if (readIpv4Pair(in, "aclRuleSrcIpAddress", "aclRuleSrcIpMask", BRIDGE_ACL_FIELD_SRC_IPV4,
                     "Source IP (Address, Mask)", items) != 0)
        return 1;
    if (readIpv4Pair(in, "aclRuleDestIpAddress", "aclRuleDestIpMask", BRIDGE_ACL_FIELD_DST_IPV4,
                     "Destination IP (Address, Mask)", items) != 0)
        return 1;
    if (readValue(in, "aclRuleIPDSCP", kAnyUnsigned, BRIDGE_ACL_FIELD_IPV4_DSCP, items) != 0) return 1;

    long bits = 0, mask = 0;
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
        if (precedence < 0 || precedence > 7) return in.fail(192, "aclRuleIpPrecedence");
        aclRuleItem item = conditionItem(BRIDGE_ACL_FIELD_IP_PRECEDENCE);
        item.condition.condition.rpcAclCondition_u.value = static_cast<unsigned>(precedence);
        items.push_back(item);
    }
    if (readValue(in, "aclRuleProtocol", 255, BRIDGE_ACL_FIELD_IPV4_PROTOCOL, items) != 0) return 1;
    if (readPorts(in, "aclRuleSrcL4Port", "aclRuleSrcL4PortRangeStart", "aclRuleSrcL4PortRangeEnd",
                  BRIDGE_ACL_FIELD_SRC_PORT_RANGE, "Source L4 Port (Port, RangeStart, RangeEnd)",
                  "Source L4 Port (RangeStart, RangeEnd)", items) != 0)
        return 1;
    return readPorts(in, "aclRuleDestL4Port", "aclRuleDestL4PortRangeStart", "aclRuleDestL4PortRangeEnd",
                     BRIDGE_ACL_FIELD_DST_PORT_RANGE, "Destination L4 Port (Port, RangeStart, RangeEnd)",
                     "Destination L4 Port (RangeStart, RangeEnd)", items);
}

rpcResultAclInfoList* aclMacRules::readLists(CLIENT* c) { return rpc_acl_get_acl_by_type_1(BRIDGE_ACL_TYPE_MAC, c); }

// The reply of MAC lists is taken as it comes.
bool aclMacRules::walks(rpcAclType) { return true; }

void aclMacRules::renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
    addText(out, kListKey, name, a);
}

int aclMacRules::readList(aclRuleReader& in, std::string& name) { return in.text(kListKey, name); }

int aclMacRules::renderCondition(const rpcAclCondition& c, const std::function<bool(const char*)>& wanted,
                                 rapidjson::Value& out, hxNode::Allocator& a) {
    auto number = [&](const char* name, int64_t value) {
        if (wanted(name)) addNumber(out, name, value, a);
    };
    auto mac = [&](const char* name, const unsigned char* bytes) {
        if (wanted(name)) addText(out, name, macText(bytes), a);
    };
    const auto& v = c.rpcAclCondition_u;
    switch (static_cast<unsigned>(c.fieldCode)) {
    case BRIDGE_ACL_FIELD_ANY:
        number("aclMacRuleMatchEvery", 1);
        break;
    case BRIDGE_ACL_FIELD_SRC_MAC:
        mac("aclMacRuleSrcMacAddr", v.mac.mac);
        mac("aclMacRuleSrcMacMask", v.mac.mask);
        break;
    case BRIDGE_ACL_FIELD_DST_MAC:
        mac("aclMacRuleDestMacAddr", v.mac.mac);
        mac("aclMacRuleDestMacMask", v.mac.mask);
        break;
    case BRIDGE_ACL_FIELD_ETHERTYPE: {
        long key = kCustomEthertype;
        for (const Ethertype& e : kEthertypes)
            if (e.value == v.value) key = e.key;
        number("aclMacRuleEtypeKey", key);
        number("aclMacRuleEtypeValue", v.value);
        break;
    }
    case BRIDGE_ACL_FIELD_SVLAN_PRIORITY:
        number("aclMacRuleCos", v.value);
        break;
    case BRIDGE_ACL_FIELD_CVLAN_PRIORITY:
        number("aclMacRuleCos2", v.value);
        break;
    default:
        if (static_cast<unsigned>(c.fieldCode) > kLastField) return 20;
    }
    return 0;
}

int aclMacRules::readConditions(aclRuleReader& in, std::vector<aclRuleItem>& items) {
    if (readMacPair(in, "aclMacRuleSrcMacAddr", "aclMacRuleSrcMacMask", BRIDGE_ACL_FIELD_SRC_MAC,
                    "Source MAC (Address, Mask)", items) != 0)
        return 1;
    if (readMacPair(in, "aclMacRuleDestMacAddr", "aclMacRuleDestMacMask", BRIDGE_ACL_FIELD_DST_MAC,
                    "Destination MAC (Address, Mask)", items) != 0)
        return 1;

    // EtherType by key, or by value alone; key 1 takes the value beside it.
    long key = 0;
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
        if (key == kCustomEthertype) {
            long custom = 0;
            int given = in.bounded("aclMacRuleEtypeValue", kAnyUnsigned, custom);
            if (given == 1) return 1;
            if (given == 2) return in.fail(21, "aclMacRuleEtypeKey");
            value = static_cast<unsigned>(custom);
            known = true;
        }
        if (!known) return in.fail(21, "aclMacRuleEtypeKey");
        items.push_back(item);
    } else if (readValue(in, "aclMacRuleEtypeValue", kAnyUnsigned, BRIDGE_ACL_FIELD_ETHERTYPE, items) != 0) {
        return 1;
    }
    if (readValue(in, "aclMacRuleCos", kAnyUnsigned, BRIDGE_ACL_FIELD_SVLAN_PRIORITY, items) != 0) return 1;
    return readValue(in, "aclMacRuleCos2", kAnyUnsigned, BRIDGE_ACL_FIELD_CVLAN_PRIORITY, items);
}

// ---- the tables ------------------------------------------------------------------------------

hxResult_t aclRuleTable::aclRuleTable_(uriParameters p, request_rec* r) { return aclRuleEntry::listLevel(p, r); }

hxResult_t aclMacRuleTable::aclMacRuleTable_(uriParameters p, request_rec* r) {
    return aclMacRuleEntry::listLevel(p, r);
}

// ---- the entry class -----------------------------------------------------------------------

template <class P>
const std::vector<hxNode::KeyPart<aclRuleData>>& aclRuleEntryOf<P>::keyParts() {
    static const std::vector<hxNode::KeyPart<aclRuleData>> parts = {
        hxNode::namePart(P::kListKey, &aclRuleData::name, 184),
        hxNode::numberPart(P::kRuleKey, &aclRuleData::number, 188),
    };
    return parts;
}

template <class P>
CLIENT* aclRuleEntryOf<P>::rpcVxbridgeRoutine() {
    static yrpc::Handle handle(BRIDGE_PROG);
    return handle.get();
}

template <class P>
hxResult_t aclRuleEntryOf<P>::step(const char* detail) {
    return Base::result(detail);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::_getData(const hxNode::Key& key, st_BllData& data) {
    return Lookups::getRule(key.part(0), key.numberOf(1), data);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::_getNextOuter(const hxNode::Key& previous, hxNode::Key& next) {
    return Lookups::nextList(previous, next);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::_getNextInner(const hxNode::Key& previous, hxNode::Key& next) {
    return Lookups::nextRule(previous, next);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                         rapidjson::Value& entry) {
    auto wanted = [&](const char* name) { return all || leaf == name; };
    if (wanted(P::kListKey)) P::renderList(data.name, entry, a);
    if (wanted(P::kRuleKey)) addNumber(entry, P::kRuleKey, data.number, a);
    if (wanted(P::kAction)) addNumber(entry, P::kAction, data.accept ? 1 : 2, a);
    for (const rpcAclActionData& item : data.actions) {
        const rpcAclAction& act = item.action;
        const unsigned code = static_cast<unsigned>(act.action);
        if (code > kLastAction) return Base::fail(20, __LINE__);
        const char* name = code == BRIDGE_ACL_ACTION_REDIRECT ? P::kRedirect
                           : code == BRIDGE_ACL_ACTION_MIRROR ? P::kMirror
                                                              : nullptr;
        if (code == BRIDGE_ACL_ACTION_LOG && wanted(P::kLogging)) addNumber(entry, P::kLogging, 1, a);
        if (name == nullptr || !wanted(name)) continue;
        std::string interface;
        hxResult_t res = hxBll::interfaces::interface_idToString(act.intfId, interface);
        if (res.code != 0) return res;
        addText(entry, name, interface, a);
    }
    for (const rpcAclConditionData& item : data.conditions)
        if (P::renderCondition(item.condition, wanted, entry, a) != 0) return Base::fail(20, __LINE__);
    return Base::result();
}

// ---- POST ------------------------------------------------------------------------------------

// One entry's members in the leaf order: the key, the accept flag, the actions, the conditions.
template <class P>
hxResult_t aclRuleEntryOf<P>::parseEntry(rapidjson::Value& object, hxResult_t& res, st_BllData& data) {
    res.code = 21;
    if (!object.IsObject()) return res;
    res.code = 0;
    aclRuleReader in{object, res};
    int answer = P::readList(in, data.name);
    if (answer == 1) return res;
    if (answer == 0) data.mask |= aclRuleData::kListBit;
    long number = 0;
    answer = in.bounded(P::kRuleKey, std::numeric_limits<uint32_t>::max(), number);
    if (answer == 1) return res;
    if (answer == 0) {
        data.mask |= aclRuleData::kRuleBit;
        data.number = static_cast<unsigned>(number);
    }
    long accept = 0;
    answer = in.number(P::kAction, accept);
    if (answer == 1) return res;
    if (answer == 0) data.accept = accept == 1;
    // Redirection and mirroring name an interface; its conversion's result is the parse's.
    const struct {
        const char* name;
        rpcAclActionCode code;
    } actions[] = {{P::kRedirect, BRIDGE_ACL_ACTION_REDIRECT}, {P::kMirror, BRIDGE_ACL_ACTION_MIRROR}};
    for (const auto& action : actions) {
        std::string interface;
        answer = in.text(action.name, interface);
        if (answer == 1) return res;
        if (answer == 2) continue;
        aclRuleItem item;
        item.action = true;
        item.act.action.action = action.code;
        hxResult_t converted = hxBll::interfaces::interface_stringToId(interface, item.act.action.intfId);
        res = converted;
        if (res.code != 0) return res;
        data.items.push_back(item);
    }
    P::readConditions(in, data.items);
    return res;
}

template <class P>
hxResult_t aclRuleEntryOf<P>::parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& multiple) {
    entries.clear();
    multiple = false;
    if (!body.IsObject()) return Base::fail(21, __LINE__);
    auto list = body.FindMember(kEntryName);
    if (list != body.MemberEnd() && !list->value.IsArray()) return Base::fail(21, __LINE__, kEntryName);
    multiple = list != body.MemberEnd();
    auto read = [&](rapidjson::Value& object) {
        st_BllData data;
        hxResult_t res = Base::result();
        parseEntry(object, res, data);
        if (res.code == 0) entries.push_back(data);
        return res;
    };
    if (!multiple) return read(body);
    for (auto& object : list->value.GetArray()) {
        hxResult_t res = read(object);
        if (res.code != 0) return res;
    }
    return Base::result();
}

// Every entry is read and checked before the bridge is asked anything.
template <class P>
hxResult_t aclRuleEntryOf<P>::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0 || !given) return res;
    std::vector<st_BllData> entries;
    bool multiple = false;
    res = parseJson(entries, body, multiple);
    if (res.code != 0) return res;
    hxNode::Key key;
    if (!p[1].empty()) {
        const hxNode::PartKind kinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
        if (!hxNode::splitCompositeKey(p[1], kinds, 2, key)) return Base::fail(17, __LINE__);
    }
    if (!multiple) {
        // The URL names the rule's list (and, for MAC rules, a rule number too).
        if (!key.has(0) || (P::kRuleInUrl && !key.has(1))) return Base::fail(14, __LINE__);
        st_BllData& entry = entries[0];
        if ((entry.mask & aclRuleData::kListBit) != 0 && entry.name != key.part(0))
            return Base::fail(Base::kKeyMismatchCode, __LINE__, P::kListKey);
        entry.name = key.part(0);
        entry.number = key.has(1) ? key.numberOf(1) : 0;
    } else {
        for (const st_BllData& entry : entries) {
            if ((entry.mask & aclRuleData::kListBit) == 0) return Base::fail(163, __LINE__, P::kListKey);
            if ((entry.mask & aclRuleData::kRuleBit) == 0) return Base::fail(163, __LINE__, P::kRuleKey);
            // Under a list's URL every entry belongs to that list.
            if (key.has(0) && entry.name != key.part(0)) return Base::fail(Base::kKeyMismatchCode, __LINE__, P::kListKey);
        }
    }
    res = _createNew(entries);
    if (res.code != 0) return res;
    return _setValues(entries);
}

template <class P>
void aclRuleEntryOf<P>::removeIncomplete(const std::vector<st_BllData>& entries, size_t from, size_t to,
                                         hxResult_t& res) {
    for (size_t i = from; i < to; ++i) {
        hxNode::Key key;
        key.set(0, entries[i].name);
        key.set(1, std::to_string(entries[i].number), entries[i].number);
        if (_delete(key).code == 0) continue;
        res.info += res.info.empty() ? "incomplete rule not removed" : " (incomplete rule not removed)";
        hxSyslog(LOG_ERR, "%s: rule %u of ACL '%s' left incomplete\n", sHxModuleName, entries[i].number,
                 hxNode::printable(entries[i].name).c_str());
    }
}

// Each entry's rule, numbered by the bridge; a refusal removes the rules created before it.
template <class P>
hxResult_t aclRuleEntryOf<P>::_createNew(std::vector<st_BllData>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        st_BllData& entry = entries[i];
        hxResult_t res = hxRpcCallWithText(
            step("Create rule"), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) { return rpc_acl_create_rule_1(const_cast<char*>(entry.name.c_str()), entry.accept, 0, 0, c); },
            [](const rpcResultAclNumber* reply) { return static_cast<int>(reply->result); },
            [](const rpcResultAclNumber* reply) { return hxBll::acl::errorCodeToString(reply->result); }, 186,
            [&](const rpcResultAclNumber* reply) { entry.number = reply->number; });
        if (res.code != 0) {
            removeIncomplete(entries, 0, i, res);
            return res;
        }
    }
    return Base::result();
}

// Each entry's actions and conditions in the body's order, sent to the rule the bridge
// numbered. A failure removes that entry's rule and those of the entries after it.
template <class P>
hxResult_t aclRuleEntryOf<P>::_setValues(std::vector<st_BllData>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const st_BllData& entry = entries[i];
        for (const st_Rule& item : entry.items) {
            hxResult_t res = Base::result();
            if (item.action) {
                res = set_action(entry.name, entry.number, item);
            } else {
                if constexpr (P::kReplacesCondition) {
                    unsigned sequence = 0;
                    bool found = false;
                    res = _getConditionSeqNo(entry.name, entry.number, item.condition.condition.fieldCode, sequence,
                                             found);
                    if (res.code == 0 && found) res = del_condition(entry.name, entry.number, sequence);
                }
                if (res.code == 0) res = set_condition(entry.name, entry.number, item);
            }
            if (res.code != 0) {
                removeIncomplete(entries, i, entries.size(), res);
                return res;
            }
        }
    }
    return Base::result();
}

template <class P>
hxResult_t aclRuleEntryOf<P>::set_condition(const std::string& name, unsigned rule, const st_Rule& item) {
    return hxRpcCallWithText(
        step("Add condition"), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_add_condition_1(const_cast<char*>(name.c_str()), rule, item.condition, c); },
        hxReplyIsStatus, kAclReason, 181, hxNoCopy);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::set_action(const std::string& name, unsigned rule, const st_Rule& item) {
    return hxRpcCallWithText(
        step("Add action"), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_add_action_1(const_cast<char*>(name.c_str()), rule, item.act, c); },
        hxReplyIsStatus, kAclReason, 181, hxNoCopy);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::del_condition(const std::string& name, unsigned rule, unsigned sequence) {
    return hxRpcCallWithText(
        step("Delete condition"), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_del_condition_1(const_cast<char*>(name.c_str()), rule, sequence, c); },
        hxReplyIsStatus, kAclReason, 187, hxNoCopy);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::_getConditionSeqNo(const std::string& name, unsigned rule, rpcAclFieldCode field,
                                                 unsigned& sequence, bool& found) {
    found = false;
    return hxRpcCallWithText(
        step("Get rule"), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_get_rule_1(const_cast<char*>(name.c_str()), rule, c); },
        [](const rpcResultAclRule* reply) { return static_cast<int>(reply->result); },
        [](const rpcResultAclRule* reply) { return hxBll::acl::errorCodeToString(reply->result); }, 181,
        [&](const rpcResultAclRule* reply) {
            const auto& conditions = reply->rule.conditions;
            for (u_int i = 0; i < conditions.conditions_len && !found; ++i) {
                if (conditions.conditions_val[i].condition.fieldCode != field) continue;
                found = true;
                sequence = conditions.conditions_val[i].seqNumber;
            }
        });
}

// ---- DELETE ----------------------------------------------------------------------------------

template <class P>
hxResult_t aclRuleEntryOf<P>::http_DELETE(uriParameters p, request_rec* r) {
    if (p[1].empty()) return Base::fail(kMissingKeyCode, __LINE__, P::kListKey);
    return Base::http_DELETE(p, r);
}

template <class P>
hxResult_t aclRuleEntryOf<P>::_delete(const hxNode::Key& key) {
    const std::string& name = key.part(0);
    const unsigned rule = key.numberOf(1);
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_delete_rule_by_id_1(const_cast<char*>(name.c_str()), rule, c); },
        hxReplyIsStatus, kAclReason, 187, hxNoCopy);
}

template class aclRuleEntryOf<aclIpRules>;
template class aclRuleEntryOf<aclMacRules>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
