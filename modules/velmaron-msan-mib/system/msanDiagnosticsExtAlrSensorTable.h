// VELMARON-MSAN-MIB msanDiagnosticsExtAlrSensorTable: the node's seven external alarm inputs
// (contacts), each with an alarm flag and a logic flag. The diagnostics daemon keeps them by
// position and reads and writes all seven at once.
//
//   msanDiagnosticsExtAlrSensorTable/msanDiagnosticsExtAlrSensorEntry[=<name>][/<leaf>]
//
// GET lists the seven in position order (a key keeps the input of that name, none for an
// unknown one); PATCH of one input reads the seven, changes that input's flags the body gives
// and writes the seven back.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "diagnostics.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Entry name, a key of letters and digits, leaf.
inline constexpr hxNode::Expression kSensorListLevel = {
    "([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9]+))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 5}, 3};

class msanDiagnosticsExtAlrSensorTable {
public:
    static constexpr const char* sHxModuleName = "msanDiagnosticsExtAlrSensorTable";
    static hxResult_t msanDiagnosticsExtAlrSensorTable_(uriParameters p, request_rec* r);

    class msanDiagnosticsExtAlrSensorEntry : public hxNode::Mib<msanDiagnosticsExtAlrSensorEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const hxNode::Expression& kExpression = kSensorListLevel;
        static constexpr const char* kEntryName = "msanDiagnosticsExtAlrSensorEntry";
        static constexpr const char* kKeyName = "msanDiagnosticsExtAlrSensorName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanDiagnosticsExtAlrSensorTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
        // One object per PATCH (an array is 18); a PATCH without a body sets nothing (16).
        static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
        static constexpr int kMissingKeyCode = 6002;
        // The seven are read by the write itself, right before it sends them back.
        static constexpr bool kPatchReadsCurrent = false;
        static constexpr int kSensorCount = 7;

        struct st_BllData {
            std::string name;
            int sensorId = 0;  // position in the daemon's array
            int alarm = 0;     // 0 clear, 1 set, as the daemon has them
            int logic = 0;
            std::vector<rpcSensor> sensors;  // the seven as read
            uint32_t mask = 0;               // 0x1 name, 0x2 alarm, 0x4 logic
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The input is the URL's, never the body's: a PATCH without a key is 6002.
        static hxResult_t http_PATCH(uriParameters p, request_rec* r);
        static hxResult_t _getDataAll(std::vector<st_BllData>& inputs);
        // Reads the seven afresh, puts the body's flags at the URL's input and writes the seven.
        static hxResult_t _setValues(st_BllData& data);

        static const char* sensorType_toString(int id);
        // The position of the input named so (exact case), or 6001.
        static hxResult_t getIdForSensorType(const std::string& name, int& id);
        static hxResult_t getSensorData(std::vector<rpcSensor>& sensors);
        static hxResult_t setSensorData(const std::vector<rpcSensor>& sensors);
        static CLIENT* rpcDiagnosticsClient();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
