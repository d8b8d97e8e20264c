// An instance's ring ports. A role change names the MEP linked to the port, whose MA index the
// CFM daemon supplies; every change is followed by enabling the instance again.
#include "instance_ports.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "cfm.h"
#include "client.h"
#include "hxRpcCall.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using Ports = rings::ring::instances::instance::ports;
using Data = Ports::st_BllData;

constexpr int kResetMep = 4096;  // with MA index 0: the port without a MEP
// Bounds the copy loop in maIndexOf, so a reply count above 64 never reads past the reply's MEP
// array.
constexpr size_t kMaxMeps = 64;  // the entries a MEP configuration reply holds

// Below "ports": the list's name, the port id, the leaf.
const hxNode::Expression kPortsLevel = {"([a-zA-Z0-9\\-]+)?(=(.[^\\/\\?]+))?(\\/(.+))?", {1, 3, 5}, 3};

// The index is the daemon's role number: 0 normal, 1 owner, 2 neighbour, 3 next-neighbour.
// roleName and roleNumber both depend on this order.
const char* const kRoles[] = {"normal", "owner", "neighbour", "next-neighbour"};

// URL port id to daemon port constant. Any other text gives -1, which callers answer with 6507.
int portNumber(const std::string& portId) {
    if (portId == "port0") return ERPS_RING_PORT_0;
    if (portId == "port1") return ERPS_RING_PORT_1;
    return -1;
}

// Inverse of portNumber. A port constant outside the two gives "", and that never equals "port0"
// or "port1".
std::string portName(int port) {
    if (port == ERPS_RING_PORT_0) return "port0";
    if (port == ERPS_RING_PORT_1) return "port1";
    return "";
}

std::string roleName(int role) {
    return role >= 0 && role < static_cast<int>(std::size(kRoles)) ? kRoles[role] : "";
}

// The role's number; -1 for a text that is none of them.
int roleNumber(const std::string& text) {
    for (size_t i = 0; i < std::size(kRoles); ++i)
        if (text == kRoles[i]) return static_cast<int>(i);
    return -1;
}

// The function is always traced as "ports"; the line comes from the caller.
hxResult_t failed(int code, int line, const char* detail = "") {
    return erpFailure(Ports::sHxModuleName, "ports", line, code, detail);
}

// For stubs whose reply is only a status: nothing is copied out, a refusal answers `refusal`, and
// no reply answers 30.
hxResult_t erpsCall(int refusal, const std::function<rpcErpsResult*(CLIENT*)>& stub) {
    return hxRpcCall(Ports::result(), ERPS_PROG, rpcErpsClient, stub, hxReplyIsStatus, refusal, hxNoCopy);
}

// Enabling the instance after a change: a refusal (6506) or no reply (30) is answered.
hxResult_t enableInstance(int instId) {
    const Uint8T id = static_cast<Uint8T>(instId);
    hxResult_t res = erpsCall(6506, [&](CLIENT* c) { return rpc_erps_enable_instance_1(id, 1, c); });
    // The enable's result is returned unchanged, so after a change that was accepted it is the
    // request's answer.
    if (res.code != 0) hxNode::trace(debugSwitch(), "%s:%d ERROR enable instance=%d \n", "enableInstance", __LINE__, instId);
    return res;
}

// The instance's record: `absent` set when the daemon holds no such instance (6501); on
// another APS VLAN 6502 unless `anyVlan`.
hxResult_t readInstance(const Data& data, ErpsRingInstanceS& record, bool& absent, bool anyVlan = false) {
    absent = false;
    rpcErpsRingS ring{};
    size_t records = 0;
    // Asks for this instance only. A refusal is 6501.
    hxResult_t res = readRingConfig(Ports::result(), static_cast<unsigned>(data.instId), ring, records, 6501);
    if (res.code != 0) return res;
    // A successful reply with no records means the daemon holds no such instance.
    if (records == 0) {
        absent = true;
        hxNode::trace(debugSwitch(), "%s:%d instId=%d - len == 0\n", "_getData", __LINE__, data.instId);
        return failed(6501, __LINE__);
    }
    // Only one instance was asked for, so only the first record is used.
    record = ring.ring.instances[0];
    // With the URL's aps-vlan at 100 and the record's at 200, the answer is 6502.
    if (!anyVlan && record.rapsVlan != static_cast<unsigned>(data.apsVlan)) return failed(6502, __LINE__);
    return res;
}

Data portOf(const Data& key, const PortRoleS& port) {
    // The key's instance numbers and mask are kept; only the port fields are replaced.
    Data data = key;
    data.portId = portName(port.port);
    data.portRole = roleName(port.role);
    data.mepId = port.mepId;
    return data;
}

// The record's port that the data's port id names: its role and MEP; none 6507.
hxResult_t namedPort(const ErpsRingInstanceS& record, Data& data) {
    // The first record port whose name equals the URL's port id wins, and `data` takes its role
    // and MEP.
    for (const PortRoleS& port : record.portRoles) {
        if (portName(port.port) != data.portId) continue;
        data = portOf(data, port);
        return Ports::result();
    }
    return failed(6507, __LINE__);
}

// The MA index of a MEP the CFM daemon holds (0: none).
hxResult_t maIndexOf(int mepId, int& maIndex) {
    std::vector<std::pair<int, int>> meps;  // (MEP id, MA index), copied out of the stub's reply
    hxResult_t res = hxRpcCall(Ports::result(), CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_mep_configuration_1(0, 0, c); },
                               [](const rpcMepConfigurationS* reply) { return static_cast<int>(reply->result); },
                               6620, [&](const rpcMepConfigurationS* reply) {
                                   const int count = reply->config.count;
                                   // A negative count reads nothing; a count of 70 reads 64
                                   // entries.
                                   const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), kMaxMeps);
                                   for (size_t i = 0; i < n; ++i)
                                       meps.emplace_back(static_cast<int>(reply->config.meps[i].mep.mepId),
                                                         static_cast<int>(reply->config.meps[i].mep.maIndex));
                               });
    if (res.code != 0) return res;
    // Set only after a successful call, so on failure the caller's value is left as it was. 0
    // means the MEP id was not listed.
    maIndex = 0;
    for (const auto& [id, ma] : meps) {
        if (id != mepId) continue;
        maIndex = ma;
        break;
    }
    return res;
}

}  // namespace

hxResult_t Ports::at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index) {
    // Another ring name is refused before the level is parsed.
    hxResult_t res = ring::checkRing(sHxModuleName, "http_methods", index);
    if (res.code != 0) return res;
    // Splits the rest of the URL into regex groups 1, 3 and 5. For example
    // "port=port0/rpl-port-role" gives "port", "port0" and "rpl-port-role".
    uriParameters below = hxNode::parseLevel(p[1], kPortsLevel);
    const std::optional<std::string> port = uri_unescape(below[1]);
    if (port) below[1] = *port;
    hxNode::traceGenASlots(debug(), "instance_ports", __LINE__, below, 4);
    // The node name is checked before decoding is judged, so "foo=%zz" answers 14, not 17.
    if (!below[0].empty() && below[0] != "port") return failed(14, __LINE__);
    if (!port) return failed(17, __LINE__);
    // An empty port id means the whole list; any other id must be port0 or port1.
    if (!below[1].empty() && portNumber(below[1]) < 0) return failed(6507, __LINE__);
    // The instance's numbers go into the slots the key table reads ring-id and aps-vlan from.
    below[kRingIdSlot] = std::to_string(index.ringId);
    below[kApsVlanSlot] = std::to_string(index.apsVlan);
    // Filled by the frame, then wrapped as {"port": [...]} only for a successful GET; other
    // methods leave `value` untouched.
    rapidjson::Value array(rapidjson::kArrayType);
    res = http_methods(below, r, array, a);
    if (res.code == 0 && hxNode::methodOf(r) == hxNode::kGet) {
        value.SetObject();
        value.AddMember("port", array, a);
    }
    return res;
}

// port-id is read as text from slot 1. ring-id and aps-vlan are read as numbers from the slots
// `at` filled. 6509 and 6503 are the codes the keys carry.
const std::vector<hxNode::GenAKey<Data>>& Ports::keys() {
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {1, nullptr, 6509, "port-id", &Data::portId},
        {kRingIdSlot, &Data::instId, 6503, "ring-id"},
        {kApsVlanSlot, &Data::apsVlan, 6503, "aps-vlan"},
    };
    return table;
}

const std::vector<hxNode::Leaf<Data>>& Ports::leaves() {
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::readOnly("port-id", &Data::portId),
        hxNode::writable("rpl-port-role", &Data::portRole),
        hxNode::writable("Linked-MepId", &Data::mepId),
    };
    return table;
}

// A role is one of its four texts (6512, before anything is sent).
hxResult_t Ports::parseJson(st_BllData& data, rapidjson::Value& body) {
    // The frame's parse runs first, and its failure is answered as it is.
    hxResult_t res = Node<Ports>::parseJson(data, body);
    if (res.code != 0) return res;
    // The role is checked only when the body carried it (mask bit 2u). An unknown text such as
    // "master" answers 6512 naming rpl-port-role.
    if ((data.mask & 2u) != 0 && roleNumber(data.portRole) < 0) return failed(6512, __LINE__, "rpl-port-role");
    return res;
}

hxResult_t Ports::_getData(st_BllData& data) {
    hxNode::trace(debug(), "%s:%d data.portId=%s, instId=%d\n", __func__, __LINE__, data.portId.c_str(), data.instId);
    ErpsRingInstanceS record{};
    bool absent = false;
    // A GET needs the instance to exist on the URL's APS VLAN.
    hxResult_t res = readInstance(data, record, absent);
    if (res.code != 0) return res;
    return namedPort(record, data);
}

hxResult_t Ports::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    ErpsRingInstanceS record{};
    bool absent = false;
    hxResult_t res = readInstance(filter, record, absent);
    if (res.code != 0) return res;
    // One entry per port record, in the daemon's order, each carrying the filter's instance
    // numbers.
    for (const PortRoleS& port : record.portRoles) {
        entries.push_back(portOf(filter, port));
        hxNode::trace(debug(), "%s:%d _data.portId=%s, _data.portRole=%s, _data.mepId=%d\n", __func__, __LINE__,
                      entries.back().portId.c_str(), entries.back().portRole.c_str(), entries.back().mepId);
    }
    return res;
}

// A write's read: an instance the daemon does not hold is absent; any other failure is answered.
hxResult_t Ports::_find(st_BllData& data, bool& found) {
    found = false;
    ErpsRingInstanceS record{};
    bool absent = false;
    hxResult_t res = readInstance(data, record, absent);
    // An absent instance is reported as not found with success, so a POST reaches _checkCreate.
    // Other failures, a VLAN mismatch among them, are answered.
    if (absent) return result();
    if (res.code != 0) return res;
    res = namedPort(record, data);
    // A port id the record lacks leaves `found` false and answers 6507.
    found = res.code == 0;
    return res;
}

// Ports are never created: a POST on an instance the daemon does not hold answers as its read.
hxResult_t Ports::_checkCreate(st_BllData&) { return failed(6501, __LINE__); }

// Both PATCH (_setValues) and POST (_create) come here.
hxResult_t Ports::_setPortRole(const st_BllData& data) {
    const int port = portNumber(data.portId);
    // A role text that names no role falls back to normal. With an empty portRole the role sent is
    // ERPS_PORT_ROLE_NORMAL.
    const int role = roleNumber(data.portRole) < 0 ? ERPS_PORT_ROLE_NORMAL : roleNumber(data.portRole);
    hxNode::trace(debug(), "%s:%d data.portId=%s, data.portRole=%s, data.mepId=%d\n", __func__, __LINE__,
                  data.portId.c_str(), data.portRole.c_str(), data.mepId);
    if (port < 0) return failed(6507, __LINE__);
    int maIndex = 0;
    // The MEP must be one the CFM daemon lists; its MA index is sent with the role. An unlisted
    // MEP id answers 6605 before the ERPS daemon is asked.
    hxResult_t res = maIndexOf(data.mepId, maIndex);
    if (res.code != 0) return res;
    if (maIndex == 0) return failed(6605, __LINE__);
    const Uint8T id = static_cast<Uint8T>(data.instId);
    res = erpsCall(6512, [&](CLIENT* c) {
        return rpc_erps_configure_port_role_1(id, static_cast<PortRoleE>(role), static_cast<PortIdTypeE>(port),
                                              data.mepId, maIndex, c);
    });
    if (res.code != 0) {
        // A refused role change answers 6512 without the daemon's status.
        res.backendCode = 0;
        return res;
    }
    // Each accepted role change is followed by enabling the instance, and that enable's result is
    // the answer.
    return enableInstance(data.instId);
}

hxResult_t Ports::_deletePort(const st_BllData& data) {
    // Port id and ring id are required before any daemon call.
    if (data.portId.empty()) return failed(6509, __LINE__);
    if (data.instId == 0) return failed(6503, __LINE__);
    ErpsRingInstanceS record{};
    bool absent = false;
    // A DELETE also needs the URL's APS VLAN to match.
    hxResult_t res = readInstance(data, record, absent);
    if (res.code != 0) return res;
    for (const PortRoleS& port : record.portRoles) {
        if (portName(port.port) != data.portId) continue;
        hxNode::trace(debug(), "%s:%d reset port=%d\n", __func__, __LINE__, static_cast<int>(port.port));
        const Uint8T id = static_cast<Uint8T>(data.instId);
        res = erpsCall(6507, [&](CLIENT* c) {
            // Resets the port: normal role and MEP kResetMep with MA index 0. The port constant
            // comes from the record itself.
            return rpc_erps_configure_port_role_1(id, ERPS_PORT_ROLE_NORMAL, port.port, kResetMep, 0, c);
        });
        if (res.code != 0) return res;
        return enableInstance(data.instId);
    }
    // No port of that id in the record.
    return failed(6507, __LINE__);
}

}  // namespace erp_config
}  // namespace ietf_erp
