// Modules whose trees are not served yet answer "URL currently not supported". Each module
// removes its entry here when its own folder serves it.
#include "hxMain.h"

namespace {
// Every module is served at present: the mechanism stays for the next one.
[[maybe_unused]] hxResult_t notServedYet() {
    hxResult_t r = hxResult("HX Main");
    r.code = 19;
    return r;
}
}  // namespace

#define PENDING_MODULE(ns, entry) \
    hxResult_t ns::entry(uriParameters, restconfChildResource, request_rec*) { return notServedYet(); }

