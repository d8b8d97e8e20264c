// VELMARON-MSAN-MIB msanOnuInfoTable: what the ONU manager knows of each ONU (identity, versions,
// state, capabilities, software images, IP settings, optical levels), read only, keyed by the
// ONU's interface name with both slashes percent-encoded:
//
//   msanOnuInfoTable[/msanOnuInfoEntry[=<slot>%2F<port>%2F<onu>][/<member>]][?fields=...]
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "interface.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuInfoTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuInfoTable";
    static hxResult_t msanOnuInfoTable_(uriParameters p, request_rec* r);

    class msanOnuInfoEntry : public hxNode::Mib<msanOnuInfoEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU info";
        static constexpr const hxNode::Expression& kExpression = kOnuListLevel;
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr const char* kEntryName = "msanOnuInfoEntry";
        static constexpr bool kUntakenKeyIsNoKey = true;
        // The table takes no writes: one without a key is refused as any other.
        static constexpr int kMissingKeyCode = 12;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuInfoDebugSet";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOnuInfoTable"};

        // One ONU as its members show it.
        struct st_BllData {
            std::string name;  // the key as given, or the interface daemon's name in a walk
            long primaryStatus = 0;
            unsigned equalizationDelay = 0;
            int powerLevel = 0;
            std::string vendorId;
            std::string version;
            long trafficManagementOption = 0;
            long operState = 0;
            std::string equipmentId;
            std::string omccVersion;
            unsigned hwType = 0;
            unsigned hwRevision = 0;
            unsigned securityCapability = 0;
            unsigned priorityQueues = 0;
            unsigned trafficSchedulers = 0;
            unsigned gemPorts = 0;
            unsigned tconts = 0;
            unsigned ethernetUnis = 0;
            unsigned potsUnis = 0;
            unsigned sysUpTime = 0;
            std::string image0Version;
            bool image0Valid = false;
            bool image0Active = false;
            bool image0Committed = false;
            std::string image1Version;
            bool image1Valid = false;
            bool image1Active = false;
            bool image1Committed = false;
            std::string macAddress;  // empty for six zero bytes
            bool dhcpMode = false;
            std::string ipAddress;   // empty for address 0
            std::string ipMask;
            std::string gateway;
            unsigned fastLeaveCapability = 0;
            std::string serialNumber;
            std::string password;    // registration password, its non-printable characters as "*"
            long rxPower = 0;        // optical levels and temperature, truncated toward zero
            long txPower = 0;
            long oltRxPower = 0;
            long temperature = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
        static hxResult_t _getInterfaceName(unsigned id, std::string& name);
        static std::string omccVersionToString(rpcOnuCfgOmccVersion version);

        static hxResult_t msanOnuInfoDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuInfoDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuEquipmentRoutine();
        static CLIENT* rpcInterfacesRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
