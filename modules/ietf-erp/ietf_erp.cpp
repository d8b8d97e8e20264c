// The module entry, the daemon reads the classes share, and the two container routers.
#include "ietf_erp.h"

#include "erp_config.h"
#include "erp_state.h"
#include "hxRpcCall.h"

namespace ietf_erp {

namespace {

using hxNode::GenAChild;

// The module's two top containers, in the order the module table hands them to the frame.
const GenAChild kTops[] = {
    {"erp-config", erp_config::erp_config_, Join::Member, true},
    {"erp-state", erp_state::erp_state_, Join::Member, true},
};

// The whole module answers as its last container does: a failing erp-state fails it, a
// failing erp-config is left out.
const hxNode::GenAModule kModule = {sHxModuleName, "ietf-erp:", "restconfData", "ietf_erp_all", kTops,
                                    std::size(kTops), debugSwitch(), ietf_erp_all, Combine::LastResult,
                                    Module::kDebugSetName, operations_::operations};

// Status extractor for both ERPS reads. It is generic so that one lambda serves rpcErpsRingS and
// rpcErpsStateS replies alike, and it hands hxRpcCall the daemon's result as an int to judge.
auto erpsStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

}  // namespace

// Every entry point below hands the same module table to the Gen A frame, so containers, debug
// switch and operations are declared in one place.
hxResult_t ietf_erp_(uriParameters params, restconfChildResource kind, request_rec* r) {
    return hxNode::genAModuleEntry(kModule, params, kind, r);
}

hxResult_t restconfData(uriParameters p, request_rec* r) { return hxNode::genAModuleData(kModule, p, r); }

hxResult_t ietf_erp_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::genAModuleAll(kModule, p, r, value, a);
}

hxResult_t restconfOperations(uriParameters p, request_rec* r) {
    return hxNode::genAModuleOperations(kModule, p, r);
}

hxResult_t readRingConfig(hxResult_t result, unsigned instance, rpcErpsRingS& ring, size_t& count, int failCode) {
    // Zeroed before the call so that, when the copy step does not run, the caller sees no instance
    // records.
    count = 0;
    return hxRpcCall(std::move(result), ERPS_PROG, rpcErpsClient,
                     [&](CLIENT* c) {
                         // The stub takes a non-const char*, hence the cast on the constant ring
                         // name. The instance is narrowed to the 8 bits the wire carries.
                         return rpc_get_ring_config_1(const_cast<char*>(kAnyRing), static_cast<Uint8T>(instance), c);
                     },
                     erpsStatus, failCode,
                     [&](const rpcErpsRingS* reply) {
                         // The whole reply is copied out before the stub's buffer can be reused.
                         // The count is the daemon's instance count clamped to the records the
                         // reply actually holds.
                         ring = *reply;
                         count = yrpc::entriesInVector(reply->ring.instanceCount, reply->ring.instances);
                     });
}

// Same shape as readRingConfig, against the state stub; erp_state and the summary read capacities
// and instance states through it.
hxResult_t readRingState(hxResult_t result, unsigned instance, rpcErpsStateS& state, size_t& count, int failCode) {
    count = 0;
    return hxRpcCall(std::move(result), ERPS_PROG, rpcErpsClient,
                     [&](CLIENT* c) {
                         return rpc_get_ring_state_1(const_cast<char*>(kAnyRing), static_cast<Uint8T>(instance), c);
                     },
                     erpsStatus, failCode,
                     [&](const rpcErpsStateS* reply) {
                         state = *reply;
                         count = yrpc::entriesInVector(reply->state.instanceCount, reply->state.instances);
                     });
}

// Traced with the caller's function and line, not this one's, so the trace points at where the
// failure was found. The detail is attached after the result is built.
hxResult_t erpFailure(const char* moduleName, const char* function, int line, int code, const char* detail) {
    hxNode::traceFailureCode(debugSwitch(), function, line, code);
    hxResult_t res = hxResult(moduleName, code);
    res.detail = detail;
    return res;
}

hxResult_t checkOneRing(const char* moduleName, const char* function, const RingIndex& index) {
    // An empty name stands for the one ring. Only "ring1" passes: "ring1" gives a success for
    // `moduleName`, while "ring2" gives 6500.
    if (index.ringName.empty() || index.ringName == kOneRing) return hxResult(moduleName);
    return erpFailure(moduleName, function, __LINE__, 6500);
}

namespace erp_config {
namespace {
// The erp-config children, matched by name below the container: the leaf first, then the ring
// list.
const GenAChild kChildren[] = {
    {"notification-enabled", erp_config__::http_methods, Join::Replace, true},
    {"rings", rings::http_methods},
};
// No read mark: the leaf and the ring list answer as the last child read does.
const hxNode::GenARouter kRouter = {sHxModuleName, "erp_config_", "erp_config_all", hxNode::kContainerLevel, 0, 4,
                                    kChildren,     std::size(kChildren), debugSwitch(), Combine::LastResult};
}  // namespace

hxResult_t erp_config_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, p, r, value, a);
}
}  // namespace erp_config

namespace erp_state {
namespace {
// The capacities are one class, routed by each leaf's name and read once for the container.
const GenAChild kChildren[] = {
    {"max-rings-supported", erp_state__::http_methods, Join::Replace, true},
    {"max-instances-supported", erp_state__::http_methods, Join::Replace, true, true},
    {"max-instances-per-ring-supported", erp_state__::http_methods, Join::Replace, true, true},
    {"rings", rings::http_methods},
    {"summary", summary::http_methods},
};
// erp-state combines its children with AnySuccess, where erp-config and the module itself use
// LastResult.
const hxNode::GenARouter kRouter = {sHxModuleName, "erp_state_", "erp_state_all", hxNode::kContainerLevel, 0, 4,
                                    kChildren,     std::size(kChildren), debugSwitch(), Combine::AnySuccess};
}  // namespace

hxResult_t erp_state_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, p, r, value, a);
}
}  // namespace erp_state

}  // namespace ietf_erp
