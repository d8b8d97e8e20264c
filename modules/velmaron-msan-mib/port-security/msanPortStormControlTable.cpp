// The port storm control table: only its variation points, its read and its writes.
#include "msanPortStormControlTable.h"

#include "../../storm-control/storm_common.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Storm = msanPortStormControlTable::msanPortStormControlEntry;

namespace {

constexpr hxNode::EnumText kModes[] = {{1, "enable"}, {0, "disable"}};

template <int Storm::st_BllData::*Mode, rpcStormType Class>
hxResult_t setMode(const Storm::st_BllData& data) {
    return Storm::stormControl_setEnable(data.interfaceId, Class, data.*Mode != 0);
}

template <unsigned Storm::st_BllData::*Threshold, rpcStormType Class>
hxResult_t setThreshold(const Storm::st_BllData& data) {
    return Storm::stormControl_setRate(data.interfaceId, Class, data.*Threshold);
}

}  // namespace

hxResult_t msanPortStormControlTable::msanPortStormControlTable_(uriParameters p, request_rec* r) {
    return Storm::listLevel(p, r);
}

CLIENT* Storm::rpcStormRoutine() { return programClient<STORMCONTROL_PROG>(); }

const std::vector<hxNode::Leaf<Storm::st_BllData>>& Storm::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::keyLeaf(kKeyName, &R::ifName),
        hxNode::enumeration("msanPortBroadcastControlMode", &R::broadcastMode, kModes, 21, "",
                            setMode<&R::broadcastMode, STORMCONTROL_BROADCAST>),
        hxNode::writable("msanPortBroadcastControlThreshold", &R::broadcastThreshold, "",
                         setThreshold<&R::broadcastThreshold, STORMCONTROL_BROADCAST>),
        hxNode::enumeration("msanPortMulticastControlMode", &R::multicastMode, kModes, 21, "",
                            setMode<&R::multicastMode, STORMCONTROL_MULTICAST>),
        hxNode::writable("msanPortMulticastControlThreshold", &R::multicastThreshold, "",
                         setThreshold<&R::multicastThreshold, STORMCONTROL_MULTICAST>),
        hxNode::enumeration("msanPortUnicastControlMode", &R::unicastMode, kModes, 21, "",
                            setMode<&R::unicastMode, STORMCONTROL_UNICAST>),
        hxNode::writable("msanPortUnicastControlThreshold", &R::unicastThreshold, "",
                         setThreshold<&R::unicastThreshold, STORMCONTROL_UNICAST>),
    };
    return table;
}

hxResult_t Storm::_getNext(unsigned index, unsigned& interfaceId, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceOfTypes(index, interfaceId, name,
                                                       {RPC_IFC_TYPE_ETHERNET, RPC_IFC_TYPE_LAG});
}

hxResult_t Storm::_getData(unsigned interfaceId, st_BllData& data) {
    rpcStormInfoRes info{};
    hxResult_t res = storm_control::readStormState(result(), rpcStormRoutine, interfaceId, info);
    if (res.code != 0) return res;
    data.broadcastMode = info.broadcastEnabled ? 1 : 0;
    data.broadcastThreshold = info.broadcastRate;
    data.multicastMode = info.multicastEnabled ? 1 : 0;
    data.multicastThreshold = info.multicastRate;
    data.unicastMode = info.unicastEnabled ? 1 : 0;
    data.unicastThreshold = info.unicastRate;
    return res;
}

// The URL's interface is looked up first (no key: 136). POST sends the body's members; PATCH
// reads the interface's state first, so that a write never reaches an interface it cannot read.
// A POST without body names no interface to set (136); a PATCH without body sets nothing.
hxResult_t Storm::http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body) {
    st_BllData data;
    _setDefault(data);
    unsigned keyId = 0;
    hxResult_t res = hxBll::interfaces::interface_stringToId(p[1], keyId);
    if (res.code != 0) return res;
    if (hasBody) {
        res = parseAtUrlKey(data, body, p[1]);
        if (res.code != 0) return res;
    }
    if (hasBody || !isPost) data.ifName = p[1];
    if (!isPost) {
        res = _getData(keyId, data);
        if (res.code != 0) return res;
        // The read filled every value; only the body's members are sent.
        if (hasBody) res = parseJson(data, body);
        if (res.code != 0) return res;
    }
    return _setValues(data);
}

// What the element's write refuses before its first daemon call: no key (136, as the interface
// look-up answers an empty name without asking), an element that is no entry object (21 naming
// the entry), its members, and an "ifIndex" other than the key's.
hxResult_t Storm::checkArrayElement(bool, const uriParameters& p, rapidjson::Value& element) {
    unsigned none = 0;
    if (p[1].empty()) return hxBll::interfaces::interface_stringToId(p[1], none);
    if (!element.IsObject()) return fail(21, __LINE__, kEntryName);
    st_BllData data;
    _setDefault(data);
    return parseAtUrlKey(data, element, p[1]);
}

hxResult_t Storm::_setValues(st_BllData& data) {
    hxResult_t res = hxBll::interfaces::interface_stringToId(data.ifName, data.interfaceId);
    if (res.code != 0) return res;
    return Mib::_setValues(data);
}

hxResult_t Storm::stormControl_setEnable(unsigned interfaceId, rpcStormType type, bool on) {
    return hxRpcCall(result("Storm Control - state"), STORMCONTROL_PROG, rpcStormRoutine,
                     [&](CLIENT* c) { return rpc_storm_enable_1(interfaceId, type, on, c); }, hxReplyIsStatus, 161,
                     hxNoCopy);
}

hxResult_t Storm::stormControl_setRate(unsigned interfaceId, rpcStormType type, unsigned rate) {
    return hxRpcCall(result("Storm Control - rate"), STORMCONTROL_PROG, rpcStormRoutine,
                     [&](CLIENT* c) { return rpc_storm_set_rate_1(interfaceId, type, rate, c); }, hxReplyIsStatus,
                     161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
