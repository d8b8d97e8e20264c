// HTTP requests to the server under test (libcurl), and the whole reply to compare.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

struct Reply {
    long status = 0;
    std::string contentType;
    std::string body;

    bool operator==(const Reply& o) const {
        return status == o.status && contentType == o.contentType && body == o.body;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Reply& r) {
    return os << "Reply{" << r.status << ", \"" << r.contentType << "\", R\"(" << r.body << ")\"}";
}

struct FullReply {
    Reply reply;
    std::map<std::string, std::string> headers;  // lower-case names
};

// The session cookie value of a user.
std::string sessionCookie(const std::string& user, const std::string& password);

FullReply httpRequest(const std::string& url, const std::string& method, const std::string& cookie = "",
                      const std::string& body = "");

// libcurl write and header callbacks: the body appended to a std::string, each header line
// stored in a std::map<std::string, std::string> under its lower-case name. For clients that
// need more of libcurl than httpRequest offers.
// A request written by hand (a chunked body, an absolute-form target: what curl would not send
// as asked), to 127.0.0.1:port; the reply's whole text. A server that answers before it has
// read the whole request still has its reply read.
std::string rawRequest(int port, const std::string& text);

size_t collectBody(char* data, size_t size, size_t n, void* out);
size_t collectHeader(char* data, size_t size, size_t n, void* out);
