// The configuration tree's own leaf.
#include "erp_config.h"

namespace ietf_erp {
namespace erp_config {

namespace {
void notificationsOn(const erp_config__::st_BllData&, rapidjson::Value& v, Allocator&) { v.SetBool(true); }
}  // namespace

const std::vector<hxNode::Leaf<erp_config__::st_BllData>>& erp_config__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::computed<st_BllData>("notification-enabled", notificationsOn),
    };
    return table;
}

}  // namespace erp_config
}  // namespace ietf_erp
