// ONU equipment daemon, CATV video ports (procedures 62, 64, 66 to 68, 70, 72, 73): setting a
// port's admin state makes the port, with its number, a status read of a missing port answers
// admin state 2, the per-ONU lists answer every stored port (an ONU without any: code 0, an
// empty list). An id that is no ONU interface of the node answers 4; an admin state other than
// 0 or 1, 5.
#include <cstdlib>

#include "node.h"
#include "onu.h"
#include "onu_catv_state.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::OnuVideoPorts;

const nodesim::RegisterSection<OnuVideoPorts> registered(nullptr);

OnuVideoPorts& video() { return nodesim::state<OnuVideoPorts>(); }

// True only when the node has an interface with this id and that interface's type is ONU; an
// unknown id and a non-ONU interface both give false, which the procedures answer as 4.
bool isOnu(u_int id) {
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id);
    return i != nullptr && i->type == RPC_IFC_TYPE_ONU;
}

// Only codes 4 and 5 get a text; for any other code the message stays as freshReply left it.
void answer(rpcOnuEquipmentResult& r, rpcOnuEquipmentRes code) {
    r.code = code;
    if (code == ONU_EQ_NOT_FOUND) nodesim::putText(r.message, "No such ONU");
    if (code == ONU_EQ_INVALID_VALUE) nodesim::putText(r.message, "Invalid value");
}

// Shared by UNI and ANI ports: number points at the record's port field (uni or ani), so a created
// record carries its own port number.
template <class Status, class State>
rpcOnuEquipmentResult* setAdminState(std::map<unsigned, std::map<unsigned, Status>>& ports, u_int id, u_int port,
                                     State state, u_int Status::*number) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (!isOnu(id)) {
        answer(r, ONU_EQ_NOT_FOUND);
        return &r;
    }
    // Both checks come before ports[id], so a refused set leaves no empty per-ONU map behind.
    if (state != 0 && state != 1) {
        answer(r, ONU_EQ_INVALID_VALUE);
        return &r;
    }
    // operator[] makes an empty port map for an ONU that has none yet.
    auto& onu = ports[id];
    auto found = onu.find(port);
    if (found == onu.end()) {
        Status fresh{};
        fresh.*number = port;
        fresh.present = 1;
        found = onu.emplace(port, fresh).first;
    }
    // Both admin fields get the same value; e.g. setting UNI port 3 of ONU 10 to 1 with no record
    // stores {uni 3, present 1, adminState 1, adminState2 1}.
    found->second.adminState = state;
    found->second.adminState2 = state;
    return &r;
}

template <class Status>
void getStatus(Status& r, std::map<unsigned, std::map<unsigned, Status>>& ports, u_int id, u_int port,
               u_int Status::*number) {
    if (!isOnu(id)) {
        answer(r.result, ONU_EQ_NOT_FOUND);
        return;
    }
    // A valid ONU with no stored ports falls through to the same missing-port answer as an unknown
    // port.
    auto onu = ports.find(id);
    if (onu != ports.end()) {
        auto found = onu->second.find(port);
        if (found != onu->second.end()) {
            // The copy also brings in the stored record's result, which tests may have set, so it
            // is cleared after copying and never before.
            r = found->second;
            r.result = rpcOnuEquipmentResult{};
            return;
        }
    }
    // The result is not touched on this path, so it keeps what freshReply left.
    r.*number = port;
    // The cast converts 2 to whichever admin-state type this Status uses.
    r.adminState = r.adminState2 = decltype(r.adminState)(2);
}

template <class Status>
rpcOnuEquipmentResult* remove(std::map<unsigned, std::map<unsigned, Status>>& ports, u_int id, u_int port) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    auto onu = ports.find(id);
    // erase returns how many records went, so deleting the same port a second time answers 4.
    if (!isOnu(id) || onu == ports.end() || onu->second.erase(port) == 0) answer(r, ONU_EQ_NOT_FOUND);
    return &r;
}

// Every stored port of the ONU, in port order; the array is the reply's until it is freed.
template <class Status>
Status* listOf(std::map<unsigned, std::map<unsigned, Status>>& ports, u_int id, u_int& count, rpcOnuEquipmentResult& result) {
    count = 0;
    if (!isOnu(id)) {
        answer(result, ONU_EQ_NOT_FOUND);
        return nullptr;
    }
    auto onu = ports.find(id);
    // Both cases return before allocating, with count 0 and result untouched.
    if (onu == ports.end() || onu->second.empty()) return nullptr;
    // Sized to the map, so count ends equal to the allocation's length.
    auto* out = static_cast<Status*>(std::calloc(onu->second.size(), sizeof(Status)));
    for (const auto& [number, status] : onu->second) {
        out[count] = status;
        // Each element's result is cleared because stored records may carry one.
        out[count].result = rpcOnuEquipmentResult{};
        ++count;
    }
    return out;
}

}  // namespace

rpcOnuEquipmentResult* rpc_onuconfig_catv_uni_admin_state_1_svc(u_int id, u_int port, rpcCatvUniAdminState state,
                                                                  struct svc_req*) {
    return setAdminState(video().unis, id, port, state, &rpcCatvUniStatus::uni);
}

rpcOnuEquipmentResult* rpc_onuconfig_catv_ani_admin_state_1_svc(u_int id, u_int port, rpcCatvAniAdminState state,
                                                                  struct svc_req*) {
    return setAdminState(video().anis, id, port, state, &rpcCatvAniStatus::ani);
}

rpcCatvUniStatus* rpc_onuconfig_catv_uni_get_status_1_svc(u_int id, u_int port, struct svc_req*) {
    // rpcgen server routines return a pointer to a static reply, so each call reuses it and its
    // XDR routine is passed to freshReply.
    static rpcCatvUniStatus r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCatvUniStatus);
    getStatus(r, video().unis, id, port, &rpcCatvUniStatus::uni);
    return &r;
}

rpcCatvAniStatus* rpc_onuconfig_catv_ani_get_status_1_svc(u_int id, u_int port, struct svc_req*) {
    static rpcCatvAniStatus r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCatvAniStatus);
    getStatus(r, video().anis, id, port, &rpcCatvAniStatus::ani);
    return &r;
}

rpcOnuEquipmentResult* rpc_onuconfig_catv_uni_delete_1_svc(u_int id, u_int port, struct svc_req*) {
    return remove(video().unis, id, port);
}

rpcOnuEquipmentResult* rpc_onuconfig_catv_ani_delete_1_svc(u_int id, u_int port, struct svc_req*) {
    return remove(video().anis, id, port);
}

rpcCatvUniStatusPerOnu* rpc_onuconfig_catv_uni_per_onu_get_status_all_1_svc(u_int id, struct svc_req*) {
    static rpcCatvUniStatusPerOnu r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCatvUniStatusPerOnu);
    // listOf writes the length through the reference and may leave it at 0 with a null array.
    r.unis.unis_val = listOf(video().unis, id, r.unis.unis_len, r.result);
    return &r;
}

rpcCatvAniStatusPerOnu* rpc_onuconfig_catv_ani_per_onu_get_status_all_1_svc(u_int id, struct svc_req*) {
    static rpcCatvAniStatusPerOnu r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcCatvAniStatusPerOnu);
    r.anis.anis_val = listOf(video().anis, id, r.anis.anis_len, r.result);
    return &r;
}
