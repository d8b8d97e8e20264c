// Receives what processes write to syslog, for tests that check log lines. Takes /dev/log
// when nothing listens there; when a syslog daemon owns it, the sink listens on a socket of
// its own, which ApacheServer mounts over /dev/log inside Apache's private mount namespace.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LogLine {
    int level;         // priority & 7
    std::string text;  // what follows "<tag>[pid]: "
};

class SyslogSink {
public:
    SyslogSink();
    ~SyslogSink();
    SyslogSink(const SyslogSink&) = delete;
    SyslogSink& operator=(const SyslogSink&) = delete;

    // The socket path to mount over /dev/log, or empty when the sink is /dev/log itself.
    const std::string& mountSource() const { return mountSource_; }

    std::vector<LogLine> lines() const;
    void clear();
    // Lines holding `part`, waiting up to `ms` for at least one.
    std::vector<LogLine> waitFor(const std::string& part, int ms = 2000) const;

private:
    int fd_ = -1;
    std::string path_;
    std::string dir_;
    std::string mountSource_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    bool stop_ = false;
};
