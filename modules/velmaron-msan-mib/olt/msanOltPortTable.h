// VELMARON-MSAN-MIB msanOltPortTable: the settings of each OLT port (ONU discovery, bandwidth
// map cycle, ranging window, key exchange, rogue ONU detection, ONU power levelling), the
// upstream bandwidth admission control still has free on it, and a trigger that refreshes the
// port's blacklist. Keyed by the port's interface name with its slash percent-encoded:
//
//   msanOltPortTable[/msanOltPortEntry[=<slot>%2F<port>][/<member>]][?fields=...]
//
// GET reads one port or walks the interface list for the OLT ports; a query walks them all,
// keeping the key's port. PATCH sends only what the body gives, without reading first: the OLT
// manager applies the port members whose set-mask bits are set.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "../onu/onuManager.h"
#include "olt.h"
#include "onuqos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOltPortTable {
public:
    static constexpr const char* sHxModuleName = "msanOltPortTable";
    static hxResult_t msanOltPortTable_(uriParameters p, request_rec* r);

    class msanOltPortEntry : public hxNode::Mib<msanOltPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "OLT Port";
        // Entry name; an OLT port key with one encoded separator (another form is no key); a
        // member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=(" MSAN_IFKEY_OLT_PORT "))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 7}, 3};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const char* kEntryName = "msanOltPortEntry";
        static constexpr const char* kKeyName = "msanOltPortIfName";
        static constexpr int kMissingKeyCode = 136;
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr bool kPatchReadsCurrent = false;
        // A query walks every OLT port and keeps those named as the key, unread.
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr bool kQueryLooksUpInterface = false;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOltPortTable"};
        // One port set for all its members, then the refresh, then the power level.
        static constexpr std::array<const char*, 10> kSetterOrder{
            "msanOltPortOnuDiscoveryMode",  "msanOltPortOnuDiscoveryInterval",
            "msanOltPortDbaCycleTime",      "msanOltPortLinkMinDistance",
            "msanOltPortLinkMaxDistance",   "msanOltPortEncryptKeyExchange",
            "msanOltPortEncryptKeyExchangeInterval", "msanOltPortRogueOnuDetection",
            "msanOltPortBlackListRefresh",  "msanOltPortOnuPhyPowerLevel"};

        // One OLT port as read, or as a PATCH gives it.
        struct st_BllData {
            std::string name;             // the interface name: the key
            unsigned id = 0;              // the interface daemon's number of the port
            long discoveryMode = 0;       // rpcOnuDiscoveryMode
            unsigned discoveryInterval = 0;
            long cycleTime = 0;           // rpcUsBndwCycleTime
            unsigned minDistance = 0;
            unsigned maxDistance = 0;
            unsigned losThreshold = 0;
            unsigned lofThreshold = 0;
            long blackListRefresh = 0;    // a PATCH's request, 1 or 2
            unsigned usEstimatedTotal = 0;
            unsigned usEstimatedFixed = 0;
            unsigned usActualTotal = 0;
            unsigned usActualFixed = 0;
            long keyExchange = 0;         // rpcKeyExchange
            unsigned keyExchangeInterval = 0;
            char vendorPartNumber[32] = {};
            long rogueDetection = 0;      // rpcRogueOnuDetectState
            long powerLevel = 0;          // rpcPowerLevelMode of the GPON port profile
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::id;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(unsigned id, st_BllData& data);
        // The interface at a position of the interface daemon's list; other types than OLT
        // ports are passed over (137).
        static hxResult_t _getNext(unsigned position, unsigned& id, std::string& name);
        // A value out of its map names it as GET does, apart from the body's label.
        static hxResult_t createJson(std::string member, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);

        static hxResult_t oltPort_setPort(const st_BllData& data);
        static hxResult_t oltPort_setBlackListRefresh(const st_BllData& data);
        static hxResult_t oltPort_setPhysicalPowerLevel(const st_BllData& data);

        static CLIENT* rpcOltmanagerRoutine();
        static CLIENT* rpcOnuQosCreateRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
