// The ring's two ports and the interfaces bound to them, as the ERPS daemon's ring
// configuration lists them; the interface daemon names the interfaces.
#include "client.h"
#include "hxBll.h"
#include "hxRpcCall.h"
#include "interface.h"
#include "rings.h"

namespace ietf_erp {
namespace erp_config {

namespace {

using Index = rings::st_index;
using Port = rings::ring::ring_ports::port;
using Data = Port::st_BllData;

auto erpsStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

// The port list has one child, "port", and every port request reaches it through Port::at.
const RingChild kChildren[] = {
    {"port", Port::at},
};
// The port list's router: keys are names, and a request succeeds if any child succeeds.
const RingRouter kRouter = {
    rings::ring::ring_ports::sHxModuleName, "ring_ports_", "ring_ports_all", hxNode::kGenALevel, 1, 4, kChildren,
    std::size(kChildren), debugSwitch(), Combine::AnySuccess, hxNode::GenAKeyKind::Name};

// The daemon's port number of a port id; -1 for any other id.
int portNumber(const std::string& portId) {
    // Both daemon port constants are used both ways: by portNumber for requests and by portName
    // for the daemon's reply, so the two functions must stay inverse.
    if (portId == "port0") return ERPS_RING_PORT_0;
    if (portId == "port1") return ERPS_RING_PORT_1;
    return -1;
}

// The name of a port the daemon lists; empty for a type that is neither port.
std::string portName(int type) {
    if (type == ERPS_RING_PORT_0) return "port0";
    if (type == ERPS_RING_PORT_1) return "port1";
    return "";
}

// An interface id of 0 or 65535 counts as no interface bound to the port.
bool bound(int interfaceId) { return interfaceId != 0 && interfaceId != 65535; }

// The two ring ports as the daemon lists them (instance 0: the ring's configuration).
hxResult_t readPorts(PortIdS (&ports)[2]) {
    // Instance 0 returns the ring's configuration. Only its two ringPorts entries are copied out;
    // a read failure goes back unchanged, with 6501 as the refusal code.
    rpcErpsRingS ring{};
    size_t count = 0;
    hxResult_t res = readRingConfig(Port::result(), 0, ring, count, 6501);
    if (res.code != 0) return res;
    for (size_t i = 0; i < 2; ++i) ports[i] = ring.ring.ringPorts[i];
    return res;
}

// Fills `name` from the interface daemon's reply. A refusal fails with 131 and leaves `name`
// untouched.
hxResult_t interfaceName(int id, std::string& name) {
    return hxRpcCall(Port::result(), INTERFACE_PROG, Port::rpcInterfacesClient,
                     [&](CLIENT* c) { return rpc_interface_name_get_1(static_cast<interfaceId_t>(id), c); },
                     hxReplyCode, 131, [&](const rpcIfcResultName* reply) { name = yrpc::textOfField(reply->name); });
}

// Traces each listed port with its id and interface number; an unbound 65535 is shown as 0.
void tracePorts(const char* function, int line, const Data& data, const PortIdS (&ports)[2]) {
    for (const PortIdS& port : ports)
        hxNode::trace(debugSwitch(), "%s:%d data.portId=%s, _data.portId=%s, _data.interface=%s, interface=%d\n",
                      function, line, data.portId.c_str(), portName(port.port).c_str(), "",
                      port.intfId == 65535 ? 0 : port.intfId);
}

}  // namespace

hxResult_t rings::ring::ring_ports::ring_ports_(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                Allocator& a, st_index& index) {
    // A write on the container names no port: the port class refuses it.
    if (p[1].empty() && hxNode::methodOf(r) != hxNode::kGet) {
        // With no key, Port::at sees an empty slot 1. It skips the port-id check and passes the
        // write to http_methods to handle.
        const uriParameters none;
        return Port::at(none, r, value, a, index);
    }
    // With a key, the router passes the port name and the index to Port::at.
    return hxNode::routeGenA(kRouter, p, r, value, a, index);
}

CLIENT* Port::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

// The single key, port-id, is taken from path slot 1. Code 6509 goes with it, the same code
// _deletePort returns for an empty id.
const std::vector<hxNode::GenAKey<Data>>& Port::keys() {
    static const std::vector<hxNode::GenAKey<Data>> table = {
        {1, nullptr, 6509, "port-id", &Data::portId},
    };
    return table;
}

const std::vector<hxNode::Leaf<Data>>& Port::leaves() {
    // port-id is only ever read; interface is the one member a write can change.
    static const std::vector<hxNode::Leaf<Data>> table = {
        hxNode::readOnly("port-id", &Data::portId),
        hxNode::writable("interface", &Data::interface),
    };
    return table;
}

hxResult_t Port::at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index) {
    // A request under any ring but the one ring fails with 6500 before the port is looked at.
    hxResult_t res = ring::checkRing(sHxModuleName, "http_methods", index);
    if (res.code != 0) return res;
    // A port key other than "port0" or "port1" fails with 6507 before any method handler runs.
    if (!p[1].empty() && portNumber(p[1]) < 0) return fail(6507, __LINE__);
    return http_methods(p, r, value, a);
}

hxResult_t Port::_getData(st_BllData& data) {
    // There are three ways to get 6507: an unknown id, a port whose interface is unbound, or an id
    // the daemon does not list.
    if (portNumber(data.portId) < 0) return fail(6507, __LINE__);
    PortIdS ports[2];
    hxResult_t res = readPorts(ports);
    if (res.code != 0) return res;
    for (const PortIdS& port : ports) {
        // portName gives "" for an unknown port type, so such a type never matches a valid id.
        if (portName(port.port) != data.portId) continue;
        if (!bound(port.intfId)) return fail(6507, __LINE__);
        res = interfaceName(port.intfId, data.interface);
        if (res.code != 0) return res;
        hxNode::trace(debug(), "%s:%d portId=%s, interface=%s\n", __func__, __LINE__, data.portId.c_str(),
                      data.interface.c_str());
        return res;
    }
    return fail(6507, __LINE__);
}

hxResult_t Port::_getAllData(const st_BllData&, std::vector<st_BllData>& entries) {
    PortIdS ports[2];
    hxResult_t res = readPorts(ports);
    if (res.code != 0) return res;
    for (const PortIdS& port : ports) {
        st_BllData data;
        data.portId = portName(port.port);
        // A port is skipped if it has no interface or its type has no name, so the list can come
        // back with zero, one or two entries. Skipped ports are still traced.
        if (bound(port.intfId) && !data.portId.empty()) {
            res = interfaceName(port.intfId, data.interface);
            if (res.code != 0) return res;
            entries.push_back(data);
        }
        hxNode::trace(debug(), "%s:%d _data.portId=%s, _data.interface=%s\n", __func__, __LINE__,
                      data.portId.c_str(), data.interface.c_str());
    }
    return res;
}

hxResult_t Port::_checkCreate(st_BllData& data) {
    // Only the port id is checked here; nothing is sent to the daemon.
    if (portNumber(data.portId) < 0) return fail(6507, __LINE__);
    return result();
}

hxResult_t Port::_setInterface(const st_BllData& data) {
    PortIdS ports[2];
    // The ports are read here only for the trace, and a failed read ends the call before the
    // configuration is sent.
    hxResult_t res = readPorts(ports);
    if (res.code != 0) return res;
    tracePorts(__func__, __LINE__, data, ports);
    interfaceId_t id = 0;
    // An empty interface sends id 0, which `bound` treats as no interface. Any other name is
    // resolved to its id, and an unknown name fails with 131.
    if (!data.interface.empty()) {
        res = hxBll::interfaces::idOfName(result(), rpcInterfacesClient, data.interface, id, 131);
        if (res.code != 0) return res;
    }
    const int number = portNumber(data.portId);
    hxNode::trace(debug(), "%s:%d data.portId=%s, data.interface=%s, portId=%d\n", __func__, __LINE__,
                  data.portId.c_str(), data.interface.c_str(), static_cast<int>(id));
    return hxRpcCall(result(), ERPS_PROG, rpcErpsClient,
                     [&](CLIENT* c) {
                         // The daemon's status reply decides the result; a refusal is 6507 and
                         // nothing is copied from the reply.
                         return rpc_erps_configure_ring_port_monitor_1(static_cast<PortIdTypeE>(number),
                                                                       static_cast<Sint32T>(id), c);
                     },
                     hxReplyIsStatus, 6507, hxNoCopy);
}

hxResult_t Port::_deletePort(const st_BllData& data) {
    // An empty id fails with 6509 and an unknown id with 6507, and both checks happen before the
    // daemon is read.
    if (data.portId.empty()) return fail(6509, __LINE__);
    const int number = portNumber(data.portId);
    if (number < 0) return fail(6507, __LINE__);
    PortIdS ports[2];
    hxResult_t res = readPorts(ports);
    if (res.code != 0) return res;
    tracePorts(__func__, __LINE__, data, ports);
    hxNode::trace(debug(), "%s:%d type=%d\n", __func__, __LINE__, number);
    // The port is deleted by its number alone; the interface bound to it is not sent.
    return hxRpcCall(result(), ERPS_PROG, rpcErpsClient,
                     [&](CLIENT* c) { return rpc_erps_delete_ring_port_monitor_1(static_cast<PortIdTypeE>(number), c); },
                     hxReplyIsStatus, 6507, hxNoCopy);
}

}  // namespace erp_config
}  // namespace ietf_erp
