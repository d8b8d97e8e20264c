// VELMARON-MSAN-MIB msanOnuMulticastProfileTable: the ONU multicast profile daemon's named
// profiles, the IGMP behaviour of an ONU (multicast mode, IGMP proxy, fast leave, the tag of
// upstream IGMP messages, downstream VLAN tagging and multicast GEM port),
//
//   msanOnuMulticastProfileTable[/msanOnuMulticastProfileEntry[=<name>][/<leaf>]][?fields=...]
//
// GET reads every value by its own call; POST creates the URL's profile and sets the values
// the body gives, PATCH sets them on a profile no service profile uses (54). Both need the
// name in the URL (41); a name holds at most 64 characters (27). No debug verbs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "onumcastprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuMulticastProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuMulticastProfileTable";
    static hxResult_t msanOnuMulticastProfileTable_(uriParameters p, request_rec* r) {
        return msanOnuMulticastProfileEntry::listLevel(p, r);
    }

    class msanOnuMulticastProfileEntry : public hxNode::MibProfile<msanOnuMulticastProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Multicast Profile";
        static constexpr const char* kEntryName = "msanOnuMulticastProfileEntry";
        static constexpr const char* kKeyName = "msanOnuMulticastProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuMulticastProfileTable"};
        static constexpr bool kUrlKeyRequired = true;
        // The daemon's create refuses a name it holds (42): no read before it.
        static constexpr int kExistsCode = 0;
        static constexpr int kNotFoundCode = 47;
        static constexpr size_t kNameMax = 64;
        static constexpr const char* kNameTooLongDetail = kKeyName;

        // One profile's values as the daemon's getters answer them.
        struct st_BllData {
            std::string name;
            bool mcastMode = false;
            bool igmpProxy = false;
            bool fastLeave = false;
            int tciVlanId = 0;
            int tciPcp = 0;
            unsigned tciCtrlMode = 0;
            bool vlanTagging = false;
            unsigned gemPort = 0;  // 0: none
            bool usage = false;    // a service profile uses it
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kInUseField = &st_BllData::usage;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A value outside its numbers is 21, named as the refusal names it.
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The nine readers in order, the first refusal (47 with the daemon's text) ending it.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The names of one all-names call, copied for the walk; 45 after the last.
        static hxResult_t _getNext(const std::string& previous, std::string& next);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        static hxResult_t onuMulticastProfile_getMcastMode(st_BllData& data);
        static hxResult_t onuMulticastProfile_getIgmpProxy(st_BllData& data);
        static hxResult_t onuMulticastProfile_getIgmpSnoopingFastLeave(st_BllData& data);
        static hxResult_t onuMulticastProfile_getIgmpTciVlan(st_BllData& data);
        static hxResult_t onuMulticastProfile_getIgmpTciPcp(st_BllData& data);
        static hxResult_t onuMulticastProfile_getIgmpTciCtrl(st_BllData& data);
        static hxResult_t onuMulticastProfile_getMcastVlanTagging(st_BllData& data);
        static hxResult_t onuMulticastProfile_getMcastGemPort(st_BllData& data);
        static hxResult_t onuMulticastProfile_getUsage(st_BllData& data);

        static hxResult_t onuMulticastProfile_setMcastMode(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setIgmpProxy(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setIgmpSnoopingFastLeave(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setIgmpTciVlan(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setIgmpTciPcp(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setIgmpTciCtrl(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setMcastVlanTagging(const st_BllData& data);
        static hxResult_t onuMulticastProfile_setMcastGemPort(const st_BllData& data);

        static CLIENT* rpcOnuMulticastProfileRoutine() { return programClient<ONUMCASTPROFILE_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
