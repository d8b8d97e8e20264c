// The ring entry's router and the ring's own leaves.
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using Ring = rings::ring;

// One ring entry: its leaves (one class routed by each leaf's name), its ring ports, its
// instances. A whole entry is answered when any of them is read.
const RingChild kEntryChildren[] = {
    {"name", Ring::ring__::at, Join::Replace, true},
    {"description", Ring::ring__::at, Join::Replace, true, true},
    {"ring-type", Ring::ring__::at, Join::Replace, true, true},
    {"ring-ports", Ring::ring_ports::ring_ports_},
    {"instances", Ring::instances::instances_},
};
const RingRouter kEntryRouter = {Ring::sHxModuleName, "ring_", "ring_all",
                                                       hxNode::kContainerLevel, 0, 4, kEntryChildren,
                                                       std::size(kEntryChildren), debugSwitch(), Combine::AnySuccess};

}  // namespace

const RingRouter& rings::ring::entryRouter() { return kEntryRouter; }

// ---- the ring's leaves ------------------------------------------------------------------------

const std::vector<hxNode::Leaf<rings::ring::ring__::st_BllData>>& rings::ring::ring__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("description", &st_BllData::description),
        hxNode::readOnly("ring-type", &st_BllData::ringType),
    };
    return table;
}

}  // namespace erp_config
}  // namespace ietf_erp
