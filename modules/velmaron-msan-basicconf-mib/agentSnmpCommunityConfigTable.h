// The SNMP agent's communities in VELMARON-MSAN-BASICCONF-MIB, kept by the network daemon in six
// fixed slots and read whole.
//
// The daemon has no call that changes a community: a PATCH removes it and adds it again, and a
// POST adds, removes and adds. The whole request is checked before anything is sent; an add
// refused after the remove puts the community back as it stood. Community names are readable
// in replies but never reach syslog.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "hxNodeReplace.h"
#include "moduleWrappers.h"
#include "network.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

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
        // A DELETE needs the key (280) and reads no body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;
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

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
