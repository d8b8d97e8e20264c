// Load driver for GET /restconf/data/ietf-interfaces:interfaces-state against the default node:
// the stand-in daemons in this process, Apache with the built module on a free loopback port.
//
// It measures, one request at a time over one kept-alive connection:
//   module  the request through Apache and the module;
//   floor   the same daemon calls made here directly through the client stubs, plus Apache
//           serving a static file holding the module's reply bytes;
// and the resident size of Apache's worker process after the first checkpoint and at the end.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include "apache.h"
#include "bench_common.h"
#include "bridge.h"
#include "interface.h"
#include "process.h"
#include "sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPath = "/restconf/data/ietf-interfaces:interfaces-state";
constexpr const char* kCookie = "session=protection-user=admin&protection-pw=Gp0n-admin!";

// The stand-in keeps a log of every call; it is emptied between rounds, outside the timing,
// so that a long run does not measure (or exhaust) the log's memory.
nodesim::Simulator* logOwner = nullptr;

// The daemon calls of one module request, made here through the stubs: the walk of the
// interface list and, per shown interface, its parameters, counters and description.
void daemonCalls(CLIENT* interfaces, CLIENT* bridge) {
    for (u_int position = 0;; ++position) {
        rpcIfcResultInterface* next = rpc_interface_list_iterate_1(position, interfaces);
        if (next == nullptr) throw std::runtime_error("interface daemon does not answer");
        if (next->code != RPC_IFC_OK) return;
        if (next->intf.type == RPC_IFC_TYPE_ETHERNET_OTHER) continue;
        const u_int id = next->intf.id;
        if (rpc_interface_parameters_get_1(id, interfaces) == nullptr || rpc_get_port_stat_1(id, bridge) == nullptr ||
            rpc_interface_description_get_1(id, interfaces) == nullptr)
            throw std::runtime_error("daemon does not answer");
    }
}

template <class F>
double meanMicroseconds(long count, F f);

// The stub calls run in a process of their own, as Apache's are: a client thread beside the
// daemons' service thread in one process answers several times slower than either alone.
double stubsMeanMicroseconds(long count) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        logOwner = nullptr;  // the daemons' threads are not in this process
        close(fds[0]);
        double mean = -1;
        CLIENT* interfaces = clnt_create("localhost", INTERFACE_PROG, INTERFACE_VERS, "tcp");
        CLIENT* bridge = clnt_create("localhost", BRIDGE_PROG, BRIDGE_VERS, "tcp");
        try {
            if (interfaces != nullptr && bridge != nullptr) {
                for (int i = 0; i < 200; ++i) daemonCalls(interfaces, bridge);
                mean = meanMicroseconds(count, [&] { daemonCalls(interfaces, bridge); });
            }
        } catch (const std::exception&) {
            mean = -1;
        }
        if (write(fds[1], &mean, sizeof mean) != sizeof mean) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double mean = -1;
    ssize_t n = read(fds[0], &mean, sizeof mean);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (n != sizeof mean || mean < 0) throw std::runtime_error("the daemon calls of the floor failed");
    return mean;
}

template <class F>
double meanMicroseconds(long count, F f) {
    double total = 0;
    for (long done = 0; done < count;) {
        const long round = std::min(1000L, count - done);
        const auto start = Clock::now();
        for (long i = 0; i < round; ++i) f();
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        done += round;
        if (logOwner != nullptr) logOwner->clearCalls();
    }
    return total / static_cast<double>(count);
}

// Everything (this process, the daemons' thread, Apache and the floor's process) on one CPU:
// on a virtual machine a wake-up across CPUs costs tens of microseconds, several times one
// daemon call, and would measure the scheduler instead of the module.
void pinToOneCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) continue;
        bench::pinToCpu(cpu);
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long checkpoint = bench::argument(argc, argv, "--checkpoint", 10000L);
    const long total = bench::argument(argc, argv, "--requests", 100000L);
    const long floorCount = bench::argument(argc, argv, "--floor-requests", 10000L);
    if (checkpoint <= 0 || total < checkpoint || floorCount <= 0) {
        std::fprintf(stderr, "usage: %s [--checkpoint N] [--requests M >= N] [--floor-requests K]\n", argv[0]);
        return 2;
    }
    pinToOneCpu();
    try {
        Rpcbind rpcbind;
        if (rpcbind.started()) std::printf("started rpcbind (stopped at the end)\n");
        nodesim::Simulator sim;
        sim.start();
        logOwner = &sim;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // As the README runs it: no clock shim.
        ApacheServer apache(nullptr, false);
        apache.start();
        bench::Client client;
        curl_easy_setopt(client.handle(), CURLOPT_COOKIE, kCookie);
        const std::string url = apache.url(kPath);

        // The static twin of the reply: the same bytes, served from the document root.
        const std::string reply = client.get(url);
        std::ofstream(apache.runDir() + "/htdocs/interfaces-state.json", std::ios::binary) << reply;
        const std::string staticUrl = apache.url("/interfaces-state.json");
        if (client.get(staticUrl) != reply) throw std::runtime_error("static file differs from the reply");

        // Module requests are counted from the first; the first 200 warm up (handles made,
        // pools grown) and are not timed.
        const long warmUp = std::min(200L, checkpoint / 2);
        for (long i = 1; i < warmUp; ++i) client.get(url);
        const double moduleUs = meanMicroseconds(checkpoint - warmUp, [&] { client.get(url); });
        const long rssCheckpoint = bench::workerRssKiB(apache.pid());

        const double stubsUs = stubsMeanMicroseconds(floorCount);
        for (int i = 0; i < 200; ++i) client.get(staticUrl);
        const double staticUs = meanMicroseconds(floorCount, [&] { client.get(staticUrl); });

        meanMicroseconds(total - checkpoint, [&] { client.get(url); });
        const long rssEnd = bench::workerRssKiB(apache.pid());

        const double floorUs = stubsUs + staticUs;
        const double ownUs = moduleUs - floorUs;
        std::printf("GET %s, default node, %zu reply bytes, one request at a time\n\n", kPath, reply.size());
        std::printf("%-34s %12s %14s\n", "", "requests/s", "mean latency");
        std::printf("%-34s %12.0f %11.1f us\n", "module through Apache", 1e6 / moduleUs, moduleUs);
        std::printf("%-34s %12.0f %11.1f us\n", "floor: daemon calls by the stubs", 1e6 / stubsUs, stubsUs);
        std::printf("%-34s %12.0f %11.1f us\n", "floor: static file through Apache", 1e6 / staticUs, staticUs);
        std::printf("%-34s %12.0f %11.1f us\n", "floor: both", 1e6 / floorUs, floorUs);
        std::printf("\nratio module / floor: %.2f\n", moduleUs / floorUs);
        std::printf("module's own cost: %.1f us per request, %.0f%% of the floor (target at most 50%%): %s\n", ownUs,
                    100.0 * ownUs / floorUs, ownUs <= floorUs / 2 ? "met" : "missed");
        std::printf("Apache worker resident size: %ld KiB after %ld requests, %ld KiB after %ld requests\n",
                    rssCheckpoint, checkpoint, rssEnd, total);
        std::printf("growth: %ld KiB (target at most 2048 KiB): %s\n", rssEnd - rssCheckpoint,
                    rssEnd - rssCheckpoint <= 2048 ? "met" : "missed");
        logOwner = nullptr;
        curl_global_cleanup();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark: %s\n", e.what());
        return 1;
    }
    return 0;
}
