// VELMARON-MSAN-MIB msanUplinkPortVlanTable: the forced network VLANs of the uplink interfaces
// (Ethernet ports and link aggregation groups), each with its forcing mode, kept by the VLAN
// profile daemon, and its multicast mode, kept by the multicast profile daemon,
//
//   msanUplinkPortVlanTable[/msanUplinkPortVlanEntry[=<interface>[,<VLAN>]][/<leaf>]][?fields=...]
//
// An entry exists while its forcing mode is not 0. Every GET walks the uplink interfaces and,
// for each, its forced VLANs; the URL's key only filters, so a key that matches nothing is an
// empty list. POST (on an Ethernet port or a link aggregation group) and PATCH write the modes
// the body gives, the forcing mode first; DELETE sets the forcing mode 0. No debug verbs.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "mcastprofile.h"
#include "vlanprofile.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanUplinkPortVlanTable {
public:
    static constexpr const char* sHxModuleName = "msanUplinkPortVlanTable";
    static hxResult_t msanUplinkPortVlanTable_(uriParameters p, request_rec* r) {
        return msanUplinkPortVlanEntry::listLevel(p, r);
    }

    class msanUplinkPortVlanEntry : public hxNode::MibProfile<msanUplinkPortVlanEntry> {
    public:
        static constexpr const char* sHxModuleName = "Uplink Port VLAN";
        static constexpr const char* kEntryName = "msanUplinkPortVlanEntry";
        // A DELETE takes the key's parts the URL lacks from the body.
        static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::Read;
        static constexpr const char* kKeyName = "msanUplinkPortVlanIfName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanUplinkPortVlanTable"};
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr const hxNode::Expression& kExpression = hxNode::kProfileKeyB;
        // A VLAN id in the URL beyond a signed 32-bit number names no entry (17).
        static constexpr unsigned kNumberKeyMax = INT_MAX;

        // The values of one entry as the daemons hold them.
        struct st_UplinkPortVlan {
            std::string ifName;
            uint32_t ifIndex = 0;
            int32_t vlanId = 0;
            int32_t vlanMode = 0;       // the forcing mode; 0 not forced
            int32_t multicastMode = 0;  // the daemon's 0 to 4, shown 1 to 5
        };
        struct st_BllData {
            std::string ifName;
            int32_t vlanId = 0;
            st_UplinkPortVlan uplinkPortVlan;
            uint32_t mask = 0;  // members a body gave: 0x1 interface, 0x2 VLAN, 0x4 mode, 0x8 multicast mode
        };

        // The interface, percent-decoded, then the VLAN id.
        static const std::array<hxNode::KeyPart<st_BllData>, 2>& keyParts();

        // The walk of the uplink interfaces and their forced VLANs, kept to the URL's key.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // POST checks first that the URL's interface is an Ethernet port or a link aggregation
        // group (131). Both then need the URL's interface (136) and VLAN (341); a body naming
        // another interface is 1040, another VLAN 43; POST needs the forcing mode (341). Only
        // the modes given are written, the forcing mode first.
        static hxResult_t http_POST(uriParameters p, request_rec* r);
        static hxResult_t http_PATCH(uriParameters p, request_rec* r);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // By the URL's interface and VLAN, or by the body's "msanUplinkPortVlanName" and
        // "msanUplinkPortVlanId" for the parts the URL lacks (21 without a body, 341 without a
        // VLAN, 136 without an interface); with both in the URL a body may only repeat them
        // (1040, 43).
        static hxResult_t http_DELETE(uriParameters p, request_rec* r);
        static hxResult_t deleteKeyOfBody(rapidjson::Value& body, std::string& name, int& vlan, bool urlVlan);

        // The leaves its createJson shows.
        static const std::vector<std::string>& shownLeaves();
        static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& out);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);

        // The forced VLAN after `vlanId` with its modes: 343 after the last, 342 for a VLAN whose
        // forcing mode is 0 (nextVlanId and vlanMode set).
        static hxResult_t _getNextVlan(unsigned ifIndex, int vlanId, int& nextVlanId, int& vlanMode,
                                       int& multicastMode);
        static hxResult_t get_NextForcedNetworkVid(unsigned ifIndex, int vlanId, int& nextVlanId, int& vlanMode);
        static hxResult_t get_VlanMulticastMode(unsigned ifIndex, int vlanId, int& multicastMode);
        static hxResult_t set_NetworkVlan(unsigned ifIndex, int vlanId, int vlanMode);
        static hxResult_t set_VlanMulticastMode(unsigned ifIndex, int vlanId, int multicastMode);

        // The name only: a PATCH merges the body over the URL's key, not over stored values.
        static hxResult_t _getData(const std::string& ifName, st_BllData& data);
        static hxResult_t _setDefault(st_BllData& data);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t _delete(const std::string& ifName, int vlanId);

        static CLIENT* rpcVlanProfileRoutine() { return programClient<VLANPROFILE_PROG>(); }
        static CLIENT* rpcMulticastProfileRoutine() { return programClient<MCASTPROFILE_PROG>(); }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
