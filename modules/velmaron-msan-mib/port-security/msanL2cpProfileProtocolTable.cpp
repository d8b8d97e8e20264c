// The L2CP profile protocol table: only its variation points, its look-ups and its writes.
#include "msanL2cpProfileProtocolTable.h"

#include <algorithm>
#include <iterator>

#include "hxRpcCall.h"
#include "l2cpTables.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using ProfileProto = msanL2cpProfileProtocolTable::msanL2cpProfileProtocolEntry;

namespace {

constexpr const char* kProfileLeaf = "msanL2cpProfileName";
constexpr const char* kProtocolLeaf = "msanL2cpProtocolName";
constexpr const char* kRuleLeaf = "msanL2cpProfileProtocolRule";
// Mask bits of the leaves, in leaf order.
constexpr uint32_t kProfileBit = 0x1, kProtocolBit = 0x2, kRuleBit = 0x4;
constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Name};
// The daemon's rules and the numbers shown for them.
constexpr hxNode::ValueMap kRules[] = {{0, 1}, {1, 2}, {2, 3}};

// The URL's key split into its parts; listLevel has checked that it splits.
hxNode::Key urlKey(const std::string& raw) {
    hxNode::Key key;
    if (!raw.empty()) hxNode::splitCompositeKey(raw, kKeyKinds, std::size(kKeyKinds), key);
    return key;
}

// The names a URL key gives within the daemon's limit.
hxResult_t checkKeyNames(hxResult_t res, const hxNode::Key& key) {
    res = l2cp::checkName(std::move(res), key.part(0), kProfileLeaf);
    if (res.code != 0) return res;
    return l2cp::checkName(std::move(res), key.part(1), kProtocolLeaf);
}

}  // namespace

// The entry; the key: the profile and, after a comma, the protocol, both percent-encoded
// names; the leaf. The key stays whole in slot 1 for the template, which splits it.
const hxNode::Expression ProfileProto::kLevel = {
    "([a-zA-Z0-9\\-]+)(=(([0-9a-zA-Z%_~\\.\\-]+)(,([0-9a-zA-Z%_~\\.\\-]+))?))?(\\/([a-zA-Z0-9\\-]+))?",
    {1, 3, 8},
    3};

// Every URL under this table's path goes through the shared list-level handler, which calls back
// into the look-ups and writes below.
hxResult_t msanL2cpProfileProtocolTable::msanL2cpProfileProtocolTable_(uriParameters p, request_rec* r) {
    return ProfileProto::listLevel(p, r);
}

// The RPC client for the L2CP daemon's program; every look-up and write here passes this function
// to the call helpers rather than holding a client.
CLIENT* ProfileProto::rpcL2cpRoutine() { return programClient<L2CP_PROG>(); }

// One RemoveAndAdd shared by every write of this entry. POST, PATCH and DELETE take serialise() on
// it before the first daemon change, and _modifyProtocolRule runs its remove, add and restore
// steps through it.
hxNode::RemoveAndAdd& ProfileProto::replacement() {
    static hxNode::RemoveAndAdd steps;
    return steps;
}

// The two key parts, profile then protocol, in the order splitCompositeKey yields them for a URL
// key such as "p1,lacp".
const std::vector<hxNode::KeyPart<ProfileProto::st_BllData>>& ProfileProto::keyParts() {
    using R = st_BllData;
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(kProfileLeaf, &R::profileName, 163),
        hxNode::namePart(kProtocolLeaf, &R::protocolName, 163),
    };
    return parts;
}

// The table is built once on the first call and shared by every later call.
const std::vector<hxNode::Leaf<ProfileProto::st_BllData>>& ProfileProto::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::writable(kProfileLeaf, &R::profileName),
        hxNode::writable(kProtocolLeaf, &R::protocolName),
        // Shown from the daemon's rule (20 for a rule without a number); parseJson reads it.
        hxNode::mapped(kRuleLeaf, &R::rule, kRules),
    };
    return table;
}

// The generic parse reads the leaves first; the names are checked only when their mask bit shows
// the body gave them, and the rule is then read on its own.
hxResult_t ProfileProto::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code != 0) return res;
    if ((data.mask & kProfileBit) != 0 && (res = l2cp::checkName(result(), data.profileName, kProfileLeaf)).code != 0)
        return res;
    if ((data.mask & kProtocolBit) != 0 &&
        (res = l2cp::checkName(result(), data.protocolName, kProtocolLeaf)).code != 0)
        return res;
    int rule = 0;
    // An answer of 1 means the member was present but not a number, with res already set; 0 means
    // a number was read; any other answer means no rule was given, which leaves the rule bit
    // clear.
    const int answer = hxJson::checkRead_Number(kRuleLeaf, body, rule, res, "");
    if (answer == 1) return res;
    if (answer == 0) {
        // The body's rule is 1 to 3 and the daemon's is 0 to 2. For example, 3 is stored as 2,
        // while 0 or 4 fail with 21. Setting the rule bit is what lets a POST item pass the rule
        // check in http_POST_PATCH.
        if (rule < 1 || rule > 3) return fail(21, __LINE__);
        data.rule = rule - 1;
        data.mask |= kRuleBit;
    }
    return result();
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t ProfileProto::readEntries(const std::string& profile, const std::string& protocol, bool first,
                                     std::vector<st_BllData>& entries) {
    // Cleared first, so a failing daemon call never hands back entries left over from an earlier
    // call.
    entries.clear();
    std::vector<l2cp::ListedProfile> profiles;
    // Only the profile list is read here; each profile's protocols come from a separate call in
    // the loop.
    hxResult_t res = l2cp::readProfiles(result(), rpcL2cpRoutine, profiles);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    for (const l2cp::ListedProfile& listed : profiles) {
        const std::string& name = listed.name;
        // Profile names are compared exactly; an unknown profile simply matches nothing and yields
        // no entries with success.
        if (!profile.empty() && name != profile) continue;
        res = hxRpcCall(
            result(), L2CP_PROG, rpcL2cpRoutine,
            [&](CLIENT* c) { return rpc_l2cp_profile_proto_get_all_1(const_cast<char*>(name.c_str()), c); },
            [](const rpc_l2cp_profile_proto_all* reply) { return static_cast<int>(reply->status); }, 47,
            [&](const rpc_l2cp_profile_proto_all* reply) {
                // The cap counts entries across all profiles, not per reply, so a walk stops at
                // kMaxWalkSteps in total.
                for (u_int i = 0; i < reply->protos.protos_len && entries.size() < hxNode::kMaxWalkSteps; ++i) {
                    const rpc_l2cp_profile_proto& held = reply->protos.protos_val[i];
                    st_BllData data;
                    data.profileName = name;
                    // A protocol without a name in the reply becomes an empty name.
                    data.protocolName = held.name != nullptr ? held.name : "";
                    data.rule = static_cast<int>(held.rule);
                    if (protocol.empty() || data.protocolName == protocol) entries.push_back(data);
                }
            });
        if (res.code != 0) {
            hxNode::traceFailure(debug(), __func__, __LINE__);
            return res;
        }
        // With first set, the walk stops at the first profile that gave a match. The cap also ends
        // the walk over the remaining profiles.
        if ((first && !entries.empty()) || entries.size() >= hxNode::kMaxWalkSteps) break;
    }
    // One reply can hold several matches, for example when no protocol is named, so first trims
    // the result to the earliest one.
    if (first && entries.size() > 1) entries.resize(1);
    return res;
}

hxResult_t ProfileProto::_getAllProfiles(std::vector<st_BllData>& entries) { return readEntries("", "", false, entries); }

hxResult_t ProfileProto::_getProfile(const std::string& profile, std::vector<st_BllData>& entries) {
    return readEntries(profile, "", false, entries);
}

hxResult_t ProfileProto::_getProfileProtocol(const std::string& profile, const std::string& protocol,
                                             st_BllData& data) {
    std::vector<st_BllData> entries;
    hxResult_t res = readEntries(profile, protocol, true, entries);
    if (res.code != 0) return res;
    // A found profile that does not hold the protocol, or a profile that is missing altogether,
    // both end here with 221.
    if (entries.empty()) return fail(221, __LINE__);
    data = entries.front();
    return res;
}

// A query keeps what the look-up found: it already holds only the key's parts.
hxResult_t ProfileProto::lookUp(const std::string& raw, bool, std::vector<st_BllData>& entries) {
    const hxNode::Key key = urlKey(raw);
    // A key with no parts lists every profile's protocols, and a profile alone lists its own. Only
    // a full key can fail as not found.
    if (!key.has(0)) return _getAllProfiles(entries);
    if (!key.has(1)) return _getProfile(key.part(0), entries);
    st_BllData data;
    hxResult_t res = _getProfileProtocol(key.part(0), key.part(1), data);
    if (res.code == 0) entries.assign(1, data);
    return res;
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t ProfileProto::_createNew(const st_BllData& data) {
    // The daemon's refusals map to the listed result codes; any other failure reports 42.
    return l2cp::write(
        result(), rpcL2cpRoutine,
        [&](CLIENT* c) {
            return rpc_l2cp_profile_proto_add_1(const_cast<char*>(data.profileName.c_str()),
                                                const_cast<char*>(data.protocolName.c_str()),
                                                static_cast<rpc_l2cp_rule>(data.rule), c);
        },
        {{L2CP_PROFILE_NOT_FOUND, 41},
         {L2CP_PROFILE_PROTECTED, 51},
         {L2CP_PROFILE_IN_USE, 50},
         {L2CP_PROTO_NOT_FOUND, 223},
         {L2CP_PROTO_IN_USE, 222}},
        42);
}

hxResult_t ProfileProto::_delete(const st_BllData& data) {
    char* profile = const_cast<char*>(data.profileName.c_str());
    return l2cp::write(
        result(), rpcL2cpRoutine,
        [&](CLIENT* c) {
            // An empty protocol name selects the daemon's remove-all call for the profile.
            if (data.protocolName.empty()) return rpc_l2cp_profile_proto_del_all_1(profile, c);
            return rpc_l2cp_profile_proto_del_1(profile, const_cast<char*>(data.protocolName.c_str()), c);
        },
        {{L2CP_PROFILE_NOT_FOUND, 41},
         {L2CP_PROFILE_PROTECTED, 51},
         {L2CP_PROFILE_IN_USE, 50},
         {L2CP_PROTO_NOT_FOUND, 223},
         {L2CP_PROTO_NOT_IN_PROFILE, 221}},
        44);
}

// http_DELETE calls this only for a key without a protocol part, so the protocol name it builds is
// empty and every protocol of the profile goes.
hxResult_t ProfileProto::_delete(const hxNode::Key& key) {
    st_BllData data;
    data.profileName = key.part(0);
    data.protocolName = key.part(1);
    return _delete(data);
}

// The protocol removed and added with the new rule; a refused add puts the old rule back.
hxResult_t ProfileProto::_modifyProtocolRule(const st_BllData& data) {
    st_BllData current;
    // The current rule is read before anything is removed. A missing protocol therefore fails with
    // no change, and the restore step has the old rule to add back.
    hxResult_t res = _getProfileProtocol(data.profileName, data.protocolName, current);
    if (res.code != 0) return res;
    return replacement().run([&] { return _delete(data); }, [&] { return _createNew(data); },
                             [&] { return _createNew(current); });
}

// One entry under the URL's whole key, or the body's list; every item read and checked before
// the first change. POST needs each item's rule (163); a PATCH item without one changes nothing.
hxResult_t ProfileProto::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    const hxNode::Key key = urlKey(p[1]);
    // Both URL names are length-checked before the body is read.
    hxResult_t res = checkKeyNames(result(), key);
    if (res.code != 0) return res;
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) return fail(11, __LINE__);
    // A single entry is the one the URL names whole.
    if (body.IsObject() && !body.HasMember(kEntryName)) {
        if (!key.has(0)) return fail(14, __LINE__, kProfileLeaf);
        if (!key.has(1)) return fail(14, __LINE__, kProtocolLeaf);
    }
    std::vector<st_BllData> items;
    bool listForm = false;
    res = readBodyEntries(p, body, items, listForm);
    if (res.code != 0) return res;
    // Every POST item must carry a rule before any item is written, so a missing rule changes
    // nothing.
    if (post) {
        for (const st_BllData& item : items)
            if ((item.mask & kRuleBit) == 0) return fail(163, __LINE__, kRuleLeaf);
    }
    // The lock is held until the function returns. Items run in order, and the first failure
    // returns with the earlier items left done.
    auto held = replacement().serialise();
    for (const st_BllData& item : items) {
        if (post) res = _createNew(item);
        else if ((item.mask & kRuleBit) != 0) res = _modifyProtocolRule(item);
        if (res.code != 0) return res;
    }
    return result();
}

// The URL's protocol, or without one every protocol of the URL's profile.
hxResult_t ProfileProto::http_DELETE(uriParameters p, request_rec* r) {
    const hxNode::Key key = urlKey(p[1]);
    if (!key.has(0)) return fail(14, __LINE__, kProfileLeaf);
    hxResult_t res = checkKeyNames(result(), key);
    if (res.code != 0) return res;
    auto held = replacement().serialise();
    // A protocol or a leaf in the URL goes to the generic delete. A profile alone removes all of
    // that profile's protocols without reading a body.
    if (key.has(1) || !p[2].empty()) return Mib::http_DELETE(p, r);
    return _delete(key);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
