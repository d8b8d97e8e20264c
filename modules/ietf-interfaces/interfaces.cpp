// ietf-interfaces: the module entry and the configuration list.
#include "ietf_interfaces.h"

#include "hxBoard.h"
#include "hxMain.h"

using hxNode::Leaf;

namespace ietf_interfaces {

namespace {

constexpr const char* kModuleName = "ietf_interfaces";
constexpr int kFeatureCombo = 8;

hxResult_t moduleFail(int code) {
    hxResult_t r = hxResult(kModuleName);
    r.code = code;
    return r;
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
    if (r == nullptr) return moduleFail(10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    if (p[0].empty()) return ietf_interfaces_all(p, r);
    if (p[0] == "interfaces-state") return interfaces_state::interfacesState_(p, r);
    if (p[0] == "interfaces") return interfaces::interfaces_(p, r);
    return moduleFail(14);
}

hxResult_t ietf_interfaces_all(uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = interfaces_state::interfacesState_all(p, value, doc.GetAllocator(), r);
    if (res.code != 0) return res;
    const char* const wrapper[] = {"ietf-interfaces:"};
    hxNode::wrapValue(value, wrapper, 1, doc.GetAllocator());
    hxNode::writeDocument(r, value);
    return res;
}

// ---- container ------------------------------------------------------------------------

hxResult_t interfaces::interfaces_(uriParameters in, request_rec* r) {
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, hxNode::kInterfaceListLevel);
    hxResult_t res = hxResult(sHxModuleName);
    if (!p[1].empty()) {
        // A write must name its interface whole: "ge0%2F1x" is not "ge0/1".
        if (hxNode::isWrite(r) && !hxNode::keyTakenWhole(text, p[1])) {
            res.code = 17;
            return res;
        }
        if (!hxNode::decodeNameKey(p[1])) {
            res.code = 17;
            return res;
        }
    }
    if (p[0].empty()) return http_methods(p, r);
    if (p[0] == "interface") return interface::http_methods(p, r);
    res.code = 14;
    return res;
}

hxResult_t interfaces::http_methods(uriParameters, request_rec*) { return hxResult(sHxModuleName); }

// ---- list -----------------------------------------------------------------------------

namespace {

using Data = interfaces::interface::st_BllData;

void renderEnabled(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    // A state outside the daemon's three leaves the member out rather than guess.
    if (d.adminState == 0 || d.adminState == 1 || d.adminState == 2) v.SetBool(d.adminState != 0);
}

void renderType(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(interfaceTypeText(d.type)));
}

}  // namespace

const std::vector<Leaf<Data>>& interfaces::interface::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("description", &st_BllData::description),
        hxNode::computed<st_BllData>("enabled", renderEnabled),
        hxNode::computed<st_BllData>("type", renderType),
    };
    return table;
}

hxResult_t interfaces::interface::_setDefault(st_BllData& data) {
    data.mask = 0;
    return result();
}

hxResult_t interfaces::interface::_getNext(unsigned position, unsigned& id, std::string& name) {
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    hxResult_t res = hxBll::interfaces::get_NextInterface(position, id, name, type);
    if (res.code == 0 && type == RPC_IFC_TYPE_ETHERNET_OTHER) res.code = 137;
    return res;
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

// One interface by its name (shown whatever its type), or the walk of the daemon's list.
hxResult_t interfaces::interface::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                         hxNode::Allocator& a) {
    const std::string& leaf = p[2];
    all = all || leaf.empty();
    rapidjson::Value array(rapidjson::kArrayType);
    if (!p[1].empty()) {
        st_BllData data;
        data.name = p[1];
        hxResult_t res = hxBll::interfaces::interface_stringToId(p[1], data.id);
        if (res.code == 0) res = _getData(data.id, data);
        if (res.code != 0) return res;
        rapidjson::Value entry(rapidjson::kObjectType);
        createJson(leaf, data, all, a, entry);
        array.PushBack(entry, a);
    } else {
        hxResult_t res = walkKeys([&](const hxNode::Key& key) {
            st_BllData data;
            _setDefault(data);
            data.id = key.number;
            data.name = key.text;
            hxResult_t step = _getData(data.id, data);
            if (step.code != 0) return step;
            rapidjson::Value entry(rapidjson::kObjectType);
            createJson(leaf, data, all, a, entry);
            array.PushBack(entry, a);
            return step;
        });
        if (res.code != 0) return res;
    }
    value.AddMember("interface", array, a);
    return result();
}

// The walk filtered by the URL's key (a name no interface has selects nothing) and shaped
// by the "fields" tokens.
hxResult_t interfaces::interface::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value,
                                                    hxNode::Allocator& a, request_rec* r) {
    std::vector<std::string> tokens;
    check_url_query_args(r, tokens, all);
    rapidjson::Value array(rapidjson::kArrayType);
    hxResult_t res = walkKeys([&](const hxNode::Key& key) {
        if (!p[1].empty() && key.text != p[1]) return result();
        if (!tokens.empty() && tokens[0] != "fields") return fail(13, __LINE__);
        st_BllData data;
        _setDefault(data);
        data.id = key.number;
        data.name = key.text;
        hxResult_t step = _getData(data.id, data);
        if (step.code != 0) return step;
        rapidjson::Value entry(rapidjson::kObjectType);
        if (tokens.empty()) createJson("", data, all, a, entry);
        for (const std::string& token : tokens) createJson(token, data, all, a, entry);
        array.PushBack(entry, a);
        return step;
    });
    if (res.code != 0) return res;
    value.AddMember("interface", array, a);
    return result();
}

// "description" a string; "enabled" a boolean, or an integer where 1 enables and any other
// value disables. "name" only has to agree with the URL; "type" is read-only and ignored.
hxResult_t interfaces::interface::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    res.code = 21;
    data.mask = 0;
    if (!body.IsObject()) return res;
    int answer = hxJson::checkRead_String("description", body, data.description, res, "");
    if (answer == 1) return res;
    if (answer == 0) data.mask |= kMaskDescription;
    auto enabled = body.FindMember("enabled");
    if (enabled != body.MemberEnd()) {
        if (enabled->value.IsInt()) {
            data.adminState = enabled->value.GetInt() == 1 ? 1 : 0;
        } else if (enabled->value.IsBool()) {
            data.adminState = enabled->value.GetBool() ? 1 : 0;
        } else {
            res.code = 21;
            res.detail = "enabled";
            return res;
        }
        data.mask |= kMaskAdminState;
    }
    auto name = body.FindMember("name");
    if (name != body.MemberEnd() && name->value.IsString() && data.name != name->value.GetString()) {
        res.code = kKeyMismatchCode;
        res.detail = "name";
        return res;
    }
    res.code = 0;
    res.detail.clear();
    return res;
}

// PATCH changes only what the body gives; nothing is read first.
hxResult_t interfaces::interface::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data;
    _setDefault(data);
    hxResult_t res = hxBll::interfaces::interface_stringToId(p[1], data.id);
    if (res.code != 0) return res;
    data.name = p[1];
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (given) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
    }
    return _setValues(data);
}

// The administrative state before the description; the first refusal stops.
hxResult_t interfaces::interface::_setValues(st_BllData& data) {
    hxResult_t res = result();
    if (data.mask & kMaskAdminState) {
        res = setInterfacesAdminState(data);
        if (res.code != 0) return res;
    }
    if (data.mask & kMaskDescription) res = setInterfacesDescription(data);
    return res;
}

hxResult_t interfaces::interface::setInterfacesAdminState(st_BllData data) {
    return hxBll::interfaces::set_AdminState(data.id, data.adminState);
}

hxResult_t interfaces::interface::setInterfacesDescription(const st_BllData& data) {
    return hxBll::interfaces::set_Description(data.id, data.description);
}

}  // namespace ietf_interfaces
