// The ONU VLAN profile daemon's named profiles: downstream mode, input and output TPID and
// whether a service profile names them, and each profile's tagging rules by number. Not in the
// node file: no profile at start. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "onuvlanprofile.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct OnuVlanProfile {
    std::string name;
    int dsMode = 0;                 // 0 or 1
    unsigned inputTpid = 0x8100;
    unsigned outputTpid = 0x8100;
    bool attached = false;          // named by a service profile (servprofile.cpp keeps it; tests may set it)
};

struct OnuVlanProfileTable : TableOf<OnuVlanProfile> {
    // The name list carries up to 65 characters.
    using Key = KeyOf<Name<&OnuVlanProfile::name, 65>>;
    static constexpr rpcOnuVlanProfileResultCode ok = ONUVLANPROFILE_OK, notFound = ONUVLANPROFILE_NO_SUCH_PROFILE,
                                                 exists = ONUVLANPROFILE_ERROR, tooLong = ONUVLANPROFILE_ERROR;
};

// One tagging rule of a profile as the daemon keeps it; its answers carry the key in the
// rule's own ruleId and profileName fields.
struct OnuVlanProfileRule {
    std::string profile;
    int ruleId = 0;
    rpcOnuVlanProfileRule rule{};
};

struct OnuVlanProfileRuleTable : TableOf<OnuVlanProfileRule> {
    using Key = KeyOf<Name<&OnuVlanProfileRule::profile, 64>, Number<&OnuVlanProfileRule::ruleId>>;
    static constexpr rpcOnuVlanProfileResultCode ok = ONUVLANPROFILE_OK, notFound = ONUVLANPROFILE_ERROR,
                                                 exists = ONUVLANPROFILE_ERROR, tooLong = ONUVLANPROFILE_ERROR;
};

struct OnuVlanProfiles : Section {
    Table<OnuVlanProfileTable> profiles;  // in name order
    Table<OnuVlanProfileRuleTable> rules;  // by profile, then rule number
};

}  // namespace nodesim
