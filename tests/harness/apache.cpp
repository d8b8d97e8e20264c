/*
 * Runs apache2 as a forked foreground child on a free loopback port. start makes a temporary run
 * directory, fills the configuration template's placeholders and writes the clock-offset file,
 * then forks and polls until the port accepts or the child dies. stop and the destructor end the
 * child, and the destructor also deletes the directory. setClockOffset rewrites the file the
 * preloaded clock shim reads, so it also acts on a running server.
 */
#include "apache.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process.h"
#include "syslog_sink.h"

namespace {

// Binding port 0 lets the kernel pick an unused port, which getsockname reads back; the socket is
// closed, so the number is only known to be free at that moment.
int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Scanning resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again; e.g. "Listen @PORT@" with "40123" gives "Listen 40123".
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// False both when no socket can be made and when the connection is refused.
bool loopbackPortAccepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

ApacheServer::ApacheServer(const SyslogSink* syslog, bool clockShim) : syslog_(syslog), clockShim_(clockShim) {}

ApacheServer::~ApacheServer() {
    stop();
    if (!runDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runDir_, ignored);
    }
}

std::string ApacheServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string ApacheServer::errorLog() const { return readFile(runDir_ + "/error.log"); }

// The sign is written explicitly: 90 gives "+90" and -90 gives "-90"; truncation keeps only the
// latest offset in the file.
void ApacheServer::setClockOffset(long seconds) {
    std::ofstream out(runDir_ + "/faketime", std::ios::trunc);
    out << (seconds >= 0 ? "+" : "") << seconds << "\n";
}

void ApacheServer::start() {
    if (pid_ > 0) return;
    char tmpl[] = "/tmp/yangsrv-apache-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    runDir_ = tmpl;
    // mkdtemp creates the directory as 0700; widening it lets processes running as other users
    // read it.
    chmod(runDir_.c_str(), 0755);
    mkdir((runDir_ + "/htdocs").c_str(), 0755);
    port_ = freeLoopbackPort();

    std::string conf = readFile(YANGSRV_CONF_TEMPLATE);
    replaceAll(conf, "@RUN_DIR@", runDir_);
    replaceAll(conf, "@PORT@", std::to_string(port_));
    replaceAll(conf, "@MODULE@", YANGSRV_MODULE_PATH);
    replaceAll(conf, "@APACHE_MODULES@", "/usr/lib/apache2/modules");
    // Lines from addConfig go after the template, so they must be added before start.
    conf += extraConfig_;
    std::ofstream(runDir_ + "/httpd.conf") << conf;
    // Creating the offset file before fork means the shim finds "+0" from its first read.
    setClockOffset(0);

    std::string faketimeFile = runDir_ + "/faketime";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // Only the child unshares its mount namespace, and / is made recursively private so the
        // bind mount over /dev/log stays out of the parent's mounts; a failure exits with 127,
        // which the wait loop below reports with the error log.
        if (syslog_ && !syslog_->mountSource().empty()) {
            // A syslog daemon owns /dev/log: give Apache our sink in its place, privately.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(syslog_->mountSource().c_str(), "/dev/log", nullptr, MS_BIND, nullptr) != 0) {
                perror("cannot redirect /dev/log for apache");
                _exit(127);
            }
        }
        // FAKETIME_NO_CACHE makes libfaketime reread the offset file, so later setClockOffset
        // calls move the running server's clock; monotonic clocks stay real.
        if (clockShim_) {
            setenv("LD_PRELOAD", FAKETIME_LIB, 1);
            setenv("FAKETIME_TIMESTAMP_FILE", faketimeFile.c_str(), 1);
            setenv("FAKETIME_NO_CACHE", "1", 1);
            setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
        }
        std::string conf = runDir_ + "/httpd.conf";
        // -DFOREGROUND keeps apache2 in the forked process, so pid_ is the server itself and stop
        // can signal and reap it.
        execl("/usr/sbin/apache2", "apache2", "-d", runDir_.c_str(), "-f", conf.c_str(), "-DFOREGROUND",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls every 50 ms for up to 15 s; an exited child is reaped and its error log thrown, and a
    // timed-out one is stopped before throwing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!loopbackPortAccepts(port_)) {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("apache exited at start: " + errorLog());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("apache did not start: " + errorLog());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ApacheServer::stop() {
    stopChild(pid_);
    pid_ = -1;
}
