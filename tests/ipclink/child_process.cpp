/*
 * Starts test children, either by running a program or by forking a copy of this process, sends
 * each one's output to a log file, and follows it through waitpid until it stops itself or ends.
 * Both starters open the log before forking and close the parent's copy afterwards, so only the
 * child keeps it. watch() is the one polling loop behind waitStopped(), waitExited() and
 * running(). It caches the exit status, after which the pid is never waited on again. The
 * destructor kills and reaps only a child whose end was never seen.
 */
#include "child_process.h"

#include "isolation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ipctest {
namespace {

int openLog(const std::string &path)
{
    // O_TRUNC empties a log left by an earlier start, so tests can compare its whole text;
    // O_CLOEXEC keeps this descriptor out of the executed program, which gets only the dup2 copies
    // on 1 and 2.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return fd;
}

int threadCount()
{
    // fork() checks the Threads: count because a forked copy of a multi-threaded process keeps
    // only the forking thread.
    std::istringstream status(readFile("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return -1;
}

} // namespace

ChildProcess ChildProcess::exec(const std::string &program, const std::string &logPath)
{
    int logFd = openLog(logPath);
    // argv is built before the fork, so the child allocates nothing between fork and execv.
    char *const argv[] = {const_cast<char *>(program.c_str()), nullptr};
    // ::fork is the system call, not this class's static fork.
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls here: the test may run threads of its own.
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        umask(0);
        if (chdir("/") == 0)
            execv(program.c_str(), argv);
        _exit(127);
    }
    close(logFd);
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return ChildProcess(pid);
}

ChildProcess ChildProcess::fork(const std::function<int()> &body, const std::string &logPath)
{
    // Throws before any file is opened or any child is made.
    if (threadCount() != 1)
        throw std::runtime_error("ChildProcess::fork needs a single-threaded test process");
    int logFd = openLog(logPath);
    // Buffered output is flushed first, or the child would inherit it and print it a second time.
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        dup2(logFd, STDOUT_FILENO);
        // body runs with stdout on the log; stderr stays the parent's.
        int status = body();
        std::fflush(stdout);
        _exit(status);
    }
    close(logFd);
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess &&other) noexcept : pid_(other.pid_), exitStatus_(other.exitStatus_)
{
    // A moved-from object holds pid -1, so its destructor kills nothing.
    other.pid_ = -1;
}

ChildProcess::~ChildProcess()
{
    // A child whose exit status was seen has already been reaped, so only a child still
    // unaccounted for is killed and waited on.
    if (pid_ > 0 && !exitStatus_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::watch(std::chrono::milliseconds timeout, bool untilStopped)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitStatus_) {
        int status = 0;
        // WUNTRACED makes a self-stop visible; WNOHANG lets the deadline be checked between tries.
        pid_t seen = waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (seen == pid_) {
            if (WIFSTOPPED(status)) {
                if (untilStopped)
                    return true;
                // When waiting for the end, a stop is passed over and waitpid is tried again at
                // once, without sleeping.
                continue;
            }
            // A child killed by signal 9 reports 137, as a shell would.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reached only once the child has ended: success for a wait for the end, failure for a wait
    // for a stop.
    return !untilStopped;
}

bool ChildProcess::waitStopped(std::chrono::milliseconds timeout)
{
    return watch(timeout, true);
}

void ChildProcess::resume()
{
    kill(pid_, SIGCONT);
}

std::optional<int> ChildProcess::waitExited(std::chrono::milliseconds timeout)
{
    watch(timeout, false);
    return exitStatus_;
}

bool ChildProcess::running()
{
    watch(std::chrono::milliseconds(0), false);
    return !exitStatus_;
}

long ChildProcess::cpuTicks() const
{
    // Fields 14 and 15 of /proc/PID/stat, counted after the parenthesised command name.
    std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    // Parsing starts after the last ')' and the space after it, so a command name holding spaces
    // or parentheses cannot shift the fields; the first field read is field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14)
            ticks += std::stol(field);
    }
    return ticks;
}

} // namespace ipctest
