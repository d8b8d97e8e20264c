// VELMARON-MSAN-MIB msanPortTable: the usage type (the interface daemon's combo mode) of the
// node's Ethernet ports of both kinds, one port per entry. Creates and deletes no entries; no
// debug verbs.
//
//   msanPortTable/msanPortEntry[=<port>][/<leaf>]
//
// A walk lists only those ports; a keyed read reads the interface the key names whatever its
// type.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "interface.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanPortTable {
public:
    static constexpr const char* sHxModuleName = "msanPortTable";
    static hxResult_t msanPortTable_(uriParameters p, request_rec* r);

    // The usage type of a port: its combo mode, 1 or 2. PATCH sends the body's value as given,
    // without reading the port first; a body "ifName" other than the URL's port is 43.
    class msanPortEntry : public hxNode::Mib<msanPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanPortEntry";
        static constexpr const char* kKeyName = "ifName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanPortTable"};

        struct st_BllData {
            std::string ifName;
            unsigned interfaceId = 0;
            int comboMode = 0;  // intfComboMode_t
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::ifName;
        static constexpr auto kIndexField = &st_BllData::interfaceId;

        // "msanPortUsageType": a number (24, detail "Usage Type") of 1 or 2 (21, detail "Usage type").
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A query lists every port the walk keeps, whatever the key.
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // A refusal is 131 with the daemon's status.
        static hxResult_t _getData(unsigned interfaceId, st_BllData& data);
        // Ethernet ports of both kinds; other interfaces are passed over (137).
        static hxResult_t _getNext(unsigned index, unsigned& interfaceId, std::string& name);
        // Status 3 is 138 (the port has that mode), any other refusal 139.
        static hxResult_t setComboMode(const st_BllData& data);
        static CLIENT* rpcInterfacesClient();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
