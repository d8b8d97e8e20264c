// VELMARON-MSAN-MIB msanProfilePortDataTable: the native C-VID and the S-VID the VLAN profile
// daemon keeps for each interface,
//
//   msanProfilePortDataTable[/msanProfilePortDataEntry[=<interface>][/<leaf>]][?fields=...]
//
// The whole list holds Ethernet ports of the second kind and ONUs, in the interface daemon's
// order; a key reads any interface the daemon knows. An interface whose values the daemon will
// not read (-6) is listed with its name and the values read before the refusal. PATCH writes
// the members given, the C-VID first; POST and DELETE are 12.
#pragma once

#include <cstdint>
#include <string>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "vlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanProfilePortDataTable {
public:
    static constexpr const char* sHxModuleName = "msanProfilePortDataTable";
    static hxResult_t msanProfilePortDataTable_(uriParameters p, request_rec* r) {
        return msanProfilePortDataEntry::listLevel(p, r);
    }

    class msanProfilePortDataEntry : public hxNode::MibProfile<msanProfilePortDataEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port profile data";
        static constexpr const char* kEntryName = "msanProfilePortDataEntry";
        static constexpr const char* kKeyName = "ifName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanProfilePortDataTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanProfilePortDataDebugSet";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyC;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        // A body "ifName" other than the key, even an empty one.
        static constexpr int kKeyMismatchCode = 1040;
        static constexpr bool kEmptyBodyKeyIsNone = false;

        struct st_BllData {
            std::string name;
            int32_t cvidNative = 0;
            int32_t svid = 0;
            uint32_t mask = 0;  // 0x1 name, 0x2 C-VID, 0x4 S-VID: given in a body, or read
        };
        static constexpr auto kKeyField = &st_BllData::name;  // the template's leaf 0

        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // PATCH: the body (11 when empty, 21 unparsable), the key (131), a body "ifName" other
        // than the key (1040), then _setValues.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);

        // The members whose bits are set, of those `leaf` asks for.
        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // 30 without a reply, 131 for a name the interface daemon does not know.
        static hxResult_t _getInterfaceId(const std::string& name, unsigned& interfaceId);
        // The C-VID, then the S-VID; a refusal is 160 with the daemon's status and ends the read.
        static hxResult_t _getData(unsigned interfaceId, st_BllData& data);
        // The given members in order, the first failure ending the sequence.
        static hxResult_t _setValues(st_BllData& data);
        // A refusal is 46 with the daemon's status.
        static hxResult_t profilePortData_setNativeCVid(st_BllData data);
        static hxResult_t profilePortData_setSVid(st_BllData data);

        static CLIENT* rpcVlanProfileRoutine() { return programClient<VLANPROFILE_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
