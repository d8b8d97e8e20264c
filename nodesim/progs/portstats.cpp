// Bridge daemon: the counters of one port.
#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

// Counters a test stored for the id come first. An id without them gets the bridge's default
// counters for that id, but only if the node has it as an interface.
rpcResultPortStatistics* rpc_get_port_stat_1_svc(u_int id, struct svc_req*) {
    static rpcResultPortStatistics r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultPortStatistics);
    auto& set = nodesim::state<nodesim::Bridge>().portCounters;
    auto found = set.find(id);
    if (found != set.end()) {
        r.stats = found->second;
    } else if (nodesim::state<nodesim::Node>().interfaceById(id) != nullptr) {
        r.stats = nodesim::Bridge::defaultCounters(id);
    } else {
        // Any other id is refused, and no stats are filled in.
        r.result = BRIDGE_ERROR;
        return &r;
    }
    r.result = BRIDGE_OK;
    return &r;
}
