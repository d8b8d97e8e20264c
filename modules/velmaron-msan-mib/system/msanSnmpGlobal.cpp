// The SNMP trap port container: only its variation points.
#include "msanSnmpGlobal.h"

#include <cctype>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {
constexpr const char* kPortLeaf = "msanSnmpTrapRecvUdpPort";
}  // namespace

CLIENT* msanSnmpGlobal::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<hxNode::Leaf<msanSnmpGlobal::st_BllData>>& msanSnmpGlobal::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable(kPortLeaf, &R::port, "SNMP Port", snmp_setTrapPort),
    };
    return table;
}

hxResult_t msanSnmpGlobal::_getData(st_BllData& data) {
    rpcSnmpTrapConfig traps{};
    hxResult_t res = hxBll::network::snmp_getSnmptrap(traps);
    if (res.code == 0) data.port = static_cast<unsigned>(traps.port);
    return res;
}

hxResult_t msanSnmpGlobal::snmp_setTrapPort(const st_BllData& data) {
    return hxRpcCall(
        result("SNMP Port"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_snmptrap_port_1(data.port, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t msanSnmpGlobal::portOfUrl(const std::string& text, unsigned& port) {
    // text[0] is read without a check, so text must not be empty; the only caller passes a
    // non-empty p[1].
    const bool negative = text[0] == '-';
    const size_t digits = negative || text[0] == '+' ? 1 : 0;
    // A lone sign has no digits and fails with 17.
    if (digits == text.size()) return fail(17, __LINE__, "SNMP Port");
    unsigned long long value = 0;
    bool tooLarge = false;
    for (size_t i = digits; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return fail(17, __LINE__, "SNMP Port");
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Once the value passes 32 bits, tooLarge stays set and value is reset to 0, so it cannot
        // overflow. The remaining characters are still checked for digits. For example,
        // "4294967296" ends here with 32.
        tooLarge = tooLarge || value > 0xFFFFFFFFull;
        if (tooLarge) value = 0;
    }
    // "-0" is accepted as 0, while "-5" fails with 32.
    if (tooLarge || (negative && value != 0)) return fail(32, __LINE__, "SNMP Port");
    port = static_cast<unsigned>(value);
    return result();
}

hxResult_t msanSnmpGlobal::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data;
    _setDefault(data);
    // The daemon's current port is read first, so every field of data is filled before anything is
    // written.
    hxResult_t res = _getData(data);
    if (res.code != 0) return res;
    // Text after the name that names no leaf is the port (the leaf, with or without a
    // trailing "/", has been checked where every write passes).
    const bool portInUrl = !p[1].empty() && writeLeaf(p).empty();
    if (portInUrl) {
        res = portOfUrl(p[1], data.port);
        if (res.code != 0) return res;
        // This marks the port leaf as given, so _setValues writes it.
        data.mask = 0x1;
    }
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    // The body is read even when the URL carries the port; in that case its content is ignored.
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!portInUrl && given) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
    }
    // If neither the URL nor the body gave the port, the write fails with 163.
    if (data.mask == 0) return fail(163, __LINE__, "SNMP Port");
    return _setValues(data);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
