// VLAN profile daemon: the native C-VID and the S-VID of each interface (procedures 22 to 25).
#include "reply.h"
#include "sim.h"
#include "vlanprofile.h"
#include "vlanprofile_ports_state.h"

namespace {

using nodesim::VlanProfilePorts;

const nodesim::RegisterSection<VlanProfilePorts> registered(nullptr);

VlanProfilePorts& daemon() { return nodesim::state<VlanProfilePorts>(); }

// The interface's refusal of `procedure`, else `serve(port)`'s value; the reply carries the value
// read (0 after a write or a refusal).
template <class Serve>
rpcVlanProfResult* answer(int id, unsigned procedure, Serve serve) {
    static rpcVlanProfResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanProfResult);
    VlanProfilePorts::Port& port = daemon().ports[static_cast<unsigned>(id)];
    auto refused = port.refusals.find(procedure);
    if (refused != port.refusals.end()) {
        r.code = static_cast<rpcVlanProfResultCode>(refused->second);
        nodesim::putText(r.message, "Interface refused");
        return &r;
    }
    r.code = VLANPROFILE_OK;
    r.value = serve(port);
    return &r;
}

}  // namespace

rpcVlanProfResult* rpc_set_interface_svid_1_svc(int id, int value, struct svc_req*) {
    return answer(id, RPC_SET_INTERFACE_SVID, [&](VlanProfilePorts::Port& p) { p.svid = value; return 0; });
}
rpcVlanProfResult* rpc_get_interface_svid_1_svc(int id, struct svc_req*) {
    return answer(id, RPC_GET_INTERFACE_SVID, [](VlanProfilePorts::Port& p) { return p.svid; });
}
rpcVlanProfResult* rpc_set_interface_native_cvid_1_svc(int id, int value, struct svc_req*) {
    return answer(id, RPC_SET_INTERFACE_NATIVE_CVID, [&](VlanProfilePorts::Port& p) { p.nativeCvid = value; return 0; });
}
rpcVlanProfResult* rpc_get_interface_native_cvid_1_svc(int id, struct svc_req*) {
    return answer(id, RPC_GET_INTERFACE_NATIVE_CVID, [](VlanProfilePorts::Port& p) { return p.nativeCvid; });
}
