// The VID and FID allocation views.
#include "allocation.h"

#include "client.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace bridge_vlan_ {

namespace {

constexpr int kFid = 1;          // the node's one filtering database
// The "fixed" value of kAllocationTypes; each view below reports every VLAN with this type.
constexpr int kAllocationFixed = 1;

const hxNode::EnumText kAllocationTypes[] = {{0, "undefined"}, {1, "fixed"}, {2, "dynamic"}};

// Writes the set's VIDs as JSON numbers, in ascending order because std::set keeps its elements
// sorted.
void renderVids(const fid_to_vid_allocation::st_BllData& data, rapidjson::Value& v, Allocator& a) {
    v.SetArray();
    for (unsigned vid : data.vids) v.PushBack(vid, a);
}

}  // namespace

// ---- vid-to-fid-allocation -------------------------------------------------------------

const std::vector<hxNode::Leaf<vid_to_fid_allocation::st_BllData>>& vid_to_fid_allocation::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("vids", &st_BllData::vids),
        hxNode::readOnly("fid", &st_BllData::fid),
        hxNode::enumeration("allocation-type", &st_BllData::allocationType, kAllocationTypes, 28),
    };
    return table;
}

hxResult_t vid_to_fid_allocation::_getData(const std::string& key, st_BllData& data) {
    // The key is echoed as given, unchecked and without a daemon query, so this never fails: key
    // "10-20" gives vids "10-20", fid 1, type fixed, and no key gives the whole range "1-4094".
    data.vids = key.empty() ? "1-4094" : key;
    data.fid = kFid;
    data.allocationType = kAllocationFixed;
    return result();
}

// ---- fid-to-vid-allocation -------------------------------------------------------------

CLIENT* fid_to_vid_allocation::rpcBridgeRoutine() { return programClient<BRIDGE_PROG>(); }

const std::vector<hxNode::Leaf<fid_to_vid_allocation::st_BllData>>& fid_to_vid_allocation::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("fid", &st_BllData::fid),
        hxNode::enumeration("allocation-type", &st_BllData::allocationType, kAllocationTypes, 28),
        hxNode::computed("vid", renderVids),
    };
    return table;
}

// A FID the node does not have shows nothing.
hxResult_t fid_to_vid_allocation::createJson(std::string member, st_BllData data, bool all, Allocator& a,
                                             rapidjson::Value& out) {
    // data.fid is still 0 here when _getData returned without filling the record, that is for a
    // FID other than 1; such a FID then writes nothing into out and succeeds.
    if (data.fid == 0) return result();
    return hxNode::Node<fid_to_vid_allocation>::createJson(member, data, all, a, out);
}

hxResult_t fid_to_vid_allocation::_getData(unsigned fid, st_BllData& data) {
    // Key 0 (the URL has none) and key 1 both mean FID 1; any other key, such as 2, returns
    // success with the record left untouched.
    if (fid != 0 && fid != static_cast<unsigned>(kFid)) return result();
    data.fid = kFid;
    data.allocationType = kAllocationFixed;
    // The VIDs come from walking the daemon's VLAN list by position; a failed step of that walk is
    // the answer.
    return vlanIds(result(), rpcBridgeRoutine, data.vids);
}

// ---- vid-to-fid ------------------------------------------------------------------------

CLIENT* vid_to_fid::rpcBridgeRoutine() { return programClient<BRIDGE_PROG>(); }

const std::vector<hxNode::Leaf<vid_to_fid::st_BllData>>& vid_to_fid::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("vid", &st_BllData::vid),
        hxNode::readOnly("fid", &st_BllData::fid),
    };
    return table;
}

hxResult_t vid_to_fid::_getData(unsigned vid, st_BllData& data) {
    rpcVlanInfo info{};
    // Asks the daemon only to check the VID exists; its reply is not used, and an unknown VID
    // returns 6400 before the record is filled.
    hxResult_t res = vlanInfoById(result(), rpcBridgeRoutine, vid, info);
    if (res.code != 0) return res;
    data.vid = vid;
    data.fid = kFid;
    return res;
}

hxResult_t vid_to_fid::_getDataAll(std::vector<st_BllData>& entries) {
    std::set<unsigned> vids;
    hxResult_t res = vlanIds(result(), rpcBridgeRoutine, vids);
    if (res.code != 0) return res;
    // One entry per VLAN in ascending VID order, since the ids come from a std::set; every entry
    // carries FID 1 and an empty mask.
    for (unsigned vid : vids) entries.push_back(st_BllData{vid, kFid, 0});
    return res;
}

}  // namespace bridge_vlan_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
