// Counters of the OLT manager: per OLT port and interval, per OLT port and day, per ONU.
#include "oltStatistics.h"

#include <algorithm>
#include <deque>

#include "client.h"
#include "hxBll.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

namespace {

using Stat = msanOltPortStatTable::msanOltPortStatEntry;
using SumStat = msanOltPortSumStatTable::msanOltPortSumStatEntry;
using OnuStat = msanOltOnuPortStatTable::msanOltOnuPortStatEntry;

// The most records copied from one interval reply; a larger count is cut down to this.
constexpr size_t kRecordPlaces = 98;

// A 64-bit counter of the record shown, as an unsigned JSON number.
template <class R, auto M>
void counter(const R& data, rapidjson::Value& v, hxNode::Allocator&) {
    // M is a pointer to a member of the record, so one template serves every 64-bit counter of the
    // port tables.
    v.SetUint64(static_cast<uint64_t>(data.record.*M));
}
template <auto M>
void onuCounter(const OnuStat::st_BllData& data, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint64(static_cast<uint64_t>(data.counters.*M));
}
template <class R>
void intervalNumber(const R& data, rapidjson::Value& v, hxNode::Allocator&) {
    // The interval shows as the number the record itself carries, not the one asked for in the
    // key.
    v.SetUint(data.record.intervalId);
}

// The counters the two port tables show, in their order, after their prefix.
template <class R>
std::vector<hxNode::Leaf<R>> portCounters(const std::string& prefix, bool daily) {
    // Pairs a leaf's name suffix with the function that renders it.
    struct Counter {
        const char* name;
        void (*render)(const R&, rapidjson::Value&, hxNode::Allocator&);
    };
    // Counters 32 and 33 of the record are the daily table's TPID and VID errors.
    const std::vector<Counter> in = {
        {"InOmciPkts", counter<R, &rpcOltStatistics::inOmciPkts>},
        {"InCpuPkts", counter<R, &rpcOltStatistics::inCpuPkts>},
        {"InDiscardedPkts", counter<R, &rpcOltStatistics::inDiscardedPkts>},
        {"InUndersizePkts", counter<R, &rpcOltStatistics::inUndersizePkts>},
        {"InOversizePkts", counter<R, &rpcOltStatistics::inOversizePkts>},
        {"InCrcErrorPkts", counter<R, &rpcOltStatistics::inCrcErrorPkts>},
        {"InKeyErrorPkts", counter<R, &rpcOltStatistics::inKeyErrorPkts>},
    };
    // These are added between `in` and `rest`, so in the daily table they follow InKeyErrorPkts
    // and come before InFragmentErrorPkts.
    const std::vector<Counter> dailyOnly = {
        {"InTpidErrorPkts", counter<R, &rpcOltStatistics::counter35>},
        {"InVidErrorPkts", counter<R, &rpcOltStatistics::counter36>},
    };
    const std::vector<Counter> rest = {
        {"InFragmentErrorPkts", counter<R, &rpcOltStatistics::inFragmentErrorPkts>},
        {"InGemFrames", counter<R, &rpcOltStatistics::inGemFrames>},
        {"InDiscardedGemFrames", counter<R, &rpcOltStatistics::inDiscardedGemFrames>},
        {"InIdleGemFrames", counter<R, &rpcOltStatistics::inIdleGemFrames>},
        {"InCorrectedGemFrames", counter<R, &rpcOltStatistics::inCorrectedGemFrames>},
        {"InIllegalGemFrames", counter<R, &rpcOltStatistics::inIllegalGemFrames>},
        {"InValidAllocations", counter<R, &rpcOltStatistics::inValidAllocations>},
        {"InInvalidAllocations", counter<R, &rpcOltStatistics::inInvalidAllocations>},
        {"InDisabledAllocations", counter<R, &rpcOltStatistics::inDisabledAllocations>},
        {"InPloamMsgs", counter<R, &rpcOltStatistics::inPloamMsgs>},
        {"InNonIdlePloamMsgs", counter<R, &rpcOltStatistics::inNonIdlePloamMsgs>},
        {"InErrorPloamMsgs", counter<R, &rpcOltStatistics::inErrorPloamMsgs>},
        {"InDiscardedPloamMsgs", counter<R, &rpcOltStatistics::inDiscardedPloamMsgs>},
        {"InFecCodewords", counter<R, &rpcOltStatistics::inFecCodewords>},
        {"InUncorrectedFecCodewords", counter<R, &rpcOltStatistics::inUncorrectedFecCodewords>},
        {"InBip8ProtectedBytes", counter<R, &rpcOltStatistics::inBip8ProtectedBytes>},
        {"InBip8ErrorBytes", counter<R, &rpcOltStatistics::inBip8ErrorBytes>},
        {"OutOmciPkts", counter<R, &rpcOltStatistics::outOmciPkts>},
        {"OutCpuPkts", counter<R, &rpcOltStatistics::outCpuPkts>},
        {"OutDiscardedPkts", counter<R, &rpcOltStatistics::outDiscardedPkts>},
        {"OutGemFrames", counter<R, &rpcOltStatistics::outGemFrames>},
        {"OutPloamMsgs", counter<R, &rpcOltStatistics::outPloamMsgs>},
    };
    // The leaf names live as long as the process (a deque keeps them in place); each table's
    // leaves are built once.
    static std::deque<std::string> names;
    // Each leaf is made without a name; the names are set once the whole vector is built.
    std::vector<hxNode::Leaf<R>> leaves;
    auto add = [&](const std::vector<Counter>& counters) {
        for (const Counter& c : counters) {
            names.push_back(prefix + c.name);
            leaves.push_back(hxNode::computed<R>(nullptr, c.render));
        }
    };
    // `names` is shared by every call, so `first` marks where this call's names begin. If the
    // interval table's 29 names (7 and 22) were added first, the daily table's 31 begin at 29.
    const size_t first = names.size();
    add(in);
    if (daily) add(dailyOnly);
    add(rest);
    // Leaf i takes the name at first + i, the prefix and its suffix: "msanOltPortStat" and
    // "InOmciPkts" give "msanOltPortStatInOmciPkts". A deque does not move its elements when it
    // grows, so the c_str pointers of earlier names keep pointing at their text.
    for (size_t i = 0; i < leaves.size(); ++i) leaves[i].name = names[first + i].c_str();
    return leaves;
}

// The interface id of a port's name: its failures, and on success the result the daemon's call
// goes on from (its module name and detail stay).
hxResult_t portId(const std::string& name, unsigned& id) { return hxBll::interfaces::interface_stringToId(name, id); }

// A name that does not convert to port and ONU is the wrong interface (the interface daemon's
// status stays the back-end code); a conversion without reply stays 30.
hxResult_t wrongInterface(hxResult_t res) {
    // A call without reply keeps 30 and its detail. Any other failure becomes 265, with a detail
    // naming the key field.
    if (res.code == 30) return res;
    res.code = 265;
    res.detail = "msanOltOnuPortStatIfName";
    return res;
}

// Read the status and the text of the daemon's result, used by the calls below.
int gponStatus(const rpcGponResult& result) { return static_cast<int>(result.code); }
std::string gponText(const rpcGponResult& result) { return yrpc::textOfField(result.message); }

}  // namespace

// ---- msanOltPortStatEntry -------------------------------------------------------------------

const std::vector<hxNode::KeyPart<Stat::st_BllData>>& Stat::keyParts() {
    // The key has two parts: the interface name, converted to the port's id, and the interval
    // number. Each part carries the code its failure reports.
    static const std::vector<hxNode::KeyPart<st_BllData>> parts = {
        hxNode::interfacePart("msanOltPortStatIfName", &st_BllData::name, &st_BllData::id, 136),
        hxNode::numberPart("msanOltPortStatIntervalId", &st_BllData::interval, 460),
    };
    return parts;
}

const std::vector<hxNode::Leaf<Stat::st_BllData>>& Stat::leaves() {
    // Built once: the name and the interval first, then the 29 counters of the interval table.
    static const std::vector<hxNode::Leaf<st_BllData>> table = [] {
        std::vector<hxNode::Leaf<st_BllData>> t = {
            hxNode::readOnly("msanOltPortStatIfName", &st_BllData::name),
            hxNode::computed<st_BllData>("msanOltPortStatIntervalId", intervalNumber<st_BllData>),
        };
        for (auto& leaf : portCounters<st_BllData>("msanOltPortStat", false)) t.push_back(leaf);
        return t;
    }();
    return table;
}

// The handle is made on the first call and reused by later calls of this routine; each routine
// below keeps its own.
CLIENT* Stat::rpcOltManagerRoutine() {
    static yrpc::Handle handle(OLT_PROG);
    return handle.get();
}

hxResult_t Stat::lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries) {
    static const hxNode::PartKind kinds[] = {hxNode::PartKind::Interface, hxNode::PartKind::Number};
    hxNode::Key parts;
    // An empty key, a key that does not split into an interface and a number, or one without the
    // interface fails with 136; one without the interval fails with 460.
    if (key.empty() || !hxNode::splitCompositeKey(key, kinds, 2, parts) || !parts.has(0)) return fail(136, __LINE__);
    if (!parts.has(1)) return fail(460, __LINE__);
    hxResult_t res = _getData(parts.part(0), parts.numberOf(1), entries);
    // A query answers only the first record: a reply of three records gives one entry.
    if (res.code == 0 && query && entries.size() > 1) entries.resize(1);
    return res;
}

// Every record is appended under the same name, interval and id; only the record changes. The id's
// conversion fails first, as portId returns it.
hxResult_t Stat::_getData(const std::string& interfaceName, unsigned interval, std::vector<st_BllData>& entries) {
    st_BllData data;
    data.name = interfaceName;
    data.interval = interval;
    hxResult_t res = portId(interfaceName, data.id);
    if (res.code != 0) return res;
    // The conversion's result is passed on, so its module name and detail stay. A non-zero daemon
    // status is 160.
    return hxRpcCallWithText(
        res, OLT_PROG, rpcOltManagerRoutine,
        [&](CLIENT* c) { return rpc_olt_statistics_get_1(data.id, interval, interval, c); },
        [](const rpcOltStatisticsResult* reply) { return gponStatus(reply->result); },
        [](const rpcOltStatisticsResult* reply) { return gponText(reply->result); }, 160,
        [&](const rpcOltStatisticsResult* reply) {
            // A count of zero or less appends nothing and still succeeds; a count of 120 copies 98
            // records.
            const size_t n = reply->count <= 0 ? 0 : std::min(static_cast<size_t>(reply->count), kRecordPlaces);
            for (size_t i = 0; i < n; ++i) {
                data.record = reply->entries[i];
                entries.push_back(data);
            }
        });
}

// ---- msanOltPortSumStatEntry ----------------------------------------------------------------

const std::vector<hxNode::Leaf<SumStat::st_BllData>>& SumStat::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = [] {
        std::vector<hxNode::Leaf<st_BllData>> t = {hxNode::readOnly("msanOltPortSumStatIfName", &st_BllData::name)};
        for (auto& leaf : portCounters<st_BllData>("msanOltPortSumStat", true)) t.push_back(leaf);
        return t;
    }();
    return table;
}

CLIENT* SumStat::rpcOltManagerRoutine() {
    static yrpc::Handle handle(OLT_PROG);
    return handle.get();
}

// This table has no walk: a request without a key always fails with 136.
hxResult_t SumStat::_getDataAll(std::vector<st_BllData>&) { return fail(136, __LINE__); }

// The query form answers the entry object itself under the entry's name.
hxResult_t SumStat::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                      request_rec* r) {
    // A list of exactly one entry becomes that entry's object; lists of none or of several stay
    // arrays.
    hxResult_t res = Mib::http_GET_uriQuery(p, all, value, a, r);
    if (res.code != 0) return res;
    auto list = value.FindMember(kEntryName);
    if (list != value.MemberEnd() && list->value.IsArray() && list->value.Size() == 1) {
        // The entry is copied out first, because rapidjson's assignment moves its source and frees
        // the array it replaces; assigning an element of that array straight to the array would
        // move from what is being freed.
        rapidjson::Value entry(list->value[0], a);
        list->value = entry;
    }
    return res;
}

// The name is set before the conversion, so it stays in the data even when the conversion fails. A
// success copies the one daily record.
hxResult_t SumStat::_getData(const std::string& interfaceName, st_BllData& data) {
    data.name = interfaceName;
    hxResult_t res = portId(interfaceName, data.id);
    if (res.code != 0) return res;
    return hxRpcCallWithText(
        res, OLT_PROG, rpcOltManagerRoutine, [&](CLIENT* c) { return rpc_olt_statistics_daily_get_1(data.id, c); },
        [](const rpcOltStatisticsDailyResult* reply) { return gponStatus(reply->result); },
        [](const rpcOltStatisticsDailyResult* reply) { return gponText(reply->result); }, 160,
        [&](const rpcOltStatisticsDailyResult* reply) { data.record = reply->statistics; });
}

// ---- msanOltOnuPortStatEntry ----------------------------------------------------------------

const std::vector<hxNode::Leaf<OnuStat::st_BllData>>& OnuStat::leaves() {
    using S = rpcOltPerOnuStatistics;
    // The members show in this order after the interface name, each from the per-ONU counters.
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

CLIENT* OnuStat::rpcOltManagerRoutine() {
    static yrpc::Handle handle(OLT_PROG);
    return handle.get();
}

// The interface daemon's handle, used for the name conversions and the interface walk.
CLIENT* OnuStat::rpcInterfacesRoutine() {
    static yrpc::Handle handle(INTERFACE_PROG);
    return handle.get();
}

// Two interface daemon calls, the name to its id and the id to its position, each given 131 as its
// failure code. `port` and `onu` change only when the second call succeeds.
hxResult_t OnuStat::_getInterfacePortIntf(const std::string& name, unsigned& port, unsigned& onu) {
    unsigned id = 0;
    hxResult_t res = hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfacesRoutine,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); }, hxReplyCode, 131,
        [&](const rpcIfcResultId* reply) { id = reply->id; });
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
    // Appends one entry on success. A non-zero daemon status is 160, with a detail naming the key
    // field.
    return hxRpcCall(
        result("msanOltOnuPortStatIfName"), OLT_PROG, rpcOltManagerRoutine,
        [&](CLIENT* c) { return rpc_olt_per_onu_statistics_get_1(port, onu, false, c); },
        [](const rpcOltPerOnuStatisticsResult* reply) { return gponStatus(reply->result); }, 160,
        [&](const rpcOltPerOnuStatisticsResult* reply) {
            st_BllData data;
            data.name = name;
            data.counters = reply->statistics;
            entries.push_back(data);
        });
}

// A failed conversion goes through wrongInterface: 30 stays, anything else becomes 265.
hxResult_t OnuStat::_getData(const std::string& onuName, st_BllData& data) {
    unsigned port = 0, onu = 0;
    hxResult_t res = _getInterfacePortIntf(onuName, port, onu);
    if (res.code != 0) return wrongInterface(res);
    std::vector<st_BllData> one;
    res = readCounters(onuName, port, onu, one);
    if (res.code != 0) return res;
    // A successful read appends exactly one entry, which front() takes.
    data = one.front();
    return res;
}

// Walks the interface daemon's list by position from 0, reading the counters of each ONU
// interface.
hxResult_t OnuStat::_getDataAll(std::vector<st_BllData>& entries) {
    entries.clear();
    for (unsigned position = 0; position <= hxNode::kMaxWalkSteps; ++position) {
        // Reaching kMaxWalkSteps positions without the list's end fails with kOnuMapReadCode, so
        // the walk ends even if the list never reports an end.
        if (position == hxNode::kMaxWalkSteps) return fail(kOnuMapReadCode, __LINE__, "msanOltOnuPortStatIfName");
        std::string name;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        bool end = false;
        // The call's own status is not checked (hxNoStatus); a non-zero code in the reply marks
        // the end of the list.
        hxResult_t res = hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfacesRoutine,
            [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, hxNoStatus, 0,
            [&](const rpcIfcResultInterface* reply) {
                end = reply->code != 0;
                name = yrpc::textOfField(reply->intf.name);
                type = reply->intf.type;
            });
        // Only the failure's code is kept, raised again from here.
        if (res.code != 0) return fail(res.code, __LINE__);
        if (end) break;
        // Interfaces of other types are skipped.
        if (type != RPC_IFC_TYPE_ONU) continue;
        unsigned port = 0, onu = 0;
        res = _getInterfacePortIntf(name, port, onu);
        // One ONU that fails ends the whole walk with its failure, even though `entries` may
        // already hold the counters of earlier ONUs.
        if (res.code != 0) return wrongInterface(res);
        res = readCounters(name, port, onu, entries);
        if (res.code != 0) return res;
    }
    // Reached only when the list's end is found. A list without ONUs answers success with no
    // entries.
    return result();
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
