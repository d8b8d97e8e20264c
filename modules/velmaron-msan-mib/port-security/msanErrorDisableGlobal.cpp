// The error-disable container: only its variation points and its daemon calls.
#include "msanErrorDisableGlobal.h"

#include "hxRpcCall.h"
#include "macSourceGuard.h"
#include "macsecurity.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Global = msanErrorDisableGlobal;
using macSourceGuard::macsgStatus;
using macSourceGuard::naming;

namespace {

// These names become the detail of a refusal from the matching call.
constexpr const char* kIntervalLeaf = "msanErrorDisableInterval";
constexpr const char* kDetectionLeaf = "msanErrorDisableMacSgDetectionStatus";
constexpr const char* kRecoveryLeaf = "msanErrorDisableMacSgRecoveryStatus";

// The longest interval in minutes whose seconds fit the daemon's 32 bits.
constexpr int kMaxIntervalMinutes = 71582788;
// The MAC source guard's bit in the daemon's cause sets.
constexpr unsigned kMacSourceGuardBit = 1;

// One call of the container: 30 without a reply, a refusal `code` naming its leaf.
template <class Stub, class Status, class Copy>
hxResult_t globalCall(const char* leaf, int code, Stub stub, Status status, Copy copy) {
    // The leaf is attached only when the result carries this call's own refusal code. A call that
    // got no reply (30) goes out without a detail.
    return naming(hxRpcCall(Global::result(), MACSECURITY_PROG, Global::rpcMacsgRoutine, stub, status, code, copy),
                  code, leaf);
}

}  // namespace

// Each call of the container gets its client through this function.
CLIENT* Global::rpcMacsgRoutine() { return programClient<MACSECURITY_PROG>(); }

const std::vector<hxNode::Leaf<Global::st_BllData>>& Global::leaves() {
    using R = st_BllData;
    // The interval accepts 0 to kMaxIntervalMinutes. The upper bound keeps the seconds sent by
    // setRecoveryInterval within 32 bits.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable(kIntervalLeaf, &R::recoveryInterval, "", setRecoveryInterval)
            .within(0, kMaxIntervalMinutes, 32),
        hxNode::truthValue(kDetectionLeaf, &R::macSgDetection, "", setDetection),
        hxNode::truthValue(kRecoveryLeaf, &R::macSgRecovery, "", setRecovery),
    };
    return table;
}

hxResult_t Global::_getData(st_BllData& data) {
    // The daemon's seconds are divided by 60 and truncated, so an interval of 150 seconds reads
    // back as 2 minutes.
    hxResult_t res = globalCall(
        kIntervalLeaf, 160, [](CLIENT* c) { return rpc_macsg_get_recovery_interval_1(c); }, macsgStatus,
        [&](const rpcResultMacsgRecoveryInterval* r) { data.recoveryInterval = static_cast<int>(r->interval / 60); });
    // The detection and recovery reads run only after every earlier read succeeded. The first
    // failure ends the chain.
    if (res.code == 0)
        res = globalCall(
            kDetectionLeaf, 160, [](CLIENT* c) { return rpc_macsg_get_detect_data_1(c); }, macsgStatus,
            [&](const rpcResultMacsgCauseData* r) { data.macSgDetection = (r->causes & kMacSourceGuardBit) != 0; });
    if (res.code == 0)
        res = globalCall(
            kRecoveryLeaf, 160, [](CLIENT* c) { return rpc_macsg_get_recovery_data_1(c); }, macsgStatus,
            [&](const rpcResultMacsgCauseData* r) { data.macSgRecovery = (r->causes & kMacSourceGuardBit) != 0; });
    // Any failure is traced before the result is returned unchanged.
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t Global::setRecoveryInterval(const st_BllData& data) {
    // The multiplication is done in unsigned. At the upper bound, 71582788 × 60 = 4294967280,
    // which is still under 4294967295.
    const u_int seconds = static_cast<u_int>(data.recoveryInterval) * 60u;
    return globalCall(
        kIntervalLeaf, 161, [&](CLIENT* c) { return rpc_macsg_set_recovery_interval_1(seconds, c); }, hxReplyIsStatus,
        hxNoCopy);
}

hxResult_t Global::setDetection(const st_BllData& data) {
    // Only the MAC source guard cause is changed, and it is set to the member's value.
    return globalCall(
        kDetectionLeaf, 161,
        [&](CLIENT* c) { return rpc_macsg_set_detect_cause_1(MACSG_CAUSE_MAC_SOURCE_GUARD, data.macSgDetection, c); },
        hxReplyIsStatus, hxNoCopy);
}

hxResult_t Global::setRecovery(const st_BllData& data) {
    return globalCall(
        kRecoveryLeaf, 161,
        [&](CLIENT* c) { return rpc_macsg_set_recovery_cause_1(MACSG_CAUSE_MAC_SOURCE_GUARD, data.macSgRecovery, c); },
        hxReplyIsStatus, hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
