// The component's capabilities.
#include "capabilities.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace capabilities_ {

namespace {
// One word of letters, digits and hyphens goes into the level's one slot, and nothing after it is
// captured.
const hxNode::Expression kLevel = {"([a-zA-Z0-9\\-]+)?", {1}, 1};
// Its own leaves alone, whatever the name.
const hxNode::GenAChild kChildren[] = {
    {"capabilities", capabilities::http_methods, hxNode::Join::Whole, false, false, true},
};
// No key check is passed (nullptr), unlike the bridge and component routers, because capabilities
// has no key to compare.
const hxNode::GenARouter kRouter = {
    sHxModuleName, "capabilities_", "capabilities_", kLevel, 0, 4, kChildren, std::size(kChildren), debugSwitch(),
    hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Number, hxNode::GenARoute::Walk, false, false, nullptr, true};
}  // namespace

hxResult_t capabilities_(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, in, r, value, a);
}

// Shown as a truth value: 1 true, 2 false.
const std::vector<hxNode::Leaf<capabilities::st_BllData>>& capabilities::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::truthValue("local-vlan-capable", &st_BllData::localVlanCapable),
    };
    return table;
}

// Assigning a fresh st_BllData also resets mask to 0 before the capability is set. The default
// therefore matches the struct's own initial values.
hxResult_t capabilities::_setDefault(st_BllData& data) {
    data = st_BllData{};
    data.localVlanCapable = true;
    return result();
}

// No daemon is asked, so the read always succeeds. Only the one leaf is set, and mask keeps
// whatever the caller passed in.
hxResult_t capabilities::_getData(st_BllData& data) {
    data.localVlanCapable = true;
    return result();
}

}  // namespace capabilities_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
