// Test support for libipclink and eventrelay: private namespaces, queues, gates and captured output.
#pragma once

#include <sys/types.h>

#include <string>

namespace ipctest {

// The daemon's fixed paths; inside the tests' private mounts they are the tests' own.
inline constexpr const char *kFifoPath = "/var/run/hasses/SSE_EVENT";
inline constexpr const char *kPidFile = "/var/tmp/eventrelay.pid";

// Whether the process runs in its own IPC and mount namespaces; when not, the error says why, and
// the tests skip rather than touch the queues, semaphores and files of a running node.
bool isolated();
const std::string &isolationError();

// Removes both queues, both gates, the pid file and the FIFO, so that each test starts bare.
void resetIpcState();

int queueId(key_t key);
int queuedCount(key_t key);
// Puts a message of `size` text bytes into a queue as a foreign producer would (no library involved).
void sendRaw(key_t key, long type, const std::string &text, size_t size = 2000);

// A gate semaphore as the daemons create it.
void createGate(const char *name, unsigned value);
void postGate(const char *name);

// The System V queue limit of this (private) namespace; restored when the guard goes.
class QueueLimit {
public:
    explicit QueueLimit(int limit);
    ~QueueLimit();
    QueueLimit(const QueueLimit &) = delete;
    QueueLimit &operator=(const QueueLimit &) = delete;

private:
    std::string saved_;
};

// Collects what the process writes to standard output while it lives.
class CaptureStdout {
public:
    CaptureStdout();
    ~CaptureStdout();
    CaptureStdout(const CaptureStdout &) = delete;
    CaptureStdout &operator=(const CaptureStdout &) = delete;
    std::string text() const;

private:
    int savedFd_ = -1;
    std::string path_;
};

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &text);

} // namespace ipctest
