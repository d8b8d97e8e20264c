// VELMARON-MSAN-MIB: the DHCP relay agent's settings of full mode, kept by its daemon.
//
//   msanDhcpRaGlobal[/<leaf>]
//
// GET reads the mode, the circuit-ID format, the remote-ID format and the server, in that
// order; PATCH sets the members given in the order mode, server, circuit-ID, remote-ID.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanDhcpRaGlobal : public hxNode::Mib<msanDhcpRaGlobal> {
public:
    static constexpr const char* sHxModuleName = "DHCP RA Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanDhcpRaGlobal"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kPatchReadsCurrent = false;

    struct st_BllData {
        bool fullMode = false;
        unsigned defaultServerIp = 0;  // first octet most significant
        // The daemon's 129 characters and a NUL.
        char circuitIdFormat[130] = {};
        char remoteIdFormat[130] = {};
        uint32_t mask = 0;
    };

    // A value a leaf does not take names the leaf; a type error names its reader.
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);

    static hxResult_t getFullMode(st_BllData& data);
    static hxResult_t getDefaultIpServerFull(st_BllData& data);
    static hxResult_t getCircuitIdCustomFormat(st_BllData& data);
    static hxResult_t getRemoteIdCustomFormat(st_BllData& data);
    static hxResult_t setFullMode(const st_BllData& data);
    static hxResult_t setDefaultIpServerFull(const st_BllData& data);
    static hxResult_t setCircuitIdCustomFormat(const st_BllData& data);
    static hxResult_t setRemoteIdCustomFormat(const st_BllData& data);
    static CLIENT* rpcDhcpRaRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
