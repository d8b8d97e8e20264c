// State of the stand-in daemons that the node description file does not describe: port
// counters (bridge), the SNMP system identity (network), the boot time (system information)
// and the active alarms (diagnostics). Hold Simulator::lock() while reading or changing it.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bridge.h"
#include "diagnostics.h"

namespace nodesim {
namespace status {

struct SnmpSystem {
    std::string contact;
    std::string location;
    std::string name;  // the node's host name
};

struct Alarm {
    uint32_t specificProblem = 0;
    int marker = 0;       // a record with either marker set is one the readers pass over
    char marker2 = 0;
    std::string entity;   // the physical entity that raised it
    std::string description;
    std::string severity;  // "indeterminate", "critical", "major", "minor", "warning", "cleared"
};

SnmpSystem& snmpSystem();
std::time_t& bootTime();
// Counters set for an interface id; every other known interface counts from its id.
std::map<unsigned, rpcPortStatistics>& portCounters();
// The active alarms in the daemon's order.
std::vector<Alarm>& alarms();

// The counters a known interface shows when none were set for it.
rpcPortStatistics defaultCounters(unsigned id);

// Back to the values of a freshly started stand-in.
void reset();

}  // namespace status
}  // namespace nodesim
