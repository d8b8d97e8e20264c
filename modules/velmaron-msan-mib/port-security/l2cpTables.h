// VELMARON-MSAN-MIB: the L2CP daemon's layer 2 control protocols, its profiles and the
// protocols each profile holds with their rules. Every table serves the debug verbs.
//
//   msanL2cpProtocolTable/msanL2cpProtocolEntry[=<protocol>][/<leaf>]
//   msanL2cpProfileTable/msanL2cpProfileEntry[=<profile>][/<leaf>]
//   msanL2cpProfileProtocolTable/msanL2cpProfileProtocolEntry[=<profile>[,<protocol>]][/<leaf>]
//
// Names are percent-decoded. The daemon takes names of up to 33 characters; a longer one is
// refused (27) before any call, as it could not be sent.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "hxNodeReplace.h"
#include "l2cp.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

namespace l2cp {

constexpr size_t kNameMax = 33;

// A name the daemon cannot take: 27, `leaf` as detail.
inline hxResult_t checkName(hxResult_t res, const std::string& name, const char* leaf) {
    return hxNode::refuseLongName(std::move(res), name, kNameMax, leaf);
}

// One L2CP write: 0 done; 30 without a reply; else the status as backend code and its code
// from `codes`, `otherCode` for a status not among them.
template <class Stub>
hxResult_t write(hxResult_t res, CLIENT* (*client)(), Stub stub, std::initializer_list<hxNode::StatusCode> codes,
                 int otherCode) {
    return hxNode::rpcMappedCall(std::move(res), L2CP_PROG, client, stub, hxReplyIsStatus, codes, otherCode,
                                 hxNoCopy);
}

// A profile as the daemon lists it.
struct ListedProfile {
    std::string name;
    bool inUse = false;
};
// Every profile of the daemon, at most kMaxWalkSteps: 30 without a reply, 47 with the
// daemon's status for a refusal.
inline hxResult_t readProfiles(hxResult_t res, CLIENT* (*client)(), std::vector<ListedProfile>& profiles) {
    return hxRpcCall(
        std::move(res), L2CP_PROG, client, [](CLIENT* c) { return rpc_l2cp_profile_get_all_1(c); },
        [](const rpc_l2cp_profile_all* reply) { return static_cast<int>(reply->status); }, 47,
        [&](const rpc_l2cp_profile_all* reply) {
            const u_int count = std::min<u_int>(reply->profiles.profiles_len, hxNode::kMaxWalkSteps);
            for (u_int i = 0; i < count; ++i) {
                const rpc_l2cp_profile& profile = reply->profiles.profiles_val[i];
                profiles.push_back({profile.name != nullptr ? profile.name : "", profile.use != 0});
            }
        });
}

}  // namespace l2cp

class msanL2cpProtocolTable {
public:
    static constexpr const char* sHxModuleName = "msanL2cpProtocolTable";
    static hxResult_t msanL2cpProtocolTable_(uriParameters p, request_rec* r);

    // The protocols by name: destination MAC, EtherType and SubType. The daemon cannot change a
    // protocol, so PATCH deletes it and creates it again with the body's members over the
    // stored ones (its protect flag and number kept), and creates the old one again when the
    // new one is refused.
    class msanL2cpProtocolEntry : public hxNode::Mib<msanL2cpProtocolEntry> {
    public:
        static constexpr const char* sHxModuleName = "L2CP protocol";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanL2cpProtocolEntry";
        static constexpr const char* kKeyName = "msanL2cpProtocolName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanL2cpProtocolTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 242;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanL2cpProtocolDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        // The protocol as the daemon holds it, for a PATCH: what a re-create keeps and what
        // the restore puts back.
        struct Stored {
            bool read = false;
            bool protect = false;
            unsigned number = 0;
            unsigned macLength = 0;
            unsigned char mac[6] = {};
            int etherType = 0;
            int subType = 0;
        };
        struct st_BllData {
            std::string name;
            unsigned char macDestAddr[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            int etherType = 0xFFFF;
            int subType = 0xFF;
            unsigned macLength = 6;  // bytes of the daemon's MAC array
            Stored stored;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A MAC array of other than six bytes has no text (20).
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        // A write names its protocol in the URL (14) within the daemon's limit (27); the
        // table's writes run one at a time.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t _getProtocolAll(std::vector<st_BllData>& protocols);
        // The protocol of exactly that name, or 242 (backend code 0).
        static hxResult_t _getProtocol(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& protocols) { return _getProtocolAll(protocols); }
        static hxResult_t _getData(const std::string& name, st_BllData& data) { return _getProtocol(name, data); }
        // EtherType and SubType within their fields (245, 246) before the add.
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t _modify(st_BllData& data);
        // PATCH: the record read and merged is changed by _modify; POST sets nothing more.
        static hxResult_t _setValues(st_BllData& data) { return data.stored.read ? _modify(data) : result(); }
        static hxResult_t msanL2cpProtocolDebugSet(bool on) { return debugSet(on); }
        static bool msanL2cpProtocolDebugGet() { return debugGet(); }
        static CLIENT* rpcL2cpRoutine();

    private:
        static hxResult_t checkRanges(const st_BllData& data);
        static hxResult_t add(const st_BllData& data, bool protect, unsigned number);
        static hxNode::RemoveAndAdd& replacement();
    };
};

class msanL2cpProfileTable {
public:
    static constexpr const char* sHxModuleName = "msanL2cpProfileTable";
    static hxResult_t msanL2cpProfileTable_(uriParameters p, request_rec* r);

    // The profiles by name, with whether each is in use. POST creates one named by the URL or
    // the body; DELETE removes the URL's, or without one the body's
    // {"msanL2cpProfileEntry": {"msanL2cpProfileName": ...}}. A profile is not changed here.
    class msanL2cpProfileEntry : public hxNode::Mib<msanL2cpProfileEntry> {
    public:
        static constexpr const char* sHxModuleName = "L2CP profile";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanL2cpProfileEntry";
        static constexpr const char* kKeyName = "msanL2cpProfileName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanL2cpProfileTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 47;
        // A query walks the list and keeps the URL's name: an unknown one answers no entry.
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanL2cpProfileDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string name;
            std::string description;  // read from bodies, not kept by the daemon
            bool inUse = false;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // An empty body name names no profile.
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        static hxResult_t _getDataAll(std::vector<st_BllData>& profiles);
        // The profile of exactly that name, or 47 (backend code 0).
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _createNew(st_BllData& data);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t msanL2cpProfileDebugSet(bool on) { return debugSet(on); }
        static bool msanL2cpProfileDebugGet() { return debugGet(); }
        static CLIENT* rpcL2cpRoutine();
    };
};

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

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
