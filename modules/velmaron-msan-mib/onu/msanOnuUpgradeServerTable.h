// VELMARON-MSAN-MIB msanOnuUpgradeServerTable: the file servers ONU upgrades fetch their
// images from, kept by the ONU manager and keyed by name:
//
//   msanOnuUpgradeServerTable[/msanOnuUpgradeServerEntry[=<name>][/<member>]][?fields=...]
//
// GET reads one server or walks them all; POST creates a server that does not exist; PATCH
// changes the members the body gives of one that does, in one set call; DELETE removes one.
// The password is taken from bodies and never shown.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOnuUpgradeServerTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuUpgradeServerTable";
    static hxResult_t msanOnuUpgradeServerTable_(uriParameters p, request_rec* r);

    class msanOnuUpgradeServerEntry : public hxNode::Mib<msanOnuUpgradeServerEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU upgrade server";
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanOnuUpgradeServerEntry";
        // A DELETE needs the key (14) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
        static constexpr const char* kKeyName = "msanOnuUpgradeServerName";
        static constexpr int kMissingKeyCode = 14;
        static constexpr int kNotFoundCode = 263;
        // A write needs a body: an empty one is 11.
        static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
        static constexpr int kParamMissingCode = 11;
        // The daemon changes only the members a set names.
        static constexpr bool kPatchReadsCurrent = false;
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;
        static constexpr const char* kDebugSetName = "msanOnuUpgradeServerDebugSet";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuUpgradeServerTable"};

        // Longest name, user name and password the daemon's fields hold.
        static constexpr size_t kNameMax = 16;
        static constexpr size_t kUserMax = 16;
        static constexpr size_t kPasswordMax = 32;

        // One server; the mask holds the body's members (bit i: leaf i).
        struct st_BllData {
            std::string name;
            std::string userName;
            std::string password;
            unsigned ipAddress = 0;
            long protocol = 0;  // the daemon's transfer type
            int port = 0;       // -1 (none) is read as 0
            bool create = false;  // a POST's set, after the existence read
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(const std::string& name, st_BllData& data) { return _getServer(name, data); }
        static hxResult_t _getDataAll(std::vector<st_BllData>& servers) { return _getServerAll(servers); }
        static hxResult_t _getServer(const std::string& name, st_BllData& data);
        static hxResult_t _getServerAll(std::vector<st_BllData>& servers);
        static hxResult_t _delete(const std::string& name);

        // A server name in the URL (14 without, 273 over 16 characters) before the body.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        // POST: only a server the daemon does not know (263) is created.
        static hxResult_t _createNew(st_BllData& data);
        // The one set call; a PATCH reads the server first (263 when it does not exist).
        static hxResult_t _setValues(st_BllData& data);

        static hxResult_t msanOnuUpgradeServerDebugSet(bool on) { return debugSet(on); }
        static bool msanOnuUpgradeServerDebugGet() { return debugGet(); }

        static CLIENT* rpcOnuUpgradeServerRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
