// What the benchmarks share: their command-line options, CPU pinning, reading a small file
// whole, the resident size of Apache's worker, and one kept-alive HTTP connection.
#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

#include <curl/curl.h>

namespace bench {

// The number given after `name` on the command line, `fallback` when the option is absent.
long argument(int argc, char** argv, const char* name, long fallback);
double argument(int argc, char** argv, const char* name, double fallback);
std::string argumentText(int argc, char** argv, const char* name, const char* fallback);

// Binds this process (and the children it starts later) to `cpu`; false when refused.
bool pinToCpu(int cpu);

std::string readFile(const std::string& path);

// Resident size in KiB of Apache's worker process (the child of the parent Apache), -1 when
// there is none.
long workerRssKiB(pid_t parent);

// One kept-alive connection for GETs that must answer 200.
class Client {
public:
    Client();

    // For the options one benchmark sets and the other does not (cookie, timeout, signals).
    CURL* handle() const { return curl_.get(); }

    // The reply's body, valid until the next get; throws unless the answer is 200.
    const std::string& get(const std::string& url);

private:
    struct Cleanup {
        void operator()(CURL* c) const { curl_easy_cleanup(c); }
    };
    std::unique_ptr<CURL, Cleanup> curl_;
    std::string body_;
};

}  // namespace bench
