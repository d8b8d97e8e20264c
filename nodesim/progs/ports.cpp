// Ports daemon: the board type of the node, as the node description gives it.
#include "ports.h"
#include "ports_state.h"
#include "reply.h"
#include "sim.h"

namespace {
const nodesim::RegisterSection<nodesim::Ports> registered(nullptr);
}  // namespace

rpcResultBoardType* rpc_get_board_type_1_svc(struct svc_req*) {
    static rpcResultBoardType r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultBoardType);
    r.boardType = static_cast<rpcBoardType>(nodesim::state<nodesim::Node>().boardType);
    r.code = static_cast<rpcPortsResultCode>(nodesim::state<nodesim::Ports>().boardTypeStatus);
    return &r;
}
