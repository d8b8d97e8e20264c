// The filtering entries of the filtering database: the bridge's MAC address table, one entry
// per VLAN and address with the ports the address was seen on. Read only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridge.h"
#include "filtering_database.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {
namespace filtering_entry_ {

constexpr const char* sHxModuleName = "filtering_entry_";

// "[=<database-id>,<vid>,<mac>][/<member>]": the database id in slot 0 (not used), the VLAN id
// in slot 1, the MAC ("00-1A-2B-3C-4D-5E", either case) in slot 2, "/" and the member in slot 3.
hxResult_t filteringEntry_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

class filtering_entry : public EntryNode<filtering_entry> {
public:
    static constexpr const char* sHxModuleName = "filtering-entry";

    // An address in one VLAN.
    struct macData_t {
        int flag = 0;    // 1: the first row showing it had its flag clear
        int status = 0;  // 2 learned, 4 the node's own address
        std::set<unsigned> ports;
    };
    struct st_BllData {
        uint32_t mask = 0;
        std::map<unsigned, std::map<std::string, macData_t>> entries;  // by VLAN, then by MAC text
    };
    // One entry as it is shown.
    struct jsonData_t {
        unsigned vid = 0;
        std::string address;
        int flag = 0;
        int status = 0;
        std::set<unsigned> ports;
    };

    static const std::vector<hxNode::Leaf<jsonData_t>>& leaves();
    // The member after the keys (slot 3 holds it with its "/").
    static std::string writeLeaf(const uriParameters& p) { return p[3].empty() ? p[3] : p[3].substr(1); }
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a);
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r);
    static hxResult_t createJson(std::string member, jsonData_t data, bool all, Allocator& a, rapidjson::Value& out);
    static hxResult_t _getDataAll(st_BllData& data);
    static hxResult_t _getDataVlan(st_BllData& data, unsigned vid);
    // The MAC as the URL gives it, compared byte by byte.
    static hxResult_t _getDataVlanMac(st_BllData& data, unsigned vid, std::string& mac);
    static CLIENT* rpcBridgeRoutine();

private:
    // The table read as the URL's keys choose, its entries shown as `s` selects them.
    static hxResult_t answer(const uriParameters& p, const hxNode::Selection& s, rapidjson::Value& value,
                             Allocator& a, const char* function);
    // The table's rows in position order (at most 5000), kept to the VLAN and MAC given.
    static hxResult_t readTable(st_BllData& data, const unsigned* vid, const unsigned char* mac,
                                const char* function);
};

}  // namespace filtering_entry_
}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
