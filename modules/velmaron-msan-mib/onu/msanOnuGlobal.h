// VELMARON-MSAN-MIB msanOnuGlobal: the settings of all ONUs of the node (authentication method,
// auto learning, data encryption), the SNMP trap daemon's two ONU change counters, the manual
// start of every manual upgrade task, and the fetch of an ONU default configuration file from
// an FTP or TFTP server:
//
//   msanOnuGlobal[/<member>][?fields=...]
//
// PATCH reads nothing first and sends each member the body gives to its own setter.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuGlobal : public hxNode::Mib<msanOnuGlobal> {
public:
    static constexpr const char* sHxModuleName = "ONU Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr bool kPatchReadsCurrent = false;
    static constexpr bool kDebugChildren = true;
    static constexpr const char* kDebugSetName = "msanOnuGlobalDebugSet";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOnuGlobal"};

    // A default configuration file to fetch, as the body's text gives it.
    struct defConfFileGet {
        std::string text;       // "<protocol>:<location>[ <local name>]"
        std::string url;
        int protocol = 0;       // 0 FTP, 1 TFTP
        std::string localFile;
    };

    struct st_BllData {
        int manualStart = 0;           // 1: start every manual upgrade task
        long authMethod = 0;           // rpcOnuAuthenticationMethod
        long autoLearning = 0;         // rpcOnuAutoLearning
        unsigned blackListChanges = 0;
        unsigned operStatusChanges = 0;
        long encryption = 0;           // 1 on, 2 off
        std::string download;          // the body's download text
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return _getValues(data); }
    static hxResult_t _getValues(st_BllData& data);
    static hxResult_t setManualStart(const st_BllData& data);
    static hxResult_t setAuthMethod(const st_BllData& data);
    static hxResult_t setAutoLearning(const st_BllData& data);
    static hxResult_t setEncryption(const st_BllData& data);
    static hxResult_t setDefaultConfigFileGet(const st_BllData& data);
    static hxResult_t _copyFromUrlToFile(const defConfFileGet& request);

    static hxResult_t msanOnuGlobalDebugSet(bool on) { return debugSet(on); }
    static bool msanOnuGlobalDebugGet() { return debugGet(); }

    static CLIENT* rpcOnuEquipmentRoutine();
    static CLIENT* rpcVxSnmpV3Routine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
