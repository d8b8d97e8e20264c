// The SNTP client end to end: its mode and poll interval and its unicast server table of
// VELMARON-MSAN-BASICCONF-MIB, and the time zone of VELMARON-MSAN-MIB, against the stand-in
// network daemon. What each request answers, and which calls reached the daemon with what.
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/network_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::kDone;
using e2e::ok;

const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kClient = kBasic + "agentSntpClient";
const std::string kUnicast = kBasic + "agentSntpClientUnicast";
const std::string kTable = kBasic + "agentSntpClientUcastServerTable";
const std::string kEntry = kTable + "/agentSntpClientUcastServerEntry";
const std::string kZone = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSntpGlobal";

// Builds the full reply body for one node of the BASICCONF module. For example,
// basic("agentSntpClient", "{}") nests {} under the node, inside the module object, inside the
// "MIB:" key. The value is pasted in raw, so it must already be JSON.
Reply basic(const std::string& node, const std::string& value) {
    return ok(R"({"VELMARON-MSAN-BASICCONF-MIB:":{"VELMARON-MSAN-BASICCONF-MIB":{")" + node + "\":" + value + "}}}");
}
// Wraps comma-separated leaves into the agentSntpClient object. Empty leaves give {}, which is
// what an unknown leaf in the URL answers.
Reply client(const std::string& leaves) { return basic("agentSntpClient", "{" + leaves + "}"); }
// Joins entries with commas and no leading comma. An empty vector yields "[]", the answer for no
// matching server.
Reply servers(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return basic("agentSntpClientUcastServerTable", R"({"agentSntpClientUcastServerEntry":[)" + list + "]}");
}
std::string server(const std::string& address, int version, int precedence) {
    return R"({"agentSntpClientUcastServerAddress":")" + address + R"(","agentSntpClientUcastServerPort":123,)" +
           R"("agentSntpClientUcastServerVersion":)" + std::to_string(version) +
           R"(,"agentSntpClientUcastServerPrecedence":)" + std::to_string(precedence) + "}";
}
// Same nesting as basic() but for the msanSntpGlobal node of the other module; the leaves are
// pasted raw between its braces.
Reply zone(const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanSntpGlobal":{)" + leaves + "}}}}");
}

// A refusal of the server table's class.
Reply serverError(int status, int code, const std::string& text) {
    // The third number is always 0 here. Refusals that carry a daemon result build error()
    // themselves.
    return error(status, code, 0, "Agent SNTP Client Unicast Server: " + text + "; ");
}

using Slot = nodesim::Network::SntpServer;

// Each test starts from the same seeded daemon state and a logged-in session; helpers read the
// recorded calls and the daemon state back.
class SntpTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            // The lock is held while the state is reset and seeded, and the block closes it before
            // any request is made.
            auto lock = sim().lock();
            sim().reset();
            auto& n = network();
            n.sntpLead = 77;
            n.sntpMode = 3;
            n.sntpPollInterval = 64;
            // Slots 1 and 3 are filled and 0 and 2 are free. A POST takes the highest free slot,
            // so the first new server lands in slot 2.
            n.sntpServers[1] = Slot{"192.0.2.10", 2, 3, 41};
            n.sntpServers[3] = Slot{"ntp.example.net", 1, 4, 43};
            // Offset 100 and the times 200 and 300 are hours times 100 plus minutes, shown as
            // "01:00", "02:00" and "03:00".
            n.timeZone = {"CET", 100, 100, {3, 5, 7, 200}, {10, 5, 7, 300}, 9};
        }
        sim().clearFaults();
        logIn(kUnicast);
    }

    // The daemon's live state. Every access in this file holds sim().lock() around it.
    static nodesim::Network& network() { return sim().state<nodesim::Network>(); }

    // Procedure numbers of every call recorded for the network program, oldest first, back to the
    // last sim().clearCalls().
    static std::vector<unsigned long> procedures() {
        std::vector<unsigned long> out;
        for (const auto& c : sim().calls(NETWORK_PROG)) out.push_back(c.procedure);
        return out;
    }
    // The SNTP configuration updates that reached the daemon, in order.
    static std::vector<rpcSntpConfigHost> updates() {
        // Decodes the argument of each SNTP update call only. Each call to updates() decodes
        // afresh, so calling it twice costs nothing but time.
        std::vector<rpcSntpConfigHost> out;
        for (const auto& c : sim().calls(NETWORK_PROG))
            if (c.procedure == RPC_NETWORK_SNTP_UPDATE_HOST)
                out.push_back(*c.decode<rpcSntpConfigHost>((xdrproc_t)xdr_rpcSntpConfigHost));
        return out;
    }
    // The daemon's slots as "address/precedence/version/fourth", slot 0 first.
    static std::vector<std::string> slots() {
        // Takes the lock itself, so it is called outside any block that already holds it.
        auto lock = sim().lock();
        std::vector<std::string> out;
        // A default-constructed Slot prints as "/0/0/0", which is how free slots appear in
        // kSeeded.
        for (const auto& s : network().sntpServers)
            out.push_back(s.server + "/" + std::to_string(s.precedence) + "/" + std::to_string(s.version) + "/" +
                          std::to_string(s.value));
        return out;
    }
    // Reads the daemon's mode under the lock. The tests compare it with the mode an update should
    // have carried.
    static int mode() {
        auto lock = sim().lock();
        return network().sntpMode;
    }
};

// The slots of an update as slots() shows them.
std::vector<std::string> slotsOf(const rpcSntpConfigHost& c) {
    std::vector<std::string> out;
    for (const auto& s : c.servers)
        out.push_back(std::string(s.server) + "/" + std::to_string(s.precedence) + "/" + std::to_string(s.sntpVersion) +
                      "/" + std::to_string(s.value));
    return out;
}

// The slots exactly as SetUp leaves them. Tests compare against this to show that nothing reached
// the daemon's table.
const std::vector<std::string> kSeeded = {"/0/0/0", "192.0.2.10/2/3/41", "/0/0/0", "ntp.example.net/1/4/43"};

// ---- client groups --------------------------------------------------------------------------

TEST_F(SntpTest, ClientShowsTheModeAndAlwaysPort123) {
    // Port 123 appears although no seeded field holds it; mode 3 comes from SetUp.
    EXPECT_EQ(get(kClient), client(R"("agentSntpClientMode":3,"agentSntpClientPort":123)"));
    EXPECT_EQ(get(kClient + "/agentSntpClientMode"), client(R"("agentSntpClientMode":3)"));
    // An unknown leaf answers an empty object, not an error.
    EXPECT_EQ(get(kClient + "/nothing"), client(""));
    // A leaf in the URL wins over the query.
    EXPECT_EQ(get(kClient + "/agentSntpClientPort?fields=agentSntpClientMode"), client(R"("agentSntpClientPort":123)"));

    // One read for each token, "fields" included.
    sim().clearCalls();
    EXPECT_EQ(get(kClient + "?fields=agentSntpClientMode"), client(R"("agentSntpClientMode":3)"));
    // Two identical reads of the client record for one request.
    EXPECT_EQ(procedures(), (std::vector<unsigned long>(2, RPC_NETWORK_SNTP_GETWS_HOST)));
    // "fields" with no value filters nothing and shows both leaves.
    EXPECT_EQ(get(kClient + "?fields"), client(R"("agentSntpClientMode":3,"agentSntpClientPort":123)"));
    // An unknown query name is refused under the class name, not the daemon's.
    EXPECT_EQ(get(kClient + "?select=agentSntpClientMode"),
              error(500, 13, 0, "Agent SNTP Client: Invalid HTTP URL query filter; "));

    // The constant port is still read for: a daemon that is down answers no port.
    sim().stopProgram(NETWORK_PROG);
    // Both replies are taken while the program is stopped and compared only after it restarts. The
    // client read names 'SNTP get', while the unicast read names 'SNTP get info', which is the
    // INFOWSHOST call the poll interval uses.
    const Reply down = get(kClient + "/agentSntpClientPort");
    const Reply unicastDown = get(kUnicast);
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "BLL Network: RPC call not successful 'SNTP get'; "));
    EXPECT_EQ(unicastDown, error(500, 30, 0, "BLL Network: RPC call not successful 'SNTP get info'; "));

    // The class name in the error is derived from the path, so both groups are checked with one
    // loop.
    for (const std::string& path : {kClient, kUnicast}) {
        const std::string name = path == kClient ? "Agent SNTP Client" : "Agent SNTP Client Unicast";
        for (const char* method : {"POST", "DELETE"})
            EXPECT_EQ(request(method, path, "{}"), error(501, 12, 0, name + ": HTTP method not supported; "))
                << path << method;
    }
}

TEST_F(SntpTest, ModePatchSendsTheServersAsTheDaemonHoldsThem) {
    // The port in the body is ignored; only the mode reaches the daemon.
    EXPECT_EQ(request("PATCH", kClient, R"({"agentSntpClientMode":2,"agentSntpClientPort":124})"), kDone);
    // Exactly one update. It carries mode 2 and every slot as read, free ones and the fourth
    // numbers 41 and 43 included.
    const auto sent = updates();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mode, 2);
    EXPECT_EQ(slotsOf(sent[0]), kSeeded);
    EXPECT_EQ(slots(), kSeeded);
    {
        auto lock = sim().lock();
        // The update leaves the daemon's sntpLead untouched.
        EXPECT_EQ(network().sntpLead, 77);
    }
    EXPECT_EQ(get(kClient), client(R"("agentSntpClientMode":2,"agentSntpClientPort":123)"));

    // Bodies that set nothing: no update; an empty one asks no daemon at all.
    const struct {
        const char* body;
        Reply reply;
        std::vector<unsigned long> calls;
    } cases[] = {
        {"", kDone, {}},
        {"{}", kDone, {RPC_NETWORK_SNTP_GETWS_HOST}},
        {R"({"agentSntpClientPort":124})", kDone, {RPC_NETWORK_SNTP_GETWS_HOST}},
        {R"({"agentSntpClientMode":"2"})",
         error(500, 23, 0, "Agent SNTP Client: LOGGING - JSON parsing: invalid data type (int) in 'Mode'; "),
         {RPC_NETWORK_SNTP_GETWS_HOST}},
        {"[2]", error(500, 21, 0, "Agent SNTP Client: JSON - parsing error; "), {RPC_NETWORK_SNTP_GETWS_HOST}},
    };
    // Calls are cleared per case, so each expected list holds that body's calls alone.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kClient, c.body), c.reply) << c.body;
        EXPECT_EQ(procedures(), c.calls) << c.body;
    }

    // From here every update is answered with NETWORK_ERROR, and the refusal carries that result
    // as its third number.
    sim().onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SNTP_UPDATE_HOST,
                                    [](rpcNetworkResult& r) { r = NETWORK_ERROR; });
    EXPECT_EQ(request("PATCH", kClient, R"({"agentSntpClientMode":1})"),
              error(400, 161, NETWORK_ERROR, "BLL Network: Error: Setting value. 'SNTP update'; "));
}

TEST_F(SntpTest, PollIntervalIsShownAndItsPatchSendsNothing) {
    // Seeded interval 64. The same reply is expected after the PATCH because the PATCH writes
    // nothing.
    const Reply shown = basic("agentSntpClientUnicast", R"({"agentSntpClientUnicastPollInterval":64})");
    EXPECT_EQ(get(kUnicast), shown);
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", kUnicast, R"({"agentSntpClientUnicastPollInterval":16})"), kDone);
    // The PATCH only reads the unicast record; no write procedure follows.
    EXPECT_EQ(procedures(), (std::vector<unsigned long>{RPC_NETWORK_SNTP_INFOWSHOST}));
    EXPECT_EQ(get(kUnicast), shown);
    // A string where an int belongs is refused, named 'Poll Interval'.
    EXPECT_EQ(request("PATCH", kUnicast, R"({"agentSntpClientUnicastPollInterval":"16"})"),
              error(500, 23, 0,
                    "Agent SNTP Client Unicast: LOGGING - JSON parsing: invalid data type (int) in 'Poll Interval'; "));
}

// ---- unicast server table -------------------------------------------------------------------

TEST_F(SntpTest, ServersAreListedInSlotOrderAndSelectedByTheirWholeText) {
    // From slot 1 (version 3, precedence 2) and slot 3 (version 4, precedence 1). Free slots 0 and
    // 2 are not listed.
    const std::string first = server("192.0.2.10", 3, 2);
    const std::string second = server("ntp.example.net", 4, 1);
    EXPECT_EQ(get(kTable), servers({first, second}));
    // The entry path without a key lists the same as the table.
    EXPECT_EQ(get(kEntry), servers({first, second}));
    // A key keeps only the server whose address text matches it.
    EXPECT_EQ(get(kEntry + "=ntp.example.net"), servers({second}));
    // A leaf after the key narrows the entry to that leaf.
    EXPECT_EQ(get(kEntry + "=192.0.2.10/agentSntpClientUcastServerVersion"),
              servers({R"({"agentSntpClientUcastServerVersion":3})"}));
    // A field filter on the table applies to each entry in turn.
    EXPECT_EQ(get(kTable + "?fields=agentSntpClientUcastServerPort"),
              servers({R"({"agentSntpClientUcastServerPort":123})", R"({"agentSntpClientUcastServerPort":123})"}));
    // A key compares as text: a leading zero names another server. No server: an empty list,
    // whatever the query.
    EXPECT_EQ(get(kEntry + "=192.0.2.010"), servers({}));
    // The unknown key answers an empty list before the bad query is looked at, unlike the table
    // path on the next line.
    EXPECT_EQ(get(kEntry + "=192.0.2.11?select=x"), servers({}));
    EXPECT_EQ(get(kTable + "?select=x"), error(500, 13, 0, "BLL Network: Invalid HTTP URL query filter 'SNTP get'; "));
    // A path segment that is not a whole known member is refused with 400.
    EXPECT_EQ(get(kTable + "/agentSntpClientUcastServer"),
              error(400, 14, 0, "agentSntpClientUcastServerTable: URL has invalid file path; "));

    {
        auto lock = sim().lock();
        // Every slot is reset to a default Slot, so the table lists nothing rather than failing.
        for (auto& s : network().sntpServers) s = Slot{};
    }
    EXPECT_EQ(get(kTable), servers({}));
    sim().stopProgram(NETWORK_PROG);
    const Reply down = get(kTable);
    sim().startProgram(NETWORK_PROG);
    // A stopped daemon makes the table read fail, with the read named 'SNTP get'.
    EXPECT_EQ(down, error(500, 30, 0, "BLL Network: RPC call not successful 'SNTP get'; "));
}

// Starts from an empty table. Each POST takes the highest free slot and sends the mode it read (3)
// with the whole table.
TEST_F(SntpTest, PostFillsTheHighestFreeSlotWithTheModeAsRead) {
    const std::string address = R"({"agentSntpClientUcastServerAddress":")";
    {
        auto lock = sim().lock();
        for (auto& s : network().sntpServers) s = Slot{};
    }
    // All free: slot 3, then 2, so the later server comes first.
    EXPECT_EQ(request("POST", kTable, address + R"(192.0.2.20","agentSntpClientUcastServerVersion":3})"), kDone);
    // Key and body name the same address. Version defaults to 4; it goes to slot 2.
    EXPECT_EQ(request("POST", kEntry + "=192.0.2.30", address + R"(192.0.2.30"})"), kDone);
    EXPECT_EQ(get(kTable), servers({server("192.0.2.30", 4, 1), server("192.0.2.20", 3, 1)}));
    // The key alone names the address and the body only sets precedence 5. Slot 1.
    EXPECT_EQ(request("POST", kEntry + "=192.0.2.40", R"({"agentSntpClientUcastServerPrecedence":5})"), kDone);
    // No body at all: defaults throughout, slot 0, and the fourth number 0 as for every new
    // server.
    EXPECT_EQ(request("POST", kEntry + "=ntp.example.net"), kDone);
    EXPECT_EQ(slots(), (std::vector<std::string>{"ntp.example.net/1/4/0", "192.0.2.40/5/4/0", "192.0.2.30/1/4/0",
                                                 "192.0.2.20/1/3/0"}));

    // The same text serverError would give for 400/300.
    const std::string taken = "Agent SNTP Client Unicast Server: IP already exists. 'SNTP Server'; ";
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } refused[] = {
        {kTable, address + "192.0.2.40\"}", error(400, 300, 0, taken)},
        {kEntry + "=192.0.2.50", "", serverError(400, 301, "Server array full. 'SNTP Server'")},
        {kEntry + "=192.0.2.50", address + "192.0.2.51\"}",
         serverError(409, 43, "Different profile name 'agentSntpClientUcastServerAddress'")},
        {kTable, "{}", serverError(404, 41, "Missing profile name 'agentSntpClientUcastServerAddress'")},
        {kTable, address + std::string(256, 'n') + "\"}",
         serverError(500, 27, "LOGGING - JSON parsing: string too long 'Server IP Address'")},
        // An address no URL key can name could never be changed or deleted.
        {kTable, address + "a_b\"}", serverError(500, 28, "LOGGING - JSON parsing: setting invalid data 'Server IP Address'")},
        {kTable, address + "a b\"}", serverError(500, 28, "LOGGING - JSON parsing: setting invalid data 'Server IP Address'")},
        {kTable, address + "a/b\"}", serverError(500, 28, "LOGGING - JSON parsing: setting invalid data 'Server IP Address'")},
        {kTable, address + "\"}", serverError(500, 28, "LOGGING - JSON parsing: setting invalid data 'Server IP Address'")},
        {kTable, R"({"agentSntpClientUcastServerAddress":10})",
         serverError(500, 22, "LOGGING - JSON parsing: invalid data type (String) in 'Server IP Address'")},
        {kTable, address + R"(192.0.2.50","agentSntpClientUcastServerPrecedence":"1"})",
         serverError(500, 23, "LOGGING - JSON parsing: invalid data type (int) in 'Precedence'")},
        // A key the level takes only in part would add a shorter one.
        {kEntry + "=192.0.2.50_1", "",
         error(500, 17, 0, "agentSntpClientUcastServerTable: Invalid HTTP URL parameter; ")},
    };
    // The table is full through the whole loop, and the order of checks decides each reply.
    for (const auto& c : refused) EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
    // A server already there is that, even with every slot in use.
    EXPECT_EQ(request("POST", kEntry + "=ntp.example.net", ""), error(400, 300, 0, taken));

    // Every update sent the mode as read.
    const auto sent = updates();
    // Only the four successful POSTs sent updates; no refusal did.
    ASSERT_EQ(sent.size(), 4u);
    for (const auto& u : sent) EXPECT_EQ(u.mode, 3);
    // The daemon's mode is still 3, since each update resent what was read.
    EXPECT_EQ(mode(), 3);

    // A server whose address is 255 characters fills its slot's field exactly.
    {
        auto lock = sim().lock();
        // Slot 0 is freed so that one more POST has room.
        network().sntpServers[0] = Slot{};
    }
    // 255 characters is accepted, and the same text used as a URL key finds the server.
    const std::string longest(255, 'n');
    EXPECT_EQ(request("POST", kTable, address + longest + "\"}"), kDone);
    EXPECT_EQ(get(kEntry + "=" + longest + "/agentSntpClientUcastServerPort"),
              servers({R"({"agentSntpClientUcastServerPort":123})"}));
}

TEST_F(SntpTest, PatchChangesOnlyWhatTheBodyGives) {
    // Only the version changes, 3 to 5; precedence 2 and the fourth number 41 stay.
    EXPECT_EQ(request("PATCH", kEntry + "=192.0.2.10", R"({"agentSntpClientUcastServerVersion":5})"), kDone);
    // An empty body changes nothing and still answers done.
    EXPECT_EQ(request("PATCH", kEntry + "=192.0.2.10", ""), kDone);
    // Without a key the body names the server.
    EXPECT_EQ(
        request("PATCH", kTable,
                R"({"agentSntpClientUcastServerAddress":"ntp.example.net","agentSntpClientUcastServerPrecedence":7})"),
        kDone);
    EXPECT_EQ(slots(), (std::vector<std::string>{"/0/0/0", "192.0.2.10/2/5/41", "/0/0/0", "ntp.example.net/7/4/43"}));
    // Each update resent the mode as read, so the mode stays 3.
    for (const auto& u : updates()) EXPECT_EQ(u.mode, 3);

    // Calls are cleared so that updates() below counts only the refused requests.
    sim().clearCalls();
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } refused[] = {
        {kEntry + "=192.0.2.010", R"({"agentSntpClientUcastServerVersion":3})",
         serverError(400, 302, "No such server.")},
        {kEntry + "=192.0.2.10", R"({"agentSntpClientUcastServerAddress":"ntp.example.net"})",
         serverError(409, 43, "Different profile name 'agentSntpClientUcastServerAddress'")},
        {kTable, R"({"agentSntpClientUcastServerVersion":3})",
         serverError(404, 41, "Missing profile name 'agentSntpClientUcastServerAddress'")},
        {kEntry + "=192.0.2.10", R"({"agentSntpClientUcastServerVersion":"3"})",
         serverError(500, 23, "LOGGING - JSON parsing: invalid data type (int) in 'Version'")},
        {kTable, R"({"agentSntpClientUcastServerAddress":"192.0.2.10 ","agentSntpClientUcastServerVersion":3})",
         serverError(500, 28, "LOGGING - JSON parsing: setting invalid data 'Server IP Address'")},
    };
    for (const auto& c : refused) EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
    // None of the refusals reached the daemon with an update.
    EXPECT_TRUE(updates().empty());
}

// A body that cannot be taken and a refused query answer as the record's read; a member's
// own refusal stays the class's.
TEST_F(SntpTest, BodyAndQueryFailuresAnswerAsTheRecordsRead) {
    // Builds the error as the record read would name it, with prefix "BLL Network" and suffix
    // 'SNTP get'.
    const auto asRead = [](int code, const std::string& text) {
        return error(500, code, 0, "BLL Network: " + text + " 'SNTP get'; ");
    };
    const Reply notJson = asRead(21, "JSON - parsing error");
    // A body over 1 MiB is refused by the request core, before any class.
    const Reply unreadable = error(500, 11, 0, "HX Main: HTTP cannot read body; ");
    // A valid JSON object padded past 1 << 20 bytes (1048576), so only its size can refuse it.
    const std::string big = R"({"agentSntpClientUcastServerVersion":3,"x":")" + std::string((1 << 20) + 1, 'b') + "\"}";
    // Each Exchange is method, path, body and expected reply, and each is checked to send no
    // update.
    const Exchange cases[] = {
        {"POST", kTable, "{", notJson},
        {"POST", kEntry + "=192.0.2.50", "[1]", notJson},
        {"POST", kEntry + "=192.0.2.50", "5", notJson},
        {"POST", kEntry + "=192.0.2.50", big, unreadable},
        {"PATCH", kEntry + "=192.0.2.10", R"({"agentSntpClientUcastServerVersion":)", notJson},
        {"PATCH", kEntry + "=192.0.2.10", "[]", notJson},
        {"PATCH", kTable, R"("192.0.2.10")", notJson},
        {"PATCH", kEntry + "=192.0.2.10", big, unreadable},
        {"GET", kEntry + "=192.0.2.10?select=x", "", asRead(13, "Invalid HTTP URL query filter")},
        {"GET", kTable + "?depth=1", "", asRead(13, "Invalid HTTP URL query filter")},
        // The other refusals keep their own names.
        {"POST", kEntry + "=192.0.2.50", R"({"agentSntpClientUcastServerVersion":"3"})",
         serverError(500, 23, "LOGGING - JSON parsing: invalid data type (int) in 'Version'")},
        {"PATCH", kEntry + "=192.0.2.10", R"({"agentSntpClientUcastServerAddress":[]})",
         serverError(500, 22, "LOGGING - JSON parsing: invalid data type (String) in 'Server IP Address'")},
        {"PATCH", kEntry + "=192.0.2.11", "{}", serverError(400, 302, "No such server.")},
        {"PUT", kEntry + "=192.0.2.10", "{", serverError(501, 12, "HTTP method not supported")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        // The body is cut to 40 characters in the message, so the big body does not flood the
        // output.
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body.substr(0, 40);
        EXPECT_TRUE(updates().empty()) << c.method << " " << c.path;
    }
    // After every refusal the slots and mode are exactly as seeded.
    EXPECT_EQ(slots(), kSeeded);
    EXPECT_EQ(mode(), 3);
}

TEST_F(SntpTest, AServerStoredByNameIsReadChangedAndDeletedByThatName) {
    // A host name with hyphens and dots is a valid address and works as a URL key.
    const std::string name = "time-2.lab.example.org";
    {
        auto lock = sim().lock();
        // Freeing slot 3 makes it the highest free slot, so the new server goes there.
        network().sntpServers[3] = Slot{};
    }
    EXPECT_EQ(request("POST", kTable, R"({"agentSntpClientUcastServerAddress":")" + name + "\"}"), kDone);
    EXPECT_EQ(get(kEntry + "=" + name), servers({server(name, 4, 1)}));
    EXPECT_EQ(request("PATCH", kEntry + "=" + name, R"({"agentSntpClientUcastServerPrecedence":2})"), kDone);
    EXPECT_EQ(get(kEntry + "=" + name), servers({server(name, 4, 2)}));
    EXPECT_EQ(request("DELETE", kEntry + "=" + name), kDone);
    // The delete frees slot 3 again, leaving only the slot 1 server.
    EXPECT_EQ(get(kTable), servers({server("192.0.2.10", 3, 2)}));
}

// No server can hold a key longer than its slot's address: every method refuses it before the
// record is read, so a full table or a missing server does not answer instead.
TEST_F(SntpTest, AKeyLongerThanASlotIsRefusedBeforeTheRecordIsRead) {
    {
        // With slots 0 and 2 filled too, the table is full. A short key would answer "array full"
        // or "no such server", and a long key must not.
        auto lock = sim().lock();
        network().sntpServers[0] = Slot{"192.0.2.1", 1, 4, 0};
        network().sntpServers[2] = Slot{"192.0.2.3", 1, 4, 0};
    }
    const auto before = slots();
    // 256 characters is one past the longest address a slot holds.
    const std::string key = kEntry + "=" + std::string(256, 'n');
    const Reply tooLong = serverError(500, 27, "LOGGING - JSON parsing: string too long 'Server IP Address'");
    const struct {
        const char* method;
        std::string path;
        std::string body;
    } cases[] = {
        {"POST", key, ""},
        {"POST", key, R"({"agentSntpClientUcastServerVersion":3})"},
        {"PATCH", key, R"({"agentSntpClientUcastServerVersion":3})"},
        {"DELETE", key, ""},
        {"GET", key, ""},
        {"GET", key + "/agentSntpClientUcastServerPort?fields=x", ""},
        {"POST", kEntry + "=" + std::string(300, '7'), ""},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), tooLong) << c.method << " " << c.path.size();
        // The refusal is made before any daemon call at all.
        EXPECT_TRUE(procedures().empty()) << c.method << " " << c.path.size();
    }
    EXPECT_EQ(slots(), before);
}

TEST_F(SntpTest, DeleteFreesTheSlotOfItsKeyOnly) {
    // Deletes the slot 1 server, leaving slot 3 alone.
    EXPECT_EQ(request("DELETE", kEntry + "=192.0.2.10"), kDone);
    // Freed: no address, precedence 1, version 4; the slot's fourth number stays.
    EXPECT_EQ(slots(), (std::vector<std::string>{"/0/0/0", "/1/4/41", "/0/0/0", "ntp.example.net/1/4/43"}));
    // One update for the delete, carrying mode 3 as read.
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates()[0].mode, 3);

    sim().clearCalls();
    // A delete that finds no server gets this error, with result 0.
    const Reply none = error(400, 162, 0, "BLL Network: Error: Deleting. 'SNTP Server'; ");
    EXPECT_EQ(request("DELETE", kEntry + "=192.0.2.10"), none);
    // Without a key nothing is deleted, and a body, which would have named the server, is
    // refused; under a key a body may only repeat it.
    EXPECT_EQ(request("DELETE", kTable), none);
    // A body on the keyless entry path is refused as a parsing error rather than read as a name.
    EXPECT_EQ(request("DELETE", kEntry, R"({"agentSntpClientUcastServerAddress":"ntp.example.net"})"),
              serverError(500, 21, "JSON - parsing error 'agentSntpClientUcastServerEntry'"));
    // Under a key, a body naming a different address is refused with 409.
    EXPECT_EQ(request("DELETE", kEntry + "=ntp.example.net", R"({"agentSntpClientUcastServerAddress":"192.0.2.11"})"),
              serverError(409, 43, "Different profile name 'agentSntpClientUcastServerAddress'"));
    // A single leaf cannot be deleted.
    EXPECT_EQ(request("DELETE", kEntry + "=ntp.example.net/agentSntpClientUcastServerVersion"),
              serverError(501, 12, "HTTP method not supported 'agentSntpClientUcastServerVersion'"));
    EXPECT_TRUE(updates().empty());
    // Slot 1 is still the freed "/1/4/41" left by the first delete.
    EXPECT_EQ(slots(), (std::vector<std::string>{"/0/0/0", "/1/4/41", "/0/0/0", "ntp.example.net/1/4/43"}));

    // The freed slot is taken again, being the highest free one.
    EXPECT_EQ(request("POST", kEntry + "=192.0.2.50"), kDone);
    EXPECT_EQ(slots()[2], "192.0.2.50/1/4/0");
}

// A mode change and a server change made at once: each reads the record and writes it back
// whole, so without serialising one would write back the other's record as it was before.
TEST_F(SntpTest, AModeChangeAndAServerChangeAtOnceBothSurvive) {
    // Slow reads widen the window between a read and its write.
    sim().onReply<rpcSntpConfigWSHost>(NETWORK_PROG, RPC_NETWORK_SNTP_GETWS_HOST, [](rpcSntpConfigWSHost&) {
        // The hook only delays each client-record read by 100 ms and leaves its contents alone.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    // The modes 0, 1 and 2 each differ from the seeded 3, so a write that restored an old record
    // would show as a wrong mode.
    for (int round = 0; round < 3; ++round) {
        // A fresh address each round, deleted at the end of it, so its slot is free again next
        // round.
        const std::string address = "192.0.2." + std::to_string(100 + round);
        Reply modeReply, serverReply;
        // Both lambdas capture by reference and are joined before any reply is checked.
        std::thread a(
            [&] { modeReply = request("PATCH", kClient, R"({"agentSntpClientMode":)" + std::to_string(round) + "}"); });
        std::thread b([&] { serverReply = request("POST", kEntry + "=" + address); });
        a.join();
        b.join();
        EXPECT_EQ(modeReply, kDone) << round;
        EXPECT_EQ(serverReply, kDone) << round;
        // The mode survived the POST's write of the whole record.
        EXPECT_EQ(mode(), round) << round;
        // The server survived the mode PATCH's write of the whole record.
        EXPECT_EQ(get(kEntry + "=" + address), servers({server(address, 4, 1)})) << round;
        EXPECT_EQ(request("DELETE", kEntry + "=" + address), kDone) << round;
    }
}

// ---- time zone ------------------------------------------------------------------------------

TEST_F(SntpTest, ZoneShowsOffsetsAndTimesAsHoursAndMinutes) {
    // Seeded values shown as hours and minutes: offset and DST offset 100 are "01:00", start time
    // 200 is "02:00", end time 300 is "03:00".
    EXPECT_EQ(get(kZone),
              zone(R"("msanSntpTzOffset":"01:00","msanSntpTzName":"CET","msanSntpTzDstOffset":"01:00",)"
                   R"("msanSntpTzDstStartMonth":3,"msanSntpTzDstStartWeek":5,"msanSntpTzDstStartDayInWeek":7,)"
                   R"("msanSntpTzDstStartTime":"02:00","msanSntpTzDstEndMonth":10,"msanSntpTzDstEndWeek":5,)"
                   R"("msanSntpTzDstEndDayInWeek":7,"msanSntpTzDstEndTime":"03:00")"));
    sim().clearCalls();
    // Two names separated by ';' plus "fields" make three reads, one per token, as for the client
    // group.
    EXPECT_EQ(get(kZone + "?fields=msanSntpTzName;msanSntpTzDstEndMonth"),
              zone(R"("msanSntpTzName":"CET","msanSntpTzDstEndMonth":10)"));
    EXPECT_EQ(procedures(), std::vector<unsigned long>(3, RPC_NETWORK_GET_SNTP_TIMEZONE_INFO));
    // The leaf in the URL wins over the query, as for the client group.
    EXPECT_EQ(get(kZone + "/msanSntpTzName?fields=msanSntpTzOffset"), zone(R"("msanSntpTzName":"CET")"));

    // Both ways, the sign of the hours holding for the minutes.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"01:00", 100}, {"05:30", 530}, {"-5:30", -530}, {"-0:30", -30}, {"00:00", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(request("PATCH", kZone, std::string(R"({"msanSntpTzOffset":")") + c.text + "\"}"), kDone) << c.text;
        {
            auto lock = sim().lock();
            // The written offset is checked in the daemon's state, and the same number is then put
            // in dstOffset so the read converts it back.
            EXPECT_EQ(network().timeZone.offset, c.value) << c.text;
            network().timeZone.dstOffset = c.value;
        }
        // The reverse conversion: -30 must read as "-0:30" and 0 as "00:00".
        EXPECT_EQ(get(kZone + "/msanSntpTzDstOffset"), zone(std::string(R"("msanSntpTzDstOffset":")") + c.text + "\""))
            << c.text;
    }
    // The time zone group takes no POST.
    EXPECT_EQ(request("POST", kZone, "{}"), error(501, 12, 0, "SNTP Global: HTTP method not supported; "));
}

TEST_F(SntpTest, ZonePatchRunsOnlyTheWritersOfItsMembersWithTheCurrentValues) {
    // Only DST start week changes, yet the writer gets all four start values. The others come from
    // the record read first: month 3, day 7, time 200.
    EXPECT_EQ(request("PATCH", kZone, R"({"msanSntpTzDstStartWeek":2})"), kDone);
    auto calls = sim().calls(NETWORK_PROG);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].procedure, RPC_NETWORK_GET_SNTP_TIMEZONE_INFO);
    ASSERT_EQ(calls[1].procedure, RPC_NETWORK_SET_SNTP_TIMEZONE_DST_START);
    auto start = calls[1].decode<rpc_network_set_sntp_timezone_dst_start_1_argument>(
        (xdrproc_t)xdr_rpc_network_set_sntp_timezone_dst_start_1_argument);
    EXPECT_EQ(std::vector<long>({long(start->arg1), long(start->arg2), long(start->arg3), long(start->arg4)}),
              (std::vector<long>{3, 2, 7, 200}));

    sim().clearCalls();
    // The name writer also sends the offset, taken as read (100).
    EXPECT_EQ(request("PATCH", kZone, R"({"msanSntpTzName":"EET"})"), kDone);
    calls = sim().calls(NETWORK_PROG);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[1].procedure, RPC_NETWORK_SET_SNTP_TIMEZONE);
    auto tz = calls[1].decode<rpc_network_set_sntp_timezone_1_argument>(
        (xdrproc_t)xdr_rpc_network_set_sntp_timezone_1_argument);
    EXPECT_EQ(tz->arg1, 100);
    EXPECT_EQ(std::string(tz->arg2), "EET");

    // All members: the four writers in their order.
    sim().clearCalls();
    // The body lists members out of order, yet the writers run in a fixed order: zone, DST offset,
    // DST start, DST end. "12:75" is taken and stored as 1275.
    EXPECT_EQ(
        request("PATCH", kZone,
                R"({"msanSntpTzDstEndTime":"23:59","msanSntpTzDstStartTime":"12:75","msanSntpTzDstOffset":"00:30",)"
                R"("msanSntpTzOffset":"-5:30"})"),
        kDone);
    EXPECT_EQ(procedures(), (std::vector<unsigned long>{
                                RPC_NETWORK_GET_SNTP_TIMEZONE_INFO, RPC_NETWORK_SET_SNTP_TIMEZONE,
                                RPC_NETWORK_SET_SNTP_TIMEZONE_DST_OFFSET, RPC_NETWORK_SET_SNTP_TIMEZONE_DST_START,
                                RPC_NETWORK_SET_SNTP_TIMEZONE_DST_END}));
    EXPECT_EQ(get(kZone + "/msanSntpTzDstStartTime"), zone(R"("msanSntpTzDstStartTime":"12:75")"));
    {
        auto lock = sim().lock();
        const auto& z = network().timeZone;
        // -5:30 becomes -530, 00:30 becomes 30, 12:75 becomes 1275 and 23:59 becomes 2359.
        EXPECT_EQ(std::vector<int>({z.offset, z.dstOffset, z.start.time, z.end.time}),
                  (std::vector<int>{-530, 30, 1275, 2359}));
        EXPECT_EQ(z.name, "EET");
    }

    // A refused writer stops the later ones; the earlier ones stay done.
    sim().clearCalls();
    // The DST start writer now fails. The zone writer runs before it and keeps its change (name
    // MSK), and the DST end writer never runs.
    sim().onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SET_SNTP_TIMEZONE_DST_START,
                                    [](rpcNetworkResult& r) { r = NETWORK_ERROR; });
    EXPECT_EQ(
        request("PATCH", kZone, R"({"msanSntpTzDstEndWeek":1,"msanSntpTzDstStartWeek":1,"msanSntpTzName":"MSK"})"),
        error(400, 161, NETWORK_ERROR, "SNTP Global: Error: Setting value. 'Time Zone Dst Start'; "));
    EXPECT_EQ(procedures(),
              (std::vector<unsigned long>{RPC_NETWORK_GET_SNTP_TIMEZONE_INFO, RPC_NETWORK_SET_SNTP_TIMEZONE,
                                          RPC_NETWORK_SET_SNTP_TIMEZONE_DST_START}));
    // Now the zone writer fails as well and is the first to run, so the offset change is refused.
    // The DST start hook stays in place but is not reached.
    sim().onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SET_SNTP_TIMEZONE,
                                    [](rpcNetworkResult& r) { r = NETWORK_ERROR; });
    EXPECT_EQ(request("PATCH", kZone, R"({"msanSntpTzOffset":"02:00"})"),
              error(400, 161, NETWORK_ERROR, "SNTP Global: Error: Setting value. 'Time Zone'; "));
    // The lock is held to the end of the test.
    auto lock = sim().lock();
    // The name is still the MSK that the partly refused PATCH wrote.
    EXPECT_EQ(network().timeZone.name, "MSK");
    // The end week stays 5 because the DST end writer never ran.
    EXPECT_EQ(network().timeZone.end.week, 5);
}

TEST_F(SntpTest, ZoneRefusesValuesOutOfRangeBeforeAnyWriter) {
    // Maps a code to the text before the member's name; texts.at throws for a code not in the map.
    const auto refused = [](int code, const std::string& detail) {
        static const std::map<int, std::string> texts = {{21, "JSON - parsing error"},
                                                         {22, "LOGGING - JSON parsing: invalid data type (String) in"},
                                                         {24, "LOGGING - JSON parsing: invalid data type (long) in"},
                                                         {27, "LOGGING - JSON parsing: string too long"}};
        return error(500, code, 0, "SNTP Global: " + texts.at(code) + " '" + detail + "'; ");
    };
    // Each value lies just past what other tests accept. Months 3 and 10, weeks 1, 2 and 5, day 7
    // and time "23:59" all pass. The detail names must match exactly, including "Day in Week"
    // against "Day in week".
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        {R"({"msanSntpTzDstStartMonth":13})", refused(21, "Time Zone - Dst Start Month")},
        {R"({"msanSntpTzDstStartMonth":0})", refused(21, "Time Zone - Dst Start Month")},
        {R"({"msanSntpTzDstStartWeek":6})", refused(21, "Time Zone - Dst Start Week")},
        {R"({"msanSntpTzDstStartDayInWeek":0})", refused(21, "Time Zone - Dst Day in Week")},
        {R"({"msanSntpTzDstEndMonth":13})", refused(21, "Time Zone - Dst End Month")},
        {R"({"msanSntpTzDstEndWeek":0})", refused(21, "Time Zone - Dst End Week")},
        {R"({"msanSntpTzDstEndDayInWeek":8})", refused(21, "Time Zone - Dst End Day in week")},
        {R"({"msanSntpTzDstStartTime":"24:00"})", refused(21, "Time Zone - Dst Start Time")},
        {R"({"msanSntpTzDstEndTime":"-0:01"})", refused(21, "Time Zone - Dst End Time")},
        {R"({"msanSntpTzOffset":"5"})", refused(21, "Time Zone - Offset")},
        {R"({"msanSntpTzOffset":5})", refused(22, "Time Zone - Offset")},
        {R"({"msanSntpTzDstStartDayInWeek":"1"})", refused(24, "Time Zone - Dst Start Day in Week")},
        {R"({"msanSntpTzName":")" + std::string(120, 'z') + "\"}", refused(27, "Time Zone - Name")},
        // A later member's refusal stops the earlier one's writer too.
        {R"({"msanSntpTzName":"UTC","msanSntpTzDstEndWeek":9})", refused(21, "Time Zone - Dst End Week")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kZone, c.body), c.reply) << c.body;
        // Only the record read happens; a refusal comes before any writer.
        EXPECT_EQ(procedures(), std::vector<unsigned long>{RPC_NETWORK_GET_SNTP_TIMEZONE_INFO}) << c.body;
    }
    // A name of 99 characters is the most the record holds.
    EXPECT_EQ(request("PATCH", kZone, R"({"msanSntpTzName":")" + std::string(99, 'z') + "\"}"), kDone);
    EXPECT_EQ(get(kZone + "/msanSntpTzName"), zone(R"("msanSntpTzName":")" + std::string(99, 'z') + "\""));

    // Nothing to write: the record is read all the same.
    for (const char* body : {"", "{}", R"({"colour":1})"}) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", kZone, body), kDone) << body;
        EXPECT_EQ(procedures(), std::vector<unsigned long>{RPC_NETWORK_GET_SNTP_TIMEZONE_INFO}) << body;
    }
    // The record is read before the body is looked at.
    sim().stopProgram(NETWORK_PROG);
    // With the daemon down, the read's RPC failure answers before the bad body is even parsed.
    const Reply down = request("PATCH", kZone, "{not json");
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(down, error(500, 30, 0, "SNTP Global: RPC call not successful 'Time Zone'; "));
}

}  // namespace
