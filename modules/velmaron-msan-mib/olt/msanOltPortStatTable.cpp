// Counters of the OLT manager per OLT port and interval.
#include "msanOltPortStatTable.h"

#include <algorithm>

#include "hxRpcCall.h"
#include "oltManager.h"
#include "oltStatistics.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using Stat = msanOltPortStatTable::msanOltPortStatEntry;

// Caps the records copied from one reply: a count of 120 copies 98, and a count of 0 or below
// copies none.
constexpr size_t kRecordPlaces = 98;

// The interval shown comes from the record's own intervalId, not from the interval the key asked
// for.
template <class R>
void intervalNumber(const R& data, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint(data.record.intervalId);
}

}  // namespace

// The composite key's two parts in order: the interface name, which fills name and id and fails
// with 136, then the number, which fills interval and fails with 460.
const std::vector<hxNode::KeyPart<Stat::st_BllData>>& Stat::keyParts() {
    static const std::vector<hxNode::KeyPart<st_BllData>> parts = {
        hxNode::interfacePart("msanOltPortStatIfName", &st_BllData::name, &st_BllData::id, 136),
        hxNode::numberPart("msanOltPortStatIntervalId", &st_BllData::interval, 460),
    };
    return parts;
}

// Built once: the interface name and the interval come first, then every counter leaf portCounters
// makes under the "msanOltPortStat" prefix.
const std::vector<hxNode::Leaf<Stat::st_BllData>>& Stat::leaves() {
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

CLIENT* Stat::rpcOltManagerRoutine() { return programClient<OLT_PROG>(); }

// The key splits into an interface part then a number part; an empty key, a key that does not
// split, or no port part gives 136, and a port without an interval gives 460.
hxResult_t Stat::lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries) {
    static const hxNode::PartKind kinds[] = {hxNode::PartKind::Interface, hxNode::PartKind::Number};
    hxNode::Key parts;
    if (key.empty() || !hxNode::splitCompositeKey(key, kinds, 2, parts) || !parts.has(0)) return fail(136, __LINE__);
    if (!parts.has(1)) return fail(460, __LINE__);
    hxResult_t res = _getData(parts.part(0), parts.numberOf(1), entries);
    // Only after a successful read: a query with three records keeps the first, and one with a
    // single record is left as is.
    if (res.code == 0 && query && entries.size() > 1) entries.resize(1);
    return res;
}

// The port name is resolved to its id before the OLT manager is called, so an unknown port returns
// portId's failure and no records.
hxResult_t Stat::_getData(const std::string& interfaceName, unsigned interval, std::vector<st_BllData>& entries) {
    st_BllData data;
    data.name = interfaceName;
    data.interval = interval;
    hxResult_t res = portId(interfaceName, data.id);
    if (res.code != 0) return res;
    // A refused or failed call answers 160.
    return oltManagerCall(
        res, rpcOltManagerRoutine,
        [&](CLIENT* c) { return rpc_olt_statistics_get_1(data.id, interval, interval, c); }, 160,
        [&](const rpcOltStatisticsResult* reply) {
            const size_t n = reply->count <= 0 ? 0 : std::min(static_cast<size_t>(reply->count), kRecordPlaces);
            for (size_t i = 0; i < n; ++i) {
                // The same data is reused for every record: each push copies the name, id and
                // interval with the i-th record.
                data.record = reply->entries[i];
                entries.push_back(data);
            }
        });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
