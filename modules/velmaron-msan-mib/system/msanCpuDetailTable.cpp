// The processor load per core: only its variation points and daemon calls.
#include "msanCpuDetailTable.h"

#include <sys/sysinfo.h>

#include "cpuUsage.h"
#include "hxRpcCall.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The table has no handling of its own: the whole URL goes to the entry's list level.
hxResult_t msanCpuDetailTable::msanCpuDetailTable_(uriParameters p, request_rec* r) {
    return msanCpuDetailEntry::listLevel(p, r);
}

CLIENT* msanCpuDetailTable::msanCpuDetailEntry::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<msanCpuDetailTable::msanCpuDetailEntry::st_BllData>>&
msanCpuDetailTable::msanCpuDetailEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanCpuDetailId", &st_BllData::coreId),
        hxNode::readOnly("msanCpuDetailCurUsage", &st_BllData::cur),
        hxNode::readOnly("msanCpuDetailMaxUsage", &st_BllData::max),
        hxNode::readOnly("msanCpuDetailMinUsage", &st_BllData::min),
        hxNode::readOnly("msanCpuDetailAvgUsage", &st_BllData::avg),
    };
    return table;
}

hxResult_t msanCpuDetailTable::msanCpuDetailEntry::getCpuLoadCore(std::vector<st_BllData>& cores) {
    // get_nprocs gives the number of processors online now; a count of zero or less fails with 153
    // before any call is made.
    const int online = get_nprocs();
    if (online <= 0) return fail(153, __LINE__);
    // One daemon call per core number, from 0 up to one less than the online count.
    for (int core = 0; core < online; ++core) {
        bool answered = false;
        st_BllData load;
        hxResult_t res = hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                                   [&](CLIENT* c) { return rpc_get_cpu_load_core_1(core, c); }, hxReplyCode, 0,
                                   [&](const rpcResultCPULoad* reply) {
                                       // The load is copied whatever the reply code, but only a
                                       // SYSINFO_OK reply marks the core answered, and only an
                                       // answered core is kept.
                                       answered = reply->code == SYSINFO_OK;
                                       copyUsage(reply->load, load);
                                   });
        // A failed call ends the read with its result; cores already pushed stay in the vector.
        if (res.code != 0) return res;
        // The first core the daemon refuses ends the table; the cores before it are the table.
        if (!answered) break;
        cores.push_back(load);
    }
    // For example, with four cores online and core 2 refused, the table holds cores 0 and 1 and
    // the read succeeds.
    return result();
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
