// VELMARON-MSAN-MIB counters the OLT manager keeps per OLT port and day, read only:
//
//   msanOltPortSumStatTable/msanOltPortSumStatEntry=<slot>%2F<port>[/<member>][?fields=...]
//
// The table answers one OLT port's record of the day and lists no port without a key.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "../onu/onuManager.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOltPortSumStatTable {
public:
    static constexpr const char* sHxModuleName = "msanOltPortSumStatTable";
    static hxResult_t msanOltPortSumStatTable_(uriParameters p, request_rec* r) {
        return msanOltPortSumStatEntry::listLevel(p, r);
    }

    // The day's record of one port: an array of one, or under a "fields" query the entry
    // object itself.
    class msanOltPortSumStatEntry : public hxNode::Mib<msanOltPortSumStatEntry> {
    public:
        static constexpr const char* sHxModuleName = "OLT Port Sum Statistics";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=(" MSAN_IFKEY_OLT_PORT "))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 7}, 3};
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr const char* kEntryName = "msanOltPortSumStatEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOltPortSumStatTable"};

        struct st_BllData {
            std::string name;
            unsigned id = 0;
            rpcOltStatistics record{};
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // The day's record of the port; the conversion's result carries the failures.
        static hxResult_t _getData(const std::string& interfaceName, st_BllData& data);
        // No port: the table lists none (136).
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        static CLIENT* rpcOltManagerRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
