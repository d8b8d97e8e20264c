// The QoS daemon's rate limits per interface: downstream shaping and upstream policing, each a
// peak data rate and a peak burst size, and the frames each dropped. Not in the node file: every
// interface starts at 0 throughout. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>

#include "section.h"

namespace nodesim {

struct QosPorts : Section {
    struct Limit {
        unsigned rate = 0;
        unsigned burst = 0;
    };
    struct Port {
        Limit shaping;                  // downstream (procedures 41, 42)
        Limit policing;                 // upstream (procedures 120, 121)
        unsigned upstreamDropped = 0;   // procedure 76, first counter
        unsigned downstreamDropped = 0; // procedure 76, second counter
        // Refusals tests make for this interface: by procedure number, the status it answers
        // instead of serving.
        std::map<unsigned, int> refusals;
    };
    // The interfaces that tests or the setters changed, by interface id; the others read as Port{}.
    std::map<unsigned, Port> ports;
};

}  // namespace nodesim
