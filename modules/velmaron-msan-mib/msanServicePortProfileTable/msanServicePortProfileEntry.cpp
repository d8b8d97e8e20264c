// msanServicePortProfileTable: the walks over the interfaces and the profiles applied to each,
// and the applications and removals.
#include "msanServicePortProfileEntry.h"

#include <vector>

#include "hxRpcCall.h"
#include "../msan_port_profile_walk.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

using Entry = msanServicePortProfileTable::msanServicePortProfileEntry;
using R = Entry::st_BllData;

namespace {

// The interface's JSON member. The profile's member is kKeyName.
constexpr const char* kInterfaceLeaf = "ifName";
// The detail shown with codes 22 and 1040 when the interface part is refused.
constexpr const char* kInterfaceLabel = "Interface name";
// The detail shown with codes 22 and 43 when the profile part is refused.
constexpr const char* kProfileLabel = "Service profile name";
// Bits that parseJson sets when the body holds the member. recordOf uses them to tell a body that
// names a part from a body that leaves the part to the URL.
constexpr unsigned kBodyInterface = 1;
constexpr unsigned kBodyProfile = 2;

// These two lambdas are how hxRpcCallWithText reads the daemon's answer code and its message text.
constexpr auto kCode = [](const rpcServProfileResult* r) { return static_cast<int>(r->code); };
constexpr auto kText = [](const rpcServProfileResult* r) { return yrpc::textOfField(r->message); };

// An application or removal of `data`'s profile on its interface: the interface's id first.
template <class Stub>
hxResult_t applyCall(const R& data, int failCode, Stub stub) {
    // The interface name is turned into its id first. If that fails, the daemon is never asked to
    // apply or remove the profile.
    unsigned id = 0;
    hxResult_t res = Entry::_getInterfaceId(data.interfaceName, id);
    if (res.code != 0) return res;
    // The stubs take a non-const char*. name points into data.profileName, which lives until this
    // call returns.
    char* name = const_cast<char*>(data.profileName.c_str());
    // failCode is 42 for an application and 44 for a removal.
    res = hxRpcCallWithText(
        Entry::result(), SERVPROFILE_PROG, Entry::rpcServProfileRoutine,
        [&](CLIENT* c) { return stub(name, static_cast<int>(id), c); }, kCode, kText, failCode, hxNoCopy);
    return Entry::traced(res, __func__, __LINE__);
}

// The record of one body or URL key: with a body its members, which must agree with what the
// URL's key gives (1040, 43) and take its parts where they are absent; then 136 without an
// interface and 41 without a profile.
hxResult_t recordOf(const uriParameters& p, bool fromBody, rapidjson::Value& body, R& data) {
    // data is reset first, so no presence bit or name is left over from an earlier use.
    Entry::_setDefault(data);
    std::string urlInterface, urlProfile;
    // Either URL part may come back empty when the URL carries no key. The body alone then
    // supplies that part.
    portProfiles::urlKey(p[1], urlInterface, urlProfile);
    if (fromBody) {
        hxResult_t res = Entry::parseJson(data, body);
        if (res.code != 0) return res;
    }
    // Example: the URL's interface is A. A body ifName of B gives code 1040, while an absent or
    // empty body ifName becomes A. A body member that is present but empty is filled from the URL,
    // not refused.
    auto fit = [](std::string& mine, const std::string& url, bool given, int code, const char* label) {
        if (url.empty()) return Entry::result();
        if (given && !mine.empty() && mine != url) {
            hxResult_t r = Entry::traced(hxResult(Entry::sHxModuleName, code), "recordOf", __LINE__);
            r.detail = label;
            return r;
        }
        mine = url;
        return Entry::result();
    };
    hxResult_t res = fit(data.interfaceName, urlInterface, (data.presenceMask & kBodyInterface) != 0, 1040,
                         kInterfaceLabel);
    if (res.code != 0) return res;
    res = fit(data.profileName, urlProfile, (data.presenceMask & kBodyProfile) != 0, 43, kProfileLabel);
    if (res.code != 0) return res;
    // The interface is checked first, so a record with neither part gets code 136.
    if (data.interfaceName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 136), __func__, __LINE__);
    if (data.profileName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 41), __func__, __LINE__);
    return Entry::result();
}

// POST and DELETE: no body (the URL's key), an object, or an array of objects in order up to
// the first failure.
hxResult_t write(const uriParameters& p, request_rec* r, hxResult_t (*single)(uriParameters, bool, rapidjson::Value&),
                 hxResult_t (*multiple)(uriParameters, rapidjson::Value&)) {
    // doc is declared here so that it lives until single or multiple has returned, while body is
    // still in use.
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(Entry::sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) {
        // A null value. With fromBody false, recordOf never reads it, so the URL's key alone makes
        // the record.
        rapidjson::Value none;
        return single(p, false, none);
    }
    // Anything other than an array, such as a string, goes to single, where parseJson refuses it
    // with code 21.
    if (body.IsArray()) return multiple(p, body);
    return single(p, true, body);
}

// Each element is read and then applied before the next one is read, so a failing element leaves
// the earlier ones done. An empty array does nothing and succeeds.
hxResult_t eachOf(const uriParameters& p, rapidjson::Value& array,
                  hxResult_t (*single)(uriParameters, bool, rapidjson::Value&)) {
    for (auto& item : array.GetArray()) {
        hxResult_t res = single(p, true, item);
        if (res.code != 0) return res;
    }
    return Entry::result();
}

}  // namespace

hxResult_t msanServicePortProfileTable::msanServicePortProfileTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

// The handle is made once, on the first call, and is shared by every later call.
CLIENT* Entry::rpcServProfileRoutine() {
    static yrpc::Handle handle(SERVPROFILE_PROG);
    return handle.get();
}

// The interface comes before the profile, with the same codes recordOf gives when that part is
// missing.
const std::array<hxNode::KeyPart<R>, 2>& Entry::keyParts() {
    static const std::array<hxNode::KeyPart<R>, 2> parts{hxNode::namePart(kInterfaceLeaf, &R::interfaceName, 136),
                                                          hxNode::namePart(kKeyName, &R::profileName, 41)};
    return parts;
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    data = st_BllData{};
    return result();
}

// With all set, both members are written. Otherwise only the member that leaf names is written,
// and a leaf naming neither adds nothing yet still succeeds.
hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    if (all || leaf == kInterfaceLeaf)
        out.AddMember(rapidjson::StringRef(kInterfaceLeaf), hxNode::jsonText(data.interfaceName, a), a);
    if (all || leaf == kKeyName) out.AddMember(rapidjson::StringRef(kKeyName), hxNode::jsonText(data.profileName, a), a);
    return result();
}

// When checkRead_String answers 1, the result is code 22 with the part's label. An answer of 0
// marks the part present. Any other answer leaves both the field and the mask as they were.
hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    if (!body.IsObject()) return fail(21, __LINE__);
    hxResult_t res = result();
    int answer = hxJson::checkRead_String(kInterfaceLeaf, body, data.interfaceName, res, kInterfaceLabel);
    if (answer == 1) return fail(22, __LINE__, kInterfaceLabel);
    if (answer == 0) data.presenceMask |= kBodyInterface;
    answer = hxJson::checkRead_String(kKeyName, body, data.profileName, res, kProfileLabel);
    if (answer == 1) return fail(22, __LINE__, kProfileLabel);
    if (answer == 0) data.presenceMask |= kBodyProfile;
    return result();
}

hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    return portProfiles::read<Entry>(p, all, value, a);
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                    request_rec* r) {
    return portProfiles::query<Entry>(p, all, value, a, r);
}

// POST and DELETE differ only in the single and multiple handlers they pass to write.
hxResult_t Entry::http_POST(uriParameters p, request_rec* r) {
    return write(p, r, http_POST_single, http_POST_multiple);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    return write(p, r, http_DELETE_single, http_DELETE_multiple);
}

hxResult_t Entry::http_POST_single(uriParameters p, bool fromBody, rapidjson::Value& body) {
    st_BllData data;
    hxResult_t res = recordOf(p, fromBody, body, data);
    if (res.code != 0) return res;
    return _createNew(data);
}

hxResult_t Entry::http_POST_multiple(uriParameters p, rapidjson::Value& array) {
    return eachOf(p, array, http_POST_single);
}

hxResult_t Entry::http_DELETE_single(uriParameters p, bool fromBody, rapidjson::Value& body) {
    st_BllData data;
    hxResult_t res = recordOf(p, fromBody, body, data);
    if (res.code != 0) return res;
    return _delete(data.interfaceName, data.profileName);
}

hxResult_t Entry::http_DELETE_multiple(uriParameters p, rapidjson::Value& array) {
    return eachOf(p, array, http_DELETE_single);
}

hxResult_t Entry::_getInterfaceId(const std::string& interfaceName, unsigned& id) {
    return interfaceIdOf(interfaceName, id);
}

// Asks the daemon for the profile applied on interface id that comes after `previous`. A kEndCode
// answer is returned untraced and with backendCode cleared, so the walk can stop on it.
hxResult_t Entry::_getNext(unsigned id, const std::string& previous, std::string& next) {
    char* after = const_cast<char*>(previous.c_str());
    hxResult_t res = hxRpcCall(
        result(), SERVPROFILE_PROG, rpcServProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_interface_serv_profile_1(static_cast<int>(id), after, c); },
        [](const rpcResultServProf* r) { return static_cast<int>(r->result.code); }, kEndCode,
        [&](const rpcResultServProf* r) { next = yrpc::textOfField(r->profile.name); });
    if (res.code == kEndCode) {
        res.backendCode = 0;
        return res;
    }
    return traced(res, __func__, __LINE__);
}

hxResult_t Entry::_getData(const std::string& interfaceName, const std::string& profileName, st_BllData& data) {
    return portProfiles::appliedEntry<Entry>(interfaceName, profileName, data);
}

hxResult_t Entry::_createNew(const st_BllData& data) {
    return applyCall(data, 42, rpc_set_serv_profile_apply_1);
}

// The record is built from the two key parts alone before the removal is requested.
hxResult_t Entry::_delete(const std::string& interfaceName, const std::string& profileName) {
    const st_BllData data{interfaceName, profileName, 0};
    return applyCall(data, 44, rpc_set_serv_profile_unapply_1);
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
