// The management network group of VELMARON-MSAN-BASICCONF-MIB. It does its GET in http_GET (a
// leaf in the URL over a query, the daemons read again for every query token) and reads the
// daemons on a PATCH only when it has a body, before parsing it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The management interface: addresses, MAC, protocol, VLAN, ACS URL, name servers.
class agentNetworkConfigGroup : public hxNode::Mib<agentNetworkConfigGroup> {
public:
    static constexpr const char* sHxModuleName = "Agent Network Config Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentNetworkConfigGroup"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;
    static constexpr std::array<const char*, 2> kSetterOrder{"agentNetworkMgmtVlan", "agentNetworkConfigProtocol"};

    struct st_BllData {
        unsigned ipAddress = 0;
        unsigned netMask = 0;
        unsigned gateway = 0;
        std::string mac;
        bool dhcp = false;  // the address protocol
        unsigned vlan = 0;
        std::string acsUrl;
        unsigned dnsPrimary = 0;
        unsigned dnsSecondary = 0;
        std::string domainName;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t network_setVlan(const st_BllData& data);
    static hxResult_t network_setProtocol(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
