// The node as the stand-in daemons see it: board, interfaces, users. Loaded from a node
// description file (JSON, nodesim/nodes/); changed by the daemons' procedures and by tests.
#pragma once

#include <string>
#include <vector>

namespace nodesim {

struct Interface {
    std::string slot;        // slot designation, up to 10 characters
    unsigned slotNumber = 0;
    unsigned port = 0;
    unsigned subPort = 0;    // 0 when none
    unsigned subSubPort = 0; // 0 when none
    unsigned id = 0;         // the daemons' number of the interface
    int type = 0;            // rpcIfcType
    bool adminUp = true;
    bool linkUp = false;
    int phyMode = 1;         // intfPhyMode_t: 1 none, 3..16 10 Mbit/s..10 Gbit/s
    std::string description;
    unsigned lagId = 0;      // group this port is a member of, 0 when none

    std::string name() const;  // "slot/port[/sub[/subsub]]"
};

struct User {
    unsigned id = 0;
    std::string name;
    std::string password;
    std::string authList;
    bool readWrite = false;
};

struct AuthList {
    std::string name;
    int methods[3] = {0, 0, 0};
};

// The management network, its name services and the ACS client, as the network and ACS
// daemons keep them; the bridge's MAC table counters; the SFP cages.
struct Management {
    unsigned ipAddress = 0;  // IPv4 addresses: most significant byte first
    unsigned netMask = 0;
    unsigned char mac[6] = {0, 0, 0, 0, 0, 0};
    unsigned gateway = 0;
    unsigned dnsPrimary = 0;
    unsigned dnsSecondary = 0;
    std::string domainName;
    int sntpMode = 0;
    std::string sntpServers[4];
    bool acsEnabled = false;
    std::string acsUrl;
    unsigned macCounts[4] = {0, 0, 0, 0};  // in the reply's order
};

struct SfpModule {
    unsigned number = 0;  // the SFP daemon's number of the cage
    bool present = true;
    std::string vendor;
    std::string serialNumber;
    unsigned wavelength = 0;
};

struct Node {
    int boardType = 0;
    Management management;
    std::vector<SfpModule> sfps;
    std::vector<Interface> interfaces;  // in the interface daemon's list order
    std::vector<User> users;
    std::vector<AuthList> authLists;
    std::string defaultAuthList;
    std::string enablePassword;
    unsigned nextUserId = 1;

    Interface* interfaceById(unsigned id);
    Interface* interfaceByName(const std::string& name);
    User* userByName(const std::string& name);
    User* userById(unsigned id);

    // Throws std::runtime_error naming the file and the problem.
    static Node load(const std::string& path);
};

}  // namespace nodesim
