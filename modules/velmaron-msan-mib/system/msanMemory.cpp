// The memory container: only its variation points and daemon call.
#include "msanMemory.h"

#include "hxRpcCall.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

CLIENT* msanMemory::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<msanMemory::st_BllData>>& msanMemory::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanMemoryTotal", &st_BllData::total),
        hxNode::readOnly("msanMemoryFree", &st_BllData::free),
        hxNode::readOnly("msanMemoryAllocated", &st_BllData::allocated),
    };
    return table;
}

hxResult_t msanMemory::_getData(st_BllData& data) {
    unsigned long total = 0, free = 0, allocated = 0;
    // The three fields are copied whether or not the call succeeded, and the call's result is
    // returned only afterwards.
    hxResult_t res = getMemory(total, free, allocated);
    // The daemon's unsigned long values are cast down to the unsigned fields of st_BllData.
    data.total = static_cast<unsigned>(total);
    data.free = static_cast<unsigned>(free);
    data.allocated = static_cast<unsigned>(allocated);
    return res;
}

hxResult_t msanMemory::getMemory(unsigned long& total, unsigned long& free, unsigned long& allocated) {
    // The three usage numbers are copied straight from the daemon's reply into the caller's
    // variables.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_mem_usage_1(c); },
                     hxReplyCode, 47, [&](const rpcResultMemUsage* reply) {
                         total = reply->usage.total;
                         free = reply->usage.free;
                         allocated = reply->usage.allocated;
                     });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
