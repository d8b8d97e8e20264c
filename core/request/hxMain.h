// The module's entry into Apache: handler, authentication and dispatch to the YANG modules.
#pragma once

#include "hxResult.h"
#include "hxUri.h"

// Only pointers to request_rec cross this header, so a forward declaration is enough and keeps the
// Apache headers out.
struct request_rec;

// Entries of the thirteen YANG modules, in the order the dispatcher tries them.
namespace ieee802_dot1q_bridge {
// Every entry has the exact signature that restconf_dispatch stores as a function pointer in its
// name table. A different signature, or a name spelled without its trailing underscore where one
// is declared, breaks that table at compile time.
hxResult_t ieee802_dot1q_bridge_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ieee8023_lag {
hxResult_t ieee8023_lag_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_access_control_list {
hxResult_t ietf_access_control_list(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_cfm {
hxResult_t ietf_cfm_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_erp {
hxResult_t ietf_erp_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_interfaces {
hxResult_t ietf_interfaces_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_ptp {
hxResult_t ietf_ptp(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_restconf_monitoring {
hxResult_t ietf_restconf_monitoring_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace ietf_system {
hxResult_t ietf_system_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace VELMARON_MSAN_BASICCONF_MIB {
hxResult_t VELMARON_MSAN_BASICCONF_MIB_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace VELMARON_MSAN_MIB {
hxResult_t VELMARON_MSAN_MIB_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace QN4751_NGN_PROXY_MIB {
hxResult_t QN4751_NGN_PROXY_MIB_(uriParameters params, restconfChildResource kind, request_rec* r);
}
namespace storm_control {
hxResult_t storm_control(uriParameters params, restconfChildResource kind, request_rec* r);
}

// True only when the auto-save semaphore opens, its value can be read, and that value is zero.
// restconf_handler makes the same test inline and answers writes with 503 while it holds.
bool checkAutoSaveConfigSem();
// Picks the module whose name equals slot 0 exactly; no match gives code 14. It frees reply memory
// before answering and returns hxAnswer's status.
int restconf_dispatch(const std::string& rest, restconfChildResource kind, request_rec* r);
