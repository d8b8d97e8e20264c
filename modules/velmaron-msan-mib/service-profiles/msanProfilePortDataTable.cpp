// msanProfilePortDataTable: the native C-VID and the S-VID of each interface.
#include "msanProfilePortDataTable.h"

#include "portProfileWalk.h"
#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanProfilePortDataTable::msanProfilePortDataEntry;
using R = Entry::st_BllData;

namespace {

constexpr const char* kNameLeaf = "ifName";
constexpr const char* kCvidLeaf = "msanProfilePortDataCVid";
constexpr const char* kSvidLeaf = "msanProfilePortDataSVid";
// createJson prints a member only when its bit is set. parseJson sets a bit for each member the
// body carries, and _getData sets the C-VID and S-VID bits as each read succeeds.
constexpr uint32_t kNameBit = 0x1, kCvidBit = 0x2, kSvidBit = 0x4;
// What the daemon answers for an interface whose values it does not keep: listed all the same.
constexpr int kUnreadStatus = -6;

// One of the daemon's interface getters (procedures 23, 25): 160 with the status on a refusal.
template <class Stub>
hxResult_t readValue(Stub stub, int32_t& out) {
    // out is written only through the copy lambda, so a refused read leaves it untouched.
    return hxRpcCall(
        Entry::result(), VLANPROFILE_PROG, Entry::rpcVlanProfileRoutine, stub, hxReplyCode, 160,
        [&](const rpcVlanProfResult* r) { out = r->value; });
}

// One of its interface setters (22, 24) for the record's interface: 46 with the status on a refusal.
// An interface's entry: its values, then its name; a refusal ends it unless the daemon does not
// keep the interface's values and `keepUnread` lists it all the same.
hxResult_t renderInterface(unsigned id, const std::string& name, bool keepUnread, const hxNode::Selection& s,
                           hxNode::Allocator& a, rapidjson::Value& list) {
    // data starts empty for each interface, so no mask bits carry over from the previous one.
    R data;
    hxResult_t read = Entry::_getData(id, data);
    // Only the unkeyed walk passes keepUnread as true. If the C-VID read returns -6, the interface
    // is listed with its name alone: the S-VID is never read, and no value bit is set.
    if (read.code != 0 && !(keepUnread && read.backendCode == kUnreadStatus)) return read;
    // _getData does not fill the name, so it is set here from the caller's key or walk.
    data.name = name;
    data.mask |= kNameBit;
    return portProfiles::renderEntry<Entry>(data, s, a, list);
}

// The interface name is resolved to an id on every call, so each of the two setters does its own
// lookup. traced records this function and line.
template <class Stub>
hxResult_t writeValue(const R& data, Stub stub) {
    unsigned id = 0;
    hxResult_t res = Entry::_getInterfaceId(data.name, id);
    if (res.code != 0) return res;
    res = hxRpcCall(
        Entry::result(), VLANPROFILE_PROG, Entry::rpcVlanProfileRoutine,
        [&](CLIENT* c) { return stub(static_cast<int>(id), c); }, hxReplyCode, 46, hxNoCopy);
    return Entry::traced(res, __func__, __LINE__);
}

}  // namespace

hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    // A member is printed when either everything or its own leaf is asked for, and its bit is set.
    // With an unknown leaf, nothing is printed and the call still succeeds.
    if ((all || leaf == kNameLeaf) && (data.mask & kNameBit) != 0)
        out.AddMember(rapidjson::StringRef(kNameLeaf), hxNode::jsonText(data.name, a), a);
    if ((all || leaf == kCvidLeaf) && (data.mask & kCvidBit) != 0)
        out.AddMember(rapidjson::StringRef(kCvidLeaf), data.cvidNative, a);
    if ((all || leaf == kSvidLeaf) && (data.mask & kSvidBit) != 0)
        out.AddMember(rapidjson::StringRef(kSvidLeaf), data.svid, a);
    return result();
}

// The names are built once and follow createJson's order.
const std::vector<std::string>& Entry::shownLeaves() {
    static const std::vector<std::string> names = {kNameLeaf, kCvidLeaf, kSvidLeaf};
    return names;
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    // The mask is cleared first, so a reused record cannot carry bits from an earlier body.
    data.mask = 0;
    if (!body.IsObject()) return fail(21, __LINE__);
    hxResult_t res = result();
    int answer = hxJson::checkRead_String(kNameLeaf, body, data.name, res, "Interface name");
    // An answer of 1 means a bad member, and res carries the error. An answer of 0 means the
    // member was read. Any other answer leaves the bit clear and parsing goes on.
    if (answer == 1) return res;
    if (answer == 0) data.mask |= kNameBit;
    answer = hxJson::checkRead_Number(kCvidLeaf, body, data.cvidNative, res, "C-VID");
    if (answer == 1) return res;
    if (answer == 0) data.mask |= kCvidBit;
    answer = hxJson::checkRead_Number(kSvidLeaf, body, data.svid, res, "S-VID");
    if (answer == 1) return res;
    if (answer == 0) data.mask |= kSvidBit;
    return result();
}

hxResult_t Entry::_getInterfaceId(const std::string& name, unsigned& interfaceId) {
    return interfaceIdOf(name, interfaceId);
}

hxResult_t Entry::_getData(unsigned interfaceId, st_BllData& data) {
    // The daemon's getters take an int id.
    const int id = static_cast<int>(interfaceId);
    hxResult_t res =
        readValue([&](CLIENT* c) { return rpc_get_interface_native_cvid_1(id, c); }, data.cvidNative);
    // The C-VID is read before the S-VID, and a failure here leaves the S-VID unread with its bit
    // clear.
    if (res.code != 0) return traced(res, __func__, __LINE__);
    data.mask |= kCvidBit;
    res = readValue([&](CLIENT* c) { return rpc_get_interface_svid_1(id, c); }, data.svid);
    if (res.code != 0) return traced(res, __func__, __LINE__);
    data.mask |= kSvidBit;
    return res;
}

hxResult_t Entry::profilePortData_setNativeCVid(st_BllData data) {
    return writeValue(data, [&](int id, CLIENT* c) { return rpc_set_interface_native_cvid_1(id, data.cvidNative, c); });
}

hxResult_t Entry::profilePortData_setSVid(st_BllData data) {
    return writeValue(data, [&](int id, CLIENT* c) { return rpc_set_interface_svid_1(id, data.svid, c); });
}

// The C-VID is sent before the S-VID, and its failure stops the S-VID. If the S-VID later fails,
// the C-VID already sent stays set. An empty mask succeeds with no call.
hxResult_t Entry::_setValues(st_BllData& data) {
    if ((data.mask & kCvidBit) != 0) {
        hxResult_t res = profilePortData_setNativeCVid(data);
        if (res.code != 0) return res;
    }
    if ((data.mask & kSvidBit) != 0) return profilePortData_setSVid(data);
    return result();
}

hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    const hxNode::Selection s = hxNode::leafSelection(p[2], all);
    rapidjson::Value list(rapidjson::kArrayType);
    hxResult_t res = result();
    // p[1] is the key and p[2] the leaf. A keyed read lists the named interface whatever its type,
    // and a -6 from the daemon is an error there.
    if (!p[1].empty()) {
        unsigned id = 0;
        res = _getInterfaceId(p[1], id);
        if (res.code == 0) res = renderInterface(id, p[1], false, s, a, list);
    } else {
        res = walkInterfaces(portProfiles::keptTypes(), [&](unsigned id, const std::string& name) {
            return renderInterface(id, name, true, s, a, list);
        });
    }
    // On failure the partial list is dropped, and only a full success places it in value.
    if (res.code != 0) return res;
    portProfiles::placeList<Entry>(list, value, a);
    return res;
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                    request_rec* r) {
    std::vector<std::string> tokens;
    const hxNode::Selection s = hxNode::querySelection(r, all, tokens);
    rapidjson::Value list(rapidjson::kArrayType);
    // The query walks only the kept types even when a key is given. A key naming another type of
    // interface therefore finds nothing and yields an empty list.
    hxResult_t res = walkInterfaces(portProfiles::keptTypes(), [&](unsigned id, const std::string& name) {
        // Returning a fresh success skips an interface without ending the walk. The name must
        // match the key exactly.
        if (!p[1].empty() && name != p[1]) return result();
        return renderInterface(id, name, false, s, a, list);
    });
    if (res.code != 0) return res;
    portProfiles::placeList<Entry>(list, value, a);
    return res;
}

// POST and PATCH share this path, and the method flag is ignored.
hxResult_t Entry::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    bool given = false;
    rapidjson::Document doc;
    rapidjson::Value body;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // A request without a body is refused with 11 before anything is parsed.
    if (!given) return fail(11, __LINE__);
    st_BllData data;
    res = parseJson(data, body);
    if (res.code != 0) return res;
    // The body is parsed before the key is checked, so a bad body reports its own error even when
    // the URL has no interface.
    if (p[1].empty()) return fail(131, __LINE__);
    // The copy carries the URL's interface, so refuseOtherBodyKey can compare it with the name the
    // body gave.
    st_BllData url = data;
    url.name = p[1];
    res = refuseOtherBodyKey(url, data);
    if (res.code != 0) return res;
    // The URL's interface replaces the body's name. The name bit triggers no setter, so only the
    // C-VID and S-VID are written.
    data.name = p[1];
    return _setValues(data);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
