// SFP daemon: the modules in the node's cages.
#include "reply.h"
#include "sfp.h"
#include "sim.h"

rpcSfpModuleInfo* rpc_sfp_get_sfp_module_info_1_svc(u_int number, struct svc_req*) {
    static rpcSfpModuleInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSfpModuleInfo);
    const nodesim::SfpModule* found = nullptr;
    for (const auto& s : nodesim::state().sfps)
        if (s.number == number) found = &s;
    if (found == nullptr) {
        r.result = SFP_NOT_FOUND;
        return &r;
    }
    // An empty cage answers with the signal mark -1.
    r.signal = found->present ? 1 : -1;
    if (found->present) {
        r.type = SFP_MODULE_SFP;
        r.wavelength = found->wavelength;
        nodesim::putText(r.vendorName, found->vendor);
        nodesim::putText(r.serialNumber, found->serialNumber);
    }
    r.result = SFP_OK;
    return &r;
}
