// VELMARON-MSAN-MIB msanServiceFlowProfileTable: the QoS daemon's named service flow profiles,
// one match rule per direction and one action,
//
//   msanServiceFlowProfileTable[/msanServiceFlowProfileEntry[=<name>][/<leaf>]][?fields=...]
//   msanServiceFlowProfileTable/debugEnable | debugDisable | debugGet
//
// A profile shows 74 leaves: its name, 27 upstream and 27 downstream match leaves, 18 action
// leaves and whether a service profile names it. Every change is one create-and-set call with
// the whole record: POST sends the daemon's default parameters with the body's members over
// them, PATCH the stored profile with the body's members over it; PATCH without a body resets
// the profile to the defaults through the daemon. A profile a service profile names is not
// changed (54).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "qos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanServiceFlowProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanServiceFlowProfileTable";
    static hxResult_t msanServiceFlowProfileTable_(uriParameters p, request_rec* r) {
        return msanServiceFlowProfileEntry::listLevel(p, r);
    }

    class msanServiceFlowProfileEntry : public hxNode::MibProfile<msanServiceFlowProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Service Flow profile";
        static constexpr const char* kEntryName = "msanServiceFlowProfileEntry";
        static constexpr const char* kKeyName = "msanServiceFlowProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanServiceFlowProfileTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanServiceFlowProfileDebugSet";
        static constexpr bool kUrlKeyRequired = true;
        // The daemon's record holds 32 characters of the name the request sends in it.
        static constexpr size_t kNameMax = sizeof(rpcFlowProfileInfo::name) - 1;
        static constexpr const char* kNameTooLongDetail = "msanServiceFlowProfileName";

        struct st_BllData {
            std::string name;
            rpcFlowProfileInfo info{};  // the daemon's record, sent back whole
            uint32_t mask = 0;          // 0x1: the body gave the name
            uint64_t usRuleMask = 0;    // the match members the body gave, per direction
            uint64_t dsRuleMask = 0;
            uint64_t actionMask = 0;    // the action members the body gave
            bool usage = false;         // a service profile names it
            // The request carries values to set (a body, or a new profile); a PATCH without
            // a body resets the profile instead.
            bool setsValues = false;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        // The 74 leaves are the rows of the class's match and action tables, which the two
        // functions below render and read; the template's leaf list is the key alone.
        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The profile (40 with the daemon's status when it refuses), then whether it is used.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `previous` ("" the first); 45 at the end, 47 for another refusal.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _delete(const std::string& name);

        // POST: the daemon's defaults with the body's members over them (103 when the defaults
        // cannot be read).
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _getDataDefault(st_BllData& data);
        // The members the request's masks name, copied whole into `base`.
        static void flowProfile_setProfileParms(const st_BllData& request, st_BllData& base);
        static hxResult_t flowProfile_createAndSet(const st_BllData& data);
        static hxResult_t flowProfile_setToDefault(const std::string& name);

        static hxResult_t msanServiceFlowProfileDebugSet(bool on) { return debugSet(on); }
        static bool msanServiceFlowProfileDebugGet() { return debugGet(); }
        static CLIENT* rpcFlowProfileRoutine() { return programClient<QOS_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
