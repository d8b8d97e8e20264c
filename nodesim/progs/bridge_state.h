// The bridge daemon's MAC table counters, port counters and access lists. Not in the node
// file: tests set them. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <string>

#include "bridge.h"
#include "section.h"
#include "table.h"

namespace nodesim {

// An access list: its name, its type (0 MAC, 1 to 3 the IP number ranges) and whether it is
// applied to an interface, which only tests set (nothing here assigns lists).
struct Acl {
    std::string name;
    rpcAclType type = BRIDGE_ACL_TYPE_MAC;
    bool applied = false;
};

// The lists in the order they were created; names up to 15 characters (the record's 16 with
// the terminator), IP and MAC lists sharing one name space.
struct AclTable : TableOf<Acl> {
    using Key = KeyOf<Name<&Acl::name, 15>>;
    static constexpr Order order = Order::created;
    static constexpr rpcAclResult ok = BRIDGE_ACL_OK, notFound = BRIDGE_ACL_NOT_EXISTS,
                                  exists = BRIDGE_ACL_EXISTS, tooLong = BRIDGE_ACL_NAME_TOO_LONG;
};

struct Bridge : Section {
    unsigned macCounts[4] = {0, 0, 0, 0};  // in the reply's order
    // Counters set for an interface id; every other known interface counts from its id.
    std::map<unsigned, rpcPortStatistics> portCounters;
    Table<AclTable> acls;

    // The counters a known interface shows when none were set for it.
    static rpcPortStatistics defaultCounters(unsigned id);
};

}  // namespace nodesim
