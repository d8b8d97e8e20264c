// msanOnuCfgTable: its members, the reading of one ONU or all of them, and the setters.
#include "msanOnuCfgTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "hxBll.h"
#include "hxBoard.h"
#include "hxRpcCall.h"
#include "hxVxUtil.h"
#include "hxYang.h"
#include "defaultConfigFiles.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Entry = msanOnuCfgTable::msanOnuCfgEntry;
using R = Entry::st_BllData;

namespace {

// The parts of the ONU record the ONU manager fills: the first and last words, and the middle
// one for a single ONU or for the walk.
constexpr unsigned kSelectFirst = 0x018001A0;
// Middle word for one ONU: used by _getData and by the IP address and mask setter when it reads
// the current values.
constexpr unsigned kSelectOneOnu = 0x340;
// Middle word for the walk, passed to both its first and its next calls.
constexpr unsigned kSelectEveryOnu = 0x140;
constexpr unsigned kSelectLast = 1;

// The feature number leaves() passes to isActive to choose the XGSPON member table.
constexpr int kXgsponFeature = 13;
// Refusal code of the ONU configuration setters; the equipment-configuration setters use
// kOnuMapWriteCode instead.
constexpr int kSetCode = 46;
// Refusal code when the ONU record cannot be read, in _getData and in both steps of the walk.
constexpr int kOnuNotReadCode = 134;

// One ONU manager setting: `code` for a refusal, or the shared table with it.
template <class Stub>
hxResult_t setting(const char* detail, Stub stub, int code, bool mapped = false) {
    // Every setter in this file goes through here, so all of them use the equipment client, except
    // the admin state setter, which calls the interface layer directly.
    return onuManagerCall(Entry::result(detail), Entry::rpcOnuEquipmentRoutine, stub, code, mapped);
}

// An empty text passes, as all_of holds on no characters; serialNumberToHex only calls it after
// fixing the length to 8 or 16.
bool isHexDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// ---- members ---------------------------------------------------------------------------

// The body's interface name only confirms the key: a write acts on the URL's ONU.
bool sameAsKey(R& d, const std::string& text) { return text == d.name; }

// The stored hexadecimal text, two digits a character; what is not printable shows as "*",
// and a password of nothing printable as the empty text.
void showPassword(const R& d, rapidjson::Value& v, Allocator& a) {
    v = hxNode::jsonText(CVxUtil::stringConvertSpecialCharacters(CVxUtil::stringConvertHexToAscii(d.password), "*"), a);
}
// Printable ASCII, sent as two lower-case hexadecimal digits a character.
bool passwordToHex(R& d, const std::string& text) {
    // A rejected text returns before d.password is touched, so the leaf's bad-value path sees the
    // old value.
    if (!CVxUtil::stringIsPrint(text)) return false;
    d.password.clear();
    yang::string_charToHex(text, d.password);
    return true;
}

// Shown as four vendor characters and eight hexadecimal digits.
void showSerialNumber(const R& d, rapidjson::Value& v, Allocator& a) {
    // The stored form is sixteen digits; the display form is four characters and eight digits.
    std::string text;
    yang::onuSerialNumber_16AsciiByteTo12byteAsciiHex(d.serialNumber.c_str(), text);
    v = hxNode::jsonText(text, a);
}
// Four printable characters and eight hexadecimal digits, or sixteen hexadecimal digits; sent
// as sixteen.
bool serialNumberToHex(R& d, const std::string& text) {
    // For example, "ABCD1234abcd" has 12 characters, a printable first four and eight hex digits,
    // so it is a display form; "ABCD1234abcz" fails both forms and returns false.
    const bool display = text.size() == 12 && CVxUtil::stringIsPrint(text.substr(0, 4)) && isHexDigits(text.substr(4));
    if (!display && !(text.size() == 16 && isHexDigits(text))) return false;
    // Sixteen digits and a terminator, zeroed so that the text ends even where the converter
    // writes fewer.
    char sixteen[17] = {};
    // Both accepted forms go through this same conversion.
    yang::onuSerialNumber_12byteAsciiHexTo16AsciiByte(text, sixteen);
    d.serialNumber = sixteen;
    return true;
}

// A member of the other board kind: neither shown nor read.
Leaf<R> otherBoardKind(const char* name) {
    // The render writes nothing and no parser is set, so the slot keeps its position in the table
    // while doing nothing on this board kind.
    return hxNode::computed<R>(name, [](const R&, rapidjson::Value&, Allocator&) {});
}
// Taken from PATCH bodies, never shown: requests to act.
Leaf<R> request(Leaf<R> leaf) {
    leaf.secret = true;
    return leaf;
}

// Maps the daemon's send status to the shown value: no equipment configuration shows 6, and
// statuses 0 and 1 both show 2.
constexpr hxNode::ValueMap kSendConfigStatuses[] = {
    {Entry::kNoEquipmentConfig, 6}, {ONU_CONFIG_STATUS_0, 2}, {ONU_CONFIG_STATUS_1, 2},
    {ONU_CONFIG_STATUS_2, 1},       {ONU_CONFIG_STATUS_3, 3}, {ONU_CONFIG_STATUS_4, 4},
};

// Called once for each board kind by leaves(); only the registration identifier and password slots
// differ between the two tables.
std::vector<Leaf<R>> memberTable(bool xgspon) {
    Leaf<R> name = hxNode::writable("msanOnuCfgIfName", &R::name);
    // data.name already holds the URL key when the body is parsed, so a body name that differs
    // from it is rejected, with code 43.
    name.fromText = sameAsKey;
    name.badValueCode = 43;

    // The password is read twice: against its length first (27), then as printable text (28).
    Leaf<R> passwordLength = request(hxNode::fixedText<&R::passwordGiven>("msanOnuCfgPassword"));
    // Shares its member name with passwordLength, so one body member feeds both leaves, first the
    // length check and then the hexadecimal conversion.
    Leaf<R> password = hxNode::writable("msanOnuCfgPassword", &R::password, "Password", Entry::onuCfg_setPassword);
    password.render = showPassword;
    password.fromText = passwordToHex;
    password.badValueCode = 28;

    // On both board kinds the text is checked and converted by serialNumberToHex before
    // onuCfg_setSerialNumber sends it.
    Leaf<R> serial = hxNode::writable("msanOnuCfgSerialNumber", &R::serialNumber, "Serial Number",
                                      Entry::onuCfg_setSerialNumber);
    serial.render = showSerialNumber;
    serial.fromText = serialNumberToHex;
    serial.badValueCode = 28;

    // Both board kinds keep the same positions, so that mask bits and setter order agree.
    return {
        name,
        xgspon ? hxNode::fixedText<&R::registrationId>("msanOnuCfgRegistrationid", "Registration ID",
                                                       Entry::onuCfg_setRegistrationID)
               : otherBoardKind("msanOnuCfgRegistrationid"),
        xgspon ? otherBoardKind("msanOnuCfgPassword") : passwordLength,
        xgspon ? otherBoardKind("msanOnuCfgPassword") : password,
        hxNode::truthValue("msanOnuCfgEnablePm", &R::enablePm, "Enable PM", Entry::onuCfg_setEnablePm),
        serial,
        hxNode::truthValue("msanOnuCfgAdminState", &R::adminState, "Admin state", Entry::onuCfg_setAdminState),
        hxNode::truthValue("msanOnuCfgOnuDhcpMode", &R::dhcpMode, "ONU DHCP Mode", Entry::onuCfg_setOnuDhcpMode),
        hxNode::ipv4Address<&R::ipAddress>("msanOnuCfgOnuIpAddress", "ONU IP Address / Mask",
                                           Entry::onuCfg_setOnuIpAddressIpMask),
        hxNode::ipv4Address<&R::ipMask>("msanOnuCfgOnuIPMask", "ONU IP Address / Mask",
                                        Entry::onuCfg_setOnuIpAddressIpMask),
        hxNode::ipv4Address<&R::gateway>("msanOnuCfgOnuDefaultGateway", "ONU Default Gateway",
                                         Entry::onuCfg_setOnuDefaultGateway),
        request(hxNode::truthValue("msanOnuCfgOnuReset", &R::reset, "ONU Reset", Entry::onuCfg_setOnuReset)),
        request(hxNode::truthValue("msanOnuCfgOnuResetBackupImage", &R::resetBackupImage, "ONU Reset Backup",
                                   Entry::onuCfg_setOnuResetBackupImage)),
        hxNode::writable("msanOnuCfgDefaultConfigFile", &R::defaultConfigFile, "ONU Default Config File",
                         Entry::onuCfg_setOnuDefaultConfigFile),
        // Requests are never read back: they show 2.
        hxNode::truthValue("msanOnuCfgSendConfig", &R::sendConfig, "ONU Send Config", Entry::onuCfg_setOnuSendConfig),
        hxNode::mapped("msanOnuCfgSendConfigStatus", &R::sendConfigStatus, kSendConfigStatuses),
        hxNode::truthValue("msanOnuCfgOnuResync", &R::resync, "ONU Resync", Entry::onuCfg_onuResync),
        hxNode::truthValue("msanOnuCfgOnuResetFactoryDefault", &R::resetFactoryDefault, "ONU Reset Factory Default",
                           Entry::onuCfg_onuResetFactDef),
    };
}

// ---- reading ---------------------------------------------------------------------------

// What the members show of the ONU manager's record.
void takeConfig(R& d, const rpcOnuConfigTable& c) {
    // The assert makes the memcpy copy exactly the size of both fields, so the identifier is
    // copied whole, with neither side overrun.
    static_assert(sizeof d.registrationId == sizeof c.registrationId, "the registration identifier's field");
    std::memcpy(d.registrationId, c.registrationId, sizeof d.registrationId);
    d.password = yrpc::textOfField(c.cfgPassword);
    d.serialNumber = yrpc::textOfField(c.serialNumber);
    // Only a value of exactly 1 shows as on; any other value shows 0.
    d.enablePm = c.pmEnabled == 1 ? 1 : 0;
    d.adminState = c.adminState == ONU_ADMIN_STATE_ENABLED ? 1 : 0;
    d.dhcpMode = c.dhcpClient == 1 ? 1 : 0;
    d.ipAddress = c.ipAddress;
    d.ipMask = c.ipMask;
    d.gateway = c.gateway;
}

// The ONU's default configuration file and the status of sending it. Status 13 means the ONU
// has no equipment configuration; any other refusal fails the read (160).
hxResult_t readEquipmentConfig(R& d) {
    hxResult_t res = onuManagerCall(
        Entry::result(), Entry::rpcOnuEquipmentRoutine,
        [&](CLIENT* c) { return rpc_onuequip_onu_config_get_1(d.id, c); }, kOnuMapReadCode, false,
        [&](const rpcOnuEquipmentResultOnuConfigData* reply) {
            d.defaultConfigFile = yrpc::textOfField(reply->fileName);
            // Widened through uint32_t, so that the daemon's status lands in the long without sign
            // extension, leaving -1 free for kNoEquipmentConfig.
            d.sendConfigStatus = static_cast<long>(static_cast<uint32_t>(reply->sendState));
        });
    // Success and every other failure return unchanged; only the no-data status is turned into a
    // successful read.
    if (res.backendCode != ONU_EQ_NO_CONFIG_DATA) return res;
    d.defaultConfigFile.clear();
    // Shows as 6 through kSendConfigStatuses.
    d.sendConfigStatus = Entry::kNoEquipmentConfig;
    return Entry::result();
}

}  // namespace

hxResult_t msanOnuCfgTable::msanOnuCfgTable_(uriParameters p, request_rec* r) { return Entry::listLevel(p, r); }

const std::vector<Leaf<R>>& Entry::leaves() {
    // Both tables are built on the first call and kept; the feature is checked again on every call
    // to choose between them.
    static const std::vector<Leaf<R>> gpon = memberTable(false);
    static const std::vector<Leaf<R>> xgspon = memberTable(true);
    return isActive(kXgsponFeature) ? xgspon : gpon;
}

CLIENT* Entry::rpcOnuEquipmentRoutine() { return programClient<ONU_PROG>(); }

CLIENT* Entry::rpcInterfacesRoutine() { return programClient<INTERFACE_PROG>(); }

hxResult_t Entry::_getInterfaceId(const std::string& name, unsigned& id) {
    // A name the interface daemon does not know fails with 131, naming msanOnuCfgIfName.
    return hxBll::interfaces::idOfName(result("msanOnuCfgIfName"), rpcInterfacesRoutine, name, id, 131);
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    // The id must come first, since both reads below address the ONU by data.id; a failure at any
    // step returns before the next.
    hxResult_t res = _getInterfaceId(name, data.id);
    if (res.code != 0) return res;
    res = readEquipmentConfig(data);
    if (res.code != 0) return res;
    return onuManagerCall(
        result(("ONU Config - " + name).c_str()), rpcOnuEquipmentRoutine,
        [&](CLIENT* c) { return rpc_onuconfig_get_per_partes_1(kSelectFirst, kSelectOneOnu, kSelectLast, data.id, c); },
        kOnuNotReadCode, false, [&](const rpcOnuConfigTableGet* reply) { takeConfig(data, reply->config); });
}

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& entries) {
    return onuConfigWalk(
        sHxModuleName, result(),
        [&](auto keep) {
            return onuManagerCall(
                result("ONU Config - all"), rpcOnuEquipmentRoutine,
                [](CLIENT* c) { return rpc_onuconfig_first_get_per_partes_1(kSelectFirst, kSelectEveryOnu, kSelectLast, c); },
                kOnuNotReadCode, false, keep);
        },
        [&](unsigned onu, auto keep) {
            return onuManagerCall(
                result("ONU Config"), rpcOnuEquipmentRoutine,
                [&](CLIENT* c) {
                    return rpc_onuconfig_next_get_per_partes_1(kSelectFirst, kSelectEveryOnu, kSelectLast, onu, c);
                },
                kOnuNotReadCode, false, keep);
        },
        [&](unsigned onu, const rpcOnuConfigTable& config) {
            st_BllData entry;
            // The name comes from the walk's id; if the name or the equipment read fails, that
            // result goes back to the walk and no entry is added for this ONU.
            entry.id = onu;
            hxResult_t res = hxBll::interfaces::interface_idToString(onu, entry.name);
            if (res.code != 0) return res;
            res = readEquipmentConfig(entry);
            if (res.code != 0) return res;
            // Taken after readEquipmentConfig, which fills only the file name and the send status,
            // so neither overwrites the other.
            takeConfig(entry, config);
            entries.push_back(std::move(entry));
            return res;
        });
}

// ---- PATCH -----------------------------------------------------------------------------

hxResult_t Entry::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    st_BllData data;
    // The defaults are set before the key check, so every exit starts from the same record.
    _setDefault(data);
    // Fails before the body is read, as the header's comment says.
    if (p[1].empty()) return fail(kMissingKeyCode, __LINE__, kKeyName);
    // Set before parseJson so that sameAsKey compares the body's name with the URL's.
    data.name = p[1];
    rapidjson::Document doc;
    rapidjson::Value body;
    bool present = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, present, doc, body);
    if (res.code != 0) return res;
    // Without a body nothing is parsed, and _setValues gets the defaults with only the name set.
    if (present) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
    }
    // Converted only after parsing, so a bad body is reported before an unknown interface is.
    res = hxBll::interfaces::interface_stringToId(data.name, data.id);
    if (res.code != 0) return res;
    return _setValues(data);
}

hxResult_t Entry::onuCfg_setPassword(const st_BllData& d) {
    return setting("Password", [&](CLIENT* c) {
        return rpc_onuconfig_password_set_1(const_cast<char*>(d.password.c_str()), d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setRegistrationID(const st_BllData& d) {
    // Held in a string that lives until the call ends, as the RPC takes a char pointer.
    std::string text = yrpc::textOfField(d.registrationId);
    return setting("Registration ID", [&](CLIENT* c) {
        return rpc_onuconfig_registrationid_set_1(const_cast<char*>(text.c_str()), d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setEnablePm(const st_BllData& d) {
    return setting("Enable PM", [&](CLIENT* c) {
        return rpc_onuconfig_performance_monitoring_set_1(d.enablePm == 1 ? ONU_PM_ENABLE : ONU_PM_DISABLE, d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setSerialNumber(const st_BllData& d) {
    return setting("Serial Number", [&](CLIENT* c) {
        return rpc_onuconfig_serial_number_set_1(const_cast<char*>(d.serialNumber.c_str()), d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setAdminState(const st_BllData& d) {
    // Goes to the interface layer rather than the ONU manager; 1 sets up and any other value sets
    // down.
    return hxBll::interfaces::set_AdminState(d.id, d.adminState == 1 ? 1 : 0);
}

hxResult_t Entry::onuCfg_setOnuDhcpMode(const st_BllData& d) {
    return setting("ONU DHCP Mode", [&](CLIENT* c) {
        return rpc_onuconfig_dhcp_client_set_1(d.dhcpMode == 1 ? ONU_DHCP_ON : ONU_DHCP_OFF, d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setOnuIpAddressIpMask(const st_BllData& given) {
    const char* const detail = "ONU IP Address / Mask";
    // A copy, as the given record is const and the member the body left out is filled in below.
    st_BllData d = given;
    const bool address = Entry::bodyGave(d, "msanOnuCfgOnuIpAddress");
    const bool netmask = Entry::bodyGave(d, "msanOnuCfgOnuIPMask");
    // For example, a body with only msanOnuCfgOnuIpAddress reads the current record, keeps its
    // mask, and sends the new address with that mask.
    if (!address || !netmask) {
        // The daemon takes both: the one the body left out keeps its current value.
        hxResult_t res = onuManagerCall(
            result(detail), rpcOnuEquipmentRoutine,
            [&](CLIENT* c) { return rpc_onuconfig_get_per_partes_1(kSelectFirst, kSelectOneOnu, kSelectLast, d.id, c); },
            kOnuMapReadCode, false, [&](const rpcOnuConfigTableGet* reply) {
                if (!address) d.ipAddress = reply->config.ipAddress;
                if (!netmask) d.ipMask = reply->config.ipMask;
            });
        if (res.code != 0) return res;
    }
    return setting(detail, [&](CLIENT* c) {
        return rpc_onuconfig_network_ip_mask_set_1(d.ipAddress, d.ipMask, d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setOnuDefaultGateway(const st_BllData& d) {
    return setting("ONU Default Gateway", [&](CLIENT* c) {
        return rpc_onuconfig_network_gw_set_1(d.gateway, d.id, c);
    }, kSetCode);
}

hxResult_t Entry::onuCfg_setOnuReset(const st_BllData& d) {
    // A request other than 1 succeeds without any call, as do backup-image reset, send config and
    // factory reset.
    if (d.reset != 1) return result();
    return setting("ONU Reset", [&](CLIENT* c) { return rpc_onuconfig_reset_1(d.id, c); }, kSetCode);
}

hxResult_t Entry::onuCfg_setOnuResetBackupImage(const st_BllData& d) {
    if (d.resetBackupImage != 1) return result();
    return setting("ONU Reset Backup", [&](CLIENT* c) { return rpc_onuconfig_reset_backup_image_1(d.id, c); },
                   kSetCode);
}

hxResult_t Entry::onuCfg_setOnuDefaultConfigFile(const st_BllData& d) {
    const char* const detail = "ONU Default Config File";
    // An empty file name removes the ONU's default file rather than setting one.
    if (d.defaultConfigFile.empty())
        return setting(detail, [&](CLIENT* c) { return rpc_onuequip_onu_config_filename_delete_1(d.id, c); },
                       kOnuMapWriteCode);
    // Checked against the default configuration listing before any call, failing with 564.
    if (!_fileExists(d.defaultConfigFile)) return fail(564, __LINE__, detail);
    return setting(detail, [&](CLIENT* c) {
        return rpc_onuequip_onu_config_filename_set_1(d.id, const_cast<char*>(d.defaultConfigFile.c_str()), c);
    }, kOnuMapWriteCode);
}

hxResult_t Entry::onuCfg_setOnuSendConfig(const st_BllData& d) {
    if (d.sendConfig != 1) return result();
    return setting("ONU Send Config", [&](CLIENT* c) { return rpc_onuequip_onu_config_send_config_1(d.id, c); },
                   kOnuMapWriteCode);
}

hxResult_t Entry::onuCfg_onuResync(const st_BllData& d) {
    // Unlike the other requests, a value other than 1 fails here with 163 instead of succeeding
    // without a call.
    if (d.resync != 1) return fail(163, __LINE__, "msanOnuCfgOnuResync");
    rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
    hxResult_t res = hxRpcCall(
        result("ONU Resync"), INTERFACE_PROG, rpcInterfacesRoutine,
        [&](CLIENT* c) { return rpc_interface_type_get_1(d.id, c); },
        hxReplyCode, 131,
        [&](const rpcIfcResultType* reply) { type = reply->type; });
    // An unknown interface is reported under the key member's name.
    if (res.code == 131) res.detail = "msanOnuCfgIfName";
    if (res.code != 0) return res;
    // OLT ports and ONUs have an OMCI MIB; the daemon is told which of the two it is.
    if (type != RPC_IFC_TYPE_GPON_OLT && type != RPC_IFC_TYPE_ONU) return fail(131, __LINE__, "msanOnuCfgIfName");
    return setting("ONU Resync", [&](CLIENT* c) {
        return rpc_onuconfig_omcimib_resync_1(d.id, static_cast<u_int>(type), c);
    }, kOnuMapWriteCode, true);
}

hxResult_t Entry::onuCfg_onuResetFactDef(const st_BllData& d) {
    if (d.resetFactoryDefault != 1) return result();
    return setting("ONU Reset Factory Default", [&](CLIENT* c) {
        return rpc_onuconfig_reset_factory_default_1(d.id, 0, c);
    }, kOnuMapWriteCode, true);
}

bool Entry::_fileExists(const std::string& fileName) {
    std::vector<stFileAttrib> files;
    st_ErrMsg error;
    // A listing that cannot be read counts as the file being absent, so the setter fails with 564.
    if (listDefaultConfigFiles(files, error) != 0) return false;
    // The name must match a listed name exactly, character for character.
    return std::any_of(files.begin(), files.end(), [&](const stFileAttrib& f) { return f.name == fileName; });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
