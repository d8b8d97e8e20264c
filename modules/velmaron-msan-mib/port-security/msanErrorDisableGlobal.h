// VELMARON-MSAN-MIB: the MAC source guard error-disable settings, kept by the MAC security
// daemon.
//
//   msanErrorDisableGlobal[/<leaf>|/debugEnable|/debugDisable|/debugGet]
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// The recovery interval in minutes over the daemon's seconds, and whether the MAC source guard
// is a detection cause and an automatic recovery cause (1 yes, 2 no). PATCH sets the members
// given, in the order interval, detection, recovery.
class msanErrorDisableGlobal : public hxNode::Mib<msanErrorDisableGlobal> {
public:
    static constexpr const char* sHxModuleName = "Error-disable Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanErrorDisableGlobal"};
    static constexpr bool kDebugChildren = true;
    static constexpr const char* kDebugSetName = "msanErrorDisableGlobalDebugSet";
    static constexpr bool kUrlLeafOverQuery = true;
    static constexpr bool kPatchReadsCurrent = false;
    static constexpr bool kIntegerMembers = true;

    struct st_BllData {
        int recoveryInterval = 0;  // minutes
        bool macSgDetection = false;
        bool macSgRecovery = false;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t setRecoveryInterval(const st_BllData& data);
    static hxResult_t setDetection(const st_BllData& data);
    static hxResult_t setRecovery(const st_BllData& data);
    static hxResult_t msanErrorDisableGlobalDebugSet(bool on) { return debugSet(on); }
    static bool msanErrorDisableGlobalDebugGet() { return debugGet(); }
    static CLIENT* rpcMacsgRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
