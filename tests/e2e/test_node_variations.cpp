// The node class template's further variation points end to end, on the example tree: a
// composite key, a leaf bound to a fixed character field, a PATCH that reads nothing first,
// and a container whose children are classes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "client.h"
#include "example_stack.h"
#include "http.h"
#include "ptp.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

// Runs each test against the PTP daemon, whose clocks and ports are set before the test through
// the daemon's own RPC calls rather than by editing simulator state.
class NodeVariationsTest : public e2e::Suite<e2e::ExampleStack> {
protected:
    // Clock 1 with ports 1 and 3, clock 2 with port 2, set through the daemon's own calls.
    void SetUp() override {
        // Instances 1 to 4 are deleted first, so each test starts from the same clocks whatever
        // earlier tests created; the results of these deletes are not checked against the
        // instance.
        for (int instance = 1; instance <= 4; ++instance) call([&](CLIENT* c) {
                return rpcptpdeleteclockinstance_1(static_cast<RpcPtpSint8T>(instance), c);
            });
        for (int instance : {1, 2}) call([&](CLIENT* c) {
                return rpcptpconfigureclockinstance_1(static_cast<RpcPtpSint8T>(instance), c);
            });
        configurePort(1, 1, "ge0/1");
        configurePort(1, 3, "ge0/3");
        configurePort(2, 2, "ge0/2");
        // The setup's own calls are dropped, so calls() and writes() list only what the test's
        // requests caused.
        sim().clearCalls();
        sim().clearFaults();
    }

    template <class F>
    static void call(F&& f) {
        // The handle is a function-local static, created on first use and then kept. Each lambda
        // type instantiates call separately, so each call site has its own handle.
        static yrpc::Handle handle(PTP_PROG);
        // The program lock is held for the duration of the one RPC.
        yrpc::ProgramLock lock(PTP_PROG);
        // A null result means the RPC itself failed. As a gtest assertion in a void helper, it
        // fails the test and returns from call, not from the test.
        ASSERT_NE(f(handle.get()), nullptr);
    }
    static void configurePort(int instance, int port, const char* name) {
        call([&](CLIENT* c) {
            // The generated client stub takes the interface name as a non-const char*.
            return rpcptpconfigureport_1(static_cast<RpcPtpSint8T>(instance), static_cast<RpcPtpUint8T>(port),
                                         const_cast<char*>(name), c);
        });
    }

    static Reply request(const std::string& method, const std::string& path, const std::string& body = "") {
        return httpRequest(stack->apache.url("/example/data/" + path), method, "", body).reply;
    }
    static Reply get(const std::string& path) { return request("GET", path); }
    // Procedure numbers of the daemon's calls, oldest first.
    static std::vector<unsigned long> calls() {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(PTP_PROG)) out.push_back(c.procedure);
        return out;
    }
    // Instance, port (and interface) of each configure and delete call the daemon received.
    static std::vector<std::string> writes() {
        std::vector<std::string> out;
        for (const auto& c : sim().calls(PTP_PROG)) {
            if (c.procedure == RPCPTPCONFIGUREPORT) {
                // Decodes the call's recorded XDR arguments into the stub's argument struct.
                auto a = c.decode<rpcptpconfigureport_1_argument>((xdrproc_t)xdr_rpcptpconfigureport_1_argument);
                out.push_back("set " + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + " " + a->arg3);
            } else if (c.procedure == RPCPTPDELETEPORT) {
                auto a = c.decode<rpcptpdeleteport_1_argument>((xdrproc_t)xdr_rpcptpdeleteport_1_argument);
                out.push_back("delete " + std::to_string(a->arg1) + "," + std::to_string(a->arg2));
            }
        }
        return out;
    }
};

// One port entry as the list replies with it, members in the order instance, port, interface.
std::string port(unsigned instance, unsigned number, const std::string& interface) {
    return R"({"instance":)" + std::to_string(instance) + R"(,"port":)" + std::to_string(number) +
           R"(,"interface":")" + interface + R"("})";
}

// Wraps the entries in the example module's ptp-ports reply; an empty vector gives an empty list.
Reply ports(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok(R"({"example:":{"ptp-ports":{"ptp-port":[)" + list + "]}}}");
}

TEST_F(NodeVariationsTest, CompositeKeyReadsOneEntryOrFiltersTheWalkByTheGivenParts) {
    const std::string p11 = port(1, 1, "ge0/1"), p13 = port(1, 3, "ge0/3"), p22 = port(2, 2, "ge0/2");
    EXPECT_EQ(get("example:ptp-ports"), ports({p11, p13, p22}));
    // Both key parts given: only that entry is read.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1,3"), ports({p13}));
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1,3/interface"), ports({R"({"interface":"ge0/3"})"}));
    // Only the instance given: the walk keeps every port of instance 1, here ports 1 and 3.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1"), ports({p11, p13}));
    // A leading empty part leaves the instance open, so only the port number filters.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=,2"), ports({p22}));
    // Empty parts are absent parts: none at all is the whole list.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=,"), ports({p11, p13, p22}));
    // The query applies to each entry the partial key kept.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1?fields=port"), ports({R"({"port":1})", R"({"port":3})"}));
    // The query's first token is checked per entry: a walk that keeps none answers the empty list.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=3?select=port"), ports({}));
    // Instance 1 keeps entries, so the "select" query is checked and refused.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1?select=port"),
              error(500, 13, 0, "Example PTP port: Invalid HTTP URL query filter; "));
    // A full key that no entry has is the entry's own 404.
    EXPECT_EQ(get("example:ptp-ports/ptp-port=2,4"), error(404, 40, 0, "Example PTP port: No such profile name; "));

    // An empty key reads like no key at all.
    EXPECT_EQ(get("example:ptp-ports/ptp-port="), ports({p11, p13, p22}));
    // Under an empty URL key, the POST is refused as missing 'instance' even though the body names
    // one.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=", R"({"instance": 3, "port": 1, "interface": "x"})"),
              error(404, 41, 0, "Example PTP port: Missing profile name 'instance'; "));
    // Keys that are refused: three parts, a part that is not a number, a percent-encoded comma,
    // and 4294967296, which is one past the largest 32-bit unsigned value.
    for (const char* key : {"1,2,3", "1,x", "x", "1%2C2", "4294967296,1"})
        EXPECT_EQ(get(std::string("example:ptp-ports/ptp-port=") + key),
                  error(500, 17, 0, "Example PTP port: Invalid HTTP URL parameter; "))
            << key;
}

TEST_F(NodeVariationsTest, CompositeWritesTakeEachPartFromTheUrlOrTheBody) {
    // Instance and port come from the URL, and the interface from the body.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2,3", R"({"interface": "ge0/4"})"), kDone);
    // Without a URL key, all three parts come from the body.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port", R"({"instance": 2, "port": 4, "interface": "ge0/5"})"),
              kDone);
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2,3", R"({"interface": "ge0/6"})"),
              error(409, 49, 0, "Example PTP port: Profile already exists; "));
    // The URL gives only the instance and the body no port, so the port is missing.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2", R"({"interface": "x"})"),
              error(404, 41, 0, "Example PTP port: Missing profile name 'port'; "));
    // The body's port 2 contradicts the URL's port 1; only the status is checked for the
    // contradicting instance that follows.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2,1", R"({"port": 2, "interface": "x"})"),
              error(409, 43, 0, "Example PTP port: Different profile name 'port'; "));
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2,1", R"({"instance": 1, "interface": "x"})").status, 409);
    // Part by part: a part neither gives answers before a later part the body contradicts, and
    // after an earlier one.
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=,1", R"({"port": 2, "interface": "x"})"),
              error(404, 41, 0, "Example PTP port: Missing profile name 'instance'; "));
    EXPECT_EQ(request("POST", "example:ptp-ports/ptp-port=2,", R"({"instance": 3, "interface": "x"})"),
              error(409, 43, 0, "Example PTP port: Different profile name 'instance'; "));
    // Of all the POSTs above, only the first two reached the daemon.
    EXPECT_EQ(writes(), (std::vector<std::string>{"set 2,3 ge0/4", "set 2,4 ge0/5"}));
    EXPECT_EQ(get("example:ptp-ports/ptp-port=2"),
              ports({port(2, 2, "ge0/2"), port(2, 3, "ge0/4"), port(2, 4, "ge0/5")}));

    // A key matched only in part names another entry: refused on writes.
    sim().clearCalls();
    // Only the instance is given, so the delete is refused as missing the port.
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1"),
              error(404, 41, 0, "Example PTP port: Missing profile name 'port'; "));
    // The template reads no body under part of a key, and a body under the whole key may only
    // repeat it.
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1", R"({"instance": 1, "port": 3})"),
              error(500, 21, 0, "Example PTP port: JSON - parsing error 'ptp-port'; "));
    // The body repeats the instance but names a different port than the URL.
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1,3", R"({"instance": 1, "port": 1})"),
              error(409, 43, 0, "Example PTP port: Different profile name 'port'; "));
    // None of the refused deletes reached the daemon.
    EXPECT_EQ(writes(), std::vector<std::string>{});
    // A leaf of an entry cannot be deleted; the reply names the leaf.
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1,3/interface"),
              error(501, 12, 0, "Example PTP port: HTTP method not supported 'interface'; "));
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1,3"), kDone);
    // A list body deletes each listed entry. The element without an instance made no call, and the
    // request as a whole still answered kDone.
    EXPECT_EQ(request("DELETE", "example:ptp-ports",
                      R"([{"instance": 2, "port": 3}, {"port": 1}, {"instance": 2, "port": 4}])"),
              kDone);
    // An object body, rather than a list, on the list path is refused with code 20.
    EXPECT_EQ(request("DELETE", "example:ptp-ports", R"({"instance": 1})"),
              error(500, 20, 0, "Example PTP port: JSON - creating error; "));
    // A quoted number is refused as the wrong type for 'instance'.
    EXPECT_EQ(request("DELETE", "example:ptp-ports", R"({"instance": "1", "port": 1})"),
              error(500, 25, 0, "Example PTP port: LOGGING - JSON parsing: invalid data type (unsigned int) in 'instance'; "));
    EXPECT_EQ(writes(), (std::vector<std::string>{"delete 1,3", "delete 2,3", "delete 2,4"}));
    EXPECT_EQ(get("example:ptp-ports"), ports({port(1, 1, "ge0/1"), port(2, 2, "ge0/2")}));
    // Deleting an entry already gone is refused by the daemon, and its return code passes through
    // as the reply's third field.
    EXPECT_EQ(request("DELETE", "example:ptp-ports/ptp-port=1,3"),
              error(400, 44, PTP_RET_INVALID_PORT, "Example PTP port: Cannot delete profile; "));
}

TEST_F(NodeVariationsTest, PatchSendsOnlyTheBodyAndFixedFieldsRefuseWhatDoesNotFit) {
    EXPECT_EQ(request("PATCH", "example:ptp-ports/ptp-port=1,1", R"({"interface": "ge0/9"})"), kDone);
    // Nothing read first: the configure call alone.
    EXPECT_EQ(calls(), (std::vector<unsigned long>{RPCPTPCONFIGUREPORT}));
    EXPECT_EQ(writes(), (std::vector<std::string>{"set 1,1 ge0/9"}));

    sim().clearCalls();
    // 79 characters are accepted and read back unchanged; one more, 80, is refused below.
    const std::string fits(79, 'a');
    EXPECT_EQ(request("PATCH", "example:ptp-ports/ptp-port=1,1", R"({"interface": ")" + fits + R"("})"), kDone);
    EXPECT_EQ(get("example:ptp-ports/ptp-port=1,1/interface"), ports({R"({"interface":")" + fits + R"("})"}));
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", "example:ptp-ports/ptp-port=1,1", R"({"interface": ")" + fits + R"(b"})"),
              error(500, 27, 0, "Example PTP port: LOGGING - JSON parsing: string too long 'interface'; "));
    // A number where the interface string belongs is refused as the wrong type.
    EXPECT_EQ(request("PATCH", "example:ptp-ports/ptp-port=1,1", R"({"interface": 7})"),
              error(500, 22, 0, "Example PTP port: LOGGING - JSON parsing: invalid data type (String) in 'interface'; "));
    // Neither refused PATCH reached the daemon.
    EXPECT_TRUE(calls().empty());
}

TEST_F(NodeVariationsTest, ContainerReadsItsChildrenInOrderEachWithItsOwnQuery) {
    // The module root reads all three child containers.
    Reply root = get("example:");
    ASSERT_EQ(root.status, 200) << root;
    const std::string settings = R"("settings":{"default-auth-list":"default","max-users":10})";
    const std::string authLists =
        R"("auth-lists":{"auth-list":[{"name":"default","method1":"local","method2":"none","method3":"none"},)"
        R"({"name":"radiusFirst","method1":"radius","method2":"local","method3":"none"}]})";
    const std::string ptpPorts = R"("ptp-ports":{"ptp-port":[)" + port(1, 1, "ge0/1") + "," + port(1, 3, "ge0/3") +
                                 "," + port(2, 2, "ge0/2") + "]}";
    // The children appear in the order settings, auth-lists, ptp-ports, each in its own reply
    // shape.
    EXPECT_EQ(root, ok(R"({"example:":{)" + settings + "," + authLists + "," + ptpPorts + "}}"));
    // Each child applies the query on its own. The auth-list entries have none of the named
    // fields, so they reply as empty objects while the list keeps its two entries.
    EXPECT_EQ(get("example:?fields=max-users;port"),
              ok(R"({"example:":{"settings":{"max-users":10},"auth-lists":{"auth-list":[{},{}]},)"
                 R"("ptp-ports":{"ptp-port":[{"port":1},{"port":3},{"port":2}]}}})"));
    // The first child, settings, refuses "depth", and its refusal is the whole reply.
    EXPECT_EQ(get("example:?depth=1"), error(500, 13, 0, "Example settings: Invalid HTTP URL query filter; "));
    EXPECT_EQ(request("POST", "example:", "{}"), error(501, 12, 0, "Example: HTTP method not supported; "));
    // A name under the module that no child has is refused under the container's label.
    EXPECT_EQ(get("example:nothing"), error(400, 14, 0, "Example: URL has invalid file path; "));
    // A child reached by its name is the child's own reply.
    EXPECT_EQ(get("example:settings/max-users"), ok(R"({"example:":{"settings":{"max-users":10}}})"));
}

}  // namespace
