// ietf-access-control-list: the attachment points. The bridge daemon lists the ACLs of an
// interface and direction by REST name (procedure 330) and keeps the counters per rule and
// attachment (128); ACLs are attached (112) and removed (114) by their backend names.
#include "attachment_points.h"

#include "hxBll.h"
#include "hxJson.h"
#include "hxNodeCore.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace ietf_access_control_list {

using Interface = attachment_points::interface;

namespace {

// "interface", then a key of lower-case letters and digits, one escape and digits (a slot
// and port with its "/" escaped), then a name after a further "/".
const hxNode::Expression kAttachmentLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 7}, 3};

// Direction encodings of the procedures.
constexpr u_int kListIngress = 1, kListEgress = 0;
constexpr u_int kCounterRequest = 1000;
constexpr const char* kAttachmentDetail = "Attachement point";

hxResult_t levelFail(int code) {
    hxResult_t r = hxResult(attachment_points::sHxModuleName);
    r.code = code;
    return r;
}

void addMember(rapidjson::Value& object, const char* name, rapidjson::Value value, hxNode::Allocator& a) {
    object.AddMember(rapidjson::StringRef(name), value, a);
}

}  // namespace

// ---- level and method selection ------------------------------------------------------------

hxResult_t attachment_points::attachmentPoints_(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], kAttachmentLevel);
    if (p[0] != Interface::kEntryName) return levelFail(14);
    const std::string raw = p[1];
    // "interface=" followed by text that is not the key the expression took: a key of another
    // form (no key on a GET, 17 on a write), or a longer key of which only the front was taken.
    if (!hxNode::keyTakenWhole(p)) {
        if (!raw.empty() || hxNode::isWrite(r)) return levelFail(17);
    }
    if (!raw.empty()) {
        std::optional<std::string> decoded = uri_unescape(raw);
        if (!decoded) return levelFail(17);
        p[1] = std::move(*decoded);
    }
    // A DELETE naming a node below the interface ("egress", say) would otherwise detach every
    // ACL of the interface, or the ACLs its body names: it deletes nothing, whatever the name
    // (what the level took as no name is left to the method dispatch).
    if (hxNode::methodOf(r) == hxNode::kDelete && !p[2].empty()) return Interface::refuseLeafDelete(p[2]);
    return Interface::http_methods(p, r);
}

CLIENT* Interface::rpcVxbridgeRoutine() { return programClient<BRIDGE_PROG>(); }

hxResult_t Interface::http_methods(uriParameters p, request_rec* r) {
    if (p[0] != kEntryName) return fail(14, __LINE__);
    // With a body, a name below the interface other than its leaf is no node of it: the body
    // would attach for it. The URL is answered before anything of the body.
    if (r != nullptr && (hxNode::methodOf(r) == hxNode::kPost || hxNode::methodOf(r) == hxNode::kPatch) &&
        !p[2].empty() && !isEntryLeaf(p[2])) {
        const char* raw = nullptr;
        long length = 0;
        if (read_body(r, &raw, &length) == 0 && length > 0) return fail(14, __LINE__);
    }
    return Node::http_methods(p, r);
}

// ---- reading -------------------------------------------------------------------------------

hxResult_t Interface::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    return http_GET_uriParameters(p, true, value, a);
}

// The walk ends at the daemon's end (135) or after kMaxWalkSteps positions, answering what it
// gathered.
hxResult_t Interface::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                             hxNode::Allocator& a) {
    rapidjson::Value list(rapidjson::kArrayType);
    auto append = [&](const std::string& name, unsigned id) {
        st_BllData data;
        _setDefault(data);
        data.interfaceName = name;
        data.ifIndex = id;
        hxResult_t res = _getData(id, data);
        if (res.code != 0) return res;
        rapidjson::Value entry(rapidjson::kObjectType);
        res = createJson("", data, all, a, entry);
        if (res.code == 0) list.PushBack(entry, a);
        return res;
    };
    if (!p[1].empty()) {
        unsigned id = 0;
        hxResult_t res = hxBll::interfaces::interface_stringToId(p[1], id);
        if (res.code != 0) return res;
        res = append(p[1], id);
        if (res.code != 0) return res;
    } else {
        for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
            unsigned id = 0;
            std::string name;
            hxResult_t res = hxBll::interfaces::get_NextInterfaceOfTypes(
                position, id, name, {RPC_IFC_TYPE_ETHERNET, RPC_IFC_TYPE_ETHERNET_OTHER, RPC_IFC_TYPE_LAG});
            if (res.code == 137) continue;
            if (res.code == 135) break;
            if (res.code != 0) return res;
            res = append(name, id);
            if (res.code != 0) return res;
        }
    }
    if (!value.IsObject()) value.SetObject();
    rapidjson::Value points(rapidjson::kObjectType);
    addMember(points, "interface", std::move(list), a);
    addMember(value, attachment_points::kNodeName, std::move(points), a);
    return result();
}

hxResult_t Interface::_getData(unsigned ifIndex, st_BllData& data) { return _getAclsOnInterface(ifIndex, data); }

hxResult_t Interface::_getAclsOnInterface(unsigned ifIndex, st_BllData& data) {
    data.ingress.clear();
    data.egress.clear();
    hxResult_t res = _getAclsOnInterfaceDir(ifIndex, true, data.ingress);
    if (res.code != 0) {
        res.detail = "Ingress";
        return res;
    }
    res = _getAclsOnInterfaceDir(ifIndex, false, data.egress);
    if (res.code != 0) res.detail = "Egress";
    return res;
}

// A side the daemon refuses to list has no ACLs.
hxResult_t Interface::_getAclsOnInterfaceDir(unsigned ifIndex, bool ingress, std::vector<st_AclSet>& sets) {
    std::vector<std::string> names;
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_get_all_acl_namer_on_intf_1(ifIndex, ingress ? kListIngress : kListEgress, c); },
        hxNoStatus, 0,
        [&](const rpcResultAclsPerIntf* reply) {
            if (reply->result != BRIDGE_ACL_OK) return;
            for (u_int i = 0; i < reply->names.names_len; ++i) names.push_back(yrpc::textOfField(reply->names.names_val[i]));
        });
    if (res.code == 30) res.info = "Get all ACL names";
    if (res.code != 0) return res;
    for (const std::string& name : names) {
        st_AclSet set;
        set.name = name;
        res = _getAclStatsOnInterfaceDir(ifIndex, name, ingress, set.aceStatistics);
        if (res.code != 0) return res;
        sets.push_back(std::move(set));
    }
    return result();
}

// One entry per rule, in rule order. A counter entry belongs to the rule whose REST name is
// that of the entry's rule id; the first such entry gives the counters, none gives zeros.
hxResult_t Interface::_getAclStatsOnInterfaceDir(unsigned ifIndex, std::string restAclName, bool ingress,
                                                 std::vector<st_AceStats>& stats) {
    std::string backendName;
    hxResult_t res = hxBll::acl::acl_getAclNameByAclNameRest(restAclName, backendName);
    if (res.code != 0) return res;
    hxBll::acl::AclRules rules;
    res = hxBll::acl::acl_getAllRulesForAcl(backendName, rules);
    if (res.code != 0) return res;
    struct Counted {
        unsigned ruleId;
        uint64_t packets;
        uint64_t octets;
    };
    std::vector<Counted> counted;
    res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) {
            return rpc_acl_get_counter_details_1(const_cast<char*>(backendName.c_str()), static_cast<int>(ifIndex),
                                                 ingress ? BRIDGE_DIRECTION_INGRESS : BRIDGE_DIRECTION_EGRESS,
                                                 kCounterRequest, c);
        },
        hxNoStatus, 0,
        [&](const rpcAclCounterDetailsResult* reply) {
            for (u_int i = 0; i < reply->details.details_len; ++i) {
                const rpcAclrpcAclCounterDetail& d = reply->details.details_val[i];
                counted.push_back({d.ruleId, longHiLoToLong64(d.packets.high, d.packets.low),
                                   longHiLoToLong64(d.octets.high, d.octets.low)});
            }
        });
    if (res.code == 30) res.detail = "Get counter details";
    if (res.code != 0) return res;

    const rpcAclRule* first = rules.list.rules.rules_val;
    const rpcAclRule* last = first + rules.list.rules.rules_len;
    auto restNameOf = [&](unsigned ruleId) {
        for (const rpcAclRule* rule = first; rule != last; ++rule)
            if (rule->ruleId == ruleId) return yrpc::textOfField(rule->restName);
        return std::string();
    };
    for (const rpcAclRule* rule = first; rule != last; ++rule) {
        st_AceStats ace;
        ace.name = yrpc::textOfField(rule->restName);
        for (const Counted& c : counted) {
            if (restNameOf(c.ruleId) != ace.name) continue;
            ace.matchedPackets = c.packets;
            ace.matchedOctets = c.octets;
            break;
        }
        stats.push_back(std::move(ace));
    }
    return result();
}

// ---- the document --------------------------------------------------------------------------

hxResult_t Interface::createJson(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& value) {
    if (!value.IsObject()) value.SetObject();
    if (all || name == "interface-id") addMember(value, "interface-id", hxNode::jsonText(data.interfaceName, a), a);
    const struct {
        const char* member;
        const std::vector<st_AclSet>& sets;
    } sides[] = {{"ingress", data.ingress}, {"egress", data.egress}};
    for (const auto& side : sides) {
        if (side.sets.empty() || !(all || name == side.member)) continue;
        rapidjson::Value list(rapidjson::kArrayType);
        for (const st_AclSet& set : side.sets) {
            data.aclSet = set;
            rapidjson::Value object(rapidjson::kObjectType);
            hxResult_t res = createJson_aclSets(name, data, all, a, object);
            if (res.code != 0) return res;
            list.PushBack(object, a);
        }
        rapidjson::Value aclSets(rapidjson::kObjectType);
        addMember(aclSets, "acl-set", std::move(list), a);
        rapidjson::Value direction(rapidjson::kObjectType);
        addMember(direction, "acl-sets", std::move(aclSets), a);
        addMember(value, side.member, std::move(direction), a);
    }
    return result();
}

hxResult_t Interface::createJson_aclSets(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                         rapidjson::Value& value) {
    if (all || name == "name") addMember(value, "name", hxNode::jsonText(data.aclSet.name, a), a);
    if (!(all || name == "ace-statistics")) return result();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const st_AceStats& ace : data.aclSet.aceStatistics) {
        data.aceStats = ace;
        rapidjson::Value object(rapidjson::kObjectType);
        hxResult_t res = createJson_aclStatistics(name, data, all, a, object);
        if (res.code != 0) return res;
        list.PushBack(object, a);
    }
    addMember(value, "ace-statistics", std::move(list), a);
    return result();
}

hxResult_t Interface::createJson_aclStatistics(std::string name, st_BllData data, bool all, hxNode::Allocator& a,
                                               rapidjson::Value& value) {
    static const hxNode::Leaf<st_AceStats> leaves[] = {
        hxNode::readOnly("name", &st_AceStats::name),
        hxNode::counter64("matched-packets", &st_AceStats::matchedPackets),
        hxNode::counter64("matched-octets", &st_AceStats::matchedOctets),
    };
    for (const auto& leaf : leaves)
        if (all || name == leaf.name) hxNode::renderLeaf(leaf, data.aceStats, value, a);
    return result();
}

// ---- bodies --------------------------------------------------------------------------------

hxResult_t Interface::parseJson(st_BllData& data, rapidjson::Value& body) {
    if (!body.IsObject()) return fail(21, __LINE__);
    hxResult_t res = result();
    if (hxJson::checkRead_String("interface-id", body, data.interfaceName, res, "interface-id") == 1) return res;
    const struct {
        const char* member;
        std::vector<st_AclSet>& sets;
    } sides[] = {{"ingress", data.ingress}, {"egress", data.egress}};
    for (const auto& side : sides) {
        auto found = body.FindMember(side.member);
        if (found == body.MemberEnd()) continue;
        res = parseJson_aclSet(data, side.sets, found->value);
        if (res.code != 0) {
            // A refusal that names no member of its own is named by its direction.
            if (res.detail.empty()) res.detail = side.member;
            return res;
        }
    }
    return result();
}

// An "acl-sets" or "acl-set" of another type would name no ACL, and the write would answer
// success having done nothing: each is refused under its own name.
hxResult_t Interface::parseJson_aclSet(st_BllData&, std::vector<st_AclSet>& sets, rapidjson::Value& side) {
    if (!side.IsObject()) return fail(21, __LINE__);
    auto aclSets = side.FindMember("acl-sets");
    if (aclSets == side.MemberEnd()) return result();
    if (!aclSets->value.IsObject()) return fail(21, __LINE__, "acl-sets");
    auto aclSet = aclSets->value.FindMember("acl-set");
    if (aclSet == aclSets->value.MemberEnd()) return fail(21, __LINE__);
    if (!aclSet->value.IsArray()) return fail(21, __LINE__, "acl-set");
    for (auto& element : aclSet->value.GetArray()) {
        hxResult_t res = result();
        st_AclSet set;
        const int answer = hxJson::checkRead_String("name", element, set.name, res, "name");
        if (answer == 1) return fail(res.code, __LINE__);  // named by its direction
        if (answer == 0) sets.push_back(std::move(set));
    }
    return result();
}

hxResult_t Interface::reconcileInterface(const std::string& key, st_BllData& data) {
    if (!key.empty() && !data.interfaceName.empty() && key != data.interfaceName)
        return fail(1042, __LINE__, kAttachmentDetail);
    if (data.interfaceName.empty()) data.interfaceName = key;
    if (data.interfaceName.empty()) return fail(1041, __LINE__, kAttachmentDetail);
    return result();
}

// The daemon lists an interface's ACLs (procedure 330) in fields of sizeof(stAclName) bytes,
// read up to the field's end. A longer name would come back cut and be looked up in vain, so
// every read of the interface would fail for as long as it stays attached.
hxResult_t Interface::checkAttachableNames(const st_BllData& data) {
    for (const std::vector<st_AclSet>* sets : {&data.ingress, &data.egress})
        for (const st_AclSet& set : *sets)
            if (set.name.size() > sizeof(stAclName)) return fail(27, __LINE__, "name");
    return result();
}

// ---- attaching -----------------------------------------------------------------------------

// The body's shape, the names it would attach and its interface against the URL's key, in
// that order; no daemon is asked.
hxResult_t Interface::readAttachment(const uriParameters& p, rapidjson::Value& body, st_BllData& data) {
    _setDefault(data);
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    res = checkAttachableNames(data);
    if (res.code != 0) return res;
    return reconcileInterface(p[1], data);
}

// Without a body nothing is attached: the URL cannot carry the direction.
hxResult_t Interface::http_POST_PATCH_single(bool, uriParameters p, bool hasBody, rapidjson::Value& body) {
    if (!hasBody) {
        if (p[1].empty()) return fail(136, __LINE__);
        if (p[2].empty()) return fail(184, __LINE__);
        return fail(1203, __LINE__);
    }
    st_BllData data;
    hxResult_t res = readAttachment(p, body, data);
    if (res.code != 0) return res;
    return _setValues(data);
}

// Elements attach one after another, so every element is read as its write reads it before the
// first attaches.
hxResult_t Interface::checkArrayElement(bool, const uriParameters& p, rapidjson::Value& element) {
    st_BllData data;
    return readAttachment(p, element, data);
}

hxResult_t Interface::_setValues(st_BllData& data) {
    hxResult_t res = hxBll::interfaces::interface_stringToId(data.interfaceName, data.ifIndex);
    if (res.code != 0) return res;
    res = acl_assignAclToInterface(data.ifIndex, true, data.ingress);
    if (res.code != 0) return res;
    return acl_assignAclToInterface(data.ifIndex, false, data.egress);
}

// Entry by entry: the first failure stops, and the ACLs attached before it stay attached.
hxResult_t Interface::acl_assignAclToInterface(unsigned ifIndex, bool ingress, const std::vector<st_AclSet>& sets) {
    for (const st_AclSet& set : sets) {
        std::string backendName;
        hxResult_t res = hxBll::acl::acl_getAclNameByAclNameRest(set.name, backendName);
        if (res.code != 0) return res;
        res = hxRpcCall(
            result(), BRIDGE_PROG, rpcVxbridgeRoutine,
            [&](CLIENT* c) {
                return rpc_acl_assign_1(const_cast<char*>(backendName.c_str()), ifIndex, ingress ? TRUE : FALSE, 0, c);
            },
            hxReplyIsStatus, 196, hxNoCopy);
        if (res.code == 30) res.detail = "ACL assign";
        if (res.code != 0) return res;
    }
    return result();
}

// ---- removing ------------------------------------------------------------------------------

hxResult_t Interface::http_DELETE(uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (given && body.IsArray()) return fail(18, __LINE__);
    return http_DELETE_single(p, given, body);
}

// A body names the ACLs to remove; without one every ACL of the key's interface goes.
hxResult_t Interface::http_DELETE_single(uriParameters p, bool hasBody, rapidjson::Value& body) {
    if (!hasBody) {
        if (p[1].empty()) return fail(136, __LINE__);
        return _delete(p[1]);
    }
    st_BllData data;
    _setDefault(data);
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    res = reconcileInterface(p[1], data);
    if (res.code != 0) return res;
    return _deleteValues(data);
}

hxResult_t Interface::_deleteValues(st_BllData& data) {
    hxResult_t res = hxBll::interfaces::interface_stringToId(data.interfaceName, data.ifIndex);
    if (res.code != 0) return res;
    res = acl_deassignAclToInterface(data.ifIndex, true, data.ingress);
    if (res.code != 0) return res;
    return acl_deassignAclToInterface(data.ifIndex, false, data.egress);
}

hxResult_t Interface::acl_deassignAclToInterface(unsigned ifIndex, bool ingress,
                                                 const std::vector<st_AclSet>& sets) {
    for (const st_AclSet& set : sets) {
        hxResult_t res = deassign(ifIndex, ingress, set.name);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Interface::deassign(unsigned ifIndex, bool ingress, const std::string& restAclName) {
    std::string backendName;
    hxResult_t res = hxBll::acl::acl_getAclNameByAclNameRest(restAclName, backendName);
    if (res.code != 0) return res;
    res = hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) {
            return rpc_acl_deassign_1(const_cast<char*>(backendName.c_str()), ifIndex, ingress ? TRUE : FALSE, c);
        },
        hxReplyIsStatus, 196, hxNoCopy);
    if (res.code == 30) res.detail = "ACL deassign";
    return res;
}

// Every ACL of both sides, as a read lists them: ingress first, each in list order.
hxResult_t Interface::_delete(std::string interfaceName) {
    st_BllData data;
    _setDefault(data);
    hxResult_t res = hxBll::interfaces::interface_stringToId(interfaceName, data.ifIndex);
    if (res.code != 0) return res;
    res = _getAclsOnInterface(data.ifIndex, data);
    if (res.code != 0) return res;
    for (const st_AclSet& set : data.ingress) {
        res = _delete(interfaceName, set.name, "ingress");
        if (res.code != 0) return res;
    }
    for (const st_AclSet& set : data.egress) {
        res = _delete(interfaceName, set.name, "egress");
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Interface::_delete(std::string interfaceName, std::string restAclName, std::string direction) {
    unsigned ifIndex = 0;
    hxResult_t res = hxBll::interfaces::interface_stringToId(interfaceName, ifIndex);
    if (res.code != 0) return res;
    return deassign(ifIndex, direction == "ingress", restAclName);
}

}  // namespace ietf_access_control_list
