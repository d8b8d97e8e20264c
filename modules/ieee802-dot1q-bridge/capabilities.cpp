// The component's capabilities.
#include "capabilities.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace capabilities_ {

namespace {
const hxNode::Expression kLevel = {"([a-zA-Z0-9\\-]+)?", {1}, 1};
}

hxResult_t capabilities_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    uriParameters p = hxNode::parseLevel(in[1], kLevel);
    hxNode::traceSlots(debugSwitch(), __func__, __LINE__, p, 4);
    return visit(capabilities::http_methods, leafSlots(p[0]), r, value, a, Place::Replace);
}

// Shown as a truth value: 1 true, 2 false.
const std::vector<hxNode::Leaf<capabilities::st_BllData>>& capabilities::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::truthValue("local-vlan-capable", &st_BllData::localVlanCapable),
    };
    return table;
}

hxResult_t capabilities::_setDefault(st_BllData& data) {
    data = st_BllData{};
    data.localVlanCapable = true;
    return result();
}

hxResult_t capabilities::_getData(st_BllData& data) {
    data.localVlanCapable = true;
    return result();
}

}  // namespace capabilities_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
