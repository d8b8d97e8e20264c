// The SNTP client's unicast poll interval in VELMARON-MSAN-BASICCONF-MIB, read through the
// network daemon's SNTP wrappers.
#pragma once

#include <vector>

#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The unicast poll interval. The daemon has no call to set it: a PATCH checks the member's
// type and sends nothing.
class agentSntpClientUnicast : public hxNode::Mib<agentSntpClientUnicast> {
public:
    static constexpr const char* sHxModuleName = "Agent SNTP Client Unicast";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSntpClientUnicast"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        int pollInterval = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return sntpClient_getInfo(data); }
    static hxResult_t sntpClient_getInfo(st_BllData& data);
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
