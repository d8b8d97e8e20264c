// What the per-interface list tests share: a node of a few interfaces, and the interface
// daemon's calls as text.
#pragma once

#include <string>

#include "interface.h"
#include "sim.h"

namespace interface_calls {

struct Ifc {
    const char* slot;
    unsigned port, subPort, id;
    int type;
};

// Replaces the node's interfaces with `list`, in the daemon's list order. Hold the simulator's
// lock.
template <size_t N>
void setInterfaces(nodesim::Simulator& sim, const Ifc (&list)[N]) {
    auto& interfaces = sim.node().interfaces;
    interfaces.clear();
    for (const Ifc& f : list) {
        nodesim::Interface i;
        i.slot = f.slot;
        i.port = f.port;
        i.subPort = f.subPort;
        i.id = f.id;
        i.type = f.type;
        interfaces.put(i);
    }
}

// "id <name>", "list <position>", "type <id>", or "interface <procedure>" for the others.
inline std::string describe(const nodesim::CallRecord& c) {
    switch (c.procedure) {
    case RPC_INTERFACE_ID_GET: return "id " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring));
    case RPC_INTERFACE_LIST_ITERATE: return "list " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int));
    case RPC_INTERFACE_TYPE_GET: return "type " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int));
    default: return "interface " + std::to_string(c.procedure);
    }
}

}  // namespace interface_calls
