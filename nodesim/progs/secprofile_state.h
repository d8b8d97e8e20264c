// The security profile daemon's profiles and the access lists bound to each. Not in the node
// file: no profile at start. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <array>
#include <string>

#include "section.h"
#include "table.h"

namespace nodesim {

// Statuses of the security profile procedures (rpcSecProfResultCode).
namespace secprofile_status {
constexpr int ok = 0;
constexpr int end = -1;        // no profile, or no binding, after the one named
constexpr int notFound = -3;   // no such profile, or no such binding
constexpr int exists = -4;     // a profile name in use, a binding already made
constexpr int noAcl = -6;      // the other end mark of a binding walk
constexpr int invalid = -7;    // a name over 32 characters, a storm or rate limit kind out of range
}  // namespace secprofile_status

// One access list bound to a profile, keyed by its text and direction.
struct SecProfileAcl {
    std::string acl;     // a MAC access list's name, or an IP access list's number in decimal
    int direction = 0;   // 1, or 0 for the MIB's direction 2
    int kind = 0;        // 1 an IP access list by number, 0 a MAC access list by name
    int sequence = 0;
};

struct SecProfileAclTable : TableOf<SecProfileAcl> {
    using Key = KeyOf<Name<&SecProfileAcl::acl, 32>, Number<&SecProfileAcl::direction>>;
    static constexpr int ok = secprofile_status::ok, end = secprofile_status::end,
                         notFound = secprofile_status::notFound, exists = secprofile_status::exists,
                         tooLong = secprofile_status::invalid;
};

struct SecProfile {
    std::string name;
    char flag = 0;
    std::array<int, 21> values{};  // the record's ints in order: 0 MAC SG ... 20 management rate limit
    bool applied = false;          // applied on an interface; only tests set it
    Table<SecProfileAclTable> acls;  // in the order of their text, then direction
};

struct SecProfileTable : TableOf<SecProfile> {
    using Key = KeyOf<Name<&SecProfile::name, 32>>;
    static constexpr int ok = secprofile_status::ok, end = secprofile_status::end,
                         notFound = secprofile_status::notFound, exists = secprofile_status::exists,
                         tooLong = secprofile_status::invalid;
};

struct SecProfiles : Section {
    Table<SecProfileTable> profiles;  // in name order
    // What procedure 22 answers after a profile's last binding, and for a profile it does not
    // hold: -1, or -6 or any other status a test sets.
    int aclEndStatus = secprofile_status::end;
};

}  // namespace nodesim
