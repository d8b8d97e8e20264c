// Development aids of CVxUtil: the hex dump and the time-measuring checkpoints.
#include "hxVxUtil.h"

#include <cstdio>
#include <cstring>
#include <iomanip>
#include <mutex>

// Shared by all threads; in this file it is read and written only under measureTimeMutex.
std::map<unsigned int, CVxUtil::measureTimeData_t> CVxUtil::measureTimeMap;
// Measuring starts switched on, so checkpoints record until measureTimeStateSet(false) is called.
bool CVxUtil::measureTimeState = true;

namespace {

// Requests run on several threads; the checkpoints are shared by all of them.
std::mutex measureTimeMutex;

// printCheckpoint shows depths 0 to 2, three levels. Deeper checkpoints appear only when an
// ancestor is chosen by id as the root.
const int kMaxPrintDepth = 3;

// One line of the hex dump: an eight-digit offset, up to 16 bytes in hex with " :" after the
// eighth, then the bytes as ASCII with '.' for anything not printable. A short last line pads each
// missing byte with three blanks, so the ASCII column stays aligned.
std::string dumpLine(const unsigned char* bytes, unsigned long offset, unsigned long count) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08lX:", offset);
    std::string line = buf;
    for (unsigned long i = 0; i < 16; ++i) {
        if (i < count) {
            std::snprintf(buf, sizeof buf, " %02X", bytes[i]);
            line += buf;
        } else {
            line += "   ";
        }
        if (i == 7)
            line += " :";
    }
    line += "  ";
    for (unsigned long i = 0; i < count; ++i)
        line += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
    return line + "\n";
}

double seconds(uint64_t ns) {
    return static_cast<double>(ns) / 1e9;
}

void printCheckpoint(std::ostringstream& out, unsigned int id, const CVxUtil::measureTimeData_t& data, uint64_t sum,
                     int depth) {
    // Share of the roots' summed time, or 0 when that sum is 0. The average is total time over
    // iterations: 3 s over 4 starts gives 0.75 s.
    const double percent = sum ? 100.0 * static_cast<double>(data.totalNs) / static_cast<double>(sum) : 0.0;
    const double average = data.iterations ? seconds(data.totalNs) / data.iterations : 0.0;
    // The id column narrows by two per level as the indent grows, so the "|" separators line up at
    // every depth.
    out << std::string(2 * depth, ' ') << std::left << std::setw(14 - 2 * depth) << id << "|" << std::right
        << std::fixed << std::setprecision(2) << std::setw(14) << percent << " |" << std::setprecision(9)
        << std::setw(14) << seconds(data.totalNs) << " |" << std::setw(11) << data.iterations << " |"
        << std::setw(17) << average << " | " << data.name << "\n";
    if (depth + 1 >= kMaxPrintDepth)
        return;
    // Children are found by scanning the whole map for entries that name id as parent. A
    // checkpoint that is its own parent is skipped, and the depth limit bounds any longer cycle.
    for (const auto& child : CVxUtil::measureTimeMap)
        if (child.second.parent == id && child.first != id)
            printCheckpoint(out, child.first, child.second, sum, depth + 1);
}

// Empty means 0, which the callers take as every checkpoint. Only texts of up to ten digits reach
// std::stoull, so it cannot throw, and values above 32 bits are refused.
bool argumentNumber(const std::string& argument, unsigned int& id) {
    if (argument.empty()) {
        id = 0;
        return true;
    }
    if (argument.size() > 10 || argument.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(argument);
    if (v > 0xFFFFFFFFull)
        return false;
    id = static_cast<unsigned int>(v);
    return true;
}

}  // namespace

void CVxUtil::dumpMemory(const void* data, unsigned long length) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    char buf[24];
    bool skipping = false;
    // A null pointer skips the loop and prints only the closing line, with length 0.
    for (unsigned long offset = 0; bytes && offset < length; offset += 16) {
        const unsigned long count = std::min(16ul, length - offset);
        // A full line equal to the one before it is shown as one ".." line for the whole run of
        // repeats. The first line and a short last line are always printed.
        const bool repeat = offset > 0 && count == 16 && std::memcmp(bytes + offset, bytes + offset - 16, 16) == 0;
        if (repeat) {
            if (!skipping)
                text += "          .. .. .. .. .. .. .. .. : .. .. .. .. .. .. .. ..\n";
            skipping = true;
            continue;
        }
        skipping = false;
        text += dumpLine(bytes + offset, offset, count);
    }
    // The closing line gives the total length, which shows where a collapsed run at the end stops.
    std::snprintf(buf, sizeof buf, "%08lX:", bytes ? length : 0ul);
    text += buf;
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void CVxUtil::measureTimeStateSet(bool on) {
    std::lock_guard<std::mutex> lock(measureTimeMutex);
    measureTimeState = on;
}

void CVxUtil::measureTimeCheckpointStart(unsigned int id, const std::string& name, unsigned int parent) {
    std::lock_guard<std::mutex> lock(measureTimeMutex);
    // When measuring is off, nothing is recorded. A new id starts at one iteration with the given
    // name and parent. A repeated id counts another iteration and keeps its first name and parent.
    if (!measureTimeState)
        return;
    auto it = measureTimeMap.find(id);
    if (it == measureTimeMap.end()) {
        measureTimeData_t data;
        data.name = name;
        data.parent = parent;
        data.iterations = 1;
        it = measureTimeMap.emplace(id, data).first;
    } else {
        ++it->second.iterations;
    }
    // The clock is read last, so the map work is not part of the timed span.
    clock_gettime(CLOCK_MONOTONIC, &it->second.start);
}

void CVxUtil::measureTimeCheckpointEnd(unsigned int id) {
    timespec now;
    // The clock is read before the lock is taken, so time spent waiting for the lock is not
    // counted.
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::lock_guard<std::mutex> lock(measureTimeMutex);
    if (!measureTimeState)
        return;
    auto it = measureTimeMap.find(id);
    // An id that was never started, or was cleared in between, is ignored.
    if (it == measureTimeMap.end())
        return;
    const timespec& start = it->second.start;
    const long long ns = (now.tv_sec - start.tv_sec) * 1000000000LL + (now.tv_nsec - start.tv_nsec);
    if (ns > 0)
        it->second.totalNs += static_cast<uint64_t>(ns);
}

void CVxUtil::measureTimeCheckpointClear(unsigned int id) {
    std::lock_guard<std::mutex> lock(measureTimeMutex);
    // 0 means all here, so it cannot be cleared as a single checkpoint.
    if (id == 0)
        measureTimeMap.clear();
    else
        measureTimeMap.erase(id);
}

void CVxUtil::measureTimeCheckpointPrint(std::ostringstream* out, unsigned int id) {
    if (!out)
        return;
    std::lock_guard<std::mutex> lock(measureTimeMutex);
    // The top of the table: the chosen checkpoint, or every checkpoint without a known parent.
    std::vector<unsigned int> roots;
    // sum covers only the roots. With an id, the chosen checkpoint shows 100% if it has any time,
    // and its children show their share of it. Without one, the roots share the total.
    uint64_t sum = 0;
    for (const auto& entry : measureTimeMap) {
        // An entry is a root when its parent is 0, itself, or an id not in the map, so clearing a
        // parent turns its children into roots.
        const bool root = id ? entry.first == id
                             : entry.second.parent == 0 || entry.second.parent == entry.first ||
                                   measureTimeMap.count(entry.second.parent) == 0;
        if (root) {
            roots.push_back(entry.first);
            sum += entry.second.totalNs;
        }
    }
    *out << " Time Measuring: " << (measureTimeState ? "On" : "Off") << "\n";
    *out << " Total Time Spent(s): " << nanosecondsToSeconds(sum) << "\n";
    const std::string head =
        "CheckpointId  | Time Spent(%) | Time Spent(s) | Iterations | Avg Iter Time(s) | Checkpoint Name";
    *out << head << "\n" << std::string(head.size(), '-') << "\n";
    for (unsigned int root : roots)
        printCheckpoint(*out, root, measureTimeMap.at(root), sum, 0);
    *out << "Note: the above table is max 3 levels deep. For lower levels select specific checkpoint.\n";
}

void CVxUtil::measureTimeExtMsg(const std::string& command, const std::string& argument, std::ostringstream* out) {
    unsigned int id = 0;
    if (command == "measureTimeSet") {
        // Any argument other than "off", the empty one included, switches measuring on.
        const bool on = argument != "off";
        measureTimeStateSet(on);
        if (out)
            *out << " Time measuring set to: " << (on ? "On" : "Off") << "\n";
    } else if (command == "measureTimePrint") {
        // An argument that is not a number prints nothing. For print and clear, an empty argument
        // means all checkpoints.
        if (argumentNumber(argument, id))
            measureTimeCheckpointPrint(out, id);
    } else if (command == "measureTimeClear") {
        if (argumentNumber(argument, id)) {
            measureTimeCheckpointClear(id);
            if (out)
                *out << " Time measuring data cleared for checkpoint " << id << "\n";
        }
    }
}

std::string CVxUtil::nanosecondsToSeconds(unsigned long long ns) {
    // Nine digits after the point, so that 1000000500 ns does not read as 1.05 s.
    char buf[40];
    // For example, 1500000000 ns gives "1.500000000".
    std::snprintf(buf, sizeof buf, "%llu.%09llu", ns / 1000000000ULL, ns % 1000000000ULL);
    return buf;
}
