// VELMARON-MSAN-MIB msanSecurityAclProfileTable: the access lists the security profile daemon
// binds to each profile. No debug verbs.
//
//   msanSecurityAclProfileTable/msanSecurityAclProfileEntry[=<profile>[,<direction>][,<sequence>][,<index>][,<mac acl>]]
//
// Profile names are percent-decoded; one longer than the daemon holds is refused
// (securityProfiles.h).
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "secprofile.h"
#include "securityProfiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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
        // The entries may come under the entry's name as an array, on every write, DELETE included.
        static constexpr unsigned kBodyForms = hxNode::kEntryListBody;
        // A DELETE with the profile alone removes all its bindings, reading no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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
        // The level's slots are all key parts: a member named below the binding stays in the
        // tail, where a POST's check reads it and a DELETE is refused for it.
        static std::string deleteLeaf(const uriParameters&) { return std::string(); }
        static constexpr bool kLeafInTail = true;
        // The profile, the direction and the ACL (a number, or 0 and a MAC list's name) name one
        // binding; the profile alone names all of them.
        static bool deleteGivesWholeKey(const uriParameters& p);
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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
