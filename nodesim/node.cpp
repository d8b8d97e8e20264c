/*
 * Reads the node's board type and interface list from the top level of the node file, in two
 * passes over "interfaces". The first pass builds each Interface, checks its slot length and
 * rejects a repeated id, then replaces the whole table. The second pass walks the same list again
 * and turns each "lag" text into the id of the interface with that name. An interface's name is
 * built from its slot and port numbers.
 */
#include "node.h"

#include "nodefile.h"

namespace nodesim {

namespace {
const RegisterSection<Node> registered("");
}  // namespace

std::string Interface::name() const {
    // Zero sub-ports are left out, and subSubPort shows only under a nonzero subPort: slot "1",
    // port 2 gives "1/2"; with subPort 3 and subSubPort 4 it gives "1/2/3/4".
    std::string out = slot + "/" + std::to_string(port);
    if (subPort != 0) {
        out += "/" + std::to_string(subPort);
        if (subSubPort != 0) out += "/" + std::to_string(subSubPort);
    }
    return out;
}

Interface* Node::interfaceByName(const std::string& name) {
    // Names are not checked for uniqueness, so the first interface in table order whose built name
    // matches wins.
    return interfaces.findIf([&](const Interface& i) { return i.name() == name; });
}

void Node::load(const rapidjson::Value& file) {
    using namespace nodefile;
    boardType = static_cast<int>(number(file, "boardType", 0));

    std::vector<Interface> all;
    unsigned nextId = 1;
    for (const auto& e : list(file, "interfaces")) {
        object(e, "an interface");
        Interface i;
        i.slot = text(e, "slot");
        if (i.slot.size() > 10) throw NodeFileError("slot designation longer than 10 characters: " + i.slot);
        i.slotNumber = number(e, "slotNumber", 0);
        i.port = number(e, "port", 0);
        i.subPort = number(e, "subPort", 0);
        i.subSubPort = number(e, "subSubPort", 0);
        // An absent id is one more than the previous entry's id: absent, 5, absent gives 1, 5, 6.
        i.id = number(e, "id", nextId);
        nextId = i.id + 1;
        i.type = static_cast<int>(number(e, "type", 0));
        i.adminUp = flag(e, "enabled", true);
        i.linkUp = flag(e, "linkUp", false);
        i.phyMode = static_cast<int>(number(e, "phyMode", 1));
        i.description = text(e, "description", "");
        for (const auto& known : all)
            if (known.id == i.id) throw NodeFileError("interface id used twice: " + std::to_string(i.id));
        all.push_back(i);
    }
    // The table is filled before groups are resolved, so a "lag" may name an interface listed
    // later in the file.
    interfaces = std::move(all);
    // Membership names the group by its text, resolved once all interfaces are known.
    size_t position = 0;
    for (const auto& e : list(file, "interfaces")) {
        // The position follows the file order, which is the table's order, so each entry finds its
        // own interface.
        Interface& member = interfaces[position++];
        std::string group = text(e, "lag", "");
        if (group.empty()) continue;
        const Interface* g = interfaceByName(group);
        if (!g) throw NodeFileError("unknown group " + group);
        member.lagId = g->id;
    }
}

}  // namespace nodesim
