// The state tree's container: the daemon's capacities, the state ring list and the summary.
#pragma once

#include "ietf_erp.h"
#include "state_rings.h"

namespace ietf_erp {
namespace erp_state {

// The three capacities of the ERPS daemon, read only.
class erp_state__ : public Node<erp_state__> {
public:
    static constexpr const char* sHxModuleName = "state";
    static constexpr unsigned kMethods = hxNode::kGet;

    struct st_BllData {
        unsigned maxRingSupported = 0;
        unsigned maxInstancesSupported = 0;
        unsigned maxInstancesPerRingSupported = 0;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
};

// The ring state texts of the daemon's state numbers; "" for a number without one.
const char* ringStateText(int state);

// How many of the node's instances are in each ring state.
class summary {
public:
    static constexpr const char* sHxModuleName = "summary";
    // {"ring-counters": [ ... ]} on a GET; the tree is read only (12 for any other method).
    static hxResult_t summary_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    static hxResult_t http_methods(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
        return summary_(p, r, value, a);
    }

    // One entry per ring state some instance is in, keyed by the state's text.
    class ring_counters : public Node<ring_counters> {
    public:
        static constexpr const char* sHxModuleName = "summary - ring-counters";
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr unsigned kLeafSlot = 2;
        static constexpr int kEmptyListCode = 6501;
        static constexpr int kUnknownStateCode = 6513;

        struct st_BllData {
            std::string state;
            unsigned count = 0;
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(st_BllData& data);
        static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
        // The ring state of each instance the daemon reports (at most four).
        static hxResult_t readStates(std::vector<int>& states);
    };
};

}  // namespace erp_state
}  // namespace ietf_erp
