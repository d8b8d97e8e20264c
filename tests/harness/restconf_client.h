// How end-to-end suites speak RESTCONF to their stack: the users they log in as, where a
// suite's requests go, and the fixture that sends them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "apache.h"
#include "e2e.h"
#include "http.h"

namespace e2e {

// Session cookies of the node's administrator and of its read-only user.
inline const std::string kAdmin = sessionCookie("admin", "Gp0n-admin!");
inline const std::string kMonitor = sessionCookie("monitor", "m0nitor-only");

// A write's reply: success, no document.
inline const Reply kDone{200, "text/html", ""};

// Where requests go and as whom: `root`, then `prefix` (the module, or the node a suite stays
// in), then each request's path; sent with `cookie`.
struct Route {
    std::string root = "/restconf/data/";
    std::string prefix;
    std::string cookie = kAdmin;

    // The same place below /restconf/operations/ (or /restconf/data/).
    Route operations() const { return {"/restconf/operations/", prefix, cookie}; }
    Route data() const { return {"/restconf/data/", prefix, cookie}; }
    // The same place as another user.
    Route as(const std::string& user) const { return {root, prefix, user}; }
};

// Below /restconf/data/ as the administrator; and there in VELMARON-MSAN-MIB's tree.
inline const Route kData{};
inline const Route kMsanMib{"/restconf/data/", "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/"};

inline FullReply request(const ApacheServer& apache, const Route& route, const std::string& method,
                         const std::string& path, const std::string& body = "") {
    return httpRequest(apache.url(route.root + route.prefix + path), method, route.cookie, body);
}

// A suite whose requests go to its stack's Apache along `R`, unless a request names another route.
template <class S = Stack, const Route& R = kData>
class RestconfSuite : public Suite<S> {
protected:
    static const Route& route() { return R; }

    static Reply request(const std::string& method, const std::string& path, const std::string& body = "",
                         const Route& via = R) {
        return e2e::request(Suite<S>::stack->apache, via, method, path, body).reply;
    }
    static Reply get(const std::string& path) { return request("GET", path); }
    static Reply patch(const std::string& path, const std::string& body) { return request("PATCH", path, body); }
    static Reply post(const std::string& path, const std::string& body) { return request("POST", path, body); }
    static Reply del(const std::string& path) { return request("DELETE", path); }

    // Logs in through `path` (answering `status`) and empties the call log, so that the calls
    // a test reads are its requests' own.
    static void logIn(const std::string& path, long status = 200) {
        ASSERT_EQ(get(path).status, status) << path;
        Suite<S>::sim().clearCalls();
    }
};

}  // namespace e2e
