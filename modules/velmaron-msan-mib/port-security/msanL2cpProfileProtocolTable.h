// VELMARON-MSAN-MIB msanL2cpProfileProtocolTable: the protocols each L2CP profile holds with
// their rules. Serves the debug verbs.
//
//   msanL2cpProfileProtocolTable/msanL2cpProfileProtocolEntry[=<profile>[,<protocol>]][/<leaf>]
//
// Names are percent-decoded; one longer than the daemon takes is refused (l2cpTables.h).
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanL2cpProfileProtocolTable {
public:
    static constexpr const char* sHxModuleName = "msanL2cpProfileProtocolTable";
    static hxResult_t msanL2cpProfileProtocolTable_(uriParameters p, request_rec* r);

    // The protocols of each profile with their rules (1 to 3 for the daemon's 0 to 2), keyed by
    // the profile and the protocol. Writes take one entry, named by the URL's whole key, or
    // {"msanL2cpProfileProtocolEntry": [...]}, every item checked before the first change and
    // the items before a refusal left done. POST adds; PATCH changes the rule by removing the
    // protocol and adding it again (the old rule put back when the new one is refused); DELETE
    // removes the URL's protocol, or every protocol of the URL's profile.
    class msanL2cpProfileProtocolEntry : public hxNode::MibLookUpList<msanL2cpProfileProtocolEntry> {
    public:
        static constexpr const char* sHxModuleName = "L2CP profile protocol";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanL2cpProfileProtocolEntry";
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE with the profile alone removes all its protocols, reading no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanL2cpProfileProtocolTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanL2cpProfileProtocolDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string profileName;
            std::string protocolName;
            int rule = 0;  // the daemon's 0 to 2
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The names (22, 27) and the rule, an integer (23) of 1 to 3 (21).
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        // The entries a GET answers for the URL's key: every one, a profile's (none for an
        // unknown profile), or one (221 when the profile does not hold it).
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries);
        static hxResult_t _getAllProfiles(std::vector<st_BllData>& entries);
        static hxResult_t _getProfile(const std::string& profile, std::vector<st_BllData>& entries);
        static hxResult_t _getProfileProtocol(const std::string& profile, const std::string& protocol,
                                              st_BllData& data);
        static hxResult_t _createNew(const st_BllData& data);
        // An empty protocol name removes every protocol of the profile.
        static hxResult_t _delete(const st_BllData& data);
        static hxResult_t _delete(const hxNode::Key& key);
        static hxResult_t _modifyProtocolRule(const st_BllData& data);
        static hxResult_t msanL2cpProfileProtocolDebugSet(bool on) { return debugSet(on); }
        static bool msanL2cpProfileProtocolDebugGet() { return debugGet(); }
        static CLIENT* rpcL2cpRoutine();

    private:
        // The protocols of the profiles named `profile` (all when empty), kept to `protocol`
        // when given; `first` stops at the first one.
        static hxResult_t readEntries(const std::string& profile, const std::string& protocol, bool first,
                                      std::vector<st_BllData>& entries);
        static hxNode::RemoveAndAdd& replacement();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
