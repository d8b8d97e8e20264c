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

// Every ietf-system request goes to the root container, which routes on the first segment; the
// kind argument is not used.
hxResult_t ietf_system_(uriParameters params, restconfChildResource, request_rec* r) {
    return ietf_system_root::level(params, r);
}

// The module root is answered by the root container's own handling, whatever the method.
hxResult_t ietf_system_all(uriParameters p, request_rec* r) { return ietf_system_root::http_methods(p, r); }

// ---- system ---------------------------------------------------------------------------

CLIENT* system::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

// The daemon's texts hold 31 characters: a longer one is refused, never cut.
const std::vector<Leaf<system::st_BllData>>& system::leaves() {
    // Each entry binds a 32-byte field to its leaf name, a label and the setter that writes it to
    // the network daemon; the table is built once and shared.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::fixedText<&st_BllData::contact>("contact", "Contact", setSysInfo_Contact).labelled("Contact"),
        hxNode::fixedText<&st_BllData::hostname>("hostname", "Hostname", setSysInfo_Name).labelled("Hostname"),
        hxNode::fixedText<&st_BllData::location>("location", "Location", setSysInfo_Location).labelled("Location"),
    };
    return table;
}

// Only its leaves below it: debug verbs and other names are no path here.
hxResult_t system::ietfSystem_system(uriParameters in, request_rec* r) {
    // Only one segment is split off here: p[0] is the leaf name and p[1] is what follows it.
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kLeafLevel);
    if (!p[0].empty() && p[0] != "contact" && p[0] != "hostname" && p[0] != "location")
        return hxResult(sLevelName, 14);
    // A fresh parameter set puts the leaf name in slot 1, where http_GET looks for it;
    // "hostname/x" becomes own[1]="hostname" with tail "/x" followed by any earlier tail.
    uriParameters own;
    own[1] = p[0];
    // A name after the leaf is below it: no write's.
    own.tail = p[1].empty() ? p.tail : "/" + p[1] + p.tail;
    return http_methods(own, r);
}

hxResult_t system::getSysInfo(st_BllData& data) {
    // The daemon's record has no status: any reply is the identity.
    return hxRpcCall(
        result("System Info"), NETWORK_PROG, rpcNetworkRoutine,
        [](CLIENT* c) { return rpc_network_snmpsystem_get_1(c); }, hxNoStatus, 0,
        [&](const rpcSnmpSystemConfig* reply) {
            // Each copy takes all 32 bytes of the reply's text, so the stored field keeps whatever
            // terminator the daemon sent; the reply's name field fills hostname.
            std::memcpy(data.contact, reply->contact, sizeof data.contact);
            std::memcpy(data.location, reply->location, sizeof data.location);
            std::memcpy(data.hostname, reply->name, sizeof data.hostname);
        });
}

namespace {

// Sends one text with its selector; the text becomes a std::string first, and the lambda captures
// it by reference, which holds because hxRpcCall runs inside this frame.
hxResult_t changeSnmpSystem(const char* detail, const char (&field)[32], rpcSnmpSystemSelector selector) {
    std::string text = yrpc::textOfField(field);
    return hxRpcCall(
        system::result(detail), NETWORK_PROG, system::rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_snmpsystem_change_1(const_cast<char*>(text.c_str()), selector, c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace

// Each setter sends only its own field, with one daemon call per setter.
hxResult_t system::setSysInfo_Contact(const st_BllData& data) {
    return changeSnmpSystem("Contact", data.contact, NETWORK_SNMP_SYSTEM_CONTACT);
}

hxResult_t system::setSysInfo_Location(const st_BllData& data) {
    return changeSnmpSystem("Location", data.location, NETWORK_SNMP_SYSTEM_LOCATION);
}

hxResult_t system::setSysInfo_Name(const st_BllData& data) {
    return changeSnmpSystem("Name", data.hostname, NETWORK_SNMP_SYSTEM_NAME);
}

// ---- system-state and clock -----------------------------------------------------------

hxResult_t system_state::ietfSystem_systemState_(uriParameters in, request_rec* r) {
    // Only clock or nothing may follow system-state, else code 14; both reach the clock node with
    // p unchanged, so the bare level answers like clock.
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kLeafLevel);
    if (!p[0].empty() && p[0] != "clock") return fail(14);
    return clock::http_methods(p, r);
}

CLIENT* system_state::clock::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<system_state::clock::st_BllData>>& system_state::clock::leaves() {
    // current-datetime is listed before boot-datetime; both are read-only strings filled by
    // _getData.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("current-datetime", &st_BllData::currentDatetime),
        hxNode::readOnly("boot-datetime", &st_BllData::bootDatetime),
    };
    return table;
}

// A failure from the first step returns before the daemon is asked for the boot time.
hxResult_t system_state::clock::_getData(st_BllData& data) {
    hxResult_t res = getCurrentDatetime(data);
    if (res.code == 0) res = getBootDatetime(data);
    return res;
}

hxResult_t system_state::clock::getCurrentDatetime(st_BllData& data) {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Only the whole seconds of the controller clock are formatted; tv_usec is dropped.
    yang::datetime_structToStringRfc3339(now.tv_sec, data.currentDatetime);
    return result();
}

hxResult_t system_state::clock::getBootDatetime(st_BllData& data) {
    return hxRpcCall(
        result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_sys_info_get_system_info_1(c); },
        hxReplyCode, 140,
        [&](const rpcSysInfoSystemInfoResult* reply) {
            // The daemon's bootTime is formatted in the same RFC 3339 form as the current time.
            yang::datetime_structToStringRfc3339(reply->bootTime, data.bootDatetime);
        });
}

}  // namespace ietf_system
