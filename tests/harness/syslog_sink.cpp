#include "syslog_sink.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int bindDatagram(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    chmod(path.c_str(), 0666);  // Apache's workers are not root
    return fd;
}

// "<135>Dec 12 18:00:00 apache2[123]: HALDIX: text" -> level 7, "HALDIX: text"
LogLine parse(const std::string& raw) {
    LogLine line{-1, raw};
    if (raw.size() > 2 && raw[0] == '<') {
        size_t close = raw.find('>');
        if (close != std::string::npos) line.level = std::atoi(raw.c_str() + 1) & 7;
    }
    // "<PRI>" and the 15-character time stamp, then the tag (with or without "[pid]") and ": ".
    size_t close = raw.find('>');
    size_t tagStart = close == std::string::npos ? 0 : close + 1 + 16;
    size_t colon = tagStart < raw.size() ? raw.find(": ", tagStart) : std::string::npos;
    if (colon != std::string::npos) line.text = raw.substr(colon + 2);
    while (!line.text.empty() && (line.text.back() == '\0')) line.text.pop_back();
    return line;
}

}  // namespace

SyslogSink::SyslogSink() {
    struct stat st;
    if (lstat("/dev/log", &st) != 0) {
        path_ = "/dev/log";
        fd_ = bindDatagram(path_);
    } else {
        char tmpl[] = "/tmp/yangsrv-syslog-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        dir_ = tmpl;
        chmod(dir_.c_str(), 0755);
        path_ = dir_ + "/log";
        fd_ = bindDatagram(path_);
        mountSource_ = path_;
    }
    if (fd_ < 0) throw std::runtime_error("cannot listen for syslog at " + path_);
    reader_ = std::thread([this] {
        char buf[8192];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            int n = poll(&p, 1, 100);
            {
                std::lock_guard<std::mutex> g(mutex_);
                if (stop_) return;
            }
            if (n <= 0) continue;
            // Read under the lock, so that clear() sees every datagram either queued or taken.
            std::lock_guard<std::mutex> g(mutex_);
            ssize_t len = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
            if (len <= 0) continue;
            lines_.push_back(parse(std::string(buf, static_cast<size_t>(len))));
        }
    });
}

SyslogSink::~SyslogSink() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        stop_ = true;
    }
    reader_.join();
    close(fd_);
    unlink(path_.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
}

std::vector<LogLine> SyslogSink::lines() const {
    std::lock_guard<std::mutex> g(mutex_);
    return lines_;
}

void SyslogSink::clear() {
    // What was logged before now is already queued on the socket (a local datagram is delivered
    // when it is sent): drop it too, or it would be read as logged after the clear.
    std::lock_guard<std::mutex> g(mutex_);
    char buf[8192];
    while (recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
    lines_.clear();
}

std::vector<LogLine> SyslogSink::waitFor(const std::string& part, int ms) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::vector<LogLine> found;
        for (const auto& l : lines())
            if (l.text.find(part) != std::string::npos) found.push_back(l);
        if (!found.empty() || std::chrono::steady_clock::now() >= deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
