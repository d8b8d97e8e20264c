// The SFP diagnostics table: its leaves.
#include "msanSfpDiagnosticsTable.h"

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Diagnostics = msanSfpDiagnosticsTable::msanSfpDiagnosticsEntry;

namespace {

// What a value outside its accepted range reads.
constexpr int kOutOfRange = -129;

// Temperatures from -128 to 128 pass through unchanged. Values outside that range, like those
// outside the ranges of tenThousandths and tenths, read kOutOfRange.
int temperature(int v) { return v >= -128 && v <= 128 ? v : kOutOfRange; }
// Voltage and optical power: tenths of a thousandth, shown whole, rounded half up.
int tenThousandths(int v) { return v >= 0 && v <= 6550000 ? static_cast<int>(v / 10000.0 + 0.5) : kOutOfRange; }
// Bias current: tenths, shown whole, rounded half up.
int tenths(int v) { return v >= 0 && v <= 131000 ? static_cast<int>(v / 10.0 + 0.5) : kOutOfRange; }
// A daemon status of 0 reads 1 and 1 reads 2. Any other value reads 3.
int status(int v) { return v == 0 ? 1 : v == 1 ? 2 : 3; }

// Item i (current, minimum, maximum, status) of a monitored quantity, converted.
template <int (rpcSfpModuleInfo::*Quantity)[4], int I, int (*Convert)(int)>
void reading(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    v.SetInt(Convert((d.moduleInfo.*Quantity)[I]));
}

// The quantity, the item and the converter are template arguments, so each leaf is its own
// instantiation of reading and holds no state.
template <int (rpcSfpModuleInfo::*Quantity)[4], int I, int (*Convert)(int)>
Leaf<SfpModuleRecord> readingLeaf(const char* name) {
    return hxNode::computed<SfpModuleRecord>(name, &reading<Quantity, I, Convert>);
}

// A signal of 0 reads 1; any other value reads 2.
void signal(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) { v.SetInt(d.moduleInfo.signal == 0 ? 1 : 2); }

}  // namespace

hxResult_t msanSfpDiagnosticsTable::msanSfpDiagnosticsTable_(uriParameters p, request_rec* r) {
    return Diagnostics::tableLevel(p, r);
}

const std::vector<Leaf<SfpModuleRecord>>& Diagnostics::leaves() {
    using R = SfpModuleRecord;
    using M = rpcSfpModuleInfo;
    // The leaves come in this order: interface name, signal, then current, minimum and maximum for
    // each quantity, and last the five statuses.
    static const std::vector<Leaf<R>> table = {
        hxNode::readOnly("ifName", &R::name),
        hxNode::computed<R>("msanSfpDiagnosticsSignal", signal),
        readingLeaf<&M::temperature, 0, temperature>("msanSfpDiagnosticsTempCurrent"),
        readingLeaf<&M::temperature, 1, temperature>("msanSfpDiagnosticsTempMin"),
        readingLeaf<&M::temperature, 2, temperature>("msanSfpDiagnosticsTempMax"),
        readingLeaf<&M::voltage, 0, tenThousandths>("msanSfpDiagnosticsVoltageCurrent"),
        readingLeaf<&M::voltage, 1, tenThousandths>("msanSfpDiagnosticsVoltageMin"),
        readingLeaf<&M::voltage, 2, tenThousandths>("msanSfpDiagnosticsVoltageMax"),
        readingLeaf<&M::biasCurrent, 0, tenths>("msanSfpDiagnosticsTxBiasCrrCurrent"),
        readingLeaf<&M::biasCurrent, 1, tenths>("msanSfpDiagnosticsTxBiasCrrMin"),
        readingLeaf<&M::biasCurrent, 2, tenths>("msanSfpDiagnosticsTxBiasCrrMax"),
        readingLeaf<&M::txPower, 0, tenThousandths>("msanSfpDiagnosticsTxPowerCurrent"),
        readingLeaf<&M::txPower, 1, tenThousandths>("msanSfpDiagnosticsTxPowerMin"),
        readingLeaf<&M::txPower, 2, tenThousandths>("msanSfpDiagnosticsTxPowerMax"),
        readingLeaf<&M::rxPower, 0, tenThousandths>("msanSfpDiagnosticsRxPowerCurrent"),
        readingLeaf<&M::rxPower, 1, tenThousandths>("msanSfpDiagnosticsRxPowerMin"),
        readingLeaf<&M::rxPower, 2, tenThousandths>("msanSfpDiagnosticsRxPowerMax"),
        readingLeaf<&M::temperature, 3, status>("msanSfpDiagnosticsTempStatus"),
        readingLeaf<&M::voltage, 3, status>("msanSfpDiagnosticsVoltageStatus"),
        readingLeaf<&M::biasCurrent, 3, status>("msanSfpDiagnosticsTxBiasStatus"),
        readingLeaf<&M::txPower, 3, status>("msanSfpDiagnosticsTxPowerStatus"),
        readingLeaf<&M::rxPower, 3, status>("msanSfpDiagnosticsRxPowerStatus"),
    };
    return table;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
