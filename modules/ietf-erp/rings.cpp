// The ring list, its entry router and the ring's own leaves.
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using hxNode::Combine;
using hxNode::Join;
using Index = rings::st_index;
using Child = hxNode::GenAIndexedChild<Index>;
using Ring = rings::ring;

// The ring list: "ring", keyed by the ring's name.
const Child kListChildren[] = {
    {"ring", Ring::ring_, Join::Member, true},
};
const hxNode::GenAIndexedRouter<Index> kListRouter = {
    rings::sHxModuleName, "rings_", "rings_all", hxNode::kGenALevel, 1, 4, kListChildren, std::size(kListChildren),
    debugSwitch(),        Combine::AnySuccess,   hxNode::GenAKeyKind::Name};

// One ring entry: its leaves (one class routed by each leaf's name), its ring ports, its
// instances. A whole entry is answered when any of them is read.
const Child kEntryChildren[] = {
    {"name", Ring::ring__::at, Join::Replace, true},
    {"description", Ring::ring__::at, Join::Replace, true, true},
    {"ring-type", Ring::ring__::at, Join::Replace, true, true},
    {"ring-ports", Ring::ring_ports::ring_ports_},
    {"instances", Ring::instances::instances_},
};
const hxNode::GenAIndexedRouter<Index> kEntryRouter = {Ring::sHxModuleName, "ring_", "ring_all",
                                                       hxNode::kContainerLevel, 0, 4, kEntryChildren,
                                                       std::size(kEntryChildren), debugSwitch(), Combine::AnySuccess};

}  // namespace

hxResult_t rings::rings_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    Index index;
    return hxNode::routeGenA(kListRouter, p, r, value, a, index);
}

hxResult_t rings::ring::ring_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                              st_index& index) {
    index.ringName = p[1];
    uriParameters below;
    below[1] = p[2];
    rapidjson::Value entry(rapidjson::kObjectType);
    hxResult_t res = hxNode::routeGenA(kEntryRouter, below, r, entry, a, index);
    if (res.code == 0 && hxNode::methodOf(r) == hxNode::kGet) {
        value.SetArray();
        value.PushBack(entry, a);
    }
    return res;
}

hxResult_t rings::ring::ring_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                 st_index& index) {
    return hxNode::readAllGenA(kEntryRouter, p, r, value, a, index);
}

hxResult_t rings::ring::checkRing(const char* moduleName, const char* function, const st_index& index) {
    return checkOneRing(moduleName, function, index);
}

// ---- the ring's leaves ------------------------------------------------------------------------

const std::vector<hxNode::Leaf<rings::ring::ring__::st_BllData>>& rings::ring::ring__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("description", &st_BllData::description),
        hxNode::readOnly("ring-type", &st_BllData::ringType),
    };
    return table;
}

hxResult_t rings::ring::ring__::_setDefault(st_BllData& data) {
    data = st_BllData{kOneRing, defaultRingDescription, defaultRingType, 0};
    return result();
}

hxResult_t rings::ring::ring__::at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                   st_index& index) {
    if (hxNode::methodOf(r) == hxNode::kGet) {
        hxResult_t res = checkRing(sHxModuleName, "_getData", index);
        if (res.code != 0) return res;
    }
    return http_methods(p, r, value, a);
}

}  // namespace erp_config
}  // namespace ietf_erp
