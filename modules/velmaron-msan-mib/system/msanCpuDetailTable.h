// VELMARON-MSAN-MIB msanCpuDetailTable: the processor load per core, read afresh from the system
// information daemon on every request. Read-only.
//
//   msanCpuDetailTable/msanCpuDetailEntry[=<core>][/<leaf>]     each core this host has online
#pragma once

#include <climits>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanCpuDetailTable {
public:
    static constexpr const char* sHxModuleName = "msanCpuDetailTable";
    static hxResult_t msanCpuDetailTable_(uriParameters p, request_rec* r);

    // Cores 0 up to the number this host has online; a core the daemon refuses ends the table.
    class msanCpuDetailEntry : public hxNode::Mib<msanCpuDetailEntry> {
    public:
        static constexpr const char* sHxModuleName = "CPU Detail";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNumberListLevel;
        static constexpr const char* kEntryName = "msanCpuDetailEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanCpuDetailTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Position;
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;

        struct st_BllData {
            unsigned coreId = 0;
            unsigned cur = 0, max = 0, min = 0, avg = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kIndexField = &st_BllData::coreId;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A core number beyond int is no core number (17).
        static constexpr unsigned kNumberKeyMax = INT_MAX;
        static hxResult_t _getDataAll(std::vector<st_BllData>& cores) { return getCpuLoadCore(cores); }
        static hxResult_t getCpuLoadCore(std::vector<st_BllData>& cores);
        static CLIENT* rpcSysinfoRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
