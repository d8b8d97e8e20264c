/*
 * Serves the simulated daemons' RPC programs from one background thread and holds their state. The
 * constructor builds every registered Section from the node JSON and keeps a copy as the reset
 * point. start takes a file lock, creates the semaphores, launches the service thread and then
 * registers each program. Registration and unregistration are handed to that thread as queued
 * tasks, so the RPC library is only touched there. Each incoming call passes through
 * yrpc_svc_invoke into invoke. invoke logs the call and applies the faults tests set, all under
 * the state mutex that lock() also takes.
 */
#include "sim.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rpc/pmap_clnt.h>
#include <rpc/rpcb_clnt.h>

#include "programs.inc"
#include "yrpc.h"

namespace nodesim {

namespace {

// Set by start and cleared by stop. When it is null, yrpc_svc_invoke calls the procedure directly.
Simulator* serving = nullptr;

// Held while a simulator has the programs registered: rpcbind has one registration per
// program, so two simulators on one machine would take each other's.
constexpr const char* kRegistrationLock = "/tmp/yangsrv-nodesim.lock";

// All four are created at 0 except autoSaveConfigSem, which starts at 1.
const char* const kSemaphores[] = {"autoSaveConfigSem", "configChangedSem", "cacheConfigChangedSem",
                                   "configLocalMnChangedSem"};

// The address has port 0, so the kernel picks a free port. getsockname then reads it back into
// *port. On a bind or listen failure the socket is closed before throwing.
int loopbackSocket(int type, unsigned short* port) {
    int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + strerror(errno));
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (type == SOCK_STREAM && listen(fd, 64) != 0)) {
        int e = errno;
        close(fd);
        throw std::runtime_error(std::string("bind/listen on loopback: ") + strerror(e));
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// Returns 0 when the socket is not IPv4 or cannot be queried, which never equals a program's port.
unsigned short localPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return 0;
    return ntohs(a.sin_port);
}

}  // namespace

// Decodes from an in-memory XDR stream over the recorded bytes and returns whether the filter
// succeeded.
bool CallRecord::decodeInto(xdrproc_t filter, void* value) const {
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char*>(args.data()), static_cast<u_int>(args.size()), XDR_DECODE);
    bool ok = filter(&xdrs, value);
    xdr_destroy(&xdrs);
    return ok;
}

// A non-null tcp marks a program as registered. startProgram and stopProgram check it, so calling
// either twice does nothing the second time.
struct Simulator::Program {
    const char* name;
    unsigned long number;
    unsigned long version;
    void (*dispatch)(struct svc_req*, SVCXPRT*);
    bool udpToo = false;
    SVCXPRT* tcp = nullptr;
    SVCXPRT* udp = nullptr;
    unsigned short tcpPort = 0;
};

struct Simulator::Impl {
    std::vector<Program> programs;
    std::thread thread;
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    bool started = false;
    int lockFd = -1;

    std::mutex taskMutex;
    std::condition_variable taskDone;
    // Each task carries a pointer to its caller's done flag, which is set under taskMutex after
    // the task has run.
    std::deque<std::pair<std::function<void()>, bool*>> tasks;

    std::mutex stateMutex;  // sections, call log, faults
    std::vector<CallRecord> log;
    // Faults are keyed by program and procedure only, so every version of a procedure shares them.
    std::map<std::pair<unsigned long, unsigned long>, std::function<void(void*)>> mutators;
    std::map<std::pair<unsigned long, unsigned long>, std::function<bool(void*)>> refusers;
    std::set<std::pair<unsigned long, unsigned long>> silent;
    std::set<std::pair<unsigned long, unsigned long>> failing;
    std::map<std::string, sem_t*> semaphores;

    Program* find(unsigned long number) {
        for (auto& p : programs)
            if (p.number == number) return &p;
        return nullptr;
    }
};

Simulator::Simulator(const std::string& nodeFile) : impl_(new Impl) {
    const std::string path = nodeFile.empty() ? defaultNodeFile() : nodeFile;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("node file " + path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error("node file " + path + ": not a JSON object");
    for (const SectionType& t : sectionTypes()) {
        // Guards against one type being registered twice, which would otherwise leave a single
        // section serving two registrations.
        if (sections_.count(t.type)) throw std::logic_error("a section type registered twice");
        std::unique_ptr<Section> s = t.create();
        try {
            // An empty member loads the whole document. A named member loads only when the file
            // has it. A null member never loads, leaving the default state.
            if (t.member && *t.member == '\0') {
                s->load(doc);
            } else if (t.member) {
                auto m = doc.FindMember(t.member);
                if (m != doc.MemberEnd()) s->load(m->value);
            }
        } catch (const NodeFileError& e) {
            std::string where = t.member && *t.member ? std::string(t.member) + ": " : "";
            throw std::runtime_error("node file " + path + ": " + where + e.what());
        }
        sections_.emplace(t.type, Held{t, std::move(s)});
    }
    // Taken after every section has loaded; reset() assigns from it.
    loaded_ = snapshot();

// Each NODESIM_PROGRAM entry that NODESIM_PROGRAMS expands to appends one Program.
#define NODESIM_PROGRAM(name, number, version, dispatch) \
    impl_->programs.push_back(Program{name, number, version, dispatch});
    NODESIM_PROGRAMS
#undef NODESIM_PROGRAM
    // User authentication reaches its daemon over UDP; everything else over TCP.
    for (auto& p : impl_->programs)
        if (p.number == 0x20000003) p.udpToo = true;
}

// Errors from stop are swallowed so that destruction never throws.
Simulator::~Simulator() {
    try {
        stop();
    } catch (...) {
    }
}

std::string Simulator::defaultNodeFile() { return std::string(NODESIM_NODES_DIR) + "/default.json"; }

Simulator* Simulator::current() { return serving; }

Simulator& Simulator::running() {
    if (!serving) throw std::logic_error("no simulator running");
    return *serving;
}

Section& Simulator::section(std::type_index type) {
    auto it = sections_.find(type);
    if (it == sections_.end()) throw std::logic_error(std::string("no section of type ") + type.name());
    return *it->second.state;
}

Snapshot Simulator::snapshot() const {
    Snapshot out;
    for (const auto& [type, held] : sections_) out.sections_.emplace(type, held.type.copy(*held.state));
    return out;
}

// Assigns into the existing sections, so references taken through state<T>() stay valid. at()
// throws for a type this simulator lacks.
void Simulator::restore(const Snapshot& snapshot) {
    for (const auto& [type, saved] : snapshot.sections_) {
        Held& held = sections_.at(type);
        held.type.assign(*held.state, *saved);
    }
}

void Simulator::reset(std::type_index type) {
    Held& held = sections_.at(type);
    held.type.assign(*held.state, *loaded_.sections_.at(type));
}

std::unique_lock<std::mutex> Simulator::lock() { return std::unique_lock<std::mutex>(impl_->stateMutex); }

// The order matters: the service thread must be running before the programs are registered,
// because startProgram queues its work on that thread.
void Simulator::start(int lockWaitSeconds) {
    if (impl_->started) return;
    if (serving) throw std::logic_error("one simulator per process");

    impl_->lockFd = open(kRegistrationLock, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (impl_->lockFd < 0) throw std::runtime_error(std::string("cannot open ") + kRegistrationLock);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lockWaitSeconds);
    // Retries every 200 ms until the deadline. With lockWaitSeconds 0, one failed attempt throws
    // at once.
    while (flock(impl_->lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            close(impl_->lockFd);
            impl_->lockFd = -1;
            throw RegistrationBusy("another nodesim holds the daemons' rpcbind registrations (" +
                                   std::string(kRegistrationLock) + "); stop it first");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // The semaphores the daemons create: no automatic save running, no change marked.
    // Open to every user: Apache's workers do not run as root.
    mode_t old = umask(0);
    for (const char* name : kSemaphores) {
        // Unlinking first means a semaphore left by an earlier run is recreated at its initial
        // value instead of being opened with its old count. One that fails to open is left out of
        // the map, so setSemaphore rejects it.
        sem_unlink(name);
        sem_t* s = sem_open(name, O_CREAT, 0666, std::strcmp(name, "autoSaveConfigSem") == 0 ? 1 : 0);
        if (s != SEM_FAILED) impl_->semaphores[name] = s;
    }
    umask(old);

    if (pipe2(impl_->wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    serving = this;
    impl_->stopping = false;
    impl_->thread = std::thread([this] {
        while (!impl_->stopping) {
            // Rebuilt on every pass because svc_pollfd changes as connections are accepted and
            // closed. The wake pipe is appended last.
            std::vector<pollfd> fds(svc_pollfd, svc_pollfd + svc_max_pollfd);
            fds.push_back(pollfd{impl_->wake[0], POLLIN, 0});
            // The 500 ms time-out rechecks stopping even if no wake byte arrives.
            int n = poll(fds.data(), fds.size(), 500);
            if (n > 0) {
                bool woken = fds.back().revents != 0;
                // The count passed to svc_getreq_poll excludes the wake pipe entry, which the RPC
                // library does not own.
                int ready = n - (woken ? 1 : 0);
                if (ready > 0) {
                    // Procedures run under stateMutex. This is why a test holding lock() delays
                    // every call until it releases it.
                    std::lock_guard<std::mutex> g(impl_->stateMutex);
                    svc_getreq_poll(fds.data(), ready);
                }
                if (woken) {
                    char buf[64];
                    // The pipe is non-blocking, so the loop ends when read finds it empty.
                    while (read(impl_->wake[0], buf, sizeof buf) > 0) {
                    }
                }
            }
            // Queued tasks run after each poll pass. taskMutex is released while each task runs,
            // so other threads can keep queueing.
            std::unique_lock<std::mutex> g(impl_->taskMutex);
            while (!impl_->tasks.empty()) {
                auto t = impl_->tasks.front();
                impl_->tasks.pop_front();
                g.unlock();
                t.first();
                g.lock();
                *t.second = true;
            }
            impl_->taskDone.notify_all();
        }
    });
    impl_->started = true;
    for (auto& p : impl_->programs) startProgram(p.number);
}

// Blocks until the service thread has run the task and rethrows whatever the task threw. Called
// from the service thread itself, it would wait forever.
void Simulator::runOnServiceThread(const std::function<void()>& task) {
    if (!impl_->started) throw std::logic_error("simulator not started");
    std::exception_ptr error;
    bool done = false;
    {
        std::lock_guard<std::mutex> g(impl_->taskMutex);
        impl_->tasks.emplace_back(
            [&] {
                try {
                    task();
                } catch (...) {
                    error = std::current_exception();
                }
            },
            &done);
    }
    // The wake byte interrupts poll, so the task runs without waiting up to 500 ms.
    char c = 1;
    (void)!write(impl_->wake[1], &c, 1);
    std::unique_lock<std::mutex> g(impl_->taskMutex);
    impl_->taskDone.wait(g, [&] { return done; });
    if (error) std::rethrow_exception(error);
}

void Simulator::startProgram(unsigned long number) {
    Program* p = impl_->find(number);
    if (!p) throw std::invalid_argument("unknown program");
    runOnServiceThread([p] {
        if (p->tcp) return;
        netconfig* tcp = getnetconfigent("tcp");
        netconfig* udp = getnetconfigent("udp");
        // Clears any earlier registration of this program and version before registering again.
        rpcb_unset(p->number, p->version, nullptr);  // a registration left by a crashed run
        // Each start binds a new ephemeral port, so a restarted program listens somewhere new.
        int fd = loopbackSocket(SOCK_STREAM, &p->tcpPort);
        p->tcp = svc_vc_create(fd, 0, 0);
        bool ok = p->tcp && svc_reg(p->tcp, p->number, p->version, p->dispatch, tcp);
        if (ok && p->udpToo) {
            unsigned short port;
            int ufd = loopbackSocket(SOCK_DGRAM, &port);
            p->udp = svc_dg_create(ufd, 0, 0);
            ok = p->udp && svc_reg(p->udp, p->number, p->version, p->dispatch, udp);
        }
        freenetconfigent(tcp);
        freenetconfigent(udp);
        // Thrown on the service thread and rethrown by runOnServiceThread in the caller. In start,
        // it ends the loop over programs.
        if (!ok)
            throw std::runtime_error(std::string("cannot register program ") + p->name +
                                     " with rpcbind (is rpcbind running?)");
    });
}

void Simulator::stopProgram(unsigned long number) {
    Program* p = impl_->find(number);
    if (!p) throw std::invalid_argument("unknown program");
    runOnServiceThread([p] {
        if (!p->tcp) return;
        svc_unreg(p->number, p->version);
        // Connections accepted for this program share its listening port: shut them down so
        // that clients see the daemon go away, as when a daemon process ends.
        for (int i = 0; i < svc_max_pollfd; ++i) {
            int fd = svc_pollfd[i].fd;
            // Accepted connections share the listener's local port. The listener itself is skipped
            // here, because svc_destroy handles it.
            if (fd >= 0 && fd != p->tcp->xp_fd && localPort(fd) == p->tcpPort) {
                int type = 0;
                socklen_t len = sizeof type;
                // Only TCP sockets are shut down; a UDP socket with the same port number is left
                // alone.
                if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM)
                    shutdown(fd, SHUT_RDWR);
            }
        }
        svc_destroy(p->tcp);
        p->tcp = nullptr;
        if (p->udp) {
            svc_destroy(p->udp);
            p->udp = nullptr;
        }
    });
}

// Programs are unregistered while the service thread still runs tasks. Only then is it told to
// stop and joined. Closing lockFd releases the flock for another process.
void Simulator::stop() {
    if (!impl_->started) return;
    for (auto& p : impl_->programs) stopProgram(p.number);
    impl_->stopping = true;
    char c = 1;
    (void)!write(impl_->wake[1], &c, 1);
    impl_->thread.join();
    close(impl_->wake[0]);
    close(impl_->wake[1]);
    for (auto& s : impl_->semaphores) {
        sem_close(s.second);
        sem_unlink(s.first.c_str());
    }
    impl_->semaphores.clear();
    impl_->started = false;
    serving = nullptr;
    if (impl_->lockFd >= 0) {
        close(impl_->lockFd);
        impl_->lockFd = -1;
    }
}

std::vector<CallRecord> Simulator::calls(unsigned long program) const {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    // Program 0 returns the whole log. Either way the copy is made under the state mutex.
    if (program == 0) return impl_->log;
    std::vector<CallRecord> out;
    for (const auto& c : impl_->log)
        if (c.program == program) out.push_back(c);
    return out;
}

void Simulator::clearCalls() {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    impl_->log.clear();
}

void Simulator::setMutator(unsigned long program, unsigned long procedure, std::function<void(void*)> mutate) {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    // One mutator per program and procedure; a later call replaces the earlier one.
    impl_->mutators[{program, procedure}] = std::move(mutate);
}

void Simulator::setRefuser(unsigned long program, unsigned long procedure, std::function<bool(void*)> refuse) {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    impl_->refusers[{program, procedure}] = std::move(refuse);
}

void Simulator::noReply(unsigned long program, unsigned long procedure) {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    impl_->silent.insert({program, procedure});
}

void Simulator::failCall(unsigned long program, unsigned long procedure) {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    impl_->failing.insert({program, procedure});
}

void Simulator::clearFaults() {
    std::lock_guard<std::mutex> g(impl_->stateMutex);
    impl_->mutators.clear();
    impl_->refusers.clear();
    impl_->silent.clear();
    impl_->failing.clear();
}

// Raises by posting and lowers by sem_trywait, stopping early if a wait fails. From 0 to 2, for
// example, that is two posts.
void Simulator::setSemaphore(const std::string& name, int value) {
    auto it = impl_->semaphores.find(name);
    if (it == impl_->semaphores.end()) throw std::invalid_argument("no semaphore " + name);
    int now = 0;
    sem_getvalue(it->second, &now);
    while (now < value) {
        sem_post(it->second);
        ++now;
    }
    while (now > value && sem_trywait(it->second) == 0) --now;
}

int Simulator::semaphore(const std::string& name) const {
    auto it = impl_->semaphores.find(name);
    if (it == impl_->semaphores.end()) throw std::invalid_argument("no semaphore " + name);
    // Stays -1 if sem_getvalue does not fill it.
    int v = -1;
    sem_getvalue(it->second, &v);
    return v;
}

// Runs on the service thread with the state lock held.
char* Simulator::invoke(struct svc_req* rqstp, xdrproc_t xargs, char* argument, xdrproc_t xres,
                        char* (*local)(char*, struct svc_req*), bool& fail) {
    // The call is logged before any fault is checked, so silent and failing calls appear in the
    // log too.
    fail = false;
    CallRecord rec;
    rec.program = rqstp->rq_prog;
    rec.version = rqstp->rq_vers;
    rec.procedure = rqstp->rq_proc;
    if (xargs != reinterpret_cast<xdrproc_t>(xdr_void)) {
        // xdr_sizeof gives the exact encoded length. If encoding fails, args is left empty and
        // decode will fail.
        u_long size = xdr_sizeof(xargs, argument);
        rec.args.resize(size);
        XDR xdrs;
        xdrmem_create(&xdrs, rec.args.data(), static_cast<u_int>(size), XDR_ENCODE);
        if (!xargs(&xdrs, argument)) rec.args.clear();
        xdr_destroy(&xdrs);
    }
    // A long-running stand-in keeps the recent calls only.
    constexpr size_t kMaxLog = 100000;
    // At 100000 entries the oldest 50000 are dropped before appending, leaving 50001.
    if (impl_->log.size() >= kMaxLog) impl_->log.erase(impl_->log.begin(), impl_->log.begin() + kMaxLog / 2);
    impl_->log.push_back(std::move(rec));

    std::pair<unsigned long, unsigned long> key{rqstp->rq_prog, rqstp->rq_proc};
    // Neither a silent nor a failing call runs the procedure, so the state is untouched.
    if (impl_->silent.count(key)) return nullptr;
    if (impl_->failing.count(key)) {
        fail = true;
        return nullptr;
    }
    auto refuser = impl_->refusers.find(key);
    if (refuser != impl_->refusers.end()) {
        // A refused call leaves the state as it found it.
        const Snapshot before = snapshot();
        char* result = local(argument, rqstp);
        if (result && refuser->second(result)) restore(before);
        return result;
    }
    char* result = local(argument, rqstp);
    auto m = impl_->mutators.find(key);
    // The mutator runs only when the procedure produced a reply, and after the procedure has run.
    if (result && m != impl_->mutators.end()) m->second(result);
    (void)xres;
    return result;
}

}  // namespace nodesim

// C hook for the generated dispatch code. Without a running simulator it calls the procedure
// directly. A failing call gets its system-error reply here, and null is returned.
extern "C" char* yrpc_svc_invoke(struct svc_req* rqstp, SVCXPRT* transp, xdrproc_t xargs, char* argument,
                                 xdrproc_t xres, yrpc_local_proc local) {
    nodesim::Simulator* sim = nodesim::Simulator::current();
    if (!sim) return local(argument, rqstp);
    bool fail = false;
    char* result = sim->invoke(rqstp, xargs, argument, xres, local, fail);
    if (fail) svcerr_systemerr(transp);
    return result;
}
