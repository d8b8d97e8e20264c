// The QoS port table: only its variation points, its reads and its write.
#include "msanQosPortTable.h"

#include <iterator>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Qos = msanQosPortTable::msanQosPortEntry;

namespace {

constexpr hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
constexpr uint32_t kRateBit = 0x04, kBurstBit = 0x08;
constexpr unsigned kDownstream = 1, kUpstream = 2;
constexpr hxNode::ValueMap kDirections[] = {{kDownstream, kDownstream}, {kUpstream, kUpstream}};

// The values of one direction, from the replies read.
void selectDirection(Qos::st_BllData& data, unsigned direction) {
    const bool down = direction == kDownstream;
    const rpcQosTrafficShapeRes& limit = down ? data.shaping : data.policing;
    data.direction = direction;
    data.peakDataRate = limit.peakDataRate;
    data.peakBurstSize = limit.peakBurstSize;
    data.droppedFrames = down ? data.statistics.dsDropped : data.statistics.usDropped;
}

// The key as the level took it: the interface (decoded) and the direction, each absent or given.
bool takeKey(const std::string& raw, hxNode::Key& key) {
    return raw.empty() || hxNode::splitCompositeKey(raw, kKeyKinds, std::size(kKeyKinds), key);
}

}  // namespace

// The entry; the key: the interface (letters and digits, then two escaped slashes, each
// followed by digits), a comma and the direction, either left out; the leaf. The key stays
// whole in slot 1 for the template, which splits it at the comma.
const hxNode::Expression Qos::kLevel = {
    "([a-zA-Z0-9\\-]+)(=((([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+))?"
    "(,([0-9]+))?))?(\\/([a-zA-Z0-9\\-]+)+)?",
    {1, 3, 11},
    3};

// A key whose direction the expression did not take whole ("1x", "x", nothing after the comma)
// would read another selection than the one asked for.
hxResult_t msanQosPortTable::msanQosPortTable_(uriParameters p, request_rec* r) {
    const std::string& text = p[1];
    const uriParameters level = hxNode::parseLevel(text, Qos::kLevel);
    const std::string prefix = level[0] + "=";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        const std::string key = text.substr(prefix.size(), text.find_first_of("/?", prefix.size()) - prefix.size());
        if (key.find(',') != std::string::npos && key != level[1]) return hxResult(sHxModuleName, 17);
    }
    return Qos::listLevel(p, r);
}

CLIENT* Qos::rpcQosClient() { return programClient<QOS_PROG>(); }

const std::vector<hxNode::KeyPart<Qos::st_BllData>>& Qos::keyParts() {
    using R = st_BllData;
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart("msanQosPortIfName", &R::ifName, 136),
        hxNode::numberPart("msanQosPortDirection", &R::direction, 6100),
    };
    return parts;
}

const std::vector<hxNode::Leaf<Qos::st_BllData>>& Qos::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        // The key's two parts.
        hxNode::keyLeaf("msanQosPortIfName", &R::ifName),
        hxNode::mapped("msanQosPortDirection", &R::direction, kDirections, 21, "QoS Port Direction")
            .labelled("QoS Port Direction")
            .asKey(),
        hxNode::mib::writable("msanQosPortPeakDataRate", &R::peakDataRate, "Peak data rate"),
        hxNode::mib::writable("msanQosPortPeakBurstSize", &R::peakBurstSize, "Peak burst size"),
        hxNode::readOnly("msanQosPortPeakDroppedFrames", &R::droppedFrames),
    };
    return table;
}

hxResult_t Qos::_getNext(unsigned index, unsigned& interfaceId, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceOfTypes(index, interfaceId, name, {RPC_IFC_TYPE_ONU});
}

hxResult_t Qos::_getNext(const hxNode::Key& previous, hxNode::Key& next) {
    next.number = previous.number + 1;
    unsigned interfaceId = 0;
    std::string name;
    hxResult_t res = _getNext(previous.number, interfaceId, name);
    if (res.code == 0) next.set(0, name, interfaceId);
    return res;
}

hxResult_t Qos::lookUp(const std::string& raw, bool, std::vector<st_BllData>& entries) {
    hxNode::Key key;
    if (!takeKey(raw, key)) return fail(17, __LINE__);
    const unsigned direction = key.has(1) ? key.numberOf(1) : 0;
    if (key.has(1) && direction != kDownstream && direction != kUpstream) return fail(17, __LINE__);
    auto read = [&](const std::string& name, unsigned interfaceId) {
        st_BllData data;
        data.ifName = name;
        data.interfaceId = interfaceId;
        hxResult_t res = _getData(name, data);
        if (res.code != 0) return res;
        for (unsigned d : {kDownstream, kUpstream}) {
            if (direction != 0 && d != direction) continue;
            selectDirection(data, d);
            entries.push_back(data);
        }
        return res;
    };
    if (!key.has(0)) return walkKeys([&](const hxNode::Key& k) { return read(k.part(0), k.numberOf(0)); });
    unsigned interfaceId = 0;
    hxResult_t res = hxBll::interfaces::interface_stringToId(key.part(0), interfaceId);
    if (res.code != 0) return res;
    return read(key.part(0), interfaceId);
}

hxResult_t Qos::_getData(const std::string&, st_BllData& data) {
    hxResult_t res = qosPort_getUpstreamData(data);
    if (res.code == 0) res = qosPort_getDownstreamData(data);
    if (res.code == 0) res = qosPort_getStatisticsData(data);
    return res;
}

hxResult_t Qos::qosPort_getUpstreamData(st_BllData& data) {
    hxResult_t res = hxRpcCall(
        result("Upstream - policing"), QOS_PROG, rpcQosClient,
        [&](CLIENT* c) { return rpc_traffic_police_get_1(data.interfaceId, c); }, hxReplyCode, 160,
        [&](const rpcQosTrafficShapeRes* reply) { data.policing = *reply; });
    return res.code != 0 ? res : result();
}

hxResult_t Qos::qosPort_getDownstreamData(st_BllData& data) {
    hxResult_t res = hxRpcCall(
        result("Downstream - shaping"), QOS_PROG, rpcQosClient,
        [&](CLIENT* c) { return rpc_traffic_shape_get_1(data.interfaceId, c); }, hxReplyCode, 160,
        [&](const rpcQosTrafficShapeRes* reply) { data.shaping = *reply; });
    return res.code != 0 ? res : result();
}

hxResult_t Qos::qosPort_getStatisticsData(st_BllData& data) {
    hxResult_t res = hxRpcCall(
        result("Statistics"), QOS_PROG, rpcQosClient,
        [&](CLIENT* c) { return rpc_qosprofile_port_statistics_get_1(data.interfaceId, c); }, hxReplyCode, 160,
        [&](const rpcQosProfilePortStatisticsRes* reply) { data.statistics = *reply; });
    return res.code != 0 ? res : result();
}

// The body is read and checked to be an object before any call; its members are taken over
// the current values of the key's direction once the interface has been read, and a key part
// it repeats must be the URL's.
hxResult_t Qos::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data;
    _setDefault(data);
    hxNode::Key key;
    if (!takeKey(p[1], key)) return fail(17, __LINE__);
    if (key.has(1)) data.direction = key.numberOf(1);
    if (!key.has(0)) return fail(136, __LINE__);
    hxNode::BodyText text;
    bool given = false;
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, text, given);
    if (res.code != 0) return res;
    rapidjson::Value body;
    if (given) {
        res = hxNode::parseBodyText(sHxModuleName, text, body);
        if (res.code != 0) return res;
        if (!body.IsObject()) return fail(21, __LINE__);
    }
    data.ifName = key.part(0);
    res = hxBll::interfaces::interface_stringToId(data.ifName, data.interfaceId);
    if (res.code != 0) return res;
    res = _getData(data.ifName, data);
    if (res.code != 0) return res;
    if (data.direction != kDownstream && data.direction != kUpstream) return fail(6100, __LINE__);
    selectDirection(data, data.direction);
    if (given) {
        const st_BllData url = data;
        res = parseJson(data, body);
        if (res.code != 0) return res;
        res = refuseOtherBodyKey(url, data);
        if (res.code != 0) return res;
    }
    res = hxBll::interfaces::interface_stringToId(data.ifName, data.interfaceId);
    if (res.code != 0) return res;
    return _setValues(data);
}

hxResult_t Qos::_setValues(st_BllData& data) {
    if (data.direction == kDownstream) return qosPort_setDownstreamData(data);
    if (data.direction == kUpstream) return qosPort_setUpstreamData(data);
    return fail(163, __LINE__, "Direction");
}

hxResult_t Qos::qosPort_setDownstreamData(st_BllData data) {
    return setLimit(data, "Downstream - shaping", rpc_traffic_shape_set_1);
}

hxResult_t Qos::qosPort_setUpstreamData(st_BllData data) {
    return setLimit(data, "Upstream - policing", rpc_traffic_police_set_1);
}

// Nothing given sends nothing; a burst size alone is refused, a rate goes with the burst size
// given or read.
hxResult_t Qos::setLimit(const st_BllData& data, const char* detail, rpcQosRes* (*stub)(u_int, u_int, u_int, CLIENT*)) {
    if ((data.mask & (kRateBit | kBurstBit)) == 0) return result();
    if ((data.mask & kRateBit) == 0) return fail(6100, __LINE__, detail);
    return hxRpcCall(result(detail), QOS_PROG, rpcQosClient,
                     [&](CLIENT* c) { return stub(data.interfaceId, data.peakDataRate, data.peakBurstSize, c); },
                     hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
