// The requests made from a discovered tree: every method on every node, broken URLs, odd keys,
// bodies that are no object or no JSON at all, and members of the wrong type or range.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "client.h"
#include "crawl.h"

namespace robust {

// Every mutation of the modules' nodes, in an order that takes one request of each group
// (module, mutation class) before a second one of any, shuffled by `rng` within that order.
// Bodies of 100 kB and more are built by `materialize`, just before they are sent.
std::vector<Request> mutations(const std::vector<Module>& modules, std::mt19937_64& rng);

void materialize(Request& request);

bool isWrite(const Request& request);

}  // namespace robust
