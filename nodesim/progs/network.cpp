// Network daemon: the management network, DNS servers, domain name and SNTP servers.
#include <cstdio>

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
    for (int k = 0; k < 6; ++k) r.macAddress[k] = m.mac[k];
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
