#include "test_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool ftpGreets(int port) {
    Socket s(socket(AF_INET, SOCK_STREAM, 0));
    const sockaddr_in a = loopback(port);
    if (connect(s.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return false;
    pollfd p{s.get(), POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) return false;
    char buffer[4] = {};
    return recv(s.get(), buffer, 3, 0) == 3 && std::string(buffer) == "220";
}

// Asks for the probe file by TFTP and acknowledges the one data block that comes back.
bool tftpAnswers(int port) {
    Socket s(socket(AF_INET, SOCK_DGRAM, 0));
    const sockaddr_in a = loopback(port);
    static const char request[] = "\0\1.probe\0octet";  // RRQ, name, mode
    if (sendto(s.get(), request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) < 0)
        return false;
    pollfd p{s.get(), POLLIN, 0};
    if (poll(&p, 1, 200) != 1) return false;
    char reply[600];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(s.get(), reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 4) return false;
    if (reply[1] == 3) {
        const char ack[4] = {0, 4, reply[2], reply[3]};
        sendto(s.get(), ack, sizeof ack, 0, reinterpret_cast<const sockaddr*>(&from), fromLen);
    }
    return true;
}

template <typename Ready>
void waitUntilReady(Ready ready, const std::string& what, const std::string& logPath) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (ready()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error(what + " did not start: " + readFile(logPath));
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int freeLoopbackPort(int socketType) {
    Socket s(socket(AF_INET, socketType, 0));
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (bind(s.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s.get(), reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free loopback port");
    return ntohs(a.sin_port);
}

void writeFile(const std::string& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    chmod(path.c_str(), mode);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

void ServerProcess::start(const char* const* argv, const std::string& logPath) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        if (log < 0 || null < 0) _exit(1);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    setpgid(pid, pid);
    pid_ = pid;
}

void ServerProcess::stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Session processes the server started are in its group too.
    kill(-pid_, SIGKILL);
    pid_ = -1;
}

FtpServer::FtpServer(const std::string& root, const std::string& workDir)
    : port_(freeLoopbackPort(SOCK_STREAM)) {
    const std::string empty = workDir + "/empty";
    mkdir(empty.c_str(), 0755);
    const std::string config = workDir + "/vsftpd.conf";
    std::ostringstream text;
    text << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port_ << "\n"
         << "background=NO\nanonymous_enable=YES\nlocal_enable=NO\nanon_root=" << root << "\n"
         << "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=NO\nanon_umask=022\n"
         << "ascii_upload_enable=YES\nascii_download_enable=YES\n"
         << "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
         << "secure_chroot_dir=" << empty << "\n"
         << "xferlog_enable=NO\nsyslog_enable=NO\nvsftpd_log_file=" << workDir << "/vsftpd.log\n";
    writeFile(config, text.str(), 0600);
    const std::string logPath = workDir + "/vsftpd.out";
    const char* const argv[] = {"/usr/sbin/vsftpd", config.c_str(), nullptr};
    process_.start(argv, logPath);
    const int port = port_;
    waitUntilReady([port] { return ftpGreets(port); }, "vsftpd", logPath);
}

TftpServer::TftpServer(const std::string& root, const std::string& workDir)
    : port_(freeLoopbackPort(SOCK_DGRAM)) {
    writeFile(root + "/.probe", "x");
    const std::string address = "127.0.0.1:" + std::to_string(port_);
    const std::string logPath = workDir + "/tftpd.out";
    // Run as root so that the parent-death signal survives (a change of user clears it).
    const char* const argv[] = {"/usr/sbin/in.tftpd", "-L", "-a", address.c_str(), "-s", "-c", "-p",
                                "-u", "root", root.c_str(), nullptr};
    process_.start(argv, logPath);
    const int port = port_;
    waitUntilReady([port] { return tftpAnswers(port); }, "in.tftpd", logPath);
}

SilentListener::SilentListener() : fd_(socket(AF_INET, SOCK_STREAM, 0)), port_(0) {
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("silent listener");
    port_ = ntohs(a.sin_port);
}

SilentListener::~SilentListener() { close(fd_); }

MuteAfterGreeting::MuteAfterGreeting() {
    acceptor_ = std::thread([this] {
        for (;;) {
            pollfd p{listener_.fd(), POLLIN, 0};
            int ready = poll(&p, 1, 100);
            std::lock_guard<std::mutex> g(mutex_);
            if (stop_) return;
            if (ready <= 0) continue;
            int c = accept(listener_.fd(), nullptr, nullptr);
            if (c < 0) continue;
            const char greeting[] = "220 ready\r\n";
            (void)!write(c, greeting, sizeof greeting - 1);
            clients_.push_back(c);
        }
    });
}

MuteAfterGreeting::~MuteAfterGreeting() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
    }
    acceptor_.join();
    for (int c : clients_) close(c);
}

std::string serversUnavailableReason() {
    if (geteuid() != 0) return "the FTP and TFTP servers need root to start";
    for (const char* program : {"/usr/sbin/vsftpd", "/usr/sbin/in.tftpd", "/usr/bin/ftp", "/usr/bin/tftp"})
        if (access(program, X_OK) != 0)
            return std::string(program) + " is missing: run scripts/install-deps.sh";
    return "";
}
