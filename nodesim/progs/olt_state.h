// The OLT manager's OLT ports: one configuration record and GPON port profile per port, keyed
// by the port's interface id, and protection switching: its pairs and heartbeat. The ports are the
// node's GPON OLT interfaces (the shared `Node` section), each with the same factory settings;
// tests change them. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <map>
#include <string>

#include "olt.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct OltPort {
    unsigned id = 0;          // the port's interface id
    rpcOltPort config{};      // as procedure 9 answers it (both mask words 0)
    rpcGponPortProfile profile{};  // as procedure 18 answers it; its port is the id
};

struct OltPortTable : TableOf<OltPort> {
    using Key = KeyOf<Number<&OltPort::id>>;
    static constexpr rpcGponRes ok = OLT_GPON_OK, notFound = OLT_GPON_ERROR;
};

// A protection switching pair: a primary and a secondary OLT interface (with their addresses)
// between which the OLT switches. Applying makes the configuration take effect; a change after
// it leaves the pair unapplied until the next apply.
struct OltPair {
    std::string name;                    // up to 20 characters
    rpcOltProtectionSwitchingCfg cfg{};  // its mask is not kept
    rpcOltPS_active active = OLT_PS_ACTIVE_NONE;
    bool status = false;                 // the pair status flag the list reports
    bool applied = false;
};

// The daemon's 32 slots, listed in creation order.
struct OltPairTable : TableOf<OltPair> {
    using Key = KeyOf<Name<&OltPair::name, 20>>;
    static constexpr Order order = Order::created;
    static constexpr size_t capacity = 32;
    static constexpr rpcGponRes ok = OLT_GPON_OK, notFound = OLT_PS_NO_SUCH_PAIR, exists = OLT_GPON_ERROR,
                                tooLong = OLT_GPON_ERROR, full = OLT_PS_MAX_PAIRS;
};

// What a procedure answers instead of serving: its status and text; nothing changes. With a
// port, only the calls for that port argument (as sent: an interface id or a port number).
struct OltRefusal {
    int status = OLT_GPON_ERROR;
    std::string text;
    unsigned port = 0;  // 0: every call
};

struct OltManager : Section {
    Table<OltPortTable> ports;
    Table<OltPairTable> pairs;
    unsigned heartbeatInterval = 3;     // heartbeat repetition delay (procedures 26, 28)
    unsigned heartbeatMissedBeats = 3;  // heartbeat loss threshold (procedures 27, 28)
    // Refusals set by tests, by procedure number (not in the node file).
    std::map<unsigned long, OltRefusal> refusals;

    // The factory settings of an OLT port.
    static OltPort factoryPort(unsigned id);
    // The whole node file: every GPON OLT interface of "interfaces" is a port.
    void load(const rapidjson::Value& file) override;
};

}  // namespace nodesim
