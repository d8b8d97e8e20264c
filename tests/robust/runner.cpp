/*
 * Every request of the run goes through send. It counts the request and tallies its status, with
 * -1 standing for no reply. When asked, it measures how much the worker's resident size grew and
 * prints a trace. It then checks the reply with replyFault and the error log with checkLog. Each
 * finding is kept with its request and reply, and printing is capped per kind. worker_ holds the
 * last worker pid seen, so a new pid between requests is reported. printable and describe render
 * requests and replies for the report.
 */
#include "runner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "checks.h"

namespace robust {

Runner::Runner(Client& client, ApacheWatch& watch, std::string secret)
    : client_(client), watch_(watch), secret_(std::move(secret)), worker_(watch.worker()) {}

Response Runner::send(const Request& request) { return send(request, client_); }

Response Runner::send(const Request& request, Client& via) {
    // before stays -1 unless measureGrowth was called, and a reading of 0 or less skips the
    // measurement. Only gains are added, and a gain of 1024 KiB (1 MiB) or more is printed.
    const long before = measure_ ? watch_.workerRssKiB() : -1;
    Response reply = via.send(request);
    ++requests_;
    if (before > 0) {
        const long after = watch_.workerRssKiB();
        if (after > before) growth_[request.kind] += after - before;
        if (after - before >= 1024)
            std::printf("worker VmRSS +%ld KiB after %s\n", after - before, describe(request).c_str());
    }
    // A transport error is tallied under -1, a key no HTTP status uses.
    ++statuses_[reply.transportError.empty() ? reply.status : -1];
    // A substring match: a trace_ of "crawl,probe" prints both kinds.
    if (!trace_.empty() && (trace_ == "*" || trace_.find(request.kind) != std::string::npos))
        std::printf("%s\n  -> %s\n", describe(request).c_str(), describe(reply).c_str());
    std::string fault = replyFault(request, reply, secret_);
    if (!fault.empty()) report(fault, request, reply);
    // No reply may mean the worker died, so the crash line and its replacement are given time to
    // appear before the log is read.
    if (!reply.transportError.empty()) waitForWorker();
    checkLog(request, reply);
    return reply;
}

void Runner::checkLog(const Request& last, const Response& reply) {
    for (const auto& line : watch_.newCrashLines()) report("worker crashed: " + line, last, reply);
    // A worker is replaced only when one died (workers are never recycled by count here).
    pid_t now = watch_.worker();
    // worker_ takes only a positive pid, so a moment with no worker found neither reports nor
    // resets the comparison.
    if (now > 0 && worker_ > 0 && now != worker_)
        report("worker process replaced (" + std::to_string(worker_) + " -> " + std::to_string(now) + ")", last, reply);
    if (now > 0) worker_ = now;
}

void Runner::waitForWorker() {
    // The parent notices a dead child within a second and starts another; the crash line
    // is written then, so give it time to appear before the next request.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pid_t now = watch_.worker();
        if (now > 0 && now != worker_) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Runner::report(const std::string& what, const Request& request, const Response& response) {
    findings_.push_back(Finding{what, request, response});
    // The first few of each kind, so that a kind found often hides no other.
    if (++printed_[what.substr(0, what.find(':'))] <= 20)
        std::printf("FAULT: %s\n  request: %s\n  reply:   %s\n", what.c_str(), describe(request).c_str(),
                    describe(response).c_str());
    std::fflush(stdout);
}

void Runner::harnessError(const std::string& what) {
    harnessErrors_.push_back(what);
    std::printf("HARNESS ERROR: %s\n", what.c_str());
    std::fflush(stdout);
}

std::string printable(const std::string& text, size_t max) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    // A text longer than max is cut at max bytes, with its full size appended.
    if (text.size() > max) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string describe(const Request& r) {
    std::string out = r.method + " " + printable(r.target, 300);
    if (r.hasBody) out += " body[" + std::to_string(r.body.size()) + "]=" + printable(r.body, 300);
    out += "  {" + r.kind + (r.note.empty() ? "" : ": " + r.note) + "}";
    return out;
}

std::string describe(const Response& r) {
    if (!r.transportError.empty()) return "no reply (" + r.transportError + ")";
    return std::to_string(r.status) + " " + r.contentType + " " + printable(r.body, 600);
}

}  // namespace robust
