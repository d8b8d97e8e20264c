// Interface daemon, combo mode (procedures 50 and 51): the mode of a port with a copper and a
// fibre side, which only combo-capable ports change.
#include "interface.h"
#include "interface_combo_state.h"
#include "node.h"
#include "reply.h"
#include "sim.h"

namespace {

const nodesim::RegisterSection<nodesim::InterfaceCombo> registered(nullptr);

// The daemon's answer to a mode change on a port without a second side.
constexpr int kNotComboCapable = 4;

}  // namespace

nodesim::InterfaceCombo::Port nodesim::InterfaceCombo::portFor(unsigned id, int type) const {
    auto found = ports.find(id);
    if (found != ports.end()) return found->second;
    Port port;
    port.capable = type == RPC_IFC_TYPE_ETHERNET || type == RPC_IFC_TYPE_ETHERNET_2;
    return port;
}

rpcIfcResultComboMode* rpc_interface_combo_mode_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultComboMode r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIfcResultComboMode);
    const auto& combo = nodesim::state<nodesim::InterfaceCombo>();
    r.code = static_cast<rpcIfcResultCode>(combo.getStatus);
    if (r.code != RPC_IFC_OK) return &r;
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id);
    if (i == nullptr) {
        r.code = RPC_IFC_NOT_FOUND;
        return &r;
    }
    const auto port = combo.portFor(id, i->type);
    r.mode = static_cast<intfComboMode_t>(port.mode);
    r.supported = port.capable;
    return &r;
}

// 3 when the port is in that mode already, 4 when it cannot change its mode.
rpcIfcResultCode* rpc_interface_combo_mode_set_1_svc(interfaceId_t id, intfComboMode_t mode, struct svc_req*) {
    static rpcIfcResultCode r;
    auto& combo = nodesim::state<nodesim::InterfaceCombo>();
    r = static_cast<rpcIfcResultCode>(combo.setStatus);
    if (r != RPC_IFC_OK) return &r;
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id);
    if (i == nullptr) {
        r = RPC_IFC_NOT_FOUND;
        return &r;
    }
    auto port = combo.portFor(id, i->type);
    if (port.mode == static_cast<int>(mode)) {
        r = RPC_IFC_ALREADY_SET;
        return &r;
    }
    if (!port.capable) {
        r = static_cast<rpcIfcResultCode>(kNotComboCapable);
        return &r;
    }
    port.mode = mode;
    combo.ports[id] = port;
    return &r;
}
