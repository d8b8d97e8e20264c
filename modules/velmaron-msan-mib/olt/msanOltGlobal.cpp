// msanOltGlobal: the heartbeat of OLT protection switching and the blacklist refresh of every
// OLT port.
#include "msanOltGlobal.h"

#include <climits>

#include "hxNodeLeaf.h"
#include "oltManager.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;
using R = msanOltGlobal::st_BllData;

namespace {

// Code for a refused write; the setters and the blacklist refresh pass it to oltManagerCall.
constexpr int kSetCode = 161;
// Code for a refused read, used by _getData, the port count, and the walk bound.
constexpr int kReadCode = 160;
// These leaf names also serve as the result detail of the read and of each heartbeat setter.
const char* const kHeartbeatDelay = "msanOltProtectSwitchHeartbeatRepetitionDelay";
const char* const kHeartbeatThreshold = "msanOltProtectSwitchHeartbeatLossThreshold";

// Only 1 and 2 are accepted, each mapping to itself; the mapped leaf below is given 21 for any
// other value.
constexpr hxNode::ValueMap kRefreshRequests[] = {{1, 1}, {2, 2}};

// A request, never read back: GET shows 2.
void showNoRefresh(const R&, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(2); }

// The heartbeat values are unsigned on the daemon: a negative one is out of its range.
Leaf<R> heartbeat(const char* name, long R::*member, const char* label, hxResult_t (*setter)(const R&)) {
    // The lower bound of 0 keeps negative values away from the u_int casts in the setters; a value
    // outside the bounds is 32.
    return hxNode::writable(name, member, "", setter).labelled(label).within(0, LONG_MAX, 32);
}

std::vector<Leaf<R>> memberTable() {
    // The refresh leaf's render is replaced, so a GET shows 2 instead of the last request.
    Leaf<R> refresh = hxNode::mapped("msanOltBlackListRefresh", &R::blackListRefresh, kRefreshRequests, 21, "",
                                     msanOltGlobal::blackListRefresh)
                          .labelled("OLT Blacklist Refresh");
    refresh.render = showNoRefresh;
    return {
        refresh,
        heartbeat(kHeartbeatDelay, &R::repetitionDelay, "HB Repetition Delay", msanOltGlobal::setHbRepetitionDelay),
        heartbeat(kHeartbeatThreshold, &R::lossThreshold, "HB Loss Threshold", msanOltGlobal::setHbLossThreshold),
    };
}

}  // namespace

const std::vector<Leaf<R>>& msanOltGlobal::leaves() {
    // Built once on the first call; later calls share it.
    static const std::vector<Leaf<R>> table = memberTable();
    return table;
}

CLIENT* msanOltGlobal::rpcOltmanagerRoutine() { return programClient<OLT_PROG>(); }

hxResult_t msanOltGlobal::_getData(st_BllData& data) {
    // One daemon call fills both heartbeat values; a refusal is 160.
    return oltManagerCall(result(kHeartbeatDelay), rpcOltmanagerRoutine,
                          [](CLIENT* c) { return rpcoltpsreadheartbeatdata_1(c); }, kReadCode,
                          [&](const rpcOltHeartBeatData* reply) {
                              data.repetitionDelay = reply->interval;
                              data.lossThreshold = reply->missedBeats;
                          });
}

hxResult_t msanOltGlobal::setHbRepetitionDelay(const st_BllData& data) {
    return oltManagerCall(result(kHeartbeatDelay), rpcOltmanagerRoutine, [&](CLIENT* c) {
        // The leaf's lower bound of 0 means only non-negative values reach this conversion.
        return rpcoltpsheartbeatinterval_1(static_cast<u_int>(data.repetitionDelay), c);
    }, kSetCode);
}

hxResult_t msanOltGlobal::setHbLossThreshold(const st_BllData& data) {
    return oltManagerCall(result(kHeartbeatThreshold), rpcOltmanagerRoutine, [&](CLIENT* c) {
        return rpcoltpsheartbeatmissedbeats_1(static_cast<u_int>(data.lossThreshold), c);
    }, kSetCode);
}

hxResult_t msanOltGlobal::blackListRefresh(const st_BllData& data) {
    // Any value other than 1, including 2 ("none"), succeeds without a call.
    if (data.blackListRefresh != 1) return result();
    unsigned count = 0;
    // The refresh first asks how many OLT ports there are.
    hxResult_t res = oltManagerCall(result(), rpcOltmanagerRoutine,
                                    [](CLIENT* c) { return rpc_oltport_getnumports_1(c); }, kReadCode,
                                    [&](const rpcOltPortNumGet* reply) { count = reply->numPorts; });
    if (res.code != 0) return res;
    // A count no node has would make the loop unbounded in all but name.
    if (count > hxNode::kMaxWalkSteps) return fail(kReadCode, __LINE__);
    // Ports are numbered from 1 to count; the first failure stops the loop, and the ports before
    // it stay refreshed.
    for (unsigned port = 1; port <= count; ++port) {
        res = activateUnknownOnus(result("msanOltBlackListRefresh"), rpcOltmanagerRoutine, port, kSetCode);
        if (res.code != 0) return res;
    }
    // With zero ports, this is the successful count result.
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
