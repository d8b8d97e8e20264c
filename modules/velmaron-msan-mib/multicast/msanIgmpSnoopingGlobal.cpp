// The IGMP snooping globals: only their variation points.
#include "msanIgmpSnoopingGlobal.h"

#include "hxRpcCall.h"
#include "igmp.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using R = msanIgmpSnoopingGlobal::st_BllData;

// The daemon's "no logging VLAN", shown and given as 0.
constexpr unsigned kNoLoggingVlan = 4095;

// The daemon's violation actions and the numbers the MIB shows for them.
constexpr hxNode::ValueMap kViolationActions[] = {{IGMP_CAC_ACTION_1, 1}, {IGMP_CAC_ACTION_0, 2}};
// Version filters held as the MIB number of their pair (0: both clear, which has none).
constexpr hxNode::ValueMap kVersions[] = {{1, 1}, {2, 2}, {3, 3}};

// The MIB number of the filter pair of versions 1 and 2.
int versionOf(bool v1, bool v2) { return v1 && v2 ? 1 : v1 ? 2 : v2 ? 3 : 0; }

// A setter answering a plain status: 30 without a reply, else `code` with the status.
template <class Stub>
hxResult_t set(int code, Stub stub) {
    // Maps the IGMP snooping globals between the MIB and the IGMP daemon. leaves() binds each leaf
    // to its field and its setter, in the order PATCH applies them. _getData reads every value
    // through a chain of RPC calls that stops at the first failure. Each setter sends only its own
    // member. Some values are translated on the way: logging VLAN 0 becomes the daemon's 4095 and
    // back, violation actions go through a value map, and the version leaf is built from two
    // filter flags. set passes hxReplyIsStatus, so the reply itself is the status, and `code` is
    // that setter's failure code.
    return hxRpcCall(msanIgmpSnoopingGlobal::result(), IGMP_PROG, msanIgmpSnoopingGlobal::rpcIgmpRoutine, stub,
                     hxReplyIsStatus, code, hxNoCopy);
}

}  // namespace

CLIENT* msanIgmpSnoopingGlobal::rpcIgmpRoutine() { return programClient<IGMP_PROG>(); }

const std::vector<hxNode::Leaf<R>>& msanIgmpSnoopingGlobal::leaves() {
    // within(0, 65535, 32) rejects a logging VLAN outside that range with 32. A mapped leaf whose
    // value is not in its map gets 21.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable("msanIgmpSnoopingLoggingVlanId", &R::loggingVlan, "", setLoggingVlan).within(0, 65535, 32),
        hxNode::mapped("msanIgmpSnoopingViolationAction", &R::violationAction, kViolationActions, 21, "",
                       setViolationAction),
        hxNode::writable("msanIgmpSnoopingGroupMembershipInterval", &R::membershipInterval, "",
                         setGroupMembershipInterval),
        hxNode::writable("msanIgmpSnoopingMaxResponseTime", &R::maxResponseTime, "", setMaxResponseTime),
        hxNode::mapped("msanIgmpVersion", &R::version, kVersions, 21, "", setVersion),
        // Reads 2: the clear is an action, never a state.
        hxNode::truthValue("msanIgmpClear", &R::clear, "", setClear),
    };
    return table;
}

hxResult_t msanIgmpSnoopingGlobal::_getData(st_BllData& data) {
    // Every read is checked by its reply code, and each has its own failure code, from 206 to 210.
    const auto code = hxReplyCode;
    hxResult_t res = hxRpcCall(
        result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_bridge_telemetry_log_get_1(c); }, code,
        206,
        [&](const rpcIgmpResultLogVlan* reply) {
            // The daemon's 4095 means no logging VLAN and is shown as 0. Any other VLAN is shown
            // as it is.
            data.loggingVlan = reply->vlanId == kNoLoggingVlan ? 0 : reply->vlanId;
        });
    if (res.code == 0)
        res = hxRpcCall(
            result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_bridge_cac_action_get_1(c); }, code,
            207, [&](const rpcIgmpResultCacAction* reply) { data.violationAction = reply->action; });
    if (res.code == 0)
        res = hxRpcCall(
            result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_general_timeout_get_1(c); }, code, 208,
            [&](const rpcIgmpResultGmi* reply) { data.membershipInterval = reply->gmi; });
    if (res.code == 0)
        res = hxRpcCall(
            result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_max_response_time_get_1(c); }, code,
            209, [&](const rpcIgmpResultMrt* reply) { data.maxResponseTime = reply->mrt; });
    // Version 0 is read too, although only versions 1 and 2 make the leaf.
    bool filters[3] = {};
    // The loop condition also tests res.code, so no further filter is read after a read fails.
    for (int v = IGMP_VERSION_V1; v <= IGMP_VERSION_V3 && res.code == 0; ++v)
        res = hxRpcCall(
            result(), IGMP_PROG, rpcIgmpRoutine,
            [&](CLIENT* c) { return rpc_igmp_version_filter_get_1(static_cast<rpcIgmpVersion>(v), c); }, code, 210,
            [&](const rpcIgmpResultVersion* reply) { filters[v] = reply->filter != 0; });
    // A single trace covers a failure at any step of the chain, and `data` may then be only partly
    // filled.
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    // Both flags set gives 1, only the IGMP_VERSION_V2 slot set gives 2, only the IGMP_VERSION_V3
    // slot set gives 3, and neither gives 0.
    data.version = versionOf(filters[IGMP_VERSION_V2], filters[IGMP_VERSION_V3]);
    // The clear action is never stored as state, so it always reads false.
    data.clear = false;
    return res;
}

hxResult_t msanIgmpSnoopingGlobal::setLoggingVlan(const st_BllData& data) {
    // 0 is sent as 4095. The leaf's range check keeps any other value within uint16_t.
    const auto vlan = static_cast<uint16_t>(data.loggingVlan == 0 ? kNoLoggingVlan : data.loggingVlan);
    return set(200, [&](CLIENT* c) { return rpc_igmp_bridge_telemetry_log_set_1(vlan, c); });
}

hxResult_t msanIgmpSnoopingGlobal::setViolationAction(const st_BllData& data) {
    const auto action = static_cast<rpcIgmpCacAction>(data.violationAction);
    return set(201, [&](CLIENT* c) { return rpc_igmp_bridge_cac_action_set_1(action, c); });
}

hxResult_t msanIgmpSnoopingGlobal::setGroupMembershipInterval(const st_BllData& data) {
    return set(202, [&](CLIENT* c) { return rpc_igmp_generaltimeout_set_1(data.membershipInterval, c); });
}

hxResult_t msanIgmpSnoopingGlobal::setMaxResponseTime(const st_BllData& data) {
    return set(203, [&](CLIENT* c) { return rpc_igmp_max_response_time_set_1(data.maxResponseTime, c); });
}

hxResult_t msanIgmpSnoopingGlobal::setVersion(const st_BllData& data) {
    // Worked cases: version 1 sends flag 1 for both filters, version 2 sends V2=1 and V3=0, and
    // version 3 sends V2=0 and V3=1.
    const struct {
        rpcIgmpVersion version;
        int flag;
    } filters[] = {{IGMP_VERSION_V2, data.version != 3}, {IGMP_VERSION_V3, data.version != 2}};
    for (const auto& f : filters) {
        hxResult_t res = set(204, [&](CLIENT* c) { return rpc_igmp_version_filter_set_1(f.version, f.flag, c); });
        // If the V2 filter fails, the V3 filter is never sent.
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t msanIgmpSnoopingGlobal::setClear(const st_BllData& data) {
    // A false clear makes no call, so a PATCH that sets clear to false succeeds without doing
    // anything.
    if (!data.clear) return result();
    const hxResult_t flushed = hxRpcCall(
        result(), IGMP_PROG, rpcIgmpRoutine, [](CLIENT* c) { return rpc_igmp_bridge_flush_1(c); }, hxReplyCode, 205,
        hxNoCopy);
    // The reset is sent whatever the flush answered, because both results are only examined
    // afterwards.
    const hxResult_t reset = set(205, [](CLIENT* c) { return rpc_igmp_stats_reset_1(c); });
    // A transport failure of either call wins, the flush's first. After that comes the flush's own
    // failure, and then the reset's result.
    if (flushed.code == kRpcCallNotSuccessful) return flushed;
    if (reset.code == kRpcCallNotSuccessful) return reset;
    return flushed.code != 0 ? flushed : reset;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
