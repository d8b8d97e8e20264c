// The authentication lists of VELMARON-MSAN-MIB, kept by the user accounting daemon: a name and
// three methods tried in order. POST and PATCH both send the list to the daemon's create call,
// for a new name or an existing one; methods the body leaves out keep the list's stored ones
// (a new list: no method).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxBll.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanAuthenticationListTable {
public:
    static constexpr const char* sHxModuleName = "msanAuthenticationListTable";
    static hxResult_t msanAuthenticationListTable_(uriParameters p, request_rec* r);

    class msanAuthenticationListEntry : public hxNode::Mib<msanAuthenticationListEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanAuthenticationListEntry";
        // A DELETE needs the key (280) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kKeyName = "msanAuthenticationListName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanAuthenticationListTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
        // The list is read by the create step itself, for POST and PATCH alike.
        static constexpr bool kPatchReadsCurrent = false;

        // What the daemon's list record holds: a longer name is refused, never cut.
        static constexpr size_t kNameMax = 15;

        struct st_BllData {
            std::string listName;  // whole, as the URL or the body gave it
            int method1 = 0;       // the daemon's rpcUaMethod codes, 0 no method
            int method2 = 0;
            int method3 = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::listName;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The list of that name, or 40 when the daemon has none.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& lists);
        // The name checked, then the methods sent when the body gave any.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        // DELETE names the list by the URL's key only.
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t authenticationList_createNewLogin(const st_BllData& data);
        static hxResult_t authenticationList_deleteLogin(const std::string& name);
        // The core's handle of the user accounting daemon, shared with the user record reads.
        static CLIENT* rpcUARoutine() { return hxBll::userAccounting::rpcUARoutine(); }

    private:
        // The lists in the daemon's order, at most 5000; `visit` answers whether the walk goes on.
        static hxResult_t walkLists(const std::function<bool(const st_BllData&)>& visit);
        static hxResult_t checkName(const std::string& name);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
