// ONU equipment daemon: refuses threshold profile names that do not fit the records that
// return them. Everything else answers the plain default.
#include <cstring>

#include "onu.h"
#include "yrpc.h"

namespace {

// A threshold profile name is returned in a char[65].
constexpr size_t kMaxProfileName = 64;

rpcOnuPmThresholdProfileRes* createProfile(const char* name) {
    static rpcOnuPmThresholdProfileRes r;
    if (name && std::strlen(name) > kMaxProfileName) {
        r = ONU_PM_PROFILE_NAME_TOO_LONG;
        return &r;
    }
    return static_cast<rpcOnuPmThresholdProfileRes*>(
        yrpc_svc_default((xdrproc_t)xdr_rpcOnuPmThresholdProfileRes, reinterpret_cast<char*>(&r), sizeof r));
}

}  // namespace

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_1_svc(char* name, struct svc_req*) {
    return createProfile(name);
}

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_and_set_1_svc(char* name,
                                                                              rpcOnuPmThresholdProfileInfo,
                                                                              struct svc_req*) {
    return createProfile(name);
}
