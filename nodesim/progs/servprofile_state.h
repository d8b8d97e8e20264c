// The service profile daemon's profiles: each with the daemon's whole record and whether it is
// applied to an interface. Not in the node file: no profile at start. Hold Simulator::lock()
// while reading or changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"
#include "servprofile.h"
#include "table.h"

namespace nodesim {

struct ServProfile {
    std::string name;
    rpcServProf record{};  // as the daemon answers it (its name field is filled from `name`)
    // The ids of the interfaces it is applied to, in the order of application (procedures 23
    // and 24, or a test's seed). Applied while the list is not empty.
    std::vector<unsigned> interfaces;
    bool applied() const { return !interfaces.empty(); }
};

struct ServProfileTable : TableOf<ServProfile> {
    using Key = KeyOf<Name<&ServProfile::name, 64>>;
    static constexpr size_t capacity = 256;
    static constexpr rpcServProfResultCode ok = SERVPROFILE_OK, end = SERVPROFILE_END_OF_LIST,
                                           notFound = SERVPROFILE_NOT_FOUND, exists = SERVPROFILE_EXISTS,
                                           tooLong = SERVPROFILE_INVALID, full = SERVPROFILE_ERROR;
};

struct ServProfiles : Section {
    Table<ServProfileTable> profiles;  // in name order
};

}  // namespace nodesim
