// Counters of the OLT manager per ONU.
#include "msanOltOnuPortStatTable.h"

#include "client.h"
#include "hxBll.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using OnuStat = msanOltOnuPortStatTable::msanOltOnuPortStatEntry;

// Each counter of rpcOltPerOnuStatistics is rendered as an unsigned 64-bit number, whatever its
// declared width.
template <auto M>
void onuCounter(const OnuStat::st_BllData& data, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint64(static_cast<uint64_t>(data.counters.*M));
}

// A name that does not convert to port and ONU is the wrong interface (the interface daemon's
// status stays the back-end code); a conversion without reply stays 30.
hxResult_t wrongInterface(hxResult_t res) {
    // A call without a reply keeps its 30, so it stays distinguishable from a bad name.
    if (res.code == 30) return res;
    // Any other failure becomes 265 with the name leaf as detail; the back-end code already in
    // `res` is kept.
    res.code = 265;
    res.detail = "msanOltOnuPortStatIfName";
    return res;
}

}  // namespace

// A static table: the name comes from the record, and each counter leaf is computed from
// `counters` through onuCounter.
const std::vector<hxNode::Leaf<OnuStat::st_BllData>>& OnuStat::leaves() {
    using S = rpcOltPerOnuStatistics;
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("msanOltOnuPortStatIfName", &st_BllData::name),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInFecCodewords", onuCounter<&S::inFecCodewords>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInFecBytesCorrected", onuCounter<&S::inFecBytesCorrected>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInFecCodewordsCorrected",
                                     onuCounter<&S::inFecCodewordsCorrected>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInFecCodewordsUncorrected",
                                     onuCounter<&S::inFecCodewordsUncorrected>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInBip8Bytes", onuCounter<&S::inBip8Bytes>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInBip8Errors", onuCounter<&S::inBip8Errors>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInPloamMsgsCrcError", onuCounter<&S::inPloamMsgsCrcError>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInPloamMsgsNonIdle", onuCounter<&S::inPloamMsgsNonIdle>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInDriftPositive", onuCounter<&S::inDriftPositive>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInDriftNegative", onuCounter<&S::inDriftNegative>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInOmciPkts", onuCounter<&S::inOmciPkts>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInOmciPktsCrcError", onuCounter<&S::inOmciPktsCrcError>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInBerReported", onuCounter<&S::inBerReported>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInLcdgErrors", onuCounter<&S::inLcdgErrors>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatInRdiErrors", onuCounter<&S::inRdiErrors>),
        hxNode::computed<st_BllData>("msanOltOnuPortStatUnreceivedBurst", onuCounter<&S::unreceivedBurst>),
    };
    return table;
}

CLIENT* OnuStat::rpcOltManagerRoutine() { return programClient<OLT_PROG>(); }

CLIENT* OnuStat::rpcInterfacesRoutine() { return programClient<INTERFACE_PROG>(); }

// The name is resolved in two steps: first to an interface id (131 on refusal), then to its
// position, whose port and subPort become port and onu.
hxResult_t OnuStat::_getInterfacePortIntf(const std::string& name, unsigned& port, unsigned& onu) {
    unsigned id = 0;
    hxResult_t res = hxBll::interfaces::idOfName(result(), rpcInterfacesRoutine, name, id, 131);
    if (res.code != 0) return res;
    return hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfacesRoutine,
        [&](CLIENT* c) { return rpc_interface_slot_port_intf_get_1(id, c); }, hxReplyCode, 131,
        [&](const rpcIfcResultSlotPortIntf* reply) {
            port = reply->position.port;
            onu = reply->position.subPort;
        });
}

// The counters of the ONU at `port` and `onu`, appended under `name`. A name that does not
// convert is 265, a conversion without reply stays 30.
hxResult_t OnuStat::readCounters(const std::string& name, unsigned port, unsigned onu,
                                 std::vector<st_BllData>& entries) {
    // The reply's result code is its status; a refusal is 160, with the name leaf as detail.
    return hxRpcCall(
        result("msanOltOnuPortStatIfName"), OLT_PROG, rpcOltManagerRoutine,
        [&](CLIENT* c) { return rpc_olt_per_onu_statistics_get_1(port, onu, false, c); },
        [](const rpcOltPerOnuStatisticsResult* reply) { return static_cast<int>(reply->result.code); }, 160,
        [&](const rpcOltPerOnuStatisticsResult* reply) {
            // Each successful read appends one entry, so _getDataAll gathers every ONU into one
            // vector.
            st_BllData data;
            data.name = name;
            data.counters = reply->statistics;
            entries.push_back(data);
        });
}

hxResult_t OnuStat::_getData(const std::string& onuName, st_BllData& data) {
    unsigned port = 0, onu = 0;
    hxResult_t res = _getInterfacePortIntf(onuName, port, onu);
    // A name that is not an ONU interface, or that does not resolve, is reported as 265 unless no
    // reply came (30).
    if (res.code != 0) return wrongInterface(res);
    std::vector<st_BllData> one;
    res = readCounters(onuName, port, onu, one);
    if (res.code != 0) return res;
    // A successful readCounters has appended exactly one entry to `one`, so front() is that entry.
    data = one.front();
    return res;
}

hxResult_t OnuStat::_getDataAll(std::vector<st_BllData>& entries) {
    // Cleared first, so the result holds only the entries from this walk.
    entries.clear();
    // Positions run from 0; reaching kMaxWalkSteps without the daemon's end marker fails with
    // kOnuMapReadCode rather than looping on.
    for (unsigned position = 0; position <= hxNode::kMaxWalkSteps; ++position) {
        if (position == hxNode::kMaxWalkSteps) return fail(kOnuMapReadCode, __LINE__, "msanOltOnuPortStatIfName");
        std::string name;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        bool end = false;
        hxResult_t res = hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfacesRoutine,
            [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, hxNoStatus, 0,
            [&](const rpcIfcResultInterface* reply) {
                // hxNoStatus leaves the reply's code to be checked here; a non-zero code marks the
                // end of the interface list.
                end = reply->code != 0;
                name = yrpc::textOfField(reply->intf.name);
                type = reply->intf.type;
            });
        // The failure is raised again with its code only, so it reports this site.
        if (res.code != 0) return fail(res.code, __LINE__);
        if (end) break;
        // Interfaces that are not ONUs are passed over without any counter call.
        if (type != RPC_IFC_TYPE_ONU) continue;
        unsigned port = 0, onu = 0;
        res = _getInterfacePortIntf(name, port, onu);
        // One ONU that does not resolve stops the whole walk; entries already appended stay in
        // `entries`.
        if (res.code != 0) return wrongInterface(res);
        res = readCounters(name, port, onu, entries);
        if (res.code != 0) return res;
    }
    // Reached when the daemon's end marker stops the walk before the step limit.
    return result();
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
