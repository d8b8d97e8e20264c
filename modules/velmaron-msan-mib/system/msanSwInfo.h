// VELMARON-MSAN-MIB msanSwInfo: which software the node runs. Read-only.
//
//   msanSwInfo[/<leaf>]   the boot package and the reserve one (CLI configuration daemon) and
//                         the build time (network daemon, asked only when it can be shown)
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "cliconfig.h"
#include "hxNodeMib.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSwInfo : public hxNode::Mib<msanSwInfo> {
public:
    static constexpr const char* sHxModuleName = "SwInfo";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSwInfo"};
    static constexpr int kQueryRefusedCode = 14;
    // The daemon's reply carries five packages at most, whatever count it gives.
    static constexpr size_t kMaxPackages = 5;

    struct st_BllData {
        std::vector<CliConfigRpcPackNameAndStatus> packages;  // the running one first
        rpcNetworkSWVersion swVersion{};
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    // Decides from the URL's leaf or the query whether the build time can be shown, so that
    // the network daemon is asked only then.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
    // The packages, and the build time where this request can show it.
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getData(st_BllData& data, bool withBuildTime);
    static hxResult_t getSwVersion(st_BllData& data);
    static hxResult_t getSwBuildTime(st_BllData& data);
    static CLIENT* rpcCliConfigRoutine();
    static CLIENT* rpcNetworkRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
