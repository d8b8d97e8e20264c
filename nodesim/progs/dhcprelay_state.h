// The DHCP relay agent daemon's global settings of full mode. Not in the node file: full mode
// off, no default server (0.0.0.0), empty circuit-ID and remote-ID formats. Hold
// Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"

namespace nodesim {

struct DhcpRelay : Section {
    // The longest format the daemon's 129-character field holds (no NUL when full).
    static constexpr size_t kMaxFormat = 129;
    bool fullMode = false;
    unsigned defaultServer = 0;  // IPv4, first octet most significant
    std::string circuitIdFormat;
    std::string remoteIdFormat;
};

}  // namespace nodesim
