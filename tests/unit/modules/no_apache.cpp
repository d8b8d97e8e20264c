// The Apache calls the modules' objects refer to, for a test program that reads classes without
// any request: none of them may ever be reached.
#include <cstdlib>

#include <httpd.h>
#include <http_protocol.h>
#include <util_filter.h>

namespace {
[[noreturn]] void unreachable() { std::abort(); }
}  // namespace

apr_status_t ap_get_brigade(ap_filter_t*, apr_bucket_brigade*, ap_input_mode_t, apr_read_type_e, apr_off_t) {
    unreachable();
}
int ap_map_http_request_error(apr_status_t, int) { unreachable(); }
int ap_rwrite(const void*, int, request_rec*) { unreachable(); }
int ap_setup_client_block(request_rec*, int) { unreachable(); }
int ap_should_client_block(request_rec*) { unreachable(); }
