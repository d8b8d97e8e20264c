/*
 * Helpers the benchmarks share: command-line options found by scanning argv for a name followed by
 * its value, CPU pinning, whole-file reads, a /proc scan for the resident size of a given parent's
 * child, and one libcurl handle that gathers each reply body into a string. The Client constructor
 * installs the write callback once, and each get points it at body_ again, so the reference get
 * returns is overwritten by the next get.
 */
#include "bench_common.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sched.h>

namespace bench {

namespace {

const char* optionValue(int argc, char** argv, const char* name) {
    // Stopping at argc - 1 treats a name given last, with no value after it, as absent. The first
    // match wins: with {prog, "--n", "5"}, i = 1 matches and "5" is returned.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    // Returning the full byte count tells libcurl every byte was taken; a smaller count would
    // abort the transfer.
    return size * count;
}

}  // namespace

long argument(int argc, char** argv, const char* name, long fallback) {
    const char* value = optionValue(argc, argv, name);
    return value != nullptr ? std::atol(value) : fallback;
}

double argument(int argc, char** argv, const char* name, double fallback) {
    const char* value = optionValue(argc, argv, name);
    return value != nullptr ? std::atof(value) : fallback;
}

std::string argumentText(int argc, char** argv, const char* name, const char* fallback) {
    const char* value = optionValue(argc, argv, name);
    return value != nullptr ? value : fallback;
}

bool pinToCpu(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long workerRssKiB(pid_t parent) {
    long rss = -1;
    // Entries that are not processes have no status file, read as empty, and are skipped. When
    // several children match, the last one scanned wins.
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string status = readFile(e.path().string() + "/status");
        const size_t ppid = status.find("\nPPid:\t");
        // Seven is the length of "\nPPid:\t", and also of "\nVmRSS:" below, so atol starts at the
        // number.
        if (ppid == std::string::npos || std::atol(status.c_str() + ppid + 7) != parent) continue;
        const size_t vm = status.find("\nVmRSS:");
        if (vm != std::string::npos) rss = std::atol(status.c_str() + vm + 7);
    }
    return rss;
}

Client::Client() : curl_(curl_easy_init()) {
    if (!curl_) throw std::runtime_error("curl_easy_init");
    curl_easy_setopt(curl_.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl_.get(), CURLOPT_PATH_AS_IS, 1L);
}

const std::string& Client::get(const std::string& url) {
    CURL* c = curl_.get();
    body_.clear();
    // Set per request rather than once: a moved Client has its body elsewhere.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    // With no response at all, status stays 0 and the check below throws.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200)
        throw std::runtime_error("GET " + url + " answered " + std::to_string(status) + ": " + body_);
    return body_;
}

}  // namespace bench
