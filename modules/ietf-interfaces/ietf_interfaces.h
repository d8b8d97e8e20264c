// ietf-interfaces: the configuration list "interfaces" (name, description, administrative
// switch, type) and the operational list "interfaces-state" (states, speed and counters).
#pragma once

#include <string>
#include <vector>

#include "bridge.h"
#include "hxNode.h"
#include "interface.h"

namespace ietf_interfaces {

// The module root answers the state list (no counters), never the configuration list.
hxResult_t ietf_interfaces_all(uriParameters p, request_rec* r);

// The YANG type of a daemon interface type; shared by both lists.
const char* interfaceTypeText(int type);

class interfaces {
public:
    static constexpr const char* sHxModuleName = "interfaces";

    static hxResult_t interfaces_(uriParameters p, request_rec* r);
    // The container alone: nothing to show or change.
    static hxResult_t http_methods(uriParameters p, request_rec* r);

    class interface : public hxNode::Node<interface> {
    public:
        static constexpr const char* sHxModuleName = "interfaces - interface";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const hxNode::Expression& kExpression = hxNode::kInterfaceListLevel;
        static constexpr const char* kEntryName = "interface";
        static constexpr const char* kKeyName = "name";
        static constexpr const char* kWrappers[] = {"ietf-interfaces:", "interfaces"};

        struct st_BllData {
            std::string name;
            unsigned id = 0;
            std::string description;
            int adminState = 0;  // 0 disabled, 1 and 2 enabled
            int type = 0;        // rpcIfcType
            uint32_t mask = 0;   // 2 description, 4 administrative state
        };
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::id;
        static constexpr uint32_t kMaskDescription = 2;
        static constexpr uint32_t kMaskAdminState = 4;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value,
                                            hxNode::Allocator& a, request_rec* r);
        static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t _getData(unsigned id, st_BllData& data);
        static hxResult_t _getNext(unsigned position, unsigned& id, std::string& name);
        static hxResult_t _setDefault(st_BllData& data);
        static hxResult_t _setValues(st_BllData& data);
        static hxResult_t getInterfacesAdminState(st_BllData& data);
        static hxResult_t getInterfacesDescription(st_BllData& data);
        static hxResult_t getInterfacesType(st_BllData& data);
        static hxResult_t setInterfacesAdminState(st_BllData data);
        static hxResult_t setInterfacesDescription(const st_BllData& data);
    };
};

class interfaces_state {
public:
    static constexpr const char* sHxModuleName = "interfaces_state";

    static hxResult_t interfacesState_(uriParameters p, request_rec* r);
    static hxResult_t interfacesState_all(uriParameters p, rapidjson::Value& out, hxNode::Allocator& a,
                                          request_rec* r);
    // The container alone: the list with its counters.
    static hxResult_t http_methods(uriParameters p, request_rec* r);

    class interface : public hxNode::Node<interface> {
    public:
        static constexpr const char* sHxModuleName = "interface-state - interface";
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr const char* kEntryName = "interface";
        static constexpr const char* kWrappers[] = {"ietf-interfaces:", "interfaces-state"};

        struct st_BllData {
            std::string name;
            std::string description;
            int type = 0;
            int adminState = 0;
            int speedCode = 0;
            int operState = 0;
            unsigned index = 0;
            rpcPortStatistics statistics{};
            bool maskCreate = false;  // this request shows the counters
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        using Node<interface>::http_GET;
        static hxResult_t http_GET(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a,
                                   request_rec* r);
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out,
                                                 hxNode::Allocator& a, request_rec* r = nullptr);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a,
                                            request_rec* r);
        static hxResult_t getDataPerInterface(const std::string& key, const std::string& leaf,
                                              std::vector<st_BllData>& list);
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAndStatistics(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& list);
        static hxResult_t _getDataAndStatisticsAll(std::vector<st_BllData>& list);
        static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
        static hxResult_t createJson_Statistics(std::string leaf, const st_BllData& data, bool all,
                                                hxNode::Allocator& a, rapidjson::Value& object);
        static CLIENT* rpcInterfacesClient();
        static CLIENT* rpcVxBridgeClient();

    private:
        static hxResult_t readOne(const std::string& name, bool statistics, st_BllData& data);
        static hxResult_t readAll(bool statistics, std::vector<st_BllData>& list);
        static hxResult_t readParameters(unsigned id, st_BllData& data);
        static hxResult_t readDescription(unsigned id, st_BllData& data);
        static hxResult_t readStatistics(unsigned id, st_BllData& data);
    };
};

}  // namespace ietf_interfaces
