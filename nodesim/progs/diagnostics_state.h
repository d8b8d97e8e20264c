// The diagnostics daemon's active alarms, in its order. Node file member "diagnostics"
// (`alarms[]`). Hold Simulator::lock() while reading or changing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "section.h"

namespace nodesim {

struct Alarm {
    uint32_t specificProblem = 0;
    int marker = 0;       // a record with either marker set is one the readers pass over
    char marker2 = 0;
    std::string entity;   // the physical entity that raised it
    std::string description;
    std::string severity;  // "indeterminate", "critical", "major", "minor", "warning", "cleared"
};

// A positional list, not a keyed table: the daemon hands its alarms out by position only.
struct Diagnostics : Section {
    std::vector<Alarm> alarms;

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
