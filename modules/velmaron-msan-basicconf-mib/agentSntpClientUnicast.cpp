// The SNTP client unicast group: only its variation points.
#include "agentSntpClientUnicast.h"

#include "hxBll.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

const std::vector<hxNode::Leaf<agentSntpClientUnicast::st_BllData>>& agentSntpClientUnicast::leaves() {
    using R = st_BllData;
    // Read from bodies for its type only: there is nothing to send it with.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("agentSntpClientUnicastPollInterval", &R::pollInterval, "Poll Interval"),
    };
    return table;
}

hxResult_t agentSntpClientUnicast::sntpClient_getInfo(st_BllData& data) {
    rpcSntpInfoWSHost info{};
    hxResult_t res = hxBll::network::sntp_getInfo(info);
    if (res.code == 0) data.pollInterval = info.info.unicast.pollInterval;
    return res;
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
