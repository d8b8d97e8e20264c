// nodesim: stand-in for the node's management daemons.
//
// One Simulator per process. start() registers every program of rpc/ with the local rpcbind
// (version 1, TCP on 127.0.0.1; the user accounting program on UDP too) and serves them on a
// thread of its own. The procedures the modules read and write keep real state: each program
// its own Section (section.h), loaded from its member of a node description file; the others
// answer a well-formed zero record.
//
// Tests host it in their own process: seed and inspect the state under lock(), read the call
// log with the decoded arguments, make a procedure refuse (change its reply) or not answer,
// and stop a program to play a daemon that is down.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <rpc/rpc.h>

#include "node.h"
#include "section.h"

namespace nodesim {

// One call as the daemon received it: the arguments in their XDR form.
struct CallRecord {
    unsigned long program = 0;
    unsigned long version = 0;
    unsigned long procedure = 0;
    std::string args;  // XDR bytes of the decoded argument (empty for none)

    // The argument decoded again into its record; texts and arrays are owned by the result.
    template <class T>
    std::shared_ptr<T> decode(xdrproc_t filter) const {
        auto* value = new T();
        std::shared_ptr<T> out(value, [filter](T* p) {
            xdr_free(filter, reinterpret_cast<char*>(p));
            delete p;
        });
        if (!decodeInto(filter, value)) throw std::runtime_error("call arguments do not decode");
        return out;
    }

private:
    bool decodeInto(xdrproc_t filter, void* value) const;
};

// Every section's state at one moment, for a test to put back (Simulator::restore).
class Snapshot {
public:
    Snapshot() = default;
    Snapshot(Snapshot&&) = default;
    Snapshot& operator=(Snapshot&&) = default;

private:
    friend class Simulator;
    std::map<std::type_index, std::unique_ptr<Section>> sections_;
};

// Thrown when another process holds the daemons' registrations.
class RegistrationBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Simulator {
public:
    // Creates every registered section and loads it from the node description
    // (defaultNodeFile() when empty). Throws std::runtime_error naming the file and the problem.
    explicit Simulator(const std::string& nodeFile = "");
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Registers every program and starts serving. Waits up to lockWaitSeconds for another
    // holder of the registrations to finish, then throws RegistrationBusy.
    void start(int lockWaitSeconds = 120);
    void stop();

    // A daemon going down and coming back: unregistered, transports closed (clients see
    // their connections fail), then registered again on new ports.
    void stopProgram(unsigned long program);
    void startProgram(unsigned long program);

    // The programs' state. Hold the lock while reading or changing it; the daemons'
    // procedures run under the same lock.
    std::unique_lock<std::mutex> lock();
    // A program's section by its type: sim.state<nodesim::UserAccounting>().
    template <class T>
    T& state() {
        return static_cast<T&>(section(typeid(T)));
    }
    // The section shared by the programs that address the node's ports (node.h).
    Node& node() { return state<Node>(); }
    // Every section copied, and copied back (sections keep their address).
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);
    // The same for a caller that does not hold the lock: taken for the copy.
    Snapshot lockedSnapshot() {
        auto held = lock();
        return snapshot();
    }
    void lockedRestore(const Snapshot& saved) {
        auto held = lock();
        restore(saved);
    }
    // Back to the node file: every section, or one.
    void reset() { restore(loaded_); }
    template <class T>
    void reset() {
        reset(typeid(T));
    }

    // Call log, oldest first.
    std::vector<CallRecord> calls(unsigned long program = 0) const;
    void clearCalls();

    // The procedure's reply is changed by `mutate` before it is sent (a refusal code, say).
    template <class R>
    void onReply(unsigned long program, unsigned long procedure, std::function<void(R&)> mutate) {
        setMutator(program, procedure, [mutate](void* r) { mutate(*static_cast<R*>(r)); });
    }
    // The procedure's calls may be refused: `refuse` sees the reply the procedure made, turns it
    // into a refusal when it refuses this call, and says so; what the procedure changed in the
    // stand-in's state is then put back, as a daemon that refuses changes nothing.
    template <class R>
    void refuseReply(unsigned long program, unsigned long procedure, std::function<bool(R&)> refuse) {
        setRefuser(program, procedure, [refuse](void* r) { return refuse(*static_cast<R*>(r)); });
    }
    // The procedure receives calls but sends no reply: the caller waits for its whole time-out.
    void noReply(unsigned long program, unsigned long procedure);
    // The procedure receives calls and answers each with an RPC error (a system error) at once.
    void failCall(unsigned long program, unsigned long procedure);
    void clearFaults();

    // The configuration semaphores the daemons own ("autoSaveConfigSem" and the three marks).
    void setSemaphore(const std::string& name, int value);
    int semaphore(const std::string& name) const;

    static std::string defaultNodeFile();

    // For the dispatch hook.
    static Simulator* current();
    // The running simulator; throws std::logic_error when there is none.
    static Simulator& running();
    // Null and `fail` false: no reply; null and `fail` true: an RPC error reply.
    char* invoke(struct svc_req* rqstp, xdrproc_t xargs, char* argument, xdrproc_t xres,
                 char* (*local)(char*, struct svc_req*), bool& fail);

private:
    struct Program;
    struct Impl;
    void setMutator(unsigned long program, unsigned long procedure, std::function<void(void*)> mutate);
    void setRefuser(unsigned long program, unsigned long procedure, std::function<bool(void*)> refuse);
    void runOnServiceThread(const std::function<void()>& task);
    Section& section(std::type_index type);
    void reset(std::type_index type);

    struct Held {
        SectionType type;
        std::unique_ptr<Section> state;
    };
    std::map<std::type_index, Held> sections_;
    Snapshot loaded_;  // as the node file has them
    std::unique_ptr<Impl> impl_;
};

// A section of the running simulator, for the daemons' procedures (which run under its lock).
template <class T>
T& state() {
    return Simulator::running().state<T>();
}

}  // namespace nodesim
