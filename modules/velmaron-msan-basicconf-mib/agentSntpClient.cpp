// The SNTP client group: only its variation points.
#include "agentSntpClient.h"

#include "hxBll.h"
#include "sntpConfig.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The mode is written through sntpClient_setMode. The port is computed, so a body cannot change
// it.
const std::vector<hxNode::Leaf<agentSntpClient::st_BllData>>& agentSntpClient::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("agentSntpClientMode", &R::mode, "Mode", sntpClient_setMode),
        hxNode::computed<R>("agentSntpClientPort", &showSntpPort<R>),
    };
    return table;
}

// Reads the whole SNTP record, servers included, and keeps only its mode. On a failed read, data
// keeps its previous mode.
hxResult_t agentSntpClient::sntpClient_getMode(st_BllData& data) {
    rpcSntpConfigWSHost config{};
    hxResult_t res = hxBll::network::sntp_get(config);
    if (res.code == 0) data.mode = config.config.mode;
    return res;
}

// changeSntpConfig hands over the record as the daemon holds it. Only the mode is changed, so the
// server slots go back as they were read.
hxResult_t agentSntpClient::sntpClient_setMode(const st_BllData& data) {
    return changeSntpConfig([&](rpcSntpConfigHost& config) {
        config.mode = data.mode;
        return result();
    });
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
