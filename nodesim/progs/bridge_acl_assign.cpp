// Bridge daemon: access lists attached to interfaces per direction (112, 114) and the REST
// names of the lists attached to one interface and direction (330).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bridge.h"
#include "bridge_state.h"
#include "reply.h"
#include "sim.h"

namespace nodesim {
namespace {

bool sameAttachment(const AclAssignment& a, unsigned interfaceId, bool ingress) {
    return a.interfaceId == interfaceId && a.ingress == ingress;
}

}  // namespace
}  // namespace nodesim

// 6 for a list no name names, 13 for an attachment the list has. The trailing number is not
// looked at.
rpcAclResult* rpc_acl_assign_1_svc(char* name, u_int interfaceId, bool_t ingress, u_int, struct svc_req*) {
    static rpcAclResult r;
    nodesim::Acl* acl = nodesim::state<nodesim::Bridge>().acls.find(name ? name : "");
    if (acl == nullptr) {
        r = BRIDGE_ACL_NOT_EXISTS;
        return &r;
    }
    auto& list = acl->assignments;
    const bool in = ingress != 0;
    if (std::any_of(list.begin(), list.end(),
                    [&](const nodesim::AclAssignment& a) { return nodesim::sameAttachment(a, interfaceId, in); })) {
        r = BRIDGE_ACL_ASSIGNED;
        return &r;
    }
    list.push_back(nodesim::AclAssignment{interfaceId, in});
    r = BRIDGE_ACL_OK;
    return &r;
}

// 6 for a list no name names, 7 for an attachment the list does not have.
rpcAclResult* rpc_acl_deassign_1_svc(char* name, u_int interfaceId, bool_t ingress, struct svc_req*) {
    static rpcAclResult r;
    nodesim::Acl* acl = nodesim::state<nodesim::Bridge>().acls.find(name ? name : "");
    if (acl == nullptr) {
        r = BRIDGE_ACL_NOT_EXISTS;
        return &r;
    }
    auto& list = acl->assignments;
    const bool in = ingress != 0;
    auto found = std::find_if(list.begin(), list.end(), [&](const nodesim::AclAssignment& a) {
        return nodesim::sameAttachment(a, interfaceId, in);
    });
    if (found == list.end()) {
        r = BRIDGE_ACL_ASSIGN_NOT_EXISTS;
        return &r;
    }
    list.erase(found);
    r = BRIDGE_ACL_OK;
    return &r;
}

// The REST names of the lists attached to the interface in the direction (1 ingress, 0
// egress), in list order. Each name fills its 16-byte field: a 16-character name has no NUL,
// a longer one is cut to its first 16 characters.
rpcResultAclsPerIntf* rpc_acl_get_all_acl_namer_on_intf_1_svc(u_int interfaceId, u_int direction, struct svc_req*) {
    static rpcResultAclsPerIntf r;
    nodesim::freshReply(r, (xdrproc_t)xdr_rpcResultAclsPerIntf);
    const bool ingress = direction == 1;
    const auto& acls = nodesim::state<nodesim::Bridge>().acls;
    if (acls.size() != 0)
        r.names.names_val = static_cast<stAclName*>(std::calloc(acls.size(), sizeof(stAclName)));
    for (const nodesim::Acl& acl : acls) {
        const auto& list = acl.assignments;
        if (std::none_of(list.begin(), list.end(), [&](const nodesim::AclAssignment& a) {
                return nodesim::sameAttachment(a, interfaceId, ingress);
            }))
            continue;
        char* field = r.names.names_val[r.names.names_len++];
        std::memcpy(field, acl.restName.data(), std::min(acl.restName.size(), sizeof(stAclName)));
    }
    r.result = BRIDGE_ACL_OK;
    return &r;
}
