// The network daemon's management network, name services and SNTP servers. Node file member
// "network". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>
#include <vector>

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
    // SNTP client (procedures 97, 98, 99): a leading number answered as it is, the client mode
    // and four unicast server slots, each kept as the last update sent it; an empty server text
    // is a free slot. The poll interval is what procedure 99 answers. Not in the file.
    struct SntpServer {
        std::string server;
        int precedence = 0;
        int version = 0;
        int value = 0;  // the slot's fourth number
    };
    int sntpLead = 0;
    int sntpMode = 0;
    SntpServer sntpServers[4];
    int sntpPollInterval = 0;
    // SNTP time zone (procedure 66; 65, 64, 62 and 63 set their own fields). Offsets and times
    // of day as hours * 100 + minutes. Not in the file.
    struct DstRule {
        int month = 0, week = 0, day = 0, time = 0;
    };
    struct SntpTimeZone {
        std::string name;
        int offset = 0;
        int dstOffset = 0;
        DstRule start, end;
        int value = 0;  // the record's last number, never set
    };
    SntpTimeZone timeZone;
    // Software version: nine texts, the third the build time; and the component texts ("name,
    // a second word, steer version, external version"), application and platform, each handed
    // out by cursor (position; the one past the last answers the end mark -1). Not in the file.
    std::string swVersion[9];
    std::vector<std::string> applicationComponents;
    std::vector<std::string> platformComponents;

    // SNMP (procedures 42, 43, 45, 47, 49): six community slots (an empty name is a free slot)
    // and ten trap receiver slots (address 0 is a free slot), each add taking the first free
    // one; the trap port. The FTP server switch (procedures 1, 2). Not in the file.
    struct SnmpCommunity {
        std::string name;
        int access = 0;  // rpcSnmpCommunityAccess, as the add sent it
    };
    struct SnmpTrapReceiver {
        unsigned address = 0;
        std::string community;
    };
    SnmpCommunity snmpCommunities[6];
    SnmpTrapReceiver trapReceivers[10];
    int trapPort = 162;
    bool ftpEnabled = false;

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
