// The calls the two profile lists of the ONU QoS daemon (msanOnuFlowProfileTable,
// msanOnuTcontProfileTable) make alike: a profile read with whether a service profile names it,
// the walk by name, the removal and the create-and-set with the mask of the members given. `E`
// is the entry class: its result(), traced(), rpcOnuQosRoutine, kNotFoundCode and a record
// with `usage`. A failure is traced under the calling function's name.
#pragma once

#include <cstddef>
#include <string>

#include "hxNodeMibProfile.h"
#include "hxRpcCall.h"
#include "onuqos.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace onuQosProfiles {

constexpr auto kInfoStatus = [](const auto* r) { return static_cast<int>(r->status); };

// The profile by `get` (kNotFoundCode with the daemon's status when it refuses), its record
// handed to `take`; then `attached`, whose status is not looked at (no reply fails the read).
template <class E, class Get, class Attached, class Take>
hxResult_t readProfile(const std::string& name, typename E::st_BllData& data, Get get, Attached attached, Take take,
                       const char* function = __builtin_FUNCTION()) {
    char* key = const_cast<char*>(name.c_str());
    hxResult_t res = hxRpcCall(
        E::result(), ONUQOS_PROG, E::rpcOnuQosRoutine, [&](CLIENT* c) { return get(key, c); }, kInfoStatus,
        E::kNotFoundCode, [&](const auto* r) { take(data, r->info); });
    if (res.code != 0) return E::traced(res, function, __LINE__);
    res = hxRpcCall(
        res, ONUQOS_PROG, E::rpcOnuQosRoutine, [&](CLIENT* c) { return attached(key, c); }, hxNoStatus, 0,
        [&](const auto* r) { data.usage = r->attached; });
    return E::traced(res, function, __LINE__);
}

// The profile after `previous` (`first` for ""): 45 on `noMore`, 47 for another refusal.
template <class E, class First, class Next>
hxResult_t nextProfile(const std::string& previous, std::string& next, int noMore, First first, Next after,
                       const char* function = __builtin_FUNCTION()) {
    char* key = const_cast<char*>(previous.c_str());
    const hxNode::StatusCode walkEnd[] = {{noMore, 45}};
    return E::traced(hxNode::rpcMappedCall(
                         E::result(), ONUQOS_PROG, E::rpcOnuQosRoutine,
                         [&](CLIENT* c) { return previous.empty() ? first(c) : after(key, c); }, kInfoStatus,
                         walkEnd, 47, [&](const auto* r) { next = yrpc::textOfField(r->info.name); }),
                     function, __LINE__);
}

// A removal: 44 with the daemon's status when it refuses.
template <class E, class Delete>
hxResult_t deleteProfile(const std::string& name, Delete remove, const char* function = __builtin_FUNCTION()) {
    return E::traced(hxRpcCall(
                         E::result(), ONUQOS_PROG, E::rpcOnuQosRoutine,
                         [&](CLIENT* c) { return remove(const_cast<char*>(name.c_str()), c); }, hxReplyIsStatus,
                         44, hxNoCopy),
                     function, __LINE__);
}

// The one write: the whole record with the mask of the members the body gave; a refusal by
// `codes`, any other status 46.
template <class E, size_t N, class Info, class Mask, class CreateAndSet>
hxResult_t createAndSet(const std::string& name, Info& info, Mask mask, CreateAndSet stub,
                        const hxNode::StatusCode (&codes)[N], const char* function = __builtin_FUNCTION()) {
    char* key = const_cast<char*>(name.c_str());
    return E::traced(hxNode::rpcMappedCall(
                         E::result(), ONUQOS_PROG, E::rpcOnuQosRoutine,
                         [&](CLIENT* c) { return stub(key, info, mask, c); }, hxReplyIsStatus, codes, 46, hxNoCopy),
                     function, __LINE__);
}

}  // namespace onuQosProfiles
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
