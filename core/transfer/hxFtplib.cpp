/*
 * Opens FTP control connections for the client library with a bounded connect and hands them over
 * as the library's own handle type. FtpConnect resolves the host, connects a non-blocking socket
 * against a deadline, fills a zeroed NetBufRecord with an empty buffer, reads the greeting,
 * restores the socket's flags and only then gives up ownership of socket, buffer and record.
 * FtpList and FtpRead2Buff accept only a data connection open for reading before calling the
 * library's FtpRead. ControlWatchdog runs a thread that shuts a duplicated control socket down if
 * its limit passes before destruction.
 */
#include "hxFtplib.h"

#include "hxFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hxFtp {
namespace {

using Clock = std::chrono::steady_clock;

// A server sending more than this without a line break makes the greeting fail.
constexpr std::size_t kMaxReplyLine = 4096;

void reportFailure(const char* step, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", step, why.c_str());
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// True once poll reports the descriptor, whatever revents holds, so an error or hang-up also
// counts; false at the deadline or on a poll error other than EINTR.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int waitMs = remainingMs(deadline);
        if (waitMs == 0) return false;
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, waitMs);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// One reply line, read a byte at a time so that nothing beyond the greeting is taken
// from the socket: the library reads the rest through its own buffer.
bool readReplyLine(int fd, Clock::time_point deadline, std::string& line) {
    line.clear();
    for (;;) {
        char c;
        // The socket is still non-blocking here, so an empty socket gives EAGAIN and the loop
        // waits in poll instead of blocking past the deadline.
        const ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1) {
            line.push_back(c);
            if (c == '\n') break;
            if (line.size() > kMaxReplyLine) return false;
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!waitFor(fd, POLLIN, deadline)) return false;
    }
    // The library hands out reply lines ending in "\n" only.
    if (line.size() >= 2 && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
    return true;
}

void storeResponse(NetBufRecord& rec, const std::string& line) {
    const std::size_t n = std::min(line.size(), sizeof rec.response - 1);
    std::memcpy(rec.response, line.data(), n);
    rec.response[n] = '\0';
}

// The server's greeting, single- or multi-line ("220-" ... "220 "); the last line stays
// in the record as the library's last response. True for a 2xx greeting.
bool readGreeting(NetBufRecord& rec, Clock::time_point deadline) {
    std::string line;
    if (!readReplyLine(rec.handle, deadline, line)) return false;
    storeResponse(rec, line);
    // Example: "220-Welcome" sets last to "220 ", and lines are read until one begins with "220 ";
    // each line in between overwrites the stored response.
    if (line.size() >= 4 && line[3] == '-') {
        const std::string last = line.substr(0, 3) + " ";
        do {
            if (!readReplyLine(rec.handle, deadline, line)) return false;
            storeResponse(rec, line);
        } while (line.compare(0, 4, last) != 0);
    }
    return rec.response[0] == '2';
}

bool resolve(const std::string& hostText, sockaddr_in& address) {
    std::string name = hostText;
    std::string service = "ftp";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const auto colon = hostText.find(':');
    if (colon != std::string::npos) {
        name = hostText.substr(0, colon);
        service = hostText.substr(colon + 1);
        // A service starting with a digit must be all digits up to 65535, so "21x" and "70000" are
        // refused; "0021" is written back as "21".
        if (!service.empty() && std::isdigit(static_cast<unsigned char>(service[0]))) {
            char* end = nullptr;
            errno = 0;
            const unsigned long port = std::strtoul(service.c_str(), &end, 10);
            if (*end != '\0' || errno != 0 || port > 65535) {
                reportFailure("getservbyname", "bad port " + service);
                return false;
            }
            service = std::to_string(port);
            hints.ai_flags = AI_NUMERICSERV;
        }
    }
    if (service.empty()) {
        reportFailure("getservbyname", "no port");
        return false;
    }
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(name.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        reportFailure(rc == EAI_SERVICE ? "getservbyname" : "gethostbyname", gai_strerror(rc));
        return false;
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
    // The hints allow IPv4 results only, so the first address is a sockaddr_in; owner frees the
    // list on return.
    std::memcpy(&address, found->ai_addr, sizeof address);
    return true;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

int FtpConnect(const char* host, netbuf** nControl) {
    if (host == nullptr || nControl == nullptr) return 0;
    // Taken before resolving, so time spent in getaddrinfo counts against the deadline, though
    // that call itself is not bounded by it.
    const auto deadline = Clock::now() + std::chrono::seconds(kConnectTimeoutSeconds);

    sockaddr_in address{};
    if (!resolve(host, address)) return 0;

    // Close-on-exec: transfer clients started by other requests must not inherit it.
    Socket sock(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (sock.get() < 0) {
        reportFailure("socket", errnoText(errno));
        return 0;
    }
    const int on = 1;
    if (setsockopt(sock.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        reportFailure("setsockopt", errnoText(errno));
        return 0;
    }
    const int savedFlags = fcntl(sock.get(), F_GETFL);
    // Non-blocking so that connect returns EINPROGRESS and the wait below can stop at the
    // deadline.
    if (savedFlags < 0 || fcntl(sock.get(), F_SETFL, savedFlags | O_NONBLOCK) != 0) {
        reportFailure("fcntl", errnoText(errno));
        return 0;
    }

    if (connect(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            reportFailure("connect", errnoText(errno));
            return 0;
        }
        if (!waitFor(sock.get(), POLLOUT, deadline)) {
            reportFailure("connect", errnoText(ETIMEDOUT));
            return 0;
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        if (getsockopt(sock.get(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
        if (soError != 0) {
            reportFailure("connect", errnoText(soError));
            return 0;
        }
    }

    // Allocated with the C allocator: FtpQuit releases the record and its buffer with free().
    std::unique_ptr<NetBufRecord, FreeDeleter> rec(
        static_cast<NetBufRecord*>(std::calloc(1, sizeof(NetBufRecord))));
    std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::malloc(kBufferSize)));
    if (!rec || !buffer) {
        reportFailure("calloc", errnoText(ENOMEM));
        return 0;
    }
    rec->handle = sock.get();
    rec->buf = buffer.get();
    // calloc left all other fields zero; these describe an empty buffer, nothing available and all
    // 8192 bytes free.
    rec->cput = rec->cget = rec->buf;
    rec->cavail = 0;
    rec->cleft = kBufferSize;
    rec->dir = kDirectionControl;
    rec->cmode = FTPLIB_PASSIVE;

    // Read before the flags are restored, since readReplyLine relies on EAGAIN to keep the
    // deadline; on failure the guards close the socket and free both blocks.
    if (!readGreeting(*rec, deadline)) return 0;
    if (fcntl(sock.get(), F_SETFL, savedFlags) != 0) {
        reportFailure("fcntl", errnoText(errno));
        return 0;
    }
    sock.release();
    buffer.release();
    *nControl = reinterpret_cast<netbuf*>(rec.release());
    return 1;
}

int FtpList(char* buffer, int size, netbuf* nData) {
    std::fputs("\nftpLib - FtpList", stdout);
    if (buffer == nullptr || size <= 0 || nData == nullptr) return 0;
    if (record(nData)->dir != kDirectionRead) return 0;
    return ::FtpRead(buffer, size, nData);
}

int FtpRead2Buff(char* buffer, int size, netbuf* nData) {
    if (buffer == nullptr || size < 0 || nData == nullptr) return 0;
    if (record(nData)->dir != kDirectionRead) return 0;
    std::vector<char> block(kBufferSize);
    int total = 0;
    for (;;) {
        const int n = ::FtpRead(block.data(), kBufferSize, nData);
        // A result of 0 or less ends the loop either way, so an error mid-transfer returns the
        // bytes so far, and an empty transfer also returns 0.
        if (n <= 0) break;
        // Example with size 10000: a first 8192-byte block is copied, a second of 2000 exceeds the
        // 1808 left, and the call returns 0 with partial data already in buffer.
        if (n > size - total) return 0;
        std::memcpy(buffer + total, block.data(), static_cast<std::size_t>(n));
        total += n;
    }
    return total;
}

ControlWatchdog::ControlWatchdog(netbuf* control, std::chrono::milliseconds limit)
    : fd_(control ? fcntl(record(control)->handle, F_DUPFD_CLOEXEC, 0) : -1) {
    thread_ = std::thread([this, limit] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_.wait_for(lock, limit, [this] { return finished_; }) && fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    });
}

ControlWatchdog::~ControlWatchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the thread cannot test the predicate, miss this change and sleep
        // out the full limit.
        finished_ = true;
    }
    done_.notify_all();
    // The duplicate is closed only after the thread has ended, so shutdown never reaches a closed
    // or reused descriptor.
    thread_.join();
    if (fd_ >= 0) close(fd_);
}

const char* FtpVersion() { return "ftplib Release 4.0 07-Jun-2013"; }

}  // namespace hxFtp
