// VELMARON-MSAN-MIB msanMulticastAccessListIntfTable: the multicast ACLs' attachments to
// interfaces. Serves the debug verbs.
//
//   msanMulticastAccessListIntfTable/msanMulticastAccessListIntfEntry[=<interface>[,<acl>]][/<leaf>]
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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
        // A DELETE needs both parts of the key (14) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
