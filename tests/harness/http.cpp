/*
 * Sends HTTP requests to the server under test in one of two ways. One goes through libcurl, with
 * the body and headers gathered by two callbacks; the other writes raw text over a plain loopback
 * TCP socket. httpRequest throws on libcurl transport failures, while any HTTP status comes back
 * as data.
 */
#include "http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include <curl/curl.h>

// Returning the full byte count tells libcurl the data was taken; any other count aborts the
// transfer.
size_t collectBody(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

size_t collectHeader(char* data, size_t size, size_t n, void* out) {
    std::string line(data, size * n);
    // Lines without a colon, such as the status line and the closing blank line, are skipped; a
    // repeated header keeps its last value.
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * n;
}

std::string sessionCookie(const std::string& user, const std::string& password) {
    return "protection-user=" + user + "&protection-pw=" + password;
}

FullReply httpRequest(const std::string& url, const std::string& method, const std::string& cookie,
                      const std::string& body) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw std::runtime_error("curl_easy_init");
    FullReply out;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    // CUSTOMREQUEST only changes the method word; NOBODY also stops curl from waiting for a body
    // after a HEAD reply.
    if (method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!body.empty()) curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    // e.g. sessionCookie("admin", "pw") is sent as
    // "session=protection-user=admin&protection-pw=pw".
    if (!cookie.empty()) curl_easy_setopt(c, CURLOPT_COOKIE, ("session=" + cookie).c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out.reply.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &out.headers);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    // Paths containing "../" or "//" are sent unchanged instead of being normalized by curl.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) throw std::runtime_error(std::string("request failed: ") + curl_easy_strerror(rc));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.reply.status);
    auto ct = out.headers.find("content-type");
    if (ct != out.headers.end()) out.reply.contentType = ct->second;
    return out;
}

std::string rawRequest(int port, const std::string& text) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        size_t sent = 0;
        while (sent < text.size()) {
            // MSG_NOSIGNAL keeps a server that closed early from raising SIGPIPE; sending stops on
            // error, and whatever reply arrived is still read.
            const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // Reads until the server closes the connection or recv fails, so the call blocks while the
        // connection stays open.
        char buffer[4096];
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) close(fd);
    return reply;
}
