// The SNMP agent's trap receivers in VELMARON-MSAN-BASICCONF-MIB, kept by the network daemon in
// ten fixed slots and read whole.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "moduleWrappers.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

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
        // A DELETE needs the key (340) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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
        // The record with the key's parts as a body repeats them: the community, the address dotted.
        static st_BllData urlRecord(const st_BllData& data, const st_BllData& receiver);
    };
};

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
