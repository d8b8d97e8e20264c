// Network daemon: the management network, DNS servers, domain name and SNTP servers.
#include "network.h"
#include "reply.h"
#include "sim.h"

using nodesim::freshReply;
using nodesim::putText;
using nodesim::state;

namespace {
nodesim::Management& management() { return state().management; }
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
