// The component's VLANs: the "bridge-vlan" container with "max-vids", the VLAN list and the
// three views of the VID to FID allocation (allocation.h), all read from the bridge daemon.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridge.h"
#include "ieee802_dot1q_bridge.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace bridge_vlan_ {

constexpr const char* sHxModuleName = "bridge_vlan_";

// "", "<leaf>", "vlan[=<vid>][/<leaf>]", or one of the views with an optional key and leaf.
hxResult_t bridgeVlan_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

// The daemon's VLAN of an id, or at a position of its list (from 0), asked through `client`;
// `result` names the class. By id, result 1 is no such VLAN (6400); by position, the end of the
// list (6401). Any other refusal is 160 with the daemon's status, no reply 30.
// A failure is traced under `function`, the end of the list excepted.
hxResult_t vlanInfoById(hxResult_t result, CLIENT* (*client)(), unsigned vid, rpcVlanInfo& info,
                        const char* function = __builtin_FUNCTION());
hxResult_t vlanInfoAt(hxResult_t result, CLIENT* (*client)(), unsigned position, rpcVlanInfo& info,
                      const char* function = __builtin_FUNCTION());
// The ids of every VLAN, walked by position (at most 5000).
hxResult_t vlanIds(hxResult_t result, CLIENT* (*client)(), std::set<unsigned>& ids);

// A member port of a VLAN.
struct MemberPort {
    unsigned id = 0;
    std::string name;
    bool tagged = false;
};
// Each interface of the node, as `next` walks them by position (at most 5000), asked whether
// it is a member of the VLAN. The end of the interfaces answers `result`; a failed step of the
// walk is the answer, and a port query without reply fails that step's result (30), traced
// under `function`.
using NextInterface = hxResult_t (*)(unsigned position, unsigned& id, std::string& name);
hxResult_t memberPorts(hxResult_t result, CLIENT* (*client)(), NextInterface next, unsigned vid,
                       std::vector<MemberPort>& ports, const char* function = __builtin_FUNCTION());

// The container's own leaf.
class bridge_vlan : public Node<bridge_vlan> {
public:
    static constexpr const char* sHxModuleName = "bridge_vlan";

    struct st_BllData {
        int maxVids = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
};

// The VLAN list: read one or all with their member ports, create one with its name, delete one.
class vlan : public Node<vlan> {
public:
    static constexpr const char* sHxModuleName = "vlan";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const char* kKeyName = "vid";
    // A body wraps a VLAN under its node's name; none of the VLAN's readers takes that form.
    static const char* bodyEntryName(const uriParameters&) { return "vlan"; }
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
    static constexpr int kEndCode = 6401;
    static constexpr int kNotFoundCode = 6400;
    static constexpr int kExistsCode = 6402;
    static constexpr int kMissingKeyCode = 341;
    static constexpr int kInvalidKeyCode = 340;
    static constexpr int kNameTooLongCode = 6403;
    // A body "vid" of 0 names no VLAN: the URL's stands.
    static constexpr bool kEmptyBodyKeyIsNone = true;

    struct vlanPortData_t {
        std::string name;
        bool tagged = false;
    };
    struct st_BllData {
        long vid = 0;  // read from bodies as a long
        char name[32] = {};
        std::map<unsigned, vlanPortData_t> ports;  // member ports by interface id
        uint32_t mask = 0;                         // 0x1 "vid", 0x2 "name"
    };
    static constexpr auto kIndexField = &st_BllData::vid;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t http_POST(uriParameters p, request_rec* r);
    static hxResult_t _getData(unsigned vid, st_BllData& data);
    static hxResult_t _getNext(unsigned position, st_BllData& data);
    static hxResult_t _getDataAll(std::vector<st_BllData>& vlans);
    static hxResult_t _delete(unsigned vid) { return _deleteVlan(vid); }
    static hxResult_t _createVlan(const st_BllData& data);
    static hxResult_t _setVlanName(const st_BllData& data);
    static hxResult_t _deleteVlan(unsigned vid);
    static hxResult_t _getNextInterface(unsigned position, unsigned& interfaceId, std::string& interfaceName);
    static CLIENT* rpcBridgeRoutine();

private:
    static hxResult_t collectPorts(unsigned vid, st_BllData& data);
    static hxResult_t withPorts(const hxResult_t& query, const rpcVlanInfo& info, st_BllData& data);
};

}  // namespace bridge_vlan_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
