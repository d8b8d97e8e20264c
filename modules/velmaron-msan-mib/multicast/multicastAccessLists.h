// VELMARON-MSAN-MIB: the IGMP daemon's multicast access lists (ACLs), the group addresses they
// hold and their attachments to interfaces. Every table serves the debug verbs.
//
//   msanMulticastAccessListTable/msanMulticastAccessListEntry[=<acl>][/<leaf>]
//   msanMulticastAccessListGroupTable/msanMulticastAccessListGroupEntry[=<acl>[,[<vlan>][,<a.b.c.d>]]][/<leaf>]
//   msanMulticastAccessListIntfTable/msanMulticastAccessListIntfEntry[=<interface>[,<acl>]][/<leaf>]
//
// ACL names are percent-decoded; the daemon holds 32 characters of a name, and a longer one is
// refused (27) before any call. The daemon keeps up to 16 group ranges per ACL, each a VLAN with
// a first and a last address; the group table shows every address of a range as an entry of its
// own, at most 5000 per reply, and finds one address in a range arithmetically.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "hxNodeReplace.h"
#include "igmp.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

// One multicast ACL as the daemon lists it (procedure 45): its name and its used ranges.
struct McastAcl {
    std::string name;
    std::vector<rpcIgmpMCastAclRange> ranges;
};

// The longest ACL name the daemon's records hold.
constexpr size_t kMcastAclNameMax = sizeof(rpcIgmpMCastAcl::name) - 1;
constexpr const char* kMcastAclNameLeaf = "msanMulticastAccessListName";

namespace mcast_acl {

// An ACL name the daemon cannot hold: 27, the leaf's name as detail.
inline hxResult_t checkName(hxResult_t res, const std::string& name) {
    return hxNode::refuseLongName(std::move(res), name, kMcastAclNameMax, kMcastAclNameLeaf);
}

// Every ACL of the daemon with its used ranges (procedure 45): 30 without a reply, 160 with the
// daemon's status for a refusal.
hxResult_t readAcls(hxResult_t res, CLIENT* (*client)(), std::vector<McastAcl>& acls);

// One IGMP write answering a signed status: 0 done; 30 without a reply; else the status as
// backend code and its code from `codes`, `otherCode` for a status not among them.
template <class Stub>
hxResult_t igmpWrite(hxResult_t res, CLIENT* (*client)(), Stub stub, std::initializer_list<hxNode::StatusCode> codes,
                     int otherCode) {
    return hxNode::rpcMappedCall(std::move(res), IGMP_PROG, client, stub, hxReplyIsStatus, codes, otherCode,
                                 hxNoCopy);
}

}  // namespace mcast_acl

class msanMulticastAccessListTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastAccessListTable";
    static hxResult_t msanMulticastAccessListTable_(uriParameters p, request_rec* r);

    // The ACLs by name. POST creates the URL's ACL, DELETE removes it; neither reads a body.
    class msanMulticastAccessListEntry : public hxNode::Mib<msanMulticastAccessListEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast Access List";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanMulticastAccessListEntry";
        static constexpr const char* kKeyName = "msanMulticastAccessListName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastAccessListTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr int kNotFoundCode = 160;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanMulticastAccessListDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string name;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t _getDataAll(std::vector<st_BllData>& acls);
        // The ACL of exactly that name, or 160 (backend code 0).
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t msanMulticastAccessListDebugSet(bool on) { return debugSet(on); }
        static bool msanMulticastAccessListDebugGet() { return debugGet(); }
        static CLIENT* rpcIgmpRoutine();
    };
};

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

class msanMulticastAccessListIntfTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastAccessListIntfTable";
    static hxResult_t msanMulticastAccessListIntfTable_(uriParameters p, request_rec* r);

    // The ACLs attached to interfaces, keyed by the interface text and the ACL name, with the
    // mode of the attachment (1 for the daemon's action 0, 2 for action 1). POST attaches; PATCH
    // changes the mode by detaching and attaching again, and attaches the ACL back with its
    // previous mode when the new one is refused; DELETE detaches. A write needs the whole key:
    // from the URL, or from the body where the URL names no entry.
    class msanMulticastAccessListIntfEntry : public hxNode::MibLookUpList<msanMulticastAccessListIntfEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast ACL Intf";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanMulticastAccessListIntfEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastAccessListIntfTable"};
        // An interface the expression does not take (one escape, capitals) names no entry.
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanMulticastAccessListIntfDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string interfaceName;
            std::string aclName;
            int intfMode = 0;        // the daemon's action, 0 or 1
            int previousMode = 0;    // the action the attachment had when it was read
            unsigned intfId = 0;     // the interface's id, where the attachment was read
            bool current = false;    // read from the daemon (PATCH), not made from defaults
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The ACL names the URL gives fit the daemon; the table's writes run one at a time.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // The two names (22, 27) and the mode, an integer (23) of 1 or 2 (21).
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& attachments);
        static hxResult_t _getData(const hxNode::Key& key, st_BllData& data);
        static hxResult_t _getAclPerIntfByIntfAclName(const std::string& intf, const std::string& acl,
                                                      st_BllData& data);
        static hxResult_t _getAclVectorPerIntfByIntf(const std::string& intf, std::vector<st_BllData>& attachments);
        static hxResult_t _getAclVectorPerIntfAll(std::vector<st_BllData>& attachments);
        // POST: attaches with the body's mode (163 without one).
        static hxResult_t _createNew(st_BllData& data);
        // PATCH: with a mode in the body, detaches and attaches with it; a refused attach
        // attaches the previous mode again. Without one nothing changes.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const hxNode::Key& key);
        static hxResult_t _getInterfaceIdFromName(const std::string& name, unsigned& id);
        static hxResult_t _getInterfaceNameFromId(unsigned id, std::string& name);
        static hxResult_t msanMulticastAccessListIntfDebugSet(bool on) { return debugSet(on); }
        static bool msanMulticastAccessListIntfDebugGet() { return debugGet(); }
        static CLIENT* rpcIgmpRoutine();
        static CLIENT* rpcInterfaceRoutine();

    private:
        // The attachments of the interface records in list order, named by the interface
        // program, kept to the interface and ACL where given; `first` stops at the first one.
        static hxResult_t readAttachments(const std::string& intf, const std::string& acl, bool first,
                                          std::vector<st_BllData>& attachments);
        static hxResult_t attach(const st_BllData& data, unsigned id, int action);
        static hxResult_t detach(const st_BllData& data, unsigned id);
        static hxNode::RemoveAndAdd& replacement();
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
