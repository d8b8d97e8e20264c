// ietf-system: the node's contact, host name and location (the network daemon's SNMP system
// identity), and the clock: the controller's current time and the node's boot time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hxNode.h"
#include "hxNodeContainer.h"

namespace ietf_system {

hxResult_t ietf_system_(uriParameters params, restconfChildResource kind, request_rec* r);
// The module root: "system-state" before "system", whatever the method.
hxResult_t ietf_system_all(uriParameters p, request_rec* r);

class system : public hxNode::Node<system> {
public:
    static constexpr const char* sHxModuleName = "System_";
    static constexpr const char* sLevelName = "system";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    // Each text is changed by a call of its own: nothing to read first.
    static constexpr bool kPatchReadsCurrent = false;
    static constexpr std::array<const char*, 3> kSetterOrder{"contact", "location", "hostname"};
    static constexpr const char* kWrappers[] = {"ietf-system:", "system"};

    struct st_BllData {
        char contact[32] = {};
        char location[32] = {};
        char hostname[32] = {};
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

    static hxResult_t ietfSystem_system(uriParameters p, request_rec* r);
    // The URL's leaf wins over a "fields" query.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
        if (r != nullptr && !p[1].empty()) return http_GET_uriParameters(p, false, value, a);
        return Node::http_GET(p, value, a, r);
    }
    static hxResult_t _getData(st_BllData& data) { return getSysInfo(data); }
    static hxResult_t getSysInfo(st_BllData& data);
    static hxResult_t setSysInfo_Contact(const st_BllData& data);
    static hxResult_t setSysInfo_Location(const st_BllData& data);
    static hxResult_t setSysInfo_Name(const st_BllData& data);
    static CLIENT* rpcNetworkRoutine();
};

class system_state : public hxNode::Container<system_state> {
public:
    static constexpr const char* sHxModuleName = "system_state";

    static hxResult_t ietfSystem_systemState_(uriParameters p, request_rec* r);

    class clock : public hxNode::Node<clock> {
    public:
        static constexpr const char* sHxModuleName = "system-state - clock";
        static constexpr unsigned kMethods = hxNode::kGet;
        // Read-only: every method but GET names no resource here.
        static constexpr int kMethodNotServedCode = 14;
        static constexpr const char* kWrappers[] = {"ietf-system:", "system-state", "clock"};

        struct st_BllData {
            std::string currentDatetime;
            std::string bootDatetime;
            uint32_t mask = 0;
        };

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(st_BllData& data);
        static hxResult_t getCurrentDatetime(st_BllData& data);
        static hxResult_t getBootDatetime(st_BllData& data);
        static CLIENT* rpcSysinfoRoutine();
    };

    static constexpr hxNode::Child kChildren[] = {{"clock", clock::http_methods, clock::http_GET}};
};

class ietf_system_root : public hxNode::Container<ietf_system_root> {
public:
    static constexpr const char* sHxModuleName = "ietf_system";
    static constexpr bool kReadsWhateverMethod = true;
    static constexpr const char* kWrappers[] = {"ietf-system:"};
    static constexpr hxNode::Child kChildren[] = {
        {"system-state", system_state::ietfSystem_systemState_, system_state::http_GET},
        {"system", system::ietfSystem_system, system::http_GET},
    };
};

}  // namespace ietf_system
