// System information daemon: the boot time and the time since.
#include <ctime>

#include "node_status.h"
#include "reply.h"
#include "sim.h"
#include "sysinfo.h"

rpcSysInfoSystemInfoResult* rpc_sys_info_get_system_info_1_svc(struct svc_req*) {
    static rpcSysInfoSystemInfoResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSysInfoSystemInfoResult);
    const std::time_t boot = nodesim::status::bootTime();
    r.code = SYSINFO_OK;
    r.bootTime = static_cast<long>(boot);
    r.upTime = static_cast<long>(std::time(nullptr) - boot);
    return &r;
}
