// VELMARON-MSAN-MIB: what the L2CP tables (msanL2cpProtocolTable, msanL2cpProfileTable,
// msanL2cpProfileProtocolTable) share: the daemon's name limit, one write, the profile list.
//
// The daemon takes names of up to 33 characters; a longer one is refused (27) before any call,
// as it could not be sent.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <rpc/rpc.h>

#include "hxNodeMibProfile.h"
#include "l2cp.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace l2cp {

constexpr size_t kNameMax = 33;

// A name the daemon cannot take: 27, `leaf` as detail.
inline hxResult_t checkName(hxResult_t res, const std::string& name, const char* leaf) {
    return hxNode::refuseLongName(std::move(res), name, kNameMax, leaf);
}

// One L2CP write: 0 done; 30 without a reply; else the status as backend code and its code
// from `codes`, `otherCode` for a status not among them.
template <class Stub>
hxResult_t write(hxResult_t res, CLIENT* (*client)(), Stub stub, std::initializer_list<hxNode::StatusCode> codes,
                 int otherCode) {
    return hxNode::rpcMappedCall(std::move(res), L2CP_PROG, client, stub, hxReplyIsStatus, codes, otherCode,
                                 hxNoCopy);
}

// A profile as the daemon lists it.
struct ListedProfile {
    std::string name;
    bool inUse = false;
};
// Every profile of the daemon, at most kMaxWalkSteps: 30 without a reply, 47 with the
// daemon's status for a refusal.
inline hxResult_t readProfiles(hxResult_t res, CLIENT* (*client)(), std::vector<ListedProfile>& profiles) {
    return hxRpcCall(
        std::move(res), L2CP_PROG, client, [](CLIENT* c) { return rpc_l2cp_profile_get_all_1(c); },
        [](const rpc_l2cp_profile_all* reply) { return static_cast<int>(reply->status); }, 47,
        [&](const rpc_l2cp_profile_all* reply) {
            const u_int count = std::min<u_int>(reply->profiles.profiles_len, hxNode::kMaxWalkSteps);
            for (u_int i = 0; i < count; ++i) {
                const rpc_l2cp_profile& profile = reply->profiles.profiles_val[i];
                profiles.push_back({profile.name != nullptr ? profile.name : "", profile.use != 0});
            }
        });
}

}  // namespace l2cp

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
