// The management network container: only its variation points.
#include "msanNetworkGlobal.h"

#include <string>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

CLIENT* msanNetworkGlobal::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<hxNode::Leaf<msanNetworkGlobal::st_BllData>>& msanNetworkGlobal::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // While DHCP gives the address, the address shown is the zero address.
        auto address = hxNode::mib::ipv4Address<&R::ipAddress>("msanNetworkIPAddress", "IP Address", network_setIpMask);
        // Only the rendering changes. The stored ipAddress is kept, and writes still go through
        // network_setIpMask.
        address.render = [](const R& d, rapidjson::Value& v, hxNode::Allocator& a) {
            std::string text;
            yang::ipv4_unsignedToString(d.dhcp ? 0 : d.ipAddress, text);
            v = hxNode::jsonText(text, a);
        };
        // Address and mask share network_setIpMask, so writing either one sends both.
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
    // If the network read fails, nothing in data is filled and the gateway is not read.
    if (res.code != 0) return res;
    data.ipAddress = network.ipAddress;
    data.netMask = network.netMask;
    data.dhcp = network.dhcp != 0;
    data.vendorSpecific = network.dhcpVendorOption != 0;
    data.option82 = network.dhcpOption82 != 0;
    rpcNetworkIpResult gateway{};
    // The gateway comes from a second daemon call. If it fails, the other fields are already
    // filled, gateway keeps its earlier value, and that error is returned.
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
    // The dhcp flag is sent with the option exactly as last read; it is never a leaf of its own.
    return hxRpcCall(
        result("DHCP Server Vendor SPecific"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_vendor_1(data.dhcp, data.vendorSpecific, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

hxResult_t msanNetworkGlobal::network_setDhcpClientLocalOption82(const st_BllData& data) {
    // Like the vendor option, option 82 is sent together with the dhcp flag as read.
    return hxRpcCall(
        result("DHCL Client Local Option 82"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_option82_1(data.dhcp, data.option82, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
