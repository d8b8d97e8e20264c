// A child process under supervision: started, seen to stop itself, continued, seen to end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ipctest {

class ChildProcess {
public:
    // Runs `program` without arguments from "/" (so that nothing is found through the working
    // directory), with umask 0 (so that file modes are the program's own) and its output to `logPath`.
    static ChildProcess exec(const std::string &program, const std::string &logPath);
    // Runs `body` in a forked copy of this process, with its output to `logPath`; the exit status is
    // body's result. Only from a single-threaded process.
    static ChildProcess fork(const std::function<int()> &body, const std::string &logPath);

    ChildProcess(ChildProcess &&other) noexcept;
    ChildProcess &operator=(ChildProcess &&) = delete;
    ChildProcess(const ChildProcess &) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // True once the child has stopped itself (each stop is seen once).
    bool waitStopped(std::chrono::milliseconds timeout);
    void resume();
    // The exit status (128 + signal for a killed child) once it has ended, or nothing at the time-out.
    std::optional<int> waitExited(std::chrono::milliseconds timeout);
    bool running();
    // User and system CPU time so far, in clock ticks.
    long cpuTicks() const;

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    bool watch(std::chrono::milliseconds timeout, bool untilStopped);

    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

} // namespace ipctest
