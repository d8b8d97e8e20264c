// SFP daemon: the modules in the node's cages. Node file member "sfps".
#include <algorithm>
#include <iterator>

#include "nodefile.h"
#include "reply.h"
#include "sfp.h"
#include "sfp_state.h"
#include "sim.h"

namespace nodesim {

// Every entry is read into a local list before anything is assigned, so a list that is not an
// array, or a bad entry, throws before `cages` changes. Missing members take the defaults given
// here; other module fields keep the SfpModule defaults.
void Sfps::load(const rapidjson::Value& member) {
    using namespace nodefile;
    std::vector<SfpModule> all;
    if (!member.IsArray()) throw NodeFileError("\"sfps\" is not a list");
    for (const auto& e : member.GetArray()) {
        object(e, "an SFP cage");
        SfpModule m;
        m.number = number(e, "number", 0);
        m.present = flag(e, "present", true);
        m.vendor = text(e, "vendor", "");
        m.serialNumber = text(e, "serialNumber", "");
        m.wavelength = number(e, "wavelength", 0);
        all.push_back(m);
    }
    try {
        // The assignment to `cages` is what rejects repeated cage numbers, by throwing
        // invalid_argument, which is turned into a node file error.
        cages = std::move(all);
    } catch (const std::invalid_argument&) {
        throw NodeFileError("an SFP cage number given twice");
    }
}

namespace {
const RegisterSection<Sfps> registered("sfps");
}  // namespace

}  // namespace nodesim

rpcSfpModuleInfo* rpc_sfp_get_sfp_module_info_1_svc(u_int number, struct svc_req*) {
    static rpcSfpModuleInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSfpModuleInfo);
    // An unknown cage answers only the table's code.
    auto found = nodesim::state<nodesim::Sfps>().cages.get(number);
    r.result = found.code;
    if (!found) return &r;
    const nodesim::SfpModule& m = *found;
    // A known cage answers the module's own stored result, which need not be OK.
    r.result = static_cast<rpcSfpResultCode>(m.result);
    // An empty cage answers with the signal mark -1.
    r.signal = m.present ? m.signal : -1;
    // For an empty cage only the result and the signal mark are filled; all other fields stay as
    // freshReply left them.
    if (!m.present) return &r;
    r.type = static_cast<rpcSfpModuleType>(m.type);
    r.bitRate = m.bitRate;
    r.range = m.range;
    r.wavelength = m.wavelength;
    nodesim::putText(r.vendorName, m.vendor);
    nodesim::putText(r.revision, m.revision);
    nodesim::putText(r.serialNumber, m.serialNumber);
    std::copy(std::begin(m.manufacturingDate), std::end(m.manufacturingDate), r.manufacturingDate);
    r.state = m.state;
    std::copy(std::begin(m.temperature), std::end(m.temperature), r.temperature);
    std::copy(std::begin(m.voltage), std::end(m.voltage), r.voltage);
    std::copy(std::begin(m.biasCurrent), std::end(m.biasCurrent), r.biasCurrent);
    std::copy(std::begin(m.txPower), std::end(m.txPower), r.txPower);
    std::copy(std::begin(m.rxPower), std::end(m.rxPower), r.rxPower);
    return &r;
}
