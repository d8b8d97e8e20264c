// The optical transceiver (SFP) module of each interface that holds one, read from the SFP
// daemon through the SFP wrapper: the record, the key, the walk and the URL function that
// msanSfpInfoTable and msanSfpDiagnosticsTable share. Each table shows its own fields of it:
//
//   msanSfpInfoTable/msanSfpInfoEntry[(=|/)<interface>][?fields=...]
//   msanSfpDiagnosticsTable/msanSfpDiagnosticsEntry[(=|/)<interface>][?fields=...]
//
// The interface key has its slashes percent-encoded ("ge0%2F1"); text of another form is no
// key, and the whole list is read. Read-only; the bare table names no interface (136).
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "hxBll.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Entry name, then after "=" or "/" an interface whose slashes are percent-encoded; no leaf.
inline constexpr hxNode::Expression kSfpListLevel = {
    "([a-zA-Z0-9\\-]+)([=\\/](([0-9a-z]+)(%[0-9a-fA-F][0-9a-fA-F][0-9]+)+))?", {1, 3}, 2};

// One interface and the module in its cage, as both tables read it.
struct SfpModuleRecord {
    std::string name;
    unsigned ifIndex = 0;
    rpcSfpModuleInfo moduleInfo{};
    uint32_t mask = 0;
};

// Every interface of the interface daemon's list whose module can be read, in list order.
// Interfaces of other types, empty cages and modules the SFP daemon refuses are left out; any
// other failure (no reply among them) ends the reading.
hxResult_t readSfpModules(const char* moduleName, std::vector<SfpModuleRecord>& modules);

// What the two entries share; each states its names and leaves.
template <class C>
class SfpEntry : public hxNode::Mib<C> {
public:
    static constexpr const char* sHxModuleName = "SFP Info";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
    static constexpr const hxNode::Expression& kExpression = kSfpListLevel;
    static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
    static constexpr bool kUntakenKeyIsNoKey = true;
    // No write is served, whatever key it names.
    static constexpr int kMissingKeyCode = 12;

    using st_BllData = SfpModuleRecord;
    static constexpr auto kKeyField = &st_BllData::name;
    static constexpr auto kIndexField = &st_BllData::ifIndex;

    static hxResult_t _getData(unsigned ifIndex, st_BllData& data) {
        return hxBll::sfp::getSfpModuleInfo(ifIndex, data.moduleInfo);
    }
    static hxResult_t _getDataAll(std::vector<st_BllData>& modules) { return readSfpModules(C::sHxModuleName, modules); }

    // The URL function of both tables: the table itself names no interface.
    static hxResult_t tableLevel(uriParameters p, request_rec* r, const char* function = __builtin_FUNCTION()) {
        if (p[1].empty()) return hxResult(std::end(C::kWrappers)[-1], 136);
        return C::listLevel(p, r, function);
    }
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
