// VELMARON-MSAN-MIB msanOltGlobal: the OLT-wide settings, the two heartbeat parameters of OLT
// protection switching and a trigger that refreshes the blacklist of every OLT port.
//
//   msanOltGlobal[/<member>][?fields=...]
//
// A query reads the heartbeat again for each of its tokens. PATCH sends what the body gives,
// without reading first.
#pragma once

#include <array>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOltGlobal : public hxNode::Mib<msanOltGlobal> {
public:
    static constexpr const char* sHxModuleName = "OLT global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOltGlobal"};
    static constexpr bool kReadsPerToken = true;
    static constexpr bool kPatchReadsCurrent = false;
    static constexpr std::array<const char*, 3> kSetterOrder{"msanOltProtectSwitchHeartbeatRepetitionDelay",
                                                             "msanOltProtectSwitchHeartbeatLossThreshold",
                                                             "msanOltBlackListRefresh"};

    struct st_BllData {
        long repetitionDelay = 0;  // the daemon's unsigned values, never negative
        long lossThreshold = 0;
        long blackListRefresh = 0;  // a PATCH's request: 1 refresh, 2 none
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t setHbRepetitionDelay(const st_BllData& data);
    static hxResult_t setHbLossThreshold(const st_BllData& data);
    static hxResult_t blackListRefresh(const st_BllData& data);
    static CLIENT* rpcOltmanagerRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
