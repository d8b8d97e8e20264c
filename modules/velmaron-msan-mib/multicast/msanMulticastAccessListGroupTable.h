// VELMARON-MSAN-MIB msanMulticastAccessListGroupTable: the group addresses the multicast ACLs
// hold. Serves the debug verbs.
//
//   msanMulticastAccessListGroupTable/msanMulticastAccessListGroupEntry[=<acl>[,[<vlan>][,<a.b.c.d>]]][/<leaf>]
//
// Every address of an ACL's range is shown as an entry of its own, at most 5000 per reply; one
// address is found in a range arithmetically.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanMulticastAccessListGroupTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastAccessListGroupTable";
    // "<acl>,<a.b.c.d>" names the address without a VLAN, as "<acl>,,<a.b.c.d>" does.
    static hxResult_t msanMulticastAccessListGroupTable_(uriParameters p, request_rec* r);

    // One group address of an ACL's range. The key parts are the ACL, the VLAN (absent or 0:
    // any) and the address (absent or 0.0.0.0: any). A GET without a query reads the key's
    // look-up: every group, an ACL's, an ACL's in one VLAN, or one group (160 when no range
    // holds it); "<acl>,,<address>" lists the whole ACL. With a query the same look-up is kept
    // to every part the key gives. POST adds groups and DELETE removes them, named by the body
    // (an object or {"msanMulticastAccessListGroupEntry": [...]}, each checked before the first
    // change) or by the key.
    class msanMulticastAccessListGroupEntry : public hxNode::MibLookUpList<msanMulticastAccessListGroupEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast ACL Group";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanMulticastAccessListGroupEntry";
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE takes the groups a body names, whatever the URL gives.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::Read;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastAccessListGroupTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanMulticastAccessListGroupDebugSet";
        static constexpr unsigned kTraceSlots = 5;
        static constexpr bool kObjectBodyLogged = true;

        struct st_BllData {
            std::string aclName;
            int vlanIndex = 0;           // as a body gives it
            unsigned groupIpAddr = 0;    // first octet most significant
            std::string groupIpText;     // the address as the key or a body gives it
            unsigned vlan = 0;           // the VLAN as the key or a body gives it
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // A body item: its members read (21 to 23, 32), its name within what the daemon holds
        // (27), its address a dotted IPv4 literal (163).
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The groups a GET answers: the key's look-up, kept to every part the key gives when
        // `query`; one group named that no range holds is 160.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& groups);
        static hxResult_t _getGroupVectorAll(std::vector<st_BllData>& groups);
        static hxResult_t _getGroupVectorByAclName(const std::string& name, std::vector<st_BllData>& groups);
        static hxResult_t _getGroupVectorByAclNameVlan(const std::string& name, unsigned vlan,
                                                       std::vector<st_BllData>& groups);
        static hxResult_t _getGroupByAclNameVlanIp(const std::string& name, unsigned vlan, unsigned address,
                                                   st_BllData& group);
        // Each group added as a range of itself; the first refusal ends, the groups before it stay.
        static hxResult_t _createNew(const std::vector<st_BllData>& groups);
        // Each group's own range removed; the first refusal ends, the groups before it stay gone.
        static hxResult_t _delete(const std::vector<st_BllData>& groups);
        // Every range of the ACL removed.
        static hxResult_t _deleteAll(const std::string& name);
        static hxResult_t msanMulticastAccessListGroupDebugSet(bool on) { return debugSet(on); }
        static bool msanMulticastAccessListGroupDebugGet() { return debugGet(); }
        static CLIENT* rpcIgmpRoutine();

    private:
        struct Filter;
        // The URL's key decoded into parts (17 for a VLAN above 65535 or an address that is no
        // dotted IPv4 literal).
        static hxResult_t urlKey(const std::string& raw, hxNode::Key& key);
        static hxResult_t expand(const Filter& filter, std::vector<st_BllData>& groups);
        // A write's key (17, 27 for a name the daemon cannot hold), and the groups its body
        // names, if it has one (`given`); a body that fails is logged at level 3 under `function`.
        static hxResult_t readWrite(const uriParameters& p, request_rec* r, const char* function, hxNode::Key& key,
                                    bool& given, std::vector<st_BllData>& groups);
        // Each group must be present (`wanted`) or absent in the daemon's list, else `code`.
        static hxResult_t checkPresence(const std::vector<st_BllData>& groups, bool wanted, int code);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
