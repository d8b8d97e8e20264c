// ieee8023-lag: the aggregator table, one entry per link aggregation group with its state (the
// interface daemon) and its traffic counters (the bridge daemon's port counters).
#include "ieee8023_lag.h"

using hxNode::Leaf;

namespace ieee8023_lag {

namespace {

using Entry = dot3adAgg::dot3adAggEntry;

// The code hxRpcCall gives when the bridge daemon's statistics reply has a nonzero result.
constexpr int kPortStatistics = 440;

// The texts a written admin state may take: "up" is 1 and "down" is 0.
constexpr hxNode::EnumText kUpDown[] = {{1, "up"}, {0, "down"}};

// Any nonzero state shows "up", so a daemon value of 2 would still read "up".
void upDown(unsigned state, rapidjson::Value& v) { v.SetString(rapidjson::StringRef(state != 0 ? "up" : "down")); }

void renderAdminState(const Entry::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) { upDown(d.adminState, v); }
void renderOperState(const Entry::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) { upDown(d.operState, v); }

// Counters as the daemon counts them: 32-bit ones (u_long on the wire) and 64-bit ones, unsigned.
template <unsigned long rpcPortStatistics::*M>
void counter32(const Entry::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    // The value is cut to its low 32 bits before it is widened, even where unsigned long is 64
    // bits wide.
    v.SetUint64(static_cast<uint32_t>(d.statistics.*M));
}
template <u_quad_t rpcPortStatistics::*M>
void counter64(const Entry::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint64(d.statistics.*M);
}
// Unknown protocol frames are always reported as 0.
void zero(const Entry::st_BllData&, rapidjson::Value& v, hxNode::Allocator&) { v.SetUint64(0); }
// The port channel admin mode always reads "disable".
void disabled(const Entry::st_BllData&, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef("disable"));
}

Leaf<Entry::st_BllData> adminStateLeaf() {
    // Writes go to adminStateSet, checked against kUpDown, and are applied through
    // setInterfacesAdminState.
    Leaf<Entry::st_BllData> l = hxNode::enumeration("dot3adAggAdminState", &Entry::st_BllData::adminStateSet, kUpDown,
                                                    21, "Admin state", Entry::setInterfacesAdminState);
    l.render = renderAdminState;  // shown from the state read, written from the body's
    return l;
}

}  // namespace

const std::vector<Leaf<Entry::st_BllData>>& Entry::leaves() {
    using hxNode::computed;
    using S = rpcPortStatistics;
    // The table is built once: the key leaf, then the admin state, then the values computed from
    // data read from the daemons.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::keyLeaf(kKeyName, &st_BllData::ifIndex),
        adminStateLeaf(),
        computed<st_BllData>("dot3adAggOperState", renderOperState),
        computed<st_BllData>("dot3adAggOctetsTxOK", counter64<&S::outOctets>),
        computed<st_BllData>("dot3adAggOctetsRxOK", counter64<&S::inOctets>),
        computed<st_BllData>("dot3adAggFramesTxOK", counter32<&S::outFrames>),
        computed<st_BllData>("dot3adAggFramesRxOK", counter64<&S::inFrames>),
        computed<st_BllData>("dot3adAggMulticastFramesTxOK", counter64<&S::outMulticast>),
        computed<st_BllData>("dot3adAggMulticastFramesRxOK", counter64<&S::inMulticast>),
        computed<st_BllData>("dot3adAggBroadcastFramesTxOK", counter64<&S::outBroadcast>),
        computed<st_BllData>("dot3adAggBroadcastFramesRxOK", counter64<&S::inBroadcast>),
        computed<st_BllData>("dot3adAggFramesDiscardedOnTx", counter32<&S::outDiscards>),
        computed<st_BllData>("dot3adAggFramesDiscardedOnRx", counter32<&S::inDiscards>),
        computed<st_BllData>("dot3adAggFramesWithTxErrors", counter32<&S::outErrors>),
        computed<st_BllData>("dot3adAggFramesWithRxErrors", counter32<&S::inErrors>),
        computed<st_BllData>("dot3adAggUnknownProtocolFrames", zero),
        computed<st_BllData>("portchannel-admin-mode", disabled),
    };
    return table;
}

// The interface daemon gives the type, parameters and description.
CLIENT* Entry::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

// The bridge daemon gives the traffic counters.
CLIENT* Entry::rpcVxBridgeClient() { return programClient<BRIDGE_PROG>(); }

hxResult_t Entry::http_GET(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a, request_rec*) {
    // Any list name other than this entry's in slot 0 is 14.
    if (p[0] != kEntryName) return fail(14, __LINE__);
    return http_GET_uriParameters(p, all, value, a);
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    // Only the mask and the counters are reset here; the other fields keep what they held.
    data.mask = 0;
    data.statistics = rpcPortStatistics{};
    return result();
}

hxResult_t Entry::_getData(unsigned ifIndex, st_BllData& data) {
    // An interface that is not a LAG stops here with 131, before any other call.
    hxResult_t res = checkInterfaceType(result(), rpcInterfacesClient, ifIndex, RPC_IFC_TYPE_LAG);
    if (res.code != 0) return res;
    // A refused parameters call is 131 with the detail "admin-status".
    res = hxRpcCall(
        result("admin-status"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_parameters_get_1(ifIndex, c); }, hxReplyCode, 131,
        [&](const rpcIfcResultIntfParameters* reply) {
            data.adminState = reply->adminMode;
            data.operState = reply->linkStatus;
            data.phyMode = reply->phyMode2;
        });
    if (res.code != 0) return res;
    // Each step stops the read at its first failure, so the data can be left partly filled.
    res = getInterfacesDescription(data);
    if (res.code != 0) return res;
    // The counters come last. The reply's result field is its status, and a nonzero status becomes
    // kPortStatistics.
    return hxRpcCall(
        result(), BRIDGE_PROG, rpcVxBridgeClient, [&](CLIENT* c) { return rpc_get_port_stat_1(ifIndex, c); },
        [](const rpcResultPortStatistics* reply) { return static_cast<int>(reply->result); }, kPortStatistics,
        [&](const rpcResultPortStatistics* reply) { data.statistics = reply->stats; });
}

hxResult_t Entry::getInterfacesDescription(st_BllData& data) {
    return hxBll::interfaces::get_Description(data.ifIndex, data.description);
}

// The URL's aggregator; a body without "dot3adAggAdminState", or no body, writes nothing.
hxResult_t Entry::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data{};
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    // beginWrite decodes the URL and body and checks that the interface is a LAG.
    hxResult_t res = beginWrite(p, r, RPC_IFC_TYPE_LAG, data, given, doc, body);
    if (res.code != 0) return res;
    // The values taken from the body are then written.
    return _setValues(data);
}

hxResult_t Entry::setInterfacesAdminState(const st_BllData& data) {
    return hxBll::interfaces::set_AdminState(data.ifIndex, data.adminStateSet);
}

}  // namespace ieee8023_lag
