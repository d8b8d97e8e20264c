// The SNTP client's time zone and daylight saving rules of VELMARON-MSAN-MIB. Offsets and times
// of day are shown and taken as "hours:minutes" texts, sign included, and travel to the network
// daemon as hours * 100 + minutes. A PATCH reads the record first, then runs up to four writers
// (zone, daylight saving offset, start rule, end rule), each sending the current values with the
// body's members over them.
#pragma once

#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanSntpGlobal : public hxNode::Mib<msanSntpGlobal> {
public:
    static constexpr const char* sHxModuleName = "SNTP Global";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSntpGlobal"};
    static constexpr bool kReadsPerToken = true;

    struct st_BllData {
        char name[100] = {};
        int offset = 0;  // hours * 100 + minutes
        int dstOffset = 0;
        long startMonth = 0, startWeek = 0, startDay = 0;
        int startTime = 0;
        long endMonth = 0, endWeek = 0, endDay = 0;
        int endTime = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data) { return getTimeZone(data); }
    // The two day-in-week rules name themselves otherwise when out of range than in type errors.
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

    static hxResult_t getTimeZone(st_BllData& data);
    static hxResult_t setSntpTimeZone(const st_BllData& data);
    static hxResult_t setSntpTimeZoneDstOffset(const st_BllData& data);
    static hxResult_t setSntpTimeZoneDstStart(const st_BllData& data);
    static hxResult_t setSntpTimeZoneDstEnd(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
