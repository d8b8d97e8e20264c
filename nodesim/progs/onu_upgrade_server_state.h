// The ONU manager's upgrade servers, keyed by name, and the image each vendor id, hardware
// type and upgrade method gets (not in the node file). Hold
// Simulator::lock() while reading or changing them. Refusals are the ONU manager's
// (`OnuManager::refusals`, by procedure number).
#pragma once

#include <string>

#include "onu.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct UpgradeServer {
    std::string name;      // up to 16 characters
    std::string userName;  // up to 16
    std::string password;  // up to 32
    unsigned ipAddress = 0;
    int port = -1;         // -1: none set
    int transferType = 0;
};

// Walked in name order; the first read of an empty table and the read after the last server
// answer 4, as does any procedure for a name the table does not hold.
struct UpgradeServerTable : TableOf<UpgradeServer> {
    using Key = KeyOf<Name<&UpgradeServer::name, 16>>;
    static constexpr rpcOnuEquipmentRes ok = ONU_EQ_OK, end = ONU_EQ_NOT_FOUND, notFound = ONU_EQ_NOT_FOUND,
                                        tooLong = ONU_EQ_INVALID_VALUE, exists = ONU_EQ_EXISTS;
};

// Image of one vendor id, hardware type and method; the set record as the daemon keeps it.
struct UpgradeHwType {
    std::string vendorId;  // up to 4 characters
    unsigned hwType = 0;
    unsigned method = 0;
    std::string firmwareRevision, imageName, imagePath, serverName;
};

// Walked in key order (vendor id byte by byte, then hardware type, then method).
struct UpgradeHwTypeTable : TableOf<UpgradeHwType> {
    using Key = KeyOf<Name<&UpgradeHwType::vendorId, 4>, Number<&UpgradeHwType::hwType>, Number<&UpgradeHwType::method>>;
    static constexpr rpcOnuEquipmentRes ok = ONU_EQ_OK, end = ONU_EQ_NOT_FOUND, notFound = ONU_EQ_NOT_FOUND,
                                        tooLong = ONU_EQ_INVALID_VALUE, exists = ONU_EQ_EXISTS;
};

struct OnuUpgradeServers : Section {
    Table<UpgradeServerTable> servers;
    Table<UpgradeHwTypeTable> hwTypes;
};

}  // namespace nodesim
