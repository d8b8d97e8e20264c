// The maintenance associations (the daemon's MEGs) in their two views: the component view
// (component id, primary VLAN, number of VIDs) and the network view (name format, name, CCM
// interval). Both read and write the same MEGs; a DELETE resets the part its view shows.
#pragma once

#include <string>
#include <vector>

#include "ietf_cfm.h"
#include "mepWalk.h"

namespace ietf_cfm {
namespace dot1agCfmMa {

constexpr unsigned kNoVlan = 4096;  // the daemon's primary VLAN of an MA without one

// One MA as both views hold it; a list filter too (an index 0 is any).
struct MaData {
    int dot1agCfmMdIndex = 0;
    int dot1agCfmMaIndex = 0;
    int dot1agCfmMaComponentId = 1;
    std::string dot1agCfmMaNetFormat = "charString";
    char dot1agCfmMaNetName[44] = {};          // 43 characters, as the daemon's field holds
    int dot1agCfmMaNetCcmInterval = 1;         // CCmIntervalE
    unsigned dot1agCfmMaCompPrimaryVlanId = kNoVlan;
    int dot1agCfmMaCompNumberOfVids = 0;
    uint32_t mask = 0;
};

// What the two views share: the MA router's three key slots and the leaf after them, the
// daemon's reads and writes. C states its keys, leaves, whether it is the component view and
// what its DELETE resets (reset()).
template <class C>
class MaView : public Node<C> {
public:
    using st_BllData = MaData;
    static constexpr unsigned kLeafSlot = 4;
    static constexpr unsigned kTraceSlots = 5;
    static constexpr int kNotFoundCode = 6604;
    static constexpr int kMissingEntryCode = 6607;
    static constexpr int kExistsCode = 6608;
    static constexpr int kEmptyListCode = 6605;

    static hxResult_t _getData(MaData& data);
    static hxResult_t _getAllData(const MaData& filter, std::vector<MaData>& entries);
    static hxResult_t _create(MaData& data) { return _createMa(data); }
    static hxResult_t _setValues(MaData& data) { return _setMa(data); }
    static hxResult_t _delete(const MaData& filter) { return _deleteMa(filter); }
    static hxResult_t _createMa(const MaData& data);
    static hxResult_t _setMa(const MaData& data);
    // Every MA the filter names gets its view's part reset (one create each); every reset is
    // tried, the first failure answered.
    static hxResult_t _deleteMa(const MaData& filter);
};

class dot1agCfmMaCompEntry : public MaView<dot1agCfmMaCompEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMaCompEntry";
    static constexpr bool kComponentView = true;
    static const std::vector<hxNode::GenAKey<MaData>>& keys();
    static const std::vector<hxNode::Leaf<MaData>>& leaves();
    static void reset(MaData& data) { data.dot1agCfmMaCompPrimaryVlanId = kNoVlan; }
};

class dot1agCfmMaNetEntry : public MaView<dot1agCfmMaNetEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMaNetEntry";
    static constexpr bool kComponentView = false;
    static const std::vector<hxNode::GenAKey<MaData>>& keys();
    static const std::vector<hxNode::Leaf<MaData>>& leaves();
    static void reset(MaData& data) {
        std::fill(std::begin(data.dot1agCfmMaNetName), std::end(data.dot1agCfmMaNetName), '\0');
        data.dot1agCfmMaNetCcmInterval = 1;
    }
};

// The CCM interval texts by the daemon's value, and the network view's rendering of them.
extern const hxNode::EnumText kIntervals[8];
void renderInterval(const MaData& data, rapidjson::Value& v, Allocator& a);

// The MEP ids of an MA: each MEP's own and its remote MEP's, read from the MEPs. POST makes
// an id the remote MEP of the MA's first MEP; DELETE removes the MEPs that carry an id as
// their own and takes it from those that carry it as remote MEP.
class dot1agCfmMaMepListEntry : public Node<dot1agCfmMaMepListEntry> {
public:
    static constexpr const char* sHxModuleName = "dot1agCfmMaMepListEntry";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr unsigned kLeafSlot = 4;
    static constexpr unsigned kTraceSlots = 5;
    static constexpr int kExistsCode = 6615;
    static constexpr int kEmptyListCode = 6620;
    static constexpr bool kFullKeyWalks = true;
    static constexpr bool kFrameFilters = false;
    static constexpr bool kBodyNeedsMember = false;

    struct st_BllData {
        int dot1agCfmMdIndex = 0;
        int dot1agCfmMaIndex = 0;
        int dot1agCfmMaMepListIdentifier = 0;
        MepRecord mep;  // the MEP the entry comes from
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    static hxResult_t _getAllData(const st_BllData& key, std::vector<st_BllData>& rows);
    static hxResult_t _find(st_BllData& data, bool& found) { return _getMep(data, found); }
    static hxResult_t _checkCreate(st_BllData& data) { return _getMa(data); }
    static hxResult_t _create(st_BllData& data) { return _createMa(data); }
    static hxResult_t _delete(const st_BllData& key) { return _deleteMa(key); }
    static hxResult_t _getMep(st_BllData& data, bool& found);
    static hxResult_t _getMa(st_BllData& data);
    static hxResult_t _createMa(const st_BllData& data);
    static hxResult_t _deleteMa(const st_BllData& key);
};

}  // namespace dot1agCfmMa
}  // namespace ietf_cfm
