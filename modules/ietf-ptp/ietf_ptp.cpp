// ietf-ptp: the module entry, the "ptp" container and its "enabled" switch.
#include "ietf_ptp.h"

namespace ietf_ptp {

namespace {

constexpr const char* kModuleName = "IETF PTP";
constexpr const char* kContainerName = "ptp";

// Child name; key; second and third key. Anything behind the keys is not looked at.
const hxNode::Expression kPtpLevel = {
    "([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9%_\\.\\-]+))?(,([a-zA-Z0-9_\\.\\-]+))?(,([a-zA-Z]+))?", {1, 3, 5, 7}, 4};


}  // namespace

// Served alike under /restconf/data/ and /restconf/operations/.
hxResult_t ietf_ptp(uriParameters params, restconfChildResource, request_rec* r) {
    if (r == nullptr) return hxResult(kModuleName, 10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    if (p[0].empty()) return hxNode::answerUnreadWrite(kModuleName, r);
    if (p[0] == "ptp") return ptp::ptp(p, r);
    return hxResult(kModuleName, 14);
}

namespace ptp {

hxResult_t ptp(uriParameters in, request_rec* r) {
    if (r == nullptr) return hxResult(kContainerName, 10);
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, kPtpLevel);
    // What follows the keys names no other entry, but a DELETE of a member is no DELETE of the
    // entry: the member goes where the dispatch looks for it.
    if (!p[1].empty()) p[instance_list::kMemberSlot] = hxNode::firstName(p.tail);
    if (!p[1].empty()) {
        // A write acts on the whole key or not at all.
        // A write acts on the whole key or not at all: its key has no further parts.
        if (hxNode::isWrite(r) && (!hxNode::keyTakenWhole(p) || !p[2].empty() || !p[3].empty()))
            return hxResult(kContainerName, 17);
        if (!hxNode::decodeNameKey(p[1])) return hxResult(kContainerName, 17);
    }
    if (p[0].empty()) return hxNode::answerUnreadWrite(kContainerName, r);
    if (p[0] == "enabled") return enabled::http_methods(p, r);
    if (p[0] == "instance-list") return instance_list::http_methods(p, r);
    if (p[0] == "tod") return hxResult(kContainerName, 19);
    return hxResult(kContainerName, 14);
}

// ---- enabled ---------------------------------------------------------------------------

CLIENT* enabled::rpcPtpRoutine() { return programClient<PTP_PROG>(); }

const std::vector<hxNode::Leaf<enabled::st_BllData>>& enabled::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("enabled", &st_BllData::enabled),
    };
    return table;
}

hxResult_t enabled::http_methods(uriParameters p, request_rec* r) {
    if (p[0] != "enabled") return fail(14, __LINE__);
    return Node::http_methods(p, r);
}

// A query is not looked at: the one leaf is always answered.
hxResult_t enabled::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    return http_GET_uriParameters(p, true, value, a);
}

hxResult_t enabled::http_GET_uriParameters(uriParameters, bool, rapidjson::Value& value, hxNode::Allocator& a) {
    st_BllData data;
    _setDefault(data);
    hxResult_t res = _getData(data);
    if (res.code != 0) return res;
    return createJson("", data, true, a, value);
}

// The switch comes from the URL key ("enabled=true"); a body is not read.
hxResult_t enabled::http_POST_PATCH(bool post, uriParameters p, request_rec*) {
    rapidjson::Value none;
    return http_POST_PATCH_single(post, p, false, none);
}

hxResult_t enabled::http_POST_PATCH_single(bool, uriParameters p, bool, rapidjson::Value&) {
    st_BllData data;
    _setDefault(data);
    if (p[1] == "true") data.enabled = true;
    else if (p[1] == "false") data.enabled = false;
    else return fail(6701, __LINE__, "enabled");
    return _setValues(data);
}

hxResult_t enabled::_getData(st_BllData& data) { return ptp_getPtpState(data); }

hxResult_t enabled::_setValues(st_BllData& data) { return data.enabled ? ptp_startPtp(data) : ptp_stopPtp(data); }

// The clock statistics tell whether the application runs: -1001 is "switched off", not a failure.
hxResult_t enabled::ptp_getPtpState(st_BllData& data) {
    data.enabled = false;
    hxResult_t res = ptpCall(
        result(), rpcPtpRoutine, 6712, [](CLIENT* c) { return rpcptpshowclockstats_1(-1, c); },
        [&](const RpcGetPtpClockStatsResultS*) { data.enabled = true; });
    if (res.code == 6712 && res.backendCode == PTP_RET_PTP_OFF) res = result();
    return res;
}

hxResult_t enabled::ptp_startPtp(st_BllData) {
    return ptpCall(
        result("Start PTP"), rpcPtpRoutine, 6706, [](CLIENT* c) { return rpcptpstartapp_1(c); }, hxNoCopy);
}

hxResult_t enabled::ptp_stopPtp(st_BllData) {
    return ptpCall(
        result("Stop PTP"), rpcPtpRoutine, 6707, [](CLIENT* c) { return rpcptpstopapp_1(c); }, hxNoCopy);
}

}  // namespace ptp

}  // namespace ietf_ptp
