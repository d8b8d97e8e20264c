// The temperature sensor table: only its variation points and daemon call.
#include "msanDiagnosticsTempTable.h"

#include <iterator>

#include "hxRpcCall.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The table has no handling of its own: the whole URL goes to the entry's list level.
hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempTable_(uriParameters p, request_rec* r) {
    return msanDiagnosticsTempEntry::listLevel(p, r);
}

// The system information program's client for the temperature call.
CLIENT* msanDiagnosticsTempTable::msanDiagnosticsTempEntry::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<msanDiagnosticsTempTable::msanDiagnosticsTempEntry::st_BllData>>&
msanDiagnosticsTempTable::msanDiagnosticsTempEntry::leaves() {
    // Built on the first call; all seven leaves are read-only.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanDiagnosticsTempSensorID", &st_BllData::sensorId),
        hxNode::readOnly("msanDiagnosticsTempSensorName", &st_BllData::name),
        hxNode::readOnly("msanDiagnosticsTempCurrent", &st_BllData::current),
        hxNode::readOnly("msanDiagnosticsTempCriticUnderheatThreshold", &st_BllData::criticUnderheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempUnderheatThreshold", &st_BllData::underheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempOverheatThreshold", &st_BllData::overheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempCriticOverheatThreshold", &st_BllData::criticOverheatThreshold),
    };
    return table;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_methods(uriParameters p, request_rec* r) {
    // The base does the work. Only a failed GET is traced here; a failure of any other method is
    // returned untraced, and the result is never changed.
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_methods(p, r);
    if (res.code != 0 && hxNode::methodOf(r) == hxNode::kGet) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_GET_uriParameters(uriParameters p, bool all,
                                                                                      rapidjson::Value& value,
                                                                                      hxNode::Allocator& a) {
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_GET_uriParameters(p, all, value, a);
    // The two traces differ only in their line, so the log shows whether the failed request named
    // one sensor (a key in p[1]) or asked for all of them.
    if (res.code != 0 && p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);   // all sensors
    if (res.code != 0 && !p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);  // one sensor
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_GET_uriQuery(uriParameters p, bool all,
                                                                                 rapidjson::Value& value,
                                                                                 hxNode::Allocator& a, request_rec* r) {
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_GET_uriQuery(p, all, value, a, r);
    // The same split as the parameter form, for a GET that carries a query.
    if (res.code != 0 && p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);   // all sensors
    if (res.code != 0 && !p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);  // one sensor
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::readSlots(std::vector<st_BllData>& slots) {
    // One call returns every slot of the daemon's fixed array. Each slot becomes an entry numbered
    // by its position in the array, used or not, and the callers do the filtering.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                     [](CLIENT* c) { return rpc_sys_info_get_temperature_1(c); }, hxReplyCode, 160,
                     [&](const rpcSysInfoTemperatureResult* reply) {
                         for (unsigned i = 0; i < std::size(reply->sensors); ++i) {
                             const rpcSysInfoTemperature& sensor = reply->sensors[i];
                             st_BllData slot;
                             slot.sensorId = i;
                             slot.name = yrpc::textOfField(sensor.sensorName);
                             slot.current = sensor.current;
                             slot.criticUnderheatThreshold = sensor.criticUnderheatThreshold;
                             slot.underheatThreshold = sensor.underheatThreshold;
                             slot.overheatThreshold = sensor.overheatThreshold;
                             slot.criticOverheatThreshold = sensor.criticOverheatThreshold;
                             // Whether the slot holds a sensor; the two callers judge by this
                             // alone.
                             slot.inUse = sensor.used;
                             slots.push_back(slot);
                         }
                     });
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::_getDataAll(std::vector<st_BllData>& sensors) {
    std::vector<st_BllData> slots;
    hxResult_t res = readSlots(slots);
    // Separate traces for an unsuccessful RPC call and for any other failure; both then return
    // that result unchanged.
    if (res.code == kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0 && res.code != kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0) return res;
    // Unused slots are dropped but keep their numbers, so ids can have gaps: with only slots 0 and
    // 2 used, the list holds sensors 0 and 2.
    for (const st_BllData& slot : slots)
        if (slot.inUse) sensors.push_back(slot);
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::_getDataBySensorId(unsigned int id, st_BllData& data) {
    // Reads all slots afresh and searches by position, because the daemon offers no read of a
    // single sensor.
    std::vector<st_BllData> slots;
    hxResult_t res = readSlots(slots);
    if (res.code == kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0 && res.code != kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0) return res;
    for (const st_BllData& slot : slots) {
        if (slot.sensorId != id) continue;
        // The number names a slot in the array, but that slot holds no sensor.
        if (!slot.inUse) return fail(380, __LINE__);
        // The whole slot is copied into data, its number included.
        data = slot;
        return res;
    }
    // No slot has that number.
    return fail(160, __LINE__);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
