// The ONU manager's CATV video ports: per ONU (by interface id) its ANI and its UNI ports, each
// by port number, as the status procedures answer them. Not in the node file: no ONU has video
// ports until one is set. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>

#include "onu.h"
#include "section.h"

namespace nodesim {

struct OnuVideoPorts : Section {
    // Records as stored: setting an admin state makes a port present (1) with its number,
    // operational state 0 and power level 0; tests may store any record.
    std::map<unsigned, std::map<unsigned, rpcCatvAniStatus>> anis;
    std::map<unsigned, std::map<unsigned, rpcCatvUniStatus>> unis;
};

}  // namespace nodesim
