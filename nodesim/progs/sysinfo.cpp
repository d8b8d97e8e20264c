// System information daemon: the boot time and the time since.
#include <ctime>

#include "reply.h"
#include "sim.h"
#include "sysinfo.h"
#include "sysinfo_state.h"

namespace {
const nodesim::RegisterSection<nodesim::SystemInfo> registered(nullptr);
}  // namespace

rpcSysInfoSystemInfoResult* rpc_sys_info_get_system_info_1_svc(struct svc_req*) {
    static rpcSysInfoSystemInfoResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSysInfoSystemInfoResult);
    const std::time_t boot = nodesim::state<nodesim::SystemInfo>().bootTime;
    r.code = SYSINFO_OK;
    r.bootTime = static_cast<long>(boot);
    r.upTime = static_cast<long>(std::time(nullptr) - boot);
    return &r;
}
