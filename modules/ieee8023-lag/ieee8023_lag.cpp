// ieee8023-lag: the module entry, its two container levels and what the lists share.
#include "ieee8023_lag.h"

#include <algorithm>

namespace ieee8023_lag {

namespace {

// Groups 1, 3 and 5 fill slots 0 to 2: the list name, its numeric key and the last name after a
// slash.
const hxNode::Expression kListLevel = {"([a-zA-Z0-9\\-]+)(=([0-9]+))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 5}, 3};

using Level = hxResult_t (*)(uriParameters, request_rec*);

// One list name of a container and the handler that serves it.
struct Route {
    const char* name;
    Level level;
};

// A container level: its list by name (14 for another), the container itself without one.
template <size_t N>
hxResult_t routeList(const char* moduleName, const uriParameters& in, request_rec* r, const Route (&routes)[N],
                     Level own) {
    uriParameters p;
    const bool keyTaken = takeListLevel(in[1], p);
    // An empty name selects the container's own handler; a name matching a route replaces it.
    Level level = p[0].empty() ? own : nullptr;
    for (const Route& route : routes)
        if (p[0] == route.name) level = route.level;
    if (level == nullptr) return hxResult(moduleName, 14);
    // The name is checked before the key, so an unknown list with a bad key is 14, not 17.
    if (!keyTaken) return hxResult(moduleName, 17);
    return level(p, r);
}

}  // namespace

hxResult_t ieee8023_lag_(uriParameters params, restconfChildResource, request_rec* r) {
    // Every request for the module starts at the root container.
    return ieee8023_lag_root::level(params, r);
}

hxResult_t ieee8023_lag_all(uriParameters p, request_rec* r) { return ieee8023_lag_root::readAll(p, r); }

// ---- container levels ------------------------------------------------------------------

hxResult_t dot3adAgg::dot3adAgg_(uriParameters p, request_rec* r) {
    // Both of this container's lists.
    static constexpr Route routes[] = {
        {dot3adAggEntry::kEntryName, dot3adAggEntry::http_methods},
        {dot3adAggPortListEntry::kEntryName, dot3adAggPortListEntry::http_methods},
    };
    return routeList(sHxModuleName, p, r, routes, http_methods);
}

hxResult_t dot3adAgg::http_methods(uriParameters p, request_rec* r) { return dot3adAggEntry::http_methods(p, r); }

hxResult_t dot3adAgg::dot3adAgg_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    // The list name is forced and the key cleared, so the whole-module read returns every
    // aggregator.
    p[0] = dot3adAggEntry::kEntryName;
    p[1].clear();
    return dot3adAggEntry::http_GET(p, true, value, a, r);
}

hxResult_t dot3adAggPort::dot3adAggPort_(uriParameters p, request_rec* r) {
    static constexpr Route routes[] = {{dot3adAggPortEntry::kEntryName, dot3adAggPortEntry::http_methods}};
    return routeList(sHxModuleName, p, r, routes, http_methods);
}

hxResult_t dot3adAggPort::http_methods(uriParameters p, request_rec* r) {
    return dot3adAggPortEntry::http_methods(p, r);
}

// ---- shared ----------------------------------------------------------------------------

bool takeListLevel(const std::string& text, uriParameters& p) {
    p = hxNode::parseLevel(text, kListLevel);
    // Without a key, the result is false only when the name is followed by "=". For example,
    // "dot3adAggEntry=x" left the key unmatched.
    if (p[1].empty()) return text.compare(0, p[0].size() + 1, p[0] + "=") != 0;
    unsigned number = 0;
    if (!hxNode::keyTakenWhole(p) || !hxNode::decodeNumberKey(p[1], number)) return false;
    // The key is rewritten as the decoded number's decimal text.
    p[1] = std::to_string(number);
    return true;
}

unsigned keyNumber(const std::string& key) {
    unsigned number = 0;
    // The decoder's return is ignored, so the result is whatever number holds after the call,
    // starting from 0.
    hxNode::decodeNumberKey(key, number);
    return number;
}

hxResult_t checkInterfaceType(hxResult_t result, ClientCreator client, unsigned ifIndex, rpcIfcType wanted) {
    rpcIfcType type = wanted;
    // The detail "type" marks a failed type call; a wrong type is 131 with no detail.
    result.detail = "type";
    result = hxRpcCall(
        std::move(result), INTERFACE_PROG, client, [&](CLIENT* c) { return rpc_interface_type_get_1(ifIndex, c); },
        hxReplyCode, 131, [&](const rpcIfcResultType* reply) { type = reply->type; });
    if (result.code != 0) return result;
    result.detail.clear();
    if (type != wanted) result.code = 131;
    return result;
}

hxResult_t memberNames(hxResult_t result, ClientCreator client, unsigned aggregator, std::vector<std::string>& names) {
    // The names are cleared first, so findAggregator's reuse of the vector carries nothing over
    // from another group.
    names.clear();
    result.detail = "lag";
    result = hxRpcCall(
        std::move(result), INTERFACE_PROG, client,
        [&](CLIENT* c) { return rpc_interface_lag_member_list_get_1(aggregator, c); }, hxReplyCode, 131,
        [&](const rpcIfcResultLagList* reply) {
            // At most 36 members are read, whatever count the reply gives.
            const u_int count = std::min<u_int>(reply->memberCount, 36);
            for (u_int i = 0; i < count; ++i) names.push_back(yrpc::textOfField(reply->members[i].member.name));
        });
    // A failure keeps "lag" as its detail.
    if (result.code == 0) result.detail.clear();
    return result;
}

}  // namespace ieee8023_lag
