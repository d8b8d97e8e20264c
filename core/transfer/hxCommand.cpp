/*
 * Runs an external program without a shell and reports whether it exited with status 0, handing
 * back the start of its combined output as error text. executeCommand creates a close-on-exec pipe
 * and spawns the program with the pipe as standard output and error. It closes its own write end,
 * then collectOutput drains the pipe to end of file while keeping up to kErrorOutputBytes, and
 * waitForExit reaps the child. Both steps share one deadline; if either runs out, the whole
 * process group is killed and reaped, and readError turns the kept bytes into the text.
 */
#include "hxCommand.h"

#include "hxFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Clamped at 0, and the cast truncates, so less than one millisecond left already counts as
// expired.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads the program's output until it closes the pipe or the deadline passes; keeps the
// first bytes and drains the rest so that the program never blocks on a full pipe.
bool collectOutput(int fd, Clock::time_point deadline, std::string& firstBytes) {
    char buffer[4096];
    for (;;) {
        const int waitMs = remainingMs(deadline);
        if (waitMs == 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, waitMs);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            // Any other read error ends reading like end of file; the exit status then decides the
            // result.
            return true;
        }
        // Once 300 bytes are kept, keep is 0 and later reads are only drained. Example: 250 kept
        // and a read of 100 keeps 50.
        const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(n),
                                                        kErrorOutputBytes - firstBytes.size());
        firstBytes.append(buffer, keep);
    }
}

// Waits for the program's end until the deadline. False when it is still running.
bool waitForExit(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) {
            status = -1;  // not ours to reap any more: count it as a failure
            return true;
        }
        if (remainingMs(deadline) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

void readError(const std::string& firstBytes, std::string& text) {
    if (firstBytes.empty()) return;
    // Example: "No such file\n" (13 bytes) keeps 12, giving "No such file"; of 300 kept bytes the
    // 300th is dropped. Without a NUL, find gives npos and substr keeps everything.
    const std::string kept = firstBytes.substr(0, std::min(firstBytes.size(), kErrorOutputBytes) - 1);
    text = kept.substr(0, kept.find('\0'));
}

int executeCommand(const std::vector<std::string>& argv, const std::string& directory,
                   std::string& output, int timeoutSeconds) {
    if (argv.empty()) return 1;
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of programs that other threads spawn; the child still gets the
    // write end, because dup2 onto descriptors 1 and 2 clears the flag on the copies.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        output = "pipe: " + errnoText(errno);
        return 1;
    }
    Fd readEnd(pipeFds[0]);
    Fd writeEnd(pipeFds[1]);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());

    // A process group of its own lets a time-out end the program with anything it started.
    // The web server ignores SIGPIPE; the client gets the usual behaviour back.
    SpawnAttributes attributes;
    sigset_t defaults, mask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&mask);
    posix_spawnattr_setflags(attributes.get(),
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Group 0 gives the child a new group whose id is its own pid, which kill(-pid) below relies
    // on.
    posix_spawnattr_setpgroup(attributes.get(), 0);
    posix_spawnattr_setsigdefault(attributes.get(), &defaults);
    posix_spawnattr_setsigmask(attributes.get(), &mask);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawnError =
        posix_spawn(&pid, argv[0].c_str(), actions.get(), attributes.get(), args.data(), environ);
    // Closed right after the spawn, success or not: while the parent holds a write end, read never
    // sees end of file and collectOutput would run to the deadline.
    writeEnd.reset();
    if (spawnError != 0) {
        output = "Cannot run " + argv[0] + (directory.empty() ? "" : " in " + directory) + ": " +
                 errnoText(spawnError);
        return 1;
    }

    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    std::string firstBytes;
    int status = 0;
    bool finished = collectOutput(readEnd.get(), deadline, firstBytes);
    if (finished) finished = waitForExit(pid, deadline, status);
    if (!finished) {
        // Kills the whole group, then blocks until the child is reaped; finished stays false, so
        // the status read here cannot make the call succeed.
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    readError(firstBytes, output);
    // status -1 marks a child that could not be reaped; a death by a signal fails WIFEXITED and
    // also gives 1.
    return finished && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
