// The VLAN profile daemon's profiles: each with the daemon's whole record and whether it is
// applied to an interface. Not in the node file: no profile at start. Hold Simulator::lock()
// while reading or changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"
#include "table.h"
#include "vlanprofile.h"

namespace nodesim {

struct VlanProfile {
    std::string name;
    rpcVlanProf record{};  // as the daemon answers it (its name field is filled from `name`)
    // The ids of the interfaces it is applied to, in the order of application (procedures 17
    // and 18, or a test's seed). Applied while the list is not empty.
    std::vector<unsigned> interfaces;
    bool applied() const { return !interfaces.empty(); }
};

struct VlanProfileTable : TableOf<VlanProfile> {
    using Key = KeyOf<Name<&VlanProfile::name, 32>>;
    static constexpr size_t capacity = 256;
    static constexpr rpcVlanProfResultCode ok = VLANPROFILE_OK, end = VLANPROFILE_NO_MORE,
                                           notFound = VLANPROFILE_NOT_FOUND, exists = VLANPROFILE_EXISTS,
                                           tooLong = VLANPROFILE_INVALID, full = VLANPROFILE_ERROR;
};

// A new profile's record: no C-VID, no native or remark C-VID, no S-VID, EtherType 0x88A8, the
// network port C-tag on.
rpcVlanProf vlanProfileDefaults();

struct VlanProfiles : Section {
    Table<VlanProfileTable> profiles;  // in name order
};

}  // namespace nodesim
