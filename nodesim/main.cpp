// nodesim: the stand-in daemons as a process of their own, for the README's main command and
// for demos. Serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "progs/useraccounting_state.h"
#include "sim.h"

int main(int argc, char** argv) {
    std::string nodeFile;
    std::string cookieUser;
    // At once by default: a second node started by hand should say so, not hang. Programs that
    // start one node after another wait as the tests do.
    long lockWaitSeconds = 0;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--node") == 0 && i + 1 < argc) {
            nodeFile = argv[++i];
        } else if (std::strcmp(argv[i], "--session-cookie") == 0 && i + 1 < argc) {
            cookieUser = argv[++i];
        } else if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            lockWaitSeconds = std::strtol(text, &end, 10);
            usage = *text == '\0' || *end != '\0' || lockWaitSeconds < 0 || lockWaitSeconds > 86400;
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s [--node FILE] [--wait SECONDS] [--session-cookie USER]\n", argv[0]);
        return 2;
    }
    if (!cookieUser.empty()) {
        // The session cookie value of a user of the node file, for demo requests.
        try {
            nodesim::Simulator node(nodeFile);  // loaded, not serving
            const nodesim::User* u = node.state<nodesim::UserAccounting>().userByName(cookieUser);
            if (!u) {
                std::fprintf(stderr, "nodesim: no user %s in the node file\n", cookieUser.c_str());
                return 1;
            }
            std::printf("protection-user=%s&protection-pw=%s\n", u->name.c_str(), u->password.c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "nodesim: %s\n", e.what());
            return 1;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the service thread starts, so only the wait below takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        nodesim::Simulator sim(nodeFile);
        sim.start(static_cast<int>(lockWaitSeconds));
        std::printf("nodesim: serving the node's programs (%s)\n",
                    nodeFile.empty() ? nodesim::Simulator::defaultNodeFile().c_str() : nodeFile.c_str());
        std::fflush(stdout);
        int sig = 0;
        sigwait(&stopSignals, &sig);
        sim.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nodesim: %s\n", e.what());
        return 1;
    }
    return 0;
}
