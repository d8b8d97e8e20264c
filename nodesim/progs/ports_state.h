// The ports daemon's own state: the status its board type reading answers (the board type
// itself is the node's, node.h). Hold Simulator::lock() while reading or changing it.
#pragma once

#include "section.h"

namespace nodesim {

struct Ports : Section {
    int boardTypeStatus = 0;  // 0: the board type is valid
};

}  // namespace nodesim
