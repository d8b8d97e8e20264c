// ietf-access-control-list: the ACL list, read side. The daemon keeps rules with typed
// conditions; each condition becomes the leaves of one ACE's matches.
#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxYang.h"
#include "ietf_access_control_list.h"

namespace ietf_access_control_list {

using Acl = acls::acl;

namespace {

// The walk's bound: the ACLs after it are not shown.
constexpr unsigned kMaxAcls = hxNode::kMaxWalkSteps;

// Presence bits of the ACE's leaves.
constexpr uint32_t kDstMac = 0x1, kDstMacMask = 0x2, kSrcMac = 0x4, kSrcMacMask = 0x8, kEthertype = 0x10,
                   kSVlan = 0x20, kCVlan = 0x40, kSPcp = 0x80, kCPcp = 0x100;
// Each group of bits is tested only against its own mask (l2Mask, ipv4Mask, ipv6Mask or portMask),
// so the same value in two groups never clashes: kSrcIpv4 and kSrcPort are both 0x1000.
constexpr uint32_t kIpv4Dscp = 0x1, kIpv4Protocol = 0x10, kIpv4Flags = 0x40, kDstIpv4 = 0x400, kSrcIpv4 = 0x1000;
constexpr uint32_t kIpv6Dscp = 0x1, kIpv6Protocol = 0x10, kDstIpv6 = 0x40, kSrcIpv6 = 0x100;
// Port bits go into portMask and mark which of srcPort and dstPort createJson_aceMatchesL4 shows.
constexpr uint32_t kSrcPort = 0x1000, kDstPort = 0x2000;

// IP protocol numbers of TCP and UDP. createJson_aceMatchesL4 picks its group by comparing the
// ACE's IPv4 protocol with them.
constexpr int kProtocolTcp = 6, kProtocolUdp = 17;

// Port comparison texts by rpcVxbridgeCmp value.
const char* operatorText(rpcVxbridgeCmp cmp) {
    // An unknown comparison gives nullptr. remapCondition then refuses the condition, and
    // acl_remappingValues_rpc2rest answers 198.
    switch (cmp) {
    case BRIDGE_CMP_EQ: return "eq";
    case BRIDGE_CMP_NEQ: return "neq";
    case BRIDGE_CMP_LTE: return "lte";
    case BRIDGE_CMP_GTE: return "gte";
    default: return nullptr;
    }
}

// Gives the YANG type identity for the ACL-wide flags that remapCondition gathers over all ACEs.
// Each combination with eth is checked before the single families. Example: eth|ipv6 gives
// "mixed-eth-ipv6-acl-type".
const char* typeText(int flags) {
    const bool eth = (flags & Acl::kTypeEth) != 0;
    const bool v4 = (flags & Acl::kTypeIpv4) != 0;
    const bool v6 = (flags & Acl::kTypeIpv6) != 0;
    if (eth && v4 && v6) return "mixed-eth-ipv4-ipv6-acl-type";
    if (eth && v4) return "mixed-eth-ipv4-acl-type";
    if (eth && v6) return "mixed-eth-ipv6-acl-type";
    if (eth) return "eth-acl-type";
    if (v4) return "ipv4-acl-type";
    if (v6) return "ipv6-acl-type";
    // Reached when no condition set a family bit, as for an ACL whose ACEs hold only port
    // conditions or none at all.
    return "";
}

rapidjson::Value text(const std::string& s, hxNode::Allocator& a) { return hxNode::jsonText(s, a); }

// Turns a six-byte MAC array into its text with the YANG helper, then into a JSON string.
rapidjson::Value macText(const unsigned char* mac, hxNode::Allocator& a) {
    std::string s;
    yang::mac_arrayToString(mac, s);
    return text(s, a);
}

// rapidjson::StringRef does not copy the name, so it must outlive the document; every caller here
// passes a string literal.
void addMember(rapidjson::Value& object, const char* name, rapidjson::Value value, hxNode::Allocator& a) {
    object.AddMember(rapidjson::StringRef(name), value, a);
}

// One condition into the ACE's leaves; false for a port comparison without a text.
bool remapCondition(const rpcAclCondition& c, Acl::st_Ace& ace, int& typeFlags) {
    // Each helper sets its leaves' presence bits and adds its family to typeFlags. typeFlags is
    // shared by all ACEs of the ACL, so the ACL's type is the union over every condition.
    auto eth = [&](uint32_t bits) {
        ace.ethernetPresent = 1;
        ace.l2Mask |= bits;
        typeFlags |= Acl::kTypeEth;
    };
    // Bit 1 of l3Groups opens the ipv4 group in createJson_aceMatchesL3; the ipv6 helper below
    // uses bit 2.
    auto ipv4 = [&](uint32_t bits) {
        ace.l3Groups |= 1;
        ace.ipv4Mask |= bits;
        typeFlags |= Acl::kTypeIpv4;
    };
    auto ipv6 = [&](uint32_t bits) {
        ace.l3Groups |= 2;
        ace.ipv6Mask |= bits;
        typeFlags |= Acl::kTypeIpv6;
    };
    auto range = [](Acl::st_Port& port, const rpcAclPortRange& r) {
        port.kind = Acl::kPortRange;
        port.lower = r.lower;
        port.upper = r.upper;
    };
    // When the comparison has no text, this returns false and leaves the port untouched, so the
    // caller stops before portMask marks it.
    auto compare = [](Acl::st_Port& port, const rpcAclPortCompare& pc) {
        const char* op = operatorText(pc.cmp);
        if (op == nullptr) return false;
        port.kind = Acl::kPortCompare;
        port.operatorText = op;
        port.port = pc.port;
        return true;
    };
    // Which union member holds the value depends on fieldCode, and each case reads only the member
    // its field uses.
    const auto& u = c.rpcAclCondition_u;
    switch (c.fieldCode) {
    case BRIDGE_ACL_FIELD_SRC_MAC:
        // Address and mask are copied as six bytes each. Their bits are set together, so both are
        // always shown together.
        std::memcpy(ace.srcMac, u.mac.mac, 6);
        std::memcpy(ace.srcMacMask, u.mac.mask, 6);
        eth(kSrcMac | kSrcMacMask);
        break;
    case BRIDGE_ACL_FIELD_DST_MAC:
        std::memcpy(ace.dstMac, u.mac.mac, 6);
        std::memcpy(ace.dstMacMask, u.mac.mask, 6);
        eth(kDstMac | kDstMacMask);
        break;
    case BRIDGE_ACL_FIELD_ETHERTYPE:
        // VLAN ids and ethertype are narrowed to 16 bits; priorities keep the full value.
        ace.ethertype = static_cast<uint16_t>(u.value);
        eth(kEthertype);
        break;
    case BRIDGE_ACL_FIELD_SVLAN_ID:
        ace.sVlan = static_cast<uint16_t>(u.value);
        eth(kSVlan);
        break;
    case BRIDGE_ACL_FIELD_SVLAN_PRIORITY:
        ace.sPcp = u.value;
        eth(kSPcp);
        break;
    case BRIDGE_ACL_FIELD_CVLAN_ID:
        ace.cVlan = static_cast<uint16_t>(u.value);
        eth(kCVlan);
        break;
    case BRIDGE_ACL_FIELD_CVLAN_PRIORITY:
        ace.cPcp = u.value;
        eth(kCPcp);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV4:
        // Address and mask become one prefix text. It is shown only when srcIpv4Set is 1 and its
        // presence bit is set.
        yang::ipv4_longToStringWithPrefix(u.ipv4.address, u.ipv4.mask, ace.srcIpv4);
        ace.srcIpv4Set = 1;
        ipv4(kSrcIpv4);
        break;
    case BRIDGE_ACL_FIELD_DST_IPV4:
        yang::ipv4_longToStringWithPrefix(u.ipv4.address, u.ipv4.mask, ace.dstIpv4);
        ace.dstIpv4Set = 1;
        ipv4(kDstIpv4);
        break;
    case BRIDGE_ACL_FIELD_IPV4_DSCP:
        ace.ipv4Dscp = u.value;
        ipv4(kIpv4Dscp);
        break;
    case BRIDGE_ACL_FIELD_IPV4_FLAGS:
        ace.ipv4Flags = 0;  // the condition carries no value
        ipv4(kIpv4Flags);
        break;
    case BRIDGE_ACL_FIELD_IPV4_PROTOCOL:
        ace.ipv4Protocol = u.byteValue;
        ipv4(kIpv4Protocol);
        break;
    case BRIDGE_ACL_FIELD_SRC_IPV6:
        yang::ipv6_longToStringWithPrefix(u.ipv6.address, u.ipv6.mask, ace.srcIpv6);
        ace.srcIpv6Set = 1;
        ipv6(kSrcIpv6);
        break;
    case BRIDGE_ACL_FIELD_DST_IPV6:
        yang::ipv6_longToStringWithPrefix(u.ipv6.address, u.ipv6.mask, ace.dstIpv6);
        ace.dstIpv6Set = 1;
        ipv6(kDstIpv6);
        break;
    case BRIDGE_ACL_FIELD_IPV6_DSCP:
        ace.ipv6Dscp = 0;  // the condition carries no value
        ipv6(kIpv6Dscp);
        break;
    case BRIDGE_ACL_FIELD_IPV6_PROTOCOL:
        ace.ipv6Protocol = u.byteValue;
        ipv6(kIpv6Protocol);
        break;
    // Port conditions set portMask only, not typeFlags, so they add no family to the ACL's type.
    case BRIDGE_ACL_FIELD_SRC_PORT_RANGE:
        range(ace.srcPort, u.portRange);
        ace.portMask |= kSrcPort;
        break;
    case BRIDGE_ACL_FIELD_DST_PORT_RANGE:
        range(ace.dstPort, u.portRange);
        ace.portMask |= kDstPort;
        break;
    case BRIDGE_ACL_FIELD_SRC_PORT_COMPARE:
        if (!compare(ace.srcPort, u.portCompare)) return false;
        ace.portMask |= kSrcPort;
        break;
    case BRIDGE_ACL_FIELD_DST_PORT_COMPARE:
        if (!compare(ace.dstPort, u.portCompare)) return false;
        ace.portMask |= kDstPort;
        break;
    default:
        break;  // other fields show no leaf
    }
    return true;
}

}  // namespace

// The client of the bridge daemon, used by every hxRpcCall of this class.
CLIENT* Acl::rpcVxbridgeRoutine() { return programClient<BRIDGE_PROG>(); }

// ---- method selection ------------------------------------------------------------------------

// The key runs to the next "/" or "?" and is decoded; what follows a "/" is a leaf of the entry.
hxResult_t Acl::http_methods(uriParameters p, request_rec* r) {
    // Only the list's entry name is served here; anything else is 14.
    if (p[0] != kEntryName) return fail(14, __LINE__);
    const std::string raw = p[1];
    // Example: raw "acl1/aces?depth=1" gives end 4, p[1] "acl1" and p[2] "aces" (length 9-4-1).
    // Without a "?", find returns npos and substr runs to the end.
    const size_t end = raw.find_first_of("/?");
    p[1] = raw.substr(0, end);
    if (end != std::string::npos && raw[end] == '/') p[2] = raw.substr(end + 1, raw.find('?', end) - end - 1);
    // What a DELETE names below the list is its first segment, whole.
    if (hxNode::methodOf(r) == hxNode::kDelete) p[2] = p[2].substr(0, p[2].find('/'));
    // Decoding comes after the cut, so only separators in the raw text split the key. A key that
    // fails to decode is 17.
    if (!hxNode::decodeNameKey(p[1])) return fail(17, __LINE__);
    return Node::http_methods(p, r);
}

hxResult_t Acl::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    // GET needs the request; without one the answer is 10.
    if (r == nullptr) return fail(10, __LINE__);
    return http_GET_uriParameters(p, true, value, a);
}

// ---- reading ---------------------------------------------------------------------------------

// The list is copied out of the daemon's reply, which the next call of the stub replaces. A
// refusal is a failure: the list is not known to be empty.
hxResult_t Acl::acl_getAllAcls(st_BllData& data, unsigned& count) {
    // Cleared first, so on any failure the caller sees an empty list and a count of 0.
    data.rpc.list.clear();
    count = 0;
    // The third lambda takes the status out of the reply, and a nonzero status becomes 182. The
    // last lambda runs on success and copies the entries out.
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine, [](CLIENT* c) { return rpc_acl_get_acl_all_1(c); },
        [](const rpcResultAclInfoList* reply) { return static_cast<int>(reply->result); }, 182,
        [&](const rpcResultAclInfoList* reply) {
            data.rpc.list.assign(reply->acls.acls_val, reply->acls.acls_val + reply->acls.acls_len);
        });
    if (res.code == 182) res.detail = "ACL list";
    if (res.code != 0) return res;
    // count is the number of entries copied.
    count = static_cast<unsigned>(data.rpc.list.size());
    return result();
}

// Fills data.rpc.selected from one daemon entry: its names, then each rule with its conditions in
// the daemon's order, then the counters.
hxResult_t Acl::loadAcl(const rpcAclInfo& entry, st_BllData& data) {
    st_RpcAcl::rpcAcl_st& selected = data.rpc.selected;
    // Reset first, because _getData can load several entries into the same data and nothing of the
    // one before may stay.
    selected = st_RpcAcl::rpcAcl_st{};
    selected.entry = entry;
    data.backendName = yrpc::textOfField(entry.name);
    data.restName = yrpc::textOfField(entry.restName);
    // Rules are fetched by the backend name, not by the REST name.
    hxBll::acl::AclRules rules;
    hxResult_t res = hxBll::acl::acl_getAllRulesForAcl(data.backendName, rules);
    if (res.code != 0) return res;
    for (u_int i = 0; i < rules.list.rules.rules_len; ++i) {
        const rpcAclRule& rule = rules.list.rules.rules_val[i];
        st_Rule copy;
        copy.id = rule.ruleId;
        // Any nonzero permit counts as permit.
        copy.permit = rule.permit != 0;
        copy.name = yrpc::textOfField(rule.restName);
        for (u_int k = 0; k < rule.conditions.conditions_len; ++k)
            copy.conditions.push_back(rule.conditions.conditions_val[k].condition);
        selected.rules.push_back(std::move(copy));
    }
    // Runs last because it needs the rules just copied: counters are matched to them by rule id.
    return _getAclStatistics(data);
}

// The counters of every attachment, summed per ACE name. A counter of a rule the ACL does not
// have belongs to no ACE and is dropped.
hxResult_t Acl::_getAclStatistics(st_BllData& data) {
    st_RpcAcl::rpcAcl_st& selected = data.rpc.selected;
    // Cleared so that counters of a previously loaded ACL are not added to this one's.
    selected.statistics.clear();
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) {
            return rpc_acl_get_counter_details_1(const_cast<char*>(data.backendName.c_str()), -1,
                                                 BRIDGE_DIRECTION_BOTH, 1000, c);
        },
        hxNoStatus, 0,
        [&](const rpcAclCounterDetailsResult* reply) {
            // Each counter goes to the first rule with its id. The sums are built inside the reply
            // handler, and the reply is not read after it.
            for (u_int i = 0; i < reply->details.details_len; ++i) {
                const rpcAclrpcAclCounterDetail& d = reply->details.details_val[i];
                for (const st_Rule& rule : selected.rules) {
                    if (rule.id != d.ruleId) continue;
                    // operator[] creates a value-initialised entry the first time, and rules
                    // sharing a name share one entry. Example: two attachments of one rule with 10
                    // and 5 packets give 15.
                    rpcStats_st& stats = selected.statistics[rule.name];
                    // Each counter arrives as a high and a low half, joined here into one 64-bit
                    // number.
                    stats.matchedPackets += longHiLoToLong64(d.packets.high, d.packets.low);
                    stats.matchedOctets += longHiLoToLong64(d.octets.high, d.octets.low);
                    break;
                }
            }
        });
}

// Builds the REST view in a local record and replaces data.rest only when every rule remapped. On
// failure data.rest stays as it was.
hxResult_t Acl::acl_remappingValues_rpc2rest(st_BllData& data) {
    st_RestAcl rest;
    rest.name = data.restName;
    for (const st_Rule& rule : data.rpc.selected.rules) {
        st_Ace ace;
        ace.name = rule.name;
        // drop is 1 for a deny rule and 0 for a permit rule.
        ace.drop = rule.permit ? 0 : 1;
        for (const rpcAclCondition& condition : rule.conditions) {
            // Only a port comparison can fail here, so a field that is not the source comparison
            // is the destination one.
            if (!remapCondition(condition, ace, rest.typeFlags)) {
                const bool source = condition.fieldCode == BRIDGE_ACL_FIELD_SRC_PORT_COMPARE;
                return fail(198, __LINE__, source ? "Source Operator" : "Destination Operator");
            }
        }
        // Looked up by ACE name, the key _getAclStatistics used. An ACE without counters keeps its
        // defaults.
        auto stats = data.rpc.selected.statistics.find(ace.name);
        if (stats != data.rpc.selected.statistics.end()) {
            ace.matchedPackets = stats->second.matchedPackets;
            ace.matchedOctets = stats->second.matchedOctets;
        }
        rest.aces.push_back(std::move(ace));
    }
    data.rest = std::move(rest);
    return result();
}

// Every ACL of that REST name is read in turn: with duplicates the later one stands.
hxResult_t Acl::_getData(const std::string& key, st_BllData& data) {
    unsigned count = 0;
    // The whole daemon list is read on every look-up, and the key is found by scanning it.
    hxResult_t res = acl_getAllAcls(data, count);
    if (res.code != 0) return res;
    bool found = false;
    // The loop runs over a copy, which stays the same while loadAcl writes into data.
    const std::vector<rpcAclInfo> list = data.rpc.list;
    for (const rpcAclInfo& entry : list) {
        // The match is exact on the REST name text.
        if (yrpc::textOfField(entry.restName) != key) continue;
        // Each match overwrites data.rpc.selected. A failing load ends the look-up with its
        // result.
        res = loadAcl(entry, data);
        if (res.code != 0) return res;
        found = true;
    }
    data.rpc.list.clear();  // not needed past the look-up; the record is copied while it is written
    if (!found) return fail(kNotFoundCode, __LINE__);
    return acl_remappingValues_rpc2rest(data);
}

// ACLs without a REST name are read but not shown.
hxResult_t Acl::_getDataAll(std::vector<st_BllData>& all) {
    // listed only holds the daemon list; each ACL is loaded into its own fresh data.
    st_BllData listed;
    unsigned count = 0;
    hxResult_t res = acl_getAllAcls(listed, count);
    if (res.code != 0) return res;
    // The bound counts daemon entries, unnamed ones included. If some of the first kMaxAcls
    // entries have no REST name, fewer than kMaxAcls ACLs are shown.
    for (unsigned i = 0; i < count && i < kMaxAcls; ++i) {
        st_BllData data;
        res = loadAcl(listed.rpc.list[i], data);
        // Any failure ends the walk with its result; entries already pushed stay in all.
        if (res.code != 0) return res;
        res = acl_remappingValues_rpc2rest(data);
        if (res.code != 0) return res;
        if (!data.rest.name.empty()) all.push_back(std::move(data));
    }
    return result();
}

// ---- the document ----------------------------------------------------------------------------

hxResult_t Acl::createJson(std::string name, st_BllData data, bool all, hxNode::Allocator& a, rapidjson::Value& value) {
    // Fills an existing object or turns value into one. data is a copy, so writing currentAce
    // below changes nothing the caller holds.
    if (!value.IsObject()) value.SetObject();
    addMember(value, "name", text(data.rest.name, a), a);
    // typeText returns literals, so a reference without a copy is enough.
    addMember(value, "type", rapidjson::Value(rapidjson::StringRef(typeText(data.rest.typeFlags))), a);
    rapidjson::Value aceList(rapidjson::kArrayType);
    for (const st_Ace& ace : data.rest.aces) {
        // currentAce is how the per-ACE builders learn which ACE they render.
        data.rest.currentAce = ace;
        rapidjson::Value object(rapidjson::kObjectType);
        hxResult_t res = createJson_ace(name, data, all, a, object);
        if (res.code != 0) return res;
        aceList.PushBack(object, a);
    }
    rapidjson::Value aces(rapidjson::kObjectType);
    // The ACE array sits under aces/ace. It is present, and empty, for an ACL without ACEs.
    addMember(aces, "ace", std::move(aceList), a);
    addMember(value, "aces", std::move(aces), a);
    return result();
}

hxResult_t Acl::createJson_ace(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                               rapidjson::Value& value) {
    addMember(value, "name", text(data.rest.currentAce.name, a), a);
    // The parts run in this order. The first failing part ends the ACE and leaves value partly
    // filled.
    for (auto part : {createJson_aceMatches, createJson_aceActions, createJson_aceStatistics}) {
        hxResult_t res = part(name, data, all, a, value);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Acl::createJson_aceMatches(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                      rapidjson::Value& value) {
    rapidjson::Value matches(rapidjson::kObjectType);
    // All three groups write into one matches object, which is added even when no group wrote to
    // it.
    for (auto group : {createJson_aceMatchesL2, createJson_aceMatchesL3, createJson_aceMatchesL4}) {
        hxResult_t res = group(name, data, all, a, matches);
        if (res.code != 0) return res;
    }
    addMember(value, "matches", std::move(matches), a);
    return result();
}

hxResult_t Acl::createJson_aceMatchesL2(std::string, const st_BllData& data, bool, hxNode::Allocator& a,
                                        rapidjson::Value& matches) {
    const st_Ace& ace = data.rest.currentAce;
    // With no eth condition at all there is no eth group.
    if (ace.ethernetPresent != 1) return result();
    rapidjson::Value eth(rapidjson::kObjectType);
    const uint32_t m = ace.l2Mask;
    if (m & kDstMac) addMember(eth, "destination-mac-address", macText(ace.dstMac, a), a);
    if (m & kDstMacMask) addMember(eth, "destination-mac-mask", macText(ace.dstMacMask, a), a);
    if (m & kSrcMac) addMember(eth, "source-mac-address", macText(ace.srcMac, a), a);
    if (m & kSrcMacMask) addMember(eth, "source-mac-mask", macText(ace.srcMacMask, a), a);
    if (m & kEthertype) addMember(eth, "ethertype", rapidjson::Value(unsigned(ace.ethertype)), a);
    if (m & kSVlan) addMember(eth, "s-vlan", rapidjson::Value(unsigned(ace.sVlan)), a);
    if (m & kCVlan) addMember(eth, "c-vlan", rapidjson::Value(unsigned(ace.cVlan)), a);
    if (m & kSPcp) addMember(eth, "s-pcp", rapidjson::Value(ace.sPcp), a);
    if (m & kCPcp) addMember(eth, "c-pcp", rapidjson::Value(ace.cPcp), a);
    addMember(matches, "eth", std::move(eth), a);
    return result();
}

hxResult_t Acl::createJson_aceMatchesL3(std::string, const st_BllData& data, bool, hxNode::Allocator& a,
                                        rapidjson::Value& matches) {
    const st_Ace& ace = data.rest.currentAce;
    // remapCondition set these bits: 1 for IPv4 and 2 for IPv6. Both groups can appear in one ACE.
    if (ace.l3Groups & 1) {
        rapidjson::Value ipv4(rapidjson::kObjectType);
        const uint32_t m = ace.ipv4Mask;
        if (m & kIpv4Dscp) addMember(ipv4, "dscp", rapidjson::Value(ace.ipv4Dscp), a);
        if (m & kIpv4Protocol) addMember(ipv4, "protocol", rapidjson::Value(unsigned(ace.ipv4Protocol)), a);
        if (m & kIpv4Flags) addMember(ipv4, "flags", rapidjson::Value(ace.ipv4Flags), a);
        // A network is shown only when both its set flag and its presence bit are on.
        if (ace.dstIpv4Set == 1 && (m & kDstIpv4)) addMember(ipv4, "destination-ipv4-network", text(ace.dstIpv4, a), a);
        if (ace.srcIpv4Set == 1 && (m & kSrcIpv4)) addMember(ipv4, "source-ipv4-network", text(ace.srcIpv4, a), a);
        addMember(matches, "ipv4", std::move(ipv4), a);
    }
    if (ace.l3Groups & 2) {
        rapidjson::Value ipv6(rapidjson::kObjectType);
        const uint32_t m = ace.ipv6Mask;
        if (m & kIpv6Dscp) addMember(ipv6, "dscp", rapidjson::Value(ace.ipv6Dscp), a);
        if (m & kIpv6Protocol) addMember(ipv6, "protocol", rapidjson::Value(unsigned(ace.ipv6Protocol)), a);
        if (ace.dstIpv6Set == 1 && (m & kDstIpv6)) addMember(ipv6, "destination-ipv6-network", text(ace.dstIpv6, a), a);
        if (ace.srcIpv6Set == 1 && (m & kSrcIpv6)) addMember(ipv6, "source-ipv6-network", text(ace.srcIpv6, a), a);
        addMember(matches, "ipv6", std::move(ipv6), a);
    }
    return result();
}

// "tcp" or "udp" by the IPv4 protocol alone.
hxResult_t Acl::createJson_aceMatchesL4(std::string name, const st_BllData& data, bool all, hxNode::Allocator& a,
                                        rapidjson::Value& matches) {
    const st_Ace& ace = data.rest.currentAce;
    // Example: an ACE with ipv4Protocol 17 gets a "udp" group. With protocol 1, or with only an
    // IPv6 protocol, no port leaf is shown even when portMask has bits.
    const char* group = ace.ipv4Protocol == kProtocolTcp ? "tcp" : ace.ipv4Protocol == kProtocolUdp ? "udp" : nullptr;
    if (group == nullptr) return result();
    rapidjson::Value ports(rapidjson::kObjectType);
    // The table holds the ACE's ports by reference. It lives only within this call, while ace
    // stays alive in data.
    const struct {
        uint32_t bit;
        const char* member;
        const st_Port& port;
    } members[] = {{kSrcPort, "source-port", ace.srcPort}, {kDstPort, "destination-port", ace.dstPort}};
    for (const auto& m : members) {
        // A port is shown only when remapCondition marked it.
        if ((ace.portMask & m.bit) == 0) continue;
        rapidjson::Value port(rapidjson::kObjectType);
        hxResult_t res = createJson_port(name, m.port, data, all, a, port);
        if (res.code != 0) return res;
        addMember(ports, m.member, std::move(port), a);
    }
    addMember(matches, group, std::move(ports), a);
    return result();
}

hxResult_t Acl::createJson_port(std::string, st_Port port, const st_BllData&, bool, hxNode::Allocator& a,
                                rapidjson::Value& value) {
    // Any kind other than a range is shown as a comparison, with the text remapCondition stored.
    if (port.kind == kPortRange) {
        addMember(value, "lower-port", rapidjson::Value(port.lower), a);
        addMember(value, "upper-port", rapidjson::Value(port.upper), a);
    } else {
        addMember(value, "operator", text(port.operatorText, a), a);
        addMember(value, "port", rapidjson::Value(port.port), a);
    }
    return result();
}

hxResult_t Acl::createJson_aceActions(std::string, const st_BllData& data, bool, hxNode::Allocator& a,
                                      rapidjson::Value& value) {
    rapidjson::Value actions(rapidjson::kObjectType);
    // Any nonzero drop reads as "drop".
    addMember(actions, "forwarding",
              rapidjson::Value(rapidjson::StringRef(data.rest.currentAce.drop != 0 ? "drop" : "accept")), a);
    addMember(value, "actions", std::move(actions), a);
    return result();
}

hxResult_t Acl::createJson_aceStatistics(std::string, const st_BllData& data, bool, hxNode::Allocator& a,
                                         rapidjson::Value& value) {
    // Built once. Each leaf pairs a YANG name with the st_Ace counter member that renderLeaf reads
    // from currentAce.
    static const hxNode::Leaf<st_Ace> counters[] = {
        hxNode::counter64("matched-packets", &st_Ace::matchedPackets),
        hxNode::counter64("matched-octets", &st_Ace::matchedOctets),
    };
    rapidjson::Value statistics(rapidjson::kObjectType);
    for (const auto& counter : counters) hxNode::renderLeaf(counter, data.rest.currentAce, statistics, a);
    addMember(value, "statistics", std::move(statistics), a);
    return result();
}

}  // namespace ietf_access_control_list
