// Network daemon: the management network, DNS servers, domain name and SNTP servers.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "network.h"
#include "network_state.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"

using nodesim::freshReply;
using nodesim::putText;

namespace nodesim {

namespace {
const RegisterSection<Network> registered("network");
}  // namespace

void Network::load(const rapidjson::Value& member) {
    using namespace nodefile;
    object(member, "\"network\"");
    ipAddress = address(member, "ipAddress");
    netMask = address(member, "netMask");
    gateway = address(member, "gateway");
    dnsPrimary = address(member, "dnsPrimary");
    dnsSecondary = address(member, "dnsSecondary");
    domainName = text(member, "domainName", "");
    const std::string macText = text(member, "mac", "00:00:00:00:00:00");
    unsigned b[6];
    if (std::sscanf(macText.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        throw NodeFileError("\"mac\" is not a MAC address");
    for (int k = 0; k < 6; ++k) mac[k] = static_cast<unsigned char>(b[k]);
    // The second MAC address follows the first, as on the node's boards.
    std::copy(std::begin(mac), std::end(mac), std::begin(secondMac));
    secondMac[5] = static_cast<unsigned char>(mac[5] + 1);
    dhcp = flag(member, "dhcp", false);
    dhcpVendorOption = flag(member, "dhcpVendorOption", false);
    dhcpOption82 = flag(member, "dhcpOption82", false);
    mgmtVlan = number(member, "mgmtVlan", 1);
}

}  // namespace nodesim

namespace {
nodesim::Network& management() { return nodesim::state<nodesim::Network>(); }
}  // namespace

rpcNetworkInfo* rpc_network_get_network_info_1_svc(struct svc_req*) {
    static rpcNetworkInfo r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkInfo);
    const auto& m = management();
    r.ipAddress = m.ipAddress;
    r.netMask = m.netMask;
    for (int k = 0; k < 6; ++k) {
        r.macAddress[k] = m.mac[k];
        r.secondMacAddress[k] = m.secondMac[k];
    }
    r.dhcp = m.dhcp;
    r.dhcpVendorOption = m.dhcpVendorOption;
    r.mgmtVlan = m.mgmtVlan;
    r.dhcpOption82 = m.dhcpOption82;
    return &r;
}

rpcNetworkResult* rpc_network_set_ip_1_svc(rpcNetworkIpAddress address, rpcNetworkIpAddress mask, struct svc_req*) {
    static rpcNetworkResult r;
    management().ipAddress = address;
    management().netMask = mask;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_vlan_1_svc(unsigned int vlan, struct svc_req*) {
    static rpcNetworkResult r;
    // VLAN 0 and those above 4094 are no management VLAN.
    r = vlan >= 1 && vlan <= 4094 ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) management().mgmtVlan = vlan;
    return &r;
}

rpcNetworkResult* rpc_network_set_protocol_1_svc(bool_t dhcp, struct svc_req*) {
    static rpcNetworkResult r;
    management().dhcp = dhcp != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_gateway_1_svc(rpcNetworkIpAddress gateway, struct svc_req*) {
    static rpcNetworkResult r;
    management().gateway = gateway;
    r = NETWORK_OK;
    return &r;
}

// Both DHCP options come with the protocol flag the caller read; the daemon keeps the option.
rpcNetworkResult* rpc_network_set_vendor_1_svc(bool_t, bool_t on, struct svc_req*) {
    static rpcNetworkResult r;
    management().dhcpVendorOption = on != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_option82_1_svc(bool_t, bool_t on, struct svc_req*) {
    static rpcNetworkResult r;
    management().dhcpOption82 = on != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkIpResult* rpc_network_get_gateway_1_svc(struct svc_req*) {
    static rpcNetworkIpResult r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkIpResult);
    r.gateway = management().gateway;
    r.flag = management().gateway != 0;
    return &r;
}

rpcNetworkResult* rpc_network_set_domainname_1_svc(char* name, struct svc_req*) {
    static rpcNetworkResult r;
    std::string text = name ? name : "";
    // The daemon's record holds 99 characters and the terminating NUL.
    r = text.size() < 100 ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) management().domainName = text;
    return &r;
}

rpcStringResult* rpc_network_get_domainname_1_svc(struct svc_req*) {
    static rpcStringResult r;
    freshReply(r, (xdrproc_t)xdr_rpcStringResult);
    putText(r.text, management().domainName);
    return &r;
}

// The clock as text: what was last set, else the current local time. A text the reply's 30
// characters cannot hold is refused.
rpcNetworkResult* rpc_network_set_time_info_1_svc(char* text, struct svc_req*) {
    static rpcNetworkResult r;
    const std::string value = text ? text : "";
    r = value.size() <= sizeof(rpcNetworkTimeResult::dateTime) ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) management().timeInfo = value;
    return &r;
}

rpcNetworkTimeResult* rpc_network_get_time_info_1_svc(struct svc_req*) {
    static rpcNetworkTimeResult r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkTimeResult);
    std::string text = management().timeInfo;
    if (text.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        char buf[32];
        localtime_r(&now, &local);
        text.assign(buf, std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local));
    }
    putText(r.dateTime, text);
    r.code = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_dns_servers_1_svc(rpcNetworkIpAddress primary, rpcNetworkIpAddress secondary,
                                                    struct svc_req*) {
    static rpcNetworkResult r;
    management().dnsPrimary = primary;
    management().dnsSecondary = secondary;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkDnsInfo* rpc_network_get_dns_servers_1_svc(struct svc_req*) {
    static rpcNetworkDnsInfo r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkDnsInfo);
    r.primary = management().dnsPrimary;
    r.secondary = management().dnsSecondary;
    return &r;
}

rpcSntpConfigWSHost* rpc_network_sntp_getws_host_1_svc(struct svc_req*) {
    static rpcSntpConfigWSHost r;
    freshReply(r, (xdrproc_t)xdr_rpcSntpConfigWSHost);
    r.config.mode = management().sntpMode;
    for (int k = 0; k < 4; ++k) putText(r.config.servers[k].server, management().sntpServers[k]);
    return &r;
}

rpcNetworkResult* rpc_network_sntp_update_host_1_svc(rpcSntpConfigHost config, struct svc_req*) {
    static rpcNetworkResult r;
    management().sntpMode = config.mode;
    for (int k = 0; k < 4; ++k)
        management().sntpServers[k] = std::string(config.servers[k].server,
                                                  strnlen(config.servers[k].server, sizeof config.servers[k].server));
    r = NETWORK_OK;
    return &r;
}

rpcSntpInfoWSHost* rpc_network_sntp_infowshost_1_svc(struct svc_req*) {
    static rpcSntpInfoWSHost r;
    freshReply(r, (xdrproc_t)xdr_rpcSntpInfoWSHost);
    putText(r.info.client.server, management().sntpServers[0]);
    for (int k = 0; k < 4; ++k) putText(r.info.servers[k].server, management().sntpServers[k]);
    return &r;
}
