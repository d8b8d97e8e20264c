// The QoS daemon's service flow profiles: each with the daemon's whole record and whether a
// service profile names it, and the record of default parameters a new profile starts from.
// Not in the node file: no profile at start. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "qos.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct QosFlowProfile {
    std::string name;
    rpcFlowProfileInfo info{};  // as the daemon answers it (its name field is filled from `name`)
    bool attached = false;      // a service profile names it (servprofile.cpp keeps it; tests may set it)
};

struct QosFlowProfileTable : TableOf<QosFlowProfile> {
    using Key = KeyOf<Name<&QosFlowProfile::name, 32>>;
    static constexpr size_t capacity = 512;
    static constexpr rpcFlowProfileRes ok = FLOWPROFILE_RES_OK, end = FLOWPROFILE_RES_NO_MORE,
                                       notFound = FLOWPROFILE_RES_NOT_FOUND, exists = FLOWPROFILE_RES_EXISTS,
                                       tooLong = FLOWPROFILE_RES_INVALID, full = FLOWPROFILE_RES_CANNOT_CREATE;
};

// Both rules match any traffic of their direction; no marking, strict scheduling, no rates and
// the daemon's standard burst sizes.
rpcFlowProfileInfo qosFlowProfileDefaults();

struct QosFlowProfiles : Section {
    Table<QosFlowProfileTable> profiles;              // in name order
    rpcFlowProfileInfo defaults = qosFlowProfileDefaults();  // procedures 96 and 97
};

}  // namespace nodesim
