// A small MIB-derived module on the node class template, served as "example-mib:" by the test
// module. It uses the MIB classes' variation points:
//
//   example-mib:exampleUserTable/exampleUserEntry=<name>   list read by the cursor each user record
//                                                          carries; a keyed GET (with or without a
//                                                          query) reads that user; truth values;
//                                                          debug verbs and the three-slot trace
//   example-mib:exampleAcsGroup                            container doing its GET itself: a leaf in
//                                                          the URL over a query, one read per query
//                                                          token, 14 for a query not led by
//                                                          "fields"; debug verbs and the two-slot
//                                                          trace; a writable truth value
#pragma once

#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMib.h"

namespace example_mib {

hxResult_t example_mib_(uriParameters params, restconfChildResource kind, request_rec* r);

class exampleUserTable {
public:
    static constexpr const char* sHxModuleName = "exampleUserTable";
    static hxResult_t exampleUserTable_(uriParameters p, request_rec* r);

    class exampleUserEntry : public hxNode::Mib<exampleUserEntry> {
    public:
        static constexpr const char* sHxModuleName = "Example User";
        static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
        static constexpr const char* kEntryName = "exampleUserEntry";
        static constexpr const char* kKeyName = "exampleUserName";
        static constexpr const char* kWrappers[] = {"example-mib:", "example-mib", "exampleUserTable"};
        static constexpr hxNode::Walk kWalk = hxNode::Walk::Vector;
        static constexpr bool kDebugChildren = true;

        struct st_BllData {
            std::string name;
            bool readWrite = false;
            std::string authList;
            uint32_t mask = 0;
        };
        static constexpr auto kKeyField = &st_BllData::name;

        static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
        static hxResult_t _getData(const std::string& name, st_BllData& data);
        static hxResult_t _getDataAll(std::vector<st_BllData>& users);
        static hxResult_t exampleUserDebugSet(bool on) { return debugSet(on); }
        static bool exampleUserDebugGet() { return debugGet(); }
        static CLIENT* rpcUARoutine();

    private:
        // Every user in the daemon's order, up to the one named (all when `name` is empty).
        static hxResult_t readUsers(const std::string& name, std::vector<st_BllData>& users);
    };
};

class exampleAcsGroup : public hxNode::Mib<exampleAcsGroup> {
public:
    static constexpr const char* sHxModuleName = "Example ACS Group";
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr const char* kWrappers[] = {"example-mib:", "example-mib", "exampleAcsGroup"};
    static constexpr bool kReadsPerToken = true;
    static constexpr int kQueryRefusedCode = 14;
    static constexpr bool kDebugChildren = true;

    struct st_BllData {
        bool enabled = false;
        std::string url;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t setAcsEnable(const st_BllData& data);
    static hxResult_t setAcsUrl(const st_BllData& data);
    static CLIENT* rpcAcsRoutine();
};

}  // namespace example_mib
