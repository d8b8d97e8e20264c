// The bridge daemon's MAC table counters and port counters. Not in the node file: tests set
// them. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>

#include "bridge.h"
#include "section.h"

namespace nodesim {

struct Bridge : Section {
    unsigned macCounts[4] = {0, 0, 0, 0};  // in the reply's order
    // Counters set for an interface id; every other known interface counts from its id.
    std::map<unsigned, rpcPortStatistics> portCounters;

    // The counters a known interface shows when none were set for it.
    static rpcPortStatistics defaultCounters(unsigned id);
};

}  // namespace nodesim
