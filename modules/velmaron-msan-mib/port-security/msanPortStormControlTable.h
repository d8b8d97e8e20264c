// VELMARON-MSAN-MIB msanPortStormControlTable: storm control (the storm control daemon) of the
// node's Ethernet ports and link aggregation groups, one interface per entry. Creates and deletes
// no entries; no debug verbs.
//
//   msanPortStormControlTable/msanPortStormControlEntry[=<interface>][/<leaf>]
//
// A walk lists only those interfaces; a keyed read reads the interface the key names whatever
// its type.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "stormcontrol.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanPortStormControlTable {
public:
    static constexpr const char* sHxModuleName = "msanPortStormControlTable";
    static hxResult_t msanPortStormControlTable_(uriParameters p, request_rec* r);

    // Storm control of the broadcast, multicast and unicast traffic of one interface. POST and
    // PATCH take one object or an array of them: every element is checked before the first is
    // applied, then each is applied in turn (a daemon's failure ends the request, the elements
    // before it stay applied); only the members given are sent, in leaf order. A body's
    // "ifIndex" must name the URL's interface (43).
    class msanPortStormControlEntry : public hxNode::Mib<msanPortStormControlEntry> {
    public:
        static constexpr const char* sHxModuleName = "Port Storm Control";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kPatch;
        static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
        static constexpr const char* kEntryName = "msanPortStormControlEntry";
        static constexpr const char* kKeyName = "ifIndex";
        // An empty "ifIndex" names no interface: the URL's stands.
        static constexpr bool kEmptyBodyKeyIsNone = true;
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
        // One element of an array body, checked before any is applied.
        static hxResult_t checkArrayElement(bool isPost, const uriParameters& p, rapidjson::Value& element);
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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
