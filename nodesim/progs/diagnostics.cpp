// Diagnostics daemon: the active alarms, handed out one at a time by position, and the seven
// external alarm inputs, read and written as one set.
#include <chrono>
#include <thread>

#include "diagnostics.h"
#include "diagnostics_state.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {

namespace {
const RegisterSection<Diagnostics> registered("diagnostics");
}  // namespace

void Diagnostics::load(const rapidjson::Value& member) {
    using namespace nodefile;
    object(member, "\"diagnostics\"");
    for (const auto& e : list(member, "alarms")) {
        object(e, "an alarm");
        Alarm a;
        a.specificProblem = number(e, "specificProblem", 0);
        a.entity = text(e, "entity", "");
        a.description = text(e, "description", "");
        a.severity = text(e, "severity", "indeterminate");
        alarms.push_back(a);
    }
}

}  // namespace nodesim

drhMngAlarmData_t* rpcalarmdataget_1_svc(int number, struct svc_req*) {
    static drhMngAlarmData_t r;
    nodesim::freshReply(r, (xdrproc_t)xdr_drhMngAlarmData_t);
    const auto& list = nodesim::state<nodesim::Diagnostics>().alarms;
    // Every reply carries the length of the current list; an empty list answers its first
    // position with the count 0, any other position past the end is refused.
    r.alarmCount = static_cast<uint32_t>(list.size());
    if (number < 0 || static_cast<size_t>(number) >= list.size()) {
        r.code = list.empty() && number == 0 ? 0 : 1;
        return &r;
    }
    const auto& a = list[static_cast<size_t>(number)];
    r.specificProblem = a.specificProblem;
    r.marker1 = a.marker;
    r.marker2 = a.marker2;
    nodesim::putText(r.entity, a.entity);
    nodesim::putText(r.description, a.description);
    nodesim::putText(r.severity, a.severity);
    return &r;
}

rpcSensorDataResult* rpcgetsensordata_1_svc(struct svc_req*) {
    static rpcSensorDataResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSensorDataResult);
    const auto& d = nodesim::state<nodesim::Diagnostics>();
    if (d.sensorReadDelayMs != 0) std::this_thread::sleep_for(std::chrono::milliseconds(d.sensorReadDelayMs));
    r.result = static_cast<rpcSensorResult>(d.sensorStatus);
    for (size_t i = 0; i < d.sensors.size(); ++i) {
        r.sensors[i].alarm = d.sensors[i].alarm;
        r.sensors[i].logic = d.sensors[i].logic;
    }
    return &r;
}

rpcDiagResult* rpcsetsensordata_1_svc(rpcSensorData data, struct svc_req*) {
    static rpcDiagResult r;
    auto& d = nodesim::state<nodesim::Diagnostics>();
    r = static_cast<rpcDiagResult>(d.sensorSetStatus);
    if (r != DIAG_OK) return &r;
    for (size_t i = 0; i < d.sensors.size(); ++i) {
        d.sensors[i].alarm = data.sensors[i].alarm != 0;
        d.sensors[i].logic = data.sensors[i].logic != 0;
    }
    return &r;
}
