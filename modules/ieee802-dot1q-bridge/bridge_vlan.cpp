// The component's VLANs: the router below "bridge-vlan", the container and the VLAN list.
#include "bridge_vlan.h"

#include <cstring>
#include <syslog.h>

#include "allocation.h"
#include "hxRpcCall.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace bridge_vlan_ {

namespace {

constexpr unsigned kAllVlans = 0xFFFFFFFFu;  // the argument a VLAN query does not use (-1)
// Reported unchanged as the container's "max-vids" leaf by bridge_vlan::_getData.
constexpr int kMaxVids = 4095;

using hxNode::GenAChild;
using hxNode::Join;

// The container's own leaves take every name no other child has; then the children, in the
// order a plain read shows them. Any failure ends the level.
const GenAChild kChildren[] = {
    {"bridge-vlan", bridge_vlan::http_methods, Join::Whole, false, false, true},
    {"vlan", vlan::http_methods},
    {"vid-to-fid-allocation", vid_to_fid_allocation::http_methods},
    {"fid-to-vid-allocation", fid_to_vid_allocation::http_methods},
    {"vid-to-fid", vid_to_fid::http_methods},
};

// "<child>=" must be followed by a key the level takes whole: what it took only in part, or
// not at all, would name another entry.
hxResult_t keyTakenWhole(const std::string&, const uriParameters& p, const uriParameters&) {
    bool child = false;
    // Only a first segment equal to the name of a child without otherNames is checked; any other
    // segment, such as one of the container's own leaves, passes with code 0.
    for (const GenAChild& each : kChildren) child = child || (!each.otherNames && p[0] == each.name);
    if (!child) return hxResult(sHxModuleName);
    // 17 refuses a key the level took only in part or not at all.
    return hxResult(sHxModuleName, hxNode::keyTakenWhole(p) ? 0 : 17);
}

const hxNode::GenARouter kRouter = {
    sHxModuleName, "bridgeVlan_", "bridgeVlan_", hxNode::kNumberListLevel, 0, 4, kChildren, std::size(kChildren),
    debugSwitch(), hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Number, hxNode::GenARoute::Walk, true, true,
    keyTakenWhole, true};

// Generic so the same status reader serves both rpcVlanInfo and rpcVlanPortInfo replies; hxRpcCall
// judges the call by this int.
auto vlanStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

}  // namespace

hxResult_t bridgeVlan_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, in, r, value, a);
}

// ---- the daemon's VLANs ----------------------------------------------------------------

namespace {

// One VLAN query; result 1 of the daemon is `noEntryCode`. A failure other than the end of the
// list is traced under the caller's name.
hxResult_t vlanInfo(hxResult_t result, CLIENT* (*client)(), unsigned vid, unsigned position, int noEntryCode,
                    rpcVlanInfo& info, const char* function) {
    // A query by id passes kAllVlans as the position, one by position passes it as the VID; a
    // refusal becomes 160 with the daemon's status kept in backendCode.
    hxResult_t res = hxRpcCall(
        std::move(result), BRIDGE_PROG, client,
        [&](CLIENT* c) { return rpc_get_vlan_info_1(static_cast<int>(vid), static_cast<int>(position), c); },
        vlanStatus, 160, [&](const rpcVlanInfo* reply) { info = *reply; });
    // The daemon's "no entry" refusal becomes the caller's own code with the backend status
    // cleared: by position, a query one past the last VLAN gives 6401, by id an unknown VID gives
    // 6400.
    if (res.code == 160 && res.backendCode == BRIDGE_NO_ENTRY) {
        res.code = noEntryCode;
        res.backendCode = 0;
    }
    // Reaching the end of the list is the normal stop of a walk, so 6401 is not traced; 6400 and
    // every other failure are.
    if (res.code != 0 && res.code != 6401) hxNode::traceFailure(debugSwitch(), function, __LINE__);
    return res;
}

}  // namespace

hxResult_t vlanInfoById(hxResult_t result, CLIENT* (*client)(), unsigned vid, rpcVlanInfo& info,
                        const char* function) {
    return vlanInfo(std::move(result), client, vid, kAllVlans, 6400, info, function);
}

hxResult_t vlanInfoAt(hxResult_t result, CLIENT* (*client)(), unsigned position, rpcVlanInfo& info,
                      const char* function) {
    return vlanInfo(std::move(result), client, kAllVlans, position, 6401, info, function);
}

hxResult_t vlanIds(hxResult_t result, CLIENT* (*client)(), std::set<unsigned>& ids) {
    // Steps from position 0 until the daemon reports 6401; if kMaxWalkSteps is reached first, the
    // ids gathered so far are kept and the walk still succeeds.
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        rpcVlanInfo info{};
        // Each step starts from a copy of `result`, so a failure of one step does not carry into
        // the next or into the final answer.
        hxResult_t res = vlanInfoAt(result, client, position, info, "_getData");
        if (res.code == 6401) break;
        if (res.code != 0) return res;
        // The set drops a repeated id and keeps the ids sorted.
        ids.insert(info.vlanId);
    }
    return result;
}

hxResult_t memberPorts(hxResult_t result, CLIENT* (*client)(), NextInterface next, unsigned vid,
                       std::vector<MemberPort>& ports, const char* function) {
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        MemberPort port;
        hxResult_t step = next(position, port.id, port.name);
        // 135 from `next` marks the end of the interfaces and ends the walk with success.
        if (step.code == 135) break;
        if (step.code != 0) return step;
        bool member = false;
        step = hxRpcCall(
            step, BRIDGE_PROG, client, [&](CLIENT* c) { return rpc_get_vlan_port_info_1(vid, port.id, c); },
            vlanStatus, 0, [&](const rpcVlanPortInfo* reply) {
                // A port counts only when the daemon answered BRIDGE_OK and participation2 is
                // BRIDGE_VLAN_MEMBER; tagged is read either way but is kept only for members.
                member = reply->result == BRIDGE_OK && reply->participation2 == BRIDGE_VLAN_MEMBER;
                port.tagged = reply->tagged != 0;
            });
        if (step.code != 0) {
            hxNode::traceFailure(debugSwitch(), function, __LINE__);
            return step;
        }
        // Non-members are dropped; members keep the order `next` returned them in.
        if (member) ports.push_back(std::move(port));
    }
    return result;
}

// ---- the container ---------------------------------------------------------------------

const std::vector<hxNode::Leaf<bridge_vlan::st_BllData>>& bridge_vlan::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("max-vids", &st_BllData::maxVids),
    };
    return table;
}

hxResult_t bridge_vlan::_getData(st_BllData& data) {
    data.maxVids = kMaxVids;
    return result();
}

// ---- the VLAN list ---------------------------------------------------------------------

namespace {

using Data = vlan::st_BllData;

// The member ports in interface id order: all of them, or those that carry no tag.
void renderPorts(const Data& data, rapidjson::Value& v, Allocator& a, bool untaggedOnly) {
    v.SetArray();
    // The map is keyed by interface id, so names come out in ascending id order whatever order the
    // walk found them in.
    for (const auto& [id, port] : data.ports)
        if (!untaggedOnly || !port.tagged) v.PushBack(hxNode::jsonText(port.name, a), a);
}
void renderEgress(const Data& data, rapidjson::Value& v, Allocator& a) { renderPorts(data, v, a, false); }
void renderUntagged(const Data& data, rapidjson::Value& v, Allocator& a) { renderPorts(data, v, a, true); }

}  // namespace

const std::vector<hxNode::Leaf<vlan::st_BllData>>& vlan::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::writable("vid", &st_BllData::vid).within(0, 0xFFFFFFFFL, 32),
        hxNode::fixedText<&st_BllData::name>("name").tooLong(kNameTooLongCode),
        hxNode::computed("egress-ports", renderEgress),
        hxNode::computed("untagged-ports", renderUntagged),
    };
    return table;
}

CLIENT* vlan::rpcBridgeRoutine() { return programClient<BRIDGE_PROG>(); }

// The VLAN of a query that succeeded, with its member ports.
hxResult_t vlan::withPorts(const hxResult_t& query, const rpcVlanInfo& info, st_BllData& data) {
    // Guarantees the memcpy below copies exactly the daemon's whole name field into the record, no
    // more and no less.
    static_assert(sizeof data.name == sizeof info.name, "the record holds the daemon's name field");
    // A failed query is returned before `info` is read, so the record keeps its VID and name
    // untouched.
    if (query.code != 0) return query;
    data.vid = info.vlanId;
    std::memcpy(data.name, info.name, sizeof data.name);
    // Every VLAN costs one port query per Ethernet interface: for 10 VLANs on 8 interfaces a full
    // read makes 80 port queries besides the VLAN queries.
    return collectPorts(info.vlanId, data);
}

hxResult_t vlan::_getData(unsigned vid, st_BllData& data) {
    rpcVlanInfo info{};
    return withPorts(vlanInfoById(result(), rpcBridgeRoutine, vid, info), info, data);
}

hxResult_t vlan::_getNext(unsigned position, st_BllData& data) {
    rpcVlanInfo info{};
    // Position-based, so the end of the list arrives as 6401, which _getDataAll takes as kEndCode.
    return withPorts(vlanInfoAt(result(), rpcBridgeRoutine, position, info), info, data);
}

hxResult_t vlan::_getDataAll(std::vector<st_BllData>& vlans) {
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        st_BllData data{};
        hxResult_t res = _getNext(position, data);
        // kEndCode equals the 6401 that vlanInfoAt gives at the end of the list, so the loop ends
        // with success there.
        if (res.code == kEndCode) break;
        if (res.code != 0) return res;
        vlans.push_back(std::move(data));
    }
    return result();
}

hxResult_t vlan::_getNextInterface(unsigned position, unsigned& interfaceId, std::string& interfaceName) {
    // Only Ethernet interfaces are offered as candidate member ports.
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    return hxBll::interfaces::get_NextInterface(position, interfaceId, interfaceName, type);
}

hxResult_t vlan::collectPorts(unsigned vid, st_BllData& data) {
    std::vector<MemberPort> ports;
    hxResult_t res = memberPorts(result(), rpcBridgeRoutine, _getNextInterface, vid, ports);
    // Ports gathered before a failed step are still stored in the record while the failure is
    // returned; a repeated interface id overwrites the earlier entry.
    for (const MemberPort& port : ports) data.ports[port.id] = vlanPortData_t{port.name, port.tagged};
    return res;
}

// Created only when the daemon says there is no such VLAN; a read that failed otherwise is
// the answer. A VLAN whose naming fails is removed again.
hxResult_t vlan::http_POST(uriParameters p, request_rec* r) {
    st_BllData data{};
    _setDefault(data);
    // A POST without a key in the URL is answered with kNotFoundCode (6400).
    if (p[1].empty()) return fail(kNotFoundCode, __LINE__);
    unsigned vid = 0;
    if (!hxNode::decodeNumberKey(p[1], vid)) return fail(17, __LINE__);
    hxNode::BodyText text;
    bool given = false;
    // The body is read before any daemon query, so a bad body fails without touching the daemon.
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, text, given);
    if (res.code != 0) return res;

    st_BllData current{};
    // Any VLAN found gives kExistsCode (6402); only 6400 lets the create go ahead, and every other
    // read failure is returned as it is.
    res = _getData(vid, current);
    if (res.code == 0) return fail(kExistsCode, __LINE__);
    if (res.code != kNotFoundCode) return res;

    if (given) {
        rapidjson::Value body;
        res = hxNode::parseBodyText(sHxModuleName, text, body);
        if (res.code == 0) res = parseJson(data, body);
        if (res.code != 0) {
            hxNode::traceFailure(debug(), __func__, __LINE__);
            return res;
        }
        hxNode::Key url;
        url.number = vid;
        // A VID in the body that differs from the URL's is refused; a body VID of 0 counts as none
        // (kEmptyBodyKeyIsNone).
        res = refuseOtherBodyKey(url, data);
        if (res.code != 0) return res;
    }
    // The URL's VID is always the one created, whatever the body held.
    data.vid = vid;
    res = _createVlan(data);
    // An empty name means no naming call, so a created VLAN keeps the daemon's default name.
    if (res.code != 0 || data.name[0] == '\0') return res;
    res = _setVlanName(data);
    // The naming failure is returned; the result of the removal is not checked.
    if (res.code != 0) _deleteVlan(vid);
    return res;
}

hxResult_t vlan::_createVlan(const st_BllData& data) {
    // Any refusal of the create is reported as kExistsCode.
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcBridgeRoutine,
        [&](CLIENT* c) { return rpc_vlan_create_1(static_cast<unsigned>(data.vid), c); }, hxReplyIsStatus,
        kExistsCode, hxNoCopy);
    // An existing VLAN is logged to syslog with the daemon's code only when debug is on; every
    // other failure is traced.
    if (res.code == kExistsCode && debug().on)
        hxSyslog(LOG_ERR, "%s:%d, res: %d \n", __func__, __LINE__, res.backendCode);
    else if (res.code != 0)
        hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t vlan::_setVlanName(const st_BllData& data) {
    // The name is copied into a std::string because the call takes a plain char pointer; the
    // const_cast below only fits that signature.
    const std::string name = yrpc::textOfField(data.name);
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcBridgeRoutine,
        [&](CLIENT* c) {
            return rpc_vlan_set_name_1(static_cast<unsigned>(data.vid), const_cast<char*>(name.c_str()), c);
        },
        hxReplyIsStatus, kNotFoundCode, hxNoCopy);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t vlan::_deleteVlan(unsigned vid) {
    hxResult_t res = hxRpcCall(
        result(), BRIDGE_PROG, rpcBridgeRoutine, [&](CLIENT* c) { return rpc_vlan_remove_1(vid, c); },
        hxReplyIsStatus, kNotFoundCode, hxNoCopy);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

}  // namespace bridge_vlan_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
