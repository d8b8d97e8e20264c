// VELMARON-MSAN-MIB counters the OLT manager keeps, read only:
//
//   msanOltPortStatTable/msanOltPortStatEntry=<slot>%2F<port>,<interval>[/<member>][?fields=...]
//   msanOltPortSumStatTable/msanOltPortSumStatEntry=<slot>%2F<port>[/<member>][?fields=...]
//   msanOltOnuPortStatTable[/msanOltOnuPortStatEntry[=<slot>%2F<port>%2F<onu>][/<member>]][?fields=...]
//
// The two port tables answer one OLT port each (an interval's records, or the day's record) and
// list no port without a key. The ONU table answers one ONU, or every ONU of the interface
// list.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "interface.h"
#include "../onu/onuManager.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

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

class msanOltOnuPortStatTable {
public:
    static constexpr const char* sHxModuleName = "msanOltOnuPortStatTable";
    static hxResult_t msanOltOnuPortStatTable_(uriParameters p, request_rec* r) {
        return msanOltOnuPortStatEntry::listLevel(p, r);
    }

    // The OLT's counters of one ONU, or of every ONU of the interface list (type 4).
    class msanOltOnuPortStatEntry : public hxNode::Mib<msanOltOnuPortStatEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU port statistics";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        // Entry name; an ONU key with exactly two encoded separators (another form is no key);
        // a member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)((=(" MSAN_IFKEY_ONU "))?)?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 4, 9}, 3};
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr const char* kEntryName = "msanOltOnuPortStatEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOltOnuPortStatTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOltOnuPortStatDebugSet";

        struct st_BllData {
            std::string name;
            rpcOltPerOnuStatistics counters{};
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // One ONU by its name: an unknown name 265, no reply 30, a refusal 160.
        static hxResult_t _getData(const std::string& onuName, st_BllData& data);
        // Every ONU of the interface list, at most 5000 interfaces walked (then 160).
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        // The OLT port and ONU numbers of an ONU interface name: no reply 30, else 131.
        static hxResult_t _getInterfacePortIntf(const std::string& name, unsigned& port, unsigned& onu);
        static hxResult_t msanOltOnuPortStatDebugSet(bool on) { return debugSet(on); }
        static bool msanOltOnuPortStatDebugGet() { return debugGet(); }
        static CLIENT* rpcOltManagerRoutine();
        static CLIENT* rpcInterfacesRoutine();

    private:
        static hxResult_t readCounters(const std::string& name, unsigned port, unsigned onu,
                                       std::vector<st_BllData>& entries);
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
