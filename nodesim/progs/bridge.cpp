// Bridge daemon: the MAC address table's counters.
#include "bridge.h"
#include "reply.h"
#include "sim.h"

rpcMacCount* vxmac_table_get_count_1_svc(struct svc_req*) {
    static rpcMacCount r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMacCount);
    const unsigned* c = nodesim::state().management.macCounts;
    r.dynamicEntries = c[0];
    r.counter2 = c[1];
    r.counter3 = c[2];
    r.size = c[3];
    r.result = BRIDGE_OK;
    return &r;
}
