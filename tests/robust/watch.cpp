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

// A child of `parent` that has not died (a dead one stays a zombie until the parent reaps it).
bool liveChild(const std::string& status, pid_t parent) {
    return statusField(status, "PPid") == parent && status.find("\nState:\tZ") == std::string::npos;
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

std::string ApacheWatch::workerStatus() {
    // The worker found last time, while it is still the parent's live child: the walk over
    // every process is taken only when it is not, as this runs after every request.
    std::string status = cached_ > 0 ? readFile("/proc/" + std::to_string(cached_) + "/status") : "";
    if (liveChild(status, parent_)) return status;
    cached_ = -1;
    status.clear();
    std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    if (!proc) return status;
    while (dirent* e = readdir(proc.get())) {
        std::string candidate = readFile(std::string("/proc/") + e->d_name + "/status");
        if (liveChild(candidate, parent_)) {
            cached_ = static_cast<pid_t>(std::atol(e->d_name));
            return candidate;
        }
    }
    return status;
}

pid_t ApacheWatch::worker() {
    workerStatus();
    return cached_;
}

long ApacheWatch::workerRssKiB() { return statusField(workerStatus(), "VmRSS"); }

}  // namespace robust
