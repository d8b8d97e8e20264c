// msanOnuVideoAniPortTable: the ANI side's daemon calls.
#include "msanOnuVideoAniPortTable.h"

#include <cstdint>

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Ani = msanOnuVideoAniPortTable::msanOnuVideoAniPortEntry;

// The table level adds nothing of its own: the whole request goes to the entry's list level.
hxResult_t msanOnuVideoAniPortTable::msanOnuVideoAniPortTable_(uriParameters p, request_rec* r) {
    return Ani::listLevel(p, r);
}

rpcCatvAniStatus* Ani::getStatus(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_ani_get_status_1(id, port, c); }
rpcCatvAniStatusPerOnu* Ani::perOnu(u_int id, CLIENT* c) { return rpc_onuconfig_catv_ani_per_onu_get_status_all_1(id, c); }
// The shared template passes 1 for enabled and 0 for anything else; here that int becomes the
// daemon's ANI admin-state enum.
rpcOnuEquipmentResult* Ani::setAdminState(u_int id, u_int port, int state, CLIENT* c) {
    return rpc_onuconfig_catv_ani_admin_state_1(id, port, static_cast<rpcCatvAniAdminState>(state), c);
}
rpcOnuEquipmentResult* Ani::remove(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_ani_delete_1(id, port, c); }
// The name is not touched, so the ONU name the caller put in `d` stays. The operational state goes
// through uint32_t first, so it widens to long without sign extension. The power is kept raw: the
// power member shows it as signed, and 0 as -1.
void Ani::take(const rpcCatvAniStatus& s, VideoPortData& d) {
    d.port = s.ani;
    d.adminState = static_cast<int>(s.adminState);
    d.operState = static_cast<long>(static_cast<uint32_t>(s.operState));
    d.power = s.totalOpticalPower;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
