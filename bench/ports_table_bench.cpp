// Load driver for the GET of a whole list: the example tree's interface-keyed list
// "example:ports/port" (tests/e2e/example) over nodes of 100, 1,000 and 5,000 Ethernet
// interfaces (or the sizes given), one request at a time over one kept-alive connection.
//
// Per node size it starts the stand-in daemons (the nodesim program, on a node file written
// here) and Apache with yangsrv and the example module, and measures:
//   module    the request through Apache and the example module, per entry;
//   stubs     the daemon calls the class makes for the same entries, made here directly
//             through the client stubs (the floor), and through the hxBll wrappers the class
//             uses (for attribution only);
// and, for the largest node, the resident size of Apache's worker idle and after the reply.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "apache.h"
#include "bench_common.h"
#include "client.h"
#include "hxBll.h"
#include "hxNodeCore.h"
#include "interface.h"
#include "node.h"
#include "process.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kListPath = "/example/data/example:ports";
// A container of one daemon call: serves the request that makes the worker "idle but warm".
constexpr const char* kIdlePath = "/example/data/example:settings";
constexpr const char* kSizes = "100,1000,5000";
constexpr unsigned kPortsPerSlot = 48;

// A temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/yangsrv-bench-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Names of the default node's interfaces that the generated one lacks, or has as another type.
std::set<std::string> replacedInterfaces(const rapidjson::Value& before, const rapidjson::Value& after) {
    nodesim::Node old, now;
    old.load(before);
    now.load(after);
    std::set<std::string> gone;
    for (const nodesim::Interface& i : old.interfaces) {
        const nodesim::Interface* same = now.interfaceByName(i.name());
        if (same == nullptr || same->type != i.type) gone.insert(i.name());
    }
    return gone;
}

// A text naming one of `gone`, or an object with a text member naming one.
bool namesReplaced(const rapidjson::Value& v, const std::set<std::string>& gone) {
    if (v.IsString()) return gone.count(v.GetString()) > 0;
    if (v.IsObject())
        for (const auto& m : v.GetObject())
            if (m.value.IsString() && gone.count(m.value.GetString())) return true;
    return false;
}

// Drops, at any depth, every list entry and member that names a replaced interface: nodesim
// refuses a node whose members refer to interfaces it does not have (an ONU on a missing GPON
// port), and whatever members the default node gains, they name interfaces by their text.
void dropReferences(rapidjson::Value& v, const std::set<std::string>& gone) {
    if (v.IsArray()) {
        for (auto it = v.Begin(); it != v.End();) {
            if (namesReplaced(*it, gone)) {
                it = v.Erase(it);
            } else {
                dropReferences(*it, gone);
                ++it;
            }
        }
    } else if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd();) {
            if (namesReplaced(it->value, gone)) {
                it = v.EraseMember(it);
            } else {
                dropReferences(it->value, gone);
                ++it;
            }
        }
    }
}

// The default node with its interfaces replaced by `count` Ethernet ports, 48 to a slot
// ("ge0/1" ... "ge0/48", "ge1/1" ...), and without what refers to the interfaces it loses
// (ONUs, MAC table rows, alarms of those ports); users, lists and network stay as it has them.
std::string writeNodeFile(const std::string& dir, unsigned count) {
    rapidjson::Document doc;
    doc.Parse(bench::readFile(NODESIM_DEFAULT_NODE).c_str());
    if (doc.HasParseError() || !doc.IsObject()) throw std::runtime_error("cannot read " NODESIM_DEFAULT_NODE);
    auto& a = doc.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (unsigned k = 0; k < count; ++k) {
        const unsigned slot = k / kPortsPerSlot;
        const std::string name = "ge" + std::to_string(slot);
        const std::string description = "subscriber aggregation " + std::to_string(k + 1);
        rapidjson::Value i(rapidjson::kObjectType);
        i.AddMember("slot", rapidjson::Value(name.c_str(), a), a);
        i.AddMember("slotNumber", slot, a);
        i.AddMember("port", k % kPortsPerSlot + 1, a);
        i.AddMember("type", static_cast<unsigned>(RPC_IFC_TYPE_ETHERNET), a);
        i.AddMember("enabled", k % 5 != 4, a);
        i.AddMember("linkUp", k % 3 == 0, a);
        i.AddMember("phyMode", 8u, a);
        i.AddMember("description", rapidjson::Value(description.c_str(), a), a);
        list.PushBack(i, a);
    }
    rapidjson::Document ports;
    ports.SetObject();
    ports.AddMember("interfaces", rapidjson::Value(list, ports.GetAllocator()), ports.GetAllocator());
    const std::set<std::string> gone = replacedInterfaces(doc, ports);
    doc.RemoveMember("interfaces");
    dropReferences(doc, gone);
    doc.AddMember("interfaces", list, a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    const std::string path = dir + "/node-" + std::to_string(count) + ".json";
    std::ofstream(path) << buffer.GetString();
    return path;
}

// The nodesim program on a node file, stopped with the object. A process of its own, as the
// node's daemons are to Apache and to the stub calls made here.
class NodeSim {
public:
    explicit NodeSim(const std::string& nodeFile) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            dieWithParent();
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Waits for the registrations as the tests do: another program may hold them.
            execl(NODESIM_PROGRAM, "nodesim", "--node", nodeFile.c_str(), "--wait", "120", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // It says so on its output once every program is registered.
        std::string said;
        const auto deadline = Clock::now() + std::chrono::seconds(180);
        while (said.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        if (said.rfind("nodesim: serving", 0) != 0) {
            stopChild(pid_);
            pid_ = -1;
            throw std::runtime_error("nodesim did not start on " + nodeFile + " (see its message above)");
        }
    }
    ~NodeSim() { stopChild(pid_); }
    NodeSim(const NodeSim&) = delete;
    NodeSim& operator=(const NodeSim&) = delete;

private:
    pid_t pid_ = -1;
};

// Entries of the list reply, checked by name: the walk must have read every one.
void checkReply(const std::string& body, unsigned count) {
    rapidjson::Document doc;
    doc.Parse(body.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("example:"))
        throw std::runtime_error("the list reply is no example document");
    const auto& ports = doc["example:"]["ports"]["port"];
    if (!ports.IsArray() || ports.Size() != count || std::string(ports[0]["name"].GetString()) != "ge0/1")
        throw std::runtime_error("the list reply does not hold the node's " + std::to_string(count) + " ports");
}

// Resident size in KiB of Apache's worker process: it must be there to be measured.
long workerRssKiB(pid_t parent) {
    const long rss = bench::workerRssKiB(parent);
    if (rss < 0) throw std::runtime_error("no Apache worker process");
    return rss;
}

// A client handle of our own for the raw stub calls.
class RawClient {
public:
    RawClient() : c_(clnt_create(yrpc::kHost, INTERFACE_PROG, INTERFACE_VERS, "tcp")) {
        if (c_ == nullptr) throw std::runtime_error("no client handle for the interface daemon");
    }
    ~RawClient() { clnt_destroy(c_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    CLIENT* get() const { return c_; }

private:
    CLIENT* c_;
};

// The daemon calls of one list walk of example::port, in its order: per position the list
// step, then the entry's text, description, state and type; the walk's end (or the template's
// step bound). Returns the entries read.
unsigned stubWalk(CLIENT* c) {
    unsigned entries = 0;
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        const rpcIfcResultInterface* next = rpc_interface_list_iterate_1(position, c);
        if (next == nullptr) throw std::runtime_error("interface daemon does not answer");
        if (next->code != RPC_IFC_OK) break;
        const u_int id = next->intf.id;
        const rpcIfcResultSlotPortIntf* text = rpc_interface_slot_port_intf_get_1(id, c);
        if (text == nullptr || text->code != RPC_IFC_OK) throw std::runtime_error("interface text");
        const rpcIfcResultDescription* description = rpc_interface_description_get_1(id, c);
        if (description == nullptr || description->code != RPC_IFC_OK) throw std::runtime_error("description");
        const rpcIfcResultState* state = rpc_interface_state_get_1(id, c);
        if (state == nullptr || state->code != RPC_IFC_OK) throw std::runtime_error("state");
        const rpcIfcResultType* type = rpc_interface_type_get_1(id, c);
        if (type == nullptr || type->code != RPC_IFC_OK) throw std::runtime_error("type");
        ++entries;
    }
    return entries;
}

// The same walk through the hxBll wrappers example::port calls.
unsigned wrapperWalk() {
    namespace ifc = hxBll::interfaces;
    unsigned entries = 0;
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        unsigned id = 0;
        std::string name, text, description;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        int state = 0;
        hxResult_t r = ifc::get_NextInterface(position, id, name, type);
        if (r.code == 135) break;
        if (r.code == 0) r = ifc::interface_idToString(id, text);
        if (r.code == 0) r = ifc::get_Description(id, description);
        if (r.code == 0) r = ifc::get_AdminState(id, state);
        if (r.code == 0) r = ifc::get_Type(id, type);
        if (r.code != 0) throw std::runtime_error("wrapper walk failed with code " + std::to_string(r.code));
        ++entries;
    }
    return entries;
}

struct Limits {
    long entries;    // entries read per measurement: rounds = entries / list size
    long minRounds;  // at least this many rounds
    long maxRounds;
    double seconds;  // and no longer than this, whatever the counts say
};

long roundsFor(const Limits& l, unsigned size) {
    return std::clamp(l.entries / static_cast<long>(size), l.minRounds, l.maxRounds);
}

double microsecondsOf(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Idle time of each CPU so far, from /proc/stat (clock ticks; index: CPU number).
std::vector<long long> idleTicks() {
    std::vector<long long> idle;
    std::istringstream in(bench::readFile("/proc/stat"));
    std::string line;
    while (std::getline(in, line)) {
        unsigned cpu;
        long long user, nice, system, idleNow;
        if (std::sscanf(line.c_str(), "cpu%u %lld %lld %lld %lld", &cpu, &user, &nice, &system, &idleNow) != 5)
            continue;
        if (idle.size() <= cpu) idle.resize(cpu + 1, -1);
        idle[cpu] = idleNow;
    }
    return idle;
}

// Everything (this process, nodesim, Apache, rpcbind if started here) on one CPU: on a
// virtual machine a wake-up across CPUs costs tens of microseconds, several times one daemon
// call, and would measure the scheduler instead of the module. The CPU that was idlest over
// the last half second, so that builds running beside the benchmark disturb it least.
int pinToOneCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
    const std::vector<long long> before = idleTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<long long> after = idleTicks();
    int best = -1;
    long long bestIdle = -1;
    for (size_t cpu = 0; cpu < after.size() && cpu < before.size() && cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set) || before[cpu] < 0) continue;
        if (after[cpu] - before[cpu] > bestIdle) {
            bestIdle = after[cpu] - before[cpu];
            best = static_cast<int>(cpu);
        }
    }
    if (best < 0) return -1;
    return bench::pinToCpu(best) ? best : -1;
}

struct Figures {
    unsigned size = 0;
    long rounds = 0;
    double requestUs = 0, stubsUs = 0, wrappersUs = 0;
    size_t replyBytes = 0;
    long rssIdle = 0, rssFirst = 0, rssLast = 0;
};

Figures measure(unsigned size, const Limits& limits, const std::string& dir) {
    Figures f;
    f.size = size;
    NodeSim sim(writeNodeFile(dir, size));
    ApacheServer apache(nullptr, false);  // as the README runs it: no clock shim
    apache.addConfig(std::string("LoadModule example_module ") + EXAMPLE_MODULE_PATH);
    apache.addConfig("<Location /example>\n    SetHandler example\n    Require all granted\n</Location>");
    apache.start();
    bench::Client client;
    curl_easy_setopt(client.handle(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(client.handle(), CURLOPT_TIMEOUT, 120L);
    client.get(apache.url(kIdlePath));
    f.rssIdle = workerRssKiB(apache.pid());

    const std::string url = apache.url(kListPath);
    const std::string& first = client.get(url);
    f.replyBytes = first.size();
    checkReply(first, size);
    f.rssFirst = workerRssKiB(apache.pid());

    RawClient raw;
    if (stubWalk(raw.get()) != size) throw std::runtime_error("the stub walk does not read every entry");
    // The wrappers' handle outlives a node: its first call after nodesim restarted fails in
    // transport and makes the next one on a new handle.
    for (int attempt = 0; attempt < 3; ++attempt) {
        unsigned id;
        std::string name;
        rpcIfcType type;
        if (hxBll::interfaces::get_NextInterface(0, id, name, type).code == 0) break;
    }
    if (wrapperWalk() != size) throw std::runtime_error("the wrapper walk does not read every entry");
    client.get(url);

    // Module and stub rounds alternate, so that drifts (the stand-in's call log filling and
    // being cut) fall on both alike; the median of the rounds leaves out the rounds that other
    // work on the machine interrupted.
    const long rounds = roundsFor(limits, size);
    const auto deadline = Clock::now() + std::chrono::duration<double>(limits.seconds);
    std::vector<double> request, stubs, wrappers;
    while (f.rounds < rounds && (f.rounds == 0 || Clock::now() < deadline)) {
        request.push_back(microsecondsOf([&] { client.get(url); }));
        stubs.push_back(microsecondsOf([&] { stubWalk(raw.get()); }));
        wrappers.push_back(microsecondsOf([] { wrapperWalk(); }));
        ++f.rounds;
    }
    f.requestUs = median(request);
    f.stubsUs = median(stubs);
    f.wrappersUs = median(wrappers);
    f.rssLast = workerRssKiB(apache.pid());
    return f;
}

const char* verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

// "100,1000,5000": at least two sizes, rising, each one the template's walk reads whole;
// empty when the text is none of that.
std::vector<unsigned> parseSizes(const std::string& text) {
    std::vector<unsigned> sizes;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n == 0 || n > hxNode::kMaxWalkSteps || (!sizes.empty() && n <= sizes.back()))
            return {};
        sizes.push_back(static_cast<unsigned>(n));
    }
    if (sizes.size() < 2 || text.back() == ',') return {};
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    Limits limits;
    limits.entries = static_cast<long>(bench::argument(argc, argv, "--entries", 100000.0));
    limits.minRounds = static_cast<long>(bench::argument(argc, argv, "--min-requests", 10.0));
    limits.maxRounds = 2000;
    limits.seconds = bench::argument(argc, argv, "--seconds", 30.0);
    const std::vector<unsigned> sizes = parseSizes(bench::argumentText(argc, argv, "--sizes", kSizes));
    if (limits.entries <= 0 || limits.minRounds <= 0 || limits.seconds <= 0 || sizes.empty()) {
        std::fprintf(stderr, "usage: %s [--sizes N1,N2,...] [--entries E] [--min-requests R] [--seconds S]\n",
                     argv[0]);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const int cpu = pinToOneCpu();
    try {
        Rpcbind rpcbind;
        if (rpcbind.started()) std::printf("started rpcbind (stopped at the end)\n");
        curl_global_init(CURL_GLOBAL_DEFAULT);
        TempDir dir;
        std::vector<Figures> all;
        for (unsigned size : sizes) all.push_back(measure(size, limits, dir.path()));
        curl_global_cleanup();

        std::printf("GET %s: the whole list of N Ethernet ports, one request at a time, one connection, CPU %d\n\n",
                    kListPath, cpu);
        std::printf("%6s %9s %8s %12s %12s %12s %12s %12s %9s\n", "N", "rounds", "reply", "request",
                    "module", "stubs", "wrappers", "module's own", "own/stubs");
        std::printf("%6s %9s %8s %12s %12s %12s %12s %12s %9s\n", "", "", "KiB", "median ms", "us/entry", "us/entry",
                    "us/entry", "us/entry", "");
        bool ownOk = true;
        for (const Figures& f : all) {
            const double n = f.size;
            const double module = f.requestUs / n, stubs = f.stubsUs / n, own = module - stubs;
            const bool ok = own <= stubs / 2;
            ownOk = ownOk && ok;
            std::printf("%6u %9ld %8.0f %12.2f %12.1f %12.1f %12.1f %12.1f %8.0f%%  (target <= 50%%: %s)\n", f.size,
                        f.rounds, static_cast<double>(f.replyBytes) / 1024, f.requestUs / 1000, module, stubs,
                        f.wrappersUs / n, own, 100 * own / stubs, verdict(ok));
        }
        // Linear in the entries, with 6% to spare: 5.3x from 1,000 to 5,000.
        const Figures& mid = all[all.size() - 2];
        const Figures& big = all.back();
        const double growth = big.requestUs / mid.requestUs;
        const double stubGrowth = big.stubsUs / mid.stubsUs;
        const double growthTarget = 1.06 * big.size / mid.size;
        std::printf("\ngrowth of the request time from %u to %u entries: %.2fx (target <= %.3gx): %s\n", mid.size,
                    big.size, growth, growthTarget, verdict(growth <= growthTarget));
        std::printf("  (the stub calls alone: %.2fx)\n", stubGrowth);
        const long rssAfter = std::max(big.rssFirst, big.rssLast);
        const long rssGrowth = rssAfter - big.rssIdle;
        std::printf("Apache worker resident size: idle %ld KiB; after the first %u-entry reply %ld KiB, after the "
                    "last of %ld %ld KiB\n",
                    big.rssIdle, big.size, big.rssFirst, big.rounds + 2, big.rssLast);
        std::printf("  growth %ld KiB (target <= 4096 KiB): %s\n", rssGrowth, verdict(rssGrowth <= 4096));
        std::printf("\nmodule's own cost per entry at most half the stub calls' cost: %s\n", verdict(ownOk));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark: %s\n", e.what());
        return 1;
    }
    return 0;
}
