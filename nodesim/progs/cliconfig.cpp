// CLI configuration daemon: configuration save and clear, software upgrade requests, the
// chassis identifier.
#include <chrono>
#include <thread>

#include "cliconfig.h"
#include "cliconfig_state.h"
#include "reply.h"
#include "sim.h"

namespace {

// Registered with no node-file member: the state starts from CliConfig's defaults.
const nodesim::RegisterSection<nodesim::CliConfig> registered(nullptr);

nodesim::CliConfig& cli() { return nodesim::state<nodesim::CliConfig>(); }

// The delay is read on every call, so a change a test makes applies from the next request.
void waitAsConfigured() {
    if (cli().replyDelayMs != 0) std::this_thread::sleep_for(std::chrono::milliseconds(cli().replyDelayMs));
}

// A save or a clear: its status, and the count of those done.
CliConfigRpcRet* configAnswer(int status, unsigned& done) {
    static CliConfigRpcRet r;
    // The delay comes before the answer. Only status 0 counts as done: with saveStatus 1 a save
    // answers 1 and saves stays unchanged.
    waitAsConfigured();
    r = static_cast<CliConfigRpcRet>(status);
    if (status == 0) ++done;
    return &r;
}

}  // namespace

CliConfigRpcRet* cliconfig_rpc_save_config_script_1_svc(struct svc_req*) {
    return configAnswer(cli().saveStatus, cli().saves);
}

CliConfigRpcRet* cliconfig_rpc_clear_config_1_svc(struct svc_req*) {
    return configAnswer(cli().clearStatus, cli().clears);
}

int* cliconfig_rpc_upgrade_to_package_1_svc(char* url, char* package, struct svc_req*) {
    static int r;
    waitAsConfigured();
    // Null arguments are kept as empty strings, and every request answers 0.
    cli().upgrades.push_back({url ? url : "", package ? package : ""});
    r = 0;
    return &r;
}

CliConfigRpcChassisRet* cliconfig_rpc_get_chassis_id_1_svc(struct svc_req*) {
    static CliConfigRpcChassisRet r;
    nodesim::freshReply(r, (xdrproc_t)xdr_CliConfigRpcChassisRet);
    r.chassisId = cli().chassisId;
    r.status = CLICONFIG_OK;
    return &r;
}

CliConfigRpcResultPacksAndStatus* cliconfig_rpc_get_boot_packages_and_status_1_svc(struct svc_req*) {
    static CliConfigRpcResultPacksAndStatus r;
    nodesim::freshReply(r, (xdrproc_t)xdr_CliConfigRpcResultPacksAndStatus);
    const auto& packages = cli().bootPackages;
    r.value = cli().bootPackagesStatus;
    // count carries the full list size but at most five entries are filled: with 7 packages, count
    // is 7 and entries 0 to 4 are set, the first active and the rest backup.
    r.count = static_cast<u_int>(packages.size());
    for (size_t k = 0; k < packages.size() && k < 5; ++k) {
        nodesim::putText(r.packs[k].name, packages[k]);
        r.packs[k].status = k == 0 ? CLICONFIG_PACK_ACTIVE : CLICONFIG_PACK_BACKUP;
    }
    return &r;
}
