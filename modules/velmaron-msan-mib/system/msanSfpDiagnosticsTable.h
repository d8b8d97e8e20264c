// VELMARON-MSAN-MIB msanSfpDiagnosticsTable: the monitored quantities of the SFP module of each
// interface that holds one (sfpModules.h).
#pragma once

#include <vector>

#include "hxNodeMib.h"
#include "sfpModules.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSfpDiagnosticsTable {
public:
    static constexpr const char* sHxModuleName = "msanSfpDiagnosticsTable";
    static hxResult_t msanSfpDiagnosticsTable_(uriParameters p, request_rec* r);

    // Signal, and current, minimum, maximum and status of temperature, supply voltage, transmit
    // bias current, transmit and receive power.
    class msanSfpDiagnosticsEntry : public SfpEntry<msanSfpDiagnosticsEntry> {
    public:
        static constexpr const char* kEntryName = "msanSfpDiagnosticsEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanSfpDiagnosticsTable"};
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
