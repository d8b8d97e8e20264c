// msanVlanPortProfileTable: the applications of VLAN profiles to interfaces.
#include "msanVlanPortProfileEntry.h"

#include "../msan_port_profile_walk.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

using Entry = msanVlanPortProfileTable::msanVlanPortProfileEntry;
using R = Entry::st_BllData;

namespace {

// Serves the VLAN port profile table, where each entry is one VLAN profile applied to one
// interface, with "ifName" as the interface leaf in JSON and in the key. GET is handed to the
// shared portProfiles read and query walks, which step through each interface's profiles with
// _getNext and read single entries with _getData. POST and DELETE take both key parts from the URL
// only, and keyOf rejects a key that lacks either part. applyCall resolves the interface's id
// before it makes the apply or unapply call to the VLAN profile daemon.
constexpr const char* kInterfaceLeaf = "ifName";

// kCode and kText take the status code and the message text out of a daemon reply, for
// hxRpcCallWithText.
constexpr auto kCode = [](const rpcVlanProfResult* r) { return static_cast<int>(r->code); };
constexpr auto kText = [](const rpcVlanProfResult* r) { return yrpc::textOfField(r->message); };

// An application or removal of `data`'s profile on its interface: the interface's id first.
template <class Stub>
hxResult_t applyCall(const R& data, int failCode, Stub stub) {
    unsigned id = 0;
    // If the interface name does not resolve to an id, that failure is returned and the daemon is
    // never called.
    hxResult_t res = Entry::_getInterfaceId(data.interfaceName, id);
    if (res.code != 0) return res;
    // The generated stub takes a non-const char*. The pointer stays valid for the whole call
    // because `data` is held by reference.
    char* name = const_cast<char*>(data.profileName.c_str());
    // failCode (42 when applying, 44 when removing) is the code this call is given for a failed
    // reply.
    res = hxRpcCallWithText(
        Entry::result(), VLANPROFILE_PROG, Entry::rpcVlanProfileRoutine,
        [&](CLIENT* c) { return stub(name, static_cast<int>(id), c); }, kCode, kText, failCode, hxNoCopy);
    return Entry::traced(res, __func__, __LINE__);
}

// The URL's key, which must name both parts (131, 41).
hxResult_t keyOf(const uriParameters& p, R& data) {
    // Clears `data` first, so no field from an earlier use survives into this request.
    Entry::_setDefault(data);
    portProfiles::urlKey(p[1], data.interfaceName, data.profileName);
    // The interface is checked before the profile, so a key that names neither part gets 131, not
    // 41.
    if (data.interfaceName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 131), __func__, __LINE__);
    if (data.profileName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 41), __func__, __LINE__);
    return Entry::result();
}

}  // namespace

hxResult_t msanVlanPortProfileTable::msanVlanPortProfileTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

CLIENT* Entry::rpcVlanProfileRoutine() {
    // One handle per process, built on the first call and shared by every call after it.
    static yrpc::Handle handle(VLANPROFILE_PROG);
    return handle.get();
}

const std::array<hxNode::KeyPart<R>, 2>& Entry::keyParts() {
    // Each part carries the code used when it is missing: 131 for the interface, 41 for the
    // profile.
    static const std::array<hxNode::KeyPart<R>, 2> parts{hxNode::namePart(kInterfaceLeaf, &R::interfaceName, 131),
                                                          hxNode::namePart(kKeyName, &R::profileName, 41)};
    return parts;
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    data = st_BllData{};
    return result();
}

hxResult_t Entry::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    // With `all`, both leaves are written. With one leaf, only the matching member is added. Any
    // other leaf name adds nothing and still succeeds.
    if (all || leaf == kInterfaceLeaf)
        out.AddMember(rapidjson::StringRef(kInterfaceLeaf), hxNode::jsonText(data.interfaceName, a), a);
    if (all || leaf == kKeyName) out.AddMember(rapidjson::StringRef(kKeyName), hxNode::jsonText(data.profileName, a), a);
    return result();
}

hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    return portProfiles::read<Entry>(p, all, value, a);
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                    request_rec* r) {
    return portProfiles::query<Entry>(p, all, value, a, r);
}

hxResult_t Entry::http_POST(uriParameters p, request_rec*) {
    st_BllData data;
    hxResult_t res = keyOf(p, data);
    if (res.code != 0) return res;
    st_BllData found;
    res = _getData(data.interfaceName, data.profileName, found);
    // 0 means the application already exists and gives 42. 41 means it was not found, so it is
    // made. Any other look-up failure is returned unchanged.
    if (res.code == 0) return fail(42, __LINE__);
    if (res.code != 41) return res;
    return _createNew(data);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec*) {
    st_BllData data;
    hxResult_t res = keyOf(p, data);
    if (res.code != 0) return res;
    // No existence check is made here: the daemon's answer decides, and a failed removal reports
    // 44.
    return _delete(data.interfaceName, data.profileName);
}

hxResult_t Entry::_getInterfaceId(const std::string& interfaceName, unsigned& id) {
    return interfaceIdOf(interfaceName, id);
}

hxResult_t Entry::_getNext(unsigned id, const std::string& previous, std::string& next) {
    char* after = const_cast<char*>(previous.c_str());
    hxResult_t res = hxRpcCall(
        result(), VLANPROFILE_PROG, rpcVlanProfileRoutine,
        [&](CLIENT* c) { return rpc_get_next_interface_vlan_profile_1(static_cast<int>(id), after, c); },
        [](const rpcResultVlanProf* r) { return static_cast<int>(r->result.code); }, kEndCode,
        [&](const rpcResultVlanProf* r) { next = yrpc::textOfField(r->profile.name); });
    // Reaching the end of the list is normal, so the backend code is cleared and the result is
    // returned without being traced as a failure.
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
    return applyCall(data, 42, rpc_set_vlan_profile_apply_intf_1);
}

hxResult_t Entry::_delete(const std::string& interfaceName, const std::string& profileName) {
    // presenceMask stays 0 because no body is involved.
    const st_BllData data{interfaceName, profileName, 0};
    return applyCall(data, 44, rpc_set_vlan_profile_unapply_intf_1);
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
