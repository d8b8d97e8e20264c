// The interface daemon's numbers, names, types, states and descriptions.
#include <algorithm>
#include <cstdlib>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxRpcClient.h"

namespace hxBll {
namespace interfaces {

const char* const sHxModuleName = "BLL interfaces";

// All interface wrappers here except idOfName share this group client.
CLIENT* rpcInterfacesClient() {
    return hxGroupClient<rpcInterfacesClient>(INTERFACE_PROG);
}

namespace {

// Builds a new result under this module with the given detail text.
hxResult_t fresh(const char* detail) {
    hxResult_t r = hxResult(sHxModuleName);
    r.detail = detail;
    return r;
}

// Generic status reader for every reply that carries an int-convertible `code` field.
auto code = [](const auto* reply) { return static_cast<int>(reply->code); };

}  // namespace

// Asks for the entry at `position`. id, name and type are set only on success; otherwise the
// result is 135.
hxResult_t get_NextInterface(unsigned position, unsigned& id, std::string& name, rpcIfcType& type) {
    return hxRpcCall(
        fresh("Next interface"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_list_iterate_1(position, c); }, code, 135,
        [&](const rpcIfcResultInterface* reply) {
            id = reply->intf.id;
            name = yrpc::textOfField(reply->intf.name);
            type = reply->intf.type;
        });
}

namespace {

// One step of the interface list: an interface is passed over (137) unless its type's being
// in `types` is what `listedKept` asks.
hxResult_t nextInterfaceFiltered(unsigned position, unsigned& id, std::string& name,
                                 std::initializer_list<rpcIfcType> types, bool listedKept) {
    // This default matters only when the call fails. The filter below is then skipped because
    // res.code is not 0.
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    hxResult_t res = get_NextInterface(position, id, name, type);
    const bool listed = std::find(types.begin(), types.end(), type) != types.end();
    // For example, with kept {LAG} and an Ethernet interface, `listed` is false while `listedKept`
    // is true, so the result is 137. With skipped {LAG}, both are false, so the entry is kept. In
    // either case id and name are already filled.
    if (res.code == 0 && listed != listedKept) res.code = 137;
    return res;
}

}  // namespace

// The caller chooses the result, the client creator and the code for a daemon refusal. The status
// is read by hxReplyCode.
hxResult_t idOfName(hxResult_t result, CLIENT* (*creator)(), const std::string& name, unsigned& id, int code) {
    return hxRpcCall(
        std::move(result), INTERFACE_PROG, creator,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); }, hxReplyCode, code,
        [&](const rpcIfcResultId* reply) { id = reply->id; });
}

hxResult_t get_NextInterfaceOfTypes(unsigned position, unsigned& id, std::string& name,
                                    std::initializer_list<rpcIfcType> kept) {
    return nextInterfaceFiltered(position, id, name, kept, true);
}

hxResult_t get_NextInterfaceNotOfTypes(unsigned position, unsigned& id, std::string& name,
                                       std::initializer_list<rpcIfcType> skipped) {
    return nextInterfaceFiltered(position, id, name, skipped, false);
}

// Set replies are a bare code, so the value itself is the status. A refusal is 133, and nothing is
// copied back.
hxResult_t set_AdminState(unsigned id, int state) {
    return hxRpcCall(
        fresh("Admin state"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_state_set_1(id, state, c); },
        [](const rpcIfcResultCode* reply) { return static_cast<int>(*reply); }, 133, hxNoCopy);
}

hxResult_t get_AdminState(unsigned id, int& state) {
    return hxRpcCall(
        fresh("Admin state"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_state_get_1(id, c); }, code, 132,
        [&](const rpcIfcResultState* reply) { state = reply->adminMode; });
}

// Makes the same call as get_InterfaceType. The only difference is that on 131 the detail is
// replaced with "type".
hxResult_t get_Type(unsigned id, rpcIfcType& type) {
    hxResult_t r = hxRpcCall(
        fresh("Type"), INTERFACE_PROG, rpcInterfacesClient, [&](CLIENT* c) { return rpc_interface_type_get_1(id, c); },
        code, 131, [&](const rpcIfcResultType* reply) { type = reply->type; });
    if (r.code == 131) r.detail = "type";
    return r;
}

hxResult_t set_Description(unsigned id, std::string text) {
    return hxRpcCall(
        fresh("Description"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_description_set_1(id, const_cast<char*>(text.c_str()), c); },
        [](const rpcIfcResultCode* reply) { return static_cast<int>(*reply); }, 133, hxNoCopy);
}

// A null description in the reply is given to the caller as an empty string.
hxResult_t get_Description(unsigned id, std::string& text) {
    return hxRpcCall(
        fresh("Description"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_description_get_1(id, c); }, code, 132,
        [&](const rpcIfcResultDescription* reply) { text = reply->description ? reply->description : ""; });
}

hxResult_t get_InterfaceType(unsigned id, rpcIfcType& type) {
    return hxRpcCall(
        fresh("Interface Type"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_type_get_1(id, c); }, code, 131,
        [&](const rpcIfcResultType* reply) { type = reply->type; });
}

// The name is first resolved to an id. That step's result (136 for an empty name, 132 for a
// refusal) is returned unchanged.
hxResult_t get_InterfaceType(std::string name, rpcIfcType& type) {
    unsigned id = 0;
    hxResult_t r = interface_stringToId(name, id);
    if (r.code != 0) return r;
    return get_InterfaceType(id, type);
}

// Only the slot's number is copied here; interface_idToString uses the slot's name instead.
hxResult_t interface_idToSlotport(unsigned id, slot_port& position) {
    return hxRpcCall(
        fresh("Interface"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_slot_port_intf_get_1(id, c); }, code, 131,
        [&](const rpcIfcResultSlotPortIntf* reply) {
            // The daemon's slot number: boards with two SFP cage slots number their cages by it.
            position.slot = reply->position.slot.number;
            position.port = reply->position.port;
            position.subPort = reply->position.subPort;
            position.subSubPort = reply->position.subSubPort;
        });
}

// A sub-sub port is printed only under a nonzero sub port. For example, slot "0", port 3 with sub
// ports 0 and 5 gives "0/3", while sub ports 2 and 5 give "0/3/2/5".
hxResult_t interface_idToString(unsigned id, std::string& text) {
    return hxRpcCall(
        fresh("Interface"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_slot_port_intf_get_1(id, c); }, code, 131,
        [&](const rpcIfcResultSlotPortIntf* reply) {
            const rpcInterfaceSlotPortIntf& p = reply->position;
            text = yrpc::textOfField(p.slot.name) + "/" + std::to_string(p.port);
            if (p.subPort != 0) {
                text += "/" + std::to_string(p.subPort);
                if (p.subSubPort != 0) text += "/" + std::to_string(p.subSubPort);
            }
        });
}

hxResult_t interface_stringToId(std::string name, unsigned& id) {
    hxResult_t r = fresh("Interface");
    // An empty name is refused with 136 before any daemon call.
    if (name.empty()) {
        r.code = 136;
        return r;
    }
    return hxRpcCall(
        r, INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); }, code, 132,
        [&](const rpcIfcResultId* reply) { id = reply->id; });
}

}  // namespace interfaces
}  // namespace hxBll
