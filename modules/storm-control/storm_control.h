// storm-control: storm control per interface and traffic class. "storm-config" holds the rate
// thresholds and the drop action (the storm control daemon), "storm-stats" the packets storm
// control dropped (the bridge daemon's port counters).
#pragma once

#include <string>
#include <vector>

#include "bridge.h"
#include "hxMain.h"
#include "hxNode.h"
#include "hxNodeContainer.h"
#include "storm_common.h"
#include "stormcontrol.h"

namespace storm_control {

class storm_config {
public:
    static constexpr const char* sHxModuleName = "storm_config";

    static hxResult_t stormConfig(uriParameters p, request_rec* r);

    class storm_control {
    public:
        static constexpr const char* sHxModuleName = "Storm Control";

        // The last segment: child, interface key, traffic class, leaf.
        static hxResult_t storm_control_(uriParameters p, request_rec* r);
        // No child named: the drop action.
        static hxResult_t http_methods(uriParameters p, request_rec* r);

        class thresholds : public ClassList<thresholds> {
        public:
            static constexpr const char* sHxModuleName = "Thresholds";
            static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
            // One object per write; an array is refused (18).
            static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
            static constexpr const char* kEntryName = "thresholds";
            static constexpr const char* kWrappers[] = {"storm-control", "storm-config", "storm-control"};
            static constexpr int kNoTrafficClass = 3;
            // A body "interface-id" other than the URL's interface.
            static constexpr int kKeyMismatchCode = 1042;

            struct st_BllData {
                std::string interfaceName;
                unsigned ifIndex = 0;
                int trafficClass = kNoTrafficClass;  // rpcStormType
                unsigned rate = 0;                   // packets per second
                std::string unit;
                rpcStormInfoRes stormInfo{};         // the interface's last state read
                uint32_t mask = 0;  // 1 "interface-id", 2 "traffic-class", 4 "value", 8 "unit"
            };
            static constexpr uint32_t kTrafficClassBit = 2;

            static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

            static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
            static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
            static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
            // The element of one class: its rate from the state read, in packets per second.
            static void _setClass(st_BllData& data, int trafficClass);
            static hxResult_t setRate(const st_BllData& data);
            static hxResult_t thresholds_setRate(unsigned ifIndex, rpcStormType trafficClass, unsigned rate);
            static CLIENT* rpcStormRoutine();
        };

        // The drop action: storm control of all three classes on or off, one switch for the node.
        class action : public hxNode::Node<action> {
        public:
            static constexpr const char* sHxModuleName = "Action";
            static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
            static constexpr hxNode::WriteForm kWriteForm = hxNode::WriteForm::SingleMultiple;
            static constexpr const char* kWrappers[] = {"storm-control", "storm-config", "storm-control"};
            // The body's one member is the node's own, whether the URL names it or its container.
            static constexpr std::array<const char*, 1> kBodyNodeMembers{"action"};
            // The container's URL names the list of thresholds too: a body naming its entries
            // is meant for them, and the switch would read it as empty.
            static const char* bodyEntryName(const uriParameters& p) { return p[0].empty() ? thresholds::kEntryName : ""; }

            struct st_BllData {
                bool actionDrop = false;  // "action-drop"
                uint32_t mask = 0;        // 1 "action"
            };

            static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

            // The query is not consulted.
            static hxResult_t http_GET(uriParameters p, rapidjson::Value& out, hxNode::Allocator& a, request_rec* r) {
                if (r == nullptr) return fail(10, __LINE__);
                return http_GET_uriParameters(p, false, out, a);
            }
            static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out,
                                                     hxNode::Allocator& a);
            // The switch is the node's: a URL naming an interface or class would act beyond it (17).
            static hxResult_t http_PATCH(uriParameters p, request_rec* r) {
                if (!p[1].empty() || !p[2].empty()) return fail(17, __LINE__);
                return Node::http_PATCH(p, r);
            }
            static hxResult_t http_POST_PATCH_single(bool isPost, uriParameters p, bool hasBody, rapidjson::Value& body);
            // Its slots hold an interface and a class, which its PATCH refuses (17); the level
            // refuses anything else after it.
            static std::string writeLeaf(const uriParameters&) { return std::string(); }
            // The interfaces the switch covers: types 0 and 7 (others 137).
            static hxResult_t _getNext(unsigned position, unsigned& ifIndex, std::string& name);
            static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
            // The setter of "action": every class of every covered interface, in walk order.
            static hxResult_t setActionDrop(const st_BllData& data);
            static hxResult_t thresholds_setEnable(unsigned ifIndex, rpcStormType trafficClass, bool enable);
            static CLIENT* rpcStormRoutine();

        private:
            static hxResult_t firstInterface(bool& found, unsigned& ifIndex);
        };
    };
};

class storm_stats {
public:
    static constexpr const char* sHxModuleName = "storm_stats";

    static hxResult_t stormStats(uriParameters p, request_rec* r);

    class storm_control {
    public:
        static constexpr const char* sHxModuleName = "Storm Control";

        // The last segment: child, interface key (one to three escapes), traffic class, leaf.
        static hxResult_t storm_control_(uriParameters p, request_rec* r);

        class drop_counter : public ClassList<drop_counter> {
        public:
            static constexpr const char* sHxModuleName = "Drop Counter";
            static constexpr const char* kEntryName = "drop-counter";
            // Clients read this nesting: the second name is the list's, not the container's.
            static constexpr const char* kWrappers[] = {"storm-control", "drop-counter", "storm-control"};

            struct st_BllData {
                std::string interfaceName;
                unsigned ifIndex = 0;
                int trafficClass = 0;  // rpcStormType of the element shown
                rpcResultPortStatistics portStatistics{};
                uint32_t mask = 0;
            };

            static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

            static hxResult_t _getData(unsigned ifIndex, st_BllData& data);
            static void _setClass(st_BllData& data, int trafficClass) { data.trafficClass = trafficClass; }
            static CLIENT* rpcvxbridgeRoutine();
        };
    };
};

// The module's root: its two containers; the root alone answers nothing, whatever the method.
class storm_control_root : public hxNode::Container<storm_control_root> {
public:
    static constexpr const char* sHxModuleName = "Storm Control";
    static constexpr hxNode::Child kChildren[] = {
        {"storm-config", storm_config::stormConfig, nullptr},
        {"storm-stats", storm_stats::stormStats, nullptr},
    };
    static hxResult_t http_methods(uriParameters, request_rec* r) { return hxNode::answerUnreadWrite(sHxModuleName, r); }
};

}  // namespace storm_control
