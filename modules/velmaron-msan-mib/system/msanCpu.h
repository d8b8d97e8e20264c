// VELMARON-MSAN-MIB msanCpu: the processor load as a whole, read afresh from the system
// information daemon on every request. Read-only.
//
//   msanCpu[/<leaf>]
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanCpu : public hxNode::Mib<msanCpu> {
public:
    static constexpr const char* sHxModuleName = "CPU";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanCpu"};
    static constexpr int kQueryRefusedCode = 14;

    struct st_BllData {
        unsigned cur = 0, max = 0, min = 0, avg = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return getCpuLoad(data); }
    static hxResult_t getCpuLoad(st_BllData& data);
    static CLIENT* rpcSysinfoRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
