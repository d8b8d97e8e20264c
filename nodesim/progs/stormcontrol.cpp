// Storm control daemon: storm control on or off and its rate per interface and traffic class.
#include "node.h"
#include "reply.h"
#include "sim.h"
#include "stormcontrol.h"
#include "stormcontrol_state.h"

namespace {

const nodesim::RegisterSection<nodesim::StormControl> registered(nullptr);

// The interface's settings for a change, or null with the refusal in `code`: a refusal the
// test set, an interface the node does not have, a traffic class the daemon does not know.
nodesim::StormControl::Setting* settingFor(u_int id, rpcStormType type, int injected, rpcStormRes& code) {
    code = static_cast<rpcStormRes>(injected);
    if (injected != STORMCONTROL_OK) return nullptr;
    if (nodesim::state<nodesim::Node>().interfaceById(id) == nullptr) {
        code = STORMCONTROL_NOT_FOUND;
        return nullptr;
    }
    const int kind = type;
    if (kind < STORMCONTROL_BROADCAST || kind > STORMCONTROL_UNICAST) {
        code = STORMCONTROL_INVALID;
        return nullptr;
    }
    return &nodesim::state<nodesim::StormControl>().ports[id][kind];
}

}  // namespace

rpcStormRes* rpc_storm_enable_1_svc(u_int id, rpcStormType type, bool_t enable, struct svc_req*) {
    static rpcStormRes r;
    auto* setting = settingFor(id, type, nodesim::state<nodesim::StormControl>().enableStatus, r);
    if (setting != nullptr) setting->enabled = enable != 0;
    return &r;
}

rpcStormRes* rpc_storm_set_rate_1_svc(u_int id, rpcStormType type, u_int rate, struct svc_req*) {
    static rpcStormRes r;
    auto* setting = settingFor(id, type, nodesim::state<nodesim::StormControl>().setRateStatus, r);
    if (setting != nullptr) setting->rate = rate;
    return &r;
}

rpcStormInfoRes* rpc_storm_get_state_1_svc(u_int id, struct svc_req*) {
    static rpcStormInfoRes r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcStormInfoRes);
    const auto& storm = nodesim::state<nodesim::StormControl>();
    r.code = static_cast<rpcStormRes>(storm.getStateStatus);
    if (r.code != STORMCONTROL_OK) return &r;
    if (nodesim::state<nodesim::Node>().interfaceById(id) == nullptr) {
        r.code = STORMCONTROL_NOT_FOUND;
        return &r;
    }
    auto found = storm.ports.find(id);
    const auto settings = found != storm.ports.end() ? found->second : nodesim::StormControl::Settings{};
    r.broadcastEnabled = settings[STORMCONTROL_BROADCAST].enabled;
    r.broadcastRate = settings[STORMCONTROL_BROADCAST].rate;
    r.multicastEnabled = settings[STORMCONTROL_MULTICAST].enabled;
    r.multicastRate = settings[STORMCONTROL_MULTICAST].rate;
    r.unicastEnabled = settings[STORMCONTROL_UNICAST].enabled;
    r.unicastRate = settings[STORMCONTROL_UNICAST].rate;
    return &r;
}
