// ONU QoS daemon: refuses profile names that do not fit the records that return them. The
// bandwidth figures of OLT ports are in onuqos_cac.cpp; everything else answers the plain default.
#include <cstring>

#include "interface.h"
#include "onuqos.h"
#include "reply.h"
#include "sim.h"
#include "yrpc.h"

namespace {

// A profile name is returned in a char[65].
constexpr size_t kMaxProfileName = 64;

bool longerThan(const char* name, size_t max) { return name && std::strlen(name) > max; }

template <class T>
T* plainDefault(T& r, xdrproc_t filter) {
    return static_cast<T*>(yrpc_svc_default(filter, reinterpret_cast<char*>(&r), sizeof r));
}

rpcOnuFlowProfileRes* createFlowProfile(const char* name) {
    static rpcOnuFlowProfileRes r;
    if (longerThan(name, kMaxProfileName)) {
        r = ONUQOS_FLOW_NAME_TOO_LONG;
        return &r;
    }
    return plainDefault(r, (xdrproc_t)xdr_rpcOnuFlowProfileRes);
}

rpcTContProfileRes* createTContProfile(const char* name) {
    static rpcTContProfileRes r;
    if (longerThan(name, kMaxProfileName)) {
        r = ONUQOS_TCONT_NAME_TOO_LONG;
        return &r;
    }
    return plainDefault(r, (xdrproc_t)xdr_rpcTContProfileRes);
}

}  // namespace

rpcOnuFlowProfileRes* rpc_onuflowprofile_create_1_svc(char* name, struct svc_req*) {
    return createFlowProfile(name);
}

rpcOnuFlowProfileRes* rpc_onuflowprofile_create_and_set_1_svc(char* name, rpcOnuFlowProfileInfo,
                                                               rpcOnuFlowProfileParmsMask, struct svc_req*) {
    return createFlowProfile(name);
}

rpcTContProfileRes* rpc_tcontprofile_create_1_svc(char* name, struct svc_req*) {
    return createTContProfile(name);
}

rpcTContProfileRes* rpc_tcontprofile_create_and_set_1_svc(char* name, rpcTContProfileInfo,
                                                           rpcTContProfileParmsMask, struct svc_req*) {
    return createTContProfile(name);
}
