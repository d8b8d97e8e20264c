// VELMARON-MSAN-MIB msanMemory: memory use, read afresh from the system information daemon.
// Read-only.
//
//   msanMemory[/<leaf>]   read once per "fields" token
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanMemory : public hxNode::Mib<msanMemory> {
public:
    static constexpr const char* sHxModuleName = "Memory";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanMemory"};
    static constexpr bool kReadsPerToken = true;

    struct st_BllData {
        unsigned total = 0, free = 0, allocated = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t getMemory(unsigned long& total, unsigned long& free, unsigned long& allocated);
    static CLIENT* rpcSysinfoRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
