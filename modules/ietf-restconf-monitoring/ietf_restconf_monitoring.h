// ietf-restconf-monitoring: the event streams a client can subscribe to on the node's
// Server-Sent Events server, with their locations on the management address.
#pragma once

#include <string>
#include <vector>

#include "hxNode.h"

namespace ietf_restconf_monitoring {

// Answers the module root; the parameters are not read.
hxResult_t ietf_restconf_monitoring_all(uriParameters& p, request_rec* r);

// Groups the restconf-state level and its streams child; every member is a static entry point and
// none keeps state between requests.
class restconf_state {
public:
    static constexpr const char* sHxModuleName = "restconf_state";

    static hxResult_t restconfState(uriParameters p, request_rec* r);
    // "restconf-state" alone: nothing to show or change.
    static hxResult_t http_methods(uriParameters p, request_rec* r);

    class streams {
    public:
        static constexpr const char* sHxModuleName = "streams";

        static hxResult_t streams_(uriParameters p, request_rec* r);

        // Node<stream> supplies the request handling over this class's static hooks; kMethods
        // offers GET only.
        class stream : public hxNode::Node<stream> {
        public:
            static constexpr const char* sHxModuleName = "stream";
            static constexpr unsigned kMethods = hxNode::kGet;
            static constexpr const char* kEntryName = "stream";
            static constexpr const char* kWrappers[] = {"ietf-restconf-monitoring:", "restconf-state"};

            // Fixed name, description and topic for one advertised stream; the pointers refer to
            // string literals.
            struct st_streamInfo {
                const char* name;
                const char* description;
                const char* topic;
            };
            // The rows become list entries in this same order; getBllData reads all of them on
            // each request.
            static const st_streamInfo streamInfo[3];

            struct st_Access {
                std::string encoding;
                std::string location;
            };
            // One list entry as rendered: the topic is kept for key matching and for the subscribe
            // query, but it is not itself a leaf.
            struct st_Stream {
                std::string name;
                std::string description;
                std::string topic;
                bool replaySupport = false;
                st_Access access;
            };
            // stream is the row currently being rendered; streams holds every row that the daemon
            // query produced.
            struct st_bllData {
                st_Stream stream;
                std::vector<st_Stream> streams;
                uint32_t mask = 0;
            };
            using st_BllData = st_bllData;

            static const std::vector<hxNode::Leaf<st_bllData>>& leaves();

            static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out,
                                                     hxNode::Allocator& a);
            static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out,
                                                hxNode::Allocator& a, request_rec* r);
            static hxResult_t getBllData(st_bllData& data);
            static hxResult_t createJson_access(std::string leaf, const st_bllData& data, bool all,
                                                hxNode::Allocator& a, rapidjson::Value& object);
        };
    };
};

}  // namespace ietf_restconf_monitoring
