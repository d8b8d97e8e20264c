// The state tree's summary: how many instances are in each ring state.
#include <algorithm>

#include "erp_state.h"

namespace ietf_erp {
namespace erp_state {

namespace {

using Counters = summary::ring_counters;
using Data = Counters::st_BllData;

// The daemon's ring state numbers and their texts.
const hxNode::EnumText kRingStates[] = {
    {ERPS_RING_STATE_INIT, "initializing"},          {ERPS_RING_STATE_IDLE, "idle"},
    {ERPS_RING_STATE_PROTECTION, "protection"},      {ERPS_RING_STATE_MANUAL_SWITCH, "manual-switch"},
    {ERPS_RING_STATE_FORCED_SWITCH, "force-switch"}, {ERPS_RING_STATE_PENDING, "pending"},
};
// The order of the counter list.
const int kListOrder[] = {ERPS_RING_STATE_INIT,          ERPS_RING_STATE_IDLE,         ERPS_RING_STATE_PENDING,
                          ERPS_RING_STATE_PROTECTION,    ERPS_RING_STATE_MANUAL_SWITCH, ERPS_RING_STATE_FORCED_SWITCH};

// The one child the router knows: "ring-counters", answered by the counter list's own method
// dispatch.
const hxNode::GenAChild kChildren[] = {
    {"ring-counters", Counters::http_methods, hxNode::Join::Member, true},
};
// The router that summary_ hands a GET to; routeGenA reads the module name, the level names, the
// children and the AnySuccess rule from it to pick and answer a child.
const hxNode::GenARouter kRouter = {summary::sHxModuleName, "summary_", "summary_all", hxNode::kGenALevel, 1, 4,
                                    kChildren, std::size(kChildren), debugSwitch(), hxNode::Combine::AnySuccess,
                                    hxNode::GenAKeyKind::Name};

}  // namespace

// Linear search of kRingStates. A number with no entry gives an empty text, but every number in
// kListOrder has one, so _getAllData never stores the empty text.
const char* ringStateText(int state) {
    for (const auto& s : kRingStates)
        if (s.value == state) return s.text;
    return "";
}

hxResult_t summary::summary_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    // Nothing here changes: the list class refuses every other method before any call.
    if (hxNode::methodOf(r) != hxNode::kGet) {
        const uriParameters none;
        return Counters::http_methods(none, r, value, a);
    }
    // Only a GET reaches the router, which picks the child from the URL.
    return hxNode::routeGenA(kRouter, p, r, value, a);
}

const std::vector<hxNode::GenAKey<Data>>& Counters::keys() {
    // The entry's one key is the state text; kUnknownStateCode goes with it, the same code
    // _getData fails with for a text outside kRingStates.
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {1, nullptr, kUnknownStateCode, "state", &Data::state},
    };
    return table;
}

const std::vector<hxNode::Leaf<Data>>& Counters::leaves() {
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::readOnly("state", &Data::state),
        hxNode::readOnly("count", &Data::count),
    };
    return table;
}

// Fills states with the ring state of every instance in one daemon read. A reply with zero
// instances fails with 6501 instead of giving an empty list, so neither reader below counts over
// nothing.
hxResult_t Counters::readStates(std::vector<int>& states) {
    // Cleared first so that a second call does not add to the states of the first.
    states.clear();
    rpcErpsStateS reply;
    size_t count = 0;
    hxResult_t res = readRingState(result(), 0, reply, count, 6501);
    if (res.code != 0) return res;
    if (count == 0) {
        hxNode::trace(debug(), "%s:%d instId=%d - len == 0\n", __func__, __LINE__, 0);
        return fail(6501, __LINE__);
    }
    for (size_t i = 0; i < count; ++i) states.push_back(static_cast<int>(reply.state.instances[i].ringState));
    return res;
}

// Counts the instances in the one state the key names. The text is matched against kRingStates
// first, so an unknown text fails before any daemon read. For example, key "idle" over states
// {IDLE, PROTECTION, IDLE} gives count 2; a known state with no instance gives 0, not a failure.
hxResult_t Counters::_getData(st_BllData& data) {
    const auto known = std::find_if(std::begin(kRingStates), std::end(kRingStates),
                                    [&](const hxNode::EnumText& s) { return data.state == s.text; });
    if (known == std::end(kRingStates)) return fail(kUnknownStateCode, __LINE__);
    std::vector<int> states;
    hxResult_t res = readStates(states);
    if (res.code != 0) return res;
    data.count = static_cast<unsigned>(std::count(states.begin(), states.end(), known->value));
    hxNode::trace(debug(), "%s:%d data.state=%s, data.count=%u\n", __func__, __LINE__, data.state.c_str(),
                  data.count);
    return res;
}

// One entry per state that has instances, in kListOrder and not in the order of kRingStates, so
// "pending" follows "idle". For example, states {PROTECTION, IDLE, PROTECTION} give [idle 1,
// protection 2]; a state with no instance gives no entry.
hxResult_t Counters::_getAllData(const st_BllData&, std::vector<st_BllData>& entries) {
    std::vector<int> states;
    hxResult_t res = readStates(states);
    if (res.code != 0) return res;
    for (int state : states) hxNode::trace(debug(), "%s:%d state=%d\n", __func__, __LINE__, state);
    for (int state : kListOrder) {
        const unsigned count = static_cast<unsigned>(std::count(states.begin(), states.end(), state));
        if (count == 0) continue;
        st_BllData data;
        // Defaults first, so that fields other than state and count keep their default values.
        _setDefault(data);
        data.state = ringStateText(state);
        data.count = count;
        entries.push_back(data);
    }
    return res;
}

}  // namespace erp_state
}  // namespace ietf_erp
