// VELMARON-MSAN-MIB msanOnuUpgradeTable: the ONU software upgrade task of each upgrade method
// (1 to 3), kept by the ONU manager, keyed by the method:
//
//   msanOnuUpgradeTable[/msanOnuUpgradeEntry[=<method>][/<member>]][?fields=...]
//
// GET reads one task or all tasks in use; PATCH changes one task's settings in one set call.
// Tasks are neither created nor deleted here.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuUpgradeTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuUpgradeTable";
    static hxResult_t msanOnuUpgradeTable_(uriParameters p, request_rec* r);

    class msanOnuUpgradeEntry : public hxNode::Mib<msanOnuUpgradeEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU upgrade";
        // The key is the whole text after "=": a decimal number, else 17.
        static constexpr const hxNode::Expression& kExpression = hxNode::kNumberListLevel;
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const char* kEntryName = "msanOnuUpgradeEntry";
        static constexpr const char* kKeyName = "msanOnuUpgradeMethod";
        // A method other than 1 to 3, or none on a PATCH.
        static constexpr int kMissingKeyCode = 273;
        // A PATCH sends only what the body gives: the daemon applies the masked fields.
        static constexpr bool kPatchReadsCurrent = false;
        // A keyed query shows the key's task only where the task read carries that method.
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuUpgradeDebugSet";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOnuUpgradeTable"};

        // Size of the participant port bitmap.
        static constexpr size_t kPortBytes = 1025;

        // One method's task; the mask holds the body's members (bit i: leaf i).
        struct st_BllData {
            unsigned method = 0;
            long option = 0;
            long rebootMode = 0;
            unsigned imageInstance = 0;
            char scheduledTime[9] = {};
            char rebootScheduledTime[9] = {};
            std::string ports = std::string(kPortBytes, '\0');
            uint32_t mask = 0;
        };
        static constexpr auto kIndexField = &st_BllData::method;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(unsigned method, st_BllData& data) { return _getMethod(method, data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& tasks) { return _getMethodAll(tasks); }
        static hxResult_t _getMethod(unsigned method, st_BllData& data);
        static hxResult_t _getMethodAll(std::vector<st_BllData>& tasks);
        // The key names a method (273 otherwise) before anything is read.
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t http_PATCH(uriParameters p, request_rec* r);
        // The set step: one set call with the member mask of what the body gave; a bitmap
        // replaces the method's participants.
        static hxResult_t _setValues(st_BllData& data);

        static hxResult_t msanOnuUpgradeDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuUpgradeDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuUpgradeRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
