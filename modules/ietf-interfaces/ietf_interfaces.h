// ietf-interfaces: the configuration list "interfaces" (name, description, administrative
// switch, type) and the operational list "interfaces-state" (states, speed and counters).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bridge.h"
#include "hxNode.h"
#include "hxNodeContainer.h"
#include "interface.h"

namespace ietf_interfaces {

// The YANG type of a daemon interface type; shared by both lists.
const char* interfaceTypeText(int type);

class interfaces {
public:
    static constexpr const char* sHxModuleName = "interfaces";

    // The level keeps the container's name in its errors; the container alone answers nothing.
    static hxResult_t interfaces_(uriParameters p, request_rec* r);

    class interface : public hxNode::Node<interface> {
    public:
        static constexpr const char* sHxModuleName = "interfaces - interface";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
        static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
        static constexpr const char* kEntryName = "interface";
        static constexpr const char* kKeyName = "name";
        // The daemon sets each member on its own: nothing to read first.
        static constexpr bool kPatchReadsCurrent = false;
        static constexpr std::array<const char*, 1> kSetterOrder{"enabled"};
        // A query walks by name: an unknown interface selects nothing, a refused query reads nothing.
        static constexpr bool kQueryLooksUpInterface = false;
        static constexpr bool kQueryRefusedBeforeRead = true;
        static constexpr const char* kWrappers[] = {"ietf-interfaces:", "interfaces"};

        struct st_BllData {
            std::string name;
            unsigned id = 0;
            std::string description;
            int adminState = 0;  // 0 disabled, 1 and 2 enabled
            int type = 0;        // rpcIfcType
            uint32_t mask = 0;
        };
        // Bits of the leaves parseJson reads itself (leaf i of the table owns bit 1 << i).
        static constexpr uint32_t kNameBit = 1;
        static constexpr uint32_t kEnabledBit = 4;
        static constexpr auto kKeyField = &st_BllData::name;
        static constexpr auto kIndexField = &st_BllData::id;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // No interface in the URL is answered by the interface look-up, as it always was.
        static hxResult_t http_PATCH(uriParameters p, request_rec* r) {
            unsigned id = 0;
            if (p[1].empty()) return hxBll::interfaces::interface_stringToId(p[1], id);
            return Node::http_PATCH(p, r);
        }
        static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
        static hxResult_t _getData(unsigned id, st_BllData& data);
        static hxResult_t _getNext(unsigned position, unsigned& id, std::string& name);
        static hxResult_t getInterfacesAdminState(st_BllData& data);
        static hxResult_t getInterfacesDescription(st_BllData& data);
        static hxResult_t getInterfacesType(st_BllData& data);
        static hxResult_t setInterfacesAdminState(const st_BllData& data);
        static hxResult_t setInterfacesDescription(const st_BllData& data);
    };
};

class interfaces_state {
public:
    static constexpr const char* sHxModuleName = "interfaces_state";

    // The level keeps the container's name in its errors; the container alone is the list with
    // its counters.
    static hxResult_t interfacesState_(uriParameters p, request_rec* r);

    class interface : public hxNode::Node<interface> {
    public:
        static constexpr const char* sHxModuleName = "interface-state - interface";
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
            bool withStatistics = false;  // the counters were read: the "statistics" leaf shows them
            rpcPortStatistics statistics{};
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        // The GET restates the template's: the container shows the counters, which come with
        // the interface's name; a query's key reads that one interface, a first token other
        // than "fields" is 14 and a lone "fields" shows nothing.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a,
                                            request_rec* r);
        // The module root's read: the list without counters, whatever the query.
        static hxResult_t listRead(uriParameters p, rapidjson::Value& out, hxNode::Allocator& a, request_rec* r);
        static hxResult_t createJson_Statistics(const st_BllData& data, hxNode::Allocator& a,
                                                rapidjson::Value& object);
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(bool statistics, std::vector<st_BllData>& list);
        static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
        static CLIENT* rpcInterfacesClient();
        static CLIENT* rpcVxBridgeClient();

    private:
        static hxResult_t readList(const std::string& key, bool statistics, std::vector<st_BllData>& list);
        static hxResult_t readState(bool withType, st_BllData& data);
        using Render = std::function<hxResult_t(const st_BllData&, rapidjson::Value&)>;
        static hxResult_t answer(const std::vector<st_BllData>& list, rapidjson::Value& out, hxNode::Allocator& a,
                                 const Render& render);
    };
};

// The module root: its read is the state list (no counters), never the configuration list.
class ietf_interfaces_root : public hxNode::Container<ietf_interfaces_root> {
public:
    static constexpr const char* sHxModuleName = "ietf_interfaces";
    static constexpr bool kReadsWhateverMethod = true;
    static constexpr const char* kWrappers[] = {"ietf-interfaces:"};
    static constexpr hxNode::Child kChildren[] = {
        {"interfaces-state", interfaces_state::interfacesState_, interfaces_state::interface::listRead},
        {"interfaces", interfaces::interfaces_, nullptr},
    };
};

}  // namespace ietf_interfaces
