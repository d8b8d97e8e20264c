// The FTP server container: only its variation points.
#include "msanFtpServerGlobal.h"

#include "hxRpcCall.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

CLIENT* msanFtpServerGlobal::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

const std::vector<hxNode::Leaf<msanFtpServerGlobal::st_BllData>>& msanFtpServerGlobal::leaves() {
    using R = st_BllData;
    // The table has one leaf. A PATCH of msanFtpServerAdminState stores into enabled and reaches
    // the daemon through network_setFtpServerAdminState.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::truthValue("msanFtpServerAdminState", &R::enabled, "FTP Server Admin State",
                                network_setFtpServerAdminState),
    };
    return table;
}

// The daemon answers 0 while the server is enabled.
hxResult_t msanFtpServerGlobal::network_getFtpServerAdminState(st_BllData& data) {
    // Any reply other than NETWORK_OK reads as disabled.
    return hxRpcCall(
        result("FTP Server Admin State"), NETWORK_PROG, rpcNetworkRoutine,
        [](CLIENT* c) { return rpc_network_is_ftp_enabled_1(c); }, hxNoStatus, 0,
        [&](const rpcNetworkResult* reply) { data.enabled = *reply == NETWORK_OK; });
}

hxResult_t msanFtpServerGlobal::network_setFtpServerAdminState(const st_BllData& data) {
    // The bool is sent as the RPC TRUE or FALSE, and the daemon's reply is taken as the call's
    // status.
    return hxRpcCall(
        result("FTP Server Admin State"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_ftp_enable_1(data.enabled ? TRUE : FALSE, c); }, hxReplyIsStatus, 161,
        hxNoCopy);
}


}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
