/*
 * Builds the Reply values tests compare against. Expected JSON is parsed and re-serialized with
 * rapidjson's PrettyWriter, so bodies match the module's indentation however the test spaced them.
 * Error replies are assembled directly as rapidjson documents.
 */
#include "expect.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace e2e {

namespace {
std::string write(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}
}  // namespace

std::string pretty(const std::string& compact) {
    rapidjson::Document doc;
    doc.Parse(compact.c_str());
    // A bad expected text is a non-fatal gtest failure naming the text, so the test carries on.
    EXPECT_FALSE(doc.HasParseError()) << "expected text is no JSON: " << compact;
    return write(doc);
}

Reply ok(const std::string& compact) { return Reply{200, "text/html", pretty(compact)}; }

Reply mibTable(const std::string& module, const std::string& table, const std::string& entry,
               const std::vector<std::string>& entries) {
    std::string list;
    // Entries are joined with commas; e.g. module M, table T, entry E and entries {"a":1} and
    // {"a":2} give {"M:":{"M":{"T":{"E":[{"a":1},{"a":2}]}}}}.
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok("{\"" + module + ":\":{\"" + module + "\":{\"" + table + "\":{\"" + entry + "\":[" + list + "]}}}}");
}

Reply mibContainer(const std::string& module, const std::string& container, const std::string& leaves) {
    return ok("{\"" + module + ":\":{\"" + module + "\":{\"" + container + "\":{" + leaves + "}}}}");
}

Reply error(int status, int code, int backend, const std::string& message) {
    using rapidjson::Value;
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    // The error-tag joins status, code and backend with commas, e.g. 404, 3, 0 gives "404,3,0".
    // PrettyWriter keeps the members in insertion order, and the content type is text/json, unlike
    // ok's text/html.
    const std::string tag = std::to_string(status) + "," + std::to_string(code) + "," + std::to_string(backend);
    Value entry(rapidjson::kObjectType);
    entry.AddMember("error-type", "", a);
    entry.AddMember("error-tag", Value(tag.c_str(), a), a);
    entry.AddMember("error-path", "", a);
    entry.AddMember("error-message", Value(message.c_str(), a), a);
    Value list(rapidjson::kArrayType);
    list.PushBack(entry, a);
    Value errors(rapidjson::kObjectType);
    errors.AddMember("error", list, a);
    doc.AddMember("ietf-restconf:errors", errors, a);
    return Reply{status, "text/json", write(doc)};
}

Reply failure(int status, int code, const std::string& name, const std::string& text, const std::string& detail,
              int backend, const std::string& info) {
    // e.g. name "Login", text "bad user", detail "bob", info "x" give "Login: bad user 'bob'; x";
    // with no detail the quoted part is dropped, but "; " always stays.
    return error(status, code, backend, name + ": " + text + (detail.empty() ? "" : " '" + detail + "'") + "; " + info);
}

}  // namespace e2e
