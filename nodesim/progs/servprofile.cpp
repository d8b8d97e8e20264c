// Service profile daemon: the utility call that reconfigures a profile's uplink ports.
#include "reply.h"
#include "servprofile.h"
#include "sim.h"

rpcServProfileResult* rpc_profile_utility_function_1_svc(char* name, u_int, u_int, struct svc_req*) {
    static rpcServProfileResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcServProfileResult);
    // Profiles are not kept here: any named profile is taken, an empty name is unknown.
    bool named = name != nullptr && name[0] != '\0';
    r.code = named ? SERVPROFILE_OK : SERVPROFILE_NOT_FOUND;
    if (!named) nodesim::putText(r.message, "Profile not found");
    return &r;
}
