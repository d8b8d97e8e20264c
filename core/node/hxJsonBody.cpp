// Reading request bodies from Apache. Only the module links this file.
#include <cstring>
#include <string>

#include <httpd.h>
#include <http_protocol.h>

#include "hxJson.h"

int util_read(request_rec* r, const char** body, long* length) {
    if (r == nullptr) return 1;
    // A chunked body comes without a length: refused by the server.
    int status = ap_setup_client_block(r, REQUEST_CHUNKED_ERROR);
    if (status != OK) return status;
    if (!ap_should_client_block(r)) {
        *length = 0;
        return 0;
    }
    apr_off_t announced = r->remaining;
    if (announced < 0) return HTTP_BAD_REQUEST;
    if (announced > kMaxRequestBodyBytes) return HTTP_REQUEST_ENTITY_TOO_LARGE;

    auto size = static_cast<apr_size_t>(announced);
    char* buffer = static_cast<char*>(apr_pcalloc(r->pool, size + 1));
    *body = buffer;
    *length = static_cast<long>(announced);

    char piece[8192];
    apr_size_t filled = 0;
    long got;
    while ((got = ap_get_client_block(r, piece, sizeof piece)) > 0) {
        apr_size_t take = static_cast<apr_size_t>(got);
        if (take > size - filled) take = size - filled;
        std::memcpy(buffer + filled, piece, take);
        filled += take;
    }
    return 0;
}

int read_body(request_rec* r, const char** body, long* length) {
    if (r == nullptr) return -1;
    return util_read(r, body, length);
}

int http_analyseUrlAndParseJson(request_rec* r, bool& present, rapidjson::Document& doc, rapidjson::Value& out) {
    const char* body = nullptr;
    long length = 0;
    if (read_body(r, &body, &length) != 0) return 1;
    if (length == 0 || body == nullptr) {
        present = false;
        return 0;
    }
    // The text up to its first NUL, in a buffer of its own.
    if (!hxParseJsonText(std::string(body), doc)) return 2;
    out = std::move(static_cast<rapidjson::Value&>(doc));
    present = true;
    return 0;
}
