// The node classes' steps that talk to Apache: body reading and the reply.
#include <malloc.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include <httpd.h>
#include <http_protocol.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "hxJson.h"
#include "hxNodeCore.h"
#include "hxRequest.h"
#include "hxUtf8.h"

namespace hxNode {
namespace {

// A body text holding a NUL: 27 naming its member.
bool refuseNulText(const rapidjson::Value& body, hxResult_t& res) {
    std::string member;
    if (!hxJson::findNulText(body, member)) return false;
    res.code = 27;
    res.detail = member;
    return true;
}

}  // namespace

hxResult_t readBody(const char* moduleName, request_rec* r, bool& present, rapidjson::Document& doc,
                    rapidjson::Value& body) {
    hxResult_t res = hxResult(moduleName);
    present = false;
    if (r == nullptr) {
        res.code = 10;
        return res;
    }
    switch (http_analyseUrlAndParseJson(r, present, doc, body)) {
    case 0:
        if (present) refuseNulText(body, res);
        break;
    case 1:
        res.code = 11;
        break;
    default:
        res.code = 21;
        break;
    }
    return res;
}

hxResult_t readBodyText(const char* moduleName, request_rec* r, BodyText& text, bool& present) {
    hxResult_t res = hxResult(moduleName);
    present = false;
    const char* body = nullptr;
    long length = 0;
    if (r == nullptr) {
        res.code = 10;
    } else if (read_body(r, &body, &length) != 0) {
        res.code = 11;
    } else if (length > 0 && body != nullptr) {
        present = true;
        // The text up to its first NUL, as every body is read. The caller answers a parse
        // error at its own step, after steps that may call a daemon; a body that is not UTF-8
        // or holds a NUL in a text is refused now, before any of them.
        if (hxParseJsonText(body, text.doc)) {
            refuseNulText(text.doc, res);
        } else if (!text.doc.HasParseError() ||
                   text.doc.GetParseError() == rapidjson::kParseErrorStringInvalidEncoding ||
                   text.doc.GetParseError() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
            // Bytes that are not UTF-8, an escape of a high surrogate without its low one, or a
            // text that parsed but is not UTF-8 once decoded.
            text.notUtf8 = true;
            res.code = 21;
        }
    }
    return res;
}

hxResult_t parseBodyText(const char* moduleName, BodyText& text, rapidjson::Value& body) {
    hxResult_t res = hxResult(moduleName);
    if (text.doc.HasParseError() || text.notUtf8) {
        res.code = 21;
        return res;
    }
    body = std::move(static_cast<rapidjson::Value&>(text.doc));
    return res;
}

std::optional<std::string> bodyMemberNamingPath(request_rec* r, const char* entryNode,
                                                const std::function<bool(const std::string&, bool)>& taken) {
    const std::vector<std::string>& path = hxRequest::dispatchedPathNames();
    const std::string entry = entryNode == nullptr ? std::string() : entryNode;
    if (path.empty() && entry.empty()) return std::nullopt;
    const char* raw = nullptr;
    long length = 0;
    if (r == nullptr || read_body(r, &raw, &length) != 0 || length <= 0 || raw == nullptr) return std::nullopt;
    // Only a body whose text may hold one of the names is parsed.
    const std::string_view view(raw, static_cast<size_t>(length));
    bool mayHold =
        view.find("\\u") != std::string_view::npos || (!entry.empty() && view.find(entry) != std::string_view::npos);
    for (size_t i = 0; i < path.size() && !mayHold; ++i) mayHold = view.find(path[i]) != std::string_view::npos;
    if (!mayHold) return std::nullopt;
    BodyText text;
    bool present = false;
    rapidjson::Value body;
    if (readBodyText("", r, text, present).code != 0 || !present || parseBodyText("", text, body).code != 0)
        return std::nullopt;
    // The entry as the module qualifies it: the path's first name is the module's "<module>:".
    const std::string qualifiedEntry = entry.empty() || path.empty() ? std::string() : path[0] + entry;
    const auto named = [&](const std::string& name) {
        return (!entry.empty() && (name == entry || name == qualifiedEntry)) ||
               std::find(path.begin(), path.end(), name) != path.end();
    };
    const auto memberOf = [&](const rapidjson::Value& object, bool element) -> std::optional<std::string> {
        for (const auto& m : object.GetObject()) {
            const std::string name(m.name.GetString(), m.name.GetStringLength());
            if (named(name) && !taken(name, element)) return name;
        }
        return std::nullopt;
    };
    if (body.IsObject()) return memberOf(body, false);
    if (body.IsArray()) {
        for (const auto& element : body.GetArray()) {
            if (!element.IsObject()) continue;
            if (auto name = memberOf(element, true)) return name;
        }
    }
    return std::nullopt;
}

std::optional<hxResult_t> refuseBodyNamedAfterPath(const char* moduleName, request_rec* r) {
    const auto member = bodyMemberNamingPath(r, nullptr, [](const std::string&, bool) { return false; });
    if (!member) return std::nullopt;
    return hxResult(moduleName, 21, member->c_str());
}

hxResult_t answerUnreadWrite(const char* moduleName, request_rec* r) {
    return refuseBodyNamedAfterPath(moduleName, r).value_or(hxResult(moduleName));
}

// A MIB module's entry: its bare root answers a write without reading the body, so a body
// wrapped in its path is refused there.
hxResult_t mibModuleEntry(const uriParameters& in, request_rec* r, const char* top, const char* moduleName,
                          hxResult_t (*bare)(uriParameters&, request_rec*),
                          hxResult_t (*router)(uriParameters, request_rec*)) {
    if (r == nullptr) return hxResult(moduleName, 10);
    uriParameters p = parseLevel(in[1], kContainerLevel);
    if (p[0].empty()) {
        if (isWrite(r)) {
            if (const auto refused = refuseBodyNamedAfterPath(moduleName, r)) return *refused;
        }
        return bare(p, r);
    }
    if (p[0] != top) return hxResult(moduleName, 14);
    return router(p, r);
}

hxResult_t writeGenADocument(request_rec* r, const char* moduleMember, const char* node,
                             const std::function<hxResult_t(rapidjson::Value&, Allocator&)>& level) {
    const char* const names[] = {moduleMember, node};
    if (methodOf(r) == kGet) return writeWrapped(r, names, 2, level);
    // Writes answer nothing: the levels still fill a value, which is dropped.
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    return level(value, doc.GetAllocator());
}

hxResult_t writeWrapped(request_rec* r, const char* const* wrappers, size_t count,
                        const std::function<hxResult_t(rapidjson::Value&, Allocator&)>& fill) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = fill(value, doc.GetAllocator());
    if (res.code != 0) return res;
    wrapValue(value, wrappers, count, doc.GetAllocator());
    writeDocument(r, value);
    return res;
}

namespace {

// Replies at least this long leave a heap behind that is worth giving back.
constexpr size_t kLargeReply = 256 * 1024;
thread_local bool largeReplyWritten = false;

// The writer's output straight to the client in pieces: a large reply is never held whole.
class ReplyStream {
public:
    typedef char Ch;
    explicit ReplyStream(request_rec* r) : r_(r) {}
    void Put(char c) {
        if (used_ == sizeof buffer_) Flush();
        buffer_[used_++] = c;
    }
    void Flush() {
        if (used_ == 0) return;
        ap_rwrite(buffer_, static_cast<int>(used_), r_);
        written_ += used_;
        used_ = 0;
    }
    size_t written() const { return written_; }

private:
    request_rec* r_;
    char buffer_[16 * 1024];
    size_t used_ = 0;
    size_t written_ = 0;
};

}  // namespace

void writeDocument(request_rec* r, const rapidjson::Value& document) {
    ReplyStream stream(r);
    rapidjson::PrettyWriter<ReplyStream> writer(stream);
    hxUtf8RepairingHandler<rapidjson::PrettyWriter<ReplyStream>> repairing(writer);
    document.Accept(repairing);
    stream.Flush();
    if (stream.written() >= kLargeReply) largeReplyWritten = true;
}

void releaseReplyMemory() {
    if (!largeReplyWritten) return;
    largeReplyWritten = false;
    malloc_trim(0);
}

}  // namespace hxNode
