// ietf-restconf-monitoring end to end: the event streams with their locations on the
// management address of the network daemon.
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/network_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"

namespace {

using e2e::error;
using e2e::ok;
using e2e::pretty;

using Stack = e2e::Stack;


// Fixture for every test in this file: before each test it sets the network daemon's simulated
// address, which is the host part of each expected location below, and clears the simulator's
// faults.
class MonitoringTest : public e2e::RestconfSuite<Stack> {
protected:
    void SetUp() override {
        {
            // The lock is held only inside this block, so the address is written and the lock
            // released before clearFaults runs and before any request reaches the server.
            auto lock = sim().lock();
            sim().state<nodesim::Network>().ipAddress = 0x0A000001;  // 10.0.0.1
        }
        sim().clearFaults();
    }


};

// Expected stream entries. The subscribe value, not the name, is the key a stream is looked up by,
// so the NETCONF entry is reached with the key events-kpi.
const char* const kNetconf =
    R"({"name":"NETCONF","description":"default NETCONF event stream - all supported notifications.",)"
    R"("replay-support":false,"access":{"encoding":"json","location":"https://10.0.0.1:8080/sse-event?subscribe=events-kpi"}})";
const char* const kEvents =
    R"({"name":"events","description":"System events","replay-support":false,)"
    R"("access":{"encoding":"json","location":"https://10.0.0.1:8080/sse-event?subscribe=events"}})";
const char* const kKpi =
    R"({"name":"kpi","description":"Key performance indications","replay-support":false,)"
    R"("access":{"encoding":"json","location":"https://10.0.0.1:8080/sse-event?subscribe=kpi"}})";

// Wraps comma-separated entries in the module's stream array. For example, streams(kKpi) holds one
// kpi entry, and streams("") gives an empty array, which is how a missed key or an ignored query
// comes back below.
std::string streams(const std::string& entries) {
    return R"({"ietf-restconf-monitoring:":{"restconf-state":{"streams":{"stream":[)" + entries + "]}}}}";
}

TEST_F(MonitoringTest, StreamsWithTheirLocations) {
    // Entries joined in the order the server lists them: NETCONF, events, kpi.
    const std::string all = streams(std::string(kNetconf) + "," + kEvents + "," + kKpi);
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"ietf-restconf-monitoring:restconf-state/streams", all},
        {"ietf-restconf-monitoring:restconf-state/streams/stream", all},
        // The key is the topic, not the name.
        {"ietf-restconf-monitoring:restconf-state/streams/stream=kpi", streams(kKpi)},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=events-kpi", streams(kNetconf)},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=NETCONF", streams("")},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=events/access",
         streams(R"({"access":{"encoding":"json","location":"https://10.0.0.1:8080/sse-event?subscribe=events"}})")},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=events/location", streams("{}")},
        {"ietf-restconf-monitoring:restconf-state/streams/stream?fields=name", streams(R"({"name":"NETCONF"},{"name":"events"},{"name":"kpi"})")},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=kpi?fields=replay-support;name",
         streams(R"({"replay-support":false,"name":"kpi"})")},
        {"ietf-restconf-monitoring:restconf-state/streams/stream=NETCONF?name", streams("")},
        {"ietf-restconf-monitoring:", R"({"ietf-restconf-monitoring:":{}})"},
    };
    // Each path must give 200 with exactly its body, and the path is printed on failure. A leaf
    // other than access, such as location, yields an empty entry object; fields keeps the listed
    // order; a bare ?name query on a keyed entry yields an empty array.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), ok(c.body)) << c.path;
    // DELETE on the module root is answered like a read of it, with an empty module object, rather
    // than being refused.
    EXPECT_EQ(request("DELETE", "ietf-restconf-monitoring:"), ok(R"({"ietf-restconf-monitoring:":{}})"));
    // The operations route serves the same stream data as the data route.
    EXPECT_EQ(request("GET", "ietf-restconf-monitoring:restconf-state/streams/stream=kpi", "", route().operations()),
              ok(streams(kKpi)));

    // The address is the daemon's of the moment.
    {
        auto lock = sim().lock();
        // Locations are built from the address read at request time, so the kpi location below
        // must carry this new address instead of 10.0.0.1.
        sim().state<nodesim::Network>().ipAddress = 0xC0A80A14;
    }
    EXPECT_EQ(get("ietf-restconf-monitoring:restconf-state/streams/stream=kpi/access"),
              ok(streams(R"({"access":{"encoding":"json","location":"https://192.168.10.20:8080/sse-event?subscribe=kpi"}})")));
}

TEST_F(MonitoringTest, RefusalsAndMethods) {
    // On the stream list, a query name without fields= is a 500 filter error, whereas the same
    // query on a keyed entry gave an empty array above.
    EXPECT_EQ(get("ietf-restconf-monitoring:restconf-state/streams/stream?name"),
              error(500, 13, 0, "stream: Invalid HTTP URL query filter; "));
    EXPECT_EQ(get("ietf-restconf-monitoring:restconf-state/capabilities"),
              error(400, 14, 0, "restconf_state: URL has invalid file path; "));
    EXPECT_EQ(get("ietf-restconf-monitoring:restconf-state/streams/events"),
              error(400, 14, 0, "streams: URL has invalid file path; "));
    // Skipping the restconf-state level is refused, and the message names that missing level.
    EXPECT_EQ(get("ietf-restconf-monitoring:streams"), error(400, 14, 0, "restconf-state: URL has invalid file path; "));
    // Writes on the stream list are 501 for each method, while the same methods on restconf-state
    // get 200 with an empty text/html body and no data.
    for (const char* method : {"POST", "PATCH", "DELETE"}) {
        EXPECT_EQ(request(method, "ietf-restconf-monitoring:restconf-state/streams/stream", "{}"),
                  error(501, 12, 0, "stream: HTTP method not supported; "))
            << method;
        EXPECT_EQ(request(method, "ietf-restconf-monitoring:restconf-state", "{}"), (Reply{200, "text/html", ""}))
            << method;
    }
    EXPECT_EQ(get("ietf-restconf-monitoring:restconf-state"), (Reply{200, "text/html", ""}));

    sim().stopProgram(NETWORK_PROG);
    // The reply is captured and the daemon restarted before comparing, so later tests find it
    // running whatever the comparison yields.
    Reply down = get("ietf-restconf-monitoring:restconf-state/streams");
    sim().startProgram(NETWORK_PROG);
    // A failed RPC maps to 500 with code 30 and names the Network call.
    EXPECT_EQ(down, error(500, 30, 0, "BLL Network: RPC call not successful 'Network'; "));
}

}  // namespace
