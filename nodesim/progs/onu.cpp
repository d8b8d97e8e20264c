// ONU equipment daemon: the ONUs' configuration records and equipment configuration (node
// file member "onus"), and threshold profile names checked against the records that return
// them. Everything else answers the plain default.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "nodefile.h"
#include "onu.h"
#include "onu_state.h"
#include "reply.h"
#include "sim.h"
#include "yrpc.h"

namespace nodesim {

namespace {

// The ONU password travels as hexadecimal text, two digits a character.
std::string passwordHex(const std::string& text) {
    std::string out;
    char pair[3];
    for (char c : text) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// A node file text into a record's field, which keeps its NUL.
template <size_t N>
void fieldText(char (&field)[N], const std::string& text, const char* member) {
    if (text.size() >= N) throw NodeFileError(std::string(member) + " longer than " + std::to_string(N - 1));
    putText(field, text);
}

const RegisterSection<OnuManager> registered("");

}  // namespace

void OnuManager::load(const rapidjson::Value& file) {
    using namespace nodefile;
    Node node;
    node.load(file);
    std::vector<Onu> all;
    for (const auto& e : list(file, "onus")) {
        object(e, "an ONU");
        const std::string name = text(e, "interface");
        const Interface* i = node.interfaceByName(name);
        if (!i || i->type != RPC_IFC_TYPE_ONU) throw NodeFileError("onus: no ONU interface " + name);
        Onu onu;
        onu.id = i->id;
        rpcOnuConfigTable& c = onu.config;
        fieldText(c.serialNumber, text(e, "serialNumber", ""), "serialNumber");
        const std::string password = passwordHex(text(e, "password", ""));
        fieldText(c.password, password, "password (as hexadecimal text)");
        fieldText(c.cfgPassword, password, "password (as hexadecimal text)");
        fieldText(c.registrationId, text(e, "registrationId", ""), "registrationId");
        c.pmEnabled = flag(e, "pm", false);
        c.dhcpClient = flag(e, "dhcp", false);
        c.ipAddress = address(e, "ipAddress");
        c.ipMask = address(e, "ipMask");
        c.gateway = address(e, "gateway");
        c.adminState = ONU_ADMIN_STATE_ENABLED;
        c.operationalState = ONU_OPER_STATE_ENABLED;
        if (e.HasMember("configFile")) {
            onu.configData = true;
            onu.configFile = text(e, "configFile");
            if (onu.configFile.size() > 50) throw NodeFileError("onus: configFile longer than 50");
            onu.configStatus = integer(e, "configStatus", ONU_CONFIG_STATUS_0);
        }
        for (const auto& a : list(e, "attributes")) {
            object(a, "an ONU configuration attribute");
            onu.attributes.push_back(OnuAttribute{text(a, "name"), text(a, "value", "")});
        }
        all.push_back(onu);
    }
    try {
        onus = std::move(all);
    } catch (const std::invalid_argument&) {
        throw NodeFileError("onus: an ONU given twice");
    }
}

}  // namespace nodesim

namespace {

using nodesim::Onu;
using nodesim::OnuManager;
using nodesim::putText;

OnuManager& manager() { return nodesim::state<OnuManager>(); }

// A result code with the text the daemon gives its refusals.
void answer(rpcOnuEquipmentResult& r, rpcOnuEquipmentRes code) {
    r.code = code;
    switch (code) {
    case ONU_EQ_OK:
        break;
    case ONU_EQ_NOT_FOUND:
        putText(r.message, "No such ONU");
        break;
    case ONU_EQ_INVALID_VALUE:
        putText(r.message, "Invalid value");
        break;
    case ONU_EQ_NO_CONFIG_DATA:
        putText(r.message, "No configuration data");
        break;
    default:
        putText(r.message, "Error");
    }
}

// The refusal a test set for the procedure, into the reply's result: true when there is one.
bool refused(unsigned long procedure, rpcOnuEquipmentResult& r) {
    const auto& refusals = manager().refusals;
    auto it = refusals.find(procedure);
    if (it == refusals.end()) return false;
    r.code = static_cast<rpcOnuEquipmentRes>(it->second.status);
    putText(r.message, it->second.text);
    return true;
}

using Found = nodesim::Table<nodesim::OnuTable>::Result;

// One ONU's record as the configuration reads answer it; the administrative state is the
// interface's.
rpcOnuConfigTableGet* configReply(rpcOnuConfigTableGet& r, unsigned long procedure, const std::function<Found()>& find) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuConfigTableGet);
    if (refused(procedure, r.result)) return &r;
    Found found = find();
    answer(r.result, found.code);
    if (!found) return &r;
    r.onu = found->id;
    r.config = found->config;
    if (const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(found->id))
        r.config.adminState = i->adminUp ? ONU_ADMIN_STATE_ENABLED : ONU_ADMIN_STATE_DISABLED;
    return &r;
}

// A change of one ONU: 4 for an id the store does not hold, 5 when `apply` refuses the value.
rpcOnuEquipmentResult* change(rpcOnuEquipmentResult& r, unsigned long procedure, u_int id,
                              const std::function<bool(Onu&)>& apply) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(procedure, r)) return &r;
    Onu* onu = manager().onus.find(id);
    answer(r, !onu ? ONU_EQ_NOT_FOUND : apply(*onu) ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    return &r;
}

// Actions on an ONU that change nothing the daemon keeps: answered 0, or the refusal set.
rpcOnuEquipmentResult* action(rpcOnuEquipmentResult& r, unsigned long procedure) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    refused(procedure, r);
    return &r;
}

// A text into a field that keeps its NUL; a longer one is refused, as one stored over-long
// text would make every record that carries it undecodable.
template <size_t N>
bool storeText(char (&field)[N], const char* text) {
    if (!text || std::strlen(text) >= N) return false;
    putText(field, text);
    return true;
}

// 1 on, 2 off.
bool storeSwitch(bool_t& flag, int value) {
    if (value != 1 && value != 2) return false;
    flag = value == 1;
    return true;
}

// A threshold profile name is returned in a char[65].
constexpr size_t kMaxProfileName = 64;

rpcOnuPmThresholdProfileRes* createProfile(const char* name) {
    static rpcOnuPmThresholdProfileRes r;
    if (name && std::strlen(name) > kMaxProfileName) {
        r = ONU_PM_PROFILE_NAME_TOO_LONG;
        return &r;
    }
    return static_cast<rpcOnuPmThresholdProfileRes*>(
        yrpc_svc_default((xdrproc_t)xdr_rpcOnuPmThresholdProfileRes, reinterpret_cast<char*>(&r), sizeof r));
}

}  // namespace

// ---- configuration records, in id order --------------------------------------------------

rpcOnuConfigTableGet* rpc_onuconfig_get_1_svc(u_int id, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_GET, [&] { return manager().onus.get(id); });
}

rpcOnuConfigTableGet* rpc_onuconfig_first_get_1_svc(struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_FIRST_GET, [] { return manager().onus.next(0u); });
}

rpcOnuConfigTableGet* rpc_onuconfig_next_get_1_svc(u_int previous, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_NEXT_GET, [&] { return manager().onus.next(previous); });
}

// The selection words say which parts of the record the caller needs; every part is filled.
rpcOnuConfigTableGet* rpc_onuconfig_get_per_partes_1_svc(u_int, u_int, u_int, u_int id, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_GET_PER_PARTES, [&] { return manager().onus.get(id); });
}

rpcOnuConfigTableGet* rpc_onuconfig_first_get_per_partes_1_svc(u_int, u_int, u_int, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_FIRST_GET_PER_PARTES, [] { return manager().onus.next(0u); });
}

rpcOnuConfigTableGet* rpc_onuconfig_next_get_per_partes_1_svc(u_int, u_int, u_int, u_int previous, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_NEXT_GET_PER_PARTES, [&] { return manager().onus.next(previous); });
}

// ---- settings ------------------------------------------------------------------------------

// The password as hexadecimal text: the configured one and the one in use.
rpcOnuEquipmentResult* rpc_onuconfig_password_set_1_svc(char* hex, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_PASSWORD_SET, id, [&](Onu& onu) {
        return storeText(onu.config.password, hex) && storeText(onu.config.cfgPassword, hex);
    });
}

rpcOnuEquipmentResult* rpc_onuconfig_serial_number_set_1_svc(char* serial, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_SERIAL_NUMBER_SET, id,
                  [&](Onu& onu) { return storeText(onu.config.serialNumber, serial); });
}

rpcOnuEquipmentResult* rpc_onuconfig_registrationid_set_1_svc(char* text, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_REGISTRATIONID_SET, id,
                  [&](Onu& onu) { return storeText(onu.config.registrationId, text); });
}

rpcOnuEquipmentResult* rpc_onuconfig_dhcp_client_set_1_svc(rpcOnuDhcpMode mode, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_DHCP_CLIENT_SET, id, [&](Onu& onu) { return storeSwitch(onu.config.dhcpClient, mode); });
}

rpcOnuEquipmentResult* rpc_onuconfig_performance_monitoring_set_1_svc(rpcOnuEnablePm pm, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_PERFORMANCE_MONITORING_SET, id,
                  [&](Onu& onu) { return storeSwitch(onu.config.pmEnabled, pm); });
}

rpcOnuEquipmentResult* rpc_onuconfig_network_ip_mask_set_1_svc(u_int address, u_int mask, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_NETWORK_IP_MASK_SET, id, [&](Onu& onu) {
        onu.config.ipAddress = address;
        onu.config.ipMask = mask;
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuconfig_network_gw_set_1_svc(u_int gateway, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_NETWORK_GW_SET, id, [&](Onu& onu) {
        onu.config.gateway = gateway;
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuconfig_reset_1_svc(u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUCONFIG_RESET);
}

rpcOnuEquipmentResult* rpc_onuconfig_reset_backup_image_1_svc(u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUCONFIG_RESET_BACKUP_IMAGE);
}

rpcOnuEquipmentResult* rpc_onuconfig_reset_factory_default_1_svc(u_int, u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUCONFIG_RESET_FACTORY_DEFAULT);
}

rpcOnuEquipmentResult* rpc_onuconfig_omcimib_resync_1_svc(u_int, u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUCONFIG_OMCIMIB_RESYNC);
}

// ---- equipment configuration ---------------------------------------------------------------

rpcOnuEquipmentResult* rpc_onuequip_onu_config_filename_set_1_svc(u_int id, char* name, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_FILENAME_SET, id, [&](Onu& onu) {
        // The file name travels back in a char[51].
        if (!name || std::strlen(name) > 50) return false;
        onu.configData = true;
        onu.configFile = name;
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuequip_onu_config_filename_delete_1_svc(u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_FILENAME_DELETE, id, [](Onu& onu) {
        onu.configFile.clear();
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuequip_onu_config_send_config_1_svc(u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUEQUIP_ONU_CONFIG_SEND_CONFIG);
}

// 13 for an id without configuration data, whatever the interface.
rpcOnuEquipmentResultOnuConfigData* rpc_onuequip_onu_config_get_1_svc(u_int id, struct svc_req*) {
    static rpcOnuEquipmentResultOnuConfigData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResultOnuConfigData);
    if (refused(RPC_ONUEQUIP_ONU_CONFIG_GET, r.result)) return &r;
    const Onu* onu = manager().onus.find(id);
    if (!onu || !onu->configData) {
        answer(r.result, ONU_EQ_NO_CONFIG_DATA);
        return &r;
    }
    answer(r.result, ONU_EQ_OK);
    r.onu = onu->id;
    if (const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id))
        putText(r.interfaceName, i->name());
    putText(r.fileName, onu->configFile);
    r.sendState = static_cast<rpcOnuConfigStatus>(onu->configStatus);
    // Released by the next call's freshReply (xdr_free).
    const size_t n = onu->attributes.size();
    auto* attributes = static_cast<rpcOnuEquipmentOnuConfigAttribute*>(
        std::calloc(n ? n : 1, sizeof(rpcOnuEquipmentOnuConfigAttribute)));
    for (size_t k = 0; k < n; ++k) {
        putText(attributes[k].name, onu->attributes[k].name);
        putText(attributes[k].value, onu->attributes[k].value);
    }
    r.attributes.attributes_len = static_cast<u_int>(n);
    r.attributes.attributes_val = attributes;
    return &r;
}

// ---- threshold profiles --------------------------------------------------------------------

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_1_svc(char* name, struct svc_req*) {
    return createProfile(name);
}

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_and_set_1_svc(char* name,
                                                                              rpcOnuPmThresholdProfileInfo,
                                                                              struct svc_req*) {
    return createProfile(name);
}
