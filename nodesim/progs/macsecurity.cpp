// MAC security daemon: the MAC source guard error-disable settings and lists (procedures 5 to
// 15). Every other procedure answers the plain zero record.
#include <cstdlib>
#include <cstring>

#include "macsecurity.h"
#include "macsecurity_state.h"
#include "node.h"
#include "reply.h"
#include "sim.h"

namespace {

using nodesim::MacSecurity;

const nodesim::RegisterSection<MacSecurity> registered(nullptr);

// The daemon's settings and lists live in this one section, which every procedure reads and
// changes through this accessor.
MacSecurity& macsg() { return nodesim::state<MacSecurity>(); }

// The text of an interface number, empty for a number the node does not have.
std::string interfaceText(u_int id) {
    // An id the node does not have gives "", so the filtered lists then match only records seeded
    // with an empty name.
    const nodesim::Interface* i = nodesim::state<nodesim::Node>().interfaceById(id);
    return i != nullptr ? i->name() : std::string();
}

// A cause's bit in a cause set: cause 1 (the MAC source guard) is bit 0.
unsigned causeBit(rpcMacsgErrDisableCauseFlag cause) {
    const auto c = static_cast<unsigned>(cause);
    // Cause 1 gives 0x1 and cause 3 gives 0x4. Cause 0, or any cause above 32, gives 0, so setting
    // or clearing it leaves the set unchanged.
    return c >= 1 && c <= 32 ? 1u << (c - 1) : 0;
}

rpcMacsgResult* setCause(rpcMacsgResult& r, unsigned long procedure, unsigned& causes,
                         rpcMacsgErrDisableCauseFlag cause, bool on) {
    // The refusal status is checked first, so a refused setter answers that status and leaves the
    // cause set as it was.
    r = static_cast<rpcMacsgResult>(macsg().statusOf(procedure));
    if (r != MACSG_OK) return &r;
    // Turning a cause on ORs its bit in, and turning it off masks the bit out. For example, causes
    // 0x1 with cause 3 on becomes 0x5.
    causes = on ? causes | causeBit(cause) : causes & ~causeBit(cause);
    return &r;
}

// The records of `list` in order, those of `only` alone when it is not empty.
template <class Out, class In, class Fill>
void answerList(Out*& values, u_int& length, const std::vector<In>& list, const std::string* only, Fill fill) {
    // The array is sized to the whole list even when `only` filters it, so with a filter length
    // can be smaller than the allocation. An empty list leaves values as freshReply set it.
    if (!list.empty()) values = static_cast<Out*>(std::calloc(list.size(), sizeof(Out)));
    for (const In& record : list) {
        // Names must match exactly. Every matching record is answered in list order, so duplicate
        // names all appear.
        if (only != nullptr && record.name != *only) continue;
        Out& out = values[length++];
        // The reply gets its own copy of each name. The `fill` callback then sets the fields that
        // differ between the three record types.
        out.name = strdup(record.name.c_str());
        out.type = static_cast<rpcIfcType>(record.type);
        fill(out, record);
    }
}

rpcResultMacsgInterfaceData* interfaceData(unsigned long procedure, const std::string* only) {
    static rpcResultMacsgInterfaceData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgInterfaceData);
    answerList(r.interfaces.interfaces_val, r.interfaces.interfaces_len, macsg().interfaces, only,
               [](rpcMacsgInterfaceData& out, const MacSecurity::InterfaceData& in) {
                   out.linkState = static_cast<rpcMacsgLinkState>(in.linkState);
               });
    // The list is filled before the status is read, so a refused procedure still answers the list,
    // with only r.status changed.
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(procedure));
    return &r;
}

rpcResultMacsgErrDisableStat* errorDisableStats(unsigned long procedure, const std::string* only) {
    static rpcResultMacsgErrDisableStat r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgErrDisableStat);
    answerList(r.interfaces.interfaces_val, r.interfaces.interfaces_len, macsg().stats, only,
               [](rpcMacsgErrDisableStat& out, const MacSecurity::Stat& in) { out.count = in.count; });
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(procedure));
    return &r;
}

}  // namespace

rpcResultMacsgInterfaceData* rpc_macsg_get_interface_data_1_svc(u_int id, struct svc_req*) {
    // The name is built from the id and then used as the filter for the interface list.
    const std::string text = interfaceText(id);
    return interfaceData(RPC_MACSG_GET_INTERFACE_DATA, &text);
}

rpcResultMacsgInterfaceData* rpc_macsg_get_interface_data_all_1_svc(struct svc_req*) {
    return interfaceData(RPC_MACSG_GET_INTERFACE_DATA_ALL, nullptr);
}

rpcMacsgResult* rpc_macsg_set_recovery_interval_1_svc(u_int seconds, struct svc_req*) {
    static rpcMacsgResult r;
    r = static_cast<rpcMacsgResult>(macsg().statusOf(RPC_MACSG_SET_RECOVERY_INTERVAL));
    // Any number of seconds is accepted, 0 included; a refusal leaves the old interval.
    if (r == MACSG_OK) macsg().recoveryInterval = seconds;
    return &r;
}

rpcResultMacsgRecoveryInterval* rpc_macsg_get_recovery_interval_1_svc(struct svc_req*) {
    static rpcResultMacsgRecoveryInterval r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgRecoveryInterval);
    // The interval is filled even when a refusal status is answered.
    r.interval = macsg().recoveryInterval;
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(RPC_MACSG_GET_RECOVERY_INTERVAL));
    return &r;
}

rpcMacsgResult* rpc_macsg_set_detect_cause_1_svc(rpcMacsgErrDisableCauseFlag cause, bool_t on, struct svc_req*) {
    static rpcMacsgResult r;
    // Each setter names its own procedure, so a test can refuse the detect setter without refusing
    // the recovery setter.
    return setCause(r, RPC_MACSG_SET_DETECT_CAUSE, macsg().detectCauses, cause, on);
}

rpcMacsgResult* rpc_macsg_set_recovery_cause_1_svc(rpcMacsgErrDisableCauseFlag cause, bool_t on, struct svc_req*) {
    static rpcMacsgResult r;
    return setCause(r, RPC_MACSG_SET_RECOVERY_CAUSE, macsg().recoveryCauses, cause, on);
}

rpcResultMacsgCauseData* rpc_macsg_get_detect_data_1_svc(struct svc_req*) {
    static rpcResultMacsgCauseData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgCauseData);
    // The whole cause bit set is answered as one number; for example, the initial value 1 means
    // only the MAC source guard cause is detected.
    r.causes = macsg().detectCauses;
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(RPC_MACSG_GET_DETECT_DATA));
    return &r;
}

rpcResultMacsgCauseData* rpc_macsg_get_recovery_data_1_svc(struct svc_req*) {
    static rpcResultMacsgCauseData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgCauseData);
    r.causes = macsg().recoveryCauses;
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(RPC_MACSG_GET_RECOVERY_DATA));
    return &r;
}

rpcResultMacsgRecoveryData* rpc_macsg_get_recovery_interface_data_1_svc(struct svc_req*) {
    static rpcResultMacsgRecoveryData r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMacsgRecoveryData);
    // The recovery list has no single-interface form, so every record is answered.
    answerList(r.interfaces.interfaces_val, r.interfaces.interfaces_len, macsg().recoveries, nullptr,
               [](rpcMacsgRecoveryData& out, const MacSecurity::Recovery& in) {
                   out.cause = static_cast<rpcMacsgErrDisableCauseFlag>(in.cause);
                   out.timeLeft = in.timeLeft;
               });
    r.status = static_cast<rpcMacsgResult>(macsg().statusOf(RPC_MACSG_GET_RECOVERY_INTERFACE_DATA));
    return &r;
}

rpcResultMacsgErrDisableStat* rpc_macsg_get_errordisable_stat_1_svc(u_int id, struct svc_req*) {
    // The errordisable count for one interface, matched by its interface name as in
    // rpc_macsg_get_interface_data_1_svc.
    const std::string text = interfaceText(id);
    return errorDisableStats(RPC_MACSG_GET_ERRORDISABLE_STAT, &text);
}

rpcResultMacsgErrDisableStat* rpc_macsg_get_errordisable_stat_all_1_svc(struct svc_req*) {
    return errorDisableStats(RPC_MACSG_GET_ERRORDISABLE_STAT_ALL, nullptr);
}
