#include "hxRequest.h"

#include <cstring>

#include <httpd.h>
#include <http_core.h>

#include "hxJson.h"
#include "hxNodeCore.h"

namespace hxRequest {

namespace {

const char* const sHxModuleName = "HX Main";

// The server's input filter refuses broken chunk framing and answers at once, before the read
// returns: with the document of a body that cannot be read (11), under the status it gives.
void answerBrokenFramingAs11(request_rec* r) {
    static const auto document = [](int status) {
        hxResult_t unread = hxResult(sHxModuleName, 11);
        convertErrorCodeToHttpCode(unread);
        return hxErrorDocument(unread, status);
    };
    static const std::string badRequest = document(HTTP_BAD_REQUEST);
    static const std::string tooLarge = document(HTTP_REQUEST_ENTITY_TOO_LARGE);
    ap_custom_response(r, HTTP_BAD_REQUEST, badRequest.c_str());
    ap_custom_response(r, HTTP_REQUEST_ENTITY_TOO_LARGE, tooLarge.c_str());
}

}  // namespace

const Root* rootOf(const std::string& path, const Root* roots, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (path.compare(0, std::strlen(roots[i].prefix), roots[i].prefix) == 0) return &roots[i];
    return nullptr;
}

std::optional<hxResult_t> readTarget(request_rec* r, const Root* roots, size_t count, Target& target) {
    answerBrokenFramingAs11(r);
    if (prefetch_body(r) != 0) return hxResult(sHxModuleName, 11);
    const std::string path = request_path(r);
    const Root* root = rootOf(path, roots, count);
    if (root == nullptr) return hxResult(sHxModuleName, 14, "Restconf child resource");
    // The path as the URL writes it is decoded only level by level, key by key; one that cannot
    // be decoded names nothing, at whatever level its bad escape stands.
    if (!uri_path_decodes(path)) return hxResult(sHxModuleName, 17);
    target.kind = root->kind;
    target.rest = path.substr(std::strlen(root->prefix));
    if (hxNode::isWrite(r) && uri_has_empty_segment(target.rest)) return hxResult(sHxModuleName, 14);
    return std::nullopt;
}

uriParameters moduleLevel(const std::string& rest, bool write) {
    uriParameters params;
    const unsigned groups[] = {1, 3};
    parse_url_groups(rest, "([a-zA-Z0-9\\-]+)?(:(.+))?", params, groups, 2);
    if (write) {
        const size_t separator = rest.find_first_of(":/");
        const bool whole = rest.compare(0, separator, params[0]) == 0 &&
                           (separator == std::string::npos || rest[separator] == ':');
        // "module/" alone is the module's root; text after it names nothing a write acts on.
        if (!whole && rest != params[0] + "/") params[0] = rest;
    }
    return params;
}

}  // namespace hxRequest
