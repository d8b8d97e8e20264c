// The ring operations: clear-statistics, clear-ring and switch-ring on the instances a POST
// body names by ring id, by APS VLAN, by both or by neither (every instance).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ietf_erp.h"

namespace ietf_erp {
namespace operations_ {

class operation : public Node<operation> {
public:
    static constexpr const char* sHxModuleName = "operation";

    // The body's members (a ring id or APS VLAN of 0 is not given), then the output.
    struct st_BllData {
        std::string ringName;  // read, never sent: the daemon is sent "INVALID"
        unsigned ringId = 0;
        unsigned apsVlan = 0;
        std::string portId;
        std::string operation;
        std::string errstr;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

    // Each operation's output under its name: {"<operation>": {"output": {"errstr": ...}}}.
    static hxResult_t operation_clearStatistics(uriParameters p, request_rec* r, rapidjson::Value& value,
                                                Allocator& a);
    static hxResult_t operation_clearRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    static hxResult_t operation_switchRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    // The body read, the action run and {"output": ...} built.
    static hxResult_t clearStatistics(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    static hxResult_t clearRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    static hxResult_t switchRing(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
    // The daemon asked for each instance selected; `errstr` ends with the last one's text.
    static hxResult_t clearStatistics_(st_BllData& data);
    static hxResult_t clearRing_(st_BllData& data);
    static hxResult_t switchRing_(st_BllData& data);

    // An operation: its URL node and output member, the detail of its body errors, its
    // wrapper, its middle handler and its action.
    struct Kind {
        const char* name;
        const char* detail;
        hxResult_t (*wrapper)(uriParameters, request_rec*, rapidjson::Value&, Allocator&);
        hxResult_t (*handler)(uriParameters, request_rec*, rapidjson::Value&, Allocator&);
        hxResult_t (*action)(st_BllData&);
    };
    static const Kind kKinds[3];

private:
    using Act = std::function<hxResult_t(unsigned ringId, unsigned apsVlan)>;

    static hxResult_t wrapOutput(const Kind& kind, uriParameters p, request_rec* r, rapidjson::Value& value,
                                 Allocator& a);
    static hxResult_t perform(const Kind& kind, request_rec* r, rapidjson::Value& value, Allocator& a);
    static hxResult_t forInstances(const st_BllData& data, const Act& act);
};

}  // namespace operations_
}  // namespace ietf_erp
