// The SFP identification table: its leaves.
#include "msanSfpInfoTable.h"

#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Info = msanSfpInfoTable::msanSfpInfoEntry;

namespace {

// "5 MAR 2015"; "N/A" for a date no module was made on.
std::string sfpDateToString(const unsigned (&date)[3]) {
    // The month names carry their own blanks, so joining day, month and year needs no separators.
    static const char* const kMonths[] = {" JAN ", " FEB ", " MAR ", " APR ", " MAY ", " JUN ",
                                          " JUL ", " AUG ", " SEP ", " OCT ", " NOV ", " DEC "};
    const unsigned year = date[0], month = date[1], day = date[2];
    // The date is checked only against these bounds; the day is not checked against the length of
    // the month.
    if (day == 0 || day > 31 || month < 1 || month > 12 || year < 2000) return "N/A";
    // Year 2015, month 3 and day 5 give "5" + " MAR " + "2015".
    return std::to_string(day) + kMonths[month - 1] + std::to_string(year);
}

// A text field up to its NUL and its width, without the blanks and tabs padding it.
template <auto Field>
void strippedText(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    std::string text = yrpc::textOfField(d.moduleInfo.*Field);
    // "ABC \t" becomes "ABC". For text that is all blanks, npos + 1 wraps to 0 and the whole
    // string is erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    v = hxNode::jsonText(text, a);
}

// The first rule that holds: no module, a module state of its own, a monitored quantity in
// alarm, else working. No rule gives 4.
void infoState(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    const rpcSfpModuleInfo& m = d.moduleInfo;
    const int* const statuses[] = {m.temperature, m.voltage, m.biasCurrent, m.txPower, m.rxPower};
    // The state is 2 unless a rule below changes it.
    int state = 2;
    // A signal of -1 gives 7 whatever the state and the statuses are.
    if (m.signal == -1) {
        state = 7;
    } else if (m.state == -1) {
        state = 1;
    } else {
        // Item 3 of each quantity is its status, and a status of 1 in any of the five quantities
        // gives 3.
        for (const int* quantity : statuses)
            if (quantity[3] == 1) state = 3;
    }
    v.SetInt(state);
}

void interfaceType(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    // A module state of 0 reads 4; any other state reads 2.
    v.SetInt(d.moduleInfo.state == 0 ? 4 : 2);
}

template <unsigned rpcSfpModuleInfo::*Field>
void signedNumber(const SfpModuleRecord& d, rapidjson::Value& v, Allocator&) {
    // The unsigned field is read back as int, so a value above INT_MAX does not show as itself.
    v.SetInt(static_cast<int>(d.moduleInfo.*Field));
}

void nominalRange(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    std::string text;
    // The range is rendered as text, not as a JSON number.
    yang::longToString(d.moduleInfo.range, text);
    v = hxNode::jsonText(text, a);
}

void manufacturingDate(const SfpModuleRecord& d, rapidjson::Value& v, Allocator& a) {
    v = hxNode::jsonText(sfpDateToString(d.moduleInfo.manufacturingDate), a);
}

}  // namespace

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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
