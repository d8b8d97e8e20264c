// One HTTP connection to the server under test, kept alive between requests, that sends any
// method, any target bytes and any body bytes (NUL bytes included) as given.
#pragma once

#include <map>
#include <string>

#include <curl/curl.h>

namespace robust {

struct Request {
    std::string method;
    std::string target;  // path and query, sent as is
    std::string body;
    bool hasBody = false;  // an empty body is still sent (Content-Length: 0) when set
    std::string module;    // whose snapshot a refused write must leave alone
    std::string kind;      // mutation class, for the report
    std::string note;      // what the target or body is, when too long to print
    bool readOnly = false;  // sent by the read-only user, whom Apache's own 403 page may answer
    // A body too big to keep for every planned request, built just before it is sent.
    enum class Big { None, DeepArrays, DeepObjects, OverLimit, AtLimit } big = Big::None;
};

// A request of the given module and mutation class, with the body given (none for null).
Request makeRequest(const std::string& method, const std::string& target, const std::string* body,
                    const std::string& module, const std::string& kind);

struct Response {
    long status = 0;
    std::string contentType;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string transportError;                  // empty when a reply came
};

class Client {
public:
    Client(std::string origin, std::string cookie, long timeoutSeconds);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Response send(const Request& request);

private:
    std::string origin_;
    std::string cookie_;
    long timeoutSeconds_;
    CURL* curl_;
};

}  // namespace robust

namespace robust {

// Sends `request` (its body materialized) over `connections` connections at once, so that each
// holds its own worker thread: on each, the headers and all but the last byte of the body; once
// all are open, the last bytes; then every reply is read. The number of replies that came.
size_t sendAtOnce(int port, const std::string& cookie, const Request& request, size_t connections,
                  long timeoutSeconds);

}  // namespace robust
