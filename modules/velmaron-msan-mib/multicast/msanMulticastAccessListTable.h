// VELMARON-MSAN-MIB msanMulticastAccessListTable: the IGMP daemon's multicast access lists
// (ACLs) by name. Serves the debug verbs.
//
//   msanMulticastAccessListTable/msanMulticastAccessListEntry[=<acl>][/<leaf>]
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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
        // A DELETE without a key asks the daemon for the empty name, reading no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
