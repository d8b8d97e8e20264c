// The maintenance end points and their remote MEP databases, read through the one MEP walk.
#pragma once

#include <string>
#include <vector>

#include "ietf_cfm.h"
#include "mepWalk.h"

namespace ietf_cfm {
namespace dot1agCfmMep {

// The MEPs: key MD, MA and MEP id (a fourth key slot is not this list's). POST creates one
// MEP; PATCH changes its interface and switches (deleted and created again, the previous MEP
// restored when the create is refused); DELETE removes the MEPs the keys given name.
class dot1agCfmMepEntry : public Node<dot1agCfmMepEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMepEntry";
    static constexpr unsigned kLeafSlot = 5;
    static constexpr unsigned kTraceSlots = 6;
    static constexpr int kNotFoundCode = 6604;
    static constexpr int kMissingEntryCode = 6614;
    static constexpr int kExistsCode = 6615;
    static constexpr int kEmptyListCode = 6620;

    struct st_BllData {
        int dot1agCfmMdIndex = 0;
        int dot1agCfmMaIndex = 0;
        int dot1agCfmMepIdentifier = 0;
        std::string dot1agCfmMepIfIndex;
        std::string dot1agCfmMepDirection;
        unsigned dot1agCfmMepPrimaryVid = 0;
        bool dot1agCfmMepActive = false;
        bool dot1agCfmMepCciEnabled = false;
        std::string dot1agCfmMepMacAddress;
        std::string dot1agCfmMepLowPrDef;
        unsigned dot1agCfmMepFngAlarmTime = 0;
        unsigned dot1agCfmMepFngResetTime = 0;
        std::string dot1agCfmMepHighestPrDefect;
        unsigned dot1agCfmMepCcmSequenceErrors = 0;
        unsigned dot1agCfmMepCciSentCcms = 0;
        MepSetting read;  // the MEP as read (remote MEP, interface id, switches)
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    static hxResult_t _find(st_BllData& data, bool& found);
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
    static hxResult_t _checkCreate(st_BllData& data);
    static hxResult_t _create(st_BllData& data) { return _createMep(data); }
    static hxResult_t _setValues(st_BllData& data) { return _setMep(data); }
    static hxResult_t _delete(const st_BllData& filter) { return _deleteMep(filter); }
    static hxResult_t _createMep(const st_BllData& data);
    static hxResult_t _setMep(const st_BllData& data);
    static hxResult_t _deleteMep(const st_BllData& filter);
};

// The remote MEP of each MEP that has one: key MD, MA, MEP id and remote MEP id. Read only.
class dot1agCfmMepDbEntry : public Node<dot1agCfmMepDbEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMepDbEntry";
    static constexpr unsigned kMethods = hxNode::kGet;
    static constexpr unsigned kLeafSlot = 5;
    static constexpr unsigned kTraceSlots = 6;
    static constexpr int kEmptyListCode = 6620;

    struct st_BllData {
        int dot1agCfmMdIndex = 0;
        int dot1agCfmMaIndex = 0;
        int dot1agCfmMepIdentifier = 0;
        int dot1agCfmMepDbRMepIdentifier = 0;
        std::string dot1agCfmMepDbRMepState;
        std::string dot1agCfmMepDbRMepFailedOkTime;
        std::string dot1agCfmMepDbMacAddress;
        bool dot1agCfmMepDbRdi = false;
        std::string dot1agCfmMepDbPortStatusTlv;
        std::string dot1agCfmMepDbInterfaceStatusTlv;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
};

}  // namespace dot1agCfmMep
}  // namespace ietf_cfm
