// The network daemon's SNMP system identity. Node file member "snmpSystem". Hold
// Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"

namespace nodesim {

struct SnmpSystem : Section {
    std::string contact;
    std::string location;
    std::string name;  // the node's host name

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
