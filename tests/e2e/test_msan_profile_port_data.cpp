// The native C-VID and S-VID of each interface (msanProfilePortDataTable) end to end, against the
// stand-in interface and VLAN profile daemons: whole replies, the daemon calls each request
// made, in order, and the values the daemon holds afterwards.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface_calls.h"
#include "progs/vlanprofile_ports_state.h"
#include "restconf_client.h"
#include "vlanprofile.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using Port = nodesim::VlanProfilePorts::Port;

const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanProfilePortDataTable";
const std::string kEntry = kTable + "/msanProfilePortDataEntry";

const interface_calls::Ifc kInterfaces[] = {
    {"ge0", 1, 0, 10, RPC_IFC_TYPE_ETHERNET},
    {"ge1", 1, 0, 11, RPC_IFC_TYPE_ETHERNET_2},
    {"gpon0", 1, 0, 12, RPC_IFC_TYPE_GPON_OLT},
    {"gpon0", 1, 1, 13, RPC_IFC_TYPE_ONU},
    {"gpon0", 1, 2, 14, RPC_IFC_TYPE_ONU},
};

// ge1/1: 100 and 200; gpon0/1/1: 7 and the S-VID refused with -6; gpon0/1/2 and the OLT port
// gpon0/1: -1 and 300.
using Held = std::map<unsigned, std::pair<int, int>>;
// Expected daemon values keyed by interface id; the ids match the fourth field of the kInterfaces
// rows. The PATCH cases use it as the expected state whenever a request writes nothing.
Held seeded() { return {{11, {100, 200}}, {12, {-1, 300}}, {13, {7, -1}}, {14, {-1, 300}}}; }

// Turns one recorded call into the short text the tests compare. Gets decode their single int
// argument, the interface id, so a C-VID read of ge1/1 gives "cvid 11". Sets decode id then value,
// giving for example "set svid 11 210". Any other VLAN profile procedure becomes "vlanprofile N",
// so an unexpected call makes the comparison fail instead of being dropped.
std::string describe(const nodesim::CallRecord& c) {
    if (c.program == INTERFACE_PROG) return interface_calls::describe(c);
    switch (c.procedure) {
    case RPC_GET_INTERFACE_NATIVE_CVID: return "cvid " + std::to_string(*c.decode<int>((xdrproc_t)xdr_int));
    case RPC_GET_INTERFACE_SVID: return "svid " + std::to_string(*c.decode<int>((xdrproc_t)xdr_int));
    case RPC_SET_INTERFACE_NATIVE_CVID: {
        auto a = c.decode<rpc_set_interface_native_cvid_1_argument>(
            (xdrproc_t)xdr_rpc_set_interface_native_cvid_1_argument);
        return "set cvid " + std::to_string(a->arg1) + " " + std::to_string(a->arg2);
    }
    case RPC_SET_INTERFACE_SVID: {
        auto a = c.decode<rpc_set_interface_svid_1_argument>((xdrproc_t)xdr_rpc_set_interface_svid_1_argument);
        return "set svid " + std::to_string(a->arg1) + " " + std::to_string(a->arg2);
    }
    default: return "vlanprofile " + std::to_string(c.procedure);
    }
}

// Builds the JSON text of one entry. The values argument must start with a comma, so
// entry("ge1/1", values(100, 200)) gives
// {"ifName":"ge1/1","msanProfilePortDataCVid":100,"msanProfilePortDataSVid":200}.
std::string entry(const std::string& ifc, const std::string& values) {
    return R"({"ifName":")" + ifc + "\"" + values + "}";
}
std::string values(int cvid, int svid) {
    return R"(,"msanProfilePortDataCVid":)" + std::to_string(cvid) + R"(,"msanProfilePortDataSVid":)" +
           std::to_string(svid);
}
// Wraps the entry texts in the module, table and list names to form the reply a table read is
// expected to return.
Reply entries(const std::vector<std::string>& list) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanProfilePortDataTable", "msanProfilePortDataEntry", list);
}
// Expected refusal replies take an HTTP status, an error code, the daemon's return value and a
// message. Every error below except one debug verb uses this prefix.
const e2e::Refusal dataError{"Port profile data"};

class ProfilePortData : public interface_calls::Suite<ProfilePortData> {
protected:
    // Seeds the five interfaces and the daemon's port values, then makes the daemon refuse the
    // S-VID read of id 13 with -6. That refusal stays for the whole suite and drives the -6 cases
    // in ListAndKeyedReads.
    static void SetUpTestSuite() {
        seedOnce(kInterfaces, [] {
            for (const auto& [id, v] : seeded()) {
                Port p;
                p.nativeCvid = v.first;
                p.svid = v.second;
                daemon().ports[id] = p;
            }
            daemon().ports[13].refusals[RPC_GET_INTERFACE_SVID] = -6;
        });
    }
    void SetUp() override { begin(kTable + "/debugGet", 500); }

    static nodesim::VlanProfilePorts& daemon() { return sim().state<nodesim::VlanProfilePorts>(); }
    // Recorded calls in the order they were made, as describe renders them. Clearing the calls
    // before each request keeps the list to that request alone.
    static Calls calls() { return callsTo({VLANPROFILE_PROG}, describe); }
    // Takes the simulator lock so the ports are not read while the daemon is changing them.
    // Returns id to (C-VID, S-VID) in the same shape as seeded().
    static Held held() {
        auto lock = sim().lock();
        Held out;
        for (const auto& [id, p] : daemon().ports) out[id] = {p.nativeCvid, p.svid};
        return out;
    }
};

// The walk lists indexes 0 to 5 and reads C-VID then S-VID only for the kept interfaces 11, 13 and
// 14. The list call for index 5 finds nothing and ends the walk.
TEST_F(ProfilePortData, ListAndKeyedReads) {
    const Calls walkAll{"list 0", "list 1", "cvid 11", "svid 11", "list 2", "list 3", "cvid 13", "svid 13",
                        "list 4",  "cvid 14", "svid 14", "list 5"};
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Types 1 and 4 only; the interface whose S-VID is refused with -6 keeps what was read.
        {kTable,
         entries({entry("ge1/1", values(100, 200)), entry("gpon0/1/1", R"(,"msanProfilePortDataCVid":7)"),
                  entry("gpon0/1/2", values(-1, 300))}),
         walkAll},
        // A key reads any type; the OLT port is not in the list but is read by its key.
        {kEntry + "=gpon0%2F1", entries({entry("gpon0/1", values(-1, 300))}), {"id gpon0/1", "cvid 12", "svid 12"}},
        {kEntry + "=ge1%2F1/msanProfilePortDataSVid", entries({R"({"msanProfilePortDataSVid":200})"}),
         {"id ge1/1", "cvid 11", "svid 11"}},
        // By key, -6 is the failure it is.
        {kEntry + "=gpon0%2F1%2F1", dataError(500, 160, -6, "Error: Getting value.; "),
         {"id gpon0/1/1", "cvid 13", "svid 13"}},
        {kEntry + "=gpon0%2F9", dataError(400, 131, 0, "Interface: Invalid interface; "), {"id gpon0/9"}},
        // "fields" under a key keeps the key's interface from the walk.
        {kEntry + "=gpon0%2F1%2F2?fields=msanProfilePortDataCVid",
         entries({R"({"msanProfilePortDataCVid":-1})"}),
         {"list 0", "list 1", "list 2", "list 3", "list 4", "cvid 14", "svid 14", "list 5"}},
        // A query reads every kept interface and ends at -6.
        {kTable + "?fields=ifName", dataError(500, 160, -6, "Error: Getting value.; "),
         {"list 0", "list 1", "cvid 11", "svid 11", "list 2", "list 3", "cvid 13", "svid 13"}},
    };
    // Each case clears the recorded calls first, so any mismatch shows only that request's calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
}

// The refusal must be set under the lock because the daemon reads the same state while serving
// calls.
TEST_F(ProfilePortData, ReadFailuresEndTheList) {
    // A refusal other than -6 ends the walk; the C-VID refused leaves the S-VID unread.
    {
        auto lock = sim().lock();
        daemon().ports[11].refusals[RPC_GET_INTERFACE_NATIVE_CVID] = 5;
    }
    // The refusal value 5 comes back as the third value of the error. The walk stops at "cvid 11",
    // so no "svid 11" or "list 2" follows.
    EXPECT_EQ(get(kTable), dataError(500, 160, 5, "Error: Getting value.; "));
    EXPECT_EQ(calls(), (Calls{"list 0", "list 1", "cvid 11"}));
    // The second request reads "cvid 11" successfully, which shows restore() has removed the
    // refusal set above.
    restore();
    sim().clearCalls();
    // A failed RPC differs from a daemon refusal: it gives code 30 with daemon value 0, after both
    // reads of id 11 were made.
    sim().failCall(VLANPROFILE_PROG, RPC_GET_INTERFACE_SVID);
    EXPECT_EQ(get(kTable), dataError(500, 30, 0, "RPC call not successful; "));
    EXPECT_EQ(calls(), (Calls{"list 0", "list 1", "cvid 11", "svid 11"}));
}

// The second case sends the S-VID before the C-VID, yet the C-VID is written first. Each write is
// preceded by its own "id" lookup. Bad keys, bodies and methods are rejected before any daemon
// call, so their call list is empty and the held values stay as seeded.
TEST_F(ProfilePortData, PatchWritesTheGivenValuesInOrder) {
    const struct {
        std::string method, path, body;
        Reply reply;
        Calls calls;
        Held after;
    } cases[] = {
        {"PATCH", kEntry + "=ge1%2F1", R"({"msanProfilePortDataSVid":210})", kDone, {"id ge1/1", "set svid 11 210"},
         {{11, {100, 210}}, {12, {-1, 300}}, {13, {7, -1}}, {14, {-1, 300}}}},
        {"PATCH", kEntry + "=gpon0%2F1%2F2", R"({"msanProfilePortDataSVid":5,"msanProfilePortDataCVid":6,"ifName":"gpon0/1/2"})",
         kDone, {"id gpon0/1/2", "set cvid 14 6", "id gpon0/1/2", "set svid 14 5"},
         {{11, {100, 200}}, {12, {-1, 300}}, {13, {7, -1}}, {14, {6, 5}}}},
        // A refused C-VID leaves the S-VID unwritten.
        {"PATCH", kEntry + "=gpon0%2F1%2F1", R"({"msanProfilePortDataCVid":8,"msanProfilePortDataSVid":9})",
         dataError(400, 46, -7, "Error setting value; "), {"id gpon0/1/1", "set cvid 13 8"}, seeded()},
        {"PATCH", kEntry + "=gpon0%2F9", R"({"msanProfilePortDataCVid":8})",
         dataError(400, 131, 0, "Interface: Invalid interface; "), {"id gpon0/9"}, seeded()},
        {"PATCH", kEntry + "=ge1%2F1", "", dataError(500, 11, 0, "HTTP cannot read body; "), {}, seeded()},
        {"PATCH", kEntry, R"({"msanProfilePortDataCVid":8})", dataError(400, 131, 0, "Interface: Invalid interface; "),
         {}, seeded()},
        {"PATCH", kEntry + "=ge1%2F1", R"({"ifName":"ge0/1","msanProfilePortDataCVid":8})",
         dataError(400, 1040, 0, "Different interface.; "), {}, seeded()},
        {"PATCH", kEntry + "=ge1%2F1", R"({"msanProfilePortDataCVid":"8"})", dataError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'C-VID'; "), {},
         seeded()},
        {"PATCH", kEntry + "=ge1%2F1", "{", dataError(500, 21, 0, "JSON - parsing error; "), {}, seeded()},
        {"POST", kEntry + "=ge1%2F1", "{}", dataError(501, 12, 0, "HTTP method not supported; "), {}, seeded()},
        {"DELETE", kEntry + "=ge1%2F1", "", dataError(501, 12, 0, "HTTP method not supported; "), {}, seeded()},
    };
    for (const auto& c : cases) {
        // restore() also drops refusals, so the -7 refusal on id 13's C-VID write must be set
        // again after it in every case.
        restore();
        {
            auto lock = sim().lock();
            daemon().ports[13].refusals[RPC_SET_INTERFACE_NATIVE_CVID] = -7;
        }
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
        // Checks the daemon's values, so a rejected write that still changed state would fail
        // here.
        EXPECT_EQ(held(), c.after) << c.method << " " << c.path << " " << c.body;
    }
}

// debugEnable and debugDisable answer with the table's usual prefix. debugGet instead names the
// table in its message and is built with error rather than dataError.
TEST_F(ProfilePortData, DebugVerbsAnswerUnderTheirNames) {
    EXPECT_EQ(get(kTable + "/debugEnable"), dataError(500, 10, 0, "Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanProfilePortDataTable: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(get(kTable + "/debugDisable"), dataError(500, 10, 0, "Invalid HTTP request; Debug disable"));
}

}  // namespace
