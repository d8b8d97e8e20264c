#include "watch.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <dirent.h>

namespace robust {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Numeric field of a /proc/<pid>/status text, -1 when absent.
long statusField(const std::string& status, const std::string& name) {
    size_t at = status.find("\n" + name + ":");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + name.size() + 2);
}

}  // namespace

std::vector<std::string> ApacheWatch::newCrashLines() {
    std::vector<std::string> out;
    std::ifstream in(path_);
    if (!in) return out;
    in.seekg(offset_);
    std::string line;
    // A line still being written is read again next time.
    while (in.peek() != EOF) {
        std::streampos start = in.tellg();
        if (!std::getline(in, line) || in.eof()) {
            in.clear();
            in.seekg(start);
            break;
        }
        offset_ = in.tellg();
        if (line.find("exit signal") != std::string::npos || line.find("Segmentation fault") != std::string::npos ||
            line.find("AH00052") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

pid_t ApacheWatch::worker() const {
    std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    if (!proc) return -1;
    while (dirent* e = readdir(proc.get())) {
        const std::string status = readFile(std::string("/proc/") + e->d_name + "/status");
        if (statusField(status, "PPid") == parent_) return static_cast<pid_t>(std::atol(e->d_name));
    }
    return -1;
}

long ApacheWatch::workerRssKiB() {
    // The worker found last time, while it is still the parent's child.
    std::string status = cached_ > 0 ? readFile("/proc/" + std::to_string(cached_) + "/status") : "";
    if (statusField(status, "PPid") != parent_) {
        cached_ = worker();
        status = cached_ > 0 ? readFile("/proc/" + std::to_string(cached_) + "/status") : "";
    }
    return statusField(status, "VmRSS");
}

}  // namespace robust
