// ieee8023-lag: which ports belong to which aggregator, seen from the aggregator (its member
// ports of slot 1 as a port mask) and from the port (its aggregator, which PATCH changes). The
// interface daemon's member lists are the only record of the membership.
#include <climits>

#include "hxBase64.h"
#include "hxPortMask.h"
#include "hxVxUtil.h"
#include "ieee8023_lag.h"

using hxNode::Leaf;

namespace ieee8023_lag {

// ---- port lists ------------------------------------------------------------------------

namespace {

using PortList = dot3adAgg::dot3adAggPortListEntry;
using PortEntry = dot3adAggPort::dot3adAggPortEntry;

void renderPortMask(const PortList::st_BllData& d, rapidjson::Value& v, hxNode::Allocator& a) {
    // The buffer is four characters for every three mask bytes, rounded up, plus one for the
    // encoder's terminator. For example, a 2-byte mask gives 4 * ((2 + 2) / 3) + 1 = 5.
    std::string text(4 * ((d.portMask.size() + 2) / 3) + 1, '\0');
    encode(d.portMask.data(), static_cast<int>(d.portMask.size()), &text[0]);
    // The terminator is dropped, so the text holds only the encoded characters.
    text.resize(text.size() - 1);
    v = hxNode::jsonText(text, a);
}

// Aggregator ids are interface numbers, shown unsigned.
void renderAttached(const PortEntry::st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
    // The stored int is shown as unsigned.
    v.SetUint(static_cast<unsigned>(d.attachedAggId));
}

}  // namespace

const std::vector<Leaf<PortList::st_BllData>>& PortList::leaves() {
    // The aggregator index is read-only here, and the port mask is computed from the members.
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("dot3adAggIndex", &st_BllData::ifIndex),
        hxNode::computed<st_BllData>("dot3adAggPortListPorts", renderPortMask),
    };
    return table;
}

CLIENT* PortList::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

hxResult_t PortList::_getData(unsigned ifIndex, st_BllData& data) {
    // Only LAG interfaces have a port list; any other type is 131.
    hxResult_t res = checkInterfaceType(result(), rpcInterfacesClient, ifIndex, RPC_IFC_TYPE_LAG);
    if (res.code != 0) return res;
    std::vector<std::string> members;
    res = memberNames(result(), rpcInterfacesClient, ifIndex, members);
    if (res.code != 0) return res;
    // Only "<slot 1>/<port>" members have a bit; other names, slots and ports mark nothing.
    data.portMask = CPortMaskUtil::createEmptyMaskIfNo(maxPort);
    for (const std::string& name : members) {
        unsigned slot = 0, port = 0;
        // For example, the member "1/3" sets the bit of port 3, while "2/3" sets none.
        if (CVxUtil::getSlot(name, slot) && slot == 1 && CVxUtil::getPort(name, port))
            CPortMaskUtil::bitwiseBitSet(data.portMask, port, true);
    }
    // Names that do not decode are skipped rather than failing the read.
    return result();
}

// ---- port entries ----------------------------------------------------------------------

const std::vector<Leaf<PortEntry::st_BllData>>& PortEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = [] {
        // The leaf accepts 0 to INT_MAX and shows its value through renderAttached instead of the
        // stored int.
        Leaf<st_BllData> attached = hxNode::writable("dot3adAggPortAttachedAggID", &st_BllData::attachedAggId)
                                        .within(0, INT_MAX, 32);
        attached.render = renderAttached;
        return std::vector<Leaf<st_BllData>>{hxNode::keyLeaf(kKeyName, &st_BllData::ifIndex), attached};
    }();
    return table;
}

CLIENT* PortEntry::rpcInterfacesClient() { return programClient<INTERFACE_PROG>(); }

hxNode::RemoveAndAdd& PortEntry::membership() {
    // One object serves every request of the process.
    static hxNode::RemoveAndAdd r;
    return r;
}

hxResult_t PortEntry::_getData(unsigned ifIndex, st_BllData& data) {
    // Only Ethernet ports have an aggregator entry; any other type is 131.
    hxResult_t res = checkInterfaceType(result(), rpcInterfacesClient, ifIndex, RPC_IFC_TYPE_ETHERNET);
    if (res.code != 0) return res;
    unsigned aggregator = 0;
    res = findAggregator(ifIndex, aggregator);
    // The id is kept only on success; 0 means no aggregator names the port.
    if (res.code == 0) data.attachedAggId = static_cast<int>(aggregator);
    return res;
}

hxResult_t PortEntry::findAggregator(unsigned port, unsigned& aggregator) {
    aggregator = 0;
    std::vector<std::string> members;
    // Every aggregator key is walked, and the member list is reread for each group. A name that
    // fails to convert to an id ends the whole walk with its error.
    return dot3adAgg::dot3adAggEntry::walkKeys([&](const hxNode::Key& group) {
        hxResult_t res = memberNames(result(), rpcInterfacesClient, group.number, members);
        if (res.code != 0) return res;
        for (const std::string& name : members) {
            unsigned id = 0;
            res = hxBll::interfaces::interface_stringToId(name, id);
            if (res.code != 0) return res;
            if (id == port) {
                aggregator = group.number;
                // The break leaves only the member loop, so a later group naming the port replaces
                // this one.
                break;
            }
        }
        return result();
    });
}

// Without "dot3adAggPortAttachedAggID" (or without a body) the port stays where it is.
hxResult_t PortEntry::http_POST_PATCH(bool, uriParameters p, request_rec* r) {
    // serialise() is called before the body is read, and its result stays in scope until the
    // function returns.
    auto held = membership().serialise();
    st_BllData data{};
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = beginWrite(p, r, RPC_IFC_TYPE_ETHERNET, data, given, doc, body);
    // Without the leaf, res is returned, a success when beginWrite passed, and nothing is written.
    if (res.code != 0 || !bodyGave(data, "dot3adAggPortAttachedAggID")) return res;
    return _setValues(data);
}

hxResult_t PortEntry::_setValues(st_BllData& data) {
    const unsigned port = data.ifIndex;
    // The leaf's range of 0 to INT_MAX keeps this cast exact.
    const unsigned target = static_cast<unsigned>(data.attachedAggId);
    // The target is checked before anything changes: no aggregator, or an interface of type 7.
    if (target != 0) {
        hxResult_t res = checkInterfaceType(result(), rpcInterfacesClient, target, RPC_IFC_TYPE_LAG);
        // A target that is not a LAG names the leaf in its detail.
        if (res.code == 131) res.detail = "dot3adAggPortAttachedAggID";
        if (res.code != 0) return res;
    }
    intfRole_t role = INTF_ROLE_NONE;
    // A refused parameters call is 131 with the detail "lag".
    hxResult_t res = hxRpcCall(
        result("lag"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_parameters_get_1(port, c); }, hxReplyCode, 131,
        [&](const rpcIfcResultIntfParameters* reply) { role = reply->role; });
    if (res.code != 0) return res;
    unsigned current = 0;
    // Only a port whose role is LAG member is searched for; any other role counts as in no
    // aggregator.
    if (role == INTF_ROLE_LAG_MEMBER) {
        res = findAggregator(port, current);
        if (res.code != 0) return res;
    }
    // For example, from 0 to 0, or from 5 to 5, succeeds with no RPC.
    if (current == target) return result();
    // A port in no aggregator only needs the add.
    if (current == 0) return addPort(port, target);
    // Moving to 0 only needs the remove.
    if (target == 0) return removePort(port, current);
    // A refused add puts the port back into the aggregator it left.
    return membership().run([&] { return removePort(port, current); }, [&] { return addPort(port, target); },
                            [&] { return addPort(port, current); });
}

hxResult_t PortEntry::addPort(unsigned port, unsigned aggregator) {
    hxResult_t res = hxRpcCall(
        result("lag"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_la_addport_1(port, aggregator, INTF_LAG_STATIC, c); }, hxReplyIsStatus,
        131, hxNoCopy);
    // On success the "lag" detail is cleared; a refusal keeps it with 131.
    if (res.code == 0) res.detail.clear();
    return res;
}

hxResult_t PortEntry::removePort(unsigned port, unsigned aggregator) {
    hxResult_t res = hxRpcCall(
        result("lag"), INTERFACE_PROG, rpcInterfacesClient,
        [&](CLIENT* c) { return rpc_interface_la_delport_1(port, aggregator, c); }, hxReplyIsStatus, 131, hxNoCopy);
    // The same as addPort: "lag" stays only on a refusal.
    if (res.code == 0) res.detail.clear();
    return res;
}

}  // namespace ieee8023_lag
