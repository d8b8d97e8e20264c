// ietf-interfaces: the operational list "interfaces-state", read from the interface daemon and,
// for the counters, the bridge daemon.
#include <algorithm>

#include "hxBoard.h"
#include "hxBll.h"
#include "hxRpcCall.h"
#include "ietf_interfaces.h"

using hxNode::Leaf;

namespace ietf_interfaces {

namespace {

// Feature number passed to isActive; when active, shown() and readList keep only Ethernet ports
// and groups.
constexpr int kFeatureCord2 = 12;
// Refusal code: the interface daemon calls fail with it, refusedAs adds their detail, and readList
// and _getInterfaceId fail with it too.
constexpr int kInvalidInterface = 131;
// Failure code of the bridge counter read; readState does not pass it through refusedAs, so it
// carries no detail.
constexpr int kPortStatistics = 440;

using Data = interfaces_state::interface::st_BllData;

// Speeds in multiples of powers of two, as the node reports them.
uint64_t speedOfCode(int code) {
    // Codes with no case give 0, which renderSpeed still shows as speed 0. Several codes share one
    // speed: 8, 10, 11 and 12 all give 1073741824.
    switch (code) {
    case 3:
    case 4:
        return 10485760ull;
    case 5:
    case 6:
    case 7:
        return 104857600ull;
    case 8:
    case 10:
    case 11:
    case 12:
        return 1073741824ull;
    case 13:
        return 2147483648ull;
    case 14:
        return 3221225472ull;
    case 15:
        return 4294967296ull;
    case 16:
        return 10737418240ull;
    default:
        return 0;
    }
}

void renderType(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(interfaceTypeText(d.type)));
}
// Any nonzero daemon value is "up"; only 0 is "down".
void renderAdmin(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(d.adminState != 0 ? "up" : "down"));
}
// As for admin-status: only 0 is "down".
void renderOper(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(d.operState != 0 ? "up" : "down"));
}
void renderIndex(const Data& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(static_cast<int>(d.index)); }
void renderSpeed(const Data& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetUint64(speedOfCode(d.speedCode)); }
// Without counters it returns without touching v, so the value stays as the caller made it. With
// counters, v becomes an object and createJson_Statistics fills it.
void renderStatistics(const Data& d, rapidjson::Value& v, hxNode::Allocator& a) {
    if (!d.withStatistics) return;
    v.SetObject();
    interfaces_state::interface::createJson_Statistics(d, a, v);
}

// The walks pass over what the board does not show: with "CORD2" everything but Ethernet
// ports and groups, else the Ethernet interfaces of the other kind.
bool shown(int type) {
    // With the feature active, only Ethernet and LAG types pass, so GPON types are hidden.
    // Otherwise every type but the other Ethernet kind passes, LAG and GPON included.
    if (isActive(kFeatureCord2)) return type == RPC_IFC_TYPE_ETHERNET || type == RPC_IFC_TYPE_LAG;
    return type != RPC_IFC_TYPE_ETHERNET_OTHER;
}

// A daemon refusal is 131 with its status and the given detail.
hxResult_t refusedAs(hxResult_t res, const char* detail) {
    // Only code 131 gets the detail; any other code passes through unchanged.
    if (res.code == kInvalidInterface) res.detail = detail;
    return res;
}

// Exact whole-token match.
bool has(const std::vector<std::string>& tokens, const char* token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

}  // namespace

// ---- container ------------------------------------------------------------------------

hxResult_t interfaces_state::interfacesState_(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kInterfaceListLevel);
    hxResult_t res = hxResult(sHxModuleName);
    // A key that fails to decode is 17 before the node name is looked at. An empty node name goes
    // to the list just as "interface" does; http_GET_uriParameters then reads the counters.
    if (!p[1].empty() && !hxNode::decodeNameKey(p[1]))
        res.code = 17;
    else if (p[0].empty() || p[0] == interface::kEntryName)
        return interface::http_methods(p, r);  // an empty node name shows the counters
    else
        res.code = 14;
    return res;
}

// ---- list -----------------------------------------------------------------------------

CLIENT* interfaces_state::interface::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

CLIENT* interfaces_state::interface::rpcVxBridgeClient() { return programClient<BRIDGE_PROG>(); }

const std::vector<Leaf<Data>>& interfaces_state::interface::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("name", &st_BllData::name),
        hxNode::readOnly("description", &st_BllData::description),
        hxNode::computed<st_BllData>("type", renderType),
        hxNode::computed<st_BllData>("admin-status", renderAdmin),
        hxNode::computed<st_BllData>("oper-status", renderOper),
        hxNode::computed<st_BllData>("if-index", renderIndex),
        hxNode::computed<st_BllData>("speed", renderSpeed),
        hxNode::computed<st_BllData>("statistics", renderStatistics),
    };
    return table;
}

// Writes fourteen counters in a fixed order: 32-bit ones through u32, 64-bit ones through u64.
// Always succeeds.
hxResult_t interfaces_state::interface::createJson_Statistics(const st_BllData& data, hxNode::Allocator& a,
                                                              rapidjson::Value& object) {
    const rpcPortStatistics& s = data.statistics;
    auto add = [&](const char* name, rapidjson::Value v) { object.AddMember(rapidjson::StringRef(name), v, a); };
    // The cast to unsigned keeps only the low 32 bits where unsigned long is wider.
    auto u32 = [](unsigned long x) { return rapidjson::Value(static_cast<unsigned>(x)); };
    auto u64 = [](u_quad_t x) { return rapidjson::Value(static_cast<uint64_t>(x)); };
    // The first counter is the daemon's discontinuity mark, a signed 32-bit value.
    add("discontinuity-time", rapidjson::Value(static_cast<int32_t>(static_cast<uint32_t>(s.discontinuityTime))));
    add("in-octets", u64(s.inOctets));
    add("in-unicast-pkts", u64(s.inUnicast));
    add("in-broadcast-pkts", u64(s.inBroadcast));
    add("in-multicast-pkts", u64(s.inMulticast));
    add("in-discards", u32(s.inDiscards));
    add("in-errors", u32(s.inErrors));
    add("in-unknown-protos", u32(s.inUnknownProtos));
    add("out-octets", u64(s.outOctets));
    add("out-unicast-pkts", u64(s.outUnicast));
    add("out-broadcast-pkts", u64(s.outBroadcast));
    add("out-multicast-pkts", u64(s.outMulticast));
    add("out-discards", u32(s.outDiscards));
    add("out-errors", u32(s.outErrors));
    return result();
}

// p[0] is the node name, p[1] the key and p[2] the leaf. Counters are read when the node name is
// empty or the leaf is "statistics", and an empty leaf shows the whole entry. For example, p =
// {"interface", "", ""} reads every entry without counters.
hxResult_t interfaces_state::interface::http_GET_uriParameters(uriParameters p, bool, rapidjson::Value& out,
                                                               hxNode::Allocator& a) {
    const std::string& leaf = p[2];
    std::vector<st_BllData> list;
    hxResult_t res = readList(p[1], p[0].empty() || leaf == "statistics", list);
    if (res.code != 0) return res;
    // "statistics" comes with the name of its interface.
    return answer(list, out, a, [&](const st_BllData& data, rapidjson::Value& entry) {
        if (leaf == "statistics") createJson("name", data, false, a, entry);
        return createJson(leaf, data, leaf.empty(), a, entry);
    });
}

// "statistics" in the query forces the counters to be read and "name" to be shown. "name" is put
// in second place so that tokens[0] stays the first token: {fields, statistics} becomes {fields,
// name, statistics}.
hxResult_t interfaces_state::interface::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out,
                                                          hxNode::Allocator& a, request_rec* r) {
    std::vector<std::string> tokens;
    check_url_query_args(r, tokens, all);
    const bool statistics = has(tokens, "statistics");
    if (statistics && !has(tokens, "name")) tokens.insert(tokens.begin() + 1, "name");
    std::vector<st_BllData> list;
    hxResult_t res = readList(p[1], statistics, list);
    if (res.code != 0) return res;
    return answer(list, out, a, [&](const st_BllData& data, rapidjson::Value& entry) {
        // Checked for each entry, so any entry ends the whole answer with 14 when the first token
        // is not "fields".
        if (!tokens.empty() && tokens[0] != "fields") return fail(14, __LINE__);
        // No tokens at all shows the whole entry.
        if (tokens.empty()) return createJson("", data, true, a, entry);
        for (const std::string& token : tokens)
            if (token != "fields") createJson(token, data, all, a, entry);
        return result();
    });
}

// With p[0] set and p[2] empty, http_GET_uriParameters reads no counters and, with no key, walks
// the whole list and shows every entry whole.
hxResult_t interfaces_state::interface::listRead(uriParameters, rapidjson::Value& out, hxNode::Allocator& a,
                                                 request_rec*) {
    uriParameters p;
    p[0] = kEntryName;
    return http_GET_uriParameters(p, true, out, a);
}

// The entries are all read before any is shown: a failure answers no list.
hxResult_t interfaces_state::interface::answer(const std::vector<st_BllData>& list, rapidjson::Value& out,
                                               hxNode::Allocator& a, const Render& render) {
    // The array is added to out only after every entry has rendered; the first render failure
    // returns with out unchanged.
    rapidjson::Value array(rapidjson::kArrayType);
    for (const st_BllData& data : list) {
        rapidjson::Value entry(rapidjson::kObjectType);
        hxResult_t res = render(data, entry);
        if (res.code != 0) return res;
        array.PushBack(entry, a);
    }
    out.AddMember(rapidjson::StringRef(kEntryName), array, a);
    return result();
}

// One interface by its name, which the board must show, or the whole list.
hxResult_t interfaces_state::interface::readList(const std::string& key, bool statistics,
                                                 std::vector<st_BllData>& list) {
    // With no key, the whole list is walked.
    if (key.empty()) return _getDataAll(statistics, list);
    // With the feature active, the key's type is checked first, so a hidden type fails with 131
    // and detail "type" before any state read. With it inactive, any named interface is read.
    if (isActive(kFeatureCord2)) {
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        hxResult_t res = hxBll::interfaces::get_InterfaceType(key, type);
        if (res.code != 0) return res;
        if (!shown(type)) return fail(kInvalidInterface, __LINE__, "type");
    }
    st_BllData data;
    data.withStatistics = statistics;
    hxResult_t res = _getData(key, data);
    // Added only on success, so a failed read leaves list empty.
    if (res.code == 0) list.push_back(data);
    return res;
}

hxResult_t interfaces_state::interface::_getInterfaceId(const std::string& name, unsigned& id) {
    // Name to daemon id; the lookup is given 131 as its refusal code.
    return hxBll::interfaces::idOfName(result("name"), rpcInterfacesClient, name, id, kInvalidInterface);
}

// One entry's states, its type (where the caller lacks it), its counters (where asked) and its
// description, in this order: the first refusal answers.
hxResult_t interfaces_state::interface::readState(bool withType, st_BllData& data) {
    // index holds the daemon's interface id, set by _getInterfaceId or by the list walk.
    const unsigned id = data.index;
    hxResult_t res = refusedAs(
        hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfacesClient,
            [&](CLIENT* c) { return rpc_interface_parameters_get_1(id, c); },
            hxReplyCode, kInvalidInterface,
            [&](const rpcIfcResultIntfParameters* reply) {
                data.adminState = reply->adminMode;
                data.speedCode = reply->phyMode2;
                data.operState = reply->linkStatus;
            }),
        "admin-status");
    // The walk passes false because the list call already gave the type.
    if (res.code == 0 && withType)
        res = refusedAs(hxRpcCall(
                            result(), INTERFACE_PROG, rpcInterfacesClient,
                            [&](CLIENT* c) { return rpc_interface_type_get_1(id, c); },
                            hxReplyCode,
                            kInvalidInterface, [&](const rpcIfcResultType* reply) { data.type = reply->type; }),
                        "type");
    // Counters come from the bridge daemon; its reply's own result field decides failure, with 440
    // as the code.
    if (res.code == 0 && data.withStatistics)
        res = hxRpcCall(
            result(), BRIDGE_PROG, rpcVxBridgeClient, [&](CLIENT* c) { return rpc_get_port_stat_1(id, c); },
            [](const rpcResultPortStatistics* reply) { return static_cast<int>(reply->result); }, kPortStatistics,
            [&](const rpcResultPortStatistics* reply) { data.statistics = reply->stats; });
    if (res.code == 0)
        res = refusedAs(hxRpcCall(
                            result(), INTERFACE_PROG, rpcInterfacesClient,
                            [&](CLIENT* c) { return rpc_interface_description_get_1(id, c); },
                            hxReplyCode,
                            kInvalidInterface,
                            [&](const rpcIfcResultDescription* reply) {
                                // A null description becomes an empty text.
                                data.description = reply->description ? reply->description : "";
                            }),
                        "description");
    return res;
}

// The counters are read where data.withStatistics is set.
hxResult_t interfaces_state::interface::_getData(const std::string& name, st_BllData& data) {
    // Name to id first; readState runs only when the id is found, and it reads the type as well.
    data.name = name;
    hxResult_t res = _getInterfaceId(name, data.index);
    return res.code == 0 ? readState(true, data) : res;
}

// The daemon's list by position, bounded like every walk. Not the template's walk: the list
// call answers name, index and type at once, which walkKeys would read again per entry.
hxResult_t interfaces_state::interface::_getDataAll(bool statistics, std::vector<st_BllData>& list) {
    // Positions 0, 1, 2 and on are asked one at a time until a reply code is not RPC_IFC_OK.
    // Reaching kMaxWalkSteps ends the walk without failure, so the list may stop short.
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        st_BllData data;
        data.withStatistics = statistics;
        bool end = false;
        hxResult_t res = hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfacesClient,
            [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, hxNoStatus, 0,
            [&](const rpcIfcResultInterface* reply) {
                // The fields are copied even from the end reply, but break discards that entry.
                end = reply->code != RPC_IFC_OK;
                data.name = yrpc::textOfField(reply->intf.name);
                data.index = reply->intf.id;
                data.type = reply->intf.type;
            });
        if (res.code != 0) return res;
        if (end) break;
        // A hidden type is skipped before any further call, yet it still uses up one step of the
        // bound.
        if (!shown(data.type)) continue;
        // false: the type came with the list call.
        res = readState(false, data);
        if (res.code != 0) return res;
        list.push_back(data);
    }
    // The end reply, or the step bound, answers success with whatever entries were gathered.
    return result();
}

}  // namespace ietf_interfaces
