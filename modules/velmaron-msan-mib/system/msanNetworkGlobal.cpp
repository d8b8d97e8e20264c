// The management network and ACS containers: only their variation points.
#include "msanNetworkGlobal.h"

#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

// ---- msanNetworkGlobal --------------------------------------------------------------------

CLIENT* msanNetworkGlobal::rpcNetworkRoutine() {
    static yrpc::Handle handle(NETWORK_PROG);
    return handle.get();
}

const std::vector<hxNode::Leaf<msanNetworkGlobal::st_BllData>>& msanNetworkGlobal::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // While DHCP gives the address, the address shown is the zero address.
        auto address = hxNode::mib::ipv4Address<&R::ipAddress>("msanNetworkIPAddress", "IP Address", network_setIpMask);
        address.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator& a) {
            std::string text;
            yang::ipv4_unsignedToString(d.dhcp ? 0 : d.ipAddress, text);
            v = hxNode::jsonText(text, a);
        };
        return std::vector<hxNode::Leaf<R>>{
            address,
            hxNode::mib::ipv4Address<&R::netMask>("msanNetworkSubnetMask", "Subnet Mask", network_setIpMask),
            hxNode::mib::ipv4Address<&R::gateway>("msanNetworkDefaultGateway", "Default Gateway", network_setGateway),
            hxNode::mib::truthValue("msanNetworkDhcpSrvVendorSpecific", &R::vendorSpecific,
                                    "DHCP Server Vendor Specific", network_setDhcpServerVendorSpecific),
            hxNode::mib::truthValue("msanNetworkDhcpClientLocalOpt82", &R::option82, "DHCP Client Local Option 82",
                                    network_setDhcpClientLocalOption82),
        };
    }();
    return table;
}

hxResult_t msanNetworkGlobal::_getData(st_BllData& data) {
    rpcNetworkInfo network{};
    hxResult_t res = hxBll::network::getNetwork(network);
    if (res.code != 0) return res;
    data.ipAddress = network.ipAddress;
    data.netMask = network.netMask;
    data.dhcp = network.dhcp != 0;
    data.vendorSpecific = network.dhcpVendorOption != 0;
    data.option82 = network.dhcpOption82 != 0;
    rpcNetworkIpResult gateway{};
    res = hxBll::network::getGetway(gateway);
    if (res.code == 0) data.gateway = gateway.gateway;
    return res;
}

// Address and mask always go together: the one the body did not give is the daemon's.
hxResult_t msanNetworkGlobal::network_setIpMask(const st_BllData& data) {
    return hxRpcCall(
        result("IP address, Mask"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_ip_1(data.ipAddress, data.netMask, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

hxResult_t msanNetworkGlobal::network_setGateway(const st_BllData& data) {
    return hxRpcCall(
        result("Gateway"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_gateway_1(data.gateway, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t msanNetworkGlobal::network_setDhcpServerVendorSpecific(const st_BllData& data) {
    return hxRpcCall(
        result("DHCP Server Vendor SPecific"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_vendor_1(data.dhcp, data.vendorSpecific, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

hxResult_t msanNetworkGlobal::network_setDhcpClientLocalOption82(const st_BllData& data) {
    return hxRpcCall(
        result("DHCL Client Local Option 82"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_option82_1(data.dhcp, data.option82, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

// ---- msanAcsGlobal ------------------------------------------------------------------------

const std::vector<hxNode::Leaf<msanAcsGlobal::st_BllData>>& msanAcsGlobal::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::fixedText<&R::url>("msanAcsServerUrl", "ACS Server URL", network_setAcsUrl).labelled("ACS Server URL"),
        hxNode::mib::ipv4Address<&R::dnsPrimary>("msanPrimaryDnsIpAddress", "Primary DNS IP Address",
                                                 network_setDnsIpAddresses),
        hxNode::mib::ipv4Address<&R::dnsSecondary>("msanSecondaryDnsIpAddress", "Secondary DNS IP Address",
                                                   network_setDnsIpAddresses),
        hxNode::fixedText<&R::domainName>("msanAcsDomainName", "ACS Domain Name", network_setAcsDomainName)
            .labelled("ACS Domain Name"),
        hxNode::mib::truthValue("msanAcsClientStatus", &R::enabled, "ACS Client Status", network_setAcsClientStatus),
    };
    return table;
}

hxResult_t msanAcsGlobal::_getData(st_BllData& data) {
    rpcAcsInfoWS acs{};
    hxResult_t res = hxBll::acs::getCurrentInfo(acs);
    if (res.code != 0) return res;
    std::memcpy(data.url, acs.url, sizeof data.url);
    data.url[sizeof data.url - 1] = '\0';
    data.enabled = acs.enabled != 0;
    data.acsValue = acs.value;
    rpcNetworkDnsInfo dns{};
    res = hxBll::network::getDnsServers(dns);
    if (res.code != 0) return res;
    data.dnsPrimary = dns.primary;
    data.dnsSecondary = dns.secondary;
    rpcStringResult domain{};
    res = hxBll::network::getDomainName(domain);
    if (res.code != 0) return res;
    std::memcpy(data.domainName, domain.text, sizeof data.domainName);
    data.domainName[sizeof data.domainName - 1] = '\0';
    return res;
}

// The pair always goes together: the one the body did not give is the daemon's.
hxResult_t msanAcsGlobal::network_setDnsIpAddresses(const st_BllData& data) {
    rpcNetworkDnsInfo dns{};
    dns.primary = data.dnsPrimary;
    dns.secondary = data.dnsSecondary;
    return hxBll::network::setDnsIpAddresses(dns);
}

hxResult_t msanAcsGlobal::network_setAcsDomainName(const st_BllData& data) {
    rpcStringResult domain{};
    std::memcpy(domain.text, data.domainName, sizeof domain.text);
    return hxBll::network::setDomainName(domain);
}

hxResult_t msanAcsGlobal::network_setAcsUrl(const st_BllData& data) { return hxBll::acs::setAcsUrl(data.url); }

hxResult_t msanAcsGlobal::network_setAcsClientStatus(const st_BllData& data) {
    rpcAcsInfoWS acs{};
    acs.value = data.acsValue;
    acs.enabled = data.enabled;
    std::memcpy(acs.url, data.url, sizeof acs.url);
    return hxBll::acs::setAcsClientStatus(acs);
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
