// VELMARON-MSAN-MIB msanSystem: only its variation points.
#include "msanSystem.h"

#include "cliconfig.h"
#include "hxRpcCall.h"
#include "network.h"
#include "sysinfo.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;

// A read whose daemon refuses it.
constexpr int kReadRefused = 160;

CLIENT* msanSystem::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

CLIENT* msanSystem::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

CLIENT* msanSystem::rpcCliconfigRoutine() { return programClient<CLICONFIG_PROG>(); }

const std::vector<Leaf<msanSystem::st_BllData>>& msanSystem::leaves() {
    // Only the date and time has a setter; the shelf and chassis identifiers are read-only.
    static const std::vector<Leaf<st_BllData>> table = {
        // Passed through as the daemon gives and takes it: its format is the daemon's.
        hxNode::mib::writable("msanDateTime", &st_BllData::dateTime, "Date Time", setDateTime),
        hxNode::mib::leaf("msanShelfIdConf", &st_BllData::shelfId, "Shelf ID"),
        hxNode::mib::leaf("msanChassisId", &st_BllData::chassisId, "Chassis ID"),
    };
    return table;
}

hxResult_t msanSystem::_getData(st_BllData& data) {
    // Each read runs only if the one before it succeeded, so the first failure is the result
    // returned and the later fields keep their defaults.
    hxResult_t res = getDateTime(data);
    if (res.code == 0) res = getShelfId(data);
    if (res.code == 0) res = getChassisId(data);
    return res;
}

hxResult_t msanSystem::getDateTime(st_BllData& data) {
    return hxRpcCall(
        result("Date Time"), NETWORK_PROG, rpcNetworkRoutine, [](CLIENT* c) { return rpc_network_get_time_info_1(c); },
        hxReplyCode, kReadRefused,
        [&](const rpcNetworkTimeResult* reply) { data.dateTime = yrpc::textOfField(reply->dateTime); });
}

hxResult_t msanSystem::getShelfId(st_BllData& data) {
    return hxRpcCall(
        result("Shelf ID"), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_shelfid_1(c); },
        hxReplyCode, kReadRefused,
        [&](const rpcResultShelfId* reply) { data.shelfId = reply->shelfId != nullptr ? reply->shelfId : ""; });
}

hxResult_t msanSystem::getChassisId(st_BllData& data) {
    return hxRpcCall(
        result("Chassis ID"), CLICONFIG_PROG, rpcCliconfigRoutine,
        [](CLIENT* c) { return cliconfig_rpc_get_chassis_id_1(c); },
        [](const CliConfigRpcChassisRet* reply) { return static_cast<int>(reply->status); }, kReadRefused,
        [&](const CliConfigRpcChassisRet* reply) { data.chassisId = reply->chassisId; });
}

hxResult_t msanSystem::setDateTime(const st_BllData& data) {
    return hxRpcCall(
        result("Date Time"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_time_info_1(const_cast<char*>(data.dateTime.c_str()), c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
