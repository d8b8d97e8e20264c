// ERPS daemon: the node's one ring with up to four instances. The configuration and state
// reads (procedures 2 and 20) answer one instance by its number in the first slot, or every
// instance for number 0; a number the daemon does not hold answers status 0 with no instance.
// The ring name they and the clear switch (14) carry is not looked at. The switch and clear
// commands (12, 13, 14, 16) answer the instance's own text and status; a command the status
// does not refuse changes the instance's state. Every refusal is ERPS_ERROR.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "erps.h"
#include "erps_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::erps::Instance;

const nodesim::RegisterSection<nodesim::Erps> registered(nullptr);

nodesim::Erps& state() { return nodesim::state<nodesim::Erps>(); }

// The instances a read answers: one by its number, or (0) every instance, at most four.
template <class Fill>
int selected(Uint8T id, Fill fill) {
    int n = 0;
    for (Instance& instance : state().instances) {
        if (n == 4) break;
        if (id != 0 && instance.id != id) continue;
        fill(n++, instance);
    }
    return n;
}

void fill(ErpsRingInstanceS& out, const Instance& in) {
    nodesim::putText(out.ringName, in.ringName);
    out.instanceId = static_cast<Uint8T>(in.id);
    nodesim::putText(out.description, in.description);
    out.rapsVlan = static_cast<VlanT>(in.rapsVlan);
    for (size_t i = 0; i < in.dataVlans.size() && i < 32; ++i) out.dataVlans[i] = static_cast<VlanT>(in.dataVlans[i]);
    out.revertMode = static_cast<RevertModeE>(in.revertMode);
    for (size_t i = 0; i < 4; ++i) {
        out.timers[i].timer = static_cast<ErpTimerTypeE>(in.timers[i].type);
        out.timers[i].value = in.timers[i].value;
    }
    for (size_t i = 0; i < 2; ++i) {
        out.portRoles[i].port = static_cast<PortIdTypeE>(i);
        out.portRoles[i].role = static_cast<PortRoleE>(in.portRoles[i].role);
        out.portRoles[i].mepId = in.portRoles[i].mepId;
        out.portRoles[i].megIndex = in.portRoles[i].megIndex;
    }
    out.apsLevel = static_cast<Uint8T>(in.apsLevel);
}

void fill(InstanceStateS& out, const Instance& in) {
    out.instanceId = static_cast<Uint8T>(in.id);
    out.rapsVlan = static_cast<VlanT>(in.rapsVlan);
    out.ringState = static_cast<RingStateE>(in.ringState);
    for (size_t i = 0; i < 2; ++i) {
        out.ports[i].port = static_cast<PortIdTypeE>(in.ports[i].type);
        for (size_t b = 0; b < 6; ++b) out.ports[i].nodeId[b] = in.ports[i].nodeId[b];
        out.ports[i].blockedPortRef = in.ports[i].blockedPortRef;
        out.ports[i].state = static_cast<PortStateE>(in.ports[i].state);
    }
    out.rapsSent = in.rapsSent;
    out.rapsReceived = in.rapsReceived;
}

rpcErpsResult* result(rpcErpsResult code) {
    static rpcErpsResult r;
    r = code;
    return &r;
}

// "first-last" or "vlan" parts joined by ",", each VLAN from 1 to 4094, at most 32 in all.
bool parseVlanList(const std::string& text, std::vector<unsigned>& vlans) {
    std::set<unsigned> taken;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = part.find('-');
        const std::string first = part.substr(0, dash);
        const std::string last = dash == std::string::npos ? first : part.substr(dash + 1);
        for (const std::string& number : {first, last})
            if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
                return false;
        const unsigned low = static_cast<unsigned>(std::atoi(first.c_str()));
        const unsigned high = static_cast<unsigned>(std::atoi(last.c_str()));
        if (low < 1 || high > 4094 || low > high) return false;
        for (unsigned v = low; v <= high; ++v) {
            taken.insert(v);
            if (taken.size() > 32) return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    vlans.assign(taken.begin(), taken.end());
    return true;
}

Instance* held(Uint8T id) { return state().instances.find({id}); }

rpcErpsStrS* answer(rpcErpsResult status, const std::string& text) {
    static rpcErpsStrS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcErpsStrS);
    nodesim::putText(r.message, text);
    r.result = status;
    return &r;
}

// A command on one instance: refused for an instance the daemon does not hold, or by the
// instance's status (nothing changes then); otherwise `change` runs and the instance's text is
// answered.
template <class Change>
rpcErpsStrS* command(Uint8T id, Change change) {
    Instance* instance = state().instances.find({id});
    if (instance == nullptr) return answer(ERPS_ERROR, "Instance does not exist");
    if (instance->commandStatus != ERPS_OK)
        return answer(static_cast<rpcErpsResult>(instance->commandStatus), instance->commandText);
    change(*instance);
    return answer(ERPS_OK, instance->commandText);
}

// The switch commands number the ring ports 1 and 2.
rpcErpsStrS* switchPort(Uint8T id, int port, int ringState, int portState) {
    if (port != 1 && port != 2) return answer(ERPS_ERROR, "Invalid port");
    return command(id, [&](Instance& instance) {
        instance.ringState = ringState;
        instance.ports[port - 1].state = portState;
    });
}

}  // namespace

rpcErpsRingS* rpc_get_ring_config_1_svc(char*, Uint8T id, struct svc_req*) {
    static rpcErpsRingS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcErpsRingS);
    r.ring.instanceCount = selected(id, [](int n, const Instance& instance) { fill(r.ring.instances[n], instance); });
    for (size_t i = 0; i < 2; ++i) {
        r.ring.ringPorts[i].port = static_cast<PortIdTypeE>(i);
        r.ring.ringPorts[i].intfId = state().ringPortInterfaces[i];
    }
    r.result = ERPS_OK;
    return &r;
}

rpcErpsStateS* rpc_get_ring_state_1_svc(char*, Uint8T id, struct svc_req*) {
    static rpcErpsStateS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcErpsStateS);
    const nodesim::Erps& s = state();
    r.state.maxRings = s.maxRings;
    r.state.maxInstances = s.maxInstances;
    r.state.maxInstancesPerRing = s.maxInstancesPerRing;
    r.state.instanceCount = selected(id, [](int n, const Instance& instance) { fill(r.state.instances[n], instance); });
    r.result = ERPS_OK;
    return &r;
}

rpcErpsStrS* rpc_erps_force_switch_1_svc(Uint8T id, int port, struct svc_req*) {
    return switchPort(id, port, ERPS_RING_STATE_FORCED_SWITCH, ERPS_PORT_STATE_LOCAL_FORCED_SWITCH);
}

rpcErpsStrS* rpc_erps_manual_switch_1_svc(Uint8T id, int port, struct svc_req*) {
    return switchPort(id, port, ERPS_RING_STATE_MANUAL_SWITCH, ERPS_PORT_STATE_LOCAL_MANUAL_SWITCH);
}

rpcErpsStrS* rpc_erps_clear_switch_1_svc(char*, Uint8T id, VlanT, struct svc_req*) {
    return command(id, [](Instance& instance) {
        instance.ringState = ERPS_RING_STATE_IDLE;
        for (auto& port : instance.ports) port.state = ERPS_PORT_STATE_NORMAL;
    });
}

rpcErpsStrS* rpc_erps_clear_statistics_1_svc(Uint8T id, struct svc_req*) {
    return command(id, [](Instance& instance) {
        instance.rapsSent = 0;
        instance.rapsReceived = 0;
    });
}

rpcErpsResult* rpc_erps_enable_1_svc(bool_t on, struct svc_req*) {
    state().enabled = on != 0;
    return result(ERPS_OK);
}

rpcErpsResult* rpc_erps_enable_instance_1_svc(Uint8T id, bool_t on, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr) return result(ERPS_ERROR);
    instance->enabled = on != 0;
    return result(ERPS_OK);
}

// Instance 0 is no instance; one that exists and a fifth are refused.
rpcErpsResult* rpc_erps_create_instance_1_svc(Uint8T id, struct svc_req*) {
    if (id == 0) return result(ERPS_ERROR);
    Instance instance;
    instance.id = id;
    return result(state().instances.create(instance).code);
}

rpcErpsResult* rpc_erps_delete_instance_1_svc(Uint8T id, struct svc_req*) {
    return result(state().instances.remove({id}));
}

rpcErpsResult* rpc_erps_configure_raps_vlan_1_svc(Uint8T id, VlanT vlan, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr) return result(ERPS_ERROR);
    instance->rapsVlan = vlan;
    return result(ERPS_OK);
}

rpcErpsResult* rpc_erps_configure_mode_1_svc(Uint8T id, RevertModeE mode, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr || (mode != ERPS_REVERTIVE && mode != ERPS_NON_REVERTIVE)) return result(ERPS_ERROR);
    instance->revertMode = mode;
    return result(ERPS_OK);
}

// A timer type fills the slot that carries it; a type no slot carries is refused.
rpcErpsResult* rpc_erps_configure_ring_timer_1_svc(Uint8T id, ErpTimerTypeE type, Uint32T value, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr) return result(ERPS_ERROR);
    for (auto& timer : instance->timers) {
        if (timer.type != type) continue;
        timer.value = static_cast<int>(value);
        return result(ERPS_OK);
    }
    return result(ERPS_ERROR);
}

// MEP 4096 with MA index 0 resets the port (role normal, no MEP).
rpcErpsResult* rpc_erps_configure_port_role_1_svc(Uint8T id, PortRoleE role, PortIdTypeE port, Sint32T mepId,
                                                  Sint32T megIndex, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr || (port != ERPS_RING_PORT_0 && port != ERPS_RING_PORT_1) || role < ERPS_PORT_ROLE_NORMAL ||
        role > ERPS_PORT_ROLE_NEXT_NEIGHBOUR)
        return result(ERPS_ERROR);
    nodesim::erps::PortRole& entry = instance->portRoles[port];
    if (mepId == 4096 && megIndex == 0) {
        entry = nodesim::erps::PortRole{};
        return result(ERPS_OK);
    }
    entry.role = role;
    entry.mepId = mepId;
    entry.megIndex = megIndex;
    return result(ERPS_OK);
}

// "4096" clears the list, "" sets none; a text of another form changes nothing.
rpcErpsResult* rpc_erps_configure_protect_vlan_1_svc(Uint8T id, char* text, struct svc_req*) {
    Instance* instance = held(id);
    if (instance == nullptr) return result(ERPS_ERROR);
    const std::string list = text != nullptr ? text : "";
    if (list == "4096" || list.empty()) {
        instance->dataVlans.clear();
        return result(ERPS_OK);
    }
    std::vector<unsigned> vlans;
    if (!parseVlanList(list, vlans)) return result(ERPS_ERROR);
    instance->dataVlans = vlans;
    return result(ERPS_OK);
}

rpcErpsResult* rpc_erps_configure_ring_port_monitor_1_svc(PortIdTypeE port, Sint32T interface, struct svc_req*) {
    if (port != ERPS_RING_PORT_0 && port != ERPS_RING_PORT_1) return result(ERPS_ERROR);
    state().ringPortInterfaces[port] = interface;
    return result(ERPS_OK);
}

rpcErpsResult* rpc_erps_delete_ring_port_monitor_1_svc(PortIdTypeE port, struct svc_req*) {
    if (port != ERPS_RING_PORT_0 && port != ERPS_RING_PORT_1) return result(ERPS_ERROR);
    state().ringPortInterfaces[port] = 0;
    return result(ERPS_OK);
}

rpcErpsRingIndexS* rpc_erps_get_ring_index_1_svc(struct svc_req*) {
    static rpcErpsRingIndexS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcErpsRingIndexS);
    int n = 0;
    for (const Instance& instance : state().instances) {
        if (n == 4) break;
        r.index.instanceIds[n++] = static_cast<Uint8T>(instance.id);
    }
    r.index.count = n;
    r.result = ERPS_OK;
    return &r;
}
