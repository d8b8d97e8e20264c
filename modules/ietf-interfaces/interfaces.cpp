// ietf-interfaces: the module entry and the configuration list.
#include "ietf_interfaces.h"

#include "hxBoard.h"
#include "hxMain.h"

using hxNode::Leaf;

namespace ietf_interfaces {

namespace {

constexpr int kFeatureCombo = 8;

using Data = interfaces::interface::st_BllData;

void renderEnabled(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    // A state outside the daemon's three leaves the member out rather than guess.
    if (d.adminState == 0 || d.adminState == 1 || d.adminState == 2) v.SetBool(d.adminState != 0);
}

void renderType(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(interfaceTypeText(d.type)));
}

// Shown as a boolean, set by its own call; parseJson reads it.
Leaf<Data> enabledLeaf() {
    Leaf<Data> l = hxNode::computed<Data>("enabled", renderEnabled);
    l.setter = interfaces::interface::setInterfacesAdminState;
    return l;
}

}  // namespace

const char* interfaceTypeText(int type) {
    switch (type) {
    case RPC_IFC_TYPE_ETHERNET:
        return "ethernetCsmacd";
    case RPC_IFC_TYPE_ETHERNET_2:
        return isActive(kFeatureCombo) ? "ethernetCsmacd" : "unknown";
    case RPC_IFC_TYPE_GPON_OLT:
    case RPC_IFC_TYPE_ONU:
    case RPC_IFC_TYPE_ONU_VGEM:
        return "gpon";
    case RPC_IFC_TYPE_ETHERNET_OTHER:
        return "ethernet";
    case RPC_IFC_TYPE_LAG:
        return "ieee8023adLag";
    default:
        return "unknown";
    }
}

hxResult_t ietf_interfaces_(uriParameters params, restconfChildResource, request_rec* r) {
    return ietf_interfaces_root::level(params, r);
}

// ---- container ------------------------------------------------------------------------

hxResult_t interfaces::interfaces_(uriParameters in, request_rec* r) {
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, hxNode::kInterfaceListLevel);
    hxResult_t res = hxResult(sHxModuleName);
    if (!p[1].empty()) {
        // A write must name its interface whole: "ge0%2F1x" is not "ge0/1".
        if ((hxNode::isWrite(r) && !hxNode::keyTakenWhole(p)) || !hxNode::decodeNameKey(p[1])) {
            res.code = 17;
            return res;
        }
    }
    if (p[0] == interface::kEntryName) return interface::http_methods(p, r);
    if (!p[0].empty()) res.code = 14;
    return res;
}

// ---- list -----------------------------------------------------------------------------

const std::vector<Leaf<Data>>& interfaces::interface::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::writable("description", &st_BllData::description, "", setInterfacesDescription),
        enabledLeaf(),
        hxNode::computed<st_BllData>("type", renderType),
    };
    return table;
}

hxResult_t interfaces::interface::_getNext(unsigned position, unsigned& id, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceNotOfTypes(position, id, name, {RPC_IFC_TYPE_ETHERNET_OTHER});
}

hxResult_t interfaces::interface::getInterfacesAdminState(st_BllData& data) {
    return hxBll::interfaces::get_AdminState(data.id, data.adminState);
}

hxResult_t interfaces::interface::getInterfacesDescription(st_BllData& data) {
    return hxBll::interfaces::get_Description(data.id, data.description);
}

hxResult_t interfaces::interface::getInterfacesType(st_BllData& data) {
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    hxResult_t res = hxBll::interfaces::get_Type(data.id, type);
    if (res.code == 0) data.type = type;
    return res;
}

hxResult_t interfaces::interface::_getData(unsigned id, st_BllData& data) {
    data.id = id;
    hxResult_t res = getInterfacesAdminState(data);
    if (res.code == 0) res = getInterfacesDescription(data);
    if (res.code == 0) res = getInterfacesType(data);
    return res;
}

// The template reads "description"; two leaves it cannot: "enabled" is a boolean, or an integer
// where 1 enables and any other value disables, and "name", read as a text to be held against the
// URL's (one of another type is refused like any text member, never passed over).
hxResult_t interfaces::interface::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Node::parseJson(data, body);
    if (res.code != 0) return res;
    auto enabled = body.FindMember("enabled");
    if (enabled != body.MemberEnd()) {
        const rapidjson::Value& v = enabled->value;
        if (!v.IsBool() && !v.IsInt()) return fail(21, __LINE__, "enabled");
        data.adminState = v.IsBool() ? v.GetBool() : v.GetInt() == 1;
        data.mask |= kEnabledBit;
    }
    hxResult_t read = result();
    const int answer = hxJson::checkRead_String("name", body, data.name, read, "");
    if (answer == 1) return fail(read.code, __LINE__, "name");
    if (answer == 0) data.mask |= kNameBit;
    return res;
}

hxResult_t interfaces::interface::setInterfacesAdminState(const st_BllData& data) {
    return hxBll::interfaces::set_AdminState(data.id, data.adminState);
}

hxResult_t interfaces::interface::setInterfacesDescription(const st_BllData& data) {
    return hxBll::interfaces::set_Description(data.id, data.description);
}

}  // namespace ietf_interfaces
