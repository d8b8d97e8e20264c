// The storm control daemon's settings: per interface id, storm control on or off with its rate
// for broadcast, multicast and unicast traffic. Not in the node file: every interface starts
// with all three off at rate 0. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <array>
#include <map>

#include "section.h"

namespace nodesim {

struct StormControl : Section {
    struct Setting {
        bool enabled = false;
        unsigned rate = 0;  // packets per second
    };
    // Indexed by rpcStormType: broadcast, multicast, unicast.
    using Settings = std::array<Setting, 3>;
    // The settings of the interfaces that have any; the others read as Settings{}.
    std::map<unsigned, Settings> ports;
    // Refusals tests make: the status each procedure answers instead of serving (0: served).
    int enableStatus = 0;
    int setRateStatus = 0;
    int getStateStatus = 0;
};

}  // namespace nodesim
