// The ports of a state ring instance: the instance's two ring ports as its state record lists
// them, what each learns of the remote node, and the instance's R-APS counters.
#include "erp_state.h"
#include "hxVxUtil.h"

namespace ietf_erp {
namespace erp_state {

namespace {

using Index = rings::st_index;
using Instance = rings::ring::instances::instance;
using Ports = Instance::ports;
using Data = Ports::st_BllData;

// ports/port=<port id>/<member>/<sub-member>; one character is a key too.
const hxNode::Expression kPortsLevel = {"([a-zA-Z0-9\\-]+)?(=([^\\/\\?]+))?(\\/([^\\/\\?]+))?(\\/([^\\/\\?]+))?",
                                        {1, 3, 5, 7}, 4};

// Turns the daemon's port enum into the port's key; a port value other than these two gets an
// empty port-id from textOf, so _getData can never match it by the name "port0" or "port1".
const hxNode::EnumText kPortNames[] = {{ERPS_RING_PORT_0, "port0"}, {ERPS_RING_PORT_1, "port1"}};
// Only these four daemon states have text; any other port state is reported with an empty
// "port-state".
const hxNode::EnumText kPortStates[] = {
    {ERPS_PORT_STATE_NORMAL, "normal"},
    {ERPS_PORT_STATE_BLOCKED, "blocked"},
    {ERPS_PORT_STATE_LOCAL_MANUAL_SWITCH, "local-ms"},
    {ERPS_PORT_STATE_LOCAL_FORCED_SWITCH, "local-fs"},
};

// Linear scan of a small table, first match wins; an unknown value yields the empty string rather
// than a failure.
template <size_t N>
std::string textOf(const hxNode::EnumText (&table)[N], int value) {
    for (const auto& t : table)
        if (t.value == value) return t.text;
    return "";
}

// One port record with the instance's counters.
Data entryOf(const InstanceStateS& instance, const PortStateS& port, const Data& keys) {
    // Defaults come first, then the ring id and APS VLAN are copied from the path's keys, not from
    // the record. readInstance has already checked that the record's APS VLAN equals the path's.
    // The R-APS counters belong to the instance, so both port entries of one instance carry the
    // same tx-raps and rx-raps.
    Data data;
    Ports::_setDefault(data);
    data.ringId = keys.ringId;
    data.apsVlan = keys.apsVlan;
    data.portId = textOf(kPortNames, static_cast<int>(port.port));
    data.nodeId = CVxUtil::macToString(port.nodeId);
    data.bpr = port.blockedPortRef;
    data.portState = textOf(kPortStates, static_cast<int>(port.state));
    data.txRaps = instance.rapsSent;
    data.rxRaps = instance.rapsReceived;
    return data;
}

// The instance's state record: none reported 6501, on another APS VLAN 6502.
hxResult_t readInstance(const Data& keys, InstanceStateS& instance) {
    // The record is read by ring id alone, with 6501 passed as the failure code for the read
    // itself.
    rpcErpsStateS state{};
    size_t records = 0;
    hxResult_t res = readRingState(Ports::result(), static_cast<unsigned>(keys.ringId), state, records, 6501);
    if (res.code != 0) return res;
    // Zero records means the daemon has no such instance: 6501, the same code as a failed read.
    if (records == 0) {
        hxNode::trace(debugSwitch(), "%s:%d instId=%d - len == 0\n", "_getData", __LINE__, keys.ringId);
        hxNode::traceFailureCode(debugSwitch(), "_getData", __LINE__, 6501);
        return hxResult(Ports::sHxModuleName, 6501);
    }
    // Only the first instance record of the reply is used.
    instance = state.state.instances[0];
    // The APS VLAN is the second half of the key, so a ring id the daemon knows on another VLAN is
    // refused. Example: the path gives instance=1,100 and the record's rapsVlan is 200, so the
    // answer is 6502.
    if (static_cast<int>(instance.rapsVlan) != keys.apsVlan) {
        hxNode::traceFailureCode(debugSwitch(), "_getData", __LINE__, 6502);
        return hxResult(Ports::sHxModuleName, 6502);
    }
    return res;
}

void trace(const char* function, int line, const Data& d) {
    hxNode::trace(debugSwitch(),
                  "%s:%d data.portId=%s, data.nodeId=%s, data.bpr=%d, data.portState=%s, data.txRaps=%u, "
                  "data.rxRaps=%u\n",
                  function, line, d.portId.c_str(), d.nodeId.c_str(), d.bpr, d.portState.c_str(), d.txRaps, d.rxRaps);
}

}  // namespace

// p[1] holds everything below "ports". It is split into slot 0 (list name), slot 1 (port key),
// slot 2 (member) and slot 3 (sub-member) before ports::at sees it.
hxResult_t Instance::instance_ports_port(uriParameters p, request_rec* r, rapidjson::Value& entry, Allocator& a,
                                         st_index& index) {
    const std::string text = p[1];
    uriParameters below = hxNode::parseLevel(text, kPortsLevel);
    hxNode::traceGenASlots(debugSwitch(), __func__, __LINE__, below, 4);
    // Any list name other than "port", or one the text does not end cleanly after, is 14.
    if (!below[0].empty() && (below[0] != "port" || !hxNode::nameEndsWell(text, below[0], true))) {
        hxNode::traceFailureCode(debugSwitch(), __func__, __LINE__, 14);
        return hxResult(sHxModuleName, 14);
    }
    // Text that holds no list name at all, such as "=port0", is also 14; empty text falls through
    // to list every port.
    if (below[0].empty() && !text.empty()) return hxResult(sHxModuleName, 14);
    std::string key = below[1];
    // A port key that does not decode is 17; the decoded key replaces the raw one in slot 1.
    if (!hxNode::decodeNameKey(key)) return hxResult(sHxModuleName, 17);
    below[1] = key;
    rapidjson::Value array(rapidjson::kArrayType);
    hxResult_t res = ports::at(below, r, array, a, index);
    // The array is attached only on a successful GET. The entry is turned into an object first, so
    // the walk can hand in an empty value.
    if (res.code == 0 && hxNode::methodOf(r) == hxNode::kGet) {
        if (!entry.IsObject()) entry.SetObject();
        entry.AddMember("port", array, a);
    }
    return res;
}

// ---- the port list ----------------------------------------------------------------------------

const std::vector<hxNode::GenAKey<Data>>& Ports::keys() {
    // The port key sits in slot 1, and the instance's numbers sit in slots 4 and 5, where at puts
    // them; missing numbers are 6503.
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {1, nullptr, 6507, "port-id", &Data::portId},
        {4, &Data::ringId, 6503, "ring-id"},
        {5, &Data::apsVlan, 6503, "aps-vlan"},
    };
    return table;
}

const std::vector<hxNode::Leaf<Data>>& Ports::leaves() {
    // Only the two plain leaves are listed; "remote" and "aps-statistics" are containers built by
    // createJsonIn.
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::readOnly("port-id", &Data::portId),
        hxNode::readOnly("port-state", &Data::portState),
    };
    return table;
}

hxResult_t Ports::at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index) {
    // The ring is checked before the slots are written or the daemon is called, so another ring
    // fails here.
    hxResult_t res = ring::checkRing(sHxModuleName, "_getData", index);
    if (res.code != 0) return res;
    // The instance the index names travels in the slots after the path's.
    p[4] = std::to_string(index.ringId);
    p[5] = std::to_string(index.apsVlan);
    return http_methods(p, r, value, a);
}

// A member is chosen by `all` or its name; inside a chosen container a sub-member by `all`,
// its name, or no sub-member at all. A container without a chosen member is left out.
hxResult_t Ports::createJsonIn(const std::string& member, const std::string& sub, const st_BllData& data, bool all,
                               Allocator& a, rapidjson::Value& out) {
    hxNode::trace(debug(), "%s:%d str=%s, str2=%s\n", "createJson", __LINE__, member.c_str(), sub.c_str());
    if (!out.IsObject()) out.SetObject();
    const auto chosen = [&](const char* name) { return all || member == name; };
    // The sub-member filter applies only inside a chosen container. Example: member "remote" with
    // sub "bpr" yields {"remote":{"bpr":N}}. An unknown member without `all` leaves `out` an empty
    // object.
    const auto inner = [&](const char* name) { return all || sub.empty() || sub == name; };
    const auto text = [&](const std::string& t) { return rapidjson::Value(t.c_str(), a); };
    if (chosen("port-id")) out.AddMember("port-id", text(data.portId), a);
    if (chosen("port-state")) out.AddMember("port-state", text(data.portState), a);
    if (chosen("remote")) {
        rapidjson::Value remote(rapidjson::kObjectType);
        if (inner("node-id")) remote.AddMember("node-id", text(data.nodeId), a);
        if (inner("bpr")) remote.AddMember("bpr", data.bpr, a);
        // A container emptied by a sub-member that names neither of its leaves is dropped rather
        // than sent as {}.
        if (!remote.ObjectEmpty()) out.AddMember("remote", remote, a);
    }
    if (chosen("aps-statistics")) {
        rapidjson::Value counters(rapidjson::kObjectType);
        if (inner("tx-raps")) counters.AddMember("tx-raps", data.txRaps, a);
        if (inner("rx-raps")) counters.AddMember("rx-raps", data.rxRaps, a);
        if (!counters.ObjectEmpty()) out.AddMember("aps-statistics", counters, a);
    }
    return result();
}

// The first port record, in reply order, that bears the wanted name.
hxResult_t Ports::_getData(st_BllData& data) {
    // Reads the instance record through readInstance, so its 6501 and 6502 failures pass through
    // unchanged.
    InstanceStateS instance{};
    hxResult_t res = readInstance(data, instance);
    if (res.code != 0) return res;
    for (const PortStateS& port : instance.ports) {
        const Data found = entryOf(instance, port, data);
        if (found.portId != data.portId) continue;
        data = found;
        trace(__func__, __LINE__, data);
        return res;
    }
    // A valid instance whose two ports both differ from the wanted name is kNotFoundCode (6507).
    return fail(kNotFoundCode, __LINE__);
}

// Both port records in reply order, named or not.
hxResult_t Ports::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    // The filter's port-id is not applied here; only its ring id and APS VLAN are used, to read
    // the record and to key each entry.
    InstanceStateS instance{};
    hxResult_t res = readInstance(filter, instance);
    if (res.code != 0) return res;
    for (const PortStateS& port : instance.ports) {
        entries.push_back(entryOf(instance, port, filter));
        trace(__func__, __LINE__, entries.back());
    }
    return res;
}

}  // namespace erp_state
}  // namespace ietf_erp
