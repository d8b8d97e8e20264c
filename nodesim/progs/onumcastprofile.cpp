// ONU multicast profile daemon: refuses a profile name longer than the name list carries (one
// such name would make the whole list undecodable). Everything else answers the plain default.
#include <cstring>

#include "onumcastprofile.h"
#include "reply.h"
#include "yrpc.h"

namespace {

// rpcOnuMcastProfileNames is a string of at most 65 characters.
constexpr size_t kMaxProfileName = 65;

}  // namespace

rpcOnuMcastProfileResult* rpc_onu_mcast_profile_create_1_svc(char* name, bool_t, struct svc_req*) {
    static rpcOnuMcastProfileResult r;
    yrpc_svc_default((xdrproc_t)xdr_rpcOnuMcastProfileResult, reinterpret_cast<char*>(&r), sizeof r);
    if (name && std::strlen(name) > kMaxProfileName) {
        r.code = ONUMCASTPROFILE_ERROR;
        nodesim::putText(r.message, "profile name too long");
    }
    return &r;
}
