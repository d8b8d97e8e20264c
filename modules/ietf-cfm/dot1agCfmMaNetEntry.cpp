// The MA network view: name format, name and CCM interval of every MA.
#include "dot1agCfmMa.h"

namespace ietf_cfm {
namespace dot1agCfmMa {

const std::vector<hxNode::GenAKey<MaData>>& dot1agCfmMaNetEntry::keys() {
    static const std::vector<hxNode::GenAKey<MaData>> table = {
        {2, &MaData::dot1agCfmMaIndex, 6606, "dot1agCfmMaIndex"},
        {1, &MaData::dot1agCfmMdIndex, 6601, "dot1agCfmMdIndex"},
    };
    return table;
}

const std::vector<hxNode::Leaf<MaData>>& dot1agCfmMaNetEntry::leaves() {
    static const std::vector<hxNode::Leaf<MaData>> table = [] {
        // One of the eight texts (else 6605); a daemon value outside them reads "intervalInvalid".
        auto interval = hxNode::enumeration("dot1agCfmMaNetCcmInterval", &MaData::dot1agCfmMaNetCcmInterval,
                                            kIntervals, 6605);
        interval.writable = true;
        interval.render = renderInterval;
        return std::vector<hxNode::Leaf<MaData>>{
            hxNode::readOnly("dot1agCfmMdIndex", &MaData::dot1agCfmMdIndex),
            hxNode::readOnly("dot1agCfmMaIndex", &MaData::dot1agCfmMaIndex),
            hxNode::readOnly("dot1agCfmMaNetFormat", &MaData::dot1agCfmMaNetFormat),
            hxNode::fixedText<&MaData::dot1agCfmMaNetName>("dot1agCfmMaNetName"),
            interval,
        };
    }();
    return table;
}

}  // namespace dot1agCfmMa
}  // namespace ietf_cfm
