// ietf-interfaces: the operational list "interfaces-state", read from the interface daemon and,
// for the counters, the bridge daemon.
#include <algorithm>

#include "hxBoard.h"
#include "hxRpcCall.h"
#include "ietf_interfaces.h"

using hxNode::Leaf;

namespace ietf_interfaces {

namespace {

constexpr int kFeatureCord2 = 12;
constexpr int kInvalidInterface = 131;
constexpr int kPortStatistics = 440;

using Data = interfaces_state::interface::st_BllData;

// Speeds in multiples of powers of two, as the node reports them.
uint64_t speedOfCode(int code) {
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
void renderAdmin(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(d.adminState != 0 ? "up" : "down"));
}
void renderOper(const Data& d, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetString(rapidjson::StringRef(d.operState != 0 ? "up" : "down"));
}
void renderIndex(const Data& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(static_cast<int>(d.index)); }
void renderSpeed(const Data& d, rapidjson::Value& v, hxNode::Allocator&) { v.SetUint64(speedOfCode(d.speedCode)); }
void renderStatistics(const Data& d, rapidjson::Value& v, hxNode::Allocator& a) {
    if (!d.maskCreate) return;
    v.SetObject();
    interfaces_state::interface::createJson_Statistics("", d, true, a, v);
}

// The walks pass over what the board does not show: with "CORD2" everything but Ethernet
// ports and groups, else the Ethernet interfaces of the other kind.
bool shown(int type) {
    if (isActive(kFeatureCord2)) return type == RPC_IFC_TYPE_ETHERNET || type == RPC_IFC_TYPE_LAG;
    return type != RPC_IFC_TYPE_ETHERNET_OTHER;
}

hxResult_t fresh(const char* detail = "") {
    hxResult_t r = hxResult(interfaces_state::interface::sHxModuleName);
    r.detail = detail;
    return r;
}

// A daemon refusal is 131 with its status and the given detail.
hxResult_t refusedAs(hxResult_t res, const char* detail) {
    if (res.code == kInvalidInterface) res.detail = detail;
    return res;
}

}  // namespace

// ---- container ------------------------------------------------------------------------

hxResult_t interfaces_state::interfacesState_(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kInterfaceListLevel);
    hxResult_t res = hxResult(sHxModuleName);
    if (!p[1].empty() && !hxNode::decodeNameKey(p[1])) {
        res.code = 17;
        return res;
    }
    if (p[0].empty()) return http_methods(p, r);
    if (p[0] == "interface") return interface::http_methods(p, r);
    res.code = 14;
    return res;
}

// An empty node name is what makes the container show the counters.
hxResult_t interfaces_state::http_methods(uriParameters p, request_rec* r) { return interface::http_methods(p, r); }

hxResult_t interfaces_state::interfacesState_all(uriParameters, rapidjson::Value& out, hxNode::Allocator& a,
                                                 request_rec* r) {
    uriParameters p;
    p[0] = "interface";
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = interface::http_GET(p, true, value, a, r);
    if (res.code != 0) return res;
    out.AddMember("interfaces-state", value, a);
    return res;
}

// ---- list -----------------------------------------------------------------------------

CLIENT* interfaces_state::interface::rpcInterfacesClient() {
    static yrpc::Handle handle(INTERFACE_PROG);
    return handle.get();
}

CLIENT* interfaces_state::interface::rpcVxBridgeClient() {
    static yrpc::Handle handle(BRIDGE_PROG);
    return handle.get();
}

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

hxResult_t interfaces_state::interface::createJson_Statistics(std::string leaf, const st_BllData& data, bool all,
                                                              hxNode::Allocator& a, rapidjson::Value& object) {
    const rpcPortStatistics& s = data.statistics;
    auto add = [&](const char* name, rapidjson::Value v) {
        if (all || leaf == name) object.AddMember(rapidjson::StringRef(name), v, a);
    };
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

// The module root's form: the node name must be the list's.
hxResult_t interfaces_state::interface::http_GET(uriParameters p, bool all, rapidjson::Value& out,
                                                 hxNode::Allocator& a, request_rec* r) {
    if (p[0] != kEntryName) return fail(14, __LINE__);
    return http_GET_uriParameters(p, all, out, a, r);
}

hxResult_t interfaces_state::interface::http_GET_uriParameters(uriParameters p, bool, rapidjson::Value& out,
                                                               hxNode::Allocator& a, request_rec*) {
    const bool container = p[0].empty();
    const std::string& leaf = p[2];
    std::vector<st_BllData> list;
    hxResult_t res = getDataPerInterface(p[1], container ? "statistics" : leaf, list);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (st_BllData& data : list) {
        rapidjson::Value entry(rapidjson::kObjectType);
        if (leaf.empty()) {
            data.maskCreate = container;
            createJson("", data, true, a, entry);
        } else if (leaf == "statistics") {
            data.maskCreate = true;
            createJson("name", data, false, a, entry);
            createJson("statistics", data, false, a, entry);
        } else {
            createJson(leaf, data, false, a, entry);
        }
        array.PushBack(entry, a);
    }
    out.AddMember("interface", array, a);
    return result();
}

hxResult_t interfaces_state::interface::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out,
                                                          hxNode::Allocator& a, request_rec* r) {
    std::vector<std::string> tokens;
    check_url_query_args(r, tokens, all);
    const bool statistics = std::find(tokens.begin(), tokens.end(), "statistics") != tokens.end();
    // The counters come with the name of their interface.
    if (statistics && std::find(tokens.begin(), tokens.end(), "name") == tokens.end())
        tokens.insert(tokens.begin() + 1, "name");
    std::vector<st_BllData> list;
    hxResult_t res = getDataPerInterface(p[1], statistics ? "statistics" : "", list);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (st_BllData& data : list) {
        rapidjson::Value entry(rapidjson::kObjectType);
        if (!tokens.empty() && tokens[0] != "fields") return fail(14, __LINE__);
        if (tokens.empty()) createJson("", data, true, a, entry);
        for (const std::string& token : tokens) {
            if (token == "fields") continue;
            if (token == "statistics") data.maskCreate = true;
            createJson(token, data, all, a, entry);
        }
        array.PushBack(entry, a);
    }
    out.AddMember("interface", array, a);
    return result();
}

hxResult_t interfaces_state::interface::getDataPerInterface(const std::string& key, const std::string& leaf,
                                                            std::vector<st_BllData>& list) {
    const bool statistics = leaf == "statistics";
    if (key.empty()) return statistics ? _getDataAndStatisticsAll(list) : _getDataAll(list);
    if (isActive(kFeatureCord2)) {
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        hxResult_t res = hxBll::interfaces::get_InterfaceType(key, type);
        if (res.code != 0) return res;
        if (!shown(type)) return fail(kInvalidInterface, __LINE__, "type");
    }
    st_BllData data;
    hxResult_t res = statistics ? _getDataAndStatistics(key, data) : _getData(key, data);
    if (res.code == 0) list.push_back(data);
    return res;
}

hxResult_t interfaces_state::interface::_getInterfaceId(const std::string& name, unsigned& id) {
    hxResult_t res = hxRpcCall(
        fresh("name"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcIfcResultId* reply) { return static_cast<int>(reply->code); }, kInvalidInterface,
        [&](const rpcIfcResultId* reply) { id = reply->id; });
    return res;
}

hxResult_t interfaces_state::interface::readParameters(unsigned id, st_BllData& data) {
    return refusedAs(hxRpcCall(
                         fresh(), INTERFACE_PROG, rpcInterfacesClient,
                         [&](CLIENT* c) { return rpc_interface_parameters_get_1(id, c); },
                         [](const rpcIfcResultIntfParameters* reply) { return static_cast<int>(reply->code); },
                         kInvalidInterface,
                         [&](const rpcIfcResultIntfParameters* reply) {
                             data.adminState = reply->adminMode;
                             data.speedCode = reply->phyMode2;
                             data.operState = reply->linkStatus;
                         }),
                     "admin-status");
}

hxResult_t interfaces_state::interface::readDescription(unsigned id, st_BllData& data) {
    return refusedAs(hxRpcCall(
                         fresh(), INTERFACE_PROG, rpcInterfacesClient,
                         [&](CLIENT* c) { return rpc_interface_description_get_1(id, c); },
                         [](const rpcIfcResultDescription* reply) { return static_cast<int>(reply->code); },
                         kInvalidInterface,
                         [&](const rpcIfcResultDescription* reply) {
                             data.description = reply->description ? reply->description : "";
                         }),
                     "description");
}

hxResult_t interfaces_state::interface::readStatistics(unsigned id, st_BllData& data) {
    return hxRpcCall(
        fresh(), BRIDGE_PROG, rpcVxBridgeClient, [&](CLIENT* c) { return rpc_get_port_stat_1(id, c); },
        [](const rpcResultPortStatistics* reply) { return static_cast<int>(reply->result); }, kPortStatistics,
        [&](const rpcResultPortStatistics* reply) { data.statistics = reply->stats; });
}

hxResult_t interfaces_state::interface::readOne(const std::string& name, bool statistics, st_BllData& data) {
    data = st_BllData{};
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    if (res.code == 0) res = readParameters(id, data);
    if (res.code == 0) {
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        res = refusedAs(hxRpcCall(
                            fresh(), INTERFACE_PROG, rpcInterfacesClient,
                            [&](CLIENT* c) { return rpc_interface_type_get_1(id, c); },
                            [](const rpcIfcResultType* reply) { return static_cast<int>(reply->code); },
                            kInvalidInterface, [&](const rpcIfcResultType* reply) { type = reply->type; }),
                        "type");
        data.type = type;
    }
    if (res.code == 0 && statistics) res = readStatistics(id, data);
    if (res.code == 0) res = readDescription(id, data);
    data.name = name;
    data.index = id;
    return res;
}

hxResult_t interfaces_state::interface::_getData(const std::string& name, st_BllData& data) {
    return readOne(name, false, data);
}

hxResult_t interfaces_state::interface::_getDataAndStatistics(const std::string& name, st_BllData& data) {
    return readOne(name, true, data);
}

// The daemon's list by position, bounded like every walk.
hxResult_t interfaces_state::interface::readAll(bool statistics, std::vector<st_BllData>& list) {
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        st_BllData data;
        bool end = false;
        hxResult_t res = hxRpcCall(
            fresh(), INTERFACE_PROG, rpcInterfacesClient,
            [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, hxNoStatus, 0,
            [&](const rpcIfcResultInterface* reply) {
                end = reply->code != RPC_IFC_OK;
                data.name = yrpc::textOfField(reply->intf.name);
                data.index = reply->intf.id;
                data.type = reply->intf.type;
            });
        if (res.code != 0) return res;
        if (end) break;
        if (!shown(data.type)) continue;
        res = readParameters(data.index, data);
        if (res.code == 0 && statistics) res = readStatistics(data.index, data);
        if (res.code == 0) res = readDescription(data.index, data);
        if (res.code != 0) return res;
        list.push_back(data);
    }
    return fresh();
}

hxResult_t interfaces_state::interface::_getDataAll(std::vector<st_BllData>& list) { return readAll(false, list); }

hxResult_t interfaces_state::interface::_getDataAndStatisticsAll(std::vector<st_BllData>& list) {
    return readAll(true, list);
}

}  // namespace ietf_interfaces
