// The management network settings of VELMARON-MSAN-MIB: a container doing its GET in http_GET
// (a leaf in the URL over a query, the daemons read again for every query token) and reading the
// daemons on a PATCH only when it has a body.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Address, mask and gateway, and the two DHCP options.
class msanNetworkGlobal : public hxNode::Mib<msanNetworkGlobal> {
public:
    static constexpr const char* sHxModuleName = "Agent Network Config Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanNetworkGlobal"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        unsigned ipAddress = 0;
        unsigned netMask = 0;
        unsigned gateway = 0;
        bool dhcp = false;  // the address protocol as read: sent along with both options
        bool vendorSpecific = false;
        bool option82 = false;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t network_setIpMask(const st_BllData& data);
    static hxResult_t network_setGateway(const st_BllData& data);
    static hxResult_t network_setDhcpServerVendorSpecific(const st_BllData& data);
    static hxResult_t network_setDhcpClientLocalOption82(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
