// ietf-access-control-list: the module entry, the "acls" level and container, and the ACL
// statistics report interval.
#include "ietf_access_control_list.h"

#include <climits>

#include "hxNodeMib.h"
#include "hxRpcCall.h"

namespace ietf_access_control_list {

namespace {

using Interval = acls::acl_stats_report_interval;

// The module's one top node; the module alone answers nothing, whatever the method.
class module_root : public hxNode::Container<module_root> {
public:
    static constexpr const char* sHxModuleName = "IETF Access Control List";
    static constexpr hxNode::Child kChildren[] = {{"acls", acls::acls_, nullptr}};
    static hxResult_t http_methods(uriParameters, request_rec* r) { return hxNode::answerUnreadWrite(sHxModuleName, r); }
};

// The children of "acls"; no name is the container itself.
const hxNode::NodeRoute kAclsRoutes[] = {
    {"", acls::http_methods},
    {acls::acl::kEntryName, acls::acl::http_methods},
    {Interval::kNodeName, Interval::http_methods},
    {attachment_points::kNodeName, attachment_points::attachmentPoints_},
};

// The interval a POST names after "=" or "/", up to a query: decimal digits within 32 bits,
// none for 0.
bool intervalOf(const std::string& slot, unsigned& interval) {
    const std::string text = slot.substr(0, slot.find('?'));
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT_MAX) return false;
    }
    interval = static_cast<unsigned>(value);
    return true;
}

// What a DELETE's URL names below the interval: the first segment after the one value a POST
// would take ("5/x": "x"), or, where the text starts with no such value, the first segment after
// the name ("_x", "x=y", "12s"). Empty where the text is that value alone, with or without a
// trailing "/".
std::string belowTheValue(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string first = text.substr(0, slash);
    unsigned ignored = 0;
    if (first.empty() || !intervalOf(first, ignored)) return hxNode::firstName(text);
    return slash == std::string::npos ? std::string() : hxNode::firstName(text.substr(slash));
}

}  // namespace

hxResult_t ietf_access_control_list(uriParameters params, restconfChildResource, request_rec* r) {
    return module_root::level(params, r);
}

// ---- acls ----------------------------------------------------------------------------------

hxResult_t acls::acls_(uriParameters p, request_rec* r) {
    return hxNode::routeByName(p, r, hxNode::kRouterLevel, kAclsRoutes, std::size(kAclsRoutes), sHxModuleName);
}

hxResult_t acls::http_methods(uriParameters p, request_rec* r) {
    if (r != nullptr && hxNode::methodOf(r) != hxNode::kGet) return hxNode::answerUnreadWrite(sHxModuleName, r);
    return Container::http_methods(p, r);
}

hxResult_t acls::http_GET(uriParameters, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    const uriParameters none;
    hxResult_t res = acl::http_GET(none, value, a, r);
    if (res.code != 0) return res;
    res = attachment_points::interface::http_GET(none, value, a, r);
    if (res.code != 0) return res;
    return result();
}

// ---- acl-stats-report-interval -----------------------------------------------------------------

const std::vector<hxNode::Leaf<Interval::st_BllData>>& Interval::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly(kNodeName, &st_BllData::interval),
    };
    return table;
}

CLIENT* Interval::rpcVxbridgeRoutine() { return programClient<BRIDGE_PROG>(); }

hxResult_t Interval::http_methods(uriParameters p, request_rec* r) {
    if (p[0] != kNodeName) return fail(14, __LINE__);
    return Node::http_methods(p, r);
}

hxResult_t Interval::http_GET(uriParameters, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    const uriParameters none;
    return http_GET_uriParameters(none, true, value, a);
}

hxResult_t Interval::http_POST_PATCH(bool, uriParameters p, request_rec*) {
    st_BllData data;
    if (!intervalOf(p[1], data.interval)) return fail(340, __LINE__, kNodeName);
    return _setValues(data);
}

std::string Interval::deleteLeaf(const uriParameters& p) { return belowTheValue(p[1]); }

hxResult_t Interval::http_DELETE(uriParameters, request_rec*) {
    st_BllData data;
    data.interval = kDefaultInterval;
    return _setValues(data);
}

hxResult_t Interval::_getData(st_BllData& data) {
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [](CLIENT* c) { return rpc_acl_get_statistics_notification_interval_1(c); },
        [](const rpcResultAclInterval* reply) { return static_cast<int>(reply->result); }, 199,
        [&](const rpcResultAclInterval* reply) { data.interval = reply->interval; });
}

hxResult_t Interval::_setValues(st_BllData& data) {
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_set_statistics_notification_interval_1(data.interval, c); },
        hxReplyIsStatus, 199, hxNoCopy);
}

}  // namespace ietf_access_control_list
