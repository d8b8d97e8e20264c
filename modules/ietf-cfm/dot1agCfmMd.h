// The maintenance domains: the next free MD index and the MD list of the CFM daemon, which
// holds one domain.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "ietf_cfm.h"

namespace ietf_cfm {
namespace dot1agCfmMd {

// "dot1agCfmMdTableNextIndex", read only.
class dot1agCfmMd__ : public Node<dot1agCfmMd__> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMd";
    static constexpr unsigned kMethods = hxNode::kGet;

    struct st_BllData {
        int dot1agCfmMdTableNextIndex = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
};

// The MD list: key the MD index; PATCH creates the domain again with the merged values (the
// daemon's create changes the domain it holds).
class dot1agCfmMdEntry : public Node<dot1agCfmMdEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMdEntry";
    static constexpr unsigned kLeafSlot = 2;
    static constexpr int kNotFoundCode = 6604;
    static constexpr int kMissingEntryCode = 6602;
    static constexpr int kExistsCode = 6603;
    static constexpr int kEmptyListCode = 6600;

    struct st_BllData {
        int dot1agCfmMdIndex = 0;
        std::string dot1agCfmMdFormat = "none";
        char dot1agCfmMdName[44] = {};            // 43 characters, as the daemon's field holds
        unsigned dot1agCfmMdMdLevel = UINT_MAX;   // -1 to the daemon: no level given
        int dot1agCfmMdMaNextIndex = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
    static hxResult_t _create(st_BllData& data) { return _createMd(data); }
    static hxResult_t _setValues(st_BllData& data) { return _setMd(data); }
    static hxResult_t _delete(const st_BllData& data) { return _deleteMd(data); }
    static hxResult_t _createMd(const st_BllData& data);
    static hxResult_t _setMd(const st_BllData& data);
    static hxResult_t _deleteMd(const st_BllData& data);
};

}  // namespace dot1agCfmMd
}  // namespace ietf_cfm
