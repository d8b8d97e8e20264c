// VELMARON-MSAN-MIB ONU global settings end to end: the stand-in ONU manager's settings of all
// ONUs and the SNMP daemon's counters as GET shows them, the calls each PATCH makes, and
// default configuration files fetched from real FTP and TFTP servers on loopback into the
// node's directory.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onu.h"
#include "progs/onu_state.h"
#include "progs/snmp_state.h"
#include "restconf_client.h"
#include "snmp.h"
#include "test_servers.h"

namespace {

namespace fs = std::filesystem;
using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;

const std::string kGlobal = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuGlobal";
const fs::path kDirectory = "/opt/qn4751/neroot/active/etc/config/onu-default";
const std::string kFileContent = "# ONU defaults\nvlan 100\n";

// The container holding `object`'s members.
Reply global(const std::string& object) {
    return e2e::mibContainer("VELMARON-MSAN-MIB", "msanOnuGlobal", object.substr(1, object.size() - 2));
}

std::string describe(const nodesim::CallRecord& c) {
    const std::string p = std::to_string(c.procedure);
    if (c.program == SNMP_PROG) return "snmp " + p;
    switch (c.procedure) {
    case RPC_ONUSYSTEM_AUTHENTICATION_METHOD_SET:
        return p + "(" + std::to_string(*c.decode<rpcOnuAuthenticationMethod>((xdrproc_t)xdr_rpcOnuAuthenticationMethod)) + ")";
    case RPC_ONUSYSTEM_AUTHENTICATION_AUTO_LEARNING_SET:
        return p + "(" + std::to_string(*c.decode<rpcOnuAutoLearning>((xdrproc_t)xdr_rpcOnuAutoLearning)) + ")";
    case RPC_ONUSYSTEM_ENCRYPTION_SET:
        return p + "(" + std::to_string(*c.decode<bool_t>((xdrproc_t)xdr_bool)) + ")";
    default:
        return p;
    }
}

std::set<std::string> entries() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(kDirectory)) out.insert(e.path().filename());
    return out;
}
std::string content(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The node's directory, empty and open to Apache's workers for each test, and both servers
// with two files each; what was in the directory before the suite is put back after it.
struct Stack : e2e::Stack {
    fs::path createdRoot;
    fs::path saved;
    TempDir base{"onu-global-"};
    std::string ftpRoot = base / "ftp";
    std::string tftpRoot = base / "tftp";
    std::unique_ptr<FtpServer> ftp;
    std::unique_ptr<TftpServer> tftp;
    nodesim::Snapshot seed;

    Stack() {
        for (fs::path p = kDirectory.parent_path(); !p.empty() && p != p.root_path() && !fs::exists(p); p = p.parent_path())
            createdRoot = p;
        fs::create_directories(kDirectory.parent_path());
        if (fs::exists(fs::symlink_status(kDirectory))) {
            saved = kDirectory.string() + ".yangsrv-test";
            fs::rename(kDirectory, saved);
        }
        mkdir(ftpRoot.c_str(), 0755);
        mkdir((ftpRoot + "/configs").c_str(), 0755);
        mkdir(tftpRoot.c_str(), 0777);
        chmod(tftpRoot.c_str(), 0777);
        writeFile(ftpRoot + "/configs/residential.cfg", kFileContent);
        writeFile(tftpRoot + "/business.cfg", kFileContent);
        ftp = std::make_unique<FtpServer>(ftpRoot, base.path());
        tftp = std::make_unique<TftpServer>(tftpRoot, base.path());
        auto lock = sim.lock();
        seed = sim.snapshot();
    }
    ~Stack() {
        std::error_code ec;
        fs::remove_all(kDirectory, ec);
        if (!saved.empty()) fs::rename(saved, kDirectory, ec);
        if (!createdRoot.empty()) fs::remove_all(createdRoot, ec);
    }
    // The server takes anonymous logins only.
    std::string ftpUrl(const std::string& path, const std::string& credentials = "anonymous:pw1") const {
        return "ftp://" + credentials + "@127.0.0.1:" + std::to_string(ftp->port()) + "/" + path;
    }
    std::string tftpUrl(const std::string& path) const {
        return "tftp://127.0.0.1:" + std::to_string(tftp->port()) + "/" + path;
    }
};

class OnuGlobal : public e2e::RestconfSuite<Stack> {
protected:
    static void SetUpTestSuite() {
        const std::string reason = serversUnavailableReason();
        if (!reason.empty()) GTEST_FAIL() << reason;
        e2e::Suite<Stack>::SetUpTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(stack, nullptr);
        {
            auto lock = sim().lock();
            sim().restore(stack->seed);
            auto& system = sim().state<nodesim::OnuManager>().system;
            system.authMethod = ONU_AUTH_METHOD_3;
            system.autoLearning = ONU_AUTO_LEARNING_ENABLED;
            system.encryption = ONU_ENCRYPTION_ON;
            auto& trap = sim().state<nodesim::SnmpTrap>();
            trap.eventCount = 77;
            trap.onuBlackListChanges = 5;
            trap.onuOperStatusChanges = 4000000000u;
        }
        sim().clearFaults();
        sim().clearCalls();
        stack->syslog.clear();
        fs::remove_all(kDirectory);
        fs::create_directory(kDirectory);
        fs::permissions(kDirectory, fs::perms::all);
    }

    static Reply patch(const std::string& body) { return request("PATCH", kGlobal, body); }
    static Reply download(const std::string& text) {
        return patch(R"({"msanOnuDefaultConfigFileGet":")" + text + "\"}");
    }

    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG || c.program == SNMP_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[procedure] = {status, "refused by the ONU manager"};
    }
};

const std::string kWhole =
    R"({"msanOnuUpgradeMethodManualStart":2,"msanOnuAuthMetod":3,"msanOnuAuthAutoLearning":1,)"
    R"("msanOnuBlackListChangeCnt":5,"msanOnuIfOperStatusChangeCnt":4000000000,"msanOnuDataEncryption":1,)"
    R"("msanOnuDefaultConfigFileGet":""})";
const Calls kRead{"33", "snmp 104"};

TEST_F(OnuGlobal, ReadsBothDaemons) {
    EXPECT_EQ(get(kGlobal), global(kWhole));
    EXPECT_EQ(calls(), kRead);
    EXPECT_EQ(get(kGlobal + "/msanOnuAuthMetod"), global(R"({"msanOnuAuthMetod":3})"));
    EXPECT_EQ(calls(), kRead);
    EXPECT_EQ(get(kGlobal + "/msanOnuNoSuchMember"), global("{}"));
    EXPECT_EQ(get(kGlobal + "?fields=msanOnuDataEncryption;msanOnuUpgradeMethodManualStart"),
              global(R"({"msanOnuDataEncryption":1,"msanOnuUpgradeMethodManualStart":2})"));
    EXPECT_EQ(get(kGlobal + "?fields"), global(kWhole));
    EXPECT_EQ(get(kGlobal + "?depth=1"), error(500, 13, 0, "ONU Global: Invalid HTTP URL query filter; "));
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().system.encryption = static_cast<rpcOnuEncryption>(0);
    }
    EXPECT_EQ(get(kGlobal + "/msanOnuDataEncryption"), global(R"({"msanOnuDataEncryption":2})"));

    // Values without a member number fail every read that shows them.
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().system.authMethod = static_cast<rpcOnuAuthenticationMethod>(7);
    }
    EXPECT_EQ(get(kGlobal), error(500, 20, 0, "ONU Global: JSON - creating error 'Authentication Method'; "));
    EXPECT_EQ(get(kGlobal + "/msanOnuAuthAutoLearning"), global(R"({"msanOnuAuthAutoLearning":1})"));
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().system.autoLearning = static_cast<rpcOnuAutoLearning>(0);
    }
    EXPECT_EQ(get(kGlobal + "/msanOnuAuthAutoLearning"),
              error(500, 20, 0, "ONU Global: JSON - creating error 'Authentication Auto Learning'; "));
}

TEST_F(OnuGlobal, FailedReads) {
    refuse(RPC_ONUSYSTEM_GET, ONU_EQ_ERROR);
    EXPECT_EQ(get(kGlobal), error(500, 160, ONU_EQ_ERROR, "ONU Global: Error: Getting value.; "));
    EXPECT_EQ(calls(), Calls{"33"});
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals.clear();
        sim().state<nodesim::SnmpTrap>().countersStatus = SNMP_RES_ERROR;
    }
    EXPECT_EQ(get(kGlobal + "/msanOnuAuthMetod"), error(500, 160, SNMP_RES_ERROR, "ONU Global: Error: Getting value.; "));
    sim().stopProgram(SNMP_PROG);
    EXPECT_EQ(get(kGlobal + "/msanOnuAuthMetod"), error(500, 30, 0, "ONU Global: RPC call not successful; "));
    sim().startProgram(SNMP_PROG);
}

TEST_F(OnuGlobal, SettersInTheirOrder) {
    for (const char* body : {"", "{}", R"({"msanOnuUpgradeMethodManualStart":2})", R"({"unknown":1})"}) {
        EXPECT_EQ(patch(body), kDone) << body;
        EXPECT_EQ(calls(), Calls{}) << body;
    }
    EXPECT_EQ(patch(R"({"msanOnuUpgradeMethodManualStart":1})"), kDone);
    EXPECT_EQ(calls(), Calls{"10"});
    EXPECT_EQ(patch(R"({"msanOnuDataEncryption":2,"msanOnuAuthAutoLearning":2,"msanOnuAuthMetod":6,)"
                    R"("msanOnuUpgradeMethodManualStart":1})"),
              kDone);
    EXPECT_EQ(calls(), Calls({"10", "30(6)", "31(2)", "55(0)"}));
    EXPECT_EQ(get(kGlobal + "?fields=msanOnuAuthMetod;msanOnuAuthAutoLearning;msanOnuDataEncryption"),
              global(R"({"msanOnuAuthMetod":6,"msanOnuAuthAutoLearning":2,"msanOnuDataEncryption":2})"));
}

TEST_F(OnuGlobal, RefusedBodiesSendNothing) {
    const struct {
        const char* body;
        Reply answer;
    } cases[] = {
        {R"({"msanOnuAuthMetod":7})", error(500, 21, 0, "ONU Global: JSON - parsing error 'Authentication Method'; ")},
        {R"({"msanOnuAuthMetod":0})", error(500, 21, 0, "ONU Global: JSON - parsing error 'Authentication Method'; ")},
        {R"({"msanOnuUpgradeMethodManualStart":0})",
         error(500, 21, 0, "ONU Global: JSON - parsing error 'Upgrade method manual start'; ")},
        {R"({"msanOnuAuthAutoLearning":3})",
         error(500, 21, 0, "ONU Global: JSON - parsing error 'Authentication Auto Learning'; ")},
        {R"({"msanOnuDataEncryption":0})", error(500, 21, 0, "ONU Global: JSON - parsing error 'Data Encryption'; ")},
        {R"({"msanOnuAuthMetod":3,"msanOnuBlackListChangeCnt":5})",
         error(500, 26, 0, "ONU Global: LOGGING - JSON parsing: setting read-only parameter 'msanOnuBlackListChangeCnt'; ")},
        {R"({"msanOnuIfOperStatusChangeCnt":0})",
         error(500, 26, 0, "ONU Global: LOGGING - JSON parsing: setting read-only parameter 'msanOnuIfOperStatusChangeCnt'; ")},
        {R"({"msanOnuAuthMetod":"3"})",
         error(500, 24, 0, "ONU Global: LOGGING - JSON parsing: invalid data type (long) in 'Authentication Method'; ")},
        {R"({"msanOnuDefaultConfigFileGet":1})",
         error(500, 22, 0, "ONU Global: LOGGING - JSON parsing: invalid data type (String) in 'msanOnuDefaultConfigFileGet'; ")},
        {"[1]", error(500, 21, 0, "ONU Global: JSON - parsing error; ")},
        {"{", error(500, 21, 0, "ONU Global: JSON - parsing error; ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(patch(c.body), c.answer) << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.body;
    }
}

TEST_F(OnuGlobal, RefusedSettings) {
    // A refusal stops the setters after it; those before it stay applied.
    refuse(RPC_ONUSYSTEM_AUTHENTICATION_METHOD_SET, ONU_EQ_SERIAL_EXISTS);
    EXPECT_EQ(patch(R"({"msanOnuUpgradeMethodManualStart":1,"msanOnuAuthMetod":2,"msanOnuAuthAutoLearning":2})"),
              error(409, 266, ONU_EQ_SERIAL_EXISTS, "ONU Global: Error: Serial number already exists. 'Authentication Method'; "));
    EXPECT_EQ(calls(), Calls({"10", "30(2)"}));
    const struct {
        unsigned long procedure;
        int status;
        const char* body;
        int httpStatus, code;
        const char* message;
    } cases[] = {
        {RPC_ONUUPGRADETASKANDRESULTMANUAL_START_ALL, ONU_EQ_SERIAL_NOT_FOUND, R"({"msanOnuUpgradeMethodManualStart":1})",
         500, 269, "Error setting upgrade method manual start. 'Upgrade method manual start'"},
        {RPC_ONUUPGRADETASKANDRESULTMANUAL_START_ALL, ONU_EQ_NOT_FOUND, R"({"msanOnuUpgradeMethodManualStart":1})", 404,
         263, "Error: Resource doesn't exist. 'Upgrade method manual start'"},
        {RPC_ONUSYSTEM_AUTHENTICATION_METHOD_SET, 12, R"({"msanOnuAuthMetod":2})", 500, 270,
         "Error setting authentication method. 'Authentication Method'"},
        {RPC_ONUSYSTEM_AUTHENTICATION_AUTO_LEARNING_SET, 12, R"({"msanOnuAuthAutoLearning":2})", 500, 271,
         "Error setting auto learning. 'Authentication Auto Learning'"},
        {RPC_ONUSYSTEM_AUTHENTICATION_AUTO_LEARNING_SET, ONU_EQ_SERIAL_ON_OTHER_INTERFACE,
         R"({"msanOnuAuthAutoLearning":2})", 409, 268,
         "Error: Serial number already exists on another interface. 'Authentication Auto Learning'"},
        {RPC_ONUSYSTEM_ENCRYPTION_SET, ONU_EQ_ERROR, R"({"msanOnuDataEncryption":1})", 500, 272,
         "Error setting data encryption. 'Data Encryption'"},
    };
    for (const auto& c : cases) {
        {
            auto lock = sim().lock();
            sim().state<nodesim::OnuManager>().refusals.clear();
        }
        refuse(c.procedure, c.status);
        EXPECT_EQ(patch(c.body), error(c.httpStatus, c.code, c.status, std::string("ONU Global: ") + c.message + "; "))
            << c.body << " " << c.status;
    }
    sim().stopProgram(ONU_PROG);
    EXPECT_EQ(patch(R"({"msanOnuAuthMetod":2})"),
              error(500, 30, 0, "ONU Global: RPC call not successful 'Authentication Method'; "));
    sim().startProgram(ONU_PROG);
}

TEST_F(OnuGlobal, DownloadsLandInTheDirectory) {
    const struct {
        std::string text;
        const char* stored;
    } cases[] = {
        {stack->ftpUrl("configs/residential.cfg"), "residential.cfg"},
        {stack->ftpUrl("configs/residential.cfg") + " flat12.cfg", "flat12.cfg"},
        {stack->ftpUrl("configs/residential.cfg", "anonymous:guest"), "residential.cfg"},
        {stack->tftpUrl("business.cfg"), "business.cfg"},
        {stack->tftpUrl("business.cfg") + " shop.cfg", "shop.cfg"},
        // Shell metacharacters are part of a plain file name; nothing runs them.
        {stack->ftpUrl("configs/residential.cfg") + " a;touch${IFS}x&&y|z`w`", "a;touch${IFS}x&&y|z`w`"},
        {stack->tftpUrl("business.cfg") + " $(touch${IFS}b).cfg", "$(touch${IFS}b).cfg"},
    };
    for (const auto& c : cases) {
        fs::remove_all(kDirectory);
        fs::create_directory(kDirectory);
        fs::permissions(kDirectory, fs::perms::all);
        EXPECT_EQ(download(c.text), kDone) << c.text;
        EXPECT_EQ(entries(), std::set<std::string>{c.stored}) << c.text;
        EXPECT_EQ(content(kDirectory / c.stored), kFileContent) << c.text;
    }
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(OnuGlobal, DownloadsRefused) {
    const Reply protocol = error(400, 540, 0, "ONU Global: Error: Invalid protocol (FTP/TFTP).; ");
    const std::string path = "anonymous:pw1@127.0.0.1:" + std::to_string(stack->ftp->port()) + "/configs/residential.cfg";
    for (const std::string& text : {"FTP://" + path, "sftp://" + path, "Tftp://" + path, "http://" + path,
                                    std::string("residential.cfg"), std::string("ftp:"), std::string("")}) {
        EXPECT_EQ(download(text), protocol) << text;
    }
    EXPECT_TRUE(entries().empty());

    const std::string transferError = "Error transferring file! Possible wrong file name.\n";
    EXPECT_EQ(download(stack->ftpUrl("configs/missing.cfg")),
              error(400, 541, 0, "ONU Global: Error: FTP; " + transferError));
    const Reply tftpMissing = download(stack->tftpUrl("missing.cfg"));
    EXPECT_EQ(tftpMissing.status, 400);
    EXPECT_NE(tftpMissing.body.find("\"error-tag\": \"400,545,0\""), std::string::npos) << tftpMissing.body;
    EXPECT_NE(tftpMissing.body.find("ONU Global: Error: TFTP; "), std::string::npos) << tftpMissing.body;
    // Local names that would leave the directory.
    for (const char* local : {"../escaped.cfg", "sub/name.cfg", "..", "."}) {
        EXPECT_EQ(download(stack->ftpUrl("configs/residential.cfg") + " " + local),
                  error(400, 541, 0, "ONU Global: Error: FTP; Subdirectory is not allowed!"))
            << local;
        EXPECT_EQ(download(stack->tftpUrl("business.cfg") + " " + local),
                  error(400, 545, 0, "ONU Global: Error: TFTP; Subdirectory is not allowed!"))
            << local;
    }
    // A URL that its grammar does not take whole.
    EXPECT_EQ(download(stack->ftpUrl("configs/residential.cfg;id")),
              error(400, 541, 0, "ONU Global: Error: FTP; Error: Wrong URL " +
                                     stack->ftpUrl("configs/residential.cfg;id", "anonymous:***") + "!\r\n"));
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(fs::exists(kDirectory.parent_path() / "escaped.cfg"));
}

// A refused login: neither the reply nor a trace shows the password.
TEST_F(OnuGlobal, CredentialsStayHidden) {
    EXPECT_EQ(request("PATCH", kGlobal + "/debugEnable"), error(500, 10, 0, "ONU Global: Invalid HTTP request; Debug enable"));
    const std::string url = stack->ftpUrl("configs/residential.cfg", "bob:s3cretPw");
    EXPECT_EQ(download(url), error(400, 541, 0, "ONU Global: Error: FTP; Cannot login to FTP!\n"));
    EXPECT_EQ(download(stack->ftpUrl("configs/residential.cfg;x", "bob:s3cretPw")),
              error(400, 541, 0, "ONU Global: Error: FTP; Error: Wrong URL " +
                                     stack->ftpUrl("configs/residential.cfg;x", "bob:***") + "!\r\n"));
    const auto parsed = stack->syslog.waitFor("url: ");
    ASSERT_FALSE(parsed.empty());
    EXPECT_NE(parsed[0].text.find("url: ftp://bob:***@127.0.0.1:"), std::string::npos) << parsed[0].text;
    EXPECT_NE(parsed[0].text.find("protocol: ftp, localFile: residential.cfg"), std::string::npos) << parsed[0].text;
    EXPECT_FALSE(stack->syslog.waitFor("parsed elem1: ").empty());
    for (const auto& line : stack->syslog.lines()) EXPECT_EQ(line.text.find("s3cretPw"), std::string::npos) << line.text;
    EXPECT_EQ(request("DELETE", kGlobal + "/debugDisable"), error(500, 10, 0, "ONU Global: Invalid HTTP request; Debug disable"));
}

TEST_F(OnuGlobal, MethodsAndDebugChildren) {
    const Reply refused = error(501, 12, 0, "ONU Global: HTTP method not supported; ");
    for (const char* method : {"POST", "DELETE", "PUT"}) EXPECT_EQ(request(method, kGlobal, "{}"), refused) << method;
    EXPECT_EQ(calls(), Calls{});
    const Reply disabled = error(500, 10, 0, "ONU Global: Invalid HTTP request; Debug disabled");
    EXPECT_EQ(request("PATCH", kGlobal + "/debugGet"), disabled);
    EXPECT_EQ(request("GET", kGlobal + "/debugEnable", "", route().as(kMonitor)).status, 403);
    EXPECT_EQ(request("GET", kGlobal + "/debugGet", "", route().as(kMonitor)), disabled);
    EXPECT_EQ(request("PATCH", kGlobal, R"({"msanOnuAuthMetod":2})", route().as(kMonitor)).status, 403);
    EXPECT_EQ(calls(), Calls{});
}

}  // namespace
