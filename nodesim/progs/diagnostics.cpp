// Diagnostics daemon: the active alarms, handed out one at a time by position.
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
