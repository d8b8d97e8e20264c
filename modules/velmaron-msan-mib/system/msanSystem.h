// VELMARON-MSAN-MIB msanSystem: the node's date and time (which a PATCH sets), its shelf
// identifier and its chassis identifier, each from a daemon of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSystem : public hxNode::Mib<msanSystem> {
public:
    static constexpr const char* sHxModuleName = "System";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSystem"};
    static constexpr int kQueryRefusedCode = 14;
    // Only the date and time is written, by a call of its own: nothing to read first.
    static constexpr bool kPatchReadsCurrent = false;

    struct st_BllData {
        std::string dateTime;
        std::string shelfId;
        int chassisId = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    // Every GET reads all three, in this order, whatever it shows.
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t getDateTime(st_BllData& data);
    static hxResult_t getShelfId(st_BllData& data);
    static hxResult_t getChassisId(st_BllData& data);
    static hxResult_t setDateTime(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
    static CLIENT* rpcSysinfoRoutine();
    static CLIENT* rpcCliconfigRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
