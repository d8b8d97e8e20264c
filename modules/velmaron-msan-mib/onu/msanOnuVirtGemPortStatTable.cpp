// Counters of the virtual GEM ports per collection interval, from the ONU manager.
#include "msanOnuVirtGemPortStatTable.h"

#include <algorithm>

#include "client.h"
#include "hxBll.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using Entry = msanOnuVirtGemPortStatTable::msanOnuVirtGemPortStatEntry;

// At most this many of a reply's records are read, whatever count the reply claims.
constexpr size_t kRecordPlaces = 98;
// The interval range asked for when a whole interface is read.
constexpr unsigned kFirstInterval = 0, kLastInterval = 96;

// Joins the two 32-bit halves into one 64-bit counter: high 1 and low 5 give 4294967301.
template <rpcUnit64 rpcStatistics::*M>
void counter(const Entry::st_BllData& data, rapidjson::Value& v, hxNode::Allocator&) {
    const rpcUnit64& c = data.record.*M;
    v.SetUint64((static_cast<uint64_t>(c.high) << 32) + c.low);
}

// Shows the record's own interval number, not the one in the key.
void intervalNumber(const Entry::st_BllData& data, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint(data.record.intervalId);
}

}  // namespace

// The interface part fills both the name and the id; the number part fills the interval.
const std::vector<hxNode::KeyPart<Entry::st_BllData>>& Entry::keyParts() {
    static const std::vector<hxNode::KeyPart<st_BllData>> parts = {
        hxNode::interfacePart("msanOnuVirtGemPortStatIfName", &st_BllData::name, &st_BllData::id),
        hxNode::numberPart("msanOnuVirtGemPortStatIntervalId", &st_BllData::interval),
    };
    return parts;
}

const std::vector<hxNode::Leaf<Entry::st_BllData>>& Entry::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("msanOnuVirtGemPortStatIfName", &st_BllData::name),
        hxNode::computed<st_BllData>("msanOnuVirtGemPortStatIntervalId", intervalNumber),
        hxNode::computed<st_BllData>("msanOnuVirtGemPortStatInFrames", counter<&rpcStatistics::inFrames>),
        hxNode::computed<st_BllData>("msanOnuVirtGemPortStatInOctets", counter<&rpcStatistics::inOctets>),
        hxNode::computed<st_BllData>("msanOnuVirtGemPortStatOutFrames", counter<&rpcStatistics::outFrames>),
        hxNode::computed<st_BllData>("msanOnuVirtGemPortStatOutOctets", counter<&rpcStatistics::outOctets>),
    };
    return table;
}

CLIENT* Entry::rpcOnuEquipmentRoutine() { return programClient<ONU_PROG>(); }

CLIENT* Entry::rpcInterfaceRoutine() { return programClient<INTERFACE_PROG>(); }

// No key means every GEM interface. An interface alone means all its valid intervals. With both
// parts, one record is added, and only on success, so `entries` stays as it was on a failure. The
// query flag is not read.
hxResult_t Entry::lookUp(const std::string& key, bool, std::vector<st_BllData>& entries) {
    if (key.empty()) return _getDataAll(entries);
    // The level has checked the key: an interval that is no 32-bit number never gets here.
    static const hxNode::PartKind kinds[] = {hxNode::PartKind::Interface, hxNode::PartKind::Number};
    hxNode::Key parts;
    // A key that does not split into interface and optional number, or that lacks the interface,
    // is 17.
    if (!hxNode::splitCompositeKey(key, kinds, 2, parts) || !parts.has(0)) return fail(17, __LINE__);
    if (!parts.has(1)) return _getDataByIntf(parts.part(0), entries);
    st_BllData data;
    hxResult_t res = _getDataByIntfInterval(parts.part(0), parts.numberOf(1), data);
    if (res.code == 0) entries.push_back(data);
    return res;
}

// Results 0 and 30 pass through. Any other failure of the name lookup becomes 265, with
// "msanIfName" as detail.
hxResult_t Entry::_getInterfaceId(const std::string& name, unsigned& id) {
    hxResult_t res = hxBll::interfaces::idOfName(result(), rpcInterfaceRoutine, name, id, 131);
    if (res.code == 0 || res.code == 30) return res;
    res.code = 265;
    res.detail = "msanIfName";
    return res;
}

// One call covers the whole range. Valid records are appended and the vector is never cleared, so
// _getDataAll gathers every interface into one list.
hxResult_t Entry::readIntervals(const std::string& name, unsigned id, unsigned first, unsigned last,
                                std::vector<st_BllData>& entries) {
    return hxRpcCall(
        result(), ONU_PROG, rpcOnuEquipmentRoutine,
        [&](CLIENT* c) { return rpc_onu_gem_port_statistics_get_1(id, first, last, c); }, hxReplyCode, 160,
        [&](const rpcOnuGemPortStatisticsResult* reply) {
            // A count of zero or less reads nothing. A count of 120 reads only the first 98.
            const size_t n = reply->count <= 0 ? 0 : std::min(static_cast<size_t>(reply->count), kRecordPlaces);
            for (size_t i = 0; i < n; ++i) {
                const rpcStatistics& record = reply->entries[i];
                if (!record.valid) continue;
                st_BllData data;
                data.name = name;
                data.id = id;
                // The interval is taken from the record, so the entry's key shows what the daemon
                // reported.
                data.interval = record.intervalId;
                data.record = record;
                entries.push_back(data);
            }
        });
}

// Asks for the range from `interval` to `interval`, then looks for a valid record carrying that
// number. An invalid record, or one with another number, is 360, and `data` is left as it was.
hxResult_t Entry::_getDataByIntfInterval(const std::string& name, unsigned interval, st_BllData& data) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    if (res.code != 0) return res;
    std::vector<st_BllData> valid;
    res = readIntervals(name, id, interval, interval, valid);
    if (res.code != 0) return res;
    auto found = std::find_if(valid.begin(), valid.end(), [&](const st_BllData& d) { return d.interval == interval; });
    if (found == valid.end()) return fail(360, __LINE__);
    data = *found;
    return res;
}

// Cleared first, so a failed name lookup or read leaves the list empty, or holding only what the
// read added.
hxResult_t Entry::_getDataByIntf(const std::string& name, std::vector<st_BllData>& entries) {
    entries.clear();
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    if (res.code != 0) return res;
    return readIntervals(name, id, kFirstInterval, kLastInterval, entries);
}

// Walks the interface list by position, one call per step. Only virtual GEM interfaces are read.
// Reaching hxNode::kMaxWalkSteps steps fails with 160 rather than return a list cut short.
hxResult_t Entry::_getDataAll(std::vector<st_BllData>& entries) {
    entries.clear();
    for (unsigned position = 0;; ++position) {
        if (position == hxNode::kMaxWalkSteps) return fail(kOnuMapReadCode, __LINE__);
        std::string name;
        unsigned id = 0;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        bool end = false;
        // hxNoStatus keeps the reply's own code from failing the call. A non-zero code only marks
        // the end of the list.
        hxResult_t res = hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfaceRoutine,
            [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, hxNoStatus, 0,
            [&](const rpcIfcResultInterface* reply) {
                end = reply->code != 0;
                name = yrpc::textOfField(reply->intf.name);
                id = reply->intf.id;
                type = reply->intf.type;
            });
        if (res.code != 0) return fail(res.code, __LINE__);
        // The end is checked before the type, so the fields of the final reply are never used.
        if (end) return result();
        if (type != RPC_IFC_TYPE_ONU_VGEM) continue;
        res = readIntervals(name, id, kFirstInterval, kLastInterval, entries);
        // One interface's failed read fails the whole walk, with the entries gathered so far still
        // in the vector.
        if (res.code != 0) return res;
    }
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
