// Multicast profile daemon: the multicast mode of a VLAN on an interface (procedures 26 and 27).
#include "mcastprofile.h"
#include "mcastprofile_vlans_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::McastVlanModes;

// Registered with no node file member name, matching the header's note that these modes are not in
// the node file and every VLAN reads 0 until a set.
const nodesim::RegisterSection<McastVlanModes> registered(nullptr);

McastVlanModes& daemon() { return nodesim::state<McastVlanModes>(); }

// The procedure's refusal, else `serve()`'s value in the reply.
template <class Serve>
rpcMcastProfileResult* answer(unsigned procedure, Serve serve) {
    // The reply is static, so every call hands back the same object and overwrites what the
    // previous call returned. A refusal set for the procedure wins: `serve` is then never called,
    // so a refused set leaves the stored mode unchanged.
    static rpcMcastProfileResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMcastProfileResult);
    auto refused = daemon().refusals.find(procedure);
    if (refused != daemon().refusals.end()) {
        r.status = static_cast<rpcMcastProfResultCode>(refused->second);
        nodesim::putText(r.message, "Multicast mode refused");
        return &r;
    }
    r.status = MCASTPROFILE_OK;
    nodesim::putText(r.message, "OK");
    r.value = serve();
    return &r;
}

}  // namespace

rpcMcastProfileResult* rpc_set_vlan_multicast_mode_1_svc(int id, int vlan, int mode, struct svc_req*) {
    return answer(RPC_SET_VLAN_MULTICAST_MODE, [&] {
        daemon().modes[{id, vlan}] = mode;
        return 0;
    });
}

rpcMcastProfileResult* rpc_get_vlan_multicast_mode_1_svc(int id, int vlan, struct svc_req*) {
    return answer(RPC_GET_VLAN_MULTICAST_MODE, [&] {
        // A pair never set reads 0. For example, a get of interface 3, VLAN 100 before any set
        // answers 0.
        auto held = daemon().modes.find({id, vlan});
        return held == daemon().modes.end() ? 0 : held->second;
    });
}
