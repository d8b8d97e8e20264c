// Bridge daemon: the MAC address table's counters (the port counters: portstats.cpp).
#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
const RegisterSection<Bridge> registered(nullptr);
}  // namespace

rpcPortStatistics Bridge::defaultCounters(unsigned id) {
    rpcPortStatistics s{};
    const unsigned long long k = id;
    s.inOctets = 1000003ull * k * k;
    s.inUnicast = 7919ull * k;
    s.inMulticast = 31ull * k;
    s.inBroadcast = 17ull * k;
    s.inDiscards = k;
    s.outOctets = 900001ull * k * k;
    s.outUnicast = 6007ull * k;
    s.outMulticast = 29ull * k;
    s.outBroadcast = 13ull * k;
    return s;
}

}  // namespace nodesim

rpcMacCount* vxmac_table_get_count_1_svc(struct svc_req*) {
    static rpcMacCount r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMacCount);
    const unsigned* c = nodesim::state<nodesim::Bridge>().macCounts;
    r.dynamicEntries = c[0];
    r.counter2 = c[1];
    r.counter3 = c[2];
    r.size = c[3];
    r.result = BRIDGE_OK;
    return &r;
}
