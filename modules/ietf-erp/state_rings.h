// The state tree's ring list (ringList.h): the node's one ring "ring1" and the live state of
// its instances and of their two ring ports, read only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instance_walk.h"
#include "ringList.h"

namespace ietf_erp {
namespace erp_state {

class rings : public RingList<rings> {
public:
    class ring : public RingEntry<ring> {
    public:
        static constexpr bool kReadOnlyBelow = true;
        // Its name and its instances, each left out of a whole entry when it fails.
        static const RingRouter& entryRouter();

        // The ring's name.
        class ring__ : public RingLeaves<ring__> {
        public:
            struct st_BllData {
                std::string name = kOneRing;
                uint32_t mask = 0;
            };

            static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        };

        class instances {
        public:
            static constexpr const char* sHxModuleName = "instances";
            // {"instance": [ ... ]} on a GET; instance=<ring id>,<APS VLAN> goes into the index.
            static hxResult_t instances_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                         st_index& index);

            class instance {
            public:
                static constexpr const char* sHxModuleName = "instance";
                using Walk = InstanceWalk<st_index>;

                // The entry (keys in slots 1 and 2, the path below it in slot 3).
                static hxResult_t instance_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                            st_index& index);
                static hxResult_t instance_all(uriParameters p, request_rec* r, rapidjson::Value& value,
                                               Allocator& a, st_index& index);
                // The entry's own leaves, walked, and their single pass for one instance.
                static hxResult_t instance_parameters(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                      Allocator& a, st_index& index);
                static hxResult_t instance_parameters_(uriParameters p, request_rec* r, rapidjson::Value& entry,
                                                       Allocator& a, st_index& index);
                // The entry's ports, walked, and their single pass: {"port": [ ... ]} into the entry.
                static hxResult_t instance_ports(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                 Allocator& a, st_index& index);
                static hxResult_t instance_ports_port(uriParameters p, request_rec* r, rapidjson::Value& entry,
                                                      Allocator& a, st_index& index);
                // The daemon's instances, each with the APS VLAN of its state record.
                static hxResult_t _getAllIndex(InstanceList& list);

                // The instance's number, APS VLAN and ring state.
                class instance__ : public Node<instance__> {
                public:
                    static constexpr const char* sHxModuleName = "instance";
                    static constexpr unsigned kMethods = hxNode::kGet;
                    static constexpr unsigned kLeafSlot = 3;

                    struct st_BllData {
                        int ringId = 0;
                        int apsVlan = 0;
                        std::string ringState;
                        uint32_t mask = 0;
                    };

                    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
                    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
                    static hxResult_t _getData(st_BllData& data);
                    // The instances the filter's numbers name, each read.
                    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
                };

                // The instance's two ring ports as its state record lists them, with what each
                // learns of the remote node and the instance's R-APS counters.
                class ports : public Node<ports> {
                public:
                    static constexpr const char* sHxModuleName = "instance - ports";
                    static constexpr unsigned kMethods = hxNode::kGet;
                    static constexpr unsigned kLeafSlot = 2;
                    static constexpr unsigned kSubLeafSlot = 3;
                    static constexpr int kNotFoundCode = 6507;
                    static constexpr int kEmptyListCode = 6507;
                    static constexpr bool kFrameFilters = false;

                    struct st_BllData {
                        std::string portId;
                        std::string nodeId;
                        int bpr = 0;
                        std::string portState;
                        unsigned txRaps = 0;
                        unsigned rxRaps = 0;
                        int ringId = 0;  // the instance, from the path index
                        int apsVlan = 0;
                        uint32_t mask = 0;
                    };

                    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
                    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
                    static hxResult_t createJsonIn(const std::string& member, const std::string& sub,
                                                   const st_BllData& data, bool all, Allocator& a,
                                                   rapidjson::Value& out);
                    static hxResult_t _getData(st_BllData& data);
                    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
                    // The instance's ports: another ring is 6500 before any daemon call.
                    static hxResult_t at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                         st_index& index);
                };
            };
        };
    };
};

}  // namespace erp_state
}  // namespace ietf_erp
