// VELMARON-MSAN-MIB msanServicePortProfileTable: the service profiles applied to the node's
// interfaces, one entry per application,
//
//   msanServicePortProfileTable[/msanServicePortProfileEntry[=<interface>[,<profile>]][/<leaf>]][?fields=...]
//
// The interface travels percent-encoded (gpon0%2F1). GET walks the Ethernet (second kind) and
// ONU interfaces and, for each, the profiles applied to it; with an interface it lists that
// interface's profiles whatever its type, with a profile too it reads that one application.
// POST applies and DELETE removes: the key from the body (an object or an array of objects,
// applied in order up to the first failure) or, without a body, from the URL. PATCH is 12.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "servprofile.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

class msanServicePortProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanServicePortProfileTable";
    static hxResult_t msanServicePortProfileTable_(uriParameters p, request_rec* r);

    class msanServicePortProfileEntry : public hxNode::MibProfile<msanServicePortProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Service Port profile";
        static constexpr const char* kEntryName = "msanServicePortProfileEntry";
        static constexpr const char* kKeyName = "msanServiceProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanServicePortProfileTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanServicePortProfileDebugSet";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyD;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        // "<entry>=eth1,p" (an interface without an escape) names no entry: the whole table.
        static constexpr bool kUntakenKeyIsNoKey = true;

        struct st_BllData {
            std::string interfaceName;
            std::string profileName;
            uint32_t presenceMask = 0;  // 1: the body gave the interface, 2: the profile
        };

        // The interface, then the profile, both percent-decoded.
        static const std::array<hxNode::KeyPart<st_BllData>, 2>& keyParts();

        // All applications, one interface's (131 for an unknown one), or one (41 when the
        // profile is not applied to the interface).
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        // The walk of every interface, kept to the URL's interface and profile by name.
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // One application or removal: the key from `body` when `fromBody`, else the URL's. A body
        // interface or profile other than the URL's key is 43.
        static hxResult_t http_POST_single(uriParameters p, bool fromBody, rapidjson::Value& body);
        static hxResult_t http_POST_multiple(uriParameters p, rapidjson::Value& array);
        static hxResult_t http_DELETE_single(uriParameters p, bool fromBody, rapidjson::Value& body);
        static hxResult_t http_DELETE_multiple(uriParameters p, rapidjson::Value& array);

        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t _setDefault(st_BllData& data);

        static hxResult_t _getInterfaceId(const std::string& interfaceName, unsigned& id);
        // The profile applied to the interface after `previous` ("" the first); 45 at the end.
        static hxResult_t _getNext(unsigned id, const std::string& previous, std::string& next);
        static hxResult_t _getData(const std::string& interfaceName, const std::string& profileName, st_BllData& data);
        static hxResult_t _createNew(const st_BllData& data);
        static hxResult_t _delete(const std::string& interfaceName, const std::string& profileName);

        static CLIENT* rpcServProfileRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
