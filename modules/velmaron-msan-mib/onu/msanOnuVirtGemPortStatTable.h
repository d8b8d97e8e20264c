// VELMARON-MSAN-MIB msanOnuVirtGemPortStatTable: the frame and octet counters of the virtual GEM
// ports per collection interval, as the ONU manager keeps them, read only:
//
//   msanOnuVirtGemPortStatTable[/msanOnuVirtGemPortStatEntry[=<interface>[,<interval>]][/<member>]][?fields=...]
//
// A key with an interval answers that interval, a key alone every valid interval of the
// interface, no key every valid interval of every GEM interface of the interface list.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "interface.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuVirtGemPortStatTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuVirtGemPortStatTable";
    static hxResult_t msanOnuVirtGemPortStatTable_(uriParameters p, request_rec* r) {
        return msanOnuVirtGemPortStatEntry::listLevel(p, r);
    }

    class msanOnuVirtGemPortStatEntry : public hxNode::MibLookUpList<msanOnuVirtGemPortStatEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Virt Gem Port Stat";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        // Entry name; the key "<interface>[,<interval>]" (one to three encoded separators); a
        // member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=((" MSAN_IFKEY_NAME MSAN_IFKEY_SEPARATOR MSAN_IFKEY_SEPARATOR "?" MSAN_IFKEY_SEPARATOR
            "?)(,[0-9]+)?))?(\\/([a-zA-Z0-9\\-]+))?",
            {1, 3, 11},
            3};
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr const char* kEntryName = "msanOnuVirtGemPortStatEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuVirtGemPortStatTable"};
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuVirtGemPortStatDebugSet";
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string name;          // the key as given, or the interface daemon's name
            unsigned interval = 0;     // the record's interval number
            unsigned id = 0;
            rpcStatistics record{};
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries);
        // One interval of one interface: no valid record of it is 360.
        static hxResult_t _getDataByIntfInterval(const std::string& name, unsigned interval, st_BllData& data);
        // Every valid interval of one interface, in the daemon's order.
        static hxResult_t _getDataByIntf(const std::string& name, std::vector<st_BllData>& entries);
        // Every valid interval of every GEM interface (type 5), at most 5000 interfaces walked
        // (then 160).
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        // An unknown name 265 ("msanIfName"), no reply 30.
        static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
        static hxResult_t msanOnuVirtGemPortStatDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuVirtGemPortStatDebugGet() { return debugGet(); }
        static CLIENT* rpcOnuEquipmentRoutine();
        static CLIENT* rpcInterfaceRoutine();

    private:
        // The valid records among intervals `first` to `last` of interface `id`, under `name`.
        static hxResult_t readIntervals(const std::string& name, unsigned id, unsigned first, unsigned last,
                                        std::vector<st_BllData>& entries);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
