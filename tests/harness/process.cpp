/*
 * Starts and stops helper child processes. stopChild escalates from SIGTERM to SIGKILL and reaps
 * any pid above 0. Rpcbind launches rpcbind only when no process of that name exists, trying a
 * warm start and then a cold one.
 */
#include "process.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apache.h"

namespace {

// Reads the comm file of each /proc entry; entries that aren't processes have none and are passed
// over.
bool processNamed(const std::string& name) {
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream in(e.path() / "comm");
        std::string comm;
        if (std::getline(in, comm) && comm == name) return true;
    }
    return false;
}

pid_t spawnRpcbind(bool warm) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dieWithParent();
        // For a cold start the null pointer ends the argument list right after "-f".
        const char* mode = warm ? "-w" : nullptr;
        execl("/usr/sbin/rpcbind", "rpcbind", "-f", mode, static_cast<char*>(nullptr));
        // Reached only when the fixed path fails to exec; rpcbind is then looked up on PATH.
        execlp("rpcbind", "rpcbind", "-f", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

void dieWithParent() { prctl(PR_SET_PDEATHSIG, SIGTERM); }

void stopChild(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    // Up to 100 polls 50 ms apart, about 5 s, come before the SIGKILL and the blocking wait.
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

Rpcbind::Rpcbind() {
    // With rpcbind already running, pid_ stays -1, so started() is false and the destructor does
    // nothing.
    if (processNamed("rpcbind")) return;
    mkdir("/run/rpcbind", 0755);
    // The warm start needs the state files of an earlier run; without them it may refuse.
    for (bool warm : {true, false}) {
        pid_ = spawnRpcbind(warm);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status;
            // A child that exited is reaped here, so the stopChild that follows gets -1 and does
            // nothing.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            if (loopbackPortAccepts(111)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stopChild(pid_);
        pid_ = -1;
    }
    throw std::runtime_error("rpcbind did not start");
}
