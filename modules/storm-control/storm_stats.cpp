// storm-control: the packets storm control dropped, per interface and traffic class, from the
// bridge daemon's port counters.
#include "hxRpcCall.h"
#include "storm_control.h"

using hxNode::Leaf;

namespace storm_control {

namespace {

using DropCounter = storm_stats::storm_control::drop_counter;

// Passed to hxRpcCall together with the reply's result field, in the same place where the storm
// daemon's reads pass 160.
constexpr int kPortStatistics = 440;

// The element's counter, unsigned: the daemon counts in 32 bits.
void renderDrops(const DropCounter::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    // Every class reads the same port statistics, and only the member picked differs.
    const rpcPortStatistics& s = d.portStatistics.stats;
    switch (d.trafficClass) {
    case STORMCONTROL_BROADCAST:
        v.SetUint(static_cast<uint32_t>(s.stormBroadcastDrops));
        break;
    case STORMCONTROL_MULTICAST:
        v.SetUint(static_cast<uint32_t>(s.stormMulticastDrops));
        break;
    case STORMCONTROL_UNICAST:
        v.SetUint(static_cast<uint32_t>(s.stormUnknownUnicastDrops));
        break;
    // A class value outside the three leaves v as it was.
    default:
        break;
    }
}

}  // namespace

const std::vector<Leaf<DropCounter::st_BllData>>& DropCounter::leaves() {
    // Built once, on the first call. Both key leaves are read-only here, because trafficClassLeaf
    // gets false and the drop counters take no writes.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("interface-id", &st_BllData::interfaceName),
        trafficClassLeaf(&st_BllData::trafficClass, false),
        hxNode::computed<st_BllData>("packet-drops", renderDrops),
    };
    return table;
}

// A client of the bridge program, not of the storm control program that the config classes call.
CLIENT* DropCounter::rpcvxbridgeRoutine() { return programClient<BRIDGE_PROG>(); }

hxResult_t DropCounter::_getData(unsigned ifIndex, st_BllData& data) {
    // One bridge RPC per interface. The reply's result field decides success, and the last lambda
    // copies the whole reply into portStatistics, which renderDrops reads for each class element.
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcvxbridgeRoutine, [&](CLIENT* c) { return rpc_get_port_stat_1(ifIndex, c); },
        [](const rpcResultPortStatistics* reply) { return static_cast<int>(reply->result); }, kPortStatistics,
        [&](const rpcResultPortStatistics* reply) { data.portStatistics = *reply; });
}

}  // namespace storm_control
