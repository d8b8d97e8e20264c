// The hardware nodes of VELMARON-MSAN-MIB: only their variation points and daemon calls.
#include "hardwareTables.h"

#include <sys/sysinfo.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "hxRpcCall.h"
#include "ports.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

namespace {

// A key that is a whole decimal number within int, rewritten in its plain form ("02" is 2).
bool plainIntKey(std::string& key) {
    // first is 1 when the key has a leading minus sign, so the digit check and the length check
    // both start after the sign.
    const size_t first = !key.empty() && key[0] == '-' ? 1 : 0;
    // An empty key and a lone "-" have no digits and are refused.
    if (key.size() == first) return false;
    // Only decimal digits may follow the optional sign, so "+5", " 5" and "5x" are refused before
    // strtoll could accept them.
    for (size_t i = first; i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
    // errno is cleared so that an ERANGE left by an earlier call is not read as this conversion's
    // overflow.
    errno = 0;
    const long long number = std::strtoll(key.c_str(), nullptr, 10);
    // The range is checked on the long long value: "2147483648" is refused, while "-2147483648"
    // fits and is kept.
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
    // The key is rewritten in place in its plain form, so "007" becomes "7" and "-0" becomes "0";
    // later steps see only this form.
    key = std::to_string(number);
    return true;
}

// The daemon answered, but with an RPC error in place of the record.
bool answeredWithError(clnt_stat status) {
    // Only these statuses count as an RPC error answer. A timeout, a send or receive failure and
    // every other status give false, so the caller does not treat them as a refusal.
    switch (status) {
    case RPC_CANTDECODERES:
    case RPC_AUTHERROR:
    case RPC_PROGUNAVAIL:
    case RPC_PROGVERSMISMATCH:
    case RPC_PROCUNAVAIL:
    case RPC_CANTDECODEARGS:
    case RPC_SYSTEMERROR:
        return true;
    default:
        return false;
    }
}

// Each of the four load figures is cast to unsigned one to one. msanCpu uses it for the whole
// processor and msanCpuDetailTable uses it for each core.
template <class R>
void copyUsage(const rpcCPULoad& load, R& data) {
    data.cur = static_cast<unsigned>(load.curUsage);
    data.max = static_cast<unsigned>(load.maxUsage);
    data.min = static_cast<unsigned>(load.minUsage);
    data.avg = static_cast<unsigned>(load.avgUsage);
}

}  // namespace

// ---- msanBoardConfTable ---------------------------------------------------------------

hxResult_t msanBoardConfTable::msanBoardConfTable_(uriParameters p, request_rec* r) {
    return msanBoardConfEntry::listLevel(p, r);
}

// The handle is built on the first call and kept in the function's static, so every later call of
// this entry reuses the same client. Each class below keeps its own handle, even for the same
// program.
CLIENT* msanBoardConfTable::msanBoardConfEntry::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

CLIENT* msanBoardConfTable::msanBoardConfEntry::rpcPortsRoutine() {
    static yrpc::Handle handle(PORTS_PROG);
    return handle.get();
}

const std::vector<Leaf<msanBoardConfTable::msanBoardConfEntry::st_BllData>>&
msanBoardConfTable::msanBoardConfEntry::leaves() {
    // All five leaves are read-only, and each maps onto one st_BllData field.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanBoardConfNr", &st_BllData::nr),
        hxNode::readOnly("msanBoardConfPosition", &st_BllData::position),
        hxNode::readOnly("msanBoardConfType", &st_BllData::type),
        hxNode::readOnly("msanBoardConfActualId", &st_BllData::actualId),
        hxNode::readOnly("msanBoardConfSerialNr", &st_BllData::serialNr),
    };
    return table;
}

hxResult_t msanBoardConfTable::msanBoardConfEntry::_getDataAll(std::vector<st_BllData>& boards) {
    // The table has one row at most, the board itself. When getBllData fails, boards stays empty
    // and the failure is returned.
    st_BllData board;
    hxResult_t res = getBllData(board);
    if (res.code == 0) boards.push_back(board);
    return res;
}

// The steps run in a fixed order: hardware data (serial number, actual id), then the position,
// then nr, then the board type. The first failure returns at once, so data may hold only the
// earlier steps' fields.
hxResult_t msanBoardConfTable::msanBoardConfEntry::getBllData(st_BllData& data) {
    hxResult_t res = hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                               [](CLIENT* c) { return rpc_get_hw_data_1(c); }, hxNoStatus, 0,
                               [&](const rpcResultHWInfo* reply) {
                                   data.serialNr = yrpc::textOfField(reply->serialNumber);
                                   data.actualId = yrpc::textOfField(reply->actualId);
                               });
    if (res.code != 0) return res;
    // The position has no status of its own: only an answer that is an RPC error refuses it.
    bool refused = false;
    // The stub itself records whether a missing reply came with one of answeredWithError's
    // statuses, because only the status of this very call can tell that.
    res = hxRpcCall(
        result(), SYSINFO_PROG, rpcSysinfoRoutine,
        [&](CLIENT* c) {
            rpcResultMyBoardPos* reply = rpc_sys_info_get_my_board_pos_1(c);
            refused = reply == nullptr && answeredWithError(yrpc_last_status());
            return reply;
        },
        hxNoStatus, 0, [&](const rpcResultMyBoardPos* reply) { data.position = *reply; });
    // 150 replaces whatever code the call set, but only for a missing reply with an RPC error
    // status; other failures keep the call's own code.
    if (refused) res.code = 150;
    if (res.code != 0) return res;
    // nr is fixed at 1 because the table describes a single board.
    data.nr = 1;
    return getBoardType(data.type);
}

hxResult_t msanBoardConfTable::msanBoardConfEntry::getBoardType(std::string& type) {
    // A board type value v from the daemon names kCodes[v - 1]; the table has 20 entries.
    static const char* const kCodes[] = {"KQA", "KQB", "KQC", "KQD", "KQE", "KQF", "KQG",
                                         "KQH", "KQJ", "KQK", "KQL", "KQM", "KQN", "KQP",
                                         "KQR", "KQS", "KQT", "KQU", "KQV", "KQ2"};
    int value = 0;
    // The reply's own code is checked, with 151 as this call's failure code; only a passing reply
    // sets value.
    hxResult_t res = hxRpcCall(result(), PORTS_PROG, rpcPortsRoutine, [](CLIENT* c) { return rpc_get_board_type_1(c); },
                               hxReplyCode, 151,
                               [&](const rpcResultBoardType* reply) { value = static_cast<int>(reply->boardType); });
    if (res.code != 0) return res;
    // Values outside 1..20 set the text "Wrong board type" and code 152. For example, 0 or 21
    // gives 152, while 20 gives kCodes[19].
    if (value < 1 || value > static_cast<int>(std::size(kCodes))) {
        type = "Wrong board type";
        res.code = 152;
        return res;
    }
    type = kCodes[value - 1];
    return res;
}

// ---- msanCpu --------------------------------------------------------------------------

CLIENT* msanCpu::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

const std::vector<Leaf<msanCpu::st_BllData>>& msanCpu::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanCpuCurUsage", &st_BllData::cur),
        hxNode::readOnly("msanCpuMaxUsage", &st_BllData::max),
        hxNode::readOnly("msanCpuMinUsage", &st_BllData::min),
        hxNode::readOnly("msanCpuAvgUsage", &st_BllData::avg),
    };
    return table;
}

hxResult_t msanCpu::getCpuLoad(st_BllData& data) {
    // This reads the whole processor's load, with 153 as the failure code; copyUsage fills all
    // four fields.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_cpu_load_1(c); },
                     hxReplyCode, 153, [&](const rpcResultCPULoad* reply) { copyUsage(reply->load, data); });
}

// ---- msanCpuDetailTable ---------------------------------------------------------------

hxResult_t msanCpuDetailTable::msanCpuDetailTable_(uriParameters p, request_rec* r) {
    return msanCpuDetailEntry::listLevel(p, r);
}

CLIENT* msanCpuDetailTable::msanCpuDetailEntry::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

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
    // get_nprocs gives the number of processors online now. Cores 0 through online - 1 are asked
    // in turn.
    const int online = get_nprocs();
    // A count of zero or less cannot index any core, so the table fails with 153 before any call
    // is made.
    if (online <= 0) return fail(153, __LINE__);
    for (int core = 0; core < online; ++core) {
        // answered is set only in the callback from the reply's own code. A core whose reply is
        // not SYSINFO_OK therefore stays out of the table, even when res succeeds.
        bool answered = false;
        st_BllData load;
        hxResult_t res = hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                                   [&](CLIENT* c) { return rpc_get_cpu_load_core_1(core, c); }, hxReplyCode, 0,
                                   [&](const rpcResultCPULoad* reply) {
                                       answered = reply->code == SYSINFO_OK;
                                       // The load is copied even for a refused reply, but the
                                       // break below discards it.
                                       copyUsage(reply->load, load);
                                   });
        if (res.code != 0) return res;
        // The first core the daemon refuses ends the table; the cores before it are the table.
        if (!answered) break;
        cores.push_back(load);
    }
    // A fresh success is returned. If core 0 is refused, cores is empty and the result is still
    // success.
    return result();
}

// ---- msanMemory -----------------------------------------------------------------------

CLIENT* msanMemory::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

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
    // getMemory writes the three numbers only from a passing reply, so on failure they stay 0 and
    // data takes zeros along with the failure code.
    hxResult_t res = getMemory(total, free, allocated);
    // Each unsigned long is narrowed to unsigned for the leaves.
    data.total = static_cast<unsigned>(total);
    data.free = static_cast<unsigned>(free);
    data.allocated = static_cast<unsigned>(allocated);
    return res;
}

hxResult_t msanMemory::getMemory(unsigned long& total, unsigned long& free, unsigned long& allocated) {
    // 47 is this call's failure code.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_mem_usage_1(c); },
                     hxReplyCode, 47, [&](const rpcResultMemUsage* reply) {
                         total = reply->usage.total;
                         free = reply->usage.free;
                         allocated = reply->usage.allocated;
                     });
}

// ---- msanDiskTable --------------------------------------------------------------------

hxResult_t msanDiskTable::msanDiskTable_(uriParameters p, request_rec* r) { return msanDiskEntry::listLevel(p, r); }

CLIENT* msanDiskTable::msanDiskEntry::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

const std::vector<Leaf<msanDiskTable::msanDiskEntry::st_BllData>>& msanDiskTable::msanDiskEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanDiskType", &st_BllData::diskType),
        hxNode::readOnly("msanDiskTotalSpace", &st_BllData::totalSpace),
        hxNode::readOnly("msanDiskFreeSpace", &st_BllData::freeSpace),
        hxNode::readOnly("msanDiskUsedSpace", &st_BllData::usedSpace),
    };
    return table;
}

hxResult_t msanDiskTable::msanDiskEntry::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a,
                                                  request_rec* r) {
    // A disk number is a whole decimal number within int, its sign included (17 otherwise, under
    // the table's name as the level's refusals); it goes on in its plain form.
    if (!p[1].empty() && !plainIntKey(p[1])) return hxResult(std::end(kWrappers)[-1], 17);
    return Mib::http_GET(p, value, a, r);
}

hxResult_t msanDiskTable::msanDiskEntry::_getData(const std::string& key, st_BllData& data) {
    Usage usage{};
    hxResult_t res = getBllData(usage);
    if (res.code != 0) return res;
    // strtol reads the plain key, which needs no error check after plainIntKey. "0" or "4" reaches
    // copyData and gives 340.
    return copyData(static_cast<unsigned>(std::strtol(key.c_str(), nullptr, 10)), usage, data);
}

hxResult_t msanDiskTable::msanDiskEntry::_getDataAll(std::vector<st_BllData>& disks) {
    Usage usage{};
    hxResult_t res = getBllData(usage);
    // Disks 1 to 3 are copied in order. If getBllData failed, the loop never runs and the failure
    // is returned with no rows.
    for (unsigned k = 1; k <= 3 && res.code == 0; ++k) {
        st_BllData disk;
        res = copyData(k, usage, disk);
        if (res.code == 0) disks.push_back(disk);
    }
    return res;
}

hxResult_t msanDiskTable::msanDiskEntry::getBllData(Usage& usage) {
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_disk_usage_1(c); },
                     hxReplyCode, 47, [&](const rpcResultDiskUsage* reply) {
                         const rpcDiskUsage& u = reply->usage;
                         // The nine figures are laid out as total, used, free for each disk in
                         // turn, which is the layout copyData reads back.
                         const unsigned long numbers[] = {u.disk1Total, u.disk1Used, u.disk1Free,
                                                          u.disk2Total, u.disk2Used, u.disk2Free,
                                                          u.disk3Total, u.disk3Used, u.disk3Free};
                         // Each unsigned long is narrowed to unsigned as it is stored in usage.
                         for (size_t i = 0; i < std::size(numbers); ++i) usage[i] = static_cast<unsigned>(numbers[i]);
                     });
}

hxResult_t msanDiskTable::msanDiskEntry::copyData(unsigned k, const Usage& usage, st_BllData& data) {
    // Only disks 1 to 3 exist, and any other k gives 340. For k = 2, total is usage[3], used is
    // usage[4] and free is usage[5].
    if (k < 1 || k > 3) return fail(340, __LINE__, "Disk type");
    // The key is k's decimal text, the same plain form the GET key was rewritten to.
    data.key = std::to_string(k);
    data.diskType = static_cast<int>(k);
    data.totalSpace = usage[3 * (k - 1)];
    data.usedSpace = usage[3 * (k - 1) + 1];
    data.freeSpace = usage[3 * (k - 1) + 2];
    return result();
}

// ---- msanDiagnosticsTempTable ---------------------------------------------------------

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempTable_(uriParameters p, request_rec* r) {
    return msanDiagnosticsTempEntry::listLevel(p, r);
}

CLIENT* msanDiagnosticsTempTable::msanDiagnosticsTempEntry::rpcSysinfoRoutine() {
    static yrpc::Handle handle(SYSINFO_PROG);
    return handle.get();
}

const std::vector<Leaf<msanDiagnosticsTempTable::msanDiagnosticsTempEntry::st_BllData>>&
msanDiagnosticsTempTable::msanDiagnosticsTempEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanDiagnosticsTempSensorID", &st_BllData::sensorId),
        hxNode::readOnly("msanDiagnosticsTempSensorName", &st_BllData::name),
        hxNode::readOnly("msanDiagnosticsTempCurrent", &st_BllData::current),
        hxNode::readOnly("msanDiagnosticsTempCriticUnderheatThreshold", &st_BllData::criticUnderheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempUnderheatThreshold", &st_BllData::underheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempOverheatThreshold", &st_BllData::overheatThreshold),
        hxNode::readOnly("msanDiagnosticsTempCriticOverheatThreshold", &st_BllData::criticOverheatThreshold),
    };
    return table;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_methods(uriParameters p, request_rec* r) {
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_methods(p, r);
    // Only GET failures are traced; failures of other methods are returned without a trace.
    if (res.code != 0 && hxNode::methodOf(r) == hxNode::kGet) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_GET_uriParameters(uriParameters p, bool all,
                                                                                      rapidjson::Value& value,
                                                                                      hxNode::Allocator& a) {
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_GET_uriParameters(p, all, value, a);
    // The two traces differ only in their line, which tells a failed read of all sensors from a
    // failed read of one sensor.
    if (res.code != 0 && p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);   // all sensors
    if (res.code != 0 && !p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);  // one sensor
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::http_GET_uriQuery(uriParameters p, bool all,
                                                                                 rapidjson::Value& value,
                                                                                 hxNode::Allocator& a, request_rec* r) {
    hxResult_t res = hxNode::Mib<msanDiagnosticsTempEntry>::http_GET_uriQuery(p, all, value, a, r);
    // The trace's line tells a query over all sensors from one over a single sensor.
    if (res.code != 0 && p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);   // all sensors
    if (res.code != 0 && !p[1].empty()) hxNode::traceFailure(debug(), __func__, __LINE__);  // one sensor
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::readSlots(std::vector<st_BllData>& slots) {
    // Every slot of the reply's fixed sensor array is read, used or not, with 160 as the failure
    // code. The callers filter the slots.
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine,
                     [](CLIENT* c) { return rpc_sys_info_get_temperature_1(c); }, hxReplyCode, 160,
                     [&](const rpcSysInfoTemperatureResult* reply) {
                         for (unsigned i = 0; i < std::size(reply->sensors); ++i) {
                             const rpcSysInfoTemperature& sensor = reply->sensors[i];
                             st_BllData slot;
                             // The slot's index in the reply is its sensor id, so ids stay fixed
                             // whatever slots are used.
                             slot.sensorId = i;
                             slot.name = yrpc::textOfField(sensor.sensorName);
                             slot.current = sensor.current;
                             slot.criticUnderheatThreshold = sensor.criticUnderheatThreshold;
                             slot.underheatThreshold = sensor.underheatThreshold;
                             slot.overheatThreshold = sensor.overheatThreshold;
                             slot.criticOverheatThreshold = sensor.criticOverheatThreshold;
                             slot.inUse = sensor.used;
                             slots.push_back(slot);
                         }
                     });
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::_getDataAll(std::vector<st_BllData>& sensors) {
    std::vector<st_BllData> slots;
    hxResult_t res = readSlots(slots);
    // The two traces differ in their line, which tells a failed RPC call (kRpcCallNotSuccessful)
    // from another failure.
    if (res.code == kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0 && res.code != kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0) return res;
    // Only used slots form the table, so ids can have gaps; for example, used slots 0 and 2 give
    // the rows 0 and 2.
    for (const st_BllData& slot : slots)
        if (slot.inUse) sensors.push_back(slot);
    return res;
}

hxResult_t msanDiagnosticsTempTable::msanDiagnosticsTempEntry::_getDataBySensorId(unsigned int id, st_BllData& data) {
    std::vector<st_BllData> slots;
    hxResult_t res = readSlots(slots);
    if (res.code == kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0 && res.code != kRpcCallNotSuccessful) hxNode::traceFailure(debug(), __func__, __LINE__);
    if (res.code != 0) return res;
    for (const st_BllData& slot : slots) {
        if (slot.sensorId != id) continue;
        // A slot that exists but is not used gives 380, while an id beyond every slot gives 160
        // below.
        if (!slot.inUse) return fail(380, __LINE__);
        data = slot;
        return res;
    }
    // No slot has that number.
    return fail(160, __LINE__);
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
