// The ring operations and their router.
#include "operations.h"

#include "client.h"
#include "hxRpcCall.h"

namespace ietf_erp {
namespace operations_ {

namespace {

using Data = operation::st_BllData;

auto erpsStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

// One command for one instance: the daemon's text into `errstr` ("succedded" when it has none),
// copied before the next call; a refusal is `refusal` with the daemon's status.
template <class Stub>
hxResult_t command(Data& data, int refusal, Stub stub) {
    return hxRpcCall(operation::result(), ERPS_PROG, rpcErpsClient, stub, erpsStatus, refusal,
                     [&](const rpcErpsStrS* reply) {
                         data.errstr = yrpc::textOfField(reply->message);
                         if (data.errstr.empty()) data.errstr = "succedded";
                     });
}

hxResult_t refuseSwitch(const char* detail) {
    hxResult_t res = operation::result(detail);
    res.code = 6516;
    hxNode::traceFailureCode(debugSwitch(), "switchRing_", __LINE__, res.code);
    return res;
}

}  // namespace

const operation::Kind operation::kKinds[3] = {
    {"clear-statistics", "clear statistics", operation_clearStatistics, clearStatistics, clearStatistics_},
    {"clear-ring", "clear ring", operation_clearRing, clearRing, clearRing_},
    {"switch-ring", "switch ring", operation_switchRing, switchRing, switchRing_},
};

const std::vector<hxNode::Leaf<Data>>& operation::leaves() {
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::writable("ring-name", &Data::ringName).labelled("ring name"),
        hxNode::writable("ring-id", &Data::ringId).within(0, 255, 32).labelled("ring id"),
        hxNode::writable("aps-vlan", &Data::apsVlan).within(0, 4094, 32).labelled("aps vlan"),
        hxNode::writable("port-id", &Data::portId).labelled("port id"),
        hxNode::writable("operation", &Data::operation).labelled("operation"),
        hxNode::readOnly("errstr", &Data::errstr),
    };
    return table;
}

hxResult_t operations(uriParameters in, request_rec* r, rapidjson::Value& value, Allocator& a) {
    if (hxNode::methodOf(r) != hxNode::kPost) {
        hxNode::traceFailureCode(debugSwitch(), __func__, __LINE__, 12);
        return hxResult(sHxModuleName, 12);
    }
    const std::string text = in[1];
    uriParameters p = hxNode::parseLevel(text, hxNode::kContainerLevel);
    hxNode::traceGenASlots(debugSwitch(), __func__, __LINE__, p, 4);
    // An operation is named whole: anything after its name but a trailing "/" names none.
    if (!p[0].empty() && p[1].empty() && hxNode::nameEndsWell(text, p[0], false)) {
        for (const operation::Kind& kind : operation::kKinds) {
            if (p[0] != kind.name) continue;
            rapidjson::Value output(rapidjson::kObjectType);
            hxResult_t res = kind.wrapper(p, r, output, a);
            value = output;
            return res;
        }
    }
    hxNode::traceFailureCode(debugSwitch(), __func__, __LINE__, 14);
    return hxResult(sHxModuleName, 14);
}

hxResult_t operation::operation_clearStatistics(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                Allocator& a) {
    return wrapOutput(kKinds[0], p, r, value, a);
}
hxResult_t operation::operation_clearRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return wrapOutput(kKinds[1], p, r, value, a);
}
hxResult_t operation::operation_switchRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return wrapOutput(kKinds[2], p, r, value, a);
}

hxResult_t operation::clearStatistics(uriParameters, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return perform(kKinds[0], r, value, a);
}
hxResult_t operation::clearRing(uriParameters, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return perform(kKinds[1], r, value, a);
}
hxResult_t operation::switchRing(uriParameters, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return perform(kKinds[2], r, value, a);
}

hxResult_t operation::wrapOutput(const Kind& kind, uriParameters p, request_rec* r, rapidjson::Value& value,
                                 Allocator& a) {
    rapidjson::Value output(rapidjson::kObjectType);
    hxResult_t res = kind.handler(p, r, output, a);
    if (res.code != 0) {
        hxNode::traceFailureCode(debug(), kind.name, __LINE__, res.code);
        return res;
    }
    rapidjson::Value named(rapidjson::kObjectType);
    named.AddMember(rapidjson::StringRef(kind.name), output, a);
    value = named;
    return res;
}

// An empty body runs the action on the defaults (every instance); a body must be an object
// giving at least one member, each of its type and range.
hxResult_t operation::perform(const Kind& kind, request_rec* r, rapidjson::Value& value, Allocator& a) {
    Data data;
    _setDefault(data);
    hxNode::BodyText text;
    bool given = false;
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, text, given);
    if (res.code == 0 && given) {
        rapidjson::Value body;
        res = hxNode::parseBodyText(sHxModuleName, text, body);
        if (res.code == 0) {
            res = parseJson(data, body);
            if (res.code != 0) return res;
        }
    }
    // The body's failures name the operation; a text refused inside it names its member.
    if (res.code != 0) {
        if (res.code != 27) res.detail = kind.detail;
        return res;
    }
    res = kind.action(data);
    if (res.code != 0) return res;
    rapidjson::Value output(rapidjson::kObjectType);
    res = createJson("errstr", data, false, a, output);
    if (res.code != 0) return res;
    rapidjson::Value wrapped(rapidjson::kObjectType);
    wrapped.AddMember("output", output, a);
    value = wrapped;
    return res;
}

// Ring id and APS VLAN both given: that one instance, which must exist (6501) and carry that
// VLAN (6502). Otherwise every instance of the ring that has the ring id, or else the APS
// VLAN, given; neither: all of them. The first refusal ends the walk; none matching is no
// failure ("errstr" stays empty).
hxResult_t operation::forInstances(const Data& data, const Act& act) {
    rpcErpsRingS ring;
    size_t count = 0;
    if (data.ringId != 0 && data.apsVlan != 0) {
        hxResult_t res = readRingConfig(result(), data.ringId, ring, count, 6501);
        if (res.code != 0) return res;
        if (count == 0) {
            hxNode::trace(debug(), "%s:%d instId=%u - len == 0\n", __func__, __LINE__, data.ringId);
            return fail(6501, __LINE__);
        }
        if (ring.ring.instances[0].rapsVlan != data.apsVlan) return fail(6502, __LINE__);
        return act(data.ringId, data.apsVlan);
    }
    hxResult_t res = readRingConfig(result(), 0, ring, count, 6501);
    if (res.code != 0) return res;
    if (count == 0) {
        hxNode::trace(debug(), "%s:%d instId=%d - len == 0\n", __func__, __LINE__, 0);
        return fail(6501, __LINE__);
    }
    for (size_t i = 0; i < count; ++i) {
        const ErpsRingInstanceS& instance = ring.ring.instances[i];
        const bool selected = data.ringId != 0   ? instance.instanceId == data.ringId
                              : data.apsVlan != 0 ? instance.rapsVlan == data.apsVlan
                                                  : true;
        if (!selected) continue;
        res = act(instance.instanceId, instance.rapsVlan);
        if (res.code != 0) return res;
    }
    return res;
}

hxResult_t operation::clearStatistics_(Data& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%u, data.apsVlan=%u\n", __func__, __LINE__, data.ringId, data.apsVlan);
    return forInstances(data, [&](unsigned ringId, unsigned) {
        return command(data, 6514,
                       [&](CLIENT* c) { return rpc_erps_clear_statistics_1(static_cast<Uint8T>(ringId), c); });
    });
}

hxResult_t operation::clearRing_(Data& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%u, data.apsVlan=%u\n", __func__, __LINE__, data.ringId, data.apsVlan);
    return forInstances(data, [&](unsigned ringId, unsigned apsVlan) {
        return command(data, 6515, [&](CLIENT* c) {
            return rpc_erps_clear_switch_1(const_cast<char*>(kAnyRing), static_cast<Uint8T>(ringId),
                                           static_cast<VlanT>(apsVlan), c);
        });
    });
}

// The kind of switch and the ring port are checked before any daemon is asked; the switch
// commands number the ring ports 1 and 2.
hxResult_t operation::switchRing_(Data& data) {
    hxNode::trace(debug(), "%s:%d data.ringId=%u, data.apsVlan=%u, data.portId=%s, data.operation=%s\n", __func__,
                  __LINE__, data.ringId, data.apsVlan, data.portId.c_str(), data.operation.c_str());
    const bool manual = data.operation == "manual";
    if (!manual && data.operation != "forced") return refuseSwitch("operation");
    if (data.portId != "port0" && data.portId != "port1") return refuseSwitch("port id");
    const int port = data.portId == "port0" ? 1 : 2;
    return forInstances(data, [&](unsigned ringId, unsigned) {
        return command(data, 6516, [&](CLIENT* c) {
            const Uint8T instance = static_cast<Uint8T>(ringId);
            return manual ? rpc_erps_manual_switch_1(instance, port, c) : rpc_erps_force_switch_1(instance, port, c);
        });
    });
}

}  // namespace operations_
}  // namespace ietf_erp
