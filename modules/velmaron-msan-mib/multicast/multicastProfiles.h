// VELMARON-MSAN-MIB: the multicast profile daemon's named profiles and their static groups.
//
//   msanMulticastProfileTable/msanMulticastProfileEntry[=<profile>][/<leaf>]
//   msanMulticastProfileStaticGroupTable/msanMulticastProfileStaticGroupEntry[=<profile>[,<a.b.c.d>]][/<leaf>]
//
// Profile names are percent-decoded; the daemon holds 32 characters of a name, and a longer one
// is refused (27) before any call. Only the static group table serves the debug verbs.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibNamedProfile.h"
#include "mcastprofile.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

constexpr const char* kMcastProfileNameLeaf = "msanMulticastProfileName";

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

class msanMulticastProfileStaticGroupTable {
public:
    static constexpr const char* sHxModuleName = "msanMulticastProfileStaticGroupTable";
    static hxResult_t msanMulticastProfileStaticGroupTable_(uriParameters p, request_rec* r);

    // The static groups of the profiles, keyed by profile and group address (absent or 0.0.0.0:
    // every group of the profile). A GET walks the profiles and their groups; POST adds the
    // key's group or the body's ({...} or {"msanMulticastProfileStaticGroupEntry": [...]}),
    // each checked before the first is added; DELETE removes one group or all of a profile.
    class msanMulticastProfileStaticGroupEntry : public hxNode::MibLookUpList<msanMulticastProfileStaticGroupEntry> {
    public:
        static constexpr const char* sHxModuleName = "Multicast profile static group";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanMulticastProfileStaticGroupEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanMulticastProfileStaticGroupTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanMulticastProfileStaticGroupDebugSet";
        static constexpr unsigned kTraceSlots = 4;
        static constexpr bool kObjectBodyLogged = true;

        struct st_BllData {
            std::string name;
            unsigned groupIpAddr = 0;  // first octet most significant
            std::string groupIpText;   // the address as the key or a body gives it
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        // A body item: the name within what the daemon holds (22, 27), the address a dotted
        // IPv4 literal (22, 21).
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The groups a GET answers: one group (41 when the profile does not hold it), a
        // profile's, or every profile's; with a query every profile is walked and kept to the key.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& groups);
        static hxResult_t _getNextProfile(const std::string& previous, std::string& next);
        // 41 when the daemon does not hold the profile.
        static hxResult_t _getProfile(const std::string& name);
        static hxResult_t _getNextGroup(const std::string& name, unsigned previous, unsigned& next);
        // The group when the profile holds it; 45 after its last group or after 5000 groups.
        static hxResult_t _getGroup(const std::string& name, unsigned address, st_BllData& group);
        static hxResult_t _createNew(const std::vector<st_BllData>& groups);
        static hxResult_t _delete(st_BllData group);
        static hxResult_t msanMulticastProfileStaticGroupDebugSet(bool on) { return debugSet(on); }
        static bool msanMulticastProfileStaticGroupDebugGet() { return debugGet(); }
        static CLIENT* rpcMulticastProfileRoutine();

    private:
        // The URL's key: the profile decoded, the address a dotted IPv4 literal (else 17).
        static hxResult_t urlKey(const std::string& raw, hxNode::Key& key);
        // Every group of one profile, in the daemon's order.
        static hxResult_t groupsOf(const std::string& name, std::vector<st_BllData>& groups);
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
