// A real Apache (event MPM, one process, several threads) on a free loopback port, loading
// the built module with the project's configuration. Stopped with the object.
#pragma once

#include <string>

#include <sys/types.h>

class SyslogSink;

// Whether something listens on `port` of 127.0.0.1 (a connection is made and closed at once).
bool loopbackPortAccepts(int port);

class ApacheServer {
public:
    // `syslog`: where the module's syslog lines go (may be null: the machine's /dev/log).
    // `clockShim`: Apache's clock can be moved (setClockOffset); off, it runs as the README
    // runs it.
    explicit ApacheServer(const SyslogSink* syslog = nullptr, bool clockShim = true);
    ~ApacheServer();
    ApacheServer(const ApacheServer&) = delete;
    ApacheServer& operator=(const ApacheServer&) = delete;

    // Lines appended to the configuration before start (another module to load, say).
    void addConfig(const std::string& lines) { extraConfig_ += lines + "\n"; }

    void start();
    void stop();

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string url(const std::string& path) const;
    const std::string& runDir() const { return runDir_; }
    std::string errorLog() const;

    // Moves Apache's clock (time(), gettimeofday) by `seconds` from real time.
    void setClockOffset(long seconds);

private:
    const SyslogSink* syslog_;
    bool clockShim_;
    std::string extraConfig_;
    std::string runDir_;
    int port_ = 0;
    pid_t pid_ = -1;
};
