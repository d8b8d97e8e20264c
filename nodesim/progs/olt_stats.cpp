// PON counters of the OLT manager (procedures 16, 161, 19) and of the ONU manager's virtual GEM
// ports (procedure 50). Interval reads answer the records whose interval number lies between the
// first and the last asked, in the stored order, at most the 98 places of the reply.
#include <algorithm>

#include "interface.h"
#include "node.h"
#include "olt_state.h"
#include "olt_stats_state.h"
#include "reply.h"
#include "sim.h"

namespace {

const nodesim::RegisterSection<nodesim::OltStatistics> registeredOlt(nullptr);
const nodesim::RegisterSection<nodesim::GemStatistics> registeredGem(nullptr);

constexpr size_t kPlaces = 98;

// A refusal set for the procedure in the OLT manager's `refusals` (and port as sent), or `why`
// when not empty: true when the call is refused.
bool refusedOlt(unsigned long procedure, u_int port, const char* why, rpcGponResult& r) {
    const auto& refusals = nodesim::state<nodesim::OltManager>().refusals;
    auto it = refusals.find(procedure);
    if (it != refusals.end() && (it->second.port == 0 || it->second.port == port)) {
        r.code = static_cast<rpcGponRes>(it->second.status);
        nodesim::putText(r.message, it->second.text);
        return true;
    }
    if (why == nullptr) return false;
    r.code = OLT_GPON_ERROR;
    nodesim::putText(r.message, why);
    return true;
}

bool isOltPort(u_int id) {
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id);
    return i != nullptr && i->type == RPC_IFC_TYPE_GPON_OLT;
}

bool isOnu(u_int port, u_int onu) {
    for (const auto& i : nodesim::state<nodesim::Node>().interfaces)
        if (i.type == RPC_IFC_TYPE_ONU && i.port == port && i.subPort == onu) return true;
    return false;
}

// The records of `from` whose interval number lies in [first, last], into the reply's places.
template <class Record, size_t N>
int select(const std::vector<Record>& from, u_int first, u_int last, Record (&places)[N]) {
    size_t n = 0;
    for (const Record& record : from) {
        if (n == std::min(N, kPlaces)) break;
        if (record.intervalId >= first && record.intervalId <= last) places[n++] = record;
    }
    return static_cast<int>(n);
}

}  // namespace

rpcOltStatisticsResult* rpc_olt_statistics_get_1_svc(u_int id, u_int first, u_int last, struct svc_req*) {
    static rpcOltStatisticsResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOltStatisticsResult);
    if (refusedOlt(RPC_OLT_STATISTICS_GET, id, isOltPort(id) ? nullptr : "no such OLT port", r.result)) return &r;
    auto& ports = nodesim::state<nodesim::OltStatistics>().ports;
    auto port = ports.find(id);
    if (port == ports.end()) return &r;
    r.count = select(port->second.intervals, first, last, r.entries);
    if (port->second.count) r.count = *port->second.count;
    return &r;
}

rpcOltStatisticsDailyResult* rpc_olt_statistics_daily_get_1_svc(u_int id, struct svc_req*) {
    static rpcOltStatisticsDailyResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOltStatisticsDailyResult);
    if (refusedOlt(RPC_OLT_STATISTICS_DAILY_GET, id, isOltPort(id) ? nullptr : "no such OLT port", r.result))
        return &r;
    auto& ports = nodesim::state<nodesim::OltStatistics>().ports;
    auto port = ports.find(id);
    if (port != ports.end()) r.statistics = port->second.daily;
    return &r;
}

rpcOltPerOnuStatisticsResult* rpc_olt_per_onu_statistics_get_1_svc(u_int port, u_int onu, bool_t, struct svc_req*) {
    static rpcOltPerOnuStatisticsResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOltPerOnuStatisticsResult);
    if (refusedOlt(RPC_OLT_PER_ONU_STATISTICS_GET, port, isOnu(port, onu) ? nullptr : "no such ONU", r.result))
        return &r;
    auto& onus = nodesim::state<nodesim::OltStatistics>().onus;
    auto found = onus.find({port, onu});
    if (found != onus.end()) r.statistics = found->second;
    return &r;
}

rpcOnuGemPortStatisticsResult* rpc_onu_gem_port_statistics_get_1_svc(u_int id, u_int first, u_int last,
                                                                     struct svc_req*) {
    static rpcOnuGemPortStatisticsResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuGemPortStatisticsResult);
    if (nodesim::state<nodesim::Node>().interfaceById(id) == nullptr) {
        r.code = ONU_EQ_WRONG_INTERFACE;
        return &r;
    }
    auto& ports = nodesim::state<nodesim::GemStatistics>().ports;
    auto port = ports.find(id);
    if (port == ports.end()) return &r;
    if (port->second.status != 0) {
        r.code = static_cast<rpcOnuEquipmentRes>(port->second.status);
        return &r;
    }
    r.count = select(port->second.intervals, first, last, r.entries);
    if (port->second.count) r.count = *port->second.count;
    return &r;
}
