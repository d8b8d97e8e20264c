// The VLAN registration entries of the filtering database: which ports take part in which
// VLAN. Read one VLAN or all, add a port to a VLAN as a tagged member, take it out again.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "bridge.h"
#include "filtering_database.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {
namespace vlan_registration_entry_ {

constexpr const char* sHxModuleName = "vlan_registration_entry_";

// "[=<database-id>,<vid>][/<member>[=<port>]]": the database id in slot 0 (not used), the VLAN
// id in slot 1, the member in slot 2, the port in slot 3.
hxResult_t vlanRegistrationEntry_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

class vlan_registration_entry : public Node<vlan_registration_entry> {
public:
    static constexpr const char* sHxModuleName = "vlan-registration-entry";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr int kEndCode = 6401;  // no VLAN after the last
    static constexpr int kNotFoundCode = 6400;

    struct st_BllData {
        unsigned vid = 0;             // the VLAN the entry is read for
        std::set<unsigned> vids;      // the entry's VLAN ids
        std::set<unsigned> ports;     // interface ids: the members read, or the URL's port
        uint32_t mask = 0;
    };
    static constexpr auto kIndexField = &st_BllData::vid;
    // A DELETE body may give the port map's entries under its name.
    static constexpr std::array<const char*, 1> kBodyNodeMembers{"port-map"};

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    // A VLAN named by the URL is asked for first: the daemon may not know it.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, Allocator& a, request_rec* r);
    static hxResult_t http_POST(uriParameters p, request_rec* r);
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    // The port map entry's one leaf, its port.
    static constexpr const char* kPortMapLeaf = "port-ref";
    // Where the router puts the port map entry's leaf named after its port.
    static constexpr size_t kPortMapLeafSlot = 4;
    // The port map's entries are what a DELETE removes; any other member is a leaf, and so is
    // the port map entry's own.
    static std::string deleteLeaf(const uriParameters& p) {
        return p[2] == "port-map" ? p[kPortMapLeafSlot] : p[2];
    }
    // A write below the port map entry names its leaf, which the router has taken, or what the
    // tail holds.
    static std::string writeLeaf(const uriParameters& p) { return p[2] == "port-map" ? std::string() : p[2]; }
    // The VLAN and the port map's port name one participation.
    static bool deleteGivesWholeKey(const uriParameters& p) { return !p[1].empty() && !p[3].empty(); }
    // A refused DELETE body names the port map below it, else the entry.
    static const char* deleteEntryNode(const uriParameters& p) {
        return p[2] == "port-map" ? "port-map" : "vlan-registration-entry";
    }
    static hxResult_t _getData(unsigned vid, st_BllData& data);
    static hxResult_t _getNext(unsigned position, unsigned& vid, std::string& text);
    // The VLAN at a position of the daemon's list, in the daemon's order; 6401 past the last.
    static hxResult_t _getNextVlan(unsigned position, unsigned& nextVid);
    static hxResult_t _getNextInterface(unsigned position, unsigned& interfaceId, std::string& interfaceName);
    static hxResult_t _addParticipation(const st_BllData& data);
    static hxResult_t _delParticipation(const st_BllData& data);
    static CLIENT* rpcBridgeRoutine();

private:
    // The URL's VLAN and port of a write into the record; `vidInvalid` for a VLAN id that is
    // no 32-bit number.
    static hxResult_t writeTarget(const uriParameters& p, int vidInvalid, st_BllData& data);
    // One participation or tagging call; a refusal is 6400 with the daemon's status.
    template <class Stub>
    static hxResult_t change(Stub stub, const char* function);
    // A DELETE body may repeat the URL's participation as the GET shows it: "vids" and
    // "port-ref", flat or each in "port-map"; another VLAN or port is 43.
    static hxResult_t checkBodyTarget(const st_BllData& url, rapidjson::Value& body);
};

}  // namespace vlan_registration_entry_
}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
