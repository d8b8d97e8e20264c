// VELMARON-MSAN-MIB: the MAC source guard error-disable states of the ports, kept by the MAC
// security daemon.
//
//   msanErrorDisablePortTable[/msanErrorDisablePortEntry[=<interface>][/<leaf>]]
//   msanErrorDisablePortTable/debugEnable|debugDisable|debugGet
//
// The interface key is the interface text with its slashes written "%2F".
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanErrorDisablePortTable {
public:
    static constexpr const char* sHxModuleName = "msanErrorDisablePortTable";
    static hxResult_t msanErrorDisablePortTable_(uriParameters p, request_rec* r);

    // Per interface of the daemon's lists: error-disabled (2) or not (1), the cause, the time
    // left until recovery and the error-disable count. Read only. Without a key the three whole
    // lists are joined by interface name; a key is looked up in five calls (its number, its
    // type, then the three lists), and interfaces of types 3, 4 and 6 are refused (131).
    class msanErrorDisablePortEntry : public hxNode::Mib<msanErrorDisablePortEntry> {
    public:
        static constexpr const char* sHxModuleName = "Error disable port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const hxNode::Expression& kExpression = hxNode::kInterfaceListLevel;
        static constexpr const char* kEntryName = "msanErrorDisablePortEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanErrorDisablePortTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanErrorDisablePortDebugSet";

        struct st_BllData {
            std::string ifName;
            int status = 1;  // 2 error-disabled
            std::string cause;
            unsigned timeLeft = 0;
            unsigned counter = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::ifName;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string& ifName, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        static hxResult_t _getInterfaceId(const std::string& ifName, unsigned& id);
        static hxResult_t msanErrorDisablePortDebugSet(bool on) { return debugSet(on); }
        static bool msanErrorDisablePortDebugGet() { return debugGet(); }
        static CLIENT* rpcMacsgRoutine();
        static CLIENT* rpcInterfacesRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
