// Reading request bodies from Apache. Only the module links this file.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include <httpd.h>
#include <http_protocol.h>
#include <util_filter.h>

#include "hxJson.h"

namespace {

// The body as the request core read it, kept until the request's pool goes.
struct ReadBody {
    int status = OK;
    // While the body is read, an error reply is the input filter's refusal of it.
    bool reading = false;
    BodyBuffer buffer;
};

const char* const kReadBodyKey = "yangsrv.body";

apr_status_t releaseBody(void* body) {
    delete static_cast<ReadBody*>(body);
    return APR_SUCCESS;
}

ReadBody* readBody(const request_rec* r) {
    void* kept = nullptr;
    apr_pool_userdata_get(&kept, kReadBodyKey, r->pool);
    return static_cast<ReadBody*>(kept);
}

// One read of the body, as ap_get_client_block reads, keeping the input filters' status: a body
// whose framing they refused has been answered already (AP_FILTER_ERROR), one that stopped short
// has not. Bytes read, 0 at the end, -1 with `failure` set.
long readBlock(request_rec* r, apr_bucket_brigade* bb, char* into, size_t room, int& failure) {
    if (r->remaining < 0 || (!r->read_chunked && r->remaining == 0)) return 0;
    apr_status_t rv = ap_get_brigade(r->input_filters, bb, AP_MODE_READBYTES, APR_BLOCK_READ,
                                     static_cast<apr_off_t>(room));
    const bool end = rv == APR_SUCCESS && !APR_BRIGADE_EMPTY(bb) && APR_BUCKET_IS_EOS(APR_BRIGADE_LAST(bb));
    apr_size_t got = room;
    if (rv == APR_SUCCESS) rv = apr_brigade_flatten(bb, into, &got);
    apr_brigade_cleanup(bb);
    if (rv != APR_SUCCESS) {
        r->connection->keepalive = AP_CONN_CLOSE;
        failure = ap_map_http_request_error(rv, HTTP_BAD_REQUEST);
        return -1;
    }
    if (end) r->remaining = r->read_chunked ? -1 : 0;
    r->read_length += static_cast<apr_off_t>(got);
    return static_cast<long>(got);
}

ReadBody* readOnce(request_rec* r) {
    if (ReadBody* kept = readBody(r)) return kept;
    auto* body = new ReadBody;
    apr_pool_cleanup_register(r->pool, body, releaseBody, apr_pool_cleanup_null);
    apr_pool_userdata_setn(body, kReadBodyKey, nullptr, r->pool);
    body->status = ap_setup_client_block(r, REQUEST_CHUNKED_DECHUNK);
    if (body->status != OK || !ap_should_client_block(r)) return body;
    if (r->remaining < 0) {
        body->status = HTTP_BAD_REQUEST;
        return body;
    }
    const long declared = r->read_chunked ? -1 : static_cast<long>(std::min<apr_off_t>(r->remaining, LONG_MAX));
    apr_bucket_brigade* bb = apr_brigade_create(r->pool, r->connection->bucket_alloc);
    int failure = HTTP_BAD_REQUEST;
    body->reading = true;
    const auto filled = body->buffer.fill(declared, [&](char* into, size_t room) { return readBlock(r, bb, into, room, failure); });
    body->reading = false;
    switch (filled) {
    case BodyBuffer::Status::Read:
        break;
    case BodyBuffer::Status::TooLarge:
        body->status = HTTP_REQUEST_ENTITY_TOO_LARGE;
        break;
    case BodyBuffer::Status::Broken:
        body->status = failure;
        break;
    }
    apr_brigade_destroy(bb);
    return body;
}

}  // namespace

int prefetch_body(request_rec* r) {
    if (r == nullptr) return 1;
    return readOnce(r)->status;
}

bool body_answered_by_server(const request_rec* r) {
    const ReadBody* body = r != nullptr ? readBody(r) : nullptr;
    return body != nullptr && (body->reading || body->status == AP_FILTER_ERROR);
}

int util_read(request_rec* r, const char** body, long* length) {
    if (r == nullptr) return 1;
    const ReadBody* read = readOnce(r);
    if (read->status != OK) return read->status;
    *length = static_cast<long>(read->buffer.length());
    if (*length > 0) *body = read->buffer.text();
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
