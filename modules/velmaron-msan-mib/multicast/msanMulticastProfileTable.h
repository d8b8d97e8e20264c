// VELMARON-MSAN-MIB msanMulticastProfileTable: the multicast profile daemon's named profiles.
// No debug verbs.
//
//   msanMulticastProfileTable/msanMulticastProfileEntry[=<profile>][/<leaf>]
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibNamedProfile.h"
#include "mcastprofile.h"
#include "multicastProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanMulticastProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastProfileTable";
    static hxResult_t msanMulticastProfileTable_(uriParameters p, request_rec* r);

    // The profiles by name with their IGMP settings and whether an interface uses them. POST
    // creates the profile, then sends the settings the body names; PATCH sends them to a
    // profile no interface uses (54 before the body is read). DELETE by key, or by a body
    // naming the profiles. A stored proxy address of all ones is the node's management
    // address, asked of the network daemon only then.
    class msanMulticastProfileEntry : public hxNode::MibNamedProfile<msanMulticastProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast profile";
        static constexpr const char* kEntryName = "msanMulticastProfileEntry";
        static constexpr const char* kKeyName = kMcastProfileNameLeaf;
        static constexpr size_t kNameMax = sizeof(rpcMcastProf::name) - 1;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastProfileTable"};
        static constexpr int kMissingKeyCode = 40;

        // The daemon's profile record (rpcMcastProf) member by member.
        struct st_BllData {
            std::string name;
            char mark = 0;
            int multicastMode = 0, value4 = 0, suppression = 0, fastLeave = 0, igmpProxy = 0;
            unsigned proxyIpAddress = 0;
            int value9 = 0, proxyProtocolVersion = 0, filtering = 0, value12 = 0, groupLimit = 0, mvr = 0;
            bool applied = false;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kAppliedField = &st_BllData::applied;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The proxy address of all ones shown as the management address (30 without it).
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);

        // The profile and whether it is applied: 30 without a reply, 40 with the daemon's text
        // and status for a refusal of either.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `name` ("" the first); 45 after the last.
        static hxResult_t _getNext(const std::string& name, std::string& next);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        // The address a GET shows for the stored one.
        static hxResult_t multicastProfile_getIgmpProxyIpAddress(const st_BllData& data, std::string& address);
        static hxResult_t multicastProfile_setMulticastMode(const st_BllData& data);
        static hxResult_t multicastProfile_setIgmpSnoopingFastLeave(const st_BllData& data);
        static hxResult_t multicastProfile_setIgmpSnoopingSuppression(const st_BllData& data);
        static hxResult_t multicastProfile_setIgmpProxy(const st_BllData& data);
        static hxResult_t multicastProfile_setIgmpProxyIpAddress(const st_BllData& data);
        // Sent as its text; a value without one is 46 without a call.
        static hxResult_t multicastProfile_setIgmpFiltering(const st_BllData& data);
        static hxResult_t multicastProfile_setMulticastGroupLimit(const st_BllData& data);
        static hxResult_t multicastProfile_setMvr(const st_BllData& data);
        static hxResult_t multicastProfile_setIgmpProxyProtocolVersion(const st_BllData& data);
        static CLIENT* rpcMulticastProfileRoutine();
        static CLIENT* rpcNetworkRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
