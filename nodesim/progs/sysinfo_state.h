// The system information daemon's boot time: when the simulator was created, unless a test
// sets it. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <ctime>

#include "section.h"

namespace nodesim {

struct SystemInfo : Section {
    std::time_t bootTime = std::time(nullptr);
};

}  // namespace nodesim
