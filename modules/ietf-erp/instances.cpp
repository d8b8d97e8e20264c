// The ring's instances: the container router, the entry router and its walk over the daemon's
// instances, and the entry's own leaves.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "client.h"
#include "hxRpcCall.h"
#include "hxVxUtil.h"
#include "instance_walk.h"
#include "instance_ports.h"
#include "instance_profile.h"
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using Index = rings::st_index;
using Instances = rings::ring::instances;
using Instance = Instances::instance;
using Leaves = Instance::instance__;
using Data = Leaves::st_BllData;

constexpr const char* kClearList = "4096";

auto erpsStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

bool isGet(const request_rec* r) { return hxNode::methodOf(r) == hxNode::kGet; }
bool wholeKey(const Index& index) { return InstanceWalk<Index>::wholeKey(index); }

void waitASecond() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

const RingChild kChildren[] = {
    {"instance", Instance::instance_, Join::Member, true},
};
const RingRouter kRouter = {Instances::sHxModuleName, "instances_", "instances_all",
                                                  kInstancesLevel, 2, 4, kChildren, std::size(kChildren),
                                                  debugSwitch(), Combine::AnySuccess};

using PartOf = InstanceWalk<Index>::PartOf;  // a part without a class: not served yet (19)
// The parts of a whole entry, in the order they appear in it: its own leaves (their members
// stand in the entry), then its containers under their names.
const PartOf kParts[] = {
    {"", Instance::instance_parameters_, true},
    {"profile-parameters", Instance::profile_parameters::at, false},
    {"ports", Instance::ports::at, false},
};
const InstanceWalk<Index> kWalk = {Instance::sHxModuleName, Instance::_getAllIndex, kParts, std::size(kParts)};

const PartOf* partNamed(const std::string& child) {
    if (child.empty() || child == "ring-id" || child == "aps-vlan" || child == "vlan-ids") return &kParts[0];
    for (const PartOf& part : kParts)
        if (part.name[0] != '\0' && child == part.name) return &part;
    return nullptr;
}

}  // namespace

// ---- routers ----------------------------------------------------------------------------------

hxResult_t Instances::instances_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                 st_index& index) {
    hxResult_t res = ring::checkRing(sHxModuleName, __func__, index);
    if (res.code != 0) return res;
    // A write names one instance.
    if (!isGet(r) && p[1].empty()) return erpFailure(sHxModuleName, __func__, __LINE__, 6503);
    return hxNode::routeGenA(kRouter, p, r, value, a, index);
}

hxResult_t Instance::instance_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                               st_index& index) {
    if (hxResult_t res = instanceKeys(sHxModuleName, p, index.ringId, index.apsVlan); res.code != 0) return res;

    const std::string rest = p[3];
    uriParameters below = hxNode::parseLevel(rest, hxNode::kContainerLevel);
    hxNode::traceGenASlots(debugSwitch(), __func__, __LINE__, below, 4);
    const std::string child = below[0];
    const bool whole = child.empty() && rest.empty();
    const PartOf* part = partNamed(child);
    if (!whole && (part == nullptr || !hxNode::nameEndsWell(rest, child, false)))
        return erpFailure(sHxModuleName, __func__, __LINE__, 14);
    // A POST or PATCH names the instance or one of its leaves, nothing below a leaf; a DELETE
    // below a leaf names the leaf (its class's 12).
    const bool postOrPatch = (hxNode::methodOf(r) & (hxNode::kPost | hxNode::kPatch)) != 0;
    if (postOrPatch && part == &kParts[0] && !child.empty() && rest.size() > child.size() + 1)
        return erpFailure(sHxModuleName, __func__, __LINE__, 14);

    rapidjson::Value array(rapidjson::kArrayType);
    hxResult_t res;
    if (whole && isGet(r)) {
        res = instance_all(below, r, array, a, index);
    } else if (part == &kParts[0]) {
        res = instance_parameters(below, r, array, a, index);
    } else {
        // The instance's containers: a write there names the instance whole.
        if (!isGet(r) && !wholeKey(index)) return erpFailure(sHxModuleName, __func__, __LINE__, 6503);
        res = walk(part->name, part->part, below, r, array, a, index);
    }
    if (res.code == 0 && isGet(r)) value = array;
    return res;
}

// ---- the walk ---------------------------------------------------------------------------------

hxResult_t Instance::_getAllIndex(List& list) {
    return readInstanceList(sHxModuleName, InstanceRecord::Config, list);
}

std::vector<Index> Instance::matching(const List& list, const st_index& index) {
    return InstanceWalk<Index>::matching(list, index);
}

hxResult_t Instance::select(const st_index& index, std::vector<st_index>& chosen) {
    return kWalk.select(index, chosen);
}

hxResult_t Instance::instance_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                  st_index& index) {
    return kWalk.all(p, r, value, a, index);
}

hxResult_t Instance::walk(const char* member, Part part, uriParameters p, request_rec* r, rapidjson::Value& value,
                          Allocator& a, st_index& index) {
    return kWalk.walk(member, part, p, r, value, a, index);
}

hxResult_t Instance::instance_parameters(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                         st_index& index) {
    return walk("", instance_parameters_, p, r, value, a, index);
}

hxResult_t Instance::instance_parameters_(uriParameters p, request_rec* r, rapidjson::Value& entry, Allocator& a,
                                          st_index& index) {
    rapidjson::Value filled(rapidjson::kObjectType);
    hxResult_t res = Leaves::http_methods(instanceLeafParameters(index, p[0]), r, filled, a);
    if (res.code == 0 && isGet(r) && filled.IsArray() && !filled.Empty()) entry = filled[0];
    return res;
}

// ---- the entry's own leaves -------------------------------------------------------------------

const std::vector<hxNode::GenAKey<Data>>& Leaves::keys() {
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
        hxNode::readOnly("vlan-ids", &Data::outDataVlanList),
        hxNode::readOnly("aps-level", &Data::apsLevel),
    };
    return table;
}

// "vlan-ids" is the one member a body sets; others are passed over, but for the entry's two
// containers: one of another type is refused, or the VLAN list beside it would be written as if
// the whole body had been taken.
hxResult_t Leaves::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    for (const char* container : {"profile-parameters", "ports"}) {
        rapidjson::Value* unused = nullptr;
        if (hxJson::checkRead_Object(container, body, unused, res, "") == 1) return res;
    }
    const int answer = hxJson::checkRead_String("vlan-ids", body, data.inVlanList, res, "");
    if (answer == 1) return res;
    data.vlanListGiven = answer == 0;
    return result();
}

namespace {

// The instance's record from the daemon: absent (no record) 6501 with `absent` set, on another
// APS VLAN 6502.
hxResult_t readInstance(Data& data, bool& absent) {
    absent = false;
    hxNode::trace(debugSwitch(), "%s:%d data.ringId=%d, data.apsVlan=%d\n", "_getData", __LINE__, data.ringId,
                  data.apsVlan);
    rpcErpsRingS ring{};
    size_t records = 0;
    hxResult_t res = readRingConfig(Leaves::result(), static_cast<unsigned>(data.ringId), ring, records, 6501);
    if (res.code != 0) return res;
    if (records == 0) {
        absent = true;
        hxNode::trace(debugSwitch(), "%s:%d instId=%d - len == 0\n", "_getData", __LINE__, data.ringId);
        return erpFailure(Leaves::sHxModuleName, "_getData", __LINE__, 6501);
    }
    const ErpsRingInstanceS& record = ring.ring.instances[0];
    if (record.rapsVlan != data.apsVlan) {
        hxNode::trace(debugSwitch(), "%s:%d apsVlan=%d\n", "_getData", __LINE__, static_cast<int>(record.rapsVlan));
        return erpFailure(Leaves::sHxModuleName, "_getData", __LINE__, 6502);
    }
    data.recordName = yrpc::textOfField(record.ringName);
    data.description = yrpc::textOfField(record.description);
    data.apsLevel = record.apsLevel;
    std::vector<unsigned short> vlans;
    for (VlanT vlan : record.dataVlans) {
        if (vlan == 0) break;
        vlans.push_back(vlan);
    }
    // Whole: a list cut short would lose VLANs when written back.
    std::string text;
    if (CVxUtil::vectorValuesStringGet<unsigned short>(vlans, text, 0) == CVxUtil::CVxUtilRes_OK)
        data.outDataVlanList = text;
    hxNode::trace(debugSwitch(), "%s:%d data.outDataVlanList=%s\n", "_getData", __LINE__,
                  data.outDataVlanList.c_str());
    return res;
}

hxResult_t erpsCall(int refusal, const std::function<rpcErpsResult*(CLIENT*)>& stub) {
    return hxRpcCall(Leaves::result(), ERPS_PROG, rpcErpsClient, stub, hxReplyIsStatus, refusal, hxNoCopy);
}

}  // namespace

hxResult_t Leaves::_getData(st_BllData& data) {
    bool absent = false;
    return readInstance(data, absent);
}

hxResult_t Leaves::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    List list;
    if (_getAllIndex(list).code != 0) return fail(6503, __LINE__);
    st_index wanted;
    wanted.ringId = static_cast<uint32_t>(filter.ringId);
    wanted.apsVlan = static_cast<uint32_t>(filter.apsVlan);
    for (const st_index& one : matching(list, wanted)) {
        st_BllData data;
        _setDefault(data);
        data.ringId = static_cast<int>(one.ringId);
        data.apsVlan = static_cast<int>(one.apsVlan);
        hxResult_t res = _getData(data);
        if (res.code != 0) return res;
        entries.push_back(data);
    }
    return result();
}

// A POST goes on only when the daemon holds no instance of this ring id; a PATCH only when it
// holds it on this APS VLAN (the write refuses one on another VLAN).
hxResult_t Leaves::_find(st_BllData& data, bool& found) {
    bool absent = false;
    hxResult_t res = readInstance(data, absent);
    found = res.code == 0 || res.code == 6502;
    data.onOtherVlan = res.code == 6502;
    if (found || absent) return result();
    return res;
}

hxResult_t Leaves::_setValues(st_BllData& data) {
    if (data.onOtherVlan) return fail(6505, __LINE__);
    if (data.vlanListGiven) {
        hxResult_t res = _setVlanIds(data, data.inVlanList);
        if (res.code != 0) {
            // The daemon was sent the clearing list first: it gets the previous list back.
            _setVlanIds(data, data.outDataVlanList);
            return res;
        }
    }
    return _enableInstance(data);
}

// A DELETE whose URL gives the APS VLAN deletes the instance only when it runs on that VLAN
// (6502, nothing deleted); one the daemon does not hold is the daemon's to refuse. The ring id
// alone names the instance whatever its VLAN, unread.
hxResult_t Leaves::_delete(const st_BllData& data) {
    if (data.ringId != 0 && data.apsVlan != 0) {
        st_BllData read = data;
        bool absent = false;
        hxResult_t res = readInstance(read, absent);
        if (res.code != 0 && !absent) return res;
    }
    return _deleteInstance(data);
}

hxResult_t Leaves::_createInstance(const st_BllData& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%d\n", __func__, __LINE__, data.ringId);
    const Uint8T id = static_cast<Uint8T>(data.ringId);
    hxResult_t res = erpsCall(6504, [&](CLIENT* c) { return rpc_erps_create_instance_1(id, c); });
    if (res.code != 0) return res;
    res = _setApsVlan(data);
    if (res.code == 0 && data.vlanListGiven) res = _setVlanIds(data, data.inVlanList);
    if (res.code != 0) {
        // Undone: only the instance this request created is deleted.
        waitASecond();
        _deleteInstance(data);
        return res;
    }
    res = erpsCall(6504, [&](CLIENT* c) { return rpc_erps_enable_1(1, c); });
    if (res.code != 0) return res;
    return _enableInstance(data);
}

hxResult_t Leaves::_deleteInstance(const st_BllData& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%d\n", __func__, __LINE__, data.ringId);
    if (data.ringId == 0) return fail(6503, __LINE__);
    const Uint8T id = static_cast<Uint8T>(data.ringId);
    return erpsCall(6505, [&](CLIENT* c) { return rpc_erps_delete_instance_1(id, c); });
}

hxResult_t Leaves::_setApsVlan(const st_BllData& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%d, data.apsVlan=%d\n", __func__, __LINE__, data.ringId, data.apsVlan);
    const Uint8T id = static_cast<Uint8T>(data.ringId);
    const VlanT vlan = static_cast<VlanT>(data.apsVlan);
    return erpsCall(6504, [&](CLIENT* c) { return rpc_erps_configure_raps_vlan_1(id, vlan, c); });
}

// The daemon takes a new list after the clearing one and a second's wait (no lock held).
hxResult_t Leaves::_setVlanIds(const st_BllData& data, const std::string& list) {
    hxNode::trace(debug(), "%s:%d data.ringId=%d, data.inVlanList=%s\n", __func__, __LINE__, data.ringId,
                  list.c_str());
    const Uint8T id = static_cast<Uint8T>(data.ringId);
    erpsCall(0, [&](CLIENT* c) { return rpc_erps_configure_protect_vlan_1(id, const_cast<char*>(kClearList), c); });
    waitASecond();
    return erpsCall(6506, [&](CLIENT* c) {
        return rpc_erps_configure_protect_vlan_1(id, const_cast<char*>(list.c_str()), c);
    });
}

hxResult_t Leaves::_enableInstance(const st_BllData& data) {
    const Uint8T id = static_cast<Uint8T>(data.ringId);
    hxResult_t res = erpsCall(6506, [&](CLIENT* c) { return rpc_erps_enable_instance_1(id, 1, c); });
    if (res.code != 0)
        hxNode::trace(debug(), "%s:%d ERROR enable instance=%d \n", __func__, __LINE__, data.ringId);
    return res;
}

}  // namespace erp_config
}  // namespace ietf_erp
