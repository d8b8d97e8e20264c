// A test-only Apache module serving the example tree under /example/data/, beside yangsrv.
// Requests are not authenticated: what is tested here is the class template.
#include <cstring>
#include <string>

#include <httpd.h>
#include <http_config.h>
#include <http_protocol.h>

#include "example.h"
#include "hxRequest.h"
#include "example_mib.h"

namespace {

int example_handler(request_rec* r) {
    if (r->handler == nullptr || std::strcmp(r->handler, "example") != 0) return DECLINED;
    ap_set_content_type(r, "text/html");
    // The request core's steps, as the module's handler takes them.
    static const hxRequest::Root kRoots[] = {{"/example/data/", RESTCONF_DATA}};
    hxRequest::Target target;
    if (const auto refused = hxRequest::readTarget(r, kRoots, 1, target)) return hxAnswer(r, *refused);
    const UriWriteScope write(hxNode::isWrite(r));
    const hxRequest::PathScope path(hxNode::isWrite(r) ? target.rest : std::string());
    const uriParameters params = hxRequest::moduleLevel(target.rest, hxNode::isWrite(r));
    hxResult_t result = hxResult("Example");
    if (params[0] == "example")
        result = example::example_(params, RESTCONF_DATA, r);
    else if (params[0] == "example-mib")
        result = example_mib::example_mib_(params, RESTCONF_DATA, r);
    else if (params[0] == "example-a")
        result = example_a::example_a_(params, RESTCONF_DATA, r);
    else
        result.code = 14;
    hxNode::releaseReplyMemory();
    return hxAnswer(r, result);
}

void register_hooks(apr_pool_t*) { ap_hook_handler(example_handler, nullptr, nullptr, APR_HOOK_MIDDLE); }

}  // namespace

extern "C" {
module AP_MODULE_DECLARE_DATA example_module = {
    STANDARD20_MODULE_STUFF, nullptr, nullptr, nullptr, nullptr, nullptr, register_hooks,
#if defined(AP_MODULE_FLAG_NONE)
    AP_MODULE_FLAG_NONE
#endif
};
}
