// The management network and serial port groups: only their variation points.
#include "agentNetworkConfigGroup.h"

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"
#include "sysinfo.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

// ---- agentNetworkConfigGroup ------------------------------------------------------------

CLIENT* agentNetworkConfigGroup::rpcNetworkRoutine() {
    static yrpc::Handle handle(NETWORK_PROG);
    return handle.get();
}

const std::vector<hxNode::Leaf<agentNetworkConfigGroup::st_BllData>>& agentNetworkConfigGroup::leaves() {
    using R = st_BllData;
    // The protocol flag is DHCP on (shown 3) or a static address (shown 1).
    static const hxNode::ValueMap kProtocols[] = {{1, 3}, {0, 1}};
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::ipv4Address<&R::ipAddress>("agentNetworkIPAddress", "IP Address"),
        hxNode::mib::ipv4Address<&R::netMask>("agentNetworkSubnetMask", "Subnet Mask"),
        hxNode::mib::ipv4Address<&R::gateway>("agentNetworkDefaultGateway", "Default Gateway"),
        hxNode::mib::leaf("agentNetworkBurnedInMacAddress", &R::mac, "Burned In MAC Address"),
        hxNode::mib::mapped("agentNetworkConfigProtocol", &R::dhcp, kProtocols, "Config Protocol", network_setProtocol),
        hxNode::mib::writable("agentNetworkMgmtVlan", &R::vlan, "Management VLAN", network_setVlan),
        hxNode::mib::leaf("agentNetworkAcsServerUrl", &R::acsUrl, "ACS Server URL"),
        hxNode::mib::ipv4Address<&R::dnsPrimary>("agentNetworkPrimaryDnsIpAddress", "Primary DNS IP Address"),
        hxNode::mib::ipv4Address<&R::dnsSecondary>("agentNetworkSecondaryDnsIpAddress", "Secondary DNS IP Address"),
        hxNode::mib::leaf("agentNetworkDomainName", &R::domainName, "Domain Name"),
    };
    return table;
}

// Network information, gateway, ACS information, name servers, domain name; the first failure
// is the answer, under the wrapper's name.
hxResult_t agentNetworkConfigGroup::_getData(st_BllData& data) {
    rpcNetworkInfo network{};
    hxResult_t res = hxBll::network::getNetwork(network);
    if (res.code != 0) return res;
    data.ipAddress = network.ipAddress;
    data.netMask = network.netMask;
    hxBll::network::convert_mac_StructToString(network.macAddress, data.mac);
    data.dhcp = network.dhcp != 0;
    data.vlan = network.mgmtVlan;

    rpcNetworkIpResult gateway{};
    res = hxBll::network::getGetway(gateway);
    if (res.code != 0) return res;
    data.gateway = gateway.gateway;

    rpcAcsInfoWS acs{};
    res = hxBll::acs::getCurrentInfo(acs);
    if (res.code != 0) return res;
    data.acsUrl = yrpc::textOfField(acs.url);

    rpcNetworkDnsInfo dns{};
    res = hxBll::network::getDnsServers(dns);
    if (res.code != 0) return res;
    data.dnsPrimary = dns.primary;
    data.dnsSecondary = dns.secondary;

    rpcStringResult domain{};
    res = hxBll::network::getDomainName(domain);
    if (res.code != 0) return res;
    data.domainName = yrpc::textOfField(domain.text);
    return res;
}

hxResult_t agentNetworkConfigGroup::network_setVlan(const st_BllData& data) {
    return hxRpcCall(
        result("VLAN"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_vlan_1(data.vlan, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t agentNetworkConfigGroup::network_setProtocol(const st_BllData& data) {
    return hxRpcCall(
        result("Protocol"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_protocol_1(data.dhcp ? TRUE : FALSE, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

// ---- agentSerialGroup ---------------------------------------------------------------------

CLIENT* agentSerialGroup::rpcSysInfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

const std::vector<hxNode::Leaf<agentSerialGroup::st_BllData>>& agentSerialGroup::leaves() {
    using R = st_BllData;
    // Baud-rate codes pass unchanged; a code the port does not know shows nothing.
    static const hxNode::ValueMap kBaudRates[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
    static const hxNode::ValueMap kStopBits[] = {{1, 2}, {0, 1}};
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("agentSerialTimeout", &R::timeout, "Timeout", serial_setSerialTimeout),
        hxNode::mib::mapped("agentSerialBaudrate", &R::baudRate, kBaudRates, "Serial Baud Rate",
                            serial_setSerialBaudRate),
        // Character-size codes 1 to 4 are 5 to 8 bits; another code shows 0.
        hxNode::computed<R>("agentSerialCharacterSize",
                            [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
                                v.SetInt(d.charSize >= 1 && d.charSize <= 4 ? d.charSize + 4 : 0);
                            }),
        hxNode::mib::truthValue("agentSerialHWFlowControlMode", &R::flowControl, "HW Flow Control"),
        hxNode::mib::mapped("agentSerialStopBits", &R::twoStopBits, kStopBits, "Stop Bits"),
        // Parity code 1 shows 2, code 2 shows 1, any other 3.
        hxNode::computed<R>("agentSerialParityType",
                            [](const R& d, rapidjson::Value& v, hxNode::Allocator&) {
                                v.SetInt(d.parity == 1 ? 2 : d.parity == 2 ? 1 : 3);
                            }),
    };
    return table;
}

hxResult_t agentSerialGroup::serial_getSerialPortInfo(st_BllData& data) {
    return hxRpcCall(
        result("Serial Port Info"), SYSINFO_PROG, rpcSysInfoRoutine,
        [](CLIENT* c) { return rpc_get_serial_port_info_1(c); },
        hxReplyCode, 160,
        [&](const rpcResultSerialPortInfo* reply) {
            data.timeout = reply->info.timeout;
            data.baudRate = reply->info.baudRate;
            data.charSize = reply->info.charSize;
            data.flowControl = reply->info.hwFlowControl != 0;
            data.twoStopBits = reply->info.twoStopBits != 0;
            data.parity = reply->info.parity;
        });
}

hxResult_t agentSerialGroup::serial_setSerialTimeout(const st_BllData& data) {
    return hxRpcCall(
        result("Serial Timeout"), SYSINFO_PROG, rpcSysInfoRoutine,
        [&](CLIENT* c) { return rpc_set_serial_port_timeout_1(data.timeout, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t agentSerialGroup::serial_setSerialBaudRate(const st_BllData& data) {
    return hxRpcCall(
        result("Serial Baud Rate"), SYSINFO_PROG, rpcSysInfoRoutine,
        [&](CLIENT* c) { return rpc_set_serial_port_baudrate_1(static_cast<rpcSerialPortBuadrate>(data.baudRate), c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
