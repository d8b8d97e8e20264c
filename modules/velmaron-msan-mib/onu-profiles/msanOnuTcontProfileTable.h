// VELMARON-MSAN-MIB msanOnuTcontProfileTable: the ONU QoS daemon's named T-CONT profiles,
//
//   msanOnuTcontProfileTable[/msanOnuTcontProfileEntry[=<name>][/<leaf>]][?fields=...]
//   msanOnuTcontProfileTable/debugEnable | debugDisable | debugGet
//
// Every write is one create-and-set call with the mask of the members the body gave: POST
// sends zeros for the others, PATCH the stored values (allocation type and the two SR-DBA
// numbers included). A profile a service profile names is not changed (54).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "onuqos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuTcontProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuTcontProfileTable";
    static hxResult_t msanOnuTcontProfileTable_(uriParameters p, request_rec* r) {
        return msanOnuTcontProfileEntry::listLevel(p, r);
    }

    class msanOnuTcontProfileEntry : public hxNode::MibProfile<msanOnuTcontProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU TCONT profile";
        static constexpr const char* kEntryName = "msanOnuTcontProfileEntry";
        static constexpr const char* kKeyName = "msanOnuTcontProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuTcontProfileTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuTcontProfileDebugSet";
        static constexpr size_t kNameMax = sizeof(rpcTContProfileInfo::name) - 1;
        static constexpr int kNameTooLongCode = 501;

        // The leaves as signed 32-bit numbers (they read back as written); `info` is the
        // stored record the write starts from. Mask bits 0x01 to 0x20 are the daemon's.
        struct st_BllData {
            std::string name;
            int tcontId = 0;
            int tcontType = 0;
            int fixedDataRate = 0;
            int assuredDataRate = 0;
            int maxDataRate = 0;
            rpcTContProfileInfo info{};
            bool usage = false;  // a service profile names it
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // The profile (40 with the daemon's status when it refuses), then whether it is used.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `previous` ("" the first); 45 after the last, 47 for a refusal.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t _setValues(st_BllData& data) { return onuTcontProfile_createAndSet(data); }
        static hxResult_t onuTcontProfile_createAndSet(st_BllData data);

        static hxResult_t msanOnuTcontProfileDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuTcontProfileDebugGet() { return debugGet(); }
        static CLIENT* rpcOnuQosRoutine() { return programClient<ONUQOS_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
