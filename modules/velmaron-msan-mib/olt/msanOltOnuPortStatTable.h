// VELMARON-MSAN-MIB counters the OLT manager keeps per ONU, read only:
//
//   msanOltOnuPortStatTable[/msanOltOnuPortStatEntry[=<slot>%2F<port>%2F<onu>][/<member>]][?fields=...]
//
// The table answers one ONU, or every ONU of the interface list.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "interface.h"
#include "../onu/onuManager.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
