// IGMP daemon: the multicast access lists with their group ranges and their attachments to
// interfaces (procedures 38, 39, 41 to 46 and 204), the snooping globals (3, 10 to 12, 17, 18,
// 29, 30, 55, 56, 64, 67) and the named multicast groups (31, 33, 34, 203). Every other
// procedure answers the plain zero record.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "igmp.h"
#include "igmp_state.h"
#include "node.h"
#include "reply.h"
#include "sim.h"

namespace {

namespace status = nodesim::igmp_status;
using nodesim::Igmp;
using nodesim::McastAcl;
using nodesim::McastAclStatus;

// Registers the Igmp section with the simulator; as its header says, nothing of it comes from the
// node file, so it starts with no ACL, attachment or named group and with the default globals.
const nodesim::RegisterSection<Igmp> registered(nullptr);

Igmp& igmp() { return nodesim::state<Igmp>(); }

// A null RPC string becomes "", so every lookup and comparison below can take a missing name
// without a null check.
std::string text(const char* s) { return s != nullptr ? s : ""; }

// Finds an ACL by its exact name through the table key; a null or unknown name gives nullptr,
// which callers turn into notFound.
McastAcl* aclNamed(const char* name) { return igmp().acls.find({text(name)}); }

// Scans every interface's attachments; acl_del uses it to refuse an ACL still attached anywhere,
// so no attachment ever names an ACL that is gone.
bool attachedAnywhere(const std::string& name) {
    for (const McastAclStatus& s : igmp().statuses)
        for (const auto& a : s.acls)
            if (a.acl == name) return true;
    return false;
}

// One status for each call: the reply a procedure keeps until its next call.
int* answer(int& reply, int code) {
    reply = code;
    return &reply;
}

// Checks run in a fixed order: the ACL exists, the range is not reversed, it overlaps no range of
// the same VLAN, then there is room. Example: with VLAN 10 holding 100 to 200, adding 200 to 300
// on VLAN 10 shares address 200 and is invalid, while the same range on VLAN 11 is added.
int addRange(const char* name, unsigned vlan, unsigned first, unsigned last) {
    McastAcl* acl = aclNamed(name);
    if (acl == nullptr) return status::notFound;
    if (last < first) return status::invalid;
    for (const auto& r : acl->ranges)
        if (r.vlan == vlan && first <= r.last && r.first <= last) return status::invalid;
    // Capacity is tested after overlap, so a full ACL still answers invalid, not full, for an
    // overlapping range.
    if (acl->ranges.size() >= Igmp::kMaxRanges) return status::full;
    acl->ranges.push_back({vlan, first, last});
    return status::ok;
}

// Only a range exactly as added is removed: no address is cut out of a wider range.
int removeRange(const char* name, unsigned vlan, unsigned first, unsigned last) {
    McastAcl* acl = aclNamed(name);
    if (acl == nullptr) return status::notFound;
    auto& ranges = acl->ranges;
    // Every field must match. Two equal ranges would overlap, so addRange never stores duplicates
    // and erasing the first match removes the range.
    auto it = std::find_if(ranges.begin(), ranges.end(),
                           [&](const McastAcl::Range& r) { return r.vlan == vlan && r.first == first && r.last == last; });
    if (it == ranges.end()) return status::notFound;
    ranges.erase(it);
    return status::ok;
}

// The ACL must exist and the id must name an interface of the node section. An interface without a
// record gets an empty one here; with no entries the loop and the size test cannot refuse, so no
// empty record is left behind.
int attach(unsigned id, const char* name, int action) {
    if (aclNamed(name) == nullptr) return status::notFound;
    if (nodesim::state<nodesim::Node>().interfaceById(id) == nullptr) return status::noInterface;
    McastAclStatus* intf = igmp().statuses.find({id});
    if (intf == nullptr) intf = &igmp().statuses.put(McastAclStatus{id, {}});
    // Each attach must match the action already on the interface, so the first entry decides.
    // Example: A and B attached with action 1; attaching B with action 2 meets A first and answers
    // inUse, while attaching A with action 2 answers attached.
    for (const auto& a : intf->acls) {
        if (a.acl == name) return status::attached;
        if (a.action != action) return status::inUse;
    }
    if (intf->acls.size() >= Igmp::kMaxAttached) return status::full;
    intf->acls.push_back({name, action});
    return status::ok;
}

// Only the attachment is looked for, not the ACL itself; an unknown interface or a name not
// attached to it both answer notFound.
int detach(unsigned id, const char* name) {
    McastAclStatus* intf = igmp().statuses.find({id});
    if (intf == nullptr) return status::notFound;
    auto& acls = intf->acls;
    auto it = std::find_if(acls.begin(), acls.end(), [&](const McastAclStatus::Attached& a) { return a.acl == text(name); });
    if (it == acls.end()) return status::notFound;
    acls.erase(it);
    // An interface without ACLs leaves the list.
    if (acls.empty()) igmp().statuses.remove({id});
    return status::ok;
}

// How many of a record's fixed slots are in use: what the daemon holds, at most all of them.
unsigned usedSlots(size_t count, size_t slots) { return static_cast<unsigned>(std::min(count, slots)); }

}  // namespace

// An empty or null name is refused here as invalid; the table's create answers exists for a name
// in use and tooLong for one over 32 characters, per McastAclTable.
int* rpc_igmp_acl_add_1_svc(char* name, struct svc_req*) {
    static int r;
    if (text(name).empty()) return answer(r, status::invalid);
    McastAcl acl;
    acl.name = text(name);
    return answer(r, igmp().acls.create(acl).code);
}

int* rpc_igmp_acl_del_1_svc(char* name, struct svc_req*) {
    static int r;
    // Existence is checked first, so an unknown ACL answers notFound rather than the table's own
    // remove code.
    if (aclNamed(name) == nullptr) return answer(r, status::notFound);
    if (attachedAnywhere(text(name))) return answer(r, status::inUse);
    return answer(r, igmp().acls.remove({text(name)}));
}

int* rpc_igmp_acl_range_add_1_svc(char* name, uint16_t vlan, uint32_t first, uint32_t last, struct svc_req*) {
    static int r;
    return answer(r, addRange(name, vlan, first, last));
}

int* rpc_igmp_acl_range_del_1_svc(char* name, uint16_t vlan, uint32_t first, uint32_t last, struct svc_req*) {
    static int r;
    return answer(r, removeRange(name, vlan, first, last));
}

// Empties the ranges but keeps the ACL and all its attachments.
int* rpc_igmp_acl_range_del_all_1_svc(char* name, struct svc_req*) {
    static int r;
    McastAcl* acl = aclNamed(name);
    if (acl == nullptr) return answer(r, status::notFound);
    acl->ranges.clear();
    return answer(r, status::ok);
}

int* rpc_igmp_acl_attach_1_svc(u_int id, char* name, rpcIgmpAclAction action, struct svc_req*) {
    static int r;
    // The action is stored as given, with no check of its value.
    return answer(r, attach(id, name, static_cast<int>(action)));
}

int* rpc_igmp_acl_detach_1_svc(u_int id, char* name, struct svc_req*) {
    static int r;
    return answer(r, detach(id, name));
}

rpcIgmpResultMCastAcl* rpc_igmp_acl_get_all_acl_1_svc(struct svc_req*) {
    static rpcIgmpResultMCastAcl r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultMCastAcl);
    const auto& acls = igmp().acls;
    // With no ACL nothing is allocated. Otherwise calloc sizes the array to the table and
    // zero-fills it, so unused slots read 0, and acls_len counts up as entries are written.
    if (!acls.empty())
        r.acls.acls_val = static_cast<rpcIgmpMCastAcl*>(std::calloc(acls.size(), sizeof(rpcIgmpMCastAcl)));
    for (const McastAcl& acl : acls) {
        rpcIgmpMCastAcl& out = r.acls.acls_val[r.acls.acls_len++];
        nodesim::putText(out.name, acl.name);
        // An ACL holding more than kMaxRanges ranges, which the daemon never adds, is cut to the
        // record's fixed slots.
        out.rangeCount = usedSlots(acl.ranges.size(), Igmp::kMaxRanges);
        for (unsigned k = 0; k < out.rangeCount; ++k) {
            out.ranges[k].vlanId = static_cast<uint16_t>(acl.ranges[k].vlan);
            out.ranges[k].firstAddress = acl.ranges[k].first;
            out.ranges[k].lastAddress = acl.ranges[k].last;
        }
    }
    r.code = status::ok;
    return &r;
}

rpcIgmpResultMCastAclStatus* rpc_igmp_acl_get_all_acl_statuses_1_svc(struct svc_req*) {
    static rpcIgmpResultMCastAclStatus r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultMCastAclStatus);
    const auto& statuses = igmp().statuses;
    // Same pattern as the ACL list: one zeroed entry per interface record, statuses_len counting
    // the entries written.
    if (!statuses.empty())
        r.statuses.statuses_val =
            static_cast<rpcIgmpMCastAclStatus*>(std::calloc(statuses.size(), sizeof(rpcIgmpMCastAclStatus)));
    for (const McastAclStatus& s : statuses) {
        rpcIgmpMCastAclStatus& out = r.statuses.statuses_val[r.statuses.statuses_len++];
        out.intfId = s.intfId;
        out.aclCount = usedSlots(s.acls.size(), Igmp::kMaxAttached);
        for (unsigned k = 0; k < out.aclCount; ++k) {
            nodesim::putText(out.acls[k].name, s.acls[k].acl);
            out.acls[k].action = static_cast<rpcIgmpAclAction>(s.acls[k].action);
        }
    }
    r.code = status::ok;
    return &r;
}

// ---- snooping globals ------------------------------------------------------------------------

namespace {

// The filter flag of a version the daemon keeps (0 to 2); another version has none.
bool* versionFilter(rpcIgmpVersion version) {
    // The enum is read as unsigned, so a negative value wraps to a large index and is refused
    // along with 3 and above. Example: version 2 gives versionFilters[2]; version 3 gives nullptr.
    const auto v = static_cast<unsigned>(version);
    return v < std::size(igmp().versionFilters) ? &igmp().versionFilters[v] : nullptr;
}

}  // namespace

int* rpc_igmp_bridge_telemetry_log_set_1_svc(uint16_t vlan, struct svc_req*) {
    static int r;
    // Any VLAN is stored, including kNoLoggingVlan, the start value.
    igmp().loggingVlan = vlan;
    return answer(r, status::ok);
}

rpcIgmpResultLogVlan* rpc_igmp_bridge_telemetry_log_get_1_svc(struct svc_req*) {
    static rpcIgmpResultLogVlan r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultLogVlan);
    // Only the VLAN is answered; the reply's code is not set here.
    r.vlanId = static_cast<uint16_t>(igmp().loggingVlan);
    return &r;
}

int* rpc_igmp_bridge_cac_action_set_1_svc(rpcIgmpCacAction action, struct svc_req*) {
    static int r;
    igmp().cacAction = static_cast<int>(action);
    return answer(r, status::ok);
}

rpcIgmpResultCacAction* rpc_igmp_bridge_cac_action_get_1_svc(struct svc_req*) {
    static rpcIgmpResultCacAction r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultCacAction);
    r.action = static_cast<rpcIgmpCacAction>(igmp().cacAction);
    return &r;
}

int* rpc_igmp_generaltimeout_set_1_svc(uint32_t interval, struct svc_req*) {
    static int r;
    // Stored with no range check; the same holds for the response time below.
    igmp().membershipInterval = interval;
    return answer(r, status::ok);
}

rpcIgmpResultGmi* rpc_igmp_general_timeout_get_1_svc(struct svc_req*) {
    static rpcIgmpResultGmi r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultGmi);
    r.gmi = igmp().membershipInterval;
    return &r;
}

int* rpc_igmp_max_response_time_set_1_svc(uint32_t time, struct svc_req*) {
    static int r;
    igmp().maxResponseTime = time;
    return answer(r, status::ok);
}

rpcIgmpResultMrt* rpc_igmp_max_response_time_get_1_svc(struct svc_req*) {
    static rpcIgmpResultMrt r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultMrt);
    r.mrt = igmp().maxResponseTime;
    return &r;
}

int* rpc_igmp_version_filter_set_1_svc(rpcIgmpVersion version, int flag, struct svc_req*) {
    static int r;
    bool* filter = versionFilter(version);
    if (filter == nullptr) return answer(r, status::invalid);
    *filter = flag != 0;
    return answer(r, status::ok);
}

rpcIgmpResultVersion* rpc_igmp_version_filter_get_1_svc(rpcIgmpVersion version, struct svc_req*) {
    static rpcIgmpResultVersion r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultVersion);
    const bool* filter = versionFilter(version);
    // A version without a flag answers invalid and leaves the filter as freshReply left it.
    if (filter == nullptr) {
        r.code = status::invalid;
        return &r;
    }
    r.filter = *filter ? 1 : 0;
    return &r;
}

rpcIgmpResultMode* rpc_igmp_bridge_flush_1_svc(struct svc_req*) {
    static rpcIgmpResultMode r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultMode);
    // Only counts flushes; no snooping state is held to clear. The answer always reports snooping
    // mode.
    ++igmp().flushes;
    r.mode = IGMP_MODE_SNOOPING;
    return &r;
}

int* rpc_igmp_stats_reset_1_svc(struct svc_req*) {
    static int r;
    // Only counts resets; the daemon keeps no statistics.
    ++igmp().statsResets;
    return answer(r, status::ok);
}

// ---- named groups ----------------------------------------------------------------------------

int* rpc_igmp_named_group_create_1_svc(char* name, uint16_t vlan, uint32_t address, struct svc_req*) {
    static int r;
    const std::string wanted = text(name);
    auto& groups = igmp().namedGroups;
    // The table is keyed by VLAN and address, so a name in use needs this linear scan and answers
    // nameUsed; a pair that already has a name answers the table's exists, pairNamed. An empty
    // name is accepted.
    if (groups.findIf([&](const nodesim::NamedGroup& g) { return g.name == wanted; }) != nullptr)
        return answer(r, status::nameUsed);
    return answer(r, groups.create({wanted, vlan, address}).code);
}

int* rpc_igmp_named_group_delete_by_vid_ip_1_svc(uint16_t vlan, uint32_t address, struct svc_req*) {
    static int r;
    // Removes by the VLAN and address key; an unknown pair answers groupNotFound.
    return answer(r, igmp().namedGroups.remove({vlan, address}));
}

int* rpc_igmp_named_group_delete_all_1_svc(struct svc_req*) {
    static int r;
    igmp().namedGroups.clear();
    return answer(r, status::ok);
}

rpcIgmpResultNamedMCastGrps* rpc_igmp_named_group_get_all_1_svc(struct svc_req*) {
    static rpcIgmpResultNamedMCastGrps r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcIgmpResultNamedMCastGrps);
    const auto& groups = igmp().namedGroups;
    if (!groups.empty())
        r.groups.groups_val =
            static_cast<rpcIgmpNamedMCastGrp*>(std::calloc(groups.size(), sizeof(rpcIgmpNamedMCastGrp)));
    for (const nodesim::NamedGroup& g : groups) {
        rpcIgmpNamedMCastGrp& out = r.groups.groups_val[r.groups.groups_len++];
        // Each name is a separate strdup copy; the other fields come from calloc's zeroed entry.
        out.name = strdup(g.name.c_str());
        out.vlanId = static_cast<uint16_t>(g.vlan);
        out.groupAddress = g.address;
    }
    r.code = status::ok;
    return &r;
}
