// The two SFP tables: their leaves, and the walk over the interfaces both read.
#include "msanSfpInfoTable.h"

#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Info = msanSfpInfoTable::msanSfpInfoEntry;
using Diagnostics = msanSfpDiagnosticsTable::msanSfpDiagnosticsEntry;

namespace {

// Failures of one module's reading that leave its interface out of the list: an interface
// without a cage, an empty cage, a module the SFP daemon refuses.
bool leftOut(int code) { return code == 131 || code == 6200 || code == 340; }

// What the interface list answers past its last interface.
constexpr int kEndOfList = 135;

// "5 MAR 2015"; "N/A" for a date no module was made on.
std::string sfpDateToString(const unsigned (&date)[3]) {
    static const char* const kMonths[] = {" JAN ", " FEB ", " MAR ", " APR ", " MAY ", " JUN ",
                                          " JUL ", " AUG ", " SEP ", " OCT ", " NOV ", " DEC "};
    const unsigned year = date[0], month = date[1], day = date[2];
    if (day == 0 || day > 31 || month < 1 || month > 12 || year < 2000) return "N/A";
    return std::to_string(day) + kMonths[month - 1] + std::to_string(year);
}

// ---- identification -------------------------------------------------------------------

// A text field up to its NUL and its width, without the blanks and tabs padding it.
template <auto Field>
void strippedText(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    std::string text = yrpc::textOfField(d.moduleInfo.*Field);
    text.erase(text.find_last_not_of(" \t") + 1);
    v = hxNode::jsonText(text, a);
}

// The first rule that holds: no module, a module state of its own, a monitored quantity in
// alarm, else working. No rule gives 4.
void infoState(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    const rpcSfpModuleInfo& m = d.moduleInfo;
    const int* const statuses[] = {m.temperature, m.voltage, m.biasCurrent, m.txPower, m.rxPower};
    int state = 2;
    if (m.signal == -1) {
        state = 7;
    } else if (m.state == -1) {
        state = 1;
    } else {
        for (const int* quantity : statuses)
            if (quantity[3] == 1) state = 3;
    }
    v.SetInt(state);
}

void interfaceType(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    v.SetInt(d.moduleInfo.state == 0 ? 4 : 2);
}

template <unsigned rpcSfpModuleInfo::*Field>
void signedNumber(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    v.SetInt(static_cast<int>(d.moduleInfo.*Field));
}

void nominalRange(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    std::string text;
    yang::longToString(d.moduleInfo.range, text);
    v = hxNode::jsonText(text, a);
}

void manufacturingDate(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    v = hxNode::jsonText(sfpDateToString(d.moduleInfo.manufacturingDate), a);
}

// ---- diagnostics ----------------------------------------------------------------------

// What a value outside its accepted range reads.
constexpr int kOutOfRange = -129;

int temperature(int v) { return v >= -128 && v <= 128 ? v : kOutOfRange; }
// Voltage and optical power: tenths of a thousandth, shown whole, rounded half up.
int tenThousandths(int v) { return v >= 0 && v <= 6550000 ? static_cast<int>(v / 10000.0 + 0.5) : kOutOfRange; }
// Bias current: tenths, shown whole, rounded half up.
int tenths(int v) { return v >= 0 && v <= 131000 ? static_cast<int>(v / 10.0 + 0.5) : kOutOfRange; }
int status(int v) { return v == 0 ? 1 : v == 1 ? 2 : 3; }

// Item i (current, minimum, maximum, status) of a monitored quantity, converted.
template <int (rpcSfpModuleInfo::*Quantity)[4], int I, int (*Convert)(int)>
void reading(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    v.SetInt(Convert((d.moduleInfo.*Quantity)[I]));
}

template <int (rpcSfpModuleInfo::*Quantity)[4], int I, int (*Convert)(int)>
Leaf<SfpModuleRecord> readingLeaf(const char* name) {
    return hxNode::computed<SfpModuleRecord>(name, &reading<Quantity, I, Convert>);
}

void signal(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) { v.SetInt(d.moduleInfo.signal == 0 ? 1 : 2); }

}  // namespace

hxResult_t readSfpModules(const char* moduleName, std::vector<SfpModuleRecord>& modules) {
    // The interface list by position, up to its end.
    return hxNode::walkCursor(moduleName, [&](int position, int& next) {
        SfpModuleRecord data;
        unsigned id = 0;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        hxResult_t res = hxBll::interfaces::get_NextInterface(static_cast<unsigned>(position), id, data.name, type);
        if (res.code == kEndOfList) return hxResult(moduleName);
        if (res.code != 0) return res;
        next = position + 1;
        res = hxBll::interfaces::interface_stringToId(data.name, data.ifIndex);
        if (res.code != 0) return res;
        res = hxBll::sfp::getSfpModuleInfo(data.ifIndex, data.moduleInfo);
        if (res.code == 0) modules.push_back(data);
        return leftOut(res.code) ? hxResult(moduleName) : res;
    });
}

// ---- msanSfpInfoTable -----------------------------------------------------------------

hxResult_t msanSfpInfoTable::msanSfpInfoTable_(uriParameters p, request_rec* r) { return Info::tableLevel(p, r); }

const std::vector<Leaf<SfpModuleRecord>>& Info::leaves() {
    using R = SfpModuleRecord;
    static const std::vector<Leaf<R>> table = {
        hxNode::readOnly("ifName", &R::name),
        hxNode::computed<R>("msanSfpInfoState", infoState),
        hxNode::computed<R>("msanSfpInfoInterfaceType", interfaceType),
        hxNode::computed<R>("msanSfpInfoNominalBitrate", signedNumber<&rpcSfpModuleInfo::bitRate>),
        hxNode::computed<R>("msanSfpInfoNominalRange", nominalRange),
        hxNode::computed<R>("msanSfpInfoVendor", strippedText<&rpcSfpModuleInfo::vendorName>),
        hxNode::computed<R>("msanSfpInfoRevisionNr", strippedText<&rpcSfpModuleInfo::revision>),
        hxNode::computed<R>("msanSfpInfoSerialNr", strippedText<&rpcSfpModuleInfo::serialNumber>),
        hxNode::computed<R>("msanSfpInfoManufacturingDate", manufacturingDate),
        hxNode::computed<R>("msanSfpInfoWavelength", signedNumber<&rpcSfpModuleInfo::wavelength>),
    };
    return table;
}

// ---- msanSfpDiagnosticsTable ----------------------------------------------------------

hxResult_t msanSfpDiagnosticsTable::msanSfpDiagnosticsTable_(uriParameters p, request_rec* r) {
    return Diagnostics::tableLevel(p, r);
}

const std::vector<Leaf<SfpModuleRecord>>& Diagnostics::leaves() {
    using R = SfpModuleRecord;
    using M = rpcSfpModuleInfo;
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

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
