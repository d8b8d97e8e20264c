// The ERPS daemon's state: the node's one ring "ring1", its capacities, the interfaces its two
// ring ports monitor and up to four instances (in creation order) with their configuration,
// their protection state and what the switch and clear commands answer for them. Not in the
// node file: the daemon starts with no instance. Hold Simulator::lock() while reading or
// changing it.
//
// The protected VLANs of procedure 17 travel as text: ascending runs "first-last" and single
// VLANs joined by "," ("10-12,20"), at most 32 VLANs from 1 to 4094; "4096" clears the list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "erps.h"
#include "section.h"
#include "table.h"

namespace nodesim {
namespace erps {

struct Timer {
    int type = ERPS_TIMER_HOLD_OFF;  // ErpTimerTypeE as the slot names it
    int value = 0;
};

struct PortRole {
    int role = ERPS_PORT_ROLE_NORMAL;
    int mepId = 0;
    int megIndex = 0;
};

struct PortState {
    int type = ERPS_RING_PORT_0;  // the port record's PortIdTypeE, as the state reply gives it
    std::array<unsigned char, 6> nodeId{};
    int blockedPortRef = 0;
    int state = ERPS_PORT_STATE_NORMAL;
};

struct Instance {
    unsigned id = 0;  // the instance number, 1 to 255
    std::string ringName = "ring1";
    std::string description;
    unsigned rapsVlan = 0;
    std::vector<unsigned> dataVlans;  // up to 32, none of them 0
    int revertMode = ERPS_REVERTIVE;
    std::array<Timer, 4> timers{Timer{ERPS_TIMER_HOLD_OFF, 0}, Timer{ERPS_TIMER_GUARD, 500},
                                Timer{ERPS_TIMER_WAIT_TO_RESTORE, 5}, Timer{3, 0}};  // slot 3: no timer
    std::array<PortRole, 2> portRoles{};  // ring port 0, ring port 1
    unsigned apsLevel = 0;
    bool enabled = false;  // procedure 3

    int ringState = ERPS_RING_STATE_IDLE;
    std::array<PortState, 2> ports{PortState{ERPS_RING_PORT_0}, PortState{ERPS_RING_PORT_1}};  // reply order
    unsigned rapsSent = 0;
    unsigned rapsReceived = 0;

    // The answer of the switch and clear commands (procedures 12, 13, 14, 16) for this
    // instance: its text, and a status that refuses the command without a change when not 0.
    std::string commandText;
    int commandStatus = ERPS_OK;
};

struct InstanceTable : TableOf<Instance> {
    using Key = KeyOf<Number<&Instance::id>>;
    static constexpr Order order = Order::created;
    static constexpr size_t capacity = 4;
    static constexpr rpcErpsResult ok = ERPS_OK, end = ERPS_ERROR, notFound = ERPS_ERROR, exists = ERPS_ERROR,
                                   full = ERPS_ERROR;
};

}  // namespace erps

struct Erps : Section {
    bool enabled = false;  // the ERPS function as a whole (procedure 1)
    unsigned maxRings = 1;
    unsigned maxInstances = 4;
    unsigned maxInstancesPerRing = 4;
    // The interface id each ring port monitors; 0 or 65535: none.
    std::array<int, 2> ringPortInterfaces{0, 0};
    Table<erps::InstanceTable> instances;
};

}  // namespace nodesim
