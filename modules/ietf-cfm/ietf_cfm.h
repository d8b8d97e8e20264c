// ietf-cfm: maintenance domains, associations, end points and their remote MEP databases of
// the node's CFM daemon, in the shape of the dot1agCfm tables. Every level fills the value its
// router hands down; the module entry writes the document once the whole GET succeeded.
//
//   dot1agCfmMd/{dot1agCfmMdTableNextIndex, dot1agCfmMdEntry[=md][/leaf]}
//   dot1agCfmMa/{dot1agCfmMaNetEntry[=md[,ma]], dot1agCfmMaCompEntry[=comp[,md[,ma]]], dot1agCfmMaMepListEntry}
//   dot1agCfmMep/{dot1agCfmMepEntry, dot1agCfmMepDbEntry}
//   debugEnable, debugDisable, debugGet
#pragma once

#include <rpc/rpc.h>

#include <vector>

#include "cfm.h"
#include "hxMain.h"
#include "hxNodeGenA.h"
#include "interface.h"

namespace ietf_cfm {

constexpr const char* sHxModuleName = "ietf-cfm";

using Allocator = hxNode::Allocator;

// The module's own switch and daemon handles.
struct Module : hxNode::GenAModuleOwn<Module> {
    static constexpr const char* sHxModuleName = ietf_cfm::sHxModuleName;
};

// The module's one debug switch, off when the module is loaded.
inline constexpr auto debugSwitch = &Module::debugSwitch;
inline constexpr auto debugSet = &Module::debugSet;
inline constexpr auto debugGet = &Module::debugGet;

// The CFM and interface daemons' handles; a failed one is made again at its next use.
inline constexpr auto rpcCfmClient = &Module::client<CFM_PROG>;
inline constexpr auto rpcInterfacesClient = &Module::client<INTERFACE_PROG>;

hxResult_t restconfData(uriParameters p, request_rec* r);
hxResult_t ietf_cfm_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

// The smallest index from 1 to 4094 that none of `taken` holds; 0 when all are.
int nextFreeIndex(const std::vector<unsigned>& taken);

// The classes of the module: the Gen A frame with the module's switch.
template <class C>
using Node = hxNode::GenAOfModule<C, debugSwitch>;

namespace dot1agCfmMd {
constexpr const char* sHxModuleName = "dot1agCfmMd";
hxResult_t dot1agCfmMd_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace dot1agCfmMd

namespace dot1agCfmMa {
constexpr const char* sHxModuleName = "dot1agCfmMa";
hxResult_t dot1agCfmMa_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace dot1agCfmMa

namespace dot1agCfmMep {
constexpr const char* sHxModuleName = "dot1agCfmMep";
hxResult_t dot1agCfmMep_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
}  // namespace dot1agCfmMep

}  // namespace ietf_cfm
