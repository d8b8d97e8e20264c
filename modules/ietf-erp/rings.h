// The configuration tree's ring list (ringList.h): the node's one ring "ring1" with its
// constant leaves, its two ring ports and its instances.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ringList.h"

namespace ietf_erp {
namespace erp_config {

class rings : public RingList<rings> {
public:
    class ring : public RingEntry<ring> {
    public:
        // Its leaves, its ring ports and its instances, each left out of a whole entry when it
        // fails.
        static const RingRouter& entryRouter();

        // The ring's own leaves: constants.
        class ring__ : public RingLeaves<ring__> {
        public:
            static constexpr const char* defaultRingDescription = "major ring";
            static constexpr const char* defaultRingType = "major-ring";

            struct st_BllData {
                std::string name = kOneRing;
                std::string description = defaultRingDescription;
                std::string ringType = defaultRingType;
                uint32_t mask = 0;
            };

            static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        };

        class ring_ports {
        public:
            static constexpr const char* sHxModuleName = "ring-ports";
            // {"port": [ ... ]} on a GET; a write needs a port id (6509).
            static hxResult_t ring_ports_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                          st_index& index);

            // A ring port ("port0", "port1") and the interface bound to it; a port the daemon
            // lists with no interface (id 0 or 65535) does not exist.
            class port : public Node<port> {
            public:
                static constexpr const char* sHxModuleName = "ring-ports - port";
                static constexpr unsigned kLeafSlot = 2;
                static constexpr int kNotFoundCode = 6507;
                static constexpr int kMissingEntryCode = 6507;
                static constexpr int kExistsCode = 6508;
                static constexpr int kEmptyListCode = 6507;
                // "{}" re-sends the bound interface (PATCH) or binds none (POST).
                static constexpr bool kBodyNeedsMember = false;

                struct st_BllData {
                    std::string interface;
                    std::string portId;
                    uint32_t mask = 0;
                };

                static CLIENT* rpcInterfacesClient();
                static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
                static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
                static hxResult_t _getData(st_BllData& data);
                static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
                static hxResult_t _checkCreate(st_BllData& data);
                static hxResult_t _create(st_BllData& data) { return _setInterface(data); }
                static hxResult_t _setValues(st_BllData& data) { return _setInterface(data); }
                static hxResult_t _delete(const st_BllData& data) { return _deletePort(data); }
                static hxResult_t _setInterface(const st_BllData& data);
                static hxResult_t _deletePort(const st_BllData& data);
                // The class below the ring entry: another ring is 6500, a port id other than
                // the two 6507, both before any daemon call.
                static hxResult_t at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                     st_index& index);
                // A refused DELETE body names the port, however the router took it.
                static const char* deleteEntryNode(const uriParameters&) { return "port"; }
            };
        };

        class instances {
        public:
            static constexpr const char* sHxModuleName = "instances";
            // {"instance": [ ... ]} on a GET; the key instance=<ring id>,<APS VLAN> goes into the
            // index. Writes need an instance's key (6503).
            static hxResult_t instances_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                         st_index& index);

            class instance {
            public:
                static constexpr const char* sHxModuleName = "instance";
                // The daemon's instances in its order: (ring id, APS VLAN).
                using List = std::vector<std::pair<uint32_t, uint32_t>>;
                // One part of an instance (its leaves, its profile parameters, its ports) for the
                // instance the index names whole: its members into `entry` on a GET.
                using Part = hxResult_t (*)(uriParameters, request_rec*, rapidjson::Value& entry, Allocator&,
                                            st_index&);

                // The entry (keys in slots 1 and 2, the path below it in slot 3).
                static hxResult_t instance_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                                            st_index& index);
                // Whole entries of the instances the index names or filters: an instance is
                // appended when any of its parts is read; one of which nothing can be read is 6503.
                static hxResult_t instance_all(uriParameters p, request_rec* r, rapidjson::Value& value,
                                               Allocator& a, st_index& index);
                // One part on a GET: for the instance the index names whole (its answer), or for
                // each instance matching the part of the key given, appended when read (the last
                // one's answer; none read: 6503). `member` names the part's container in the
                // entry (empty: its members stand in it). A write goes to the part once, with
                // the index as the URL gives it.
                static hxResult_t walk(const char* member, Part part, uriParameters p, request_rec* r,
                                       rapidjson::Value& value, Allocator& a, st_index& index);
                // The entry's own leaves walked, and their single pass for one instance.
                static hxResult_t instance_parameters(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                      Allocator& a, st_index& index);
                static hxResult_t instance_parameters_(uriParameters p, request_rec* r, rapidjson::Value& entry,
                                                       Allocator& a, st_index& index);
                // The daemon's instances; a failure is the daemon's (30, 6501, 6503 with its status).
                static hxResult_t _getAllIndex(List& list);
                // The instances of the list the index names (a whole key) or filters (ring id or
                // APS VLAN alone, or neither), each as an index naming it whole.
                static std::vector<st_index> matching(const List& list, const st_index& index);
                // The instance the index names whole, or the daemon's instances matching it (the
                // daemon's list failing: 6503).
                static hxResult_t select(const st_index& index, std::vector<st_index>& chosen);

                // The instance's containers (instance_profile.h, instance_ports.h).
                class profile_parameters;
                class ports;

                // The entry's own leaves: read, create, a new VLAN list, delete.
                class instance__ : public Node<instance__> {
                public:
                    static constexpr const char* sHxModuleName = "instance";
                    static constexpr unsigned kLeafSlot = 3;
                    static constexpr int kNotFoundCode = 6501;
                    static constexpr int kExistsCode = 6504;
                    static constexpr int kMissingEntryCode = 6505;
                    static constexpr int kEmptyListCode = 6503;
                    static constexpr bool kBodyNeedsMember = false;

                    struct st_BllData {
                        std::string recordName;
                        int ringId = 0;
                        std::string description;
                        int apsVlan = 0;
                        std::string outDataVlanList;  // as read, whole
                        std::string inVlanList;       // as the body gives it
                        bool vlanListGiven = false;
                        unsigned apsLevel = 0;
                        bool onOtherVlan = false;     // found by a write's read, on another APS VLAN
                        uint32_t mask = 0;
                    };

                    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
                    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
                    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
                    static hxResult_t _getData(st_BllData& data);
                    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
                    static hxResult_t _find(st_BllData& data, bool& found);
                    static hxResult_t _create(st_BllData& data) { return _createInstance(data); }
                    static hxResult_t _setValues(st_BllData& data);
                    static hxResult_t _delete(const st_BllData& data);
                    static hxResult_t _createInstance(const st_BllData& data);
                    static hxResult_t _deleteInstance(const st_BllData& data);
                    static hxResult_t _setApsVlan(const st_BllData& data);
                    static hxResult_t _setVlanIds(const st_BllData& data, const std::string& list);
                    static hxResult_t _enableInstance(const st_BllData& data);
                };
            };
        };
    };
};

}  // namespace erp_config
}  // namespace ietf_erp
