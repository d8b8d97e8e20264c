// The MA component view: component 1 of every MA, with its primary VLAN.
#include "dot1agCfmMa.h"

namespace ietf_cfm {
namespace dot1agCfmMa {

namespace {

// The daemon's "none" is shown as 0.
void renderPrimaryVlan(const MaData& data, rapidjson::Value& v, Allocator&) {
    v.SetUint(data.dot1agCfmMaCompPrimaryVlanId == kNoVlan ? 0 : data.dot1agCfmMaCompPrimaryVlanId);
}

}  // namespace

const std::vector<hxNode::GenAKey<MaData>>& dot1agCfmMaCompEntry::keys() {
    static const std::vector<hxNode::GenAKey<MaData>> table = {
        {3, &MaData::dot1agCfmMaIndex, 6606, "dot1agCfmMaIndex"},
        {2, &MaData::dot1agCfmMdIndex, 6601, "dot1agCfmMdIndex"},
        {1, &MaData::dot1agCfmMaComponentId, 6610, "dot1agCfmMaComponentId"},
    };
    return table;
}

const std::vector<hxNode::Leaf<MaData>>& dot1agCfmMaCompEntry::leaves() {
    static const std::vector<hxNode::Leaf<MaData>> table = [] {
        // 0 (none) or a VLAN id; no low-16-bit wrap.
        auto vlan = hxNode::writable("dot1agCfmMaCompPrimaryVlanId", &MaData::dot1agCfmMaCompPrimaryVlanId).within(0, 4094, 32);
        vlan.render = renderPrimaryVlan;
        return std::vector<hxNode::Leaf<MaData>>{
            hxNode::readOnly("dot1agCfmMdIndex", &MaData::dot1agCfmMdIndex),
            hxNode::readOnly("dot1agCfmMaIndex", &MaData::dot1agCfmMaIndex),
            hxNode::readOnly("dot1agCfmMaComponentId", &MaData::dot1agCfmMaComponentId),
            vlan,
            hxNode::readOnly("dot1agCfmMaCompNumberOfVids", &MaData::dot1agCfmMaCompNumberOfVids),
        };
    }();
    return table;
}

}  // namespace dot1agCfmMa
}  // namespace ietf_cfm
