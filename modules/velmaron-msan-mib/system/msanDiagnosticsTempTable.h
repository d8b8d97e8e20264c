// VELMARON-MSAN-MIB msanDiagnosticsTempTable: the temperature sensors, read afresh from the system
// information daemon on every request. Read-only.
//
//   msanDiagnosticsTempTable/msanDiagnosticsTempEntry[=<slot>]  the sensor slots in use; debug verbs
#pragma once

#include <climits>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanDiagnosticsTempTable {
public:
    static constexpr const char* sHxModuleName = "msanDiagnosticsTempTable";
    static hxResult_t msanDiagnosticsTempTable_(uriParameters p, request_rec* r);

    // The sensor slots in use, 0 to 24. While the debug switch is on, a failure is traced where
    // it is met and in each handler it passes through.
    class msanDiagnosticsTempEntry : public hxNode::Mib<msanDiagnosticsTempEntry> {
    public:
        static constexpr const char* sHxModuleName = "Diagnostic Temp";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNumberListLevel;
        static constexpr const char* kEntryName = "msanDiagnosticsTempEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanDiagnosticsTempTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanDiagnosticsTempDebugSet";
        static constexpr unsigned kNumberKeyMax = INT_MAX;

        struct st_BllData {
            unsigned sensorId = 0;
            std::string name;
            int current = 0;
            int criticUnderheatThreshold = 0;
            int underheatThreshold = 0;
            int overheatThreshold = 0;
            int criticOverheatThreshold = 0;
            int inUse = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kIndexField = &st_BllData::sensorId;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_methods(uriParameters p, request_rec* r);
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t _getData(unsigned id, st_BllData& data) { return _getDataBySensorId(id, data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& sensors);
        static hxResult_t _getDataBySensorId(unsigned int id, st_BllData& data);
        static hxResult_t msanDiagnosticsTempDebugSet(bool on) { return debugSet(on); }
        static bool msanDiagnosticsTempDebugGet() { return debugGet(); }
        static CLIENT* rpcSysinfoRoutine();

    private:
        // The daemon's 25 slots, in use or not, in slot order.
        static hxResult_t readSlots(std::vector<st_BllData>& slots);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
