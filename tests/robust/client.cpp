/*
 * Sends test requests to the server in two ways. Client::send reuses one libcurl easy handle,
 * setting the options anew for each Request and filling a Response through the collectBody and
 * collectHeader callbacks. sendAtOnce writes raw HTTP/1.1 over loopback sockets instead. It gives
 * each connection everything but the final body byte, then sends those bytes, then counts the
 * connections that answered with a status line. makeRequest builds the Request values that both
 * take.
 */
#include "client.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "http.h"

namespace robust {

namespace {

// Lets the header list be freed when send returns, after curl_easy_perform has used it.
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// A null body leaves hasBody false, so no body is sent; a non-null empty one is still sent with
// Content-Length 0.
Request makeRequest(const std::string& method, const std::string& target, const std::string* body,
                    const std::string& module, const std::string& kind) {
    Request r;
    r.method = method;
    r.target = target;
    if (body) {
        r.body = *body;
        r.hasBody = true;
    }
    r.module = module;
    r.kind = kind;
    return r;
}

Client::Client(std::string origin, std::string cookie, long timeoutSeconds)
    : origin_(std::move(origin)), cookie_(std::move(cookie)), timeoutSeconds_(timeoutSeconds), curl_(curl_easy_init()) {
    if (!curl_) throw std::runtime_error("curl_easy_init");
}

Client::~Client() { curl_easy_cleanup(curl_); }

Response Client::send(const Request& request) {
    // Reset clears the options of the previous request but keeps its connection.
    curl_easy_reset(curl_);
    Response out;
    // Plain concatenation, so the target must start with "/".
    const std::string url = origin_ + request.target;
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    // Keeps "/../" and "/./" in the target from being collapsed, so those bytes reach the server
    // as given.
    curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Without NOBODY, a custom HEAD would make libcurl wait for the body its Content-Length
    // announces.
    if (request.method == "HEAD") curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    if (request.hasBody) {
        // The explicit size makes libcurl send the body without measuring it by strlen, so NUL
        // bytes pass; the bytes are not copied, and request outlives the perform.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, request.body.data());
        // No "Expect: 100-continue" round trip for large bodies: the server gets them whole.
        curl_slist* l = curl_slist_append(nullptr, "Expect:");
        l = curl_slist_append(l, "Content-Type: application/yang-data+json");
        headers.reset(l);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers.get());
    }
    if (!cookie_.empty()) curl_easy_setopt(curl_, CURLOPT_COOKIE, ("session=" + cookie_).c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &out.body);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &out.headers);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, timeoutSeconds_);
    // Keeps libcurl from using signals for the timeout.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(curl_);
    // Status stays 0 here; callers tell a missing reply by transportError.
    if (rc != CURLE_OK) {
        out.transportError = curl_easy_strerror(rc);
        return out;
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &out.status);
    auto ct = out.headers.find("content-type");
    if (ct != out.headers.end()) out.contentType = ct->second;
    return out;
}

namespace {

// Loops over partial sends. MSG_NOSIGNAL turns a closed peer into a false return instead of
// SIGPIPE.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

size_t sendAtOnce(int port, const std::string& cookie, const Request& request, size_t connections,
                  long timeoutSeconds) {
    const std::string& body = request.body;
    // Connection: close lets the drain loop below end at the server's close.
    const std::string head = request.method + " " + request.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                             "Cookie: session=" + cookie + "\r\nContent-Type: application/yang-data+json\r\n" +
                             "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    // With a body, one byte is held back so no connection's request is complete until all are
    // open; an empty body holds nothing.
    const size_t held = body.empty() ? 0 : 1;
    std::vector<int> open;
    for (size_t i = 0; i < connections; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        // A socket that cannot be made stops further opening; fewer connections are then open.
        if (fd < 0) break;
        timeval tv{timeoutSeconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A connection that fails to connect or send is dropped, not retried.
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !sendAll(fd, head.data(), head.size()) ||
            !sendAll(fd, body.data(), body.size() - held)) {
            close(fd);
            continue;
        }
        open.push_back(fd);
    }
    for (int fd : open)
        if (held) sendAll(fd, body.data() + body.size() - held, held);
    size_t replies = 0;
    for (int fd : open) {
        char buffer[4096];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Counts only a first chunk that starts with a status line; for example, 3 open
        // connections with one closed silently give 2.
        if (n > 0 && std::string(buffer, static_cast<size_t>(n)).rfind("HTTP/1.1 ", 0) == 0) ++replies;
        while (n > 0) n = recv(fd, buffer, sizeof buffer, 0);
        close(fd);
    }
    return replies;
}

}  // namespace robust
