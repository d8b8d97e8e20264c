// Bridge daemon: the MAC address table's counters, the access lists and the VLANs (the port
// counters: portstats.cpp).
#include <cstdlib>

#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
const RegisterSection<Bridge> registered(nullptr);

// The access lists kept in the shared Bridge state.
Table<AclTable>& acls() { return state<Bridge>().acls; }

// The lists that `keep` takes, in creation order, into the reply's array.
template <class Keep>
rpcResultAclInfoList* listAcls(Keep keep) {
    static rpcResultAclInfoList r;
    freshReply(r, (xdrproc_t)xdr_rpcResultAclInfoList);
    const auto& table = acls();
    if (!table.empty())
        r.acls.acls_val = static_cast<rpcAclInfo*>(std::calloc(table.size(), sizeof(rpcAclInfo)));
    for (const Acl& acl : table) {
        if (!keep(acl)) continue;
        // Taken lists are packed from index 0 in table order, since the length is used as the next
        // slot and then increased.
        rpcAclInfo& info = r.acls.acls_val[r.acls.acls_len++];
        putText(info.name, acl.name);
        putText(info.restName, acl.restName);
        info.type = acl.type;
    }
    r.result = BRIDGE_ACL_OK;
    return &r;
}
}  // namespace

// The counters depend only on the interface id, and id 0 gives all zeros. For id 2, inOctets is
// 1000003×4 = 4000012 and inUnicast is 15838. The octet counters grow with the square of the id
// and the rest grow linearly. The 64-bit k keeps k*k from overflowing.
rpcPortStatistics Bridge::defaultCounters(unsigned id) {
    rpcPortStatistics s{};
    const unsigned long long k = id;
    s.inOctets = 1000003ull * k * k;
    s.inUnicast = 7919ull * k;
    s.inMulticast = 31ull * k;
    s.inBroadcast = 17ull * k;
    s.inDiscards = k;
    s.outOctets = 900001ull * k * k;
    s.outUnicast = 6007ull * k;
    s.outMulticast = 29ull * k;
    s.outBroadcast = 13ull * k;
    return s;
}

}  // namespace nodesim

rpcMacCount* vxmac_table_get_count_1_svc(struct svc_req*) {
    static rpcMacCount r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMacCount);
    // The four stored counts are read in a fixed order: dynamic entries, then the two other
    // counters, then the size.
    const unsigned* c = nodesim::state<nodesim::Bridge>().macCounts;
    r.dynamicEntries = c[0];
    r.counter2 = c[1];
    r.counter3 = c[2];
    r.size = c[3];
    r.result = BRIDGE_OK;
    return &r;
}

// ---- access lists ----

rpcAclResult* rpc_acl_create_1_svc(char* name, rpcAclType type, struct svc_req*) {
    static rpcAclResult r;
    // A null name becomes the empty name. The new list starts unapplied, and the table's create
    // code is the answer.
    r = nodesim::acls().create(nodesim::Acl{name ? name : "", type, false}).code;
    return &r;
}

// A list applied to an interface stays.
rpcAclResult* rpc_acl_delete_1_svc(char* name, struct svc_req*) {
    static rpcAclResult r;
    auto& table = nodesim::acls();
    const std::string key = name ? name : "";
    // The list is looked up first so that an applied list can be refused before remove is called.
    const nodesim::Acl* acl = table.find(key);
    if (acl == nullptr) r = BRIDGE_ACL_NOT_EXISTS;
    else if (acl->applied) r = BRIDGE_ACL_ASSIGNED;
    else r = table.remove(key);
    return &r;
}

rpcResultAclInfoList* rpc_acl_get_acl_all_1_svc(struct svc_req*) {
    return nodesim::listAcls([](const nodesim::Acl&) { return true; });
}

rpcResultAclInfoList* rpc_acl_get_acl_by_type_1_svc(rpcAclType type, struct svc_req*) {
    return nodesim::listAcls([type](const nodesim::Acl& acl) { return acl.type == type; });
}

// A name no list has is applied nowhere: the answer says there is no such entry.
rpcAclAppliedResult* rpc_acl_is_applied_on_intf_1_svc(char* name, struct svc_req*) {
    static rpcAclAppliedResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcAclAppliedResult);
    const nodesim::Acl* acl = nodesim::acls().find(name ? name : "");
    // A missing list also reports applied as false.
    r.result = acl != nullptr ? BRIDGE_OK : BRIDGE_NO_ENTRY;
    r.applied = acl != nullptr && acl->applied;
    return &r;
}

// ---- VLANs ----

rpcVxbridgeResult* rpc_vlan_create_1_svc(u_int vid, struct svc_req*) {
    static rpcVxbridgeResult r;
    // Ids 0 and above maxId are refused before the table is touched. A new VLAN is static, with no
    // name and no ports.
    if (vid == 0 || vid > nodesim::VlanTable::maxId) r = BRIDGE_ERROR;
    else r = nodesim::state<nodesim::Bridge>().vlans.create(nodesim::Vlan{vid, "", BRIDGE_VLAN_TYPE_STATIC, {}}).code;
    return &r;
}

rpcVxbridgeResult* rpc_vlan_remove_1_svc(u_int vid, struct svc_req*) {
    static rpcVxbridgeResult r;
    // The table's own code is the answer, including for an unknown id.
    r = nodesim::state<nodesim::Bridge>().vlans.remove({vid});
    return &r;
}

// 1: no such VLAN; 2: a name longer than the record holds.
rpcVxbridgeResult* rpc_vlan_set_name_1_svc(u_int vid, char* name, struct svc_req*) {
    static rpcVxbridgeResult r;
    nodesim::Vlan* vlan = nodesim::state<nodesim::Bridge>().vlans.find({vid});
    const std::string text = name ? name : "";
    if (vlan == nullptr) r = BRIDGE_NO_ENTRY;
    else if (text.size() > nodesim::VlanTable::maxName) r = BRIDGE_ERROR;
    else {
        vlan->name = text;
        r = BRIDGE_OK;
    }
    return &r;
}

// (id, -1): the VLAN of that id; (-1, n): the n-th VLAN in id order. 1 when there is none.
rpcVlanInfo* rpc_get_vlan_info_1_svc(int vid, int position, struct svc_req*) {
    static rpcVlanInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanInfo);
    auto& vlans = nodesim::state<nodesim::Bridge>().vlans;
    const nodesim::Vlan* vlan = nullptr;
    // A vid other than -1 wins over position. A vid of -1 with a negative position finds nothing,
    // and a position past the end gives a null entry.
    if (vid != -1) vlan = vlans.find({static_cast<unsigned>(vid)});
    else if (position >= 0) vlan = vlans.at(static_cast<size_t>(position)).entry;
    r.result = vlan != nullptr ? BRIDGE_OK : BRIDGE_NO_ENTRY;
    if (vlan != nullptr) {
        r.vlanId = vlan->id;
        nodesim::putText(r.name, vlan->name);
        r.type = vlan->type;
    }
    return &r;
}

// A port the VLAN does not list is no member.
rpcVlanPortInfo* rpc_get_vlan_port_info_1_svc(u_int vid, u_int interfaceId, struct svc_req*) {
    static rpcVlanPortInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanPortInfo);
    const nodesim::Vlan* vlan = nodesim::state<nodesim::Bridge>().vlans.find({vid});
    r.result = vlan != nullptr ? BRIDGE_OK : BRIDGE_NO_ENTRY;
    if (vlan == nullptr) return &r;
    r.number1 = vid;
    r.number2 = interfaceId;
    // Ports are keyed by interface id. An absent entry or one whose member flag is false counts as
    // no member, and tagged is reported only for members.
    auto port = vlan->ports.find(interfaceId);
    const bool member = port != vlan->ports.end() && port->second.member;
    r.participation1 = r.participation2 = member ? BRIDGE_VLAN_MEMBER : BRIDGE_VLAN_NOT_MEMBER;
    r.tagged = member && port->second.tagged;
    return &r;
}
