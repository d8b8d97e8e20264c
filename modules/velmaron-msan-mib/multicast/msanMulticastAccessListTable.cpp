// The multicast ACL table, and what the three multicast ACL tables share: the daemon's ACL
// list.
#include "msanMulticastAccessListTable.h"

#include <algorithm>

#include "hxRpcCall.h"
#include "multicastAccessLists.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// ---- shared -------------------------------------------------------------------------------

namespace mcast_acl {

// The list is cleared, then each ACL's name and its used ranges are appended in the daemon's
// order; a non-zero daemon code gives 160. There is no cap here, so callers limit the count.
hxResult_t readAcls(hxResult_t res, CLIENT* (*client)(), std::vector<McastAcl>& acls) {
    acls.clear();
    return hxRpcCall(std::move(res), IGMP_PROG, client, [](CLIENT* c) { return rpc_igmp_acl_get_all_acl_1(c); },
                     [](const rpcIgmpResultMCastAcl* reply) { return reply->code; }, 160,
                     [&](const rpcIgmpResultMCastAcl* reply) {
                         for (u_int i = 0; i < reply->acls.acls_len; ++i) {
                             const rpcIgmpMCastAcl& acl = reply->acls.acls_val[i];
                             const size_t used = yrpc::entriesInVector(acl.rangeCount, acl.ranges);
                             acls.push_back({yrpc::textOfField(acl.name), {acl.ranges, acl.ranges + used}});
                         }
                     });
}

}  // namespace mcast_acl

// ---- msanMulticastAccessListTable -----------------------------------------------------------

using Acl = msanMulticastAccessListTable::msanMulticastAccessListEntry;

hxResult_t msanMulticastAccessListTable::msanMulticastAccessListTable_(uriParameters p, request_rec* r) {
    return Acl::listLevel(p, r);
}

CLIENT* Acl::rpcIgmpRoutine() { return programClient<IGMP_PROG>(); }

const std::vector<hxNode::Leaf<Acl::st_BllData>>& Acl::leaves() {
    // Set only through the URL's key.
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly(kMcastAclNameLeaf, &st_BllData::name),
    };
    return table;
}

hxResult_t Acl::_getDataAll(std::vector<st_BllData>& acls) {
    std::vector<McastAcl> list;
    hxResult_t res = mcast_acl::readAcls(result(), rpcIgmpRoutine, list);
    if (res.code != 0) {
        hxNode::traceFailure(debug(), __func__, __LINE__);
        return res;
    }
    acls.clear();
    // Only the first kMaxWalkSteps ACLs are kept, each with an empty mask.
    for (size_t i = 0; i < list.size() && i < hxNode::kMaxWalkSteps; ++i) acls.push_back({list[i].name, 0});
    return res;
}

// The whole list is read and searched by exact name, so an ACL past the kMaxWalkSteps cap is
// reported as 160 (kNotFoundCode).
hxResult_t Acl::_getData(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> acls;
    hxResult_t res = _getDataAll(acls);
    if (res.code != 0) return res;
    auto found = std::find_if(acls.begin(), acls.end(), [&](const st_BllData& acl) { return acl.name == name; });
    if (found == acls.end()) return fail(kNotFoundCode, __LINE__);
    data = *found;
    return res;
}

hxResult_t Acl::_createNew(st_BllData& data) {
    // The single listed daemon code maps to 173; any other refusal gets 161.
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine, [&](CLIENT* c) { return rpc_igmp_acl_add_1(const_cast<char*>(data.name.c_str()), c); },
        {{static_cast<int>(0x8000007Cu), 173}}, 161);
}

hxResult_t Acl::_delete(const std::string& name) {
    // Daemon code -2 gives 170 and -1 gives 174; other refusals give 161.
    return mcast_acl::igmpWrite(
        result(), rpcIgmpRoutine, [&](CLIENT* c) { return rpc_igmp_acl_del_1(const_cast<char*>(name.c_str()), c); },
        {{-2, 170}, {-1, 174}}, 161);
}

// The ACL is the URL's key; a body is not read.
hxResult_t Acl::http_POST(uriParameters p, request_rec*) {
    // A POST needs the URL key (kMissingKeyCode). The name is checked before the add, and any body
    // is ignored.
    if (p[1].empty()) return fail(kMissingKeyCode, __LINE__);
    hxResult_t res = mcast_acl::checkName(result(), p[1]);
    if (res.code != 0) return res;
    st_BllData data;
    data.name = p[1];
    return _createNew(data);
}

// Without a key the daemon answers for the empty name.
hxResult_t Acl::http_DELETE(uriParameters p, request_rec* r) {
    // The name is checked even when empty. An empty key goes straight to the daemon's delete,
    // skipping the base handler, which would need a key.
    hxResult_t res = mcast_acl::checkName(result(), p[1]);
    if (res.code != 0) return res;
    if (p[1].empty()) return _delete(p[1]);
    return Mib::http_DELETE(p, r);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
