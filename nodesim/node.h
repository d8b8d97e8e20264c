// The node's shape, shared by the programs that address its ports (interface, ports, bridge,
// OLT, ONU QoS): the board type and the interface list. Read from the top level of the node
// description file (`boardType`, `interfaces`); every other program keeps its own state in
// its progs/ file (section.h).
#pragma once

#include <string>

#include "interface.h"
#include "section.h"
#include "table.h"

namespace nodesim {

struct Interface {
    std::string slot;        // slot designation, up to 10 characters
    unsigned slotNumber = 0;
    unsigned port = 0;
    unsigned subPort = 0;    // 0 when none
    unsigned subSubPort = 0; // 0 when none
    unsigned id = 0;         // the daemons' number of the interface
    int type = 0;            // rpcIfcType
    bool adminUp = true;
    bool linkUp = false;
    int phyMode = 1;         // intfPhyMode_t: 1 none, 3..16 10 Mbit/s..10 Gbit/s
    std::string description;
    unsigned lagId = 0;      // group this port is a member of, 0 when none

    std::string name() const;  // "slot/port[/sub[/subsub]]"
};

// The interface daemon's list: its positions are the node file's order.
struct InterfaceTable : TableOf<Interface> {
    using Key = KeyOf<Number<&Interface::id>>;
    static constexpr Order order = Order::created;
    static constexpr rpcIfcResultCode ok = RPC_IFC_OK, end = RPC_IFC_END_OF_LIST, notFound = RPC_IFC_NOT_FOUND;
};

struct Node : Section {
    int boardType = 0;  // rpcBoardType
    Table<InterfaceTable> interfaces;

    Interface* interfaceById(unsigned id) { return interfaces.find(id); }
    Interface* interfaceByName(const std::string& name);

    void load(const rapidjson::Value& file) override;
};

}  // namespace nodesim
