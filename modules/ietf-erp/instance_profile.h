// An instance's protection profile: its revertive mode and its guard, wait-to-restore and
// hold-off timers, as the ERPS daemon holds them. GET and PATCH only.
#pragma once

#include <string>
#include <vector>

#include "rings.h"

namespace ietf_erp {
namespace erp_config {

class rings::ring::instances::instance::profile_parameters : public Node<profile_parameters> {
public:
    static constexpr const char* sHxModuleName = "instance - profile-parameters";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    // The slots `at` hands on: the node below the container and the one below that (the
    // filters of a GET), then the instance's two numbers.
    static constexpr unsigned kFirstSlot = 0, kSecondSlot = 1, kRingIdSlot = 2, kApsVlanSlot = 3;

    struct st_BllData {
        int instId = 0;
        int apsVlan = 0;
        std::string mode;    // empty: not read and not given
        int timerGuard = -1;  // negative: not reported and not given, or not to be sent
        int timerWtr = -1;
        int timerHoldOff = -1;
        uint32_t mask = 0;
    };

    // The container below an instance the index names whole: another ring is 6500.
    static hxResult_t at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, st_index& index);

    // What a PATCH names below the container: a first-level name, or "timers/<timer>"; the
    // rest of the path is below it (the level's 14).
    static std::string writeLeaf(const uriParameters& p) {
        return p[kSecondSlot].empty() ? p[kFirstSlot] : p[kFirstSlot] + "/" + p[kSecondSlot];
    }
    static bool isEntryLeaf(const std::string& name);
    // Slot 0 holds the node below the container, not the container's: a body nests the timers
    // under "timers" by design, and no member wraps the container itself.
    static const char* bodyEntryName(const uriParameters&) { return ""; }
    static constexpr std::array<const char*, 1> kBodyNodeMembers{"timers"};

    static const std::vector<hxNode::GenAKey<st_BllData>>& keys();
    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a);
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r);
    // "mode" at the first level, the timers nested under "timers" (the second filter picks one).
    static hxResult_t createJson(const std::string& first, const std::string& second, const st_BllData& data,
                                 bool all, Allocator& a, rapidjson::Value& out);
    static hxResult_t parseJson(st_BllData& data, rapidjson::Value& body);
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _setValues(st_BllData& data);
    // The container is never created: POST is not among its methods (12).
    static hxResult_t _create(st_BllData&) { return fail(12, __LINE__); }
    static hxResult_t _setMode(const st_BllData& data);
    static hxResult_t _setTimer(const st_BllData& data, ErpTimerTypeE type, int value);
};

}  // namespace erp_config
}  // namespace ietf_erp
