// VELMARON-MSAN-MIB msanSecurityProfileTable: the security profile daemon's named profiles. No
// debug verbs.
//
//   msanSecurityProfileTable/msanSecurityProfileEntry[=<profile>][/<leaf>]
//
// Profile names are percent-decoded; one longer than the daemon holds is refused
// (securityProfiles.h).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibNamedProfile.h"
#include "secprofile.h"
#include "securityProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSecurityProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanSecurityProfileTable";
    static hxResult_t msanSecurityProfileTable_(uriParameters p, request_rec* r);

    // The profiles by name with their 19 settings and whether an interface uses them. POST
    // creates the profile, then sends the settings the body names; PATCH sends them to a
    // profile no interface uses (54 before the body is read). DELETE by key, or by a body
    // naming the profiles ({"msanSecurityProfileName": ...} or an array of such objects).
    class msanSecurityProfileEntry : public hxNode::MibNamedProfile<msanSecurityProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Security profile";
        static constexpr const char* kEntryName = "msanSecurityProfileEntry";
        static constexpr const char* kKeyName = kSecProfileNameLeaf;
        static constexpr size_t kNameMax = sizeof(rpcSecProf::name) - 1;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanSecurityProfileTable"};
        // ARP inspection after the three binding limits; storm control and rate limits follow.
        static constexpr std::array<const char*, 11> kSetterOrder{
            "msanSecurityProfileProtectedPort",         "msanSecurityProfileMacSg",
            "msanSecurityProfileMacLimit",              "msanSecurityProfilePortSecurity",
            "msanSecurityProfileIpSg",                  "msanSecurityProfileIpSgIpv6",
            "msanSecurityProfileIpSgFilteringMode",     "msanSecurityProfileIpSgBindingLimit",
            "msanSecurityProfileIpSgBindingLimitDhcpv6", "msanSecurityProfileIpSgBindingLimitND",
            "msanSecurityProfileArpInspec"};

        // The daemon's profile record (rpcSecProf) member by member; the flag byte and the two
        // settings without a leaf are kept as read.
        struct st_BllData {
            std::string name;
            char flag = 0;
            int macSg = 0, protectedPort = 0, portSecurity = 0, macLimit = 0, ipSg = 0, ipSgIpv6 = 0;
            int ipSgBindingLimit = 0, ipSgBindingLimitDhcpv6 = 0, ipSgBindingLimitNd = 0;
            int ipSgFilteringMode = 0;  // 1 or 0
            int arpSg = 0, arpInspection = 0, macForcedForwarding = 0;
            int stormControlBroadcast = 0, stormControlMulticast = 0, stormControlUnicast = 0;
            int appRateLimitDhcp = 0, appRateLimitIgmp = 0, appRateLimitPppoe = 0, appRateLimitStp = 0,
                appRateLimitMn = 0;
            bool applied = false;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kAppliedField = &st_BllData::applied;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The members read with their types (21, 22, 23, 32); the filtering mode stored as 1 for
        // 1 and 0 for any other value.
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The profile and whether it is applied: 30 without a reply, 47 with the daemon's text
        // and status for a refusal of either; detail "Get data".
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // The profile after `name` ("" the first); 45 after the last.
        static hxResult_t _getNext(const std::string& name, std::string& next);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        static hxResult_t securityProfile_setProtectedPort(const st_BllData& data);
        static hxResult_t securityProfile_setMacSg(const st_BllData& data);
        static hxResult_t securityProfile_setMacLimit(const st_BllData& data);
        static hxResult_t securityProfile_setPortSecurity(const st_BllData& data);
        static hxResult_t securityProfile_setIpsg(const st_BllData& data);
        static hxResult_t securityProfile_setIpsgIpv6(const st_BllData& data);
        static hxResult_t securityProfile_setIpsgFilteringMode(const st_BllData& data);
        static hxResult_t securityProfile_setIpsgBindingLimit(const st_BllData& data);
        static hxResult_t securityProfile_setIpsgBindingLimitIpv6(const st_BllData& data);
        static hxResult_t securityProfile_setIpsgBindingLimitNd(const st_BllData& data);
        static hxResult_t securityProfile_setArpInspect(const st_BllData& data);
        // 110 for a type outside rpcSecProfStormType, 111 outside rpcSecProfArlType.
        static hxResult_t securityProfile_setStrormControl(const st_BllData& data, rpcSecProfStormType type);
        static hxResult_t securityProfile_setArl(const st_BllData& data, rpcSecProfArlType type);
        static CLIENT* rpcSecurityProfileRoutine();

    private:
        template <rpcSecProfStormType T>
        static hxResult_t setStorm(const st_BllData& data) {
            return securityProfile_setStrormControl(data, T);
        }
        template <rpcSecProfArlType T>
        static hxResult_t setArlOf(const st_BllData& data) {
            return securityProfile_setArl(data, T);
        }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
