// Module record, content handler, authentication and dispatch.
#include "hxMain.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <fcntl.h>
#include <semaphore.h>
#include <strings.h>
#include <syslog.h>

#include <ap_expr.h>
#include <apr_strings.h>
#include <httpd.h>
#include <http_config.h>
#include <http_core.h>
#include <http_protocol.h>
#include <http_request.h>
#include <util_cookies.h>
#include <util_filter.h>

#include "client.h"
#include "hxAuthCache.h"
#include "hxJson.h"
#include "hxRequest.h"
#include "hxNodeCore.h"
#include "useraccounting.h"

namespace {

const char* const sHxModuleName = "HX Main";

// The handler name that hands a request to this module (SetHandler).
const char* const kHandlerName = "restconf";

// Walking the user list is bounded like every list walk.
constexpr int kMaxListSteps = 5000;

const char* const kAutoSaveConfigSem = "autoSaveConfigSem";
const char* const kChangeMarks[] = {"configChangedSem", "cacheConfigChangedSem", "configLocalMnChangedSem"};

// A named semaphore of the daemons, opened for one request and closed after it, so that
// concurrent requests share no handle.
class NamedSemaphore {
public:
    explicit NamedSemaphore(const char* name) : sem_(sem_open(name, 0)) {}
    ~NamedSemaphore() {
        if (sem_ != SEM_FAILED) sem_close(sem_);
    }
    NamedSemaphore(const NamedSemaphore&) = delete;
    NamedSemaphore& operator=(const NamedSemaphore&) = delete;
    bool open() const { return sem_ != SEM_FAILED; }
    sem_t* get() const { return sem_; }

private:
    sem_t* sem_;
};

CLIENT* rpcUACreateRoutine() {
    static yrpc::Handle handle(USERACCOUNTING_PROG, yrpc::Handle::Options{"udp", 0});
    return handle.get();
}

enum class Check { Accepted, Refused, Unreachable };

// Asks the user accounting daemon whether the pair is valid and, if so, the user's access
// mode from its user record (true: read-write). A user without a record may only read.
Check checkWithDaemon(const std::string& user, const std::string& password, bool& readWrite) {
    yrpc::ProgramLock lock(USERACCOUNTING_PROG);
    CLIENT* client = rpcUACreateRoutine();
    if (client == nullptr) {
        hxSyslog(LOG_ERR, "%s:%d, Cant get rpc for ua \n", "authentication", __LINE__);
        return Check::Unreachable;
    }
    rpcUaAuthResult* res =
        rpc_ua_rest_authenticate_1(const_cast<char*>(user.c_str()), const_cast<char*>(password.c_str()), client);
    if (res == nullptr || res->code != RPC_UA_OK) {
        hxSyslog(LOG_ERR, "%s:%d, Wrong authentication! \n", "authentication", __LINE__);
        // A daemon that cannot be reached has not refused anybody.
        clnt_stat status = yrpc_last_status();
        bool transport = res == nullptr && (status == RPC_CANTSEND || status == RPC_CANTRECV ||
                                            status == RPC_TIMEDOUT || status == RPC_FAILED);
        return transport ? Check::Unreachable : Check::Refused;
    }
    readWrite = false;
    int index = 0;
    for (int step = 0; step < kMaxListSteps && index >= 0; ++step) {
        rpcUaUserDataResult* data = rpc_ua_get_user_data_1(index, client);
        if (data == nullptr || data->code != RPC_UA_OK) break;
        if (strnlen(data->userName, sizeof data->userName) == user.size() &&
            std::memcmp(data->userName, user.data(), user.size()) == 0) {
            readWrite = data->accessMode != 0;
            break;
        }
        index = data->nextIndex;
    }
    return Check::Accepted;
}

}  // namespace

bool checkAutoSaveConfigSem() {
    NamedSemaphore autoSave(kAutoSaveConfigSem);
    int value = -1;
    return autoSave.open() && sem_getvalue(autoSave.get(), &value) == 0 && value == 0;
}

// 0 accepted (readWrite set), 403 refused, 503 no check possible.
static int authentication(request_rec* r, bool& readWrite) {
    const char* cookie = nullptr;
    if (ap_cookie_read(r, "session", &cookie, 0) != APR_SUCCESS || cookie == nullptr) {
        hxSyslog(LOG_ERR, "%s:%d ap_cookie_read error \n", __func__, __LINE__);
        return HTTP_SERVICE_UNAVAILABLE;
    }
    std::string user, password;
    // Texts that no user record could hold name nobody, and the daemon is not asked; a
    // malformed cookie may hold the password in its user text, so nothing of it is logged.
    if (!readLoginTexts(cookie, user, password)) {
        hxSyslog(LOG_ERR, "%s:%d, Wrong authentication! \n", __func__, __LINE__);
        return HTTP_FORBIDDEN;
    }

    // The password and the cookie it came in stay out of the log.
    hxSyslog(LOG_DEBUG, "%s:%d user='%s' \n", __func__, __LINE__, user.c_str());
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    hxSyslog(LOG_DEBUG, "%s:%d  %d-%d-%d %d:%d:%d\n", __func__, __LINE__, local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    AuthInfo_st entry;
    bool cached = authenticationGet(user, entry, now);
    int64_t age = cached ? static_cast<int64_t>(now) - entry.tv_sec : 0;
    bool checkAuth = !cached || age > kAuthCacheSeconds;
    if (cached && !checkAuth && !authenticationPasswordMatches(entry, password)) return HTTP_FORBIDDEN;
    hxSyslog(LOG_DEBUG, "%s:%d checkAuth=%d, diff=%d\n", __func__, __LINE__, checkAuth ? 1 : 0, static_cast<int>(age));
    if (!checkAuth) {
        readWrite = entry.readWrite;
        return 0;
    }

    switch (checkWithDaemon(user, password, readWrite)) {
    case Check::Unreachable:
        authenticationRemove(user);
        return HTTP_SERVICE_UNAVAILABLE;
    case Check::Refused:
        authenticationRemove(user);
        return HTTP_FORBIDDEN;
    case Check::Accepted:
        break;
    }
    int count = authenticationGetCurrListNr();
    if (count > kAuthCacheMaxUsers - 1) {
        hxSyslog(LOG_ERR, "%s:%d s='%d', Max number=%d of users\n", __func__, __LINE__, count, kAuthCacheMaxUsers);
    } else {
        authenticationAdd(user, password, now, readWrite);
    }
    return 0;
}

int restconf_dispatch(const std::string& rest, restconfChildResource kind, request_rec* r) {
    using Entry = hxResult_t (*)(uriParameters, restconfChildResource, request_rec*);
    static const struct {
        const char* name;
        Entry entry;
    } modules[] = {
        {"ieee802-dot1q-bridge", ieee802_dot1q_bridge::ieee802_dot1q_bridge_},
        {"ieee8023-lag", ieee8023_lag::ieee8023_lag_},
        {"ietf-access-control-list", ietf_access_control_list::ietf_access_control_list},
        {"ietf-cfm", ietf_cfm::ietf_cfm_},
        {"ietf-erp", ietf_erp::ietf_erp_},
        {"ietf-interfaces", ietf_interfaces::ietf_interfaces_},
        {"ietf-ptp", ietf_ptp::ietf_ptp},
        {"ietf-restconf-monitoring", ietf_restconf_monitoring::ietf_restconf_monitoring_},
        {"ietf-system", ietf_system::ietf_system_},
        {"VELMARON-MSAN-BASICCONF-MIB", VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB_},
        {"VELMARON-MSAN-MIB", VELMARON_MSAN_MIB::VELMARON_MSAN_MIB_},
        {"QN4751-NGN-PROXY-MIB", QN4751_NGN_PROXY_MIB::QN4751_NGN_PROXY_MIB_},
        {"storm-control", storm_control::storm_control},
    };

    hxResult_t result = hxResult(sHxModuleName);
    const bool write = hxNode::isWrite(r);
    const uriParameters params = hxRequest::moduleLevel(rest, write);

    bool found = false;
    const UriWriteScope writeScope(write);
    // What a write's body may not wrap itself in unless the class reading it says so.
    const hxRequest::PathScope pathScope(write ? rest : std::string());
    for (const auto& m : modules) {
        if (params[0] == m.name) {
            result = m.entry(params, kind, r);
            found = true;
            break;
        }
    }
    if (!found) result.code = 14;
    hxNode::releaseReplyMemory();
    return hxAnswer(r, result);
}

static bool handledHere(const request_rec* r) {
    return r->handler != nullptr && std::strcmp(r->handler, kHandlerName) == 0;
}

// Success bodies go out as text/html and may hold texts that clients stored: no sniffing, no
// scripts, no framing. err_headers_out reaches the server's own error pages too.
static void setSecurityHeaders(request_rec* r) {
    apr_table_setn(r->err_headers_out, "X-Content-Type-Options", "nosniff");
    apr_table_setn(r->err_headers_out, "Content-Security-Policy",
                   "default-src 'none'; frame-ancestors 'none'; sandbox");
}

static int restconf_handler(request_rec* r) {
    if (!handledHere(r)) return DECLINED;

    setSecurityHeaders(r);
    ap_set_content_type(r, "text/html");
    if (r->header_only) return OK;

    // Who asks comes first: nothing, not even a semaphore, is touched for an unknown caller.
    bool readWrite = false;
    int auth = authentication(r, readWrite);
    if (auth != 0) return auth;

    static const hxRequest::Root kRoots[] = {{"/restconf/data/", RESTCONF_DATA},
                                             {"/restconf/operations/", RESTCONF_OPERATIONS}};
    const bool write = hxNode::isWrite(r);
    if (!readWrite) {
        // The path as sent, as every level reads it; its query is no path. A debug verb that
        // would switch a flag is refused where a level takes it (hxNode::setDebug).
        const std::string path = request_path(r);
        const hxRequest::Root* root = hxRequest::rootOf(path, kRoots, std::size(kRoots));
        const bool data = root == &kRoots[0];
        const bool operations = root == &kRoots[1];
        const bool reading = std::strcmp(r->method, "GET") == 0 && data;
        if (!reading) {
            hxSyslog(LOG_ERR, "%s:%d read-only user, %s %s refused \n", __func__, __LINE__, r->method,
                     data ? "data" : (operations ? "operations" : "request"));
            return HTTP_FORBIDDEN;
        }
    }

    hxRequest::Target target;
    if (const auto refused = hxRequest::readTarget(r, kRoots, std::size(kRoots), target)) return hxAnswer(r, *refused);

    if (write) {
        NamedSemaphore autoSave(kAutoSaveConfigSem);
        int value = -1;
        if (autoSave.open() && sem_getvalue(autoSave.get(), &value) == 0 && value == 0)
            return HTTP_SERVICE_UNAVAILABLE;
        for (const char* name : kChangeMarks) {
            NamedSemaphore mark(name);
            if (mark.open()) sem_trywait(mark.get());
        }
    }

    const hxNode::ReadOnlyScope access(!readWrite);
    return restconf_dispatch(target.rest, target.kind, r);
}

extern "C" module AP_MODULE_DECLARE_DATA restconf_module;

// Whether the configuration gives the request to this module, read as the core reads
// SetHandler, from the <Location> and <If> sections Apache merges before translating the URI.
static bool handedToModule(request_rec* r) {
    const auto* conf = static_cast<const core_dir_config*>(ap_get_core_module_config(r->per_dir_config));
    const char* name = conf->handler;
    if (conf->expr_handler != nullptr) {
        const char* error = nullptr;
        name = ap_expr_str_exec(r, conf->expr_handler, &error);
        if (error != nullptr) return false;  // the core refuses the request itself
    }
    return name != nullptr && strcasecmp(name, kHandlerName) == 0;
}

// The module's URLs name no file. Mapped under the document root as the core maps them, a path
// longer than the file system takes is refused with 403 before the module could judge its keys,
// and every request would cost a stat per path segment for nothing.
static int restconf_translate(request_rec* r) {
    if (r->uri == nullptr || r->uri[0] != '/' || !handedToModule(r)) return DECLINED;
    r->filename = apr_pstrcat(r->pool, kHandlerName, ":", r->uri, nullptr);  // names no file
    ap_set_module_config(r->request_config, &restconf_module, r);
    return OK;
}

// Claimed requests skip the directory and file walks; the <Location> walk that follows this
// step still applies their configuration (handler, access, headers).
static int restconf_map_to_storage(request_rec* r) {
    return ap_get_module_config(r->request_config, &restconf_module) != nullptr ? OK : DECLINED;
}

// The server's own error reply to a request the module handles starts from err_headers_out
// again, once the reply being made has taken the handler's: the headers go on it anew. The
// document that answers broken chunk framing (hxRequest::readTarget) goes out as JSON.
static const char* const kJsonErrorFilter = "RESTCONF_JSON_ERROR";

static apr_status_t jsonErrorFilter(ap_filter_t* f, apr_bucket_brigade* bb) {
    ap_set_content_type(f->r, "text/json");
    ap_remove_output_filter(f);
    return ap_pass_brigade(f->next, bb);
}

static void restconf_insert_error_filter(request_rec* r) {
    if (!handledHere(r)) return;
    setSecurityHeaders(r);
    if (body_answered_by_server(r)) ap_add_output_filter(kJsonErrorFilter, nullptr, r, r->connection);
}

static void register_hooks(apr_pool_t*) {
    ap_register_output_filter(kJsonErrorFilter, jsonErrorFilter, nullptr, AP_FTYPE_CONTENT_SET);
    ap_hook_insert_error_filter(restconf_insert_error_filter, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_translate_name(restconf_translate, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_map_to_storage(restconf_map_to_storage, nullptr, nullptr, APR_HOOK_LAST);
    ap_hook_handler(restconf_handler, nullptr, nullptr, APR_HOOK_MIDDLE);
}

extern "C" {
module AP_MODULE_DECLARE_DATA restconf_module = {
    STANDARD20_MODULE_STUFF, nullptr, nullptr, nullptr, nullptr, nullptr, register_hooks,
#if defined(AP_MODULE_FLAG_NONE)
    AP_MODULE_FLAG_NONE
#endif
};
}
