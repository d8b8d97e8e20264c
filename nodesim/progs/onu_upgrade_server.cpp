// ONU manager upgrade servers (procedures 35 to 39) and hardware types (2, 5 to 7, 43): a set
// creates the entry of its key or changes the fields its mask names; reads, walks and deletes
// answer 4 for a key not held.
#include <cstring>
#include <functional>

#include "onu.h"
#include "onu_state.h"
#include "onu_upgrade_server_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {

const RegisterSection<OnuUpgradeServers> registered(nullptr);

using ServerFound = Table<UpgradeServerTable>::Result;

Table<UpgradeServerTable>& servers() { return state<OnuUpgradeServers>().servers; }

// A refusal set for the procedure in the ONU manager's section: its status and text.
bool refused(unsigned long procedure, rpcOnuEquipmentResult& r) {
    // Refusals are held in the ONU manager's section, keyed by the procedure's number, and apply
    // to these procedures too.
    const auto& refusals = state<OnuManager>().refusals;
    auto it = refusals.find(procedure);
    if (it == refusals.end()) return false;
    // The stored int status is cast into the result type as it is, and the stored text is used
    // unchanged.
    r.code = static_cast<rpcOnuEquipmentRes>(it->second.status);
    putText(r.message, it->second.text);
    return true;
}

// A failing create also lands here, so every non-OK code other than 4 reads "Invalid value".
void answer(rpcOnuEquipmentResult& r, rpcOnuEquipmentRes code) {
    r.code = code;
    if (code == ONU_EQ_NOT_FOUND) putText(r.message, "No such entry");
    else if (code != ONU_EQ_OK) putText(r.message, "Invalid value");
}

// A text of a fixed field, up to its NUL and never past it.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The refusal check runs before find, so a refused read or walk never touches the table.
rpcOnuUpgradeServerConfigTableGet* serverReply(unsigned long procedure, const std::function<ServerFound()>& find) {
    static rpcOnuUpgradeServerConfigTableGet r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuUpgradeServerConfigTableGet);
    if (refused(procedure, r.result)) return &r;
    // The reply's fields are filled only when a server was found; on 4 they stay as freshReply
    // left them.
    ServerFound found = find();
    answer(r.result, found.code);
    if (!found) return &r;
    putText(r.server.name, found->name);
    putText(r.server.userName, found->userName);
    putText(r.server.password, found->password);
    r.server.ipAddress = found->ipAddress;
    r.server.port = found->port;
    r.server.transferType = static_cast<rpcOnuUpgradeServerTransferType>(found->transferType);
    return &r;
}

using HwFound = Table<UpgradeHwTypeTable>::Result;

Table<UpgradeHwTypeTable>& hwTypes() { return state<OnuUpgradeServers>().hwTypes; }

// Same order as serverReply: refusal, lookup, code, then fields only for a found entry.
rpcOnuUpgradeHwTypeTableGet* hwTypeReply(unsigned long procedure, const std::function<HwFound()>& find) {
    static rpcOnuUpgradeHwTypeTableGet r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuUpgradeHwTypeTableGet);
    if (refused(procedure, r.result)) return &r;
    HwFound found = find();
    answer(r.result, found.code);
    if (!found) return &r;
    putText(r.table.vendorId, found->vendorId);
    r.table.hwType = found->hwType;
    r.table.method = static_cast<rpcOnuUpgradeMethod>(found->method);
    putText(r.table.firmwareRevision, found->firmwareRevision);
    putText(r.table.imageName, found->imageName);
    putText(r.table.imagePath, found->imagePath);
    putText(r.table.serverName, found->serverName);
    return &r;
}

}  // namespace

}  // namespace nodesim

using namespace nodesim;

rpcOnuUpgradeServerConfigTableGet* rpc_onuupgradeserver_get_1_svc(char* name, struct svc_req*) {
    // A null name is looked up as the empty name.
    return serverReply(RPC_ONUUPGRADESERVER_GET, [&] { return servers().get({name ? name : ""}); });
}

rpcOnuUpgradeServerConfigTableGet* rpc_onuupgradeserver_first_get_1_svc(struct svc_req*) {
    // Walking on from the empty name yields the first server in key order.
    return serverReply(RPC_ONUUPGRADESERVER_FIRST_GET, [] { return servers().next({""}); });
}

rpcOnuUpgradeServerConfigTableGet* rpc_onuupgradeserver_next_get_1_svc(char* previous, struct svc_req*) {
    // The name is copied before the lambda runs so that the lambda reads a std::string, with a
    // null taken as empty.
    const std::string after = previous ? previous : "";
    return serverReply(RPC_ONUUPGRADESERVER_NEXT_GET, [&] {
        // An empty name would start the walk again.
        if (after.empty()) return ServerFound{ONU_EQ_NOT_FOUND, nullptr};
        return servers().next({after});
    });
}

rpcOnuEquipmentResult* rpc_onuupgradeserver_set_1_svc(rpcOnuUpgradeServerConfigTable s, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    // Refusals take effect before validation, so even an empty name is answered with the refusal.
    if (refused(RPC_ONUUPGRADESERVER_SET, r)) return &r;
    UpgradeServer from;
    from.name = fieldText(s.name, sizeof s.name);
    // The name is the key: an empty one answers 5 and stores nothing.
    if (from.name.empty()) {
        answer(r, ONU_EQ_INVALID_VALUE);
        return &r;
    }
    UpgradeServer* server = servers().find({from.name});
    if (server == nullptr) {
        // A new server starts from a record that holds only the name, and the masked fields below
        // are then written into it.
        ServerFound created = servers().create(from);
        if (!created) {
            // The table's failure code passes through answer, which gives it the "Invalid value"
            // text unless it is 4.
            answer(r, created.code);
            return &r;
        }
        server = &*created;
    }
    // Bit 0x01 is not read, because the name always comes from the request; e.g. mask 0x0A on a
    // new server sets only userName and ipAddress.
    if (s.mask & 0x02) server->userName = fieldText(s.userName, sizeof s.userName);
    if (s.mask & 0x04) server->password = fieldText(s.password, sizeof s.password);
    if (s.mask & 0x08) server->ipAddress = s.ipAddress;
    if (s.mask & 0x10) server->transferType = s.transferType;
    if (s.mask & 0x20) server->port = s.port;
    answer(r, ONU_EQ_OK);
    return &r;
}

rpcOnuEquipmentResult* rpc_onuupgradeserver_delete_1_svc(char* name, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUUPGRADESERVER_DELETE, r)) return &r;
    // The table's remove code is the answer as it is: 4 when no server has that name.
    answer(r, servers().remove({name ? name : ""}));
    return &r;
}

rpcOnuUpgradeHwTypeTableGet* rpc_onuupgradehwtype_get_1_svc(char* vendor, u_int hwType, rpcOnuUpgradeMethod method,
                                                            struct svc_req*) {
    // A hardware type is keyed by vendor, hardware type and method together.
    return hwTypeReply(RPC_ONUUPGRADEHWTYPE_GET,
                       [&] { return hwTypes().get({vendor ? vendor : "", hwType, static_cast<unsigned>(method)}); });
}

rpcOnuUpgradeHwTypeTableGet* rpc_onuupgradehwtype_first_get_1_svc(struct svc_req*) {
    // The first entry by position; on an empty table the answer is the code that at returns.
    return hwTypeReply(RPC_ONUUPGRADEHWTYPE_FIRST_GET, [] { return hwTypes().at(0); });
}

rpcOnuUpgradeHwTypeTableGet* rpc_onuupgradehwtype_next_get_1_svc(char* vendor, u_int hwType, rpcOnuUpgradeMethod method,
                                                                 struct svc_req*) {
    // The previous entry's whole key goes to next as given, with no empty-key check as in the
    // server walk.
    return hwTypeReply(RPC_ONUUPGRADEHWTYPE_NEXT_GET,
                       [&] { return hwTypes().next({vendor ? vendor : "", hwType, static_cast<unsigned>(method)}); });
}

rpcOnuEquipmentResult* rpc_onuupgradehwtype_set_1_svc(rpcOnuUpgradeHwTypeTable t, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUUPGRADEHWTYPE_SET, r)) return &r;
    UpgradeHwType from;
    from.vendorId = fieldText(t.vendorId, sizeof t.vendorId);
    from.hwType = t.hwType;
    from.method = static_cast<unsigned>(t.method);
    // Methods 1 to 3 are the only ones accepted; e.g. method 4 or vendor "" answers 5 and stores
    // nothing.
    if (from.vendorId.empty() || from.method < 1 || from.method > 3) {
        answer(r, ONU_EQ_INVALID_VALUE);
        return &r;
    }
    UpgradeHwType* entry = hwTypes().find({from.vendorId, from.hwType, from.method});
    if (entry == nullptr) {
        HwFound created = hwTypes().create(from);
        if (!created) {
            answer(r, created.code);
            return &r;
        }
        entry = &*created;
    }
    // Bits 0x01 and 0x02 are not read, because the key fields always come from the request.
    if (t.mask & 0x04) entry->firmwareRevision = fieldText(t.firmwareRevision, sizeof t.firmwareRevision);
    if (t.mask & 0x08) entry->imageName = fieldText(t.imageName, sizeof t.imageName);
    if (t.mask & 0x10) entry->imagePath = fieldText(t.imagePath, sizeof t.imagePath);
    if (t.mask & 0x20) entry->serverName = fieldText(t.serverName, sizeof t.serverName);
    answer(r, ONU_EQ_OK);
    return &r;
}

rpcOnuEquipmentResult* rpc_onuupgradehwtype_delete_hwtype_1_svc(char* vendor, u_int hwType, rpcOnuUpgradeMethod method,
                                                                struct svc_req*) {
    static rpcOnuEquipmentResult r;
    freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUUPGRADEHWTYPE_DELETE_HWTYPE, r)) return &r;
    // Deletes only the exact triple of vendor, hardware type and method; any other key answers 4.
    answer(r, hwTypes().remove({vendor ? vendor : "", hwType, static_cast<unsigned>(method)}));
    return &r;
}
