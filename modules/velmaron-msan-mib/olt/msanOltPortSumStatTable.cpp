// Counters of the OLT manager per OLT port and day.
#include "msanOltPortSumStatTable.h"

#include "hxRpcCall.h"
#include "oltManager.h"
#include "oltStatistics.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using SumStat = msanOltPortSumStatTable::msanOltPortSumStatEntry;

}  // namespace

// Built once: the interface name first, then the counter leaves portCounters makes under the
// "msanOltPortSumStat" prefix.
const std::vector<hxNode::Leaf<SumStat::st_BllData>>& SumStat::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = [] {
        std::vector<hxNode::Leaf<st_BllData>> t = {hxNode::readOnly("msanOltPortSumStatIfName", &st_BllData::name)};
        for (auto& leaf : portCounters<st_BllData>("msanOltPortSumStat", true)) t.push_back(leaf);
        return t;
    }();
    return table;
}

CLIENT* SumStat::rpcOltManagerRoutine() { return programClient<OLT_PROG>(); }

// Always fails, so a request without a port key gets 136 and no entries.
hxResult_t SumStat::_getDataAll(std::vector<st_BllData>&) { return fail(136, __LINE__); }

// The query form answers the entry object itself under the entry's name.
hxResult_t SumStat::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                      request_rec* r) {
    // The base query answers first; any failure is returned with the value untouched.
    hxResult_t res = Mib::http_GET_uriQuery(p, all, value, a, r);
    if (res.code != 0) return res;
    auto list = value.FindMember(kEntryName);
    // Only an array of exactly one entry is unwrapped; an empty array or one of several stays an
    // array.
    if (list != value.MemberEnd() && list->value.IsArray() && list->value.Size() == 1) {
        // A deep copy is taken first because the element lives inside the array that the next line
        // overwrites.
        rapidjson::Value entry(list->value[0], a);
        list->value = entry;
    }
    return res;
}

// The name is set before the id lookup, so the entry carries it even when portId fails.
hxResult_t SumStat::_getData(const std::string& interfaceName, st_BllData& data) {
    data.name = interfaceName;
    hxResult_t res = portId(interfaceName, data.id);
    if (res.code != 0) return res;
    // A refused or failed call answers 160; on success the day's statistics replace the record
    // whole.
    return oltManagerCall(
        res, rpcOltManagerRoutine, [&](CLIENT* c) { return rpc_olt_statistics_daily_get_1(data.id, c); }, 160,
        [&](const rpcOltStatisticsDailyResult* reply) { data.record = reply->statistics; });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
