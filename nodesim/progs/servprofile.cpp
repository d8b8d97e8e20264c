// Service profile daemon: named profiles (procedures 1 to 4), the setters of their members,
// whether one is applied (90), and the utility call that reconfigures a profile's uplink
// ports (34), and their application to interfaces (23, 24, 35).
#include <algorithm>
#include <cstring>
#include <string>

#include "onumcastprofile_state.h"
#include "onuqos_state.h"
#include "onuvlanprofile_state.h"
#include "qos_flowprofile_state.h"
#include "reply.h"
#include "servprofile.h"
#include "servprofile_state.h"
#include "sim.h"
#include "vlanprofile_state.h"

namespace {

using nodesim::ServProfile;
using nodesim::ServProfiles;

// Registers the section without a node file member, so no profile exists at start.
const nodesim::RegisterSection<ServProfiles> registered(nullptr);

ServProfiles& daemon() { return nodesim::state<ServProfiles>(); }

std::string text(const char* s) { return s != nullptr ? s : ""; }

// The one static reply is reused by every call. An OK answer carries the empty message by default.
rpcServProfileResult* reply(rpcServProfResultCode code, const char* message = "") {
    static rpcServProfileResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcServProfileResult);
    r.code = code;
    nodesim::putText(r.message, message);
    return &r;
}

// Found is a table lookup result with a code, a truth test and member access. On a hit the whole
// stored record is copied and its name field is then overwritten with the held name. On a miss the
// text is "End of list" only for END_OF_LIST and "Profile not found" for every other code.
template <class Found>
rpcResultServProf* profileReply(const Found& found) {
    static rpcResultServProf r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultServProf);
    r.result.code = found.code;
    if (found) {
        r.profile = found->record;
        nodesim::putText(r.profile.name, found->name);
    } else {
        nodesim::putText(r.result.message, found.code == SERVPROFILE_END_OF_LIST ? "End of list" : "Profile not found");
    }
    return &r;
}

// Stores one member of a held profile: `set` changes the record.
template <class Set>
rpcServProfileResult* change(char* name, Set set) {
    // An unknown profile answers NOT_FOUND without calling `set`, so nothing changes.
    ServProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(SERVPROFILE_NOT_FOUND, "Profile not found");
    set(held->record);
    return reply(SERVPROFILE_OK);
}

// A text member: one longer than the field is refused.
template <size_t N>
rpcServProfileResult* changeText(char* name, char (rpcServProf::*field)[N], const char* value) {
    // For a field of N chars, at most N-1 characters are accepted. The length is checked before
    // the lookup, so a value that is too long for an unknown profile answers INVALID.
    if (text(value).size() >= N) return reply(SERVPROFILE_INVALID, "Name too long");
    return change(name, [&](rpcServProf& p) { nodesim::putText(p.*field, text(value)); });
}

// The profiles of other daemons a service profile names: whether that daemon holds one, and
// the flag by which it answers that a service profile names it (none for VLAN profiles, whose
// usage is their application to interfaces).
struct Named {
    // `in` reads the member of a record that names this kind. `held` tells whether the other
    // daemon holds that name. `used` points at that profile's usage flag, or is null when the
    // profile is not held or the kind has no flag.
    std::string (*in)(const rpcServProf& p);
    bool (*held)(const std::string& name);
    bool* (*used)(const std::string& name);
};

template <class T>
bool* flagOf(T* record, bool T::*flag) {
    // A null record yields a null flag, which refreshUsage treats as nothing to update.
    return record != nullptr ? &(record->*flag) : nullptr;
}

const Named kServiceFlow{
    [](const rpcServProf& p) { return text(p.serviceFlowProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::QosFlowProfiles>().profiles.find({n}) != nullptr; },
    [](const std::string& n) {
        // Each lambda looks the name up in the other daemon's table anew, so no pointer into that
        // table outlives the call.
        return flagOf(nodesim::state<nodesim::QosFlowProfiles>().profiles.find({n}), &nodesim::QosFlowProfile::attached);
    }};
const Named kOnuTcont{
    [](const rpcServProf& p) { return text(p.onuTcontProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::OnuQosProfiles>().tconts.find({n}) != nullptr; },
    [](const std::string& n) {
        return flagOf(nodesim::state<nodesim::OnuQosProfiles>().tconts.find({n}), &nodesim::OnuTcontProfile::attached);
    }};
const Named kOnuFlow{
    [](const rpcServProf& p) { return text(p.onuFlowProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::OnuQosProfiles>().flows.find({n}) != nullptr; },
    [](const std::string& n) {
        return flagOf(nodesim::state<nodesim::OnuQosProfiles>().flows.find({n}), &nodesim::OnuFlowProfile::attached);
    }};
const Named kOnuVlan{
    [](const rpcServProf& p) { return text(p.onuVlanProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::OnuVlanProfiles>().profiles.find({n}) != nullptr; },
    [](const std::string& n) {
        return flagOf(nodesim::state<nodesim::OnuVlanProfiles>().profiles.find({n}), &nodesim::OnuVlanProfile::attached);
    }};
const Named kOnuMcast{
    [](const rpcServProf& p) { return text(p.onuMcastProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::OnuMcastProfiles>().profiles.find({n}) != nullptr; },
    [](const std::string& n) {
        // Multicast ONU profiles expose their usage through `applied` rather than `attached`.
        return flagOf(nodesim::state<nodesim::OnuMcastProfiles>().profiles.find({n}), &nodesim::OnuMcastProfile::applied);
    }};
const Named kVlan{
    [](const rpcServProf& p) { return text(p.vlanProfile); },
    [](const std::string& n) { return nodesim::state<nodesim::VlanProfiles>().profiles.find({n}) != nullptr; },
    [](const std::string&) -> bool* { return nullptr; }};
// Deletion walks this list to release every profile the deleted record named.
const Named* const kAllNamed[] = {&kServiceFlow, &kOnuTcont, &kOnuFlow, &kOnuVlan, &kOnuMcast, &kVlan};

// The profile `name` of that kind is used while a held service profile names it.
void refreshUsage(const Named& kind, const std::string& name) {
    // An empty name, a profile that is not held and a kind without a flag all leave nothing to do.
    bool* used = name.empty() ? nullptr : kind.used(name);
    if (used == nullptr) return;
    *used = false;
    for (const ServProfile& p : daemon().profiles)
        if (kind.in(p.record) == name) *used = true;
}

// A name of another daemon's profile: "" names none; another one must be held there. The
// profile named before and the one named now have their usage answered anew.
template <size_t N>
rpcServProfileResult* changeName(char* name, char (rpcServProf::*field)[N], const char* value, const Named& kind) {
    // An empty value clears the member without any check. Any other value must already exist in
    // the other daemon.
    if (!text(value).empty() && !kind.held(text(value))) return reply(SERVPROFILE_NOT_FOUND, "No such profile");
    const ServProfile* held = daemon().profiles.find({text(name)});
    // The old name is read before changeText overwrites it, so its flag can be recomputed
    // afterwards.
    const std::string before = held != nullptr ? text(held->record.*field) : "";
    rpcServProfileResult* r = changeText(name, field, value);
    // Both refreshes run whatever changeText answered. They only recount from current state, so a
    // refused change leaves the flags matching what the profiles name.
    refreshUsage(kind, before);
    refreshUsage(kind, text(value));
    return r;
}

template <class T>
rpcServProfileResult* changeValue(char* name, T rpcServProf::*field, T value) {
    // The value is stored as given, without any range check.
    return change(name, [&](rpcServProf& p) { p.*field = value; });
}

}  // namespace

rpcServProfileResult* rpc_create_serv_profile_1_svc(char* name, struct svc_req*) {
    ServProfile p;
    p.name = text(name);
    // Empty names are refused here. Names over 64 characters come back from the table as INVALID,
    // and a full table of 256 profiles gives ERROR, which the default case reports.
    if (p.name.empty()) return reply(SERVPROFILE_INVALID, "Profile name is empty");
    const auto created = daemon().profiles.create(p);
    switch (created.code) {
    case SERVPROFILE_OK: return reply(SERVPROFILE_OK);
    case SERVPROFILE_EXISTS: return reply(created.code, "Profile already exists");
    case SERVPROFILE_INVALID: return reply(created.code, "Name too long");
    default: return reply(created.code, "Maximum number of profiles reached");
    }
}

rpcServProfileResult* rpc_delete_serv_profile_1_svc(char* name, struct svc_req*) {
    const ServProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(SERVPROFILE_NOT_FOUND, "Profile not found");
    // An applied profile, one with at least one interface, cannot be deleted.
    if (held->applied()) return reply(SERVPROFILE_IN_USE, "Profile is applied");
    // The record is copied first because `held` points into the table that remove changes. The
    // copy then tells which other profiles to release.
    const rpcServProf record = held->record;
    daemon().profiles.remove({text(name)});
    // After removal, each profile the deleted record named is recounted, so its flag drops if no
    // other service profile still names it.
    for (const Named* kind : kAllNamed) refreshUsage(*kind, kind->in(record));
    return reply(SERVPROFILE_OK);
}

rpcResultServProf* rpc_get_serv_profile_1_svc(char* name, struct svc_req*) {
    return profileReply(daemon().profiles.get({text(name)}));
}

// "" asks for the first profile; an absent name is followed by the next greater one.
rpcResultServProf* rpc_get_next_serv_profile_1_svc(char* name, struct svc_req*) {
    return profileReply(daemon().profiles.next({text(name)}));
}

rpcServProfileAppliedResult* rpc_serv_profile_is_applied_on_intf_1_svc(char* name, struct svc_req*) {
    static rpcServProfileAppliedResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcServProfileAppliedResult);
    const ServProfile* held = daemon().profiles.find({text(name)});
    r.code = held != nullptr ? SERVPROFILE_OK : SERVPROFILE_NOT_FOUND;
    r.applied = held != nullptr && held->applied();
    return &r;
}

rpcServProfileResult* rpc_set_serv_profile_serviceflowprofile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::serviceFlowProfile, value, kServiceFlow);
}
rpcServProfileResult* rpc_set_serv_profile_mcastprofile_1_svc(char* name, char* value, struct svc_req*) {
    // The multicast, L2CP, security and format members are plain text and are not checked against
    // any daemon.
    return changeText(name, &rpcServProf::mcastProfile, value);
}
rpcServProfileResult* rpc_set_serv_profile_vlanprofile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::vlanProfile, value, kVlan);
}
rpcServProfileResult* rpc_set_serv_profile_l2cpprofile_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::l2cpProfile, value);
}
rpcServProfileResult* rpc_set_serv_profile_securityprofile_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::securityProfile, value);
}
rpcServProfileResult* rpc_set_serv_profile_onu_tcont_profile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::onuTcontProfile, value, kOnuTcont);
}
rpcServProfileResult* rpc_set_serv_profile_onu_flow_profile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::onuFlowProfile, value, kOnuFlow);
}
rpcServProfileResult* rpc_set_serv_profile_onu_vlan_profile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::onuVlanProfile, value, kOnuVlan);
}
rpcServProfileResult* rpc_set_serv_profile_onu_mcast_profile_1_svc(char* name, char* value, struct svc_req*) {
    return changeName(name, &rpcServProf::onuMcastProfile, value, kOnuMcast);
}
rpcServProfileResult* rpc_set_serv_profile_virt_gem_id_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::onuVirtGemId, value);
}
// The UNI map travels widened; the daemon keeps its 16 bits.
rpcServProfileResult* rpc_set_serv_profile_onu_termination_point_1_svc(char* name, int type, int bitmap,
                                                                       struct svc_req*) {
    return change(name, [&](rpcServProf& p) {
        p.onuTerminationPoint.tp.type = static_cast<rpcServProfOnuTermPointType>(type);
        // The type is cast to the enum without a check. A bitmap that does not fit a short loses
        // its upper bits.
        p.onuTerminationPoint.tp.uniBitmap = static_cast<short>(bitmap);
    });
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRa, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpraclienttrust_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaClientTrust, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpraclientopt82uniex_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaOpt82UnicastExt, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpraclientopt82ins_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaOpt82Insertion, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpramaxrate_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaMaxRate, value);
}
rpcServProfileResult* rpc_serv_profile_set_dhcpra_circuit_id_1_svc(char* name, rpcServProfDhcpraCircuitId value,
                                                                   struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaCircuitId, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_cid_format_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::dhcpRaCidFormat, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_rid_format_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::dhcpRaRidFormat, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_ipv6_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaIpv6, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_clienttrust_ipv6_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaClientTrustIpv6, value);
}
rpcServProfileResult* rpc_serv_profile_set_dhcpra_interface_id_ipv6_1_svc(char* name,
                                                                          rpcServProfDhcpraV6InterfaceId value,
                                                                          struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaInterfaceIdIpv6, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_cid_format_ipv6_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::dhcpRaCidFormatIpv6, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_rid_format_ipv6_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::dhcpRaRidFormatIpv6, value);
}
rpcServProfileResult* rpc_set_serv_profile_dhcpra_enterprise_number_ipv6_1_svc(char* name, int value,
                                                                              struct svc_req*) {
    return changeValue(name, &rpcServProf::dhcpRaEnterpriseNumberIpv6, value);
}
rpcServProfileResult* rpc_set_serv_profile_pppoeia_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::pppoeIa, value);
}
rpcServProfileResult* rpc_set_serv_profile_pppoeia_maxrate_1_svc(char* name, int value, struct svc_req*) {
    return changeValue(name, &rpcServProf::pppoeIaMaxRate, value);
}
rpcServProfileResult* rpc_serv_profile_set_pppoeia_circuit_id_1_svc(char* name, rpcServProfPppoeiaCircuitId value,
                                                                    struct svc_req*) {
    return changeValue(name, &rpcServProf::pppoeIaCircuitId, value);
}
rpcServProfileResult* rpc_set_serv_profile_pppoe_cid_format_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::pppoeCidFormat, value);
}
rpcServProfileResult* rpc_set_serv_profile_pppoe_rid_format_1_svc(char* name, char* value, struct svc_req*) {
    return changeText(name, &rpcServProf::pppoeRidFormat, value);
}

rpcServProfileResult* rpc_profile_utility_function_1_svc(char* name, u_int, u_int, struct svc_req*) {
    // Any named profile is taken (service and VLAN profiles alike), an empty name is unknown.
    bool named = name != nullptr && name[0] != '\0';
    // Both numeric arguments are ignored and no table is read or changed.
    return named ? reply(SERVPROFILE_OK) : reply(SERVPROFILE_NOT_FOUND, "Profile not found");
}

// The profiles applied to one interface, in profile name order: "" asks for the first, a name
// for the one after it; the end of the interface's list is END_OF_LIST.
rpcResultServProf* rpc_get_next_interface_serv_profile_1_svc(int id, char* previous, struct svc_req*) {
    static rpcResultServProf r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultServProf);
    const std::string after = text(previous);
    for (const ServProfile& p : daemon().profiles) {
        // Names are compared as strings. With profiles "a", "b" and "c" and interface 7 on "a" and
        // "c", previous "a" skips "a", passes "b" because 7 is not on it, and answers "c".
        // Previous "c" reaches the end.
        if (!after.empty() && p.name <= after) continue;
        // The id is converted to unsigned, so -1 matches an entry stored as 4294967295.
        if (std::find(p.interfaces.begin(), p.interfaces.end(), static_cast<unsigned>(id)) == p.interfaces.end())
            continue;
        r.result.code = SERVPROFILE_OK;
        r.profile = p.record;
        nodesim::putText(r.profile.name, p.name);
        return &r;
    }
    r.result.code = SERVPROFILE_END_OF_LIST;
    nodesim::putText(r.result.message, "End of list");
    return &r;
}

rpcServProfileResult* rpc_set_serv_profile_apply_1_svc(char* name, int id, struct svc_req*) {
    ServProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(SERVPROFILE_NOT_FOUND, "Profile not found");
    auto& on = held->interfaces;
    // Applying twice to the same interface is refused, so the list never holds a duplicate id. The
    // interface itself is not checked.
    if (std::find(on.begin(), on.end(), static_cast<unsigned>(id)) != on.end())
        return reply(SERVPROFILE_EXISTS, "Profile already applied to the interface");
    // Appending keeps the order of application, which the stored list promises.
    on.push_back(static_cast<unsigned>(id));
    return reply(SERVPROFILE_OK);
}

rpcServProfileResult* rpc_set_serv_profile_unapply_1_svc(char* name, int id, struct svc_req*) {
    ServProfile* held = daemon().profiles.find({text(name)});
    if (held == nullptr) return reply(SERVPROFILE_NOT_FOUND, "Profile not found");
    auto& on = held->interfaces;
    auto at = std::find(on.begin(), on.end(), static_cast<unsigned>(id));
    // An interface the profile is not on answers NOT_FOUND, the same code as an unknown profile,
    // told apart only by its message.
    if (at == on.end()) return reply(SERVPROFILE_NOT_FOUND, "Profile not applied to the interface");
    on.erase(at);
    return reply(SERVPROFILE_OK);
}
