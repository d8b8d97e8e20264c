// The IGMP snooping settings of VELMARON-MSAN-MIB, kept by the IGMP daemon: the logging VLAN,
// the action on a violation, the group membership interval, the max response time, the
// version filters and an action leaf that flushes the snooping state and resets the
// statistics. GET reads every value; PATCH sets the members the body gives, in leaf order.
//
//   msanIgmpSnoopingGlobal[/<leaf>|/debugEnable|/debugDisable|/debugGet]
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanIgmpSnoopingGlobal : public hxNode::Mib<msanIgmpSnoopingGlobal> {
public:
    static constexpr const char* sHxModuleName = "IGMP Snooping Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanIgmpSnoopingGlobal"};
    static constexpr bool kDebugChildren = true;
    static constexpr const char* kDebugSetName = "msanIgmpSnoopingGlobalDebugSet";
    static constexpr bool kUrlLeafOverQuery = true;
    // The daemon applies each member on its own: only the members given are sent.
    static constexpr bool kPatchReadsCurrent = false;
    static constexpr bool kIntegerMembers = true;

    // The values as the MIB shows them.
    struct st_BllData {
        int loggingVlan = 0;             // 0: none (the daemon's 4095)
        int violationAction = 0;         // rpcIgmpCacAction
        unsigned membershipInterval = 0;
        unsigned maxResponseTime = 0;
        int version = 0;                 // 1: versions 1 and 2 filtered, 2: version 1 only, 3: version 2 only
        bool clear = false;              // flush and reset when set
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    // Every value, in leaf order; the version filters of versions 0, 1 and 2 are all read.
    static hxResult_t _getData(st_BllData& data);

    static hxResult_t setLoggingVlan(const st_BllData& data);
    static hxResult_t setViolationAction(const st_BllData& data);
    static hxResult_t setGroupMembershipInterval(const st_BllData& data);
    static hxResult_t setMaxResponseTime(const st_BllData& data);
    // The filters of version 1, then version 2.
    static hxResult_t setVersion(const st_BllData& data);
    // Flush and statistics reset, both called before either answer counts.
    static hxResult_t setClear(const st_BllData& data);

    static hxResult_t msanIgmpSnoopingGlobalDebugSet(bool on) { return debugSet(on); }
    static bool msanIgmpSnoopingGlobalDebugGet() { return debugGet(); }
    static CLIENT* rpcIgmpRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
