// The external alarm sensor table: only its variation points and daemon calls.
#include "msanDiagnosticsExtAlrSensorTable.h"

#include <mutex>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanDiagnosticsExtAlrSensorTable::msanDiagnosticsExtAlrSensorEntry;

namespace {

// The daemon's positions and the inputs' names, which are the list's keys.
const char* const sensorType[Entry::kSensorCount] = {"power", "mains", "door", "user1", "user2", "user3", "user4"};

// Mask bits of the flag leaves (the name is leaf 0).
constexpr uint32_t kAlarmBit = 0x2;
constexpr uint32_t kLogicBit = 0x4;

// Read statuses that refuse the reading: a sensor error, an unsupported sensor.
constexpr int kSensorError = 6000;
constexpr int kSensorNotSupported = 6001;

// Every PATCH writes all seven inputs from its own reading: two at once would each write the
// other's input back as it was before. They take turns from the reading to the writing.
std::mutex& writeTurn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

hxResult_t msanDiagnosticsExtAlrSensorTable::msanDiagnosticsExtAlrSensorTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

CLIENT* Entry::rpcDiagnosticsClient() { return programClient<DIAGNOSTICS_PROG>(); }

const std::vector<hxNode::Leaf<Entry::st_BllData>>& Entry::leaves() {
    using R = st_BllData;
    // The flags are written together by _setValues, not one setter each.
    constexpr hxResult_t (*kNoSetter)(const R&) = nullptr;
    static const std::vector<hxNode::Leaf<R>> table = {
        // Read from bodies only to be checked against the URL's key.
        hxNode::writable("msanDiagnosticsExtAlrSensorName", &R::name),
        hxNode::truthValue("msanDiagnosticsExtAlrSensorAlarm", &R::alarm, "Sensor Alarm", kNoSetter, 163)
            .labelled("Sensor Alarm"),
        hxNode::truthValue("msanDiagnosticsExtAlrSensorLogic", &R::logic, "Sensor Logic", kNoSetter, 163)
            .labelled("Sensor Logic"),
    };
    return table;
}

const char* Entry::sensorType_toString(int id) {
    return id >= 0 && id < kSensorCount ? sensorType[id] : "";
}

hxResult_t Entry::getIdForSensorType(const std::string& name, int& id) {
    for (int i = 0; i < kSensorCount; ++i) {
        if (name != sensorType[i]) continue;
        id = i;
        return result();
    }
    return fail(kSensorNotSupported, __LINE__);
}

hxResult_t Entry::http_PATCH(uriParameters p, request_rec* r) {
    if (p[1].empty()) return fail(kMissingKeyCode, __LINE__);
    return Mib::http_PATCH(p, r);
}

hxResult_t Entry::getSensorData(std::vector<rpcSensor>& sensors) {
    int status = 0;
    hxResult_t res = hxRpcCall(result(), DIAGNOSTICS_PROG, rpcDiagnosticsClient,
                               [](CLIENT* c) { return rpcgetsensordata_1(c); }, hxNoStatus, 0,
                               [&](const rpcSensorDataResult* reply) {
                                   status = reply->result;
                                   sensors.assign(reply->sensors, reply->sensors + kSensorCount);
                               });
    if (res.code != 0) return res;
    // Any other status is a reading.
    if (status == DIAG_SENSOR_ERROR || status == DIAG_SENSOR_NOT_SUPPORTED) {
        sensors.clear();
        res.code = status == DIAG_SENSOR_ERROR ? kSensorError : kSensorNotSupported;
        res.backendCode = status;
    }
    return res;
}

hxResult_t Entry::setSensorData(const std::vector<rpcSensor>& sensors) {
    rpcSensorData all{};
    for (int i = 0; i < kSensorCount; ++i) all.sensors[i] = sensors[static_cast<size_t>(i)];
    return hxRpcCall(result(), DIAGNOSTICS_PROG, rpcDiagnosticsClient,
                     [&](CLIENT* c) { return rpcsetsensordata_1(all, c); }, hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& inputs) {
    std::vector<rpcSensor> sensors;
    hxResult_t res = getSensorData(sensors);
    if (res.code != 0) return res;
    for (int i = 0; i < kSensorCount; ++i) {
        st_BllData input;
        input.name = sensorType_toString(i);
        input.sensorId = i;
        input.alarm = sensors[static_cast<size_t>(i)].alarm;
        input.logic = sensors[static_cast<size_t>(i)].logic;
        inputs.push_back(input);
    }
    return res;
}

hxResult_t Entry::_setValues(st_BllData& data) {
    std::lock_guard<std::mutex> turn(writeTurn());
    hxResult_t res = getSensorData(data.sensors);
    if (res.code != 0) return res;
    res = getIdForSensorType(data.name, data.sensorId);
    if (res.code != 0) return res;
    rpcSensor& input = data.sensors[static_cast<size_t>(data.sensorId)];
    if ((data.mask & kAlarmBit) != 0) input.alarm = data.alarm;
    if ((data.mask & kLogicBit) != 0) input.logic = data.logic;
    return setSensorData(data.sensors);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
