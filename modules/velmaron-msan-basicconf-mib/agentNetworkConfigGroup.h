// The management network and serial port groups of VELMARON-MSAN-BASICCONF-MIB. Both do their
// GET in http_GET (a leaf in the URL over a query, the daemons read again for every query
// token) and read the daemons on a PATCH only when it has a body, before parsing it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

constexpr const char* kModuleMember = "VELMARON-MSAN-BASICCONF-MIB:";
constexpr const char* kModuleName = "VELMARON-MSAN-BASICCONF-MIB";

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

// The serial port: time-out and baud rate, and the line settings shown only.
class agentSerialGroup : public hxNode::Mib<agentSerialGroup> {
public:
    static constexpr const char* sHxModuleName = "Agent Serial Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSerialGroup"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        unsigned timeout = 0;
        int baudRate = 0;
        int charSize = 0;
        bool flowControl = false;
        bool twoStopBits = false;
        int parity = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return serial_getSerialPortInfo(data); }
    static hxResult_t serial_getSerialPortInfo(st_BllData& data);
    static hxResult_t serial_setSerialTimeout(const st_BllData& data);
    static hxResult_t serial_setSerialBaudRate(const st_BllData& data);
    static CLIENT* rpcSysInfoRoutine();
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
