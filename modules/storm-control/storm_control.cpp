// storm-control: the module entry, its URL levels and what its classes share.
#include "storm_control.h"

namespace storm_control {

namespace {

// "storm-config/storm-control/...": child; interface of a slot text and one number; traffic
// class; leaf.
const hxNode::Expression& kConfigLevel = hxNode::kInterfaceKeyListLevel;
// "storm-stats/storm-control/...": the same with one to three numbers in the interface.
const hxNode::Expression kStatsLevel = {
    "([a-zA-Z0-9\\-]+)(=((" HX_INTERFACE_KEY ")(,([a-zA-Z0-9\\-]+))?))?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 4, 10, 12},
    4};

// A container whose one child may follow "/" or "=": the container alone answers nothing.
hxResult_t oneChildLevel(const char* moduleName, const uriParameters& in, request_rec* r, const char* child,
                         hxNode::ChildLevel level) {
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kRouterLevel);
    if (p[0].empty()) return hxNode::answerUnreadWrite(moduleName, r);
    if (p[0] == child) return level(p, r);
    return hxResult(moduleName, 14);
}

}  // namespace

hxResult_t storm_control(uriParameters params, restconfChildResource, request_rec* r) {
    return storm_control_root::level(params, r);
}

// ---- shared ----------------------------------------------------------------------------

bool trafficClassOf(const std::string& text, int& value) {
    for (const auto& c : kTrafficClasses)
        if (text == c.text) {
            value = c.value;
            return true;
        }
    return false;
}

hxResult_t readStormState(hxResult_t result, CLIENT* (*client)(), unsigned ifIndex, rpcStormInfoRes& info) {
    return hxRpcCall(
        std::move(result), STORMCONTROL_PROG, client, [&](CLIENT* c) { return rpc_storm_get_state_1(ifIndex, c); },
        hxReplyCode, 160,
        [&](const rpcStormInfoRes* reply) { info = *reply; });
}

bool takeInterfaceKey(const std::string& levelText, uriParameters& p, request_rec* r) {
    if (p[1].empty()) return true;
    const size_t at = levelText.find("=" + p[1]);
    const size_t after = at == std::string::npos ? levelText.size() : at + 1 + p[1].size();
    if (after < levelText.size() && levelText[after] == '%') return false;
    if (hxNode::isWrite(r) && !hxNode::keyTakenWhole(p)) return false;
    return hxNode::decodeNameKey(p[1]);
}

// ---- storm-config ----------------------------------------------------------------------

hxResult_t storm_config::stormConfig(uriParameters p, request_rec* r) {
    return oneChildLevel(sHxModuleName, p, r, "storm-control", storm_control::storm_control_);
}

hxResult_t storm_config::storm_control::storm_control_(uriParameters in, request_rec* r) {
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, kConfigLevel);
    if (!takeInterfaceKey(text, p, r)) return hxResult(sHxModuleName, 17);
    // The action is one leaf for the node: text after "=" that is no interface key, or a name
    // below it, names nothing it has (an interface key stays the action's own refusal).
    const unsigned method = hxNode::methodOf(r);
    if (p[0] == "action" && (method == hxNode::kPost || method == hxNode::kPatch) &&
        (p.partial || !p[3].empty() || (!p.tail.empty() && p.tail != "/")))
        return hxResult(sHxModuleName, 14);
    if (p[0] == "action") return action::http_methods(p, r);
    if (p[0] == "thresholds") return thresholds::http_methods(p, r);
    if (p[0].empty()) return http_methods(p, r);
    return hxResult(sHxModuleName, 14);
}

hxResult_t storm_config::storm_control::http_methods(uriParameters p, request_rec* r) {
    return action::http_methods(p, r);
}

// ---- storm-stats -----------------------------------------------------------------------

hxResult_t storm_stats::stormStats(uriParameters p, request_rec* r) {
    return oneChildLevel(sHxModuleName, p, r, "storm-control", storm_control::storm_control_);
}

hxResult_t storm_stats::storm_control::storm_control_(uriParameters in, request_rec* r) {
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, kStatsLevel);
    if (!takeInterfaceKey(text, p, r)) return hxResult(sHxModuleName, 17);
    if (p[0].empty()) p[0] = drop_counter::kEntryName;
    if (p[0] == drop_counter::kEntryName) return drop_counter::http_methods(p, r);
    return hxResult(sHxModuleName, 14);
}

}  // namespace storm_control
