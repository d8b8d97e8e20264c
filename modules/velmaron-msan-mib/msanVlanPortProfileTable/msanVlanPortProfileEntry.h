// VELMARON-MSAN-MIB msanVlanPortProfileTable: the VLAN profiles applied to the node's
// interfaces, one entry per application,
//
//   msanVlanPortProfileTable[/msanVlanPortProfileEntry[=<interface>[,<profile>]][/<leaf>]][?fields=...]
//
// The interface travels percent-encoded (gpon0%2F1); the profile name is letters, digits, "_",
// " " and "-", taken as written. GET reads as the service port table does. POST applies and
// DELETE removes the URL's key alone (a body is not read); POST of an application that exists
// is 42 with no call. PATCH is 12.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "vlanprofile.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

class msanVlanPortProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanVlanPortProfileTable";
    static hxResult_t msanVlanPortProfileTable_(uriParameters p, request_rec* r);

    class msanVlanPortProfileEntry : public hxNode::MibProfile<msanVlanPortProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "VLAN Port profile";
        static constexpr const char* kEntryName = "msanVlanPortProfileEntry";
        static constexpr const char* kKeyName = "msanVlanProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanVlanPortProfileTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanVlanPortProfileDebugSet";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyE;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        // "<entry>=eth1,p" (an interface without an escape) names no entry: the whole table.
        static constexpr bool kUntakenKeyIsNoKey = true;

        struct st_BllData {
            std::string interfaceName;
            std::string profileName;
            uint32_t presenceMask = 0;  // no body is read: stays clear
        };

        // The interface (percent-decoded), then the profile.
        static const std::array<hxNode::KeyPart<st_BllData>, 2>& keyParts();

        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // 131 without an interface, 41 without a profile; an application that exists is 42 with
        // no call, one that is not found is made; another failure of the look-up is answered.
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        // 131 without an interface, 41 without a profile, else the removal.
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t _setDefault(st_BllData& data);

        static hxResult_t _getInterfaceId(const std::string& interfaceName, unsigned& id);
        // The profile applied to the interface after `previous` ("" the first); 45 at the end.
        static hxResult_t _getNext(unsigned id, const std::string& previous, std::string& next);
        static hxResult_t _getData(const std::string& interfaceName, const std::string& profileName, st_BllData& data);
        static hxResult_t _createNew(const st_BllData& data);
        static hxResult_t _delete(const std::string& interfaceName, const std::string& profileName);

        static CLIENT* rpcVlanProfileRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
