// The interface daemon's combo mode per port: the mode the port uses and whether it can
// change it. Not in the node file: every port of type 0 or 1 starts combo-capable in mode 1,
// every other interface not combo-capable in mode 1. Hold Simulator::lock() while reading or
// changing it.
#pragma once

#include <map>

#include "section.h"

namespace nodesim {

struct InterfaceCombo : Section {
    struct Port {
        int mode = 1;          // intfComboMode_t as stored; tests may store any value
        bool capable = false;  // the port can change its mode
    };
    // The ports that tests or procedure 51 changed, by interface id; the others read as
    // defaultFor() says.
    std::map<unsigned, Port> ports;
    // Refusals tests make: the status procedure 50 or 51 answers instead of serving (0: served).
    int getStatus = 0;
    int setStatus = 0;

    // The port's settings as the daemon holds them (the interface's type decides the default).
    Port portFor(unsigned id, int type) const;
};

}  // namespace nodesim
