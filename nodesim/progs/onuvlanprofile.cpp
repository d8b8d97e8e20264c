// ONU VLAN profile daemon: refuses a profile name longer than the name list carries (one such
// name would make the whole list undecodable). Everything else answers the plain default.
#include <cstring>

#include "onuvlanprofile.h"
#include "reply.h"
#include "yrpc.h"

namespace {

// rpcProfileNames is a string of at most 65 characters.
constexpr size_t kMaxProfileName = 65;

}  // namespace

rpcOnuVlanProfileResult* rpc_onu_vlan_profile_create_1_svc(char* name, bool_t, struct svc_req*) {
    static rpcOnuVlanProfileResult r;
    yrpc_svc_default((xdrproc_t)xdr_rpcOnuVlanProfileResult, reinterpret_cast<char*>(&r), sizeof r);
    if (name && std::strlen(name) > kMaxProfileName) {
        r.code = ONUVLANPROFILE_ERROR;
        nodesim::putText(r.message, "profile name too long");
    }
    return &r;
}
