// The state tree's ring entry router, the ring's name, the instance routers and the
// instance's own leaves.
#include "erp_state.h"

namespace ietf_erp {
namespace erp_state {

namespace {

using Index = rings::st_index;
using Ring = rings::ring;
using Instances = Ring::instances;
using Instance = Instances::instance;
using Leaves = Instance::instance__;
using Data = Leaves::st_BllData;

// True only for GET; on a write, array results are never copied into the reply.
bool isGet(const request_rec* r) { return hxNode::methodOf(r) == hxNode::kGet; }

// One ring entry: its name, then its instances; answered when either is read.
const RingChild kEntryChildren[] = {
    {"name", Ring::ring__::at, Join::Replace, true},
    {"instances", Instances::instances_},
};
// The ring entry answers when either its name or its instances can be read; a failing child is
// left out of the whole entry.
const RingRouter kEntryRouter = {Ring::sHxModuleName, "ring_", "ring_all",
                                                       hxNode::kContainerLevel, 0, 4, kEntryChildren,
                                                       std::size(kEntryChildren), debugSwitch(), Combine::AnySuccess};

const RingChild kInstancesChildren[] = {
    {"instance", Instance::instance_, Join::Member, true},
};
// The instances level has a single child, "instance", joined as a member of the reply.
const RingRouter kInstancesRouter = {
    Instances::sHxModuleName, "instances_", "instances_all", kInstancesLevel, 2, 4, kInstancesChildren,
    std::size(kInstancesChildren), debugSwitch(), Combine::AnySuccess};

// The parts of a whole instance entry: its own leaves, then its ports.
const Instance::Walk::PartOf kParts[] = {
    {"", Instance::instance_parameters_, true},
    {"ports", Instance::instance_ports_port, false},
};
// The walk gets its instance list from _getAllIndex, then reads the kParts for each instance. The
// entry's own leaves stand directly in the entry, and the ports sit under "ports".
const Instance::Walk kInstanceWalk = {Instance::sHxModuleName, Instance::_getAllIndex, kParts, std::size(kParts)};

}  // namespace

// ---- routers ----------------------------------------------------------------------------------

const RingRouter& Ring::entryRouter() { return kEntryRouter; }

const std::vector<hxNode::Leaf<Ring::ring__::st_BllData>>& Ring::ring__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
    };
    return table;
}

hxResult_t Instances::instances_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                 st_index& index) {
    // The ring key is checked before routing, so a request for another ring never reaches the
    // instance routers.
    hxResult_t res = ring::checkRing(sHxModuleName, __func__, index);
    if (res.code != 0) return res;
    return hxNode::routeGenA(kInstancesRouter, p, r, value, a, index);
}

hxResult_t Instance::instance_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                               st_index& index) {
    // Fills index.ringId and index.apsVlan from the key slots; a bad key returns before the rest
    // of the path is parsed.
    hxResult_t res = instanceKeys(sHxModuleName, p, index.ringId, index.apsVlan);
    if (res.code != 0) return res;
    const std::string rest = p[3];
    uriParameters below = hxNode::parseLevel(rest, hxNode::kContainerLevel);
    hxNode::traceGenASlots(debugSwitch(), __func__, __LINE__, below, 4);
    const std::string child = below[0];
    // A whole entry needs both an empty child name and an empty remainder; "=x" with no name
    // therefore falls to 14.
    const bool whole = child.empty() && rest.empty();
    // The three leaf names share one path, instance_parameters; "ports" goes to instance_ports;
    // any other child is 14. Example: ".../instance=1,100/state" is a leaf request.
    const bool leaf = child == "ring-id" || child == "aps-vlan" || child == "state";
    if (!whole && !((leaf || child == "ports") && hxNode::nameEndsWell(rest, child, false)))
        return erpFailure(sHxModuleName, __func__, __LINE__, 14);

    rapidjson::Value array(rapidjson::kArrayType);
    if (whole)
        res = instance_all(below, r, array, a, index);
    else if (leaf)
        res = instance_parameters(below, r, array, a, index);
    else
        res = instance_ports(below, r, array, a, index);
    // `value` is replaced by the array only on a successful GET.
    if (res.code == 0 && isGet(r)) value = array;
    return res;
}

// ---- the walk over the state reply ----------------------------------------------------------

hxResult_t Instance::_getAllIndex(InstanceList& list) {
    // The list is taken from the state records, so an instance's APS VLAN is the one its state
    // reports.
    return readInstanceList(sHxModuleName, InstanceRecord::State, list);
}

hxResult_t Instance::instance_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                  st_index& index) {
    return kInstanceWalk.all(p, r, value, a, index);
}

hxResult_t Instance::instance_parameters(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                         st_index& index) {
    // The empty member name makes the leaves' members stand directly in each entry, with no
    // container around them.
    return kInstanceWalk.walk("", instance_parameters_, p, r, value, a, index);
}

hxResult_t Instance::instance_parameters_(uriParameters p, request_rec* r, rapidjson::Value& entry, Allocator& a,
                                          st_index& index) {
    rapidjson::Value filled(rapidjson::kObjectType);
    // The leaf answer is an array of entries; only its first element is kept. An empty array
    // leaves `entry` unchanged, so the walk can tell that nothing was read.
    hxResult_t res = Leaves::http_methods(instanceLeafParameters(index, p[0]), r, filled, a);
    if (res.code == 0 && isGet(r) && filled.IsArray() && !filled.Empty()) entry = filled[0];
    return res;
}

hxResult_t Instance::instance_ports(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                    st_index& index) {
    // Each instance's ports go under "ports" in its entry, built by instance_ports_port.
    return kInstanceWalk.walk("ports", instance_ports_port, p, r, value, a, index);
}

// ---- the instance's own leaves ----------------------------------------------------------------

const std::vector<hxNode::GenAKey<Data>>& Leaves::keys() {
    // Both numbers are keys in slots 1 and 2; a missing one is 6503.
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {1, &Data::ringId, 6503, "ring-id"},
        {2, &Data::apsVlan, 6503, "aps-vlan"},
    };
    return table;
}

const std::vector<hxNode::Leaf<Data>>& Leaves::leaves() {
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::readOnly("ring-id", &Data::ringId),
        hxNode::readOnly("aps-vlan", &Data::apsVlan),
        hxNode::readOnly("state", &Data::ringState),
    };
    return table;
}

// An instance the daemon does not report is 6501, one on another APS VLAN 6502.
hxResult_t Leaves::_getData(st_BllData& data) {
    rpcErpsStateS state{};
    size_t records = 0;
    hxResult_t res = readRingState(result(), static_cast<unsigned>(data.ringId), state, records, 6501);
    if (res.code != 0) return res;
    if (records == 0) {
        hxNode::trace(debug(), "%s:%d instId=%d - len == 0\n", __func__, __LINE__, data.ringId);
        return fail(6501, __LINE__);
    }
    // As with the ports, only the first record is used, and a different rapsVlan is 6502 even
    // though the ring id exists.
    const InstanceStateS& record = state.state.instances[0];
    if (static_cast<int>(record.rapsVlan) != data.apsVlan) return fail(6502, __LINE__);
    data.ringState = ringStateText(static_cast<int>(record.ringState));
    hxNode::trace(debug(), "%s:%d data.ringId=%d, data.apsVlan=%d, data.ringState=%s\n", __func__, __LINE__,
                  data.ringId, data.apsVlan, data.ringState.c_str());
    return res;
}

// The filter's numbers become an index, so the walk's select chooses the instances that match
// them.
hxResult_t Leaves::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    st_index wanted;
    wanted.ringId = static_cast<uint32_t>(filter.ringId);
    wanted.apsVlan = static_cast<uint32_t>(filter.apsVlan);
    std::vector<st_index> chosen;
    hxResult_t res = kInstanceWalk.select(wanted, chosen);
    if (res.code != 0) return res;
    for (const st_index& one : chosen) {
        st_BllData data;
        _setDefault(data);
        data.ringId = static_cast<int>(one.ringId);
        data.apsVlan = static_cast<int>(one.apsVlan);
        // Each chosen instance is read again on its own. The first failure ends the whole list
        // with that code, keeping the entries already added. When select chooses none, the answer
        // is success with no entries.
        res = _getData(data);
        if (res.code != 0) return res;
        entries.push_back(data);
    }
    return result();
}

}  // namespace erp_state
}  // namespace ietf_erp
