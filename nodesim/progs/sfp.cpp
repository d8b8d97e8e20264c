// SFP daemon: the modules in the node's cages. Node file member "sfps".
#include "nodefile.h"
#include "reply.h"
#include "sfp.h"
#include "sim.h"
#include "table.h"

namespace nodesim {

struct SfpModule {
    unsigned number = 0;  // the SFP daemon's number of the cage
    bool present = true;
    std::string vendor;
    std::string serialNumber;
    unsigned wavelength = 0;
};

struct SfpTable : TableOf<SfpModule> {
    using Key = KeyOf<Number<&SfpModule::number>>;
    static constexpr rpcSfpResultCode ok = SFP_OK, notFound = SFP_NOT_FOUND;
};

struct Sfps : Section {
    Table<SfpTable> cages;

    void load(const rapidjson::Value& member) override {
        using namespace nodefile;
        std::vector<SfpModule> all;
        if (!member.IsArray()) throw NodeFileError("\"sfps\" is not a list");
        for (const auto& e : member.GetArray()) {
            object(e, "an SFP cage");
            all.push_back(SfpModule{number(e, "number", 0), flag(e, "present", true), text(e, "vendor", ""),
                                    text(e, "serialNumber", ""), number(e, "wavelength", 0)});
        }
        try {
            cages = std::move(all);
        } catch (const std::invalid_argument&) {
            throw NodeFileError("an SFP cage number given twice");
        }
    }
};

namespace {
const RegisterSection<Sfps> registered("sfps");
}  // namespace

}  // namespace nodesim

rpcSfpModuleInfo* rpc_sfp_get_sfp_module_info_1_svc(u_int number, struct svc_req*) {
    static rpcSfpModuleInfo r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSfpModuleInfo);
    auto found = nodesim::state<nodesim::Sfps>().cages.get(number);
    r.result = found.code;
    if (!found) return &r;
    // An empty cage answers with the signal mark -1.
    r.signal = found->present ? 1 : -1;
    if (found->present) {
        r.type = SFP_MODULE_SFP;
        r.wavelength = found->wavelength;
        nodesim::putText(r.vendorName, found->vendor);
        nodesim::putText(r.serialNumber, found->serialNumber);
    }
    return &r;
}
