// Interface daemon: the node's interface list with ids, texts, kinds, states, descriptions
// and link aggregation membership (the shared node section, node.h).
#include "interface.h"
#include "reply.h"
#include "sim.h"

using nodesim::freshReply;
using nodesim::Interface;
using nodesim::putText;

namespace {

// The shared node section; the IGMP attach also reads its interfaces.
nodesim::Node& state() { return nodesim::state<nodesim::Node>(); }
// The Result carries the table's code and, when found, the interface; replies copy that code as it
// stands.
nodesim::Table<nodesim::InterfaceTable>::Result byId(unsigned id) { return state().interfaces.get(id); }

// Fills only name, id and type; the list, iterate, pack and LAG member replies all share it.
void fillInterface(rpcInterface& out, const Interface& i) {
    putText(out.name, i.name());
    out.id = i.id;
    out.type = static_cast<rpcIfcType>(i.type);
}

}  // namespace


rpcIfcResultId* rpc_interface_id_get_1_svc(interfaceName_t name, struct svc_req*) {
    static rpcIfcResultId r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultId);
    // A null name is looked up as an empty one.
    const Interface* i = state().interfaceByName(name ? name : "");
    r.code = i ? RPC_IFC_OK : RPC_IFC_NOT_FOUND;
    if (i) r.id = i->id;
    return &r;
}

// Answers exactly as the plain id lookup; no separate active state is kept.
rpcIfcResultId* rpc_interface_id_active_get_1_svc(interfaceName_t name, struct svc_req* rq) {
    return rpc_interface_id_get_1_svc(name, rq);
}

rpcIfcResultName* rpc_interface_name_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultName r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultName);
    auto i = byId(id);
    r.code = i.code;
    if (i) putText(r.name, i->name());
    return &r;
}

rpcIfcResultType* rpc_interface_type_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultType r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultType);
    auto i = byId(id);
    r.code = i.code;
    if (i) r.type = static_cast<rpcIfcType>(i->type);
    return &r;
}

rpcIfcResultTypePonTech* rpc_interface_type_pon_tech_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultTypePonTech r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultTypePonTech);
    auto i = byId(id);
    r.code = i.code;
    if (i) {
        r.type = static_cast<rpcIfcType>(i->type);
        // Types 3 to 5 are reported as GPON; every other type has no PON technology.
        r.ponTech = (i->type >= 3 && i->type <= 5) ? RPC_IFC_PON_TECH_GPON : RPC_IFC_PON_TECH_NONE;
    }
    return &r;
}

rpcIfcResultState* rpc_interface_state_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultState r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultState);
    auto i = byId(id);
    r.code = i.code;
    if (i) {
        r.adminMode = i->adminUp ? INTF_ADMIN_UP : INTF_ADMIN_DOWN;
        // The link reads up only when the interface is both admin up and linked, as in the
        // parameters reply.
        r.linkStatus = (i->adminUp && i->linkUp) ? INTF_LINK_UP : INTF_LINK_DOWN;
    }
    return &r;
}

rpcIfcResultCode* rpc_interface_state_set_1_svc(interfaceId_t id, int admin, struct svc_req*) {
    static rpcIfcResultCode r;
    auto i = byId(id);
    // An unknown id answers the table's code; a known id with admin other than 0 or 1 answers
    // RPC_IFC_INVALID. Example: admin 2 on an existing interface gives RPC_IFC_INVALID and leaves
    // adminUp unchanged.
    if (!i || (admin != 0 && admin != 1)) {
        r = i ? RPC_IFC_INVALID : i.code;
        return &r;
    }
    i->adminUp = admin == 1;
    r = RPC_IFC_OK;
    return &r;
}

rpcIfcResultCode* rpc_interface_enable_set_1_svc(interfaceId_t id, u_int enable, struct svc_req* rq) {
    // Any nonzero enable counts as admin up.
    return rpc_interface_state_set_1_svc(id, enable ? 1 : 0, rq);
}

rpcIfcResultInterface* rpc_interface_list_iterate_1_svc(u_int position, struct svc_req*) {
    static rpcIfcResultInterface r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultInterface);
    // The position indexes the list order; a position past the end answers the table's code with
    // no interface.
    auto i = state().interfaces.at(position);
    r.code = i.code;
    if (i) fillInterface(r.intf, *i);
    return &r;
}

rpcIfcResultNextInterface* rpc_interface_list_iterate_by_type_1_svc(rpcIfcType type, u_int position,
                                                                   struct svc_req*) {
    static rpcIfcResultNextInterface r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultNextInterface);
    auto& list = state().interfaces;
    // Position advances with the iterator, so next is the index just past the match and the caller
    // can pass it back to continue. Example: a match at position 4 answers next 5; no match left
    // answers END_OF_LIST.
    for (auto i = list.from(position); i != list.end(); ++i, ++position) {
        if (i->type == type) {
            r.code = RPC_IFC_OK;
            fillInterface(r.intf, *i);
            r.next = position + 1;
            return &r;
        }
    }
    r.code = RPC_IFC_END_OF_LIST;
    return &r;
}

// The argument is ignored; every interface is counted.
rpcIfcResultUnsigned* rpc_interface_count_get_1_svc(u_int, struct svc_req*) {
    static rpcIfcResultUnsigned r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultUnsigned);
    r.value = static_cast<u_int>(state().interfaces.size());
    return &r;
}

rpcIfcResultCode* rpc_interface_description_set_1_svc(interfaceId_t id, char* description, struct svc_req*) {
    static rpcIfcResultCode r;
    auto i = byId(id);
    r = i.code;
    // A null description is stored as empty text.
    if (i) i->description = description ? description : "";
    return &r;
}

rpcIfcResultDescription* rpc_interface_description_get_1_svc(u_int id, struct svc_req*) {
    static rpcIfcResultDescription r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultDescription);
    auto i = byId(id);
    r.code = i.code;
    // Both texts are set even for an unknown id, as empty strings.
    r.name = nodesim::ownedText(i ? i->name() : "");
    r.description = nodesim::ownedText(i ? i->description : "");
    return &r;
}

rpcIfcResultIntfList* rpc_interface_list_get_1_svc(struct svc_req*) {
    static rpcIfcResultIntfList r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultIntfList);
    size_t k = 0;
    for (const auto& i : state().interfaces) {
        // Only the first 36 interfaces fit the fixed array; the rest are left out.
        if (k >= 36) break;
        fillInterface(r.intf[k++], i);
    }
    return &r;
}

rpcIfcResultPack* rpc_interface_get_pack_1_svc(u_int start, struct svc_req*) {
    static rpcIfcResultPack r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultPack);
    auto& list = state().interfaces;
    u_int n = 0;
    // Up to 800 interfaces from start, in list order.
    for (auto i = list.from(start); i != list.end() && n < 800; ++i) fillInterface(r.intf[n++], *i);
    return &r;
}

rpcIfcResultLagList* rpc_interface_lag_member_list_get_1_svc(u_int groupId, struct svc_req*) {
    static rpcIfcResultLagList r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultLagList);
    const Interface* group = state().interfaceById(groupId);
    // The id must name an interface of LAG type; any other gives RPC_IFC_NOT_FOUND.
    if (!group || group->type != RPC_IFC_TYPE_LAG) {
        r.code = RPC_IFC_NOT_FOUND;
        return &r;
    }
    putText(r.name, group->name());
    putText(r.description, group->description);
    r.adminMode = group->adminUp ? INTF_ADMIN_UP : INTF_ADMIN_DOWN;
    bool anyUp = false;
    for (const auto& i : state().interfaces) {
        // Members are interfaces whose lagId is this group. Past 36 they are skipped before anyUp
        // is updated, so only listed members decide the group's link.
        if (i.lagId != groupId || r.memberCount >= 36) continue;
        rpcIfcLagMember& m = r.members[r.memberCount++];
        fillInterface(m.member, i);
        m.phyMode = static_cast<intfPhyMode_t>(i.phyMode);
        m.linkStatus = i.linkUp ? INTF_LINK_UP : INTF_LINK_DOWN;
        // A member's link counts here whatever its admin state, unlike the state and parameters
        // replies.
        anyUp = anyUp || i.linkUp;
    }
    r.linkStatus = anyUp ? INTF_LINK_UP : INTF_LINK_DOWN;
    return &r;
}

rpcIfcResultUnsigned* rpc_interface_speed_get_1_svc(u_int id, struct svc_req*) {
    static rpcIfcResultUnsigned r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultUnsigned);
    auto i = byId(id);
    r.code = i.code;
    // The speed is the interface's phyMode value as stored.
    if (i) r.value = static_cast<u_int>(i->phyMode);
    return &r;
}

rpcIfcResultIntfParameters* rpc_interface_parameters_get_1_svc(u_int id, struct svc_req*) {
    static rpcIfcResultIntfParameters r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultIntfParameters);
    auto i = byId(id);
    r.code = i.code;
    if (!i) return &r;
    // A nonzero lagId makes the interface a member, else its type decides between LAG and port;
    // parent is lagId, 0 when it has none.
    r.role = i->lagId ? INTF_ROLE_LAG_MEMBER : (i->type == RPC_IFC_TYPE_LAG ? INTF_ROLE_LAG : INTF_ROLE_PORT);
    r.parent = i->lagId;
    r.adminMode = i->adminUp ? INTF_ADMIN_UP : INTF_ADMIN_DOWN;
    r.phyMode = static_cast<intfPhyMode_t>(i->phyMode);
    r.phyMode2 = static_cast<intfPhyMode_t>(i->phyMode);
    r.linkStatus = (i->adminUp && i->linkUp) ? INTF_LINK_UP : INTF_LINK_DOWN;
    r.linkStatus2 = r.linkStatus;
    r.adminMode2 = r.adminMode;
    r.adminMode3 = r.adminMode;
    r.mtu = 1518;
    return &r;
}

rpcIfcResultSlotPortIntf* rpc_interface_slot_port_intf_get_1_svc(interfaceId_t id, struct svc_req*) {
    static rpcIfcResultSlotPortIntf r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultSlotPortIntf);
    auto i = byId(id);
    r.code = i.code;
    if (!i) return &r;
    putText(r.position.slot.name, i->slot);
    r.position.slot.number = i->slotNumber;
    r.position.port = i->port;
    r.position.subPort = i->subPort;
    r.position.subSubPort = i->subSubPort;
    return &r;
}

rpcIfcResultSlotNames* rpc_interface_slot_names_get_1_svc(struct svc_req*) {
    static rpcIfcResultSlotNames r;
    freshReply(r, (xdrproc_t)xdr_rpcIfcResultSlotNames);
    for (const auto& i : state().interfaces) {
        bool known = false;
        // Slot names are kept in first-seen order, each name once, at most 10.
        for (u_int k = 0; k < r.count; ++k) known = known || i.slot == r.slots[k].name;
        if (known || r.count >= 10) continue;
        putText(r.slots[r.count].name, i.slot);
        r.slots[r.count].number = i.slotNumber;
        ++r.count;
    }
    return &r;
}

rpcIfcResultCode* rpc_interface_la_addport_1_svc(interfaceId_t port, interfaceId_t group, intfLagType_t,
                                                 struct svc_req*) {
    static rpcIfcResultCode r;
    Interface* p = state().interfaceById(port);
    Interface* g = state().interfaceById(group);
    // Both must exist, the group must be a LAG and the port must not be one; the LAG type argument
    // is not used.
    if (!p || !g || g->type != RPC_IFC_TYPE_LAG || p->type == RPC_IFC_TYPE_LAG) {
        r = RPC_IFC_INVALID;
    } else if (p->lagId != 0) {
        r = RPC_IFC_ERROR;  // already a member of a group
    } else {
        p->lagId = group;
        r = RPC_IFC_OK;
    }
    return &r;
}

rpcIfcResultCode* rpc_interface_la_delport_1_svc(interfaceId_t port, interfaceId_t group, struct svc_req*) {
    static rpcIfcResultCode r;
    Interface* p = state().interfaceById(port);
    // The port must be in this exact group; a port in another group, or in none, answers
    // RPC_IFC_NOT_FOUND.
    if (!p || p->lagId != group) {
        r = RPC_IFC_NOT_FOUND;
    } else {
        p->lagId = 0;
        r = RPC_IFC_OK;
    }
    return &r;
}
