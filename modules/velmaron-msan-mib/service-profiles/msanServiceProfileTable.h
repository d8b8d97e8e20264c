// VELMARON-MSAN-MIB msanServiceProfileTable: the service profile daemon's named profiles,
//
//   msanServiceProfileTable[/msanServiceProfileEntry[=<name>][/<leaf>]][?fields=...]
//
// A profile names the service flow, multicast, VLAN, L2CP and security profiles and the four
// ONU-side profiles an interface is given with it, and carries the ONU's virtual GEM port and
// termination point and the DHCP relay and PPPoE intermediate agent options: 33 leaves, the
// last one (whether the profile is applied to an interface) read only. A write sends each
// member the body gave through its own setter, in a fixed order, and then has the uplink
// ports reconfigured for the profile. An applied profile is not changed (52).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "servprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanServiceProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanServiceProfileTable";
    static hxResult_t msanServiceProfileTable_(uriParameters p, request_rec* r) {
        return msanServiceProfileEntry::listLevel(p, r);
    }

    class msanServiceProfileEntry : public hxNode::MibProfile<msanServiceProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Service profile";
        static constexpr const char* kEntryName = "msanServiceProfileEntry";
        static constexpr const char* kKeyName = "msanServiceProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanServiceProfileTable"};
        static constexpr bool kUrlKeyRequired = true;
        // The daemon's create refuses what it cannot take: no read before it.
        static constexpr int kExistsCode = 0;
        // The daemon's record holds 64 characters of the name.
        static constexpr size_t kNameMax = sizeof(rpcServProf::name) - 1;
        static constexpr const char* kNameTooLongDetail = kKeyName;

        struct st_BllData {
            std::string name;
            rpcServProf profile{};  // the daemon's record
            uint32_t mask = 0;       // the profile names and ONU members the body gave
            uint32_t relayMask = 0;  // the DHCP relay and PPPoE members the body gave
            bool usage = false;      // applied to an interface
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        // The leaves are the rows of the class's member table, which the two functions below
        // render and read; the template's leaf list is the key alone.
        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The profile (47 with the daemon's status for a refusal), then whether it is applied.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `previous` ("" the first); 45 at the end, 47 for another refusal.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _createNew(const st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        // The setters of the members the body gave, in the daemon's order; the first refusal
        // (46) ends them. Then the uplink ports are reconfigured for the profile.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t serviceProfile_isAttachedOnIntf(const std::string& name, bool& applied);
        // PATCH asks it first (30 when the daemon does not answer, 52 for an applied profile).
        static constexpr auto kAppliedCheck = &serviceProfile_isAttachedOnIntf;

        static CLIENT* rpcServiceProfileRoutine() { return programClient<SERVPROFILE_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
