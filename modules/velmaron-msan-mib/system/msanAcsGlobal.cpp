// The ACS container: only its variation points.
#include "msanAcsGlobal.h"

#include <cstring>

#include "hxBll.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Each leaf ties a field to its MIB name and the setter that writes it; both DNS leaves share one
// setter. The table is a function-local static, built on the first call and reused afterwards.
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

// Reads the ACS daemon first, then the name servers. It returns at the first non-zero code, so a
// failed ACS read leaves the DNS and domain fields as they were.
hxResult_t msanAcsGlobal::_getData(st_BllData& data) {
    rpcAcsInfoWS acs{};
    hxResult_t res = hxBll::acs::getCurrentInfo(acs);
    if (res.code != 0) return res;
    // Copies the whole buffer and then forces the last byte to zero, so a URL that fills all 100
    // bytes comes out as its first 99 characters.
    std::memcpy(data.url, acs.url, sizeof data.url);
    data.url[sizeof data.url - 1] = '\0';
    data.enabled = acs.enabled != 0;
    // Kept only so that network_setAcsClientStatus can send the daemon's number back unchanged.
    data.acsValue = acs.value;
    rpcNetworkDnsInfo dns{};
    rpcStringResult domain{};
    res = hxBll::network::getNameServers(dns, domain);
    if (res.code != 0) return res;
    data.dnsPrimary = dns.primary;
    data.dnsSecondary = dns.secondary;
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

// The URL goes to the daemon on its own, with no other field.
hxResult_t msanAcsGlobal::network_setAcsUrl(const st_BllData& data) { return hxBll::acs::setAcsUrl(data.url); }

hxResult_t msanAcsGlobal::network_setAcsClientStatus(const st_BllData& data) {
    // The daemon receives the URL and acsValue together with the flag, so both go out as the body
    // or the last read left them.
    rpcAcsInfoWS acs{};
    acs.value = data.acsValue;
    acs.enabled = data.enabled;
    std::memcpy(acs.url, data.url, sizeof acs.url);
    return hxBll::acs::setAcsClientStatus(acs);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
