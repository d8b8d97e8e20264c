// The CPU load reading that msanCpu (the processor as a whole) and msanCpuDetailTable (each core)
// show alike.
#pragma once

#include "sysinfo.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

template <class R>
void copyUsage(const rpcCPULoad& load, R& data) {
    data.cur = static_cast<unsigned>(load.curUsage);
    data.max = static_cast<unsigned>(load.maxUsage);
    data.min = static_cast<unsigned>(load.minUsage);
    data.avg = static_cast<unsigned>(load.avgUsage);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
