// The SNMP daemon's ONU trap logging counters. Not in the node file: all 0, read with status
// 0. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <cstdint>

#include "section.h"

namespace nodesim {

struct SnmpTrap : Section {
    uint32_t eventCount = 0;
    uint32_t onuBlackListChanges = 0;
    uint32_t onuOperStatusChanges = 0;
    // What the counters' read answers instead of serving (0: served).
    int countersStatus = 0;
};

}  // namespace nodesim
