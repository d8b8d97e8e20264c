// OLT manager: the OLT ports with their configuration and GPON port profile, the port count
// of the node, the ports that accept a blacklist refresh, protection switching pairs and their
// heartbeat, and names that fit the records that list them. Everything else answers the plain
// default.
#include <cstring>
#include <string>

#include "interface.h"
#include "nodefile.h"
#include "olt.h"
#include "olt_state.h"
#include "reply.h"
#include "sim.h"
#include "yrpc.h"

namespace nodesim {

namespace {
// Registered with an empty member name. OltManager::load hands the value it gets to a fresh Node's
// load, so the ports follow the node's interfaces.
const RegisterSection<OltManager> registered("");
}  // namespace

// The configuration every OLT port gets at load. profile.port ties the profile to the port id,
// which the profile procedures look up.
OltPort OltManager::factoryPort(unsigned id) {
    OltPort p;
    p.id = id;
    rpcOltPort& c = p.config;
    c.admState = OLT_PORT_ADM_UP;
    c.onuDiscoveryMode = OLT_ONU_DISCOVERY_MODE_1;
    c.onuDiscoveryInterval = 10;
    c.usBndwCycleTime = OLT_US_BNDW_CYCLE_2;
    c.xcvrType = OLT_XCVR_CLASS_C_PLUS;
    c.ponType = OLT_PON_TYPE_GPON;
    c.losThreshold = 4;
    c.lofThreshold = 4;
    c.linkMinDistance = 0;
    c.linkMaxDistance = 20;
    c.keyExchangeInterval = 3600;
    c.keyExchange = OLT_KEY_EXCHANGE_ON;
    c.rogueOnuDetect = OLT_ROGUE_DETECT_OFF;
    putText(c.xcvrVendorPartNumber, "OPT-GPON-C+01");
    p.profile.port = id;
    p.profile.powerLevelMode = OLT_POWER_LEVEL_1;
    p.profile.value = 120;
    return p;
}

// The new list is built in a local and moved in last, so a throw from Node::load leaves the
// current ports untouched. A reload resets every port to its factory settings.
void OltManager::load(const rapidjson::Value& file) {
    Node node;
    node.load(file);
    std::vector<OltPort> all;
    // Only GPON OLT interfaces get a port, in the order the node lists them.
    for (const Interface& i : node.interfaces)
        if (i.type == RPC_IFC_TYPE_GPON_OLT) all.push_back(factoryPort(i.id));
    ports = std::move(all);
}

}  // namespace nodesim

using nodesim::freshReply;
using nodesim::putText;

namespace {

// Longest names the daemon's records hold: a pair name in the char[21] of the pair list, a
// protocol profile name in the char[48] of its profile record.
constexpr size_t kMaxPairName = 20;
constexpr size_t kMaxProtoProfileName = 47;

// A null name never counts as too long; callers then take it as an empty name.
bool longerThan(const char* name, size_t max) { return name && std::strlen(name) > max; }

nodesim::OltManager& manager() { return nodesim::state<nodesim::OltManager>(); }

// The node's OLT ports, as procedure 7 counts them: the GPON OLT interfaces.
unsigned oltPortCount() {
    // The count is taken from the Node section's interfaces on every call.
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
    // The number form is checked against the count. With four OLT ports, port 3 is accepted even
    // if no interface has id 3.
    return port >= 1 && port <= oltPortCount();
}

rpcGponResult* refusal(rpcGponResult& r, const std::string& message) {
    // The reply is reset here, which drops anything an earlier refused() wrote into it.
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    r.code = OLT_GPON_ERROR;
    putText(r.message, message);
    return &r;
}

rpcGponResult* plainDefault(rpcGponResult& r) {
    // The whole answer is left to yrpc_svc_default, given the reply's XDR routine, buffer and
    // size.
    return static_cast<rpcGponResult*>(yrpc_svc_default((xdrproc_t)xdr_rpcGponResult, (char*)&r, sizeof r));
}

// The refusal a test set for the procedure (and port), into the reply's result: true when there
// is one.
bool refused(unsigned long procedure, u_int port, rpcGponResult& r) {
    const auto& refusals = manager().refusals;
    auto it = refusals.find(procedure);
    // A refusal stored with port 0 applies to every port. One stored with port 5 does not stop a
    // call for port 6.
    if (it == refusals.end() || (it->second.port != 0 && it->second.port != port)) return false;
    r.code = static_cast<rpcGponRes>(it->second.status);
    putText(r.message, it->second.text);
    return true;
}

// A procedure's plain answer: its refusal, or success.
rpcGponResult* answer(rpcGponResult& r, unsigned long procedure, u_int port = 0) {
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    // The result of refused() is not needed here. With no refusal the reply stays as freshReply
    // left it; the heartbeat setters compare its code with OLT_GPON_OK to decide whether to store.
    refused(procedure, port, r);
    return &r;
}

// Returns null for an id no port has.
nodesim::OltPort* portById(u_int id) { return manager().ports.find(id); }

}  // namespace

rpcOltPortNumGet* rpc_oltport_getnumports_1_svc(struct svc_req*) {
    static rpcOltPortNumGet r;
    freshReply(r, (xdrproc_t)xdr_rpcOltPortNumGet);
    // refused() writes into r.result; when it fires, numPorts is not filled in.
    if (!refused(RPC_OLTPORT_GETNUMPORTS, 0, r.result)) r.numPorts = oltPortCount();
    return &r;
}

// Only the members whose mask bit is set change; the others carry no meaning.
rpcGponResult* rpc_oltport_set_1_svc(u_int id, rpcOltPort set, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    // The refusal is checked before the port lookup, so a refusal set by a test answers even for
    // an unknown id.
    if (refused(RPC_OLTPORT_SET, id, r)) return &r;
    nodesim::OltPort* port = portById(id);
    if (!port) return refusal(r, "no such OLT port");
    rpcOltPort& c = port->config;
    // Only these eight bits are looked at; admState, the thresholds and the other members never
    // change here. For example, mask[0] = 0x18 changes only the discovery mode and the interval.
    if (set.mask[0] & 0x8) c.onuDiscoveryMode = set.onuDiscoveryMode;
    if (set.mask[0] & 0x10) c.onuDiscoveryInterval = set.onuDiscoveryInterval;
    if (set.mask[0] & 0x20) c.usBndwCycleTime = set.usBndwCycleTime;
    if (set.mask[1] & 0x1) c.linkMinDistance = set.linkMinDistance;
    if (set.mask[1] & 0x2) c.linkMaxDistance = set.linkMaxDistance;
    if (set.mask[1] & 0x4) c.rogueOnuDetect = set.rogueOnuDetect;
    if (set.mask[1] & 0x8) c.keyExchange = set.keyExchange;
    if (set.mask[1] & 0x10) c.keyExchangeInterval = set.keyExchangeInterval;
    return &r;
}

rpcOltPortCfgGet* rpc_oltport_getcfg_1_svc(u_int id, struct svc_req*) {
    static rpcOltPortCfgGet r;
    freshReply(r, (xdrproc_t)xdr_rpcOltPortCfgGet);
    if (refused(RPC_OLTPORT_GETCFG, id, r.result)) return &r;
    const nodesim::OltPort* port = portById(id);
    if (!port) {
        r.result.code = OLT_GPON_ERROR;
        putText(r.result.message, "no such OLT port");
        return &r;
    }
    r.port = port->config;
    // Whatever mask words are stored, the reply carries both as 0.
    r.port.mask[0] = r.port.mask[1] = 0;
    return &r;
}

rpcGponResult* rpc_oltport_activate_unkn_onu_1_svc(u_int port, rpcPonLinkActivateUnknownOnu, struct svc_req*) {
    static rpcGponResult r;
    // Unlike the others, the port check comes before the refusal, so an unknown port answers "no
    // such OLT port" even when a refusal is set.
    if (!isOltPort(port)) return refusal(r, "no such OLT port");
    return answer(r, RPC_OLTPORT_ACTIVATE_UNKN_ONU, port);
}

rpcGponResult* rpc_gponportprofile_set_1_svc(rpcGponPortProfile profile, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPC_GPONPORTPROFILE_SET, profile.port, r)) return &r;
    nodesim::OltPort* port = portById(profile.port);
    if (!port) return refusal(r, "no such OLT port");
    // Only levels 1 to 3 are accepted. The whole profile is then replaced, and its port equals the
    // id it was found by.
    if (profile.powerLevelMode < OLT_POWER_LEVEL_1 || profile.powerLevelMode > OLT_POWER_LEVEL_3)
        return refusal(r, "invalid power level");
    port->profile = profile;
    return &r;
}

rpcGponPortProfileGet* rpc_gponportprofile_get_1_svc(u_int id, struct svc_req*) {
    static rpcGponPortProfileGet r;
    freshReply(r, (xdrproc_t)xdr_rpcGponPortProfileGet);
    if (refused(RPC_GPONPORTPROFILE_GET, id, r.result)) return &r;
    const nodesim::OltPort* port = portById(id);
    if (!port) {
        r.result.code = OLT_GPON_ERROR;
        putText(r.result.message, "no such OLT port");
        return &r;
    }
    r.profile = port->profile;
    return &r;
}

rpcGponResult* rpcoltpsheartbeatinterval_1_svc(u_int interval, struct svc_req*) {
    static rpcGponResult r;
    answer(r, RPCOLTPSHEARTBEATINTERVAL);
    // A refused call leaves the old interval; the value itself is not range-checked.
    if (r.code == OLT_GPON_OK) manager().heartbeatInterval = interval;
    return &r;
}

rpcGponResult* rpcoltpsheartbeatmissedbeats_1_svc(u_int missedBeats, struct svc_req*) {
    static rpcGponResult r;
    answer(r, RPCOLTPSHEARTBEATMISSEDBEATS);
    if (r.code == OLT_GPON_OK) manager().heartbeatMissedBeats = missedBeats;
    return &r;
}

rpcOltHeartBeatData* rpcoltpsreadheartbeatdata_1_svc(struct svc_req*) {
    static rpcOltHeartBeatData r;
    freshReply(r, (xdrproc_t)xdr_rpcOltHeartBeatData);
    // When refused, interval and missedBeats are not filled in.
    if (refused(RPCOLTPSREADHEARTBEATDATA, 0, r.result)) return &r;
    r.interval = manager().heartbeatInterval;
    r.missedBeats = manager().heartbeatMissedBeats;
    return &r;
}

// ---- protection switching pairs ------------------------------------------------------------

namespace {

// The code goes into the reply as given, and only the message is chosen here. The reply is not
// reset, so callers must have called freshReply before it.
rpcGponResult* pairAnswer(rpcGponResult& r, int code) {
    r.code = static_cast<rpcGponRes>(code);
    switch (code) {
    case OLT_GPON_OK:
        break;
    case OLT_PS_PRIMARY_IN_OTHER_PAIR:
        putText(r.message, "Primary interface used in another pair");
        break;
    case OLT_PS_CONFIG_INCOMPLETE:
        putText(r.message, "Incomplete configuration");
        break;
    case OLT_PS_MAX_PAIRS:
        putText(r.message, "Maximum number of pairs reached");
        break;
    case OLT_PS_NO_SUCH_PAIR:
        putText(r.message, "No such pair");
        break;
    case OLT_PS_INTERFACE_IN_OTHER_PAIR:
        putText(r.message, "Interface used in another pair");
        break;
    case OLT_PS_ALREADY_APPLIED:
        putText(r.message, "Pair already applied");
        break;
    case OLT_PS_SAME_INTERFACES:
        putText(r.message, "Primary and secondary interface are the same");
        break;
    default:
        putText(r.message, "Error");
    }
    return &r;
}

// A null name is looked up as the empty name.
nodesim::OltPair* pairNamed(const char* name) { return manager().pairs.find(std::string(name ? name : "")); }

// Whether another pair than `self` holds the interface on either side.
bool usedElsewhere(unsigned interface, const nodesim::OltPair& self) {
    // Interface 0 means an unset side, and it never conflicts: many pairs may leave a side at 0.
    if (interface == 0) return false;
    // Pairs are compared by address to skip `self`, so a pair never conflicts with its own sides.
    return manager().pairs.findIf([&](const nodesim::OltPair& p) {
        return &p != &self && (p.cfg.primaryInterface == interface || p.cfg.secondaryInterface == interface);
    }) != nullptr;
}

}  // namespace

rpcGponResult* rpcoltpscreatepair_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPCOLTPSCREATEPAIR, 0, r)) return &r;
    // A null name passes this check and creates a pair named by the empty text.
    if (longerThan(name, kMaxPairName)) return refusal(r, "pair name too long");
    nodesim::OltPair pair;
    pair.name = name ? name : "";
    const auto created = manager().pairs.create(pair);
    // An OLT_GPON_ERROR from create goes out as "pair exists"; any other code goes through
    // pairAnswer.
    if (created.code == OLT_GPON_ERROR) return refusal(r, "pair exists");
    return pairAnswer(r, created.code);
}

rpcGponResult* rpcoltpsdeletepair_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPCOLTPSDELETEPAIR, 0, r)) return &r;
    // The table's status for the removal is mapped to its message by pairAnswer.
    return pairAnswer(r, manager().pairs.remove(std::string(name ? name : "")));
}

// The members whose mask bit is set change; the pair is then no longer applied.
rpcGponResult* rpcoltpsmodifypair_1_svc(char* name, rpcOltProtectionSwitchingCfg set, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPCOLTPSMODIFYPAIR, 0, r)) return &r;
    nodesim::OltPair* pair = pairNamed(name);
    if (!pair) return pairAnswer(r, OLT_PS_NO_SUCH_PAIR);
    // The change is made on a copy, so a refused change leaves the stored pair untouched. For
    // example, mask 0x5 with both interfaces 7 answers OLT_PS_SAME_INTERFACES and nothing changes.
    rpcOltProtectionSwitchingCfg cfg = pair->cfg;
    if (set.mask & 0x1) cfg.primaryInterface = set.primaryInterface;
    if (set.mask & 0x2) cfg.primaryIp = set.primaryIp;
    if (set.mask & 0x4) cfg.secondaryInterface = set.secondaryInterface;
    if (set.mask & 0x8) cfg.secondaryIp = set.secondaryIp;
    if (cfg.primaryInterface != 0 && cfg.primaryInterface == cfg.secondaryInterface)
        return pairAnswer(r, OLT_PS_SAME_INTERFACES);
    // The primary is checked first; when both sides are held by other pairs, the primary's error
    // is the one reported.
    if (usedElsewhere(cfg.primaryInterface, *pair)) return pairAnswer(r, OLT_PS_PRIMARY_IN_OTHER_PAIR);
    if (usedElsewhere(cfg.secondaryInterface, *pair)) return pairAnswer(r, OLT_PS_INTERFACE_IN_OTHER_PAIR);
    // The mask is cleared before storing, so the stored cfg, and the one the pair list copies out,
    // carries no bits.
    cfg.mask = 0;
    pair->cfg = cfg;
    // Any accepted modify un-applies the pair, even one whose mask changes nothing.
    pair->applied = false;
    return &r;
}

rpcGponResult* rpcoltpsapplypaircfg_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPCOLTPSAPPLYPAIRCFG, 0, r)) return &r;
    nodesim::OltPair* pair = pairNamed(name);
    if (!pair) return pairAnswer(r, OLT_PS_NO_SUCH_PAIR);
    // Both sides must be set. An incomplete pair reports that before "already applied" is checked.
    if (pair->cfg.primaryInterface == 0 || pair->cfg.secondaryInterface == 0)
        return pairAnswer(r, OLT_PS_CONFIG_INCOMPLETE);
    if (pair->applied) return pairAnswer(r, OLT_PS_ALREADY_APPLIED);
    pair->applied = true;
    return &r;
}

rpcOltProtectionSwitching* rpcoltpsreadpairsdata_1_svc(struct svc_req*) {
    static rpcOltProtectionSwitching r;
    freshReply(r, (xdrproc_t)xdr_rpcOltProtectionSwitching);
    if (refused(RPCOLTPSREADPAIRSDATA, 0, r.result)) return &r;
    size_t i = 0;
    for (const nodesim::OltPair& p : manager().pairs) {
        // At most 32 pairs go out, in the table's iteration order; the rest are not reported.
        if (i == 32) break;
        rpcOltProtectionSwitchingStatus& s = r.pairs[i++];
        putText(s.name, p.name);
        s.config = p.cfg;
        s.active = p.active;
        s.status = p.status;
    }
    return &r;
}

// The traffic moves to the other side of the pair.
rpcGponResult* rpcoltpspairswitchoverforce_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    freshReply(r, (xdrproc_t)xdr_rpcGponResult);
    if (refused(RPCOLTPSPAIRSWITCHOVERFORCE, 0, r)) return &r;
    nodesim::OltPair* pair = pairNamed(name);
    if (!pair) return pairAnswer(r, OLT_PS_NO_SUCH_PAIR);
    // Any value other than OLT_PS_ACTIVE_PRIMARY becomes primary. Whether the pair is applied is
    // not looked at.
    pair->active = pair->active == OLT_PS_ACTIVE_PRIMARY ? OLT_PS_ACTIVE_SECONDARY : OLT_PS_ACTIVE_PRIMARY;
    return &r;
}

rpcGponResult* rpc_gponprotoprof_create_1_svc(char* name, struct svc_req*) {
    static rpcGponResult r;
    // Only the name length is checked; otherwise the plain default answers, and the name is not
    // kept.
    return longerThan(name, kMaxProtoProfileName) ? refusal(r, "profile name too long") : plainDefault(r);
}
