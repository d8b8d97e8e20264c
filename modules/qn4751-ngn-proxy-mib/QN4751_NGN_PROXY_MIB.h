// QN4751-NGN-PROXY-MIB: the table of the alarms active on the node, read from the
// diagnostics daemon on every request.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"
#include "hxNode.h"

namespace QN4751_NGN_PROXY_MIB {

// The outer namespace's module name. The nested namespace, alarmTable and alarmEntry each declare
// their own sHxModuleName, so an unqualified use resolves to the innermost one in scope.
extern const char* const sHxModuleName;  // "QN4751_NGN_PROXY_MIB"

// Takes the parameters by reference, where the handlers of the nested namespace take them by
// value.
hxResult_t QN4751_NGN_PROXY_MIB_all(uriParameters& p, request_rec* r);

namespace QN4751_NGN_PROXY_MIB2 {

// This namespace opens inside QN4751_NGN_PROXY_MIB, so its names are reached as
// QN4751_NGN_PROXY_MIB::QN4751_NGN_PROXY_MIB2.
extern const char* const sHxModuleName;  // "QN4751_NGN_PROXY_MIB2"

hxResult_t velmaronMsanMib(uriParameters p, request_rec* r);
hxResult_t velmaronMsanMib_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
hxResult_t http_methods(uriParameters p, request_rec* r);

class alarmTable {
public:
    static constexpr const char* sHxModuleName = "alarmTable";

    static hxResult_t alarmTable_(uriParameters p, request_rec* r);

    class alarmEntry : public hxNode::Node<alarmEntry> {
    public:
        static constexpr const char* sHxModuleName = "Alarm";
        // Only GET is allowed on an alarm entry.
        static constexpr unsigned kMethods = hxNode::kGet;
        static constexpr const char* kEntryName = "alarmEntry";
        static constexpr const char* kWrappers[] = {"QN4751-NGN-PROXY-MIB:", "QN4751-NGN-PROXY-MIB"};
        // Every alarm is raised by the node itself.
        static constexpr int kEntPhysicalIndex = 0xD0001;

        struct st_BllData {
            std::string text;
            // The braces value-initialize alarm, so a fresh record starts with every field of the
            // alarm data zeroed.
            int32_t alarmIndex = 0;
            drhMngAlarmData_t alarm{};
            std::vector<drhMngAlarmData_t> items;
            int32_t unused = 0;
            uint32_t mask = 0;
        };

        // Returned by reference, so the table must outlive every caller's use of it.
        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();

        static hxResult_t http_methods(uriParameters p, request_rec* r);
        static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r);
        // The all flag is passed on unchanged; createJson and render both take it as well.
        static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                 hxNode::Allocator& a);
        static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r);
        // Takes the leaf name by value and writes into entry, reading data without changing it.
        static hxResult_t createJson(std::string leaf, const st_BllData& data, bool all, hxNode::Allocator& a,
                                     rapidjson::Value& entry);
        static hxResult_t _getDataAll(st_BllData& data);
        static CLIENT* rpcDiagnosticRoutine();

    private:
        static hxResult_t render(const std::string& leaf, const std::vector<std::string>* tokens, bool all,
                                 st_BllData& data, rapidjson::Value& value, hxNode::Allocator& a);
    };
};

}  // namespace QN4751_NGN_PROXY_MIB2
}  // namespace QN4751_NGN_PROXY_MIB
