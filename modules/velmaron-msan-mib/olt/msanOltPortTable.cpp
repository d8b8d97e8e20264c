// msanOltPortTable: its members, the reading of one OLT port or all of them, and the setters.
#include "msanOltPortTable.h"

#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "oltManager.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using hxNode::ValueMap;
using Entry = msanOltPortTable::msanOltPortEntry;
using R = Entry::st_BllData;

namespace {

// The code every read of a port answers with on a refused or failed call.
constexpr int kReadCode = 131;
// The code every setter answers with on a refused or failed call.
constexpr int kSetCode = 161;

// Pairs the OLT manager's discovery modes with the numbers the MIB shows, 1 to 3.
constexpr ValueMap kDiscoveryModes[] = {
    {OLT_ONU_DISCOVERY_MODE_0, 1}, {OLT_ONU_DISCOVERY_MODE_1, 2}, {OLT_ONU_DISCOVERY_MODE_2, 3}};
// The DBA cycle is shown as the number of its enum's name: 2, 4 or 8.
constexpr ValueMap kCycleTimes[] = {
    {OLT_US_BNDW_CYCLE_2, 2}, {OLT_US_BNDW_CYCLE_4, 4}, {OLT_US_BNDW_CYCLE_8, 8}};
// The refresh request's values 1 and 2 map to themselves.
constexpr ValueMap kRefreshRequests[] = {{1, 1}, {2, 2}};
constexpr ValueMap kPowerLevels[] = {{OLT_POWER_LEVEL_1, 1}, {OLT_POWER_LEVEL_2, 2}, {OLT_POWER_LEVEL_3, 3}};

// A stored value without a MIB number is named by GET otherwise than by the body's label.
const struct {
    // The label the setters' leaves carry, as it comes back in a failure's detail.
    const char* label;
    // The name createJson puts in the detail in its place.
    const char* shown;
} kShownLabels[] = {
    {"ONU Discovery mode", "Discovery Mode"},
    {"Rogue ONU Detection", "Rogue ONU Detect"},
    {"ONU Physical Power Level", "Power level mode"},
};

// The port members a PATCH may carry: the set-mask word and bit the OLT manager applies them by.
struct PortMember {
    // The MIB member whose presence in the body selects this row.
    const char* leaf;
    // The index into rpcOltPort's mask array.
    unsigned word;
    // The bit set in that word when the member is sent.
    unsigned bit;
    // Copies the member from the parsed body into the port record.
    void (*apply)(rpcOltPort&, const R&);
};
// Only the members oltPort_setPort sends; the blacklist refresh and the power level go through
// their own setters. A body giving the discovery interval and the minimum distance sets mask[0] to
// 0x10 and mask[1] to 0x1.
const PortMember kPortMembers[] = {
    {"msanOltPortOnuDiscoveryMode", 0, 0x8,
     [](rpcOltPort& p, const R& d) { p.onuDiscoveryMode = static_cast<rpcOnuDiscoveryMode>(d.discoveryMode); }},
    {"msanOltPortOnuDiscoveryInterval", 0, 0x10,
     [](rpcOltPort& p, const R& d) { p.onuDiscoveryInterval = d.discoveryInterval; }},
    {"msanOltPortDbaCycleTime", 0, 0x20,
     [](rpcOltPort& p, const R& d) { p.usBndwCycleTime = static_cast<rpcUsBndwCycleTime>(d.cycleTime); }},
    {"msanOltPortLinkMinDistance", 1, 0x1, [](rpcOltPort& p, const R& d) { p.linkMinDistance = d.minDistance; }},
    {"msanOltPortLinkMaxDistance", 1, 0x2, [](rpcOltPort& p, const R& d) { p.linkMaxDistance = d.maxDistance; }},
    {"msanOltPortRogueOnuDetection", 1, 0x4,
     [](rpcOltPort& p, const R& d) { p.rogueOnuDetect = static_cast<rpcRogueOnuDetectState>(d.rogueDetection); }},
    {"msanOltPortEncryptKeyExchange", 1, 0x8,
     [](rpcOltPort& p, const R& d) { p.keyExchange = static_cast<rpcKeyExchange>(d.keyExchange); }},
    {"msanOltPortEncryptKeyExchangeInterval", 1, 0x10,
     [](rpcOltPort& p, const R& d) { p.keyExchangeInterval = d.keyExchangeInterval; }},
};

// A request, never read back: GET shows 2.
void showNoRefresh(const R&, rapidjson::Value& v, Allocator&) { v.SetInt(2); }

// Every writable member names its setter; all ranging, discovery, DBA, key exchange and rogue
// members share oltPort_setPort, so a PATCH of several of them goes as one port set.
std::vector<Leaf<R>> memberTable() {
    // Built apart from the list so that its render can be replaced before it is added.
    Leaf<R> refresh = hxNode::mib::mapped("msanOltPortBlackListRefresh", &R::blackListRefresh, kRefreshRequests,
                                          "Black List Refresh", Entry::oltPort_setBlackListRefresh, 28);
    // GET shows 2 whatever a PATCH stored.
    refresh.render = showNoRefresh;
    return {
        hxNode::writable("msanOltPortIfName", &R::name),
        hxNode::mib::mapped("msanOltPortOnuDiscoveryMode", &R::discoveryMode, kDiscoveryModes, "ONU Discovery mode",
                            Entry::oltPort_setPort, 133),
        hxNode::mib::writable("msanOltPortOnuDiscoveryInterval", &R::discoveryInterval, "ONU Discovery Interval",
                              Entry::oltPort_setPort),
        hxNode::mib::mapped("msanOltPortDbaCycleTime", &R::cycleTime, kCycleTimes, "DBA Cycle Mode",
                            Entry::oltPort_setPort, 28),
        hxNode::mib::writable("msanOltPortLinkMinDistance", &R::minDistance, "Link Min Distance",
                              Entry::oltPort_setPort),
        hxNode::mib::writable("msanOltPortLinkMaxDistance", &R::maxDistance, "Link Max Distance",
                              Entry::oltPort_setPort),
        hxNode::readOnly("msanOltPortLosThreshold", &R::losThreshold),
        hxNode::readOnly("msanOltPortLofThreshold", &R::lofThreshold),
        refresh,
        hxNode::readOnly("msanOltPortUsEstAvailTotalBw", &R::usEstimatedTotal),
        hxNode::readOnly("msanOltPortUsEstAvailFixedBw", &R::usEstimatedFixed),
        hxNode::readOnly("msanOltPortUsActAvailTotalBw", &R::usActualTotal),
        hxNode::readOnly("msanOltPortUsActAvailFixedBw", &R::usActualFixed),
        hxNode::mib::truthValue("msanOltPortEncryptKeyExchange", &R::keyExchange, "Encrypt Key Exchange",
                                Entry::oltPort_setPort, 28),
        hxNode::mib::writable("msanOltPortEncryptKeyExchangeInterval", &R::keyExchangeInterval,
                              "Encrypt Key Exchange Interval", Entry::oltPort_setPort),
        hxNode::fixedTextReadOnly<&R::vendorPartNumber>("msanOltPortTransciverVendorPN"),
        hxNode::mib::truthValue("msanOltPortRogueOnuDetection", &R::rogueDetection, "Rogue ONU Detection",
                                Entry::oltPort_setPort, 28),
        hxNode::mib::mapped("msanOltPortOnuPhyPowerLevel", &R::powerLevel, kPowerLevels, "ONU Physical Power Level",
                            Entry::oltPort_setPhysicalPowerLevel, 28),
    };
}

// Copies the port configuration; the bandwidth figures and the power level are filled by other
// calls in _getData.
void takePort(R& d, const rpcOltPort& p) {
    d.discoveryMode = p.onuDiscoveryMode;
    d.discoveryInterval = p.onuDiscoveryInterval;
    d.cycleTime = p.usBndwCycleTime;
    d.minDistance = p.linkMinDistance;
    d.maxDistance = p.linkMaxDistance;
    d.losThreshold = p.losThreshold;
    d.lofThreshold = p.lofThreshold;
    d.keyExchange = p.keyExchange;
    d.keyExchangeInterval = p.keyExchangeInterval;
    // The build fails if the two fields ever differ in size, so the copy below can neither overrun
    // nor leave bytes behind.
    static_assert(sizeof d.vendorPartNumber == sizeof p.xcvrVendorPartNumber, "the part number's field");
    std::memcpy(d.vendorPartNumber, p.xcvrVendorPartNumber, sizeof d.vendorPartNumber);
    d.rogueDetection = p.rogueOnuDetect;
}

}  // namespace

// Hands the table level to the entry's list handling.
hxResult_t msanOltPortTable::msanOltPortTable_(uriParameters p, request_rec* r) { return Entry::listLevel(p, r); }

const std::vector<Leaf<R>>& Entry::leaves() {
    // Built once on the first call and shared by every request after it.
    static const std::vector<Leaf<R>> table = memberTable();
    return table;
}

CLIENT* Entry::rpcOltmanagerRoutine() { return programClient<OLT_PROG>(); }

CLIENT* Entry::rpcOnuQosCreateRoutine() { return programClient<ONUQOS_PROG>(); }

// Three reads in order, port configuration, admission-control bandwidth, then the GPON port
// profile; the first failure is returned and the fields of later reads stay as they were.
hxResult_t Entry::_getData(unsigned id, st_BllData& data) {
    hxResult_t res = oltManagerCall(
        result(), rpcOltmanagerRoutine, [&](CLIENT* c) { return rpc_oltport_getcfg_1(id, c); }, kReadCode,
        [&](const rpcOltPortCfgGet* reply) { takePort(data, reply->port); });
    if (res.code != 0) return res;
    // The admission-control program reports its own status field, which the second lambda turns
    // into the code hxRpcCall checks.
    res = hxRpcCall(
        result(), ONUQOS_PROG, rpcOnuQosCreateRoutine, [&](CLIENT* c) { return rpc_cac_olt_get_1(id, c); },
        [](const rpcCacOltRes* reply) { return static_cast<int>(reply->status); }, kReadCode,
        [&](const rpcCacOltRes* reply) {
            data.usEstimatedFixed = reply->info.usEstimatedFixed;
            data.usEstimatedTotal = reply->info.usEstimatedTotal;
            data.usActualFixed = reply->info.usActualFixed;
            data.usActualTotal = reply->info.usActualTotal;
        });
    if (res.code != 0) return res;
    // Only the profile's power level mode is taken from this reply.
    return oltManagerCall(
        result(), rpcOltmanagerRoutine, [&](CLIENT* c) { return rpc_gponportprofile_get_1(id, c); }, kReadCode,
        [&](const rpcGponPortProfileGet* reply) { data.powerLevel = reply->profile.powerLevelMode; });
}

// Only interfaces of the GPON OLT type are returned.
hxResult_t Entry::_getNext(unsigned position, unsigned& id, std::string& name) {
    return hxBll::interfaces::get_NextInterfaceOfTypes(position, id, name, {RPC_IFC_TYPE_GPON_OLT});
}

// The base conversion runs first; only a result with code 20 has its detail relabelled.
hxResult_t Entry::createJson(std::string member, st_BllData data, bool all, Allocator& a, rapidjson::Value& out) {
    hxResult_t res = Mib<Entry>::createJson(member, data, all, a, out);
    // A detail of "ONU Discovery mode" becomes "Discovery Mode"; a detail that matches no label
    // stays as it is.
    if (res.code == 20)
        for (const auto& l : kShownLabels)
            if (res.detail == l.label) res.detail = l.shown;
    return res;
}

hxResult_t Entry::oltPort_setPort(const st_BllData& d) {
    // Members the body did not give go as zero with their bits clear: the daemon keeps them.
    rpcOltPort port{};
    // Each row adds its bit and its value only when the body gave its member.
    for (const auto& m : kPortMembers) {
        if (!Entry::bodyGave(d, m.leaf)) continue;
        port.mask[m.word] |= m.bit;
        m.apply(port, d);
    }
    // Sent even when no row matched, with every mask word zero.
    return oltManagerCall(result("OLT Port"), rpcOltmanagerRoutine,
                          [&](CLIENT* c) { return rpc_oltport_set_1(d.id, port, c); }, kSetCode);
}

hxResult_t Entry::oltPort_setBlackListRefresh(const st_BllData& d) {
    // Either value asks for the refresh.
    return activateUnknownOnus(result("OLT Port - Black list refresh"), rpcOltmanagerRoutine, d.id, kSetCode);
}

// The profile starts zeroed and only the port, the mode and the value are filled.
hxResult_t Entry::oltPort_setPhysicalPowerLevel(const st_BllData& d) {
    rpcGponPortProfile profile{};
    profile.port = d.id;
    profile.powerLevelMode = static_cast<rpcPowerLevelMode>(d.powerLevel);
    profile.value = 120;
    return oltManagerCall(result("OLT Port - Physical Power Level"), rpcOltmanagerRoutine,
                          [&](CLIENT* c) { return rpc_gponportprofile_set_1(profile, c); }, kSetCode);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
