// The multicast profile daemon's profiles and the static groups of each. Not in the node file:
// no profile at start. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"
#include "table.h"

namespace nodesim {

// Statuses of the multicast profile procedures (rpcMcastProfResultCode).
namespace mcastprofile_status {
constexpr int ok = 0;
constexpr int error = 1;      // a name in use, too long or empty; a group held or not held; a filtering text unknown
constexpr int noProfile = 2;  // no such profile
constexpr int noMore = 3;     // no profile, or no static group, after the one named
}  // namespace mcastprofile_status

// One profile: the fields of rpcMcastProf (the unnamed ones kept as the daemon carries them).
struct McastProfile {
    std::string name;
    char mark = 0;
    int multicastMode = 0;
    int value4 = 0;
    int suppression = 0;
    int fastLeave = 0;
    int igmpProxy = 0;
    unsigned proxyIpAddress = 0;  // 0xFFFFFFFF: the node's management address
    int value9 = 0;
    int proxyProtocolVersion = 2;
    int filtering = 2;  // 0 allow reports, 1 allow queries, 2 all, 3 none
    int value12 = 0;
    int groupLimit = 0;
    int mvr = 0;
    bool applied = false;            // applied on an interface; only tests set it
    std::vector<unsigned> groups;    // static groups in ascending order
};

struct McastProfileTable : TableOf<McastProfile> {
    using Key = KeyOf<Name<&McastProfile::name, 32>>;
    static constexpr int ok = mcastprofile_status::ok, end = mcastprofile_status::noMore,
                         notFound = mcastprofile_status::noProfile, exists = mcastprofile_status::error,
                         tooLong = mcastprofile_status::error;
};

struct McastProfiles : Section {
    Table<McastProfileTable> profiles;  // in name order
};

}  // namespace nodesim
