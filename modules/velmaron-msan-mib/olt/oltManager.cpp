// What the OLT tables share: the blacklist refresh of a port.
#include "oltManager.h"

#include <cstring>

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

hxResult_t activateUnknownOnus(hxResult_t result, CLIENT* (*creator)(), unsigned port, int code) {
    // Any serial number, so that every unknown ONU is let in again.
    rpcPonLinkActivateUnknownOnu request{};
    std::memset(request.serialNumber, '0', sizeof request.serialNumber - 1);
    request.state = OLT_PORT_ADM_UP;
    return oltManagerCall(std::move(result), creator,
                          [&](CLIENT* c) { return rpc_oltport_activate_unkn_onu_1(port, request, c); }, code);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
