// The CLI configuration daemon: saving and clearing the configuration (each with the status it
// answers), the software upgrades it was asked for, and the chassis identifier. Not in the node
// file. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>
#include <vector>

#include "section.h"

namespace nodesim {

struct CliConfig : Section {
    // What a save and a clear answer (0 done); each done one is counted.
    int saveStatus = 0;
    int clearStatus = 0;
    unsigned saves = 0;
    unsigned clears = 0;
    // Saves, clears and upgrades answer after this many milliseconds, as a busy daemon does.
    // The service thread waits meanwhile: every other program waits with it.
    unsigned replyDelayMs = 0;
    // Upgrade requests as taken: nothing is downloaded or installed.
    struct Upgrade {
        std::string url;
        std::string package;
    };
    std::vector<Upgrade> upgrades;
    int chassisId = 1;
    // The boot packages, the running one first and the reserve one second. The reply counts
    // them all but carries five at most; `bootPackagesStatus` is its status.
    std::vector<std::string> bootPackages;
    int bootPackagesStatus = 0;
};

}  // namespace nodesim
