// VELMARON-MSAN-MIB: settings of the node's ports, one interface (or one interface and
// direction) per entry. None of the tables creates or deletes entries, nor serves the debug verbs.
//
//   msanPortStormControlTable/msanPortStormControlEntry[=<interface>][/<leaf>]
//   msanPortTable/msanPortEntry[=<port>][/<leaf>]
//   msanQosPortTable/msanQosPortEntry[=[<interface>][,<direction>]][/<leaf>]
//
// Storm control (the storm control daemon) covers Ethernet ports and link aggregation groups,
// the usage type (the interface daemon's combo mode) Ethernet ports of both kinds, and shaping
// and policing (the QoS daemon) ONUs. A walk lists only those; a keyed read reads the interface
// the key names whatever its type.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "interface.h"
#include "qos.h"
#include "stormcontrol.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

class msanPortStormControlTable {
public:
    static constexpr const char* sHxModuleName = "msanPortStormControlTable";
    static hxResult_t msanPortStormControlTable_(uriParameters p, request_rec* r);

    // Storm control of the broadcast, multicast and unicast traffic of one interface. POST and
    // PATCH take one object or an array of them, each applied in turn (the first failure ends
    // the request, the elements before it stay applied); only the members given are sent, in
    // leaf order. A body's "ifIndex" must name the URL's interface (43).
    class msanPortStormControlEntry : public hxNode::Mib<msanPortStormControlEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port Storm Control";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanPortStormControlEntry";
        static constexpr const char* kKeyName = "ifIndex";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanPortStormControlTable"};
        static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
        static constexpr hxNode::ArrayBody kArrayBody = hxNode::ArrayBody::Multiple;
        // A query walks the interfaces the table lists and keeps the one named exactly by the key.
        static constexpr bool kQueryReadsKeyEntry = false;
        static constexpr bool kQueryLooksUpInterface = false;

        struct st_BllData {
            std::string ifName;
            unsigned interfaceId = 0;
            int broadcastMode = 0;  // 1 on, 0 off
            unsigned broadcastThreshold = 0;
            int multicastMode = 0;
            unsigned multicastThreshold = 0;
            int unicastMode = 0;
            unsigned unicastThreshold = 0;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::ifName;
        static constexpr auto kIndexField = &st_BllData::interfaceId;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
        // Every element is an object (21) before the first is applied.
        static hxResult_t http_POST_PATCH_multiple(bool isPost, uriParameters p, rapidjson::Value& array);
        // A refusal is 160 with the daemon's status.
        static hxResult_t _getData(unsigned interfaceId, st_BllData& data);
        // Ethernet ports and link aggregation groups; other interfaces are passed over (137).
        static hxResult_t _getNext(unsigned index, unsigned& interfaceId, std::string& name);
        // The interface of `ifName`, then the given members' setters in leaf order.
        static hxResult_t _setValues(st_BllData& data);
        // A refusal is 161 with the daemon's status and ends the sequence.
        static hxResult_t stormControl_setEnable(unsigned interfaceId, rpcStormType type, bool on);
        static hxResult_t stormControl_setRate(unsigned interfaceId, rpcStormType type, unsigned rate);
        static CLIENT* rpcStormRoutine();
    };
};

class msanPortTable {
public:
    static constexpr const char* sHxModuleName = "msanPortTable";
    static hxResult_t msanPortTable_(uriParameters p, request_rec* r);

    // The usage type of a port: its combo mode, 1 or 2. PATCH sends the body's value as given,
    // without reading the port first.
    class msanPortEntry : public hxNode::Mib<msanPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanPortEntry";
        static constexpr const char* kKeyName = "ifName";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanPortTable"};

        struct st_BllData {
            std::string ifName;
            unsigned interfaceId = 0;
            int comboMode = 0;  // intfComboMode_t
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::ifName;
        static constexpr auto kIndexField = &st_BllData::interfaceId;

        // "msanPortUsageType": a number (24, detail "Usage Type") of 1 or 2 (21, detail "Usage type").
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // A query lists every port the walk keeps, whatever the key.
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // A refusal is 131 with the daemon's status.
        static hxResult_t _getData(unsigned interfaceId, st_BllData& data);
        // Ethernet ports of both kinds; other interfaces are passed over (137).
        static hxResult_t _getNext(unsigned index, unsigned& interfaceId, std::string& name);
        // Status 3 is 138 (the port has that mode), any other refusal 139.
        static hxResult_t setComboMode(const st_BllData& data);
        static CLIENT* rpcInterfacesClient();
    };
};

class msanQosPortTable {
public:
    static constexpr const char* sHxModuleName = "msanQosPortTable";
    // A direction that is not a whole decimal number is 17 whatever the method.
    static hxResult_t msanQosPortTable_(uriParameters p, request_rec* r);

    // One interface in one direction: 1 downstream (shaping), 2 upstream (policing). The key's
    // interface, its direction, or both may be left out; a GET lists direction 1 before 2. PATCH
    // needs both, and sends the rate with the body's burst size or the current one; a burst size
    // without a rate is refused (6100).
    class msanQosPortEntry : public hxNode::MibLookUpList<msanQosPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "QoS Port";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static const hxNode::Expression kLevel;
        static constexpr const hxNode::Expression& kExpression = kLevel;
        static constexpr const char* kEntryName = "msanQosPortEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanQosPortTable"};
        static constexpr unsigned kTraceSlots = 4;

        struct st_BllData {
            std::string ifName;
            unsigned direction = 0;  // 1 downstream, 2 upstream, 0 none chosen
            unsigned interfaceId = 0;
            unsigned peakDataRate = 0;
            unsigned peakBurstSize = 0;
            unsigned droppedFrames = 0;
            rpcQosTrafficShapeRes shaping{};
            rpcQosTrafficShapeRes policing{};
            rpcQosProfilePortStatisticsRes statistics{};
            uint32_t mask = 0;  // 0x04 peak data rate, 0x08 peak burst size
        };

        static const std::vector<hxNode::KeyPart<st_BllData>>& keyParts();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        // The entries a GET answers: the key's interface (looked up) or every ONU, in the key's
        // direction or both; a direction other than 1 or 2 is 17 before any call.
        static hxResult_t lookUp(const std::string& key, bool query, std::vector<st_BllData>& entries);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        // Policing, shaping and the drop counters of `data.interfaceId`, in this order; the first
        // failure ends the read (30, or 160 with the daemon's status).
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        // ONUs; other interfaces are passed over (137).
        static hxResult_t _getNext(unsigned index, unsigned& interfaceId, std::string& name);
        // The same step for the template's walk: the position rides in the key's number.
        static hxResult_t _getNext(const hxNode::Key& previous, hxNode::Key& next);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t qosPort_getUpstreamData(st_BllData& data);
        static hxResult_t qosPort_getDownstreamData(st_BllData& data);
        static hxResult_t qosPort_getStatisticsData(st_BllData& data);
        static hxResult_t qosPort_setUpstreamData(st_BllData data);
        static hxResult_t qosPort_setDownstreamData(st_BllData data);
        static CLIENT* rpcQosClient();

    private:
        static hxResult_t setLimit(const st_BllData& data, const char* detail,
                                   rpcQosRes* (*stub)(u_int, u_int, u_int, CLIENT*));
    };
};

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
