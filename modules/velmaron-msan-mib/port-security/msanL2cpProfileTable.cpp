// The L2CP profile table: only its variation points, its reads and its writes.
#include "msanL2cpProfileTable.h"

#include <algorithm>

#include "hxRpcCall.h"
#include "l2cpTables.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Profile = msanL2cpProfileTable::msanL2cpProfileEntry;

namespace {

// The name leaf's mask bit, cleared by parseJson when the body gives an empty name.
constexpr uint32_t kNameBit = 0x1;

// The daemon keeps no description: it is always shown empty.
void renderNoDescription(const Profile::st_BllData&, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(""));
}

}  // namespace

hxResult_t msanL2cpProfileTable::msanL2cpProfileTable_(uriParameters p, request_rec* r) {
    return Profile::listLevel(p, r);
}

CLIENT* Profile::rpcL2cpRoutine() { return programClient<L2CP_PROG>(); }

const std::vector<hxNode::Leaf<Profile::st_BllData>>& Profile::leaves() {
    using R = st_BllData;
    // The description leaf keeps its writable parse but takes a renderer that ignores the data.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        hxNode::Leaf<R> description = hxNode::writable("msanL2cpProfileDescription", &R::description);
        description.render = renderNoDescription;
        return std::vector<hxNode::Leaf<R>>{
            hxNode::writable(kKeyName, &R::name),
            description,
            hxNode::mib::truthValue("msanL2cpProfileUsage", &R::inUse, "msanL2cpProfileUsage"),
        };
    }();
    return table;
}

hxResult_t Profile::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = Mib::parseJson(data, body);
    // An empty name is treated as no name at all, so the generic handler looks for the name
    // elsewhere, such as in the URL.
    if (res.code == 0 && data.name.empty()) data.mask &= ~kNameBit;
    return res;
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Profile::_getDataAll(std::vector<st_BllData>& profiles) {
    // Cleared first, so a failed read returns no stale profiles.
    profiles.clear();
    std::vector<l2cp::ListedProfile> listed;
    hxResult_t res = l2cp::readProfiles(result(), rpcL2cpRoutine, listed);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    for (const l2cp::ListedProfile& l : listed) {
        st_BllData data;
        data.name = l.name;
        data.inUse = l.inUse;
        profiles.push_back(data);
    }
    return res;
}

hxResult_t Profile::_getData(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> profiles;
    hxResult_t res = _getDataAll(profiles);
    if (res.code != 0) return res;
    // A linear, exact-match search over the full list; each single look-up re-reads every profile.
    auto found = std::find_if(profiles.begin(), profiles.end(), [&](const st_BllData& p) { return p.name == name; });
    if (found == profiles.end()) return fail(kNotFoundCode, __LINE__);
    data = *found;
    return res;
}

// ---- writing ------------------------------------------------------------------------------

// Both flags clear; the description is not sent.
hxResult_t Profile::_createNew(st_BllData& data) {
    // The name's length is checked before any RPC call.
    hxResult_t res = l2cp::checkName(result(), data.name, kKeyName);
    if (res.code != 0) return res;
    // Value-initialised, so only the name is sent and both flags go to the daemon as zero.
    rpc_l2cp_profile profile{};
    profile.name = const_cast<char*>(data.name.c_str());
    // An existing profile is refused with 49; any other failure reports 42.
    return l2cp::write(result(), rpcL2cpRoutine, [&](CLIENT* c) { return rpc_l2cp_profile_add_1(profile, c); },
                       {{L2CP_PROFILE_EXISTS, 49}}, 42);
}

hxResult_t Profile::_delete(const std::string& name) {
    hxResult_t res = l2cp::checkName(result(), name, kKeyName);
    if (res.code != 0) return res;
    return l2cp::write(result(), rpcL2cpRoutine,
                       [&](CLIENT* c) { return rpc_l2cp_profile_del_1(const_cast<char*>(name.c_str()), c); },
                       {{L2CP_PROFILE_NOT_FOUND, 40}, {L2CP_PROFILE_PROTECTED, 51}, {L2CP_PROFILE_IN_USE, 50}}, 44);
}

// Without a name in the URL the body names the profile: {"msanL2cpProfileEntry":
// {"msanL2cpProfileName": "<name>"}}.
hxResult_t Profile::http_DELETE(uriParameters p, request_rec* r) {
    // A name in the URL, or a leaf after it, takes the generic delete path.
    if (!p[1].empty()) return Mib::http_DELETE(p, r);
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // With no name in the URL, a missing body, a missing entry object and a missing name member
    // all report 41 against the name leaf, while a body that is not an object reports 21.
    if (!given) return fail(41, __LINE__, kKeyName);
    if (!body.IsObject()) return fail(21, __LINE__);
    rapidjson::Value* entry = nullptr;
    // An answer of 1 means the member exists but has the wrong type, with res set; 2 means it is
    // absent.
    int answer = hxJson::checkRead_Object(kEntryName, body, entry, res, "");
    if (answer == 1) return res;
    if (answer == 2) return fail(41, __LINE__, kKeyName);
    std::string name;
    answer = hxJson::checkRead_String(kKeyName, *entry, name, res, "");
    if (answer == 1) return res;
    if (answer == 2) return fail(41, __LINE__, kKeyName);
    // The body's name goes through the same length check in _delete as a URL name.
    return _delete(name);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
