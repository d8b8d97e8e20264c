// SNMP daemon: the ONU trap logging counters (procedure 104). Everything else answers the plain
// default.
#include "snmp.h"

#include "reply.h"
#include "sim.h"
#include "snmp_state.h"

namespace {

// Registered with a null member name, so the counters come from SnmpTrap's zero defaults or from
// what a test sets.
const nodesim::RegisterSection<nodesim::SnmpTrap> registered(nullptr);

}  // namespace

rpcSnmptrapOnuLoggingCountersResult* rpc_snmptrap_onu_logging_counters_get_1_svc(struct svc_req*) {
    static rpcSnmptrapOnuLoggingCountersResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSnmptrapOnuLoggingCountersResult);
    const auto& trap = nodesim::state<nodesim::SnmpTrap>();
    // A nonzero countersStatus goes out as the reply's code, and the counters are then left
    // unfilled; only status 0 sends the three counters.
    r.code = static_cast<rpcSnmpRes>(trap.countersStatus);
    if (trap.countersStatus != 0) return &r;
    r.counters.eventCnt = trap.eventCount;
    r.counters.onuBlackListChangeCnt = trap.onuBlackListChanges;
    r.counters.onuIfOperStatusChangeCnt = trap.onuOperStatusChanges;
    return &r;
}
