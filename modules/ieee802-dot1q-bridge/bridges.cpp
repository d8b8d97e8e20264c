// The module entry, the bridges, bridge and component levels, the bridge and the component.
#include "ieee802_dot1q_bridge.h"

#include "bridge_vlan.h"
#include "capabilities.h"
#include "filtering_database.h"
#include "hxYang.h"

namespace ieee802_dot1q_bridge {

namespace {

// "bridges", "bridge" and "component" with their keys: node name; key of two characters or
// more up to "/" or "?"; the rest after "/".
const hxNode::Expression kEntryLevel = {"([a-zA-Z0-9\\-]+)?(=(.[^\\/\\?]+))?(\\/(.+))?", {1, 3, 5}, 3};

}  // namespace

hxResult_t ieee802_dot1q_bridge_(uriParameters params, restconfChildResource, request_rec* r) {
    if (r == nullptr) return hxResult(sHxModuleName, 10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    hxNode::traceSlots(bridges::debugSwitch(), __func__, __LINE__, p, 4);
    if (p[0] != "bridges") return hxResult(sHxModuleName, 14);
    return hxNode::writeGenADocument(r, "ieee802-dot1q-bridge:", "bridges",
                                     [&](rapidjson::Value& value, hxNode::Allocator& a) {
                                         return bridges::bridges_(p, r, value, a);
                                     });
}

namespace bridges {

namespace {

using hxNode::GenAChild;
using hxNode::Join;

// The entry's own leaves take every name no other child has; a GET ends at the first failure,
// another method answers with its last call.
template <const char* Name, const char* Key>
hxResult_t checkEntryKey(const std::string&, const uriParameters&, const uriParameters& in) {
    return hxNode::checkFixedKey(sHxModuleName, in[2], Key, Name);
}
constexpr char kBridgeName[] = "bridge";
constexpr char kBridgeKey[] = "Bridge";
constexpr char kComponentName[] = "component";
constexpr char kComponentKey[] = "Component";

const GenAChild kBridgeChildren[] = {
    {"bridge", bridge::http_methods, Join::Whole, false, false, true},
    {"component", bridges_component, Join::Array},
};
const hxNode::GenARouter kBridgeRouter = {
    sHxModuleName,  "bridges_bridge", "bridges_bridge", kEntryLevel, 0, 4, kBridgeChildren, std::size(kBridgeChildren),
    debugSwitch(),  hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Number, hxNode::GenARoute::Walk, false, false,
    checkEntryKey<kBridgeName, kBridgeKey>, true};

// The component's children, in the order a read of the whole component shows them.
const GenAChild kComponentChildren[] = {
    {"component", component::http_methods, Join::Whole, false, false, true},
    {"bridge-vlan", bridge_vlan_::bridgeVlan_},
    {"filtering-database", filtering_database_::filteringDatabase_},
    {"capabilities", capabilities_::capabilities_},
};
const hxNode::GenARouter kComponentRouter = {
    sHxModuleName, "bridges_component", "bridges_component", hxNode::kContainerLevel, 0, 4, kComponentChildren,
    std::size(kComponentChildren), debugSwitch(), hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Number,
    hxNode::GenARoute::Walk, false, false, checkEntryKey<kComponentName, kComponentKey>, true};

// An entry's router reads the path below the key; the key goes after it, for the check.
uriParameters belowKey(const uriParameters& in) {
    uriParameters below;
    below[1] = in[2];
    below[2] = in[1];
    return below;
}

}  // namespace

hxResult_t bridges_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    uriParameters p = hxNode::parseLevel(in[1], kEntryLevel);
    hxNode::traceSlots(debugSwitch(), __func__, __LINE__, p, 4);
    if (p[0] == "bridge" || p[0].empty())
        return hxNode::genA::callChild(GenAChild{"bridge", bridges_bridge, Join::Array}, p, r, value, a);
    const DebugVerb verb = debugVerbOf(p[0]);
    if (verb == DebugVerb::Get) return hxNode::answerDebugVerb(sHxModuleName, p[0], debugSwitch());
    if (verb != DebugVerb::None) return bridgeDebugSet(verb == DebugVerb::Enable);
    return hxResult(sHxModuleName, 14);
}

hxResult_t bridges_bridge(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kBridgeRouter, belowKey(in), r, value, a);
}

hxResult_t bridges_component(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kComponentRouter, belowKey(in), r, value, a);
}

// ---- bridge ----------------------------------------------------------------------------

const std::vector<hxNode::Leaf<bridge::st_BllData>>& bridge::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("address", &st_BllData::address),
        hxNode::readOnly("bridge-type", &st_BllData::bridgeType),
    };
    return table;
}

hxResult_t bridge::_getData(st_BllData& data) {
    std::string address;
    hxResult_t res = _getMacAddress(address);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), "http_GET_uriParameters", __LINE__);
        return res;
    }
    data.name = "Bridge";
    data.address = address;
    data.bridgeType = "provider-edge-bridge";
    return res;
}

// The device MAC address, "00-1A-2B-3C-4D-5E"; a failed read keeps the network read's result
// (its name, detail and back-end code) with the code 6404.
hxResult_t bridge::_getMacAddress(std::string& text) {
    unsigned char mac[6] = {};
    hxResult_t res = hxBll::vxBridge::getDeviceMacAddress(mac);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        res.code = 6404;
        return res;
    }
    yang::mac_arrayToStringIeeeType(mac, text);
    return res;
}

// ---- component -------------------------------------------------------------------------

namespace {

void renderPorts(const component::st_BllData& data, rapidjson::Value& v, Allocator& a) {
    v.SetArray();
    for (const std::string& port : data.ports) v.PushBack(hxNode::jsonText(port, a), a);
}

}  // namespace

const std::vector<hxNode::Leaf<component::st_BllData>>& component::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("id", &st_BllData::id),
        hxNode::readOnly("type", &st_BllData::type),
        hxNode::computed("bridge-port", renderPorts),
    };
    return table;
}

// The bridge ports are the node's Ethernet and link aggregation interfaces.
hxResult_t component::_getData(st_BllData& data) {
    data.name = "Component";
    data.id = 1;
    data.type = "s-vlan-component";
    hxResult_t res = hxBll::vxBridge::getBridgePorts(data.ports);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
