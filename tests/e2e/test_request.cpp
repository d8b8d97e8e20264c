// The request path end to end: Apache with the module, the user accounting daemon behind it.
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include <gtest/gtest.h>

#include "apache.h"
#include "expect.h"
#include "http.h"
#include "network.h"
#include "onuqos.h"
#include "progs/useraccounting_state.h"
#include "restconf_client.h"
#include "sim.h"
#include "syslog_sink.h"
#include "useraccounting.h"

namespace {

using e2e::kAdmin;
using e2e::kMonitor;

const char* const kSecurityHeaders[][2] = {
    {"x-content-type-options", "nosniff"},
    {"content-security-policy", "default-src 'none'; frame-ancestors 'none'; sandbox"},
};

// Daemons, syslog and Apache for one test suite: each suite gets a fresh process (and so a
// fresh login cache).
using Stack = e2e::Stack;

class RequestTest : public e2e::Suite<Stack> {
protected:
    void SetUp() override {
        sim().clearCalls();
        sim().clearFaults();
        sim().setSemaphore("autoSaveConfigSem", 1);
        for (const char* s : {"configChangedSem", "cacheConfigChangedSem", "configLocalMnChangedSem"})
            sim().setSemaphore(s, 0);
        stack->apache.setClockOffset(0);
        stack->syslog.clear();
    }

    static FullReply request(const std::string& method, const std::string& path, const std::string& cookie = "",
                             const std::string& body = "") {
        return httpRequest(stack->apache.url(path), method, cookie, body);
    }
    static size_t uaCalls(unsigned long procedure) {
        size_t n = 0;
        for (const auto& c : sim().calls(USERACCOUNTING_PROG))
            if (c.procedure == procedure) ++n;
        return n;
    }
    static void addUser(const std::string& name, const std::string& password, bool readWrite) {
        auto lock = sim().lock();
        nodesim::User u;
        u.id = sim().state<nodesim::UserAccounting>().nextUserId++;
        u.name = name;
        u.password = password;
        u.readWrite = readWrite;
        sim().state<nodesim::UserAccounting>().users.put(u);
    }

    // A request answered before any daemon is asked: only user accounting is called.
    struct Uncalled {
        const char* method;
        std::string path;
        std::string body;
        int status;
        std::string message;  // a part of the reply's body
    };
    static void expectUncalled(const Uncalled& c, const std::string& cookie) {
        sim().clearCalls();
        const FullReply reply = request(c.method, c.path, cookie, c.body);
        EXPECT_EQ(reply.reply.status, c.status) << c.method << " " << c.path;
        EXPECT_NE(reply.reply.body.find(c.message), std::string::npos)
            << c.method << " " << c.path << "\n" << reply.reply.body;
        for (const auto& call : sim().calls())
            EXPECT_EQ(call.program, USERACCOUNTING_PROG) << c.method << " " << c.path << " called " << call.procedure;
    }
};


// Answered by the dispatcher itself once the caller is through (no module has that name), so
// that these cases depend on no module and no daemon but user accounting.
const char* const kAnswered = "/restconf/data/no-such-module:node";
const char* const kUnknownModule = R"({
    "ietf-restconf:errors": {
        "error": [
            {
                "error-type": "",
                "error-tag": "400,14,0",
                "error-path": "",
                "error-message": "HX Main: URL has invalid file path; "
            }
        ]
    }
})";

TEST_F(RequestTest, HeadIsAnsweredAtOnceWithoutCookieOrSemaphore) {
    sim().setSemaphore("autoSaveConfigSem", 0);
    FullReply r = request("HEAD", kAnswered);
    EXPECT_EQ(r.reply, (Reply{200, "text/html", ""}));
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 0u);
}

TEST_F(RequestTest, NoSessionCookieIsServiceUnavailable) {
    FullReply r = request("GET", kAnswered);
    EXPECT_EQ(r.reply.status, 503);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 0u);
    EXPECT_FALSE(stack->syslog.waitFor("ap_cookie_read error").empty());
}

// Each security header of a reply: how often it came, and its first value (FullReply keeps one
// value per name, so a repeated header would pass unseen there).
std::vector<std::pair<size_t, std::string>> securityHeaders(const std::string& url, const std::string& method,
                                                            const std::string& cookie, long& status) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    CURL* c = curl.get();
    std::string body;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!cookie.empty()) curl_easy_setopt(c, CURLOPT_COOKIE, ("session=" + cookie).c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    if (curl_easy_perform(c) != CURLE_OK) return {};
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    std::vector<std::pair<size_t, std::string>> found;
    for (const auto& h : kSecurityHeaders) {
        curl_header* header = nullptr;
        if (curl_easy_header(c, h[0], 0, CURLH_HEADER, -1, &header) == CURLHE_OK)
            found.emplace_back(header->amount, header->value);
        else
            found.emplace_back(0, "");
    }
    return found;
}

TEST_F(RequestTest, SecurityHeadersOnEveryReply) {
    FullReply r = request("GET", kAnswered, kAdmin);
    EXPECT_EQ(r.reply, (Reply{400, "text/json", kUnknownModule}));
    FullReply served = request("GET", "/restconf/data/ietf-system:system", kAdmin);
    EXPECT_EQ(served.reply.status, 200);
    EXPECT_EQ(served.reply.contentType, "text/html");

    // Each header exactly once, whoever answers: the module, or Apache before the module ran
    // (a bad or "%00" escape is refused before any <Location> applies).
    const std::string flowEntry = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuFlowProfileTable/"
                                  "msanOnuFlowProfileEntry=";
    const struct {
        const char* what;
        const char* method;
        std::string path;
        std::string cookie;
        long status;
    } cases[] = {
        {"the module's error", "GET", kAnswered, kAdmin, 400},
        {"a success", "GET", "/restconf/data/ietf-system:system", kAdmin, 200},
        {"HEAD", "HEAD", kAnswered, "", 200},
        {"a refused login", "GET", kAnswered, sessionCookie("admin", "bad"), 403},
        {"a read-only user's write", "DELETE", kAnswered, kMonitor, 403},
        {"no session cookie", "GET", kAnswered, "", 503},
        {"a \"%00\" escape", "GET", "/restconf/data/ietf-system:sys%00tem", kAdmin, 404},
        {"a bad escape", "GET", "/restconf/data/ietf-system:sys%zztem", kAdmin, 400},
        {"a bad escape in the prefix", "GET", "/restconf/d%zzata/ietf-system:system", kAdmin, 400},
        {"a path longer than the file system takes", "POST", flowEntry + std::string(5000, 'f'), kAdmin, 400},
        // TRACE would echo the request, session cookie included: refused by the server.
        {"TRACE", "TRACE", kAnswered, kAdmin, 405},
    };
    for (const auto& c : cases) {
        long status = 0;
        auto found = securityHeaders(stack->apache.url(c.path), c.method, c.cookie, status);
        EXPECT_EQ(status, c.status) << c.what;
        ASSERT_EQ(found.size(), std::size(kSecurityHeaders)) << c.what;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i], std::make_pair(size_t{1}, std::string(kSecurityHeaders[i][1])))
                << c.what << ": " << kSecurityHeaders[i][0];
    }
}

// A path of any length under /restconf reaches the module, which judges its keys: Apache maps
// no file for it, so the file system's limit on path names does not apply.
TEST_F(RequestTest, LongPathReachesTheModule) {
    const std::string path = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuFlowProfileTable/"
                             "msanOnuFlowProfileEntry=" + std::string(5000, 'f');
    EXPECT_EQ(request("POST", path, kAdmin).reply,
              e2e::error(400, 485, 0, "ONU FLOW profile: Profile name too long.; "));
    EXPECT_TRUE(sim().calls(ONUQOS_PROG).empty());
    EXPECT_EQ(stack->apache.errorLog().find("AH00127"), std::string::npos) << "the path was mapped to a file";
}

TEST_F(RequestTest, UnknownModuleAndUrlOutsideBothTrees) {
    FullReply unknown = request("GET", "/restconf/data/Ietf-erp:erp-config", kAdmin);
    EXPECT_EQ(unknown.reply, (Reply{400, "text/json", R"({
    "ietf-restconf:errors": {
        "error": [
            {
                "error-type": "",
                "error-tag": "400,14,0",
                "error-path": "",
                "error-message": "HX Main: URL has invalid file path; "
            }
        ]
    }
})"}));
    auto line = stack->syslog.waitFor("400,14,0:");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text, "HALDIX: 400,14,0: [HX Main] HX Main: URL has invalid file path; ");
    EXPECT_EQ(line[0].level, 3);

    stack->syslog.clear();
    FullReply outside = request("GET", "/restconf/streams", kAdmin);
    EXPECT_EQ(outside.reply, (Reply{400, "text/json", R"({
    "ietf-restconf:errors": {
        "error": [
            {
                "error-type": "",
                "error-tag": "400,14,0",
                "error-path": "",
                "error-message": "HX Main: URL has invalid file path 'Restconf child resource'; "
            }
        ]
    }
})"}));
    line = stack->syslog.waitFor("400,14,0:");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text,
              "HALDIX: 400,14,0: [HX Main] HX Main: URL has invalid file path 'Restconf child resource'; ");

    // An empty module name (a colon right after the prefix) is unknown too.
    EXPECT_EQ(request("GET", "/restconf/operations/:x", kAdmin).reply.status, 400);
}

// The path is the request target's path as sent, read once: its prefix only at its start (the
// query is never path), an empty segment refused on a write, and every level takes a write's
// node name only as the whole name of its segment. None of these reaches a daemon.
TEST_F(RequestTest, WritesReachOnlyWhatTheirPathNames) {
    const std::string mib = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
    const std::string basic = "/restconf/data/VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
    const std::string tcont = R"({"msanOnuTcontProfileName":"b","msanOnuTcontProfileFixedBw":100})";
    const char* const child = "HX Main: URL has invalid file path 'Restconf child resource'; ";
    const char* const core14 = "HX Main: URL has invalid file path; ";
    const char* const level14 = "URL has invalid file path";
    const Uncalled cases[] = {
        // A path carried in the query of another.
        {"DELETE", "/restconf/x?/restconf/data/ietf-cfm:dot1agCfmMd/dot1agCfmMdEntry", "", 400, child},
        {"PATCH", "/restconf/x?/restconf/data/ietf-system:system", R"({"contact":"x"})", 400, child},
        // Empty segments, an empty name after the module's ":".
        {"DELETE", "/restconf/data/ietf-cfm:dot1agCfmMd/dot1agCfmMdEntry//", "", 400, core14},
        {"DELETE", mib + "msanMulticastGroupTable/msanMulticastGroupEntry//x", "", 400, core14},
        {"PATCH", "/restconf/data/ietf-system:/system", R"({"contact":"x"})", 400, core14},
        // Names with something around them, and module roots.
        {"PATCH", "/restconf/data/ietf-system:_system", R"({"contact":"x"})", 400, level14},
        {"PATCH", "/restconf/data/ietf-system_:system", R"({"contact":"x"})", 400, "HX Main: URL has invalid file path"},
        {"DELETE", "/restconf/data/ietf-ptp:_ptp/instance-list=3", "", 400, level14},
        {"PATCH", "/restconf/data/ietf-interfaces:_interfaces/interface=ge0%2F1", R"({"description":"x"})", 400, level14},
        {"PATCH", "/restconf/data/VELMARON-MSAN-MIB:_VELMARON-MSAN-MIB/msanSntpGlobal", "{}", 400, level14},
        {"POST", mib + "msanOnuTcontProfileTable_/msanOnuTcontProfileEntry=b", tcont, 400, level14},
        {"POST", mib + "msanOnuTcontProfileTable/msanOnuTcontProfileEntry_=b", tcont, 400, level14},
        {"DELETE", mib + "msanOnuTcontProfileTable_/msanOnuTcontProfileEntry", R"({"msanOnuTcontProfileName":"b"})", 400,
         level14},
        {"PATCH", mib + "msanSntpGlobal;", "{}", 400, level14},
        {"PATCH", basic + "agentSerialGroup_x", "{}", 400, level14},
        // "=<text>" after a node that takes no key.
        {"DELETE", basic + "aclTable=5", "", 400, level14},
        {"PATCH", "/restconf/data/ietf-ptp:ptp=x/enabled=true", "", 400, level14},
        {"PATCH", "/restconf/data/ietf-interfaces:interfaces=x/interface=ge0%2F1", R"({"description":"x"})", 400,
         level14},
        // Operations named with anything after them.
        {"POST", "/restconf/operations/VELMARON-MSAN-MIB:saveConfig_x", "", 400, level14},
        {"POST", "/restconf/operations/ietf-erp:clear-ring/x", "", 400, level14},
    };
    for (const auto& c : cases) expectUncalled(c, kAdmin);

    // An absolute-form target names its path.
    const std::string absolute = rawRequest(stack->apache.port(),
                                            "GET http://127.0.0.1:" + std::to_string(stack->apache.port()) +
                                                "/restconf/data/ietf-system:system HTTP/1.1\r\nHost: localhost\r\n"
                                                "Cookie: session=" + kAdmin + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(absolute.substr(0, absolute.find("\r\n")), "HTTP/1.1 200 OK") << absolute;
    EXPECT_NE(absolute.find("\"ietf-system:\""), std::string::npos) << absolute;
}

// A target that begins with "//" is a path as sent, never a host and a path: "//restconf" before
// a tree's prefix names no tree, whoever asks, and nothing is created, read or run.
TEST_F(RequestTest, TargetsThatBeginWithTwoSlashesNameNoTree) {
    const std::string tcont = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuTcontProfileTable/"
                              "msanOnuTcontProfileEntry=a";
    const std::string system = "/restconf/data/ietf-system:system";
    const char* const child = "HX Main: URL has invalid file path 'Restconf child resource'; ";
    const struct {
        const char* method;
        std::string path;
        std::string body;
    } cases[] = {
        {"POST", "//restconf" + tcont, "{}"},
        {"DELETE", "//restconf" + tcont, ""},
        {"GET", "//restconf" + tcont, ""},
        {"GET", "//restconf" + system, ""},
        {"PATCH", "//restconf" + system, R"({"contact":"x"})"},
        {"POST", "//restconf/restconf/operations/ietf-erp:clear-statistics", ""},
        {"GET", "/" + system, ""},
        {"PATCH", "//" + system, R"({"contact":"x"})"},
    };
    for (const auto& c : cases) {
        expectUncalled({c.method, c.path, c.body, 400, child}, kAdmin);
        // The read-only user reads only under the data tree's prefix.
        expectUncalled({c.method, c.path, c.body, 403, ""}, kMonitor);
    }
}

// "module/" stands for the module's root alone: on a write, what follows it names nothing.
TEST_F(RequestTest, AWriteNamesNothingAfterModuleAndSlash) {
    const char* const core14 = "HX Main: URL has invalid file path; ";
    const Uncalled cases[] = {
        {"PATCH", "/restconf/data/ietf-system/system", R"({"contact":"x"})", 400, core14},
        {"DELETE", "/restconf/data/ietf-cfm/dot1agCfmMd/dot1agCfmMdEntry=1", "", 400, core14},
        {"DELETE", "/restconf/data/ietf-ptp/ptp/instance-list=3", "", 400, core14},
        {"POST", "/restconf/data/ietf-access-control-list/acls/acl=z", R"({"name":"z"})", 400, core14},
        {"POST", "/restconf/data/VELMARON-MSAN-MIB/VELMARON-MSAN-MIB/msanOnuTcontProfileTable/msanOnuTcontProfileEntry=a",
         "{}", 400, core14},
        {"PATCH", "/restconf/data/VELMARON-MSAN-BASICCONF-MIB/VELMARON-MSAN-BASICCONF-MIB/agentSerialGroup",
         R"({"agentSerialTimeout":601})", 400, core14},
    };
    for (const auto& c : cases) expectUncalled(c, kAdmin);

    // The module's root, however written, answers as "module:" does; a read keeps its reading.
    for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
        const Reply root = request(method, "/restconf/data/ietf-cfm:", kAdmin).reply;
        EXPECT_EQ(root.status, 200) << method;
        for (const char* path : {"ietf-cfm", "ietf-cfm/", "ietf-cfm:/"})
            EXPECT_EQ(request(method, std::string("/restconf/data/") + path, kAdmin).reply, root) << method << " " << path;
    }
    EXPECT_EQ(request("GET", "/restconf/data/ietf-cfm/dot1agCfmMd", kAdmin).reply,
              request("GET", "/restconf/data/ietf-cfm:", kAdmin).reply);
}

// "module:/" is the module's root, as "module:" is, on every method.
TEST_F(RequestTest, ModuleColonSlashIsTheRoot) {
    for (const char* module : {"ietf-cfm", "ietf-erp"}) {
        for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
            const std::string root = std::string("/restconf/data/") + module + ":";
            const Reply plain = request(method, root, kAdmin).reply;
            EXPECT_EQ(plain.status, 200) << method << " " << root;
            EXPECT_EQ(request(method, root + "/", kAdmin).reply, plain) << method << " " << root << "/";
        }
    }
}

// The read-only user is refused a debug verb where a level takes it as one, with the handler's
// own 403 and nothing switched; a key or a leaf named like a verb reads as it does for anybody.
TEST_F(RequestTest, ReadOnlyUserIsRefusedOnlyTheVerbsALevelTakes) {
    const std::string mib = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
    const struct {
        std::string path;
        long status;  // the admin's, which the read-only user gets too
    } reads[] = {
        {mib + "msanOnuTcontProfileTable/msanOnuTcontProfileEntry=debugEnable", 404},
        {"/restconf/data/ietf-access-control-list:acls/acl=debugDisable", 409},
        {mib + "msanDiagnosticsTempTable/msanDiagnosticsTempEntry=1/debugEnable", 200},
        {"/restconf/data/ietf-system:system/debugEnable", 400},
        {"/restconf/data/ietf-ptp:ptp/debugEnable", 400},
    };
    for (const auto& c : reads) {
        const Reply admin = request("GET", c.path, kAdmin).reply;
        EXPECT_EQ(admin.status, c.status) << c.path << "\n" << admin;
        EXPECT_EQ(request("GET", c.path, kMonitor).reply, admin) << c.path;
    }

    stack->syslog.clear();
    const FullReply refusal = request("DELETE", kAnswered, kMonitor);
    ASSERT_EQ(refusal.reply.status, 403);
    const struct {
        std::string path;
        std::string state;  // where the admin reads the switch
    } verbs[] = {
        {mib + "msanOnuTcontProfileTable/debugEnable", mib + "msanOnuTcontProfileTable/debugGet"},
        {mib + "msanDiagnosticsTempTable/debugEnable", mib + "msanDiagnosticsTempTable/debugGet"},
        {mib + "msanIgmpSnoopingGlobal=debugEnable", mib + "msanIgmpSnoopingGlobal/debugGet"},
        {mib + "msanIgmpSnoopingGlobal/debugEnable", mib + "msanIgmpSnoopingGlobal/debugGet"},
        {"/restconf/data/ietf-cfm:debugEnable", "/restconf/data/ietf-cfm:debugGet"},
        {"/restconf/data/ietf-erp:debugEnable", "/restconf/data/ietf-erp:debugGet"},
        {"/restconf/data/ieee802-dot1q-bridge:bridges/debugEnable",
         "/restconf/data/ieee802-dot1q-bridge:bridges/debugGet"},
        {"/restconf/x?/restconf/data/ietf-cfm:debugEnable", "/restconf/data/ietf-cfm:debugGet"},
        {"/restconf/operations/ietf-cfm:debugEnable", "/restconf/data/ietf-cfm:debugGet"},
    };
    for (const auto& v : verbs) {
        const FullReply reply = request("GET", v.path, kMonitor);
        EXPECT_EQ(reply.reply, refusal.reply) << v.path;
        for (const auto& h : kSecurityHeaders) {
            const auto header = reply.headers.find(h[0]);
            EXPECT_EQ(header != reply.headers.end() ? header->second : "", h[1]) << v.path << ": " << h[0];
        }
        const Reply state = request("GET", v.state, kAdmin).reply;
        EXPECT_NE(state.body.find("Debug disabled"), std::string::npos) << v.state << "\n" << state;
    }
    EXPECT_TRUE(stack->syslog.waitFor("debug=from", 200).empty());
}

// Broken chunk framing is refused by the server's input filter while the module reads the body:
// the reply is still the module's, with the headers every reply carries and the document of a
// body that cannot be read, and nothing is written.
TEST_F(RequestTest, BrokenChunkFramingIsAnsweredAsABodyThatCannotBeRead) {
    for (const char* chunks : {"5\r\nabcd\r\n0\r\n\r\n", "zz\r\nabcd\r\n0\r\n\r\n"}) {
        sim().clearCalls();
        const std::string reply = rawRequest(stack->apache.port(),
                                             "POST /restconf/data/ietf-system:system HTTP/1.1\r\nHost: localhost\r\n"
                                             "Cookie: session=" + kAdmin + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                                 chunks);
        const size_t end = reply.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << reply;
        const std::string head = reply.substr(0, end + 2);
        EXPECT_EQ(head.substr(0, head.find("\r\n")), "HTTP/1.1 400 Bad Request") << reply;
        for (const char* header : {"\r\nX-Content-Type-Options: nosniff\r\n",
                                   "\r\nContent-Security-Policy: default-src 'none'; frame-ancestors 'none'; sandbox\r\n",
                                   "\r\nContent-Type: text/json\r\n"}) {
            const size_t at = head.find(header);
            EXPECT_NE(at, std::string::npos) << header << reply;
            EXPECT_EQ(head.find(header, at + 1), std::string::npos) << header << reply;
        }
        EXPECT_EQ(reply.substr(end + 4), e2e::error(400, 11, 0, "HX Main: HTTP cannot read body; ").body) << reply;
        for (const auto& call : sim().calls()) EXPECT_EQ(call.program, USERACCOUNTING_PROG) << chunks;
    }
}

// Debug verbs are read as the levels read them, by the read-only test too.
TEST_F(RequestTest, DebugVerbsAreWholeSegments) {
    const std::string tcont = "/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuTcontProfileTable/";
    for (const char* path : {"/restconf/data/VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanIgmpSnoopingGlobal=debugEnable",
                             "/restconf/x?/restconf/data/ietf-cfm:debugEnable",
                             "/restconf/operations/ietf-erp:clear-ring/restconf/data/ietf-system:system"})
        EXPECT_EQ(request("GET", path, kMonitor).reply.status, 403) << path;
    for (const char* verb : {"debugEnable=1", "debugEnable_x", "_debugEnable", "debugEnable:x"}) {
        for (const std::string& cookie : {kMonitor, kAdmin}) {
            const FullReply reply = request("GET", tcont + verb, cookie);
            EXPECT_NE(reply.reply.status, 403) << verb;
            EXPECT_EQ(reply.reply.body.find("Debug enable"), std::string::npos) << verb << reply.reply.body;
        }
    }
    EXPECT_NE(request("GET", tcont + "debugGet", kAdmin).reply.body.find("Debug disabled"), std::string::npos);
}

TEST_F(RequestTest, SecretsStayOutOfSyslog) {
    request("GET", kAnswered, sessionCookie("operator", "0per@tor-42"));
    request("GET", kAnswered, sessionCookie("operator", "not-the-pw"));
    auto lines = stack->syslog.waitFor("operator");
    ASSERT_FALSE(lines.empty());
    for (const auto& l : stack->syslog.lines()) {
        EXPECT_EQ(l.text.find("0per@tor-42"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("not-the-pw"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("protection-pw"), std::string::npos) << l.text;
    }
}

// Login texts that no user record could hold are a wrong login: the daemon is not asked, and
// nothing of the cookie reaches syslog, though a malformed one carries the password in its
// user text.
TEST_F(RequestTest, LoginTextsNoUserRecordHoldsAreWrongLogins) {
    addUser("dora", "dora-pw", true);
    const std::string longUser(2048, 'u'), longPassword(2048, 'p');
    const struct {
        std::string cookie;
        std::string secret;  // the part of the cookie no line may carry
    } cases[] = {
        // The "&" escaped: the user text runs on through the password.
        {"protection-user=admin%26protection-pw=Gp0n-admin!", "Gp0n-admin!"},
        // A user text short enough for a name, holding the password all the same.
        {"protection-user=protection-pw=Zq", "protection-pw=Zq"},
        // Longer than the user record holds.
        {sessionCookie("dora", longPassword), longPassword.substr(0, 33)},
        {sessionCookie(longUser, longPassword), longUser.substr(0, 17)},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        stack->syslog.clear();
        EXPECT_EQ(request("GET", kAnswered, c.cookie).reply.status, 403) << c.cookie.substr(0, 60);
        EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 0u) << c.cookie.substr(0, 60);
        // A login after it: its lines come after every line of the refused one.
        request("GET", kAnswered, kAdmin);
        ASSERT_FALSE(stack->syslog.waitFor("user='admin'").empty());
        for (const auto& l : stack->syslog.lines()) {
            EXPECT_EQ(l.text.find(c.secret), std::string::npos) << l.text.substr(0, 200);
            EXPECT_EQ(l.text.find("protection-pw"), std::string::npos) << l.text.substr(0, 200);
        }
    }
}

TEST_F(RequestTest, WrongPasswordWithinTheWindowIsRefusedWithoutAskingTheDaemon) {
    addUser("alice", "alice-pw", true);
    EXPECT_EQ(request("GET", kAnswered, sessionCookie("alice", "alice-pw")).reply.status,
              400);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 1u);
    sim().clearCalls();

    EXPECT_EQ(request("GET", kAnswered, sessionCookie("alice", "guess")).reply.status, 403);
    EXPECT_EQ(request("GET", kAnswered, sessionCookie("alice", "alice-pw")).reply.status,
              400);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 0u);

    // A cookie without the markers gives an empty user and password, which the daemon refuses.
    EXPECT_EQ(request("GET", kAnswered, "theme=dark").reply.status, 403);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 1u);
    sim().clearCalls();

    // A user the cache does not know is checked by the daemon, and refused.
    EXPECT_EQ(request("GET", kAnswered, sessionCookie("mallory", "x")).reply.status, 403);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 1u);
}

TEST_F(RequestTest, CacheWindowIs120Seconds) {
    addUser("bob", "bob-pw", true);
    const std::string bob = sessionCookie("bob", "bob-pw");
    request("GET", kAnswered, bob);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 1u);

    stack->apache.setClockOffset(120);
    request("GET", kAnswered, bob);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 1u);

    stack->apache.setClockOffset(121);
    request("GET", kAnswered, bob);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 2u);
    // The check renewed the entry.
    request("GET", kAnswered, bob);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 2u);

    // After the window the daemon decides: a changed password replaces the cached one.
    {
        auto lock = sim().lock();
        sim().state<nodesim::UserAccounting>().userByName("bob")->password = "bob-new";
    }
    stack->apache.setClockOffset(300);
    EXPECT_EQ(request("GET", kAnswered, bob).reply.status, 403);
    EXPECT_EQ(request("GET", kAnswered, sessionCookie("bob", "bob-new")).reply.status, 400);
    EXPECT_EQ(request("GET", kAnswered, bob).reply.status, 403);
}

TEST_F(RequestTest, ReadOnlyUserMayOnlyRead) {
    EXPECT_EQ(request("GET", kAnswered, kMonitor).reply, (Reply{400, "text/json", kUnknownModule}));
    for (const char* method : {"PATCH", "POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kAnswered, kMonitor, "{}").reply.status, 403) << method;
    EXPECT_EQ(request("GET", "/restconf/operations/VELMARON-MSAN-MIB:save", kMonitor).reply.status, 403);
    // A level that takes no verb answers the name as any other: its 14, for every user.
    EXPECT_EQ(request("GET", "/restconf/data/ietf-interfaces:interfaces/debugEnable", kMonitor).reply.status, 400);
    EXPECT_EQ(request("GET", "/restconf/data/ietf-interfaces:interfaces/debugDisable?x", kMonitor).reply.status, 400);

    // The mode is the daemon's: made read-write, the same user may write (after the cache).
    {
        auto lock = sim().lock();
        sim().state<nodesim::UserAccounting>().userByName("monitor")->readWrite = true;
    }
    stack->apache.setClockOffset(200);
    EXPECT_EQ(request("PATCH", kAnswered, kMonitor, "{}").reply.status, 400);
    {
        auto lock = sim().lock();
        sim().state<nodesim::UserAccounting>().userByName("monitor")->readWrite = false;
    }
    stack->apache.setClockOffset(400);
    EXPECT_EQ(request("PATCH", kAnswered, kMonitor, "{}").reply.status, 403);
}

TEST_F(RequestTest, AutomaticSaveRefusesChangesButNotReads) {
    sim().setSemaphore("autoSaveConfigSem", 0);
    EXPECT_EQ(request("GET", kAnswered, kAdmin).reply.status, 400);
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, kAnswered, kAdmin, "{}").reply.status, 503) << method;
    EXPECT_EQ(sim().semaphore("configChangedSem"), 0);
}

TEST_F(RequestTest, ChangeMarksTakenOnlyAfterAuthentication) {
    sim().setSemaphore("configChangedSem", 2);
    sim().setSemaphore("cacheConfigChangedSem", 1);
    // configLocalMnChangedSem stays 0 and the request goes on.

    EXPECT_EQ(request("PATCH", kAnswered, sessionCookie("admin", "nope"), "{}").reply.status,
              403);
    EXPECT_EQ(request("POST", kAnswered, "", "{}").reply.status, 503);
    EXPECT_EQ(sim().semaphore("configChangedSem"), 2);
    EXPECT_EQ(sim().semaphore("cacheConfigChangedSem"), 1);

    EXPECT_EQ(request("PATCH", kAnswered, kAdmin, "{}").reply.status, 400);
    EXPECT_EQ(sim().semaphore("configChangedSem"), 1);
    EXPECT_EQ(sim().semaphore("cacheConfigChangedSem"), 0);
    EXPECT_EQ(sim().semaphore("configLocalMnChangedSem"), 0);

    // Reads take nothing.
    request("GET", kAnswered, kAdmin);
    EXPECT_EQ(sim().semaphore("configChangedSem"), 1);
}

TEST_F(RequestTest, UserAccountingDaemonDownAndBackUp) {
    addUser("carol", "carol-pw", true);
    const std::string carol = sessionCookie("carol", "carol-pw");
    sim().stopProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(request("GET", kAnswered, carol).reply.status, 503);
    EXPECT_EQ(request("GET", kAnswered, carol).reply.status, 503);
    sim().startProgram(USERACCOUNTING_PROG);
    EXPECT_EQ(request("GET", kAnswered, carol).reply.status, 400);
}

// A daemon that restarts (its connections gone, new ports) is found again without restarting
// Apache: a call while it is down answers 30; the first request after it is back is served,
// whether or not a request came while it was down.
TEST_F(RequestTest, DaemonRestartedWhileApacheRunsIsFoundAgain) {
    const std::string url = "/restconf/data/ietf-system:system";
    EXPECT_EQ(request("GET", url, kAdmin).reply.status, 200);
    sim().stopProgram(NETWORK_PROG);
    FullReply down = request("GET", url, kAdmin);
    EXPECT_EQ(down.reply.status, 500);
    EXPECT_NE(down.reply.body.find("RPC call not successful"), std::string::npos) << down.reply.body;
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(request("GET", url, kAdmin).reply.status, 200);
    sim().stopProgram(NETWORK_PROG);
    sim().startProgram(NETWORK_PROG);
    EXPECT_EQ(request("GET", url, kAdmin).reply.status, 200);
}

// A full cache: new users are accepted on every request, and every request asks the daemon.
class FullCacheTest : public RequestTest {};

TEST_F(FullCacheTest, TwentyUsersAtMost) {
    for (int i = 0; i < 20; ++i) {
        std::string name = "user" + std::to_string(i);
        addUser(name, "pw" + std::to_string(i), true);
        ASSERT_EQ(request("GET", kAnswered, sessionCookie(name, "pw" + std::to_string(i)))
                      .reply.status,
                  400);
    }
    addUser("late", "late-pw", true);
    sim().clearCalls();
    const std::string late = sessionCookie("late", "late-pw");
    EXPECT_EQ(request("GET", kAnswered, late).reply.status, 400);
    EXPECT_EQ(request("GET", kAnswered, late).reply.status, 400);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 2u);
    EXPECT_FALSE(stack->syslog.waitFor("Max number=20 of users").empty());
    // A cached user is still answered from the cache.
    EXPECT_EQ(request("GET", kAnswered, sessionCookie("user3", "pw3")).reply.status, 400);
    EXPECT_EQ(uaCalls(RPC_UA_REST_AUTHENTICATE), 2u);
}

}  // namespace
