// ietf-restconf-monitoring: the stream list, built on every request from the fixed stream
// table and the network daemon's management address.
#include "ietf_restconf_monitoring.h"

#include "hxBll.h"
#include "hxMain.h"
#include "hxYang.h"

using hxNode::Leaf;

namespace ietf_restconf_monitoring {

namespace {

// Module name for the top-level results of this file; the nested classes report under their own
// sHxModuleName.
constexpr const char* kModuleName = "restconf-state";

// Splits one path level into its first segment (letters, digits, hyphens) as p[0] and whatever
// follows the next slash as p[1]; for "streams/stream=kpi" that gives "streams" and "stream=kpi".
const hxNode::Expression kStateLevel = {"([a-zA-Z0-9\\-]+)(\\/(.+))?", {1, 3}, 2};
// Captures the list name, an optional "=key" and an optional leaf after "/" or "?" into p[0], p[1]
// and p[2]; "stream=events/location" gives "stream", "events" and "location", and a bare "stream"
// leaves the key and leaf empty.
const hxNode::Expression kStreamLevel = {
    "([a-zA-Z0-9\\-]+)(=([0-9a-zA-Z%_~\\.\\-]+))?([\\/\\?]([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};


using Stream = restconf_state::streams::stream;
using Data = Stream::st_bllData;

// Renders access as an object holding both encoding and location, because all is passed as true
// and the empty leaf name is then ignored.
void renderAccess(const Data& d, rapidjson::Value& v, hxNode::Allocator& a) {
    v.SetObject();
    Stream::createJson_access("", d, true, a, v);
}

}  // namespace

// A missing request record fails with code 10 before any parsing; otherwise the first segment
// after the module picks the whole-module answer, restconf-state, or code 14 for any other name.
hxResult_t ietf_restconf_monitoring_(uriParameters params, restconfChildResource, request_rec* r) {
    if (r == nullptr) return hxResult(kModuleName, 10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    if (p[0].empty()) return ietf_restconf_monitoring_all(p, r);
    if (p[0] == "restconf-state") return restconf_state::restconfState(p, r);
    return hxResult(kModuleName, 14);
}

// Writes only the module wrapper around an empty object: the stream list is not fetched, so this
// answer makes no daemon call.
hxResult_t ietf_restconf_monitoring_all(uriParameters&, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    const char* const wrapper[] = {"ietf-restconf-monitoring:"};
    hxNode::wrapValue(value, wrapper, 1, doc.GetAllocator());
    hxNode::writeDocument(r, value);
    return hxResult(kModuleName);
}

hxResult_t restconf_state::restconfState(uriParameters in, request_rec* r) {
    // Only the segment after restconf-state is split off here; p[1] keeps the rest, so streams_
    // still sees the list name, key and leaf together.
    uriParameters p = hxNode::parseLevel(in[1], kStateLevel);
    if (p[0].empty()) return http_methods(p, r);
    if (p[0] == "streams") return streams::streams_(p, r);
    return hxResult(sHxModuleName, 14);
}

hxResult_t restconf_state::http_methods(uriParameters, request_rec*) { return hxResult(sHxModuleName); }

// "streams" alone answers like its list.
hxResult_t restconf_state::streams::streams_(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], kStreamLevel);
    // A key that is present must pass decodeNameKey before any routing, else code 17.
    if (!p[1].empty() && !hxNode::decodeNameKey(p[1])) return hxResult(sHxModuleName, 17);
    if (p[0].empty()) p[0] = "stream";
    if (p[0] == "stream") return stream::http_methods(p, r);
    return hxResult(sHxModuleName, 14);
}

// ---- stream list ----------------------------------------------------------------------

const Stream::st_streamInfo Stream::streamInfo[3] = {
    {"NETCONF", "default NETCONF event stream - all supported notifications.", "events-kpi"},
    {"events", "System events", "events"},
    {"kpi", "Key performance indications", "kpi"},
};

// Built once on first call and shared by every request; the renderers read the current row from
// d.stream, so the caller must set it before rendering.
const std::vector<Leaf<Data>>& Stream::leaves() {
    static const std::vector<Leaf<st_bllData>> table = {
        hxNode::computed<st_bllData>("name",
                                     [](const st_bllData& d, rapidjson::Value& v, hxNode::Allocator& a) {
                                         v = hxNode::jsonText(d.stream.name, a);
                                     }),
        hxNode::computed<st_bllData>("description",
                                     [](const st_bllData& d, rapidjson::Value& v, hxNode::Allocator& a) {
                                         v = hxNode::jsonText(d.stream.description, a);
                                     }),
        hxNode::computed<st_bllData>(
            "replay-support",
            [](const st_bllData& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetBool(d.stream.replaySupport); }),
        hxNode::computed<st_bllData>("access", renderAccess),
    };
    return table;
}

// leaf selects one member of access; with all false and any leaf other than encoding or location,
// nothing is added and the call still succeeds.
hxResult_t Stream::createJson_access(std::string leaf, const st_bllData& data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& object) {
    if (all || leaf == "encoding") object.AddMember("encoding", hxNode::jsonText(data.stream.access.encoding, a), a);
    if (all || leaf == "location") object.AddMember("location", hxNode::jsonText(data.stream.access.location, a), a);
    return result();
}

// Appends one st_Stream per streamInfo row to data.streams without clearing it, so it expects a
// fresh st_bllData; a failed network query returns its result with no rows added.
hxResult_t Stream::getBllData(st_bllData& data) {
    rpcNetworkInfo info{};
    hxResult_t res = hxBll::network::getNetwork(info);
    if (res.code != 0) return res;
    std::string address;
    // The daemon gives the IPv4 address as an unsigned number; it is turned into dotted text once
    // and used for all three locations.
    yang::ipv4_unsignedToString(info.ipAddress, address);
    for (const st_streamInfo& row : streamInfo) {
        st_Stream s;
        s.name = row.name;
        s.description = row.description;
        s.topic = row.topic;
        s.replaySupport = false;
        s.access.encoding = "json";
        s.access.location = "https://" + address + ":8080/sse-event?subscribe=" + row.topic;
        data.streams.push_back(s);
    }
    return result();
}

// The key selects by topic: "events-kpi" is the stream named "NETCONF".
hxResult_t Stream::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a) {
    // p[2] is the leaf after the key; an empty leaf forces all, so every leaf of each row is
    // rendered.
    const std::string& leaf = p[2];
    all = all || leaf.empty();
    st_bllData data;
    // Each GET asks the network daemon afresh; its failure becomes the request's result and
    // nothing is added to out.
    hxResult_t res = getBllData(data);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (const st_Stream& s : data.streams) {
        // Without a key every row is listed; with one, only rows whose topic equals it, so an
        // unknown key yields an empty stream array rather than an error.
        if (!p[1].empty() && p[1] != s.topic) continue;
        // The leaf renderers read data.stream, so the row is copied there before createJson.
        data.stream = s;
        rapidjson::Value entry(rapidjson::kObjectType);
        createJson(leaf, data, all, a, entry);
        array.PushBack(entry, a);
    }
    rapidjson::Value streams(rapidjson::kObjectType);
    streams.AddMember("stream", array, a);
    // The answer nests as streams/stream[...] inside out, which must already be an object.
    out.AddMember("streams", streams, a);
    return result();
}

hxResult_t Stream::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a,
                                     request_rec* r) {
    std::vector<std::string> tokens;
    // Fills tokens from the request's query string.
    check_url_query_args(r, tokens, all);
    st_bllData data;
    hxResult_t res = getBllData(data);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (const st_Stream& s : data.streams) {
        if (!p[1].empty() && p[1] != s.topic) continue;
        // The first token must be fields, else code 13; the check sits inside the loop, so when no
        // row matches the key the query is not checked and an empty list is returned.
        if (!tokens.empty() && tokens[0] != "fields") return fail(13, __LINE__);
        data.stream = s;
        rapidjson::Value entry(rapidjson::kObjectType);
        // With no tokens every leaf is rendered; otherwise each token is rendered in turn into the
        // same entry.
        if (tokens.empty()) createJson("", data, true, a, entry);
        for (const std::string& token : tokens) createJson(token, data, all, a, entry);
        array.PushBack(entry, a);
    }
    rapidjson::Value streams(rapidjson::kObjectType);
    streams.AddMember("stream", array, a);
    out.AddMember("streams", streams, a);
    return result();
}

}  // namespace ietf_restconf_monitoring
