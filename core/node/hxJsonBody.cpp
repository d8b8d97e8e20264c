// Reading request bodies from Apache. Only the module links this file.
#include <cstring>
#include <string>

#include <httpd.h>
#include <http_protocol.h>

#include "hxJson.h"

namespace {

// The body as the request core read it, kept in the request's pool.
struct ReadBody {
    int status = 0;
    const char* text = nullptr;
    long length = 0;
};

const char* const kReadBodyKey = "yangsrv.body";

ReadBody* readOnce(request_rec* r) {
    void* kept = nullptr;
    apr_pool_userdata_get(&kept, kReadBodyKey, r->pool);
    if (kept != nullptr) return static_cast<ReadBody*>(kept);
    auto* body = static_cast<ReadBody*>(apr_pcalloc(r->pool, sizeof(ReadBody)));
    apr_pool_userdata_setn(body, kReadBodyKey, nullptr, r->pool);
    // A chunked body has no length to judge it by: it is read up to one byte more than a
    // body may hold, which tells a body too large without reading the rest.
    body->status = ap_setup_client_block(r, REQUEST_CHUNKED_DECHUNK);
    if (body->status != OK || !ap_should_client_block(r)) return body;
    const apr_off_t announced = r->remaining;
    if (announced < 0) {
        body->status = HTTP_BAD_REQUEST;
        return body;
    }
    if (announced > kMaxRequestBodyBytes) {
        body->status = HTTP_REQUEST_ENTITY_TOO_LARGE;
        return body;
    }
    const auto capacity = static_cast<apr_size_t>(kMaxRequestBodyBytes) + 1;
    char* buffer = static_cast<char*>(apr_palloc(r->pool, capacity + 1));
    apr_size_t filled = 0;
    long got = 0;
    while (filled < capacity && (got = ap_get_client_block(r, buffer + filled, capacity - filled)) > 0)
        filled += static_cast<apr_size_t>(got);
    if (got < 0 && filled < capacity) {
        body->status = HTTP_BAD_REQUEST;
        return body;
    }
    if (filled > static_cast<apr_size_t>(kMaxRequestBodyBytes)) {
        body->status = HTTP_REQUEST_ENTITY_TOO_LARGE;
        return body;
    }
    buffer[filled] = '\0';
    body->text = buffer;
    body->length = static_cast<long>(filled);
    return body;
}

}  // namespace

int prefetch_body(request_rec* r) {
    if (r == nullptr) return 1;
    return readOnce(r)->status;
}

int util_read(request_rec* r, const char** body, long* length) {
    if (r == nullptr) return 1;
    const ReadBody* read = readOnce(r);
    if (read->status != OK) return read->status;
    *length = read->length;
    if (read->length > 0) *body = read->text;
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
