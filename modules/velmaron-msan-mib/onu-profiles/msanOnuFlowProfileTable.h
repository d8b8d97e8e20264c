// VELMARON-MSAN-MIB msanOnuFlowProfileTable: the ONU QoS daemon's named ONU flow profiles, a
// match on the upstream C-VLANs and C-PCP and an action with upstream rates and priorities,
//
//   msanOnuFlowProfileTable[/msanOnuFlowProfileEntry[=<name>][/<leaf>]][?fields=...]
//   msanOnuFlowProfileTable/debugEnable | debugDisable | debugGet
//
// Every write is one create-and-set call with the mask of the members the body gave: POST
// sends the defaults for the others (C-PCP -1, no VLAN, no rule or action type, the action
// set), PATCH the stored values. The VLAN set is the Base64 text of the daemon's 512 octets as
// they stand. A profile a service profile names is not changed (54).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "onuqos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuFlowProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuFlowProfileTable";
    static hxResult_t msanOnuFlowProfileTable_(uriParameters p, request_rec* r) {
        return msanOnuFlowProfileEntry::listLevel(p, r);
    }

    class msanOnuFlowProfileEntry : public hxNode::MibProfile<msanOnuFlowProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU FLOW profile";
        static constexpr const char* kEntryName = "msanOnuFlowProfileEntry";
        static constexpr const char* kKeyName = "msanOnuFlowProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuFlowProfileTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuFlowProfileDebugSet";
        static constexpr int kNotFoundCode = 47;
        static constexpr size_t kNameMax = sizeof(rpcOnuFlowProfileInfo::name) - 1;
        static constexpr int kNameTooLongCode = 485;

        // The leaves as signed 32-bit numbers (they read back as written); `info` is the
        // stored record the write starts from and holds the VLAN set. Mask bits 0x01 to 0x40
        // are the daemon's.
        struct st_BllData {
            std::string name;
            int pcp = 0;
            int usCdr = 0;
            int usPdr = 0;
            int usFlowPriority = 0;
            int dsFlowPriority = 0;
            rpcOnuFlowProfileInfo info{};
            bool usage = false;  // a service profile names it
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _setDefault(st_BllData& data);
        // A VLAN text that decodes to more than 512 octets is 21, without a detail.
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The profile (47 with the daemon's status when it refuses), then whether it is used.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `previous` ("" the first); 45 after the last, 47 for a refusal.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t _setValues(st_BllData& data) { return onuFlowProfile_createAndSet(data); }
        static hxResult_t onuFlowProfile_createAndSet(st_BllData data);

        static hxResult_t msanOnuFlowProfileDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuFlowProfileDebugGet() { return debugGet(); }
        static CLIENT* rpcOnuQosRoutine() { return programClient<ONUQOS_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
