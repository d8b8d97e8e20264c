#include <poll.h>

#include <cstring>
#include <map>
#include <set>

#include "client.h"

namespace {

thread_local clnt_stat lastStatus = RPC_SUCCESS;

std::mutex failedMutex;
std::set<CLIENT*> failedHandles;

bool isTransportFailure(clnt_stat s) {
    return s == RPC_CANTSEND || s == RPC_CANTRECV || s == RPC_TIMEDOUT;
}

// Whether the daemon closed the connection of an idle stream handle (it stopped or restarted).
// A reply is read whole within its call, so an idle connection has nothing due: anything
// readable, the end of the stream included, means the handle is not fit for another call.
bool closedByDaemon(CLIENT* clnt) {
    int fd = -1;
    if (!clnt_control(clnt, CLGET_FD, reinterpret_cast<char*>(&fd)) || fd < 0) return false;
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

extern "C" {

int yrpc_begin(CLIENT* clnt, xdrproc_t result_filter, char* result, size_t size) {
    xdr_free(result_filter, result);
    std::memset(result, 0, size);
    if (clnt == nullptr) {
        lastStatus = RPC_FAILED;
        return 0;
    }
    return 1;
}

int yrpc_set_timeout(CLIENT* clnt, long seconds) {
    timeval tv{seconds, 0};
    if (!clnt_control(clnt, CLSET_TIMEOUT, reinterpret_cast<char*>(&tv))) {
        lastStatus = RPC_FAILED;
        return 0;
    }
    return 1;
}

enum clnt_stat yrpc_call(CLIENT* clnt, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp, xdrproc_t xres,
                         caddr_t resp, struct timeval timeout) {
    // The TCP transport sends what it encoded before it notices a failure: check first.
    if (xargs != reinterpret_cast<xdrproc_t>(xdr_void) && xdr_sizeof(xargs, argsp) == 0) {
        lastStatus = RPC_CANTENCODEARGS;
        return lastStatus;
    }
    lastStatus = clnt_call(clnt, proc, xargs, argsp, xres, resp, timeout);
    if (isTransportFailure(lastStatus)) {
        std::lock_guard<std::mutex> g(failedMutex);
        failedHandles.insert(clnt);
    }
    return lastStatus;
}

enum clnt_stat yrpc_last_status(void) { return lastStatus; }

int yrpc_handle_failed(CLIENT* clnt) {
    std::lock_guard<std::mutex> g(failedMutex);
    return failedHandles.count(clnt) != 0;
}

void yrpc_forget_handle(CLIENT* clnt) {
    std::lock_guard<std::mutex> g(failedMutex);
    failedHandles.erase(clnt);
}

}  // extern "C"

namespace yrpc {

namespace {
std::mutex& programMutex(unsigned long program) {
    static std::mutex tableMutex;
    static std::map<unsigned long, std::mutex> table;  // nodes never move
    std::lock_guard<std::mutex> g(tableMutex);
    return table[program];
}
}  // namespace

ProgramLock::ProgramLock(unsigned long program) : lock_(programMutex(program)) {}

CLIENT* Handle::get() {
    const bool stream = std::strcmp(options_.transport, "udp") != 0;
    if (client_ != nullptr && (yrpc_handle_failed(client_) || (stream && closedByDaemon(client_)))) {
        yrpc_forget_handle(client_);
        clnt_destroy(client_);
        client_ = nullptr;
    }
    if (client_ != nullptr) return client_;

    CLIENT* c = clnt_create(kHost, program_, kVersion, options_.transport);
    if (c == nullptr) return nullptr;
    if (std::strcmp(options_.transport, "udp") == 0) {
        // A connected socket reports a daemon that went away at once instead of after the
        // whole time-out.
        int on = 1;
        clnt_control(c, CLSET_CONNECT, reinterpret_cast<char*>(&on));
    }
    if (options_.timeoutSeconds != 0) {
        timeval tv{options_.timeoutSeconds, 0};
        if (!clnt_control(c, CLSET_TIMEOUT, reinterpret_cast<char*>(&tv))) {
            // Without its own time-out the handle would cut long operations short.
            clnt_destroy(c);
            return nullptr;
        }
    }
    client_ = c;
    return client_;
}

}  // namespace yrpc
