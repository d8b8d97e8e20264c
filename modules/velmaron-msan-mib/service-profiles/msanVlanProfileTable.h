// VELMARON-MSAN-MIB msanVlanProfileTable: the VLAN profile daemon's named profiles,
//
//   msanVlanProfileTable[/msanVlanProfileEntry[=<name>][/<leaf>]][?fields=...]
//
// A profile holds a set of customer VLANs, a native and a remark C-VID, an S-VID with its
// EtherType and the network port C-tag switch. The C-VID set and the three VLAN ids can each
// be External instead, which the daemon keeps in the values themselves (the bit of VLAN 0 of
// the set, a VLAN id 0) and a profile shows as four flags of their own. Every create or change
// has the uplink ports reconfigured for the profile; an applied profile is not changed (52).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "vlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanVlanProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanVlanProfileTable";
    static hxResult_t msanVlanProfileTable_(uriParameters p, request_rec* r) {
        return msanVlanProfileEntry::listLevel(p, r);
    }

    class msanVlanProfileEntry : public hxNode::MibProfile<msanVlanProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Vlan profile";
        static constexpr const char* kEntryName = "msanVlanProfileEntry";
        static constexpr const char* kKeyName = "msanVlanProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanVlanProfileTable"};
        static constexpr bool kUrlKeyRequired = true;
        static constexpr int kMissingKeyCode = 40;
        // The daemon's create refuses what it cannot take: no read before it.
        static constexpr int kExistsCode = 0;
        // The daemon's record holds 32 characters of the name.
        static constexpr size_t kNameMax = sizeof(rpcVlanProf::name) - 1;
        static constexpr const char* kNameTooLongDetail = kKeyName;

        struct st_BllData {
            std::string name;
            rpcVlanProf profile{};  // the daemon's record; External values as the flags below say
            bool cvidExternal = false;
            bool cvidNativeExternal = false;
            bool cvidRemarkExternal = false;
            bool svidExternal = false;
            uint32_t mask = 0;   // the members the body gave
            bool usage = false;  // applied to an interface
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        // The class renders and reads its leaves; the template's leaf list is the key alone.
        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        // No C-VID, no native, remark or S-VID, EtherType 0x88A8, the network C-tag on.
        static hxResult_t _setDefault(st_BllData& data);

        // The profile (40 with the daemon's status for a refusal) with its External flags
        // drawn out of the values, then whether it is applied.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `previous` ("" the first); 45 at the end, 47 for another refusal.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _createNew(const st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        // The setters of the members the body gave, in the daemon's order; the first failure
        // ends them. Then the uplink ports are reconfigured for the profile.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t vlanProfile_isAttachedOnIntf(const std::string& name, bool& applied);
        // PATCH asks it first (30 when the daemon does not answer, 52 for an applied profile).
        static constexpr auto kAppliedCheck = &vlanProfile_isAttachedOnIntf;

        // The C-VID set: the given one, or the stored one read again, with VLAN 0's bit as
        // the External flag says when the body gave it.
        static hxResult_t vlanProfile_setVlanMask(const st_BllData& data);

        static CLIENT* rpcVlanprofileRoutine() { return programClient<VLANPROFILE_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
