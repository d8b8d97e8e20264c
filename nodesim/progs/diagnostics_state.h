// The diagnostics daemon's active alarms, in its order, and its seven external alarm inputs.
// Node file member "diagnostics" (`alarms[]`). Hold Simulator::lock() while reading or changing it.
#pragma once

#include <array>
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

// One external alarm input (contact): its alarm flag and its logic flag.
struct Sensor {
    bool alarm = false;
    bool logic = false;
};

// A positional list, not a keyed table: the daemon hands its alarms out by position only.
struct Diagnostics : Section {
    std::vector<Alarm> alarms;
    // The inputs power, mains, door, user1 to user4, always read and written all seven at once.
    std::array<Sensor, 7> sensors{};
    int sensorStatus = 0;     // what a read answers (rpcSensorResult): 1 sensor error, 2 not supported
    int sensorSetStatus = 0;  // what a set answers (rpcDiagResult); not 0: nothing is changed
    // Reads of the inputs answer this much later, as a busy daemon does. The service thread
    // waits meanwhile: every other program waits with it.
    unsigned sensorReadDelayMs = 0;

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
