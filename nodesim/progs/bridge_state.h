// The bridge daemon's MAC table counters, port counters, access lists and VLANs. Not in the
// node file: tests set them. Hold Simulator::lock() while reading or changing it.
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

// A port's part in a VLAN: a member (the second participation value of the port query) or
// not, and tagged or not.
struct VlanPort {
    bool member = true;
    bool tagged = false;
};

// A VLAN, with its ports by interface id (ports not listed are no members).
struct Vlan {
    unsigned id = 0;
    std::string name;
    rpcVlanType type = BRIDGE_VLAN_TYPE_STATIC;
    std::map<unsigned, VlanPort> ports;
};

// The VLANs in id order, 1 to 4094; names up to 31 characters (the record's 32 with the
// terminator).
struct VlanTable : TableOf<Vlan> {
    using Key = KeyOf<Number<&Vlan::id>>;
    static constexpr rpcVxbridgeResult ok = BRIDGE_OK, end = BRIDGE_NO_ENTRY, notFound = BRIDGE_NO_ENTRY,
                                       exists = BRIDGE_ERROR;
    static constexpr unsigned maxId = 4094;
    static constexpr size_t maxName = 31;
};

struct Bridge : Section {
    unsigned macCounts[4] = {0, 0, 0, 0};  // in the reply's order
    // Counters set for an interface id; every other known interface counts from its id.
    std::map<unsigned, rpcPortStatistics> portCounters;
    Table<AclTable> acls;
    Table<VlanTable> vlans;

    // The counters a known interface shows when none were set for it.
    static rpcPortStatistics defaultCounters(unsigned id);
};

}  // namespace nodesim
