// The steps of the instance walk that need no index type.
#include "instance_walk.h"

#include "client.h"
#include "hxRpcCall.h"

namespace ietf_erp {

namespace walkSteps {
void traceFailure(const char* function, int line, int code) {
    hxNode::traceFailureCode(debugSwitch(), function, line, code);
}
}  // namespace walkSteps

// For "instance=3,100/ports" the slots are "instance", "3", "100" and "ports"; "instance=3" leaves
// the APS VLAN slot empty.
const hxNode::Expression kInstancesLevel = {"([a-zA-Z0-9\\-]+)?(=([0-9]+))?(,([0-9]+))?(\\/(.+))?", {1, 3, 5, 7}, 4};

hxResult_t instanceKeys(const char* moduleName, const uriParameters& p, uint32_t& ringId, uint32_t& apsVlan) {
    constexpr unsigned kMaxRingId = 255;
    constexpr unsigned kMaxApsVlan = 4094;
    const struct {
        const std::string& text;
        unsigned most;
        uint32_t& field;
        const char* name;
    } keys[] = {{p[1], kMaxRingId, ringId, "ring-id"}, {p[2], kMaxApsVlan, apsVlan, "aps-vlan"}};
    // Keys are stored in order, so an APS VLAN refused here leaves the ring id already written.
    for (const auto& key : keys) {
        unsigned number = 0;
        // A number that does not decode, or one above its limit (a ring id of 256, an APS VLAN of
        // 4095), is refused. An empty slot passes and stores 0, clearing any value the index held
        // before.
        if (!key.text.empty() && (!hxNode::decodeNumberKey(key.text, number) || number > key.most)) {
            walkSteps::traceFailure("instance_", __LINE__, 17);
            hxResult_t res = hxResult(moduleName, 17);
            res.detail = key.name;
            return res;
        }
        key.field = number;
    }
    return hxResult(moduleName);
}

namespace {

// Takes the VLAN from the first instance in the record. On failure or zero records, `apsVlan`
// keeps its value and the caller decides.
hxResult_t readVlan(InstanceRecord record, hxResult_t res, unsigned id, uint32_t& apsVlan, size_t& records) {
    if (record == InstanceRecord::Config) {
        rpcErpsRingS ring{};
        res = readRingConfig(std::move(res), id, ring, records, 6501);
        if (res.code == 0 && records != 0) apsVlan = ring.ring.instances[0].rapsVlan;
        return res;
    }
    rpcErpsStateS state{};
    res = readRingState(std::move(res), id, state, records, 6501);
    if (res.code == 0 && records != 0) apsVlan = state.state.instances[0].rapsVlan;
    return res;
}

}  // namespace

hxResult_t readInstanceList(const char* moduleName, InstanceRecord record, InstanceList& list) {
    // Instances already appended stay in the list when a later one fails.
    list.clear();
    ErpsRingIndexS ids{};
    hxResult_t res = hxRpcCall(
        hxResult(moduleName), ERPS_PROG, rpcErpsClient, [&](CLIENT* c) { return rpc_erps_get_ring_index_1(c); },
        [](const rpcErpsRingIndexS* reply) { return static_cast<int>(reply->result); }, 6503,
        [&](const rpcErpsRingIndexS* reply) { ids = reply->index; });
    if (res.code != 0) return res;
    const size_t count = yrpc::entriesInVector(ids.count, ids.instanceIds);
    for (size_t i = 0; i < count; ++i) {
        const unsigned id = ids.instanceIds[i];
        uint32_t apsVlan = 0;
        size_t records = 0;
        // Each instance starts from a fresh result, so no status from the previous id carries into
        // this read.
        res = readVlan(record, hxResult(moduleName), id, apsVlan, records);
        if (res.code != 0) return res;
        // An id the daemon lists but has no record for ends the whole list rather than being
        // skipped.
        if (records == 0) {
            hxNode::trace(debugSwitch(), "%s:%d instId=%d - len == 0\n", "_getAllIndex", __LINE__, id);
            walkSteps::traceFailure("_getAllIndex", __LINE__, 6501);
            return hxResult(moduleName, 6501);
        }
        list.emplace_back(id, apsVlan);
        hxNode::trace(debugSwitch(), "%s:%d instId=%d, apsVlan=%d\n", "_getAllIndex", __LINE__, id,
                      static_cast<int>(apsVlan));
    }
    // This is the last instance's result, or the index call's result when the daemon lists no ids.
    return res;
}

}  // namespace ietf_erp
