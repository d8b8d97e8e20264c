// VELMARON-MSAN-MIB msanOltProtectSwitchPairTable: the protection switching pairs of the OLT,
// named pairs of a primary and a secondary OLT interface between which the OLT manager switches
// traffic. Keyed by the pair name (at most 20 characters):
//
//   msanOltProtectSwitchPairTable[/msanOltProtectSwitchPairEntry[=<name>][/<member>]][?fields=...]
//   msanOltProtectSwitchPairTable/debugEnable | debugDisable | debugGet
//
// One read of the OLT manager answers every pair. POST creates a pair, then changes and applies
// its configuration; PATCH of an existing pair changes and applies it, or forces a switchover;
// DELETE removes the pair the URL or the body names.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanOltProtectSwitchPairTable {
public:
    static constexpr const char* sHxModuleName = "msanOltProtectSwitchPairTable";
    static hxResult_t msanOltProtectSwitchPairTable_(uriParameters p, request_rec* r);

    class msanOltProtectSwitchPairEntry : public hxNode::Mib<msanOltProtectSwitchPairEntry> {
    public:
        static constexpr const char* sHxModuleName = "OLT Protection Switching";
        // Entry name; a pair name of letters, digits, "%", "_", "~", "." and "-"; a member name.
        static constexpr hxNode::Expression kExpression = {
            "([a-zA-Z0-9\\-]+)(=([0-9a-zA-Z%_~\\.\\-]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5}, 3};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "msanOltProtectSwitchPairEntry";
        // A DELETE reads the entry under its name as an object; the writes read it flat.
        static constexpr unsigned kDeleteBodyForms = hxNode::kEntryObjectBody;
        static constexpr const char* kKeyName = "msanOltProtectSwitchPairName";
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 164;
        static constexpr bool kDebugChildren = true;
        static constexpr unsigned kTraceSlots = 4;
        static constexpr const char* kDebugSetName = "msanOltProtectSwitchPairDebugSet";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOltProtectSwitchPairTable"};
        // The longest pair name the OLT manager's list returns.
        static constexpr size_t kMaxNameLength = 20;

        // One pair as read, or as a write gives it.
        struct st_BllData {
            std::string name;
            rpcOltProtectionSwitchingCfg cfg{};
            std::string primaryIfName;    // shown and given as text; the daemon holds the id
            std::string secondaryIfName;
            long active = 0;              // rpcOltPS_active
            long status = 0;              // the pair status flag
            int switchOver = 0;           // a write's request: 2 none, any other value a switchover
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& pairs);
        // The interface names of the pair when they are shown: the daemon holds ids.
        static hxResult_t createJson(std::string member, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        // The forced switchover, or the change and its application.
        static hxResult_t _set(const st_BllData& data);
        static hxResult_t _create(const std::string& name);
        static hxResult_t _delete(const std::string& name);
        static hxResult_t _getInterfaceId(const std::string& text, unsigned& id);
        static hxResult_t _getInterfaceName(unsigned id, std::string& text);

        static hxResult_t msanOltProtectSwitchPairDebugSet(bool on) { return debugSet(on); }
        static bool msanOltProtectSwitchPairDebugGet() { return debugGet(); }

        static CLIENT* rpcOltmanagerRoutine();
        static CLIENT* rpcInterfaceRoutine();
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
