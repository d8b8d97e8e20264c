// The network daemon's management network, name services and SNTP servers. Node file member
// "network". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"

namespace nodesim {

struct Network : Section {
    unsigned ipAddress = 0;  // IPv4 addresses: most significant byte first
    unsigned netMask = 0;
    unsigned char mac[6] = {0, 0, 0, 0, 0, 0};
    unsigned char secondMac[6] = {0, 0, 0, 0, 0, 0};
    bool dhcp = false;              // the address protocol: DHCP client on
    bool dhcpVendorOption = false;  // DHCP server vendor-specific information
    bool dhcpOption82 = false;      // DHCP client local option 82
    unsigned mgmtVlan = 1;
    unsigned gateway = 0;
    unsigned dnsPrimary = 0;
    unsigned dnsSecondary = 0;
    std::string domainName;
    std::string timeInfo;  // the clock's text as last set; until then the current time
    int sntpMode = 0;
    std::string sntpServers[4];

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
