// The state tree's capacities.
#include "erp_state.h"

namespace ietf_erp {
namespace erp_state {

// Built once, on first use. Each leaf name is bound to one capacity field, and all three are read
// only, so no write reaches the daemon through this class.
const std::vector<hxNode::Leaf<erp_state__::st_BllData>>& erp_state__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("max-rings-supported", &st_BllData::maxRingSupported),
        hxNode::readOnly("max-instances-supported", &st_BllData::maxInstancesSupported),
        hxNode::readOnly("max-instances-per-ring-supported", &st_BllData::maxInstancesPerRingSupported),
    };
    return table;
}

// The capacities travel with every state reply, whatever number of instances it lists.
hxResult_t erp_state__::_getData(st_BllData& data) {
    rpcErpsStateS state;
    size_t count = 0;
    // Instance 0 asks for every instance. Only the reply's capacity fields are used, so `count`
    // stays unread. No reply is 30; a refusal is 6501 with the daemon's status, and it is traced
    // before it is answered.
    hxResult_t res = readRingState(result(), 0, state, count, 6501);
    if (res.code != 0) {
        hxNode::traceFailureCode(debug(), __func__, __LINE__, res.code);
        return res;
    }
    // The three capacities come out of the one state reply, so they always come from the same
    // read.
    data.maxRingSupported = state.state.maxRings;
    data.maxInstancesSupported = state.state.maxInstances;
    data.maxInstancesPerRingSupported = state.state.maxInstancesPerRing;
    hxNode::trace(debug(), "%s:%d data.maxRingSupported=%u, data.maxInstancesSupported=%u, "
                  "data.maxInstancesPerRingSupported=%u\n", __func__, __LINE__, data.maxRingSupported,
                  data.maxInstancesSupported, data.maxInstancesPerRingSupported);
    return res;
}

}  // namespace erp_state
}  // namespace ietf_erp
