// ONU QoS daemon, admission control: the upstream bandwidth figures of each OLT port.
#include "interface.h"
#include "onuqos.h"
#include "onuqos_cac_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
const RegisterSection<OnuQosCac> registered("");
}  // namespace

rpcCacOltInfo OnuQosCac::freePort() {
    rpcCacOltInfo info{};
    info.usEstimatedFixed = 1000000;
    info.usEstimatedTotal = 1244160;
    info.usActualFixed = 1000000;
    info.usActualTotal = 1244160;
    return info;
}

void OnuQosCac::load(const rapidjson::Value& file) {
    Node node;
    node.load(file);
    ports.clear();
    for (const Interface& i : node.interfaces)
        if (i.type == RPC_IFC_TYPE_GPON_OLT) ports[i.id] = freePort();
}

}  // namespace nodesim

// As the OLT manager, an OLT port by its interface id or by its number from 1 (the node's GPON
// OLT interfaces in list order); any other value is refused with 15.
rpcCacOltRes* rpc_cac_olt_get_1_svc(u_int port, struct svc_req*) {
    static rpcCacOltRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCacOltRes);
    unsigned id = 0;
    unsigned number = 0;
    for (const auto& i : nodesim::state<nodesim::Node>().interfaces) {
        if (i.type != RPC_IFC_TYPE_GPON_OLT) continue;
        ++number;
        if (i.id == port || number == port) {
            id = i.id;
            if (i.id == port) break;
        }
    }
    const auto& figures = nodesim::state<nodesim::OnuQosCac>().ports;
    auto it = figures.find(id);
    if (it == figures.end()) {
        r.status = ONUQOS_TCONT_INVALID_VALUE;
        return &r;
    }
    r.info = it->second;
    return &r;
}
