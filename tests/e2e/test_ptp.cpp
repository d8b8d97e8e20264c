// ietf-ptp end to end: the PTP switch and the clock instance list, the PTP daemon behind them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "progs/ptp_state.h"
#include "ptp.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"

namespace {

namespace ptpd = nodesim::ptp;

using Stack = e2e::Stack;


// The error document of a result: its message, then the daemon's text.
Reply error(int status, int code, int backend, const std::string& message, const std::string& info = "") {
    // The message and the daemon's text are joined by "; ". Without info, the message simply ends
    // in "; ", which is how replies without daemon text look.
    return e2e::error(status, code, backend, message + "; " + info);
}

// The success reply of writes and plain container paths: status 200, text/html, an empty body.
const Reply kOk{200, "text/html", ""};

// Where instances are created.
const std::string kInstances = "ietf-ptp:ptp/instance-list";

// The document of the switch.
Reply enabledDoc(bool on) {
    // The indentation must match the server's pretty-printed output character for character,
    // because replies are compared whole.
    return Reply{200, "text/html", std::string(R"({
    "ietf-ptp": {
        "ptp": {
            "enabled": )") + (on ? "true" : "false") + R"(
        }
    }
})"};
}

// The document of the given instance entries (each as written at its depth in the list).
Reply listDoc(const std::vector<std::string>& entries) {
    // Entries arrive already indented to list depth, so this only joins them and closes the
    // document.
    std::string body = R"({
    "ietf-ptp": {
        "ptp": {
            "instance-list": [
)";
    // With three entries, the first two get ",\n" and the last gets "\n"; with none, the list is
    // empty.
    for (size_t i = 0; i < entries.size(); ++i) body += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    body += R"(            ]
        }
    }
})";
    return Reply{200, "text/html", body};
}

// Instance 1: one port with a unicast stream.
const std::string kEntry1 = R"(                {
                    "instance-number": 1,
                    "default-ds": {
                        "number-ports": 1,
                        "domain-number": 24,
                        "slave-only": false,
                        "ptp-mode": "ordinary",
                        "synchronization-mode": "ptp",
                        "profile": "g8275.1",
                        "announce-timeout-intervals": 3,
                        "hold-off-time": 300,
                        "lock-out-selection": {}
                    },
                    "port-ds-list": [
                        {
                            "port-number": 1,
                            "underlying-interface": "ge0/1",
                            "transport-layer": "ipv4",
                            "transfer-type": "unicast",
                            "unicast-negotiation": "enabled",
                            "clock-address": "192.0.2.10",
                            "priority": 128
                        }
                    ]
                })";

// Instance 3: a G.8275.2 slave-only boundary clock, two ports without streams.
const std::string kEntry3 = R"(                {
                    "instance-number": 3,
                    "default-ds": {
                        "number-ports": 2,
                        "domain-number": 44,
                        "slave-only": true,
                        "ptp-mode": "boundary",
                        "synchronization-mode": "hybrid",
                        "profile": "g8275.2",
                        "announce-timeout-intervals": 4,
                        "hold-off-time": 400,
                        "lock-out-selection": {}
                    },
                    "port-ds-list": [
                        {
                            "port-number": 1,
                            "underlying-interface": "ge0/2"
                        },
                        {
                            "port-number": 2,
                            "underlying-interface": "ge0/3"
                        }
                    ]
                })";

// Instance 4: no port in use.
const std::string kEntry4 = R"(                {
                    "instance-number": 4,
                    "default-ds": {
                        "number-ports": 1,
                        "domain-number": 24,
                        "slave-only": false,
                        "ptp-mode": "ordinary",
                        "synchronization-mode": "ptp",
                        "profile": "g8275.1",
                        "announce-timeout-intervals": 3,
                        "hold-off-time": 300,
                        "lock-out-selection": {}
                    }
                })";

// Each test uses the base suite's request helpers against the ietf-ptp module, with the PTP
// daemon's state reset before it.
class PtpTest : public e2e::RestconfSuite<Stack> {
protected:
    // Only the PTP daemon's state is reset, under the simulator lock; recorded calls and reply
    // overrides are then cleared separately.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset<nodesim::Ptp>();
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // The PTP daemon's calls, oldest first, as "procedure(arguments)".
    static std::vector<std::string> calls() {
        // Renders each recorded call as its procedure number and decoded arguments. A procedure
        // not listed below shows empty parentheses, as start and stop do with "1()" and "2()".
        std::vector<std::string> out;
        for (const auto& c : sim().calls(PTP_PROG)) {
            std::string args;
            auto join = [&](std::initializer_list<std::string> items) {
                for (const auto& item : items) args += (args.empty() ? "" : ",") + item;
            };
            auto n = [](long v) { return std::to_string(v); };
            // A null string is shown as "".
            auto q = [](const char* s) { return "\"" + std::string(s ? s : "") + "\""; };
            switch (c.procedure) {
            // These procedures take a single signed 8-bit argument, the instance number; the list
            // read with 25 and the statistics read with 23 both use it.
            case 3: case 4: case 23: case 25:
                join({n(*c.decode<RpcPtpSint8T>((xdrproc_t)xdr_RpcPtpSint8T))});
                break;
            case 5: {
                // Each case decodes the stub's own argument struct, and the numbers are printed in
                // argument order.
                auto a = c.decode<rpcptpconfigureclocktype_1_argument>((xdrproc_t)xdr_rpcptpconfigureclocktype_1_argument);
                join({n(a->arg1), n(a->arg2), n(a->arg3)});
                break;
            }
            case 6: {
                auto a = c.decode<rpcptpconfigureclockdataset_1_argument>(
                    (xdrproc_t)xdr_rpcptpconfigureclockdataset_1_argument);
                join({n(a->arg1), n(a->arg2), n(a->arg3), n(a->arg4), n(a->arg5)});
                break;
            }
            case 7: {
                auto a = c.decode<rpcptpconfigureport_1_argument>((xdrproc_t)xdr_rpcptpconfigureport_1_argument);
                join({n(a->arg1), n(a->arg2), q(a->arg3)});
                break;
            }
            case 9: {
                auto a = c.decode<rpcptpconfigurestream_1_argument>((xdrproc_t)xdr_rpcptpconfigurestream_1_argument);
                join({n(a->arg1), n(a->arg2), n(a->arg3), q(a->arg4), n(a->arg5), n(a->arg6), n(a->arg7)});
                break;
            }
            case 12: {
                auto a = c.decode<rpcptpannouncetimeout_1_argument>((xdrproc_t)xdr_rpcptpannouncetimeout_1_argument);
                join({n(a->arg1), n(a->arg2)});
                break;
            }
            case 13: {
                auto a = c.decode<rpcptpholdofftime_1_argument>((xdrproc_t)xdr_rpcptpholdofftime_1_argument);
                join({n(a->arg1), n(a->arg2)});
                break;
            }
            default:
                break;
            }
            out.push_back(std::to_string(c.procedure) + "(" + args + ")");
        }
        return out;
    }

    // Builds instances 1, 3 and 4 so that reading them gives kEntry1, kEntry3 and kEntry4;
    // instance 2 is left unconfigured.
    static void seedInstances() {
        auto lock = sim().lock();
        auto& s = sim().state<nodesim::Ptp>();
        ptpd::Clock& one = s.configure(1);
        // Port record 0 reads back as port-number 1.
        one.ports[0].inUse = true;
        one.ports[0].interface = "ge0/1";
        one.ports[0].streams[1] = {true, "192.0.2.10", 0, true, false, 128};
        ptpd::Clock& three = s.configure(3);
        three.domainNumber = 44;
        // The daemon holds these as numeric codes; read back, they must produce kEntry3's texts.
        three.clockType = 2;
        three.syncMode = 1;
        three.numberPorts = 2;
        three.slaveOnly = true;
        three.profile = 5;
        three.announceTimeout = 4;
        three.holdOffTime = 400;
        // Both ports are in use with an interface and no streams, so kEntry3's port entries carry
        // only number and interface.
        three.ports[0] = {true, "ge0/2", {}};
        three.ports[1] = {true, "ge0/3", {}};
        // Instance 4 keeps the defaults and has no port in use, so its entry has no port-ds-list.
        s.configure(4);
    }

    static bool running() {
        auto lock = sim().lock();
        return sim().state<nodesim::Ptp>().running;
    }

};

using Calls = std::vector<std::string>;

// ---- module entry and container --------------------------------------------------------

TEST_F(PtpTest, RoutingAboveTheChildren) {
    // Paths above the leaves and lists, and methods the children do not take; none of them reaches
    // the daemon.
    const struct {
        const char* method;
        const char* path;
        Reply reply;
    } cases[] = {
        {"GET", "ietf-ptp:", kOk},
        {"GET", "ietf-ptp:ptp", kOk},
        {"PATCH", "ietf-ptp:ptp/", kOk},
        {"POST", "ietf-ptp:ptp", kOk},
        {"DELETE", "ietf-ptp:ptp/", kOk},
        {"GET", "ietf-ptp:ptp/tod", error(400, 19, 0, "ptp: URL currently not supported")},
        {"DELETE", "ietf-ptp:ptp/tod", error(400, 19, 0, "ptp: URL currently not supported")},
        {"GET", "ietf-ptp:ptp/foo", error(400, 14, 0, "ptp: URL has invalid file path")},
        {"GET", "ietf-ptp:ptp/debugEnable", error(400, 14, 0, "ptp: URL has invalid file path")},
        {"GET", "ietf-ptp:clock", error(400, 14, 0, "IETF PTP: URL has invalid file path")},
        {"POST", "ietf-ptp:ptp/enabled", error(501, 12, 0, "enabled: HTTP method not supported")},
        {"DELETE", "ietf-ptp:ptp/enabled=true", error(501, 12, 0, "enabled: HTTP method not supported")},
        {"PATCH", "ietf-ptp:ptp/instance-list=1", error(501, 12, 0, "instance-list: HTTP method not supported")},
        {"PUT", "ietf-ptp:ptp/instance-list", error(501, 12, 0, "instance-list: HTTP method not supported")},
    };
    for (const auto& c : cases) EXPECT_EQ(request(c.method, c.path), c.reply) << c.method << " " << c.path;
    EXPECT_EQ(calls(), Calls{});
}

// ---- enabled ---------------------------------------------------------------------------

TEST_F(PtpTest, SwitchIsReadFromTheClockStatistics) {
    // The daemon starts stopped.
    EXPECT_EQ(get("ietf-ptp:ptp/enabled"), enabledDoc(false));
    {
        auto lock = sim().lock();
        sim().state<nodesim::Ptp>().running = true;
    }
    EXPECT_EQ(get("ietf-ptp:ptp/enabled"), enabledDoc(true));
    // A query, a segment behind the leaf, a key and the operations tree answer the same.
    EXPECT_EQ(get("ietf-ptp:ptp/enabled?fields=enabled"), enabledDoc(true));
    EXPECT_EQ(get("ietf-ptp:ptp/enabled/extra"), enabledDoc(true));
    EXPECT_EQ(get("ietf-ptp:ptp/enabled=false"), enabledDoc(true));
    EXPECT_EQ(request("GET", "ietf-ptp:ptp/enabled", "", route().operations()), enabledDoc(true));
    // Six GETs of the switch, six statistics reads, each with -1 as its argument.
    EXPECT_EQ(calls(), (Calls{"23(-1)", "23(-1)", "23(-1)", "23(-1)", "23(-1)", "23(-1)"}));
}

TEST_F(PtpTest, SwitchReadRefused) {
    // Every statistics reply now carries an error code and text.
    sim().onReply<RpcGetPtpClockStatsResultS>(PTP_PROG, 23, [](RpcGetPtpClockStatsResultS& r) {
        r.result.code = PTP_RET_ERROR;
        std::snprintf(reinterpret_cast<char*>(r.result.text), sizeof r.result.text, "Statistics unavailable");
    });
    // The daemon's text follows the message.
    EXPECT_EQ(get("ietf-ptp:ptp/enabled"), error(400, 6712, -1, "enabled: Error: Reading status.", "Statistics unavailable"));
}

TEST_F(PtpTest, SwitchIsSetFromTheUrlKey) {
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=true"), kOk);
    EXPECT_TRUE(running());
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=false"), kOk);
    EXPECT_FALSE(running());
    // %65 percent-decodes to "e", so the key reads as "true".
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=tru%65"), kOk);
    EXPECT_TRUE(running());
    // Start is procedure 1 and stop is procedure 2, one call per PATCH.
    EXPECT_EQ(calls(), (Calls{"1()", "2()", "1()"}));
}

TEST_F(PtpTest, SwitchKeysThatAreNeitherTrueNorFalse) {
    const Reply invalid = error(400, 6701, 0, "enabled: Error: Invalid value. 'enabled'");
    // Only the exact lowercase words are accepted; "1" is not a truth value here.
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=TRUE"), invalid);
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=1"), invalid);
    // The switch is the URL's: a body naming it would have been read as none.
    EXPECT_EQ(patch("ietf-ptp:ptp/enabled", R"({"enabled": true})"),
              error(500, 21, 0, "enabled: JSON - parsing error 'enabled'"));
    // With no key in the URL and no usable body member, the value is invalid.
    EXPECT_EQ(patch("ietf-ptp:ptp/enabled", R"({"other": true})"), invalid);
    // A write acts on the whole key or not at all.
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=true,x"), error(500, 17, 0, "ptp: Invalid HTTP URL parameter"));
    EXPECT_EQ(calls(), Calls{});
    EXPECT_FALSE(running());
}

TEST_F(PtpTest, SwitchRefusedByTheDaemon) {
    auto refuse = [](RpcPtpResultS& r) {
        r.code = PTP_RET_ERROR;
        std::snprintf(reinterpret_cast<char*>(r.text), sizeof r.text, "Timing unit busy");
    };
    // Both start and stop answer with an error and a text.
    sim().onReply<RpcPtpResultS>(PTP_PROG, 1, refuse);
    sim().onReply<RpcPtpResultS>(PTP_PROG, 2, refuse);
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=true"),
              error(400, 6706, -1, "enabled: Error: Starting PTP. 'Start PTP'", "Timing unit busy"));
    EXPECT_EQ(request("PATCH", "ietf-ptp:ptp/enabled=false"),
              error(400, 6707, -1, "enabled: Error: Stopping PTP. 'Stop PTP'", "Timing unit busy"));
    EXPECT_EQ(calls(), (Calls{"1()", "2()"}));
}

TEST_F(PtpTest, DaemonDown) {
    // With the program stopped, every call fails, and the reply names the failed call's label
    // where one is given.
    sim().stopProgram(PTP_PROG);
    EXPECT_EQ(get("ietf-ptp:ptp/enabled"), error(500, 30, 0, "enabled: RPC call not successful"));
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"),
              error(500, 30, 0, "instance-list: RPC call not successful 'show clock info'"));
    // Once restarted, reads work again without any other step.
    sim().startProgram(PTP_PROG);
    EXPECT_EQ(get("ietf-ptp:ptp/enabled"), enabledDoc(false));
}

// ---- instance-list: reading ------------------------------------------------------------

TEST_F(PtpTest, ReadsAllInstancesAndOne) {
    seedInstances();
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"), listDoc({kEntry1, kEntry3, kEntry4}));
    // The walk asks for each instance from 1 to 4, including unconfigured 2, which does not appear
    // in the reply.
    EXPECT_EQ(calls(), (Calls{"25(1)", "25(2)", "25(3)", "25(4)"}));

    sim().clearCalls();
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list=3"), listDoc({kEntry3}));
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list=1/default-ds?fields=profile"), listDoc({kEntry1}));
    // A key reads only that instance. A deeper path and a fields query still answer the whole
    // entry.
    EXPECT_EQ(calls(), (Calls{"25(3)", "25(1)"}));
}

TEST_F(PtpTest, ReadingRefusals) {
    // Before seeding, no instance exists at all.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"), error(400, 6710, 0, "instance-list: Error: No clock instance."));
    seedInstances();
    const struct {
        const char* key;
        Reply reply;
    } cases[] = {
        {"2", error(400, 6710, 0, "instance-list: Error: No clock instance.")},
        {"0", error(400, 6709, 0, "instance-list: Error: Value out of range. 'instance'")},
        {"5", error(400, 6709, 0, "instance-list: Error: Value out of range. 'instance'")},
        {"260", error(400, 6709, 0, "instance-list: Error: Value out of range. 'instance'")},
        {"abc", error(500, 17, 0, "instance-list: Invalid HTTP URL parameter 'instance'")},
        {"1x", error(500, 17, 0, "instance-list: Invalid HTTP URL parameter 'instance'")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(std::string("ietf-ptp:ptp/instance-list=") + c.key), c.reply) << c.key;
}

TEST_F(PtpTest, DaemonRecordsTheListCannotShow) {
    seedInstances();
    sim().onReply<RpcGetPtpClockConfigResultS>(PTP_PROG, 25, [](RpcGetPtpClockConfigResultS& r) {
        // The reply gains a stream record whose transport the list has no name for.
        r.clocks[2].ports[0].streams[0].inUse = PTP_TRUE;
        r.clocks[2].ports[0].streams[0].transport = PTP_TRANSPORT_ETHERNET;
    });
    // A failure anywhere in the walk answers the failure alone.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"),
              error(400, 6700, 0, "instance-list: Error: Invalid PTP parameter. 'transport-layer'"));

    // A clock that claims more ports than an entry holds.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        // More ports than an entry can hold makes the single read fail on number-ports.
        sim().state<nodesim::Ptp>().clocks.find(1)->numberPorts = 5;
    }
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list=1"),
              error(400, 6709, 0, "instance-list: Error: Value out of range. 'number-ports'"));

    sim().onReply<RpcGetPtpClockConfigResultS>(PTP_PROG, 25, [](RpcGetPtpClockConfigResultS& r) {
        r.result.code = PTP_RET_ERROR;
        std::snprintf(reinterpret_cast<char*>(r.result.text), sizeof r.result.text, "Configuration locked");
    });
    // The list read failed in the daemon, and its text follows the message.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list=3"),
              error(400, 6704, -1, "instance-list: Error: Reading dataset. 'show clock info'", "Configuration locked"));
}

// ---- instance-list: writing ------------------------------------------------------------

const char* const kFullBody = R"({
    "instance-number": 2,
    "default-ds": {
        "number-ports": 1,
        "domain-number": 44,
        "slave-only": true,
        "ptp-mode": "boundary",
        "synchronization-mode": "hybrid",
        "profile": "g8275.2.1",
        "announce-timeout-intervals": 16,
        "hold-off-time": 500,
        "lock-out-selection": {}
    },
    "port-ds-list": [
        {"port-number": 3, "underlying-interface": "ge0/3", "transport-layer": "ipv4", "transfer-type": "unicast",
         "unicast-negotiation": "disabled", "clock-address": "192.0.2.1", "priority": 255},
        {"port-number": 1, "transport-layer": "ipv4", "transfer-type": "multicast",
         "unicast-negotiation": "disabled", "clock-address": "224.0.1.129", "priority": 0}
    ]
})";

TEST_F(PtpTest, CreatesAnInstanceWithPortsAndStreams) {
    // The creation order is: create, data set, hold-off, announce timeout, clock type, then the
    // ports in body order, then each port's stream. Port 1, which has no interface, is sent "".
    EXPECT_EQ(post(kInstances, kFullBody), kOk);
    EXPECT_EQ(calls(), (Calls{"3(2)", "6(2,1,2,5,44)", "13(2,500)", "12(2,16)", "5(2,2,0)", "7(2,3,\"ge0/3\")",
                              "7(2,1,\"\")", "9(2,3,0,\"192.0.2.1\",1,1,255)",
                              "9(2,1,0,\"224.0.1.129\",0,1,0)"}));
    // The daemon's clock reads back as given; it counts one port, the first record.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list=2"), listDoc({R"(                {
                    "instance-number": 2,
                    "default-ds": {
                        "number-ports": 1,
                        "domain-number": 44,
                        "slave-only": true,
                        "ptp-mode": "boundary",
                        "synchronization-mode": "hybrid",
                        "profile": "g8275.2",
                        "announce-timeout-intervals": 16,
                        "hold-off-time": 500,
                        "lock-out-selection": {}
                    },
                    "port-ds-list": [
                        {
                            "port-number": 1,
                            "underlying-interface": "",
                            "transport-layer": "ipv4",
                            "transfer-type": "multicast",
                            "unicast-negotiation": "disabled",
                            "clock-address": "224.0.1.129",
                            "priority": 0
                        }
                    ]
                })"}));
}

TEST_F(PtpTest, WritesOnlyWhatTheBodyGives) {
    // No body: nothing to do.
    EXPECT_EQ(post(kInstances, ""), kOk);
    // Timers alone go to instance 0 when the body names none: the daemon refuses.
    EXPECT_EQ(post(kInstances, R"({"default-ds": {"hold-off-time": 300}})"),
              error(400, 6705, -2, "instance-list: Error: Setting dataset. 'Hold off timer'", "Invalid clock instance"));
    // The URL's instance serves a body that names none, without creating it.
    EXPECT_EQ(post("ietf-ptp:ptp/instance-list=4", R"({"default-ds": {"announce-timeout-intervals": 1}})"),
              error(400, 6705, -5,
                    "instance-list: Error: Setting dataset. 'Announce timeout'", "Clock instance not configured"));
    // A data set that is no object is refused, not passed over while the instance is created.
    EXPECT_EQ(post("ietf-ptp:ptp/instance-list=4", R"({"instance-number": 4, "default-ds": "ignored"})"),
              error(500, 21, 0, "instance-list: JSON - parsing error 'default-ds'"));
    // Only two calls reached the daemon: hold-off for instance 0 and the announce timeout for
    // instance 4; the empty body and the non-object data set made none.
    EXPECT_EQ(calls(), (Calls{"13(0,300)", "12(4,1)"}));
}

// A POST may name the instance's one leaf after its key, with or without a trailing "/": the
// write is the instance's, the same calls and the same instance afterwards. Its data set and
// its port list hold objects: children, no leaves of the instance.
TEST_F(PtpTest, PostThroughTheInstancesLeafWritesAsTheInstance) {
    // Each variant must produce the same calls and the same read-back as this plain entry POST.
    const std::string entry = kInstances + "=2";
    ASSERT_EQ(post(entry, kFullBody), kOk);
    const Calls made = calls();
    const Reply after = get(entry);
    for (const char* suffix : {"/instance-number", "/instance-number/"}) {
        // Calling SetUp resets the daemon, so each variant starts from the same empty state.
        SetUp();
        EXPECT_EQ(post(entry + suffix, kFullBody), kOk) << suffix;
        EXPECT_EQ(calls(), made) << suffix;
        EXPECT_EQ(get(entry), after) << suffix;
    }
    SetUp();
    // The data set, the port list, a path below the leaf and an unknown segment are all refused.
    const Reply child = error(400, 14, 0, "instance-list: URL has invalid file path");
    for (const char* suffix : {"/default-ds", "/default-ds/", "/port-ds-list", "/instance-number/x", "/x"})
        EXPECT_EQ(post(entry + suffix, kFullBody), child) << suffix;
    // None of the refused paths reached the daemon.
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(PtpTest, InvalidEnumerationTexts) {
    const struct {
        const char* body;
        const char* member;
    } cases[] = {
        {R"({"default-ds": {"ptp-mode": "master", "synchronization-mode": "ptp"}})", "ptp-mode"},
        {R"({"default-ds": {"ptp-mode": "ordinary", "synchronization-mode": "PTP"}})", "synchronization-mode"},
        {R"({"default-ds": {"profile": "g8275.2"}})", "profile"},
        {R"({"port-ds-list": [{"transport-layer": "ipv6"}]})", "transport-layer"},
        {R"({"port-ds-list": [{"transfer-type": "broadcast"}]})", "transfer-type"},
        {R"({"port-ds-list": [{"transfer-type": "unicast", "unicast-negotiation": "on"}]})", "unicast-negotiation"},
    };
    // Each body is spliced after an instance-number member by dropping its own opening brace.
    for (const auto& c : cases)
        EXPECT_EQ(post(kInstances, std::string(R"({"instance-number": 1, )") + (c.body + 1)),
                  error(400, 6701, 0, std::string("instance-list: Error: Invalid value. '") + c.member + "'"))
            << c.body;
    // Invalid texts are refused before any call.
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(PtpTest, BodiesRefusedBeforeAnyCall) {
    // A complete stream group, used where a case needs a port with every stream member present.
    const std::string kStream = R"("transport-layer": "ipv4", "transfer-type": "unicast", )"
                                R"("unicast-negotiation": "enabled", "clock-address": "192.0.2.1", "priority": 1)";
    const std::string kPortGroup =
        "(port-number, ,transport-layer, clock-address, transfer-type, unicast-negotiation, priority)";
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        // Groups given in part.
        {R"({"default-ds": {"ptp-mode": "ordinary"}})",
         error(400, 6711, 0, "instance-list: Error: Missinng parameter. '(ptp-mode, synchronization-mode)'")},
        {R"({"default-ds": {"number-ports": 1}})",
         error(400, 6711, 0,
               "instance-list: Error: Missinng parameter. '(number-ports, domain-number, slave-only, profile)'")},
        {R"({"port-ds-list": [{"transfer-type": "unicast"}]})",
         error(400, 6711, 0, "instance-list: Error: Missinng parameter. '(transfer-type, unicast-negotiation)'")},
        {R"({"port-ds-list": [{"port-number": 1, "underlying-interface": "ge0/1"}]})",
         error(400, 6711, 0, "instance-list: Error: Missinng parameter. '" + kPortGroup + "'")},
        {R"({"port-ds-list": [{"transfer-type": "multicast", "unicast-negotiation": "enabled"}]})",
         error(400, 6700, 0, "instance-list: Error: Invalid PTP parameter. '(transfer-type, unicast-negotiation)'")},
        // Ranges.
        {R"({"default-ds": {"announce-timeout-intervals": 0}})",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'announce-timeout-intervals'")},
        {R"({"default-ds": {"announce-timeout-intervals": 17}})",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'announce-timeout-intervals'")},
        {R"({"default-ds": {"hold-off-time": 299}})",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'hold-off-time'")},
        {R"({"default-ds": {"hold-off-time": 501}})",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'hold-off-time'")},
        {R"({"port-ds-list": [{"port-number": 5, )" + kStream + "}]}",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'port-number'")},
        {R"({"port-ds-list": [{}, {}, {}, {}, {}]})",
         error(400, 6709, 0, "instance-list: Error: Value out of range. 'port-ds-list'")},
        // Numbers that would reach the daemon as other numbers, texts that would be cut.
        {R"({"instance-number": 260})",
         error(500, 32, 0, "instance-list: LOGGING - JSON parsing: value is out of range! 'instance-number'")},
        {R"({"default-ds": {"domain-number": 200}})",
         error(500, 32, 0, "instance-list: LOGGING - JSON parsing: value is out of range! 'domain-number'")},
        {R"({"default-ds": {"domain-number": 256}})",
         error(500, 32, 0, "instance-list: LOGGING - JSON parsing: value is out of range! 'domain-number'")},
        {R"({"port-ds-list": [{"port-number": 1, )" + kStream.substr(0, kStream.size() - 1) + "40000}]}",
         error(500, 32, 0, "instance-list: LOGGING - JSON parsing: value is out of range! 'priority'")},
        {R"({"port-ds-list": [{"underlying-interface": "ge0/1-and-twenty-more"}]})",
         error(500, 27, 0, "instance-list: LOGGING - JSON parsing: string too long 'underlying-interface'")},
        {R"({"port-ds-list": [{"clock-address": ")" + std::string(50, 'a') + R"("}]})",
         error(500, 27, 0, "instance-list: LOGGING - JSON parsing: string too long 'clock-address'")},
        // Shapes.
        {R"({"default-ds": {"slave-only": 1}})",
         error(500, 29, 0, "instance-list: LOGGING - JSON parsing: invalid data type (bool) in 'slave-only'")},
        {R"({"port-ds-list": [7]})", error(500, 21, 0, "instance-list: JSON - parsing error 'port-ds-list'")},
        // A later element that is no object: no member of the one before is named.
        {R"({"port-ds-list": [{"priority": 1}, "x"]})",
         error(500, 21, 0, "instance-list: JSON - parsing error 'port-ds-list'")},
        // A container or list of another type is refused under its name, not passed over.
        {R"({"default-ds": 5})", error(500, 21, 0, "instance-list: JSON - parsing error 'default-ds'")},
        {R"({"default-ds": [{"domain-number": 1}]})",
         error(500, 21, 0, "instance-list: JSON - parsing error 'default-ds'")},
        {R"({"port-ds-list": {"port-number": 1}})",
         error(500, 21, 0, "instance-list: JSON - parsing error 'port-ds-list'")},
        {R"([{"instance-number": 1}])", error(500, 18, 0, "instance-list: Multiple entry not supported")},
        {R"("instance")", error(500, 21, 0, "instance-list: JSON - parsing error")},
        {R"({"instance-number": 1)", error(500, 21, 0, "instance-list: JSON - parsing error")},
    };
    // Every body is refused before any daemon call.
    for (const auto& c : cases) EXPECT_EQ(post(kInstances, c.body), c.reply) << c.body;
    // A URL key is a number, and the body names the same instance or none.
    EXPECT_EQ(post("ietf-ptp:ptp/instance-list=x", R"({"instance-number": 1})"),
              error(500, 17, 0, "instance-list: Invalid HTTP URL parameter 'instance-number'"));
    // The URL key and the body name different instances.
    EXPECT_EQ(post("ietf-ptp:ptp/instance-list=2", R"({"instance-number": 1})"),
              error(409, 43, 0, "instance-list: Different profile name 'instance-number'"));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(PtpTest, LaterSetterRefusedLeavesEarlierWrites) {
    // A number of ports other than one is refused after the instance was created.
    std::string body = kFullBody;
    // 17 is the length of the replaced text, so exactly the port count changes from 1 to 2.
    body.replace(body.find(R"("number-ports": 1)"), 17, R"("number-ports": 2)");
    EXPECT_EQ(post(kInstances, body), error(400, 6709, 0, "instance-list: Error: Value out of range. 'number-ports'"));
    // Only the create call was made before the refusal, so instance 2 now exists.
    EXPECT_EQ(calls(), Calls{"3(2)"});

    sim().clearCalls();
    // The configure-port reply now refuses with an error code and text.
    sim().onReply<RpcPtpResultS>(PTP_PROG, 7, [](RpcPtpResultS& r) {
        r.code = PTP_RET_INVALID_PORT;
        std::snprintf(reinterpret_cast<char*>(r.text), sizeof r.text, "Port busy");
    });
    EXPECT_EQ(post(kInstances, kFullBody),
              error(400, 6705, -3, "instance-list: Error: Setting dataset. 'Interface'", "Port busy"));
    // The calls stop at the first port write; no later port or stream is sent.
    EXPECT_EQ(calls(), (Calls{"3(2)", "6(2,1,2,5,44)", "13(2,500)", "12(2,16)", "5(2,2,0)", "7(2,3,\"ge0/3\")"}));
    auto lock = sim().lock();
    // Writes made before the refusal stay in the daemon, such as the hold-off time of 500.
    ASSERT_NE(sim().state<nodesim::Ptp>().clocks.find(2), nullptr);
    EXPECT_EQ(sim().state<nodesim::Ptp>().clocks.find(2)->holdOffTime, 500u);
}

TEST_F(PtpTest, DeletesByKey) {
    seedInstances();
    // A body may only repeat the URL's instance.
    EXPECT_EQ(request("DELETE", "ietf-ptp:ptp/instance-list=3", R"({"instance-number": 1})"),
              error(409, 43, 0, "instance-list: Different profile name 'instance-number'"));
    EXPECT_EQ(request("DELETE", "ietf-ptp:ptp/instance-list=3", R"({"instance-number": "3"})"),
              error(500, 25, 0, "instance-list: LOGGING - JSON parsing: invalid data type (unsigned int) in 'instance-number'"));
    EXPECT_EQ(request("DELETE", "ietf-ptp:ptp/instance-list", R"({"instance-number": 3})"),
              error(500, 21, 0, "instance-list: JSON - parsing error 'instance-list'"));
    // None of the refused deletes reached the daemon.
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(request("DELETE", "ietf-ptp:ptp/instance-list=3", R"({"instance-number": 3})"), kOk);
    // A second delete of the same instance is refused by the daemon, and its text follows the
    // message.
    EXPECT_EQ(del("ietf-ptp:ptp/instance-list=3"),
              error(400, 6703, -5,
                    "instance-list: Error: Deleting clock instance. 'Delete clock instance'",
                    "Clock instance not configured"));
    // Both deletes were sent, and only the first succeeded.
    EXPECT_EQ(calls(), (Calls{"4(3)", "4(3)"}));
    // Instance 3 is gone, and 1 and 4 remain as seeded.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"), listDoc({kEntry1, kEntry4}));

    sim().clearCalls();
    // Each path is refused before any call: a missing key, keys that do not parse or are out of
    // range, two parts, members of an instance, and empty segments.
    const struct {
        const char* path;
        Reply reply;
    } refused[] = {
        {"ietf-ptp:ptp/instance-list",
         error(400, 6711, 0, "instance-list: Error: Missinng parameter. 'Instance number'")},
        {"ietf-ptp:ptp/instance-list=abc", error(500, 17, 0, "instance-list: Invalid HTTP URL parameter 'Instance number'")},
        {"ietf-ptp:ptp/instance-list=260",
         error(500, 32, 0, "instance-list: LOGGING - JSON parsing: value is out of range! 'Instance number'")},
        {"ietf-ptp:ptp/instance-list=1,4", error(500, 17, 0, "ptp: Invalid HTTP URL parameter")},
        {"ietf-ptp:ptp/instance-list=%31%41",
         error(500, 17, 0, "instance-list: Invalid HTTP URL parameter 'Instance number'")},
        // A member of an instance is no instance.
        {"ietf-ptp:ptp/instance-list=1/instance-number",
         error(501, 12, 0, "instance-list: HTTP method not supported 'instance-number'")},
        {"ietf-ptp:ptp/instance-list=4/default-ds", error(501, 12, 0, "instance-list: HTTP method not supported 'default-ds'")},
        {"ietf-ptp:ptp/instance-list=1/port-ds-list",
         error(501, 12, 0, "instance-list: HTTP method not supported 'port-ds-list'")},
        {"ietf-ptp:ptp/instance-list=4/nosuchleaf", error(501, 12, 0, "instance-list: HTTP method not supported 'nosuchleaf'")},
        {"ietf-ptp:ptp/instance-list=4//default-ds", error(400, 14, 0, "HX Main: URL has invalid file path")},
        {"ietf-ptp:ptp/instance-list=4//", error(400, 14, 0, "HX Main: URL has invalid file path")},
        {"ietf-ptp:ptp/instance-list=1/_x", error(501, 12, 0, "instance-list: HTTP method not supported '_x'")},
    };
    // del is used here without a body.
    for (const auto& c : refused) EXPECT_EQ(del(c.path), c.reply) << c.path;
    EXPECT_EQ(calls(), Calls{});
    // After all refusals the list is unchanged.
    EXPECT_EQ(get("ietf-ptp:ptp/instance-list"), listDoc({kEntry1, kEntry4}));
}

}  // namespace
