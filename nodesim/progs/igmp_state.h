// The IGMP daemon's multicast access lists (ACLs) and their attachments to interfaces, its
// snooping globals and its named multicast groups. Not in the node file: no ACL, attachment or
// named group at start, the globals at their defaults. Hold Simulator::lock() while reading or
// changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"
#include "table.h"

namespace nodesim {

// Statuses of the ACL procedures: 0 done, else a negative errno or the daemon's own code.
namespace igmp_status {
constexpr int ok = 0;
constexpr int inUse = -1;      // an ACL attached somewhere; an attach of the other action
constexpr int notFound = -2;   // no such ACL, range or attachment
constexpr int exists = static_cast<int>(0x8000007Cu);  // an ACL name in use
constexpr int attached = -17;  // the ACL is already attached to the interface
constexpr int noInterface = -19;
constexpr int invalid = -22;   // a range overlapping another of its VLAN, or ending before it begins; an empty name
constexpr int full = -28;      // 16 ranges per ACL, 10 ACLs per interface
constexpr int tooLong = -36;   // a name over 32 characters
// Named groups: a name in use, a VLAN and address that already have a name, no such group.
constexpr int nameUsed = static_cast<int>(0x8000007Cu);
constexpr int pairNamed = static_cast<int>(0x8000007Bu);
constexpr int groupNotFound = -17;
}  // namespace igmp_status

struct McastAcl {
    struct Range {
        unsigned vlan = 0;
        unsigned first = 0;  // addresses, first octet most significant; both ends included
        unsigned last = 0;
    };
    std::string name;
    std::vector<Range> ranges;  // in the order added; at most kMaxRanges through the daemon
};

struct McastAclTable : TableOf<McastAcl> {
    using Key = KeyOf<Name<&McastAcl::name, 32>>;
    static constexpr Order order = Order::created;
    static constexpr int ok = igmp_status::ok, notFound = igmp_status::notFound, exists = igmp_status::exists,
                         tooLong = igmp_status::tooLong;
};

// The ACLs attached to one interface, each with its action (rpcIgmpAclAction).
struct McastAclStatus {
    struct Attached {
        std::string acl;
        int action = 0;
    };
    unsigned intfId = 0;
    std::vector<Attached> acls;  // at most kMaxAttached through the daemon; tests may leave it empty
};

struct McastAclStatusTable : TableOf<McastAclStatus> {
    using Key = KeyOf<Number<&McastAclStatus::intfId>>;
    static constexpr Order order = Order::created;
    static constexpr int ok = igmp_status::ok, notFound = igmp_status::notFound;
};

// A named multicast group: one name for one group address on one VLAN.
struct NamedGroup {
    std::string name;
    unsigned vlan = 0;     // 16 bits through the daemon
    unsigned address = 0;  // first octet most significant
};

struct NamedGroupTable : TableOf<NamedGroup> {
    using Key = KeyOf<Number<&NamedGroup::vlan>, Number<&NamedGroup::address>>;
    static constexpr Order order = Order::created;
    static constexpr int ok = igmp_status::ok, notFound = igmp_status::groupNotFound,
                         exists = igmp_status::pairNamed;
};

struct Igmp : Section {
    static constexpr size_t kMaxRanges = 16;
    static constexpr size_t kMaxAttached = 10;
    static constexpr unsigned kNoLoggingVlan = 4095;
    Table<McastAclTable> acls;          // in creation order
    Table<McastAclStatusTable> statuses;  // one record per interface, in the order of its first attach

    // IGMP snooping globals, as set (procedures 3, 10, 11, 29, 55) and read (12, 17, 18, 30, 56).
    unsigned loggingVlan = kNoLoggingVlan;
    int cacAction = 1;               // rpcIgmpCacAction
    unsigned membershipInterval = 260;
    unsigned maxResponseTime = 100;
    bool versionFilters[3] = {true, true, true};  // by rpcIgmpVersion
    // How often the bridge's snooping state was flushed (64) and the statistics reset (67).
    unsigned flushes = 0;
    unsigned statsResets = 0;

    Table<NamedGroupTable> namedGroups;  // in creation order
};

}  // namespace nodesim
