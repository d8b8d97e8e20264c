// VELMARON-MSAN-MIB msanSfpInfoTable: the identification of the SFP module of each interface
// that holds one (sfpModules.h).
#pragma once

#include <vector>

#include "hxNodeMib.h"
#include "sfpModules.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSfpInfoTable {
public:
    static constexpr const char* sHxModuleName = "msanSfpInfoTable";
    static hxResult_t msanSfpInfoTable_(uriParameters p, request_rec* r);

    // Identification of the module: state, interface type, bit rate, range, vendor, revision,
    // serial number, manufacturing date, wavelength.
    class msanSfpInfoEntry : public SfpEntry<msanSfpInfoEntry> {
    public:
        static constexpr const char* kEntryName = "msanSfpInfoEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSfpInfoTable"};
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
