// eventrelay: relays the node's event and KPI messages from their queues into the FIFO of the
// Server-Sent Events server. It prints nothing itself; libipclink's diagnostics go to standard output.
#include "ipclink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr const char *kPidFile = "/var/tmp/eventrelay.pid";
constexpr const char *kSseFifo = "/var/run/hasses/SSE_EVENT";

enum ExitCode { kPidFileFailed = -1, kPipeFailed = -2, kCallbackFailed = -3, kRelayFailed = -4 };

// Single instance: the pid file stays open and locked for the life of the process, so its descriptor
// is deliberately never closed. Links are not followed (the daemon runs as root in a world-writable
// directory), and the file is truncated only once the lock is ours, so no earlier text is left behind.
bool lockPidFile()
{
    int fd = open(kPidFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    char text[32];
    int length = std::snprintf(text, sizeof text, "%d\n", static_cast<int>(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, length, 0) != length) {
        close(fd);
        return false;
    }
    return true;
}

} // namespace

int main()
{
    if (!lockPidFile())
        return kPidFileFailed;

    if (pipe_set_params(kSseFifo) != 0 || pipe_init() != 0)
        return kPipeFailed;

    // Once for the events queue and once for the KPI queue; the library keeps a single callback for
    // both, so the two registrations set the same one.
    if (msgq_registerCallbackFunction_type1(pipe_send) != 0)
        return kCallbackFailed;
    if (msgq_registerCallbackFunction_type1(pipe_send) != 0)
        return kCallbackFailed;

    // Each run stops the process until it is continued from outside, then relays until the receive
    // thread ends; a run that cannot start ends the daemon.
    for (;;) {
        if (msgq_createThread() != 0)
            return kRelayFailed;
        sleep(1);
    }
}
