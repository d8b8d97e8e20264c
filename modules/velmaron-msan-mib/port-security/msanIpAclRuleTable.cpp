// The IP and MAC ACL rule tables of VELMARON-MSAN-MIB: one entry class, two parameter sets.
#include "msanIpAclRuleTable.h"

#include <cstdint>
#include <limits>

#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

namespace {

using aclRule::kAnyUnsigned;

const auto kAclReason = [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); };

void addText(rapidjson::Value& out, const char* name, const std::string& text, hxNode::Allocator& a) {
    out.AddMember(rapidjson::StringRef(name), hxNode::jsonText(text, a), a);
}
void addNumber(rapidjson::Value& out, const char* name, int64_t value, hxNode::Allocator& a) {
    out.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), a);
}

aclRule::Item conditionItem(unsigned field) {
    aclRule::Item item;
    item.condition.condition.fieldCode = static_cast<rpcAclFieldCode>(field);
    return item;
}

aclRule::Item actionItem(unsigned code) {
    aclRule::Item item;
    item.action = true;
    item.act.action.action = static_cast<rpcAclActionCode>(code);
    return item;
}

// A VLAN assignment (action 7 or 8): its VLAN ID and PCP. With `merge`, a member the body
// leaves out is the stored action's (0 without one); else the item records which were given.
int readAssign(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned code, bool merge) {
    long vlan = 0, pcp = 0;
    const int v = in.bounded(pair.first, kAnyUnsigned, vlan, pair.firstLabel);
    if (v == 1) return 1;
    const int p = in.bounded(pair.second, 255, pcp, pair.secondLabel);
    if (p == 1) return 1;
    if (v == 2 && p == 2) return 0;
    aclRule::Item item = actionItem(code);
    item.given = (v == 0 ? 1u : 0u) | (p == 0 ? 2u : 0u);
    const rpcAclActionData* stored = merge ? data.storedAction(code) : nullptr;
    rpcAclAction& act = item.act.action;
    act.vlanId = v == 0 ? static_cast<unsigned>(vlan) : stored != nullptr ? stored->action.vlanId : 0;
    act.priority = p == 0 ? static_cast<unsigned char>(pcp) : stored != nullptr ? stored->action.priority : 0;
    data.items.push_back(item);
    return 0;
}

// A VLAN range (condition 35 or 36): with `merge` a bound the body leaves out is the stored
// one's (0 without one), else a bound alone is 189 naming the group.
int readRange(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field, bool merge,
              const char* group) {
    long first = 0, last = 0;
    const int f = in.bounded(pair.first, kAnyUnsigned, first, pair.firstLabel);
    if (f == 1) return 1;
    const int l = in.bounded(pair.second, kAnyUnsigned, last, pair.secondLabel);
    if (l == 1) return 1;
    if (f == 2 && l == 2) return 0;
    if (!merge && (f == 2 || l == 2)) return in.fail(189, group);
    aclRule::Item item = conditionItem(field);
    const rpcAclConditionData* stored = merge ? data.storedCondition(field) : nullptr;
    rpcAclVidRange& range = item.condition.condition.rpcAclCondition_u.vidRange;
    range.first = f == 0 ? static_cast<unsigned>(first) : stored != nullptr ? stored->condition.rpcAclCondition_u.vidRange.first : 0;
    range.last = l == 0 ? static_cast<unsigned>(last) : stored != nullptr ? stored->condition.rpcAclCondition_u.vidRange.last : 0;
    data.items.push_back(item);
    return 0;
}

// A MAC address and mask (condition 1 or 2): each six two-digit hexadecimal bytes, else 21
// with the member's label; a member left out is the stored condition's (0 without one).
int readMac(aclRule::Reader& in, aclRule::Data& data, const msanAclPair& pair, unsigned field) {
    aclRule::Item item = conditionItem(field);
    rpcAclMac& mac = item.condition.condition.rpcAclCondition_u.mac;
    const rpcAclConditionData* stored = data.storedCondition(field);
    if (stored != nullptr) mac = stored->condition.rpcAclCondition_u.mac;
    int given[2] = {2, 2};
    const char* names[2] = {pair.first, pair.second};
    const char* labels[2] = {pair.firstLabel, pair.secondLabel};
    unsigned char* bytes[2] = {mac.mac, mac.mask};
    for (int i = 0; i < 2; ++i) {
        std::string text;
        given[i] = in.text(names[i], text, labels[i]);
        if (given[i] == 1) return 1;
        if (given[i] == 0 && (!aclRule::macLiteral(text) || yang::mac_stringToArray(text, bytes[i]) != 0))
            return in.fail(21, labels[i]);
    }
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
    if (a == 0 && yang::ipv6_stringToArray16(text, v6.address) != 0) return in.fail(21, pair.firstLabel);
    long length = 0;
    const int m = in.number(pair.second, length, pair.secondLabel);
    if (m == 1) return 1;
    if (m == 0) {
        unsigned char mask[16] = {};
        if (length < 0 || length > 128 || yang::ipv6OffsetToMask(static_cast<unsigned>(length), mask) != 1)
            return in.fail(21, pair.secondLabel);
        std::copy(mask, mask + 16, v6.mask);
    }
    if (a == 2 && m == 2) return 0;
    data.items.push_back(item);
    return 0;
}

int readValue(aclRule::Reader& in, aclRule::Data& data, const char* name, unsigned field) {
    long value = 0;
    const int answer = in.bounded(name, kAnyUnsigned, value);
    if (answer == 1) return 1;
    if (answer == 0) {
        aclRule::Item item = conditionItem(field);
        item.condition.condition.rpcAclCondition_u.value = static_cast<unsigned>(value);
        data.items.push_back(item);
    }
    return 0;
}

std::string ipv6Text(const unsigned char* address) {
    std::string text;
    yang::ipv6_array16ToString(address, text);
    return text;
}

}  // namespace

// ---- the two parameter sets ----------------------------------------------------------------

rpcResultAclInfoList* msanIpAclRules::readLists(CLIENT* c) { return rpc_acl_get_acl_all_1(c); }

bool msanIpAclRules::walks(rpcAclType type) {
    return type == BRIDGE_ACL_TYPE_IP_1_99 || type == BRIDGE_ACL_TYPE_IP_100_199 || type == BRIDGE_ACL_TYPE_IP_200_299;
}

bool msanIpAclRules::renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
    const int64_t number = aclRule::listNumber(name);
    if (number > std::numeric_limits<int32_t>::max()) return false;
    addNumber(out, kListKey, number, a);
    return true;
}

int msanIpAclRules::readList(aclRule::Reader& in, std::string& name) {
    long number = 0;
    const int answer = in.number(kListKey, number);
    if (answer == 0) name = std::to_string(number);
    return answer;
}

rpcResultAclInfoList* msanMacAclRules::readLists(CLIENT* c) { return rpc_acl_get_acl_by_type_1(BRIDGE_ACL_TYPE_MAC, c); }

// The reply of MAC ACLs is taken as it comes.
bool msanMacAclRules::walks(rpcAclType) { return true; }

bool msanMacAclRules::renderList(const std::string& name, rapidjson::Value& out, hxNode::Allocator& a) {
    addText(out, kListKey, name, a);
    return true;
}

int msanMacAclRules::readList(aclRule::Reader& in, std::string& name) { return in.text(kListKey, name); }

// ---- the tables ------------------------------------------------------------------------------

hxResult_t msanIpAclRuleTable::msanIpAclRuleTable_(uriParameters p, request_rec* r) {
    return msanIpAclRuleEntry::listLevel(p, r);
}

hxResult_t msanMacAclRuleTable::msanMacAclRuleTable_(uriParameters p, request_rec* r) {
    return msanMacAclRuleEntry::listLevel(p, r);
}

// ---- reading -------------------------------------------------------------------------------

template <class P>
const std::vector<hxNode::KeyPart<aclRule::Data>>& msanAclRuleEntryOf<P>::keyParts() {
    static const std::vector<hxNode::KeyPart<aclRule::Data>> parts = {
        hxNode::namePart(P::kListKey, &aclRule::Data::name, 163),
        hxNode::numberPart(P::kRuleKey, &aclRule::Data::number, 163),
    };
    return parts;
}

template <class P>
CLIENT* msanAclRuleEntryOf<P>::rpcVxbridgeRoutine() {
    static yrpc::Handle handle(BRIDGE_PROG);
    return handle.get();
}

template <class P>
hxNode::RemoveAndAdd& msanAclRuleEntryOf<P>::replacement() {
    static hxNode::RemoveAndAdd r;
    return r;
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::_getData(const hxNode::Key& key, st_BllData& data) {
    return Lookups::getRule(key.part(0), key.numberOf(1), data);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::_getNextOuter(const hxNode::Key& previous, hxNode::Key& next) {
    return Lookups::nextList(previous, next);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::_getNextInner(const hxNode::Key& previous, hxNode::Key& next) {
    return Lookups::nextRule(previous, next);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                             rapidjson::Value& entry) {
    auto wanted = [&](const char* name) { return all || leaf == name; };
    auto number = [&](const char* name, int64_t value) {
        if (wanted(name)) addNumber(entry, name, value, a);
    };
    auto pair = [&](const msanAclPair& names, int64_t first, int64_t second) {
        number(names.first, first);
        number(names.second, second);
    };
    if (wanted(P::kListKey) && !P::renderList(data.name, entry, a)) return Base::fail(20, __LINE__, P::kListKey);
    number(P::kRuleKey, data.number);
    for (const rpcAclActionData& item : data.actions) {
        const rpcAclAction& act = item.action;
        const unsigned code = static_cast<unsigned>(act.action);
        if (code > aclRule::kLastAction) return Base::fail(20, __LINE__);
        if (code == BRIDGE_ACL_ACTION_REMOVE_SVLAN) {
            number(P::kRemoveSVlan, 1);
        } else if (code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN || code == BRIDGE_ACL_ACTION_ASSIGN_CVLAN) {
            const msanAclPair& names = code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN ? P::kAssignS : P::kAssignC;
            number(names.first, act.vlanId);
            if (!(P::kHidesPcp255 && act.priority == 255)) number(names.second, act.priority);
        }
    }
    for (const rpcAclConditionData& item : data.conditions) {
        const auto& v = item.condition.rpcAclCondition_u;
        const unsigned field = static_cast<unsigned>(item.condition.fieldCode);
        if (field > aclRule::kLastField) return Base::fail(20, __LINE__);
        switch (field) {
        case BRIDGE_ACL_FIELD_SVLAN_ID:
            number(P::kSVlan, v.value);
            break;
        case BRIDGE_ACL_FIELD_CVLAN_ID:
            number(P::kCVlan, v.value);
            break;
        case BRIDGE_ACL_FIELD_SVLAN_RANGE:
            pair(P::kSRange, v.vidRange.first, v.vidRange.last);
            break;
        case BRIDGE_ACL_FIELD_CVLAN_RANGE:
            pair(P::kCRange, v.vidRange.first, v.vidRange.last);
            break;
        default:
            // Codes without a leaf (the ACL module's port comparisons among them) are passed over.
            if constexpr (P::kIpLeaves) {
                auto text = [&](const char* name, const std::string& value) {
                    if (wanted(name)) addText(entry, name, value, a);
                };
                if (field == BRIDGE_ACL_FIELD_SRC_MAC || field == BRIDGE_ACL_FIELD_DST_MAC) {
                    const bool src = field == BRIDGE_ACL_FIELD_SRC_MAC;
                    text(src ? "msanIpAclRuleSrcMacAddr" : "msanIpAclRuleDestMacAddr", aclRule::macText(v.mac.mac));
                    text(src ? "msanIpAclRuleSrcMacMask" : "msanIpAclRuleDestMacMask", aclRule::macText(v.mac.mask));
                } else if (field == BRIDGE_ACL_FIELD_SRC_IPV6 || field == BRIDGE_ACL_FIELD_DST_IPV6) {
                    const bool src = field == BRIDGE_ACL_FIELD_SRC_IPV6;
                    text(src ? "msanIpAclRuleSrcIpv6Address" : "msanIpAclRuleDestIpv6Address", ipv6Text(v.ipv6.address));
                    number(src ? "msanIpAclRuleSrcIpv6AddressMaskLen" : "msanIpAclRuleDestIpv6AddressMaskLen",
                           yang::ipv6MaskToOffset(v.ipv6.mask));
                } else if (field == BRIDGE_ACL_FIELD_SVLAN_PRIORITY) {
                    number("msanIpAclRuleCos", v.value);
                } else if (field == BRIDGE_ACL_FIELD_CVLAN_PRIORITY) {
                    number("msanIpAclRuleCos2", v.value);
                }
            }
        }
    }
    return Base::result();
}

// ---- PATCH -----------------------------------------------------------------------------------

// One entry's changes, in the order the rule's leaves are applied.
template <class P>
int msanAclRuleEntryOf<P>::readEntry(aclRule::Reader& in, st_BllData& data) {
    const bool merge = P::kMergesWhenRead;
    long remove = 0;
    auto readRemoval = [&]() {
        const int answer = in.number(P::kRemoveSVlan, remove);
        if (answer != 0) return answer;
        aclRule::Item item = actionItem(BRIDGE_ACL_ACTION_REMOVE_SVLAN);
        item.act.action.vlanId = 1;
        if (remove == 1) {
            data.items.push_back(item);
        } else if constexpr (!P::kMergesWhenRead) {
            // The MAC table: 2 removes the stored action, anything else is no value.
            if (remove != 2) return in.fail(192, P::kRemoveSVlan);
            item.remove = true;
            data.items.push_back(item);
        }
        return 0;
    };
    if constexpr (P::kIpLeaves) {
        if (readRemoval() == 1) return 1;
        if (readAssign(in, data, P::kAssignS, BRIDGE_ACL_ACTION_ASSIGN_SVLAN, merge) != 0) return 1;
    } else {
        if (readAssign(in, data, P::kAssignS, BRIDGE_ACL_ACTION_ASSIGN_SVLAN, merge) != 0) return 1;
        if (readRemoval() == 1) return 1;
    }
    if (readAssign(in, data, P::kAssignC, BRIDGE_ACL_ACTION_ASSIGN_CVLAN, merge) != 0) return 1;
    if constexpr (P::kIpLeaves) {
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
                     {"msanIpAclRuleDestIpv6Address", "Destination IPv6 Address",
                      "msanIpAclRuleDestIpv6AddressMaskLen", "Destination IPv6 Address Mask"},
                     BRIDGE_ACL_FIELD_DST_IPV6) != 0)
            return 1;
        if (readValue(in, data, P::kSVlan, BRIDGE_ACL_FIELD_SVLAN_ID) != 0) return 1;
        if (readValue(in, data, "msanIpAclRuleCos", BRIDGE_ACL_FIELD_SVLAN_PRIORITY) != 0) return 1;
        if (readValue(in, data, P::kCVlan, BRIDGE_ACL_FIELD_CVLAN_ID) != 0) return 1;
        if (readValue(in, data, "msanIpAclRuleCos2", BRIDGE_ACL_FIELD_CVLAN_PRIORITY) != 0) return 1;
    } else {
        if (readValue(in, data, P::kSVlan, BRIDGE_ACL_FIELD_SVLAN_ID) != 0) return 1;
        if (readValue(in, data, P::kCVlan, BRIDGE_ACL_FIELD_CVLAN_ID) != 0) return 1;
    }
    if (readRange(in, data, P::kSRange, BRIDGE_ACL_FIELD_SVLAN_RANGE, merge, "S VLAN Range (Start, End)") != 0)
        return 1;
    return readRange(in, data, P::kCRange, BRIDGE_ACL_FIELD_CVLAN_RANGE, merge, "C VLAN Range (Start, End)");
}

// The body as one object under the URL's whole key, or as the entries under the entry name,
// each naming its rule (an ACL the URL names as well must be the URL's). The rule of each
// entry is read before its members: a half-given pair of the IP table takes the stored values.
template <class P>
hxResult_t msanAclRuleEntryOf<P>::parseJson(std::vector<st_BllData>& entries, rapidjson::Value& body, bool& isArray,
                                            const hxNode::Key& urlKey, const st_BllData& urlRule) {
    entries.clear();
    isArray = false;
    if (!body.IsObject()) return Base::fail(21, __LINE__);
    auto list = body.FindMember(kEntryName);
    if (list != body.MemberEnd() && !list->value.IsArray()) return Base::fail(21, __LINE__);
    isArray = list != body.MemberEnd();
    const bool wholeKey = urlKey.has(0) && urlKey.has(1);
    if (!isArray && !wholeKey) return Base::fail(14, __LINE__);

    auto read = [&](rapidjson::Value& object) {
        if (!object.IsObject()) return Base::fail(21, __LINE__);
        st_BllData data;
        hxResult_t res = Base::result();
        aclRule::Reader in{object, res};
        long number = 0;
        const int l = P::readList(in, data.name);
        if (l == 1) return res;
        const int n = in.bounded(P::kRuleKey, kAnyUnsigned, number);
        if (n == 1) return res;
        if (isArray && l == 2) return Base::fail(163, __LINE__, P::kListKey);
        if (isArray && n == 2) return Base::fail(163, __LINE__, P::kRuleKey);
        // A key member that differs from the URL's names another rule than the URL's.
        if (l == 0 && urlKey.has(0) && data.name != urlKey.part(0)) return Base::fail(43, __LINE__, P::kListKey);
        if (n == 0 && urlKey.has(1) && static_cast<unsigned>(number) != urlKey.numberOf(1))
            return Base::fail(43, __LINE__, P::kRuleKey);
        if (!isArray) {
            data.name = urlKey.part(0);
            data.number = urlKey.numberOf(1);
        } else {
            data.number = static_cast<unsigned>(number);
        }
        if (isArray || P::kMergesWhenRead) {
            res = Lookups::getRule(data.name, data.number, data);
            if (res.code != 0) return res;
        } else {
            data.conditions = urlRule.conditions;
            data.actions = urlRule.actions;
        }
        res = Base::result();
        if (readEntry(in, data) != 0) return res;
        entries.push_back(data);
        return Base::result();
    };
    if (!isArray) return read(body);
    for (auto& object : list->value.GetArray()) {
        hxResult_t res = read(object);
        if (res.code != 0) return res;
    }
    return Base::result();
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    auto held = replacement().serialise();
    hxNode::Key key;
    if (!p[1].empty()) {
        const hxNode::PartKind kinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
        if (!hxNode::splitCompositeKey(p[1], kinds, 2, key)) return Base::fail(17, __LINE__);
    }
    // Under a whole key the rule must be there before the body counts.
    st_BllData urlRule;
    if (key.has(0) && key.has(1)) {
        hxResult_t res = Lookups::getRule(key.part(0), key.numberOf(1), urlRule);
        if (res.code != 0) return res;
    }
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0 || !given) return res;
    std::vector<st_BllData> entries;
    bool isArray = false;
    res = parseJson(entries, body, isArray, key, urlRule);
    if (res.code != 0) return res;
    return _setValues(entries);
}

// Entry after entry, each change in its order; the first failure ends the request and what was
// applied before stays.
template <class P>
hxResult_t msanAclRuleEntryOf<P>::_setValues(std::vector<st_BllData>& entries) {
    for (const st_BllData& entry : entries) {
        for (const st_Rule& item : entry.items) {
            hxResult_t res = applyItem(entry, item);
            if (res.code != 0) return res;
        }
    }
    return Base::result();
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::applyItem(const st_BllData& entry, const st_Rule& item) {
    if (item.action) {
        if (item.remove) return del_action(entry.name, entry.number);
        rpcAclActionData act = item.act;
        const unsigned code = static_cast<unsigned>(act.action.action);
        const bool assign = code == BRIDGE_ACL_ACTION_ASSIGN_SVLAN || code == BRIDGE_ACL_ACTION_ASSIGN_CVLAN;
        if (assign && !P::kMergesWhenRead && item.given != 3) {
            // A half-given assignment takes the other value from the stored action, as it is now.
            st_BllData stored;
            hxResult_t res = Lookups::getRule(entry.name, entry.number, stored);
            if (res.code != 0) return res;
            const rpcAclActionData* held = stored.storedAction(code);
            if ((item.given & 1) == 0) act.action.vlanId = held != nullptr ? held->action.vlanId : 0;
            if ((item.given & 2) == 0) act.action.priority = held != nullptr ? held->action.priority : 0;
        }
        return set_action(entry.name, entry.number, act);
    }
    if constexpr (P::kReplacesCondition) {
        rpcAclConditionData stored{};
        bool found = false;
        hxResult_t res = _getConditionSeqNo(entry.name, entry.number, item.condition.condition.fieldCode, stored, found);
        if (res.code != 0) return res;
        if (found) {
            // The stored condition goes, the new one comes; a refused one puts the stored one back.
            rpcAclConditionData previous = stored;
            previous.seqNumber = 0;
            return replacement().run([&] { return del_condition(entry.name, entry.number, stored.seqNumber); },
                                     [&] { return set_condition(entry.name, entry.number, item.condition); },
                                     [&] { return set_condition(entry.name, entry.number, previous); });
        }
    }
    return set_condition(entry.name, entry.number, item.condition);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::set_condition(const std::string& name, unsigned rule,
                                                const rpcAclConditionData& condition) {
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_add_condition_1(const_cast<char*>(name.c_str()), rule, condition, c); },
        hxReplyIsStatus, kAclReason, 181, hxNoCopy);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::set_action(const std::string& name, unsigned rule, const rpcAclActionData& action) {
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_add_action_1(const_cast<char*>(name.c_str()), rule, action, c); },
        hxReplyIsStatus, kAclReason, 181, hxNoCopy);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::del_condition(const std::string& name, unsigned rule, unsigned sequence) {
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_del_condition_1(const_cast<char*>(name.c_str()), rule, sequence, c); },
        hxReplyIsStatus, kAclReason, 187, hxNoCopy);
}

// The rule's S VLAN removal action goes by its sequence number; a rule without one is 188.
template <class P>
hxResult_t msanAclRuleEntryOf<P>::del_action(const std::string& name, unsigned rule) {
    st_BllData stored;
    hxResult_t res = Lookups::getRule(name, rule, stored);
    if (res.code != 0) return res;
    const rpcAclActionData* held = stored.storedAction(BRIDGE_ACL_ACTION_REMOVE_SVLAN);
    if (held == nullptr || held->seqNumber == 0) return Base::fail(188, __LINE__, P::kRemoveSVlan);
    const unsigned sequence = held->seqNumber;
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_del_action_1(const_cast<char*>(name.c_str()), rule, sequence, c); },
        hxReplyIsStatus, kAclReason, 181, hxNoCopy);
}

template <class P>
hxResult_t msanAclRuleEntryOf<P>::_getConditionSeqNo(const std::string& name, unsigned rule, rpcAclFieldCode field,
                                                     rpcAclConditionData& stored, bool& found) {
    found = false;
    return hxRpcCallWithText(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_get_rule_1(const_cast<char*>(name.c_str()), rule, c); },
        [](const rpcResultAclRule* reply) { return static_cast<int>(reply->result); },
        [](const rpcResultAclRule* reply) { return hxBll::acl::errorCodeToString(reply->result); }, 181,
        [&](const rpcResultAclRule* reply) {
            const auto& conditions = reply->rule.conditions;
            for (u_int i = 0; i < conditions.conditions_len && !found; ++i) {
                if (conditions.conditions_val[i].condition.fieldCode != field) continue;
                found = true;
                stored = conditions.conditions_val[i];
            }
        });
}

template class msanAclRuleEntryOf<msanIpAclRules>;
template class msanAclRuleEntryOf<msanMacAclRules>;

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
