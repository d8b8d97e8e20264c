// VLAN profile daemon: named profiles (procedures 1 to 4), the setters of their members (7 to
// 10, 12, 20), whether one is applied (60), and their application to interfaces (17, 18, 21).
#include <algorithm>
#include <cstring>
#include <string>

#include "reply.h"
#include "sim.h"
#include "vlanprofile.h"
#include "vlanprofile_state.h"

namespace nodesim {

// The starting record of every created profile: the native, remark and S VLAN ids at -1, the S-tag
// Ethertype 0x88A8, the network C-tag 1, and every other field zero.
rpcVlanProf vlanProfileDefaults() {
    rpcVlanProf p{};
    p.nativeCvid = -1;
    p.remarkCvid = -1;
    p.svid = -1;
    p.sTagEthertype = 0x88A8;
    p.networkCtag = 1;
    return p;
}

}  // namespace nodesim

namespace {

using nodesim::VlanProfile;
using nodesim::VlanProfiles;

// Registered with a null member name, so profiles exist only through these procedures and tests.
const nodesim::RegisterSection<VlanProfiles> registered(nullptr);

VlanProfiles& daemon() { return nodesim::state<VlanProfiles>(); }

std::string text(const char* s) { return s != nullptr ? s : ""; }

// One static record serves every procedure answering rpcVlanProfResult, so each call overwrites
// the previous reply. The message defaults to empty.
rpcVlanProfResult* reply(rpcVlanProfResultCode code, const char* message = "") {
    static rpcVlanProfResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanProfResult);
    r.code = code;
    nodesim::putText(r.message, message);
    return &r;
}

// On success the stored record is copied and then the profile's name is written over its name
// field, because the name is kept apart as the table key. On failure the message follows the code:
// NO_MORE gives "No more profiles", and any other code "Profile not found".
template <class Found>
rpcResultVlanProf* profileReply(const Found& found) {
    static rpcResultVlanProf r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultVlanProf);
    r.result.code = found.code;
    if (found) {
        r.profile = found->record;
        nodesim::putText(r.profile.name, found->name);
    } else {
        nodesim::putText(r.result.message, found.code == VLANPROFILE_NO_MORE ? "No more profiles" : "Profile not found");
    }
    return &r;
}

// Shared by the six member setters. The lambda edits the held record in place, values are not
// range-checked, and an unknown profile answers NOT_FOUND with nothing changed.
template <class Set>
rpcVlanProfResult* change(char* name, Set set) {
    VlanProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(VLANPROFILE_NOT_FOUND, "Profile not found");
    set(held->record);
    return reply(VLANPROFILE_OK);
}

}  // namespace

rpcVlanProfResult* rpc_create_vlan_profile_1_svc(char* name, struct svc_req*) {
    VlanProfile p;
    p.name = text(name);
    p.record = nodesim::vlanProfileDefaults();
    // The empty name is refused here, before the table's own checks in create.
    if (p.name.empty()) return reply(VLANPROFILE_INVALID, "Profile name is empty");
    const auto created = daemon().profiles.create(p);
    // Every create code other than OK, EXISTS and INVALID is reported as the profile limit being
    // reached.
    switch (created.code) {
    case VLANPROFILE_OK: return reply(VLANPROFILE_OK);
    case VLANPROFILE_EXISTS: return reply(created.code, "Profile already exists");
    case VLANPROFILE_INVALID: return reply(created.code, "Name too long");
    default: return reply(created.code, "Maximum number of profiles reached");
    }
}

rpcVlanProfResult* rpc_delete_vlan_profile_1_svc(char* name, struct svc_req*) {
    const VlanProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(VLANPROFILE_NOT_FOUND, "Profile not found");
    // A profile applied to any interface cannot be deleted until it is unapplied from each one.
    if (held->applied()) return reply(VLANPROFILE_IN_USE, "Profile is applied");
    daemon().profiles.remove({text(name)});
    return reply(VLANPROFILE_OK);
}

rpcResultVlanProf* rpc_get_vlan_profile_1_svc(char* name, struct svc_req*) {
    return profileReply(daemon().profiles.get({text(name)}));
}

// "" asks for the first profile; an absent name is followed by the next greater one.
rpcResultVlanProf* rpc_get_next_vlan_profile_1_svc(char* name, struct svc_req*) {
    return profileReply(daemon().profiles.next({text(name)}));
}

rpcVlanProfileAppliedResult* rpc_vlan_profile_is_applied_on_intf_1_svc(char* name, struct svc_req*) {
    static rpcVlanProfileAppliedResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcVlanProfileAppliedResult);
    const VlanProfile* held = daemon().profiles.find({text(name)});
    r.code = held != nullptr ? VLANPROFILE_OK : VLANPROFILE_NOT_FOUND;
    r.applied = held != nullptr && held->applied();
    return &r;
}

rpcVlanProfResult* rpc_set_vlan_profile_native_cvid_1_svc(char* name, int value, struct svc_req*) {
    return change(name, [&](rpcVlanProf& p) { p.nativeCvid = value; });
}
rpcVlanProfResult* rpc_set_vlan_profile_remark_cvid_1_svc(char* name, int value, struct svc_req*) {
    return change(name, [&](rpcVlanProf& p) { p.remarkCvid = value; });
}
rpcVlanProfResult* rpc_set_vlan_profile_svid_1_svc(char* name, int value, struct svc_req*) {
    return change(name, [&](rpcVlanProf& p) { p.svid = value; });
}
rpcVlanProfResult* rpc_set_vlan_profile_ethertype_1_svc(char* name, int value, struct svc_req*) {
    return change(name, [&](rpcVlanProf& p) { p.sTagEthertype = value; });
}
rpcVlanProfResult* rpc_set_vlan_profile_vlanmask_1_svc(char* name, rpcVlanProfPortMask mask, struct svc_req*) {
    // The whole cvidMask is replaced from the request, with its size taken from the destination
    // field.
    return change(name, [&](rpcVlanProf& p) { std::memcpy(p.cvidMask, mask.mask, sizeof p.cvidMask); });
}
rpcVlanProfResult* rpc_set_vlan_profile_networkctag_1_svc(char* name, int value, struct svc_req*) {
    return change(name, [&](rpcVlanProf& p) { p.networkCtag = value; });
}

// The profiles applied to one interface, in profile name order: "" asks for the first, a name
// for the one after it; the end of the interface's list is NO_MORE.
rpcResultVlanProf* rpc_get_next_interface_vlan_profile_1_svc(int id, char* previous, struct svc_req*) {
    static rpcResultVlanProf r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultVlanProf);
    const std::string after = text(previous);
    // Profiles whose name is not greater than previous are skipped, and the first remaining one
    // applied to the interface is answered. With the table walked in name order and profiles a, b
    // and c, of which b and c are on interface 5, "" gives b, "b" gives c and "c" gives NO_MORE.
    for (const VlanProfile& p : daemon().profiles) {
        if (!after.empty() && p.name <= after) continue;
        if (std::find(p.interfaces.begin(), p.interfaces.end(), static_cast<unsigned>(id)) == p.interfaces.end())
            continue;
        r.result.code = VLANPROFILE_OK;
        r.profile = p.record;
        nodesim::putText(r.profile.name, p.name);
        return &r;
    }
    r.result.code = VLANPROFILE_NO_MORE;
    nodesim::putText(r.result.message, "No more profiles");
    return &r;
}

rpcVlanProfResult* rpc_set_vlan_profile_apply_intf_1_svc(char* name, int id, struct svc_req*) {
    VlanProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(VLANPROFILE_NOT_FOUND, "Profile not found");
    auto& on = held->interfaces;
    // Applying a profile twice to the same interface is refused with EXISTS, so each id appears at
    // most once.
    if (std::find(on.begin(), on.end(), static_cast<unsigned>(id)) != on.end())
        return reply(VLANPROFILE_EXISTS, "Profile already applied to the interface");
    // Interface ids are kept in the order they were applied, and the id is not checked against the
    // node's interfaces.
    on.push_back(static_cast<unsigned>(id));
    return reply(VLANPROFILE_OK);
}

rpcVlanProfResult* rpc_set_vlan_profile_unapply_intf_1_svc(char* name, int id, struct svc_req*) {
    VlanProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(VLANPROFILE_NOT_FOUND, "Profile not found");
    auto& on = held->interfaces;
    auto at = std::find(on.begin(), on.end(), static_cast<unsigned>(id));
    // A profile that exists but is not on this interface also answers NOT_FOUND, with its own
    // message.
    if (at == on.end()) return reply(VLANPROFILE_NOT_FOUND, "Profile not applied to the interface");
    on.erase(at);
    return reply(VLANPROFILE_OK);
}
