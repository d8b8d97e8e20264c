// ONU equipment daemon: the ONUs' configuration records and equipment configuration (node
// file member "onus"), and threshold profile names checked against the records that return
// them. Everything else answers the plain default.
#include <algorithm>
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
    // Each byte becomes two lowercase hexadecimal digits, so "ab" turns into "6162" and an empty
    // password stays empty; the result is twice the input's length.
    std::string out;
    char pair[3];
    for (char c : text) {
        // The cast to unsigned char keeps a byte above 0x7f at two digits, and `pair` has room for
        // exactly those two digits and the NUL.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// A node file text into a record's field, which keeps its NUL.
template <size_t N>
void fieldText(char (&field)[N], const std::string& text, const char* member) {
    // A field of N characters keeps one for the NUL, so char[21] takes at most 20 characters and a
    // longer text fails the whole load with "longer than 20".
    if (text.size() >= N) throw NodeFileError(std::string(member) + " longer than " + std::to_string(N - 1));
    putText(field, text);
}

// A number with a fraction (optical levels, temperature); absent is `fallback`.
float real(const rapidjson::Value& obj, const char* name, float fallback) {
    // A missing member gives `fallback`, but a present member that is not a number (a string, for
    // instance) fails the load. An integer such as -3 passes IsNumber and is read through
    // GetDouble, then narrowed to float.
    auto m = obj.FindMember(name);
    if (m == obj.MemberEnd()) return fallback;
    if (!m->value.IsNumber()) throw NodeFileError(std::string(name) + " is not a number");
    return static_cast<float>(m->value.GetDouble());
}

// What the ONU reports of itself (identity, versions, capabilities, images, optical levels):
// the ONU's member "info".
void loadInfo(const rapidjson::Value& e, rpcOnuConfigTable& c) {
    using namespace nodefile;
    // Without "info" the record keeps what the caller already set, such as the enabled operational
    // state; with it, each absent member below takes its default, which also overwrites those
    // earlier values.
    auto member = e.FindMember("info");
    if (member == e.MemberEnd()) return;
    const rapidjson::Value& info = object(member->value, "an ONU's info");
    c.primaryStatus = static_cast<rpcOnuCfgPrimaryStatus>(integer(info, "primaryStatus", ONU_PRIMARY_STATUS_0));
    c.equalizationDelay = number(info, "equalizationDelay", 0);
    c.powerLevel = integer(info, "powerLevel", 0);
    fieldText(c.vendorId, text(info, "vendorId", ""), "vendorId");
    fieldText(c.versionText, text(info, "version", ""), "version");
    c.trafficManagementOption =
        static_cast<rpcOnuCfgTrafficManagementOption>(integer(info, "trafficManagementOption", ONU_TM_OPTION_PRIORITY));
    c.operationalState =
        static_cast<rpcOnuCfgOperationalState>(integer(info, "operationalState", ONU_OPER_STATE_ENABLED));
    fieldText(c.equipmentId, text(info, "equipmentId", ""), "equipmentId");
    c.omccVersion = static_cast<rpcOnuCfgOmccVersion>(integer(info, "omccVersion", 0));
    c.hwType = number(info, "hardwareType", 0);
    c.hwRevision = number(info, "hardwareRevision", 0);
    c.securityCapability = number(info, "securityCapability", 0);
    c.totalPriorityQueues = number(info, "priorityQueues", 0);
    c.totalTrafficSchedulers = number(info, "trafficSchedulers", 0);
    c.totalGemPorts = number(info, "gemPorts", 0);
    c.totalTconts = number(info, "tconts", 0);
    c.totalEthernetUnis = number(info, "ethernetUnis", 0);
    c.totalPotsUnis = number(info, "potsUnis", 0);
    c.sysUpTime = number(info, "sysUpTime", 0);
    // Image k = 0 fills the image0 fields and k = 1 the image1 fields, so the file's order decides
    // which image is which. A third image is refused rather than dropped.
    const auto images = list(info, "images");
    if (images.Size() > 2) throw NodeFileError("info: more than two images");
    for (rapidjson::SizeType k = 0; k < images.Size(); ++k) {
        const rapidjson::Value& image = object(images[k], "an ONU image");
        fieldText(k == 0 ? c.image0Version : c.image1Version, text(image, "version", ""), "images: version");
        (k == 0 ? c.image0Valid : c.image1Valid) = flag(image, "valid", false);
        (k == 0 ? c.image0Active : c.image1Active) = flag(image, "active", false);
        (k == 0 ? c.image0Committed : c.image1Committed) = flag(image, "committed", false);
    }
    // The default address gives six zero bytes. All six colon-separated hexadecimal groups must
    // convert: "00:11:22:33:44:55" gives bytes 0x00 to 0x55, while "00:11:22" converts only three
    // groups and fails the load.
    const std::string mac = text(info, "mac", "00:00:00:00:00:00");
    unsigned b[6] = {};
    if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        throw NodeFileError("info: mac is not a MAC address");
    for (int k = 0; k < 6; ++k) c.macAddress[k] = static_cast<char>(b[k]);
    c.fastLeaveCapability = number(info, "fastLeaveCapability", 0);
    c.rxOpticalPower = real(info, "rxPower", 0);
    c.txOpticalPower = real(info, "txPower", 0);
    c.oltRxOpticalPower = real(info, "oltRxPower", 0);
    c.temperature = real(info, "temperature", 0);
}

const RegisterSection<OnuManager> registered("");

}  // namespace

// Names in "onus" are resolved against this same file's interfaces. Every entry must name an
// interface of ONU type. The records are collected in `all` and assigned only after every entry
// has parsed, so a failing entry throws before `onus` changes.
void OnuManager::load(const rapidjson::Value& file) {
    using namespace nodefile;
    // A local Node, loaded from the same file, is used only to look up interface names; the shared
    // Node section is not read here.
    Node node;
    node.load(file);
    std::vector<Onu> all;
    for (const auto& e : list(file, "onus")) {
        // The entry's type is checked before any of its members are read; the entry itself is then
        // used directly.
        object(e, "an ONU");
        const std::string name = text(e, "interface");
        const Interface* i = node.interfaceByName(name);
        if (!i || i->type != RPC_IFC_TYPE_ONU) throw NodeFileError("onus: no ONU interface " + name);
        Onu onu;
        onu.id = i->id;
        rpcOnuConfigTable& c = onu.config;
        fieldText(c.serialNumber, text(e, "serialNumber", ""), "serialNumber");
        // The password is converted once and stored as both the configured password and the one in
        // use. The length check runs on the hexadecimal form, so a 10-character password needs 20
        // places plus the NUL.
        const std::string password = passwordHex(text(e, "password", ""));
        fieldText(c.password, password, "password (as hexadecimal text)");
        fieldText(c.cfgPassword, password, "password (as hexadecimal text)");
        fieldText(c.registrationId, text(e, "registrationId", ""), "registrationId");
        c.pmEnabled = flag(e, "pm", false);
        c.dhcpClient = flag(e, "dhcp", false);
        c.ipAddress = address(e, "ipAddress");
        c.ipMask = address(e, "ipMask");
        c.gateway = address(e, "gateway");
        // Both states start enabled. loadInfo may still change the operational state, and
        // configReply answers the administrative state from the interface's adminUp whenever the
        // interface exists.
        c.adminState = ONU_ADMIN_STATE_ENABLED;
        c.operationalState = ONU_OPER_STATE_ENABLED;
        loadInfo(e, c);
        // The member's mere presence gives the ONU configuration data, whatever the file name. The
        // 50-character limit matches the char[51] that procedure 103 enforces at run time.
        if (e.HasMember("configFile")) {
            onu.configData = true;
            onu.configFile = text(e, "configFile");
            if (onu.configFile.size() > 50) throw NodeFileError("onus: configFile longer than 50");
            onu.configStatus = integer(e, "configStatus", ONU_CONFIG_STATUS_0);
        }
        // Attributes keep the file's order, and a repeated name is kept as a separate entry. The
        // name takes no default, while the value defaults to an empty text.
        for (const auto& a : list(e, "attributes")) {
            object(a, "an ONU configuration attribute");
            onu.attributes.push_back(OnuAttribute{text(a, "name"), text(a, "value", "")});
        }
        all.push_back(onu);
    }
    // Assigning to the table throws std::invalid_argument when two records share an id, which
    // happens when two entries name the same interface; that is reported as a node file error.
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

// Every procedure below reaches the shared ONU manager section through this.
OnuManager& manager() { return nodesim::state<OnuManager>(); }

// A result code with the text the daemon gives its refusals.
void answer(rpcOnuEquipmentResult& r, rpcOnuEquipmentRes code) {
    // Only the four listed codes get their own text. Any other code, such as 13 from a caller,
    // gets "Error", and OK adds no text.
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
    // A refusal matches by procedure number alone, with no port filter, unlike the OLT manager's
    // refusals. Callers return as soon as this is true, so a refused call changes no state.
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
    // The reply is reset first, then refusals are checked, and only then is the lookup run through
    // `find`, so a refused call never reaches the table. A missing ONU still gets its result code
    // and text from `answer`, which for not-found is "No such ONU".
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
    // The result is 4 when the id is not in the store, 0 when `apply` accepts, and 5 when it
    // returns false.
    answer(r, !onu ? ONU_EQ_NOT_FOUND : apply(*onu) ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    return &r;
}

// Actions on an ONU that change nothing the daemon keeps: answered 0, or the refusal set.
rpcOnuEquipmentResult* action(rpcOnuEquipmentResult& r, unsigned long procedure) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    // The reply goes back either way, so the result of the refusal check is not needed. The id
    // argument is never looked up, so an unknown ONU is also answered 0.
    refused(procedure, r);
    return &r;
}

// A text into a field that keeps its NUL; a longer one is refused, as one stored over-long
// text would make every record that carries it undecodable.
template <size_t N>
bool storeText(char (&field)[N], const char* text) {
    // A null text is refused like an over-long one, and the field is unchanged on refusal. A
    // char[21] field takes at most 20 characters.
    if (!text || std::strlen(text) >= N) return false;
    putText(field, text);
    return true;
}

// 1 on, 2 off.
bool storeSwitch(bool_t& flag, int value) {
    // For example, 2 clears the flag, while 0 or 3 leaves it as it was and makes `change` answer
    // 5.
    if (value != 1 && value != 2) return false;
    flag = value == 1;
    return true;
}

// A threshold profile name is returned in a char[65].
constexpr size_t kMaxProfileName = 64;

// The create procedures share this one static result. A name longer than 64 characters, for
// example 65, is answered directly as too long. Any other name, including a null one, gets the
// reply yrpc_svc_default gives for this XDR routine, result object and size.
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
    // Each procedure keeps its own static reply, whose pointer goes back to the RPC layer; it is
    // reset by the next call of the same procedure.
    static rpcOnuConfigTableGet r;
    return configReply(r, RPC_ONUCONFIG_GET, [&] { return manager().onus.get(id); });
}

rpcOnuConfigTableGet* rpc_onuconfig_first_get_1_svc(struct svc_req*) {
    static rpcOnuConfigTableGet r;
    // The first record is the one after id 0 in id order, as the table's next answers it.
    return configReply(r, RPC_ONUCONFIG_FIRST_GET, [] { return manager().onus.next(0u); });
}

rpcOnuConfigTableGet* rpc_onuconfig_next_get_1_svc(u_int previous, struct svc_req*) {
    static rpcOnuConfigTableGet r;
    // A caller walks the records by passing each answered onu back as `previous`; past the last
    // one the lookup fails and the reply carries 4.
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
    // The hexadecimal text is stored as sent, with no second conversion like the one at load. Both
    // fields must take it for the answer to be 0.
    return change(r, RPC_ONUCONFIG_PASSWORD_SET, id, [&](Onu& onu) {
        return storeText(onu.config.password, hex) && storeText(onu.config.cfgPassword, hex);
    });
}

rpcOnuEquipmentResult* rpc_onuconfig_serial_number_set_1_svc(char* serial, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    // A serial number that does not fit its field with the NUL is answered 5, and the field is
    // left as it was.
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
    // The mode enum is compared as a number: 1 turns the DHCP client on and 2 turns it off.
    return change(r, RPC_ONUCONFIG_DHCP_CLIENT_SET, id, [&](Onu& onu) { return storeSwitch(onu.config.dhcpClient, mode); });
}

rpcOnuEquipmentResult* rpc_onuconfig_performance_monitoring_set_1_svc(rpcOnuEnablePm pm, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUCONFIG_PERFORMANCE_MONITORING_SET, id,
                  [&](Onu& onu) { return storeSwitch(onu.config.pmEnabled, pm); });
}

rpcOnuEquipmentResult* rpc_onuconfig_network_ip_mask_set_1_svc(u_int address, u_int mask, u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    // Any address and mask are stored as sent, so an existing ONU always gets 0 here.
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
    // Like the other three actions, this ignores its id and changes nothing the store holds.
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
        // A file name also gives the ONU configuration data, which makes procedures 104 and 105
        // start answering it.
        onu.configData = true;
        onu.configFile = name;
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuequip_onu_config_filename_delete_1_svc(u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_FILENAME_DELETE, id, [](Onu& onu) {
        // Only the name is cleared. configData stays true, so procedure 104 still answers this
        // ONU, now with an empty file name and its attributes.
        onu.configFile.clear();
        return true;
    });
}

// 14 while an ONU has the file as its default configuration file.
rpcOnuEquipmentResult* rpc_onuequip_onu_config_is_default_file_attached_1_svc(char* name, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUEQUIP_ONU_CONFIG_IS_DEFAULT_FILE_ATTACHED, r)) return &r;
    // Only ONUs with configuration data are compared, and a null name matches none of them, so
    // that case is answered 0.
    for (const Onu& onu : manager().onus)
        if (onu.configData && name && onu.configFile == name) {
            r.code = ONU_EQ_FILE_ATTACHED;
            putText(r.message, "File is attached to an ONU");
            return &r;
        }
    answer(r, ONU_EQ_OK);
    return &r;
}

rpcOnuEquipmentResult* rpc_onuequip_onu_config_send_config_1_svc(u_int, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUEQUIP_ONU_CONFIG_SEND_CONFIG);
}

namespace {

// One ONU's equipment configuration as procedures 104 and 105 answer it: its interface's name,
// file, status and attribute list.
void configData(rpcOnuEquipmentResultOnuConfigData& r, const Onu* onu) {
    // If the interface is gone, interfaceName keeps the text freshReply left in it; every other
    // field comes from the record.
    answer(r.result, ONU_EQ_OK);
    r.onu = onu->id;
    if (const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(onu->id))
        putText(r.interfaceName, i->name());
    putText(r.fileName, onu->configFile);
    r.sendState = static_cast<rpcOnuConfigStatus>(onu->configStatus);
    // Released by the next call's freshReply (xdr_free).
    const size_t n = onu->attributes.size();
    // At least one element is allocated, so an empty list still gets a pointer; attributes_len
    // stays 0, so decoding reads none of it.
    auto* attributes = static_cast<rpcOnuEquipmentOnuConfigAttribute*>(
        std::calloc(n ? n : 1, sizeof(rpcOnuEquipmentOnuConfigAttribute)));
    for (size_t k = 0; k < n; ++k) {
        putText(attributes[k].name, onu->attributes[k].name);
        putText(attributes[k].value, onu->attributes[k].value);
    }
    r.attributes.attributes_len = static_cast<u_int>(n);
    r.attributes.attributes_val = attributes;
}

// A text of a fixed field that may lack its NUL, up to the field's end.
template <size_t N>
std::string untilNul(const char (&field)[N]) {
    // strnlen stops at N, so a char[8] filled with letters gives all 8 of them; the attribute set
    // then refuses that text because its size is not below the field's.
    return std::string(field, strnlen(field, N));
}

}  // namespace

// 13 for an id without configuration data, whatever the interface.
rpcOnuEquipmentResultOnuConfigData* rpc_onuequip_onu_config_get_1_svc(u_int id, struct svc_req*) {
    static rpcOnuEquipmentResultOnuConfigData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResultOnuConfigData);
    if (refused(RPC_ONUEQUIP_ONU_CONFIG_GET, r.result)) return &r;
    const Onu* onu = manager().onus.find(id);
    // An unknown id and a known ONU without configuration data both get 13 here, never 4.
    if (!onu || !onu->configData) {
        answer(r.result, ONU_EQ_NO_CONFIG_DATA);
        return &r;
    }
    configData(r, onu);
    return &r;
}

// The ONUs with configuration data in id order, from the one after `previous` (0: the first);
// 4 after the last.
rpcOnuEquipmentResultOnuConfigData* rpc_onuequip_onu_config_get_next_1_svc(u_int previous, struct svc_req*) {
    static rpcOnuEquipmentResultOnuConfigData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResultOnuConfigData);
    if (refused(RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT, r.result)) return &r;
    Found found = manager().onus.next(previous);
    while (found && !found->configData) found = manager().onus.next(found->id);
    if (!found) {
        answer(r.result, ONU_EQ_NOT_FOUND);
        return &r;
    }
    configData(r, found.entry);
    return &r;
}

// Appended at the end of the ONU's list, which gives the ONU configuration data; a name or
// value without its NUL is refused (5).
rpcOnuEquipmentResult* rpc_onuequip_onu_config_attribute_set_1_svc(u_int id, rpcOnuEquipmentOnuConfigAttribute a,
                                                                   struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_SET, id, [&](Onu& onu) {
        const std::string name = untilNul(a.name), value = untilNul(a.value);
        // Only a text of at most sizeof minus one characters ends in a NUL inside the field, so
        // this accepts exactly the texts that fit.
        if (name.size() >= sizeof a.name || value.size() >= sizeof a.value) return false;
        onu.configData = true;
        // An existing attribute of the same name is not replaced; the new one is added after it.
        onu.attributes.push_back(nodesim::OnuAttribute{name, value});
        return true;
    });
}

// Every attribute of that name leaves the ONU's list.
rpcOnuEquipmentResult* rpc_onuequip_onu_config_attribute_delete_1_svc(u_int id, char* name, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_DELETE, id, [&](Onu& onu) {
        auto& list = onu.attributes;
        // All matching entries go in one pass. A null name removes nothing, and no match is still
        // answered 0.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const nodesim::OnuAttribute& a) { return name && a.name == name; }),
                   list.end());
        return true;
    });
}

rpcOnuEquipmentResult* rpc_onuequip_onu_config_attribute_clear_1_svc(u_int id, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return change(r, RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_CLEAR, id, [](Onu& onu) {
        // Clearing the attributes leaves configData and the file name as they are.
        onu.attributes.clear();
        return true;
    });
}

// ---- upgrade tasks, one slot per method -----------------------------------------------------

namespace {

// Method numbers start at 1: if `tasks` holds three slots, method 3 is tasks[2], while methods 0
// and 4 have no slot.
rpcOnuUpgradeTaskAndResultTable* taskSlot(int method) {
    auto& tasks = manager().tasks;
    return method >= 1 && method <= static_cast<int>(tasks.size()) ? &tasks[method - 1] : nullptr;
}

}  // namespace

rpcOnuUpgradeTaskAndResultTableGetAll* rpc_onuupgradetaskandresult_get_all_1_svc(struct svc_req*) {
    static rpcOnuUpgradeTaskAndResultTableGetAll r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTableGetAll);
    if (refused(RPC_ONUUPGRADETASKANDRESULT_GET_ALL, r.result)) return &r;
    const auto& tasks = manager().tasks;
    // At most three places are filled, and no more than `tasks` holds; any place after them keeps
    // what freshReply left.
    for (size_t k = 0; k < 3 && k < tasks.size(); ++k) r.tasks[k] = tasks[k];
    answer(r.result, ONU_EQ_OK);
    return &r;
}

// The slot as it stands, its method 0 when it holds no task; 5 for a method without a slot.
rpcOnuUpgradeTaskAndResultTableGet* rpc_onuupgradetaskandresult_get_1_svc(rpcOnuUpgradeMethod method, struct svc_req*) {
    static rpcOnuUpgradeTaskAndResultTableGet r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTableGet);
    if (refused(RPC_ONUUPGRADETASKANDRESULT_GET, r.result)) return &r;
    const rpcOnuUpgradeTaskAndResultTable* slot = taskSlot(method);
    answer(r.result, slot ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    if (slot) r.task = *slot;
    return &r;
}

// The fields the record's mask names go into its method's slot, which then holds a task.
rpcOnuEquipmentResult* rpc_onuupgradetaskandresult_set_1_svc(rpcOnuUpgradeTaskAndResultTable task, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUUPGRADETASKANDRESULT_SET, r)) return &r;
    rpcOnuUpgradeTaskAndResultTable* slot = taskSlot(task.method);
    if (!slot) {
        answer(r, ONU_EQ_INVALID_VALUE);
        return &r;
    }
    // The method is always written. Each other field is copied only when its mask bit is set: a
    // mask of 0x06 updates just option and imageInstance. The 0x01 bit is not tested here, and the
    // arrays are copied at their full fixed size.
    slot->method = task.method;
    if (task.mask & 0x02) slot->option = task.option;
    if (task.mask & 0x04) slot->imageInstance = task.imageInstance;
    if (task.mask & 0x08) slot->rebootMode = task.rebootMode;
    if (task.mask & 0x10) std::memcpy(slot->scheduledTime, task.scheduledTime, sizeof slot->scheduledTime);
    if (task.mask & 0x20) std::memcpy(slot->rebootScheduledTime, task.rebootScheduledTime, sizeof slot->rebootScheduledTime);
    if (task.mask & 0x40) std::memcpy(slot->ports, task.ports, sizeof slot->ports);
    answer(r, ONU_EQ_OK);
    return &r;
}

// The method's participants all leave it.
rpcOnuEquipmentResult* rpc_onuupgradetaskandresult_delete_interface_all_1_svc(rpcOnuUpgradeMethod method,
                                                                               struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUUPGRADETASKANDRESULT_DELETE_INTERFACE_ALL, r)) return &r;
    rpcOnuUpgradeTaskAndResultTable* slot = taskSlot(method);
    // Only the port list is zeroed; the rest of the slot keeps its task.
    if (slot) std::memset(slot->ports, 0, sizeof slot->ports);
    answer(r, slot ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    return &r;
}

rpcOnuEquipmentResult* rpc_onuupgradetaskandresultmanual_start_all_1_svc(struct svc_req*) {
    static rpcOnuEquipmentResult r;
    return action(r, RPC_ONUUPGRADETASKANDRESULTMANUAL_START_ALL);
}

// ---- settings of all ONUs ------------------------------------------------------------------

rpcGponSysConfigTableGet* rpc_onusystem_get_1_svc(struct svc_req*) {
    static rpcGponSysConfigTableGet r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcGponSysConfigTableGet);
    if (refused(RPC_ONUSYSTEM_GET, r.result)) return &r;
    // All system settings are answered as they stand, including defaults never set.
    r.config = manager().system;
    answer(r.result, ONU_EQ_OK);
    return &r;
}

// Methods 1 to 6, else 5.
rpcOnuEquipmentResult* rpc_onusystem_authentication_method_set_1_svc(rpcOnuAuthenticationMethod method, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUSYSTEM_AUTHENTICATION_METHOD_SET, r)) return &r;
    // The check compares the enum numerically, so any value in the first to sixth method range is
    // accepted. An invalid value leaves the setting unchanged.
    const bool valid = method >= ONU_AUTH_METHOD_1 && method <= ONU_AUTH_METHOD_6;
    if (valid) manager().system.authMethod = method;
    answer(r, valid ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    return &r;
}

// 1 enabled, 2 disabled, else 5.
rpcOnuEquipmentResult* rpc_onusystem_authentication_auto_learning_set_1_svc(rpcOnuAutoLearning learning,
                                                                            struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUSYSTEM_AUTHENTICATION_AUTO_LEARNING_SET, r)) return &r;
    // Any value other than the two named ones is answered 5 and changes nothing.
    const bool valid = learning == ONU_AUTO_LEARNING_ENABLED || learning == ONU_AUTO_LEARNING_DISABLED;
    if (valid) manager().system.autoLearning = learning;
    answer(r, valid ? ONU_EQ_OK : ONU_EQ_INVALID_VALUE);
    return &r;
}

rpcOnuEquipmentResult* rpc_onusystem_encryption_set_1_svc(bool_t on, struct svc_req*) {
    static rpcOnuEquipmentResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcOnuEquipmentResult);
    if (refused(RPC_ONUSYSTEM_ENCRYPTION_SET, r)) return &r;
    // Any nonzero bool_t counts as on.
    manager().system.encryption = on ? ONU_ENCRYPTION_ON : ONU_ENCRYPTION_OFF;
    answer(r, ONU_EQ_OK);
    return &r;
}

// ---- threshold profiles --------------------------------------------------------------------

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_1_svc(char* name, struct svc_req*) {
    // Only the name's length is checked; no profile is stored.
    return createProfile(name);
}

rpcOnuPmThresholdProfileRes* rpc_onupm_threshold_profile_create_and_set_1_svc(char* name,
                                                                              rpcOnuPmThresholdProfileInfo,
                                                                              struct svc_req*) {
    // The profile information is not read; this answers exactly as the plain create does.
    return createProfile(name);
}
