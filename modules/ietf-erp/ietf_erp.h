// ietf-erp: the node's Ethernet protection ring as the ERPS daemon holds it. Every level fills
// the value its router hands down; the module entry writes the document once the whole GET
// succeeded, and the output of an operation once it succeeded.
//
//   data:        erp-config/{notification-enabled, rings}
//                erp-state/{max-rings-supported, max-instances-supported,
//                           max-instances-per-ring-supported, rings, summary}
//                debugEnable, debugDisable, debugGet
//   operations:  clear-statistics, clear-ring, switch-ring
//
// The daemon names an instance by its number (the ring id, 8 bits on the wire) and is sent
// the ring name "INVALID" wherever a request carries one: the node has one ring.
#pragma once

#include <rpc/rpc.h>

#include <vector>

#include "cfm.h"
#include "erps.h"
#include "hxMain.h"
#include "hxNodeGenA.h"

namespace ietf_erp {

constexpr const char* sHxModuleName = "ietf-erp";
// The ring name every ERPS request carries.
constexpr const char* kAnyRing = "INVALID";

using Allocator = hxNode::Allocator;
using hxNode::Combine;
using hxNode::Join;

// The module's own switch and daemon handles.
struct Module : hxNode::GenAModuleOwn<Module> {
    static constexpr const char* sHxModuleName = ietf_erp::sHxModuleName;
    static constexpr const char* kDebugSetName = "erpDebugSet";
};

// The module's one debug switch, off when the module is loaded.
inline constexpr auto debugSwitch = &Module::debugSwitch;
inline constexpr auto erpDebugSet = &Module::debugSet;
inline constexpr auto erpDebugGet = &Module::debugGet;

// The ERPS daemon's handle, and the CFM daemon's (linked MEPs of the instance ports); a failed
// one is made again at its next use.
inline constexpr auto rpcErpsClient = &Module::client<ERPS_PROG>;
inline constexpr auto rpcCfmClient = &Module::client<CFM_PROG>;

hxResult_t restconfData(uriParameters p, request_rec* r);
hxResult_t ietf_erp_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
hxResult_t restconfOperations(uriParameters p, request_rec* r);

// The daemon's ring configuration and ring state for one instance (0: every instance), copied
// out of the stub's reply with the number of valid instance records (clamped to the records
// the reply holds). No reply is 30; a refusal is `failCode` with the daemon's status.
hxResult_t readRingConfig(hxResult_t result, unsigned instance, rpcErpsRingS& ring, size_t& count, int failCode);
hxResult_t readRingState(hxResult_t result, unsigned instance, rpcErpsStateS& state, size_t& count, int failCode);

// A class's failure `code` (with `detail`), traced with the function and line that found it.
hxResult_t erpFailure(const char* moduleName, const char* function, int line, int code, const char* detail = "");

// What the levels above a ring's classes read from the URL, in either tree: the ring's name
// (decoded; empty when the URL names none, which stands for the one ring) and an instance's
// ring id and APS VLAN (0: not given).
struct RingIndex {
    std::string ringName;
    uint32_t ringId = 0;
    uint32_t apsVlan = 0;
};
constexpr const char* kOneRing = "ring1";
// 6500 for a ring name other than the one ring.
hxResult_t checkOneRing(const char* moduleName, const char* function, const RingIndex& index);

// The classes of the module: the Gen A frame with the module's switch.
template <class C>
using Node = hxNode::GenAOfModule<C, debugSwitch>;

namespace erp_config {
constexpr const char* sHxModuleName = "erp-config";
hxResult_t erp_config_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace erp_config

namespace erp_state {
constexpr const char* sHxModuleName = "erp-state";
hxResult_t erp_state_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace erp_state

namespace operations_ {
constexpr const char* sHxModuleName = "operations";
hxResult_t operations(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace operations_

}  // namespace ietf_erp
