// QoS daemon, rate limits of interfaces (procedures 41, 42, 76, 120, 121): shaping and policing
// kept per interface id with the dropped-frame counters tests set.
#include "node.h"
#include "qos.h"
#include "qos_port_state.h"
#include "reply.h"
#include "sim.h"

namespace {

// Registers the QoS port state as a section of the simulator's state.
const nodesim::RegisterSection<nodesim::QosPorts> registered(nullptr);

// The interface's record for procedure `procedure`, or null with the status to answer: a
// refusal the test set, `notFound` for an id the node does not have.
nodesim::QosPorts::Port* portFor(unsigned id, unsigned procedure, int notFound, int& status) {
    status = 0;
    // Order matters: an unknown interface is reported before any refusal a test has set. A stored
    // refusal of 0 counts as no refusal.
    if (nodesim::state<nodesim::Node>().interfaceById(id) == nullptr) {
        status = notFound;
        return nullptr;
    }
    // The record is created on first use for any interface the node has, so a get before any set
    // answers the record's initial limit.
    auto& port = nodesim::state<nodesim::QosPorts>().ports[id];
    auto refusal = port.refusals.find(procedure);
    if (refusal != port.refusals.end() && refusal->second != 0) {
        status = refusal->second;
        return nullptr;
    }
    return &port;
}

// The member pointer picks shaping or policing, so one function serves both set procedures.
rpcQosRes* setLimit(unsigned id, unsigned procedure, nodesim::QosPorts::Limit nodesim::QosPorts::Port::*limit,
                    u_int rate, u_int burst) {
    static rpcQosRes r;
    int status = 0;
    auto* port = portFor(id, procedure, QOS_RES_NOT_FOUND, status);
    // The status, 0 when the port record was found, is the whole answer. The limit is stored only
    // when no refusal came back.
    r = static_cast<rpcQosRes>(status);
    if (port != nullptr) port->*limit = {rate, burst};
    return &r;
}

rpcQosTrafficShapeRes* getLimit(unsigned id, unsigned procedure,
                                nodesim::QosPorts::Limit nodesim::QosPorts::Port::*limit) {
    static rpcQosTrafficShapeRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcQosTrafficShapeRes);
    int status = 0;
    auto* port = portFor(id, procedure, QOS_RES_NOT_FOUND, status);
    r.code = static_cast<rpcQosRes>(status);
    if (port != nullptr) {
        // Shaping and policing both report their rate and burst in the peak fields of the same
        // reply type.
        r.peakDataRate = (port->*limit).rate;
        r.peakBurstSize = (port->*limit).burst;
    }
    return &r;
}

}  // namespace

rpcQosRes* rpc_traffic_shape_set_1_svc(u_int id, u_int rate, u_int burst, struct svc_req*) {
    return setLimit(id, RPC_TRAFFIC_SHAPE_SET, &nodesim::QosPorts::Port::shaping, rate, burst);
}

rpcQosTrafficShapeRes* rpc_traffic_shape_get_1_svc(u_int id, struct svc_req*) {
    return getLimit(id, RPC_TRAFFIC_SHAPE_GET, &nodesim::QosPorts::Port::shaping);
}

rpcQosRes* rpc_traffic_police_set_1_svc(u_int id, u_int rate, u_int burst, struct svc_req*) {
    return setLimit(id, RPC_TRAFFIC_POLICE_SET, &nodesim::QosPorts::Port::policing, rate, burst);
}

rpcQosTrafficShapeRes* rpc_traffic_police_get_1_svc(u_int id, struct svc_req*) {
    return getLimit(id, RPC_TRAFFIC_POLICE_GET, &nodesim::QosPorts::Port::policing);
}

rpcQosProfilePortStatisticsRes* rpc_qosprofile_port_statistics_get_1_svc(u_int id, struct svc_req*) {
    static rpcQosProfilePortStatisticsRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcQosProfilePortStatisticsRes);
    int status = 0;
    // Statistics answer with the QoS profile result codes, so their own not-found value is passed
    // in.
    auto* port = portFor(id, RPC_QOSPROFILE_PORT_STATISTICS_GET, QOSPROFILE_RES_NOT_FOUND, status);
    r.code = static_cast<rpcQosProfileRes>(status);
    if (port != nullptr) {
        // The dropped-frame counts come from the record, where tests set them.
        r.usDropped = port->upstreamDropped;
        r.dsDropped = port->downstreamDropped;
    }
    return &r;
}
