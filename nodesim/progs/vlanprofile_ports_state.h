// The VLAN profile daemon's values per interface: the native C-VID, the S-VID and the forced
// network VLANs. Not in the node file: every interface reads -1 (none) for both VLAN ids and
// forces no VLAN. Hold Simulator::lock() while reading or
// changing it.
#pragma once

#include <map>

#include "section.h"

namespace nodesim {

struct VlanProfilePorts : Section {
    struct Port {
        int nativeCvid = -1;  // procedures 24 and 25
        int svid = -1;        // procedures 22 and 23
        // Refusals tests make for this interface: by procedure number, the status it answers
        // instead of serving (-6 for a port whose values cannot be read, for example).
        std::map<unsigned, int> refusals;
        // The forced network VLANs (procedures 26 and 28): VLAN id to forcing mode. Setting mode 0
        // keeps the VLAN, with mode 0, as the daemon does.
        std::map<int, int> forcedVlans;
    };
    // The interfaces that tests or the setters changed, by interface id; the others read as Port{}.
    std::map<unsigned, Port> ports;
};

}  // namespace nodesim
