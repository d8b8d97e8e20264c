// The node's FTP server switch in VELMARON-MSAN-MIB, kept by the network daemon. The container
// does its GET in http_GET (a leaf in the URL over a query, the daemon read again for every
// query token).
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The node's own FTP server: enabled (1) or disabled (2).
class msanFtpServerGlobal : public hxNode::Mib<msanFtpServerGlobal> {
public:
    static constexpr const char* sHxModuleName = "FTP Server Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanFtpServerGlobal"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        bool enabled = false;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return network_getFtpServerAdminState(data); }
    static hxResult_t network_getFtpServerAdminState(st_BllData& data);
    static hxResult_t network_setFtpServerAdminState(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
