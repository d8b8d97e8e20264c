// The SNTP client of VELMARON-MSAN-BASICCONF-MIB: its mode, reached through the network
// daemon's SNTP wrappers. The mode travels with the server slots in one configuration record
// (sntpConfig.h).
#pragma once

#include <vector>

#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The client mode, and the SNTP port, which is always 123.
class agentSntpClient : public hxNode::Mib<agentSntpClient> {
public:
    static constexpr const char* sHxModuleName = "Agent SNTP Client";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSntpClient"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        int mode = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return sntpClient_getMode(data); }
    static hxResult_t sntpClient_getMode(st_BllData& data);
    // The record is read again under the lock, so the servers sent are the daemon's own.
    static hxResult_t sntpClient_setMode(const st_BllData& data);
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
