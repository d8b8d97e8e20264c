// An instance's two ring ports: the RPL role of each and the MEP whose continuity checks
// watch it. The ports always exist in the ERPS daemon: PATCH changes a role, DELETE resets a
// port, POST finds the port there.
#pragma once

#include <string>
#include <vector>

#include "rings.h"

namespace ietf_erp {
namespace erp_config {

class rings::ring::instances::instance::ports : public Node<ports> {
public:
    static constexpr const char* sHxModuleName = "instance - ports";
    // The slots `at` hands on: the list's name, the port id, the leaf, then the instance's
    // two numbers.
    static constexpr unsigned kLeafSlot = 2;
    static constexpr unsigned kRingIdSlot = 3, kApsVlanSlot = 4;
    // Every failure of the read a POST makes is answered; a port read is 6508.
    static constexpr int kNotFoundCode = -1;
    static constexpr int kExistsCode = 6508;
    // A PATCH on an instance the daemon does not hold.
    static constexpr int kMissingEntryCode = 6507;
    static constexpr int kEmptyListCode = 6507;

    struct st_BllData {
        std::string portId;
        std::string portRole;
        int mepId = -1;  // -1: none given
        int instId = 0;
        int apsVlan = 0;
        uint32_t mask = 0;
    };

    // {"port": [ ... ]} on a GET for the instance the index names whole; another ring is 6500,
    // another node than "port" 14, a port id other than the two 6507, before any daemon call.
    static hxResult_t at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index);
    // A refused DELETE body names the port, however the router took it.
    static const char* deleteEntryNode(const uriParameters&) { return "port"; }

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getAllData(const st_BllData& filter, std::vector<st_BllData>& entries);
    static hxResult_t _find(st_BllData& data, bool& found);
    static hxResult_t _checkCreate(st_BllData& data);
    static hxResult_t _create(st_BllData& data) { return _setPortRole(data); }
    static hxResult_t _setValues(st_BllData& data) { return _setPortRole(data); }
    static hxResult_t _delete(const st_BllData& data) { return _deletePort(data); }
    static hxResult_t _setPortRole(const st_BllData& data);
    static hxResult_t _deletePort(const st_BllData& data);
};

}  // namespace erp_config
}  // namespace ietf_erp
