// The parts of the result handling that write to the client.
#include <syslog.h>

#include <httpd.h>
#include <http_protocol.h>

#include "hxJson.h"
#include "hxResult.h"

int hxApache_httpErrCodeJson(request_rec* r, hxResult_t result, int status) {
    // Statuses of 0 and -1 (consumed codes, unknown codes) are no HTTP status: send 500; the
    // error tag keeps the table's value.
    r->status = (status >= 100 && status <= 599) ? status : HTTP_INTERNAL_SERVER_ERROR;
    ap_set_content_type(r, "text/json");
    std::string body = hxErrorDocument(result, status);
    ap_rwrite(body.data(), static_cast<int>(body.size()), r);
    return 0;
}

int hxAnswer(request_rec* r, hxResult_t result) {
    // Broken chunk framing: the server's input filter has answered the request already.
    if (body_answered_by_server(r)) return AP_FILTER_ERROR;
    if (result.code == kAccessRefusedCode) return HTTP_FORBIDDEN;
    int status = convertErrorCodeToHttpCode(result);
    if (result.code == 0) return status;
    hxSyslog_hxRes(LOG_ERR, result, status);
    return hxApache_httpErrCodeJson(r, result, status);
}
