// The PTP daemon's state: whether the application runs, and its four clock slots with their
// ports and streams. The procedures and the tests use it under the simulator's lock.
#pragma once

#include <string>

namespace nodesim {
namespace ptp {

struct Stream {
    bool inUse = false;
    std::string address;     // the clock address
    int transport = 0;       // RpcPtpTransportE
    bool unicast = false;
    bool negotiation = false;
    unsigned priority = 0;   // 0..255
};

struct Port {
    bool inUse = false;
    std::string interface;   // up to 79 characters
    Stream streams[2];
};

struct Clock {
    bool inUse = false;
    unsigned domainNumber = 24;
    int clockType = 1;       // RpcPtpClockTypeE
    int syncMode = 0;        // RpcPtpClockSyncModeE
    unsigned numberPorts = 1;
    bool slaveOnly = false;
    int profile = 3;         // RpcPtpProfileE
    unsigned announceTimeout = 3;
    unsigned holdOffTime = 300;
    Port ports[4];
};

struct State {
    bool running = false;
    Clock clocks[4];         // clock instance n in element n - 1
};

State& state();
// Back to a daemon that does not run and has no clock instance.
void reset();

}  // namespace ptp
}  // namespace nodesim
