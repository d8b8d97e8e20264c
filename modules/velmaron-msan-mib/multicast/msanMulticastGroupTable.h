// VELMARON-MSAN-MIB: the IGMP daemon's named multicast groups, one name for one group address
// on one VLAN.
//
//   msanMulticastGroupTable[/msanMulticastGroupEntry[=<vlan>[,<a.b.c.d>]][/<leaf>]]
//   msanMulticastGroupTable/debugEnable|debugDisable|debugGet
//
// The VLAN is decimal (0 to 65535), the address a dotted IPv4 literal; neither is
// percent-decoded. VLAN 0 and address 0.0.0.0 in a key stand for none given.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanMulticastGroupTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastGroupTable";
    static hxResult_t msanMulticastGroupTable_(uriParameters p, request_rec* r);

    // A GET without a query reads every group (no key, or VLAN 0), the groups of a VLAN, or one
    // group (176 when the pair has none); with a query the same read is kept to the VLAN and the
    // address the key gives. POST creates the groups of the body: an object under the whole key,
    // or {"msanMulticastGroupEntry": [...]}, every item checked before the first create. PATCH
    // renames the key's group by deleting it and creating it again, and creates the old one again
    // when the new one is refused. DELETE removes the groups of the body, the key's group, or
    // (no key, or "0,0.0.0.0") every group.
    class msanMulticastGroupEntry : public hxNode::MibLookUpList<msanMulticastGroupEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast ACL Group";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanMulticastGroupEntry";
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE takes the groups a body names, whatever the URL gives.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::Read;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastGroupTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanMulticastGroupDebugSet";
        static constexpr unsigned kTraceSlots = 4;
        static constexpr bool kObjectBodyLogged = true;

        struct st_BllData {
            unsigned vlan = 0;          // the key's VLAN
            std::string groupIpText;    // the key's address as the URL or a body gives it
            unsigned groupIpAddr = 0;   // first octet most significant
            std::string name;
            int vlanIndex = 0;          // the VLAN as a body gives it, and as shown
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // A body item: its members read (21 to 23, 32), its address a dotted IPv4 literal (163).
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The groups a GET answers for the URL's key, kept to the key's VLAN and address when
        // `query`.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& groups);
        static hxResult_t _getGroupVectorAll(std::vector<st_BllData>& groups);
        static hxResult_t _getGroupVectorByVlan(unsigned vlan, std::vector<st_BllData>& groups);
        // The group of the pair, or 176 (backend code 0).
        static hxResult_t _getGroupByVlanIp(unsigned vlan, unsigned address, st_BllData& group);
        // Each group created in order; the first refusal ends, the groups before it stay.
        static hxResult_t _createNew(const std::vector<st_BllData>& groups);
        // Each group deleted by its pair, a pair of zeros included; the first refusal ends.
        static hxResult_t _delete(const std::vector<st_BllData>& groups);
        static hxResult_t _deleteAll();
        // The group of the record's pair given the record's name, the old group created again
        // when the new one is refused.
        static hxResult_t _modifyName(const st_BllData& wanted);
        static hxResult_t msanMulticastGroupDebugSet(bool on) { return debugSet(on); }
        static bool msanMulticastGroupDebugGet() { return debugGet(); }
        static CLIENT* rpcIgmpRoutine();

    private:
        // The URL's key decoded (17 for a VLAN above 65535 or an address that is no dotted IPv4
        // literal).
        static hxResult_t urlKey(const std::string& raw, hxNode::Key& key);
        // A write's key and its body (`given` false for none).
        static hxResult_t readWrite(const uriParameters& p, request_rec* r, hxNode::Key& key, bool& given,
                                    rapidjson::Document& doc, rapidjson::Value& body);
        // The groups the body names, keyed as the URL allows, each with its address as a number.
        static hxResult_t bodyGroups(const uriParameters& p, rapidjson::Value& body, std::vector<st_BllData>& groups);
        // Each group's pair must be named (`wanted`) or not in the daemon's list, else `code`.
        static hxResult_t checkPresence(const std::vector<st_BllData>& groups, bool wanted, int code);
        static hxNode::RemoveAndAdd& replacement();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
