// What the VELMARON-MSAN-MIB msanOnuVideoAniPortTable and msanOnuVideoUniPortTable share: the
// RF video ports of the ONUs, the optical (ANI) and the subscriber (UNI) side, keyed by the ONU's interface
// name with both slashes percent-encoded and the port number within that ONU:
//
//   msanOnuVideo<Ani|Uni>PortTable[/msanOnuVideo<Ani|Uni>PortEntry[=<slot>%2F<port>%2F<onu>[,<n>]][/<member>]]
//
// GET reads one port, the ports of one ONU (no port number, or 0), or the ports of every ONU of
// the node; POST sets a port's admin state (which makes the port), PATCH changes it over the
// port's current state, DELETE removes the port. The two tables are one class template stated
// twice: names, daemon calls and the power level (ANI only) are what differ.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMibPerParent.h"
#include "interface.h"
#include "onuManager.h"
#include "onu.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// One video port as the ONU manager holds it.
struct VideoPortData {
    std::string name;     // the ONU's interface name
    unsigned port = 0;    // the port number within the ONU
    int adminState = 1;   // the daemon's: 1 enabled, 0 disabled (2: no such port)
    long operState = 0;   // the daemon's, 0 to 2
    unsigned power = 0;   // ANI: total optical power level, 0 for none
    uint32_t mask = 0;
};

// The names one table goes by.
struct VideoPortNames {
    const char* ifName;     // member: the ONU's interface name
    const char* portId;     // member: the port number
    const char* portLabel;  // the port number in error details
    const char* admin;      // member: admin state
    const char* oper;       // member: operational state
    const char* power;      // member: power level (nullptr: none)
};

// What both tables do, on the per-parent list of the template. C states its names
// (sHxModuleName, kEntryName, kWrappers, kDebugSetName, kNames) and its daemon calls:
// getStatus(id, port), perOnu(id), setAdminState(id, port, state), remove(id, port), each a stub
// call on a client, and take(status, record) copying a port's status, ports(perOnuReply, visit)
// visiting the ports of one ONU's list.
template <class C>
class VideoPortEntry : public hxNode::MibPerParentList<C> {
    using Base = hxNode::MibPerParentList<C>;

public:
    using st_BllData = VideoPortData;
    static constexpr bool kDebugChildren = true;
    // Entry name; the whole key (ONU, then "," and the port number); a member name.
    static constexpr hxNode::Expression kExpression = {
        "([a-zA-Z0-9\\-]+)(=(" MSAN_IFKEY_ONU "(,[0-9]+)?))?(\\/([a-zA-Z0-9\\-]+)+)?", {1, 3, 9}, 3};
    static constexpr rpcIfcType kParentType = RPC_IFC_TYPE_ONU;
    static constexpr int kWalkCutCode = kOnuMapReadCode;

    static const std::vector<hxNode::KeyPart<VideoPortData>>& keyParts();
    static const std::vector<hxNode::Leaf<VideoPortData>>& leaves();

    static hxResult_t _getInterfaceId(const std::string& name, unsigned& id);
    // One port: a refusal, or admin state 2, is 160.
    static hxResult_t _getEntry(unsigned id, unsigned port, VideoPortData& data);
    // The ports of one ONU that exist, in the daemon's order.
    static hxResult_t _getEntries(unsigned id, const VideoPortData& onu, std::vector<VideoPortData>& list);
    static hxResult_t _setEntry(unsigned id, const VideoPortData& data);
    static hxResult_t _deleteEntry(unsigned id, const VideoPortData& data);

    static CLIENT* rpcOnuEquipmentRoutine();
    static CLIENT* rpcInterfacesRoutine();
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
