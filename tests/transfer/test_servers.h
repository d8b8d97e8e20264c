// Real FTP and TFTP servers for the transfer tests: vsftpd (anonymous login, uploads into
// "incoming") and tftpd-hpa, each on a free loopback port, serving a temporary directory.
// Both run in their own process group and are stopped, group and all, when the object
// goes; they also get SIGTERM should the test program die first.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include <string>
#include <sys/types.h>

// A directory under /tmp, removed with its content.
class TempDir {
public:
    explicit TempDir(const std::string& prefix);
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A loopback port that nothing listened on a moment ago (SOCK_STREAM or SOCK_DGRAM).
int freeLoopbackPort(int socketType);

void writeFile(const std::string& path, const std::string& content, mode_t mode = 0644);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }
    // Starts the program (argv[0] a full path) with its output in logPath.
    void start(const char* const* argv, const std::string& logPath);
    void stop();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

class FtpServer {
public:
    // Serves root (must be owned by root, mode 0755) anonymously on 127.0.0.1.
    FtpServer(const std::string& root, const std::string& workDir);
    int port() const { return port_; }

private:
    int port_;
    ServerProcess process_;
};

class TftpServer {
public:
    TftpServer(const std::string& root, const std::string& workDir);
    int port() const { return port_; }

private:
    int port_;
    ServerProcess process_;
};

// A TCP listener on 127.0.0.1 that never accepts nor greets: connects succeed, and the
// FTP greeting never comes.
class SilentListener {
public:
    SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener();
    int port() const { return port_; }
    int fd() const { return fd_; }

private:
    int fd_;
    int port_;
};

// Accepts connections, greets like an FTP server, then never says another word.
class MuteAfterGreeting {
public:
    MuteAfterGreeting();
    MuteAfterGreeting(const MuteAfterGreeting&) = delete;
    MuteAfterGreeting& operator=(const MuteAfterGreeting&) = delete;
    ~MuteAfterGreeting();
    int port() const { return listener_.port(); }

private:
    SilentListener listener_;
    std::thread acceptor_;
    std::vector<int> clients_;
    std::mutex mutex_;
    bool stop_ = false;
};

// Why the servers cannot run here (not root, a server program missing), or empty.
std::string serversUnavailableReason();
