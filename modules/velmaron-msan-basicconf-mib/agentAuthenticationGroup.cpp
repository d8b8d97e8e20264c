// The authentication group: only its variation points.
#include "agentAuthenticationGroup.h"

#include <cstring>

#include "hxRpcCall.h"
#include "useraccounting.h"
#include "userRecord.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

const std::vector<hxNode::Leaf<agentAuthenticationGroup::st_BllData>>& agentAuthenticationGroup::leaves() {
    using R = st_BllData;
    // The table is built once, on first use, and holds one fixed-text leaf stored in defaultList
    // and written through authentication_setDefault.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::fixedText<&R::defaultList>("agentUserConfigDefaultAuthenticationList", "Default APL",
                                           authentication_setDefault)
            .labelled("Default Authentication List"),
    };
    return table;
}

// The record of defaults is the daemon's index -1.
hxResult_t agentAuthenticationGroup::_getData(st_BllData& data) {
    rpcUaUserDataResult record{};
    // On a failed read, data is left as it came and the result is returned as it stands.
    hxResult_t res = readUserRecord(-1, record);
    // Copies exactly the size of defaultList, 16 bytes, from the record's list name.
    if (res.code == 0) std::memcpy(data.defaultList, record.aplName, sizeof data.defaultList);
    return res;
}

hxResult_t agentAuthenticationGroup::authentication_setDefault(const st_BllData& data) {
    // The list name is held in a std::string that lives through the call; const_cast is needed
    // because the RPC stub takes a char*.
    const std::string list = yrpc::textOfField(data.defaultList);
    // The reply is taken as a status, and a failure answers 161 under the label "Default APL".
    return hxRpcCall(
        result("Default APL"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_set_default_apl_1(const_cast<char*>(list.c_str()), c); }, hxReplyIsStatus,
        161, hxNoCopy);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
