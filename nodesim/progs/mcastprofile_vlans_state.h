// The multicast profile daemon's multicast mode of a VLAN on an interface (procedures 26 and
// 27). Not in the node file: every VLAN reads 0 on every interface. Hold Simulator::lock() while
// reading or changing it.
#pragma once

#include <map>
#include <utility>

#include "section.h"

namespace nodesim {

struct McastVlanModes : Section {
    // By (interface id, VLAN id): the mode last set.
    std::map<std::pair<int, int>, int> modes;
    // Refusals tests make: by procedure number, the status it answers instead of serving.
    std::map<unsigned, int> refusals;
};

}  // namespace nodesim
