// The DHCP relay agent container: only its variation points and its daemon calls.
#include "msanDhcpRaGlobal.h"

#include <cstring>
#include <string>

#include "dhcprelay.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using R = msanDhcpRaGlobal::st_BllData;

// Each leaf name also labels the value errors of its leaf, through valueLabelled on the mode and
// server entries.
constexpr const char* kModeLeaf = "msanDhcpRaMode";
constexpr const char* kServerLeaf = "msanDhcpRaFullModeSrvIpAddr";
// The names the typed readers give the members.
constexpr const char* kModeReader = "Full Mode";
constexpr const char* kServerReader = "Server IP Address Full Mode";
constexpr const char* kCircuitIdReader = "Circuit ID Custom Format";
constexpr const char* kRemoteIdReader = "Remote ID Custom Format";
// A value the mode or the server does not take names the leaf.
// The names the getters and setters give their refusals.
constexpr const char* kModeCall = "Full Mode";
// The server's call label differs from its reader label, so a failed daemon call reports "Server
// IP Full" while a type error reports "Server IP Address Full Mode".
constexpr const char* kServerCall = "Server IP Full";
constexpr const char* kCircuitIdCall = "Circuit ID Custom Format";
constexpr const char* kRemoteIdCall = "Remote ID Custom Format";

// The empty text is no server (0.0.0.0); any other text is a dotted IPv4 literal.
bool serverFromText(R& data, const std::string& text) {
    // An empty text clears the server by storing 0 and counts as success without calling the
    // converter.
    if (text.empty()) {
        data.defaultServerIp = 0;
        return true;
    }
    // Success only when the converter returns 0; any other return makes the text a rejected value.
    return yang::ipv4_stringToUnsigned(text, data.defaultServerIp) == 0;
}

// Every read starts from the container's result carrying `name`, takes its status from the reply's
// code, reports a refusal as 160, and fills the members through `copy`.
template <class Stub, class Copy>
hxResult_t get(const char* name, Stub stub, Copy copy) {
    return hxRpcCall(msanDhcpRaGlobal::result(name), DHCPRELAY_PROG, msanDhcpRaGlobal::rpcDhcpRaRoutine, stub,
                     hxReplyCode, 160, copy);
}
// Every write takes the reply itself as the status, reports a refusal as 161, and copies nothing
// back.
template <class Stub>
hxResult_t set(const char* name, Stub stub) {
    return hxRpcCall(msanDhcpRaGlobal::result(name), DHCPRELAY_PROG, msanDhcpRaGlobal::rpcDhcpRaRoutine, stub,
                     hxReplyIsStatus, 161, hxNoCopy);
}

// A format as the daemon holds it: its whole field, which may be full without a NUL.
void copyFormat(char (&to)[130], const char (&from)[129]) {
    // Zeroing all 130 bytes before copying 129 leaves the last byte NUL. A format that fills the
    // daemon's whole field still ends as a terminated string.
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from, sizeof from);
}

}  // namespace

// Every get and set in this file is handed this function as its client source.
CLIENT* msanDhcpRaGlobal::rpcDhcpRaRoutine() { return programClient<DHCPRELAY_PROG>(); }

const std::vector<hxNode::Leaf<R>>& msanDhcpRaGlobal::leaves() {
    // The table is built once, on first use, and shared by every later request.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        hxNode::Leaf<R> server = hxNode::ipv4Address<&R::defaultServerIp>(kServerLeaf, "", setDefaultIpServerFull, 340)
                                     .labelled(kServerReader)
                                     .valueLabelled(kServerLeaf);
        server.fromText = &serverFromText;
        // Entries are listed as mode, server, circuit ID, remote ID, the same order the header
        // gives for PATCH.
        return std::vector<hxNode::Leaf<R>>{
            hxNode::truthValue(kModeLeaf, &R::fullMode, "", setFullMode, 340)
                .labelled(kModeReader)
                .valueLabelled(kModeLeaf),
            server,
            hxNode::fixedText<&R::circuitIdFormat>("msanDhcpRaCircuitIdCustomFormat", "", setCircuitIdCustomFormat)
                .labelled(kCircuitIdReader),
            hxNode::fixedText<&R::remoteIdFormat>("msanDhcpRaRemoteIdCustomFormat", "", setRemoteIdCustomFormat)
                .labelled(kRemoteIdReader),
        };
    }();
    return table;
}

hxResult_t msanDhcpRaGlobal::_getData(st_BllData& data) {
    // Each later read runs only while all earlier ones returned 0. On a failure, `data` keeps
    // whatever the reads before it filled in.
    hxResult_t res = getFullMode(data);
    if (res.code == 0) res = getCircuitIdCustomFormat(data);
    if (res.code == 0) res = getRemoteIdCustomFormat(data);
    if (res.code == 0) res = getDefaultIpServerFull(data);
    return res;
}

hxResult_t msanDhcpRaGlobal::getFullMode(st_BllData& data) {
    // Any nonzero value from the daemon counts as full mode on.
    return get(
        kModeCall, [](CLIENT* c) { return rpc_dra_is_full_mode_1(c); },
        [&](const rpcDraBoolResult* r) { data.fullMode = r->value != 0; });
}

// The server number is taken as the daemon sends it, with no byte reordering.
hxResult_t msanDhcpRaGlobal::getDefaultIpServerFull(st_BllData& data) {
    return get(
        kServerCall, [](CLIENT* c) { return rpc_dra_get_default_server_1(c); },
        [&](const rpcDraDefaultServerIpResult* r) { data.defaultServerIp = r->server; });
}

hxResult_t msanDhcpRaGlobal::getCircuitIdCustomFormat(st_BllData& data) {
    return get(
        kCircuitIdCall, [](CLIENT* c) { return rpc_dra_cid_format_get_1(c); },
        [&](const rpcDraResultIdFormat* r) { copyFormat(data.circuitIdFormat, r->format); });
}

hxResult_t msanDhcpRaGlobal::getRemoteIdCustomFormat(st_BllData& data) {
    return get(
        kRemoteIdCall, [](CLIENT* c) { return rpc_dra_rid_format_get_1(c); },
        [&](const rpcDraResultIdFormat* r) { copyFormat(data.remoteIdFormat, r->format); });
}

hxResult_t msanDhcpRaGlobal::setFullMode(const st_BllData& data) {
    // The boolean travels to the daemon as 1 or 0.
    return set(kModeCall, [&](CLIENT* c) { return rpc_dra_set_full_mode_1(data.fullMode ? 1 : 0, c); });
}

hxResult_t msanDhcpRaGlobal::setDefaultIpServerFull(const st_BllData& data) {
    return set(kServerCall, [&](CLIENT* c) { return rpc_dra_set_default_server_1(data.defaultServerIp, c); });
}

hxResult_t msanDhcpRaGlobal::setCircuitIdCustomFormat(const st_BllData& data) {
    // The text is built into a local string before the call, so the pointer the lambda passes
    // stays valid until set returns. The const_cast is needed only because the stub takes a
    // non-const char pointer.
    const std::string format = yrpc::textOfField(data.circuitIdFormat);
    return set(kCircuitIdCall,
               [&](CLIENT* c) { return rpc_dra_cid_format_set_1(const_cast<char*>(format.c_str()), c); });
}

hxResult_t msanDhcpRaGlobal::setRemoteIdCustomFormat(const st_BllData& data) {
    const std::string format = yrpc::textOfField(data.remoteIdFormat);
    return set(kRemoteIdCall,
               [&](CLIENT* c) { return rpc_dra_rid_format_set_1(const_cast<char*>(format.c_str()), c); });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
