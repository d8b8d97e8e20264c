// VELMARON-MSAN-MIB msanOnuCfgTable: the provisioning of each ONU the ONU manager knows, keyed
// by the ONU's interface name with both slashes percent-encoded:
//
//   msanOnuCfgTable[/msanOnuCfgEntry[=<slot>%2F<port>%2F<onu>][/<member>]][?fields=...]
//
// GET reads one ONU or walks them all; PATCH sends each member the body gives to its own
// setter, in a fixed order, without reading the entry first. Nothing is created or deleted.
// Boards with the XGSPON feature carry a registration identifier where others carry the GPON
// password.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "interface.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuCfgTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuCfgTable";
    static hxResult_t msanOnuCfgTable_(uriParameters p, request_rec* r);

    class msanOnuCfgEntry : public hxNode::Mib<msanOnuCfgEntry> {
    public:
        static constexpr const char* sHxModuleName = "Onu Config";
        static constexpr const hxNode::Expression& kExpression = kOnuListLevel;
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const char* kEntryName = "msanOnuCfgEntry";
        // The missing key (41) names no member.
        static constexpr const char* kKeyName = "";
        static constexpr bool kUntakenKeyIsNoKey = true;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanOnuCfgTable"};

        // One ONU as read, or as a PATCH gives it.
        struct st_BllData {
            std::string name;                // the interface name: the key
            unsigned id = 0;                 // the interface daemon's number of the ONU
            char registrationId[73] = {};    // XGSPON boards
            char passwordGiven[11] = {};     // a PATCH's password, checked for length
            std::string password;            // hexadecimal text: the stored password, or the one to send
            std::string serialNumber;        // 16 hexadecimal digits (or 12 characters as stored)
            int enablePm = 0;                // 1 on, 0 off
            int adminState = 0;              // 1 up, 0 down
            int dhcpMode = 0;                // 1 DHCP client on, 0 off
            unsigned ipAddress = 0;
            unsigned ipMask = 0;
            unsigned gateway = 0;
            int reset = 0;                   // requests: 1 asked for, 0 not
            int resetBackupImage = 0;
            std::string defaultConfigFile;
            int sendConfig = 0;
            long sendConfigStatus = 0;       // rpcOnuConfigStatus, or kNoEquipmentConfig
            int resync = 0;
            int resetFactoryDefault = 0;
            uint32_t mask = 0;
        };
        // The send-configuration status of an ONU without equipment configuration data.
        static constexpr long kNoEquipmentConfig = -1;
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& entries);
        // A PATCH acts on the URL's ONU only: without a key 41 before the body is read; the
        // key becomes an interface id once the body is read and parsed.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);

        static hxResult_t onuCfg_setPassword(const st_BllData& data);
        static hxResult_t onuCfg_setRegistrationID(const st_BllData& data);
        static hxResult_t onuCfg_setEnablePm(const st_BllData& data);
        static hxResult_t onuCfg_setSerialNumber(const st_BllData& data);
        static hxResult_t onuCfg_setAdminState(const st_BllData& data);
        static hxResult_t onuCfg_setOnuDhcpMode(const st_BllData& data);
        static hxResult_t onuCfg_setOnuIpAddressIpMask(const st_BllData& data);
        static hxResult_t onuCfg_setOnuDefaultGateway(const st_BllData& data);
        static hxResult_t onuCfg_setOnuReset(const st_BllData& data);
        static hxResult_t onuCfg_setOnuResetBackupImage(const st_BllData& data);
        static hxResult_t onuCfg_setOnuDefaultConfigFile(const st_BllData& data);
        static hxResult_t onuCfg_setOnuSendConfig(const st_BllData& data);
        static hxResult_t onuCfg_onuResync(const st_BllData& data);
        static hxResult_t onuCfg_onuResetFactDef(const st_BllData& data);

        static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
        // Whether the default configuration directory holds the file.
        static bool _fileExists(const std::string& fileName);

        static CLIENT* rpcOnuEquipmentRoutine();
        static CLIENT* rpcInterfacesRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
