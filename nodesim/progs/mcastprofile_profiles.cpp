// Multicast profile daemon: the profiles with their settings (procedures 1 to 4, the setters 8
// to 11, 14 to 16, 20 and 22, 103) and their static groups (13, 17, 18, 28). Every answer
// carries a text in its 64-character field.
#include <algorithm>
#include <string>

#include "mcastprofile.h"
#include "mcastprofile_state.h"
#include "reply.h"
#include "sim.h"

namespace {

namespace status = nodesim::mcastprofile_status;
using nodesim::McastProfile;
using nodesim::McastProfiles;

const nodesim::RegisterSection<McastProfiles> registered(nullptr);

// The profiles and their static groups live in this one section, which every procedure reads and
// changes through this accessor.
McastProfiles& daemon() { return nodesim::state<McastProfiles>(); }

std::string text(const char* s) { return s != nullptr ? s : ""; }

// A null name is looked up as "". Returns null when no profile has that exact name.
McastProfile* profileNamed(const char* name) { return daemon().profiles.find({text(name)}); }

void fill(rpcMcastProfileResult& r, int code, const char* message = nullptr) {
    // The standard text is indexed by the code: code 2 gives "No such multicast profile". A
    // caller's message replaces it, and codes outside 0 to 3 get an empty text.
    static const char* const kTexts[] = {"OK", "Multicast profile error", "No such multicast profile",
                                         "No more entries"};
    r.status = static_cast<rpcMcastProfResultCode>(code);
    nodesim::putText(r.message, message != nullptr ? message : code >= 0 && code <= 3 ? kTexts[code] : "");
}

rpcMcastProfileResult* answer(int code, const char* message = nullptr) {
    static rpcMcastProfileResult r;
    // One static reply is refreshed on every call, so it carries no fields from the previous
    // answer.
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMcastProfileResult);
    fill(r, code, message);
    return &r;
}

// The caller picks the status for a missing profile: noProfile for a get, noMore for a get-next.
// In that case only the result is filled, and the profile fields stay as freshReply left them.
rpcResultMcastProf* profileReply(rpcResultMcastProf& r, const McastProfile* p, int missing) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultMcastProf);
    if (p == nullptr) {
        fill(r.result, missing);
        return &r;
    }
    fill(r.result, status::ok);
    nodesim::putText(r.profile.name, p->name);
    r.profile.mark = p->mark;
    r.profile.multicastMode = p->multicastMode;
    r.profile.value4 = p->value4;
    r.profile.suppression = p->suppression;
    r.profile.fastLeave = p->fastLeave;
    r.profile.igmpProxy = p->igmpProxy;
    r.profile.proxyIpAddress = p->proxyIpAddress;
    r.profile.value9 = p->value9;
    r.profile.proxyProtocolVersion = p->proxyProtocolVersion;
    r.profile.filtering = p->filtering;
    r.profile.value12 = p->value12;
    r.profile.groupLimit = p->groupLimit;
    r.profile.mvr = p->mvr;
    return &r;
}

template <class T>
rpcMcastProfileResult* store(const char* name, T McastProfile::*field, T value) {
    McastProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::noProfile);
    p->*field = value;
    return answer(status::ok);
}

}  // namespace

rpcMcastProfileResult* rpc_create_mcast_profile_1_svc(char* name, struct svc_req*) {
    McastProfile p;
    p.name = text(name);
    // Both name checks run before the table is touched. A 33-character name answers error with
    // "profile name too long".
    if (p.name.empty()) return answer(status::error, "profile name empty");
    if (p.name.size() > 32) return answer(status::error, "profile name too long");
    const int code = daemon().profiles.create(p).code;
    // A create answering status::error is reported as an existing profile; any other code gets its
    // standard text from fill.
    return answer(code, code == status::error ? "profile already exists" : nullptr);
}

rpcMcastProfileResult* rpc_delete_mcast_profile_1_svc(char* name, struct svc_req*) {
    // Whatever status the table's remove reports is answered, with the standard text for that
    // code.
    return answer(daemon().profiles.remove({text(name)}));
}

rpcResultMcastProf* rpc_get_mcast_profile_1_svc(char* name, struct svc_req*) {
    static rpcResultMcastProf r;
    return profileReply(r, profileNamed(name), status::noProfile);
}

rpcResultMcastProf* rpc_get_next_mcast_profile_1_svc(char* name, struct svc_req*) {
    static rpcResultMcastProf r;
    // The entry after the given name comes from the table's next. When there is none, the answer
    // is noMore.
    return profileReply(r, daemon().profiles.next({text(name)}).entry, status::noMore);
}

rpcMcastProfileResult* rpc_set_mcast_profile_igmpsuppresion_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::suppression, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_igmpsfastleave_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::fastLeave, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_igmpproxy_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::igmpProxy, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_multicastgrouplimit_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::groupLimit, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_mvr_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::mvr, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_igmpproxy_ipaddr_1_svc(char* name, u_int v, struct svc_req*) {
    return store(name, &McastProfile::proxyIpAddress, static_cast<unsigned>(v));
}
rpcMcastProfileResult* rpc_set_mcast_profile_multicast_mode_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::multicastMode, v);
}
rpcMcastProfileResult* rpc_set_mcast_profile_igmpproxy_protocol_version_1_svc(char* name, int v, struct svc_req*) {
    return store(name, &McastProfile::proxyProtocolVersion, v);
}

rpcMcastProfileResult* rpc_set_mcast_profile_igmpfiltering_1_svc(char* name, char* filtering, struct svc_req*) {
    static const char* const kTexts[] = {"allow-reports", "allow-queries", "allow-all", "none"};
    // Matching is exact and case-sensitive, and the stored value is the word's index: "allow-all"
    // stores 2. The text is checked before the profile is looked up, so an unknown word on a
    // missing profile answers error, not noProfile.
    for (int i = 0; i < 4; ++i)
        if (text(filtering) == kTexts[i]) return store(name, &McastProfile::filtering, i);
    return answer(status::error, "invalid filtering");
}

rpcMcastProfileAppliedResult* rpc_mcast_profile_is_applied_on_intf_1_svc(char* name, struct svc_req*) {
    static rpcMcastProfileAppliedResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcMcastProfileAppliedResult);
    const McastProfile* p = profileNamed(name);
    fill(r.result, p != nullptr ? status::ok : status::noProfile);
    // A missing profile answers applied false together with noProfile.
    r.applied = p != nullptr && p->applied;
    return &r;
}

rpcMcastProfileResult* rpc_set_mcast_profile_multicast_static_group_ip_1_svc(char* name, u_int group,
                                                                            struct svc_req*) {
    McastProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::noProfile);
    // Groups are kept in ascending order by inserting at the lower bound, which the binary
    // searches below rely on. For example, adding 20 to {10, 30} gives {10, 20, 30}.
    auto at = std::lower_bound(p->groups.begin(), p->groups.end(), group);
    if (at != p->groups.end() && *at == group) return answer(status::error, "static group already exists");
    p->groups.insert(at, group);
    return answer(status::ok);
}

rpcMcastProfileResult* rpc_set_mcast_profile_multicaststaticgroupip_1_svc(char* name, u_int group, struct svc_req*) {
    McastProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::noProfile);
    auto at = std::lower_bound(p->groups.begin(), p->groups.end(), group);
    // The lower bound lands on the group only when it is present; otherwise the list is left
    // unchanged and error is answered.
    if (at == p->groups.end() || *at != group) return answer(status::error, "no such static group");
    p->groups.erase(at);
    return answer(status::ok);
}

rpcMcastProfileResult* rpc_set_mcast_profile_multicast_static_group_ip_del_all_1_svc(char* name, struct svc_req*) {
    McastProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::noProfile);
    // Clears every static group of an existing profile; the profile and its settings stay.
    p->groups.clear();
    return answer(status::ok);
}

// The group after `previous` (0: the first).
rpcResultStaticGroup* rpc_get_next_mcast_profile_static_group_1_svc(char* name, u_int previous, struct svc_req*) {
    static rpcResultStaticGroup r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultStaticGroup);
    const McastProfile* p = profileNamed(name);
    if (p == nullptr) {
        fill(r.result, status::noProfile);
        return &r;
    }
    // upper_bound finds the first group greater than previous, so previous need not be in the
    // list. With {10, 30}, previous 20 answers 30 and previous 30 answers noMore.
    auto at = previous == 0 ? p->groups.begin() : std::upper_bound(p->groups.begin(), p->groups.end(), previous);
    if (at == p->groups.end()) {
        fill(r.result, status::noMore);
        return &r;
    }
    fill(r.result, status::ok);
    r.group.group = *at;
    return &r;
}
