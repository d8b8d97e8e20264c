// VLAN profile daemon: the native C-VID and the S-VID of each interface (procedures 22 to 25)
// and its forced network VLANs (26 and 28).
#include "reply.h"
#include "sim.h"
#include "vlanprofile.h"
#include "vlanprofile_ports_state.h"

namespace {

using nodesim::VlanProfilePorts;

// Registered with no node-file member, so the section is never loaded and every interface starts
// as a default Port: -1 for both VLAN ids and no forced VLANs.
const nodesim::RegisterSection<VlanProfilePorts> registered(nullptr);

// Reached through the running simulator, so it throws std::logic_error when none is running.
VlanProfilePorts& daemon() { return nodesim::state<VlanProfilePorts>(); }

// The interface's refusal of `procedure`, else `serve(port)`'s value; the reply carries the value
// read (0 after a write or a refusal).
template <class Serve>
rpcVlanProfResult* answer(int id, unsigned procedure, Serve serve) {
    // One reply is kept for all calls. freshReply frees and zeroes the previous one, so the
    // returned pointer stays valid only until the next call of any procedure that uses answer.
    static rpcVlanProfResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanProfResult);
    // operator[] inserts a default Port for an id not yet in the map, so even a get adds the
    // interface with -1 values.
    VlanProfilePorts::Port& port = daemon().ports[static_cast<unsigned>(id)];
    // The refusal is checked before serve runs, so a refused setter leaves the port unchanged.
    auto refused = port.refusals.find(procedure);
    if (refused != port.refusals.end()) {
        r.code = static_cast<rpcVlanProfResultCode>(refused->second);
        nodesim::putText(r.message, "Interface refused");
        return &r;
    }
    r.code = VLANPROFILE_OK;
    // Setters return 0 here, which is why a write's reply carries value 0.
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

rpcVlanProfResult* rpc_set_forced_network_interface_vid_1_svc(int id, int vlan, int mode, struct svc_req*) {
    return answer(id, RPC_SET_FORCED_NETWORK_INTERFACE_VID, [&](VlanProfilePorts::Port& p) {
        // Any mode is stored, 0 included. Setting the same VLAN again replaces its mode and does
        // not add a second entry.
        p.forcedVlans[vlan] = mode;
        return 0;
    });
}

// The forced VLAN after `vlan` with its mode; END_OF_LIST after the last.
rpcResultNetworkVid* rpc_get_next_forced_network_vid_1_svc(int id, int vlan, struct svc_req*) {
    static rpcResultNetworkVid r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultNetworkVid);
    auto& ports = daemon().ports;
    // find rather than operator[], so asking about an unknown interface adds no entry and falls
    // through to END_OF_LIST.
    auto port = ports.find(static_cast<unsigned>(id));
    if (port != ports.end()) {
        auto refused = port->second.refusals.find(RPC_GET_NEXT_FORCED_NETWORK_VID);
        if (refused != port->second.refusals.end()) {
            r.result.code = static_cast<rpcVlanProfResultCode>(refused->second);
            nodesim::putText(r.result.message, "Interface refused");
            return &r;
        }
        // upper_bound returns the first VLAN strictly above `vlan`. With forced VLANs {10, 20}:
        // vlan -1 gives 10, vlan 10 gives 20, and vlan 20 reaches the end.
        auto next = port->second.forcedVlans.upper_bound(vlan);
        if (next != port->second.forcedVlans.end()) {
            r.result.code = VLANPROFILE_OK;
            r.vid.vlanId = next->first;
            r.vid.mode = static_cast<rpcNetworkVidForcingMode>(next->second);
            return &r;
        }
    }
    // Reached both for an interface with no entry and after the last forced VLAN.
    r.result.code = VLANPROFILE_END_OF_LIST;
    nodesim::putText(r.result.message, "No more VLANs");
    return &r;
}
