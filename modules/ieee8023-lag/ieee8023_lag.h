// ieee8023-lag: link aggregation groups (interfaces of type 7) with their state and counters,
// their member ports as a port mask, and the group each Ethernet port belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge.h"
#include "hxMain.h"
#include "hxNode.h"
#include "hxNodeContainer.h"
#include "hxNodeReplace.h"
#include "interface.h"
#include "lag_list.h"

namespace ieee8023_lag {

// The whole-module read: the aggregator table only, whatever the method and query.
hxResult_t ieee8023_lag_all(uriParameters p, request_rec* r);

class dot3adAgg {
public:
    static constexpr const char* sHxModuleName = "dot3adAgg";

    static hxResult_t dot3adAgg_(uriParameters p, request_rec* r);
    // The aggregator table for the whole-module read.
    static hxResult_t dot3adAgg_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
    // The container itself: the aggregator table.
    static hxResult_t http_methods(uriParameters p, request_rec* r);

    class dot3adAggEntry : public LagList<dot3adAggEntry> {
    public:
        static constexpr const char* sHxModuleName = "dot3adAgg - dot3adAggEntry";
        static constexpr const char* kEntryName = "dot3adAggEntry";
        static constexpr const char* kKeyName = "dot3adAggIndex";
        static constexpr const char* kWrappers[] = {"ieee8023-lag:", "dot3adAgg"};

        struct st_BllData {
            std::string name;
            unsigned ifIndex = 0;
            std::string description;
            unsigned operState = 0;  // intfLinkStatus_t
            unsigned adminState = 0; // intfAdminMode_t
            int adminStateSet = 0;   // 1 "up", 0 "down"
            unsigned phyMode = 0;    // intfPhyMode_t
            rpcPortStatistics statistics{};
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::ifIndex;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        using LagList::http_GET;
        // The whole-module read: slot 0 names the list (else 14), the query is not looked at.
        static hxResult_t http_GET(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                   request_rec* r);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
        static hxResult_t _getNext(unsigned position, unsigned& ifIndex, std::string& name) {
            return hxBll::interfaces::get_NextInterfaceOfTypes(position, ifIndex, name, {RPC_IFC_TYPE_LAG});
        }
        static hxResult_t _setDefault(st_BllData& data);
        static hxResult_t setInterfacesAdminState(const st_BllData& data);
        static hxResult_t getInterfacesDescription(st_BllData& data);
        static CLIENT* rpcInterfacesClient();
        static CLIENT* rpcVxBridgeClient();
    };

    class dot3adAggPortListEntry : public LagList<dot3adAggPortListEntry> {
    public:
        static constexpr const char* sHxModuleName = "dot3adAgg - dot3adAggPortListEntry";
        static constexpr const char* kEntryName = "dot3adAggPortListEntry";
        static constexpr const char* kWrappers[] = {"ieee8023-lag:", "dot3adAgg"};
        static constexpr unsigned maxPort = 16;

        struct st_BllData {
            std::string name;
            unsigned ifIndex = 0;
            std::string portMask;  // members on slot 1, port 1 the top bit of the first byte
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::ifIndex;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // Accepted and left without effect: the members change through the port entries.
        static hxResult_t http_POST_PATCH(bool, uriParameters, request_rec*) { return result(); }
        static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
        static hxResult_t _getNext(unsigned position, unsigned& ifIndex, std::string& name) {
            return hxBll::interfaces::get_NextInterfaceOfTypes(position, ifIndex, name, {RPC_IFC_TYPE_LAG});
        }
        static CLIENT* rpcInterfacesClient();
    };
};

class dot3adAggPort {
public:
    static constexpr const char* sHxModuleName = "dot3adAggPort";

    static hxResult_t dot3adAggPort_(uriParameters p, request_rec* r);
    // The container itself: the port entries.
    static hxResult_t http_methods(uriParameters p, request_rec* r);

    class dot3adAggPortEntry : public LagList<dot3adAggPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "dot3adAggPort - dot3adAggPortEntry";
        static constexpr const char* kEntryName = "dot3adAggPortEntry";
        static constexpr const char* kKeyName = "dot3adAggPortIndex";
        static constexpr const char* kWrappers[] = {"ieee8023-lag:", "dot3adAggPort"};

        struct st_BllData {
            std::string name;
            unsigned ifIndex = 0;
            int attachedAggId = 0;  // the port's aggregator, 0 for none; on PATCH the one to move to
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::ifIndex;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
        static hxResult_t _getNext(unsigned position, unsigned& ifIndex, std::string& name) {
            return hxBll::interfaces::get_NextInterfaceOfTypes(position, ifIndex, name, {RPC_IFC_TYPE_ETHERNET});
        }
        // Moves the port from its aggregator to attachedAggId.
        static hxResult_t _setValues(st_BllData& data);
        static CLIENT* rpcInterfacesClient();

    private:
        // The aggregator whose member list names the port (the last in walk order), 0 for none.
        static hxResult_t findAggregator(unsigned port, unsigned& aggregator);
        static hxResult_t addPort(unsigned port, unsigned aggregator);
        static hxResult_t removePort(unsigned port, unsigned aggregator);
        // A port's move is a remove and an add: writes in this process never overlap.
        static hxNode::RemoveAndAdd& membership();
    };
};

// The module's root: its two containers; only the aggregator table is read for it.
class ieee8023_lag_root : public hxNode::Container<ieee8023_lag_root> {
public:
    static constexpr const char* sHxModuleName = "ieee8023-lag";
    static constexpr const char* kWrappers[] = {"ieee8023-lag:"};
    static constexpr bool kReadsWhateverMethod = true;
    static constexpr hxNode::Child kChildren[] = {
        {"dot3adAgg", dot3adAgg::dot3adAgg_, dot3adAgg::dot3adAgg_all},
        {"dot3adAggPort", dot3adAggPort::dot3adAggPort_, nullptr},
    };
    static hxResult_t http_methods(uriParameters p, request_rec* r) { return ieee8023_lag_all(p, r); }
    static hxResult_t readAll(uriParameters p, request_rec* r) { return Container::http_methods(p, r); }
};

}  // namespace ieee8023_lag
