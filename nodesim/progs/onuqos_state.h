// The ONU QoS daemon's named profiles: ONU flow profiles and T-CONT profiles, each with the
// daemon's whole record and whether a service profile names it. Not in the node file: no
// profile at start. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "onuqos.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct OnuFlowProfile {
    std::string name;
    rpcOnuFlowProfileInfo info{};  // as the daemon answers it (its name field is filled from `name`)
    bool attached = false;         // a service profile names it (servprofile.cpp keeps it; tests may set it)
};

struct OnuTcontProfile {
    std::string name;
    rpcTContProfileInfo info{};
    bool attached = false;
};

struct OnuFlowProfileTable : TableOf<OnuFlowProfile> {
    using Key = KeyOf<Name<&OnuFlowProfile::name, 64>>;
    static constexpr size_t capacity = 1024;
    static constexpr rpcOnuFlowProfileRes ok = ONUQOS_FLOW_OK, end = ONUQOS_FLOW_NO_MORE,
                                          notFound = ONUQOS_FLOW_NO_NAME, exists = ONUQOS_FLOW_EXISTS,
                                          tooLong = ONUQOS_FLOW_NAME_TOO_LONG, full = ONUQOS_FLOW_MAX_PROFILES;
};

struct OnuTcontProfileTable : TableOf<OnuTcontProfile> {
    using Key = KeyOf<Name<&OnuTcontProfile::name, 64>>;
    static constexpr size_t capacity = 1024;
    static constexpr rpcTContProfileRes ok = ONUQOS_TCONT_OK, end = ONUQOS_TCONT_NO_MORE,
                                        notFound = ONUQOS_TCONT_NO_NAME, exists = ONUQOS_TCONT_EXISTS,
                                        tooLong = ONUQOS_TCONT_NAME_TOO_LONG, full = ONUQOS_TCONT_MAX_PROFILES;
};

struct OnuQosProfiles : Section {
    Table<OnuFlowProfileTable> flows;    // in name order
    Table<OnuTcontProfileTable> tconts;  // in name order
};

}  // namespace nodesim
