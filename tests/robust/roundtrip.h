// The round trip of integer members: each integer member of a write's body is sent as -1, 0
// and the largest number of each common field width and one above it (255/256, 65535/65536,
// 2^31-1/2^31, 2^32-1/2^32; the harness cannot know the width, so it sends them all). Each must
// be refused with nothing changed, or read back as sent by the GET that shows the write: a
// value stored cut, wrapped, taken as unsigned or dropped is silently changed. Members whose
// documented writes map, drop or act on the number are exempt for the values their reason
// covers, each with that reason (verdict.cpp); their other values are judged. The stand-in
// daemons' state is put back after every probe.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crawl.h"
#include "reach.h"
#include "urloracle.h"

namespace robust {

// A short run sends one member of each write (the first it takes from one chosen by the
// rotation) one of the values, which moves on with the member and the rotation, and starts no
// write after `until`, the first write taken by the rotation; a long run sends every value to
// every member.
struct RoundTripScope {
    bool all = true;
    unsigned long long rotation = 0;
    std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max();
};

struct RoundTripCounts {
    size_t writes = 0;       // writes whose integer members were probed
    size_t members = 0;      // integer members probed (in a short run, the first of each write that it takes)
    size_t exempt = 0;       // members left out, their reason covering every value
    size_t notWritable = 0;  // crawled members a PATCH does not take (no neighbour of their value reads back)
    size_t probes = 0;       // values sent
    size_t refused = 0;      // refused with nothing changed
    size_t readBack = 0;     // answered 200 and read back as sent
    size_t faults = 0;       // reported
    size_t leftForTime = 0;  // writes a short run left when its time was spent
    size_t requests = 0;     // with the readings and preparations
};

// The writes of the list (POST and PATCH with a body), each member in each body form.
RoundTripCounts roundTripReach(MutationContext& context, const std::vector<ReachEntry>& entries,
                               const std::vector<Module>& modules,
                               const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope);

// The crawl's entries (one per list) and containers: each integer member they show, PATCHed
// through the node's own URL.
RoundTripCounts roundTripCrawl(MutationContext& context, const std::vector<Module>& modules,
                               const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope);

// Both, printing the counts of each, their findings and their time; the findings go through
// the runner.
void runRoundTrip(MutationContext& context, const std::vector<ReachEntry>& entries, const std::vector<Module>& modules,
                  const std::map<std::string, std::set<std::string>>& moving, const RoundTripScope& scope);

}  // namespace robust
