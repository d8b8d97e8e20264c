// The ONU QoS daemon's admission control figures of the OLT ports (procedure 201): the
// upstream bandwidth still free on each port, keyed by the port's interface id. Every GPON OLT
// interface of the node starts with the same figures; tests change them. Hold
// Simulator::lock() while reading or changing it.
#pragma once

#include <map>

#include "onuqos.h"
#include "section.h"

namespace nodesim {

struct OnuQosCac : Section {
    std::map<unsigned, rpcCacOltInfo> ports;

    // The figures of a port on which no bandwidth is taken yet.
    static rpcCacOltInfo freePort();
    // The whole node file: every GPON OLT interface of "interfaces" has figures.
    void load(const rapidjson::Value& file) override;
};

}  // namespace nodesim
