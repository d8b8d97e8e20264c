// VELMARON-MSAN-MIB ONU upgrade server table end to end: the stand-in ONU manager's servers as
// GET shows them (never with their password), and the calls each write makes, with what they
// carry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onu.h"
#include "progs/onu_state.h"
#include "progs/onu_upgrade_server_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::UpgradeServer;

// Checks the upgrade server table through RESTCONF against the simulator: what GET returns for the
// two seeded servers, the ONU calls each request makes, and the members each set carries. It also
// checks which requests are refused before any call, and that the password neither reads back nor
// appears in the log. The suite seeds the servers once and snapshots them; SetUp restores the
// snapshot and drops faults and calls. calls() renders the recorded ONU calls and resets the
// record, and refuse() makes the simulated manager answer one procedure with a chosen status.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeServerTable";
const std::string kEntry = kTable + "/msanOnuUpgradeServerEntry";
// The images server's password. One test searches the log for its opening characters, and another
// checks that a PATCH leaves it stored unchanged.
const std::string kSecret = "Pa55-w0rd-of-the-images";

// Wraps entry objects in the module, table and entry names; an empty list is a table with no rows.
Reply servers(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuUpgradeServerTable", "msanOnuUpgradeServerEntry", entries);
}

// Builds the object GET returns for a server. The protocol is fixed at 1 in these rows, and the
// password is not a member of the object.
std::string entry(const std::string& name, const std::string& user, const std::string& address, int port) {
    return R"({"msanOnuUpgradeServerName":")" + name + R"(","msanOnuUpgradeServerUserName":")" + user +
           R"(","msanOnuUpgradeServerIpAddress":")" + address +
           R"(","msanOnuUpgradeServerProtocol":1,"msanOnuUpgradeServerProtocolPortId":)" + std::to_string(port) + "}";
}

// Formats a 32-bit address with the most significant byte first: 0x0A000105 splits into 10, 0, 1
// and 5, which gives 10.0.1.5.
std::string dotted(u_int a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

// The ONU manager's calls: "36(name)", "37", "35(mask,name,user,password,address,port,type)".
std::string describe(const nodesim::CallRecord& c) {
    // Keyed calls show the name they carry. The set shows its mask in two hex digits, then name,
    // user name, password, dotted address, port and transfer type, so a set's password does appear
    // in these strings.
    const std::string p = std::to_string(c.procedure);
    switch (c.procedure) {
    case RPC_ONUUPGRADESERVER_GET:
    case RPC_ONUUPGRADESERVER_NEXT_GET:
    case RPC_ONUUPGRADESERVER_DELETE:
        // These three procedures carry only the server name, decoded as a plain XDR string.
        return p + "(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
    case RPC_ONUUPGRADESERVER_SET: {
        auto s = c.decode<rpcOnuUpgradeServerConfigTable>((xdrproc_t)xdr_rpcOnuUpgradeServerConfigTable);
        char mask[8];
        std::snprintf(mask, sizeof mask, "%02x", s->mask);
        return p + "(" + mask + "," + s->name + "," + s->userName + "," + s->password + "," + dotted(s->ipAddress) +
               "," + std::to_string(s->port) + "," + std::to_string(s->transferType) + ")";
    }
    default:
        return p;
    }
}

class OnuUpgradeServer : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Seeds two servers once; every later test returns to them through the snapshot.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        auto& table = sim().state<nodesim::OnuUpgradeServers>().servers;
        // "images": a full server; "mirror": no address, no port, no user name.
        table.put(UpgradeServer{"images", "loader", kSecret, 0x0A000105, 2121, 0});
        // mirror stores address 0 and port -1; its expected GET form is kMirror.
        table.put(UpgradeServer{"mirror", "", "", 0, -1, 0});
        seed = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }


    // Keeps only ONU program calls, in order, and clears the record, so each check sees only the
    // calls since the one before it.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    // Looks up a server by name and returns null when there is none; callers hold the lock while
    // they use the pointer.
    static UpgradeServer* stored(const std::string& name) {
        return sim().state<nodesim::OnuUpgradeServers>().servers.find({name});
    }
    // The refusal's text "refused" reappears at the end of the error reply, after the reply's own
    // message.
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[procedure] = {status, "refused"};
    }

    static inline nodesim::Snapshot seed;
};

// images' address 0x0A000105 reads back as 10.0.1.5.
const std::string kImages = entry("images", "loader", "10.0.1.5", 2121);
const std::string kMirror = entry("mirror", "", "", 0);  // address 0 shown empty, port -1 shown 0

TEST_F(OnuUpgradeServer, ReadsWithoutThePassword) {
    EXPECT_EQ(get(kTable), servers({kImages, kMirror}));
    // A walk makes a bare first call and then one call per server name, in name order.
    EXPECT_EQ(calls(), (Calls{"37", "38(images)", "38(mirror)"}));
    EXPECT_EQ(get(kEntry + "=mirror"), servers({kMirror}));
    EXPECT_EQ(calls(), Calls{"36(mirror)"});
    // A missing name carries the daemon's 4 and its text.
    EXPECT_EQ(get(kEntry + "=nothing"), error(404, 263, 4, "ONU upgrade server: Error: Resource doesn't exist.; No such entry"));
    // The password is no member: by path and by "fields" it selects nothing.
    EXPECT_EQ(get(kEntry + "=images/msanOnuUpgradeServerUserPassword"), servers({"{}"}));
    // Without a key, the password path matches nothing in each row and gives one empty object per
    // server.
    EXPECT_EQ(get(kEntry + "/msanOnuUpgradeServerUserPassword"), servers({"{}", "{}"}));
    // fields keeps the listed members that exist and silently drops the password.
    EXPECT_EQ(get(kEntry + "=images?fields=msanOnuUpgradeServerUserPassword;msanOnuUpgradeServerProtocolPortId"),
              servers({R"({"msanOnuUpgradeServerProtocolPortId":2121})"}));
    // fields with no list gives full rows. depth is refused while rows exist, but the same query
    // on the empty table below returns an empty table.
    EXPECT_EQ(get(kTable + "?fields"), servers({kImages, kMirror}));
    EXPECT_EQ(get(kTable + "?depth=1"), error(500, 13, 0, "ONU upgrade server: Invalid HTTP URL query filter; "));
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuUpgradeServers>().servers.clear();
    }
    // Drops the calls from the reads above, so the final check sees only the two empty-table
    // reads.
    calls();
    EXPECT_EQ(get(kTable), servers({}));
    EXPECT_EQ(get(kTable + "?depth=1"), servers({}));
    // Each walk of the empty table stops after its first call.
    EXPECT_EQ(calls(), (Calls{"37", "37"}));
}

TEST_F(OnuUpgradeServer, ReadFailures) {
    // The same refused procedure gives a different reply for each status: ONU_EQ_ERROR is a
    // general error and 12 is a getting-value error. In both, the reply's third number repeats the
    // manager's answer and its text follows.
    refuse(RPC_ONUUPGRADESERVER_FIRST_GET, ONU_EQ_ERROR);
    EXPECT_EQ(get(kTable), error(500, 260, 1, "ONU upgrade server: Error: General error occurred.; refused"));
    refuse(RPC_ONUUPGRADESERVER_FIRST_GET, 12);
    EXPECT_EQ(get(kTable), error(500, 160, 12, "ONU upgrade server: Error: Getting value.; refused"));
    // A stopped program gives one RPC failure for reads and writes alike. It is started again
    // before the test ends.
    sim().stopProgram(ONU_PROG);
    const Reply silent = error(500, 30, 0, "ONU upgrade server: RPC call not successful; ");
    EXPECT_EQ(get(kEntry + "=images"), silent);
    EXPECT_EQ(request("POST", kEntry + "=new", R"({"msanOnuUpgradeServerUserName":"a"})"), silent);
    sim().startProgram(ONU_PROG);
}

TEST_F(OnuUpgradeServer, PostCreatesWhatTheBodyGives) {
    // Thirty-two characters is the longest password a write accepts; RefusedBodiesSendNothing
    // shows that 33 is refused.
    const std::string pw32(32, 'p');
    const struct {
        std::string body;
        std::string set;
    } cases[] = {
        {R"({"msanOnuUpgradeServerUserName":"u","msanOnuUpgradeServerUserPassword":")" + pw32 +
             R"(","msanOnuUpgradeServerIpAddress":"192.168.7.1","msanOnuUpgradeServerProtocol":1,)"
             R"("msanOnuUpgradeServerProtocolPortId":1})",
         "35(3f,new,u," + pw32 + ",192.168.7.1,1,0)"},
        // Empty user name and password are sent as "anonymous"; members not given set no bit.
        {R"({"msanOnuUpgradeServerUserName":"","msanOnuUpgradeServerUserPassword":""})",
         "35(07,new,anonymous,anonymous,0.0.0.0,0,0)"},
        {R"({"msanOnuUpgradeServerName":"new","msanOnuUpgradeServerProtocolPortId":65535})",
         "35(21,new,,,0.0.0.0,65535,0)"},
        {"{}", "35(01,new,,,0.0.0.0,0,0)"},
    };
    // Restoring before each case lets the same name be created again, and calls() then drops any
    // earlier calls.
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        calls();
        EXPECT_EQ(request("POST", kEntry + "=new", c.body), kDone) << c.body;
        EXPECT_EQ(calls(), (Calls{"36(new)", c.set})) << c.body;
    }
    // The first case again: a password of 32 characters is stored whole.
    {
        auto lock = sim().lock();
        sim().restore(seed);
    }
    // Repeats the first case to check the stored password itself, not only what the set carried.
    EXPECT_EQ(request("POST", kEntry + "=new", cases[0].body), kDone);
    auto lock = sim().lock();
    ASSERT_NE(stored("new"), nullptr);
    EXPECT_EQ(stored("new")->password, pw32);
}

TEST_F(OnuUpgradeServer, RefusedBodiesSendNothing) {
    const std::string n17(17, 'n');
    // Covers an empty or broken body, protocol 2, ports 0, -1 and 65536, and an address given as a
    // number or with three parts. It also covers an over-long name, user name or password, a body
    // name unlike the key, a missing key, and a key the URL parser rejects.
    const struct {
        std::string path, body;
        Reply reply;
    } cases[] = {
        {"=new", "", error(500, 11, 0, "ONU upgrade server: HTTP cannot read body; ")},
        {"=new", "{", error(500, 21, 0, "ONU upgrade server: JSON - parsing error; ")},
        {"=new", R"({"msanOnuUpgradeServerProtocol":2})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerProtocol'; ")},
        {"=new", R"({"msanOnuUpgradeServerProtocolPortId":0})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerProtocolPortId'; ")},
        // -1 is the daemon's "none", which reads back as 0: not a port a write may set.
        {"=new", R"({"msanOnuUpgradeServerProtocolPortId":-1})",
         error(500, 32, 0, "ONU upgrade server: LOGGING - JSON parsing: value is out of range! 'msanOnuUpgradeServerProtocolPortId'; ")},
        {"=images", R"({"msanOnuUpgradeServerProtocolPortId":-1})",
         error(500, 32, 0, "ONU upgrade server: LOGGING - JSON parsing: value is out of range! 'msanOnuUpgradeServerProtocolPortId'; ")},
        {"=new", R"({"msanOnuUpgradeServerProtocolPortId":65536})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerProtocolPortId'; ")},
        {"=new", R"({"msanOnuUpgradeServerIpAddress":3232237313})",
         error(500, 22, 0, "ONU upgrade server: LOGGING - JSON parsing: invalid data type (String) in 'msanOnuUpgradeServerIpAddress'; ")},
        {"=new", R"({"msanOnuUpgradeServerIpAddress":"192.168.7"})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerIpAddress'; ")},
        {"=new", R"({"msanOnuUpgradeServerName":")" + n17 + R"("})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerName'; ")},
        {"=new", R"({"msanOnuUpgradeServerUserName":")" + std::string(17, 'u') + R"("})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerUserName'; ")},
        {"=new", R"({"msanOnuUpgradeServerUserPassword":")" + std::string(33, 'p') + R"("})",
         error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerUserPassword'; ")},
        {"=new", R"({"msanOnuUpgradeServerName":"other"})",
         error(409, 43, 0, "ONU upgrade server: Different profile name 'msanOnuUpgradeServerName'; ")},
        {"=" + n17, "{}", error(400, 273, 0, "ONU upgrade server: Error: invalid parameter domain 'msanOnuUpgradeServerName'; ")},
        {"", "{}", error(400, 14, 0, "ONU upgrade server: URL has invalid file path; ")},
        {"=srv!x", "{}", error(500, 17, 0, "msanOnuUpgradeServerTable: Invalid HTTP URL parameter; ")},
    };
    // POST and PATCH get the same reply for each case and neither reaches the daemon, so these
    // checks come before the existence read.
    for (const auto& c : cases) {
        EXPECT_EQ(request("POST", kEntry + c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(request("PATCH", kEntry + c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.path << " " << c.body;
    }
    // No refused write changed anything: images keeps its port and new was never created.
    auto lock = sim().lock();
    EXPECT_EQ(stored("images")->port, 2121);
    EXPECT_EQ(stored("new"), nullptr);
}

TEST_F(OnuUpgradeServer, ExistenceDecidesPostAndPatch) {
    // POST of an existing name stops after the read with a conflict.
    EXPECT_EQ(request("POST", kEntry + "=images", "{}"),
              error(409, 262, 0, "ONU upgrade server: Error: Resource already exists. 'msanOnuUpgradeServerName'; "));
    EXPECT_EQ(calls(), Calls{"36(images)"});
    // PATCH of a missing name stops after the read with the daemon's not-found reply.
    EXPECT_EQ(request("PATCH", kEntry + "=nothing", R"({"msanOnuUpgradeServerUserName":"x"})"),
              error(404, 263, 4, "ONU upgrade server: Error: Resource doesn't exist.; No such entry"));
    EXPECT_EQ(calls(), Calls{"36(nothing)"});
    // Only a missing server is created; another refusal of the read is the answer.
    refuse(RPC_ONUUPGRADESERVER_GET, ONU_EQ_ERROR);
    // The read's general error is returned as it stands, and no set follows.
    EXPECT_EQ(request("POST", kEntry + "=new", "{}"), error(500, 260, 1, "ONU upgrade server: Error: General error occurred.; refused"));
    EXPECT_EQ(calls(), Calls{"36(new)"});
}

TEST_F(OnuUpgradeServer, PatchSetsOnlyWhatTheBodyGives) {
    // User name alone gives mask 03, and the other members travel empty or zero.
    EXPECT_EQ(request("PATCH", kEntry + "=mirror", R"({"msanOnuUpgradeServerUserName":"reader"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"36(mirror)", "35(03,mirror,reader,,0.0.0.0,0,0)"}));
    EXPECT_EQ(request("PATCH", kEntry + "=images", R"({"msanOnuUpgradeServerIpAddress":"10.0.1.6"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"36(images)", "35(09,images,,,10.0.1.6,0,0)"}));
    // Each stored row changes only in its flagged member: mirror keeps port -1 and its empty
    // password, and images keeps its password, user name and port.
    auto lock = sim().lock();
    EXPECT_EQ(stored("mirror")->userName, "reader");
    EXPECT_EQ(stored("mirror")->port, -1);
    EXPECT_EQ(stored("mirror")->password, "");
    EXPECT_EQ(stored("images")->password, kSecret);
    EXPECT_EQ(stored("images")->userName, "loader");
    EXPECT_EQ(stored("images")->port, 2121);
    EXPECT_EQ(stored("images")->ipAddress, 0x0A000106u);
}

TEST_F(OnuUpgradeServer, DeleteAndLongNames) {
    const std::string n17(17, 'n');
    // DELETE sends its call with no prior read and passes the daemon's not-found reply through,
    // even for a 17-character name. GET of that name also reaches the daemon.
    EXPECT_EQ(request("DELETE", kEntry + "=nothing"), error(404, 263, 4, "ONU upgrade server: Error: Resource doesn't exist.; No such entry"));
    EXPECT_EQ(request("DELETE", kEntry + "=" + n17), error(404, 263, 4, "ONU upgrade server: Error: Resource doesn't exist.; No such entry"));
    EXPECT_EQ(get(kEntry + "=" + n17), error(404, 263, 4, "ONU upgrade server: Error: Resource doesn't exist.; No such entry"));
    // DELETE without a key is refused before any call.
    EXPECT_EQ(request("DELETE", kEntry), error(400, 14, 0, "ONU upgrade server: URL has invalid file path; "));
    EXPECT_EQ(calls(), (Calls{"39(nothing)", "39(" + n17 + ")", "36(" + n17 + ")"}));
    EXPECT_EQ(request("DELETE", kEntry + "=mirror"), kDone);
    EXPECT_EQ(calls(), Calls{"39(mirror)"});
    auto lock = sim().lock();
    EXPECT_EQ(stored("mirror"), nullptr);
    EXPECT_NE(stored("images"), nullptr);
}

TEST_F(OnuUpgradeServer, PasswordNeverLogged) {
    // Debug is enabled here through PATCH, and its reply is an error that carries "Debug enable".
    EXPECT_EQ(request("PATCH", kTable + "/debugEnable"), error(500, 10, 0, "ONU upgrade server: Invalid HTTP request; Debug enable"));
    stack->syslog.clear();
    // With the set refused, the PATCH reaches the set and fails, while both POSTs stop at the
    // conflict after the read. Each body holds the password while debug is on.
    refuse(RPC_ONUUPGRADESERVER_SET, ONU_EQ_INVALID_VALUE);
    const std::string body = R"({"msanOnuUpgradeServerUserPassword":")" + kSecret + R"("})";
    EXPECT_EQ(request("PATCH", kEntry + "=images", body),
              error(400, 264, 5, "ONU upgrade server: Error: Invalid value.; refused"));
    EXPECT_EQ(request("POST", kEntry + "=images", body).status, 409);
    EXPECT_EQ(request("POST", kEntry + "=images", R"({"msanOnuUpgradeServerUserPassword":")" + kSecret + R"(x"})").status, 409);
    // The path parts of these requests are logged, with elem3 empty for a one-part key, yet no log
    // line holds the start of the password.
    EXPECT_FALSE(stack->syslog.waitFor("elem1='msanOnuUpgradeServerEntry', elem2='images', elem3=''").empty());
    for (const auto& line : stack->syslog.lines()) EXPECT_EQ(line.text.find("Pa55"), std::string::npos) << line.text;
    EXPECT_EQ(get(kTable + "/debugGet"), error(500, 10, 0, "msanOnuUpgradeServerTable: Invalid HTTP request; Debug enabled"));
    // Disabling through GET works too, and debugGet then reports debug off; an unknown debug child
    // is a path error named by table.
    EXPECT_EQ(request("GET", kTable + "/debugDisable"), error(500, 10, 0, "ONU upgrade server: Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(kTable + "/debugGet"), error(500, 10, 0, "msanOnuUpgradeServerTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(get(kTable + "/debugX"), error(400, 14, 0, "msanOnuUpgradeServerTable: URL has invalid file path; "));
}

}  // namespace
