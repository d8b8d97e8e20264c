// VELMARON-MSAN-MIB msanOnuBlackListTable: the ONUs the OLT manager keeps on its blacklist, per
// OLT port, read-only:
//
//   msanOnuBlackListTable[/msanOnuBlackListEntry[=0%2F<port>][/<member>]][?fields=...]
//
// Each request reads the whole blacklist once; a key keeps the entries of its port.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "../onu/onuManager.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuBlackListTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuBlackListTable";
    static hxResult_t msanOnuBlackListTable_(uriParameters p, request_rec* r);

    class msanOnuBlackListEntry : public hxNode::Mib<msanOnuBlackListEntry> {
    public:
        static constexpr const char* sHxModuleName = "OnuBlackList";
        // Entry name; a key of a name and one to three encoded separators each followed by a
        // number; a member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=(" MSAN_IFKEY_OLT_PORT MSAN_IFKEY_SEPARATOR "?" MSAN_IFKEY_SEPARATOR
            "?))?(\\/([a-zA-Z0-9\\-]+)+)?",
            {1, 3, 9},
            3};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr const char* kEntryName = "msanOnuBlackListEntry";
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        // A key keeps the entries of its port, none for a port without any.
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuBlackListTable"};

        // One entry of the blacklist.
        struct st_BllData {
            std::string name;       // "0/" and the port number
            unsigned port = 0;
            char serialNumber[17] = {};  // sixteen nibble values
            char password[20] = {};      // hexadecimal text, two digits a character
            long cause = 0;              // rpcBlackListCause
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A key in the URL's path holding more than one "/" names no port of this node (131).
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out,
                                                 hxNode::Allocator& a);
        // A cause without a number fails the entry with 20 alone.
        static hxResult_t createJson(std::string member, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        // The blacklist up to its first port 0, sorted by port.
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);

        static CLIENT* rpcOltManagerRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
