// VELMARON-MSAN-MIB operations under "/restconf/operations/VELMARON-MSAN-MIB:<name>", POST only
// and answered without an output document: saveConfig and clearConfig (CLI configuration
// daemon), reloadSystem (system information daemon) and systemSwUpgrade (the CLI configuration
// daemon fetches and installs a package from a file server).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {

class _operations_ {
public:
    static constexpr const char* sHxModuleName = "operations";

    // The operation named after the module's colon; 12 for any method but POST, whatever the
    // name; 14 for an empty or unknown name.
    static hxResult_t operations(uriParameters p, request_rec* r);

    // Saving and clearing may take minutes: their handle waits up to 300 seconds.
    class Config {
    public:
        static constexpr const char* sHxModuleName = "Config";
        static constexpr long kCallTimeoutSeconds = 300;

        static hxResult_t operation_saveConfig(uriParameters p, request_rec* r);
        static hxResult_t operation_clearConfig(uriParameters p, request_rec* r);
        static hxResult_t config_saveConfig();
        static hxResult_t config_clearConfig();
        static CLIENT* rpcCliConfigRoutine();
    };

    // Reload and software upgrade, on handles with the stubs' own time-out. The upgrade's body
    // members are read with the node template's leaf table.
    class System : public hxNode::Node<System> {
    public:
        static constexpr const char* sHxModuleName = "System";

        struct st_SwUpgrade {
            std::string url;
            int addressType = 0;
            std::string ipAddress;
            std::string dnsName;
            int protocol = 0;
            int port = 0;
            std::string userName;
            std::string password;
            std::string path;
            std::string package;
        };
        // The request and the members its body gave (leaf i of leaves() owns bit 1 << i).
        struct st_BllData : st_SwUpgrade {
            uint64_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t operation_reloadSystem(uriParameters p, request_rec* r);
        static hxResult_t operation_systemUpgrade(uriParameters p, request_rec* r);
        static hxResult_t system_reloadSystem();
        static hxResult_t system_swUpgrade(request_rec* r);
        // The download URL from the request's members; 421 names the first one missing, 163 one
        // that cannot be written into a URL. Nothing is sent to the daemon.
        static hxResult_t createUrl(st_BllData& data);
        static hxResult_t swUpgrade(st_BllData data);
        static CLIENT* rpcCliConfigRoutine();
        static CLIENT* rpcSysinfoRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB
