// The example's composite-keyed list: ports of the PTP clock instances.
#include <algorithm>

#include "example.h"
#include "hxRpcCall.h"
#include "ptp.h"

using hxNode::Leaf;

namespace example {

namespace {

// portInUse and _getNext index the reply within these bounds. _getNext walks the 16 slots, where
// slot k is instance k / 4 + 1 and port k % 4 + 1.
constexpr unsigned kInstances = 4;
constexpr unsigned kPorts = 4;

// The daemon answers every clock with its ports in one record.
template <class Visit>
hxResult_t readClocks(Visit&& visit) {
    // Both readers take the whole clock table from this one call and pick their port out of the
    // reply in visit.
    return hxRpcCall(
        ptp_port::result(), PTP_PROG, ptp_port::rpcPtpClient,
        [](CLIENT* c) { return rpcptpshowclockinfo_1(1, c); },
        [](const RpcGetPtpClockConfigResultS* reply) { return static_cast<int>(reply->result.code); }, 40,
        [&](const RpcGetPtpClockConfigResultS* reply) { visit(*reply); });
}

// Numbers are 1-based. Anything outside 1..4 is reported as not in use before the arrays are
// indexed, so a key of 0 or 5 cannot read past them. A port counts only if its clock is in use as
// well.
bool portInUse(const RpcGetPtpClockConfigResultS& reply, unsigned instance, unsigned port) {
    if (instance < 1 || instance > kInstances || port < 1 || port > kPorts) return false;
    const RpcPtpClockConfigS& clock = reply.clocks[instance - 1];
    return clock.inUse == PTP_TRUE && clock.ports[port - 1].inUse == PTP_TRUE;
}

// The daemon's instance and port travel as 8 bits.
hxResult_t checkNumbers(const ptp_port::st_BllData& data) {
    // The instance must fit the daemon's signed 8-bit type (up to 127), and the port the unsigned
    // one (up to 255). When both are out of range the detail names the instance: instance 200 with
    // port 300 gives 32 with detail "instance".
    hxResult_t res = ptp_port::result();
    if (data.instance > 127 || data.port > 255) {
        res.code = 32;
        res.detail = data.instance > 127 ? "instance" : "port";
    }
    return res;
}

}  // namespace

CLIENT* ptp_port::rpcPtpClient() {
    static yrpc::Handle handle(PTP_PROG);
    return handle.get();
}

const std::vector<hxNode::KeyPart<ptp_port::st_BllData>>& ptp_port::keyParts() {
    static const std::vector<hxNode::KeyPart<st_BllData>> parts = {
        hxNode::numberPart("instance", &st_BllData::instance),
        hxNode::numberPart("port", &st_BllData::port),
    };
    return parts;
}

const std::vector<Leaf<ptp_port::st_BllData>>& ptp_port::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::writable("instance", &st_BllData::instance),
        hxNode::writable("port", &st_BllData::port),
        hxNode::fixedText<&st_BllData::interface>("interface", "Interface", setPortInterface),
    };
    return table;
}

// found stays false when the port is not in use, which gives 40. A failed call keeps its own code,
// because the found check runs only when res.code is 0.
hxResult_t ptp_port::_getData(const hxNode::Key& key, st_BllData& data) {
    bool found = false;
    hxResult_t res = readClocks([&](const RpcGetPtpClockConfigResultS& reply) {
        found = portInUse(reply, key.numberOf(0), key.numberOf(1));
        if (!found) return;
        const auto& name = reply.clocks[key.numberOf(0) - 1].ports[key.numberOf(1) - 1].intfNameAddr.interface.name;
        // The interface name is copied byte for byte into the fixed character field that the
        // interface leaf is bound to.
        std::copy(std::begin(name), std::end(name), std::begin(data.interface));
    });
    if (res.code == 0 && !found) res = fail(40, __LINE__);
    return res;
}

hxResult_t ptp_port::_getNext(const hxNode::Key& previous, hxNode::Key& next) {
    bool found = false;
    hxResult_t res = readClocks([&](const RpcGetPtpClockConfigResultS& reply) {
        // With no key given, the walk starts at slot 0. Otherwise it starts at the slot after the
        // previous key: previous 2,3 gives (2 - 1) * 4 + 3 = 7, which is instance 2, port 4.
        unsigned from = previous.given == 0 ? 0 : (previous.numberOf(0) - 1) * kPorts + previous.numberOf(1);
        // The loop stops at the first slot in use. If none is left, the walk ends with kEndCode.
        for (unsigned k = from; k < kInstances * kPorts && !found; ++k) {
            const unsigned instance = k / kPorts + 1;
            const unsigned port = k % kPorts + 1;
            if (!portInUse(reply, instance, port)) continue;
            next.set(0, std::to_string(instance), instance);
            next.set(1, std::to_string(port), port);
            found = true;
        }
    });
    if (res.code == 0 && !found) res = fail(kEndCode, __LINE__);
    return res;
}

// A port is made with its interface: without one the daemon would hold an empty port.
hxResult_t ptp_port::_createNew(st_BllData& data) {
    // A create must carry the interface leaf, or it is refused with 41 naming it. The create
    // itself makes no daemon call and only checks the number ranges.
    const uint32_t interfaceBit = 1u << 2;
    if ((data.mask & interfaceBit) == 0) return fail(41, __LINE__, "interface");
    return checkNumbers(data);
}

hxResult_t ptp_port::setPortInterface(const st_BllData& data) {
    // The ranges are checked before the call, so the 8-bit casts below cannot truncate.
    hxResult_t res = checkNumbers(data);
    if (res.code != 0) return res;
    // textOfField turns the fixed field into a string that lives for the whole call, and the stub
    // takes its c_str as a non-const char*.
    const std::string name = yrpc::textOfField(data.interface);
    return hxRpcCall(
        result("Interface"), PTP_PROG, rpcPtpClient,
        [&](CLIENT* c) {
            return rpcptpconfigureport_1(static_cast<RpcPtpSint8T>(data.instance),
                                         static_cast<RpcPtpUint8T>(data.port), const_cast<char*>(name.c_str()), c);
        },
        hxReplyCode, 6709, hxNoCopy);
}

hxResult_t ptp_port::_delete(const hxNode::Key& key) {
    // Either number above 127 is refused with 32 before any call is made.
    if (key.numberOf(0) > 127 || key.numberOf(1) > 127) return fail(32, __LINE__);
    return hxRpcCall(
        result(), PTP_PROG, rpcPtpClient,
        [&](CLIENT* c) {
            return rpcptpdeleteport_1(static_cast<RpcPtpSint8T>(key.numberOf(0)),
                                      static_cast<RpcPtpUint8T>(key.numberOf(1)), c);
        },
        hxReplyCode, 44, hxNoCopy);
}

}  // namespace example
