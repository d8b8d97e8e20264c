// Client handles and per-program locks for the daemons' ONC RPC programs.
//
// A stub's result and a client handle are process-wide, and Apache runs requests on several
// threads. Every caller therefore holds the lock of the program from before it takes its
// handle until it has copied out what it needs from the stub's result:
//
//     yrpc::ProgramLock lock(USERACCOUNTING_PROG);
//     rpcUaAuthResult* res = rpc_ua_rest_authenticate_1(user, pw, rpcUACreateRoutine());
//     bool ok = res && res->code == 0;
//
// Requests to different programs run in parallel.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>

#include "yrpc.h"

namespace yrpc {

constexpr const char* kHost = "localhost";
constexpr unsigned long kVersion = 1;

class ProgramLock {
public:
    explicit ProgramLock(unsigned long program);
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
};

// One client handle of one creator. Made by clnt_create on first use, and made again after a
// failed creation, after a call on it failed in transport, or when the daemon closed its
// connection while it was idle (a restarted daemon is found again). The caller holds the
// program's lock.
class Handle {
public:
    struct Options {
        const char* transport = "tcp";
        long timeoutSeconds = 0;  // set on the handle after creation when not 0
    };

    explicit Handle(unsigned long program) : Handle(program, Options{}) {}
    Handle(unsigned long program, Options options) : program_(program), options_(options) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    CLIENT* get();

private:
    unsigned long program_;
    Options options_;
    CLIENT* client_ = nullptr;
};

}  // namespace yrpc

namespace yrpc {

// Entries of a fixed vector that a reader may look at, whatever count the daemon sent
// (a negative count means none).
template <class Count, class T, size_t N>
constexpr size_t entriesInVector(Count count, const T (&)[N]) {
    static_assert(std::is_integral<Count>::value, "a count is an integer");
    if constexpr (std::is_signed<Count>::value) {
        if (count < 0) return 0;
    }
    return static_cast<unsigned long long>(count) < N ? static_cast<size_t>(count) : N;
}

// A text in a fixed character field (char or unsigned char), up to its first NUL and never
// past the field.
template <class Ch, size_t N>
std::string textOfField(const Ch (&field)[N]) {
    static_assert(sizeof(Ch) == 1, "a text field holds bytes");
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace yrpc
