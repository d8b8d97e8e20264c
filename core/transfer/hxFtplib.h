// What the file transfers add to the FTP client library: a connect that gives up after
// six seconds (the library's own waits as long as the system's TCP connect does), a few
// data connection readers, and ownership of a control connection.
#pragma once

#include <ftplib.h>
#include <sys/time.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace hxFtp {

// The library's connection record (release 4.0). The library keeps it private, but
// FtpConnect below must build one that the library's login, transfer and quit accept and
// later free with free(), so the layout has to match the library's exactly.
struct NetBufRecord {
    char* cput;
    char* cget;
    int handle;
    int cavail;
    int cleft;
    char* buf;
    int dir;
    netbuf* ctrl;
    netbuf* data;
    int cmode;
    struct timeval idletime;
    FtpCallback idlecb;
    void* idlearg;
    unsigned long xfered;
    unsigned long cbbytes;
    unsigned long xfered1;
    char response[1024];
};

constexpr int kBufferSize = 8192;         // the library's control buffer and read block
constexpr int kConnectTimeoutSeconds = 6;
// Longest wait for data on a data connection.
constexpr int kIdleTimeoutSeconds = 60;
// Longest whole operation (login, transfer, quit) on a control connection.
constexpr int kOperationTimeoutSeconds = 300;
constexpr int kDirectionControl = 0;
constexpr int kDirectionRead = 1;

inline NetBufRecord* record(netbuf* handle) { return reinterpret_cast<NetBufRecord*>(handle); }

// "host", "host:port" or "host:service" -> a logged-in-ready control connection with the
// server's 2xx greeting read. Returns 1 and stores the handle, or 0. The address is IPv4,
// resolved with getaddrinfo. Connect and greeting together get six seconds. Failures of
// the steps are written to standard error, prefixed with the step's name.
int FtpConnect(const char* host, netbuf** nControl);

// Writes "\nftpLib - FtpList" to standard output, then reads one block from a data
// connection open for reading as the library's FtpRead does. 0 on any other handle.
int FtpList(char* buffer, int size, netbuf* nData);

// Reads a whole transfer from a data connection open for reading into the buffer and
// returns its length; 0 when it would not fit or the handle is not open for reading.
int FtpRead2Buff(char* buffer, int size, netbuf* nData);

// Release text of the client library this code is built for.
const char* FtpVersion();

// Ends a control connection with exactly one FtpQuit, which also frees the handle.
struct FtpQuitter {
    void operator()(netbuf* handle) const { ::FtpQuit(handle); }
};
using FtpConnection = std::unique_ptr<netbuf, FtpQuitter>;

// The library waits for replies on its control connection without any limit, so a server that
// goes quiet would hold the request for ever. Past the limit the watchdog shuts the connection
// down, which ends the library's wait with a failure. It works on a duplicate of the socket,
// so it never touches a descriptor that the connection's quit has closed and someone reused.
class ControlWatchdog {
public:
    ControlWatchdog(netbuf* control, std::chrono::milliseconds limit);
    ~ControlWatchdog();
    ControlWatchdog(const ControlWatchdog&) = delete;
    ControlWatchdog& operator=(const ControlWatchdog&) = delete;

private:
    int fd_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace hxFtp
