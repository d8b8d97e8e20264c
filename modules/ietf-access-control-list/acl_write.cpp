// ietf-access-control-list: the ACL list, write side. A POST creates a whole ACL by REST name,
// then one rule per ACE with its conditions; the body is checked whole before the first call.
// DELETE removes an ACL by its REST name.
#include <cstdint>
#include <cstring>

#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"
#include "hxYang.h"
#include "ietf_access_control_list.h"

namespace ietf_access_control_list {

using Acl = acls::acl;
using rapidjson::Value;

namespace {

// Upper bounds of numeric leaves. The lower bounds are chosen where each leaf is read: 1 for
// VLANs, priorities and ports.
constexpr unsigned kMaxPort = 65535, kMaxVlan = 4095, kMaxPcp = 7, kMaxEthertype = 65535, kMaxProtocol = 255;

// Each YANG type identity with the family flags it stands for. parseJson matches the text exactly,
// and the flags decide which match groups an ACE must and may carry.
const struct {
    const char* text;
    int flags;
} kTypes[] = {
    {"eth-acl-type", Acl::kTypeEth},
    {"ipv4-acl-type", Acl::kTypeIpv4},
    {"ipv6-acl-type", Acl::kTypeIpv6},
    {"mixed-eth-ipv4-acl-type", Acl::kTypeEth | Acl::kTypeIpv4},
    {"mixed-eth-ipv6-acl-type", Acl::kTypeEth | Acl::kTypeIpv6},
    {"mixed-eth-ipv4-ipv6-acl-type", Acl::kTypeEth | Acl::kTypeIpv4 | Acl::kTypeIpv6},
};

// The operator texts of a port comparison; a text not in this table is 198.
const struct {
    const char* text;
    rpcVxbridgeCmp cmp;
} kOperators[] = {{"eq", BRIDGE_CMP_EQ}, {"lte", BRIDGE_CMP_LTE}, {"gte", BRIDGE_CMP_GTE}, {"neq", BRIDGE_CMP_NEQ}};

// A result of this module with a code and a detail text.
hxResult_t failure(int code, const std::string& detail) { return hxResult(Acl::sHxModuleName, code, detail); }

// A member that must be an object when present: 1 (21, named by its display name) when it is
// another type, 2 when absent, 0 when it is an object.
int groupOf(Value& parent, const char* member, const std::string& display, Value*& group, hxResult_t& res) {
    // group is set only when 0 is returned. It points into parent and stays valid while parent
    // keeps that member.
    auto it = parent.FindMember(member);
    if (it == parent.MemberEnd()) return 2;
    if (!it->value.IsObject()) {
        res = failure(21, display);
        return 1;
    }
    group = &it->value;
    return 0;
}

// Conditions are kept in the order they are added, and _setValues sends them in that order.
void addCondition(Acl::st_RpcRule& rule, const rpcAclCondition& condition) {
    Acl::st_RpcRuleSet set;
    set.condition.condition = condition;
    rule.conditions.push_back(set);
}

// Zero-initialised, so the union bytes a field does not use are zero when sent.
rpcAclCondition conditionOf(rpcAclFieldCode code) {
    rpcAclCondition c{};
    c.fieldCode = code;
    return c;
}

// A number leaf read as a 64-bit integer (24 for another type) that must lie in [low, high]:
// outside it, 199 with the leaf's name. 1 on failure, 2 absent, 0 read.
int rangedNumber(Value& object, const char* member, const char* display, long low, long high, long& out,
                 hxResult_t& res) {
    // checkRead_Number answers 0 for read, 1 for failure and 2 for absent; an absent leaf passes
    // through untouched.
    int answer = hxJson::checkRead_Number(member, object, out, res, display);
    if (answer != 0) return answer;
    if (out < low || out > high) {
        // The detail is the JSON member name, not the display name.
        res = failure(199, member);
        return 1;
    }
    return 0;
}

// A value that travels as 32 unsigned bits, whole: beyond them (or negative) is 32.
int unsignedNumber(Value& object, const char* member, const char* display, unsigned& out, hxResult_t& res) {
    long value = 0;
    int answer = hxJson::checkRead_Number(member, object, value, res, display);
    // When the read as long fails with 32, the number is read again as unsigned and that answer
    // stands.
    if (answer == 1 && res.code == 32) {
        res.code = 0;
        return hxJson::checkRead_Number(member, object, out, res, display);
    }
    if (answer != 0) return answer;
    // A negative number is 32; no detail is set here.
    if (value < 0) {
        res.code = 32;
        return 1;
    }
    out = static_cast<unsigned>(value);
    return 0;
}

// A MAC address and its mask: both or neither (189), each a MAC text (21).
int macPair(Value& eth, const char* address, const char* addressDisplay, const char* mask, const char* maskDisplay,
            const char* missing, rpcAclFieldCode code, Acl::st_RpcRule& rule, hxResult_t& res) {
    std::string addressText, maskText;
    int a = hxJson::checkRead_String(address, eth, addressText, res, addressDisplay);
    if (a == 1) return 1;
    int m = hxJson::checkRead_String(mask, eth, maskText, res, maskDisplay);
    if (m == 1) return 1;
    // One present and the other absent is 189, naming the pair. Example: an address with no mask
    // gives 189 with "Destination MAC (Address, Mask)".
    if (a != m) {
        res = failure(189, missing);
        return 1;
    }
    // Both absent: nothing is added.
    if (a == 2) return 2;
    rpcAclCondition c = conditionOf(code);
    // Both texts are parsed straight into the condition, and the condition is added only when both
    // parse.
    if (yang::mac_stringToArray(addressText, c.rpcAclCondition_u.mac.mac) != 0) {
        res = failure(21, addressDisplay);
        return 1;
    }
    if (yang::mac_stringToArray(maskText, c.rpcAclCondition_u.mac.mask) != 0) {
        res = failure(21, maskDisplay);
        return 1;
    }
    addCondition(rule, c);
    return 0;
}

int ipv4Network(Value& ipv4, const char* member, const char* display, rpcAclFieldCode code, Acl::st_RpcRule& rule,
                hxResult_t& res) {
    std::string text;
    int answer = hxJson::checkRead_String(member, ipv4, text, res, display);
    if (answer != 0) return answer;
    unsigned long address = 0;
    unsigned prefix = 0;
    // The text gives the address and a prefix length. The prefix is then turned into the mask sent
    // with the address.
    if (yang::ipv4_stringToLongAndMask(text, address, prefix) != 0) {
        res = failure(21, display);
        return 1;
    }
    std::string maskText;
    unsigned mask = 0;
    yang::ipv4_longPrefixMaskToString(prefix, maskText, mask);
    rpcAclCondition c = conditionOf(code);
    // The address goes out as its low 32 bits.
    c.rpcAclCondition_u.ipv4.address = static_cast<uint32_t>(address);
    c.rpcAclCondition_u.ipv4.mask = mask;
    addCondition(rule, c);
    return 0;
}

int ipv6Network(Value& ipv6, const char* member, const char* display, rpcAclFieldCode code, Acl::st_RpcRule& rule,
                hxResult_t& res) {
    std::string text;
    int answer = hxJson::checkRead_String(member, ipv6, text, res, display);
    if (answer != 0) return answer;
    // A network names its prefix, as an IPv4 one does: none would be read as /0, every address.
    rpcAclCondition c = conditionOf(code);
    // The "/" test comes first, so a text without a prefix is 21 before it is parsed.
    if (text.find('/') == std::string::npos ||
        yang::ipv6_StringWithPrefixToArray8AndArray8Mask(text, c.rpcAclCondition_u.ipv6.address,
                                                         c.rpcAclCondition_u.ipv6.mask) != 0) {
        res = failure(21, display);
        return 1;
    }
    addCondition(rule, c);
    return 0;
}

// A port member of "tcp" or "udp" into its condition: a range or a comparison.
hxResult_t portCondition(Acl::st_RpcRule& rule, Value& group, const char* member, const char* display,
                         rpcAclFieldCode rangeCode, rpcAclFieldCode compareCode) {
    // An absent member means no condition and no failure.
    if (!group.HasMember(member)) return hxResult(Acl::sHxModuleName);
    Acl::st_RpcAclPort port;
    hxResult_t res = Acl::parseJson_port(port, member, display, group);
    if (res.code != 0) return res;
    // The parsed kind picks the field code and the union member. A comparison sends its operator
    // as the daemon's comparison value.
    rpcAclCondition c = conditionOf(port.kind == Acl::kPortRange ? rangeCode : compareCode);
    if (port.kind == Acl::kPortRange) c.rpcAclCondition_u.portRange = {port.lower, port.upper};
    else c.rpcAclCondition_u.portCompare = {static_cast<rpcVxbridgeCmp>(port.comparison), port.port};
    addCondition(rule, c);
    return res;
}

}  // namespace

// ---- POST ----------------------------------------------------------------------------------

hxResult_t Acl::http_POST_PATCH_single(bool, uriParameters p, bool hasBody, Value& body) {
    st_BllData data;
    _setDefault(data);
    // A POST without a body succeeds without creating anything.
    if (!hasBody) return result();
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    const std::string& key = p[1];
    // A URL key and a body name must agree (1206); an empty body name passes.
    if (!key.empty()) res = refuseOtherName(data.rest.name, key);
    if (res.code != 0) return res;
    // When a key is given it becomes the name, so a body without a name still creates the ACL of
    // the URL.
    if (!key.empty()) data.rest.name = key;
    // An ACL without a name could not be reached by any URL; a longer one would not be kept whole.
    if (data.rest.name.empty()) return fail(184, __LINE__);
    if (data.rest.name.size() > kMaxName) return fail(27, __LINE__, "ACL name");
    // restName is what acl_createNewAcl and _setValues send to the daemon.
    data.restName = data.rest.name;
    unsigned unused = 0;
    res = _createNew(data, unused);
    if (res.code != 0) return res;
    return _setValues(data);
}

hxResult_t Acl::parseJson(st_BllData& data, Value& body) {
    hxResult_t res = result();
    // The body must be an object, else 21.
    if (!body.IsObject()) return fail(21, __LINE__);
    std::string name;
    // name is optional here. An absent one leaves the name empty for http_POST_PATCH_single to
    // fill or refuse.
    if (hxJson::checkRead_String("name", body, name, res, "ACL name") == 1) return res;
    if (name.size() > kMaxName) return fail(27, __LINE__, "ACL name");
    data.rest.name = name;
    std::string type;
    // type is optional. When it is absent, typeFlags keeps what _setDefault gave it.
    int answer = hxJson::checkRead_String("type", body, type, res, "ACL type");
    if (answer == 1) return res;
    if (answer == 0) {
        // -1 marks no match, and an exact text from kTypes replaces it. Example: "eth-acl-type"
        // gives only the eth flag, while each mixed text gives more than one.
        data.rest.typeFlags = -1;
        for (const auto& t : kTypes)
            if (type == t.text) data.rest.typeFlags = t.flags;
        if (data.rest.typeFlags < 0) return fail(199, __LINE__, "ACL type");
    }
    // "aces" of another type would create the ACL without the ACEs it was sent.
    Value* aces = nullptr;
    // Without aces the ACL is created with no ACE.
    answer = groupOf(body, "aces", "aces", aces, res);
    if (answer == 1) return res;
    if (answer == 2) return result();
    if (!aces->HasMember("ace")) {
        res.code = 21;  // named by the last member read, if any
        return res;
    }
    return parseJson_ace(data, (*aces)["ace"]);
}

// Every ACE starts from a fresh rule: nothing carries over from the one before. An "ace" of
// another type would create the ACL without the ACEs it was sent.
hxResult_t Acl::parseJson_ace(st_BllData& data, Value& list) {
    // Cleared so that a second parse of the same data does not append to the ACEs of the first.
    data.rpc.rulesToCreate.clear();
    if (!list.IsArray()) return fail(21, __LINE__, "ace");
    for (Value& element : list.GetArray()) {
        if (!element.IsObject()) return fail(21, __LINE__, "ace");
        st_RpcRule rule;
        hxResult_t res = result();
        // The ACE's name is required: an absent name is 189.
        int answer = hxJson::checkRead_String("name", element, rule.name, res, "ACL name");
        if (answer == 1) return res;
        if (answer == 2) return fail(189, __LINE__, "ACE name");
        if (rule.name.size() > kMaxName) return fail(27, __LINE__, "ACL name");
        Value* matches = nullptr;
        // matches is optional; an ACE without it becomes a rule with no condition.
        answer = groupOf(element, "matches", "matches", matches, res);
        if (answer == 1) return res;
        if (answer == 0) {
            res = parseJson_aceMatches(data, rule, *matches);
            if (res.code != 0) return res;
        }
        // An ACE without its action is incomplete (189); one of another type is no action (21).
        Value* actions = nullptr;
        answer = groupOf(element, "actions", "actions", actions, res);
        if (answer == 1) return res;
        if (answer == 2) return fail(189, __LINE__, "Actions");
        res = parseJson_aceActions(data, rule, *actions);
        if (res.code != 0) return res;
        // A rule is queued only when all its parts parsed, so a failing ACE ends the parse without
        // being queued.
        data.rpc.rulesToCreate.push_back(std::move(rule));
    }
    return result();
}

hxResult_t Acl::parseJson_aceMatches(st_BllData& data, st_RpcRule& rule, Value& matches) {
    // L2, L3 and L4 are read in this order into the same rule, and the first failure stops the
    // rest.
    hxResult_t res = parseJson_aceMatchesL2(rule, data.rest.typeFlags, matches);
    if (res.code == 0) res = parseJson_aceMatchesL3(rule, data.rest.typeFlags, matches);
    if (res.code == 0) res = parseJson_aceMatchesL4(rule, matches);
    return res;
}

hxResult_t Acl::parseJson_aceMatchesL2(st_RpcRule& rule, int typeFlags, Value& matches) {
    hxResult_t res = result();
    const bool typed = (typeFlags & kTypeEth) != 0;
    Value* eth = nullptr;
    const bool present = matches.HasMember("eth");
    // An eth group under a type without eth is 1202; a type with eth whose ACE lacks the group is
    // 1205. Example: "ipv4-acl-type" with "eth" gives 1202 naming "eth".
    if (present && !typed) return fail(1202, __LINE__, "eth");
    // groupOf refuses a non-object eth with 21. An absent eth returns 2 and falls through.
    if (groupOf(matches, "eth", "eth", eth, res) == 1) return res;
    if (present) return parseJson_aceMatchesL2_Eth(rule, *eth);
    if (typed) return fail(1205, __LINE__, "eth");
    return res;
}

hxResult_t Acl::parseJson_aceMatchesL2_Eth(st_RpcRule& rule, Value& eth) {
    hxResult_t res = result();
    // The destination pair is read first, then the source pair; the first pair that fails names
    // the error.
    if (macPair(eth, "destination-mac-address", "ACL Destination MAC address", "destination-mac-mask",
                "ACL Destination MAC mask", "Destination MAC (Address, Mask)", BRIDGE_ACL_FIELD_DST_MAC, rule,
                res) == 1)
        return res;
    if (macPair(eth, "source-mac-address", "ACL Source MAC address", "source-mac-mask", "ACL Source MAC mask",
                "Source MAC (Address, Mask)", BRIDGE_ACL_FIELD_SRC_MAC, rule, res) == 1)
        return res;
    // Ethertype may be 0, but VLAN ids and priorities start at 1, so an s-pcp of 0 is 199.
    const struct {
        const char* member;
        const char* display;
        long low, high;
        rpcAclFieldCode code;
    } numbers[] = {
        {"ethertype", "ACL Ethertype", 0, kMaxEthertype, BRIDGE_ACL_FIELD_ETHERTYPE},
        {"s-vlan", "ACL S-VLAN", 1, kMaxVlan, BRIDGE_ACL_FIELD_SVLAN_ID},
        {"c-vlan", "ACL C-VLAN", 1, kMaxVlan, BRIDGE_ACL_FIELD_CVLAN_ID},
        {"s-pcp", "ACL S-PCP", 1, kMaxPcp, BRIDGE_ACL_FIELD_SVLAN_PRIORITY},
        {"c-pcp", "ACL C-PCP", 1, kMaxPcp, BRIDGE_ACL_FIELD_CVLAN_PRIORITY},
    };
    for (const auto& n : numbers) {
        long value = 0;
        int answer = rangedNumber(eth, n.member, n.display, n.low, n.high, value, res);
        if (answer == 1) return res;
        if (answer == 2) continue;
        rpcAclCondition c = conditionOf(n.code);
        c.rpcAclCondition_u.value = static_cast<unsigned>(value);
        addCondition(rule, c);
    }
    return result();
}

hxResult_t Acl::parseJson_aceMatchesL3(st_RpcRule& rule, int typeFlags, Value& matches) {
    const struct {
        const char* member;
        int bit;
        hxResult_t (*read)(st_RpcRule&, Value&);
    } groups[] = {{"ipv4", kTypeIpv4, parseJson_aceMatchesL3_Ipv4}, {"ipv6", kTypeIpv6, parseJson_aceMatchesL3_Ipv6}};
    hxResult_t res = result();
    // A present group needs its family in the type (1202), then it is read.
    for (const auto& g : groups) {
        if (!matches.HasMember(g.member)) continue;
        if ((typeFlags & g.bit) == 0) return fail(1202, __LINE__, g.member);
        Value* group = nullptr;
        if (groupOf(matches, g.member, g.member, group, res) == 1) return res;
        res = g.read(rule, *group);
        if (res.code != 0) return res;
    }
    // Runs only after every present group is read. Each family in the type whose group is absent
    // is 1205. Example: "mixed-eth-ipv4-ipv6-acl-type" with only ipv4 gives 1205 naming "ipv6".
    for (const auto& g : groups)
        if ((typeFlags & g.bit) != 0 && !matches.HasMember(g.member)) return fail(1205, __LINE__, g.member);
    return result();
}

hxResult_t Acl::parseJson_aceMatchesL3_Ipv4(st_RpcRule& rule, Value& ipv4) {
    hxResult_t res = result();
    // DSCP is sent as given: the daemon keeps it whole.
    unsigned dscp = 0;
    int answer = unsignedNumber(ipv4, "dscp", "ACL IPv4 DSCP", dscp, res);
    if (answer == 1) return res;
    if (answer == 0) {
        rpcAclCondition c = conditionOf(BRIDGE_ACL_FIELD_IPV4_DSCP);
        c.rpcAclCondition_u.value = dscp;
        addCondition(rule, c);
    }
    long protocol = 0;
    // A protocol from 0 to 255 fits the byte the condition sends.
    answer = rangedNumber(ipv4, "protocol", "ACL IPv4 Protocol", 0, kMaxProtocol, protocol, res);
    if (answer == 1) return res;
    if (answer == 0) {
        rpcAclCondition c = conditionOf(BRIDGE_ACL_FIELD_IPV4_PROTOCOL);
        c.rpcAclCondition_u.byteValue = static_cast<unsigned char>(protocol);
        addCondition(rule, c);
    }
    // The flags condition carries no value: only 0 reads back as given.
    long flags = 0;
    answer = rangedNumber(ipv4, "flags", "ACL IPv4 flags", 0, 0, flags, res);
    if (answer == 1) return res;
    if (answer == 0) addCondition(rule, conditionOf(BRIDGE_ACL_FIELD_IPV4_FLAGS));
    // Source is read before destination; each network is optional.
    if (ipv4Network(ipv4, "source-ipv4-network", "ACL Source IPv4 address", BRIDGE_ACL_FIELD_SRC_IPV4, rule, res) == 1)
        return res;
    if (ipv4Network(ipv4, "destination-ipv4-network", "ACL Destination IPv4 address", BRIDGE_ACL_FIELD_DST_IPV4, rule,
                    res) == 1)
        return res;
    return result();
}

hxResult_t Acl::parseJson_aceMatchesL3_Ipv6(st_RpcRule& rule, Value& ipv6) {
    hxResult_t res = result();
    // The DSCP condition carries no value: only 0 reads back as given.
    long dscp = 0;
    int answer = rangedNumber(ipv6, "dscp", "ACL IPv6 DSCP", 0, 0, dscp, res);
    if (answer == 1) return res;
    if (answer == 0) addCondition(rule, conditionOf(BRIDGE_ACL_FIELD_IPV6_DSCP));
    long protocol = 0;
    answer = rangedNumber(ipv6, "protocol", "ACL IPv6 Protocol", 0, kMaxProtocol, protocol, res);
    if (answer == 1) return res;
    if (answer == 0) {
        rpcAclCondition c = conditionOf(BRIDGE_ACL_FIELD_IPV6_PROTOCOL);
        c.rpcAclCondition_u.byteValue = static_cast<unsigned char>(protocol);
        addCondition(rule, c);
    }
    // Here destination is read before source, so when both are wrong the destination is named.
    if (ipv6Network(ipv6, "destination-ipv6-network", "ACL Destination IPv6 address", BRIDGE_ACL_FIELD_DST_IPV6, rule,
                    res) == 1)
        return res;
    if (ipv6Network(ipv6, "source-ipv6-network", "ACL Source IPv6 address", BRIDGE_ACL_FIELD_SRC_IPV6, rule, res) == 1)
        return res;
    return result();
}

hxResult_t Acl::parseJson_aceMatchesL4(st_RpcRule& rule, Value& matches) {
    hxResult_t res = result();
    Value* group = nullptr;
    // tcp and udp exclude each other, and icmp excludes both (1204). The group read first is
    // checked before the clash. Example: tcp and udp together parse tcp, then fail 1204 with
    // "UDP".
    const bool tcp = matches.HasMember("tcp"), udp = matches.HasMember("udp");
    if (tcp) {
        if (groupOf(matches, "tcp", "tcp", group, res) == 1) return res;
        res = parseJson_aceMatchesL4_Tcp(rule, *group);
        if (res.code != 0) return res;
    }
    if (udp) {
        if (tcp) return fail(1204, __LINE__, "UDP");
        if (groupOf(matches, "udp", "udp", group, res) == 1) return res;
        res = parseJson_aceMatchesL4_Udp(rule, *group);
        if (res.code != 0) return res;
    }
    if (matches.HasMember("icmp")) {
        if (tcp || udp) return fail(1204, __LINE__, "ICMP");
        if (groupOf(matches, "icmp", "icmp", group, res) == 1) return res;
        // The icmp group adds no condition; its result is the one returned.
        res = parseJson_aceMatchesL4_Icmp(rule, *group);
    }
    return res;
}

hxResult_t Acl::parseJson_aceMatchesL4_Tcp(st_RpcRule& rule, Value& tcp) {
    // The source port is read before the destination port; both use the display "TCP port".
    hxResult_t res = portCondition(rule, tcp, "source-port", "TCP port", BRIDGE_ACL_FIELD_SRC_PORT_RANGE,
                                   BRIDGE_ACL_FIELD_SRC_PORT_COMPARE);
    if (res.code != 0) return res;
    return portCondition(rule, tcp, "destination-port", "TCP port", BRIDGE_ACL_FIELD_DST_PORT_RANGE,
                         BRIDGE_ACL_FIELD_DST_PORT_COMPARE);
}

// "length" is checked and sends nothing.
hxResult_t Acl::parseJson_aceMatchesL4_Udp(st_RpcRule& rule, Value& udp) {
    hxResult_t res = result();
    long length = 0;
    if (hxJson::checkRead_Number("length", udp, length, res, "ACL UDP length") == 1) return res;
    res = portCondition(rule, udp, "source-port", "UDP port", BRIDGE_ACL_FIELD_SRC_PORT_RANGE,
                        BRIDGE_ACL_FIELD_SRC_PORT_COMPARE);
    if (res.code != 0) return res;
    return portCondition(rule, udp, "destination-port", "UDP port", BRIDGE_ACL_FIELD_DST_PORT_RANGE,
                         BRIDGE_ACL_FIELD_DST_PORT_COMPARE);
}

// ICMP leaves are accepted and send nothing.
hxResult_t Acl::parseJson_aceMatchesL4_Icmp(st_RpcRule&, Value&) { return result(); }

hxResult_t Acl::parseJson_port(st_RpcAclPort& port, const char* member, const char* display, Value& group) {
    hxResult_t res = result();
    // Display names become "<display> <leaf>", such as "TCP port lower-port".
    const std::string prefix = std::string(display) + " ";
    Value* object = nullptr;
    // portCondition calls this only for a present member, so object is set whenever groupOf does
    // not fail.
    if (groupOf(group, member, prefix + member, object, res) == 1) return res;
    // Starts from an empty port, so nothing of an earlier port carries over.
    port = st_RpcAclPort{};
    int lower = 0, upper = 0, number = 0;
    std::string op;
    // Each port number must lie in 1 to 65535; outside that range is 199, naming the leaf.
    auto ranged = [&](const char* leaf, int& out) {
        int answer = hxJson::checkRead_Number(leaf, *object, out, res, prefix + leaf);
        if (answer == 0 && (out < 1 || out > static_cast<int>(kMaxPort))) {
            res = failure(199, leaf);
            return 1;
        }
        return answer;
    };
    const int hasLower = ranged("lower-port", lower);
    if (hasLower == 1) return res;
    const int hasUpper = ranged("upper-port", upper);
    if (hasUpper == 1) return res;
    int hasOperator = hxJson::checkRead_String("operator", *object, op, res, prefix + "operator");
    if (hasOperator == 1) return res;
    const int hasPort = ranged("port", number);
    if (hasPort == 1) return res;
    // A port without an operator compares with "eq".
    if (hasPort == 0 && hasOperator == 2) {
        op = "eq";
        hasOperator = 0;
    }
    // lower and upper together make a range; an operator or a port beside them is 189. Example:
    // {"lower-port": 10, "upper-port": 20} is the range 10 to 20.
    if (hasLower == 0 && hasUpper == 0) {
        if (hasOperator == 0 || hasPort == 0) return fail(189, __LINE__, "Too many port settings");
        port.kind = kPortRange;
        port.lower = static_cast<unsigned>(lower);
        port.upper = static_cast<unsigned>(upper);
        return result();
    }
    // operator and port together make a comparison, refused when a bound is given too. The
    // operator must match a kOperators text exactly, else 198.
    if (hasOperator == 0 && hasPort == 0) {
        if (hasLower == 0 || hasUpper == 0) return fail(189, __LINE__, "Too many port settings");
        for (const auto& o : kOperators) {
            if (op != o.text) continue;
            port.kind = kPortCompare;
            port.comparison = o.cmp;
            port.port = static_cast<unsigned>(number);
            return result();
        }
        return fail(198, __LINE__, "Operator port");
    }
    // Any other mix is too few, such as {"lower-port": 80} alone or an operator without a port.
    return fail(189, __LINE__, "Too few port settings");
}

hxResult_t Acl::parseJson_aceActions(st_BllData&, st_RpcRule& rule, Value& actions) {
    hxResult_t res = result();
    std::string forwarding;
    // forwarding is required; only accept or drop is taken, anything else is 199.
    int answer = hxJson::checkRead_String("forwarding", actions, forwarding, res, "ACL action forwarding");
    if (answer == 1) return res;
    if (answer == 2) return fail(189, __LINE__, "Actions");
    if (forwarding == "accept") rule.permit = 1;
    else if (forwarding == "drop") rule.permit = 0;
    else return fail(199, __LINE__, "Actions");
    return result();
}

// ---- the daemon's side ---------------------------------------------------------------------

hxResult_t Acl::_createNew(st_BllData data, unsigned&) { return acl_createNewAcl(data); }

// Creates the ACL by REST name. A refusal is 186, or 195 when the daemon reports that the ACL
// exists, and either gets the detail "ACL".
hxResult_t Acl::acl_createNewAcl(st_BllData data) {
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_create_rest_1(const_cast<char*>(data.restName.c_str()), c); },
        hxReplyIsStatus, 186, hxNoCopy);
    // Success and other failures go back unchanged.
    if (res.code != 186) return res;
    if (res.backendCode == BRIDGE_ACL_EXISTS) res.code = 195;
    res.detail = "ACL";
    return res;
}

// The backend name, then per ACE its rule and its conditions. The first failure ends the
// request; what was created before it stays.
hxResult_t Acl::_setValues(st_BllData& data) {
    // Read after creation, by REST name. Rules are created by the REST name, but conditions are
    // added by the backend name.
    hxResult_t res = hxBll::acl::acl_getAclNameByAclNameRest(data.restName, data.backendName);
    if (res.code != 0) return res;
    // Rules are created in the order of the body's ace list.
    for (const st_RpcRule& rule : data.rpc.rulesToCreate) {
        unsigned number = 0;
        // The rule number from the daemon's reply addresses this rule's conditions.
        res = _createNewRule(data.restName, rule.name, rule.permit != 0, number);
        if (res.code != 0) return res;
        for (const st_RpcRuleSet& condition : rule.conditions) {
            res = set_condition(data.backendName, number, condition);
            if (res.code != 0) return res;
        }
    }
    return result();
}

hxResult_t Acl::_createNewRule(const std::string& restName, const std::string& ruleName, bool permit,
                               unsigned& ruleNumber) {
    // A refusal is 186 with detail "ACL rule"; on success the reply's number is copied to
    // ruleNumber.
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) {
            return rpc_acl_create_rule_rest_1(const_cast<char*>(restName.c_str()), const_cast<char*>(ruleName.c_str()),
                                              permit, 0, 0, c);
        },
        [](const rpcResultAclNumber* reply) { return static_cast<int>(reply->result); }, 186,
        [&](const rpcResultAclNumber* reply) { ruleNumber = reply->number; });
    if (res.code == 186) res.detail = "ACL rule";
    return res;
}

hxResult_t Acl::set_condition(const std::string& backendName, unsigned ruleNumber, st_RpcRuleSet condition) {
    // Each condition is its own call. The status is the reply and its text comes from
    // errorCodeToString. A refusal is 181, or 197 when the daemon reports no such rule.
    hxResult_t res = hxRpcCallWithText(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) {
            return rpc_acl_add_condition_1(const_cast<char*>(backendName.c_str()), ruleNumber, condition.condition, c);
        },
        hxReplyIsStatus, [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); }, 181,
        hxNoCopy);
    if (res.code == 181 && res.backendCode == BRIDGE_ACL_RULE_NOT_EXISTS) res.code = 197;
    return res;
}

// ---- DELETE --------------------------------------------------------------------------------

hxResult_t Acl::http_DELETE(uriParameters p, request_rec* r) {
    // DELETE needs an ACL name in the URL: deleting the list as a whole is 184.
    if (p[1].empty()) return fail(184, __LINE__);
    return Node::http_DELETE(p, r);
}

hxResult_t Acl::checkDeleteBodyKey(const hxNode::Key& url, request_rec* r) {
    // A DELETE body may name the ACL. When it does, the name must be the URL's (1206).
    return checkDeleteBody(r, [&](Value& body) {
        std::string name;
        hxResult_t res = result();
        if (hxJson::checkRead_String("name", body, name, res, "ACL name") == 1) return res;
        return refuseOtherName(name, url.text);
    });
}

hxResult_t Acl::refuseOtherName(const std::string& name, const std::string& key) {
    // An empty name agrees with any key.
    if (!name.empty() && name != key) return fail(1206, __LINE__);
    return result();
}

hxResult_t Acl::_delete(const std::string& restName) {
    std::string backendName;
    // The ACL is first found by its REST name, and a failure there goes back as is. A refusal of
    // the delete itself is 196.
    hxResult_t res = hxBll::acl::acl_getAclNameByAclNameRest(restName, backendName);
    if (res.code != 0) return res;
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_delete_1(const_cast<char*>(backendName.c_str()), c); }, hxReplyIsStatus, 196,
        hxNoCopy);
}

}  // namespace ietf_access_control_list
