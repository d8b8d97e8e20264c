// The SNMP agent's communities and trap receivers in VELMARON-MSAN-BASICCONF-MIB, both kept by
// the network daemon in fixed slots (six communities, ten receivers) and read whole.
//
// The daemon has no call that changes a community: a PATCH removes it and adds it again, and a
// POST adds, removes and adds. The whole request is checked before anything is sent; an add
// refused after the remove puts the community back as it stood. Community names are readable
// in replies but never reach syslog.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "agentNetworkConfigGroup.h"
#include "hxNodeMib.h"
#include "hxNodeReplace.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

class agentSnmpCommunityConfigTable {
public:
    static constexpr const char* sHxModuleName = "agentSnmpCommunityConfigTable";
    static hxResult_t agentSnmpCommunityConfigTable_(uriParameters p, request_rec* r);

    class agentSnmpCommunityConfigEntry : public hxNode::Mib<agentSnmpCommunityConfigEntry> {
    public:
        static constexpr const char* sHxModuleName = "SNMP Community Config";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static constexpr const char* kEntryName = "agentSnmpCommunityConfigEntry";
        static constexpr const char* kKeyName = "agentSnmpCommunityName";
        static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSnmpCommunityConfigTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 320;

        // What a slot's name holds: a longer key is refused, never cut.
        static constexpr size_t kNameMax = sizeof(rpcSnmpCommunity::name) - 1;

        struct st_BllData {
            std::string name;
            long accessMode = 1;    // the daemon's value, passed through both ways
            long previousMode = 1;  // as the community stood before the remove, or as a POST first added it
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The first slot of exactly that name, or 320.
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& communities);
        // POST: the first add.
        static hxResult_t _createNew(st_BllData& data);
        // POST and PATCH: remove, then add with the request's access mode.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const std::string& name);

        // A key is needed and must fit a slot; the table's writes run one at a time.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        // Procedure 47: `add` true adds the community, false removes it.
        static hxResult_t network_snmpCommunityAdd(const std::string& name, long mode, bool add, int failCode);
        static CLIENT* rpcNetworkRoutine();

    private:
        static hxResult_t readCommunities(rpcSnmpCommunityConfig& config);
        static hxResult_t checkKey(const std::string& key, int missingCode);
        static hxNode::RemoveAndAdd& replacement();
    };
};

// A receiver is its community and address, the key "community,a.b.c.d"; it has no other
// setting, so a PATCH only checks that it exists.
class agentSnmpTrapReceiverConfigTable {
public:
    static constexpr const char* sHxModuleName = "agentSnmpTrapReceiverConfigTable";
    static hxResult_t agentSnmpTrapReceiverConfigTable_(uriParameters p, request_rec* r);

    class agentSnmpTrapReceiverConfigEntry : public hxNode::Mib<agentSnmpTrapReceiverConfigEntry> {
    public:
        static constexpr const char* sHxModuleName = "SNMP Trap receiver Config";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch | hxNode::kDelete;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "agentSnmpTrapReceiverConfigEntry";
        static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, "agentSnmpTrapReceiverConfigTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr int kNotFoundCode = 323;

        // What a slot's community holds: a longer one is refused, never cut.
        static constexpr size_t kNameMax = sizeof(rpcSnmpManager::community) - 1;

        struct st_BllData {
            std::string key;   // "community,a.b.c.d"
            std::string name;  // the community
            unsigned address = 0;
            std::string bodyAddress;  // the address a body gave, only compared with the key's
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::key;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string& key, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& receivers);
        static hxResult_t _createNew(st_BllData& data);
        // PATCH sends nothing: the body may only repeat the key.
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const std::string& key);

        // Without a key, or with an address that is no IPv4 literal: 340 before anything else.
        static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);

        // Procedure 42: `add` true adds the receiver, false removes it.
        static hxResult_t network_snmpTrapAdd(const st_BllData& data, bool add, int failCode);
        static CLIENT* rpcNetworkRoutine();

    private:
        // The key's community and address into the record (340 "IP address").
        static hxResult_t splitKey(const std::string& key, st_BllData& data);
        static hxResult_t checkKey(const std::string& key);
        // The URL key's receiver; a body that names another is refused (43).
        static hxResult_t keyedReceiver(const st_BllData& data, st_BllData& receiver);
    };
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
