// The bridge daemon's MAC table counters, port counters, access lists and VLANs. Not in the
// node file: tests set them. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bridge.h"
#include "bridge_acl_state.h"
#include "section.h"
#include "table.h"

namespace nodesim {

// A rule of an access list: the number the bridge gave it, its accept flag, and its
// conditions and actions in the order they were added, each with its sequence number within
// the rule (unique, from 1). Tests may seed any field or action code.
struct AclRule {
    unsigned number = 0;
    bool accept = true;
    std::vector<rpcAclConditionData> conditions{};
    std::vector<rpcAclActionData> actions{};
    unsigned nextSequence = 1;
    std::string restName{};  // rules made by REST name (bridge_acl.cpp): up to 65 characters
};

// An access list: its name, its type (0 MAC, 1 to 3 the IP number ranges) and whether it is
// applied to an interface, which only tests set (nothing here assigns lists); its rules in
// creation order, numbered by the bridge from 1.
struct Acl {
    std::string name;
    rpcAclType type = BRIDGE_ACL_TYPE_MAC;
    bool applied = false;
    std::vector<AclRule> rules{};
    unsigned nextRule = 1;
    // Lists made by REST name (bridge_acl.cpp): that name (empty for the others, up to 65
    // characters) and the hit counters of their rules.
    std::string restName{};
    std::vector<AclCounter> counters{};
    // Its attachments in the order they were made (procedures 112, 114).
    std::vector<AclAssignment> assignments{};

    AclRule* rule(unsigned number);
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
    AclStatisticsInterval aclInterval{};
    Table<VlanTable> vlans;

    // The counters a known interface shows when none were set for it.
    static rpcPortStatistics defaultCounters(unsigned id);
};

}  // namespace nodesim
