// The component's capabilities: one constant leaf, no daemon asked.
#pragma once

#include "ieee802_dot1q_bridge.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace capabilities_ {

constexpr const char* sHxModuleName = "capabilities_";

// "capabilities[/<leaf>]"
hxResult_t capabilities_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

class capabilities : public Node<capabilities> {
public:
    static constexpr const char* sHxModuleName = "capabilities";

    struct st_BllData {
        bool localVlanCapable = true;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _setDefault(st_BllData& data);
    static hxResult_t _getData(st_BllData& data);
};

}  // namespace capabilities_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
