// The filtering database: its router and the container with the MAC table's counters.
#include "filtering_database.h"

#include "filtering_entry.h"
#include "vlan_registration_entry.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {

namespace {

// The first word (a child or a member name), then the rest from the first other character.
const hxNode::Expression kLevel = {"([a-zA-Z0-9\\-]+)?(.+)?", {1, 2}, 2};

using hxNode::GenAChild;
using hxNode::Join;

// The container's own members take every name no other child has; then the lists, in the
// order a plain read shows them. A GET ends at the first failure.
const GenAChild kChildren[] = {
    {"filtering-database", filtering_database::http_methods, Join::Whole, false, false, true},
    {"vlan-registration-entry", vlan_registration_entry_::vlanRegistrationEntry_},
    {"filtering-entry", filtering_entry_::filteringEntry_},
};
const hxNode::GenARouter kRouter = {
    sHxModuleName, "filteringDatabase_", "filteringDatabase_", kLevel, 0, 4, kChildren, std::size(kChildren),
    debugSwitch(), hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Number, hxNode::GenARoute::Walk, true, false,
    nullptr, true};

}  // namespace

hxResult_t filteringDatabase_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, in, r, value, a);
}

// ---- the container ---------------------------------------------------------------------

const std::vector<hxNode::Leaf<filtering_database::st_BllData>>& filtering_database::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("size", &st_BllData::size),
        hxNode::readOnly("dynamic-entries", &st_BllData::dynamicEntries),
    };
    return table;
}

hxResult_t filtering_database::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                      Allocator& a) {
    hxResult_t res = EntryNode::http_GET_uriParameters(p, all, value, a);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t filtering_database::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                                 request_rec* r) {
    hxResult_t res = EntryNode::http_GET_uriQuery(p, all, value, a, r);
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t filtering_database::createJson(std::string member, st_BllData data, bool all, Allocator& a,
                                          rapidjson::Value& out) {
    return createJsonBySubstring(sHxModuleName, leaves(), member, data, all, a, out);
}

// The counters as the daemon counts them: unsigned.
hxResult_t filtering_database::_getData(st_BllData& data) {
    hxBll::vxBridge::macTableInfo_t info = {};
    hxResult_t res = hxBll::vxBridge::getMacTableInfo(info);
    if (res.code != 0) {
        res.detail = "dynamic-entries";
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    data.size = info[3];
    data.dynamicEntries = info[1];
    return res;
}

}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
