// msanOnuVideoUniPortTable: the UNI side's daemon calls.
#include "msanOnuVideoUniPortTable.h"

#include <cstdint>

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Uni = msanOnuVideoUniPortTable::msanOnuVideoUniPortEntry;

// The table level adds nothing of its own: the whole request goes to the entry's list level.
hxResult_t msanOnuVideoUniPortTable::msanOnuVideoUniPortTable_(uriParameters p, request_rec* r) {
    return Uni::listLevel(p, r);
}

rpcCatvUniStatus* Uni::getStatus(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_uni_get_status_1(id, port, c); }
rpcCatvUniStatusPerOnu* Uni::perOnu(u_int id, CLIENT* c) { return rpc_onuconfig_catv_uni_per_onu_get_status_all_1(id, c); }
// The shared template passes 1 for enabled and 0 otherwise; here that int becomes the daemon's UNI
// admin-state enum.
rpcOnuEquipmentResult* Uni::setAdminState(u_int id, u_int port, int state, CLIENT* c) {
    return rpc_onuconfig_catv_uni_admin_state_1(id, port, static_cast<rpcCatvUniAdminState>(state), c);
}
rpcOnuEquipmentResult* Uni::remove(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_uni_delete_1(id, port, c); }
// Unlike the ANI side, no power is copied, because the UNI names give no power member. `d.power`
// keeps whatever the copied record held. The operational state widens through uint32_t, without
// sign extension.
void Uni::take(const rpcCatvUniStatus& s, VideoPortData& d) {
    d.port = s.uni;
    d.adminState = static_cast<int>(s.adminState);
    d.operState = static_cast<long>(static_cast<uint32_t>(s.operState));
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
