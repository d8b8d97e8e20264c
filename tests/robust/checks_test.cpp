// The reply check of the robustness run must refuse what a broken module could send, or the
// run proves nothing.
#include <gtest/gtest.h>

#include "checks.h"
#include "expect.h"

namespace {

using robust::Request;
using robust::Response;

const char* const kCsp = "default-src 'none'; frame-ancestors 'none'; sandbox";

Response fromModule(const Reply& r) {
    Response out;
    out.status = r.status;
    out.contentType = r.contentType;
    out.body = r.body;
    out.headers = {{"x-content-type-options", "nosniff"}, {"content-security-policy", kCsp}};
    return out;
}

// Apache's own HTML refusal, with the security headers the configuration gives it, or without.
Response fromApacheCore(long status, bool headers = true) {
    Response out;
    out.status = status;
    out.contentType = "text/html; charset=iso-8859-1";
    out.body = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html>...</html>\n";
    if (headers) out.headers = {{"x-content-type-options", "nosniff"}, {"content-security-policy", kCsp}};
    return out;
}

Request req(const std::string& method) {
    Request r;
    r.method = method;
    r.target = "/restconf/data/ietf-system:system";
    return r;
}

TEST(RobustChecks, RepliesThatConform) {
    const struct {
        const char* method;
        Response reply;
    } cases[] = {
        {"GET", fromModule(e2e::ok(R"({"ietf-system:":{"system":{"hostname":"h"}}})"))},
        {"GET", fromModule(Reply{200, "text/html", ""})},
        {"PATCH", fromModule(Reply{200, "text/html", ""})},
        {"HEAD", fromModule(Reply{200, "text/html", ""})},
        {"GET", fromModule(e2e::error(400, 14, 0, "system: URL has invalid file path; "))},
        {"POST", fromModule(e2e::error(501, 12, 0, "System_: HTTP method not supported; "))},
        {"PATCH", fromModule(e2e::error(409, 43, 0, "X: Different profile name 'a'; "))},
        {"GET", fromApacheCore(400)},
        {"GET", fromApacheCore(404)},
        // A request line over its limit is refused before Apache knows the path.
        {"GET", fromApacheCore(414, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(robust::replyFault(req(c.method), c.reply, "Gp0n-admin!"), "") << c.method << " " << c.reply.body;
    // The read-only user's refused requests are Apache's 403 page (a read-write user's are not:
    // see below).
    Request readOnly = req("GET");
    readOnly.readOnly = true;
    EXPECT_EQ(robust::replyFault(readOnly, fromApacheCore(403), "Gp0n-admin!"), "");
    EXPECT_NE(robust::replyFault(readOnly, fromApacheCore(403, false), "Gp0n-admin!"), "");
}

TEST(RobustChecks, RepliesThatDoNot) {
    Response noHeaders = fromModule(e2e::error(400, 14, 0, "system: URL has invalid file path; "));
    noHeaders.headers.clear();
    Response otherCsp = fromModule(e2e::ok("{}"));
    otherCsp.headers["content-security-policy"] = "default-src 'self'";
    Response noReply;
    noReply.transportError = "Server returned nothing (no headers, no status line)";
    Response wrongType = fromModule(e2e::error(400, 14, 0, "system: URL has invalid file path; "));
    wrongType.contentType = "text/html";

    const struct {
        const char* method;
        Response reply;
    } cases[] = {
        {"GET", noReply},
        {"GET", fromModule(Reply{200, "text/html", "hostname=h"})},
        {"HEAD", fromModule(Reply{200, "text/html", "{}"})},
        {"PATCH", fromModule(Reply{200, "text/html", "[1]"})},
        {"GET", fromModule(Reply{500, "text/html", "<html>Internal Server Error</html>"})},
        {"GET", fromModule(Reply{403, "text/html", "<html>Forbidden</html>"})},
        {"GET", wrongType},
        // Status and tag disagree with the table, or with each other.
        {"GET", fromModule(e2e::error(500, 14, 0, "system: URL has invalid file path; "))},
        {"GET", fromModule(Reply{500, "text/json", e2e::error(400, 14, 0, "system: URL has invalid file path; ").body})},
        // A code outside the table, or one the table keeps for callers (end of a list).
        {"GET", fromModule(Reply{500, "text/json", e2e::error(-1, 999, 0, "x: Unknown error code; ").body})},
        {"GET", fromModule(Reply{500, "text/json", e2e::error(0, 45, 0, "x: No more profiles; ").body})},
        {"GET", fromModule(e2e::error(400, 14, 0, "system: something else; "))},
        {"GET", fromModule(Reply{400, "text/json", R"({"ietf-restconf:errors":{"error":[]}})"})},
        {"GET", fromModule(Reply{400, "text/json", R"({"errors":{"error":[{"error-tag":"400,14,0"}]}})"})},
        {"GET", fromModule(Reply{400, "text/json", R"({"ietf-restconf:errors":{"error":[{"error-type":"","error-tag":"400,14","error-path":"","error-message":": URL has invalid file path"}]}})"})},
        {"GET", fromModule(Reply{400, "text/json", R"({"ietf-restconf:errors":{"error":[{"error-tag)"})},
        {"GET", fromModule(e2e::error(500, 30, 0, "System_: RPC call not successful 'Gp0n-admin!'; "))},
        {"GET", noHeaders},
        {"GET", otherCsp},
        {"GET", fromApacheCore(500)},
        // Apache's refusals of a path under /restconf carry the headers; a 403 is no core refusal
        // now that long paths reach the module.
        {"GET", fromApacheCore(400, false)},
        {"GET", fromApacheCore(404, false)},
        {"GET", fromApacheCore(403)},
    };
    for (const auto& c : cases)
        EXPECT_NE(robust::replyFault(req(c.method), c.reply, "Gp0n-admin!"), "") << c.method << " " << c.reply.body;
}

TEST(RobustChecks, NotServedYetIsTheExactReply) {
    EXPECT_TRUE(robust::isNotServedYet(fromModule(e2e::error(400, 19, 0, "HX Main: URL currently not supported; "))));
    EXPECT_FALSE(robust::isNotServedYet(fromModule(e2e::error(400, 14, 0, "HX Main: URL has invalid file path; "))));
    EXPECT_FALSE(robust::isNotServedYet(fromModule(e2e::error(400, 19, 0, "ietf_cfm: URL currently not supported; "))));
}

// The undecodable-name oracle judges a reply by the code it names, not by its status.
TEST(RobustChecks, ErrorCodeOfAReply) {
    Response noReply;
    noReply.transportError = "Server returned nothing (no headers, no status line)";
    const struct {
        Response reply;
        int code;
    } cases[] = {
        {fromModule(e2e::error(500, 17, 0, "x: Invalid HTTP URL parameter; ")), 17},
        {fromModule(e2e::error(404, 6507, 3, "ports: Error: Ring port not exist.; ")), 6507},
        {fromModule(e2e::error(400, 14, 0, "x: URL has invalid file path; ")), 14},
        // The first error names the code.
        {fromModule(Reply{400, "text/json",
                          R"({"ietf-restconf:errors":{"error":[{"error-tag":"400,14,0"},{"error-tag":"500,17,0"}]}})"}),
         14},
        {fromModule(e2e::ok(R"({"x:":{"a":1}})")), -1},
        {fromModule(Reply{200, "text/html", ""}), -1},
        {fromApacheCore(400), -1},
        {noReply, -1},
        {fromModule(Reply{400, "text/json", R"({"ietf-restconf:errors":{"error":[{"error-tag":"400,x,0"}]}})"}), -1},
        {fromModule(Reply{400, "text/json", R"({"ietf-restconf:errors":{"error":[]}})"}), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(robust::errorCode(c.reply), c.code) << c.reply.body;
    // The request core's own refusal is told by the first error's message.
    EXPECT_EQ(robust::errorMessage(fromModule(e2e::error(400, 14, 0, "HX Main: URL has invalid file path; "))),
              "HX Main: URL has invalid file path; ");
    EXPECT_EQ(robust::errorMessage(fromApacheCore(400)), "");
}

}  // namespace
