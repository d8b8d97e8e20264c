// VELMARON-MSAN-MIB: the security profile daemon's named profiles and the access lists bound
// to each.
//
//   msanSecurityProfileTable/msanSecurityProfileEntry[=<profile>][/<leaf>]
//   msanSecurityAclProfileTable/msanSecurityAclProfileEntry[=<profile>[,<direction>][,<sequence>][,<index>][,<mac acl>]]
//
// Profile names are percent-decoded; the daemon holds 32 characters of a name, and a longer
// one is refused (27) before any call. Neither table serves the debug verbs.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibNamedProfile.h"
#include "secprofile.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

constexpr const char* kSecProfileNameLeaf = "msanSecurityProfileName";

namespace sec_profile {

// A profile name the daemon cannot hold: 27, the name leaf as detail.
hxResult_t checkName(hxResult_t res, const std::string& name);

}  // namespace sec_profile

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

class msanSecurityAclProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanSecurityAclProfileTable";
    // Slots: entry, profile (decoded), direction, sequence, ACL index, MAC ACL name. A key part
    // that does not fit its place slides into the next that takes it; a number part that is not
    // a whole decimal int, or a bad escape, is 17, and so is a key a write does not give whole.
    static hxResult_t msanSecurityAclProfileTable_(uriParameters p, request_rec* r);

    // The access lists bound to profiles: an IP ACL by its number or a MAC ACL by its name, in
    // direction 1 or 2, at a sequence. A GET lists every binding of the key's profile (the other
    // key parts do not narrow it), or of every profile. POST binds the key's ACL, or without a
    // key the body's bindings ({...} or {"msanSecurityAclProfileEntry": [...]}), each checked
    // before the first is made. DELETE removes the key's binding, or every binding of the
    // profile when the key is its name alone.
    class msanSecurityAclProfileEntry : public hxNode::MibLookUpList<msanSecurityAclProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "Security ACL";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanSecurityAclProfileEntry";
        static constexpr const char* kKeyName = kSecProfileNameLeaf;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanSecurityAclProfileTable"};

        // One profile's bindings in the daemon's order.
        struct st_AllAcl {
            std::string name;
            std::vector<rpcResultAcl> acls;
        };
        struct st_BllData {
            std::string name;               // the profile
            rpcResultAcl acl{};             // one binding as the daemon holds it
            std::vector<st_AllAcl> allAcls;  // filled by _getData and _getDataAll
            int direction = 0;              // as a body gives them
            int sequence = 0;
            int aclIndex = 0;
            std::string aclMacName;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // Every leaf, whatever the URL holds after the key.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_POST(uriParameters p, request_rec* r) { return http_POST_PATCH(true, p, r); }
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // 20 for an IP ACL whose number does not fit an int.
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        // The body's bindings: the object itself, or the array under "msanSecurityAclProfileEntry"
        // (21 for another type there, for no element, for an element that is no object or
        // whose direction is not 1 or 2); 22 and 23 for members of another type, 27 for names
        // longer than the daemon holds.
        static hxResult_t parseJson(std::vector<st_BllData>& items, rapidjson::Value& body, bool& isArray);

        // The bindings a GET answers: the key's profile, or every profile (with a query every
        // profile is read and those other than the key's passed over).
        static hxResult_t lookUp(const std::string& profile, bool query, std::vector<st_BllData>& bindings);
        static hxResult_t _getData(const std::string& profile, st_BllData& data);
        static hxResult_t _getDataAll(st_BllData& data);
        static hxResult_t _getNext(const std::string& profile, std::string& next);
        static hxResult_t _createNew(const std::string& profile, int direction, int sequence, int aclIndex,
                                     const std::string& aclMacName);
        static hxResult_t _delete(const std::string& profile, int direction, int aclIndex,
                                  const std::string& aclMacName, bool all);
        // 40 with the daemon's text when it does not hold the profile.
        static hxResult_t checkSecurityProfileName(const std::string& profile);
        static CLIENT* rpcSecurityProfileRoutine();

    private:
        // One profile's bindings walked by their cursor, appended to `data` when the walk ends.
        static hxResult_t readBindings(hxResult_t res, const std::string& profile, st_BllData& data);
        // The body-form POST and the key-form POST.
        static hxResult_t postBody(request_rec* r);
        // The bindings a body names, when the request has one (`given`).
        static hxResult_t bodyItems(request_rec* r, bool& given, std::vector<st_BllData>& items);
        static hxResult_t postKey(const uriParameters& p, request_rec* r);
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
