// What the bridge daemon keeps for the access lists made by REST name beside their rules:
// hit counters and the statistics notification interval. The lists and their rules are `Acl`
// records of the `Bridge` section (bridge_state.h). Hold Simulator::lock() while reading or
// changing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge.h"

namespace nodesim {

// The counters of one rule on one attachment: interface id and direction (0 ingress,
// 1 egress). Tests seed them; a rule id no rule has is kept and reported as it is.
struct AclCounter {
    unsigned ruleId = 0;
    int interfaceId = 0;
    rpcVxbridgeDirection direction = BRIDGE_DIRECTION_INGRESS;
    uint64_t packets = 0;
    uint64_t octets = 0;
};

// One attachment of a list: an interface id and a direction (procedures 112, 114, 330).
struct AclAssignment {
    unsigned interfaceId = 0;
    bool ingress = true;
};

// The statistics notification interval (procedures 340, 341). A status other than 0 refuses
// the procedure and changes nothing.
struct AclStatisticsInterval {
    unsigned interval = 100;
    rpcAclResult getStatus = BRIDGE_ACL_OK;
    rpcAclResult setStatus = BRIDGE_ACL_OK;
};

}  // namespace nodesim
