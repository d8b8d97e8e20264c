// VELMARON-MSAN-MIB msanDiskTable: disk use, read afresh from the system information daemon on
// every request. Read-only.
//
//   msanDiskTable/msanDiskEntry[=<disk>][/<leaf>]   disks 1 to 3
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
