// VELMARON-MSAN-MIB: the board, the processor load in total and per core, memory, disks and
// temperature sensors. All read-only, all read afresh from the system information daemon (the
// board type from the ports daemon) on every request.
//
//   msanBoardConfTable/msanBoardConfEntry[=<any key>][/<leaf>]   the local board, whatever the key
//   msanCpu[/<leaf>]                                            the processor as a whole
//   msanCpuDetailTable/msanCpuDetailEntry[=<core>][/<leaf>]     each core this host has online
//   msanMemory[/<leaf>]                                         read once per "fields" token
//   msanDiskTable/msanDiskEntry[=<disk>][/<leaf>]                disks 1 to 3
//   msanDiagnosticsTempTable/msanDiagnosticsTempEntry[=<slot>]  the sensor slots in use; debug verbs
#pragma once

#include <climits>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

class msanBoardConfTable {
public:
    static constexpr const char* sHxModuleName = "msanBoardConfTable";
    static hxResult_t msanBoardConfTable_(uriParameters p, request_rec* r);

    // One entry, the local board, whatever key the URL gives.
    class msanBoardConfEntry : public hxNode::Mib<msanBoardConfEntry> {
    public:
        static constexpr const char* sHxModuleName = "Board Configuration";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanBoardConfEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanBoardConfTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;

        struct st_BllData {
            std::string key;  // read, never used: there is one board
            int nr = 1;
            int position = 0;
            std::string type;
            std::string actualId;
            std::string serialNr;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::key;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string&, st_BllData& data) { return getBllData(data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& boards);
        static hxResult_t getBllData(st_BllData& data);
        // The board code of the ports daemon's board type; 152 for a type without one.
        static hxResult_t getBoardType(std::string& type);
        static CLIENT* rpcSysinfoRoutine();
        static CLIENT* rpcPortsRoutine();
    };
};

class msanCpu : public hxNode::Mib<msanCpu> {
public:
    static constexpr const char* sHxModuleName = "CPU";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanCpu"};
    static constexpr int kQueryRefusedCode = 14;

    struct st_BllData {
        unsigned cur = 0, max = 0, min = 0, avg = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return getCpuLoad(data); }
    static hxResult_t getCpuLoad(st_BllData& data);
    static CLIENT* rpcSysinfoRoutine();
};

class msanCpuDetailTable {
public:
    static constexpr const char* sHxModuleName = "msanCpuDetailTable";
    static hxResult_t msanCpuDetailTable_(uriParameters p, request_rec* r);

    // Cores 0 up to the number this host has online; a core the daemon refuses ends the table.
    class msanCpuDetailEntry : public hxNode::Mib<msanCpuDetailEntry> {
    public:
        static constexpr const char* sHxModuleName = "CPU Detail";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Number;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNumberListLevel;
        static constexpr const char* kEntryName = "msanCpuDetailEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanCpuDetailTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Position;
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;

        struct st_BllData {
            unsigned coreId = 0;
            unsigned cur = 0, max = 0, min = 0, avg = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kIndexField = &st_BllData::coreId;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A core number beyond int is no core number (17).
        static constexpr unsigned kNumberKeyMax = INT_MAX;
        static hxResult_t _getDataAll(std::vector<st_BllData>& cores) { return getCpuLoadCore(cores); }
        static hxResult_t getCpuLoadCore(std::vector<st_BllData>& cores);
        static CLIENT* rpcSysinfoRoutine();
    };
};

class msanMemory : public hxNode::Mib<msanMemory> {
public:
    static constexpr const char* sHxModuleName = "Memory";
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanMemory"};
    static constexpr bool kReadsPerToken = true;

    struct st_BllData {
        unsigned total = 0, free = 0, allocated = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t getMemory(unsigned long& total, unsigned long& free, unsigned long& allocated);
    static CLIENT* rpcSysinfoRoutine();
};

class msanDiskTable {
public:
    static constexpr const char* sHxModuleName = "msanDiskTable";
    static hxResult_t msanDiskTable_(uriParameters p, request_rec* r);

    // Disks 1, 2 and 3 from one reading. The key is decoded, then read as a number: a GET
    // names one disk (340 for another number), a query keeps the disk it names (none for
    // another number).
    class msanDiskEntry : public hxNode::Mib<msanDiskEntry> {
    public:
        static constexpr const char* sHxModuleName = "Disk";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanDiskEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanDiskTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kQueryReadsKeyEntry = false;

        struct st_BllData {
            std::string key;  // the disk number in decimal
            int diskType = 0;
            unsigned totalSpace = 0, usedSpace = 0, freeSpace = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::key;
        // Total, used and free space of disks 1, 2 and 3, in this order.
        using Usage = unsigned[9];

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The key as a whole decimal number within int (else 17), in its plain form.
        static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
        static hxResult_t _getData(const std::string& key, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& disks);
        static hxResult_t getBllData(Usage& usage);
        static hxResult_t copyData(unsigned k, const Usage& usage, st_BllData& data);
        static CLIENT* rpcSysinfoRoutine();
    };
};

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

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
