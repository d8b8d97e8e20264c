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
    unsigned gateway = 0;
    unsigned dnsPrimary = 0;
    unsigned dnsSecondary = 0;
    std::string domainName;
    int sntpMode = 0;
    std::string sntpServers[4];

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
