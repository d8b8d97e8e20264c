// PON counters: the OLT manager's interval and daily counters of each OLT port and its counters
// per ONU (procedures 16, 161, 19), and the ONU manager's counters of the virtual GEM ports per
// interval (procedure 50). Not in the node file: no interval record and every counter 0 until
// tests set them. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "olt.h"
#include "onu.h"
#include "section.h"

namespace nodesim {

struct OltStatistics : Section {
    struct Port {
        // The daemon's interval records in its order (98 places on the wire; more are cut).
        std::vector<rpcOltStatistics> intervals;
        // The count procedure 16 answers; by default the number of records it answers.
        std::optional<int> count;
        rpcOltStatistics daily{};  // what procedure 161 answers
    };
    // By the OLT port's interface id.
    std::map<unsigned, Port> ports;
    // By OLT port number and ONU number, as procedure 20 of the interface program gives them.
    std::map<std::pair<unsigned, unsigned>, rpcOltPerOnuStatistics> onus;
};

struct GemStatistics : Section {
    struct Port {
        std::vector<rpcStatistics> intervals;  // in the daemon's order
        std::optional<int> count;              // the count answered; by default the records answered
        int status = 0;                        // answered instead of serving when not 0
    };
    // By the GEM interface's id.
    std::map<unsigned, Port> ports;
};

}  // namespace nodesim
