/*
 * Judges replies from the RESTCONF server in robustness tests. replyFault returns an empty string
 * for an acceptable reply, or a short text naming the first fault it finds. It checks, in turn,
 * transport failure, a leaked password, Apache's own HTML refusals, the two security headers,
 * success bodies and, for every other status, the error document. Each error's status and message
 * are compared with the module's own error table through convertErrorCodeToHttpCode. errorCode,
 * errorMessage and statusText read a reply's first error for test output, and isNotServedYet
 * recognises the reply for a URL reported as not supported.
 */
#include "checks.h"

#include <cstdlib>
#include <regex>

#include <rapidjson/document.h>

#include "hxResult.h"

namespace robust {

namespace {

const char* const kContentSecurityPolicy = "default-src 'none'; frame-ancestors 'none'; sandbox";

// An absent header reads as empty, which replyFault treats the same as missing.
std::string header(const Response& r, const std::string& name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

// The module's error table: status and text of a code (status -1 outside the table).
int tableStatus(int code, std::string& text) {
    // Sets only the code, then reads back the status and message; the text is whatever follows the
    // first ": " of that message.
    hxResult_t probe = hxResult("");
    probe.code = code;
    // A status below 100 is taken to mean the code is outside the table.
    int status = convertErrorCodeToHttpCode(probe);
    text = probe.message.substr(probe.message.find(": ") + 2);
    return status;
}

// Replies are JSON texts, which are UTF-8 throughout.
bool strictParse(const Response& r, rapidjson::Document& doc) {
    // Validating the encoding refuses bodies with malformed UTF-8, which a plain parse would
    // accept.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(r.body.c_str(), r.body.size());
    return !doc.HasParseError();
}

std::string errorDocumentFault(const Response& r) {
    if (r.contentType != "text/json") return "error reply of content type '" + r.contentType + "'";
    rapidjson::Document doc;
    if (!strictParse(r, doc)) return "error reply is no JSON (UTF-8)";
    // Exactly one member is allowed at each level, so any extra member is a fault.
    if (!doc.IsObject() || doc.MemberCount() != 1 || !doc.HasMember("ietf-restconf:errors"))
        return "error reply without the single member \"ietf-restconf:errors\"";
    const auto& errors = doc["ietf-restconf:errors"];
    if (!errors.IsObject() || errors.MemberCount() != 1 || !errors.HasMember("error") || !errors["error"].IsArray() ||
        errors["error"].Empty())
        return "\"ietf-restconf:errors\" holds no \"error\" list";
    // Each part is a decimal that may be negative: "400,19,0" gives status 400 and code 19, and
    // the third part is checked only for its form.
    static const std::regex tagPattern("(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)");
    for (const auto& e : errors["error"].GetArray()) {
        if (!e.IsObject() || e.MemberCount() != 4) return "error entry is not an object of four members";
        for (const char* name : {"error-type", "error-tag", "error-path", "error-message"})
            if (!e.HasMember(name) || !e[name].IsString()) return std::string("error entry without text \"") + name + "\"";
        const std::string tag = e["error-tag"].GetString();
        std::smatch m;
        if (!std::regex_match(tag, m, tagPattern)) return "error-tag '" + tag + "' is not status,code,backend";
        const long tagStatus = std::strtol(m[1].str().c_str(), nullptr, 10);
        const int code = static_cast<int>(std::strtol(m[2].str().c_str(), nullptr, 10));
        std::string text;
        const int status = tableStatus(code, text);
        if (status < 100) return "error-tag '" + tag + "': code " + std::to_string(code) + " gives no HTTP status";
        // The tag's status and the HTTP status must both equal the table's: if the table maps 19
        // to 400, then "404,19,0" fails even with HTTP 404.
        if (tagStatus != status || r.status != status)
            return "error-tag '" + tag + "' and HTTP " + std::to_string(r.status) + ", but the table gives code " +
                   std::to_string(code) + " status " + std::to_string(status);
        const std::string message = e["error-message"].GetString();
        // Only containment is checked, so a prefix before ": " and anything after the text are
        // allowed.
        if (message.find(": " + text) == std::string::npos)
            return "error-message does not hold the table's text of code " + std::to_string(code) + " ('" + text + "')";
    }
    return "";
}

}  // namespace

std::string replyFault(const Request& request, const Response& r, const std::string& secret) {
    if (!r.transportError.empty()) return "no reply: " + r.transportError;
    if (!secret.empty() && r.body.find(secret) != std::string::npos) return "the password is in the reply";

    // Apache's own refusals before the handler are its HTML pages: a bad escape (400), "%00"
    // (404), a body over its limit (413). Like every reply under /restconf they carry the
    // security headers, all but a request line over its limit (414), refused before Apache
    // knows the path.
    // The read-only user's refused requests are answered with Apache's 403 page.
    const bool refusedStatus = r.status == 400 || r.status == 404 || r.status == 413 || r.status == 414 ||
                               (r.status == 403 && request.readOnly);
    const bool coreRefusal =
        refusedStatus && r.contentType.rfind("text/html", 0) == 0 && r.body.rfind("<!DOCTYPE HTML", 0) == 0;
    const bool noHeaders = header(r, "x-content-type-options").empty() && header(r, "content-security-policy").empty();
    // Only Apache's 414 may lack both headers; any other reply without them fails.
    if (noHeaders) return coreRefusal && r.status == 414 ? "" : "reply without the security headers";
    // A reply carrying just one of the headers lands here, since the missing one reads empty.
    if (header(r, "x-content-type-options") != "nosniff" ||
        header(r, "content-security-policy") != kContentSecurityPolicy)
        return "security headers with other values";
    if (coreRefusal) return "";

    if (r.status == 200) {
        // A HEAD reply passes on an empty body alone, without parsing.
        if (request.method == "HEAD") return r.body.empty() ? "" : "HEAD reply with a body";
        // Containers without a reply of their own answer 200 with nothing ("ietf-ptp:ptp").
        if (r.body.empty()) return "";
        rapidjson::Document doc;
        if (!strictParse(r, doc) || !doc.IsObject()) return "success body is no JSON object (UTF-8)";
        return "";
    }
    // Every status other than 200 must be a well-formed error document.
    return errorDocumentFault(r);
}

namespace {
// The first error's text member `name` of an error document; false for no such document.
bool firstError(const Response& r, const char* name, std::string& out) {
    // Uses a plain parse without UTF-8 validation, so it reads bodies that replyFault would
    // refuse.
    if (!r.transportError.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(r.body.c_str(), r.body.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("ietf-restconf:errors")) return false;
    const auto& errors = doc["ietf-restconf:errors"];
    if (!errors.IsObject() || !errors.HasMember("error") || !errors["error"].IsArray() || errors["error"].Empty())
        return false;
    const auto& e = errors["error"][0];
    if (!e.IsObject() || !e.HasMember(name) || !e[name].IsString()) return false;
    out.assign(e[name].GetString(), e[name].GetStringLength());
    return true;
}
}  // namespace

int errorCode(const Response& r) {
    std::string tag;
    if (!firstError(r, "error-tag", tag)) return -1;
    // Captures only the middle part: "400,19,0" gives 19, and any other form gives -1.
    static const std::regex tagPattern("-?[0-9]+,(-?[0-9]+),-?[0-9]+");
    std::smatch m;
    return std::regex_match(tag, m, tagPattern) ? static_cast<int>(std::strtol(m[1].str().c_str(), nullptr, 10)) : -1;
}

std::string errorMessage(const Response& r) {
    std::string message;
    return firstError(r, "error-message", message) ? message : std::string();
}

bool isNotServedYet(const Response& r) {
    // Matches only a 400 JSON reply with exactly one error whose tag and message equal these
    // strings, the trailing "; " included.
    if (r.status != 400 || r.contentType != "text/json") return false;
    rapidjson::Document doc;
    doc.Parse(r.body.c_str(), r.body.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("ietf-restconf:errors")) return false;
    const auto& errors = doc["ietf-restconf:errors"];
    if (!errors.IsObject() || !errors.HasMember("error") || !errors["error"].IsArray() || errors["error"].Size() != 1)
        return false;
    const auto& e = errors["error"][0];
    return e.IsObject() && e.HasMember("error-tag") && e["error-tag"].IsString() &&
           std::string(e["error-tag"].GetString()) == "400,19,0" && e.HasMember("error-message") &&
           e["error-message"].IsString() &&
           std::string(e["error-message"].GetString()) == "HX Main: URL currently not supported; ";
}

bool accepted(const Response& response) { return response.transportError.empty() && response.status == 200; }

std::string statusText(const Response& response) {
    if (!response.transportError.empty()) return "no reply";
    const int code = errorCode(response);
    // For example "400 code 19" for an error document, or just "200" when no code can be read.
    return std::to_string(response.status) + (code >= 0 ? " code " + std::to_string(code) : "");
}

}  // namespace robust
