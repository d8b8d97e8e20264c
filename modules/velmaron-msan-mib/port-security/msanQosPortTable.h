// VELMARON-MSAN-MIB msanQosPortTable: shaping and policing (the QoS daemon) of ONUs, one
// interface and direction per entry. Creates and deletes no entries; no debug verbs.
//
//   msanQosPortTable/msanQosPortEntry[=[<interface>][,<direction>]][/<leaf>]
//
// A walk lists only ONUs; a keyed read reads the interface the key names whatever its type.
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "qos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

class msanQosPortTable {
public:
    static constexpr const char* sHxModuleName = "msanQosPortTable";
    // A direction that is not a whole decimal number is 17 whatever the method.
    static hxResult_t msanQosPortTable_(uriParameters p, request_rec* r);

    // One interface in one direction: 1 downstream (shaping), 2 upstream (policing). The key's
    // interface, its direction, or both may be left out; a GET lists direction 1 before 2. PATCH
    // needs both, and sends the rate with the body's burst size or the current one; a burst size
    // without a rate is refused (6100), a body key part other than the URL's 43.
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

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
