// The PTP daemon's state: whether the application runs, and its clock instances (1 to 4) with
// their ports and streams. Not in the node file: the daemon starts stopped with no instance.
// Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "ptp.h"
#include "section.h"
#include "table.h"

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
    unsigned instance = 0;   // 1..4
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

// The configured instances; an instance number out of range is refused before the table is
// asked.
struct ClockTable : TableOf<Clock> {
    using Key = KeyOf<Number<&Clock::instance>>;
    static constexpr RpcRetE ok = PTP_RET_OK, notFound = PTP_RET_NOT_CONFIGURED,
                                 exists = PTP_RET_ERROR;  // not answered: configure() creates or keeps
};

}  // namespace ptp

struct Ptp : Section {
    bool running = false;
    Table<ptp::ClockTable> clocks;

    // The instance, configured with the defaults when it is not yet: an existing one keeps
    // its settings, as the daemon's own configure procedure does.
    ptp::Clock& configure(unsigned instance) {
        ptp::Clock fresh;
        fresh.instance = instance;
        return *clocks.upsert(fresh, 0);
    }
};

}  // namespace nodesim
