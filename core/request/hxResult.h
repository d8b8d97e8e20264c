// The outcome of every operation, the table that maps its code to an HTTP status and a
// text, the RESTCONF error reply and the syslog helpers.
#pragma once

#include <string>

struct request_rec;

struct hxResult_t {
    std::string moduleName;
    int code = 0;
    std::string message;
    std::string info;
    int backendCode = 0;
    std::string detail;
    // Where the part of the detail that syslog never shows begins (an SNMP community's name,
    // say: readable in the reply, kept out of the log); npos: the whole detail may be logged.
    std::string::size_type detailSecretFrom = std::string::npos;
};

// A result of the given class, code 0 and empty texts.
inline hxResult_t hxResult(const std::string& moduleName) {
    hxResult_t r;
    r.moduleName = moduleName;
    return r;
}

// A result of the given class with a code and the item it names.
inline hxResult_t hxResult(const std::string& moduleName, int code, const std::string& detail = "") {
    hxResult_t r = hxResult(moduleName);
    r.code = code;
    r.detail = detail;
    return r;
}

// The detail `shown` followed by `secret`: the reply shows both, syslog `shown` alone.
void hxSetSecretDetail(hxResult_t& result, const std::string& shown, const std::string& secret);

// The result as syslog shows it: the detail without its secret part (and the blanks before
// it), the message built again from that detail.
hxResult_t hxLoggedResult(hxResult_t result);

// A request the user's access mode does not allow, refused where a level recognises it (a debug
// verb): answered as the handler refuses one, with the server's own 403 and no error document.
constexpr int kAccessRefusedCode = -403;

// The reply of a finished request: the status for a success (0: the module wrote it), or the
// failure logged and answered with the error document (kAccessRefusedCode: the bare 403). A
// request whose body the server refused and answered itself gets nothing more.
int hxAnswer(request_rec* r, hxResult_t result);

// Status of the result's code (-1 for a code outside the table, 0 for success and the codes
// that callers consume); fills the result's message.
int convertErrorCodeToHttpCode(hxResult_t& result);

// The RESTCONF error document of a result ("ietf-restconf:errors"), pretty-printed.
std::string hxErrorDocument(const hxResult_t& result, int status);

// Writes the error reply: status, content type "text/json" and the error document. Returns 0.
int hxApache_httpErrCodeJson(request_rec* r, hxResult_t result, int status);

// One syslog line "HALDIX: <text>". Lines of up to 999 characters are formatted on the stack.
void hxSyslog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "<status>,<code>,<backend code>: [<module>] <message>; <info>", the message as
// hxLoggedResult gives it.
void hxSyslog_hxRes(int level, hxResult_t result, int status);
