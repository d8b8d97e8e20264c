// VELMARON-MSAN-MIB msanSwComponentTable: the software components the node runs. Read-only.
//
//   msanSwComponentTable/msanSwComponentEntry[=<name>][/<leaf>]
//                         the software components, application ones first, each kind handed
//                         out by the network daemon one record at a time
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Entry name, a key of letters, digits, "_" and "-", leaf.
inline constexpr hxNode::Expression kSwComponentListLevel = {
    "([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9_\\-]+))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 5}, 3};

class msanSwComponentTable {
public:
    static constexpr const char* sHxModuleName = "msanSwComponentTable";
    static hxResult_t msanSwComponentTable_(uriParameters p, request_rec* r);

    // Every component, application ones first; a key keeps the components of that name, of
    // either kind.
    class msanSwComponentEntry : public hxNode::Mib<msanSwComponentEntry> {
    public:
        static constexpr const char* sHxModuleName = "SW Component Version";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const hxNode::Expression& kExpression = kSwComponentListLevel;
        static constexpr const char* kEntryName = "msanSwComponentEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB", "msanSwComponentTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;
        static constexpr int kApplication = 1;
        static constexpr int kPlatform = 2;

        // One component.
        struct st_BllData {
            int type = 0;  // kApplication or kPlatform
            std::string name;
            std::string steerVersion;
            std::string externalVersion;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getDataAll(std::vector<st_BllData>& components);
        static hxResult_t getSwComponentApplication(std::vector<st_BllData>& components);
        static hxResult_t getSwComponentPlatform(std::vector<st_BllData>& components);
        // "<name> <any word> <steer version> <external version>", words apart by any white space.
        static st_BllData splitComponent(const std::string& text, int type);
        static CLIENT* rpcNetworkRoutine();

    private:
        using ComponentStub = rpcNetworkSWVersionComp* (*)(int, CLIENT*);
        static hxResult_t readComponents(ComponentStub stub, int type, std::vector<st_BllData>& components);
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
