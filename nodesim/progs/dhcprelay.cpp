// DHCP relay agent daemon: full mode, its default server and the circuit-ID and remote-ID
// formats (procedures 2, 16, 26 to 29, 75 and 76). Every other procedure answers the plain
// zero record.
#include "dhcprelay.h"
#include "dhcprelay_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::DhcpRelay;

// Registered with no node-file member, so the relay starts with the header's defaults.
const nodesim::RegisterSection<DhcpRelay> registered(nullptr);

DhcpRelay& relay() { return nodesim::state<DhcpRelay>(); }

// A format the daemon's field holds is stored; a longer one is refused without a change.
rpcDraResultCode* setFormat(rpcDraResultCode& r, std::string& format, const char* text) {
    // A null text counts as empty. Exactly kMaxFormat characters (129) is accepted; 130 answers
    // DRA_INVALID and the old format stays.
    const std::string wanted = text != nullptr ? text : "";
    r = wanted.size() > DhcpRelay::kMaxFormat ? DRA_INVALID : DRA_OK;
    if (r == DRA_OK) format = wanted;
    // It returns the caller's static, so each procedure keeps its own reply variable.
    return &r;
}

rpcDraResultIdFormat* getFormat(rpcDraResultIdFormat& r, const std::string& format) {
    // The reply is reset before the stored format is copied in.
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcDraResultIdFormat);
    nodesim::putText(r.format, format);
    return &r;
}

}  // namespace

rpcDraBoolResult* rpc_dra_is_full_mode_1_svc(struct svc_req*) {
    static rpcDraBoolResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcDraBoolResult);
    r.value = relay().fullMode;
    return &r;
}

rpcDraResultCode* rpc_dra_set_full_mode_1_svc(int on, struct svc_req*) {
    static rpcDraResultCode r;
    // Any nonzero value turns full mode on; the answer is always DRA_OK.
    relay().fullMode = on != 0;
    r = DRA_OK;
    return &r;
}

rpcDraResultCode* rpc_dra_cid_format_set_1_svc(char* format, struct svc_req*) {
    static rpcDraResultCode r;
    return setFormat(r, relay().circuitIdFormat, format);
}

rpcDraResultIdFormat* rpc_dra_cid_format_get_1_svc(struct svc_req*) {
    static rpcDraResultIdFormat r;
    return getFormat(r, relay().circuitIdFormat);
}

rpcDraResultCode* rpc_dra_rid_format_set_1_svc(char* format, struct svc_req*) {
    static rpcDraResultCode r;
    return setFormat(r, relay().remoteIdFormat, format);
}

rpcDraResultIdFormat* rpc_dra_rid_format_get_1_svc(struct svc_req*) {
    static rpcDraResultIdFormat r;
    return getFormat(r, relay().remoteIdFormat);
}

rpcDraDefaultServerIpResult* rpc_dra_get_default_server_1_svc(struct svc_req*) {
    static rpcDraDefaultServerIpResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcDraDefaultServerIpResult);
    // The address goes out as stored, first octet most significant; 0 means no default server.
    r.server = relay().defaultServer;
    return &r;
}

rpcDraResultCode* rpc_dra_set_default_server_1_svc(u_int server, struct svc_req*) {
    static rpcDraResultCode r;
    // Any value is accepted, including 0.
    relay().defaultServer = server;
    r = DRA_OK;
    return &r;
}
