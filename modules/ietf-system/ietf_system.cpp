// ietf-system: "system" (contact, host name, location) and "system-state" with its clock.
#include "ietf_system.h"

#include <sys/time.h>

#include <cstring>

#include "hxMain.h"
#include "hxRpcCall.h"
#include "hxYang.h"
#include "network.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace ietf_system {

const char* const sHxModuleName = "ietf_system";

namespace {

hxResult_t failed(const char* moduleName, int code) {
    hxResult_t r = hxResult(moduleName);
    r.code = code;
    return r;
}

// The selected members of one container: the URL's leaf, else the "fields" tokens (the first
// must be "fields"; one token alone selects every member), else every member.
template <class C>
hxResult_t renderSelected(const std::string& leaf, bool all, const typename C::st_BllData& data,
                          hxNode::Allocator& a, rapidjson::Value& object, request_rec* r) {
    if (!leaf.empty()) return C::createJson(leaf, data, all, a, object);
    if (!hxNode::hasQuery(r)) return C::createJson("", data, true, a, object);
    std::vector<std::string> tokens;
    bool single = true;
    check_url_query_args(r, tokens, single);
    if (!tokens.empty() && tokens[0] != "fields") return failed(C::sHxModuleName, 13);
    if (tokens.empty()) return C::createJson("", data, single, a, object);
    for (const std::string& token : tokens) {
        hxResult_t res = C::createJson(token, data, single, a, object);
        if (res.code != 0) return res;
    }
    return hxResult(C::sHxModuleName);
}

template <size_t N>
void renderField(const char (&field)[N], rapidjson::Value& v, hxNode::Allocator& a) {
    v = hxNode::jsonText(yrpc::textOfField(field), a);
}

}  // namespace

hxResult_t ietf_system_(uriParameters params, restconfChildResource, request_rec* r) {
    if (r == nullptr) return failed(sHxModuleName, 10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    if (p[0].empty()) return ietf_system_all(p, r);
    if (p[0] == "system-state") return system_state::ietfSystem_systemState_(p, r);
    if (p[0] == "system") return system::ietfSystem_system(p, r);
    return failed(sHxModuleName, 14);
}

// Whatever the method: "system-state" first, then "system".
hxResult_t ietf_system_all(uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    uriParameters empty;
    hxResult_t res = system_state::ietfSystem_systemState_all(empty, value, doc.GetAllocator(), r);
    if (res.code == 0) res = system::ietfSystem_system_all(p, value, doc.GetAllocator(), r);
    if (res.code != 0) return res;
    const char* const wrapper[] = {"ietf-system:"};
    hxNode::wrapValue(value, wrapper, 1, doc.GetAllocator());
    hxNode::writeDocument(r, value);
    return res;
}

// ---- system ---------------------------------------------------------------------------

CLIENT* system::rpcNetworkRoutine() {
    static yrpc::Handle handle(NETWORK_PROG);
    return handle.get();
}

const std::vector<Leaf<system::st_BllData>>& system::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::computed<st_BllData>("contact", [](const st_BllData& d, rapidjson::Value& v,
                                                   hxNode::Allocator& a) { renderField(d.contact, v, a); }),
        hxNode::computed<st_BllData>("hostname", [](const st_BllData& d, rapidjson::Value& v,
                                                    hxNode::Allocator& a) { renderField(d.hostname, v, a); }),
        hxNode::computed<st_BllData>("location", [](const st_BllData& d, rapidjson::Value& v,
                                                    hxNode::Allocator& a) { renderField(d.location, v, a); }),
    };
    return table;
}

hxResult_t system::ietfSystem_system(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kLeafLevel);
    if (!p[0].empty() && p[0] != "contact" && p[0] != "hostname" && p[0] != "location")
        return failed(sLevelName, 14);
    uriParameters own;
    own[1] = p[0];
    return http_methods(own, r);
}

hxResult_t system::ietfSystem_system_all(uriParameters, rapidjson::Value& parent, hxNode::Allocator& a,
                                         request_rec* r) {
    return http_GET(uriParameters{}, true, parent, a, r);
}

hxResult_t system::http_GET(uriParameters p, bool all, rapidjson::Value& parent, hxNode::Allocator& a,
                            request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    st_BllData data;
    _setDefault(data);
    hxResult_t res = _getData(data);
    if (res.code != 0) return res;
    rapidjson::Value object(rapidjson::kObjectType);
    res = renderSelected<system>(p[1], all, data, a, object, r);
    if (res.code != 0) return res;
    parent.AddMember("system", object, a);
    return result();
}

hxResult_t system::_setDefault(st_BllData& data) {
    data.text.clear();
    std::memset(data.contact, 0, sizeof data.contact);
    std::memset(data.location, 0, sizeof data.location);
    std::memset(data.hostname, 0, sizeof data.hostname);
    data.mask = 0;
    return result();
}

hxResult_t system::_getData(st_BllData& data) { return getSysInfo(data); }

hxResult_t system::getSysInfo(st_BllData& data) {
    // The daemon's record has no status: any reply is the identity.
    return hxRpcCall(
        result("System Info"), NETWORK_PROG, rpcNetworkRoutine,
        [](CLIENT* c) { return rpc_network_snmpsystem_get_1(c); }, hxNoStatus, 0,
        [&](const rpcSnmpSystemConfig* reply) {
            std::memcpy(data.contact, reply->contact, sizeof data.contact);
            std::memcpy(data.location, reply->location, sizeof data.location);
            std::memcpy(data.hostname, reply->name, sizeof data.hostname);
        });
}

hxResult_t system::http_POST_PATCH(bool, uriParameters, request_rec* r) {
    st_BllData data;
    _setDefault(data);
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (given) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
    }
    return _setValues(data);
}

// Members of the body's top level; a text that does not fit the daemon's 31 characters is
// refused, never cut. Nothing is written unless every member reads.
hxResult_t system::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = result();
    res.code = 21;
    data.mask = 0;
    if (!body.IsObject()) return res;
    res.code = 0;
    const struct {
        const char* name;
        const char* display;
        char* field;
        uint32_t bit;
    } members[] = {
        {"contact", "Contact", data.contact, kMaskContact},
        {"location", "Location", data.location, kMaskLocation},
        {"hostname", "Hostname", data.hostname, kMaskHostname},
    };
    for (const auto& m : members) {
        std::string text;
        int answer = hxJson::checkRead_String(m.name, body, text, res, m.display);
        if (answer == 1) return res;
        if (answer == 2) continue;
        if (text.size() > sizeof data.contact - 1) {
            res.code = 27;
            res.detail = m.display;
            return res;
        }
        std::memset(m.field, 0, sizeof data.contact);
        std::memcpy(m.field, text.data(), text.size());
        data.mask |= m.bit;
    }
    res.detail.clear();
    return res;
}

// Contact, location, name; the first refusal stops and what was written stays written.
hxResult_t system::_setValues(st_BllData& data) {
    hxResult_t res = result();
    if (data.mask & kMaskContact) res = setSysInfo_Contact(data);
    if (res.code == 0 && (data.mask & kMaskLocation)) res = setSysInfo_Location(data);
    if (res.code == 0 && (data.mask & kMaskHostname)) res = setSysInfo_Name(data);
    return res;
}

namespace {

hxResult_t changeSnmpSystem(const char* detail, const char (&field)[32], rpcSnmpSystemSelector selector) {
    std::string text = yrpc::textOfField(field);
    return hxRpcCall(
        system::result(detail), NETWORK_PROG, system::rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_snmpsystem_change_1(const_cast<char*>(text.c_str()), selector, c); },
        [](const rpcNetworkResult* reply) { return static_cast<int>(*reply); }, 161, hxNoCopy);
}

}  // namespace

hxResult_t system::setSysInfo_Contact(st_BllData data) {
    return changeSnmpSystem("Contact", data.contact, NETWORK_SNMP_SYSTEM_CONTACT);
}

hxResult_t system::setSysInfo_Location(st_BllData data) {
    return changeSnmpSystem("Location", data.location, NETWORK_SNMP_SYSTEM_LOCATION);
}

hxResult_t system::setSysInfo_Name(st_BllData data) {
    return changeSnmpSystem("Name", data.hostname, NETWORK_SNMP_SYSTEM_NAME);
}

// ---- system-state and clock -----------------------------------------------------------

hxResult_t system_state::ietfSystem_systemState_(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kLeafLevel);
    if (!p[0].empty() && p[0] != "clock") return failed(sHxModuleName, 14);
    return clock::http_methods(p, r);
}

hxResult_t system_state::ietfSystem_systemState_all(uriParameters p, rapidjson::Value& parent,
                                                    hxNode::Allocator& a, request_rec* r) {
    return clock::http_GET(p, true, parent, a, r);
}

CLIENT* system_state::clock::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

const std::vector<Leaf<system_state::clock::st_BllData>>& system_state::clock::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("current-datetime", &st_BllData::currentDatetime),
        hxNode::readOnly("boot-datetime", &st_BllData::bootDatetime),
    };
    return table;
}

// Read-only: every method but GET names no resource here.
hxResult_t system_state::clock::http_methods(uriParameters p, request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    if (hxNode::methodOf(r) != hxNode::kGet) return fail(14, __LINE__);
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = http_GET(p, false, value, doc.GetAllocator(), r);
    if (res.code != 0) return res;
    hxNode::wrapValue(value, std::begin(kWrappers), std::size(kWrappers), doc.GetAllocator());
    hxNode::writeDocument(r, value);
    return res;
}

hxResult_t system_state::clock::http_GET(uriParameters p, bool all, rapidjson::Value& parent, hxNode::Allocator& a,
                                         request_rec* r) {
    if (r == nullptr) return fail(10, __LINE__);
    st_BllData data;
    hxResult_t res = _getData(data);
    if (res.code != 0) return res;
    rapidjson::Value object(rapidjson::kObjectType);
    res = renderSelected<clock>(p[1], all, data, a, object, r);
    if (res.code != 0) return res;
    rapidjson::Value state(rapidjson::kObjectType);
    state.AddMember("clock", object, a);
    parent.AddMember("system-state", state, a);
    return result();
}

hxResult_t system_state::clock::_getData(st_BllData& data) {
    hxResult_t res = getCurrentDatetime(data);
    if (res.code == 0) res = getBootDatetime(data);
    return res;
}

hxResult_t system_state::clock::getCurrentDatetime(st_BllData& data) {
    timeval now{};
    gettimeofday(&now, nullptr);
    yang::datetime_structToStringRfc3339(now.tv_sec, data.currentDatetime);
    return result();
}

hxResult_t system_state::clock::getBootDatetime(st_BllData& data) {
    return hxRpcCall(
        result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_sys_info_get_system_info_1(c); },
        [](const rpcSysInfoSystemInfoResult* reply) { return static_cast<int>(reply->code); }, 140,
        [&](const rpcSysInfoSystemInfoResult* reply) {
            yang::datetime_structToStringRfc3339(reply->bootTime, data.bootDatetime);
        });
}

}  // namespace ietf_system
