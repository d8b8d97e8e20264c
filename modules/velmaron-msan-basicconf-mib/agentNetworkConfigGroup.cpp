// The management network group: only its variation points.
#include "agentNetworkConfigGroup.h"

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// Gives the RPC client for the network daemon's program.
CLIENT* agentNetworkConfigGroup::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<hxNode::Leaf<agentNetworkConfigGroup::st_BllData>>& agentNetworkConfigGroup::leaves() {
    using R = st_BllData;
    // The protocol flag is DHCP on (shown 3) or a static address (shown 1).
    static const hxNode::ValueMap kProtocols[] = {{1, 3}, {0, 1}};
    // Only the protocol and VLAN leaves have setters; kSetterOrder in the header sends the VLAN
    // before the protocol.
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
    // Each read returns at its first failure, so on an error the fields of later reads keep their
    // defaults.
    hxResult_t res = hxBll::network::getNetwork(network);
    if (res.code != 0) return res;
    data.ipAddress = network.ipAddress;
    data.netMask = network.netMask;
    hxBll::network::convert_mac_StructToString(network.macAddress, data.mac);
    // Any nonzero DHCP flag counts as DHCP on, which kProtocols shows as 3.
    data.dhcp = network.dhcp != 0;
    data.vlan = network.mgmtVlan;

    rpcNetworkIpResult gateway{};
    // The default gateway comes from its own call, separate from the network information.
    res = hxBll::network::getGetway(gateway);
    if (res.code != 0) return res;
    data.gateway = gateway.gateway;

    rpcAcsInfoWS acs{};
    res = hxBll::acs::getCurrentInfo(acs);
    if (res.code != 0) return res;
    data.acsUrl = yrpc::textOfField(acs.url);

    rpcNetworkDnsInfo dns{};
    rpcStringResult domain{};
    // One call fills both the name servers and the domain name.
    res = hxBll::network::getNameServers(dns, domain);
    if (res.code != 0) return res;
    data.dnsPrimary = dns.primary;
    data.dnsSecondary = dns.secondary;
    data.domainName = yrpc::textOfField(domain.text);
    // Only a result with code 0 reaches this point, from the last of the four reads.
    return res;
}

// Sends the stored VLAN; the reply is a status, and a failure answers 161 under "VLAN".
hxResult_t agentNetworkConfigGroup::network_setVlan(const st_BllData& data) {
    return hxRpcCall(
        result("VLAN"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_vlan_1(data.vlan, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t agentNetworkConfigGroup::network_setProtocol(const st_BllData& data) {
    // The boolean is passed to the RPC as TRUE or FALSE; a failure answers 161 under "Protocol".
    return hxRpcCall(
        result("Protocol"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_protocol_1(data.dhcp ? TRUE : FALSE, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
