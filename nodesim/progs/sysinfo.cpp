// System information daemon: the boot time and the time since; the board, its load, storage
// and temperatures.
#include <ctime>

#include <sys/socket.h>

#include "reply.h"
#include "sim.h"
#include "sysinfo.h"
#include "sysinfo_state.h"

namespace {
// Registered with a null member name, so SystemInfo holds its member defaults unless a test
// changes them.
const nodesim::RegisterSection<nodesim::SystemInfo> registered(nullptr);
}  // namespace

rpcSysInfoSystemInfoResult* rpc_sys_info_get_system_info_1_svc(struct svc_req*) {
    static rpcSysInfoSystemInfoResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSysInfoSystemInfoResult);
    const std::time_t boot = nodesim::state<nodesim::SystemInfo>().bootTime;
    r.code = SYSINFO_OK;
    r.bootTime = static_cast<long>(boot);
    // The up time is worked out from the clock on each call, not stored. For example, bootTime
    // 1000 read at time 1600 gives upTime 600 seconds.
    r.upTime = static_cast<long>(std::time(nullptr) - boot);
    return &r;
}

rpcResultShelfId* rpc_get_shelfid_1_svc(struct svc_req*) {
    static rpcResultShelfId r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultShelfId);
    r.shelfId = nodesim::ownedText(nodesim::state<nodesim::SystemInfo>().shelfId);
    r.code = SYSINFO_OK;
    return &r;
}

// The reload is recorded, never carried out.
rpcSysInfoResultCode* rpc_reload_system_1_svc(char* message, long delay, struct svc_req*) {
    static rpcSysInfoResultCode r;
    // A null message is stored as empty. Each call appends, so reloads keeps every request in the
    // order it arrived.
    nodesim::state<nodesim::SystemInfo>().reloads.push_back({message ? message : "", delay});
    r = SYSINFO_OK;
    return &r;
}

rpcResultSerialPortInfo* rpc_get_serial_port_info_1_svc(struct svc_req*) {
    static rpcResultSerialPortInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultSerialPortInfo);
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    r.info.timeout = s.serialTimeout;
    r.info.baudRate = static_cast<rpcSerialPortBuadrate>(s.serialBaudRate);
    r.info.charSize = static_cast<rpcSerialPortCharsize>(s.serialCharSize);
    r.info.hwFlowControl = s.serialFlowControl;
    r.info.twoStopBits = s.serialTwoStopBits;
    r.info.parity = static_cast<rpcSerialPortParity>(s.serialParity);
    // The port's fields are filled whatever serialReadStatus holds; the status only sets the code.
    r.code = static_cast<rpcSysInfoResultCode>(s.serialReadStatus);
    return &r;
}

rpcSysInfoResultCode* rpc_set_serial_port_baudrate_1_svc(rpcSerialPortBuadrate rate, struct svc_req*) {
    static rpcSysInfoResultCode r;
    // The port knows the codes 1 to 8.
    const bool known = rate >= 1 && rate <= 8;
    // Codes outside 1 to 8 leave the stored rate as it is and answer 1, and accepted codes answer
    // 0. For example, 9 answers 1 and the stored 5 stays.
    if (known) nodesim::state<nodesim::SystemInfo>().serialBaudRate = rate;
    r = static_cast<rpcSysInfoResultCode>(known ? 0 : 1);
    return &r;
}

rpcSysInfoResultCode* rpc_set_serial_port_timeout_1_svc(unsigned int timeout, struct svc_req*) {
    static rpcSysInfoResultCode r;
    // Any time-out is stored, 0 included, and the answer is always 0.
    nodesim::state<nodesim::SystemInfo>().serialTimeout = timeout;
    r = static_cast<rpcSysInfoResultCode>(0);
    return &r;
}

// ---- the board, its load, storage and temperatures --------------------------------------

namespace {

// Copies the four figures and takes its code from the caller: the board-wide cpuStatus for the
// total load, and SYSINFO_OK for one core.
void putLoad(rpcResultCPULoad& r, const nodesim::SystemInfo::CpuLoad& load, int status) {
    r.load.curUsage = load.current;
    r.load.maxUsage = load.maximum;
    r.load.minUsage = load.minimum;
    r.load.avgUsage = load.average;
    r.code = static_cast<rpcSysInfoResultCode>(status);
}

}  // namespace

rpcResultCPULoad* rpc_get_cpu_load_1_svc(struct svc_req*) {
    static rpcResultCPULoad r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultCPULoad);
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    putLoad(r, s.cpu, s.cpuStatus);
    return &r;
}

// A core the processor does not have is refused.
rpcResultCPULoad* rpc_get_cpu_load_core_1_svc(int core, struct svc_req*) {
    static rpcResultCPULoad r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultCPULoad);
    const auto& cores = nodesim::state<nodesim::SystemInfo>().cores;
    // The sign is tested before the cast, so a negative core cannot wrap to a huge size_t. With 4
    // cores, core 3 answers, while 4 and -1 get SYSINFO_INVALID.
    if (core >= 0 && static_cast<size_t>(core) < cores.size())
        putLoad(r, cores[static_cast<size_t>(core)], SYSINFO_OK);
    else
        r.code = SYSINFO_INVALID;
    return &r;
}

rpcResultDiskUsage* rpc_get_disk_usage_1_svc(struct svc_req*) {
    static rpcResultDiskUsage r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultDiskUsage);
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    // disks is read in threes, with disk n's total at 3*(n-1), its used space next and its free
    // space after that. Disk 2's used space is disks[4].
    r.usage.disk1Total = s.disks[0];
    r.usage.disk1Used = s.disks[1];
    r.usage.disk1Free = s.disks[2];
    r.usage.disk2Total = s.disks[3];
    r.usage.disk2Used = s.disks[4];
    r.usage.disk2Free = s.disks[5];
    r.usage.disk3Total = s.disks[6];
    r.usage.disk3Used = s.disks[7];
    r.usage.disk3Free = s.disks[8];
    r.code = static_cast<rpcSysInfoResultCode>(s.diskStatus);
    return &r;
}

rpcResultMemUsage* rpc_get_mem_usage_1_svc(struct svc_req*) {
    static rpcResultMemUsage r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMemUsage);
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    r.usage.total = s.memoryTotal;
    r.usage.allocated = s.memoryAllocated;
    r.usage.free = s.memoryFree;
    r.code = static_cast<rpcSysInfoResultCode>(s.memoryStatus);
    return &r;
}

rpcSysInfoTemperatureResult* rpc_sys_info_get_temperature_1_svc(struct svc_req*) {
    static rpcSysInfoTemperatureResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSysInfoTemperatureResult);
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    // The bound comes from the state's 25 slots, unused ones included, so the reply's sensor array
    // must hold at least as many.
    for (size_t i = 0; i < s.sensors.size(); ++i) {
        const auto& from = s.sensors[i];
        auto& to = r.sensors[i];
        nodesim::putText(to.sensorName, from.name);
        to.current = from.current;
        to.criticUnderheatThreshold = from.criticUnderheat;
        to.underheatThreshold = from.underheat;
        to.overheatThreshold = from.overheat;
        to.criticOverheatThreshold = from.criticOverheat;
        to.used = from.used;
    }
    r.code = static_cast<rpcSysInfoResultCode>(s.sensorStatus);
    return &r;
}

rpcResultHWInfo* rpc_get_hw_data_1_svc(struct svc_req*) {
    static rpcResultHWInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultHWInfo);
    const auto& texts = nodesim::state<nodesim::SystemInfo>().hardware;
    // hardware is read by position, from 0 for the serial number to 6 for the description.
    nodesim::putText(r.serialNumber, texts[0]);
    nodesim::putText(r.actualId, texts[1]);
    nodesim::putText(r.hwVersion, texts[2]);
    nodesim::putText(r.boardName, texts[3]);
    nodesim::putText(r.manufacturer, texts[4]);
    nodesim::putText(r.manufactureDate, texts[5]);
    nodesim::putText(r.description, texts[6]);
    return &r;
}

// The record has no status: a refusal is an RPC error in place of the reply.
rpcResultMyBoardPos* rpc_sys_info_get_my_board_pos_1_svc(struct svc_req* request) {
    static rpcResultMyBoardPos r;
    const auto& s = nodesim::state<nodesim::SystemInfo>();
    // Refused sends an RPC system error, and Dropped shuts the socket both ways. Both return null,
    // so the dispatcher sends no reply of its own. Reply, the default, sends the stored position.
    switch (s.boardPositionAnswer) {
    case nodesim::SystemInfo::Answer::Refused:
        svcerr_systemerr(request->rq_xprt);
        return nullptr;
    case nodesim::SystemInfo::Answer::Dropped:
        shutdown(request->rq_xprt->xp_fd, SHUT_RDWR);
        return nullptr;
    default:
        r = s.boardPosition;
        return &r;
    }
}
