// ietf-system: the node's contact, host name and location (the network daemon's SNMP system
// identity), and the clock: the controller's current time and the node's boot time.
#pragma once

#include <string>
#include <vector>

#include "hxNode.h"

namespace ietf_system {

extern const char* const sHxModuleName;  // "ietf_system"

hxResult_t ietf_system_all(uriParameters p, request_rec* r);

class system : public hxNode::Node<system> {
public:
    static constexpr const char* sHxModuleName = "System_";
    static constexpr const char* sLevelName = "system";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"ietf-system:"};

    struct st_BllData {
        std::string text;
        char contact[32];
        char location[32];
        char hostname[32];
        uint32_t mask = 0;  // 1 contact, 2 location, 4 hostname
    };
    static constexpr uint32_t kMaskContact = 1;
    static constexpr uint32_t kMaskLocation = 2;
    static constexpr uint32_t kMaskHostname = 4;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

    static hxResult_t ietfSystem_system(uriParameters p, request_rec* r);
    static hxResult_t ietfSystem_system_all(uriParameters p, rapidjson::Value& parent, hxNode::Allocator& a,
                                            request_rec* r);
    // GET of the container: the URL's leaf, else the "fields" query, else every leaf.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& parent, hxNode::Allocator& a, request_rec* r) {
        return http_GET(p, false, parent, a, r);
    }
    static hxResult_t http_GET(uriParameters p, bool all, rapidjson::Value& parent, hxNode::Allocator& a,
                               request_rec* r);
    static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r);
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _setDefault(st_BllData& data);
    static hxResult_t _setValues(st_BllData& data);
    static hxResult_t getSysInfo(st_BllData& data);
    static hxResult_t setSysInfo_Contact(st_BllData data);
    static hxResult_t setSysInfo_Location(st_BllData data);
    static hxResult_t setSysInfo_Name(st_BllData data);
    static CLIENT* rpcNetworkRoutine();
};

class system_state {
public:
    static constexpr const char* sHxModuleName = "system_state";

    static hxResult_t ietfSystem_systemState_(uriParameters p, request_rec* r);
    static hxResult_t ietfSystem_systemState_all(uriParameters p, rapidjson::Value& parent, hxNode::Allocator& a,
                                                 request_rec* r);

    class clock : public hxNode::Node<clock> {
    public:
        static constexpr const char* sHxModuleName = "system-state - clock";
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr const char* kWrappers[] = {"ietf-system:"};

        struct st_BllData {
            std::string text;
            std::string currentDatetime;
            std::string bootDatetime;
            int32_t unused = 0;
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t http_methods(uriParameters p, request_rec* r);
        static hxResult_t http_GET(uriParameters p, bool all, rapidjson::Value& parent, hxNode::Allocator& a,
                                   request_rec* r);
        static hxResult_t _getData(st_BllData& data);
        static hxResult_t getCurrentDatetime(st_BllData& data);
        static hxResult_t getBootDatetime(st_BllData& data);
        static CLIENT* rpcSysinfoRoutine();
    };
};

}  // namespace ietf_system
