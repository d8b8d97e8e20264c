// What the multicast ACL tables (the lists, their groups, their interfaces) share, and the
// named group table with them: the daemon's ACL list, the ACL name's bounds and the IGMP write.
//
// ACL names are percent-decoded; the daemon holds 32 characters of a name, and a longer one is
// refused (27) before any call. The daemon keeps up to 16 group ranges per ACL, each a VLAN with
// a first and a last address. readAcls is defined with the ACL table, in
// msanMulticastAccessListTable.cpp.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "igmp.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// One multicast ACL as the daemon lists it (procedure 45): its name and its used ranges.
struct McastAcl {
    std::string name;
    std::vector<rpcIgmpMCastAclRange> ranges;
};

// The longest ACL name the daemon's records hold.
constexpr size_t kMcastAclNameMax = sizeof(rpcIgmpMCastAcl::name) - 1;
constexpr const char* kMcastAclNameLeaf = "msanMulticastAccessListName";

namespace mcast_acl {

// An ACL name the daemon cannot hold: 27, the leaf's name as detail.
inline hxResult_t checkName(hxResult_t res, const std::string& name) {
    return hxNode::refuseLongName(std::move(res), name, kMcastAclNameMax, kMcastAclNameLeaf);
}

// Every ACL of the daemon with its used ranges (procedure 45): 30 without a reply, 160 with the
// daemon's status for a refusal.
hxResult_t readAcls(hxResult_t res, CLIENT* (*client)(), std::vector<McastAcl>& acls);

// One IGMP write answering a signed status: 0 done; 30 without a reply; else the status as
// backend code and its code from `codes`, `otherCode` for a status not among them.
template <class Stub>
hxResult_t igmpWrite(hxResult_t res, CLIENT* (*client)(), Stub stub, std::initializer_list<hxNode::StatusCode> codes,
                     int otherCode) {
    return hxNode::rpcMappedCall(std::move(res), IGMP_PROG, client, stub, hxReplyIsStatus, codes, otherCode,
                                 hxNoCopy);
}

}  // namespace mcast_acl

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
