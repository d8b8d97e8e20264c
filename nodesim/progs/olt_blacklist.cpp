// OLT manager, the ONU blacklist dump (procedure 14): 1024 places, the stored entries first.
#include <algorithm>

#include "olt.h"
#include "olt_blacklist_state.h"
#include "reply.h"
#include "sim.h"

namespace {

const nodesim::RegisterSection<nodesim::OltBlackList> registered(nullptr);

}  // namespace

rpcBlackListGetAll* rpc_blacklist_dump_1_svc(struct svc_req*) {
    static rpcBlackListGetAll r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcBlackListGetAll);
    const auto& entries = nodesim::state<nodesim::OltBlackList>().entries;
    const size_t places = sizeof r.entries / sizeof r.entries[0];
    std::copy_n(entries.begin(), std::min(entries.size(), places), r.entries);
    return &r;
}
