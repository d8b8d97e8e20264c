// The VLAN registration entries: the router below "vlan-registration-entry" and the list.
#include "vlan_registration_entry.h"

#include "bridge_vlan.h"
#include "hxRpcCall.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {
namespace vlan_registration_entry_ {

namespace {

// The capture groups 2, 4, 6 and 8 fill slots 0 to 3, and anything the pattern leaves goes to the
// tail. For example, "=1,10/port-map=3" gives slot 0 "1", slot 1 "10", slot 2 "port-map" and slot
// 3 "3".
const hxNode::Expression kLevel = {"(=([0-9]+))?(,([0-9]+))?(\\/([a-zA-Z0-9\\-]+))?(=([0-9]+))?", {2, 4, 6, 8}, 4};

using Data = vlan_registration_entry::st_BllData;

// The database id is always shown as 1, whatever the data holds; checkBodyTarget never compares
// it.
void renderDatabaseId(const Data&, rapidjson::Value& v, Allocator&) { v.SetInt(1); }
// Only the smallest id of the set is shown, since std::set is ordered. _getData inserts exactly
// one VLAN. An empty set leaves the value as the caller made it.
void renderVids(const Data& data, rapidjson::Value& v, Allocator&) {
    if (!data.vids.empty()) v.SetUint(*data.vids.begin());
}
void renderEntryType(const Data&, rapidjson::Value& v, Allocator&) { v.SetString("static"); }
// Each member port becomes one object {"port-ref": id}, in ascending id order. No members gives an
// empty array.
void renderPortMap(const Data& data, rapidjson::Value& v, Allocator& a) {
    v.SetArray();
    for (unsigned port : data.ports) {
        rapidjson::Value ref(rapidjson::kObjectType);
        ref.AddMember("port-ref", port, a);
        v.PushBack(ref, a);
    }
}

}  // namespace

hxResult_t vlanRegistrationEntry_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    // in[1] is the text after the list name, before it is split into slots.
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, kLevel);
    hxNode::traceSlots(debugSwitch(), __func__, __LINE__, p, 4);
    // A key that the pattern did not consume whole is refused with 17 before any method is looked
    // at.
    if (!hxNode::keyTakenWhole(p)) {
        hxNode::traceFailure(debugSwitch(), __func__, __LINE__);
        return hxResult(sHxModuleName, 17);
    }
    // On a write, the port map entry's leaf after its port names that entry: taken out of the
    // tail, where anything else stays below the entry.
    if (hxNode::isWrite(r) && p[2] == "port-map" && !p[3].empty() &&
        hxNode::firstName(p.tail) == vlan_registration_entry::kPortMapLeaf) {
        // For example, a write to ".../port-map=3/port-ref" puts "port-ref" into slot 4 and leaves
        // an empty tail, where deleteLeaf finds it.
        p[vlan_registration_entry::kPortMapLeafSlot] = vlan_registration_entry::kPortMapLeaf;
        p.tail = hxNode::afterFirstName(p.tail);
    }
    // The slots and what is left of the tail go to http_methods for this entry, whatever the
    // method.
    return hxNode::genA::callChild(
        hxNode::GenAChild{"", vlan_registration_entry::http_methods, hxNode::Join::Whole}, p, r, value, a);
}

// ---- the list --------------------------------------------------------------------------

const std::vector<hxNode::Leaf<Data>>& vlan_registration_entry::leaves() {
    // The table is built on the first call and reused. Every leaf here is rendered from st_BllData
    // by the functions above.
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::computed("database-id", renderDatabaseId),
        hxNode::computed("vids", renderVids),
        hxNode::computed("entry-type", renderEntryType),
        hxNode::computed("port-map", renderPortMap),
    };
    return table;
}

// Every RPC of this class gets its bridge daemon client through this method.
CLIENT* vlan_registration_entry::rpcBridgeRoutine() { return programClient<BRIDGE_PROG>(); }

hxResult_t vlan_registration_entry::http_GET(uriParameters p, rapidjson::Value& value, Allocator& a,
                                             request_rec* r) {
    unsigned vid = 0;
    // Only a URL key that decodes to a nonzero number is looked up first. A list read, key 0 or a
    // call without a request goes straight to the generic read.
    if (r != nullptr && hxNode::decodeNumberKey(p[1], vid) && vid != 0) {
        rpcVlanInfo info{};
        // A failed lookup ends the GET with its own result, so an unknown VLAN is reported before
        // any read. The info itself is not used.
        hxResult_t res = bridge_vlan_::vlanInfoById(result(), rpcBridgeRoutine, vid, info, "_getData");
        if (res.code != 0) return res;
    }
    return bridges::Node<vlan_registration_entry>::http_GET(p, value, a, r);
}

// One walk step: the VLAN at the position gives both the numeric key and its text, so VLAN 10
// gives "10". On failure the text is left untouched.
hxResult_t vlan_registration_entry::_getNext(unsigned position, unsigned& vid, std::string& text) {
    hxResult_t res = _getNextVlan(position, vid);
    if (res.code == 0) text = std::to_string(vid);
    return res;
}

hxResult_t vlan_registration_entry::_getNextVlan(unsigned position, unsigned& nextVid) {
    rpcVlanInfo info{};
    hxResult_t res = bridge_vlan_::vlanInfoAt(result(), rpcBridgeRoutine, position, info);
    if (res.code == 0) nextVid = info.vlanId;
    else if (res.code == kEndCode) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t vlan_registration_entry::_getNextInterface(unsigned position, unsigned& interfaceId,
                                                      std::string& interfaceName) {
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    return hxBll::interfaces::get_NextInterface(position, interfaceId, interfaceName, type);
}

// Every interface of the node, of any type, asked whether it takes part in the VLAN.
hxResult_t vlan_registration_entry::_getData(unsigned vid, st_BllData& data) {
    // This one VLAN is what renderVids shows.
    data.vids.insert(vid);
    std::vector<bridge_vlan_::MemberPort> members;
    hxResult_t res = bridge_vlan_::memberPorts(result(), rpcBridgeRoutine, _getNextInterface, vid, members);
    // Ports are copied whatever res holds, and res is returned for the caller to judge.
    for (const auto& member : members) data.ports.insert(member.id);
    return res;
}

// The URL names the VLAN and the port; a body is no part of it and is refused.
hxResult_t vlan_registration_entry::http_POST(uriParameters p, request_rec* r) {
    st_BllData data{};
    // The defaults are set before the body is read or the URL is decoded.
    _setDefault(data);
    hxNode::BodyText body;
    bool given = false;
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, body, given);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    // Any body, even a well-formed one, is refused with 21.
    if (given) return fail(21, __LINE__);
    // A POST on the list itself, with no VLAN key, is reported as not found.
    if (p[1].empty()) return fail(kNotFoundCode, __LINE__);
    // Passing 17 makes an undecodable VLAN key fail without detail here, while DELETE passes 340
    // with "vid".
    res = writeTarget(p, 17, data);
    if (res.code != 0) return res;
    // Nothing changes in the daemon until the URL has been fully decoded.
    res = _addParticipation(data);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

// The port leaves the VLAN; its tagging stays as it was.
hxResult_t vlan_registration_entry::http_DELETE(uriParameters p, request_rec* r) {
    // Without a VLAN key, the DELETE is refused before the URL or the body is read further.
    if (p[1].empty()) return fail(341, __LINE__, "vid");
    st_BllData data{};
    _setDefault(data);
    hxResult_t res = writeTarget(p, 340, data);
    // The body check runs only after the URL decoded, and both run before any RPC.
    if (res.code == 0) res = checkDeleteBody(r, [&](rapidjson::Value& body) { return checkBodyTarget(data, body); });
    if (res.code != 0) return res;
    // Only the membership call is made here; the tagging stays untouched.
    res = _delParticipation(data);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

// Each member by the unsigned reader (25 naming it); "database-id" is not used, so not compared.
hxResult_t vlan_registration_entry::checkBodyTarget(const st_BllData& url, rapidjson::Value& body) {
    // Answer 1 is a failed read, whose result is returned as it is. Answer 0 is a number that must
    // be in the URL's set. Any other answer passes.
    auto same = [&](rapidjson::Value& object, const char* name, const std::set<unsigned>& held) {
        hxResult_t res = result();
        unsigned number = 0;
        const int answer = hxJson::checkRead_Number(name, object, number, res, "");
        if (answer == 1) return res;
        // For example, URL port 3 and a body "port-ref": 5 give kKeyMismatchCode naming
        // "port-ref".
        if (answer == 0 && held.count(number) == 0) return fail(kKeyMismatchCode, __LINE__, name);
        return result();
    };
    hxResult_t res = same(body, "vids", url.vids);
    // The flat "port-ref" is checked only after "vids" has passed.
    if (res.code == 0) res = same(body, "port-ref", url.ports);
    if (res.code != 0) return res;
    const auto map = body.FindMember("port-map");
    // Without a port map, the flat checks alone decide.
    if (map == body.MemberEnd()) return res;
    // The port map must be an array of objects, otherwise the body is refused with 21 naming
    // "port-map".
    if (!map->value.IsArray()) return fail(21, __LINE__, "port-map");
    for (auto& element : map->value.GetArray()) {
        if (!element.IsObject()) return fail(21, __LINE__, "port-map");
        // An element without "port-ref" passes; one naming another port fails.
        res = same(element, "port-ref", url.ports);
        if (res.code != 0) return res;
    }
    return res;
}

// For example, "=1,10/port-map=3" gives vids {10} and ports {3}. Each set holds exactly one id
// after success.
hxResult_t vlan_registration_entry::writeTarget(const uriParameters& p, int vidInvalid, st_BllData& data) {
    unsigned vid = 0;
    unsigned port = 0;
    // 17, from the POST, carries no detail; any other code names "vid".
    if (!hxNode::decodeNumberKey(p[1], vid)) return fail(vidInvalid, __LINE__, vidInvalid == 17 ? "" : "vid");
    // A write on the entry itself, or on a member other than the port map with a port, is refused.
    if (p[2] != "port-map" || p[3].empty()) return fail(341, __LINE__, "port-map");
    // A port key that is not a number is 17 for both POST and DELETE.
    if (!hxNode::decodeNumberKey(p[3], port)) return fail(17, __LINE__);
    data.vids.insert(vid);
    data.ports.insert(port);
    return result();
}

template <class Stub>
hxResult_t vlan_registration_entry::change(Stub stub, const char* function) {
    // `function` is the caller's name, used only in the traces below.
    hxResult_t res = hxRpcCall(result(), BRIDGE_PROG, rpcBridgeRoutine, stub, hxReplyIsStatus, kNotFoundCode, hxNoCopy);
    // A refusal traces the daemon's own code; any other failure traces only the line.
    if (res.code == kNotFoundCode) hxNode::trace(debug(), "%s:%d, res: %d \n", function, __LINE__, res.backendCode);
    else if (res.code != 0) hxNode::traceFailure(debug(), function, __LINE__);
    return res;
}

// Each port joins each VLAN as a member, then sends it tagged. The first refusal ends it: the
// port's membership before is not known, so a participation the tagging refused stays.
hxResult_t vlan_registration_entry::_addParticipation(const st_BllData& data) {
    // With writeTarget's one VLAN and one port, this makes two calls: membership first, then
    // tagging on.
    for (unsigned vid : data.vids) {
        for (unsigned port : data.ports) {
            hxResult_t res = change(
                [&](CLIENT* c) { return rpc_vlan_participation_1(vid, port, BRIDGE_VLAN_MEMBER, c); }, __func__);
            if (res.code != 0) return res;
            // The tagging call takes the interface first and the VLAN second.
            res = change([&](CLIENT* c) { return rpc_set_tagging_1(port, vid, TRUE, c); }, __func__);
            if (res.code != 0) return res;
        }
    }
    return result();
}

hxResult_t vlan_registration_entry::_delParticipation(const st_BllData& data) {
    for (unsigned vid : data.vids) {
        for (unsigned port : data.ports) {
            // The same loops as _addParticipation, but with one call per pair, ending at the first
            // refusal.
            hxResult_t res = change(
                [&](CLIENT* c) { return rpc_vlan_participation_1(vid, port, BRIDGE_VLAN_NOT_MEMBER, c); }, __func__);
            if (res.code != 0) return res;
        }
    }
    return result();
}

}  // namespace vlan_registration_entry_
}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
