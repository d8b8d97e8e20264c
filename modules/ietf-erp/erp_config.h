// The configuration tree's container: its own leaf and the ring list.
#pragma once

#include "ietf_erp.h"
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

// "notification-enabled": no daemon value, always true; read only.
class erp_config__ : public Node<erp_config__> {
public:
    static constexpr const char* sHxModuleName = "component";
    static constexpr unsigned kMethods = hxNode::kGet;

    struct st_BllData {
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData&) { return result(); }
};

}  // namespace erp_config
}  // namespace ietf_erp
