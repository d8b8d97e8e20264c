// Sends every request of the run, checks its reply and the Apache worker behind it, and keeps
// what was found wrong with the exact request and reply.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "client.h"
#include "watch.h"

namespace robust {

struct Finding {
    std::string what;
    Request request;
    Response response;
};

class Runner {
public:
    Runner(Client& client, ApacheWatch& watch, std::string secret);
    // Prints every request of the given kinds ("crawl", "probe", ...; "*" all) with its reply.
    void trace(std::string kinds) { trace_ = std::move(kinds); }

    // Sends, checks the reply and looks for a worker that died meanwhile.
    Response send(const Request& request);
    // The same over another user's connection.
    Response send(const Request& request, Client& via);
    void report(const std::string& what, const Request& request, const Response& response);
    // What kept the harness from judging (the daemons' state not put back): no finding about
    // the server, but the run proves less.
    void harnessError(const std::string& what);

    const std::vector<Finding>& findings() const { return findings_; }
    const std::vector<std::string>& harnessErrors() const { return harnessErrors_; }
    size_t requests() const { return requests_; }
    const std::map<long, size_t>& statuses() const { return statuses_; }
    // From now on, the worker's resident size before and after each request: what it gained,
    // by request kind (a request that adds 1 MB or more is printed).
    void measureGrowth() { measure_ = true; }
    const std::map<std::string, long>& growth() const { return growth_; }
    // Crash lines the log gained since the last request; attributed to the last request.
    void checkLog(const Request& last, const Response& reply);

private:
    void waitForWorker();

    Client& client_;
    ApacheWatch& watch_;
    std::string secret_;
    std::string trace_;
    pid_t worker_;
    size_t requests_ = 0;
    std::map<long, size_t> statuses_;
    bool measure_ = false;
    std::map<std::string, long> growth_;
    std::vector<Finding> findings_;
    std::map<std::string, size_t> printed_;  // findings of each kind so far
    std::vector<std::string> harnessErrors_;
};

// A request or reply as the report shows it: long texts cut, bytes outside printable ASCII
// escaped.
std::string printable(const std::string& text, size_t max = 400);
std::string describe(const Request& request);
std::string describe(const Response& response);

}  // namespace robust
