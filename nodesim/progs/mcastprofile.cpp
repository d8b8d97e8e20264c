// Multicast profile daemon: procedure 19 refuses a profile name longer than the char[33] of the
// profile record. The profiles and their static groups: mcastprofile_profiles.cpp.
#include <cstring>

#include "mcastprofile.h"
#include "reply.h"
#include "yrpc.h"

namespace {

constexpr size_t kMaxProfileName = 32;

rpcMcastProfileResult* createProfile(const char* name) {
    static rpcMcastProfileResult r;
    yrpc_svc_default((xdrproc_t)xdr_rpcMcastProfileResult, reinterpret_cast<char*>(&r), sizeof r);
    if (name && std::strlen(name) > kMaxProfileName) {
        r.status = MCASTPROFILE_ERROR;
        nodesim::putText(r.message, "profile name too long");
    }
    return &r;
}

}  // namespace

rpcMcastProfileResult* rpc_set_mcast_profile_create_full_1_svc(char* name, char, int, int, int, int, u_int, int,
                                                                int, int, int, struct svc_req*) {
    return createProfile(name);
}
