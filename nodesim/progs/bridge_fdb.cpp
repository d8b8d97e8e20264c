// Bridge daemon: the MAC address table by position, and the membership and tagging of ports in
// VLANs (the VLANs themselves: bridge.cpp), which the port query of procedure 53 reads.
#include <cstdio>

#include "bridge.h"
#include "bridge_fdb_state.h"
#include "bridge_state.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
const RegisterSection<MacTable> registered("macTable");

// 1 for a VLAN the table does not hold, 2 for an interface id the node does not have.
rpcVxbridgeResult portOfVlan(unsigned vid, unsigned interfaceId, Vlan*& vlan) {
    vlan = state<Bridge>().vlans.find({vid});
    if (vlan == nullptr) return BRIDGE_NO_ENTRY;
    if (state<Node>().interfaceById(interfaceId) == nullptr) return BRIDGE_ERROR;
    return BRIDGE_OK;
}
}  // namespace

// [{"mac": "00:1A:2B:3C:4D:5E", "interface": "ge0/1", "vlan": 10, "flag": true}, ...]
void MacTable::load(const rapidjson::Value& member) {
    if (!member.IsArray()) throw NodeFileError("\"macTable\" is not a list");
    for (const auto& item : member.GetArray()) {
        nodefile::object(item, "\"macTable\" row");
        MacRow row;
        const std::string mac = nodefile::text(item, "mac");
        unsigned b[6] = {};
        char rest = 0;
        if (std::sscanf(mac.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &rest) != 6)
            throw NodeFileError("\"" + mac + "\" is not a MAC address");
        for (int k = 0; k < 6; ++k) row.mac[k] = static_cast<unsigned char>(b[k]);
        row.interface = nodefile::text(item, "interface");
        if (row.interface.size() > maxInterface)
            throw NodeFileError("interface " + row.interface + " longer than the daemon keeps");
        row.vlan = nodefile::number(item, "vlan", 1);
        row.flag = nodefile::flag(item, "flag", true);
        rows.push_back(row);
    }
}

}  // namespace nodesim

// The row at a position (from 0); the text argument selects nothing here.
rpcMacTable* vxmac_table_get_data_1_svc(u_int position, char*, struct svc_req*) {
    static rpcMacTable r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMacTable);
    const auto& rows = nodesim::state<nodesim::MacTable>().rows;
    if (position >= rows.size()) {
        r.result = BRIDGE_NO_ENTRY;
        return &r;
    }
    const nodesim::MacRow& row = rows[position];
    std::copy(row.mac.begin(), row.mac.end(), r.mac);
    nodesim::putText(r.intfName, row.interface);
    r.vlanId = row.vlan;
    r.entryFlag = row.flag;
    r.result = BRIDGE_OK;
    return &r;
}

// 1 joins the port to the VLAN, 0 takes it out; its tagging stays either way.
rpcVxbridgeResult* rpc_vlan_participation_1_svc(u_int vid, u_int interfaceId, rpcVlanParticipation participation,
                                                struct svc_req*) {
    static rpcVxbridgeResult r;
    nodesim::Vlan* vlan = nullptr;
    r = nodesim::portOfVlan(vid, interfaceId, vlan);
    if (r != BRIDGE_OK) return &r;
    if (participation != BRIDGE_VLAN_MEMBER && participation != BRIDGE_VLAN_NOT_MEMBER) {
        r = BRIDGE_ERROR;
        return &r;
    }
    vlan->ports[interfaceId].member = participation == BRIDGE_VLAN_MEMBER;
    return &r;
}

// The interface first, the VLAN second.
rpcVxbridgeResult* rpc_set_tagging_1_svc(u_int interfaceId, u_int vid, bool_t tagged, struct svc_req*) {
    static rpcVxbridgeResult r;
    nodesim::Vlan* vlan = nullptr;
    r = nodesim::portOfVlan(vid, interfaceId, vlan);
    if (r != BRIDGE_OK) return &r;
    auto port = vlan->ports.find(interfaceId);
    if (port == vlan->ports.end()) port = vlan->ports.emplace(interfaceId, nodesim::VlanPort{false, false}).first;
    port->second.tagged = tagged != 0;
    return &r;
}
