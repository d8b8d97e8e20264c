// What the harness watches on the Apache side: new lines of its error log that tell of a worker
// that died, the worker process (the parent's only child) and its resident size.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace robust {

class ApacheWatch {
public:
    ApacheWatch(std::string errorLogPath, pid_t parent) : path_(std::move(errorLogPath)), parent_(parent) {}

    // Lines appended to the error log since the last call that tell of a crashed worker.
    std::vector<std::string> newCrashLines();

    // The worker process, -1 while there is none.
    pid_t worker();
    // VmRSS of the worker in KiB, -1 when unknown.
    long workerRssKiB();

private:
    // /proc/<pid>/status of the worker, empty while there is none.
    std::string workerStatus();

    std::string path_;
    pid_t parent_;
    long long offset_ = 0;
    pid_t cached_ = -1;
};

}  // namespace robust
