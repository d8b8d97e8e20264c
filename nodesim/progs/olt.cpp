// OLT manager: the port count of the node, the ports that accept a blacklist refresh, and
// names that fit the records that list them. Everything else answers the plain default.
#include <cstring>
#include <string>

#include "interface.h"
#include "olt.h"
#include "reply.h"
#include "sim.h"
#include "yrpc.h"

using nodesim::freshReply;
using nodesim::putText;

namespace {

// Longest names the daemon's records hold: a pair name in the char[21] of the pair list, a
// protocol profile name in the char[48] of its profile record.
constexpr size_t kMaxPairName = 20;
constexpr size_t kMaxProtoProfileName = 47;

bool longerThan(const char* name, size_t max) { return name && std::strlen(name) > max; }

unsigned oltPortCount() {
    unsigned n = 0;
    for (const auto& i : nodesim::state<nodesim::Node>().interfaces)
        if (i.type == RPC_IFC_TYPE_GPON_OLT) ++n;
    return n;
}

// Callers address the port of a blacklist refresh by its interface id (one port) or by its
// number from 1 to the port count (all ports); both are accepted.
bool isOltPort(u_int port) {
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(port);
    if (i && i->type == RPC_IFC_TYPE_GPON_OLT) return true;
    return port >= 1 && port <= oltPortCount();
}

rpcGponResult* refusal(rpcGponResult& r, const std::string& message) {
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    r.code = OLT_GPON_ERROR;
    putText(r.message, message);
    return &r;
}

rpcGponResult* plainDefault(rpcGponResult& r) {
    return static_cast<rpcGponResult*>(yrpc_svc_default((xdrproc_t)xdr_rpcGponResult, (char*)&r, sizeof r));
}

}  // namespace

rpcOltPortNumGet* rpc_oltport_getnumports_1_svc(struct svc_req*) {
    static rpcOltPortNumGet r;
    freshReply(r, (xdrproc_t)xdr_rpcOltPortNumGet);
    r.numPorts = oltPortCount();
    return &r;
}

rpcGponResult* rpc_oltport_activate_unkn_onu_1_svc(u_int port, rpcPonLinkActivateUnknownOnu, struct svc_req*) {
    static rpcGponResult r;
    return isOltPort(port) ? plainDefault(r) : refusal(r, "no such OLT port");
}

rpcGponResult* rpcoltpscreatepair_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    return longerThan(name, kMaxPairName) ? refusal(r, "pair name too long") : plainDefault(r);
}

rpcGponResult* rpc_gponprotoprof_create_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    return longerThan(name, kMaxProtoProfileName) ? refusal(r, "profile name too long") : plainDefault(r);
}
