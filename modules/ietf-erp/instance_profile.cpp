// An instance's protection profile. A PATCH merges the body over the daemon's values and sends
// the mode and every timer known, always in the order mode, guard, wait-to-restore, hold-off,
// then enables the instance again.
#include "instance_profile.h"

#include <cstring>
#include <functional>

#include "client.h"
#include "hxRpcCall.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using Profile = rings::ring::instances::instance::profile_parameters;
using Data = Profile::st_BllData;

constexpr const char* kRevertive = "revertive";
constexpr const char* kNonRevertive = "non-revertive";

// Below "profile-parameters": the node, the node below it, the rest below that one (a
// trailing "/" after either node is no rest).
const hxNode::Expression kProfileLevel = {"([a-zA-Z0-9\\-]+)?(\\/(.[^\\/\\?]+)(\\/(.+))?)?", {1, 3, 5}, 3};

hxResult_t erpsCall(int refusal, const std::function<rpcErpsResult*(CLIENT*)>& stub) {
    return hxRpcCall(Profile::result(), ERPS_PROG, rpcErpsClient, stub, hxReplyIsStatus, refusal, hxNoCopy);
}

// The instance the slots name, read from the daemon.
hxResult_t readNamed(const uriParameters& p, Data& data) {
    Profile::_setDefault(data);
    unsigned ringId = 0, apsVlan = 0;
    if (!hxNode::decodeNumberKey(p[Profile::kRingIdSlot], ringId) ||
        !hxNode::decodeNumberKey(p[Profile::kApsVlanSlot], apsVlan))
    {
        hxNode::traceFailureCode(debugSwitch(), "_getData", __LINE__, 6503);
        return hxResult(Profile::sHxModuleName, 6503);
    }
    data.instId = static_cast<int>(ringId);
    data.apsVlan = static_cast<int>(apsVlan);
    return Profile::_getData(data);
}

}  // namespace

hxResult_t Profile::at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index) {
    hxResult_t res = ring::checkRing(sHxModuleName, "_getData", index);
    if (res.code != 0) return res;
    uriParameters below = hxNode::parseLevel(p[1], kProfileLevel);
    // A name below the node that does not decode names nothing; empty, it would name them all.
    const std::optional<std::string> name = uri_unescape(below[1]);
    if (name) below[1] = *name;
    hxNode::traceGenASlots(debug(), "instance_profile_parameters", __LINE__, below, 4);
    if (!name) {
        hxNode::traceFailureCode(debugSwitch(), "instance_profile_parameters", __LINE__, 17);
        return hxResult(sHxModuleName, 17);
    }
    uriParameters q;
    q[kFirstSlot] = below[0];
    q[kSecondSlot] = below[1];
    q[kRingIdSlot] = std::to_string(index.ringId);
    q[kApsVlanSlot] = std::to_string(index.apsVlan);
    q.tail = below[2].empty() ? below.tail : "/" + below[2];
    return http_methods(q, r, value, a);
}

bool Profile::isEntryLeaf(const std::string& name) {
    for (const char* leaf : {"mode", "timers", "timers/guard", "timers/wtr", "timers/hold-off"})
        if (name == leaf) return true;
    return false;
}

const std::vector<hxNode::GenAKey<Data>>& Profile::keys() {
    // A body naming another instance is refused (43).
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {kRingIdSlot, &Data::instId, 6503, "ring-id"},
        {kApsVlanSlot, &Data::apsVlan, 6503, "aps-vlan"},
    };
    return table;
}

// What a body sets; createJson renders them in their nested form.
const std::vector<hxNode::Leaf<Data>>& Profile::leaves() {
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::writable("mode", &Data::mode),
        hxNode::writable("guard", &Data::timerGuard),
        hxNode::writable("wtr", &Data::timerWtr),
        hxNode::writable("hold-off", &Data::timerHoldOff),
    };
    return table;
}

hxResult_t Profile::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
    st_BllData data;
    hxResult_t res = readNamed(p, data);
    if (res.code != 0) return res;
    rapidjson::Value object(rapidjson::kObjectType);
    res = createJson(p[kFirstSlot], p[kSecondSlot], data, all || p[kFirstSlot].empty(), a, object);
    if (res.code != 0) return res;
    value = object;
    return res;
}

// Each token in order, "fields" included: a first-level name, or a timer under the node the
// path names.
hxResult_t Profile::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                      request_rec* r) {
    std::vector<std::string> tokens;
    check_url_query_args(r, tokens, all);
    st_BllData data;
    hxResult_t res = readNamed(p, data);
    if (res.code != 0) return res;
    rapidjson::Value object(rapidjson::kObjectType);
    if (!tokens.empty() && tokens[0] != "fields") return fail(13, __LINE__);
    for (const std::string& token : tokens) {
        const bool firstLevel = p[kFirstSlot].empty();
        res = createJson(firstLevel ? token : p[kFirstSlot], firstLevel ? "" : token, data, all, a, object);
        if (res.code != 0) return res;
    }
    value = object;
    return result();
}

hxResult_t Profile::createJson(const std::string& first, const std::string& second, const st_BllData& data,
                               bool all, Allocator& a, rapidjson::Value& out) {
    hxNode::trace(debug(), "%s:%d str=%s,\n", __func__, __LINE__, first.c_str());
    if (all || first == "mode") out.AddMember("mode", rapidjson::Value(data.mode.c_str(), a), a);
    if (all || first == "timers") {
        const bool allTimers = all || second.empty();
        const struct {
            const char* name;
            int value;
        } timers[] = {{"guard", data.timerGuard}, {"wtr", data.timerWtr}, {"hold-off", data.timerHoldOff}};
        rapidjson::Value object(rapidjson::kObjectType);
        for (const auto& timer : timers)
            if (allTimers || second == timer.name) object.AddMember(rapidjson::StringRef(timer.name), timer.value, a);
        if (!object.ObjectEmpty()) out.AddMember("timers", object, a);
    }
    return result();
}

// The timers are taken flat ({"wtr":120}) or nested as a GET shows them ({"timers":{"wtr":120}}),
// each with its leaf's reader, so that what a GET answers can be written back. A timer given both
// ways is refused (21, the timer): neither can be preferred. A mode is one of its two texts (6510,
// before anything is sent); a negative timer is not sent.
hxResult_t Profile::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    rapidjson::Value* timers = nullptr;
    if (hxJson::checkRead_Object("timers", body, timers, res, "") == 1) return res;
    const auto& table = leaves();
    const auto isTimer = [&](size_t i) { return std::strcmp(table[i].name, "mode") != 0; };
    if (timers != nullptr)
        for (size_t i = 0; i < table.size(); ++i)
            if (isTimer(i) && timers->HasMember(table[i].name) && body.HasMember(table[i].name))
                return fail(21, __LINE__, table[i].name);
    // The flat members; a body of nested timers alone gives none, which is no failure yet.
    res = Node<Profile>::parseJson(data, body);
    const bool noneFlat = res.code == 21 && data.mask == 0 && body.IsObject();
    if (res.code != 0 && !noneFlat) return res;
    for (size_t i = 0; timers != nullptr && i < table.size(); ++i) {
        if (!isTimer(i)) continue;
        res = result();
        const int answer = hxNode::readLeaf(table[i], data, *timers, res);
        if (answer == 1) return res;
        if (answer == 0) data.mask |= 1u << i;
    }
    if (data.mask == 0) return fail(21, __LINE__);
    if ((data.mask & 1u) != 0 && data.mode != kRevertive && data.mode != kNonRevertive)
        return fail(6510, __LINE__, "mode");
    return result();
}

hxResult_t Profile::_getData(st_BllData& data) {
    hxNode::trace(debug(), "%s:%d data.instId=%d, data.apsVlan=%d\n", __func__, __LINE__, data.instId, data.apsVlan);
    rpcErpsRingS ring{};
    size_t records = 0;
    hxResult_t res = readRingConfig(result(), static_cast<unsigned>(data.instId), ring, records, 6501);
    if (res.code != 0) return res;
    if (records == 0) {
        hxNode::trace(debug(), "%s:%d instId=%d - len == 0\n", __func__, __LINE__, data.instId);
        return fail(6501, __LINE__);
    }
    const ErpsRingInstanceS& record = ring.ring.instances[0];
    if (record.rapsVlan != static_cast<unsigned>(data.apsVlan)) return fail(6502, __LINE__);
    data.mode = record.revertMode == ERPS_REVERTIVE ? kRevertive : kNonRevertive;
    for (const ErpTimerValS& timer : record.timers) {
        if (timer.timer == ERPS_TIMER_GUARD) data.timerGuard = static_cast<int>(timer.value);
        else if (timer.timer == ERPS_TIMER_WAIT_TO_RESTORE) data.timerWtr = static_cast<int>(timer.value);
        else if (timer.timer == ERPS_TIMER_HOLD_OFF) data.timerHoldOff = static_cast<int>(timer.value);
    }
    hxNode::trace(debug(),
                  "%s:%d data.instId=%d, data.apsVlan=%d, data.mode=%s, data.timerGuard=%d, data.timerWtr=%d, "
                  "data.timerHoldOff=%d\n",
                  __func__, __LINE__, data.instId, data.apsVlan, data.mode.c_str(), data.timerGuard, data.timerWtr,
                  data.timerHoldOff);
    return res;
}

hxResult_t Profile::_setValues(st_BllData& data) {
    hxNode::trace(debug(),
                  "%s:%d data.instId=%d, data.apsVlan=%d, data.mode=%s, data.timerGuard=%d, data.timerWtr=%d, "
                  "data.timerHoldOff=%d\n",
                  __func__, __LINE__, data.instId, data.apsVlan, data.mode.c_str(), data.timerGuard, data.timerWtr,
                  data.timerHoldOff);
    hxResult_t res = result();
    if (!data.mode.empty() && (res = _setMode(data)).code != 0) return res;
    const struct {
        ErpTimerTypeE type;
        int value;
    } timers[] = {{ERPS_TIMER_GUARD, data.timerGuard},
                  {ERPS_TIMER_WAIT_TO_RESTORE, data.timerWtr},
                  {ERPS_TIMER_HOLD_OFF, data.timerHoldOff}};
    for (const auto& timer : timers)
        if (timer.value >= 0 && (res = _setTimer(data, timer.type, timer.value)).code != 0) return res;
    const Uint8T id = static_cast<Uint8T>(data.instId);
    res = erpsCall(6506, [&](CLIENT* c) { return rpc_erps_enable_instance_1(id, 1, c); });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d ERROR enable instance=%d \n", __func__, __LINE__, data.instId);
    return res;
}

hxResult_t Profile::_setMode(const st_BllData& data) {
    const RevertModeE mode = data.mode == kRevertive ? ERPS_REVERTIVE : ERPS_NON_REVERTIVE;
    hxNode::trace(debug(), "%s:%d data.instId=%d, modeType=%d\n", __func__, __LINE__, data.instId,
                  static_cast<int>(mode));
    const Uint8T id = static_cast<Uint8T>(data.instId);
    return erpsCall(6510, [&](CLIENT* c) { return rpc_erps_configure_mode_1(id, mode, c); });
}

hxResult_t Profile::_setTimer(const st_BllData& data, ErpTimerTypeE type, int value) {
    hxNode::trace(debug(), "%s:%d data.instId=%d, timerType=%d, interval=%d\n", __func__, __LINE__, data.instId,
                  static_cast<int>(type), value);
    const Uint8T id = static_cast<Uint8T>(data.instId);
    const Uint32T interval = static_cast<Uint32T>(value);
    return erpsCall(6511, [&](CLIENT* c) { return rpc_erps_configure_ring_timer_1(id, type, interval, c); });
}

}  // namespace erp_config
}  // namespace ietf_erp
