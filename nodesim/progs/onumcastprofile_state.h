// The ONU multicast profile daemon's named profiles with their eight values and whether a
// service profile uses them. Not in the node file: no profile at start. Hold Simulator::lock()
// while reading or changing it.
#pragma once

#include <string>

#include "onumcastprofile.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct OnuMcastProfile {
    std::string name;
    bool mcastMode = false;
    bool fastLeave = false;
    bool igmpProxy = false;
    unsigned tciVlanId = 0;
    unsigned tciPcp = 0;
    unsigned tciCtrlMode = 0;
    bool vlanTagging = false;
    unsigned gemPort = 0;  // 0 none, else 3800 to 3999
    bool applied = false;  // used by a service profile (servprofile.cpp keeps it; tests may set it)
};

struct OnuMcastProfileTable : TableOf<OnuMcastProfile> {
    // The name list carries up to 65 characters.
    using Key = KeyOf<Name<&OnuMcastProfile::name, 65>>;
    static constexpr rpcOnuMcastProfileResultCode ok = ONUMCASTPROFILE_OK, notFound = ONUMCASTPROFILE_NO_SUCH_PROFILE,
                                                  exists = ONUMCASTPROFILE_ERROR, tooLong = ONUMCASTPROFILE_ERROR;
};

struct OnuMcastProfiles : Section {
    Table<OnuMcastProfileTable> profiles;  // in name order
};

}  // namespace nodesim
