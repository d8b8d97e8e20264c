// The ring entry's router and the ring's own leaves.
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using hxNode::Combine;
using hxNode::Join;
using Index = rings::st_index;
using Child = hxNode::GenAIndexedChild<Index>;
using Ring = rings::ring;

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

const hxNode::GenAIndexedRouter<Index>& rings::ring::entryRouter() { return kEntryRouter; }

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

}  // namespace erp_config
}  // namespace ietf_erp
