// L2CP daemon: named protocols, named profiles and the protocols of each profile with their
// rules (procedures 1, 2, 5, 20, 21, 24, 40, 41, 43 and 104). Every other procedure answers
// the plain zero record.
#include <algorithm>
#include <cstdlib>

#include "l2cp.h"
#include "l2cp_state.h"
#include "reply.h"
#include "sim.h"

namespace {

namespace status = nodesim::l2cp_status;
using nodesim::L2cp;
using nodesim::L2cpProfile;
using nodesim::L2cpProto;

const nodesim::RegisterSection<L2cp> registered(nullptr);

// Every procedure below reaches the daemon's protocols and profiles through this accessor, which
// hands back the live state and not a copy, so changes made through it persist between calls.
L2cp& l2cp() { return nodesim::state<L2cp>(); }

// A null RPC string becomes the empty string, so records and lookups never hold a null pointer; a
// null name is looked up as "".
std::string text(const char* s) { return s != nullptr ? s : ""; }

// Stores the code in the caller's static reply and returns its address. The reply must outlive the
// call because the RPC layer reads it after the procedure returns.
rpc_l2cp_error* answer(rpc_l2cp_error& reply, int code) {
    reply = static_cast<rpc_l2cp_error>(code);
    return &reply;
}

// Scans every protocol list of every profile and stops at the first exact name match, so the cost
// grows with the total number of held protocols.
bool usedByAProfile(const std::string& proto) {
    for (const L2cpProfile& p : l2cp().profiles)
        for (const auto& held : p.protos)
            if (held.name == proto) return true;
    return false;
}

// A profile whose protocols may change: 11 absent, 12 in use, 14 protected.
int changeable(const L2cpProfile* profile) {
    // The checks run in a fixed order, so a profile that is both in use and protected answers 12,
    // not 14. A null profile is caught before it is dereferenced.
    if (profile == nullptr) return status::profileNotFound;
    if (profile->use != 0) return status::profileInUse;
    if (profile->protect) return status::profileProtected;
    return status::ok;
}

// Returns the first entry with that exact name, or protos.end() when the profile does not hold it.
std::vector<L2cpProfile::Proto>::iterator heldProto(L2cpProfile& profile, const std::string& name) {
    return std::find_if(profile.protos.begin(), profile.protos.end(),
                        [&](const L2cpProfile::Proto& p) { return p.name == name; });
}

template <class T>
T* allocate(size_t count) {
    // A count of zero gives a null array, which suits an empty list with length 0. calloc
    // zero-fills, so any field the loop leaves unset reads as zero or null.
    return count == 0 ? nullptr : static_cast<T*>(std::calloc(count, sizeof(T)));
}

}  // namespace

rpc_l2cp_error* rpc_l2cp_proto_add_1_svc(rpc_l2cp_proto proto, struct svc_req*) {
    static rpc_l2cp_error r;
    L2cpProto record;
    record.protect = proto.protect != 0;
    record.name = text(proto.name);
    // Copies exactly rpc_l2cp_mac_t_len bytes, whatever that length is; a length of 0 stores an
    // empty MAC.
    record.mac.assign(proto.mac.rpc_l2cp_mac_t_val, proto.mac.rpc_l2cp_mac_t_val + proto.mac.rpc_l2cp_mac_t_len);
    record.etherType = proto.ethertype;
    record.subType = proto.subtype;
    record.value = proto.value;
    // The table's create decides the answer (0, or an exists or too-long status from
    // L2cpProtoTable), and that answer goes back unchanged.
    return answer(r, l2cp().protos.create(record).code);
}

rpc_l2cp_error* rpc_l2cp_proto_del_1_svc(rpc_l2cp_proto_name_t name, struct svc_req*) {
    static rpc_l2cp_error r;
    // The not-found check comes before the in-use check, so an unknown name always answers 3. A
    // protocol that some profile still holds answers 4 and stays in the table.
    if (l2cp().protos.find({text(name)}) == nullptr) return answer(r, status::protoNotFound);
    if (usedByAProfile(text(name))) return answer(r, status::protoInUse);
    return answer(r, l2cp().protos.remove({text(name)}));
}

rpc_l2cp_proto_all* rpc_l2cp_proto_get_all_1_svc(struct svc_req*) {
    static rpc_l2cp_proto_all r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpc_l2cp_proto_all);
    // The array is sized to the whole table. protos_len counts up by one per record from its value
    // after freshReply, so it ends equal to the table size.
    r.protos.protos_val = allocate<rpc_l2cp_proto>(l2cp().protos.size());
    for (const L2cpProto& p : l2cp().protos) {
        rpc_l2cp_proto& out = r.protos.protos_val[r.protos.protos_len++];
        out.protect = p.protect;
        out.name = nodesim::ownedText(p.name);
        out.mac.rpc_l2cp_mac_t_val = allocate<u_char>(p.mac.size());
        std::copy(p.mac.begin(), p.mac.end(), out.mac.rpc_l2cp_mac_t_val);
        out.mac.rpc_l2cp_mac_t_len = static_cast<u_int>(p.mac.size());
        // Stored values are narrowed on the way out: an etherType of 0x18809 answers 0x8809, and a
        // subType of 0x101 answers 0x01.
        out.ethertype = static_cast<u_short>(p.etherType);
        out.subtype = static_cast<u_char>(p.subType);
        out.value = p.value;
    }
    r.status = L2CP_OK;
    return &r;
}

rpc_l2cp_error* rpc_l2cp_profile_add_1_svc(rpc_l2cp_profile profile, struct svc_req*) {
    static rpc_l2cp_error r;
    L2cpProfile record;
    // Only dynamic, protect and name come from the request. use starts at 0 and the protocol list
    // starts empty.
    record.dynamic = profile.dynamic != 0;
    record.protect = profile.protect != 0;
    record.name = text(profile.name);
    return answer(r, l2cp().profiles.create(record).code);
}

rpc_l2cp_error* rpc_l2cp_profile_del_1_svc(rpc_l2cp_profile_name_t name, struct svc_req*) {
    static rpc_l2cp_error r;
    // Deleting needs the same conditions as changing protocols: the profile must exist, must not
    // be in use and must not be protected.
    const int refused = changeable(l2cp().profiles.find({text(name)}));
    if (refused != status::ok) return answer(r, refused);
    return answer(r, l2cp().profiles.remove({text(name)}));
}

rpc_l2cp_profile_all* rpc_l2cp_profile_get_all_1_svc(struct svc_req*) {
    static rpc_l2cp_profile_all r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpc_l2cp_profile_all);
    r.profiles.profiles_val = allocate<rpc_l2cp_profile>(l2cp().profiles.size());
    for (const L2cpProfile& p : l2cp().profiles) {
        rpc_l2cp_profile& out = r.profiles.profiles_val[r.profiles.profiles_len++];
        out.dynamic = p.dynamic;
        out.protect = p.protect;
        out.name = nodesim::ownedText(p.name);
        out.use = p.use;
    }
    r.status = L2CP_OK;
    return &r;
}

rpc_l2cp_error* rpc_l2cp_profile_proto_add_1_svc(rpc_l2cp_profile_name_t profile, rpc_l2cp_proto_name_t proto,
                                                 rpc_l2cp_rule rule, struct svc_req*) {
    static rpc_l2cp_error r;
    L2cpProfile* p = l2cp().profiles.find({text(profile)});
    // After this check p is known to be non-null, so the dereferences below are reached only for
    // an existing, changeable profile.
    const int refused = changeable(p);
    if (refused != status::ok) return answer(r, refused);
    if (l2cp().protos.find({text(proto)}) == nullptr) return answer(r, status::protoNotFound);
    // A protocol the profile already holds answers 4, the code a protocol delete uses for "in
    // use".
    if (heldProto(*p, text(proto)) != p->protos.end()) return answer(r, status::protoInUse);
    // Appending keeps the list in add order; the rule is stored as sent, with no range check.
    p->protos.push_back({text(proto), static_cast<int>(rule)});
    return answer(r, status::ok);
}

rpc_l2cp_error* rpc_l2cp_profile_proto_del_1_svc(rpc_l2cp_profile_name_t profile, rpc_l2cp_proto_name_t proto,
                                                 struct svc_req*) {
    static rpc_l2cp_error r;
    L2cpProfile* p = l2cp().profiles.find({text(profile)});
    // The checks run in this order: profile exists (11), protocol exists in the protocol table
    // (3), profile holds it (5).
    if (p == nullptr) return answer(r, status::profileNotFound);
    if (l2cp().protos.find({text(proto)}) == nullptr) return answer(r, status::protoNotFound);
    auto held = heldProto(*p, text(proto));
    if (held == p->protos.end()) return answer(r, status::protoNotInProfile);
    // Erasing one entry keeps the remaining protocols in their add order.
    p->protos.erase(held);
    return answer(r, status::ok);
}

rpc_l2cp_profile_proto_all* rpc_l2cp_profile_proto_get_all_1_svc(rpc_l2cp_profile_name_t profile, struct svc_req*) {
    static rpc_l2cp_profile_proto_all r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpc_l2cp_profile_proto_all);
    const L2cpProfile* p = l2cp().profiles.find({text(profile)});
    // A missing profile answers 11 with an empty list.
    if (p == nullptr) {
        r.status = L2CP_PROFILE_NOT_FOUND;
        return &r;
    }
    r.protos.protos_val = allocate<rpc_l2cp_profile_proto>(p->protos.size());
    for (const auto& held : p->protos) {
        rpc_l2cp_profile_proto& out = r.protos.protos_val[r.protos.protos_len++];
        out.name = nodesim::ownedText(held.name);
        out.rule = static_cast<rpc_l2cp_rule>(held.rule);
    }
    r.status = L2CP_OK;
    return &r;
}

rpc_l2cp_error* rpc_l2cp_profile_proto_del_all_1_svc(rpc_l2cp_profile_name_t profile, struct svc_req*) {
    static rpc_l2cp_error r;
    L2cpProfile* p = l2cp().profiles.find({text(profile)});
    if (p == nullptr) return answer(r, status::profileNotFound);
    // Empties the profile's list but leaves the protocol table itself untouched.
    p->protos.clear();
    return answer(r, status::ok);
}
