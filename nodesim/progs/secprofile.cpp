// Security profile daemon: the profiles with their settings (procedures 1 to 4, the setters 7
// to 16, 18, 25 and 26, 103) and the access lists bound to each (20 to 22, 104). Every answer
// carries a text in its 65-character field; every other procedure answers the plain zero record.
#include <string>

#include "reply.h"
#include "secprofile.h"
#include "secprofile_state.h"
#include "sim.h"

namespace {

namespace status = nodesim::secprofile_status;
using nodesim::SecProfile;
using nodesim::SecProfileAcl;
using nodesim::SecProfiles;

// Registers the section without a node file member, so the profiles start from the defaults of
// SecProfiles.
const nodesim::RegisterSection<SecProfiles> registered(nullptr);

SecProfiles& daemon() { return nodesim::state<SecProfiles>(); }

// A null pointer reads as the empty name, so every lookup and create below sees "" rather than
// failing on null.
std::string text(const char* s) { return s != nullptr ? s : ""; }

SecProfile* profileNamed(const char* name) { return daemon().profiles.find({text(name)}); }

// Codes without their own text, such as a status a test stores in aclEndStatus other than the ones
// listed, get the generic text.
const char* textOf(int code) {
    switch (code) {
    case status::ok:
        return "OK";
    case status::end:
        return "No more entries";
    case status::notFound:
        return "Security profile not found";
    case status::exists:
        return "Security profile already exists";
    case status::noAcl:
        return "No ACL in the security profile";
    case status::invalid:
        return "Invalid value";
    default:
        return "Security profile error";
    }
}

// When no message is passed, the text comes from textOf for the same code, so code and text always
// agree.
void fill(rpcSecProfResult& r, int code, const char* message = nullptr) {
    r.code = static_cast<rpcSecProfResultCode>(code);
    nodesim::putText(r.message, message != nullptr ? message : textOf(code));
}

// The one static record is reset through freshReply with its XDR routine before each fill. The
// pointer returned stays valid after the call, but the next call overwrites it.
rpcSecProfResult* answer(int code, const char* message = nullptr) {
    static rpcSecProfResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSecProfResult);
    fill(r, code, message);
    return &r;
}

// The record's ints in the order of the profile's values.
int rpcSecProf::*const kFields[21] = {
    &rpcSecProf::macSg,          &rpcSecProf::protectedPort,         &rpcSecProf::portSecurity,
    &rpcSecProf::macLimit,       &rpcSecProf::ipSg,                  &rpcSecProf::ipSgIpv6,
    &rpcSecProf::ipSgBindingLimit, &rpcSecProf::ipSgBindingLimitDhcpv6, &rpcSecProf::ipSgBindingLimitNd,
    &rpcSecProf::ipSgFilteringMode, &rpcSecProf::arpSg,              &rpcSecProf::arpInspection,
    &rpcSecProf::macForcedForwarding, &rpcSecProf::stormControlBroadcast, &rpcSecProf::stormControlMulticast,
    &rpcSecProf::stormControlUnicast, &rpcSecProf::appRateLimitDhcp,  &rpcSecProf::appRateLimitIgmp,
    &rpcSecProf::appRateLimitPppoe, &rpcSecProf::appRateLimitStp,    &rpcSecProf::appRateLimitMn,
};

// `missing` is the status for an absent profile: notFound for a get and end for a walk. On a miss
// only the result is filled. On a hit the 21 values are copied by position through kFields, so
// values[13] becomes stormControlBroadcast.
rpcResultSecProf* profileReply(rpcResultSecProf& r, const SecProfile* p, int missing) {
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultSecProf);
    if (p == nullptr) {
        fill(r.result, missing);
        return &r;
    }
    fill(r.result, status::ok);
    nodesim::putText(r.profile.name, p->name);
    r.profile.flag = p->flag;
    for (size_t i = 0; i < 21; ++i) r.profile.*kFields[i] = p->values[i];
    return &r;
}

// `field` indexes values directly. Callers pass constants or indices already checked against their
// kind range. Indices 10 and 12 have no setter here.
rpcSecProfResult* setValue(const char* name, size_t field, int value) {
    SecProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::notFound);
    p->values[field] = value;
    return answer(status::ok);
}

// The text the daemon keeps for an access list: an IP list's number, or a MAC list's name.
SecProfileAcl aclOf(const char* name, int number, int kind, int direction) {
    SecProfileAcl a;
    // Only kind 1 turns the number into text, so kind 1 with number 3001 keeps "3001". Any other
    // kind keeps the name and is stored as kind 0, so an IP list 5 and a MAC list named "5" share
    // one key.
    a.acl = kind == 1 ? std::to_string(number) : text(name);
    a.kind = kind == 1 ? 1 : 0;
    a.direction = direction;
    return a;
}

}  // namespace

rpcSecProfResult* rpc_create_sec_profile_1_svc(char* name, struct svc_req*) {
    SecProfile p;
    p.name = text(name);
    // An empty name is refused here. Names over 32 characters come back from the table as its
    // tooLong code, which is invalid.
    if (p.name.empty()) return answer(status::invalid);
    return answer(daemon().profiles.create(p).code);
}

rpcSecProfResult* rpc_delete_sec_profile_1_svc(char* name, struct svc_req*) {
    // The table's status goes out unchanged, with notFound for an absent name.
    return answer(daemon().profiles.remove({text(name)}));
}

rpcResultSecProf* rpc_get_sec_profile_1_svc(char* name, struct svc_req*) {
    static rpcResultSecProf r;
    return profileReply(r, profileNamed(name), status::notFound);
}

rpcResultSecProf* rpc_get_next_sec_profile_1_svc(char* name, struct svc_req*) {
    static rpcResultSecProf r;
    // The table's next gives the profile after the named one in name order. When it finds none,
    // profileReply answers end.
    auto found = daemon().profiles.next({text(name)});
    return profileReply(r, found.entry, status::end);
}

rpcSecProfResult* rpc_set_sec_profile_macsg_1_svc(char* name, int v, struct svc_req*) { return setValue(name, 0, v); }
rpcSecProfResult* rpc_set_sec_profile_protectedport_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 1, v);
}
rpcSecProfResult* rpc_set_sec_profile_portsecurity_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 2, v);
}
rpcSecProfResult* rpc_set_sec_profile_portsecuritymax_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 3, v);
}
rpcSecProfResult* rpc_set_sec_profile_ipsg_1_svc(char* name, int v, struct svc_req*) { return setValue(name, 4, v); }
rpcSecProfResult* rpc_set_sec_profile_ipsg_ipv6_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 5, v);
}
rpcSecProfResult* rpc_set_sec_profile_ipsgmaxbinding_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 6, v);
}
rpcSecProfResult* rpc_set_sec_profile_ipsgmaxbinding_ipv6_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 7, v);
}
rpcSecProfResult* rpc_set_sec_profile_ipsgmaxbinding_nd_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 8, v);
}
rpcSecProfResult* rpc_set_sec_profile_ipsgfiltermode_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 9, v);
}
// Dynamic ARP inspection is index 11 (arpInspection), not 10 (arpSg).
rpcSecProfResult* rpc_set_sec_profile_dynamicarpinsp_1_svc(char* name, int v, struct svc_req*) {
    return setValue(name, 11, v);
}

rpcSecProfResult* rpc_set_sec_profile_storm_control_1_svc(char* name, int kind, int v, struct svc_req*) {
    // Kind 0 to 2 maps to indices 13 to 15, so kind 1 sets 14, multicast storm control. The kind
    // is checked before the profile is looked up, so a bad kind on an unknown profile answers
    // invalid, not notFound.
    if (kind < 0 || kind > 2) return answer(status::invalid);
    return setValue(name, 13 + static_cast<size_t>(kind), v);
}

rpcSecProfResult* rpc_set_sec_profile_arl_1_svc(char* name, int kind, int v, struct svc_req*) {
    // Kind 0 to 4 maps to indices 16 to 20, so kind 3 sets 19, the STP rate limit.
    if (kind < 0 || kind > 4) return answer(status::invalid);
    return setValue(name, 16 + static_cast<size_t>(kind), v);
}

rpcSecProfAppliedResult* rpc_sec_profile_is_applied_on_intf_1_svc(char* name, struct svc_req*) {
    static rpcSecProfAppliedResult r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcSecProfAppliedResult);
    const SecProfile* p = profileNamed(name);
    // An unknown profile answers notFound with applied false.
    fill(r.result, p != nullptr ? status::ok : status::notFound);
    r.applied = p != nullptr && p->applied;
    return &r;
}

rpcSecProfResult* rpc_set_sec_profile_acl_1_svc(char* name, char* acl, int number, int kind, int direction,
                                               int sequence, struct svc_req*) {
    SecProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::notFound);
    // The key is the acl text and the direction. The sequence is kept only when the binding is
    // first made; a second call with the same key answers exists and leaves the old sequence.
    SecProfileAcl a = aclOf(acl, number, kind, direction);
    a.sequence = sequence;
    // A binding without a name could not be told from the start of a walk.
    if (a.acl.empty()) return answer(status::invalid);
    const int code = p->acls.create(a).code;
    return answer(code, code == status::exists ? "ACL already in the security profile" : nullptr);
}

rpcSecProfResult* rpc_remove_sec_profile_acl_1_svc(char* name, char* acl, int number, int kind, int direction,
                                                  struct svc_req*) {
    SecProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::notFound);
    const SecProfileAcl a = aclOf(acl, number, kind, direction);
    // Removal matches only the text and the direction. Kind and sequence play no part.
    const int code = p->acls.remove({a.acl, a.direction});
    return answer(code, code == status::notFound ? "ACL not in the security profile" : nullptr);
}

rpcResultSecProfAcl* rpc_get_next_sec_profile_acl_1_svc(char* name, char* acl, int direction, struct svc_req*) {
    static rpcResultSecProfAcl r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultSecProfAcl);
    SecProfile* p = profileNamed(name);
    const SecProfileAcl* found = nullptr;
    // The walk goes by (text, direction) after the pair given. An unknown profile and the end of
    // the list both answer aclEndStatus, which tests may set to noAcl.
    if (p != nullptr) found = p->acls.next({text(acl), direction}).entry;
    if (found == nullptr) {
        fill(r.result, daemon().aclEndStatus);
        return &r;
    }
    fill(r.result, status::ok);
    nodesim::putText(r.acl.acl, found->acl);
    r.acl.kind = found->kind;
    r.acl.direction = found->direction;
    r.acl.sequence = found->sequence;
    return &r;
}

rpcSecProfResult* rpc_remove_sec_profile_acl_all_1_svc(char* name, struct svc_req*) {
    SecProfile* p = profileNamed(name);
    if (p == nullptr) return answer(status::notFound);
    // All bindings are dropped, but the profile itself stays.
    p->acls.clear();
    return answer(status::ok);
}
