// Robustness run: discovers the served modules and their trees from GET replies, sends every
// kind of broken request at them through Apache to the stand-in daemons, and checks that no
// worker dies, that every reply is a success or the module's error document, that a refused
// write leaves the module's state as it was, that the writes of the oracle sweep (oracles.h)
// leave it as it was whatever they answer, that a write through a mutated URL does nothing or
// what its own URL does (urloracle.h), and that the worker's resident size stays flat.
//
//   robust_harness [--seed N] [--requests N] [--minutes M] [--max-nodes N] [--leaves N]
//                  [--rss-bound-kib N] [--timeout S] [--trace KINDS]
//
// The seed comes from --seed, else from ROBUST_SEED, else at random; it is printed first.
// Exit status 0 when nothing was found, 1 when something was, 2 for a bad argument, 3 when
// nothing was found but the harness could not judge everything (the stand-in daemons' state
// not put back after a mutated write).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "checks.h"
#include "client.h"
#include "crawl.h"
#include "e2e.h"
#include "mutations.h"
#include "oracles.h"
#include "reach.h"
#include "process.h"
#include "roundtrip.h"
#include "runner.h"
#include "urloracle.h"
#include "watch.h"

namespace {

using namespace robust;
using Clock = std::chrono::steady_clock;

// The read-write user of the default node, as the end-to-end suites sign in.
const char* const kUser = "admin";
const char* const kPassword = "Gp0n-admin!";
// The read-only user of the default node.
const char* const kReadOnlyUser = "monitor";
const char* const kReadOnlyPassword = "m0nitor-only";

struct Options {
    unsigned long long seed = 0;
    bool seedGiven = false;
    size_t requests = 1500;
    bool requestsGiven = false;
    double minutes = 0.75;
    size_t maxNodes = 250;
    size_t leaves = 4;
    long rssBoundKiB = 4096;
    long timeoutSeconds = 30;
    std::string trace;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--seed") {
            o.seed = std::strtoull(v, &end, 10);
            o.seedGiven = true;
        } else if (a == "--requests") {
            o.requests = std::strtoull(v, &end, 10);
            o.requestsGiven = true;
        } else if (a == "--minutes") {
            o.minutes = std::strtod(v, &end);
        } else if (a == "--max-nodes") {
            o.maxNodes = std::strtoull(v, &end, 10);
        } else if (a == "--leaves") {
            o.leaves = std::strtoull(v, &end, 10);
        } else if (a == "--rss-bound-kib") {
            o.rssBoundKiB = std::strtol(v, &end, 10);
        } else if (a == "--trace") {
            o.trace = v;
            end = const_cast<char*>(v) + std::strlen(v);
        } else if (a == "--timeout") {
            o.timeoutSeconds = std::strtol(v, &end, 10);
        } else {
            return false;
        }
        if (end == v || *end != '\0') return false;
    }
    if (!o.seedGiven) {
        if (const char* env = std::getenv("ROBUST_SEED")) {
            o.seed = std::strtoull(env, nullptr, 10);
        } else {
            o.seed = (static_cast<unsigned long long>(std::random_device{}()) << 32) ^ std::random_device{}();
        }
    }
    // A long run is bounded by its time; the count only guards against a runaway.
    if (o.minutes > 1 && !o.requestsGiven) o.requests = 10000000;
    return o.minutes > 0 && o.minutes <= 24 * 60 && o.requests > 0;
}

void printModules(const std::vector<Module>& modules, const std::vector<std::string>& skipped) {
    for (const auto& m : modules) {
        size_t lists = 0, entries = 0, leaves = 0;
        for (const auto& n : m.nodes) {
            lists += n.list;
            entries += n.entry && n.path.find('/', n.path.rfind('=')) == std::string::npos;
            leaves += n.value.size() > 0 && n.value[0] != '{' && n.value[0] != '[';
        }
        std::printf("served %-28s %3zu nodes (%zu lists, %zu entries, %zu leaves), %zu member names, %zu snapshot GETs\n",
                    m.name.c_str(), m.nodes.size(), lists, entries, leaves, m.memberKinds.size(), m.snapshotPaths.size());
    }
    for (const auto& m : modules) {
        std::string lists;
        for (const auto& l : childLists(m)) lists += " " + l.substr(m.name.size() + 1);
        if (!lists.empty()) std::printf("lists below an entry in %s:%s\n", m.name.c_str(), lists.c_str());
    }
    for (const auto& s : skipped) std::printf("not served (code 19): %s\n", s.c_str());
}

// Before the first resident size sample the worker threads must have served the biggest
// requests: a thread's pools and allocator arena keep what its largest request took (some
// 4 MB after a 100,000-level body is parsed), so RSS climbs until each thread has met such
// requests, over several hundred of them. One round sends each big-body request of the plan
// once over one kept-alive connection, as the run does. Replies are not checked here; the
// run sends the same requests.
void warmUpRound(Client& client, const std::vector<Request>& plan) {
    // (each round reaches one thread; holdEveryThread below reaches them all)
    for (const auto& planned : plan) {
        if (planned.big == Request::Big::None) continue;
        Request r = planned;
        materialize(r);
        client.send(r);
    }
}

// The worker's threads (ThreadsPerChild of the configuration the stack starts Apache with).
constexpr size_t kWorkerThreads = 16;

// Before the resident size is first read, every thread serves each kind of big body at the same
// time as the others, so that each thread's pools and arena have met them: what grows after
// that reading is growth, not a thread meeting its first big body.
void holdEveryThread(const e2e::Stack& stack, const std::vector<Request>& plan, long timeoutSeconds) {
    static const char* const kName[] = {"", "deep arrays", "deep objects", "over the limit", "at the limit"};
    std::set<Request::Big> done;
    const std::string cookie = sessionCookie(kUser, kPassword);
    for (const auto& planned : plan) {
        if (planned.big == Request::Big::None || !done.insert(planned.big).second) continue;
        Request r = planned;
        materialize(r);
        const size_t replies =
            sendAtOnce(stack.apache.port(), cookie, r, kWorkerThreads, timeoutSeconds);
        std::printf("big bodies at once: %s on %zu connections, %zu replies\n", kName[static_cast<int>(planned.big)],
                    kWorkerThreads, replies);
    }
}

int run(const Options& o) {
    std::printf("robust_harness: seed %llu (repeat with --seed %llu), at most %zu requests or %.2f minutes\n", o.seed,
                o.seed, o.requests, o.minutes);
    std::fflush(stdout);
    Rpcbind rpcbind;
    // Ten-kilobyte segments and keys must reach the module, not stop at Apache's request line.
    e2e::Stack stack({"LimitRequestLine 65536"});
    // The time counts from here: waiting for the daemons' registrations is not the run.
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(static_cast<long long>(o.minutes * 60000));
    ApacheWatch watch(stack.apache.runDir() + "/error.log", stack.apache.pid());
    Client client(stack.apache.url(""), sessionCookie(kUser, kPassword), o.timeoutSeconds);
    Runner runner(client, watch, kPassword);
    runner.trace(o.trace);

    const auto crawlStart = Clock::now();
    CrawlLimits limits;
    limits.maxNodes = o.maxNodes;
    limits.maxLeavesPerNode = o.leaves;
    std::vector<std::string> skipped;
    std::vector<Module> modules = discover(runner, limits, skipped);
    printModules(modules, skipped);
    const double crawlSeconds = std::chrono::duration<double>(Clock::now() - crawlStart).count();
    std::printf("discovery: %zu requests, %.1f s\n", runner.requests(), crawlSeconds);
    if (modules.empty()) {
        std::printf("FAULT: no module is served\n");
        return 1;
    }
    // Every module of the dispatcher is served: one that answers "not supported" lost its tree.
    if (!skipped.empty()) {
        std::printf("FAULT: %zu module(s) not served\n", skipped.size());
        return 1;
    }
    std::map<std::string, const Module*> byName;
    for (const auto& m : modules) byName[m.name] = &m;

    // Values that change by themselves (clocks, uptime) are left out of the comparisons.
    std::map<std::string, Snapshot> current;
    std::map<std::string, std::set<std::string>> moving;
    for (const auto& m : modules) current[m.name] = snapshot(runner, m);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (const auto& m : modules) {
        Snapshot again = snapshot(runner, m);
        moving[m.name] = differences(current[m.name], again, {});
        current[m.name] = again;
    }

    // Every listed write once, put back: the list holds what the server takes.
    const auto reachStart = Clock::now();
    checkReach(runner, stack.sim, modules, moving);
    const double reachSeconds = std::chrono::duration<double>(Clock::now() - reachStart).count();

    // What writes that may succeed did, once over every entry and container found.
    const auto sweepStart = Clock::now();
    const size_t sweepFrom = runner.requests();
    // A short run leaves the random part its time: the sweep's further DELETE shapes go to one
    // entry of each table and the wrong types beside a valid change to some members, the
    // sample rotating with the seed. A long run sends them all.
    OracleScope scope;
    scope.all = o.minutes > 1;
    scope.rotation = o.seed;
    if (!scope.all) std::printf("oracle sweep: a sample, rotation %llu (a run over a minute sends all)\n", o.seed);
    const auto reach = runOracles(runner, modules, moving, scope);
    const double sweepSeconds = std::chrono::duration<double>(Clock::now() - sweepStart).count();
    std::printf("oracle sweep: %zu requests, %zu findings, %.1f s\n", runner.requests() - sweepFrom,
                runner.findings().size(), sweepSeconds);
    for (const auto& [name, r] : reach) {
        std::string missed;
        for (const auto& l : r.lists)
            if (!r.reached.count(l)) missed += " " + l.substr(l.find_last_of("/:") + 1);
        std::printf("oracles reached %zu of %zu list tables of %s (%zu writes, %zu requests)%s%s\n", r.reached.size(),
                    r.lists.size(), name.c_str(), r.probes, r.requests, missed.empty() ? "" : "; not:", missed.c_str());
    }
    std::fflush(stdout);

    // Every write the crawl gives, through every mutation of its URL.
    const auto mutationStart = Clock::now();
    const size_t mutationFrom = runner.requests();
    const size_t findingsBefore = runner.findings().size();
    Client readOnly(stack.apache.url(""), sessionCookie(kReadOnlyUser, kReadOnlyPassword), o.timeoutSeconds);
    MutationContext context{runner, readOnly, stack.syslog, stack.sim};
    MutationScope mutationScope;
    mutationScope.all = scope.all;
    mutationScope.rotation = o.seed;
    // A short run stays under its time: the data writes end when half of the time left is
    // spent, so that the operations, the debug checks and the random part keep theirs.
    if (!mutationScope.all) mutationScope.until = Clock::now() + (deadline - Clock::now()) / 2;
    const auto mutated = runUrlOracle(context, modules, moving, mutationScope);
    size_t writesSent = 0, mutatedSent = 0, restores = 0, readOnlySent = 0, left = 0, kept = 0, keptNoNode = 0,
           wrapped = 0;
    std::set<std::string> keptLeftOut;
    for (const auto& [name, r] : mutated) {
        left += r.leftForTime;
        kept += r.kept;
        keptNoNode += r.keptNoNode;
        wrapped += r.wrapped;
        keptLeftOut.insert(r.keptLeftOut.begin(), r.keptLeftOut.end());
        writesSent += r.writes;
        mutatedSent += r.mutated;
        restores += r.restores;
        readOnlySent += r.readOnly;
        std::string missed;
        for (const auto& u : r.units)
            if (!r.reached.count(u)) missed += " " + u.substr(u.find_last_of("/:") + 1);
        std::printf("mutations reached %zu of %zu tables and containers of %s (%zu own writes, %zu mutated, %zu "
                    "read-only requests)%s%s\n",
                    r.reached.size(), r.units.size(), name.c_str(), r.writes, r.mutated, r.readOnly,
                    missed.empty() ? "" : "; own URL changed nothing at:", missed.c_str());
        // The listed write tables the oracle changed through their own writes and so mutated
        // (the list check at the start of the run prints its own figure).
        std::string unreached;
        for (const auto& u : r.listed)
            if (!r.listedReached.count(u)) unreached += " " + u.substr(u.find_last_of("/:") + 1);
        std::printf("mutation oracle: %s: mutated %zu of %zu listed write tables%s%s\n", name.c_str(),
                    r.listedReached.size(), r.listed.size(), unreached.empty() ? "" : "; not:", unreached.c_str());
    }
    const double mutationSeconds = std::chrono::duration<double>(Clock::now() - mutationStart).count();
    std::printf("mutation oracle%s: %zu own writes, %zu mutated writes, %zu read-only requests, %zu restores, "
                "%zu requests, %zu findings, %.1f s\n",
                mutationScope.all ? "" : " (one family per table, rotation by the seed)", writesSent, mutatedSent,
                readOnlySent, restores, runner.requests() - mutationFrom, runner.findings().size() - findingsBefore,
                mutationSeconds);
    if (left > 0) std::printf("mutation oracle: %zu tables and containers left for lack of time (the rotation takes others next time; a long run sends all)\n", left);
    std::printf("mutation oracle: %zu kept forms of listed writes sent (%zu listed writes name no entry or container), "
                "%zu wrapped bodies\n",
                kept, keptNoNode, wrapped);
    for (const auto& l : keptLeftOut) std::printf("mutation oracle: no kept forms for %s\n", l.c_str());
    std::fflush(stdout);

    // Integer members of every listed write and of the crawl's entries, read back as sent.
    // A short run gives it half of the time left, and at least two seconds.
    RoundTripScope roundTrip{scope.all, o.seed};
    const auto roundTripStart = Clock::now();
    if (!scope.all)
        roundTrip.until = roundTripStart + std::max<Clock::duration>(std::chrono::seconds(2), (deadline - roundTripStart) / 2);
    runRoundTrip(context, reachList(), modules, moving, roundTrip);
    const double roundTripSeconds = std::chrono::duration<double>(Clock::now() - roundTripStart).count();

    std::mt19937_64 rng(o.seed);
    std::vector<Request> plan = mutations(modules, rng);
    std::printf("planned %zu distinct mutations; discovery and snapshots took %zu requests\n", plan.size(),
                runner.requests());
    std::fflush(stdout);

    // Rounds until three in a row add less than 512 KiB in all, for at most a fifth of the run.
    // They settle the arenas for the resident size bound, which only a run of two minutes or
    // more enforces: a shorter run gives their time to the mutations.
    const auto warmStart = Clock::now();
    const auto warmDeadline = o.minutes >= 2 ? warmStart + (deadline - warmStart) / 5 : warmStart;
    std::vector<long> rss{watch.workerRssKiB()};
    Client warmClient(stack.apache.url(""), sessionCookie(kUser, kPassword), o.timeoutSeconds);
    while (Clock::now() < warmDeadline && (rss.size() < 4 || rss.back() - rss[rss.size() - 4] >= 512)) {
        warmUpRound(warmClient, plan);
        rss.push_back(watch.workerRssKiB());
    }
    const long rssRound = rss.back();
    const int rounds = static_cast<int>(rss.size()) - 1;
    Request warm;
    warm.kind = "warm-up";
    runner.checkLog(warm, Response{});
    const double warmSeconds = std::chrono::duration<double>(Clock::now() - warmStart).count();
    std::printf("warm-up: %d round(s) of the big bodies, %.1f s, worker VmRSS %ld KiB\n", rounds, warmSeconds,
                rssRound);
    const auto randomStart = Clock::now();
    // The warm-up's writes are not checked and some are taken (a node that reads its value
    // from the URL ignores the body): what a later refused write is compared with is taken
    // afresh, module by module, before that write.
    current.clear();
    // Even after the rounds above RSS keeps climbing for a thousand or so mutations, as
    // replies built between the big bodies fragment the arenas; it then stays flat. The first
    // sample is taken after half the requests or a third of the time, whichever comes first.
    size_t warmup = 0;
    const auto warmTime = Clock::now() + (deadline - Clock::now()) / 3;
    long rssWarm = -1;
    size_t sent = 0, writes = 0, refusedWrites = 0, passes = 1, idx = 0;
    Request last;
    Response lastReply;
    auto lastProgress = Clock::now();
    while (sent < o.requests && Clock::now() < deadline) {
        if (idx == plan.size()) {
            plan = mutations(modules, rng);
            idx = 0;
            ++passes;
        }
        Request r = std::move(plan[idx++]);
        materialize(r);
        const Module& module = *byName[r.module];
        const bool write = isWrite(r);
        if (write && !current.count(module.name)) current[module.name] = snapshot(runner, module);

        Response reply = runner.send(r);
        ++sent;
        if (write) {
            ++writes;
            Snapshot after = snapshot(runner, module);
            const bool refused = !reply.transportError.empty() || reply.status != 200;
            refusedWrites += refused;
            // A body over 1 MiB is refused whole; a module that ignores the body (a root
            // read whatever the method) may answer 200, but must change nothing either.
            const bool overLimit = r.body.size() > 1024 * 1024;
            if ((refused || overLimit) && comparable(current[module.name], after)) {
                const auto changed = differences(current[module.name], after, moving[module.name]);
                if (!changed.empty())
                    runner.report(std::string(refused ? "state changed by a refused write:"
                                                      : "state changed by a body over 1 MiB:") +
                                      changeText(changed, current[module.name], after),
                                  r, reply);
            }
            if (!refused) {
                // A change that was made may show in other modules too: take theirs afresh.
                for (auto it = current.begin(); it != current.end();)
                    it = it->first == module.name ? std::next(it) : current.erase(it);
            }
            current[module.name] = std::move(after);
        }
        if (warmup == 0 && (sent >= o.requests / 2 || Clock::now() >= warmTime)) {
            warmup = sent;
            holdEveryThread(stack, plan, o.timeoutSeconds);
            rssWarm = watch.workerRssKiB();
            runner.measureGrowth();
        }
        if (sent % 500 == 0) {
            // The daemons' call log and the syslog sink would grow without end in a long run.
            stack.sim.clearCalls();
            for (const auto& line : stack.syslog.lines())
                if (line.text.find(kPassword) != std::string::npos) runner.report("the password in syslog: " + line.text, r, reply);
            stack.syslog.clear();
        }
        if (Clock::now() - lastProgress > std::chrono::seconds(10)) {
            lastProgress = Clock::now();
            std::printf("... %zu mutations, %zu requests, %zu findings, worker VmRSS %ld KiB\n", sent,
                        runner.requests(), runner.findings().size(), watch.workerRssKiB());
            std::fflush(stdout);
        }
        last = std::move(r);
        last.body = printable(last.body, 300);
        lastReply = std::move(reply);
    }
    // Oracles that took the whole run leave the random part no request: the first sample is
    // taken now.
    if (rssWarm < 0) {
        warmup = sent;
        holdEveryThread(stack, plan, o.timeoutSeconds);
        rssWarm = watch.workerRssKiB();
    }
    const double randomSeconds = std::chrono::duration<double>(Clock::now() - randomStart).count();
    const size_t made = std::accumulate(modules.begin(), modules.end(), size_t{0},
                                        [](size_t n, const Module& m) { return n + m.created.size(); });
    const size_t removed = removeCreated(runner, modules);
    std::printf("deleted %zu of the %zu entries the crawl made (the others were gone or refused)\n", removed, made);
    // A worker that died on the last request is noticed by the parent within a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    runner.checkLog(last, lastReply);
    const long rssEnd = watch.workerRssKiB();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("\n%zu mutations (%zu writes, %zu refused) in %zu pass(es) of the plan, %zu HTTP requests in all, "
                "%.1f s\n",
                sent, writes, refusedWrites, passes, runner.requests(), seconds);
    std::printf("time per phase: discovery %.1f s, list check %.1f s, oracle sweep %.1f s, mutation oracle %.1f s, "
                "round trip %.1f s, warm-up %.1f s, random mutations %.1f s\n",
                crawlSeconds, reachSeconds, sweepSeconds, mutationSeconds, roundTripSeconds, warmSeconds,
                randomSeconds);
    std::printf("statuses:");
    for (const auto& [status, n] : runner.statuses()) std::printf(" %ld:%zu", status, n);
    std::printf("  (-1: no reply)\n");
    std::printf("Apache worker VmRSS: %ld KiB after %zu mutations, %ld KiB at the end; growth %ld KiB (bound %ld)\n",
                rssWarm, warmup, rssEnd, rssEnd - rssWarm, o.rssBoundKiB);
    // A short run ends before the arenas have settled: it reports the figures only.
    const bool enforceRss = o.minutes >= 2 && sent >= 2 * warmup;
    if (!enforceRss) std::printf("(resident size bound not enforced in a run under 2 minutes)\n");
    if (enforceRss && rssWarm > 0 && rssEnd > 0 && rssEnd - rssWarm > o.rssBoundKiB) {
        Request none;
        none.kind = "resident size";
        runner.report("worker resident size grew by " + std::to_string(rssEnd - rssWarm) + " KiB", none, Response{});
    }
    if (rssWarm <= 0 || rssEnd <= 0) std::printf("FAULT: worker resident size not measured\n");
    std::vector<std::pair<long, std::string>> growers;
    for (const auto& [kind, kib] : runner.growth()) growers.emplace_back(kib, kind);
    std::sort(growers.rbegin(), growers.rend());
    if (!growers.empty()) std::printf("resident size gained during requests, by mutation class:");
    for (size_t i = 0; i < growers.size() && i < 8; ++i)
        std::printf(" %s +%ld KiB;", growers[i].second.c_str(), growers[i].first);
    if (!growers.empty()) std::printf("\n");

    std::map<std::string, size_t> kinds;
    for (const auto& f : runner.findings()) ++kinds[f.what.substr(0, f.what.find(':'))];
    std::printf("%zu findings\n", runner.findings().size());
    for (const auto& [what, n] : kinds) std::printf("  %zu x %s\n", n, what.c_str());
    if (!runner.harnessErrors().empty())
        std::printf("%zu harness errors (the run could not judge everything)\n", runner.harnessErrors().size());
    std::printf("seed %llu\n", o.seed);
    if (!runner.findings().empty() || rssWarm <= 0 || rssEnd <= 0) return 1;
    return runner.harnessErrors().empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--seed N] [--requests N] [--minutes M] [--max-nodes N] [--leaves N] "
                     "[--rss-bound-kib N] [--timeout S] [--trace crawl,probe,...|*]\n",
                     argv[0]);
        return 2;
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "robust_harness: %s\n", e.what());
        return 1;
    }
}
