// The software information container: only its variation points and daemon calls.
#include "msanSwInfo.h"

#include <algorithm>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;

namespace {

constexpr const char* kBuildTime = "msanSwBuildTime";

// Whether the running request can show the build time: set by msanSwInfo::http_GET for the
// reading it then makes on the same worker thread.
thread_local bool tBuildTimeWanted = true;

// The name of boot package k, empty when the daemon reported fewer.
template <size_t K>
void packageName(const msanSwInfo::st_BllData& d, rapidjson::Value& v, Allocator& a) {
    v = hxNode::jsonText(d.packages.size() > K ? yrpc::textOfField(d.packages[K].name) : std::string(), a);
}

void buildTime(const msanSwInfo::st_BllData& d, rapidjson::Value& v, Allocator& a) {
    v = hxNode::jsonText(yrpc::textOfField(d.swVersion.buildTime), a);
}

}  // namespace

CLIENT* msanSwInfo::rpcCliConfigRoutine() { return programClient<CLICONFIG_PROG>(); }

CLIENT* msanSwInfo::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<Leaf<msanSwInfo::st_BllData>>& msanSwInfo::leaves() {
    using R = st_BllData;
    static const std::vector<Leaf<R>> table = {
        hxNode::computed<R>("msanSwSteerVersion", packageName<0>),
        hxNode::computed<R>("msanReservePackage", packageName<1>),
        hxNode::computed<R>(kBuildTime, buildTime),
    };
    return table;
}

hxResult_t msanSwInfo::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    // Without a query: no leaf, or the build time's. With one: "fields" alone (or nothing),
    // or the build time among its tokens.
    if (hxNode::hasQuery(r)) {
        std::vector<std::string> tokens;
        bool single = true;
        check_url_query_args(r, tokens, single);
        tBuildTimeWanted = single || std::find(tokens.begin(), tokens.end(), kBuildTime) != tokens.end();
    } else {
        tBuildTimeWanted = p[1].empty() || p[1] == kBuildTime;
    }
    return Mib::http_GET(p, value, a, r);
}

hxResult_t msanSwInfo::_getData(st_BllData& data) { return _getData(data, tBuildTimeWanted); }

hxResult_t msanSwInfo::_getData(st_BllData& data, bool withBuildTime) {
    hxResult_t res = getSwVersion(data);
    if (res.code != 0 || !withBuildTime) return res;
    return getSwBuildTime(data);
}

hxResult_t msanSwInfo::getSwVersion(st_BllData& data) {
    return hxRpcCall(result("SW version"), CLICONFIG_PROG, rpcCliConfigRoutine,
                     [](CLIENT* c) { return cliconfig_rpc_get_boot_packages_and_status_1(c); },
                     [](const CliConfigRpcResultPacksAndStatus* reply) { return reply->value; }, 160,
                     [&](const CliConfigRpcResultPacksAndStatus* reply) {
                         const size_t count = std::min<size_t>(reply->count, kMaxPackages);
                         data.packages.assign(reply->packs, reply->packs + count);
                     });
}

hxResult_t msanSwInfo::getSwBuildTime(st_BllData& data) {
    return hxRpcCall(result("SW build time"), NETWORK_PROG, rpcNetworkRoutine,
                     [](CLIENT* c) { return rpc_network_get_sw_data_1(c); }, hxNoStatus, 0,
                     [&](const rpcNetworkSWVersion* reply) { data.swVersion = *reply; });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
