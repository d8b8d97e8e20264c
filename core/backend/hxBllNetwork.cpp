// Network and ACS daemon wrappers: management network, DNS, domain, SNTP, SNMP traps, ACS.
#include <cstdio>

#include "hxBll.h"
#include "hxRpcCall.h"

namespace hxBll {

namespace {

// Status readers for replies that are a bare result enum.
auto networkStatus = [](const rpcNetworkResult* reply) { return static_cast<int>(*reply); };
auto acsStatus = [](const rpcAcsResult* reply) { return static_cast<int>(*reply); };

// Takes the module name as a parameter because both the network and ACS wrappers use it.
hxResult_t fresh(const char* moduleName, const char* detail) {
    hxResult_t r = hxResult(moduleName);
    r.detail = detail;
    return r;
}

}  // namespace

namespace network {

const char* const sHxModuleName = "BLL Network";

CLIENT* rpcNetworkRoutine() {
    // Built on the first call and reused by every network wrapper.
    static yrpc::Handle handle(NETWORK_PROG);
    return handle.get();
}

// A read whose whole reply record is the caller's.
template <class R, class Stub>
hxResult_t readRecord(const char* detail, Stub stub, R& out) {
    // Copies the reply record whole into `out`. No status field is read from it, since hxNoStatus
    // is passed.
    return hxRpcCall(fresh(sHxModuleName, detail), NETWORK_PROG, rpcNetworkRoutine, stub, hxNoStatus, 0,
                     [&](const R* reply) { out = *reply; });
}

hxResult_t getNetwork(rpcNetworkInfo& info) {
    return readRecord("Network", [](CLIENT* c) { return rpc_network_get_network_info_1(c); }, info);
}

hxResult_t getGetway(rpcNetworkIpResult& gateway) {
    return readRecord("Gateway", [](CLIENT* c) { return rpc_network_get_gateway_1(c); }, gateway);
}

hxResult_t getDnsServers(rpcNetworkDnsInfo& dns) {
    return readRecord("DNS Servers", [](CLIENT* c) { return rpc_network_get_dns_servers_1(c); }, dns);
}

hxResult_t getDomainName(rpcStringResult& domain) {
    return readRecord("Domain Name", [](CLIENT* c) { return rpc_network_get_domainname_1(c); }, domain);
}

hxResult_t getNameServers(rpcNetworkDnsInfo& dns, rpcStringResult& domain) {
    // The domain is asked only if the DNS read succeeds. When the domain read then fails, `dns`
    // has already been filled.
    hxResult_t res = getDnsServers(dns);
    return res.code != 0 ? res : getDomainName(domain);
}

hxResult_t sntp_getInfo(rpcSntpInfoWSHost& info) {
    return readRecord("SNTP get info", [](CLIENT* c) { return rpc_network_sntp_infowshost_1(c); }, info);
}

hxResult_t sntp_get(rpcSntpConfigWSHost& config) {
    return readRecord("SNTP get", [](CLIENT* c) { return rpc_network_sntp_getws_host_1(c); }, config);
}

hxResult_t snmp_getSnmptrap(rpcSnmpTrapConfig& traps) {
    return readRecord("SNTM get snmptrap", [](CLIENT* c) { return rpc_network_get_snmptrap_1(c); }, traps);
}

// setDnsServers and setDnsIpAddresses send the same call and differ only in the detail text.
static hxResult_t setDns(const char* detail, const rpcNetworkDnsInfo& dns) {
    return hxRpcCall(
        fresh(sHxModuleName, detail), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_dns_servers_1(dns.primary, dns.secondary, c); }, networkStatus, 161,
        hxNoCopy);
}

hxResult_t setDnsServers(rpcNetworkDnsInfo dns) { return setDns("DNS Servers", dns); }

hxResult_t setDnsIpAddresses(rpcNetworkDnsInfo dns) { return setDns("DNS IP Addresses (primary, secondary)", dns); }

hxResult_t setDomainName(rpcStringResult domain) {
    // The fixed-size field is copied into a string first, so the pointer handed to the stub stays
    // valid for the call.
    std::string text = yrpc::textOfField(domain.text);
    return hxRpcCall(
        fresh(sHxModuleName, "Domain Name"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_domainname_1(const_cast<char*>(text.c_str()), c); }, networkStatus,
        161, hxNoCopy);
}

hxResult_t sntp_update(rpcSntpConfigHost config) {
    return hxRpcCall(
        fresh(sHxModuleName, "SNTP update"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_sntp_update_host_1(config, c); }, networkStatus, 161, hxNoCopy);
}

void convert_mac_StructToString(const rpcMacAddress mac, std::string& text) {
    // 18 bytes hold six two-digit hex pairs (12), five colons and the terminating zero.
    char buffer[18];
    std::snprintf(buffer, sizeof buffer, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    text = buffer;
}

}  // namespace network

namespace acs {

const char* const sHxModuleName = "BLL ACS";

CLIENT* rpcAcsRoutine() {
    // Separate static handle for the ACS program, built on first use.
    static yrpc::Handle handle(ACS_PROG);
    return handle.get();
}

hxResult_t getCurrentInfo(rpcAcsInfoWS& info) {
    return hxRpcCall(
        fresh(sHxModuleName, "Curernt Info"), ACS_PROG, rpcAcsRoutine,
        [](CLIENT* c) { return rpc_acs_get_current_info_1(c); }, hxNoStatus, 0,
        [&](const rpcAcsInfoWS* reply) { info = *reply; });
}

hxResult_t setAcsUrl(const char* url) {
    return hxRpcCall(
        fresh(sHxModuleName, "ACL URL"), ACS_PROG, rpcAcsRoutine,
        [&](CLIENT* c) { return rpc_acs_set_url_1(const_cast<char*>(url ? url : ""), c); }, acsStatus, 161, hxNoCopy);
}

hxResult_t setAcsClientStatus(rpcAcsInfoWS info) {
    return hxRpcCall(
        fresh(sHxModuleName, "ACL Status"), ACS_PROG, rpcAcsRoutine,
        [&](CLIENT* c) { return info.enabled == 1 ? rpc_acs_enable_1(c) : rpc_acs_disable_1(c); }, acsStatus, 161,
        hxNoCopy);
}

}  // namespace acs

}  // namespace hxBll
