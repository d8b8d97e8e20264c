// The processor load as a whole: only its variation points and daemon call.
#include "msanCpu.h"

#include "cpuUsage.h"
#include "hxRpcCall.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The system information program's client for the load call.
CLIENT* msanCpu::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<msanCpu::st_BllData>>& msanCpu::leaves() {
    // Built on the first call; the four leaves are read-only.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanCpuCurUsage", &st_BllData::cur),
        hxNode::readOnly("msanCpuMaxUsage", &st_BllData::max),
        hxNode::readOnly("msanCpuMinUsage", &st_BllData::min),
        hxNode::readOnly("msanCpuAvgUsage", &st_BllData::avg),
    };
    return table;
}

hxResult_t msanCpu::getCpuLoad(st_BllData& data) {
    // One call for the whole processor; copyUsage, from cpuUsage.h, fills the four usage fields of
    // data from the reply's load.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_cpu_load_1(c); },
                     hxReplyCode, 153, [&](const rpcResultCPULoad* reply) { copyUsage(reply->load, data); });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
