// The OLT manager's ONU blacklist, in the daemon's order, as procedure 14 answers it: the
// first 1024 entries, the places after them with port 0 (which ends the list). Not in the node
// file: empty until tests set entries. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <vector>

#include "olt.h"
#include "section.h"

namespace nodesim {

struct OltBlackList : Section {
    std::vector<rpcBlackListEntry> entries;
};

}  // namespace nodesim
