// storm-control: the rate thresholds per interface and traffic class, and the drop action.
#include "storm_control.h"

using hxNode::Leaf;

namespace storm_control {

namespace {

using Thresholds = storm_config::storm_control::thresholds;
using Action = storm_config::storm_control::action;

const char* const kActionDrop = "action-drop";

void renderAction(const Action::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    if (d.actionDrop) v.SetString(rapidjson::StringRef(kActionDrop));
}

// "action-drop" switches storm control on, "" off; any other text is refused.
bool readAction(Action::st_BllData& d, const std::string& text) {
    if (text != kActionDrop && !text.empty()) return false;
    d.actionDrop = !text.empty();
    return true;
}

}  // namespace

// ---- thresholds ------------------------------------------------------------------------

const std::vector<Leaf<Thresholds::st_BllData>>& Thresholds::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::keyLeaf("interface-id", &st_BllData::interfaceName),
        trafficClassLeaf(&st_BllData::trafficClass, true),
        hxNode::writable("value", &st_BllData::rate, "", setRate),
        hxNode::writable("unit", &st_BllData::unit),  // read, no effect: rates are packets per second
    };
    return table;
}

CLIENT* Thresholds::rpcStormRoutine() { return programClient<STORMCONTROL_PROG>(); }

// A rate is a whole number of 32 bits: the reader takes a fraction for a type error, but it is a
// number the field cannot hold, as a negative one is.
hxResult_t Thresholds::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Node::parseJson(data, body);
    if (res.code == 25 && res.detail == "value" && body["value"].IsNumber()) res.code = 32;
    return res;
}

// The URL names the interface and the class written; the body may repeat them, or give the
// class the URL lacks, but never name others.
hxResult_t Thresholds::http_POST_PATCH_single(bool, uriParameters p, bool hasBody, rapidjson::Value& body) {
    st_BllData data;
    _setDefault(data);
    hxResult_t res = hxBll::interfaces::interface_stringToId(p[1], data.ifIndex);
    if (res.code != 0) return res;
    if (!hasBody) return fail(6300, __LINE__, "Storm control");
    res = parseJson(data, body);
    if (res.code != 0) return res;
    st_BllData url = data;
    url.interfaceName = p[1];
    res = refuseOtherBodyKey(url, data);
    if (res.code != 0) return res;
    data.interfaceName = p[1];
    if ((data.mask & kTrafficClassBit) == 0) {
        if (p[2].empty()) return fail(6300, __LINE__, "Traffic class");
        if (!trafficClassOf(p[2], data.trafficClass)) return fail(6301, __LINE__, "Traffic class");
    } else if (!p[2].empty() && p[2] != kTrafficClasses[data.trafficClass].text) {
        return fail(6301, __LINE__, "Traffic class");
    }
    res = _getData(data.ifIndex, data);
    if (res.code != 0) return res;
    return _setValues(data);
}

hxResult_t Thresholds::_getData(unsigned ifIndex, st_BllData& data) {
    return readStormState(result(), rpcStormRoutine, ifIndex, data.stormInfo);
}

void Thresholds::_setClass(st_BllData& data, int trafficClass) {
    const rpcStormInfoRes& s = data.stormInfo;
    data.trafficClass = trafficClass;
    data.rate = trafficClass == STORMCONTROL_BROADCAST   ? s.broadcastRate
                : trafficClass == STORMCONTROL_MULTICAST ? s.multicastRate
                                                         : s.unicastRate;
    data.unit = "pps";
}

hxResult_t Thresholds::setRate(const st_BllData& data) {
    return thresholds_setRate(data.ifIndex, static_cast<rpcStormType>(data.trafficClass), data.rate);
}

hxResult_t Thresholds::thresholds_setRate(unsigned ifIndex, rpcStormType trafficClass, unsigned rate) {
    return writeStorm(result("Thresholds - rate"), rpcStormRoutine,
                      [&](CLIENT* c) { return rpc_storm_set_rate_1(ifIndex, trafficClass, rate, c); });
}

// ---- action ----------------------------------------------------------------------------

const std::vector<Leaf<Action::st_BllData>>& Action::leaves() {
    static const std::vector<Leaf<st_BllData>> table = [] {
        Leaf<st_BllData> action = hxNode::writable("action", &st_BllData::actionDrop, "", setActionDrop);
        action.render = renderAction;
        action.fromText = readAction;
        action.badValueCode = 21;
        return std::vector<Leaf<st_BllData>>{action};
    }();
    return table;
}

CLIENT* Action::rpcStormRoutine() { return programClient<STORMCONTROL_PROG>(); }

hxResult_t Action::_getNext(unsigned position, unsigned& ifIndex, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceOfTypes(position, ifIndex, name,
                                                       {RPC_IFC_TYPE_ETHERNET, RPC_IFC_TYPE_LAG});
}

hxResult_t Action::firstInterface(bool& found, unsigned& ifIndex) {
    constexpr int kFound = -1;  // ends the walk at its first interface
    hxResult_t res = walkKeys([&](const hxNode::Key& key) {
        found = true;
        ifIndex = key.number;
        return hxResult(sHxModuleName, kFound);
    });
    return found ? result() : res;
}

// The switch as the first interface it covers has it: its broadcast class. Without such an
// interface the action is shown empty.
hxResult_t Action::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a) {
    bool found = false;
    unsigned ifIndex = 0;
    hxResult_t res = firstInterface(found, ifIndex);
    if (res.code != 0 || !found) return res;
    st_BllData data;
    res = _getData(ifIndex, data);
    if (res.code != 0) return res;
    return createJson(p[3], data, all || p[3].empty(), a, out);
}

hxResult_t Action::_getData(unsigned ifIndex, st_BllData& data) {
    rpcStormInfoRes info{};
    hxResult_t res = readStormState(result(), rpcStormRoutine, ifIndex, info);
    if (res.code == 0) data.actionDrop = info.broadcastEnabled != 0;
    return res;
}

// A body without "action" changes nothing.
hxResult_t Action::http_POST_PATCH_single(bool, uriParameters, bool hasBody, rapidjson::Value& body) {
    if (!hasBody) return fail(6300, __LINE__, "Storm control");
    st_BllData data;
    hxResult_t res = parseJson(data, body);
    if (res.code != 0) return res;
    return _setValues(data);
}

// A failure part way leaves the interfaces and classes before it changed.
hxResult_t Action::setActionDrop(const st_BllData& data) {
    return walkKeys([&](const hxNode::Key& key) {
        for (int c : {STORMCONTROL_BROADCAST, STORMCONTROL_MULTICAST, STORMCONTROL_UNICAST}) {
            hxResult_t res = thresholds_setEnable(key.number, static_cast<rpcStormType>(c), data.actionDrop);
            if (res.code != 0) return res;
        }
        return result();
    });
}

hxResult_t Action::thresholds_setEnable(unsigned ifIndex, rpcStormType trafficClass, bool enable) {
    return writeStorm(result("Thresholds - state"), rpcStormRoutine,
                      [&](CLIENT* c) { return rpc_storm_enable_1(ifIndex, trafficClass, enable, c); });
}

}  // namespace storm_control
