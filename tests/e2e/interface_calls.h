// What the per-interface list tests share: a node of a few interfaces, the interface daemon's
// calls as text, and a suite whose daemons' state is seeded once and put back before each test.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "e2e.h"
#include "interface.h"
#include "restconf_client.h"
#include "sim.h"

namespace interface_calls {

struct Ifc {
    const char* slot;
    unsigned port, subPort, id;
    int type;
};

// Replaces the node's interfaces with `list`, in the daemon's list order. Hold the simulator's
// lock.
template <size_t N>
void setInterfaces(nodesim::Simulator& sim, const Ifc (&list)[N]) {
    auto& interfaces = sim.node().interfaces;
    interfaces.clear();
    for (const Ifc& f : list) {
        nodesim::Interface i;
        i.slot = f.slot;
        i.port = f.port;
        i.subPort = f.subPort;
        i.id = f.id;
        i.type = f.type;
        interfaces.put(i);
    }
}

// Profiles by name with the interface ids each is attached to, in the daemon's order: how the
// suites of profile attachments seed a daemon and read back what it holds.
using Attachments = std::vector<std::pair<std::string, std::vector<unsigned>>>;

template <class Profile>
std::vector<Profile> profilesAttached(const Attachments& attachments) {
    std::vector<Profile> profiles;
    for (const auto& [name, on] : attachments) {
        Profile p;
        p.name = name;
        p.interfaces = on;
        profiles.push_back(p);
    }
    return profiles;
}

template <class Profiles>
Attachments attachmentsOf(const Profiles& profiles) {
    Attachments out;
    for (const auto& p : profiles) out.push_back({p.name, p.interfaces});
    return out;
}

// "id <name>", "list <position>", "type <id>", or "interface <procedure>" for the others.
inline std::string describe(const nodesim::CallRecord& c) {
    switch (c.procedure) {
    case RPC_INTERFACE_ID_GET: return "id " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring));
    case RPC_INTERFACE_LIST_ITERATE: return "list " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int));
    case RPC_INTERFACE_TYPE_GET: return "type " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int));
    default: return "interface " + std::to_string(c.procedure);
    }
}

// A suite over the node of a test file's interfaces. `Self` is the fixture (one snapshot each).
template <class Self>
class Suite : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // In SetUpTestSuite: the stack, the interfaces, what `seed` puts in place (the lock held),
    // then that state kept for every test.
    template <size_t N, class Seed>
    static void seedOnce(const Ifc (&list)[N], Seed seed) {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        setInterfaces(sim(), list);
        seed();
        snapshot = sim().snapshot();
    }
    static void restore() {
        auto lock = sim().lock();
        sim().restore(snapshot);
    }
    // In SetUp: the seeded state back, no faults, logged in through `path` (answering `status`),
    // an empty call log.
    static void begin(const std::string& path, long status) {
        restore();
        sim().clearFaults();
        logIn(path, status);
    }
    void TearDown() override { sim().clearFaults(); }

    // The calls to the interface daemon and to `programs`, in order, as `text` describes them.
    static std::vector<std::string> callsTo(std::initializer_list<unsigned long> programs,
                                            std::string (*text)(const nodesim::CallRecord&)) {
        std::vector<std::string> out;
        for (const auto& c : sim().calls())
            if (c.program == INTERFACE_PROG || std::find(programs.begin(), programs.end(), c.program) != programs.end())
                out.push_back(text(c));
        return out;
    }

    static inline nodesim::Snapshot snapshot;
};

}  // namespace interface_calls
