// ACS daemon: the auto-configuration client's switch and server URL.
#include "acs.h"
#include "reply.h"
#include "sim.h"

using nodesim::state;

rpcAcsResult* rpc_acs_enable_1_svc(struct svc_req*) {
    static rpcAcsResult r;
    state().management.acsEnabled = true;
    r = ACS_OK;
    return &r;
}

rpcAcsResult* rpc_acs_disable_1_svc(struct svc_req*) {
    static rpcAcsResult r;
    state().management.acsEnabled = false;
    r = ACS_OK;
    return &r;
}

rpcAcsResult* rpc_acs_set_url_1_svc(char* url, struct svc_req*) {
    static rpcAcsResult r;
    std::string text = url ? url : "";
    // The daemon's record holds 99 characters and the terminating NUL.
    r = text.size() < 100 ? ACS_OK : ACS_ERROR;
    if (r == ACS_OK) state().management.acsUrl = text;
    return &r;
}

rpcAcsInfoWS* rpc_acs_get_current_info_1_svc(struct svc_req*) {
    static rpcAcsInfoWS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcAcsInfoWS);
    r.enabled = state().management.acsEnabled;
    nodesim::putText(r.url, state().management.acsUrl);
    return &r;
}
