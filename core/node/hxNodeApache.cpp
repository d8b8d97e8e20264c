// The node classes' steps that talk to Apache: body reading and the reply.
#include <httpd.h>
#include <http_protocol.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "hxJson.h"
#include "hxNodeCore.h"

namespace hxNode {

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

hxResult_t writeGenADocument(request_rec* r, const char* moduleMember, const char* node,
                             const std::function<hxResult_t(rapidjson::Value&, Allocator&)>& level) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = level(value, doc.GetAllocator());
    if (res.code != 0 || methodOf(r) != kGet) return res;
    const char* const names[] = {moduleMember, node};
    wrapValue(value, names, 2, doc.GetAllocator());
    writeDocument(r, value);
    return res;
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

void writeDocument(request_rec* r, const rapidjson::Value& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    ap_rwrite(buffer.GetString(), static_cast<int>(buffer.GetSize()), r);
}

}  // namespace hxNode
