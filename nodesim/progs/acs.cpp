// ACS daemon: the auto-configuration client's switch and server URL.
#include "acs.h"
#include "acs_state.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
// Registered under "acs", so load receives that member's value.
const RegisterSection<Acs> registered("acs");
}  // namespace

void Acs::load(const rapidjson::Value& member) {
    nodefile::object(member, "\"acs\"");
    // An absent "enabled" leaves the client off, and an absent "url" leaves the URL empty.
    enabled = nodefile::flag(member, "enabled", false);
    url = nodefile::text(member, "url", "");
}

}  // namespace nodesim

namespace {
nodesim::Acs& state() { return nodesim::state<nodesim::Acs>(); }
}  // namespace

rpcAcsResult* rpc_acs_enable_1_svc(struct svc_req*) {
    // The reply is static because the handler returns its address. Each call overwrites the one
    // before.
    static rpcAcsResult r;
    state().enabled = true;
    r = ACS_OK;
    return &r;
}

rpcAcsResult* rpc_acs_disable_1_svc(struct svc_req*) {
    static rpcAcsResult r;
    state().enabled = false;
    r = ACS_OK;
    return &r;
}

rpcAcsResult* rpc_acs_set_url_1_svc(char* url, struct svc_req*) {
    static rpcAcsResult r;
    // A null URL becomes an empty text, which is accepted and clears the stored URL.
    std::string text = url ? url : "";
    // The daemon's record holds 99 characters and the terminating NUL.
    r = text.size() < 100 ? ACS_OK : ACS_ERROR;
    // A URL that is too long leaves the stored one unchanged.
    if (r == ACS_OK) state().url = text;
    return &r;
}

rpcAcsInfoWS* rpc_acs_get_current_info_1_svc(struct svc_req*) {
    static rpcAcsInfoWS r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcAcsInfoWS);
    r.enabled = state().enabled;
    nodesim::putText(r.url, state().url);
    return &r;
}
