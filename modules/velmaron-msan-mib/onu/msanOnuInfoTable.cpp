// msanOnuInfoTable: the members of one ONU's record, and the reading of one ONU or all of them.
#include "msanOnuInfoTable.h"

#include <cmath>
#include <cstdint>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxVxUtil.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;
using Entry = msanOnuInfoTable::msanOnuInfoEntry;
using R = Entry::st_BllData;

namespace {

// Result code for failed reads of the ONU manager.
constexpr int kReadCode = 160;
// Replaces the interface daemon's refusal of a key, so an unknown name reports an unknown ONU.
constexpr int kUnknownOnuCode = 265;
// Code the interface lookups return on failure, in both directions.
constexpr int kInvalidInterfaceCode = 131;

// Each primary status from 0 to 6 shows as its own number.
constexpr hxNode::ValueMap kPrimaryStatuses[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
// Priority shows as 0 and rate as 1; the member keeps the manager's own value.
constexpr hxNode::ValueMap kTrafficManagementOptions[] = {{ONU_TM_OPTION_PRIORITY, 0}, {ONU_TM_OPTION_RATE, 1}};
constexpr hxNode::ValueMap kOperStates[] = {{ONU_OPER_STATE_ENABLED, 1}, {ONU_OPER_STATE_DISABLED, 2}};

// One text for each OMCC version, in the order of the enumeration; the text at index 0 belongs to
// ONU_OMCC_VERSION_FIRST.
const char* const kOmccVersions[] = {
    "g-984-4",
    "g-984-4-amd1",
    "g-984-4-amd2",
    "g-984-4-amd3",
    "g-984-4-2008",
    "g-984-4-2008-amd1",
    "g-984-4-2009-amd2-base",
    "g-984-4-2009-amd2-ext",
    "g-988-8-2010",
    "g-988-8-amd1-2011",
    "g-988-8-amd2-2012",
    "g-988-8-2013",
    "g-988-8-amd1-2014",
    "g-988-8-2010-base-and-ext",
    "g-988-8-amd1-2011-base-and-ext",
    "g-988-8-amd2-2012-base-and-ext",
    "g-988-8-2013-base-and-ext",
    "g-988-8-2014-base-and-ext",
};
// Keeps the texts and the enumeration the same length, so that the index in omccVersionToString
// stays inside the array.
static_assert(std::size(kOmccVersions) == ONU_OMCC_VERSION_LAST - ONU_OMCC_VERSION_FIRST + 1, "one text a version");

// A level in dBm or degrees, truncated toward zero; values no 32-bit number holds stay at its
// bounds rather than wrap.
long truncated(float value) {
    // NaN would fail both bound checks and make the cast undefined, so it shows as 0.
    if (std::isnan(value)) return 0;
    // The truncation is done in double, so the comparisons with the 32-bit bounds are exact. For
    // example, -3.7 gives -3, 25.9 gives 25, and 3e9 gives INT32_MAX.
    const double t = std::trunc(static_cast<double>(value));
    if (t > INT32_MAX) return INT32_MAX;
    if (t < INT32_MIN) return INT32_MIN;
    return static_cast<long>(t);
}

// An IPv4 address dotted; 0 is no address.
std::string address(unsigned value) {
    std::string text;
    // For 0 the text stays empty.
    if (value != 0) yang::ipv4_unsignedToString(value, text);
    return text;
}

// What the members show of the ONU manager's record.
void takeConfig(R& d, const rpcOnuConfigTable& c) {
    d.primaryStatus = static_cast<long>(c.primaryStatus);
    d.equalizationDelay = c.equalizationDelay;
    d.powerLevel = c.powerLevel;
    // Four characters from the eight hexadecimal digits, up to the first that is none.
    std::string vendor;
    hxBll::onuEquipment::convertVendorIdToChars(yrpc::textOfField(c.vendorId), vendor);
    // Keeps only what comes before the first NUL character, or the whole text if there is none.
    d.vendorId = vendor.substr(0, vendor.find('\0'));
    d.version = yrpc::textOfField(c.versionText);
    d.trafficManagementOption = static_cast<long>(c.trafficManagementOption);
    d.operState = static_cast<long>(c.operationalState);
    d.equipmentId = yrpc::textOfField(c.equipmentId);
    // A version outside the enumeration reads as an error text rather than failing the read.
    d.omccVersion = Entry::omccVersionToString(c.omccVersion);
    d.hwType = c.hwType;
    d.hwRevision = c.hwRevision;
    d.securityCapability = c.securityCapability;
    d.priorityQueues = c.totalPriorityQueues;
    d.trafficSchedulers = c.totalTrafficSchedulers;
    d.gemPorts = c.totalGemPorts;
    d.tconts = c.totalTconts;
    d.ethernetUnis = c.totalEthernetUnis;
    d.potsUnis = c.totalPotsUnis;
    d.sysUpTime = c.sysUpTime;
    d.image0Version = yrpc::textOfField(c.image0Version);
    d.image0Valid = c.image0Valid;
    d.image0Active = c.image0Active;
    d.image0Committed = c.image0Committed;
    d.image1Version = yrpc::textOfField(c.image1Version);
    d.image1Valid = c.image1Valid;
    d.image1Active = c.image1Active;
    d.image1Committed = c.image1Committed;
    // The six bytes are taken as they lie in the record; all zeros leave the member empty.
    const auto* mac = reinterpret_cast<const unsigned char*>(c.macAddress);
    d.macAddress.clear();
    if (!yang::mac_isZero(mac)) yang::mac_arrayToString(mac, d.macAddress);
    d.dhcpMode = c.dhcpClient;
    d.ipAddress = address(c.ipAddress);
    d.ipMask = address(c.ipMask);
    d.gateway = address(c.gateway);
    d.fastLeaveCapability = c.fastLeaveCapability;
    const std::string serial = yrpc::textOfField(c.serialNumber);
    yang::onuSerialNumber_16AsciiByteTo12byteAsciiHex(serial.c_str(), d.serialNumber);
    // The password arrives as hexadecimal text. It is turned into characters first, and then those
    // the helper counts as special become "*".
    d.password = CVxUtil::stringConvertSpecialCharacters(
        CVxUtil::stringConvertHexToAscii(yrpc::textOfField(c.password)), "*");
    // Optical levels and temperature arrive as floats and are stored as whole numbers truncated
    // toward zero.
    d.rxPower = truncated(c.rxOpticalPower);
    d.txPower = truncated(c.txOpticalPower);
    d.oltRxPower = truncated(c.oltRxOpticalPower);
    d.temperature = truncated(c.temperature);
}

}  // namespace

// The table level itself is handled by the generic listing of entries.
hxResult_t msanOnuInfoTable::msanOnuInfoTable_(uriParameters p, request_rec* r) { return Entry::listLevel(p, r); }

const std::vector<Leaf<R>>& Entry::leaves() {
    using hxNode::readOnly;
    using hxNode::truthValue;
    // Built on the first call and shared by every later one; the order of the leaves is the order
    // in which the members are shown.
    static const std::vector<Leaf<R>> table = {
        readOnly("msanOnuInfoIfName", &R::name),
        hxNode::mapped("msanOnuInfoOnuInfoPrimaryStatus", &R::primaryStatus, kPrimaryStatuses),
        readOnly("msanOnuInfoEqualizationDelay", &R::equalizationDelay),
        readOnly("msanOnuInfoPowerLevel", &R::powerLevel),
        readOnly("msanOnuInfoVendorId", &R::vendorId),
        readOnly("msanOnuInfoVersion", &R::version),
        hxNode::mapped("msanOnuInfoTrafficManagementOption", &R::trafficManagementOption, kTrafficManagementOptions),
        hxNode::mapped("msanOnuInfoOperState", &R::operState, kOperStates),
        readOnly("msanOnuInfoEquipmentId", &R::equipmentId),
        readOnly("msanOnuInfoOmccVersion", &R::omccVersion),
        readOnly("msanOnuInfoOnuHardwareType", &R::hwType),
        readOnly("msanOnuInfoHardwareRevision", &R::hwRevision),
        readOnly("msanOnuInfoSecurityCapability", &R::securityCapability),
        readOnly("msanOnuInfoTotalPriorityQueueNumber", &R::priorityQueues),
        readOnly("msanOnuInfoTotalTrafficSchedulerNumber", &R::trafficSchedulers),
        readOnly("msanOnuInfoTotalGemPortNumber", &R::gemPorts),
        readOnly("msanOnuInfoTotalTcontNumber", &R::tconts),
        readOnly("msanOnuInfoTotalEthernetUniNumber", &R::ethernetUnis),
        readOnly("msanOnuInfoTotalPotsUniNumber", &R::potsUnis),
        readOnly("msanOnuInfoSysUpTime", &R::sysUpTime),
        readOnly("msanOnuInfoOnuImageInstance0Version", &R::image0Version),
        truthValue("msanOnuInfoOnuImageInstance0Valid", &R::image0Valid),
        truthValue("msanOnuInfoOnuImageInstance0Activate", &R::image0Active),
        truthValue("msanOnuInfoOnuImageInstance0Commit", &R::image0Committed),
        readOnly("msanOnuInfoOnuImageInstance1Version", &R::image1Version),
        truthValue("msanOnuInfoOnuImageInstance1Valid", &R::image1Valid),
        truthValue("msanOnuInfoOnuImageInstance1Activate", &R::image1Active),
        truthValue("msanOnuInfoOnuImageInstance1Commit", &R::image1Committed),
        readOnly("msanOnuInfoOnuMacAddress", &R::macAddress),
        truthValue("msanOnuInfoOnuDhcpMode", &R::dhcpMode),
        readOnly("msanOnuInfoOnuIpAddress", &R::ipAddress),
        readOnly("msanOnuInfoOnuIpMask", &R::ipMask),
        readOnly("msanOnuInfoOnuDefaultGateway", &R::gateway),
        readOnly("msanOnuInfoOnuFastLeaveCapability", &R::fastLeaveCapability),
        readOnly("msanOnuInfoSerialNumber", &R::serialNumber),
        readOnly("msanOnuInfoPassword", &R::password),
        readOnly("msanOnuInfoRxPower", &R::rxPower),
        readOnly("msanOnuInfoTxPower", &R::txPower),
        readOnly("msanOnuInfoOltRxPower", &R::oltRxPower),
        readOnly("msanOnuInfoTemp", &R::temperature),
    };
    return table;
}

CLIENT* Entry::rpcOnuEquipmentRoutine() { return programClient<ONU_PROG>(); }

CLIENT* Entry::rpcInterfacesRoutine() { return programClient<INTERFACE_PROG>(); }

std::string Entry::omccVersionToString(rpcOnuCfgOmccVersion version) {
    const long v = static_cast<long>(version);
    // For example, ONU_OMCC_VERSION_FIRST gives "g-984-4", and a value one past
    // ONU_OMCC_VERSION_LAST gives the error text.
    if (v < ONU_OMCC_VERSION_FIRST || v > ONU_OMCC_VERSION_LAST) return "Error: No such version!";
    return kOmccVersions[v - ONU_OMCC_VERSION_FIRST];
}

hxResult_t Entry::_getInterfaceId(const std::string& name, unsigned& id) {
    // A name the interface daemon refuses comes back with kInvalidInterfaceCode, which _getData
    // relies on.
    return hxBll::interfaces::idOfName(result(), rpcInterfacesRoutine, name, id, kInvalidInterfaceCode);
}

hxResult_t Entry::_getInterfaceName(unsigned id, std::string& name) {
    // A failure here returns kInvalidInterfaceCode, and the walk in _getDataAll passes it on.
    return hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfacesRoutine, [&](CLIENT* c) { return rpc_interface_name_get_1(id, c); },
        hxReplyCode, kInvalidInterfaceCode,
        [&](const rpcIfcResultName* reply) { name = yrpc::textOfField(reply->name); });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    // A name the interface daemon refuses names no ONU; its silence stays a failed call.
    if (res.code == kInvalidInterfaceCode) res.code = kUnknownOnuCode;
    if (res.code != 0) {
        // Points the failure at the key rather than at a member.
        res.detail = "msanIfName";
        hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
        return res;
    }
    // Reads one ONU by the interface id just found; the reply fills every member except the name.
    res = onuManagerCall(result(), rpcOnuEquipmentRoutine, [&](CLIENT* c) { return rpc_onuconfig_get_1(id, c); },
                         kReadCode, false, [&](const rpcOnuConfigTableGet* reply) { takeConfig(data, reply->config); });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& entries) {
    // Entries are only appended below, so the vector must start empty.
    entries.clear();
    // The first callback starts the walk, the second is given the last ONU and asks for the next
    // one, and the third receives each ONU's id with its record.
    hxResult_t res = onuConfigWalk(
        sHxModuleName, result(),
        [&](auto keep) {
            return onuManagerCall(result(), rpcOnuEquipmentRoutine,
                                  [](CLIENT* c) { return rpc_onuconfig_first_get_1(c); }, kReadCode, false, keep);
        },
        [&](unsigned onu, auto keep) {
            return onuManagerCall(result(), rpcOnuEquipmentRoutine,
                                  [&](CLIENT* c) { return rpc_onuconfig_next_get_1(onu, c); }, kReadCode, false, keep);
        },
        [&](unsigned onu, const rpcOnuConfigTable& config) {
            st_BllData entry;
            // The name is looked up before the record is copied, so a failed lookup adds no entry
            // and its failure is returned to the walk.
            hxResult_t step = _getInterfaceName(onu, entry.name);
            if (step.code != 0) return step;
            takeConfig(entry, config);
            entries.push_back(std::move(entry));
            return step;
        });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
