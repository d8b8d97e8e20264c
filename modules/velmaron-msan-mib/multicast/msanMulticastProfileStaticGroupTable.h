// VELMARON-MSAN-MIB msanMulticastProfileStaticGroupTable: the static groups of the multicast
// profiles. Serves the debug verbs.
//
//   msanMulticastProfileStaticGroupTable/msanMulticastProfileStaticGroupEntry[=<profile>[,<a.b.c.d>]][/<leaf>]
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE with the profile alone removes all its groups, reading no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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
        // A keyed DELETE's body key is read as a POST reads an item (both leaves are the key),
        // so a text the POST refuses is that refusal, before it is held against the URL's.
        static hxResult_t parseBodyKey(st_BllData& data, rapidjson::Value& body) { return parseJson(data, body); }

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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
