// The port table: only its variation points, its read and its write.
#include "msanPortTable.h"

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Port = msanPortTable::msanPortEntry;

namespace {

constexpr const char* kUsageTypeLeaf = "msanPortUsageType";
// The combo modes the table passes through, shown as they are.
constexpr hxNode::ValueMap kUsageTypes[] = {{1, 1}, {2, 2}};

}  // namespace

// The entry; the key: letters and digits, one escaped slash and digits; the leaf.
const hxNode::Expression Port::kLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 7}, 3};

hxResult_t msanPortTable::msanPortTable_(uriParameters p, request_rec* r) { return Port::listLevel(p, r); }

CLIENT* Port::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

const std::vector<hxNode::Leaf<Port::st_BllData>>& Port::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::keyLeaf(kKeyName, &R::ifName),
        // A body's member that is no number names "Usage Type"; a body value or a stored mode
        // other than 1 or 2 is 21 or 20 with "Usage type".
        hxNode::mib::mapped(kUsageTypeLeaf, &R::comboMode, kUsageTypes, "Usage Type", setComboMode)
            .valueLabelled("Usage type"),
    };
    return table;
}

hxResult_t Port::_getNext(unsigned index, unsigned& interfaceId, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceOfTypes(index, interfaceId, name,
                                                       {RPC_IFC_TYPE_ETHERNET, RPC_IFC_TYPE_ETHERNET_2});
}

hxResult_t Port::_getData(unsigned interfaceId, st_BllData& data) {
    return hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_combo_mode_get_1(interfaceId, c); }, hxReplyCode, 131,
        [&](const rpcIfcResultComboMode* reply) { data.comboMode = reply->mode; });
}

hxResult_t Port::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                   request_rec* r) {
    p[1].clear();
    return Mib::http_GET_uriQuery(p, all, value, a, r);
}

// The body is read before the port is looked up, and a port it names must be the URL's; the
// only member is sent as given.
hxResult_t Port::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data;
    _setDefault(data);
    if (p[1].empty()) return fail(kMissingKeyCode, __LINE__);
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (given) {
        res = parseAtUrlKey(data, body, p[1]);
        if (res.code != 0) return res;
    }
    res = hxBll::interfaces::interface_stringToId(p[1], data.interfaceId);
    if (res.code != 0) return res;
    data.ifName = p[1];
    return _setValues(data);
}

hxResult_t Port::setComboMode(const st_BllData& data) {
    int status = 0;
    hxResult_t res = hxRpcCall(
        result("Combo mode"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) {
            return rpc_interface_combo_mode_set_1(data.interfaceId, static_cast<intfComboMode_t>(data.comboMode), c);
        },
        hxReplyIsStatus, 0, [&](const rpcIfcResultCode* reply) { status = *reply; });
    if (res.code != 0 || status == RPC_IFC_OK) return res;
    res.code = status == RPC_IFC_ALREADY_SET ? 138 : 139;
    res.backendCode = status;
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
