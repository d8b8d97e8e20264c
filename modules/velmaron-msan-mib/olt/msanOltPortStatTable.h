// VELMARON-MSAN-MIB counters the OLT manager keeps per OLT port and interval, read only:
//
//   msanOltPortStatTable/msanOltPortStatEntry=<slot>%2F<port>,<interval>[/<member>][?fields=...]
//
// The table answers one OLT port's records of an interval and lists no port without a key.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "../onu/onuManager.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOltPortStatTable {
public:
    static constexpr const char* sHxModuleName = "msanOltPortStatTable";
    static hxResult_t msanOltPortStatTable_(uriParameters p, request_rec* r) {
        return msanOltPortStatEntry::listLevel(p, r);
    }

    // The records of one interval of one port: the entries 1 to the reply's count (at most 98);
    // a "fields" query shows the first of them only.
    class msanOltPortStatEntry : public hxNode::MibLookUpList<msanOltPortStatEntry> {
    public:
        static constexpr const char* sHxModuleName = "OLT Port Statistics";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        // Entry name; the key "<port>,<interval>" (an OLT port key with one encoded separator,
        // the interval optional); a member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=((" MSAN_IFKEY_OLT_PORT ")(,([0-9]+)?)?))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 10}, 3};
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr const char* kEntryName = "msanOltPortStatEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOltPortStatTable"};

        struct st_BllData {
            std::string name;            // the key as the URL gives it, decoded
            unsigned id = 0;             // its interface id
            unsigned interval = 0;       // the interval asked for
            rpcOltStatistics record{};   // the record shown
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The entries a GET shows: no port 136, no interval 460; a query keeps the first.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries);
        // The interval's records of the port; the conversion's result carries the failures.
        static hxResult_t _getData(const std::string& interfaceName, unsigned interval,
                                   std::vector<st_BllData>& entries);
        static CLIENT* rpcOltManagerRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
