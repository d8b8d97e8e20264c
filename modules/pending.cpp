// Modules whose trees are not served yet answer "URL currently not supported". Each module
// removes its entry here when its own folder serves it.
#include "hxMain.h"

namespace {
hxResult_t notServedYet() {
    hxResult_t r = hxResult("HX Main");
    r.code = 19;
    return r;
}
}  // namespace

#define PENDING_MODULE(ns, entry) \
    hxResult_t ns::entry(uriParameters, restconfChildResource, request_rec*) { return notServedYet(); }

PENDING_MODULE(ieee8023_lag, ieee8023_lag_)
PENDING_MODULE(ietf_access_control_list, ietf_access_control_list)
PENDING_MODULE(ietf_cfm, ietf_cfm_)
PENDING_MODULE(ietf_erp, ietf_erp_)
