// The MAC security daemon's MAC source guard error-disable state: the recovery interval, the
// detected and automatically recovered causes, and per interface its link state, its time left
// until recovery and its error-disable count. Not in the node file: interval 300 seconds, the
// MAC source guard cause detected and not recovered, no interface listed. Hold
// Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "section.h"

namespace nodesim {

struct MacSecurity : Section {
    struct InterfaceData {
        std::string name;   // the interface text, the key that joins the three lists
        int type = 0;       // rpcIfcType
        int linkState = 1;  // rpcMacsgLinkState; 2 error-disabled
    };
    struct Recovery {
        std::string name;
        int type = 0;
        int cause = 1;          // rpcMacsgErrDisableCauseFlag
        unsigned timeLeft = 0;  // as the daemon counts it
    };
    struct Stat {
        std::string name;
        int type = 0;
        unsigned count = 0;
    };

    unsigned recoveryInterval = 300;  // seconds
    unsigned detectCauses = 1;        // cause bits; bit 0 the MAC source guard
    unsigned recoveryCauses = 0;
    // The three lists in the daemon's order; tests may seed any name, empty ones included.
    std::vector<InterfaceData> interfaces;
    std::vector<Recovery> recoveries;
    std::vector<Stat> stats;
    // Refusals tests make: by procedure number, the status it answers instead of 0 (a setter
    // then changes nothing; a list is still answered).
    std::map<unsigned long, int> statuses;

    int statusOf(unsigned long procedure) const {
        auto found = statuses.find(procedure);
        return found == statuses.end() ? 0 : found->second;
    }
};

}  // namespace nodesim
