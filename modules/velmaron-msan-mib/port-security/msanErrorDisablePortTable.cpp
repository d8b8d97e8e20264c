// The error-disable port table: only its variation points and its daemon calls.
#include "msanErrorDisablePortTable.h"

#include <algorithm>
#include <utility>

#include "hxRpcCall.h"
#include "interface.h"
#include "macSourceGuard.h"
#include "macsecurity.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Port = msanErrorDisablePortTable::msanErrorDisablePortEntry;
using macSourceGuard::macsgStatus;
using macSourceGuard::naming;

namespace {

// Refusals from the three list reads are labelled with the status, time-left and counter leaf
// names.
constexpr const char* kIfNameLeaf = "ifName";
constexpr const char* kStatusLeaf = "msanErrorDisablePortStatus";
constexpr const char* kTimeLeftLeaf = "msanErrorDisablePortTimeLeft";
constexpr const char* kCounterLeaf = "msanErrorDisablePortCounter";

// Interface types a keyed read refuses (rpcIfcType).
constexpr int kRefusedTypes[] = {3, 4, 6};

// One record of a MAC source guard list: the interface's name and the value read from it.
struct Named {
    std::string name;
    unsigned value = 0;
};

// The records of a decoded list, up to the walk bound.
template <class Record, class Value>
std::vector<Named> namedRecords(const Record* records, u_int count, Value value) {
    // Output stops at kMaxWalkSteps even when the reply holds more records. A record with a null
    // name is kept with an empty name.
    std::vector<Named> out;
    for (u_int i = 0; i < count && i < hxNode::kMaxWalkSteps; ++i)
        out.push_back({records[i].name != nullptr ? records[i].name : "", value(records[i])});
    return out;
}

// The value of the first record named `name`; 0 when there is none.
unsigned valueOf(const std::vector<Named>& list, const std::string& name) {
    // On duplicate names, the first record wins.
    auto found = std::find_if(list.begin(), list.end(), [&](const Named& n) { return n.name == name; });
    // An interface that is missing from a list reads as 0 time left or a count of 0.
    return found == list.end() ? 0 : found->value;
}

void setLinkState(Port::st_BllData& entry, unsigned linkState) {
    // Only MACSG_LINK_ERROR_DISABLED gives status 2 with the cause text. Every other link state
    // gives status 1 and an empty cause.
    const bool disabled = linkState == MACSG_LINK_ERROR_DISABLED;
    entry.status = disabled ? 2 : 1;
    entry.cause = disabled ? "mac-source-guard" : "";
}

// The three lists' reads. Of the recovery list only a status of exactly 1 is a refusal; with
// any other status its records are taken as they are.
template <class Stub>
hxResult_t readInterfaceData(hxResult_t res, Stub stub, std::vector<Named>& out) {
    // A refusal is reported as 160 naming the status leaf.
    return naming(hxRpcCall(std::move(res), MACSECURITY_PROG, Port::rpcMacsgRoutine, stub, macsgStatus, 160,
                            [&](const rpcResultMacsgInterfaceData* r) {
                                out =
                                    namedRecords(r->interfaces.interfaces_val, r->interfaces.interfaces_len,
                                                 [](const rpcMacsgInterfaceData& d) { return unsigned(d.linkState); });
                            }),
                  160, kStatusLeaf);
}
// This list has no interface argument, so a keyed read also fetches every interface's recovery
// data and then picks its own record by name.
hxResult_t readRecoveries(hxResult_t res, std::vector<Named>& out) {
    return naming(hxRpcCall(
                      std::move(res), MACSECURITY_PROG, Port::rpcMacsgRoutine,
                      [](CLIENT* c) { return rpc_macsg_get_recovery_interface_data_1(c); },
                      [](const rpcResultMacsgRecoveryData* r) { return r->status == MACSG_ERROR ? 1 : 0; }, 160,
                      [&](const rpcResultMacsgRecoveryData* r) {
                          out = namedRecords(r->interfaces.interfaces_val, r->interfaces.interfaces_len,
                                             [](const rpcMacsgRecoveryData& d) { return d.timeLeft; });
                      }),
                  160, kTimeLeftLeaf);
}
template <class Stub>
hxResult_t readStats(hxResult_t res, Stub stub, std::vector<Named>& out) {
    // A refusal is reported as 160 naming the counter leaf.
    return naming(hxRpcCall(std::move(res), MACSECURITY_PROG, Port::rpcMacsgRoutine, stub, macsgStatus, 160,
                            [&](const rpcResultMacsgErrDisableStat* r) {
                                out = namedRecords(r->interfaces.interfaces_val, r->interfaces.interfaces_len,
                                                   [](const rpcMacsgErrDisableStat& d) { return d.count; });
                            }),
                  160, kCounterLeaf);
}

}  // namespace

// All table requests go to the entry's shared list handling.
hxResult_t msanErrorDisablePortTable::msanErrorDisablePortTable_(uriParameters p, request_rec* r) {
    return Port::listLevel(p, r);
}

// The three MAC security list reads get their client here.
CLIENT* Port::rpcMacsgRoutine() { return programClient<MACSECURITY_PROG>(); }

// The interface number and type lookups get their client here.
CLIENT* Port::rpcInterfacesRoutine() { return programClient<INTERFACE_PROG>(); }

const std::vector<hxNode::Leaf<Port::st_BllData>>& Port::leaves() {
    using R = st_BllData;
    // Every leaf is read-only, so the table has no setters.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::readOnly(kIfNameLeaf, &R::ifName),
        hxNode::readOnly(kStatusLeaf, &R::status),
        hxNode::readOnly("msanErrorDisablePortCause", &R::cause),
        hxNode::readOnly(kTimeLeftLeaf, &R::timeLeft),
        hxNode::readOnly(kCounterLeaf, &R::counter),
    };
    return table;
}

// A name the interface daemon has no number for is no interface (backend code 0); a daemon
// that does not answer is no such answer (30).
hxResult_t Port::_getInterfaceId(const std::string& ifName, unsigned& id) {
    int status = 0;
    // The lookup's own refusal code is 0. The reply's code is kept in `status` so it can be
    // checked separately.
    hxResult_t res = hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfacesRoutine,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(ifName.c_str()), c); }, hxReplyCode, 0,
        [&](const rpcIfcResultId* r) {
            status = r->code;
            id = r->id;
        });
    // A reply code other than 0 turns into 131 naming ifName.
    if (res.code == 0 && status != 0) return fail(131, __LINE__, kIfNameLeaf);
    return res;
}

hxResult_t Port::_getData(const std::string& ifName, st_BllData& data) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(ifName, id);
    if (res.code != 0) return res;
    int type = 0;
    // The type lookup uses the number just obtained. A refusal here is also reported as 131 naming
    // ifName.
    res = naming(
        hxRpcCall(
            result(), INTERFACE_PROG, rpcInterfacesRoutine, [&](CLIENT* c) { return rpc_interface_type_get_1(id, c); },
            hxReplyCode, 131, [&](const rpcIfcResultType* r) { type = r->type; }),
        131, kIfNameLeaf);
    if (res.code != 0) return res;
    if (std::find(std::begin(kRefusedTypes), std::end(kRefusedTypes), type) != std::end(kRefusedTypes))
        return fail(131, __LINE__, kIfNameLeaf);
    // Resetting the entry first keeps values from an earlier use of `data` out of this one.
    data = st_BllData{};
    data.ifName = ifName;
    std::vector<Named> states, recoveries, stats;
    // The three lists are read in order: state, recovery, statistics. The first failure is traced
    // and returned.
    res = readInterfaceData(
        result(), [&](CLIENT* c) { return rpc_macsg_get_interface_data_1(id, c); }, states);
    if (res.code == 0) res = readRecoveries(result(), recoveries);
    if (res.code == 0)
        res = readStats(
            result(), [&](CLIENT* c) { return rpc_macsg_get_errordisable_stat_1(id, c); }, stats);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    // Values are matched on the exact interface text, so a key spelled differently from the
    // daemon's record name reads as state 1, time 0 and count 0.
    setLinkState(data, valueOf(states, ifName));
    data.timeLeft = valueOf(recoveries, ifName);
    data.counter = valueOf(stats, ifName);
    return res;
}

// The interface list's order, its unnamed records passed over; the other two lists joined by name.
hxResult_t Port::_getDataAll(std::vector<st_BllData>& entries) {
    // A failed read still leaves `entries` empty, not holding the previous result.
    entries.clear();
    std::vector<Named> states, recoveries, stats;
    hxResult_t res = readInterfaceData(
        result(), [](CLIENT* c) { return rpc_macsg_get_interface_data_all_1(c); }, states);
    if (res.code == 0) res = readRecoveries(result(), recoveries);
    if (res.code == 0)
        res = readStats(
            result(), [](CLIENT* c) { return rpc_macsg_get_errordisable_stat_all_1(c); }, stats);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    // Only interfaces in the state list produce entries. Names found only in the recovery or
    // statistics lists are dropped.
    for (const Named& state : states) {
        // A record that had a null name in the reply carries an empty name and is skipped.
        if (state.name.empty()) continue;
        st_BllData entry;
        entry.ifName = state.name;
        setLinkState(entry, state.value);
        entry.timeLeft = valueOf(recoveries, state.name);
        entry.counter = valueOf(stats, state.name);
        entries.push_back(entry);
    }
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
