// Defaults of the stand-in state that the node description file does not carry.
#include "node_status.h"

namespace nodesim {
namespace status {

namespace {

// Taken once, when the program starts; reset() restores bootTime to this value rather than the
// time of the reset.
const std::time_t kStarted = std::time(nullptr);

SnmpSystem defaultSnmpSystem() { return SnmpSystem{"noc@access.example.net", "Central office 3, rack B2", "gpon-olt-01"}; }

std::vector<Alarm> defaultAlarms() {
    Alarm los;
    los.specificProblem = 4101;
    los.entity = "gpon0/4";
    los.description = "Loss of signal on OLT port";
    los.severity = "major";
    Alarm link;
    link.specificProblem = 2203;
    link.entity = "ge0/2";
    link.description = "Link down";
    link.severity = "minor";
    return {los, link};
}

}  // namespace

// Built from the defaults on first use. Later changes persist until reset() assigns the defaults
// again.
SnmpSystem& snmpSystem() {
    static SnmpSystem s = defaultSnmpSystem();
    return s;
}

std::time_t& bootTime() {
    static std::time_t t = kStarted;
    return t;
}

std::map<unsigned, rpcPortStatistics>& portCounters() {
    static std::map<unsigned, rpcPortStatistics> m;
    return m;
}

std::vector<Alarm>& alarms() {
    static std::vector<Alarm> a = defaultAlarms();
    return a;
}

rpcPortStatistics defaultCounters(unsigned id) {
    rpcPortStatistics s{};
    const unsigned long long k = id;
    // The counters grow with the id. For id 2: inOctets 1000003 * 2 * 2 = 4000012, inUnicast
    // 15838, inDiscards 2. For id 0, every counter is 0.
    s.inOctets = 1000003ull * k * k;
    s.inUnicast = 7919ull * k;
    s.inMulticast = 31ull * k;
    s.inBroadcast = 17ull * k;
    s.inDiscards = k;
    s.outOctets = 900001ull * k * k;
    s.outUnicast = 6007ull * k;
    s.outMulticast = 29ull * k;
    s.outBroadcast = 13ull * k;
    return s;
}

void reset() {
    snmpSystem() = defaultSnmpSystem();
    bootTime() = kStarted;
    // Emptying the map makes every interface show defaultCounters again.
    portCounters().clear();
    alarms() = defaultAlarms();
}

}  // namespace status
}  // namespace nodesim
