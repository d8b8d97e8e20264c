// The default authentication list of VELMARON-MSAN-BASICCONF-MIB, kept by the user accounting
// daemon in its record of defaults.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxBll.h"
#include "hxNodeMib.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// The default authentication list: the list name of the daemon's record of defaults.
class agentAuthenticationGroup : public hxNode::Mib<agentAuthenticationGroup> {
public:
    static constexpr const char* sHxModuleName = "Agent Authentication Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentAuthenticationGroup"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kReadsCurrentAfterBody = true;

    struct st_BllData {
        char defaultList[16] = {};
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t authentication_setDefault(const st_BllData& data);
    static CLIENT* rpcUARoutine() { return hxBll::userAccounting::rpcUARoutine(); }
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
